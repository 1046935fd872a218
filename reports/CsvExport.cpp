// CsvExport.cpp: the CSV export's descriptor and the text and table
// converters.
#include "CsvExport.h"

#include "RPTTable.h"
#include "RPTText.h"

#include <algorithm>

namespace {

std::string SeparatorOfUserLocale() {
    char point[8] = "";
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SMONDECIMALSEP, point, sizeof(point)) == 0)
        return ",";
    return CsvSeparatorForDecimalPoint(point);
}

// Line feeds become CR LF in the file.
const std::string kLineEnd = "\n";

// Whether a spreadsheet opening the file would take the field for a formula
// and show what it computes instead of the text: LibreOffice Calc evaluates a
// field that starts with "=", Excel one that starts with "=", "+", "-" or "@",
// or with a tab or a carriage return. A sign before nothing but digits,
// blanks, separators, colons and a percent sign is a number, a length, a
// percentage or a phone number ("-5", "+12%", "-00:01:30", "+49 30 1234"),
// which both read as such.
bool ReadAsFormula(const std::string& text) {
    if (text.empty())
        return false;
    switch (text[0]) {
    case '=':
    case '@':
    case '\t':
    case '\r':
        return true;
    case '+':
    case '-':
        return text.find_first_not_of("0123456789 .,:%", 1) != std::string::npos;
    default:
        return false;
    }
}

// The field's text, after an apostrophe when a spreadsheet would take it for
// a formula: Calc and Excel show such a field as the text it is, apostrophe
// and all, and evaluate nothing.
std::string AsText(const std::string& text) {
    return ReadAsFormula(text) ? "'" + text : text;
}

// The text between double quotes, every double quote in it doubled.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    quoted.reserve(text.size() + 5);
    for (char c : AsText(text)) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + '"';
}

// A text field is quoted only when it would otherwise split or end a field.
std::string TextField(const std::string& text, const std::string& separator) {
    if (text.find(separator) == std::string::npos &&
        text.find_first_of("\"\r\n") == std::string::npos)
        return AsText(text);
    return Quoted(text);
}

} // namespace

std::string CsvSeparatorForDecimalPoint(const std::string& decimalPoint) {
    return decimalPoint == "." ? "," : ";";
}

CCsvConvertDescriptor::~CCsvConvertDescriptor() = default;

bool CCsvConvertDescriptor::Open(const std::string& path) {
    m_run = SCsvRun();
    m_written = false;
    m_ended = false;
    m_result = false;
    return m_file.Open(path, CExportFile::kText);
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
    m_run = SCsvRun();
}

void CCsvConvertDescriptor::AbandonRun() {
    if (m_ended)
        return;
    m_ended = true;
    m_result = false;
    m_file.Abandon();
    m_run = SCsvRun();
}

void CCsvConvertDescriptor::WriteNotice(const std::string& text) {
    if (!m_ended)
        Write(Quoted(text) + kLineEnd);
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
    SCsvRun& run = output->GetRun();
    if (!output->HasContent())
        output->Write(TextField(content, m_separator));
    else if (run.textLine && top == run.lastTextTop)
        output->Write(m_separator + TextField(content, m_separator));
    else
        output->Write(kLineEnd + TextField(content, m_separator));
    run.lastTextTop = top;
    run.textLine = true;
    // The cover's title line stands apart from what follows it.
    if (output->GetKind().CoverTextOf(text->GetTextId()) == kCoverDate)
        output->Write(kLineEnd);
    if (context.last)
        output->Close();
    return 1;
}

CConvertTable2Csv::CConvertTable2Csv() : m_separator(SeparatorOfUserLocale()) {}

CConvertTable2Csv::CConvertTable2Csv(const std::string& separator) : m_separator(separator) {}

void CConvertTable2Csv::WriteHeader(const CRPTTable& table, CCsvConvertDescriptor& output) {
    output.Write(kLineEnd + kLineEnd);
    const auto& headers = table.GetHeaderRows();
    if (headers.empty() || headers.front().cells.empty())
        return;
    const auto& cells = headers.front().cells;
    int lastTop = cells.front().rect.top;
    for (const SCellFormat& cell : cells) {
        if (cell.rect.top != lastTop)
            output.Write(kLineEnd);
        output.Write(Quoted(cell.text) + m_separator);
        lastTop = cell.rect.top;
    }
    output.Write(kLineEnd);
}

void CConvertTable2Csv::WriteCell(const SCellFormat& cell, bool continuesLine, int tableLeft,
                                  int& lastTop, CCsvConvertDescriptor& output) {
    if (!continuesLine) {
        output.Write(kLineEnd);
        // Two empty fields stand for the space left of a line indented within
        // its row (the second layout line of a row), not for the table's own
        // distance from the page edge, which would shift its rows against the
        // header.
        if (cell.rect.left != tableLeft)
            output.Write(m_separator + m_separator);
    }
    output.Write(Quoted(cell.text) + m_separator);
    lastTop = cell.rect.top;
}

int CConvertTable2Csv::Convert(CComponent* component, CConvertDescriptor* descriptor,
                               const SConvertContext& context) {
    CCsvConvertDescriptor* output = GetFormatDescriptor<CCsvConvertDescriptor>(descriptor);
    if (output == nullptr || !output->IsOpen())
        return 0;
    auto* table = dynamic_cast<CRPTTable*>(component);
    if (table == nullptr)
        return 0;

    // The table's first call of the run writes its header.
    SCsvRun& run = output->GetRun();
    const auto place = run.tableLastTops.emplace(table, 0);
    const bool firstCall = place.second;
    int& lastTop = place.first->second;
    if (firstCall)
        WriteHeader(*table, *output);

    const STablePartRows rows = table->GetPartRows(context.part, context.cy);
    const int bodyCount = table->GetBodyRowCount();
    const int footerCount = static_cast<int>(table->GetFooterRows().size());
    int tableLeft = bodyCount == 0 ? 0 : table->GetRow(kTableBody, 0).rect.left;
    if (!table->GetHeaderRows().empty())
        tableLeft = std::min<int>(tableLeft, table->GetHeaderRows().front().rect.left);
    // Every body row has the template's top edge, so a row's first cell starts
    // a new line by itself; only the first row of the body or footer rows may
    // join the line before it. A later part of the table always starts a line.
    bool partStart = true;
    auto writeRows = [&](int kind, int rowCount, int first, int count) {
        for (int r = std::max(first, 0); r < first + count && r < rowCount; ++r) {
            const STableRow row = table->GetRow(kind, r);
            const auto& cells = row.cells;
            for (size_t c = 0; c < cells.size(); ++c) {
                if (partStart && firstCall)
                    lastTop = cells[c].rect.top;
                bool continuesLine = !(c == 0 && r != first) && cells[c].rect.top == lastTop;
                if (partStart && context.continued)
                    continuesLine = false;
                WriteCell(cells[c], continuesLine, tableLeft, lastTop, *output);
                partStart = false;
            }
        }
    };
    writeRows(kTableBody, bodyCount, rows.firstBody, rows.bodyCount);
    if (footerCount > 0)
        writeRows(kTableFooter, footerCount, rows.firstFooter, rows.footerCount);
    run.textLine = false;

    if (context.last)
        output->Close();
    return 1;
}
