// CallHistory.cpp: the play-history store and its file "history.reclist".
#include "CallHistory.h"

#include "ScoredFileListEntry.h"
#include "ZelDorvaneDoc.h"

#include "Common/KWSysUtils.h"
#include "Common/MarkupText.h"
#include "Common/OXParser.h"
#include "Common/Settings.h"
#include "Common/SharedFile.h"
#include "Common/TraceLog.h"

#include <cstring>
#include <map>
#include <new>
#include <string>
#include <utility>

namespace {

const char kFileName[] = "history.reclist";
const char kRootName[] = "root";
// The content as the user is told of it.
const char kWhat[] = "play history";
// The history's lines end in CR CR LF: the file has always been written from
// CR LF texts through a text-mode stream, and readers of old files expect it.
const char kLineEnd[] = "\r\r\n";

bool IsRegularFile(const char* path) {
    DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Every text below the element, in document order.
void CollectTexts(const COXParserElement* pElement, std::vector<CKWString>& texts) {
    for (int i = 0; i < pElement->GetObjectCount(); ++i) {
        const COXParserObject* pObject = pElement->GetObject(i);
        if (pObject->GetType() == COXParserObject::TYPE_ELEMENT)
            CollectTexts(static_cast<const COXParserElement*>(pObject), texts);
        else if (pObject->GetType() == COXParserObject::TYPE_TEXT)
            texts.push_back(pObject->GetText());
    }
}

// The paths of ours that before does not hold, one play for one play.
std::vector<CKWString> Added(const std::vector<CKWString>& ours,
                             const std::vector<CKWString>& before) {
    std::map<std::string, int> held;
    for (const CKWString& path : before)
        ++held[std::string(path)];
    std::vector<CKWString> added;
    for (const CKWString& path : ours) {
        int& count = held[std::string(path)];
        if (count > 0)
            --count;
        else
            added.push_back(path);
    }
    return added;
}

// The file's bytes for the recordings' paths (empty for none).
std::string FormatFile(const std::vector<CKWString>& paths) {
    if (paths.empty())
        return std::string();
    std::string text = std::string("<root>") + kLineEnd;
    for (const CKWString& path : paths)
        text += "   <rec>" + EscapeMarkup(path, EMarkupQuotes::Kept) + "</rec>" + kLineEnd;
    text += std::string("</root>") + kLineEnd;
    return text;
}

} // namespace

CCallHistory::CCallHistory()
    : CSharedFileOwner<std::vector<CKWString>>(kWhat),
      m_lock(new (std::nothrow) CKWLoggedSemaphore("CALL_HISTORY", false)) {
    if (m_lock == nullptr)
        KWTRACE_ERROR(("Failed to allocate memory for file list semaphore."));
}

CCallHistory::~CCallHistory() {
    Clear();
    delete m_lock;
}

const CScoredFileListEntry* CCallHistory::GetAt(int index) const {
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_entries[static_cast<size_t>(index)];
}

CKWString CCallHistory::GetFilePath() const {
    return CKWSysUtils::GetInstance()->GetConfigurationFolder(true) + kFileName;
}

void CCallHistory::Add(const char* path) {
    CKWSemaphoreGuard lock(m_lock, __FILE__, __LINE__);
    if (path == nullptr || *path == '\0')
        return;
    if (std::strlen(path) >= MAX_PATH) {
        // Cut short, the path would name another recording.
        KWTRACE_ERROR(("Not added to the play history, the path is too long: %s", path));
        return;
    }
    if (!IsRegularFile(path))
        return;
    CScoredFileListEntry* pEntry = new CScoredFileListEntry;
    pEntry->SetPath(path);
    pEntry->LoadHeader(CSettings::GetInstance()->GetPassphrase());
    pEntry->LoadScores(FALSE);
    m_entries.push_back(pEntry);
    m_changed = true;
}

void CCallHistory::Clear() {
    CKWSemaphoreGuard lock(m_lock, __FILE__, __LINE__);
    for (CScoredFileListEntry* pEntry : m_entries)
        delete pEntry;
    m_entries.clear();
}

void CCallHistory::FillDocument(CZelDorvaneDoc* pDoc) {
    CKWSemaphoreGuard lock(m_lock, __FILE__, __LINE__);
    // Newest first: a selection sort by start time that takes, among equal
    // times, the entry nearest the end.
    const int count = GetCount();
    for (int i = 0; i < count - 1; ++i) {
        int candidate = i;
        for (int k = count - 1; k > i; --k)
            if (m_entries[static_cast<size_t>(k)]->GetStartTime() >
                m_entries[static_cast<size_t>(candidate)]->GetStartTime())
                candidate = k;
        std::swap(m_entries[static_cast<size_t>(i)], m_entries[static_cast<size_t>(candidate)]);
    }
    if (pDoc == nullptr)
        return;
    for (CScoredFileListEntry* pEntry : m_entries)
        pDoc->AddRecording(pEntry, FALSE);
}

std::vector<CKWString> CCallHistory::Paths() const {
    std::vector<CKWString> paths;
    for (const CScoredFileListEntry* pEntry : m_entries)
        paths.push_back(pEntry->GetPath());
    return paths;
}

SSharedOutcome CCallHistory::Save() {
    // A failed save has told the user: it is tried again at the next play.
    m_changed = false;
    {
        CKWSemaphoreGuard lock(m_lock, __FILE__, __LINE__);
        m_ours = Paths();
    }
    SSharedOutcome outcome;
    // Nothing of this copy's to add: the file keeps what it has.
    if (Added(m_ours, m_stored).empty()) {
        outcome.saved = true;
        return outcome;
    }
    std::vector<CKWString> merged;
    outcome = CSharedFile::Save(CString(GetFilePath()), *this, merged);
    if (outcome.saved)
        m_stored = m_ours;
    return outcome;
}

// Another program's file (another root) is damaged: the history never takes
// its texts for plays.
ESharedRead CCallHistory::Parse(const std::string&, COXParser& parsed,
                                std::vector<CKWString>& paths) {
    if (!HasRoot(parsed, kRootName))
        return ESharedRead::Damaged;
    CollectTexts(parsed.GetRoot(), paths);
    return ESharedRead::Read;
}

// A file that holds nothing stands for what this copy last read or wrote: an
// emptied history never takes the plays of the copies that still know them.
void CCallHistory::Unread(std::vector<CKWString>& paths) {
    paths = m_stored;
}

bool CCallHistory::Merge(std::vector<CKWString>& paths, std::string& text) {
    const std::vector<CKWString> added = Added(m_ours, m_stored);
    paths.insert(paths.end(), added.begin(), added.end());
    text = FormatFile(paths);
    return true;
}

bool CCallHistory::HasChanges() const {
    return !Added(m_ours, m_stored).empty();
}

// This copy's plays go to the user's own folder, for the user to put in place
// of the file.
bool CCallHistory::UnsavedText(std::string& text) const {
    text = FormatFile(m_ours);
    return true;
}

CString CCallHistory::OwnPath(const CString&) const {
    return CString(CKWSysUtils::GetInstance()->GetConfigurationFolder(false) + kFileName);
}

SSharedOutcome CCallHistory::Load() {
    Clear();
    std::vector<CKWString> paths;
    m_stored.clear();
    const SSharedOutcome outcome = CSharedFile::Load(CString(GetFilePath()), *this, paths);
    if (outcome.read == ESharedRead::Read) {
        std::vector<CKWString> tooLong;
        for (const CKWString& path : paths) {
            if (std::strlen(path) >= MAX_PATH)
                tooLong.push_back(path);
            else
                Add(path);
        }
        CZelDorvaneDoc::ReportTooLongPaths(tooLong);
    }
    m_stored = Paths();
    m_changed = false;
    return outcome;
}
