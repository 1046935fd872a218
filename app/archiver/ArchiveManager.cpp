// ArchiveManager.cpp: CArchiveManager and SArchiverHolder.
#include "ArchiveManager.h"

#include "ArchiveCutoff.h"
#include "ArchiveFolderMark.h"
#include "ArchiveLeftOut.h"
#include "ArchiveLogger.h"
#include "ArchivePaths.h"
#include "ArchiveTarget.h"
#include "ArchiveTypes.h"
#include "JobArchListEntry.h"
#include "Common/SystemMessage.h"

#include "Common/KWRecordFileHdr.h"
#include "Common/TraceLog.h"
#include "Common/WidePath.h"
#include "framework/Exception.h"
#include "framework/FileTimes.h"
#include "framework/WinApp.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <string>

CArchiveManager* CArchiveManager::s_instance = nullptr;

namespace {

const char kExtension[] = ".zel";
// The header of a recording whose audio is removed is written beside it
// under its name with this suffix, then renamed over it.
const char kStripSuffix[] = ".strip~";

bool HasRecordingExtension(const char* path) {
    const size_t length = strlen(path);
    return length >= 4 && ::lstrcmpiA(path + length - 4, kExtension) == 0;
}

LONG Now32() {
    return static_cast<LONG>(time(nullptr));
}

bool SameFileTime(const FILETIME& a, const FILETIME& b) {
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

bool ReadFileState(const char* path, ULONGLONG& size, FILETIME& writeTime) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(path, GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    writeTime = data.ftLastWriteTime;
    return true;
}

// path below folder, without folder and the separator after it; path as it
// is when it does not lie there.
std::string RelativeTo(const char* folder, const char* path) {
    size_t length = strlen(folder);
    while (length > 0 && (folder[length - 1] == '\\' || folder[length - 1] == '/'))
        --length;
    if (::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, folder, static_cast<int>(length), path,
                         static_cast<int>(std::min(length, strlen(path)))) != CSTR_EQUAL ||
        (path[length] != '\\' && path[length] != '/'))
        return path;
    return path + length + 1;
}

std::string FoldCase(const char* path) {
    std::string folded(path);
    if (!folded.empty())
        ::CharLowerBuffA(&folded[0], static_cast<DWORD>(folded.size()));
    return folded;
}

// Writes the header alone beside the recording, then puts it in the
// recording's place: a failure at any step leaves the recording as it was,
// and failure says why.
bool StripAudio(const char* path, CKWString& failure) {
    CKWRecordFileHdr header;
    if (header.LoadFromFile(path, nullptr) == 0) {
        KWTRACE_ERROR(("Archiver: the header of %s cannot be read, its audio stays", path));
        // Another program may hold the file: then the system says why.
        const HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            failure = SystemMessage(::GetLastError());
        } else {
            ::CloseHandle(file);
            failure = "its header cannot be read (encrypted, or damaged)";
        }
        return false;
    }
    const CKWString stripped = CKWString(path) + kStripSuffix;
    // No audio follows the header in the new file: it is written whole, as the
    // current version writes every header, not at a short length of its own.
    if (!header.SaveAloneToFile(stripped)) {
        KWTRACE_ERROR(("Archiver: the audio of %s cannot be removed: %s cannot be written", path,
                       static_cast<const char*>(stripped)));
        ::DeleteFileA(stripped);
        failure = "its header cannot be written beside it";
        return false;
    }
    if (!::MoveFileExA(stripped, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = ::GetLastError();
        KWTRACE_ERROR(("Archiver: the audio of %s cannot be removed, error %u", path,
                       static_cast<unsigned>(error)));
        ::DeleteFileA(stripped);
        failure = SystemMessage(error);
        return false;
    }
    KWTRACE(("Archiver: Removed the audio of %s", path));
    return true;
}

// Runs action; what it throws (the file and ZIP classes' exceptions, no
// memory, ...) ends the action only, and failure says what it was.
template <class Action> bool RunGuarded(Action action, CKWString& failure) {
    try {
        action();
        return true;
    } catch (CException* e) {
        char text[512] = "";
        if (!e->GetErrorMessage(text, sizeof text) || !*text)
            strcpy(text, "an error of the file classes");
        e->Delete();
        failure = text;
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "an unknown error";
    }
    return false;
}

} // namespace

// --- SArchiverHolder ---

SArchiverHolder::~SArchiverHolder() = default;

int SArchiverHolder::Select(const char* target, ArchiveType type, LONGLONG limitMB,
                            ArchivePercentFn callback) {
    m_callback = callback;
    m_target = target;
    if (m_archiver) {
        m_archiver->Reset();
        m_archiver->SetSizeLimit(limitMB);
        if (type == m_type)
            return 0;
    }
    const SArchiveTypeInfo* info = FindArchiveType(type);
    if (info == nullptr)
        return kArchiveUnsupported;
    std::unique_ptr<IArchiver> archiver;
    try {
        archiver = info->make(callback);
    } catch (const std::bad_alloc&) {
        KWTRACE_ERROR(("ArchiveManager: no memory for the archiver of type %d", type));
    }
    ::AcquireSRWLockExclusive(&m_archiverLock);
    m_archiver.swap(archiver);
    m_type = m_archiver ? type : kArchiveNone;
    ::ReleaseSRWLockExclusive(&m_archiverLock);
    // The old archiver goes outside the lock.
    archiver.reset();
    if (!m_archiver)
        return kArchiveFailed;
    m_archiver->Reset();
    m_archiver->SetSizeLimit(limitMB);
    return 0;
}

int SArchiverHolder::AddFile(const char* source, const char* subfolder, const char* basePrefix,
                             LONG fileTime) {
    if (!m_archiver)
        return kArchiveFailed;
    const CKWString relative =
        basePrefix && *basePrefix ? StripBasePrefix(subfolder, basePrefix) : CKWString(subfolder);
    return m_archiver->AddFile(m_target, source, CleanArchiveSubfolder(relative), fileTime);
}

int SArchiverHolder::Archive() {
    return m_archiver ? m_archiver->Archive() : kArchiveUnsupported;
}

int SArchiverHolder::Stop() {
    // Called from another thread than the worker's, which may be replacing the
    // archiver.
    ::AcquireSRWLockExclusive(&m_archiverLock);
    const int result = m_archiver ? m_archiver->Stop() : kArchiveUnsupported;
    ::ReleaseSRWLockExclusive(&m_archiverLock);
    return result;
}

int SArchiverHolder::GetAcceptedCount() const {
    return m_archiver ? m_archiver->GetCount() : 0;
}

// --- CArchiveManager ---

CArchiveManager* CArchiveManager::GetInstance() {
    if (!s_instance)
        s_instance = new CArchiveManager;
    return s_instance;
}

void CArchiveManager::DeleteInstance() {
    delete s_instance;
}

CArchiveManager::CArchiveManager() {
    try {
        m_lock = std::make_unique<CKWLoggedSemaphore>("ARCHIVE_MANAGER", false);
    } catch (const std::bad_alloc&) {
        KWTRACE_ERROR(("Failed to allocate memory for file list semaphore."));
    }
}

CArchiveManager::~CArchiveManager() {
    CancelRun();
    if (m_thread)
        ::CloseHandle(m_thread);
    m_currentJob = nullptr;
    m_jobs.clear();
    m_archived.clear();
    if (s_instance == this)
        s_instance = nullptr;
}

int CArchiveManager::AddJob(const CJobArchListEntry& job, IProgressBarSink* sink) {
    m_jobs.push_back(std::make_unique<CJobArchListEntry>(job));
    m_sink = sink;
    return static_cast<int>(m_jobs.size()) - 1;
}

void CArchiveManager::Start(int deleteJobsAfterRun) {
    m_deleteJobsAfterRun = deleteJobsAfterRun;
    m_progress = SArchiveProgress{0, 0, 0, 0.0};
    // Waits for the thread of an earlier run before the next one starts.
    const HANDLE thread = CKWThread::Start();
    // A handle of the manager's own: the base closes its handle in any Wait,
    // and a value closed there may name another object by the time of a cancel.
    if (m_thread)
        ::CloseHandle(m_thread);
    m_thread = nullptr;
    if (thread)
        ::DuplicateHandle(::GetCurrentProcess(), thread, ::GetCurrentProcess(), &m_thread,
                          SYNCHRONIZE, FALSE, 0);
}

void CArchiveManager::GetProgress(SArchiveProgress& progress) const {
    progress = m_progress;
}

void CArchiveManager::GetArchivedFiles(std::vector<CArchiveFileListEntry>& files, bool clear) {
    files.clear();
    for (const auto& entry : m_archived)
        files.push_back(*entry);
    if (clear)
        ClearArchivedFiles();
}

CJobArchListEntry* CArchiveManager::GetFirstJob() {
    m_currentJob = m_jobs.empty() ? nullptr : m_jobs.front().get();
    return m_currentJob;
}

void CArchiveManager::ClearJobs() {
    CancelRun();
    CKWSemaphoreGuard guard(m_lock.get(), __FILE__, __LINE__);
    m_currentJob = nullptr;
    m_jobs.clear();
}

void CArchiveManager::ClearArchivedFiles() {
    CancelRun();
    CKWSemaphoreGuard guard(m_lock.get(), __FILE__, __LINE__);
    m_archived.clear();
}

void CArchiveManager::CancelRun() {
    RequestStop();
    m_holder.Stop();
    // The worker cannot wait for itself (a sink that cancels from Done).
    if (m_workerThread == ::GetCurrentThreadId())
        return;
    // A message box of the worker, owned by a window of this thread, sends to
    // it before the worker can end: take sent messages while waiting.
    HANDLE thread = m_thread;
    while (thread && ::MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_SENDMESSAGE) ==
                         WAIT_OBJECT_0 + 1) {
        MSG message;
        ::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    Wait();
}

void CArchiveManager::ReportPercent(double percent) {
    CArchiveManager* manager = s_instance;
    if (!manager)
        return;
    manager->m_progress.percent = percent;
    if (IProgressBarSink* sink = manager->m_sink)
        sink->Step(static_cast<int>(percent));
}

DWORD CArchiveManager::Run() {
    m_workerThread = ::GetCurrentThreadId();
    {
        CKWSemaphoreGuard guard(m_lock.get(), __FILE__, __LINE__);
        // A run treats only its own files, never those of an earlier run.
        m_archived.clear();
        m_skipped.clear();
        m_deleted.clear();
        m_waiting = 0;
        m_untreated.clear();
        m_targetRefused = false;
        m_logProblem.Empty();
        if (!m_jobs.empty()) {
            // The log gains this run's jobs only once the run has ended.
            // Another program may have logged archives since this one read
            // the file.
            m_logProblem = CArchiveLogger::GetInstance()->Refresh().problem;
            m_loggedArchives = CArchiveFolders::Logged();
            m_progress.handed = 0;
            m_progress.archived = 0;
            CKWString failure;
            IProgressBarSink* sink = m_sink;
            if (sink && !RunGuarded([&] { sink->Start(); }, failure))
                ReportFailure(failure);
            for (const auto& job : m_jobs) {
                if (!IsRunning())
                    break;
                m_currentJob = job.get();
                if (!RunGuarded([&] { RunCurrentJob(); }, failure))
                    ReportFailure(failure);
                // Whatever ended the job, the files it confirmed are listed; no other.
                m_pending.clear();
            }
            // A cancelled run left everything after the cancel out: only a
            // whole run names what it could not archive.
            if (IsRunning())
                ReportSkipped();
            sink = m_sink;
            if (sink && !RunGuarded([&] { sink->Done(m_currentJob); }, failure))
                ReportFailure(failure);
            if (m_deleteJobsAfterRun) {
                m_currentJob = nullptr;
                m_jobs.clear();
            }
        }
        m_running = 0;
    }
    m_workerThread = 0;
    return 0;
}

void CArchiveManager::RunCurrentJob() {
    if (PrepareJob() != 0)
        return;
    if (TargetIsASourceFolder()) {
        m_targetRefused = true;
        return;
    }
    // The walk leaves out the job's own copies, wherever the target lies,
    // those of every folder archive the log names or a mark tells, and the
    // folder that holds the job's archives.
    m_walkSkips = m_loggedArchives;
    if (!IsOneFileArchive(m_holder.GetType()))
        m_walkSkips.Add(m_holder.GetTarget());
    m_walkSkips.AddArchivePath(m_currentJob->GetArchivePath());
    m_holder.GetArchiver()->SetReplaceTarget(m_currentJob->GetReplaceTarget());
    m_holder.GetArchiver()->SetFlushToDisk(m_currentJob->GetMediaProcessing() == kMediaDelete ||
                                           m_currentJob->GetMediaProcessing() == kMediaRemoveAudio);
    m_currentJob->SetStartTime(static_cast<LONGLONG>(time(nullptr)));
    m_currentJob->ClearSkippedFiles();
    m_holder.GetArchiver()->RemoveLeftovers(m_holder.GetTarget());
    CollectJobFiles();
    m_currentJob->SetEndTime(static_cast<LONGLONG>(time(nullptr)));
}

void CArchiveManager::ReportFailure(const char* what) {
    KWTRACE_ERROR(("ArchiveManager: the archive job failed: %s", what));
    CKWString text;
    text.Format("ArchiveManager error - the archive job failed (%s)", what);
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

bool CArchiveManager::TargetIsASourceFolder() {
    if (IsOneFileArchive(m_holder.GetType()))
        return false;
    std::vector<CKWString> sources;
    for (int i = 0; i < m_currentJob->GetFileCount(); ++i)
        sources.push_back(m_currentJob->GetFile(i)->GetPath());
    const CKWString target = m_holder.GetTarget();
    STargetClash clash;
    if (!FindTargetClash(target, sources, m_loggedArchives, clash))
        return false;
    const char* const where = clash.inside ? "lies in" : "is";
    KWTRACE_ERROR(("ArchiveManager: the archive %s %s the folder %s of the job's recordings",
                   static_cast<const char*>(target), where,
                   static_cast<const char*>(clash.folder)));
    const char* const holds =
        !clash.inside ? ""
        : clash.formerArchive
            ? " and holds the copies of a folder archive whose job was deleted from the archive "
              "log, which its run would take for recordings and leave out"
            : " and holds recordings, which its run would leave out";
    CKWString text;
    text.Format("The archive folder %s %s the folder of the recordings to archive (%s)%s: nothing "
                "was archived. Choose an archive folder of its own.",
                static_cast<const char*>(target), where, static_cast<const char*>(clash.folder),
                holds);
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
    return true;
}

int CArchiveManager::PrepareJob() {
    if (!m_currentJob)
        return kArchiveFailed;
    m_progress.error = 0;
    m_progress.percent = 0.0;
    const int count = std::min(m_currentJob->GetFileCount(), m_currentJob->GetCallCount());
    CKWString invalid;
    int invalidCount = 0;
    for (int i = 0; i < count; ++i) {
        const char* path = m_currentJob->GetFile(i)->GetPath();
        if (!ValidateSource(path)) {
            invalid += CKWString(invalidCount++ == 0 ? "..." : ", ...") + path;
        }
    }
    // One box names every source that is not there.
    if (invalidCount > 0) {
        CKWString text;
        text.Format("ArchiveManager error - invalid file%s (%s)", invalidCount > 1 ? "s" : "",
                    static_cast<const char*>(invalid));
        AfxMessageBox(text, MB_OK);
    }
    return m_holder.Select(m_currentJob->GetTarget(), m_currentJob->GetArchiveType(),
                           m_currentJob->GetThreshold(), &CArchiveManager::ReportPercent);
}

bool CArchiveManager::ValidateSource(const char* path) {
    if (path && *path && ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES)
        return true;
    m_progress.error = 1;
    return false;
}

void CArchiveManager::CollectJobFiles() {
    m_handedPaths.clear();
    m_pending.clear();
    m_refused.clear();
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    m_hasCutoff = GetSelectionCutoff(m_currentJob->GetSelectionType(), now, m_cutoff);
    for (int i = 0; i < m_currentJob->GetFileCount() && IsRunning(); ++i) {
        const CKWFileListEntry& source = *m_currentJob->GetFile(i);
        CollectFolder(source.GetPath(), source);
        if (IProgressBarSink* sink = m_sink)
            sink->Step(0);
    }
    m_currentJob->SetTime(Now32());
    if (!IsRunning())
        return;
    const int result = m_holder.Archive();
    if (result < 0)
        KWTRACE_ERROR(("ArchiveManager: the archive %s was not written in full, result %d",
                       static_cast<const char*>(m_holder.GetTarget()), result));
    ListConfirmedFiles();
}

void CArchiveManager::ListConfirmedFiles() {
    const IArchiver* archiver = m_holder.GetArchiver();
    // Each confirmed source, with where it went.
    std::map<std::string, CKWString> confirmed;
    for (size_t i = 0; i < archiver->GetConfirmed().size(); ++i)
        confirmed.emplace(static_cast<const char*>(archiver->GetConfirmed()[i]),
                          archiver->GetConfirmedNames()[i]);
    const bool copies = !IsOneFileArchive(m_holder.GetType());
    std::vector<SMarkedCopy> marks;
    std::map<std::string, ArchiveLeftOut> reasons;
    for (const SArchiveLeftOut& left : archiver->GetLeftOut())
        reasons.emplace(static_cast<const char*>(left.source), left.why);
    // A cancel leaves the rest out: only a whole run names what it left out.
    auto leaveOut = [&](const char* path) {
        if (!IsRunning())
            return;
        const auto reason = reasons.find(path);
        LeaveOut(path, reason != reasons.end() ? reason->second : ArchiveLeftOut::kNotWritten);
    };
    for (auto& entry : m_pending) {
        const auto copy = confirmed.find(entry->GetPath());
        if (copy == confirmed.end()) {
            leaveOut(entry->GetPath());
            continue;
        }
        // The log tells the copy by its state from a file put there since.
        SCopyState copyState;
        if (copies) {
            copyState.known = ReadFileState(copy->second, copyState.size, copyState.writeTime);
            // So does the folder's mark, which tells the folder for an
            // archive without the log.
            marks.push_back(
                {RelativeTo(m_holder.GetTarget(), copy->second), entry->GetStartTime(), copyState});
        }
        entry->SetCopyState(copyState);
        // The originals are treated only while they are still the file that
        // was walked: one that changed while the run copied others may no
        // longer be what the archive holds, so its state then matches nothing.
        ULONGLONG size = 0;
        FILETIME writeTime = {0, 0};
        if (!ReadFileState(entry->GetPath(), size, writeTime) ||
            size != entry->GetConfirmedSize() ||
            !SameFileTime(writeTime, entry->GetConfirmedWriteTime()))
            KWTRACE_ERROR(("ArchiveManager: %s changed while it was archived, it will stay",
                           entry->GetPath()));
        m_archived.push_back(std::move(entry));
    }
    m_pending.clear();
    for (const CKWString& path : m_refused)
        leaveOut(path);
    m_refused.clear();
    m_progress.archived = static_cast<LONG>(m_archived.size());
    if (!marks.empty())
        MarkArchiveFolder(m_holder.GetTarget(), marks);
}

void CArchiveManager::CollectFolder(const char* path, const CKWFileListEntry& sourceEntry) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!path || !*path || !::GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        // A recording named as a source is archived alone, with what its entry knows.
        WIN32_FIND_DATAA file = {};
        file.dwFileAttributes = data.dwFileAttributes;
        file.ftCreationTime = data.ftCreationTime;
        file.ftLastWriteTime = data.ftLastWriteTime;
        file.nFileSizeHigh = data.nFileSizeHigh;
        file.nFileSizeLow = data.nFileSizeLow;
        CollectFile(path, file, sourceEntry, false);
        return;
    }
    CKWString folder(path);
    if (folder.GetAt(folder.GetLength() - 1) != '\\')
        folder += "\\";
    const std::u16string wide = WideFromBytes(static_cast<const char*>(folder), CP_ACP);
    // A source that is an earlier archive holds its copies, no recordings to
    // archive; the folder of the job's archives may be a source itself.
    SFileIdentity archive;
    if (m_walkSkips.Holds(WidePtr(Win32WidePath(wide)), &archive) &&
        !m_walkSkips.IsArchivePath(archive))
        NameStrays(wide, archive);
    else
        WalkFolder(wide, sourceEntry);
}

void CArchiveManager::ForEachItem(
    const std::u16string& folder,
    const std::function<void(const WIN32_FIND_DATAW& found, const std::u16string& child)>& visit) {
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW(WidePtr(Win32WidePath(folder + u"*")), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::u16string name(reinterpret_cast<const char16_t*>(found.cFileName));
        if (name == u"." || name == u"..")
            continue;
        // A link back up the tree would be walked for ever.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
            (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            continue;
        visit(found, folder + name);
    } while (IsRunning() && ::FindNextFileW(search, &found));
    ::FindClose(search);
}

void CArchiveManager::WalkFolder(const std::u16string& folder,
                                 const CKWFileListEntry& sourceEntry) {
    ForEachItem(folder, [&](const WIN32_FIND_DATAW& found, const std::u16string& child) {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            // The copies of this job and of the logged ones are no recordings
            // to archive.
            SFileIdentity archive;
            if (m_walkSkips.Holds(WidePtr(Win32WidePath(child)), &archive))
                NameStrays(child + u"\\", archive);
            else
                WalkFolder(child + u"\\", sourceEntry);
            return;
        }
        WIN32_FIND_DATAA file = {};
        file.dwFileAttributes = found.dwFileAttributes;
        file.ftCreationTime = found.ftCreationTime;
        file.ftLastWriteTime = found.ftLastWriteTime;
        file.nFileSizeHigh = found.nFileSizeHigh;
        file.nFileSizeLow = found.nFileSizeLow;
        // The program names a recording by its path in the ANSI code page, as
        // the lists, the log and the originals' treatment do.
        bool exact = false;
        const std::string path = BytesFromWide(child, CP_ACP, &exact);
        if (exact && path.size() < MAX_PATH)
            CollectFile(path.c_str(), file, sourceEntry, true);
        else
            SkipFile(path.c_str(), file);
    });
}

void CArchiveManager::NameStrays(const std::u16string& folder, const SFileIdentity& archive) {
    ForEachItem(folder, [&](const WIN32_FIND_DATAW& found, const std::u16string& child) {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            // An archive inside another holds copies of its own.
            SFileIdentity inner;
            NameStrays(child + u"\\",
                       m_walkSkips.Holds(WidePtr(Win32WidePath(child)), &inner) ? inner : archive);
            return;
        }
        const std::string path = BytesFromWide(child, CP_ACP);
        if (!HasRecordingExtension(path.c_str()) || m_walkSkips.HoldsCopy(archive, child, found))
            return;
        WIN32_FIND_DATAA file = {};
        file.dwFileAttributes = found.dwFileAttributes;
        file.ftCreationTime = found.ftCreationTime;
        if (!IsSelected(path.c_str(), file) || !m_handedPaths.insert(FoldCase(path.c_str())).second)
            return;
        const bool archivePath = m_walkSkips.IsArchivePath(archive);
        KWTRACE_ERROR(("ArchiveManager: %s is not archived: it lies in %s", path.c_str(),
                       archivePath ? "the job's archive path" : "an earlier folder archive"));
        LeaveOut(path.c_str(),
                 archivePath ? ArchiveLeftOut::kInArchivePath : ArchiveLeftOut::kInArchive);
    });
}

void CArchiveManager::SkipFile(const char* shownPath, const WIN32_FIND_DATAA& file) {
    if (!HasRecordingExtension(shownPath) || !IsSelected(nullptr, file) ||
        !m_handedPaths.insert(FoldCase(shownPath)).second)
        return;
    KWTRACE_ERROR(("ArchiveManager: %s is not archived: its path has no form in the code page "
                   "or is too long",
                   shownPath));
    LeaveOut(shownPath, ArchiveLeftOut::kNoPath);
}

void CArchiveManager::LeaveOut(const char* path, ArchiveLeftOut why) {
    if (why == ArchiveLeftOut::kSizeLimit) {
        ++m_waiting;
        return;
    }
    m_skipped.push_back({path, why});
    m_currentJob->AddSkippedFile(path);
}

void CArchiveManager::ReportSkipped() {
    const CKWString text = FormatLeftOutMessage(m_skipped, m_waiting);
    if (!text.IsEmpty())
        AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

bool CArchiveManager::IsSelected(const char* path, const WIN32_FIND_DATAA& file) const {
    switch (m_currentJob->GetSelectionType()) {
    case kSelectUnarchived:
        // A recording without a path of the program's was never archived.
        return !path || CArchiveLogger::GetInstance()->FindFileJob(path) < 0;
    case kSelectOlder30:
    case kSelectOlder90:
    case kSelectOlder180:
        return m_hasCutoff && ::CompareFileTime(&file.ftCreationTime, &m_cutoff) < 0;
    default:
        return true;
    }
}

void CArchiveManager::CollectFile(const char* path, const WIN32_FIND_DATAA& file,
                                  const CKWFileListEntry& sourceEntry, bool walked) {
    if (!HasRecordingExtension(path))
        return;
    // A header written for it by a strip that was cut off (the process ended
    // between the write and the rename): the recording is whole, so the
    // header's copy is not needed.
    RemoveLeftoverFile(CKWString(path) + kStripSuffix);
    if (!IsSelected(path, file))
        return;
    // Overlapping sources name one recording twice; it is archived once.
    if (!m_handedPaths.insert(FoldCase(path)).second)
        return;
    auto entry = std::make_unique<CArchiveFileListEntry>(sourceEntry);
    entry->SetPath(path);
    entry->SetConfirmedState((static_cast<ULONGLONG>(file.nFileSizeHigh) << 32) | file.nFileSizeLow,
                             file.ftLastWriteTime);
    // A found file knows nothing of its call: its header tells the start time
    // (the call id) and the texts.
    SetLoggedCallId(*entry, walked || !sourceEntry.IsHeaderLoaded(), file.ftLastWriteTime);
    const CKWString subfolder = BuildSubfolder(path, *entry);
    if (m_holder.AddFile(path, subfolder, m_basePrefix, entry->GetStartTime()) != 0) {
        m_refused.push_back(path);
        return;
    }
    entry->SetTarget(m_holder.GetTarget());
    entry->SetArchived(1);
    entry->SetMediaProcessing(m_currentJob->GetMediaProcessing());
    entry->SetArchiveType(m_holder.GetType());
    entry->SetArchiveTime(Now32());
    m_pending.push_back(std::move(entry));
    ++m_progress.handed;
}

CKWString CArchiveManager::BuildSubfolder(const char* path, const CKWFileListEntry& entry) const {
    const char* lastSeparator = strrchr(path, '\\');
    switch (m_currentJob->GetStructureType()) {
    case kStructureUserId: {
        const CKWString name(lastSeparator ? lastSeparator + 1 : path);
        const int hyphen = name.Find("-");
        return hyphen < 0 ? CKWString() : name.Left(static_cast<unsigned>(hyphen));
    }
    case kStructureMonth: {
        static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        const FILETIME fileTime = FileTimeFromSeconds(entry.GetStartTime());
        SYSTEMTIME utc, local;
        if (!::FileTimeToSystemTime(&fileTime, &utc) ||
            !::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
            return CKWString();
        CKWString month;
        month.Format("%s %d", kMonths[(local.wMonth + 11) % 12], local.wYear);
        return month;
    }
    case kStructureDirectory: {
        if (!lastSeparator)
            return CKWString();
        const CKWString folder = CKWString(path).Left(static_cast<unsigned>(lastSeparator - path));
        const int colon = folder.Find(":");
        return colon < 0 ? folder : folder.Mid(colon + 1);
    }
    default:
        return CKWString();
    }
}

std::vector<SUntreatedOriginal> CArchiveManager::ProcessOriginals(CJobArchListEntry* job) {
    m_untreated.clear();
    m_deleted.clear();
    CJobArchListEntry* target = job ? job : m_currentJob;
    if (!target)
        return m_untreated;
    const int processing = target->GetMediaProcessing();
    const bool treat = processing == kMediaDelete || processing == kMediaRemoveAudio;
    target->SetOriginalsProcessed(treat ? 1 : 0);
    if (!treat)
        return m_untreated;
    for (int i = 0; i < target->GetFileCount(); ++i) {
        const char* path = target->GetFile(i)->GetPath();
        if (!*path) {
            KWTRACE(("Archiver: File cannot be deleted - empty"));
            continue;
        }
        CKWString failure;
        if (!IsStillArchived(path, failure)) {
            m_untreated.push_back({path, failure});
        } else if (processing == kMediaDelete) {
            KWTRACE(("Archiver: Deleted file %s", path));
            if (!::DeleteFileA(path)) {
                const DWORD error = ::GetLastError();
                KWTRACE_ERROR(("Archiver: File %s cannot be deleted, error %u\n", path,
                               static_cast<unsigned>(error)));
                m_untreated.push_back({path, SystemMessage(error)});
            } else if (::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) {
                // Wine deletes as the handle closes and reports success even
                // when the file system then refuses (an immutable folder).
                KWTRACE_ERROR(("Archiver: File %s is still there after its delete\n", path));
                m_untreated.push_back({path, "it is still there after its delete"});
            } else {
                m_deleted.push_back(path);
            }
        } else if (!StripAudio(path, failure)) {
            m_untreated.push_back({path, failure});
        }
    }
    return m_untreated;
}

bool CArchiveManager::IsStillArchived(const char* path, CKWString& failure) const {
    for (const auto& entry : m_archived) {
        if (::lstrcmpiA(entry->GetPath(), path) != 0)
            continue;
        ULONGLONG size = 0;
        FILETIME writeTime;
        if (ReadFileState(path, size, writeTime) && size == entry->GetConfirmedSize() &&
            SameFileTime(writeTime, entry->GetConfirmedWriteTime()))
            return true;
        KWTRACE_ERROR(("Archiver: %s changed since it was archived, it stays", path));
        failure = "it changed since it was archived";
        return false;
    }
    KWTRACE_ERROR(("Archiver: %s is not in the archive, it stays", path));
    failure = "the archive does not hold it";
    return false;
}
