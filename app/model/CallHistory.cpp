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
#include "Common/WholeFile.h"

#include <cstring>
#include <map>
#include <new>
#include <string>
#include <utility>

namespace {

const char kFileName[] = "history.reclist";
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
    : m_lock(new (std::nothrow) CKWLoggedSemaphore("CALL_HISTORY", false)) {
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

bool CCallHistory::Save() {
    // A failed save has told the user: it is tried again at the next play.
    m_changed = false;
    std::vector<CKWString> ours;
    {
        CKWSemaphoreGuard lock(m_lock, __FILE__, __LINE__);
        ours = Paths();
    }
    const std::vector<CKWString> added = Added(ours, m_stored);
    // Nothing of this copy's to add: the file keeps what it has.
    if (added.empty())
        return true;
    const CKWString path = GetFilePath();
    CKWString why;
    if (AddToFile(path, added, why)) {
        m_stored = ours;
        return true;
    }
    // This copy's plays go to the user's own folder, for the user to put in
    // place of the file.
    CString copy;
    for (int attempt = 1; attempt <= 100 && copy.IsEmpty(); ++attempt) {
        const CString candidate = CSharedFile::UnsavedCopyBeside(
            CString(CKWSysUtils::GetInstance()->GetConfigurationFolder(false) + kFileName),
            attempt);
        if (candidate.IsEmpty())
            continue;
        if (!ReplaceWholeFile(candidate, FormatFile(ours)))
            break;
        copy = candidate;
    }
    CSharedFile::TellUnsaved(CString(path), kWhat, copy, why);
    return false;
}

// A file that holds nothing stands for what this copy last read or wrote: an
// emptied history never takes the plays of the copies that still know them.
bool CCallHistory::AddToFile(const CKWString& path, const std::vector<CKWString>& added,
                             CKWString& why) {
    CSharedFile file(CString(path), kWhat);
    if (!file.Lock()) {
        why = file.Why();
        return false;
    }
    std::vector<CKWString> paths;
    COXParser parser;
    switch (file.ReadXml(parser)) {
    case ESharedRead::Read:
        CollectTexts(parser.GetRoot(), paths);
        break;
    case ESharedRead::Nothing:
        paths = m_stored;
        break;
    case ESharedRead::Damaged:
        // Another program's file, or one cut short: kept, not written over.
        if (!file.SetAside(false)) {
            why = file.Why();
            return false;
        }
        paths = m_stored;
        break;
    case ESharedRead::CannotOpen:
        why = file.Why();
        return false;
    }
    paths.insert(paths.end(), added.begin(), added.end());
    if (file.Write(FormatFile(paths)))
        return true;
    why = file.Why();
    return false;
}

// A damaged file is set aside as every shared file is, and the user told.
void CCallHistory::Load() {
    Clear();
    CSharedFile file(CString(GetFilePath()), kWhat);
    COXParser parser;
    // Without the lock after the wait, a load reads all the same: a save
    // replaces the file in one step.
    file.Lock();
    const ESharedRead read = file.ReadXml(parser);
    if (read == ESharedRead::Damaged)
        file.SetAside(true);
    file.Unlock();
    if (read == ESharedRead::Read && std::strcmp(parser.GetRoot()->GetName(), "[Root]") == 0)
        AddPathsFromElement(parser.GetRoot());
    m_stored = Paths();
    m_changed = false;
}

void CCallHistory::AddPathsFromElement(COXParserElement* pElement) {
    if (pElement == nullptr)
        return;
    std::vector<CKWString> tooLong;
    AddTexts(pElement, tooLong);
    CZelDorvaneDoc::ReportTooLongPaths(tooLong);
}

void CCallHistory::AddTexts(COXParserElement* pElement, std::vector<CKWString>& tooLong) {
    for (int i = 0; i < pElement->GetObjectCount(); ++i) {
        COXParserObject* pObject = pElement->GetObject(i);
        if (pObject == nullptr)
            continue;
        if (pObject->GetType() == COXParserObject::TYPE_ELEMENT) {
            AddTexts(static_cast<COXParserElement*>(pObject), tooLong);
        } else if (pObject->GetType() == COXParserObject::TYPE_TEXT) {
            if (std::strlen(pObject->GetText()) >= MAX_PATH)
                tooLong.push_back(pObject->GetText());
            else
                Add(pObject->GetText());
        }
    }
}
