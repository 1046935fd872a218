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

#include <windows.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class COXParserElement;
struct ArchiveJobInfo;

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
    // What the call list and the search show of the newest job holding the
    // entry's call id: its type, time and report lines, copied under the lock,
    // so that another thread may clear or reload the log meanwhile. False when
    // no job holds it (a call id of 0 never matches).
    bool LookUpJob(const CKWFileListEntry& entry, ArchiveJobInfo& info) const;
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

    // With m_jobsLock held exclusively.
    void Append(std::unique_ptr<CJobArchListEntry> job);
    void IndexJob(size_t index);
    void RebuildIndex();
    // With m_jobsLock held.
    CJobArchListEntry* NewestJobOfCall(LONG callId) const;
    // Each child element of root with an "id" is a job; one without is read as
    // a root in turn, down to a bounded depth.
    void ReadJobs(const COXParserElement* root, int depth);
    void ReadJob(const COXParserElement* element);
    std::string Serialize() const;

    std::vector<std::unique_ptr<CJobArchListEntry>> m_jobs;
    std::unique_ptr<CKWLoggedSemaphore> m_lock;
    CKWString m_path; // empty: "archive.log" in the all-users configuration folder
    size_t m_cursor = 0;
    bool m_loaded = false;

    // The worker appends while the call list and the search look up every row:
    // a light in-process lock guards the jobs and the indexes below (the
    // "ARCH_LOG" lock is a kernel object, too dear per row).
    mutable SRWLOCK m_jobsLock = SRWLOCK_INIT;
    // One save at a time, so that an older snapshot never lands after a newer.
    SRWLOCK m_saveLock = SRWLOCK_INIT;
    // The newest job holding a call id (never 0) and a path (folded to upper case).
    std::unordered_map<LONG, size_t> m_jobOfCall;
    std::unordered_map<std::string, size_t> m_jobOfPath;

    static CArchiveLogger* s_instance;
};
