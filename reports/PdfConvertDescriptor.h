// PdfConvertDescriptor.h: CPdfConvertDescriptor, the PDF output of one report:
// the report's kind, whose grid of charts shares a page, the target file, the
// document being drawn, the report pages the converters last drew on in the
// run, and how the export run ended.
#pragma once

#include "ExportFile.h"
#include "ReportKind.h"

#include <memory>
#include <set>
#include <string>

class CComponent;
class CPdfLoader;

class CPdfConvertDescriptor {
public:
    // Keeps a copy of the kind; without one every chart stands on its own.
    explicit CPdfConvertDescriptor(const SReportKind& kind = SReportKind());
    // An export still open is abandoned: the file saved at the path stays.
    virtual ~CPdfConvertDescriptor();
    CPdfConvertDescriptor(const CPdfConvertDescriptor&) = delete;
    CPdfConvertDescriptor& operator=(const CPdfConvertDescriptor&) = delete;

    const SReportKind& GetKind() const { return m_kind; }

    // The folder through which the chart converter passes its images, each
    // under a name of its own and deleted at once; empty (as it starts): the
    // temporary folder.
    void SetImageFolder(const std::string& folder) { m_imageFolder = folder; }
    std::string GetImageFolder() const { return m_imageFolder; }

    // Starts an export to the path: a new document, the pages drawn on and
    // the outcome of an earlier run forgotten (a run that broke off is
    // abandoned). False, with GetError saying why, when the file cannot be
    // created.
    bool Open(const std::string& path);
    // Ends the run: the document is written to the file and closed. Nothing
    // happens when no document is open.
    void Close();
    // Ends a run that no converter ended; after a run a converter ended, that
    // run's outcome. True when the whole document reached its file.
    bool FinishRun();
    // Ends the run without a file: the file at the path stays as it was.
    void AbandonRun();
    // Why the last run failed; the one who saves names the file.
    std::string GetError() const { return m_error; }
    // A line at the top of a page of its own, in a run that nothing else
    // drew into.
    void WriteNotice(const std::string& text);

    // Called by the converters when drawing failed: the run will end without
    // a file, with the reason as its error (the first failure counts).
    void Fail(const std::string& why);
    bool HasFailed() const { return !m_error.empty(); }

    // The open document; none outside a run.
    CPdfLoader* GetDocument() const { return m_document.get(); }
    // True the first time in this run that the table draws a part: that part
    // opens a new outline root. The run keeps it, not the converter, so that a
    // converter shared by two runs at once cannot mix them.
    bool StartsTable(const CComponent* table) { return m_tablesDrawn.insert(table).second; }

    // The report page that the texts and lines, and that the charts, last drew
    // on in this run; -1 for none. Texts and lines share their page, so that a
    // cover of texts and rules stays on one PDF page.
    int GetLastTextPage() const { return m_lastTextPage; }
    void SetLastTextPage(int page) { m_lastTextPage = page; }
    int GetLastChartPage() const { return m_lastChartPage; }
    void SetLastChartPage(int page) { m_lastChartPage = page; }

private:
    SReportKind m_kind;
    std::string m_imageFolder;
    int m_lastTextPage = -1;
    int m_lastChartPage = -1;
    std::unique_ptr<CPdfLoader> m_document;
    CExportFile m_file;
    // The tables that drew a part in this run (not owned; only compared).
    std::set<const CComponent*> m_tablesDrawn;
    // Set when a run was opened and not yet ended, and when it ended.
    bool m_opened = false;
    bool m_ended = false;
    bool m_succeeded = false;
    std::string m_error;
};
