// ReportKinds.h: what each of the application's report kinds tells the
// report engine (SReportKind, ReportKind.h): the layouts its builder's texts,
// tables and charts take in RTF and HTML, what its cover's texts are, the
// charts of its grid, and whether it takes the selected call; with the text
// and table ids and chart keys of the builders that the kinds name. A kind
// added to EReportKind says it here.
#pragma once

#include "ReportKind.h"
#include "ReportPreviewHost.h"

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

// The kind's description; a number that is no kind gets one of nothing: its
// texts, tables and charts left out of the RTF document, plain HTML tables,
// no grid and no selected call.
SReportKind ReportKindOf(EReportKind kind);
