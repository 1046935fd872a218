// ScoreReportParts.cpp: the forms, cell styles, components and texts the score
// reports share.
#include "ScoreReportParts.h"
#include "SharedFileTold.h"

#include "ReportConverters.h"

#include "AppPaths.h"
#include "Histogram.h"
#include "ReportKinds.h"
#include "ReportStyles.h"
#include "ReportTime.h"
#include "ScoreFormManager.h"

#include <cstdio>

namespace {

// The question-by-question table of a form: its title and the date range over
// the captions of its columns.
const CRect kAssessmentTitleRect(0, 0, 400, 20);
// The title and the date range share the first row, from 0 to 712, which is the full width that
// the captions and columns below also cover.
const CRect kAssessmentRangeRect(400, 0, 712, 20);
// Each caption sits in the same x band as the body column listed in the same place in
// kAssessmentColumns, so that a caption lines up with its values; change the two arrays together.
const STextPlace kAssessmentCaptions[] = {
    {"Questions", CRect(0, 20, 400, 40)},
    {"Score", CRect(400, 20, 500, 40)},
    {"N/A Count", CRect(500, 20, 600, 40)},
    {"Ratio", CRect(600, 20, 712, 40)},
};
const SColumnPlace kAssessmentColumns[] = {
    {1027, CRect(0, 60, 400, 80)},
    {1028, CRect(400, 60, 500, 80)},
    {1029, CRect(500, 60, 600, 80)},
    {1030, CRect(600, 60, 712, 80)},
};

// The trend table: the record count and the period, then a column a form
// sharing what is left of the width.
const STextPlace kTrendTitle = {"Trend Report", CRect(0, 0, 300, 20)};
const CRect kTrendRangeRect(300, 0, 712, 20);
const STextPlace kTrendCaptions[] = {
    {"Rec Count", CRect(0, 20, 80, 40)},
    {"Time", CRect(80, 20, 230, 40)},
};
const SColumnPlace kTrendColumns[] = {
    {1013, CRect(0, 40, 80, 60)},
    {1031, CRect(80, 40, 230, 60)},
};
// The form columns begin at 230, where the "Time" caption ends, and 230 + 482 reaches 712, the
// width of the title row.
const int kTrendFormsLeft = 230;
const int kTrendFormsWidth = 482;
const int kTrendCaptionTop = 20;
const int kTrendValueTop = 40;
const int kTrendRowHeight = 20;
// The body cell of the form at index i of formTitles reads column kFirstFormColumn + i.
const int kFirstFormColumn = 10000;

} // namespace

// Null entries are skipped, so an index into the result can differ from the store's index: a store
// of three with a null second entry yields two forms, and the third store form lands at index 1.
std::vector<const CScoreFormEntry*> ScoreReportForms() {
    CScoreFormManager* pStore = CScoreFormManager::GetInstance();
    std::vector<const CScoreFormEntry*> forms;
    for (int i = 0; i < pStore->GetFormCount(); ++i) {
        if (const CScoreFormEntry* pForm = pStore->GetFormAt(i))
            forms.push_back(pForm);
    }
    return forms;
}

void LoadScoreFormsIfNeeded() {
    TellSharedOutcome(CScoreFormManager::GetInstance()->LoadIfNeeded());
}

// Integer division drops the remainder, so the columns may fall short of the width: 482 shared by
// 3 gives 160 each, ending at 230 + 480 = 710. A count of 0 or less gives 0, and the callers'
// loops then add no cells.
int SharedColumnWidth(int width, int count) {
    return count > 0 ? width / count : 0;
}

// The table is allocated with new and is not freed here; the pointer is handed back to the caller
// along with the layout it now uses.
CRPTTable* MakeScoreTable(CTableLayout* layout, int tableId) {
    auto* pTable = new CRPTTable;
    pTable->SetLayout(layout);
    pTable->SetTableId(tableId);
    AddTableConverters(*pTable);
    return pTable;
}

// These are the defaults that every score chart starts from. MakeTrendChart changes the type and
// the 3D setting afterwards, so those calls must follow this one.
CHistogram* MakeScoreChart(int dataKey, const std::string& title, const CRect& rect,
                           const CRect& plotArea) {
    auto* pChart = new CHistogram;
    pChart->SetDataKey(dataKey);
    pChart->SetTitle(title);
    pChart->SetRect(rect);
    pChart->SetPlotArea(plotArea);
    pChart->SetSwapXY(0);
    pChart->SetLabelAngle(45.0);
    AddChartConverters(*pChart);
    return pChart;
}

// The rounded value is passed through snprintf, so the format must hold exactly one integer
// conversion; any text beyond 63 characters is cut off.
std::string PercentText(const char* format, double percent) {
    char text[64];
    snprintf(text, sizeof text, format, RoundReportPercent(percent));
    return text;
}

std::string DateRangeText(const std::string& firstDate, const std::string& lastDate) {
    return "Date Range: " + firstDate + " - " + lastDate;
}

// All header text uses the default style. The four body cells use kLightValueStyle and sit at top
// 60, below the captions that end at 40.
CRPTTable* MakeAssessmentTable(const std::string& title, const std::string& dateRange,
                               int tableId) {
    auto* pLayout = new CTableLayout;
    pLayout->AddCell(kTableHeader, TextCell(title, kAssessmentTitleRect));
    pLayout->AddCell(kTableHeader, TextCell(dateRange, kAssessmentRangeRect));
    for (const STextPlace& caption : kAssessmentCaptions)
        pLayout->AddCell(kTableHeader, TextCell(caption.text, caption.rect));
    for (const SColumnPlace& column : kAssessmentColumns)
        pLayout->AddCell(kTableBody, ColumnCell(column.columnId, column.rect, kLightValueStyle));
    return MakeScoreTable(pLayout, tableId);
}

CHistogram* MakeTrendChart(const std::string& title, const std::string& yTitle, int dataKey) {
    CHistogram* pChart = MakeScoreChart(dataKey, title, kPageChartRect, kLinePlotArea);
    pChart->SetAxisTitles("Time Distribution", yTitle);
    pChart->SetType(1);
    pChart->Set3D(1, 10.0);
    return pChart;
}

// With three forms the width is 160: the captions fall at x 230–390, 390–550 and 550–710 at top
// 20, and the value cells fall in the same bands at top 40. With no forms only the fixed cells are
// added.
CRPTTable* MakeTrendTable(const std::vector<std::string>& formTitles,
                          const std::string& dateRange) {
    auto* pLayout = new CTableLayout;
    pLayout->AddCell(kTableHeader, TextCell(kTrendTitle.text, kTrendTitle.rect));
    pLayout->AddCell(kTableHeader, TextCell(dateRange, kTrendRangeRect));
    for (const STextPlace& caption : kTrendCaptions)
        pLayout->AddCell(kTableHeader, TextCell(caption.text, caption.rect));
    const int count = static_cast<int>(formTitles.size());
    const int width = SharedColumnWidth(kTrendFormsWidth, count);
    for (int i = 0, x = kTrendFormsLeft; i < count; ++i, x += width)
        pLayout->AddCell(kTableHeader,
                         TextCell(formTitles[i], CRect(x, kTrendCaptionTop, x + width,
                                                       kTrendCaptionTop + kTrendRowHeight)));
    for (const SColumnPlace& column : kTrendColumns)
        pLayout->AddCell(kTableBody, ColumnCell(column.columnId, column.rect, kLightValueStyle));
    // Both loops start at kTrendFormsLeft and step by the same width, which keeps each value cell
    // under its caption.
    for (int i = 0, x = kTrendFormsLeft; i < count; ++i, x += width)
        pLayout->AddCell(kTableBody, ColumnCell(kFirstFormColumn + i,
                                                CRect(x, kTrendValueTop, x + width,
                                                      kTrendValueTop + kTrendRowHeight),
                                                kLightValueStyle));
    // Unlike MakeAssessmentTable, which takes its id from the caller, this table always gets
    // kTrendTableId.
    return MakeScoreTable(pLayout, kTrendTableId);
}
