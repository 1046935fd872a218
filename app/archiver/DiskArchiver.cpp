// DiskArchiver.cpp: CDiskArchiver.
#include "DiskArchiver.h"

#include "ArchivePaths.h"
#include "ArchiveTypes.h"
#include "DiskCopier.h"

CDiskArchiver::CDiskArchiver(ArchivePercentFn percent) : m_percent(percent) {
    Reset();
}

int CDiskArchiver::AddFile(const char* target, const char* source, const char* subfolder,
                           LONG fileTime) {
    // Only queues the entry; nothing is read or copied until Archive, so the answer is always 0.
    m_queue.push_back(SEntry{target, source, CleanArchiveSubfolder(subfolder), fileTime});
    return 0;
}

int CDiskArchiver::Archive() {
    std::vector<SEntry> queue;
    // The run works on a local queue that stays unchanged to its end, since the copier keeps
    // references into its entries; files added meanwhile wait for the next Archive.
    queue.swap(m_queue);
    int result = 0;
    size_t done = 0;
    CDiskCopier copier(m_stopped, m_flushToDisk,
                       [&](const SEntry& entry, DiskCopyResult copy, ArchiveLeftOut why,
                           const CKWString& destination, uint64_t copied) {
                           // Returning false ends the copier's run, and the entry is not counted
                           // as done.
                           if (copy == DiskCopyResult::kFailed) {
                               result = kArchiveFailed;
                               return false;
                           }
                           if (copy == DiskCopyResult::kSkipped)
                               LeaveOut(entry.source, why);
                           if (copy == DiskCopyResult::kConfirmed) {
                               Confirm(entry.source, destination);
                               ++m_count;
                               m_totalSize += copied;
                               m_size = m_totalSize;
                           }
                           ++done;
                           if (m_percent)
                               m_percent(100.0 * static_cast<double>(done) /
                                         static_cast<double>(queue.size()));
                           return true;
                       });
    size_t next = 0;
    for (; next < queue.size(); ++next) {
        // The limit counts the copy still being read back.
        if (m_limitMB > 0)
            copier.Finish();
        if (!copier.GoingOn() || m_stopped || IsOverLimit())
            break;
        // Passing the next entry lets its source be opened on another thread while this one is
        // copied.
        copier.Copy(queue[next], next + 1 < queue.size() ? &queue[next + 1] : nullptr);
    }
    copier.Finish();
    // Only a run ended by the size limit names the uncopied rest as kSizeLimit; after a stop or
    // failure they stay unnamed. With five queued and the limit reached after two, the last three
    // are named.
    if (copier.GoingOn() && !m_stopped && IsOverLimit()) {
        for (; next < queue.size(); ++next)
            LeaveOut(queue[next].source, ArchiveLeftOut::kSizeLimit);
    }
    return result;
}

int CDiskArchiver::Stop() {
    m_stopped = 1;
    return 0;
}

LONGLONG CDiskArchiver::GetSizeMB() const {
    // Whole mebibytes, rounded down: 1.5 MiB copied counts as 1.
    return static_cast<LONGLONG>(m_totalSize / 1048576);
}

void CDiskArchiver::Reset() {
    // A job that never reached Archive (cancelled during its walk) leaves its
    // files here; the next job must not copy them.
    m_queue.clear();
    m_totalSize = 0;
    m_stopped = 0;
    IArchiver::Reset();
}
