// ArchiveLogger.h: CArchiveLogger, the archive log: the finished archive jobs,
// oldest first, in memory and in "archive.log" in the all-users configuration
// folder. The call list and the search learn from it whether and when a
// recording was archived.
//
// The file's texts are escaped, so that any comment or path reads back as it
// was written. A file that cannot be parsed is set aside, never saved over; a
// save goes to a new file that replaces the old one only once it is complete.
//
// Several programs may keep one file: two users of one machine, or machines
// that share the configuration folder. Its reads and saves go the way of
// every file the users of a PC share (SharedFile.h): under the lock file
// beside the log ("archive.log.lock"), the bytes read once and told apart as
// every shared file's are. A save first merges what the file holds now with
// what this program holds, measured against what the file held when this
// program last read or wrote it: a job new in the file came from another
// program and is kept (and shown here too); a job gone from the file that
// this program had read was deleted there, and one this program deleted
// stays deleted. The file is written only when it would change.
//
// A missing file, an empty one and one that holds nothing but blanks, a
// byte-order mark, declarations or comments hold nothing: such a file stands
// for what this program last read or wrote, never for every job deleted. A
// file that does not parse, one of text without a single element, one with a
// NUL byte and one that an editor saved again in UTF-16 are damaged: they are
// set aside as soon as a read or a save finds them so, and the jobs that can
// be read from them stay in the log, so that no run takes their archives for
// recordings. Neither deletes a job. A file of another root is another
// program's: set aside, and none of its elements taken for jobs. The user
// hears of a damaged file and of a failed save through the outcome of the
// load or the save, which the caller tells, with what a failure means for
// the run's originals.
//
// A folder archive keeps the identity of its folder (framework/File.h), so
// that it stays known however it is renamed, and the size and last write time
// of each copy, which tell it from another file put under its name since
// (ArchiveFolders.h). An identity that a read finds for a job logged without
// one is written to the file at once, under its lock. The log keeps the
// folders of the folder archives whose jobs the user deleted, to say what
// they hold.
#pragma once

#include "JobArchListEntry.h"

#include "Common/KWSemaphore.h"
#include "Common/KWString.h"
#include "Common/SharedFile.h"

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class COXParser;
class COXParserElement;
struct ArchiveJobInfo;

// A copy in a folder archive as the log knows it: the name of the recording
// its job archived (folded to upper case), its call, and the copy's state.
struct SLoggedCopy {
    std::string name;
    LONG callId = 0;
    SCopyState state;
};

// A folder archive that the log names: the folder its job wrote, by its path
// then and by its identity when the log knows it, and the copies it holds.
struct SLoggedFolderArchive {
    CKWString target;
    SFileIdentity identity;
    bool identified = false;
    std::vector<SLoggedCopy> copies;
};

// What the file holds: its jobs, and the folders of deleted folder archives.
struct SArchiveLogContent {
    std::vector<std::unique_ptr<CJobArchListEntry>> jobs;
    std::vector<SFileIdentity> former;
    bool identified = false; // a job's folder identity was found as it was read
    bool salvaged = false;   // read from a damaged file, as far as it could be
    bool unread = false;     // the file held nothing: it stands for what the log last synced
};

class CArchiveLogger : CSharedFileOwner<SArchiveLogContent> {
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
    // The same for the job that GetJob gave: a merge with the file may move
    // it (see above), so a caller that keeps a job beyond a save keeps its
    // pointer, not its index. Nothing when the log no longer holds it.
    void SetJobComment(const CJobArchListEntry* job, const char* comment);
    void RemoveJob(CJobArchListEntry* job);
    CJobArchListEntry* GetFirstJob();
    CJobArchListEntry* GetNextJob();
    int GetJobCount() const;
    CJobArchListEntry* GetJob(int index) const;
    // The logged jobs that wrote a folder of copies, copied under the lock.
    std::vector<SLoggedFolderArchive> GetFolderArchives() const;
    // The folders that folder archives wrote whose jobs were deleted from the log.
    std::vector<SFileIdentity> GetFormerFolderArchives() const;

    // Reads the file; with clear the log is emptied first. The outcome's
    // read is Read when the file was read whole (a missing file is no
    // failure); its problem, what the caller tells.
    SSharedOutcome Load(bool clear);
    // Reads the file again under its lock and takes in what other programs
    // changed since this one last read or wrote it, as a save does, without
    // writing it: a run asks it before it tells archives from recordings.
    SSharedOutcome Refresh();
    // Merges the file's jobs in (see above) and writes the log, an empty one
    // too; not saved when it could not be written. The outcome's problem
    // tells why, or of a damaged file that a save set aside.
    SSharedOutcome Save();
    bool IsLoaded() const { return m_loaded; }
    // The file's full path; tests may point the log elsewhere.
    CKWString GetFilePath() const;
    void SetFilePath(const char* path) { m_path = path; }
    // How long a read or a save waits while another program holds the log's
    // lock.
    void SetLockWait(DWORD ms) { m_lockWaitMs = ms; }

    static const char* GetArchiverName(ArchiveType type);
    static ArchiveType ParseArchiverName(const char* text);
    static const char* GetStructureTypeName(int type);

private:
    using JobList = std::vector<std::unique_ptr<CJobArchListEntry>>;
    // What the file held when this program last read or wrote it: each job's
    // key (JobKey) with its comment then; a key may be there more than once.
    using SyncedJobs = std::multimap<std::string, CKWString>;

    CArchiveLogger();

    // With m_jobsLock held exclusively.
    void Append(std::unique_ptr<CJobArchListEntry> job);
    void IndexJob(size_t index);
    void RebuildIndex();
    // With m_jobsLock held.
    CJobArchListEntry* NewestJobOfCall(LONG callId) const;
    using SFileContent = SArchiveLogContent;
    // The file's owner (SharedFile.h). Salvage reads the jobs of a damaged
    // file as far as they can be read (see SalvageJobs).
    ESharedRead Parse(const std::string& bytes, COXParser& parsed, SFileContent& content) override;
    bool Salvage(const std::string& bytes, SFileContent& content) override;
    void Unread(SFileContent& content) override;
    bool Merge(SFileContent& content, std::string& text) override;
    bool HasChanges() const override { return true; }
    bool UnsavedText(std::string&) const override { return false; }
    // With m_saveLock held: the load's read of the file, a damaged one taken
    // in (TakeDamaged).
    SSharedOutcome ReadLog(SFileContent& content);
    // With m_saveLock held: the save.
    SSharedOutcome SaveLocked();
    // With m_saveLock held, once a read's jobs are in memory: writes the log
    // when the read found the identity of a folder archive's folder that the
    // file lacks.
    void WriteIdentified(const SFileContent& content);
    // With m_saveLock held, after a load found the file damaged: merges what
    // could be read of it into memory, deleting nothing, and writes the log
    // readable again when the file was set aside.
    void TakeDamaged(SFileContent& salvaged, const SSharedOutcome& outcome);
    // With m_saveLock held: keeps of the jobs held those the file held when
    // this program last read or wrote it, with their comments then.
    void KeepSynced();
    // The jobs of a parsed file: those of its first element.
    static void ReadDocument(COXParser& parser, SFileContent& content);
    // Each child element of root with an "id" is a job; one without is read as
    // a root in turn, down to a bounded depth.
    static void ReadJobs(const COXParserElement* root, int depth, SFileContent& content);
    static std::unique_ptr<CJobArchListEntry> ReadJob(const COXParserElement* element);
    // The jobs of a damaged file, as far as they can be read: its text made
    // the program's again (UTF-16 turned into the code page, NUL bytes passed
    // over), all of them when it then parses, else each entry up to the last
    // element it closes (ArchiveLogSalvage.cpp). A NUL byte in the text of a
    // path, which stands for a letter lost or for none, leaves its place in
    // the path until MendLostLetters.
    static void SalvageJobs(const std::string& damaged, SFileContent& content);
    // Gives back the letters that the damage took from the salvaged jobs'
    // paths: those of the job this program holds that the salvaged one is,
    // else, piece by piece, the one name on the disk that fits; a recording's
    // name only from the one file (the original, or its copy in the job's
    // folder archive) whose call id, and size and time where the log keeps
    // them, are the logged ones. A path that neither tells keeps what is left
    // of it; a recording's that then names a file (another recording) keeps
    // a '?' for each run of letters lost instead. With m_saveLock held.
    void MendLostLetters(JobList& salvaged) const;
    // Gives the salvaged job the paths of the job held that it is, but for
    // its lost letters; false when none is. Takes m_jobsLock.
    bool TakeHeldPaths(CJobArchListEntry& salvaged) const;
    // Notes the identity of each folder archive's folder that a job lacks
    // (logged by an older version), from what is at its target now; whether
    // it noted any.
    static bool IdentifyFolders(JobList& jobs);
    // The file's text, and the keys of the jobs it holds, from one look at the jobs.
    std::string Serialize(SyncedJobs& written) const;
    // What tells a job from another in the file and in memory alike: its id,
    // type, target and calls.
    static std::string JobKey(const CJobArchListEntry& job);
    static void AddSynced(const CJobArchListEntry& job, SyncedJobs& synced);
    // With m_saveLock held: merges the jobs that the file holds now into
    // memory (see the header's comment). Takes m_jobsLock.
    void MergeFile(SFileContent& file);

    std::vector<std::unique_ptr<CJobArchListEntry>> m_jobs;
    std::unique_ptr<CKWLoggedSemaphore> m_lock;
    CKWString m_path; // empty: "archive.log" in the all-users configuration folder
    size_t m_cursor = 0;
    bool m_loaded = false;

    // The worker appends while the call list and the search look up every row:
    // a light in-process lock guards the jobs and the indexes below (the
    // "ARCH_LOG" lock is a kernel object, too dear per row).
    mutable SRWLOCK m_jobsLock = SRWLOCK_INIT;
    // One load or save at a time, so that an older snapshot never lands after
    // a newer. It guards the members below up to the indexes.
    mutable SRWLOCK m_saveLock = SRWLOCK_INIT;
    SyncedJobs m_synced;
    // Jobs that a merge took out (deleted by another program): callers may
    // still hold them, so they live as long as the log.
    JobList m_retired;
    // While a save runs: the keys of the jobs that it writes, the synced
    // ones once written.
    SyncedJobs m_written;
    // With m_jobsLock: the folders of folder archives whose jobs were deleted.
    std::vector<SFileIdentity> m_former;
    DWORD m_lockWaitMs = CCrossProcessLock::kBesideWaitMs;
    // The newest job holding a call id (never 0) and a path (folded to upper case).
    std::unordered_map<LONG, size_t> m_jobOfCall;
    std::unordered_map<std::string, size_t> m_jobOfPath;

    static CArchiveLogger* s_instance;
};
