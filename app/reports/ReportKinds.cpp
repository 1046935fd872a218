// ReportKinds.cpp: the descriptions of the report kinds.
#include "ReportKinds.h"

namespace {

// The builders give their tables the same ids in every kind, and each id has
// its own HTML layout.
SKindTableLayouts<EHtmlTableLayout> HtmlTables() {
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
    kind.rtfTableFirstHeader = header;
    kind.rtfTexts = texts;
    kind.rtfTables.others = tables;
    kind.rtfCharts = charts;
    kind.htmlTables = HtmlTables();
    return kind;
}

} // namespace

SReportKind ReportKindOf(EReportKind number) {
    const SRtfChartLayout noCharts;
    SReportKind kind;
    switch (number) {
    case kReportCustom: {
        SRtfChartLayout charts = Pictures(SRtfChartLayout::kPagePicture, 0, 1);
        charts.hexInBlocks = true;
        kind = Kind(kRtfCoverHeader, kRtfCoverTexts, kRtfCallsList, charts);
        kind.rtfTableFirstHeader = kRtfCallsListHeader;
        kind.coverTexts = CustomCoverTexts();
        break;
    }
    case kReportStatistics:
        kind = Kind(kRtfStatisticsHeader, kRtfTextsLeftOut, kRtfStatisticsTable, noCharts);
        break;
    case kReportCharts:
        kind = Kind(kRtfChartsHeader, kRtfTextsDeclined, kRtfTableLeftOut,
                    Pictures(SRtfChartLayout::kPagePicture, 0, 0));
        break;
    case kReportScoresByUser: {
        SRtfChartLayout charts = Pictures(SRtfChartLayout::kRenderedPicture, 0, 0);
        charts.landscape = true;
        kind = Kind(kRtfScoresHeader, kRtfTextsLeftOut, kRtfScoreRows, charts);
        break;
    }
    case kReportScoresByCaller: {
        SRtfChartLayout charts = Pictures(SRtfChartLayout::kPagePicture, 0, 1);
        charts.grid = true;
        kind = Kind(kRtfScoresHeader, kRtfTextsLeftOut, kRtfScoreRows, charts);
        break;
    }
    case kReportAgentSummary: {
        SRtfChartLayout charts = Pictures(SRtfChartLayout::kPagePicture, 0, 1);
        charts.grid = true;
        kind = Kind(kRtfSummaryChartsHeader, kRtfTextsDeclined, kRtfTableLeftOut, charts);
        kind.gridCharts = {{kSummaryCallVolumeKey, {true, 0, 0}},
                           {kSummaryDiskUsageKey, {true, 0, 1}},
                           {kSummaryUniqueCallersKey, {true, 1, 0}},
                           {kSummaryAverageLengthKey, {true, 1, 1}}};
        kind.takesSelectedCall = true;
        break;
    }
    case kReportAssessmentsByUser:
        kind = Kind(kRtfAssessmentHeader, kRtfTextsLeftOut, kRtfAssessmentTable,
                    Pictures(SRtfChartLayout::kRenderedPicture, 4, 1));
        kind.rtfTables.byTableId = {{kTrendTableId, kRtfTrendTable},
                                    {kMembersTableId, kRtfAgentList}};
        kind.takesSelectedCall = true;
        break;
    case kReportAssessmentsByCaller:
        kind = Kind(kRtfAssessmentHeader, kRtfTextsLeftOut, kRtfSpacedAssessmentTable, noCharts);
        kind.takesSelectedCall = true;
        break;
    case kReportTeam: {
        SRtfChartLayout charts = Pictures(SRtfChartLayout::kPagePicture, 4, 1);
        charts.hexInBlocks = true;
        kind = Kind(kRtfAssessmentHeader, kRtfTextsLeftOut, kRtfAssessmentTable, charts);
        kind.rtfTables.byTableId = {{kTrendTableId, kRtfTrendTable},
                                    {kMembersTableId, kRtfAgentList}};
        kind.takesSelectedCall = true;
        break;
    }
    }
    return kind;
}
