// DiskArchiver.h: CDiskArchiver, the archiver that copies recordings into a
// folder tree below the job's target folder, as CDiskCopier (DiskCopier.h)
// tells: under a temporary name, read back, then renamed to its place, never
// over a different recording.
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
    LONGLONG GetSizeMB() const override;
    void Reset() override;

    struct SEntry {
        CKWString target;
        CKWString source;
        CKWString subfolder;
        LONG fileTime;
    };

private:
    std::vector<SEntry> m_queue;
    ArchivePercentFn m_percent;
    ULONGLONG m_totalSize = 0;
    // Set by Stop, from any thread; Reset clears it for the next job, so a stop
    // that comes before Archive starts is not lost.
    std::atomic<int> m_stopped{0};
};
