// ZIPArchiver.h: CZIPArchiver, the archiver that adds recordings to one ZIP
// archive file.
//
// A run never puts the archive that it adds to at risk: it writes a new
// archive beside the old one (a copy of it when there is one), verifies every
// new entry's CRC in the closed archive and only then renames it over the old
// one, so a run that fails, is cancelled or is killed leaves the old archive as
// it was. Names already in the archive get " (2)", " (3)", ...
#pragma once

#include "Archiver.h"

#include <atomic>
#include <vector>

class CZIPArchiver : public IArchiver {
public:
    CZIPArchiver(ArchivePercentFn percent, DWORD divisor);
    ~CZIPArchiver() override;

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
    };

private:
    std::vector<SEntry> m_queue;
    ArchivePercentFn m_percent;
    std::atomic<int> m_running{0};
};
