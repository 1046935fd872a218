// TreeStore.cpp: the tree store's records, their queries and what the merge
// of a save knows of them; the file is in TreeStoreFile.cpp.
#include "TreeStore.h"

#include "Common/KWSemaphore.h"
#include "Common/TraceLog.h"

#include <new>
#include <string>
#include <unordered_set>

// The lock is allocated with nothrow, so a failed allocation leaves m_lock null and is only
// logged; the store is still built and used without throwing.
CTreeStore::CTreeStore(const LAYOUT& layout)
    : CSharedRecordFile<STreeRecord>(layout.What), m_layout(layout),
      m_lock(new (std::nothrow) CKWLoggedSemaphore(layout.LockLabel, false)), m_cursor(-1),
      m_changed(false), m_merged(false), m_fileMark(0) {
    if (!m_lock)
        KWTRACE_ERROR(("Failed to allocate memory for file list semaphore."));
}

CTreeStore::~CTreeStore() {
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i)
        delete m_entries[i];
    m_entries.RemoveAll();
    delete m_lock;
}

// Hands every held ID to NextId and maps its negative answer to kNoFreeID (-2), a value that can
// be neither a record's ID nor the top level's -1.
int CTreeStore::GetNextID() {
    std::vector<int> held;
    held.reserve(static_cast<size_t>(m_entries.GetSize()));
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i)
        held.push_back(m_entries[i]->ID);
    const int id = NextId(held);
    return id < 0 ? kNoFreeID : id;
}

// A record naming itself as parent, or reusing a held ID, is refused; otherwise the store takes a
// heap copy it owns and marks itself changed so the next idle save writes it.
BOOL CTreeStore::AddEntry(const ENTRY& entry) {
    if (entry.ID == entry.ParentID || Contains(entry.ID))
        return FALSE;
    m_entries.Add(new ENTRY(entry));
    NoteUsed(entry.ID);
    m_changed = true;
    return TRUE;
}

// Only the first match goes; its children keep a ParentID that now names no record, and a later
// read or merge moves them below the root.
BOOL CTreeStore::RemoveEntry(int id) {
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) {
        if (m_entries[i] && m_entries[i]->ID == id) {
            delete m_entries[i];
            m_entries.RemoveAt(i);
            m_changed = true;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CTreeStore::Contains(int id) {
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) {
        if (m_entries[i] && m_entries[i]->ID == id)
            return TRUE;
    }
    return FALSE;
}

BOOL CTreeStore::HasChildren(int id) {
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) {
        if (m_entries[i] && m_entries[i]->ParentID == id)
            return TRUE;
    }
    return FALSE;
}

// Marks the store changed although it only looks, because the caller may write through the pointer
// it gets back.
CTreeStore::ENTRY* CTreeStore::GetEntry(int id) {
    CKWSemaphoreGuard hold(m_lock, __FILE__, __LINE__);
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) {
        if (m_entries[i] && m_entries[i]->ID == id) {
            m_changed = true;
            return m_entries[i];
        }
    }
    return nullptr;
}

BOOL CTreeStore::GetEntryCopy(int id, ENTRY& out) {
    CKWSemaphoreGuard hold(m_lock, __FILE__, __LINE__);
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) {
        if (m_entries[i] && m_entries[i]->ID == id) {
            out = *m_entries[i];
            return TRUE;
        }
    }
    return FALSE;
}

// The cursor moves to the match, or to -1 when none is left.
CTreeStore::ENTRY* CTreeStore::Scan(int start, int key, int kind) {
    // The cursor is reset before the kind is checked, so a call with an unknown kind also ends any
    // walk in progress.
    m_cursor = -1;
    if (kind != FIND_BY_ID && kind != FIND_BY_PARENT)
        return nullptr;
    CKWSemaphoreGuard hold(m_lock, __FILE__, __LINE__);
    for (INT_PTR i = start; i < m_entries.GetSize(); ++i) {
        ENTRY* entry = m_entries[i];
        if (entry && (kind == FIND_BY_ID ? entry->ID : entry->ParentID) == key) {
            m_cursor = static_cast<int>(i);
            return entry;
        }
    }
    return nullptr;
}

CTreeStore::ENTRY* CTreeStore::FindFirst(int key, int kind) {
    return Scan(0, key, kind);
}

CTreeStore::ENTRY* CTreeStore::FindNext(int key, int kind) {
    // A walk resumes one past the last match: a match at index 2 makes the next scan start at 3;
    // before any FindFirst, or after the end, it yields null.
    if (m_cursor < 0)
        return nullptr;
    return Scan(m_cursor + 1, key, kind);
}

// The moves of a save go on from those not taken yet. An ID that an earlier
// move left is held by a view only for the record that moved: one that has it
// now came later, and no view holds it yet.
void CTreeStore::NoteMoves(const std::unordered_map<int, int>& moved) {
    // Composes pending moves with the new ones: an earlier 5→9 followed by this save's 9→12
    // becomes 5→12, and 9→12 itself is dropped because 9 was handed out by a move; a fresh 7→8 is
    // kept as is.
    std::unordered_map<int, int> moves;
    std::unordered_set<int> given; // the IDs that the earlier moves gave
    for (const auto& move : m_moves) {
        const auto next = moved.find(move.second);
        moves.emplace(move.first, next == moved.end() ? move.second : next->second);
        given.insert(move.second);
    }
    for (const auto& move : moved) {
        if (given.count(move.first) == 0)
            moves.emplace(move.first, move.second);
    }
    m_moves = std::move(moves);
}

// Swapping empties the map, so each move is reported to exactly one caller.
std::unordered_map<int, int> CTreeStore::TakeMoves() {
    std::unordered_map<int, int> moves;
    moves.swap(m_moves);
    return moves;
}

// Copies the records by value in store order, without taking the lock.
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
    // Indices change with the records, so any FindFirst/FindNext walk is ended.
    m_cursor = -1;
}

// The fields apart by NULs, which no text of a record holds.
std::string CTreeStore::TextOf(const ENTRY& record) const {
    // For ID 4, parent 1, Name "A", empty Target and IsGroup 1 the text is "4", "1", "A", "", "1"
    // joined by NULs, so a record's whole content compares as one string.
    std::string text = std::to_string(record.ID);
    for (const std::string& field :
         {std::to_string(record.ParentID), std::string(record.Name.GetString()),
          std::string(record.Target.GetString()), std::to_string(record.IsGroup)}) {
        text += '\0';
        text += field;
    }
    return text;
}

CTreeStore::ENTRY CTreeStore::MergeOne(const ENTRY& base, const ENTRY& ours,
                                       const ENTRY& theirs) const {
    // A three-way merge field by field: the file's version wins except where this copy changed a
    // field from base. With base Name "X", ours "Y" and theirs "Z", the result keeps "Y" along
    // with theirs' other fields.
    ENTRY merged = theirs;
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
