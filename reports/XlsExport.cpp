// XlsExport.cpp: the XLS export's descriptor and records, and the text and
// table converters.
#include "XlsExport.h"

#include "RPTTable.h"
#include "RPTText.h"

// BIFF5 records hold at most 2080 bytes; a longer LABEL is one that readers
// are free to reject, and its 16-bit lengths cannot describe beyond 64 KB.
const size_t CXlsConvertDescriptor::kMaxLabelText = 2080 - 8;

namespace {

const unsigned short kRecordBof = 0x0809;
const unsigned short kRecordLabel = 0x0204;
const unsigned short kRecordEof = 0x000A;

const unsigned int kLastRow = CXlsConvertDescriptor::kLastRow;

unsigned int CellKey(unsigned int row, unsigned int column) {
    return row << 16 | column;
}

void AppendWord(std::string& data, unsigned int value) {
    data += static_cast<char>(value & 0xFF);
    data += static_cast<char>((value >> 8) & 0xFF);
}

// The format's descriptor when it is XLS and has an open file, else none.
CXlsConvertDescriptor* OpenOutput(CConvertDescriptor* descriptor) {
    CXlsConvertDescriptor* output = GetFormatDescriptor<CXlsConvertDescriptor>(descriptor);
    return output != nullptr && output->IsOpen() ? output : nullptr;
}

void StartFile(CXlsConvertDescriptor& output) {
    if (output.GetRun().started)
        return;
    output.WriteBof();
    output.GetRun().started = true;
}

void EndFile(CXlsConvertDescriptor& output) {
    StartFile(output);
    output.WriteEof();
    output.Close();
}

} // namespace

bool CXlsConvertDescriptor::Open(const std::string& path) {
    m_run = SXlsRun();
    m_ended = false;
    m_result = false;
    m_error.clear();
    return m_file.Open(path, CExportFile::kBinary);
}

void CXlsConvertDescriptor::FailRowLimit() {
    if (m_error.empty())
        m_error =
            "It has more rows than an XLS worksheet holds (65,536). A CSV file holds them all.";
}

void CXlsConvertDescriptor::Close() {
    if (m_ended)
        return;
    m_ended = true;
    if (m_error.empty()) {
        m_result = m_file.Commit();
    } else {
        m_file.Abandon();
        m_result = false;
    }
    m_run = SXlsRun();
}

void CXlsConvertDescriptor::AbandonRun() {
    if (m_ended)
        return;
    m_ended = true;
    m_result = false;
    m_file.Abandon();
    m_run = SXlsRun();
}

void CXlsConvertDescriptor::WriteNotice(const std::string& text) {
    if (m_ended || !m_file.IsOpen())
        return;
    StartFile(*this);
    WriteLabel(0, 0, text);
}

bool CXlsConvertDescriptor::FinishRun() {
    if (!m_ended && m_file.IsOpen())
        EndFile(*this);
    Close();
    return m_result;
}

void CXlsConvertDescriptor::WriteRecord(unsigned short type, const std::string& data) {
    std::string record;
    AppendWord(record, type);
    AppendWord(record, static_cast<unsigned int>(data.size()));
    record += data;
    m_file.Write(record);
}

void CXlsConvertDescriptor::WriteBof() {
    std::string data;
    AppendWord(data, 0x0500); // BIFF5
    AppendWord(data, 0x0010); // worksheet
    AppendWord(data, 0);
    AppendWord(data, 0);
    WriteRecord(kRecordBof, data);
}

void CXlsConvertDescriptor::WriteLabel(unsigned short row, unsigned short column,
                                       const std::string& text) {
    const std::string cell = text.substr(0, kMaxLabelText);
    std::string data;
    AppendWord(data, row);
    AppendWord(data, column);
    AppendWord(data, 0);
    AppendWord(data, static_cast<unsigned int>(cell.size()));
    data += cell;
    WriteRecord(kRecordLabel, data);
}

void CXlsConvertDescriptor::WriteEof() {
    WriteRecord(kRecordEof, std::string());
}

int CConvertText2Xls::Convert(CComponent* component, CConvertDescriptor* descriptor,
                              const SConvertContext& context) {
    CXlsConvertDescriptor* output = OpenOutput(descriptor);
    auto* text = dynamic_cast<CRPTText*>(component);
    if (output == nullptr || text == nullptr)
        return 0;
    StartFile(*output);
    SXlsRun& run = output->GetRun();

    const CRect rect = text->GetRect();
    unsigned int row = static_cast<unsigned short>(rect.top / 20 + 1);
    const unsigned int column = static_cast<unsigned short>(rect.left / 64 + 1);
    // Texts of different pages, or close together on one, can map to one cell:
    // the later one goes down to the next free row of its column.
    while (row <= kLastRow && run.taken.count(CellKey(row, column)) != 0)
        ++row;
    if (row > kLastRow) {
        output->FailRowLimit();
    } else {
        // A later table starts seven rows below the lowest text seen.
        if (row > run.nextTableRow)
            run.nextTableRow = row + 7;
        run.taken.insert(CellKey(row, column));
        output->WriteLabel(static_cast<unsigned short>(row), static_cast<unsigned short>(column),
                           text->GetText());
    }
    if (context.last)
        EndFile(*output);
    return 1;
}

int CConvertTable2Xls::Convert(CComponent* component, CConvertDescriptor* descriptor,
                               const SConvertContext& context) {
    CXlsConvertDescriptor* output = OpenOutput(descriptor);
    auto* table = dynamic_cast<CRPTTable*>(component);
    if (output == nullptr || table == nullptr)
        return 0;
    StartFile(*output);
    SXlsRun& run = output->GetRun();

    // The whole table goes out at its first part; later parts add nothing.
    if (!context.continued) {
        for (int r = 0; r < table->GetBodyRowCount(); ++r) {
            const STableRow row = table->GetRow(kTableBody, r);
            const unsigned int columns = static_cast<unsigned int>(row.cells.size());
            // A row never overwrites a text that lies where the table goes.
            auto rowIsFree = [&](unsigned int r) {
                for (unsigned int c = 0; c < columns; ++c)
                    if (run.taken.count(CellKey(r, c)) != 0)
                        return false;
                return true;
            };
            while (run.nextTableRow <= kLastRow && !rowIsFree(run.nextTableRow))
                ++run.nextTableRow;
            if (run.nextTableRow > kLastRow) {
                output->FailRowLimit();
                break;
            }
            for (unsigned int c = 0; c < columns; ++c) {
                run.taken.insert(CellKey(run.nextTableRow, c));
                output->WriteLabel(static_cast<unsigned short>(run.nextTableRow),
                                   static_cast<unsigned short>(c), row.cells[c].text);
            }
            ++run.nextTableRow;
        }
        // One empty row keeps the next table apart from this one.
        ++run.nextTableRow;
    }
    if (context.last)
        EndFile(*output);
    return 1;
}
