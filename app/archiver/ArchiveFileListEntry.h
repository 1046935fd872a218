// ArchiveFileListEntry.h: CArchiveFileListEntry, one archived recording: the
// listed recording with the job that archived it.
#pragma once

#include "ArchiveCodes.h"

#include "Common/KWFileListEntry.h"
#include "Common/KWString.h"

#include <windows.h>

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

private:
    int m_archived = 0;
    int m_mediaProcessing = 0;
    LONG m_archiveTime = 0;
    ArchiveType m_archiveType = kArchiveNone;
    CKWString m_target;
    ULONGLONG m_confirmedSize = 0;
    FILETIME m_confirmedWriteTime = {0, 0};
};
