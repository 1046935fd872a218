// ReportPages.h: what the tests of the score reports read of a paginated
// report: what each page holds, the tables on it, and a page drawn into a PNG
// file to look at.
#pragma once

#include "Histogram.h"
#include "RPTTable.h"
#include "ReportModel.h"

#include "tests/support/Canvas.h"

#include <string>
#include <vector>

// A line a placement of each page: "table <id>" (with " part <n>" after its
// first part) or "chart <title>".
inline std::vector<std::vector<std::string>> PageContents(const CReportModel& model) {
    std::vector<std::vector<std::string>> pages;
    for (int p = 0; p < model.GetPageCount(); ++p) {
        pages.emplace_back();
        for (const SPagePlacement& placement : model.GetPage(p)->GetPlacements()) {
            std::string line = "?";
            if (const auto* pTable = dynamic_cast<const CRPTTable*>(placement.component)) {
                line = "table " + std::to_string(pTable->GetTableId());
                if (placement.continued)
                    line += " part " + std::to_string(placement.part);
            } else if (const auto* pChart = dynamic_cast<const CHistogram*>(placement.component)) {
                line = "chart " + pChart->GetTitle();
            }
            pages.back().push_back(line);
        }
    }
    return pages;
}

// The tables of the report with that id, in page order (a table split over
// pages once).
inline std::vector<const CRPTTable*> TablesOf(const CReportModel& model, int tableId) {
    std::vector<const CRPTTable*> tables;
    for (int p = 0; p < model.GetPageCount(); ++p) {
        for (const SPagePlacement& placement : model.GetPage(p)->GetPlacements()) {
            const auto* pTable = dynamic_cast<const CRPTTable*>(placement.component);
            if (pTable != nullptr && pTable->GetTableId() == tableId && !placement.continued)
                tables.push_back(pTable);
        }
    }
    return tables;
}

// The rectangles (left, top, right, bottom) of a built row's cells.
inline std::vector<std::vector<int>> CellRects(const STableRow& row) {
    std::vector<std::vector<int>> rects;
    for (const SCellFormat& cell : row.cells)
        rects.push_back({cell.rect.left, cell.rect.top, cell.rect.right, cell.rect.bottom});
    return rects;
}

// Draws the page at zoom 1 and keeps it as a PNG file.
inline bool SavePagePng(const CReportModel& model, int index, const char* path) {
    const CReportPage* pPage = model.GetPage(index);
    if (pPage == nullptr)
        return false;
    const CSize size = pPage->GetPageSize(1.0);
    CCanvas canvas(size.cx, size.cy);
    pPage->Draw(&canvas.dc, 1.0);
    return SaveCanvasPng(canvas, path);
}
