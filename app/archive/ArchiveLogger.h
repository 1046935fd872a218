// ArchiveLogger.h: CArchiveLogger, the archive log: the finished archive jobs,
// oldest first, in memory and in "archive.log" in the all-users configuration
// folder. The call list and the search learn from it whether and when a
// recording was archived.
//
// The file's texts are escaped, so that any comment or path reads back as it
// was written. A file that cannot be parsed is set aside, never saved over; a
// save goes to a new file that replaces the old one only once it is complete.
#pragma once

#include "JobArchListEntry.h"

#include "Common/KWSemaphore.h"
#include "Common/KWString.h"

#include <memory>
#include <vector>

class CArchiveLogger {
public:
    static CArchiveLogger* GetInstance();
    static void DeleteInstance();
    ~CArchiveLogger();

    // Appends a deep copy under the lock; its index.
    int AddJob(const CJobArchListEntry& job);
    void Clear();
    // The newest job that holds path (without regard to case); -1 when none.
    int FindFileJob(const char* path) const;
    int FindJobIndexForFile(const CKWFileListEntry& entry) const;
    CJobArchListEntry* FindJobForFile(const CKWFileListEntry& entry) const;
    void SetJobComment(int index, const char* comment);
    void RemoveJob(CJobArchListEntry* job);
    CJobArchListEntry* GetFirstJob();
    CJobArchListEntry* GetNextJob();
    int GetJobCount() const;
    CJobArchListEntry* GetJob(int index) const;

    // Reads the file; with clear the log is emptied first. False when the file
    // could not be read (a missing file is no failure).
    bool Load(bool clear);
    // Writes the log, an empty one too; false when it could not be written.
    bool Save();
    bool IsLoaded() const { return m_loaded; }
    // The file's full path; tests may point the log elsewhere.
    CKWString GetFilePath() const;
    void SetFilePath(const char* path) { m_path = path; }

    static const char* GetArchiverName(int type);
    static int ParseArchiverName(const char* text);
    static const char* GetStructureTypeName(int type);

private:
    CArchiveLogger();

    std::vector<std::unique_ptr<CJobArchListEntry>> m_jobs;
    std::unique_ptr<CKWLoggedSemaphore> m_lock;
    CKWString m_path; // empty: "archive.log" in the all-users configuration folder
    size_t m_cursor = 0;
    bool m_loaded = false;

    static CArchiveLogger* s_instance;
};
