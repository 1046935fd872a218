// ReportCalls.h: CReportCalls, the calls of a recording list as a report's
// build took them at its start: a copy of every listed entry (its path, its
// header's texts and values, its scores) in the list's order, and the list's
// title. A build lets messages run (its progress window and the team report's
// group dialog pump them), and whatever a message does to the list then
// happens in the middle of the build: the folder watcher's search empties and
// refills it, a refresh reads its headers again, a delete takes rows out. The
// build reads its own copy alone, so its report is of the list as it was when
// it was asked for, whole, and its indexes (the selected call, the files'
// sizes, the score files read) stay those of one list.
#pragma once

#include "ScoredFileListEntry.h"

#include <string>
#include <vector>

class CZelDorvaneDoc;

class CReportCalls {
public:
    // No calls.
    CReportCalls() = default;
    explicit CReportCalls(const CZelDorvaneDoc& list);

    int GetRecordingCount() const { return static_cast<int>(m_calls.size()); }
    // Null for an index outside the calls (negative ones included).
    const CScoredFileListEntry* GetRecording(int index) const;
    const std::string& GetTitle() const { return m_title; }

private:
    std::vector<CScoredFileListEntry> m_calls;
    std::string m_title;
};
