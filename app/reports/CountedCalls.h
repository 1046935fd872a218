// CountedCalls.h: which calls of a recording list the reports count. A call
// whose header could not be read (an encrypted one whose passphrase did not
// open it, a missing file) holds an error text in place of its User ID and
// Caller ID: it is no one's call, so the reports group, chart and offer no
// agent of it, and count such calls apart as not readable.
#pragma once

#include "ReportCalls.h"
#include "ScoredFileListEntry.h"

// The list's call at the index when the reports count it, else none.
inline const CScoredFileListEntry* CountedCall(const CReportCalls& list, int index) {
    const CScoredFileListEntry* pEntry = list.GetRecording(index);
    return pEntry != nullptr && !pEntry->IsUnreadable() ? pEntry : nullptr;
}

// The list's calls whose headers could not be read.
inline int UnreadableCallCount(const CReportCalls& list) {
    int count = 0;
    for (int i = 0; i < list.GetRecordingCount(); ++i) {
        const CScoredFileListEntry* pEntry = list.GetRecording(i);
        if (pEntry != nullptr && pEntry->IsUnreadable())
            ++count;
    }
    return count;
}
