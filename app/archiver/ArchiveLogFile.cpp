// ArchiveLogFile.cpp: the file of CArchiveLogger: reading it, merging what
// other programs wrote to it, and writing it, under the lock that all the
// programs on the file take.
#include "ArchiveLogger.h"

#include "ArchiveFileListEntry.h"
#include "ArchiveTypes.h"
#include "CrossProcessLock.h"
#include "SystemMessage.h"

#include "Common/MarkupText.h"
#include "Common/OXParser.h"
#include "Common/SetAsideFile.h"
#include "Common/TraceLog.h"
#include "Common/WidePath.h"
#include "Common/XmlStoreFile.h"
#include "framework/Sync.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

const char kLineEnd[] = "\r\n";
const char kLockSuffix[] = ".lock";
// A folder of a folder archive whose job was deleted. Older readers take an
// element without an "id" for a root and find no job in it.
const char kFormerArchive[] = "former_archive";
const char kFolderId[] = "folder_id";
// An editor's mark of UTF-8 before the text.
const char kUtf8Mark[] = "\xEF\xBB\xBF";
// Deeper than any log the program writes; bounds the search of a hand-edited file.
const int kMaxNesting = 16;

const COXParserElement* AsElement(const COXParserObject* object) {
    return object && object->GetType() == COXParserObject::TYPE_ELEMENT
               ? static_cast<const COXParserElement*>(object)
               : nullptr;
}

const COXParserElement* FirstChildElement(const COXParserElement* parent) {
    for (int i = 0; parent && i < parent->GetObjectCount(); ++i) {
        if (const COXParserElement* element = AsElement(parent->GetObject(i)))
            return element;
    }
    return nullptr;
}

// All the element's own text and CDATA pieces.
std::string OwnText(const COXParserElement* element) {
    std::string text;
    for (int i = 0; i < element->GetObjectCount(); ++i) {
        const COXParserObject* piece = element->GetObject(i);
        if (piece->GetType() == COXParserObject::TYPE_TEXT ||
            piece->GetType() == COXParserObject::TYPE_CDATA)
            text += piece->GetText();
    }
    return text;
}

std::string FolderIdText(const SFileIdentity& identity) {
    return XmlStoreFile::Format("%llx:%llx", static_cast<unsigned long long>(identity.volume),
                                static_cast<unsigned long long>(identity.index));
}

// The identity in the element's "folder_id" child; false when it has none.
bool ReadFolderId(const COXParserElement* element, SFileIdentity& identity) {
    std::string text;
    if (!XmlStoreFile::ChildText(element, kFolderId, text))
        return false;
    char* end = nullptr;
    identity.volume = strtoull(text.c_str(), &end, 16);
    if (end == text.c_str() || *end != ':')
        return false;
    const char* index = end + 1;
    identity.index = strtoull(index, &end, 16);
    return end != index;
}

// The state of a folder archive's copy, in the attributes of its "file"
// element, which older readers pass over.
std::string CopyStateAttributes(const SCopyState& state) {
    if (!state.known)
        return std::string();
    const ULONGLONG written = static_cast<ULONGLONG>(state.writeTime.dwHighDateTime) << 32 |
                              state.writeTime.dwLowDateTime;
    return XmlStoreFile::Format(" size=\"%llu\" written=\"%llu\"",
                                static_cast<unsigned long long>(state.size),
                                static_cast<unsigned long long>(written));
}

bool ReadNumber(const COXParserElement* element, const char* name, ULONGLONG& number) {
    const COXAttribute* attribute = element->FindAttribute(name, 0);
    if (!attribute)
        return false;
    const char* text = attribute->GetValueText();
    char* end = nullptr;
    number = strtoull(text, &end, 10);
    return end != text && *end == '\0';
}

SCopyState ReadCopyState(const COXParserElement* file) {
    SCopyState state;
    ULONGLONG written = 0;
    state.known = ReadNumber(file, "size", state.size) && ReadNumber(file, "written", written);
    state.writeTime.dwLowDateTime = static_cast<DWORD>(written);
    state.writeTime.dwHighDateTime = static_cast<DWORD>(written >> 32);
    return state;
}

void AddFormer(std::vector<SFileIdentity>& former, const SFileIdentity& identity) {
    if (std::find(former.begin(), former.end(), identity) == former.end())
        former.push_back(identity);
}

// What a parsed file holds at its top: an element, or else text that is no
// markup, or else nothing but blanks, declarations and comments.
enum class EHeld { kElement, kText, kNothing };

EHeld WhatIsHeld(const COXParserElement* document) {
    EHeld held = EHeld::kNothing;
    for (int i = 0; i < document->GetObjectCount(); ++i) {
        const COXParserObject* object = document->GetObject(i);
        if (object->GetType() == COXParserObject::TYPE_ELEMENT)
            return EHeld::kElement;
        if ((object->GetType() == COXParserObject::TYPE_TEXT ||
             object->GetType() == COXParserObject::TYPE_CDATA) &&
            *object->GetText())
            held = EHeld::kText;
    }
    return held;
}

// Turns a file that an editor saved again in UTF-16, with a byte-order mark
// or without, into the program's code page; false, leaving it as it was, for
// any other. Without a mark, markup of ASCII names has a NUL in every other
// byte, and text of the code page none, or a few where it went bad.
bool FromUtf16(std::string& text) {
    const auto byte = [&text](size_t at) { return static_cast<unsigned char>(text[at]); };
    size_t start = 0;
    bool little = true;
    if (text.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) {
        start = 2;
    } else if (text.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF) {
        start = 2;
        little = false;
    } else {
        size_t evenZeros = 0, oddZeros = 0;
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\0')
                ++(i % 2 == 0 ? evenZeros : oddZeros);
        const size_t pairs = text.size() / 2;
        if (pairs == 0)
            return false;
        if (oddZeros * 2 > pairs && evenZeros * 4 < oddZeros)
            little = true;
        else if (evenZeros * 2 > pairs && oddZeros * 4 < evenZeros)
            little = false;
        else
            return false;
    }
    std::u16string wide;
    for (size_t i = start; i + 1 < text.size(); i += 2)
        wide.push_back(static_cast<char16_t>(little ? byte(i) | byte(i + 1) << 8
                                                    : byte(i) << 8 | byte(i + 1)));
    text = BytesFromWide(wide, CP_ACP);
    return true;
}

bool IsFolder(const char* path) {
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// How many of the jobs of one key the merged log keeps, of those this program
// holds (ours), the file holds (theirs) and the file held when this program
// last synced (synced).
size_t KeptCount(size_t synced, size_t ours, size_t theirs) {
    if (synced == 0)
        return std::max(ours, theirs); // new here, new there, or the same new job
    // Each side added or removed its difference from the synced count.
    return ours + theirs > synced ? ours + theirs - synced : 0;
}

} // namespace

CKWString CArchiveLogger::LockPath() const {
    return GetFilePath() + kLockSuffix;
}

bool CArchiveLogger::Load(bool clear) {
    CExclusiveGuard loading(&m_saveLock);
    const CKWString path = GetFilePath();
    CCrossProcessLock lock;
    SFileContent content;
    switch (ReadLocked(path, lock, content)) {
    case EFileRead::kWhole:
        break;
    case EFileRead::kNothing:
        if (clear)
            KeepSynced();
        m_loaded = true;
        return true;
    default:
        // What could be read of a damaged file is merged in, nothing of the
        // log taken out; what cannot be read at all changes nothing.
        return false;
    }
    if (clear)
        Clear();
    m_synced.clear();
    for (const auto& job : content.jobs)
        AddSynced(*job, m_synced);
    {
        CKWSemaphoreGuard guard(m_lock.get(), __FILE__, __LINE__);
        CExclusiveGuard jobsGuard(&m_jobsLock);
        for (auto& job : content.jobs)
            Append(std::move(job));
        for (const SFileIdentity& folder : content.former)
            AddFormer(m_former, folder);
    }
    m_loaded = true;
    WriteIdentified(path, lock, content);
    return true;
}

bool CArchiveLogger::Refresh() {
    CExclusiveGuard refreshing(&m_saveLock);
    const CKWString path = GetFilePath();
    CCrossProcessLock lock;
    SFileContent content;
    const EFileRead read = ReadLocked(path, lock, content);
    if (read == EFileRead::kNothing) {
        // Nobody changed what this program last read or wrote.
        m_loaded = true;
        return true;
    }
    if (read != EFileRead::kWhole)
        return false;
    SyncedJobs synced;
    for (const auto& job : content.jobs)
        AddSynced(*job, synced);
    MergeFile(content);
    m_synced.swap(synced);
    m_loaded = true;
    WriteIdentified(path, lock, content);
    return true;
}

void CArchiveLogger::KeepSynced() {
    CKWSemaphoreGuard guard(m_lock.get(), __FILE__, __LINE__);
    CExclusiveGuard jobsGuard(&m_jobsLock);
    SyncedJobs left = m_synced;
    JobList kept;
    for (auto& job : m_jobs) {
        const auto synced = left.find(JobKey(*job));
        if (synced == left.end()) {
            m_retired.push_back(std::move(job));
            continue;
        }
        job->SetComment(synced->second);
        left.erase(synced);
        kept.push_back(std::move(job));
    }
    m_jobs.swap(kept);
    m_cursor = std::min(m_cursor, m_jobs.size());
    RebuildIndex();
}

void CArchiveLogger::WriteIdentified(const CKWString& path, const CCrossProcessLock& lock,
                                     const SFileContent& content) {
    // Only the file keeps an identity beyond this program's end: the folder
    // may be renamed before any save.
    if (!content.identified || !lock.IsHeld())
        return;
    CKWString reason;
    WriteLog(path, reason);
}

CArchiveLogger::EFileRead CArchiveLogger::ReadLocked(const CKWString& path, CCrossProcessLock& lock,
                                                     SFileContent& content) {
    // Read under the lock: a program replacing the file holds it. Without
    // the lock after the wait the file is read all the same.
    if (!lock.Acquire(LockPath(), m_lockWaitMs))
        KWTRACE_ERROR(("The archive log's lock %s is not to be had, error %u; read without it.",
                       static_cast<const char*>(LockPath()),
                       static_cast<unsigned>(lock.GetError())));
    const EFileRead read = ReadFile(path, content);
    if (read == EFileRead::kUnreadable) {
        KWTRACE_ERROR(("The archive log %s cannot be read.", static_cast<const char*>(path)));
    } else if (read == EFileRead::kDamaged) {
        // Readable again at once, for this program and the others.
        SetAsideDamaged(path, content);
        CKWString reason;
        WriteLog(path, reason);
    }
    return read;
}

CArchiveLogger::EFileRead CArchiveLogger::ReadFile(const CKWString& path, SFileContent& content) {
    if (!HoldsSomething(CString(path)))
        return EFileRead::kNothing;
    COXParser parser;
    DWORD size = 0;
    char* buffer = parser.LoadFileBuffer(path, &size);
    if (!buffer)
        return EFileRead::kUnreadable;
    std::string text(buffer, size);
    GlobalFree(buffer);
    const bool wide = FromUtf16(text);
    if (text.compare(0, sizeof kUtf8Mark - 1, kUtf8Mark) == 0)
        text.erase(0, sizeof kUtf8Mark - 1);
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        return EFileRead::kNothing;
    // The parser reads a text up to its first NUL, a byte no log holds.
    if (text.find('\0') == std::string::npos && parser.Parse(text.c_str())) {
        const EHeld held = WhatIsHeld(parser.GetRoot());
        if (held == EHeld::kNothing)
            return EFileRead::kNothing;
        if (held == EHeld::kElement) {
            ReadJobs(FirstChildElement(parser.GetRoot()), 0, content);
            content.identified = IdentifyFolders(content.jobs);
            // An editor's UTF-16 is no log of the program's: the user's file
            // is kept aside, though every job of it is read.
            return wide ? EFileRead::kDamaged : EFileRead::kWhole;
        }
    }
    KWTRACE_ERROR(("The archive log %s does not parse; its jobs are read one by one.",
                   static_cast<const char*>(path)));
    SalvageJobs(text, content.jobs);
    content.identified = IdentifyFolders(content.jobs);
    return EFileRead::kDamaged;
}

bool CArchiveLogger::IdentifyFolders(JobList& jobs) {
    // Jobs of one schedule write one folder: it is looked up once.
    std::map<std::string, std::pair<bool, SFileIdentity>> known;
    bool identified = false;
    for (auto& job : jobs) {
        SFileIdentity identity;
        if (IsOneFileArchive(job->GetArchiveType()) || job->GetFolderIdentity(identity))
            continue;
        const std::string target = job->GetTarget();
        auto found = known.find(target);
        if (found == known.end())
            found = known
                        .emplace(target, std::make_pair(IdentityOfPath(target.c_str(), &identity),
                                                        identity))
                        .first;
        if (found->second.first) {
            job->SetFolderIdentity(found->second.second);
            identified = true;
        }
    }
    return identified;
}

void CArchiveLogger::ReadJobs(const COXParserElement* root, int depth, SFileContent& content) {
    for (int i = 0; root && i < root->GetObjectCount(); ++i) {
        const COXParserElement* child = AsElement(root->GetObject(i));
        if (!child)
            continue;
        SFileIdentity former;
        if (child->FindAttribute("id", 0)) {
            if (auto job = ReadJob(child))
                content.jobs.push_back(std::move(job));
        } else if (lstrcmpiA(child->GetName(), kFormerArchive) == 0) {
            if (ReadFolderId(child, former))
                AddFormer(content.former, former);
        } else if (depth < kMaxNesting) {
            ReadJobs(FirstChildElement(child), depth + 1, content);
        }
    }
}

std::unique_ptr<CJobArchListEntry> CArchiveLogger::ReadJob(const COXParserElement* element) {
    const LONG id = XmlStoreFile::ToInteger(element->FindAttribute("id", 0)->GetValueText());
    if (id == 0)
        return nullptr;
    std::unique_ptr<CJobArchListEntry> job(new CJobArchListEntry);
    job->SetTime(id);
    std::string text;
    if (XmlStoreFile::ChildText(element, "target", text))
        job->SetTarget(text.c_str());
    if (XmlStoreFile::ChildText(element, "archiver", text))
        job->SetArchiveType(ParseArchiverName(text.c_str()));
    if (XmlStoreFile::ChildText(element, "callcount", text))
        job->SetCallCount(XmlStoreFile::ToInteger(text));
    if (XmlStoreFile::ChildText(element, "comment", text))
        job->SetComment(text.c_str());
    SFileIdentity folder;
    if (ReadFolderId(element, folder))
        job->SetFolderIdentity(folder);
    const COXParserElement* calls = XmlStoreFile::FindChild(element, "calls");
    LONG callId = 0;
    for (int i = 0; calls && i < calls->GetObjectCount(); ++i) {
        const COXParserElement* child = AsElement(calls->GetObject(i));
        if (!child)
            continue;
        if (strcmp(child->GetName(), "call_id") == 0) {
            callId = XmlStoreFile::ToInteger(OwnText(child));
        } else if (strcmp(child->GetName(), "file") == 0) {
            CArchiveFileListEntry file;
            file.SetPath(OwnText(child).c_str());
            file.m_startTime = callId;
            file.SetCopyState(ReadCopyState(child));
            job->AddFile(file);
        }
    }
    const COXParserElement* skipped = XmlStoreFile::FindChild(element, "skipped");
    for (int i = 0; skipped && i < skipped->GetObjectCount(); ++i) {
        const COXParserElement* child = AsElement(skipped->GetObject(i));
        if (child && strcmp(child->GetName(), "file") == 0)
            job->AddSkippedFile(OwnText(child).c_str());
    }
    return job;
}

std::string CArchiveLogger::JobKey(const CJobArchListEntry& job) {
    // The calls go in as a hash: a key stays short however many a job holds.
    unsigned long long hash = 14695981039346656037ULL;
    auto mix = [&hash](const void* bytes, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            hash ^= static_cast<const unsigned char*>(bytes)[i];
            hash *= 1099511628211ULL;
        }
    };
    for (int i = 0; i < job.GetFileCount(); ++i) {
        const CKWFileListEntry* file = job.GetFile(i);
        const LONG callId = file->GetStartTime();
        mix(&callId, sizeof callId);
        mix(file->GetPath(), strlen(file->GetPath()) + 1);
    }
    return XmlStoreFile::Format("%d|%d|%d|%llx|", static_cast<int>(job.GetTime()),
                                job.GetArchiveType(), job.GetFileCount(), hash) +
           job.GetTarget();
}

void CArchiveLogger::AddSynced(const CJobArchListEntry& job, SyncedJobs& synced) {
    synced.emplace(JobKey(job), CKWString(job.GetComment()));
}

void CArchiveLogger::MergeFile(SFileContent& content) {
    JobList& file = content.jobs;
    CKWSemaphoreGuard guard(m_lock.get(), __FILE__, __LINE__);
    CExclusiveGuard jobsGuard(&m_jobsLock);
    for (const SFileIdentity& folder : content.former)
        AddFormer(m_former, folder);
    std::map<std::string, std::vector<size_t>> ours, theirs;
    for (size_t i = 0; i < m_jobs.size(); ++i)
        ours[JobKey(*m_jobs[i])].push_back(i);
    for (size_t i = 0; i < file.size(); ++i)
        theirs[JobKey(*file[i])].push_back(i);
    std::set<std::string> keys;
    for (const auto& entry : ours)
        keys.insert(entry.first);
    for (const auto& entry : theirs)
        keys.insert(entry.first);

    std::vector<bool> dropped(m_jobs.size(), false);
    std::vector<bool> taken(file.size(), false);
    for (const std::string& key : keys) {
        const std::vector<size_t>& mine = ours[key];
        const std::vector<size_t>& others = theirs[key];
        const auto synced = m_synced.equal_range(key);
        const size_t kept =
            KeptCount(static_cast<size_t>(std::distance(synced.first, synced.second)), mine.size(),
                      others.size());
        // Ours beyond those kept were deleted in another program; theirs
        // beyond ours were made there.
        for (size_t i = kept; i < mine.size(); ++i)
            dropped[mine[i]] = true;
        for (size_t i = 0; i + mine.size() < kept && i < others.size(); ++i)
            taken[others[i]] = true;
        // A folder's identity that another program noted (its folder was there
        // when that program read the job) is kept, whatever became of the folder.
        for (size_t i = 0; i < mine.size() && i < others.size(); ++i) {
            SFileIdentity folder;
            if (!m_jobs[mine[i]]->GetFolderIdentity(folder) &&
                file[others[i]]->GetFolderIdentity(folder))
                m_jobs[mine[i]]->SetFolderIdentity(folder);
        }
        // A comment edited only in another program takes that program's text.
        if (synced.first == synced.second)
            continue;
        const CKWString& before = synced.first->second;
        for (size_t i = 0; i < mine.size() && i < others.size() && i < kept; ++i) {
            CJobArchListEntry& job = *m_jobs[mine[i]];
            if (strcmp(job.GetComment(), before) == 0)
                job.SetComment(file[others[i]]->GetComment());
        }
    }

    JobList merged;
    for (size_t i = 0; i < m_jobs.size(); ++i) {
        if (dropped[i])
            m_retired.push_back(std::move(m_jobs[i]));
        else
            merged.push_back(std::move(m_jobs[i]));
    }
    for (size_t i = 0; i < file.size(); ++i)
        if (taken[i])
            merged.push_back(std::move(file[i]));
    m_jobs.swap(merged);
    m_cursor = std::min(m_cursor, m_jobs.size());
    RebuildIndex();
}

std::string CArchiveLogger::Serialize(SyncedJobs& written) const {
    std::string out = std::string("<Root>") + kLineEnd;
    CSharedGuard guard(&m_jobsLock);
    for (const auto& job : m_jobs) {
        AddSynced(*job, written);
        // The id stays unquoted: older readers take it as an integer attribute.
        out +=
            XmlStoreFile::Format("   <entry id = %d>", static_cast<int>(job->GetTime())) + kLineEnd;
        out += "      <target>" + EscapeMarkup(job->GetTarget(), EMarkupQuotes::Escaped) +
               "</target>" + kLineEnd;
        SFileIdentity folder;
        if (!IsOneFileArchive(job->GetArchiveType()) && job->GetFolderIdentity(folder))
            out += std::string("      <") + kFolderId + ">" + FolderIdText(folder) + "</" +
                   kFolderId + ">" + kLineEnd;
        out += "      <datetime>" + EscapeMarkup(job->GetDateTimeText(), EMarkupQuotes::Escaped) +
               "</datetime>" + kLineEnd;
        out += std::string("      <archiver>") + GetArchiverName(job->GetArchiveType()) +
               "</archiver>" + kLineEnd;
        out +=
            XmlStoreFile::Format("      <callcount>%d</callcount>", job->GetCallCount()) + kLineEnd;
        out += "      <comment>" + EscapeMarkup(job->GetComment(), EMarkupQuotes::Escaped) +
               "</comment>" + kLineEnd;
        out += std::string("      <calls>") + kLineEnd;
        const bool copies = !IsOneFileArchive(job->GetArchiveType());
        for (int i = 0; i < job->GetFileCount(); ++i) {
            const CKWFileListEntry* file = job->GetFile(i);
            out += XmlStoreFile::Format("         <call_id>%d</call_id>",
                                        static_cast<int>(file->GetStartTime())) +
                   kLineEnd;
            out += "         <file" +
                   CopyStateAttributes(copies ? job->GetCopyState(i) : SCopyState()) + ">" +
                   EscapeMarkup(file->GetPath(), EMarkupQuotes::Escaped) + "</file>" + kLineEnd;
        }
        out += std::string("      </calls>") + kLineEnd;
        // Only a job that left files out has the element, which older
        // readers pass over.
        if (!job->GetSkippedFiles().empty()) {
            out += std::string("      <skipped>") + kLineEnd;
            for (const CKWString& path : job->GetSkippedFiles())
                out += "         <file>" + EscapeMarkup(path, EMarkupQuotes::Escaped) + "</file>" +
                       kLineEnd;
            out += std::string("      </skipped>") + kLineEnd;
        }
        out += std::string("   </entry>") + kLineEnd;
    }
    for (const SFileIdentity& folder : m_former) {
        out += std::string("   <") + kFormerArchive + ">" + kLineEnd;
        out += std::string("      <") + kFolderId + ">" + FolderIdText(folder) + "</" + kFolderId +
               ">" + kLineEnd;
        out += std::string("   </") + kFormerArchive + ">" + kLineEnd;
    }
    out += std::string("</Root>") + kLineEnd;
    return out;
}

void CArchiveLogger::SetAsideDamaged(const CKWString& path, SFileContent& salvaged) {
    const int read = static_cast<int>(salvaged.jobs.size());
    CString backup;
    if (MoveAside(CString(path), backup))
        m_fileProblem.Format("The archive log %s was damaged and could not be read in full. It is "
                             "kept as %s; the %d archive job(s) read from it stay in the log.",
                             static_cast<const char*>(path), backup.GetString(), read);
    else
        m_fileProblem.Format("The archive log %s is damaged and could not be read in full, nor "
                             "set aside; the %d archive job(s) read from it stay in the log.",
                             static_cast<const char*>(path), read);
    KWTRACE_ERROR(("%s", static_cast<const char*>(m_fileProblem)));
    // What the damage hid may have been deleted or not: nothing of either
    // side is taken for deleted.
    m_synced.clear();
    MergeFile(salvaged);
}

bool CArchiveLogger::WriteLog(const CKWString& path, CKWString& reason) {
    SyncedJobs written;
    const std::string text = Serialize(written);
    // An emptied log is written too: the jobs the user removed must not come back.
    DWORD error = 0;
    if (XmlStoreFile::Replace(path, text, &error)) {
        m_synced.swap(written);
        return true;
    }
    reason = error != 0 ? SystemMessage(error)
                        : CKWString("the file there is read-only or cannot be read");
    KWTRACE_ERROR(("The archive log %s could not be written: %s", static_cast<const char*>(path),
                   static_cast<const char*>(reason)));
    return false;
}

bool CArchiveLogger::Save() {
    CExclusiveGuard saving(&m_saveLock);
    m_saveError.Empty();
    const CKWString path = GetFilePath();
    CKWString reason;
    CCrossProcessLock lock;
    if (!lock.Acquire(LockPath(), m_lockWaitMs)) {
        if (lock.GetError() == ERROR_SHARING_VIOLATION)
            reason.Format("another program has held its lock (%s) for more than %u seconds",
                          static_cast<const char*>(LockPath()),
                          static_cast<unsigned>(m_lockWaitMs / 1000));
        else
            reason.Format("its lock %s cannot be made (%s)", static_cast<const char*>(LockPath()),
                          static_cast<const char*>(SystemMessage(lock.GetError())));
    } else if (IsFolder(path)) {
        reason = "a folder stands at its path";
    } else {
        // What other programs wrote since this one last read or wrote the
        // file. One that cannot be read at all has nothing to merge, and the
        // replacement leaves it alone.
        SFileContent file;
        switch (ReadFile(path, file)) {
        case EFileRead::kWhole:
            MergeFile(file);
            break;
        case EFileRead::kNothing:
            // It stands for what this program last read or wrote.
            break;
        case EFileRead::kDamaged:
            SetAsideDamaged(path, file);
            break;
        case EFileRead::kUnreadable:
            break;
        }
        if (WriteLog(path, reason))
            return true;
    }
    m_saveError.Format("The archive log %s could not be saved: %s.", static_cast<const char*>(path),
                       static_cast<const char*>(reason));
    KWTRACE_ERROR(("%s", static_cast<const char*>(m_saveError)));
    return false;
}

CKWString CArchiveLogger::TakeFileProblem() {
    CExclusiveGuard guard(&m_saveLock);
    CKWString problem = m_fileProblem;
    m_fileProblem.Empty();
    return problem;
}

CKWString CArchiveLogger::GetSaveError() const {
    CExclusiveGuard guard(&m_saveLock);
    return m_saveError;
}
