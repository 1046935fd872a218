// CsvExport.h: the CSV export: its descriptor (the output file of one report
// window) and the converters of texts and tables, which write the report's
// texts and table rows as lines of delimited fields. A field that a
// spreadsheet would take for a formula ("=1+1", "@SUM(...)") is written so
// that it reads as the text it is.
#pragma once

#include "Converter.h"
#include "ExportFile.h"
#include "ReportKind.h"

#include <map>
#include <string>

// What the CSV converters share within one run; its descriptor keeps it, so
// that two runs at once, of two descriptors, never see each other's.
struct SCsvRun {
    // Top edge of the text written last.
    int lastTextTop = 0;
    // The current line was begun by texts (not by a table), so a text with the
    // same top edge joins it.
    bool textLine = false;
    // The tables that have written their header in this run (not owned; only
    // compared), each with the top edge of the cell it wrote last.
    std::map<const CComponent*, int> tableLastTops;
};

class CCsvConvertDescriptor {
public:
    // The kind tells the text converter what each text of the cover is.
    explicit CCsvConvertDescriptor(const SReportKind& kind = SReportKind()) : m_kind(kind) {}
    virtual ~CCsvConvertDescriptor();
    CCsvConvertDescriptor(const CCsvConvertDescriptor&) = delete;
    CCsvConvertDescriptor& operator=(const CCsvConvertDescriptor&) = delete;

    // Starts a run into the file at the path (text mode, replacing a file there
    // once the run ends well) with a cleared run state; false with the error
    // text kept when the file cannot be created.
    bool Open(const std::string& path);
    bool IsOpen() const { return m_file.IsOpen(); }
    // Appends the text; dropped while no file is open.
    void Write(const std::string& text);
    // True once this run has written anything.
    bool HasContent() const { return m_written; }
    // Ends the run: the file takes its name when every write reached it.
    void Close();
    // The file's one line, in a run that nothing else wrote into.
    void WriteNotice(const std::string& text);

    // Ends a run no converter ended; the result of the run either way.
    bool FinishRun();
    // Ends the run without a file: the file at the path stays as it was.
    void AbandonRun();
    // The file keeps the error of its last run until it is opened again.
    std::string GetError() const { return m_file.GetError(); }
    const SReportKind& GetKind() const { return m_kind; }
    // Cleared when a run opens and when it ends.
    SCsvRun& GetRun() { return m_run; }

private:
    SReportKind m_kind;
    CExportFile m_file;
    SCsvRun m_run;
    bool m_written = false;
    bool m_ended = false;
    bool m_result = false;
};

// The field separator for a monetary decimal point: ";" where money is
// written as "1,50" (the spreadsheets of such a locale expect it), else ",".
std::string CsvSeparatorForDecimalPoint(const std::string& decimalPoint);

// Both converters take the separator of the user's locale when constructed,
// or the one given.
class CConvertText2Csv : public CConverter {
public:
    CConvertText2Csv();
    explicit CConvertText2Csv(const std::string& separator);
    int Convert(CComponent* component, CConvertDescriptor* descriptor,
                const SConvertContext& context) override;

private:
    std::string m_separator;
};

class CRPTTable;
struct SCellFormat;

class CConvertTable2Csv : public CConverter {
public:
    CConvertTable2Csv();
    explicit CConvertTable2Csv(const std::string& separator);
    int Convert(CComponent* component, CConvertDescriptor* descriptor,
                const SConvertContext& context) override;

private:
    void WriteHeader(const CRPTTable& table, CCsvConvertDescriptor& output);
    // One body or footer cell; a new line unless it continues the line of
    // the cell before it. lastTop: the top edge of the table's cell written
    // last, which becomes the cell's.
    void WriteCell(const SCellFormat& cell, bool continuesLine, int tableLeft, int& lastTop,
                   CCsvConvertDescriptor& output);

    std::string m_separator;
};
