// JobArchScheduler.h: CJobArchScheduler, the one scheduled archive job of the
// installation: the source folders (the archive space), the archive options,
// the time of day and the interval in days, kept in "schedule.xml". It turns
// itself into a job record, queues it on the archive manager and, as the
// manager's progress sink, logs the result and treats the originals.
//
// Run times move on by calendar days in local time, so a run stays at its time
// of day across daylight-saving changes.
//
// Every copy of the program on a machine (each user's, on a terminal server)
// keeps the one file and runs the one job. Its loads and saves go through the
// shared-file path (SharedFile.h), whose owner the schedule is: a save takes
// the file's lock
// ("schedule.xml.lock"), reads the file again and puts only this copy's
// changes since it last read or wrote the file on top (ScheduleFields.h),
// writing nothing when that changes nothing; a file that holds nothing stands
// for what this copy last read or wrote. A run holds the run lock
// ("schedule.xml.run.lock") from its start to the end of its Done, so that
// one copy at a time runs the job, and a copy whose timer came due for a run
// that another copy has run (or skipped) since does not run it again.
#pragma once

#include "ArchiveCodes.h"
#include "Archiver.h"
#include "ScheduleFields.h"

#include "Common/CrossProcessLock.h"
#include "Common/SharedFile.h"
#include "Common/KWArray.h"
#include "Common/KWSemaphore.h"
#include "Common/KWString.h"
#include "Common/KWThread.h"

#include <windows.h>

#include <memory>
#include <string>

class COXParserElement;

class CJobArchScheduler : public CKWThread,
                          public IProgressBarSink,
                          CSharedFileOwner<SScheduleFields> {
public:
    static CJobArchScheduler* GetInstance();
    static void DeleteInstance();
    ~CJobArchScheduler() override;

    // Reads "schedule.xml" into the fields. A file that holds nothing, one
    // that is damaged (renamed aside) and one that cannot be opened give the
    // schedule as this copy last read or wrote it, never one without folders;
    // the outcome's problem is for the caller to tell.
    SSharedOutcome LoadSchedule();
    // Merges this copy's changes into the file (see above) and takes in what
    // the file held; not saved when the file could not be written, the
    // outcome's problem telling why (the fields stay as they are).
    SSharedOutcome SaveSchedule();
    // Goes back to the schedule as this copy last read or saved it: what the
    // settings page changed since is dropped, whether or not the file can be
    // read now.
    void DropChanges();
    // Whether the run time has come; a due job's ScheduledTime moves on by
    // whole intervals to its first run time after now.
    bool IsJobDue();
    LONGLONG GetNextRunTime();
    // Queues the job on the archive manager and starts it; false, with
    // GetRunProblem telling why, when it did not start: the manager runs
    // another job, another copy runs this one, or (for occurrence, the run
    // time a timer came due for; 0 for a run the user asked for) another copy
    // ran or skipped that run since.
    bool RunScheduledJob(LONGLONG occurrence = 0);
    // What went wrong in the last run in a way that its outcome must tell
    // (the schedule or the log could not be read or saved, so the originals
    // stayed), or why it did not start; empty when nothing did. Read once the
    // run has ended.
    CKWString GetRunProblem() const { return m_runProblem; }
    CKWString GetJobTarget();

    int IsEnabled() const { return m_enabled; }
    void SetEnabled(int enabled) { m_enabled = enabled; }
    int GetSelectionType() const { return m_selectionType; }
    void SetSelectionType(int type) { m_selectionType = type; }
    ArchiveType GetArchiveType() const { return m_archiveType; }
    void SetArchiveType(ArchiveType type) { m_archiveType = type; }
    int GetMediaProcessing() const { return m_mediaProcessing; }
    void SetMediaProcessing(int processing) { m_mediaProcessing = processing; }
    int GetPromptBeforeChanges() const { return m_promptBeforeChanges; }
    void SetPromptBeforeChanges(int prompt) { m_promptBeforeChanges = prompt; }
    CKWString GetArchivePath() const { return m_archivePath; }
    void SetArchivePath(const char* path) { m_archivePath = path; }
    CKWString GetArchiveName() const { return m_archiveName; }
    void SetArchiveName(const char* name) { m_archiveName = name; }
    int GetStructureType() const { return m_structureType; }
    void SetStructureType(int type) { m_structureType = type; }
    int GetThresholdSize() const { return m_thresholdSize; }
    int GetCancelJob() const { return m_cancelJob; }
    void SetThreshold(int sizeMB, int cancel) {
        m_thresholdSize = sizeMB;
        m_cancelJob = cancel;
    }
    LONGLONG GetScheduledTime() const { return m_scheduledTime; }
    void SetScheduledTime(LONGLONG time) {
        m_scheduledTime = time;
        m_timeOfDay = -1;
    }
    LONGLONG GetLastJobTime() const { return m_lastJobTime; }
    void SetLastJobTime(LONGLONG time) { m_lastJobTime = time; }
    int GetDaysInterval() const { return m_daysInterval; }
    void SetDaysInterval(int days) { m_daysInterval = days; }
    CKWString GetUserName() const { return m_userName; }
    CKWString GetComment() const { return m_comment; }
    CKWArray<CKWString>& GetArchiveSpace() { return m_space; }
    // Adds a folder to the archive space unless it holds it already (in any
    // case); its index.
    int AddSpaceFolder(const char* path);

    // The file's full path; tests may point the schedule elsewhere.
    CKWString GetFilePath() const;
    void SetFilePath(const char* path) { m_path = path; }
    // The clock and the time zone of the run times: now() gives seconds since
    // 1970; null for either restores the system's.
    static void SetClock(LONGLONG (*now)(), const TIME_ZONE_INFORMATION* zone);

    // IProgressBarSink
    void Step(int percent) override;
    void Start() override;
    void Done(CJobArchListEntry* job) override;

protected:
    CJobArchScheduler();
    DWORD Run() override { return 0; }

private:
    static LONGLONG Now();
    static TIME_ZONE_INFORMATION Zone();
    // The time of day the run at ScheduledTime was meant for (see the source).
    LONG IntendedTimeOfDay(const TIME_ZONE_INFORMATION& zone) const;
    // The fields as the file holds them, and back, under m_lock.
    SScheduleFields Fields() const;
    void TakeFields(const SScheduleFields& fields);
    // The file's owner (SharedFile.h): Parse reads the file over the fields
    // (its space replaced); Damaged for a file whose root is not the
    // schedule's.
    ESharedRead Parse(const std::string& bytes, COXParser& parsed,
                      SScheduleFields& fields) override;
    void Unread(SScheduleFields& fields) override;
    bool Merge(SScheduleFields& fields, std::string& text) override;
    bool HasChanges() const override;
    bool UnsavedText(std::string& text) const override;
    static void ReadSchedule(const COXParserElement* data, SScheduleFields& fields);
    static std::string ScheduleText(const SScheduleFields& fields);
    // Whether, by the file, another copy ran or skipped the run of occurrence;
    // problem: what the read met that the run's outcome tells.
    bool RunSince(LONGLONG occurrence, CKWString& problem);
    // Adds a problem of the schedule's or the log's file to the run's.
    void AddRunProblem(const char* problem);
    CKWString RunLockPath() const;

    CKWArray<CKWString> m_space;
    int m_enabled = 0;
    int m_selectionType = 0;
    int m_scheduleType = 1;
    ArchiveType m_archiveType = kArchiveNone;
    int m_mediaProcessing = 0;
    int m_promptBeforeChanges = 0;
    CKWString m_archivePath;
    CKWString m_archiveName;
    int m_structureType = 0;
    int m_thresholdSize = 700;
    int m_cancelJob = 0;
    int m_sourceCount = 0;
    std::unique_ptr<CKWLoggedSemaphore> m_lock;
    CKWString m_userName;
    CKWString m_comment;
    LONGLONG m_lastJobTime = 0;
    LONGLONG m_scheduledTime = 0;
    int m_daysInterval = 1;
    // Seconds after local midnight that the run times keep; -1 when
    // ScheduledTime alone tells it. A run time that fell into a
    // spring-forward gap shows another time of day than the job's, so the
    // file keeps this beside the run time (a file of an older version lacks
    // it).
    LONG m_timeOfDay = -1;
    CKWString m_path;       // empty: "schedule.xml" in the all-users configuration folder
    CKWString m_runProblem; // written by the worker's Done
    // One load or save of the file at a time in this copy: the run's end
    // saves on the archive worker. It guards the two members below.
    SRWLOCK m_fileGuard = SRWLOCK_INIT;
    // What the file held when this copy last read or wrote it.
    SScheduleFields m_base;
    SScheduleFields m_ours; // while a save runs: the fields it saves
    // Held by a run of this copy from RunScheduledJob to the end of its Done.
    CCrossProcessLock m_runLock;
    LONGLONG m_runStart = 0;

    static CJobArchScheduler* s_instance;
};
