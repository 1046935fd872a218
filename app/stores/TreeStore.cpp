// TreeStore.cpp: the tree store's records and queries; its file is in
// TreeStoreFile.cpp.
#include "TreeStore.h"

#include "Common/KWSemaphore.h"
#include "Common/TraceLog.h"

#include <new>
#include <utility>

CTreeStore::CTreeStore(const LAYOUT& layout)
    : m_layout(layout), m_lock(new (std::nothrow) CKWLoggedSemaphore(layout.LockLabel, false)),
      m_cursor(-1), m_keepFile(false), m_changed(false), m_merged(false) {
    if (!m_lock)
        KWTRACE_ERROR(("Failed to allocate memory for file list semaphore."));
}

CTreeStore::~CTreeStore() {
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i)
        delete m_entries[i];
    m_entries.RemoveAll();
    delete m_lock;
}

int CTreeStore::GetNextID() {
    const std::vector<int> free = FreeIDs(1);
    return free.empty() ? kNoFreeID : free.front();
}

std::vector<int> CTreeStore::FreeIDs(size_t count) const {
    std::vector<int> taken;
    taken.reserve(static_cast<size_t>(m_entries.GetSize()));
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) {
        if (m_entries[i])
            taken.push_back(m_entries[i]->ID);
    }
    return FreeRecordIds(std::move(taken), count);
}

BOOL CTreeStore::AddEntry(const ENTRY& entry) {
    if (entry.ID == entry.ParentID || Contains(entry.ID))
        return FALSE;
    m_entries.Add(new ENTRY(entry));
    m_changed = true;
    return TRUE;
}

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
    if (m_cursor < 0)
        return nullptr;
    return Scan(m_cursor + 1, key, kind);
}
