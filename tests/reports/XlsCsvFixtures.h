// XlsCsvFixtures.h: small reports for the CSV and XLS export tests: texts and
// tables over a report's content, their parts measured as a page would
// hold them, and an export walk over them that ends as the report window's does.
#pragma once

#include "reports/Converter.h"
#include "reports/RPTTable.h"
#include "reports/RPTText.h"
#include "reports/ReportDataStore.h"

#include <memory>
#include <string>
#include <vector>

namespace XlsCsvFixtures {

inline CRPTText* MakeText(const std::string& text, int left, int top, int width = 200) {
    auto* component = new CRPTText;
    component->SetRect(CRect(left, top, left + width, top + 16));
    component->SetText(text);
    return component;
}

// A table of cells 100 units wide and 20 high from (left, top): one header
// row, one body row per store row (column ids 1000 + i), and a footer row when
// one is given. The last secondLine columns of a body row go to a second line
// of the row, indented by one cell. The store table is filled and the
// component prepared (MakeTable below).
struct STableSpec {
    int tableId = 100;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> footer;
    int left = 0;
    int top = 100;
    size_t secondLine = 0;
};

// A table whose content it holds itself, as a report of that table alone
// would hold it.
class CTableOfItsOwn : public CRPTTable {
public:
    CTableOfItsOwn() { SetContent(&m_content); }
    CReportDataStore& OwnContent() { return m_content; }

private:
    CReportDataStore m_content;
};

// Fills the table's store table and prepares it.
inline CRPTTable* FillAndPrepare(const STableSpec& spec, CRPTTable* table,
                                 CReportDataStore& store) {
    store.AddTable(spec.tableId);
    const size_t columns = spec.header.size();
    for (size_t i = 0; i < columns; ++i)
        store.AddColumn(spec.tableId, 1000 + static_cast<int>(i));
    for (const auto& row : spec.rows) {
        for (size_t i = 0; i < row.size(); ++i)
            store.SetCell(spec.tableId, 1000 + static_cast<int>(i), row[i]);
        store.AddRow(spec.tableId);
    }
    auto* layout = new CTableLayout;
    auto cell = [&](size_t i, int line) {
        SCellFormat format;
        const int left = spec.left + 100 * static_cast<int>(i);
        format.rect = CRect(left, spec.top + 20 * line, left + 100, spec.top + 20 * line + 20);
        format.fontHeight = 12;
        return format;
    };
    const size_t firstLine = columns - spec.secondLine;
    for (size_t i = 0; i < columns; ++i) {
        SCellFormat format = cell(i, 0);
        format.text = spec.header[i];
        layout->AddCell(kTableHeader, format);
    }
    for (size_t i = 0; i < columns; ++i) {
        SCellFormat format = i < firstLine ? cell(i, 1) : cell(i - firstLine + 1, 2);
        format.dataCell = 1;
        format.columnId = 1000 + static_cast<int>(i);
        layout->AddCell(kTableBody, format);
    }
    for (size_t i = 0; i < spec.footer.size(); ++i) {
        SCellFormat format = cell(i, spec.secondLine > 0 ? 3 : 2);
        format.text = spec.footer[i];
        layout->AddCell(kTableFooter, format);
    }
    table->SetTableId(spec.tableId);
    table->SetLayout(layout);
    table->Prepare();
    return table;
}

// The table with a content of its own, for a CSmallReport.
inline CRPTTable* MakeTable(const STableSpec& spec) {
    auto* table = new CTableOfItsOwn;
    return FillAndPrepare(spec, table, table->OwnContent());
}

// The table in the content of the report (CReportModel) it goes to.
inline CRPTTable* MakeTable(const STableSpec& spec, CReportDataStore& content) {
    auto* table = new CRPTTable;
    table->SetContent(&content);
    return FillAndPrepare(spec, table, content);
}

// The component, given the converter of its class (text or table) for the format.
template <class TextConverter, class TableConverter>
CComponent* WithConverter(int format, CComponent* component) {
    if (dynamic_cast<CRPTTable*>(component) != nullptr)
        component->AddConverter(format, new TableConverter);
    else if (dynamic_cast<CRPTText*>(component) != nullptr)
        component->AddConverter(format, new TextConverter);
    return component;
}

// One call of the walk.
struct SStep {
    CComponent* component;
    SConvertContext context;
};

// A report: components in order, each starting on a page at least as far as
// the one before; every further part of a component goes to the next page.
class CSmallReport {
public:
    // Owned from now on; the component is placed from the page on.
    void Add(CComponent* component, int page, int pageHeight = 954) {
        m_components.emplace_back(component);
        int part = 0;
        int continued = 0;
        for (;;) {
            component->GetCurrentPart(part);
            CSize size;
            const int more = component->Measure(part, CRect(0, 0, 714, pageHeight), size);
            SStep step{component, SConvertContext()};
            step.context.part = part;
            step.context.cx = size.cx;
            step.context.cy = size.cy;
            step.context.continued = continued;
            step.context.pageNumber = page;
            m_steps.push_back(step);
            if (more != 2)
                break;
            continued = 1;
            ++page;
        }
    }

    // Every step goes to the component's converter of the format (last = 1 on
    // the last one), then the descriptor ends the run. The run's result.
    bool Export(int format, CConvertDescriptor* descriptor) {
        for (size_t i = 0; i < m_steps.size(); ++i)
            ExportStep(i, format, descriptor);
        return descriptor->FinishRun();
    }

    // Step i of the walk alone, as Export hands it on; what the converter returned.
    int ExportStep(size_t i, int format, CConvertDescriptor* descriptor) {
        SConvertContext context = m_steps[i].context;
        context.pageCount = m_steps.back().context.pageNumber;
        context.last = i + 1 == m_steps.size() ? 1 : 0;
        return m_steps[i].component->Convert(format, descriptor, context);
    }

    const std::vector<SStep>& Steps() const { return m_steps; }

private:
    std::vector<std::unique_ptr<CComponent>> m_components;
    std::vector<SStep> m_steps;
};

} // namespace XlsCsvFixtures
