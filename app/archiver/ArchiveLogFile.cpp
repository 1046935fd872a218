// ArchiveLogFile.cpp: the file of CArchiveLogger: reading it, merging what
// other programs wrote to it, and writing it, over the shared-file path
// (SharedFile.h) under the lock that all the programs on the file take.
#include "ArchiveLogger.h"

#include "ArchiveFileListEntry.h"
#include "ArchiveFolderMark.h"
#include "ArchiveTypes.h"

#include "Common/MarkupText.h"
#include "Common/OXParser.h"
#include "Common/TraceLog.h"
#include "Common/XmlStoreFile.h"
#include "framework/Sync.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

const char kLineEnd[] = "\r\n";
const char kRootName[] = "Root";
// A folder of a folder archive whose job was deleted. Older readers take an
// element without an "id" for a root and find no job in it.
const char kFormerArchive[] = "former_archive";
const char kFolderId[] = "folder_id";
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

void AddFormer(std::vector<SFileIdentity>& former, const SFileIdentity& identity) {
    if (std::find(former.begin(), former.end(), identity) == former.end())
        former.push_back(identity);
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

SSharedOutcome CArchiveLogger::Load(bool clear) {
    CExclusiveGuard loading(&m_saveLock);
    SFileContent content;
    const SSharedOutcome outcome = ReadLog(content);
    if (outcome.read == ESharedRead::Read) {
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
        WriteIdentified(content);
    } else if (outcome.read == ESharedRead::Nothing) {
        if (clear)
            KeepSynced();
        m_loaded = true;
    }
    return outcome;
}

SSharedOutcome CArchiveLogger::Refresh() {
    CExclusiveGuard refreshing(&m_saveLock);
    SFileContent content;
    const SSharedOutcome outcome = ReadLog(content);
    if (outcome.read == ESharedRead::Read) {
        SyncedJobs synced;
        for (const auto& job : content.jobs)
            AddSynced(*job, synced);
        MergeFile(content);
        m_synced.swap(synced);
        m_loaded = true;
        WriteIdentified(content);
    } else if (outcome.read == ESharedRead::Nothing) {
        // Nobody changed what this program last read or wrote.
        m_loaded = true;
    }
    return outcome;
}

// What cannot be read at all changes nothing; what could be read of a
// damaged file goes in, deleting nothing.
SSharedOutcome CArchiveLogger::ReadLog(SFileContent& content) {
    const SSharedOutcome outcome =
        CSharedFile::Load(CString(GetFilePath()), *this, content, m_lockWaitMs);
    if (outcome.read == ESharedRead::Damaged)
        TakeDamaged(content, outcome);
    return outcome;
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

void CArchiveLogger::WriteIdentified(const SFileContent& content) {
    // Only the file keeps an identity beyond this program's end: the folder
    // may be renamed before any save. A write that fails now is tried by the
    // next save.
    if (content.identified)
        SaveLocked();
}

void CArchiveLogger::TakeDamaged(SFileContent& salvaged, const SSharedOutcome& outcome) {
    // What the damage hid may have been deleted or not: nothing of either
    // side is taken for deleted.
    m_synced.clear();
    if (salvaged.salvaged)
        MergeFile(salvaged);
    // Readable again at once, for this program and the others; a write that
    // fails now is tried by the next save.
    if (!outcome.setAside.IsEmpty())
        SaveLocked();
}

// Another program's file (another root) holds no job of the log's.
ESharedRead CArchiveLogger::Parse(const std::string&, COXParser& parsed, SFileContent& content) {
    if (!HasRoot(parsed, kRootName))
        return ESharedRead::Damaged;
    ReadDocument(parsed, content);
    content.identified = IdentifyFolders(content.jobs);
    return ESharedRead::Read;
}

bool CArchiveLogger::Salvage(const std::string& bytes, SFileContent& content) {
    // A well-formed file of another root is no log cut short: its elements
    // are no jobs.
    COXParser probe;
    if (ClassifyXml(bytes, probe) == ESharedRead::Read)
        return false;
    KWTRACE_ERROR(("The archive log %s is damaged; its jobs are read as far as they can be.",
                   static_cast<const char*>(GetFilePath())));
    content = SFileContent();
    SalvageJobs(bytes, content);
    content.identified = IdentifyFolders(content.jobs);
    MendLostLetters(content.jobs);
    content.salvaged = true;
    return !content.jobs.empty() || !content.former.empty();
}

// The file stands for what this program last read or wrote: nothing to merge.
void CArchiveLogger::Unread(SFileContent& content) {
    content = SFileContent();
    content.unread = true;
}

bool CArchiveLogger::Merge(SFileContent& content, std::string& text) {
    if (content.salvaged)
        m_synced.clear();
    if (!content.unread)
        MergeFile(content);
    m_written.clear();
    // An emptied log is written too: the jobs the user removed must not come
    // back.
    text = Serialize(m_written);
    return true;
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

void CArchiveLogger::ReadDocument(COXParser& parser, SFileContent& content) {
    ReadJobs(FirstChildElement(parser.GetRoot()), 0, content);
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
    std::string out = std::string("<") + kRootName + ">" + kLineEnd;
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
    out += std::string("</") + kRootName + ">" + kLineEnd;
    return out;
}

SSharedOutcome CArchiveLogger::Save() {
    CExclusiveGuard saving(&m_saveLock);
    return SaveLocked();
}

SSharedOutcome CArchiveLogger::SaveLocked() {
    SFileContent content;
    const SSharedOutcome outcome =
        CSharedFile::Save(CString(GetFilePath()), *this, content, m_lockWaitMs);
    if (outcome.saved)
        m_synced.swap(m_written);
    m_written.clear();
    return outcome;
}
