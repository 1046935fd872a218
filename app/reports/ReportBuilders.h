// ReportBuilders.h: the builders of the application's report kinds, which the
// kinds' rows name (ReportKinds.cpp), and the parts that more than one kind is
// made of. Each builds into the build's report and returns 1, or 0 when the
// user cancelled it; the looks they share are named in ReportStyles.h and the
// places of each page stand in tables beside its builder.
#pragma once

class CReportBuild;

// CustomReport.cpp: kReportCustom, a cover page, the call volume charts and a
// table of every call, as the user chose them.
int BuildCustomReport(CReportBuild& build);
// The custom report's table of every call of the list.
void AddCallsTable(CReportBuild& build);

// CallVolumeCharts.cpp: kReportCharts, the six call volume charts alone.
int BuildChartsReport(CReportBuild& build);
// The six call volume charts of the list, each on a page of its own.
void AddCallVolumeCharts(CReportBuild& build);

// StatisticsReport.cpp: kReportStatistics, its one landscape table.
int BuildStatisticsReport(CReportBuild& build);
// The table of every user ID of the list against the list as a whole.
void AddStatisticsTable(CReportBuild& build);

// AgentSummaryReport.cpp: kReportAgentSummary, the selected call's agent
// against the rest of the list.
int BuildAgentSummaryReport(CReportBuild& build);

// ScoreResultsReport.cpp: kReportScoresByUser and kReportScoresByCaller.
int BuildScoresByUserReport(CReportBuild& build);
int BuildScoresByCallerReport(CReportBuild& build);

// AssessmentReport.cpp: kReportAssessmentsByUser and kReportAssessmentsByCaller,
// the assessment of the selected call's person.
int BuildAssessmentsByUserReport(CReportBuild& build);
int BuildAssessmentsByCallerReport(CReportBuild& build);

// TeamReport.cpp: kReportTeam, the assessment of a group of agents the user
// picks; 0 without a list or when the group dialog was cancelled.
int BuildTeamReport(CReportBuild& build);
