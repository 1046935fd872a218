// RtfConvertDescriptor.cpp: the RTF export's output and its run's end.
#include "RtfConvertDescriptor.h"

#include "RtfConverters.h"

CRtfConvertDescriptor::CRtfConvertDescriptor(const SReportKind& kind, const SReportParams* params)
    : m_kind(kind),
      m_params(params != nullptr ? std::make_unique<SReportParams>(*params) : nullptr) {}

CRtfConvertDescriptor::~CRtfConvertDescriptor() = default;

int CRtfConvertDescriptor::Open(const std::string& path, const std::string& folder) {
    // A run that broke off leaves nothing to the next one; its half-written
    // document is deleted by the file's Open.
    ResetRtfRun();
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

void CRtfConvertDescriptor::AbandonRun() {
    if (!m_file.IsOpen())
        return;
    m_file.Abandon();
    ResetRtfRun();
    m_result = false;
}

void CRtfConvertDescriptor::WriteNotice(const std::string& text) {
    WriteRtfNotice(*this, text);
}

bool CRtfConvertDescriptor::FinishRun() {
    if (m_file.IsOpen())
        EndRtfRun(*this);
    return m_result;
}
