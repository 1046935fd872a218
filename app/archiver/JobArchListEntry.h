// JobArchListEntry.h: CJobArchListEntry, one archive job: what to archive, how,
// where and by whom, and once run, when and which calls.
#pragma once

#include "ArchiveCodes.h"
#include "ArchiveFileListEntry.h"

#include "Common/KWFileListEntry.h"
#include "Common/KWString.h"
#include "framework/File.h"

#include <windows.h>

#include <memory>
#include <vector>

class CJobArchListEntry {
public:
    static const int kMaxTarget = 260;
    static const int kMaxUserName = 128;
    static const int kMaxDateTime = 128;
    static const int kMaxComment = 1024;

    CJobArchListEntry() = default;
    CJobArchListEntry(const CJobArchListEntry& other);
    CJobArchListEntry& operator=(const CJobArchListEntry& other);
    ~CJobArchListEntry();

    // The job's id in the log, and its date-and-time text (local short date,
    // " ", time without seconds).
    void SetTime(LONG time);
    LONG GetTime() const { return m_time; }
    const char* GetDateTimeText() const { return m_dateTime; }
    void SetDateTimeText(const char* text);

    // Appends a copy of entry and adds its duration to the total.
    void AddFile(const CKWFileListEntry& entry);
    // The same for a recording its run archived, with the state of its copy.
    void AddFile(const CArchiveFileListEntry& entry);
    // The first file entry whose path equals path, without regard to case (a
    // path typed in another case is the same recording); -1 when none.
    int FindFile(const char* path) const;
    // The first file entry with entry's call id (start time); -1 when none.
    int FindCall(const CKWFileListEntry& entry) const;
    void ClearFiles();
    // Mends the path of the file at index (letters a damaged log lost).
    void SetFilePath(int index, const char* path);
    int GetFileCount() const { return static_cast<int>(m_files.size()); }
    const CKWFileListEntry* GetFile(int index) const;
    // The state of the copy of the file at index in the job's folder archive;
    // not known for a file added without one.
    SCopyState GetCopyState(int index) const;

    // The recordings the job's run found but could not archive, by their paths
    // as far as the code page spells them (a '?' for each letter it lacks).
    void AddSkippedFile(const char* path) { m_skipped.push_back(path); }
    void ClearSkippedFiles() { m_skipped.clear(); }
    const std::vector<CKWString>& GetSkippedFiles() const { return m_skipped; }

    std::vector<CKWString> GetReportLines() const;

    LONG GetTotalDuration() const { return m_totalDuration; }
    ArchiveType GetArchiveType() const { return m_archiveType; }
    void SetArchiveType(ArchiveType type) { m_archiveType = type; }
    int GetStructureType() const { return m_structureType; }
    void SetStructureType(int type) { m_structureType = type; }
    int GetMediaProcessing() const { return m_mediaProcessing; }
    void SetMediaProcessing(int processing) { m_mediaProcessing = processing; }
    int GetCallCount() const { return m_callCount; }
    CKWString GetCallCountText() const;
    void SetCallCount(int count) { m_callCount = count; }
    int GetThreshold() const { return m_threshold; }
    int GetCancelJob() const { return m_cancelJob; }
    void SetThreshold(int thresholdMB, int cancelJob) {
        m_threshold = thresholdMB;
        m_cancelJob = cancelJob;
    }
    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    int GetSelectionType() const { return m_selectionType; }
    void SetSelectionType(int type) { m_selectionType = type; }
    const char* GetTarget() const { return m_target; }
    void SetTarget(const char* target);
    const char* GetUserName() const { return m_userName; }
    void SetUserName(const char* name);
    const char* GetComment() const { return m_comment; }
    void SetComment(const char* comment);
    LONGLONG GetStartTime() const { return m_startTime; }
    void SetStartTime(LONGLONG time) { m_startTime = time; }
    LONGLONG GetEndTime() const { return m_endTime; }
    void SetEndTime(LONGLONG time) { m_endTime = time; }
    // The user confirmed replacing an existing archive file at the target (the
    // wizard's save dialog); not stored in the log.
    bool GetReplaceTarget() const { return m_replaceTarget; }
    void SetReplaceTarget(bool replace) { m_replaceTarget = replace; }
    // The folder that holds the archives of every run of the job (the
    // schedule's archive path); empty for a job of its own (the wizard's). A
    // run takes no recordings from inside it. Not stored in the log.
    const char* GetArchivePath() const { return m_archivePath; }
    void SetArchivePath(const char* path) { m_archivePath = path; }
    int GetOriginalsProcessed() const { return m_originalsProcessed; }
    void SetOriginalsProcessed(int processed) { m_originalsProcessed = processed; }
    // What tells the folder a folder archive wrote from every other, however
    // it is renamed or reached since (framework/File.h); false when unknown.
    bool GetFolderIdentity(SFileIdentity& identity) const;
    void SetFolderIdentity(const SFileIdentity& identity);

private:
    void CopyFrom(const CJobArchListEntry& other);

    LONG m_time = 0;
    LONG m_totalDuration = 0;
    ArchiveType m_archiveType = kArchiveNone;
    int m_structureType = 0;
    int m_mediaProcessing = 0;
    int m_callCount = 0;
    int m_threshold = 0;
    int m_cancelJob = 0;
    int m_state = 0;
    int m_selectionType = 0;
    CKWString m_target;
    CKWString m_userName;
    CKWString m_dateTime;
    CKWString m_comment;
    std::vector<std::unique_ptr<CKWFileListEntry>> m_files;
    std::vector<SCopyState> m_copies; // beside m_files
    std::vector<CKWString> m_skipped;
    LONGLONG m_startTime = 0;
    LONGLONG m_endTime = 0;
    int m_originalsProcessed = 0;
    bool m_replaceTarget = false;
    CKWString m_archivePath;
    SFileIdentity m_folderIdentity;
    bool m_hasFolderIdentity = false;
};
