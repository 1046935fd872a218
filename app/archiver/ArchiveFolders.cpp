// ArchiveFolders.cpp: CArchiveFolders.
#include "ArchiveFolders.h"

#include "ArchiveFolderMark.h"
#include "ArchiveLogger.h"
#include "ArchivePaths.h"

#include "Common/KWFileListEntry.h"
#include "Common/WidePath.h"
#include "framework/FileTimes.h"

#include <windows.h>

namespace {

// Copies are keyed by upper-case names, so a lookup ignores case; a null name folds to "".
std::string FoldedName(const char* name) {
    std::string folded(name ? name : "");
    if (!folded.empty())
        ::CharUpperBuffA(&folded[0], static_cast<DWORD>(folded.size()));
    return folded;
}

// The call of the recording at path as a run logs it: the start time its
// header tells, or without one (encrypted, undated) its file's time.
LONG CallOf(const std::u16string& path, const FILETIME& writeTime) {
    // The header is read only when the path converts exactly to ANSI and fits MAX_PATH. Otherwise,
    // as for a header without a start time, the seconds of the write time stand in, as
    // SetLoggedCallId does.
    bool exact = false;
    const std::string ansi = BytesFromWide(path, CP_ACP, &exact);
    CKWFileListEntry entry;
    if (exact && ansi.size() < MAX_PATH) {
        entry.SetPath(ansi.c_str());
        if (entry.LoadHeader(nullptr) && entry.GetStartTime() != 0)
            return entry.GetStartTime();
    }
    return static_cast<LONG>(SecondsFromFileTime(writeTime));
}

} // namespace

// Each logged archive's copies go under the identity its job noted and also under whatever is at
// its target path now when that differs. A renamed folder and a folder put at the old path are
// then both recognised, each still needing one of the copies.
CArchiveFolders CArchiveFolders::Logged() {
    CArchiveFolders folders;
    CArchiveLogger* log = CArchiveLogger::GetInstance();
    // The jobs of one schedule write one folder: its path is looked up once.
    std::map<std::string, std::pair<bool, SFileIdentity>> atPath;
    for (const SLoggedFolderArchive& archive : log->GetFolderArchives()) {
        const std::string target(archive.target);
        auto now = atPath.find(target);
        if (now == atPath.end()) {
            SFileIdentity identity;
            const bool there = IdentityOfPath(target.c_str(), &identity);
            now = atPath.emplace(target, std::make_pair(there, identity)).first;
        }
        if (archive.identified)
            folders.AddCopies(archive.identity, archive.copies);
        if (now->second.first && (!archive.identified || now->second.second != archive.identity))
            folders.AddCopies(now->second.second, archive.copies);
    }
    for (const SFileIdentity& former : log->GetFormerFolderArchives())
        folders.m_former.insert(KeyOf(former));
    return folders;
}

// Looking up the key makes the entry. The multimap keeps every copy, so several jobs may log
// copies of the same name.
void CArchiveFolders::AddCopies(const SFileIdentity& identity,
                                const std::vector<SLoggedCopy>& copies) {
    SArchive& archive = m_archives[KeyOf(identity)];
    for (const SLoggedCopy& copy : copies)
        archive.copies.emplace(copy.name, SCopy{copy.callId, copy.state});
}

void CArchiveFolders::Add(const char* path) {
    SFileIdentity identity;
    if (IdentityOfPath(path, &identity))
        m_archives[KeyOf(identity)].own = true;
}

void CArchiveFolders::AddArchivePath(const char* path) {
    SFileIdentity identity;
    if (path && *path && IdentityOfPath(path, &identity))
        m_archives[KeyOf(identity)].archivePath = true;
}

// Const but fills mutable members. Each identity is looked for once, so a folder reached by two
// spellings is read once, and a folder without a mark gets no entry from here.
void CArchiveFolders::LookForMark(const std::u16string& folder, const Key& key) const {
    if (!m_lookedForMarks.insert(key).second)
        return;
    std::vector<SLoggedCopy> copies;
    if (!ReadArchiveFolderMark(folder, copies))
        return;
    SArchive& archive = m_archives[key];
    archive.marked = true;
    for (const SLoggedCopy& copy : copies)
        archive.copies.emplace(copy.name, SCopy{copy.callId, copy.state});
}

bool CArchiveFolders::Holds(LPCWSTR path, SFileIdentity* identity) const {
    SFileIdentity found;
    if (!IdentityOfPath(path, &found))
        return false;
    // Trailing separators are removed, so the "\*" search and the mark's path are built on a bare
    // folder.
    std::u16string folder(reinterpret_cast<const char16_t*>(path));
    while (!folder.empty() && (folder.back() == u'\\' || folder.back() == u'/'))
        folder.pop_back();
    const Key key = KeyOf(found);
    LookForMark(folder, key);
    const auto archive = m_archives.find(key);
    if (archive == m_archives.end())
        return false;
    SArchive& held = archive->second;
    // The job's own folders, and a marked one, are what they are whatever
    // they hold; a logged one only while it holds one of its copies.
    const bool certain = held.own || held.archivePath || held.marked;
    // The search below the folder runs once per identity; its answer is kept in asked and
    // confirmed.
    if (!certain && !held.asked) {
        held.confirmed = HoldsAnyCopy(held, folder);
        held.asked = true;
    }
    if (!certain && !held.confirmed)
        return false;
    if (identity)
        *identity = found;
    return true;
}

// Recursive, and stops at the first copy found. It passes over "." and ".." and reparse points, so
// links and junctions do not lead it out of the folder or round in a loop. A folder that cannot be
// listed holds none.
bool CArchiveFolders::HoldsAnyCopy(const SArchive& archive, const std::u16string& folder) {
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW(WidePtr(Win32WidePath(folder + u"\\*")), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    bool holds = false;
    do {
        const std::u16string name(reinterpret_cast<const char16_t*>(found.cFileName));
        const std::u16string child = folder + u"\\" + name;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            holds = IsCopy(archive, child, found);
        else if (name != u"." && name != u".." &&
                 (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
            holds = HoldsAnyCopy(archive, child);
    } while (!holds && ::FindNextFileW(search, &found));
    ::FindClose(search);
    return holds;
}

bool CArchiveFolders::HoldsCopy(const SFileIdentity& archive, const std::u16string& path,
                                const WIN32_FIND_DATAW& found) const {
    const auto held = m_archives.find(KeyOf(archive));
    return held != m_archives.end() && IsCopy(held->second, path, found);
}

// Tries the found name and the name without the number the archiver adds. A copy of unknown state
// matches by name alone; otherwise the size must match, then the write time or the call. The call
// needs a header read, so it is done at most once per file.
bool CArchiveFolders::IsCopy(const SArchive& archive, const std::u16string& path,
                             const WIN32_FIND_DATAW& found) {
    const std::string name =
        BytesFromWide(reinterpret_cast<const char16_t*>(found.cFileName), CP_ACP);
    const ULONGLONG size = static_cast<ULONGLONG>(found.nFileSizeHigh) << 32 | found.nFileSizeLow;
    bool called = false;
    LONG call = 0;
    for (const CKWString& candidate : {CKWString(name.c_str()), NameBeforeNumber(name.c_str())}) {
        const auto named = archive.copies.equal_range(FoldedName(candidate));
        for (auto copy = named.first; copy != named.second; ++copy) {
            const SCopyState& state = copy->second.state;
            if (!state.known)
                return true;
            if (state.size != size)
                continue;
            if (::CompareFileTime(&state.writeTime, &found.ftLastWriteTime) == 0)
                return true;
            if (!called) {
                call = CallOf(path, found.ftLastWriteTime);
                called = true;
            }
            // Example: a copy logged at 1000 bytes and time T, found at 1000 bytes and T plus one
            // second, fails on time and is matched here by its call.
            if (call == copy->second.callId)
                return true;
        }
    }
    return false;
}

bool CArchiveFolders::WasArchive(const SFileIdentity& identity) const {
    return m_former.count(KeyOf(identity)) != 0;
}

// True only for an archive path that nothing else claims: not the job's own archive, not marked
// and with no logged copies.
bool CArchiveFolders::IsArchivePath(const SFileIdentity& identity) const {
    const auto held = m_archives.find(KeyOf(identity));
    return held != m_archives.end() && held->second.archivePath && !held->second.own &&
           !held->second.marked && held->second.copies.empty();
}
