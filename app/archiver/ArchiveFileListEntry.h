// ArchiveFileListEntry.h: CArchiveFileListEntry, one archived recording: the
// listed recording with the job that archived it; and the call id that a run
// logs for a recording file.
#pragma once

#include "ArchiveCodes.h"

#include "Common/KWFileListEntry.h"
#include "Common/KWString.h"

#include <windows.h>

// A folder archive's copy of a recording as its run left it: another file put
// under its name since is told from it by these, without reading either.
struct SCopyState {
    bool known = false; // a job logged by an older version does not know them
    ULONGLONG size = 0;
    FILETIME writeTime = {0, 0};
};

// Gives entry the call id that a run logs for the recording at its path, whose
// last write time is lastWrite: its header's start time, read now when
// readHeader is set (else the one the entry holds). Where there is none
// (encrypted without the passphrase, a header that does not read, or one that
// holds none) the file's time stands in, for the archive's folder and for the
// logged call alike: never January 1970. A salvage of the log asks it of a
// file to tell whether it is the recording logged.
void SetLoggedCallId(CKWFileListEntry& entry, bool readHeader, const FILETIME& lastWrite);

class CArchiveFileListEntry : public CKWFileListEntry {
public:
    static const int kMaxTarget = 128;

    CArchiveFileListEntry() = default;
    explicit CArchiveFileListEntry(const CKWFileListEntry& entry);

    int GetArchived() const { return m_archived; }
    void SetArchived(int archived) { m_archived = archived; }
    int GetMediaProcessing() const { return m_mediaProcessing; }
    void SetMediaProcessing(int processing) { m_mediaProcessing = processing; }
    LONG GetArchiveTime() const { return m_archiveTime; }
    void SetArchiveTime(LONG time) { m_archiveTime = time; }
    ArchiveType GetArchiveType() const { return m_archiveType; }
    void SetArchiveType(ArchiveType type) { m_archiveType = type; }
    const char* GetTarget() const { return m_target; }
    // Cut to kMaxTarget characters.
    void SetTarget(const char* target);

    // What the archiver confirmed: the source's size and last write time when
    // it was read back from the archive. The originals are treated only while
    // they are still the same file.
    ULONGLONG GetConfirmedSize() const { return m_confirmedSize; }
    FILETIME GetConfirmedWriteTime() const { return m_confirmedWriteTime; }
    void SetConfirmedState(ULONGLONG size, const FILETIME& writeTime) {
        m_confirmedSize = size;
        m_confirmedWriteTime = writeTime;
    }

    // The copy in a folder archive, once its run confirmed it.
    const SCopyState& GetCopyState() const { return m_copyState; }
    void SetCopyState(const SCopyState& state) { m_copyState = state; }

private:
    int m_archived = 0;
    int m_mediaProcessing = 0;
    LONG m_archiveTime = 0;
    ArchiveType m_archiveType = kArchiveNone;
    CKWString m_target;
    ULONGLONG m_confirmedSize = 0;
    FILETIME m_confirmedWriteTime = {0, 0};
    SCopyState m_copyState;
};
