// DiskArchiver.h: CDiskArchiver, the archiver that copies recordings into a
// folder tree below the job's target folder.
//
// A copy is written under a temporary name, read back against the checksum
// of what was read from its source (which must still be that file) and only
// then renamed to its place; it never replaces an archived recording with
// a different one: a name taken by another file gets " (2)", " (3)", ... and
// an identical copy already there counts as archived.
#pragma once

#include "Archiver.h"

#include <atomic>
#include <vector>

class CDiskArchiver : public IArchiver {
public:
    explicit CDiskArchiver(ArchivePercentFn percent);

    int Archive() override;
    int Stop() override;
    int AddFile(const char* target, const char* source, const char* subfolder,
                LONG fileTime) override;
    int GetKind() const override { return 2; }
    LONGLONG GetSizeMB() const override;
    void Reset() override;

    struct SEntry {
        CKWString target;
        CKWString source;
        CKWString subfolder;
        LONG fileTime;
    };

private:
    int CopyEntry(const SEntry& entry);

    std::vector<SEntry> m_queue;
    ArchivePercentFn m_percent;
    ULONGLONG m_totalSize = 0;
    // Set by Stop, from any thread; Reset clears it for the next job, so a stop
    // that comes before Archive starts is not lost.
    std::atomic<int> m_stopped{0};
};
