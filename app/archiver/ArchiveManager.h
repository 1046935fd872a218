// ArchiveManager.h: CArchiveManager, the process-wide archive worker, and
// SArchiverHolder, the one place that owns an archiver.
//
// A caller queues job records, names a progress sink and starts the worker.
// For each job the worker checks the sources, selects the archiver of the
// job's type, walks the sources for recordings, filters them by the job's
// selection rule, gives each its subfolder by the structure rule, hands them to
// the archiver and lets it write the archive. Only the recordings that the
// archiver confirmed are listed as archived; ProcessOriginals deletes or strips
// only those, and only while they are still the file that was archived.
#pragma once

#include "ArchiveFileListEntry.h"
#include "ArchiveFolders.h"
#include "Archiver.h"
#include "Common/KWSemaphore.h"
#include "Common/KWString.h"
#include "Common/KWThread.h"
#include "framework/File.h"

#include "AfxString.h"

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CJobArchListEntry;

// What the dialogs poll, without a lock.
struct SArchiveProgress {
    LONG error;    // 1 when a job's source does not exist
    LONG archived; // the files of the run that the archive is known to hold
    LONG handed;   // the files handed to the archiver in the run
    double percent;
};

// An original that its treatment left as it was, and why, in the words of a
// message.
struct SUntreatedOriginal {
    CKWString path;
    CKWString reason;
};

struct SArchiverHolder {
    SArchiverHolder() = default;
    ~SArchiverHolder();
    SArchiverHolder(const SArchiverHolder&) = delete;
    SArchiverHolder& operator=(const SArchiverHolder&) = delete;

    // Makes or reuses the archiver of type; 0, -1 when none could be made, -100
    // for an unsupported type (the held archiver stays).
    int Select(const char* target, ArchiveType type, LONGLONG limitMB, ArchivePercentFn callback);
    // basePrefix is stripped from the subfolder as a leading path (drive
    // ignored, case ignored, on a separator boundary). 0 when taken.
    int AddFile(const char* source, const char* subfolder, const char* basePrefix, LONG fileTime);
    int Archive();
    int Stop();
    int GetAcceptedCount() const;
    CKWString GetTarget() const { return m_target; }
    ArchiveType GetType() const { return m_type; }
    IArchiver* GetArchiver() const { return m_archiver.get(); }

private:
    ArchivePercentFn m_callback = nullptr;
    // Guards the replacement of the archiver against a Stop from another thread.
    SRWLOCK m_archiverLock = SRWLOCK_INIT;
    std::unique_ptr<IArchiver> m_archiver;
    ArchiveType m_type = kArchiveNone;
    CKWString m_target;
};

class CArchiveManager : public CKWThread {
public:
    static CArchiveManager* GetInstance();
    // Deletes the singleton (at the main frame's destruction, and in tests).
    static void DeleteInstance();

    ~CArchiveManager() override;

    // Queues a deep copy of job with sink as the progress sink; its index.
    int AddJob(const CJobArchListEntry& job, IProgressBarSink* sink);
    void Start(int deleteJobsAfterRun);
    void GetProgress(SArchiveProgress& progress) const;
    // Copies of the entries archived by the last run; with clear the list is
    // emptied afterwards. The caller owns the copies.
    void GetArchivedFiles(std::vector<CArchiveFileListEntry>& files, bool clear);
    // The recordings the last whole run selected but left out, and why (see
    // CJobArchListEntry::GetSkippedFiles), save those that wait for a later
    // run because the archive reached its size limit: those are only counted.
    const std::vector<SArchiveLeftOut>& GetSkippedFiles() const { return m_skipped; }
    int GetWaitingCount() const { return m_waiting; }
    CJobArchListEntry* GetFirstJob();
    void SetBaseFolder(const char* prefix) { m_basePrefix = prefix; }
    void SetProgressSink(IProgressBarSink* sink) { m_sink = sink; }
    // Deletes or strips the originals that job's file entries name (the
    // current job's when job is null), each only when this run's archive
    // confirmed it and it is still the file that was confirmed. The originals
    // it was to treat and left as they are, also kept for
    // GetUntreatedOriginals until the next treatment or run.
    std::vector<SUntreatedOriginal> ProcessOriginals(CJobArchListEntry* job);
    const std::vector<SUntreatedOriginal>& GetUntreatedOriginals() const { return m_untreated; }
    // The originals that the last ProcessOriginals deleted: the windows take
    // them out of the open lists once the run has ended.
    const std::vector<CKWString>& GetDeletedOriginals() const { return m_deleted; }
    // Whether the last run refused its archive folder (FindTargetClash) and
    // so did nothing.
    bool WasTargetRefused() const { return m_targetRefused; }
    // What the last run's read of the archive log met that its outcome tells
    // (a damaged log set aside, a log that cannot be read); empty when
    // nothing.
    const CString& GetLogProblem() const { return m_logProblem; }
    void ClearJobs();
    void ClearArchivedFiles();
    // Stops a running worker and waits for it; no lock, so callable while a
    // sink's operation waits on the caller's thread.
    void CancelRun();

    static void ReportPercent(double percent);

protected:
    CArchiveManager();
    DWORD Run() override;

private:
    void RunCurrentJob();
    void ReportFailure(const char* what);
    // Refuses (and says so) a folder archive among the job's recordings
    // (FindTargetClash, ArchiveTarget.h).
    bool TargetIsASourceFolder();
    int PrepareJob();
    bool ValidateSource(const char* path);
    void CollectJobFiles();
    // Lists the handed files that the archiver confirmed, with their state
    // now; names the others, and those it refused, as left out.
    void ListConfirmedFiles();
    // Walks a folder (by its attributes, whatever its name) or takes one file.
    void CollectFolder(const char* path, const CKWFileListEntry& sourceEntry);
    // Walks a folder (ending with a backslash) by the wide find functions, so
    // that a recording the program cannot name is seen and reported.
    void WalkFolder(const std::u16string& folder, const CKWFileListEntry& sourceEntry);
    // Calls visit for each item of a folder (ending with a backslash) while
    // the worker runs, "." and ".." and links to folders left out.
    void ForEachItem(const std::u16string& folder,
                     const std::function<void(const WIN32_FIND_DATAW& found,
                                              const std::u16string& child)>& visit);
    // Names as left out the recordings in a folder (ending with a backslash)
    // that the walk leaves out as the archive of that identity, or below it,
    // save its copies.
    void NameStrays(const std::u16string& folder, const SFileIdentity& archive);
    // A recording found that has no path of the program's (letters the code
    // page lacks, or too long): listed as not archived, by shownPath.
    void SkipFile(const char* shownPath, const WIN32_FIND_DATAA& file);
    // Notes a selected recording that the job did not archive.
    void LeaveOut(const char* path, ArchiveLeftOut why);
    // Tells the user which recordings the run left out.
    void ReportSkipped();
    // walked: found below a folder source, so its header is read here.
    void CollectFile(const char* path, const WIN32_FIND_DATAA& file,
                     const CKWFileListEntry& sourceEntry, bool walked);
    // path null: a recording without a path of the program's.
    bool IsSelected(const char* path, const WIN32_FIND_DATAA& file) const;
    CKWString BuildSubfolder(const char* path, const CKWFileListEntry& entry) const;
    // path was confirmed in this run and is still the file that was archived;
    // else failure says why not.
    bool IsStillArchived(const char* path, CKWString& failure) const;

    std::vector<std::unique_ptr<CJobArchListEntry>> m_jobs;
    std::vector<std::unique_ptr<CArchiveFileListEntry>> m_archived;
    std::vector<SArchiveLeftOut> m_skipped;
    int m_waiting = 0; // left out by the size limit
    std::vector<SUntreatedOriginal> m_untreated;
    std::vector<CKWString> m_deleted;
    std::unique_ptr<CKWLoggedSemaphore> m_lock;
    SArchiveProgress m_progress = {0, 0, 0, 0.0};
    CJobArchListEntry* m_currentJob = nullptr;
    SArchiverHolder m_holder;
    // Detached by a sink's own Done on the worker while the worker reports.
    std::atomic<IProgressBarSink*> m_sink{nullptr};
    int m_deleteJobsAfterRun = 1;
    CKWString m_basePrefix;
    bool m_targetRefused = false;
    CString m_logProblem;

    // The current job's walk: the files handed to the archiver, not yet
    // confirmed; their paths in lower case; the creation-time cutoff.
    std::vector<std::unique_ptr<CArchiveFileListEntry>> m_pending;
    std::set<std::string> m_handedPaths;
    std::vector<CKWString> m_refused; // by the archiver's AddFile
    // The folder archives that the log named when the run started, and those
    // with the job's own, which its walk leaves out.
    CArchiveFolders m_loggedArchives;
    CArchiveFolders m_walkSkips;
    FILETIME m_cutoff = {0, 0};
    bool m_hasCutoff = false;
    std::atomic<DWORD> m_workerThread{0}; // while Run runs
    HANDLE m_thread = nullptr;            // owns: a handle of the last worker, to wait on

    static CArchiveManager* s_instance;
};
