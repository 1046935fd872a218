// XlsExport.h: the XLS export: its descriptor (the output file of one report
// window, written as BIFF5 worksheet records) and the converters of texts and
// tables, which write every value as a text cell.
#pragma once

#include "Converter.h"
#include "ExportFile.h"

#include <string>

class CXlsConvertDescriptor {
public:
    CXlsConvertDescriptor() = default;
    CXlsConvertDescriptor(const CXlsConvertDescriptor&) = delete;
    CXlsConvertDescriptor& operator=(const CXlsConvertDescriptor&) = delete;

    // Starts a run into the file at the path (binary, replacing a file there
    // once the run ends well) and clears the XLS run state; false with the
    // error text kept when the file cannot be created.
    bool Open(const std::string& path);
    bool IsOpen() const { return m_file.IsOpen(); }
    // Ends the run: the file takes its name when every write reached it.
    void Close();

    // Ends a run no converter ended, with the records the file still needs;
    // the result of the run either way.
    bool FinishRun();
    // The file keeps the error of its last run until it is opened again.
    std::string GetError() const { return m_file.GetError(); }

    // The records, written as they are asked for.
    void WriteBof();
    // Texts longer than kMaxLabelText bytes are cut there.
    void WriteLabel(unsigned short row, unsigned short column, const std::string& text);
    void WriteEof();

    // The longest text of a LABEL cell.
    static const size_t kMaxLabelText;

private:
    void WriteRecord(unsigned short type, const std::string& data);

    CExportFile m_file;
    bool m_ended = false;
    bool m_result = false;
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
