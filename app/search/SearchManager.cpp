// SearchManager.cpp: CSearchManager, the search for recordings: the count of
// the sources, the search thread and the hand-over to a recording list. The
// file system work and the match rules are in SearchWalk.cpp.
#include "SearchManager.h"

#include "ResultSort.h"
#include "ScoredFileListEntry.h"
#include "SearchHold.h"
#include "SearchWalk.h"
#include "Settings.h"
#include "TraceLog.h"
#include "ZelDorvaneDoc.h"

#include "framework/FileTimes.h"
#include <new>
#include <utility>

namespace {

CSearchManager* g_instance = nullptr;

LONG SystemClock() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return static_cast<LONG>(SecondsFromFileTime(now));
}

std::atomic<CSearchManager::Clock> g_clock{&SystemClock};

} // namespace

CSearchManager* CSearchManager::GetInstance() {
    if (!g_instance)
        g_instance = new CSearchManager;
    return g_instance;
}

void CSearchManager::DeleteInstance() {
    delete g_instance;
}

void CSearchManager::SetClock(Clock clock) {
    g_clock = clock ? clock : &SystemClock;
}

CSearchManager::CSearchManager()
    : m_lock(new (std::nothrow) CKWLoggedSemaphore("SEARCH_MANAGER", false)), m_error(0),
      m_examined(0), m_counted(0), m_sortColumn(CResultSort::kSortStartTime), m_sortDescending(1),
      m_walking(false) {
    if (!m_lock)
        KWTRACE_ERROR(("Failed to allocate memory for file list semaphore."));
    m_criteria.IncludeSubFolders = 0;
    m_criteria.FileNameMask = "*";
    m_criteria.CallerIdMask = "*";
    m_criteria.DateKind = SearchCriteria::kDate30Days;
    m_criteria.RangeEnd = -1;
    m_criteria.RangeStart = 0;
    m_criteria.LimitLength = 0;
    m_criteria.MinMinutes = 0;
}

CSearchManager::~CSearchManager() {
    if (IsRunning())
        RequestStop();
    Wait();
    m_walking = false;
    for (CScoredFileListEntry* entry : m_results)
        delete entry;
    m_results.clear();
    delete m_lock;
    if (g_instance == this)
        g_instance = nullptr;
}

// A walk still running would be discarded anyway: it is stopped rather than
// waited for, so the caller's thread never sits on the lock for a whole walk.
void CSearchManager::ClearResults() {
    if (IsRunning())
        RequestStop();
    Wait();
    CKWSemaphoreGuard hold(m_lock, __FILE__, __LINE__);
    for (CScoredFileListEntry* entry : m_results)
        delete entry;
    m_results.clear();
}

void CSearchManager::SetCriteria(const SearchCriteria& criteria, int sortColumn, int descending) {
    ClearResults();
    m_criteria = criteria;
    m_examined = 0;
    Count();
    m_sortColumn = sortColumn;
    m_sortDescending = descending;
}

// Lists the sources in order and stops at the first that fails. The listing
// is what the next walk judges.
void CSearchManager::Count() {
    m_error = 0;
    m_counted = 0;
    m_listing.clear();
    m_leftOut.clear();
    for (int i = 0; i < m_criteria.GetSize(); ++i) {
        const CKWString& source = m_criteria.GetAt(i);
        if (source.IsEmpty() || GetFileAttributesA(source) == INVALID_FILE_ATTRIBUTES) {
            KWTRACE(("CSearchManager::Count: no source \"%s\"\n", (const char*)source));
            m_error = 1;
            break;
        }
        m_counted += ListRecordings(SourcePattern(source), m_criteria.IncludeSubFolders != 0,
                                    m_listing, m_leftOut);
    }
    m_listingFresh = true;
}

void CSearchManager::Start() {
    if (m_error)
        return;
    ClearResults();
    m_examined = 0;
    if (!m_lock) {
        // Without its lock the results could be handed over while the walk
        // fills them.
        KWTRACE_ERROR(("CSearchManager::Start: no lock, no search\n"));
        return;
    }
    // A listing that a walk has judged already is out of date: list again.
    if (!m_listingFresh) {
        Count();
        if (m_error)
            return;
    }
    m_listingFresh = false;
    m_passphrase = static_cast<const char*>(CSettings::GetInstance()->GetPassphrase());
    m_walking = true;
    if (!CKWThread::Start())
        m_walking = false;
}

void CSearchManager::Stop() {
    if (!IsRunning())
        return;
    RequestStop();
    Wait();
}

void CSearchManager::GetProgress(SearchProgress& progress) const {
    progress.Error = m_error;
    progress.Examined = m_examined;
    progress.Counted = m_counted;
}

bool CSearchManager::IsWalking() {
    return m_walking;
}

bool CSearchManager::Claim(const void* owner) {
    if (m_owner != nullptr || owner == nullptr)
        return false;
    m_owner = owner;
    return true;
}

void CSearchManager::Release(const void* owner) {
    if (m_owner == owner)
        m_owner = nullptr;
}

DWORD CSearchManager::Run() {
    // The running flag was set by Start; setting it again here could undo a
    // stop requested before this body began.
    {
        CKWSemaphoreGuard hold(m_lock, __FILE__, __LINE__);
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
        CSearchWalk walk(m_criteria, m_passphrase, g_clock.load()(), this, &m_examined);
        walk.Run(m_listing, m_results);
        HoldSearchForTests(kSearchHoldWalk, this);
        if (IsRunning())
            CResultSort::Sort(m_results, m_sortColumn, m_sortDescending);
        m_running = 0;
    }
    m_walking = false;
    return 0;
}

void CSearchManager::TransferResults(CZelDorvaneDoc* pDoc) {
    if (!pDoc)
        return;
    HoldSearchForTests(kSearchHoldHandOver, nullptr);
    CKWSemaphoreGuard hold(m_lock, __FILE__, __LINE__);
    if (m_results.empty())
        return;
    pDoc->SetLeftOutRecordings(m_leftOut);
    pDoc->SetSearchCriteria(m_criteria);
    for (CScoredFileListEntry* entry : m_results)
        if (!pDoc->AddRecording(entry, TRUE))
            delete entry; // a path listed already, or a file gone since the walk
    m_results.clear();
}
