// ReportCalls.cpp: CReportCalls, a build's own copy of a list's calls.
#include "ReportCalls.h"

#include "ZelDorvaneDoc.h"

CReportCalls::CReportCalls(const CZelDorvaneDoc& list) : m_title(list.GetTitle().GetString()) {
    const int count = list.GetRecordingCount();
    // Reserving the whole count first means the loop below never reallocates.
    m_calls.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        m_calls.push_back(*list.GetRecording(i));
}

const CScoredFileListEntry* CReportCalls::GetRecording(int index) const {
    // Both ends are checked, so an index of -1 gives null.
    if (index < 0 || index >= GetRecordingCount())
        return nullptr;
    return &m_calls[static_cast<size_t>(index)];
}
