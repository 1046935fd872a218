// ScoreReportParts.cpp: the forms, cell styles, components and texts the score
// reports share.
#include "ScoreReportParts.h"

#include "ReportConverters.h"

#include "AppPaths.h"
#include "Histogram.h"
#include "ReportTime.h"
#include "ScoreFormManager.h"

#include <cstdio>

namespace {

const COLORREF kNavy = 0x800000;
const COLORREF kWhite = 0xFFFFFF;

const int kTrendColumnsLeft = 230;
const int kTrendColumnsWidth = 482;

} // namespace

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
    CScoreFormManager* pStore = CScoreFormManager::GetInstance();
    if (!pStore->IsLoaded())
        pStore->Load(GetScoreFormsFilePath());
}

SCellFormat ScoreHeaderCell(const std::string& text, const CRect& rect, int fontHeight) {
    SCellFormat cell;
    cell.rect = rect;
    cell.bold = 1;
    cell.backgroundColor = kNavy;
    cell.textColor = kWhite;
    cell.alignment = 2;
    cell.fontHeight = fontHeight;
    cell.text = text;
    return cell;
}

SCellFormat ScoreBodyCell(int columnId, const CRect& rect, COLORREF borderColor) {
    SCellFormat cell;
    cell.rect = rect;
    cell.backgroundColor = kWhite;
    cell.textColor = 0;
    cell.alignment = 1;
    cell.borderColor = borderColor;
    cell.dataCell = 1;
    cell.columnId = columnId;
    return cell;
}

int SharedColumnWidth(int width, int count) {
    return count > 0 ? width / count : 0;
}

CRPTTable* MakeScoreTable(CTableLayout* layout, int tableId) {
    auto* pTable = new CRPTTable;
    pTable->SetLayout(layout);
    pTable->SetTableId(tableId);
    AddTableConverters(*pTable);
    return pTable;
}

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

std::string PercentText(const char* format, double percent) {
    char text[64];
    snprintf(text, sizeof text, format, RoundReportPercent(percent));
    return text;
}

std::string DateRangeText(const std::string& firstDate, const std::string& lastDate) {
    return "Date Range: " + firstDate + " - " + lastDate;
}

CRPTTable* MakeAssessmentTable(const std::string& title, const std::string& dateRange,
                               int tableId) {
    const COLORREF grey = 0xC0C0C0;
    auto* pLayout = new CTableLayout;
    pLayout->AddCell(kTableHeader, ScoreHeaderCell(title, CRect(0, 0, 400, 20)));
    pLayout->AddCell(kTableHeader, ScoreHeaderCell(dateRange, CRect(400, 0, 712, 20)));
    pLayout->AddCell(kTableHeader, ScoreHeaderCell("Questions", CRect(0, 20, 400, 40)));
    pLayout->AddCell(kTableHeader, ScoreHeaderCell("Score", CRect(400, 20, 500, 40)));
    pLayout->AddCell(kTableHeader, ScoreHeaderCell("N/A Count", CRect(500, 20, 600, 40)));
    pLayout->AddCell(kTableHeader, ScoreHeaderCell("Ratio", CRect(600, 20, 712, 40)));
    pLayout->AddCell(kTableBody, ScoreBodyCell(1027, CRect(0, 60, 400, 80), grey));
    pLayout->AddCell(kTableBody, ScoreBodyCell(1028, CRect(400, 60, 500, 80), grey));
    pLayout->AddCell(kTableBody, ScoreBodyCell(1029, CRect(500, 60, 600, 80), grey));
    pLayout->AddCell(kTableBody, ScoreBodyCell(1030, CRect(600, 60, 712, 80), grey));
    return MakeScoreTable(pLayout, tableId);
}

CHistogram* MakeTrendChart(const std::string& title, const std::string& yTitle, int dataKey) {
    CHistogram* pChart =
        MakeScoreChart(dataKey, title, CRect(0, 0, 695, 900), CRect(90, 50, 610, 680));
    pChart->SetAxisTitles("Time Distribution", yTitle);
    pChart->SetType(1);
    pChart->Set3D(1, 10.0);
    return pChart;
}

CRPTTable* MakeTrendTable(const std::vector<std::string>& formTitles,
                          const std::string& dateRange) {
    const COLORREF grey = 0xC0C0C0;
    auto* pLayout = new CTableLayout;
    pLayout->AddCell(kTableHeader, ScoreHeaderCell("Trend Report", CRect(0, 0, 300, 20)));
    pLayout->AddCell(kTableHeader, ScoreHeaderCell(dateRange, CRect(300, 0, 712, 20)));
    pLayout->AddCell(kTableHeader, ScoreHeaderCell("Rec Count", CRect(0, 20, 80, 40)));
    pLayout->AddCell(kTableHeader, ScoreHeaderCell("Time", CRect(80, 20, 230, 40)));
    const int count = static_cast<int>(formTitles.size());
    const int width = SharedColumnWidth(kTrendColumnsWidth, count);
    for (int i = 0, x = kTrendColumnsLeft; i < count; ++i, x += width)
        pLayout->AddCell(kTableHeader, ScoreHeaderCell(formTitles[i], CRect(x, 20, x + width, 40)));
    pLayout->AddCell(kTableBody, ScoreBodyCell(1013, CRect(0, 40, 80, 60), grey));
    pLayout->AddCell(kTableBody, ScoreBodyCell(1031, CRect(80, 40, 230, 60), grey));
    for (int i = 0, x = kTrendColumnsLeft; i < count; ++i, x += width)
        pLayout->AddCell(kTableBody, ScoreBodyCell(10000 + i, CRect(x, 40, x + width, 60), grey));
    return MakeScoreTable(pLayout, 106);
}
