// ReportKinds.h: the application's report kinds, one row each: the menu
// command that opens the kind and that command's icon, its builder (a
// function of its own, ReportBuilders.h), the scored calls it needs, and what
// it tells the report engine (SReportKind, ReportKind.h): the layouts its
// builder's texts, tables and charts take in RTF and HTML, what its cover's
// texts are, the charts of its grid, and whether it takes the selected call;
// with the text and table ids and chart keys of the builders that the kinds
// name. A build (ReportBuild.h), the call list's commands and the main
// frame's menu icons read the rows; a kind added to EReportKind is a row of
// ReportKinds.cpp and its builder (its command's number stays in resource.h
// and its menu item in the resource script).
#pragma once

#include "ReportKind.h"
#include "ReportPreviewHost.h"

#include <vector>

class CReportBuild;

// The builders' tables that take a layout of their own; every other table
// (the assessment tables from 20000 on) takes its kind's layout of other
// tables.
const int kCallsTableId = 100;
const int kStatisticsTableId = 101;
const int kScoresByAgentTableId = 102;
const int kScoresByCallerTableId = 103;
const int kTrendTableId = 106;
const int kMembersTableId = 107;

// The custom report's cover texts that its kind names. Each line of the
// summary is a caption at an odd id with its value at the next: the lines of
// every summary from the first caption on, then the count of calls that did
// not open.
const int kCoverTitleText = 3001;
const int kCoverSummaryHeadingText = 3002;
const int kCoverFirstSummaryCaption = 3003;
const int kCoverSummaryLines = 8;
const int kCoverDateText = 3019;
const int kCoverNotesCaptionText = 3020;
const int kCoverNotesText = 3021;
const int kCoverUnreadableCaption = 3023;

// The agent summary's four small charts, by the data keys of their series:
// calls and disk usage, then unique Caller IDs and average length.
const int kSummaryCallVolumeKey = 2009;
const int kSummaryDiskUsageKey = 2010;
const int kSummaryUniqueCallersKey = 2003;
const int kSummaryAverageLengthKey = 2002;

// The scored calls a kind needs before it is built: some call of the scope
// scored on some form (CReportBuild::HasScoredCalls).
struct SScoreGuard {
    bool needsScores = false;
    // The scope's people by user ID, else by Caller ID.
    bool byUserId = false;
    // The whole list, else the calls of the selected call's person.
    bool allCalls = false;
};

struct SReportKindRow {
    EReportKind kind;
    // The menu command that opens the kind (resource.h), and its menu icon.
    unsigned command;
    unsigned icon;
    // Builds the report into the build's report: 1 when built, 0 when the
    // user cancelled it.
    int (*build)(CReportBuild& build);
    SScoreGuard guard;
    SReportKind description;
};

// The application's nine kinds in the order of their numbers, then the kinds
// added since.
const std::vector<SReportKindRow>& ReportKindRows();
// The row of the kind, or of the kind whose menu command the number is; none
// for a number that is no kind's.
const SReportKindRow* FindReportKind(EReportKind kind);
const SReportKindRow* FindReportCommand(unsigned command);
// The views' lookup of their report commands (IReportPreview::RegisterCommands).
bool ReportKindOfCommand(unsigned command, EReportKind& kind);
// A kind that lives outside the table, as a test's own kind does: added after
// the others until it is removed. Its number and command must be no other
// kind's.
void AddReportKind(const SReportKindRow& row);
void RemoveReportKind(EReportKind kind);

// The kind's description; a number that is no kind gets one of nothing: its
// texts, tables and charts left out of the RTF document, plain HTML tables,
// no grid and no selected call.
SReportKind ReportKindOf(EReportKind kind);
