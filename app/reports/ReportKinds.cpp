// ReportKinds.cpp: the report kinds' rows: command, icon, builder, guard and
// description.
#include "ReportKinds.h"

#include "ReportBuilders.h"
#include "resource.h"

#include <algorithm>

namespace {

// The builders give their tables the same ids in every kind, and each id has
// its own HTML layout.
SKindTableLayouts<EHtmlTableLayout> HtmlTables() {
    // Table ids missing from byTableId fall back to others, the plain layout; the two score tables
    // share one layout.
    SKindTableLayouts<EHtmlTableLayout> tables;
    tables.others = kHtmlPlainTable;
    tables.byTableId = {{kCallsTableId, kHtmlCallsList},
                        {kStatisticsTableId, kHtmlStatisticsTable},
                        {kScoresByAgentTableId, kHtmlScoreResults},
                        {kScoresByCallerTableId, kHtmlScoreResults},
                        {kTrendTableId, kHtmlTrendTable},
                        {kMembersTableId, kHtmlGroupMembers}};
    return tables;
}

// Only the picture, colour and font are set here; grid, landscape and hexInBlocks keep their
// defaults unless the caller sets them afterwards.
SRtfChartLayout Pictures(SRtfChartLayout::EPicture picture, int colour, int font) {
    SRtfChartLayout charts;
    charts.picture = picture;
    charts.colour = colour;
    charts.font = font;
    return charts;
}

// The custom report's cover: its title and date, its notes, and its summary
// under a heading.
std::map<int, ECoverText> CustomCoverTexts() {
    std::map<int, ECoverText> texts = {{kCoverTitleText, kCoverTitle},
                                       {kCoverDateText, kCoverDate},
                                       {kCoverNotesCaptionText, kCoverNotesCaption},
                                       {kCoverNotesText, kCoverNotes},
                                       {kCoverSummaryHeadingText, kCoverSummaryHeading}};
    auto addLine = [&](int caption) {
        // Assignment through operator[] replaces any entry already under that id, so a pair that
        // lands on a fixed text's id takes it over.
        texts[caption] = kCoverCaption;
        texts[caption + 1] = kCoverValue;
    };
    for (int line = 0; line < kCoverSummaryLines; ++line)
        addLine(kCoverFirstSummaryCaption + 2 * line);
    addLine(kCoverUnreadableCaption);
    return texts;
}

SReportKind Kind(ERtfHeader header, ERtfTextLayout texts, ERtfTableLayout tables,
                 const SRtfChartLayout& charts) {
    SReportKind kind;
    kind.rtfHeader = header;
    // The first table's header is the page header unless a kind replaces it, as the custom kind
    // does with its calls list header.
    kind.rtfTableFirstHeader = header;
    kind.rtfTexts = texts;
    // byTableId stays empty here, so every RTF table of the kind uses this one layout until a kind
    // fills it.
    kind.rtfTables.others = tables;
    kind.rtfCharts = charts;
    // The HTML layouts are the same for every kind, because the builders use the same table ids in
    // every kind.
    kind.htmlTables = HtmlTables();
    return kind;
}

SReportKind CustomKind() {
    SRtfChartLayout charts = Pictures(SRtfChartLayout::kPagePicture, 0, 1);
    charts.hexInBlocks = true;
    SReportKind kind = Kind(kRtfCoverHeader, kRtfCoverTexts, kRtfCallsList, charts);
    kind.rtfTableFirstHeader = kRtfCallsListHeader;
    kind.coverTexts = CustomCoverTexts();
    return kind;
}

SReportKind ScoresByUserKind() {
    SRtfChartLayout charts = Pictures(SRtfChartLayout::kRenderedPicture, 0, 0);
    // Of all the rows, only this kind turns landscape on.
    charts.landscape = true;
    return Kind(kRtfScoresHeader, kRtfTextsLeftOut, kRtfScoreRows, charts);
}

SReportKind ScoresByCallerKind() {
    SRtfChartLayout charts = Pictures(SRtfChartLayout::kPagePicture, 0, 1);
    charts.grid = true;
    return Kind(kRtfScoresHeader, kRtfTextsLeftOut, kRtfScoreRows, charts);
}

SReportKind AgentSummaryKind() {
    SRtfChartLayout charts = Pictures(SRtfChartLayout::kPagePicture, 0, 1);
    charts.grid = true;
    SReportKind kind = Kind(kRtfSummaryChartsHeader, kRtfTextsDeclined, kRtfTableLeftOut, charts);
    // Each of the four summary charts gets its own pair of numbers after true; no two keys share a
    // pair.
    kind.gridCharts = {{kSummaryCallVolumeKey, {true, 0, 0}},
                       {kSummaryDiskUsageKey, {true, 0, 1}},
                       {kSummaryUniqueCallersKey, {true, 1, 0}},
                       {kSummaryAverageLengthKey, {true, 1, 1}}};
    // Only this kind and those made by AssessmentKind, the team kind included, set
    // takesSelectedCall.
    kind.takesSelectedCall = true;
    return kind;
}

// An assessment kind of the tables' and the charts' layouts; with ownTables
// its trend table and the team's members table take layouts of their own.
SReportKind AssessmentKind(ERtfTableLayout tables, const SRtfChartLayout& charts, bool ownTables) {
    SReportKind kind = Kind(kRtfAssessmentHeader, kRtfTextsLeftOut, tables, charts);
    // Without ownTables, as for assessments by caller, the trend and members tables fall back to
    // the kind's one layout.
    if (ownTables)
        kind.rtfTables.byTableId = {{kTrendTableId, kRtfTrendTable},
                                    {kMembersTableId, kRtfAgentList}};
    kind.takesSelectedCall = true;
    return kind;
}

SReportKind TeamKind() {
    // The team kind is an assessment kind with its own trend and members layouts and page-picture
    // charts with hexInBlocks set.
    SRtfChartLayout charts = Pictures(SRtfChartLayout::kPagePicture, 4, 1);
    charts.hexInBlocks = true;
    return AssessmentKind(kRtfAssessmentTable, charts, true);
}

// Built over any list, or only over one with scored calls in the scope.
const SScoreGuard kNoGuard;

SScoreGuard ScoredBy(bool byUserId, bool allCalls) {
    SScoreGuard guard;
    // Run calls HasScoredCalls with byUserId and allCalls only when needsScores is set; a failing
    // guard shows the score-more-calls message and builds nothing.
    guard.needsScores = true;
    guard.byUserId = byUserId;
    guard.allCalls = allCalls;
    return guard;
}

// The application's kinds, then those added.
std::vector<SReportKindRow>& Rows() {
    // This default chart layout is for the kinds that draw no charts, and it is read only while
    // the static table below is first built.
    const SRtfChartLayout noCharts;
    // The table is built once, at the first call; AddReportKind and RemoveReportKind change this
    // same vector, and a push_back or erase can move rows, so row pointers should not be kept
    // across them.
    static std::vector<SReportKindRow> rows = {
        {kReportCustom, ID_CUSTOM_REPORT, IDI_MENU_CUSTOM_REPORT, &BuildCustomReport, kNoGuard,
         CustomKind()},
        {kReportStatistics, ID_REPORT_STATISTICS, IDI_MENU_STATISTICS, &BuildStatisticsReport,
         kNoGuard, Kind(kRtfStatisticsHeader, kRtfTextsLeftOut, kRtfStatisticsTable, noCharts)},
        {kReportCharts, ID_REPORT_CHARTS, IDI_MENU_CHARTS, &BuildChartsReport, kNoGuard,
         Kind(kRtfChartsHeader, kRtfTextsDeclined, kRtfTableLeftOut,
              Pictures(SRtfChartLayout::kPagePicture, 0, 0))},
        {kReportScoresByUser, ID_REPORT_SCORES_USER, IDI_MENU_SCORES, &BuildScoresByUserReport,
         ScoredBy(true, true), ScoresByUserKind()},
        {kReportScoresByCaller, ID_REPORT_SCORES_CALLER, IDI_MENU_SCORES,
         &BuildScoresByCallerReport, ScoredBy(false, true), ScoresByCallerKind()},
        {kReportAgentSummary, ID_REPORT_AGENT_SUMMARY, IDI_MENU_AGENT_SUMMARY,
         &BuildAgentSummaryReport, kNoGuard, AgentSummaryKind()},
        {kReportAssessmentsByUser, ID_REPORT_ASSESS_USER, IDI_MENU_SCORES,
         &BuildAssessmentsByUserReport, ScoredBy(true, false),
         AssessmentKind(kRtfAssessmentTable, Pictures(SRtfChartLayout::kRenderedPicture, 4, 1),
                        true)},
        {kReportAssessmentsByCaller, ID_REPORT_ASSESS_CALLER, IDI_MENU_SCORES,
         &BuildAssessmentsByCallerReport, ScoredBy(false, false),
         AssessmentKind(kRtfSpacedAssessmentTable, noCharts, false)},
        {kReportTeam, ID_REPORT_TEAM_ASSESS_USER, IDI_MENU_SCORES, &BuildTeamReport,
         ScoredBy(true, true), TeamKind()},
    };
    return rows;
}

} // namespace

const std::vector<SReportKindRow>& ReportKindRows() {
    return Rows();
}

const SReportKindRow* FindReportKind(EReportKind kind) {
    // The first matching row wins, so a row added later for a kind already listed is never found
    // by kind.
    for (const SReportKindRow& row : Rows())
        if (row.kind == kind)
            return &row;
    return nullptr;
}

const SReportKindRow* FindReportCommand(unsigned command) {
    // This lookup matches by command rather than kind; the score kinds share one icon, but each
    // has its own command.
    for (const SReportKindRow& row : Rows())
        if (row.command == command)
            return &row;
    return nullptr;
}

bool ReportKindOfCommand(unsigned command, EReportKind& kind) {
    const SReportKindRow* row = FindReportCommand(command);
    // kind is left unchanged when no row has the command.
    if (row != nullptr)
        kind = row->kind;
    return row != nullptr;
}

void AddReportKind(const SReportKindRow& row) {
    // A new row is appended after the application's rows, so it is found only when no earlier row
    // has its kind or command.
    Rows().push_back(row);
}

void RemoveReportKind(EReportKind kind) {
    std::vector<SReportKindRow>& rows = Rows();
    // Every row of the kind is removed, an application row included.
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [kind](const SReportKindRow& row) { return row.kind == kind; }),
               rows.end());
}

SReportKind ReportKindOf(EReportKind number) {
    const SReportKindRow* row = FindReportKind(number);
    // An unknown kind gets a default-constructed description rather than null.
    return row != nullptr ? row->description : SReportKind();
}
