// SearchWalk.cpp: the listing of the sources and the walk of the search
// thread with its match rules and its header-reading helper threads.
#include "SearchWalk.h"

#include "KWThread.h"
#include "RecordingReads.h"
#include "ScoredFileListEntry.h"

#include "Common/WidePath.h"
#include "framework/File.h"
#include "framework/FileTimes.h"

#include <cstring>

namespace {

const char kRecordingExtension[] = ".zel";
const size_t kRecordingExtensionLength = 4;
const ULONGLONG kFileTimeTicksPerDay = 86400ULL * kFileTimeTicksPerSecond;

// Local midnight, as a UTC instant, of the local calendar date that lies the
// given number of days before the Unix time now. False when a conversion fails.
bool LocalMidnightDaysBefore(LONG now, int days, ULONGLONG& instant) {
    SYSTEMTIME utc, local;
    const FILETIME nowTime = FileTimeFromSeconds(now);
    if (!FileTimeToSystemTime(&nowTime, &utc) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        return false;
    // Calendar arithmetic on the local wall clock, which has no zone of its own.
    FILETIME wall;
    if (!SystemTimeToFileTime(&local, &wall))
        return false;
    const ULONGLONG back = static_cast<ULONGLONG>(days) * kFileTimeTicksPerDay;
    if (FileTimeTicks(wall) < back)
        return false;
    const FILETIME earlier = FileTimeFromTicks(FileTimeTicks(wall) - back);
    SYSTEMTIME midnight;
    if (!FileTimeToSystemTime(&earlier, &midnight))
        return false;
    midnight.wHour = midnight.wMinute = midnight.wSecond = midnight.wMilliseconds = 0;
    SYSTEMTIME midnightUtc;
    FILETIME result;
    if (!TzSpecificLocalTimeToSystemTime(nullptr, &midnight, &midnightUtc) ||
        !SystemTimeToFileTime(&midnightUtc, &result))
        return false;
    instant = FileTimeTicks(result);
    return true;
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsRecordingName(const char* text, size_t length) {
    if (length < kRecordingExtensionLength)
        return false;
    const char* tail = text + length - kRecordingExtensionLength;
    for (size_t i = 0; i < kRecordingExtensionLength; ++i)
        if (LowerAscii(tail[i]) != kRecordingExtension[i])
            return false;
    return true;
}

// The folder part of a pattern, with its separator: what found names join.
std::string FolderOfPattern(const std::string& pattern) {
    const size_t separator = pattern.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : pattern.substr(0, separator + 1);
}

bool IsFolder(const WIN32_FIND_DATAW& found) {
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Calls visit(found, name, exact) for every item of the pattern but "." and
// "..", in the order the file system reports them: name is the item's name in
// the ANSI code page, exact whether it spells the name as it is. The wide
// functions see the real names, which the ANSI ones would hand out with '?'.
template <class Visit> void ForEachItem(const std::u16string& pattern, Visit visit) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(WidePtr(Win32WidePath(pattern)), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::u16string name(reinterpret_cast<const char16_t*>(found.cFileName));
        if (name == u"." || name == u"..")
            continue;
        bool exact = false;
        const std::string bytes = BytesFromWide(name, CP_ACP, &exact);
        visit(found, bytes, exact);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Every recording below a folder that the program cannot name (its own name
// or its path), by its path as the code page spells it.
void ListLeftOut(const std::u16string& folder, std::vector<std::string>& leftOut) {
    ForEachItem(folder + u"\\*", [&](const WIN32_FIND_DATAW& found, const std::string& name, bool) {
        const std::u16string child =
            folder + u"\\" + reinterpret_cast<const char16_t*>(found.cFileName);
        // A link back up the tree would be walked for ever.
        if (IsFolder(found)) {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
                ListLeftOut(child, leftOut);
        } else if (IsRecordingName(name.c_str(), name.size())) {
            leftOut.push_back(BytesFromWide(child, CP_ACP));
        }
    });
}

std::string UpperCased(const char* text, size_t length) {
    std::string upper(text, length);
    if (!upper.empty())
        CharUpperBuffA(&upper[0], static_cast<DWORD>(upper.size()));
    return upper;
}

// A mask limits nothing when it is empty or "*"; otherwise it is matched
// anywhere in the text, without regard to case.
bool PrepareMask(const char* mask, std::string& prepared) {
    if (!mask || !*mask || strcmp(mask, "*") == 0)
        return false;
    prepared = mask;
    if (prepared.front() != '*')
        prepared.insert(prepared.begin(), '*');
    if (prepared.back() != '*')
        prepared.push_back('*');
    prepared = UpperCased(prepared.c_str(), prepared.size());
    return true;
}

bool MatchesUpperCased(const std::string& mask, const char* text, size_t length) {
    return WildcardMatch(mask.c_str(), UpperCased(text, length).c_str()) == 1;
}

} // namespace

std::string SourcePattern(const char* source) {
    std::string pattern(source ? source : "");
    if (IsRecordingName(pattern.c_str(), pattern.size()))
        return pattern;
    if (!pattern.empty() && pattern.back() == '\\')
        return pattern + "*";
    return pattern + "\\*";
}

// A folder of plain names is listed with a few system calls; any other goes
// through Wine, whose listing reads every item's attributes.
LONG ListRecordings(const std::string& pattern, bool subFolders,
                    std::vector<ListedRecording>& listing, std::vector<std::string>& leftOut) {
    const std::string folder = FolderOfPattern(pattern);
    LONG count = 0;
    auto take = [&](const char* name, bool isFolder, const FILETIME* created) {
        if (isFolder) {
            if (subFolders)
                count += ListRecordings(folder + name + "\\*", true, listing, leftOut);
        } else if (!IsRecordingName(name, strlen(name))) {
            return;
        } else if (folder.size() + strlen(name) >= MAX_PATH) {
            leftOut.push_back(folder + name);
        } else {
            listing.push_back({folder + name, created != nullptr, created ? *created : FILETIME{}});
            ++count;
        }
    };
    std::vector<PlainFolderItem> items;
    if (pattern == folder + "*" && ListPlainFolder(folder.c_str(), items)) {
        for (const PlainFolderItem& item : items)
            take(item.name.c_str(), item.folder, nullptr);
        return count;
    }
    const std::u16string wideFolder = WideFromBytes(folder, CP_ACP);
    ForEachItem(WideFromBytes(pattern, CP_ACP), [&](const WIN32_FIND_DATAW& found,
                                                    const std::string& name, bool exact) {
        if (exact) {
            take(name.c_str(), IsFolder(found), &found.ftCreationTime);
        } else if (!IsFolder(found)) {
            if (IsRecordingName(name.c_str(), name.size()))
                leftOut.push_back(folder + name);
        } else if (subFolders && (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
            ListLeftOut(wideFolder + reinterpret_cast<const char16_t*>(found.cFileName), leftOut);
        }
    });
    return count;
}

CSearchWalk::CSearchWalk(const SearchCriteria& criteria, const std::string& passphrase, LONG now,
                         CKWThread* owner, std::atomic<LONG>* examined)
    : m_criteria(criteria), m_passphrase(passphrase), m_owner(owner), m_examined(examined) {
    PrepareRules(now);
}

// The rules are fixed once per walk, so every recording of one search is
// judged against the same "now".
void CSearchWalk::PrepareRules(LONG now) {
    m_byName = PrepareMask(m_criteria.FileNameMask, m_nameMask);
    m_byCallerId = PrepareMask(m_criteria.CallerIdMask, m_callerIdMask);
    m_byLength = m_criteria.LimitLength != 0;
    m_minMinutes = m_criteria.MinMinutes;

    int days = 0;
    switch (m_criteria.DateKind) {
    case SearchCriteria::kDateYesterday:
        days = 1;
        break;
    case SearchCriteria::kDate7Days:
        days = 7;
        break;
    case SearchCriteria::kDate30Days:
        days = 30;
        break;
    case SearchCriteria::kDateRange:
        m_byDate = true;
        if (m_criteria.RangeStart >= m_criteria.RangeEnd) {
            m_dateNeverHolds = true;
        } else {
            m_notBefore = FileTimeTicksFromSeconds(m_criteria.RangeStart);
            // Times count in whole seconds: all of the last second is in range.
            m_notAfter =
                FileTimeTicksFromSeconds(m_criteria.RangeEnd) + kFileTimeTicksPerSecond - 1;
        }
        return;
    default:
        return;
    }
    // A "now" that cannot be put on the local calendar limits nothing.
    m_byDate = LocalMidnightDaysBefore(now, days, m_notBefore);
}

void CSearchWalk::Run(const std::vector<ListedRecording>& listing,
                      std::vector<CScoredFileListEntry*>& results) {
    CRecordingReads reads(m_passphrase.c_str());
    // Null: rejected or not judged. Each thread writes only the slot of the
    // index it took.
    std::vector<CScoredFileListEntry*> slots(listing.size(), nullptr);
    CRecordingReads::ForEachIndex(
        listing.size(), [this] { return m_owner->IsRunning(); },
        [&](size_t index) {
            slots[index] = Judge(listing[index], reads);
            ++*m_examined;
        });
    for (CScoredFileListEntry* entry : slots)
        if (entry)
            results.push_back(entry);
}

// A listing that read no times leaves the rule to the file's attributes; when
// they cannot be read, the rule is skipped.
bool CSearchWalk::KeepsDate(const ListedRecording& recording) const {
    if (m_dateNeverHolds)
        return false;
    FILETIME time = recording.created;
    if (!recording.timeListed) {
        WIN32_FILE_ATTRIBUTE_DATA attributes;
        if (!GetFileAttributesExA(recording.path.c_str(), GetFileExInfoStandard, &attributes))
            return true;
        time = attributes.ftCreationTime;
    }
    const ULONGLONG created = FileTimeTicks(time);
    return created >= m_notBefore && created <= m_notAfter;
}

// The rules in their order, each only while the earlier ones hold. The header
// is read at most once: the length and Caller-ID rules read it into the entry,
// and a kept entry keeps what they read. Null when a rule fails.
CScoredFileListEntry* CSearchWalk::Judge(const ListedRecording& recording, CRecordingReads& reads) {
    if (m_byName) {
        const size_t separator = recording.path.find_last_of("\\/");
        const char* name =
            recording.path.c_str() + (separator == std::string::npos ? 0 : separator + 1);
        const char* dot = strrchr(name, '.');
        if (!MatchesUpperCased(m_nameMask, name, dot ? dot - name : strlen(name)))
            return nullptr;
    }
    if (m_byDate && !KeepsDate(recording))
        return nullptr;
    CScoredFileListEntry* entry = new CScoredFileListEntry;
    entry->SetPath(recording.path.c_str());
    bool keep = entry->GetPath()[0] != '\0'; // a path too long to keep names no file
    bool headerRead = false;
    if (keep && m_byLength) {
        reads.LoadHeader(*entry);
        headerRead = true;
        keep = entry->GetDuration() / 60 > m_minMinutes;
    }
    if (keep && m_byCallerId) {
        if (!headerRead) {
            reads.LoadHeader(*entry);
            headerRead = true;
        }
        const char* callerId = entry->GetCallerId();
        keep = MatchesUpperCased(m_callerIdMask, callerId, strlen(callerId));
    }
    if (!keep) {
        delete entry;
        return nullptr;
    }
    if (!headerRead)
        reads.LoadHeader(*entry);
    reads.LoadScores(*entry);
    return entry;
}
