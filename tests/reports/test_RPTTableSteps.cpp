// test_RPTTableSteps.cpp: a table laid out from its fonts' measures and a
// report paginated in steps: the measures give the device context's extents,
// the rows wrap as the device context wraps them, and the pages made a few at
// a time are the pages made at once.
#include "native/gtest.h"

#include "reports/RPTTable.h"
#include "reports/RPTTableMeasure.h"
#include "reports/RPTText.h"
#include "reports/ReportDataStore.h"
#include "reports/ReportModel.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

const int kTableId = 4410;
const int kColumns = 3;
const int kRows = 1500;

std::vector<int> DeviceExtents(const SCellFormat& cell, const std::string& text) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont font;
    CRPTTable::MakeFont(font, cell, 1.0, true, false);
    CScopedSelect select(dc, &font);
    std::vector<int> extents(text.size(), 0);
    SIZE total{};
    ::GetTextExtentExPointA(dc.m_hAttribDC, text.c_str(), static_cast<int>(text.size()), 0, nullptr,
                            extents.data(), &total);
    return extents;
}

SCellFormat FontCell(const char* face, int height, int italic, int underline) {
    SCellFormat cell;
    cell.fontFace = face;
    cell.fontHeight = height;
    cell.italic = italic;
    cell.underline = underline;
    return cell;
}

// Every character of the code page, alone and after others, in the fonts
// and sizes the reports use: the measure adds up what the context measures.
TEST(TextMeasure, ExtentsAreTheDeviceContextsForEveryCharacter) {
    std::string all;
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    const std::string texts[] = {all, "C:\\calls\\2026\\agent 7\\call 0001.zel", "W", "iiiiWWWW"};
    const SCellFormat cells[] = {FontCell("Arial", 14, 0, 0), FontCell("Arial", 28, 0, 0),
                                 FontCell("Tahoma", 11, 1, 0), FontCell("Arial", 16, 0, 1),
                                 FontCell("No Such Face", 13, 0, 0)};
    for (const SCellFormat& cell : cells) {
        SCOPED_TRACE(cell.fontFace + " " + std::to_string(cell.fontHeight));
        const CTextMeasure measure(cell, true);
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CFont font;
        CRPTTable::MakeFont(font, cell, 1.0, true, false);
        CScopedSelect select(dc, &font);
        TEXTMETRIC metrics{};
        dc.GetTextMetrics(&metrics);
        EXPECT_EQ(metrics.tmHeight, measure.GetMetrics().tmHeight);
        EXPECT_EQ(metrics.tmInternalLeading, measure.GetMetrics().tmInternalLeading);
        for (const std::string& text : texts) {
            std::vector<int> extents;
            measure.GetExtents(text, extents);
            EXPECT_EQ(DeviceExtents(cell, text), extents) << text;
        }
    }
}

// The widest run of the character that still fits the inner width of a cell
// of the width, by the device context.
int FittingCount(const SCellFormat& cell, char c, int width, int leading) {
    const std::vector<int> extents = DeviceExtents(cell, std::string(200, c));
    int count = 0;
    while (count < 200 && extents[size_t(count)] <= width - 2 * leading)
        ++count;
    return count;
}

// Row r's texts: runs of characters about as wide as their column (a
// character less, as wide, one or two more), words and paths that wrap at a
// blank or slash just inside or outside the edge, and empty cells.
std::vector<std::vector<std::string>> EdgeTexts(const CRect columns[kColumns], int leading) {
    const SCellFormat bold = FontCell("Arial", 14, 0, 0);
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < kRows; ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < kColumns; ++c) {
            const char letter = "xWi"[(r + c) % 3];
            const int fits = FittingCount(bold, letter, columns[c].Width(), leading);
            const int count = fits - 1 + (r + 2 * c) % 4;
            std::string text(size_t(std::max(count, 0)), letter);
            switch ((r / 3 + c) % 5) {
            case 1:
                // A blank where the line is about full.
                if (text.size() > 3)
                    text[text.size() - 3] = ' ';
                text += " end";
                break;
            case 2:
                text = "C:\\calls\\" + text + "\\0001.zel";
                break;
            case 3:
                text = r % 7 == 0 ? "" : text;
                break;
            default:
                break;
            }
            row.push_back(text);
        }
        rows.push_back(row);
    }
    return rows;
}

const CRect kColumnRects[kColumns] = {CRect(0, 120, 90, 138), CRect(90, 120, 330, 138),
                                      CRect(330, 120, 401, 138)};

int MeasuringLeading() {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont font;
    CRPTTable::MakeFont(font, FontCell("Arial", 14, 0, 0), 1.0, true, false);
    CScopedSelect select(dc, &font);
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    return metrics.tmInternalLeading;
}

// The texts of both tables, in the report's content.
void FillContent(CReportDataStore& store) {
    store.AddTable(kTableId);
    for (int c = 1; c <= kColumns; ++c)
        store.AddColumn(kTableId, c);
    for (const std::vector<std::string>& row : EdgeTexts(kColumnRects, MeasuringLeading())) {
        for (int c = 0; c < kColumns; ++c)
            store.SetCell(kTableId, c + 1, row[size_t(c)]);
        store.AddRow(kTableId);
    }
    store.AddTable(kTableId + 1);
    store.AddColumn(kTableId + 1, 1);
    for (const char* text : {"one", "two"}) {
        store.SetCell(kTableId + 1, 1, text);
        store.AddRow(kTableId + 1);
    }
}

// A report of a title and a long table in one section (the title's page is
// the table's first), then a table of two rows with a footer in the next.
void BuildReport(CReportModel& model) {
    FillContent(model.GetContent());
    auto* layout = new CTableLayout;
    for (int c = 0; c < kColumns; ++c) {
        SCellFormat header;
        header.rect = CRect(kColumnRects[c].left, 100, kColumnRects[c].right, 120);
        header.text = "Column " + std::to_string(c);
        layout->AddCell(kTableHeader, header);
        SCellFormat body;
        body.rect = kColumnRects[c];
        body.dataCell = 1;
        body.columnId = c + 1;
        layout->AddCell(kTableBody, body);
    }
    auto* table = new CRPTTable;
    table->SetLayout(layout);
    table->SetTableId(kTableId);
    model.AddComponent(1, table);
    auto* title = new CRPTText;
    title->SetText("Calls");
    title->SetRect(CRect(0, 0, 300, 30));
    model.AddComponent(1, title);

    auto* summary = new CTableLayout;
    SCellFormat body;
    body.rect = CRect(0, 0, 200, 20);
    body.dataCell = 1;
    body.columnId = 1;
    summary->AddCell(kTableBody, body);
    SCellFormat footer = body;
    footer.rect = CRect(0, 20, 200, 40);
    summary->AddCell(kTableFooter, footer);
    auto* second = new CRPTTable;
    second->SetLayout(summary);
    second->SetTableId(kTableId + 1);
    model.AddComponent(2, second);
}

// A page as lines: each placement's component (its place among the
// report's components), part, size and continuation, then every row the
// part of a table holds with each cell's rectangle, lines and text.
std::vector<std::string> Describe(const CReportModel& model, int index,
                                  const std::vector<const CComponent*>& order) {
    std::vector<std::string> lines;
    for (const SPagePlacement& placement : model.GetPage(index)->GetPlacements()) {
        int number = -1;
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i] == placement.component)
                number = int(i);
        lines.push_back(
            "component " + std::to_string(number) + " part " + std::to_string(placement.part) +
            " size " + std::to_string(placement.size.cx) + "x" + std::to_string(placement.size.cy) +
            " continued " + std::to_string(placement.continued));
        const auto* table = dynamic_cast<const CRPTTable*>(placement.component);
        if (table == nullptr)
            continue;
        const STablePartRows part = table->GetPartRows(placement.part, placement.size.cy);
        auto describeRow = [&](int kind, int r) {
            const STableRow row = table->GetRow(kind, r);
            std::string line = "  row " + std::to_string(kind) + ":" + std::to_string(r);
            for (const SCellFormat& cell : row.cells) {
                line += " [" + std::to_string(cell.rect.left) + "," +
                        std::to_string(cell.rect.top) + "," + std::to_string(cell.rect.right) +
                        "," + std::to_string(cell.rect.bottom) + " lines";
                for (unsigned short length : cell.lineLengths)
                    line += " " + std::to_string(length);
                line += " '" + cell.text + "']";
            }
            lines.push_back(line);
        };
        for (int r = part.firstBody; r < part.firstBody + part.bodyCount; ++r)
            describeRow(kTableBody, r);
        for (int r = part.firstFooter; r < part.firstFooter + part.footerCount; ++r)
            describeRow(kTableFooter, r);
    }
    return lines;
}

std::vector<const CComponent*> Components(const CReportModel& model) {
    std::vector<const CComponent*> order;
    for (int p = 0; p < model.GetPageCount(); ++p)
        for (const SPagePlacement& placement : model.GetPage(p)->GetPlacements())
            if (std::find(order.begin(), order.end(), placement.component) == order.end())
                order.push_back(placement.component);
    return order;
}

// Pages made a page, a few pages, or many at a time, the last of a step
// holding the part that did not fit, are the pages made at once: the same
// count, the same parts with the same rows on each, the same page breaks.
TEST(RPTTableSteps, PagesLaidOutInStepsAreThePagesLaidOutAtOnce) {
    CReportModel whole;
    BuildReport(whole);
    whole.Paginate();
    ASSERT_TRUE(whole.IsPaginated());
    ASSERT_GT(whole.GetPageCount(), 20) << "the table spans many pages";
    const std::vector<const CComponent*> wholeOrder = Components(whole);

    for (int step : {1, 3, 17}) {
        SCOPED_TRACE("steps of " + std::to_string(step) + " pages");
        CReportModel steps;
        BuildReport(steps);
        int calls = 0;
        int pages = 0;
        while (!steps.PaginateTo(pages += step)) {
            ++calls;
            ASSERT_EQ(pages, steps.GetPageCount()) << "a step stops at the pages asked for";
            ASSERT_LT(calls, 10000);
        }
        EXPECT_GT(calls, 1) << "the pagination came in steps";
        EXPECT_TRUE(steps.PaginateTo(1)) << "a whole pagination stays whole";
        ASSERT_EQ(whole.GetPageCount(), steps.GetPageCount());
        const std::vector<const CComponent*> stepsOrder = Components(steps);
        for (int p = 0; p < whole.GetPageCount(); ++p)
            ASSERT_EQ(Describe(whole, p, wholeOrder), Describe(steps, p, stepsOrder))
                << "page " << p + 1;
    }
}

// Every body row wraps its cells' texts as the device context wraps them
// with the measuring font, however near the edge the text ends.
TEST(RPTTableSteps, RowsWrapAsTheDeviceContextWrapsThem) {
    CReportModel model;
    BuildReport(model);
    model.Paginate();
    const auto* table =
        dynamic_cast<const CRPTTable*>(model.GetPage(0)->GetPlacements()[0].component);
    ASSERT_NE(nullptr, table);
    ASSERT_EQ(kRows, table->GetBodyRowCount());

    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CFont font;
    CRPTTable::MakeFont(font, FontCell("Arial", 14, 0, 0), 1.0, true, false);
    CScopedSelect select(dc, &font);
    int wrapped = 0;
    int single = 0;
    for (int r = 0; r < kRows; ++r) {
        const STableRow row = table->GetRow(kTableBody, r);
        ASSERT_EQ(size_t(kColumns), row.cells.size());
        int height = 0;
        for (const SCellFormat& cell : row.cells) {
            std::vector<unsigned short> lines;
            height = std::max(
                height, CRPTTable::WrapText(dc, cell.text, CSize(cell.rect.Width(), 18), lines));
            ASSERT_EQ(lines, cell.lineLengths) << "row " << r << " '" << cell.text << "'";
            (lines.size() > 1 ? wrapped : single) += 1;
        }
        EXPECT_EQ(std::max(height, 18), row.rect.Height()) << "row " << r;
    }
    EXPECT_GT(wrapped, kRows / 2);
    EXPECT_GT(single, kRows / 2);
}

} // namespace
