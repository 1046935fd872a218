// TreeStore.h: CTreeStore, the process-wide store of records that form a tree by
// parent links, read from an XML file of the all-users configuration folder at
// start-up and written back soon after each change (IsChanged) and at exit; the
// common part of CShortCuts ("shortcut.xml"), CHotLists ("hotlist.xml") and
// CCallScore ("CallScore.xml").
// CTreeStore::ENTRY is the record of all three, so the trees over them share
// their code.
//
// The file, unless a store reads and writes a format of its own (ReadRecords,
// WriteRecords): a root "profile" (version "1") with one element per record,
// named by the store, carrying the attribute "ID" and the child elements
// "ParentID", "Name", "Target" and "IsGroup" in that order. Names and targets
// read back as they were written, markup characters, blanks and accented
// letters included; a file written by an older version in the ANSI code page
// is read as such.
//
// Several copies of the program keep one file: users of one terminal server,
// or of one machine by fast user switching, each run their own. A save
// therefore writes only what this copy changed: it reads the file again and
// puts this copy's own changes since its last load or save (records added,
// edited field by field, removed) on top of the records there, so a record
// that another copy added stays and one it removed does not come back; the
// records in memory then become the file's. A new record whose ID another
// copy gave a record of its own meanwhile takes a free ID, and the records of
// this copy below it follow it. A save that has nothing of this copy's to
// write leaves the file as it is. Loads and saves take the lock
// "<name>.lock" beside the file (CrossProcessLock.h), which every copy
// respects, so no save comes between another's read and write.
//
// A missing (or empty) file gives the store's default records. A file that is
// there but cannot be read (nested deeper than any of ours, too) is renamed to
// "<name>.unreadable-YYYYMMDD-HHMMSS" beside it and the user is told; the store
// then starts with its defaults. When it cannot be renamed it is kept as it is
// and never saved over. A file that turned unreadable while the program ran is
// renamed so by the save, which then writes this copy's records.
//
// A save that fails after the session changed the records tells the user and
// writes them to "<name>.unsaved-YYYYMMDD-HHMMSS" in the user's own
// configuration folder, a file of the same format, so that nothing is lost
// unnoticed.
//
// Every record read from the file is kept, and shown: one that the tree would
// never reach from the top level (its parent is itself, is missing, or lies on
// a loop of parents) is moved below the root, the first group at the top
// level, or to the top level when there is none; so is one that a merge left
// so. A record whose ID is no plain number an int holds, -1 (the top level's
// key), or the ID of a record before it takes a free ID where it stands, and
// the records whose ParentID gives that same text follow it (RecordIds.h); the
// log names each one. AddEntry still refuses a record of its own parent.
//
// Every query is a linear scan in store order: the stores hold tens of
// records. All callers run on the user-interface thread; the lock guards the
// scans of GetEntry, GetEntryCopy, FindFirst and FindNext, the appends of
// Load and the replacement of the records by a save, and none of them calls
// another, since the lock is not re-entrant.
#pragma once

#include "AfxString.h"
#include "RecordIds.h"
#include "framework/PtrCollections.h"

#include <vector>

class CKWLoggedSemaphore;

class CTreeStore {
public:
    struct ENTRY {
        int ID;         // unique within the store
        int ParentID;   // ID of the group holding the record; -1 at the top level
        CString Name;   // the label shown in the tree
        CString Target; // a shortcut's folder or a call link's recording; empty for a group
        int IsGroup;    // 1 group, 0 shortcut or call link
    };
    // The kinds of FindFirst and FindNext: match the key against ID or ParentID.
    enum { FIND_BY_ID = 0, FIND_BY_PARENT = 1 };

    // A record of the built-in content, used when the file cannot be read.
    struct DEFAULTENTRY {
        int ID;
        int ParentID;
        const char* Name;
    };
    struct LAYOUT {
        const char* LockLabel;        // "SHORTCUTS", "HOTLISTS"
        const char* FileName;         // in the all-users configuration folder
        const char* ElementName;      // of one record below the root
        const char* What;             // the content, as the user is told of it
        const DEFAULTENTRY* Defaults; // groups, in store order
        int DefaultCount;
    };

    virtual ~CTreeStore(); // deletes every record and the lock
    CTreeStore(const CTreeStore&) = delete;
    CTreeStore& operator=(const CTreeStore&) = delete;

    // Called once, on an empty store, at start-up.
    void Load();
    // Writes this copy's changes merged with the file's records, in store
    // order (see above). True when the file holds this copy's records, written
    // now or earlier. False when nothing was written: the store is empty (the
    // file is left as it is), the unreadable file at start could not be moved
    // aside, another copy held the lock too long, or the write failed (the old
    // file then stays, and changed records are kept aside, see above).
    bool Save();
    // Whether the last Save changed the records in memory beyond this copy's
    // own changes: it took in other copies' records or gave a record of this
    // copy a new ID. Views that keep record IDs then read the store again.
    bool IsMerged() const { return m_merged; }
    // Whether the records may differ from the file's: set by every change since
    // Load or the last Save (failed or not), GetEntry's too, since its caller
    // may change the record it hands out. The application saves a changed
    // store once the user's action is handled.
    bool IsChanged() const { return m_changed; }

    // One more than the highest ID; 0 for an empty store, so that a new record
    // is never -1, the top level's parent, and so never its own parent. When
    // the highest ID is the largest an int holds, the lowest ID from 0 up that
    // no record has. kNoFreeID only when every one from 0 up is taken, which
    // no store of records in memory reaches.
    int GetNextID();
    enum { kNoFreeID = -2 };
    // Appends a copy unless a record has its ID, or the record would be its own
    // parent (a tree filling the children of such a record never ends).
    BOOL AddEntry(const ENTRY& entry);
    // Deletes the first record with the ID; the records below it stay.
    BOOL RemoveEntry(int id);
    BOOL Contains(int id);
    BOOL HasChildren(int id);
    // The stored record itself: changes made through it are saved with the
    // store. Valid until the record is removed or the store saved.
    ENTRY* GetEntry(int id);
    BOOL GetEntryCopy(int id, ENTRY& out);
    // The first / next record in store order whose ID (FIND_BY_ID) or ParentID
    // (FIND_BY_PARENT) is the key; null at the end or for another kind. The
    // cursor is shared: one walk must end before the next begins.
    ENTRY* FindFirst(int key, int kind);
    ENTRY* FindNext(int key, int kind);
    // The number of records.
    int GetCount() const { return static_cast<int>(m_entries.GetSize()); }

protected:
    explicit CTreeStore(const LAYOUT& layout);

    // What reading the file gave: its records (none, perhaps), nothing to read
    // (the defaults then), or a file that is there but cannot be read (moved
    // aside, then the defaults).
    enum READRESULT { READ_DONE, READ_NOTHING, READ_UNREADABLE };
    typedef std::vector<ENTRY> RECORDS;
    // The store's file format. ReadRecords appends the file's records through
    // AppendRead; WriteRecords writes the records as the whole file, true when
    // the file was replaced. The store's own checks (empty store, file kept)
    // come first.
    virtual READRESULT ReadRecords(const CString& path);
    virtual bool WriteRecords(const CString& path, const RECORDS& records);
    // Appends a record read from the file, under the lock; every record is
    // kept. idText and parentText are the file's texts of its ID and ParentID
    // (null when it has none), from which Load gives the records their IDs
    // once the whole file is read; the entry's own ParentID stays when the
    // file gives no parent, or a text that is no number and names no record.
    // The store is empty when Load starts.
    void AppendRead(const ENTRY& entry, const char* idText, const char* parentText);

    // The records, in the order they were added; owns each.
    CTypedPtrArray<CPtrArray, ENTRY*> m_entries;

private:
    // count IDs that no record has and GetNextID would hand out one after the
    // other; fewer only when the IDs from 0 up run out.
    std::vector<int> FreeIDs(size_t count) const;
    ENTRY* Scan(int start, int key, int kind);
    void AddDefaults();
    void MoveAsideUnreadable(const CString& path);
    // Gives the records read their IDs and parents' IDs from the file's texts
    // (CRecordIdsRead), before AdoptStrays looks for the records the tree
    // would not reach, and logs each record that takes a free ID.
    void RenumberRead();
    void AdoptStrays();
    // ReadRecords into the empty store, with the strays adopted.
    READRESULT ReadFile(const CString& path);
    // The file's records as ReadFile gives them, the store's own untouched.
    READRESULT ReadOthers(const CString& path, RECORDS& theirs);
    // Under the file's lock: the file's records with this copy's changes
    // since m_stored on top, written when they differ from the file's.
    bool SaveMerged(const CString& path);
    RECORDS Merged(const RECORDS& theirs) const;
    RECORDS Records() const;
    void TakeRecords(const RECORDS& records); // in place of every record
    bool Unchanged() const;
    void KeepUnsaved(const CString& path);
    void NoteStored(); // the records are now the file's

    LAYOUT m_layout;            // its defaults point to a static table of the derived store
    CKWLoggedSemaphore* m_lock; // owns; null when it could not be allocated
    int m_cursor;               // index of the last match of FindFirst/FindNext; -1 none
    // Set when the file could neither be read nor renamed at start-up: saving
    // over it would throw away whatever the user had in it.
    bool m_keepFile;
    // The records as Load left them or the last save wrote them: a failed
    // save loses nothing while they are unchanged, and the merge tells this
    // copy's changes from other copies' by them.
    RECORDS m_stored;
    bool m_changed; // see IsChanged
    bool m_merged;  // see IsMerged
    // What the file said of the IDs of the records read, while Load runs.
    CRecordIdsRead m_read;
};
