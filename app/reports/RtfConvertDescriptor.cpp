// RtfConvertDescriptor.cpp: the RTF export's output and its run's end.
#include "RtfConvertDescriptor.h"

#include "RtfConverters.h"

#include <windows.h>

CRtfConvertDescriptor::CRtfConvertDescriptor(int reportKind, const SReportParams* params)
    : m_reportKind(reportKind),
      m_params(params != nullptr ? std::make_unique<SReportParams>(*params) : nullptr) {}

CRtfConvertDescriptor::~CRtfConvertDescriptor() = default;

int CRtfConvertDescriptor::Open(const std::string& path, const std::string& folder) {
    // A run that broke off leaves nothing to the next one; its half-written
    // document is deleted by the file's Open.
    ResetRtfRun();
    if (!folder.empty())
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

std::string CRtfConvertDescriptor::GetImageFolder() const {
    if (!m_folder.empty())
        return m_folder;
    char temp[MAX_PATH + 1] = {0};
    const DWORD length = GetTempPathA(sizeof temp, temp);
    std::string folder = length > 0 && length < sizeof temp ? std::string(temp, length) : ".";
    // The image path is made of the folder, a backslash and the file name.
    if (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    return folder;
}

bool CRtfConvertDescriptor::FinishRun() {
    if (m_file.IsOpen())
        EndRtfRun(*this);
    return m_result;
}
