// JobArchScheduler.cpp: CJobArchScheduler, the scheduled archive job: its run
// times, its target, its run on the archive manager and the logging of what
// the run archived. Its file is JobArchScheduleFile.cpp.
#include "JobArchScheduler.h"

#include "ArchiveLogger.h"
#include "ArchiveManager.h"
#include "ArchiveTypes.h"
#include "JobArchListEntry.h"
#include "ScheduleCalendar.h"
#include "Common/SystemMessage.h"

#include "Common/TraceLog.h"

#include "framework/FileTimes.h"

#include <shlobj.h>

#include <algorithm>
#include <ctime>
#include <new>
#include <vector>

CJobArchScheduler* CJobArchScheduler::s_instance = nullptr;

namespace {

// A longer interval would count days past the calendar that Win32 holds.
const int kMaxDaysInterval = 36500;

LONGLONG SystemNow() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return SecondsFromFileTime(now);
}

LONGLONG (*s_now)() = SystemNow;
bool s_hasZone = false;
TIME_ZONE_INFORMATION s_zone;

// The user's documents folder, made when missing, without a trailing
// backslash; empty when the shell has none.
CKWString DocumentsFolder() {
    char folder[MAX_PATH] = "";
    if (SHGetFolderPathA(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT,
                         folder) != S_OK)
        return CKWString();
    CKWString path(folder);
    while (path.GetLength() > 3 && path.GetAt(path.GetLength() - 1) == '\\')
        path = path.Left(path.GetLength() - 1);
    return path;
}

// The local date and time as the user's locale writes them, made fit for a
// file name.
CKWString FileNameStamp(const SYSTEMTIME& local) {
    char date[128] = "", time[128] = "";
    GetDateFormatA(LOCALE_USER_DEFAULT, 0, &local, nullptr, date, sizeof date);
    GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &local, nullptr, time, sizeof time);
    CKWString stamp;
    stamp.Format("%s %s", date, time);
    for (int i = 0; i < stamp.GetLength(); ++i) {
        char c = stamp.GetAt(i);
        if (c == '.' || c == '/' || c == '\\' || c == ':')
            stamp.SetAt(i, '_');
    }
    return stamp;
}

CKWString DefaultComment(const SYSTEMTIME& local) {
    std::tm fields = {};
    fields.tm_year = local.wYear - 1900;
    fields.tm_mon = local.wMonth - 1;
    fields.tm_mday = local.wDay;
    fields.tm_hour = local.wHour;
    fields.tm_min = local.wMinute;
    fields.tm_sec = local.wSecond;
    fields.tm_wday = local.wDayOfWeek;
    char text[128] = "";
    strftime(text, sizeof text, "arch_records_till_%H_%B_%Y.%S", &fields);
    return CKWString(text);
}

} // namespace

CJobArchScheduler* CJobArchScheduler::GetInstance() {
    if (!s_instance)
        s_instance = new CJobArchScheduler();
    return s_instance;
}

void CJobArchScheduler::DeleteInstance() {
    delete s_instance;
}

CJobArchScheduler::CJobArchScheduler()
    : CSharedFileOwner<SScheduleFields>("archive schedule"), m_archivePath("C:\\Temp\\"),
      m_archiveName("Quarrit Job") {
    CKWString documents = DocumentsFolder();
    if (!documents.IsEmpty())
        m_archivePath = documents;
    m_lock.reset(new (std::nothrow) CKWLoggedSemaphore("ARCH_SCHEDULER", false));
    if (!m_lock)
        KWTRACE_ERROR(("Failed to allocate memory for file list semaphore."));
    m_base = Fields();
    // The log is loaded by whoever shows what its load met (the frame's
    // start): a load here would tell it to nobody.
    CArchiveManager::GetInstance();
    CArchiveLogger::GetInstance();
}

CJobArchScheduler::~CJobArchScheduler() {
    if (IsRunning()) {
        RequestStop();
        Wait();
    }
    CArchiveManager::DeleteInstance();
    CArchiveLogger::DeleteInstance();
    if (s_instance == this)
        s_instance = nullptr;
}

void CJobArchScheduler::SetClock(LONGLONG (*now)(), const TIME_ZONE_INFORMATION* zone) {
    s_now = now ? now : SystemNow;
    s_hasZone = zone != nullptr;
    if (zone)
        s_zone = *zone;
}

LONGLONG CJobArchScheduler::Now() {
    return s_now();
}

TIME_ZONE_INFORMATION CJobArchScheduler::Zone() {
    if (s_hasZone)
        return s_zone;
    TIME_ZONE_INFORMATION zone = {};
    GetTimeZoneInformation(&zone);
    return zone;
}

// A run time that the clock skips (the spring-forward hour) is kept as the
// first instant after the gap, where the clock shows another time of day than
// the job's. The job's time of day is then the one this schedule last moved on
// with or read from the file, when it leads to the same run time; without it
// (a file of an older version), the start of the gap: the time of a job set on
// the hour.
LONG CJobArchScheduler::IntendedTimeOfDay(const TIME_ZONE_INFORMATION& zone) const {
    SLocalDay day;
    LONG shown = 0;
    ScheduleCalendar::Split(m_scheduledTime, zone, day, shown);
    if (m_timeOfDay >= 0 && ScheduleCalendar::Resolve(day, m_timeOfDay, zone) == m_scheduledTime)
        return m_timeOfDay;
    LONG gapStart = -1;
    if (ScheduleCalendar::JumpsForwardAt(m_scheduledTime, zone, gapStart) && gapStart >= 0)
        return gapStart;
    return shown;
}

bool CJobArchScheduler::IsJobDue() {
    const LONGLONG now = Now();
    if (m_scheduledTime != 0 && now < m_scheduledTime)
        return false;
    const TIME_ZONE_INFORMATION zone = Zone();
    SLocalDay today;
    LONG nowOfDay = 0;
    if (!ScheduleCalendar::Split(now, zone, today, nowOfDay))
        return false;
    // A job never scheduled starts from today's midnight.
    SLocalDay day = today;
    LONG timeOfDay = 0;
    LONG shown = 0;
    if (m_scheduledTime != 0 && ScheduleCalendar::Split(m_scheduledTime, zone, day, shown))
        timeOfDay = IntendedTimeOfDay(zone);
    // Whole intervals from the scheduled date, at least one, up to the first
    // run after now: the runs missed meanwhile are not made up.
    const LONGLONG interval = std::clamp(m_daysInterval, 1, kMaxDaysInterval);
    LONGLONG steps = std::max<LONGLONG>(1, ScheduleCalendar::DaysBetween(day, today) / interval);
    LONGLONG next = 0;
    for (int tries = 0; tries < 4; ++tries, ++steps) {
        next = ScheduleCalendar::Resolve(ScheduleCalendar::AddDays(day, steps * interval),
                                         timeOfDay, zone);
        if (next > now)
            break;
    }
    m_scheduledTime = next;
    m_timeOfDay = timeOfDay;
    return true;
}

LONGLONG CJobArchScheduler::GetNextRunTime() {
    IsJobDue();
    return m_scheduledTime;
}

void CJobArchScheduler::DropChanges() {
    // What this copy last read or saved is written under the file's lock: a
    // run's end saves on the archive worker.
    CCrossProcessLock fileLock;
    if (!fileLock.AcquireBeside(GetFilePath()))
        KWTRACE_ERROR(
            ("The schedule's lock is not to be had; its changes are dropped without it."));
    CKWSemaphoreGuard guard(m_lock.get(), __FILE__, __LINE__);
    TakeFields(m_base);
}

CKWString CJobArchScheduler::GetJobTarget() {
    // A folder archive's target is a folder; so is that of a code the program
    // does not know, whose run is refused.
    CKWString suffix("\\");
    const SArchiveTypeInfo* info = FindArchiveType(m_archiveType);
    if (info != nullptr && info->oneFile) {
        SYSTEMTIME local = {};
        ScheduleCalendar::LocalTime(Now(), Zone(), local);
        suffix.Format("%s.%s", static_cast<const char*>(FileNameStamp(local)), info->suffix);
    }
    if (m_archivePath.IsEmpty() || m_archivePath.GetAt(m_archivePath.GetLength() - 1) != '\\')
        m_archivePath += "\\";
    return m_archivePath + m_archiveName + suffix;
}

bool CJobArchScheduler::RunScheduledJob(LONGLONG occurrence) {
    m_runProblem.Empty();
    CArchiveManager* manager = CArchiveManager::GetInstance();
    // The worker walks its queue without a lock: a job queued meanwhile would
    // change the queue under it.
    if (manager->IsRunning()) {
        m_runProblem = "An archive run is in progress; the scheduled job was not started.";
        KWTRACE_ERROR(("%s", static_cast<const char*>(m_runProblem)));
        return false;
    }
    // Another copy of the program that holds the run lock runs the job now.
    if (!m_runLock.Acquire(RunLockPath(), 0)) {
        if (m_runLock.GetError() == ERROR_SHARING_VIOLATION)
            m_runProblem = "The scheduled archive job is running in another copy of the program "
                           "on this computer; this copy did not start it.";
        else
            m_runProblem.Format("The scheduled archive job was not started: its lock %s cannot be "
                                "made (%s).",
                                static_cast<const char*>(RunLockPath()),
                                static_cast<const char*>(SystemMessage(m_runLock.GetError())));
        KWTRACE_ERROR(("%s", static_cast<const char*>(m_runProblem)));
        return false;
    }
    CKWString read;
    if (occurrence != 0 && RunSince(occurrence, read)) {
        m_runLock.Release();
        m_runProblem = "The scheduled archive job was run or skipped by another copy of the "
                       "program on this computer since it came due; this copy did not run it "
                       "again.";
        KWTRACE(("%s", static_cast<const char*>(m_runProblem)));
        AddRunProblem(read);
        return false;
    }
    AddRunProblem(read);
    CJobArchListEntry job;
    for (int i = 0; i < m_space.GetSize(); ++i) {
        CKWFileListEntry folder;
        folder.SetPath(m_space.GetAt(i));
        job.AddFile(folder);
    }
    m_sourceCount = m_space.GetSize();
    job.SetTarget(GetJobTarget());
    job.SetArchivePath(m_archivePath);
    job.SetCallCount(m_sourceCount);
    job.SetMediaProcessing(m_mediaProcessing);
    job.SetStructureType(m_structureType);
    job.SetArchiveType(m_archiveType);
    job.SetThreshold(m_thresholdSize, m_cancelJob);
    // The run becomes the last run when it ends, unless it was refused.
    m_runStart = Now();
    job.SetTime(static_cast<LONG>(m_runStart));
    job.SetUserName(m_userName);
    if (m_comment.IsEmpty()) {
        SYSTEMTIME local = {};
        ScheduleCalendar::LocalTime(m_runStart, Zone(), local);
        m_comment = DefaultComment(local);
    }
    job.SetComment(m_comment);
    job.SetState(0);
    job.SetSelectionType(m_selectionType);
    // A save that fails here fails again at the run's end, which tells it.
    SaveSchedule();
    manager->AddJob(job, this);
    manager->Start(1);
    return true;
}

void CJobArchScheduler::Step(int) {}

void CJobArchScheduler::Start() {}

// On the archive worker, with the manager's lock held. The manager's list
// holds only what this run's archive was verified to hold.
void CJobArchScheduler::Done(CJobArchListEntry* job) {
    // Another copy may run the job once this run has logged and treated what
    // it archived.
    struct SRunLockRelease {
        CCrossProcessLock& lock;
        ~SRunLockRelease() { lock.Release(); }
    } release{m_runLock};
    CArchiveManager* manager = CArchiveManager::GetInstance();
    SArchiveProgress progress;
    manager->GetProgress(progress);
    // A run that refused its archive folder did nothing: the last run stays
    // the one before.
    if (!manager->WasTargetRefused()) {
        CKWSemaphoreGuard guard(m_lock.get(), __FILE__, __LINE__);
        m_lastJobTime = m_runStart;
    }
    // Unsaved, the last run's time stays in this copy alone: another copy, or
    // this one's next start, runs the job again.
    AddRunProblem(SaveSchedule().problem);
    if (progress.archived == 0 || !job)
        return;
    std::vector<CArchiveFileListEntry> archived;
    manager->GetArchivedFiles(archived, false);
    if (archived.empty())
        return;
    job->ClearFiles();
    for (const CArchiveFileListEntry& file : archived)
        job->AddFile(file);
    CArchiveLogger* log = CArchiveLogger::GetInstance();
    log->AddJob(*job);
    // The log is on disk before any original goes: whatever happens to the
    // process, it tells where the recordings went. Without it the originals
    // stay, and the job stays in the log in memory for its next save.
    const SSharedOutcome saved = log->Save();
    if (saved.saved) {
        // A damaged file that the save set aside.
        AddRunProblem(saved.problem);
        manager->ProcessOriginals(job);
        return;
    }
    CString problem = saved.problem;
    if (job->GetMediaProcessing() == kMediaDelete)
        problem += "\n\nThe original calls were not deleted.";
    else if (job->GetMediaProcessing() == kMediaRemoveAudio)
        problem += "\n\nThe audio of the original calls was not removed.";
    AddRunProblem(problem);
}

void CJobArchScheduler::AddRunProblem(const char* problem) {
    if (!problem || !*problem)
        return;
    if (!m_runProblem.IsEmpty())
        m_runProblem += "\n\n";
    m_runProblem += problem;
}
