// ArchiveLogger.cpp: CArchiveLogger, the archive log in memory: its jobs and
// their lookups. Its file is ArchiveLogFile.cpp.
#include "ArchiveLogger.h"

#include "Common/KWSysUtils.h"
#include "Common/TraceLog.h"
#include "framework/Sync.h"
#include "ArchiveLookup.h"
#include "ArchiveTypes.h"

#include <algorithm>
#include <cstring>
#include <new>

// Created on the first GetInstance and set back to null by DeleteInstance, always under
// g_instanceLock.
CArchiveLogger* CArchiveLogger::s_instance = nullptr;

namespace {

const char kFileName[] = "archive.log";

// Guards s_instance only; the jobs have their own locks.
SRWLOCK g_instanceLock = SRWLOCK_INIT;

// Paths are compared as the file system does, without regard to case.
std::string FoldedPath(const char* path) {
    // A null path folds to an empty string, which matches only a path that folded to empty too.
    std::string folded(path ? path : "");
    // Upper-cases in place in the ANSI code page, so "d:\Rec\a.wav" and "D:\REC\A.WAV" give one
    // key.
    if (!folded.empty())
        CharUpperBuffA(&folded[0], static_cast<DWORD>(folded.size()));
    return folded;
}

} // namespace

// The shared guard serves the common case of an existing instance. Under the exclusive guard the
// pointer is checked again, because another thread may have created it between the two guards.
CArchiveLogger* CArchiveLogger::GetInstance() {
    // Asked for every row the call list shows: only the first call writes.
    {
        CSharedGuard guard(&g_instanceLock);
        if (s_instance)
            return s_instance;
    }
    CExclusiveGuard guard(&g_instanceLock);
    if (!s_instance)
        s_instance = new CArchiveLogger;
    return s_instance;
}

// The pointer is detached under the lock and deleted after it is released. A later GetInstance
// then builds a fresh, empty log.
void CArchiveLogger::DeleteInstance() {
    CArchiveLogger* instance;
    {
        CExclusiveGuard guard(&g_instanceLock);
        instance = s_instance;
        s_instance = nullptr;
    }
    delete instance;
}

// m_lock stays null when its allocation fails; that is only traced here.
CArchiveLogger::CArchiveLogger()
    : CSharedFileOwner<SArchiveLogContent>("archive log"),
      m_lock(new (std::nothrow) CKWLoggedSemaphore("ARCH_LOG", false)) {
    if (!m_lock)
        KWTRACE_ERROR(("Failed to allocate memory for file list semaphore."));
}

CArchiveLogger::~CArchiveLogger() {
    Clear();
}

// The job is wrapped in a one-item list so that IdentifyFolders can note its folder before any
// lock is taken. The semaphore is taken before m_jobsLock, in the same order as Clear. The index
// is the size after the append less one: with 3 jobs held, the new job is 3.
int CArchiveLogger::AddJob(const CJobArchListEntry& job) {
    JobList added;
    added.emplace_back(new CJobArchListEntry(job));
    // The folder it wrote is there now, whatever becomes of its name later.
    IdentifyFolders(added);
    std::unique_ptr<CJobArchListEntry> copy = std::move(added.front());
    CKWSemaphoreGuard lock(m_lock.get(), __FILE__, __LINE__);
    CExclusiveGuard guard(&m_jobsLock);
    Append(std::move(copy));
    return static_cast<int>(m_jobs.size()) - 1;
}

// Resetting the cursor makes GetNextJob return null until GetFirstJob. RebuildIndex over no jobs
// empties both lookups.
void CArchiveLogger::Clear() {
    CKWSemaphoreGuard lock(m_lock.get(), __FILE__, __LINE__);
    CExclusiveGuard guard(&m_jobsLock);
    m_jobs.clear();
    m_former.clear();
    m_cursor = 0;
    RebuildIndex();
}

// The path is folded before the lock is taken. The map holds the highest index that holds the
// path, so the newest job wins.
int CArchiveLogger::FindFileJob(const char* path) const {
    const std::string key = FoldedPath(path);
    CSharedGuard guard(&m_jobsLock);
    auto found = m_jobOfPath.find(key);
    return found == m_jobOfPath.end() ? -1 : static_cast<int>(found->second);
}

int CArchiveLogger::FindJobIndexForFile(const CKWFileListEntry& entry) const {
    CSharedGuard guard(&m_jobsLock);
    // A start time of 0 is no call id, so it never matches.
    if (entry.GetStartTime() == 0)
        return -1;
    auto found = m_jobOfCall.find(entry.GetStartTime());
    return found == m_jobOfCall.end() ? -1 : static_cast<int>(found->second);
}

CJobArchListEntry* CArchiveLogger::FindJobForFile(const CKWFileListEntry& entry) const {
    CSharedGuard guard(&m_jobsLock);
    return NewestJobOfCall(entry.GetStartTime());
}

bool CArchiveLogger::LookUpJob(const CKWFileListEntry& entry, ArchiveJobInfo& info) const {
    CSharedGuard guard(&m_jobsLock);
    const CJobArchListEntry* job = NewestJobOfCall(entry.GetStartTime());
    if (!job)
        return false;
    info.type = job->GetArchiveType();
    info.time = job->GetTime();
    info.reportLines = job->GetReportLines();
    return true;
}

// The caller holds m_jobsLock. The pointer comes from the index map, so it is the newest job
// holding the call.
CJobArchListEntry* CArchiveLogger::NewestJobOfCall(LONG callId) const {
    // A recording without a start time has no call id: it matches no call.
    if (callId == 0)
        return nullptr;
    auto found = m_jobOfCall.find(callId);
    return found == m_jobOfCall.end() ? nullptr : m_jobs[found->second].get();
}

void CArchiveLogger::SetJobComment(int index, const char* comment) {
    CExclusiveGuard guard(&m_jobsLock);
    // An index out of range is ignored. Indexes shift down when RemoveJob erases an earlier job.
    if (index >= 0 && static_cast<size_t>(index) < m_jobs.size())
        m_jobs[index]->SetComment(comment);
}

void CArchiveLogger::SetJobComment(const CJobArchListEntry* job, const char* comment) {
    CExclusiveGuard guard(&m_jobsLock);
    // The job is found by pointer, so this works whatever its index is now.
    for (const auto& held : m_jobs) {
        if (held.get() == job) {
            held->SetComment(comment);
            return;
        }
    }
}

void CArchiveLogger::RemoveJob(CJobArchListEntry* job) {
    CExclusiveGuard guard(&m_jobsLock);
    for (size_t i = 0; i < m_jobs.size(); ++i) {
        if (m_jobs[i].get() != job)
            continue;
        // Its folder still holds the copies: a check of an archive folder
        // there says what they are.
        SFileIdentity folder;
        // Only a folder archive whose folder identity is known is kept in m_former, and each
        // folder only once.
        if (!IsOneFileArchive(job->GetArchiveType()) && job->GetFolderIdentity(folder) &&
            std::find(m_former.begin(), m_former.end(), folder) == m_former.end())
            m_former.push_back(folder);
        m_jobs.erase(m_jobs.begin() + i);
        // An iteration in progress goes on with the job after the removed one.
        if (i < m_cursor)
            --m_cursor;
        // Every later job's index dropped by one, so both maps are built anew.
        RebuildIndex();
        return;
    }
}

CJobArchListEntry* CArchiveLogger::GetFirstJob() {
    CSharedGuard guard(&m_jobsLock);
    m_cursor = 0;
    if (m_jobs.empty())
        return nullptr;
    // The cursor points past the job returned, so GetNextJob starts at the second job.
    m_cursor = 1;
    return m_jobs[0].get();
}

CJobArchListEntry* CArchiveLogger::GetNextJob() {
    CSharedGuard guard(&m_jobsLock);
    if (m_cursor >= m_jobs.size())
        return nullptr;
    // Returns the job at the cursor, then advances it.
    return m_jobs[m_cursor++].get();
}

int CArchiveLogger::GetJobCount() const {
    CSharedGuard guard(&m_jobsLock);
    return static_cast<int>(m_jobs.size());
}

CJobArchListEntry* CArchiveLogger::GetJob(int index) const {
    CSharedGuard guard(&m_jobsLock);
    if (index < 0 || static_cast<size_t>(index) >= m_jobs.size())
        return nullptr;
    return m_jobs[index].get();
}

std::vector<SLoggedFolderArchive> CArchiveLogger::GetFolderArchives() const {
    std::vector<SLoggedFolderArchive> archives;
    CSharedGuard guard(&m_jobsLock);
    for (const auto& job : m_jobs) {
        if (IsOneFileArchive(job->GetArchiveType()))
            continue;
        archives.emplace_back();
        SLoggedFolderArchive& archive = archives.back();
        archive.target = job->GetTarget();
        archive.identified = job->GetFolderIdentity(archive.identity);
        for (int i = 0; i < job->GetFileCount(); ++i) {
            const CKWFileListEntry* file = job->GetFile(i);
            // Only the name after the last backslash is kept, folded. "D:\Arch\Call1.wav" gives
            // "CALL1.WAV"; a path without a backslash is taken whole.
            const char* name = strrchr(file->GetPath(), '\\');
            archive.copies.push_back({FoldedPath(name ? name + 1 : file->GetPath()),
                                      file->GetStartTime(), job->GetCopyState(i)});
        }
    }
    return archives;
}

std::vector<SFileIdentity> CArchiveLogger::GetFormerFolderArchives() const {
    CSharedGuard guard(&m_jobsLock);
    // Returns a copy, so the caller may use it after the lock is released.
    return m_former;
}

void CArchiveLogger::Append(std::unique_ptr<CJobArchListEntry> job) {
    m_jobs.push_back(std::move(job));
    // The new job is the newest, so its entries overwrite older ones in both maps.
    IndexJob(m_jobs.size() - 1);
}

// Jobs are indexed oldest first, so a later job overwrites an earlier one's entry for the same
// call id or path. Files without a call id are still indexed by path.
void CArchiveLogger::IndexJob(size_t index) {
    const CJobArchListEntry& job = *m_jobs[index];
    for (int i = 0; i < job.GetFileCount(); ++i) {
        const CKWFileListEntry* file = job.GetFile(i);
        if (file->GetStartTime() != 0)
            m_jobOfCall[file->GetStartTime()] = index;
        m_jobOfPath[FoldedPath(file->GetPath())] = index;
    }
}

void CArchiveLogger::RebuildIndex() {
    m_jobOfCall.clear();
    m_jobOfPath.clear();
    for (size_t i = 0; i < m_jobs.size(); ++i)
        IndexJob(i);
}

CKWString CArchiveLogger::GetFilePath() const {
    // A path set by SetFilePath wins. Otherwise kFileName is appended to the configuration folder.
    if (!m_path.IsEmpty())
        return m_path;
    return CKWSysUtils::GetInstance()->GetConfigurationFolder(true) + kFileName;
}
