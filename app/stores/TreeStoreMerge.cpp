// TreeStoreMerge.cpp: the tree store's save beside other copies of the
// program: this copy's changes since its last load or save, put on top of the
// records the file holds now.
#include "TreeStore.h"

#include "Common/KWSemaphore.h"
#include "Common/SetAsideFile.h"
#include "Common/TraceLog.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace {

bool SameRecord(const CTreeStore::ENTRY& a, const CTreeStore::ENTRY& b) {
    return a.ID == b.ID && a.ParentID == b.ParentID && a.Name == b.Name && a.Target == b.Target &&
           a.IsGroup == b.IsGroup;
}

bool SameRecords(const std::vector<CTreeStore::ENTRY>& a, const std::vector<CTreeStore::ENTRY>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!SameRecord(a[i], b[i]))
            return false;
    }
    return true;
}

typedef std::unordered_map<int, const CTreeStore::ENTRY*> ById;

ById IndexById(const std::vector<CTreeStore::ENTRY>& records) {
    ById index;
    for (const CTreeStore::ENTRY& record : records)
        index.emplace(record.ID, &record);
    return index;
}

// The record as the file holds it, with each field that this copy changed
// since base taken from ours: two copies that edit different fields of one
// record both keep their edit.
CTreeStore::ENTRY MergedRecord(const CTreeStore::ENTRY& base, const CTreeStore::ENTRY& ours,
                               const CTreeStore::ENTRY& theirs) {
    CTreeStore::ENTRY merged = theirs;
    if (ours.ParentID != base.ParentID)
        merged.ParentID = ours.ParentID;
    if (ours.Name != base.Name)
        merged.Name = ours.Name;
    if (ours.Target != base.Target)
        merged.Target = ours.Target;
    if (ours.IsGroup != base.IsGroup)
        merged.IsGroup = ours.IsGroup;
    return merged;
}

} // namespace

bool CTreeStore::Unchanged() const {
    return SameRecords(Records(), m_stored);
}

CTreeStore::RECORDS CTreeStore::Records() const {
    RECORDS records;
    records.reserve(static_cast<size_t>(m_entries.GetSize()));
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i)
        records.push_back(*m_entries[i]);
    return records;
}

void CTreeStore::TakeRecords(const RECORDS& records) {
    CKWSemaphoreGuard hold(m_lock, __FILE__, __LINE__);
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i)
        delete m_entries[i];
    m_entries.RemoveAll();
    for (const ENTRY& record : records)
        m_entries.Add(new ENTRY(record));
    m_cursor = -1;
}

CTreeStore::READRESULT CTreeStore::ReadOthers(const CString& path, RECORDS& theirs) {
    const RECORDS ours = Records();
    TakeRecords(RECORDS());
    const READRESULT result = ReadFile(path);
    theirs = result == READ_DONE ? Records() : RECORDS();
    TakeRecords(ours);
    return result;
}

bool CTreeStore::SaveMerged(const CString& path) {
    RECORDS theirs;
    const READRESULT read = ReadOthers(path, theirs);
    if (read == READ_DONE && Unchanged()) {
        // Nothing of this copy's to write: its records become the file's.
        m_merged = !SameRecords(theirs, m_stored);
        if (m_merged)
            TakeRecords(theirs);
        NoteStored();
        return true;
    }
    if (read == READ_UNREADABLE) {
        // Another program wrote what cannot be read: it is kept, not saved over.
        CString backup;
        if (!MoveAside(path, backup)) {
            KWTRACE_ERROR(
                ("%s cannot be read and not be renamed; not saved over.", path.GetString()));
            return false;
        }
        KWTRACE_ERROR(("%s could not be read; kept as %s.", path.GetString(), backup.GetString()));
    }
    // Without a file to read, no other copy changed anything this one knows of.
    if (read != READ_DONE)
        theirs = m_stored;
    const RECORDS ours = Records();
    TakeRecords(Merged(theirs));
    // A record of this copy's below a group that another copy removed, or
    // two moves that made a loop of parents, would hang nowhere.
    AdoptStrays();
    const RECORDS merged = Records();
    if ((read != READ_DONE || !SameRecords(merged, theirs)) && !WriteRecords(path, merged)) {
        TakeRecords(ours);
        return false;
    }
    m_merged = !SameRecords(merged, ours);
    NoteStored();
    return true;
}

// Three ways: m_stored (the file as this copy last read or wrote it), the
// records in memory (ours) and the file's records now (theirs). The result
// keeps the file's order, with this copy's new records at the end.
CTreeStore::RECORDS CTreeStore::Merged(const RECORDS& theirs) const {
    const ById base = IndexById(m_stored);
    const ById others = IndexById(theirs);
    RECORDS ours = Records();
    // A new record of this copy whose ID another copy gave a new record of its
    // own takes a free ID; this copy's records that it moved below that ID
    // (its new ones, or those it moved there) follow it.
    std::vector<size_t> clashes;
    std::vector<int> taken;
    for (size_t i = 0; i < ours.size(); ++i) {
        taken.push_back(ours[i].ID);
        if (!base.count(ours[i].ID) && others.count(ours[i].ID))
            clashes.push_back(i);
    }
    if (!clashes.empty()) {
        for (const ENTRY& record : theirs)
            taken.push_back(record.ID);
        const std::vector<int> free = FreeRecordIds(std::move(taken), clashes.size());
        std::unordered_map<int, int> moved;
        for (size_t k = 0; k < clashes.size() && k < free.size(); ++k) {
            moved.emplace(ours[clashes[k]].ID, free[k]);
            ours[clashes[k]].ID = free[k];
        }
        for (ENTRY& record : ours) {
            const auto to = moved.find(record.ParentID);
            const auto before = base.find(record.ID);
            if (to != moved.end() &&
                (before == base.end() || before->second->ParentID != record.ParentID))
                record.ParentID = to->second;
        }
    }
    const ById mine = IndexById(ours);
    RECORDS merged;
    merged.reserve(theirs.size() + ours.size());
    for (const ENTRY& their : theirs) {
        const auto known = base.find(their.ID);
        if (known == base.end()) {
            merged.push_back(their); // new there
            continue;
        }
        const auto kept = mine.find(their.ID);
        if (kept != mine.end())
            merged.push_back(MergedRecord(*known->second, *kept->second, their));
        // else removed here
    }
    // Those removed there stay removed, edited here or not; those new here
    // are added, unless no free ID was left for a clashing one.
    for (const ENTRY& record : ours) {
        if (!base.count(record.ID) && !others.count(record.ID))
            merged.push_back(record);
    }
    return merged;
}
