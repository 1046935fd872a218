// JobArchListEntry.cpp: CJobArchListEntry.
#include "JobArchListEntry.h"

#include "ArchiveLogger.h"
#include "ArchiveTypes.h"

#include "framework/FileTimes.h"

namespace {

// The time as the user reads it: local short date, a blank, the time without
// seconds. Empty when the time cannot be shown.
CKWString LocalDateTimeText(LONG time) {
    // The log's seconds become a FILETIME so that the Win32 calls below can convert them to UTC
    // and then to local calendar fields.
    const FILETIME fileTime = FileTimeFromSeconds(time);
    SYSTEMTIME utc, local;
    // The zone's rule for that date, not today's offset: a job made in summer
    // reads in summer time in winter too.
    if (!::FileTimeToSystemTime(&fileTime, &utc) ||
        !::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        return CKWString();
    char date[128] = "";
    char clock[128] = "";
    if (!::GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &local, nullptr, date, sizeof date))
        date[0] = '\0';
    if (!::GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &local, nullptr, clock,
                          sizeof clock))
        clock[0] = '\0';
    // Either part is empty when its format call fails, and the blank still joins them: a failed
    // date gives a text that starts with the blank, then the clock.
    CKWString text(date);
    text += " ";
    text += clock;
    return text;
}

} // namespace

// CopyFrom deep-copies each file entry, because the owning unique_ptr members cannot be copied
// member by member.
CJobArchListEntry::CJobArchListEntry(const CJobArchListEntry& other) {
    CopyFrom(other);
}

// Assigning an entry to itself copies nothing.
CJobArchListEntry& CJobArchListEntry::operator=(const CJobArchListEntry& other) {
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CJobArchListEntry::~CJobArchListEntry() {
    ClearFiles();
}

void CJobArchListEntry::CopyFrom(const CJobArchListEntry& other) {
    m_time = other.m_time;
    m_totalDuration = other.m_totalDuration;
    m_archiveType = other.m_archiveType;
    m_structureType = other.m_structureType;
    m_mediaProcessing = other.m_mediaProcessing;
    m_callCount = other.m_callCount;
    m_threshold = other.m_threshold;
    m_cancelJob = other.m_cancelJob;
    m_state = other.m_state;
    m_selectionType = other.m_selectionType;
    m_target = other.m_target;
    m_userName = other.m_userName;
    m_dateTime = other.m_dateTime;
    m_comment = other.m_comment;
    m_folderIdentity = other.m_folderIdentity;
    m_hasFolderIdentity = other.m_hasFolderIdentity;
    // Build the copies first: other may hold entries of this very list.
    std::vector<std::unique_ptr<CKWFileListEntry>> files;
    files.reserve(other.m_files.size());
    for (const auto& file : other.m_files)
        files.push_back(std::make_unique<CKWFileListEntry>(*file));
    // The swap installs the new copies. The old entries are freed only when files leaves scope,
    // after every copy already exists.
    m_files.swap(files);
    // Copied whole, so each copy state stays at the same index as its file.
    m_copies = other.m_copies;
    m_skipped = other.m_skipped;
    m_startTime = other.m_startTime;
    m_endTime = other.m_endTime;
    m_originalsProcessed = other.m_originalsProcessed;
    m_replaceTarget = other.m_replaceTarget;
    m_archivePath = other.m_archivePath;
}

void CJobArchListEntry::SetTime(LONG time) {
    m_time = time;
    // The shown text always follows the numeric time. A time that cannot be shown leaves the text
    // empty.
    SetDateTimeText(LocalDateTimeText(time));
}

void CJobArchListEntry::SetDateTimeText(const char* text) {
    // Longer texts are cut to kMaxDateTime characters. The other setters below cut to their own
    // limits in the same way.
    m_dateTime = CKWString(text).Left(kMaxDateTime);
}

void CJobArchListEntry::AddFile(const CKWFileListEntry& entry) {
    m_files.push_back(std::make_unique<CKWFileListEntry>(entry));
    // Each file gets a default copy state at the same index, so that m_copies and m_files keep one
    // slot per file. The overload below then overwrites that slot.
    m_copies.emplace_back();
    m_totalDuration += entry.GetDuration();
}

void CJobArchListEntry::AddFile(const CArchiveFileListEntry& entry) {
    AddFile(static_cast<const CKWFileListEntry&>(entry));
    // back() is the slot the call above just appended for this entry.
    m_copies.back() = entry.GetCopyState();
}

int CJobArchListEntry::FindFile(const char* path) const {
    for (size_t i = 0; i < m_files.size(); ++i) {
        // A null path is compared as "", so it matches only an entry whose path is empty.
        if (::lstrcmpiA(m_files[i]->GetPath(), path ? path : "") == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int CJobArchListEntry::FindCall(const CKWFileListEntry& entry) const {
    // A recording without a start time is no call of the log: every such
    // recording would otherwise match every other.
    const int32_t callId = entry.GetStartTime();
    // A start time of zero marks no call, so it never matches.
    if (callId == 0)
        return -1;
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (m_files[i]->GetStartTime() == callId)
            return static_cast<int>(i);
    }
    return -1;
}

void CJobArchListEntry::ClearFiles() {
    m_files.clear();
    m_copies.clear();
}

void CJobArchListEntry::SetFilePath(int index, const char* path) {
    // An index out of range changes nothing and reports nothing.
    if (index >= 0 && index < GetFileCount())
        m_files[static_cast<size_t>(index)]->SetPath(path);
}

const CKWFileListEntry* CJobArchListEntry::GetFile(int index) const {
    if (index < 0 || index >= GetFileCount())
        return nullptr;
    return m_files[static_cast<size_t>(index)].get();
}

SCopyState CJobArchListEntry::GetCopyState(int index) const {
    if (index < 0 || index >= GetFileCount())
        return SCopyState();
    return m_copies[static_cast<size_t>(index)];
}

std::vector<CKWString> CJobArchListEntry::GetReportLines() const {
    // The same m_dateTime fills both the issued line and the created line.
    std::vector<CKWString> lines = {
        "Archiver Report",
        CKWString("Issued: ") + m_dateTime,
        "-------------------------",
        CKWString("Archive Job: ") + GetArchiveTypeName(m_archiveType),
        CKWString("Archive File: ") + m_target,
        CKWString("Created By: ") + m_userName,
        CKWString("Created Date: ") + m_dateTime,
        CKWString("Files count: ") + GetCallCountText(),
        CKWString("Structure Calls by: ") + CArchiveLogger::GetStructureTypeName(m_structureType),
        m_comment,
    };
    // This section appears only when some recording was skipped. With two skipped paths it adds
    // "Not archived: 2" and then two lines indented by three blanks.
    if (!m_skipped.empty()) {
        CKWString count;
        count.Format("Not archived: %d", static_cast<int>(m_skipped.size()));
        lines.push_back(count);
        for (const CKWString& path : m_skipped)
            lines.push_back(CKWString("   ") + path);
    }
    return lines;
}

CKWString CJobArchListEntry::GetCallCountText() const {
    CKWString text;
    // This is the stored call count, not the number of file entries held.
    text.Format("%d", m_callCount);
    return text;
}

void CJobArchListEntry::SetTarget(const char* target) {
    m_target = CKWString(target).Left(kMaxTarget);
}

void CJobArchListEntry::SetUserName(const char* name) {
    m_userName = CKWString(name).Left(kMaxUserName);
}

void CJobArchListEntry::SetComment(const char* comment) {
    m_comment = CKWString(comment).Left(kMaxComment);
}

bool CJobArchListEntry::GetFolderIdentity(SFileIdentity& identity) const {
    // identity is left as the caller passed it when none is known.
    if (m_hasFolderIdentity)
        identity = m_folderIdentity;
    return m_hasFolderIdentity;
}

void CJobArchListEntry::SetFolderIdentity(const SFileIdentity& identity) {
    m_folderIdentity = identity;
    // Nothing in this class clears the flag again, except copying from an entry without an
    // identity.
    m_hasFolderIdentity = true;
}
