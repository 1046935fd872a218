// ArchiveLogger.cpp: CArchiveLogger, the archive log and its file.
#include "ArchiveLogger.h"

#include "ArchiveFileListEntry.h"

#include "Common/KWSysUtils.h"
#include "Common/MarkupText.h"
#include "Common/OXParser.h"
#include "Common/SetAsideFile.h"
#include "Common/TraceLog.h"
#include "ArchiveLookup.h"
#include "ScoreFile.h"

#include <cstring>
#include <new>

CArchiveLogger* CArchiveLogger::s_instance = nullptr;

namespace {

const char kFileName[] = "archive.log";
const char kLineEnd[] = "\r\n";
// Deeper than any log the program writes; bounds the search of a hand-edited file.
const int kMaxNesting = 16;

SRWLOCK g_instanceLock = SRWLOCK_INIT;

class CSharedGuard {
public:
    explicit CSharedGuard(SRWLOCK* lock) : m_lock(lock) { AcquireSRWLockShared(m_lock); }
    ~CSharedGuard() { ReleaseSRWLockShared(m_lock); }
    CSharedGuard(const CSharedGuard&) = delete;
    CSharedGuard& operator=(const CSharedGuard&) = delete;

private:
    SRWLOCK* m_lock;
};

class CExclusiveGuard {
public:
    explicit CExclusiveGuard(SRWLOCK* lock) : m_lock(lock) { AcquireSRWLockExclusive(m_lock); }
    ~CExclusiveGuard() { ReleaseSRWLockExclusive(m_lock); }
    CExclusiveGuard(const CExclusiveGuard&) = delete;
    CExclusiveGuard& operator=(const CExclusiveGuard&) = delete;

private:
    SRWLOCK* m_lock;
};

// Paths are compared as the file system does, without regard to case.
std::string FoldedPath(const char* path) {
    std::string folded(path ? path : "");
    if (!folded.empty())
        CharUpperBuffA(&folded[0], static_cast<DWORD>(folded.size()));
    return folded;
}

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

} // namespace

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

void CArchiveLogger::DeleteInstance() {
    CArchiveLogger* instance;
    {
        CExclusiveGuard guard(&g_instanceLock);
        instance = s_instance;
        s_instance = nullptr;
    }
    delete instance;
}

CArchiveLogger::CArchiveLogger()
    : m_lock(new (std::nothrow) CKWLoggedSemaphore("ARCH_LOG", false)) {
    if (!m_lock)
        KWTRACE_ERROR(("Failed to allocate memory for file list semaphore."));
}

CArchiveLogger::~CArchiveLogger() {
    Clear();
}

int CArchiveLogger::AddJob(const CJobArchListEntry& job) {
    std::unique_ptr<CJobArchListEntry> copy(new CJobArchListEntry(job));
    CKWSemaphoreGuard lock(m_lock.get(), __FILE__, __LINE__);
    CExclusiveGuard guard(&m_jobsLock);
    Append(std::move(copy));
    return static_cast<int>(m_jobs.size()) - 1;
}

void CArchiveLogger::Clear() {
    CKWSemaphoreGuard lock(m_lock.get(), __FILE__, __LINE__);
    CExclusiveGuard guard(&m_jobsLock);
    m_jobs.clear();
    m_cursor = 0;
    RebuildIndex();
}

int CArchiveLogger::FindFileJob(const char* path) const {
    const std::string key = FoldedPath(path);
    CSharedGuard guard(&m_jobsLock);
    auto found = m_jobOfPath.find(key);
    return found == m_jobOfPath.end() ? -1 : static_cast<int>(found->second);
}

int CArchiveLogger::FindJobIndexForFile(const CKWFileListEntry& entry) const {
    CSharedGuard guard(&m_jobsLock);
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

CJobArchListEntry* CArchiveLogger::NewestJobOfCall(LONG callId) const {
    // A recording without a start time has no call id: it matches no call.
    if (callId == 0)
        return nullptr;
    auto found = m_jobOfCall.find(callId);
    return found == m_jobOfCall.end() ? nullptr : m_jobs[found->second].get();
}

void CArchiveLogger::SetJobComment(int index, const char* comment) {
    CExclusiveGuard guard(&m_jobsLock);
    if (index >= 0 && static_cast<size_t>(index) < m_jobs.size())
        m_jobs[index]->SetComment(comment);
}

void CArchiveLogger::RemoveJob(CJobArchListEntry* job) {
    CExclusiveGuard guard(&m_jobsLock);
    for (size_t i = 0; i < m_jobs.size(); ++i) {
        if (m_jobs[i].get() != job)
            continue;
        m_jobs.erase(m_jobs.begin() + i);
        // An iteration in progress goes on with the job after the removed one.
        if (i < m_cursor)
            --m_cursor;
        RebuildIndex();
        return;
    }
}

CJobArchListEntry* CArchiveLogger::GetFirstJob() {
    CSharedGuard guard(&m_jobsLock);
    m_cursor = 0;
    if (m_jobs.empty())
        return nullptr;
    m_cursor = 1;
    return m_jobs[0].get();
}

CJobArchListEntry* CArchiveLogger::GetNextJob() {
    CSharedGuard guard(&m_jobsLock);
    if (m_cursor >= m_jobs.size())
        return nullptr;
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

void CArchiveLogger::Append(std::unique_ptr<CJobArchListEntry> job) {
    m_jobs.push_back(std::move(job));
    IndexJob(m_jobs.size() - 1);
}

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
    if (!m_path.IsEmpty())
        return m_path;
    return CKWSysUtils::GetInstance()->GetConfigurationFolder(true) + kFileName;
}

bool CArchiveLogger::Load(bool clear) {
    if (clear)
        Clear();
    const CKWString path = GetFilePath();
    // No file yet (or an empty one) is a log without jobs.
    if (!HoldsSomething(CString(path))) {
        m_loaded = true;
        return true;
    }
    COXParser parser;
    if (!parser.ParseFile(path)) {
        KWTRACE_ERROR(("The archive log %s cannot be read.", static_cast<const char*>(path)));
        return false;
    }
    ReadJobs(FirstChildElement(parser.GetRoot()), 0);
    m_loaded = true;
    return true;
}

void CArchiveLogger::ReadJobs(const COXParserElement* root, int depth) {
    for (int i = 0; root && i < root->GetObjectCount(); ++i) {
        const COXParserElement* child = AsElement(root->GetObject(i));
        if (!child)
            continue;
        if (child->FindAttribute("id", 0))
            ReadJob(child);
        else if (depth < kMaxNesting)
            ReadJobs(FirstChildElement(child), depth + 1);
    }
}

void CArchiveLogger::ReadJob(const COXParserElement* element) {
    const LONG id = ScoreFile::ToInteger(element->FindAttribute("id", 0)->GetValueText());
    if (id == 0)
        return;
    std::unique_ptr<CJobArchListEntry> job(new CJobArchListEntry);
    job->SetTime(id);
    std::string text;
    if (ScoreFile::ChildText(element, "target", text))
        job->SetTarget(text.c_str());
    if (ScoreFile::ChildText(element, "archiver", text))
        job->SetArchiveType(ParseArchiverName(text.c_str()));
    if (ScoreFile::ChildText(element, "callcount", text))
        job->SetCallCount(ScoreFile::ToInteger(text));
    if (ScoreFile::ChildText(element, "comment", text))
        job->SetComment(text.c_str());
    const COXParserElement* calls = ScoreFile::FindChild(element, "calls");
    LONG callId = 0;
    for (int i = 0; calls && i < calls->GetObjectCount(); ++i) {
        const COXParserElement* child = AsElement(calls->GetObject(i));
        if (!child)
            continue;
        if (strcmp(child->GetName(), "call_id") == 0) {
            callId = ScoreFile::ToInteger(OwnText(child));
        } else if (strcmp(child->GetName(), "file") == 0) {
            CArchiveFileListEntry file;
            file.SetPath(OwnText(child).c_str());
            file.m_startTime = callId;
            job->AddFile(file);
        }
    }
    const COXParserElement* skipped = ScoreFile::FindChild(element, "skipped");
    for (int i = 0; skipped && i < skipped->GetObjectCount(); ++i) {
        const COXParserElement* child = AsElement(skipped->GetObject(i));
        if (child && strcmp(child->GetName(), "file") == 0)
            job->AddSkippedFile(OwnText(child).c_str());
    }
    CKWSemaphoreGuard lock(m_lock.get(), __FILE__, __LINE__);
    CExclusiveGuard guard(&m_jobsLock);
    Append(std::move(job));
}

std::string CArchiveLogger::Serialize() const {
    std::string out = std::string("<Root>") + kLineEnd;
    CSharedGuard guard(&m_jobsLock);
    for (const auto& job : m_jobs) {
        // The id stays unquoted: older readers take it as an integer attribute.
        out += ScoreFile::Format("   <entry id = %d>", static_cast<int>(job->GetTime())) + kLineEnd;
        out += "      <target>" + EscapeMarkup(job->GetTarget(), EMarkupQuotes::Escaped) +
               "</target>" + kLineEnd;
        out += "      <datetime>" + EscapeMarkup(job->GetDateTimeText(), EMarkupQuotes::Escaped) +
               "</datetime>" + kLineEnd;
        out += std::string("      <archiver>") + GetArchiverName(job->GetArchiveType()) +
               "</archiver>" + kLineEnd;
        out += ScoreFile::Format("      <callcount>%d</callcount>", job->GetCallCount()) + kLineEnd;
        out += "      <comment>" + EscapeMarkup(job->GetComment(), EMarkupQuotes::Escaped) +
               "</comment>" + kLineEnd;
        out += std::string("      <calls>") + kLineEnd;
        for (int i = 0; i < job->GetFileCount(); ++i) {
            const CKWFileListEntry* file = job->GetFile(i);
            out += ScoreFile::Format("         <call_id>%d</call_id>",
                                     static_cast<int>(file->GetStartTime())) +
                   kLineEnd;
            out += "         <file>" + EscapeMarkup(file->GetPath(), EMarkupQuotes::Escaped) +
                   "</file>" + kLineEnd;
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
    out += std::string("</Root>") + kLineEnd;
    return out;
}

bool CArchiveLogger::Save() {
    CExclusiveGuard saving(&m_saveLock);
    // An emptied log is written too: the jobs the user removed must not come back.
    return ScoreFile::Replace(GetFilePath(), Serialize());
}
