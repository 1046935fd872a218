// TreeStoreFile.cpp: the tree store's file: its format, its load with the
// defaults, its save, and the records that hang nowhere.
#include "TreeStore.h"

#include "Common/KWSemaphore.h"
#include "Common/KWXMLSettings.h"
#include "Common/OXParser.h"
#include "Common/Settings.h"
#include "Common/TraceLog.h"

#include <unordered_map>

namespace {

// The top level's key: the ParentID of a record at the top level.
const int kTopLevel = -1;
// The root's attribute that gives the lowest ID the file has never used, and
// those of the file's lineage and of a record's name (RecordIdentity.h).
const char kMarkAttribute[] = "NextID";
const char kLineageAttribute[] = "Lineage";
const char kKnownAttribute[] = "Known";
const char kBornAttribute[] = "Born";
// The root of every file the store writes.
const char kRootName[] = "profile";

void AddTextElement(TiXmlElement* record, const char* name, const char* text) {
    CKWXMLSettings::AddText(CKWXMLSettings::AddElement(record, name), text);
}

void AddIntElement(TiXmlElement* record, const char* name, int value) {
    CKWXMLSettings::AddIntText(CKWXMLSettings::AddElement(record, name), value);
}

} // namespace

// The user is told once, after the file is out of the way, so the next start
// does not tell it again.
SSharedOutcome CTreeStore::Load() {
    RECORDS defaults;
    for (int i = 0; i < m_layout.DefaultCount; ++i) {
        const DEFAULTENTRY& group = m_layout.Defaults[i];
        defaults.push_back(ENTRY{group.ID, group.ParentID, group.Name, CString(), 1});
    }
    SSharedOutcome outcome;
    TakeRecords(LoadShared(CSettings::GetConfigFilePath(TRUE, m_layout.FileName), defaults, outcome)
                    .records);
    m_changed = false;
    m_moves.clear();
    return outcome;
}

CTreeStore::READ CTreeStore::ReadShared(const std::string& bytes, COXParser& parsed) {
    const RECORDS ours = Records();
    TakeRecords(RECORDS());
    m_read = CRecordIdsRead();
    m_fileMark = 0;
    m_fileLineage = SFileLineage();
    m_readBorn.clear();
    READ read;
    read.result = ReadRecords(bytes, parsed);
    if (read.result == ESharedRead::Read) {
        RenumberRead();
        read.records = Records();
        AdoptStrays(read.records);
        read.mark = m_fileMark;
        read.lineage = m_fileLineage;
        read.born = m_readBorn;
    }
    m_read = CRecordIdsRead();
    m_readBorn.clear();
    TakeRecords(ours);
    return read;
}

void CTreeStore::AppendRead(const ENTRY& entry, const char* idText, const char* parentText,
                            const char* born) {
    CKWSemaphoreGuard hold(m_lock, __FILE__, __LINE__);
    m_read.Note(idText, parentText);
    m_readBorn.push_back(born ? born : "");
    m_entries.Add(new ENTRY(entry));
}

void CTreeStore::RenumberRead() {
    const std::vector<CRecordIdsRead::RECORD> ids = m_read.Assign(std::vector<int>(), m_fileMark);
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
// and one of its own parent would be its own child at every expansion. The
// tree's root is the first item at the top level, which no menu renames or
// deletes: a second one there (a hand-edited file, or a root that a merge
// kept beside the file's) goes below it, with everything below it.
void CTreeStore::AdoptStrays(RECORDS& records) const {
    const size_t count = records.size();
    int root = kTopLevel;
    for (size_t i = 0; i < count && root == kTopLevel; ++i) {
        if (records[i].ParentID == kTopLevel && records[i].IsGroup)
            root = records[i].ID;
    }
    int beside = 0;
    for (ENTRY& entry : records) {
        if (root != kTopLevel && entry.ParentID == kTopLevel && entry.ID != root) {
            entry.ParentID = root;
            ++beside;
        }
    }
    if (beside)
        KWTRACE_ERROR(("%s: %d records beside the root at the top level moved below it (%d).",
                       m_layout.FileName, beside, root));
    std::unordered_multimap<int, size_t> children; // a parent's ID, a child's index
    children.reserve(count);
    for (size_t i = 0; i < count; ++i)
        children.emplace(records[i].ParentID, i);
    std::vector<bool> reached(count, false);
    // Marks the record and everything below it; a loop of parents ends at a
    // record reached already.
    auto reach = [&](size_t first) {
        std::vector<size_t> pending{first};
        reached[first] = true;
        while (!pending.empty()) {
            const ENTRY* entry = &records[pending.back()];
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
    for (size_t i = 0; i < count; ++i) {
        if (records[i].ParentID == kTopLevel && !reached[i])
            reach(i);
    }
    int moved = 0;
    for (size_t i = 0; i < count; ++i) {
        if (reached[i])
            continue;
        records[i].ParentID = root;
        reach(i);
        ++moved;
    }
    if (moved)
        KWTRACE_ERROR(("%s: %d records below no group of the top level moved below %d.",
                       m_layout.FileName, moved, root));
}

// What our parser reads but TinyXML does not is damaged all the same; so is
// a file of another root (another program's, a page saved under its name),
// which holds none of the store's records. The version is not checked.
ESharedRead CTreeStore::ReadRecords(const std::string& bytes, COXParser& parsed) {
    if (!HasRoot(parsed, kRootName))
        return ESharedRead::Damaged;
    CKWXMLSettings* xml = CKWXMLSettings::GetInstance();
    CString rootName, version;
    if (!xml->LoadText(m_layout.FileName, bytes, rootName, version))
        return ESharedRead::Damaged;
    TiXmlElement* root = xml->GetRootElement();
    CString mark, text;
    int next = 0;
    SFileLineage lineage;
    lineage.named = CKWXMLSettings::GetStringAttribute(root, kLineageAttribute, text, "");
    lineage.lineage = text.GetString();
    if (CKWXMLSettings::GetStringAttribute(root, kKnownAttribute, text, ""))
        lineage.known = ReadKnown(text);
    if (CKWXMLSettings::GetStringAttribute(root, kMarkAttribute, mark, "") &&
        ReadRecordId(mark, next))
        NoteFileMark(next, lineage);
    else
        NoteFileMark(0, lineage);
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
        CString born;
        const bool hasBorn = CKWXMLSettings::GetStringAttribute(element, kBornAttribute, born, "");
        AppendRead(entry, hasId ? idText.GetString() : nullptr,
                   hasParent ? parentText.GetString() : nullptr,
                   hasBorn ? born.GetString() : nullptr);
    }
    return ESharedRead::Read;
}

SSharedOutcome CTreeStore::Save() {
    // A failed save has told the user and kept the records aside: it is tried
    // again at the next change, not at every later look at the store.
    m_changed = false;
    m_merged = false;
    if (m_entries.GetSize() == 0)
        return SSharedOutcome();
    const SAVE save = SaveShared(CSettings::GetConfigFilePath(TRUE, m_layout.FileName), Records());
    if (save.saved) {
        TakeRecords(save.records);
        m_merged = save.tookOthers;
        NoteMoves(save.moved);
    }
    return save.outcome;
}

std::string CTreeStore::RecordsText(const RECORDS& records, int mark, const SFileLineage& lineage,
                                    const std::vector<std::string>& born) const {
    CKWXMLSettings* xml = CKWXMLSettings::GetInstance();
    TiXmlElement* root = xml->CreateDocument(m_layout.FileName, kRootName, "1");
    CKWXMLSettings::SetAttribute(root, kMarkAttribute, mark);
    if (lineage.named)
        CKWXMLSettings::SetAttribute(root, kLineageAttribute, lineage.lineage.c_str());
    if (!lineage.known.empty())
        CKWXMLSettings::SetAttribute(root, kKnownAttribute, KnownText(lineage.known).c_str());
    for (size_t i = 0; i < records.size(); ++i) {
        const ENTRY& entry = records[i];
        TiXmlElement* record = CKWXMLSettings::AddElement(root, m_layout.ElementName);
        CKWXMLSettings::SetAttribute(record, "ID", entry.ID);
        if (i < born.size() && !born[i].empty())
            CKWXMLSettings::SetAttribute(record, kBornAttribute, born[i].c_str());
        AddIntElement(record, "ParentID", entry.ParentID);
        AddTextElement(record, "Name", entry.Name);
        AddTextElement(record, "Target", entry.Target);
        AddIntElement(record, "IsGroup", entry.IsGroup);
    }
    return xml->GetText();
}
