// TreeStoreFile.cpp: the tree store's file: loading with its defaults and
// unreadable files, the records that hang nowhere, and saving under the
// file's lock with the copy kept when the file cannot be written. The merge
// of a save is in TreeStoreMerge.cpp.
#include "TreeStore.h"

#include "Common/CrossProcessLock.h"
#include "Common/KWSemaphore.h"
#include "Common/KWXMLSettings.h"
#include "Common/SetAsideFile.h"
#include "Common/Settings.h"
#include "Common/TraceLog.h"
#include "Common/WholeFile.h"
#include "framework/WinApp.h"

#include <unordered_map>

namespace {

// The top level's key: the ParentID of a record at the top level.
const int kTopLevel = -1;

void AddTextElement(TiXmlElement* record, const char* name, const char* text) {
    CKWXMLSettings::AddText(CKWXMLSettings::AddElement(record, name), text);
}

void AddIntElement(TiXmlElement* record, const char* name, int value) {
    CKWXMLSettings::AddIntText(CKWXMLSettings::AddElement(record, name), value);
}

} // namespace

void CTreeStore::AddDefaults() {
    for (int i = 0; i < m_layout.DefaultCount; ++i) {
        const DEFAULTENTRY& group = m_layout.Defaults[i];
        AddEntry(ENTRY{group.ID, group.ParentID, group.Name, CString(), 1});
    }
}

// The user is told once, after the file is out of the way, so the next start
// does not tell it again; and only after the lock is given up, so that no
// other copy waits for the answer.
void CTreeStore::Load() {
    const CString path = CSettings::GetConfigFilePath(TRUE, m_layout.FileName);
    CCrossProcessLock lock;
    // Without the lock after the wait, a load reads all the same (a save
    // replaces the file in one step, so it is never half written).
    lock.AcquireBeside(path);
    const READRESULT result = ReadFile(path);
    CString backup, notice;
    if (result == READ_UNREADABLE && MoveAside(path, backup)) {
        KWTRACE_ERROR(("%s cannot be read; kept as %s.", path.GetString(), backup.GetString()));
        notice.Format("Your %s could not be read from\n%s\n\nThe file has been kept as\n%s\n\n"
                      "The program starts with the default %s.",
                      m_layout.What, path.GetString(), backup.GetString(), m_layout.What);
    } else if (result == READ_UNREADABLE) {
        m_keepFile = true;
        KWTRACE_ERROR(("%s cannot be read; it will not be saved over.", path.GetString()));
        notice.Format("Your %s could not be read from\n%s\n\nThe program starts with the "
                      "default %s and cannot save changes while that file is there.",
                      m_layout.What, path.GetString(), m_layout.What);
    }
    lock.Release();
    if (result != READ_DONE)
        AddDefaults();
    NoteStored();
    if (!notice.IsEmpty())
        AfxMessageBox(notice, MB_OK | MB_ICONEXCLAMATION);
}

CTreeStore::READRESULT CTreeStore::ReadFile(const CString& path) {
    m_read = CRecordIdsRead();
    const READRESULT result = ReadRecords(path);
    if (result == READ_DONE)
        AdoptStrays();
    m_read = CRecordIdsRead();
    return result;
}

void CTreeStore::NoteStored() {
    m_stored.clear();
    m_stored.reserve(static_cast<size_t>(m_entries.GetSize()));
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i)
        m_stored.push_back(*m_entries[i]);
    m_changed = false;
}

void CTreeStore::AppendRead(const ENTRY& entry, const char* idText, const char* parentText) {
    CKWSemaphoreGuard hold(m_lock, __FILE__, __LINE__);
    m_read.Note(idText, parentText);
    m_entries.Add(new ENTRY(entry));
}

void CTreeStore::RenumberRead() {
    const std::vector<CRecordIdsRead::RECORD> ids = m_read.Assign(std::vector<int>());
    for (size_t i = 0; i < ids.size(); ++i) {
        ENTRY* entry = m_entries[static_cast<INT_PTR>(i)];
        entry->ID = ids[i].ID;
        if (ids[i].ParentRead)
            entry->ParentID = ids[i].ParentID;
        if (ids[i].Renumbered)
            KWTRACE_ERROR(("%s: \"%s\", read with the ID \"%s\", takes the ID %d.",
                           m_layout.FileName, entry->Name.GetString(), m_read.IdText(i),
                           entry->ID));
    }
}

// A tree shows the records it reaches from the top level, group by group, so a
// record it never reaches would be saved for ever without the user seeing it,
// and one of its own parent would be its own child at every expansion.
void CTreeStore::AdoptStrays() {
    const INT_PTR count = m_entries.GetSize();
    RenumberRead();
    std::unordered_multimap<int, INT_PTR> children; // a parent's ID, a child's index
    children.reserve(static_cast<size_t>(count));
    int root = kTopLevel;
    for (INT_PTR i = 0; i < count; ++i) {
        const ENTRY* entry = m_entries[i];
        children.emplace(entry->ParentID, i);
        if (root == kTopLevel && entry->ParentID == kTopLevel && entry->IsGroup)
            root = entry->ID;
    }
    std::vector<bool> reached(static_cast<size_t>(count), false);
    // Marks the record and everything below it; a loop of parents ends at a
    // record reached already.
    auto reach = [&](INT_PTR first) {
        std::vector<INT_PTR> pending{first};
        reached[first] = true;
        while (!pending.empty()) {
            const ENTRY* entry = m_entries[pending.back()];
            pending.pop_back();
            auto range = children.equal_range(entry->ID);
            for (auto it = range.first; it != range.second; ++it) {
                if (!reached[it->second]) {
                    reached[it->second] = true;
                    pending.push_back(it->second);
                }
            }
        }
    };
    for (INT_PTR i = 0; i < count; ++i) {
        if (m_entries[i]->ParentID == kTopLevel && !reached[i])
            reach(i);
    }
    int moved = 0;
    for (INT_PTR i = 0; i < count; ++i) {
        if (reached[i])
            continue;
        m_entries[i]->ParentID = root;
        reach(i);
        ++moved;
    }
    if (moved)
        KWTRACE_ERROR(("%s: %d records below no group of the top level moved below %d.",
                       m_layout.FileName, moved, root));
}

CTreeStore::READRESULT CTreeStore::ReadRecords(const CString& path) {
    CKWXMLSettings* xml = CKWXMLSettings::GetInstance();
    CString rootName, version;
    if (!xml->Load(path, rootName, version))
        return HoldsSomething(path) ? READ_UNREADABLE : READ_NOTHING;
    // The root's name and version are not checked: any root is read.
    TiXmlElement* root = xml->GetRootElement();
    for (TiXmlElement* element = CKWXMLSettings::GetChild(root, m_layout.ElementName); element;
         element = CKWXMLSettings::NextSibling(element, m_layout.ElementName)) {
        // A record without a ParentID, or with one that is no number and
        // names no record, is below record 0, as it always was.
        ENTRY entry{kTopLevel, 0, CString(), CString(), 0};
        CString idText, parentText;
        const bool hasId = CKWXMLSettings::GetStringAttribute(element, "ID", idText, "");
        const bool hasParent = CKWXMLSettings::GetStringValue(
            CKWXMLSettings::GetChild(element, "ParentID"), parentText, "");
        CKWXMLSettings::GetStringValue(CKWXMLSettings::GetChild(element, "Name"), entry.Name, "");
        CKWXMLSettings::GetStringValue(CKWXMLSettings::GetChild(element, "Target"), entry.Target,
                                       "");
        CKWXMLSettings::GetIntValue(CKWXMLSettings::GetChild(element, "IsGroup"), entry.IsGroup, 0);
        AppendRead(entry, hasId ? idText.GetString() : nullptr,
                   hasParent ? parentText.GetString() : nullptr);
    }
    return READ_DONE;
}

bool CTreeStore::Save() {
    // A failed save has told the user and kept the records aside: it is tried
    // again at the next change, not at every later look at the store.
    m_changed = false;
    m_merged = false;
    if (m_entries.GetSize() == 0)
        return false;
    const CString path = CSettings::GetConfigFilePath(TRUE, m_layout.FileName);
    bool saved = false;
    if (m_keepFile) {
        KWTRACE_ERROR(("%s not saved: the unreadable file is kept.", m_layout.FileName));
    } else {
        CCrossProcessLock lock;
        saved = lock.AcquireBeside(path) && SaveMerged(path);
    }
    if (!saved && !Unchanged())
        KeepUnsaved(path);
    return saved;
}

// The copy goes to the user's own configuration folder: the folder of the
// file that failed may be the trouble.
void CTreeStore::KeepUnsaved(const CString& path) {
    const CString own = CSettings::GetConfigFilePath(FALSE, m_layout.FileName);
    CString copy;
    for (int attempt = 1; attempt <= 100 && copy.IsEmpty(); ++attempt) {
        const CString candidate = StampedPath(own, "unsaved", attempt);
        if (GetFileAttributesA(candidate) != INVALID_FILE_ATTRIBUTES)
            continue;
        if (!WriteRecords(candidate, Records()))
            break;
        copy = candidate;
    }
    CString notice;
    if (!copy.IsEmpty()) {
        KWTRACE_ERROR(
            ("%s not saved; the records are kept in %s.", path.GetString(), copy.GetString()));
        notice.Format("Your %s could not be saved to\n%s\n\nThe changes of this session have been "
                      "kept in\n%s\n\nTo use them, put that file in place of the first while the "
                      "program is closed.",
                      m_layout.What, path.GetString(), copy.GetString());
    } else {
        KWTRACE_ERROR(("%s not saved, nor a copy of its records.", path.GetString()));
        notice.Format("Your %s could not be saved to\n%s\n\nThe changes of this session are lost.",
                      m_layout.What, path.GetString());
    }
    AfxMessageBox(notice, MB_OK | MB_ICONEXCLAMATION);
}

bool CTreeStore::WriteRecords(const CString& path, const RECORDS& records) {
    CKWXMLSettings* xml = CKWXMLSettings::GetInstance();
    TiXmlElement* root = xml->CreateDocument(path, "profile", "1");
    for (const ENTRY& entry : records) {
        TiXmlElement* record = CKWXMLSettings::AddElement(root, m_layout.ElementName);
        CKWXMLSettings::SetAttribute(record, "ID", entry.ID);
        AddIntElement(record, "ParentID", entry.ParentID);
        AddTextElement(record, "Name", entry.Name);
        AddTextElement(record, "Target", entry.Target);
        AddIntElement(record, "IsGroup", entry.IsGroup);
    }
    return ReplaceWholeFile(path, xml->GetText());
}
