// RtfConvertDescriptor.cpp: the RTF export's output, the start of its
// document and its run's end.
#include "RtfConvertDescriptor.h"

#include <windows.h>

namespace {

std::string DocumentStart(ERtfHeader header) {
    // The code page tells readers which characters the \'hh bytes are.
    return "{\\rtf1\\ansi\\ansicpg" + std::to_string(GetACP()) + "\\deff0\n" +
           RtfDocumentHeader(header);
}

} // namespace

CRtfConvertDescriptor::CRtfConvertDescriptor(const SReportKind& kind, const SReportParams* params)
    : m_kind(kind),
      m_params(params != nullptr ? std::make_unique<SReportParams>(*params) : nullptr) {}

CRtfConvertDescriptor::~CRtfConvertDescriptor() = default;

int CRtfConvertDescriptor::Open(const std::string& path, const std::string& folder) {
    // A run that broke off leaves nothing to the next one; its half-written
    // document is deleted by the file's Open.
    m_run.Reset();
    m_folder = folder;
    m_result = false;
    m_error.clear();
    if (!m_file.Open(path, CExportFile::kText)) {
        m_error = m_file.GetError();
        return 0;
    }
    return 1;
}

void CRtfConvertDescriptor::Close() {
    if (!m_file.IsOpen())
        return;
    m_result = m_file.Commit();
    m_error = m_result ? std::string() : m_file.GetError();
}

bool CRtfConvertDescriptor::StartDocument(ERtfHeader header) {
    const bool started = m_run.IsStarted();
    if (!started) {
        m_run.SetOpenRow(kRtfNoOpenRow, std::string());
        Write(DocumentStart(header));
        m_run.SetStarted();
    }
    return started;
}

void CRtfConvertDescriptor::EndRun() {
    if (!m_run.IsStarted())
        Write(DocumentStart(m_kind.rtfHeader));
    Write(m_run.CloseOpenRow() + "}\n");
    Close();
    m_run.Reset();
}

void CRtfConvertDescriptor::AbandonRun() {
    if (!m_file.IsOpen())
        return;
    m_file.Abandon();
    m_run.Reset();
    m_result = false;
}

void CRtfConvertDescriptor::WriteNotice(const std::string& text) {
    if (!IsOpen())
        return;
    StartDocument(m_kind.rtfHeader);
    Write(m_run.CloseOpenRow() + "\\pard\\plain\\f0\\fs24 " + RtfEscape(text) + "\\par\n");
}

bool CRtfConvertDescriptor::FinishRun() {
    if (m_file.IsOpen())
        EndRun();
    return m_result;
}
