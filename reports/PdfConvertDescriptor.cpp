// PdfConvertDescriptor.cpp: opening and ending a PDF export run. The document
// is built in memory and reaches the disk only whole, through CExportFile; a
// failure of the PDF library or of the disk leaves the old file at the path.
#include "PdfConvertDescriptor.h"

#include "PdfLoader.h"

CPdfConvertDescriptor::CPdfConvertDescriptor(const SReportKind& kind) : m_kind(kind) {}

CPdfConvertDescriptor::~CPdfConvertDescriptor() = default;

// Every per-run field is reset before the file is touched, and an unfinished earlier run's file is
// abandoned. A failed Open therefore leaves no document and the reason in m_error.
bool CPdfConvertDescriptor::Open(const std::string& path) {
    m_document.reset();
    m_file.Abandon();
    m_error.clear();
    m_opened = false;
    m_ended = false;
    m_succeeded = false;
    m_tablesDrawn.clear();
    m_lastTextPage = -1;
    m_lastChartPage = -1;
    if (!m_file.Open(path, CExportFile::kBinary)) {
        m_error = m_file.GetError();
        return false;
    }
    // If the PDF library throws while the document starts, the file opened just before is
    // abandoned as well.
    try {
        m_document.reset(new CPdfLoader());
    } catch (const PoDoFo::PdfError& error) {
        m_file.Abandon();
        m_error = "The PDF document could not be started: " + PdfLibraryErrorText(error) + ".";
        return false;
    }
    m_opened = true;
    return true;
}

// Only the first failure is kept; later calls leave its message in place.
void CPdfConvertDescriptor::Fail(const std::string& why) {
    if (m_error.empty())
        m_error = why;
}

// The document is written to bytes only when no failure was recorded. It is released before the
// file is committed or abandoned. A commit error becomes the run's error, so m_succeeded is false.
void CPdfConvertDescriptor::Close() {
    if (!m_document)
        return;
    std::string bytes;
    if (m_error.empty()) {
        try {
            bytes = m_document->Write();
        } catch (const PoDoFo::PdfError& error) {
            Fail(std::string("The PDF document could not be made: ") + PdfLibraryErrorText(error));
        } catch (const std::exception& error) {
            Fail(std::string("The PDF document could not be made: ") + error.what());
        }
    }
    m_document.reset();
    if (m_error.empty()) {
        m_file.Write(bytes);
        if (!m_file.Commit())
            m_error = m_file.GetError();
    } else {
        m_file.Abandon();
    }
    m_ended = true;
    m_succeeded = m_error.empty();
}

// Does nothing before a successful Open or after the run has ended. m_error is left as it was.
void CPdfConvertDescriptor::AbandonRun() {
    if (!m_opened || m_ended)
        return;
    m_document.reset();
    m_file.Abandon();
    m_ended = true;
    m_succeeded = false;
}

// Skipped once a failure is recorded. A library or standard exception becomes the run's failure
// instead of propagating.
void CPdfConvertDescriptor::WriteNotice(const std::string& text) {
    if (!m_document || HasFailed())
        return;
    try {
        m_document->AddText(text, "Arial", 15, CRect(0, 0, 700, 20), true, CRect(50, 50, 50, 50));
    } catch (const PoDoFo::PdfError& error) {
        Fail(std::string("The PDF library failed: ") + PdfLibraryErrorText(error));
    } catch (const std::exception& error) {
        Fail(error.what());
    }
}

// A run opened but not ended is closed here. A run never opened returns false, setting a message
// only when no error exists yet.
bool CPdfConvertDescriptor::FinishRun() {
    if (!m_ended) {
        if (!m_opened) {
            if (m_error.empty())
                m_error = "No PDF export was started.";
            return false;
        }
        Close();
    }
    return m_succeeded;
}
