// RecordingReads.cpp: the header and score reads of a run over many
// recordings, and the helper threads that share them.
#include "RecordingReads.h"

#include "ScoredFileListEntry.h"
#include "ScoreFormManager.h"
#include "framework/Sync.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

namespace {

// Measured over 100,000 recordings on 8 cores: three helpers beside the
// calling thread read fastest; five or seven were slower than three.
const DWORD kMostHelpers = 3;
// Starting the helpers costs Wine some milliseconds: a run this short is
// done by the calling thread alone.
const size_t kMostDoneAlone = 64;

bool IsAscii(const char* text) {
    for (; *text; ++text)
        if (static_cast<unsigned char>(*text) >= 0x80)
            return false;
    return true;
}

// As the system upper-cases the name; ASCII, as nearly every name is, without
// asking it.
std::string UpperCasedName(const char* text, size_t length) {
    std::string upper(text, length);
    if (!IsAscii(upper.c_str())) {
        CharUpperBuffA(&upper[0], static_cast<DWORD>(upper.size()));
        return upper;
    }
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// What the threads of one ForEachIndex share.
struct SharedRun {
    size_t count;
    const std::function<bool()>* keepGoing;
    const std::function<void(size_t)>* work;
    std::atomic<size_t> next{0};

    void Work() {
        while ((*keepGoing)()) {
            const size_t index = next++;
            if (index >= count)
                return;
            (*work)(index);
        }
    }
    static DWORD WINAPI HelperProc(void* param) {
        static_cast<SharedRun*>(param)->Work();
        return 0;
    }
};

} // namespace

// The score store is made here, on the caller's thread, if it does not exist
// yet: the helpers ask it for its folder, and it makes itself without a lock.
CRecordingReads::CRecordingReads(const char* passphrase)
    : m_passphrase(passphrase ? passphrase : ""), m_zone(CurrentStartTimeZone()) {
    InitializeSRWLock(&m_scoreGuard);
    CScoreFormManager::GetInstance();
}

bool CRecordingReads::LoadHeader(CKWFileListEntry& entry) const {
    return entry.LoadHeader(m_passphrase.c_str(), m_zone, &m_folders);
}

void CRecordingReads::LoadScores(CScoredFileListEntry& entry) {
    if (MayHaveScoreFile(entry.GetScoreFilePath()))
        entry.LoadScores(FALSE);
}

// Names that Windows and Wine might compare differently (not ASCII) are always
// looked up.
bool CRecordingReads::MayHaveScoreFile(const char* scorePath) {
    const char* separator = strrchr(scorePath, '\\');
    if (!*scorePath || !separator || !IsAscii(scorePath))
        return *scorePath != '\0';
    const std::string folder = UpperCasedName(scorePath, separator + 1 - scorePath);
    const std::string name = UpperCasedName(separator + 1, strlen(separator + 1));

    {
        CSharedGuard guard(&m_scoreGuard);
        const auto listed = m_scoreFiles.find(folder);
        if (listed != m_scoreFiles.end())
            return listed->second.count(name) != 0;
        if (m_unlistedScoreFolders.count(folder) != 0)
            return true;
    }

    // A folder that does not exist holds no score file; one that cannot be
    // listed for another reason leaves each recording to its own lookup.
    std::set<std::string> names;
    WIN32_FIND_DATAA item;
    HANDLE search = FindFirstFileA((std::string(scorePath, separator + 1) + "*").c_str(), &item);
    const DWORD error = search == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    const bool listable =
        error == ERROR_SUCCESS || error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    if (search != INVALID_HANDLE_VALUE) {
        do
            if ((item.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                names.insert(UpperCasedName(item.cFileName, strlen(item.cFileName)));
        while (FindNextFileA(search, &item));
        FindClose(search);
    }
    {
        CExclusiveGuard guard(&m_scoreGuard);
        if (listable)
            m_scoreFiles.emplace(folder, std::move(names));
        else
            m_unlistedScoreFolders.insert(folder);
    }
    return MayHaveScoreFile(scorePath);
}

void CRecordingReads::ForEachIndex(size_t count, const std::function<bool()>& keepGoing,
                                   const std::function<void(size_t)>& work) {
    SharedRun run;
    run.count = count;
    run.keepGoing = &keepGoing;
    run.work = &work;
    std::vector<HANDLE> helpers; // owns
    if (count > kMostDoneAlone) {
        // The helpers work at the caller's priority: below normal for the
        // search's walk, normal for a list the user waits for.
        const int priority = GetThreadPriority(GetCurrentThread());
        SYSTEM_INFO system;
        GetSystemInfo(&system);
        const DWORD wanted =
            std::min(kMostHelpers, std::max<DWORD>(1, system.dwNumberOfProcessors - 1));
        for (DWORD i = 0; i < wanted; ++i) {
            HANDLE helper = CreateThread(nullptr, 0, &SharedRun::HelperProc, &run, 0, nullptr);
            if (!helper)
                break; // the threads that did start share the work
            SetThreadPriority(helper, priority);
            helpers.push_back(helper);
        }
    }
    run.Work();
    for (HANDLE helper : helpers) {
        WaitForSingleObject(helper, INFINITE);
        CloseHandle(helper);
    }
}
