// CsvExport.cpp: the CSV export's descriptor, its run state and the text and
// table converters.
#include "CsvExport.h"

#include "RPTTable.h"
#include "RPTText.h"

#include <algorithm>

namespace {

// The CSV run state shared by the text converters; one export runs at a time.
struct SCsvTextState {
    // Top edge of the text written last.
    int lastTop = 0;
    // The current line was begun by texts (not by a table), so a text with the
    // same top edge joins it.
    bool textLine = false;
};

SCsvTextState g_textState;

void ResetRunState() {
    g_textState = SCsvTextState();
}

std::string SeparatorOfUserLocale() {
    char point[8] = "";
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SMONDECIMALSEP, point, sizeof(point)) == 0)
        return ",";
    return CsvSeparatorForDecimalPoint(point);
}

// A text field is quoted only when it would otherwise split or end a field.
std::string TextField(const std::string& text, const std::string& separator) {
    if (text.find(separator) == std::string::npos &&
        text.find_first_of("\"\r\n") == std::string::npos)
        return text;
    return "\"" + CConvertTable2Csv::EscapeQuotes(text) + "\"";
}

} // namespace

std::string CsvSeparatorForDecimalPoint(const std::string& decimalPoint) {
    return decimalPoint == "." ? "," : ";";
}

CCsvConvertDescriptor::~CCsvConvertDescriptor() = default;

bool CCsvConvertDescriptor::Open(const std::string& path) {
    ResetRunState();
    m_written = false;
    m_ended = false;
    m_result = false;
    m_error.clear();
    if (!m_file.Open(path, CExportFile::kText)) {
        m_error = m_file.GetError();
        return false;
    }
    return true;
}

void CCsvConvertDescriptor::Write(const std::string& text) {
    m_written = true;
    m_file.Write(text);
}

void CCsvConvertDescriptor::Close() {
    if (m_ended)
        return;
    m_ended = true;
    m_result = m_file.Commit();
    if (!m_result)
        m_error = m_file.GetError();
    ResetRunState();
}

bool CCsvConvertDescriptor::FinishRun() {
    Close();
    return m_result;
}

CConvertText2Csv::CConvertText2Csv() : m_separator(SeparatorOfUserLocale()) {}

CConvertText2Csv::CConvertText2Csv(const std::string& separator) : m_separator(separator) {}

int CConvertText2Csv::Convert(CComponent* component, CConvertDescriptor* descriptor,
                              const SConvertContext& context) {
    CCsvConvertDescriptor* output = GetFormatDescriptor<CCsvConvertDescriptor>(descriptor);
    if (output == nullptr || !output->IsOpen())
        return 0;
    auto* text = dynamic_cast<CRPTText*>(component);
    if (text == nullptr)
        return 0;

    const std::string content = text->GetText();
    const int top = text->GetRect().top;
    if (!output->HasContent())
        output->Write(TextField(content, m_separator));
    else if (g_textState.textLine && top == g_textState.lastTop)
        output->Write(m_separator + TextField(content, m_separator));
    else
        output->Write(m_lineEnd + TextField(content, m_separator));
    g_textState.lastTop = top;
    g_textState.textLine = true;
    if (content.find("Report generated on") != std::string::npos)
        output->Write(m_lineEnd);
    if (context.last)
        output->Close();
    return 1;
}

CConvertTable2Csv::CConvertTable2Csv() : m_separator(SeparatorOfUserLocale()) {}

CConvertTable2Csv::CConvertTable2Csv(const std::string& separator) : m_separator(separator) {}

std::string CConvertTable2Csv::EscapeQuotes(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size() + 2);
    for (char c : text) {
        escaped += c;
        if (c == '"')
            escaped += '"';
    }
    return escaped;
}

std::string CConvertTable2Csv::Quoted(const std::string& text) const {
    return m_quote + EscapeQuotes(text) + m_quote;
}

void CConvertTable2Csv::WriteHeader(const CRPTTable& table, CCsvConvertDescriptor& output) {
    output.Write(m_lineEnd + m_lineEnd);
    const auto& headers = table.GetHeaderRows();
    if (headers.empty() || headers.front().cells.empty())
        return;
    const auto& cells = headers.front().cells;
    if (m_takeHeaderTop)
        m_lastHeaderTop = cells.front().rect.top;
    for (const SCellFormat& cell : cells) {
        if (cell.rect.top != m_lastHeaderTop)
            output.Write(m_lineEnd);
        output.Write(Quoted(cell.text) + m_separator);
        m_lastHeaderTop = cell.rect.top;
    }
    output.Write(m_lineEnd);
}

void CConvertTable2Csv::WriteCell(const SCellFormat& cell, bool continuesLine, int tableLeft,
                                  CCsvConvertDescriptor& output) {
    if (!continuesLine) {
        output.Write(m_lineEnd);
        // Two empty fields stand for the space left of a line indented within
        // its row (the second layout line of a row), not for the table's own
        // distance from the page edge, which would shift its rows against the
        // header.
        if (cell.rect.left != tableLeft)
            output.Write(m_separator + m_separator);
    }
    output.Write(Quoted(cell.text) + m_separator);
    m_lastTop = cell.rect.top;
}

int CConvertTable2Csv::Convert(CComponent* component, CConvertDescriptor* descriptor,
                               const SConvertContext& context) {
    CCsvConvertDescriptor* output = GetFormatDescriptor<CCsvConvertDescriptor>(descriptor);
    if (output == nullptr || !output->IsOpen())
        return 0;
    auto* table = dynamic_cast<CRPTTable*>(component);
    if (table == nullptr)
        return 0;

    // A page number that did not grow means a new run has begun.
    if (context.pageNumber <= m_lastPage) {
        m_headerWritten = false;
        m_takeHeaderTop = true;
        m_takeBodyTop = true;
    }
    m_lastPage = context.pageNumber;

    if (!m_headerWritten) {
        WriteHeader(*table, *output);
        m_headerWritten = true;
    }

    const STablePartRows rows = table->GetPartRows(context.part, context.cy);
    const auto& body = table->GetBodyRows();
    const auto& footer = table->GetFooterRows();
    int tableLeft = body.empty() ? 0 : body.front().rect.left;
    if (!table->GetHeaderRows().empty())
        tableLeft = std::min<int>(tableLeft, table->GetHeaderRows().front().rect.left);
    // Every body row has the template's top edge, so a row's first cell starts
    // a new line by itself; only the first row of the body or footer rows may
    // join the line before it. A later part of the table always starts a line.
    bool partStart = true;
    auto writeRows = [&](const std::vector<STableRow>& list, int first, int count) {
        for (int r = std::max(first, 0); r < first + count && r < static_cast<int>(list.size());
             ++r) {
            const auto& cells = list[r].cells;
            for (size_t c = 0; c < cells.size(); ++c) {
                if (partStart && m_takeBodyTop)
                    m_lastTop = cells[c].rect.top;
                bool continuesLine = !(c == 0 && r != first) && cells[c].rect.top == m_lastTop;
                if (partStart && context.continued)
                    continuesLine = false;
                WriteCell(cells[c], continuesLine, tableLeft, *output);
                partStart = false;
            }
        }
    };
    writeRows(body, rows.firstBody, rows.bodyCount);
    if (!footer.empty())
        writeRows(footer, rows.firstFooter, rows.footerCount);
    m_takeHeaderTop = false;
    m_takeBodyTop = false;
    g_textState.textLine = false;

    if (context.last) {
        m_headerWritten = false;
        output->Close();
    }
    return 1;
}
