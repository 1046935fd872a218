// XlsExport.h: the XLS export: its descriptor (the output file of one report
// window, written as BIFF5 worksheet records) and the converters of texts and
// tables, which write every value as a text cell. A report with more rows than
// the worksheet holds is refused whole rather than saved without its last rows.
#pragma once

#include "Converter.h"
#include "ExportFile.h"

#include <set>
#include <string>

// What the XLS converters share within one run; its descriptor keeps it, so
// that two runs at once, of two descriptors, never see each other's.
struct SXlsRun {
    // The beginning of the file has been written.
    bool started = false;
    // Worksheet row that the next table row is written to: the first table
    // starts in row 3 when no text lies below it.
    unsigned int nextTableRow = 3;
    // Cells written so far (row << 16 | column), so that no cell is written twice.
    std::set<unsigned int> taken;
};

class CXlsConvertDescriptor {
public:
    CXlsConvertDescriptor() = default;
    CXlsConvertDescriptor(const CXlsConvertDescriptor&) = delete;
    CXlsConvertDescriptor& operator=(const CXlsConvertDescriptor&) = delete;

    // Starts a run into the file at the path (binary, replacing a file there
    // once the run ends well) with a cleared run state; false with the error
    // text kept when the file cannot be created.
    bool Open(const std::string& path);
    bool IsOpen() const { return m_file.IsOpen(); }
    // Ends the run: the file takes its name when every write reached it and
    // every cell had a row; otherwise no file is left at the path.
    void Close();

    // The worksheet's one cell, in a run that nothing else wrote into.
    void WriteNotice(const std::string& text);
    // Ends a run no converter ended, with the records the file still needs;
    // the result of the run either way.
    bool FinishRun();
    // Ends the run without a file: the file at the path stays as it was.
    void AbandonRun();
    // Why the last run failed, kept until the file is opened again; the one
    // who saves names the file.
    std::string GetError() const { return m_error.empty() ? m_file.GetError() : m_error; }

    // A cell had no row left in the worksheet: the run ends without a file.
    void FailRowLimit();
    // Cleared when a run opens and when it ends.
    SXlsRun& GetRun() { return m_run; }

    // The records, written as they are asked for.
    void WriteBof();
    // Texts longer than kMaxLabelText bytes are cut there.
    void WriteLabel(unsigned short row, unsigned short column, const std::string& text);
    void WriteEof();

    // The longest text of a LABEL cell.
    static const size_t kMaxLabelText;
    // The last row of the worksheet, counted from 0: rows are 16-bit numbers,
    // and LibreOffice reads a cell in row 65,535 of a BIFF5 worksheet.
    static constexpr unsigned int kLastRow = 0xFFFF;

private:
    void WriteRecord(unsigned short type, const std::string& data);

    CExportFile m_file;
    SXlsRun m_run;
    bool m_ended = false;
    bool m_result = false;
    std::string m_error;
};

class CConvertText2Xls : public CConverter {
public:
    int Convert(CComponent* component, CConvertDescriptor* descriptor,
                const SConvertContext& context) override;
};

class CConvertTable2Xls : public CConverter {
public:
    int Convert(CComponent* component, CConvertDescriptor* descriptor,
                const SConvertContext& context) override;
};
