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
#include "ZipArchive/ZipCallback.h"

#include <atomic>
#include <vector>

class CZipArchive;

class CZIPArchiver : public IArchiver {
public:
    CZIPArchiver(ArchivePercentFn percent, DWORD divisor);
    ~CZIPArchiver() override;

    int Archive() override;
    int Stop() override;
    int AddFile(const char* target, const char* source, const char* subfolder,
                LONG fileTime) override;
    LONGLONG GetSizeMB() const override;
    void Reset() override;
    void RemoveLeftovers(const char* target) override;

    struct SEntry {
        CKWString target;
        CKWString source;
        CKWString subfolder;
    };

    // Reports the run's progress as the share of the queued files that are
    // done, the entry in hand counted by its bytes.
    class CProgressCallback : public CZipActionCallback {
    public:
        explicit CProgressCallback(ArchivePercentFn percent) : m_percent(percent) {}
        void StartRun(size_t queued);
        void FileDone();
        bool Callback(DWORD uProgress) override;
        int GetStepSize() override { return 1; }

    private:
        void Report(double filesDone) const;

        ArchivePercentFn m_percent;
        size_t m_queued = 0;
        size_t m_done = 0;
    };

private:
    // A new entry of the run: where it came from and where it is.
    struct SAdded {
        CKWString source;
        CKWString name;
        WORD index;
    };

    // Writes the entries of one target; 0, or -1 when that archive could not
    // be written (the old one then stays as it was).
    int ArchiveTarget(const CKWString& target, const std::vector<const SEntry*>& entries);
    // Adds the entries to the open archive until a stop; throws when the
    // archive itself fails. Sources that cannot be read, adds that would need
    // Zip64 and adds past the size limit are left out.
    void AddEntries(CZipArchive& zip, const std::vector<const SEntry*>& entries,
                    std::vector<SAdded>& added);
    // Reads every new entry back from the closed archive at path: false (or a
    // throw) when one is not sound. verified takes the entries whose sources
    // still have the size that was read back.
    bool Verify(const char* path, const std::vector<SAdded>& added,
                std::vector<const SAdded*>& verified);

    std::vector<SEntry> m_queue;
    CProgressCallback m_progress;
    // Set by Stop from any thread: the run ends after the entry in hand and
    // drops what it added. It
    // holds until the run ends or the archiver is reset, so a stop that comes
    // before Archive is not lost.
    std::atomic<bool> m_stopRequested{false};
};
