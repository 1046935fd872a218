// RtfConvertDescriptor.h: CRtfConvertDescriptor, the RTF export's output for
// one report window: the file being written, the state of the run, the folder
// for chart images, and the report's kind and options, which choose the
// document's layout.
#pragma once

#include "ExportFile.h"
#include "ReportKind.h"
#include "ReportParams.h"
#include "RtfRun.h"

#include <memory>
#include <string>

class CRtfConvertDescriptor {
public:
    // Keeps a copy of the kind and of the options; none leaves the descriptor
    // without options.
    CRtfConvertDescriptor(const SReportKind& kind, const SReportParams* params);
    ~CRtfConvertDescriptor();
    CRtfConvertDescriptor(const CRtfConvertDescriptor&) = delete;
    CRtfConvertDescriptor& operator=(const CRtfConvertDescriptor&) = delete;

    // Starts a run into the path (text mode, the file at the path replaced only
    // when the run ends well). Chart images pass through the folder, each
    // under a name of its own and deleted at once; through the temporary
    // folder when it is empty. 1 when the file was created; 0 with the error
    // text kept otherwise.
    int Open(const std::string& path, const std::string& folder);
    // Ends the file: gives it its name when every write succeeded, otherwise
    // deletes it and keeps the error. Nothing when no file is open.
    void Close();
    bool IsOpen() const { return m_file.IsOpen(); }
    // Appends to the open file (line feeds become CR LF); nothing when closed.
    void Write(const std::string& text) { m_file.Write(text); }

    // What the converters share within the run; forgotten when a run opens
    // and when it ends.
    CRtfRun& GetRun() { return m_run; }
    // Writes the start of the document, its header right after "{\rtf1",
    // unless this run has; whether it had been started.
    bool StartDocument(ERtfHeader header);
    // Ends the run: completes the document (a run that wrote nothing gets an
    // empty document of its kind) and closes the file.
    void EndRun();

    // The folder chart images pass through; empty: the temporary folder.
    std::string GetFolder() const { return m_folder; }
    const SReportParams* GetReportParams() const { return m_params.get(); }
    const SReportKind& GetKind() const { return m_kind; }

    // Ends a run that no converter ended (writes what the document still owes
    // and closes it); true when the run's file is complete at its path.
    bool FinishRun();
    // A paragraph of the document, in a run that nothing else wrote into.
    void WriteNotice(const std::string& text);
    // Ends the run without a file: the file at the path stays as it was.
    void AbandonRun();
    std::string GetError() const { return m_error; }

private:
    CExportFile m_file;
    CRtfRun m_run;
    std::string m_folder;
    SReportKind m_kind;
    std::unique_ptr<SReportParams> m_params;
    // Outcome of the last run that ended.
    bool m_result = false;
    std::string m_error = "No RTF file has been opened.";
};
