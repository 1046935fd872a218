// TreeStore.h: CTreeStore, the process-wide store of records that form a tree by
// parent links, read from an XML file of the all-users configuration folder at
// start-up and written back soon after each change (IsChanged) and at exit; the
// common part of CShortCuts ("shortcut.xml"), CHotLists ("hotlist.xml") and
// CCallScore ("CallScore.xml").
// CTreeStore::ENTRY is the record of all three, so the trees over them share
// their code.
//
// The file, unless a store reads and writes a format of its own (ReadRecords,
// WriteRecords): a root "profile" (version "1"; a file of another root is
// damaged) with one element per record,
// named by the store, carrying the attribute "ID" and the child elements
// "ParentID", "Name", "Target" and "IsGroup" in that order. Names and targets
// read back as they were written, markup characters, blanks and accented
// letters included; a file written by an older version in the ANSI code page
// is read as such.
//
// The root also carries "NextID", the lowest ID the file has never used
// (RecordMerge.h), and, once a copy wrote the file anew, "Lineage" and
// "Known", and a record "Born" (RecordIdentity.h); older versions of the
// program read past them.
//
// Several copies of the program keep one file: users of one terminal server,
// or of one machine by fast user switching, each run their own. Loads and
// saves go through CSharedRecordFile (SharedRecordFile.h): a save writes only
// what this copy changed since its last load or save (records added, edited
// field by field, removed), merged with the records the file holds then, and
// a new record is never taken for another, whatever happened to the file
// (RecordIdentity.h). A file that holds nothing (none, empty, blanks, a
// declaration alone) gives the store's default records; a damaged one is
// renamed aside and the user told; a save that fails keeps this copy's
// records aside.
//
// Every record read from the file is kept, and shown: one that the tree would
// never reach from the top level (its parent is itself, is missing, or lies on
// a loop of parents) is moved below the root, the first group at the top
// level, or to the top level when there is none; so is one that a merge left
// so. The root is the only record at the top level: any other there (a
// hand-edited file, a root that a merge kept beside the file's) goes below
// it, with the records below it. A record whose ID is no plain number an int
// holds, -1 (the top level's key), or the ID of a record before it takes a
// free ID where it stands, and the records whose ParentID gives that same text
// follow it (RecordIds.h); the log names each one. AddEntry still refuses a
// record of its own parent.
//
// Every query is a linear scan in store order: the stores hold tens of
// records. All callers run on the user-interface thread; the lock guards the
// scans of GetEntry, GetEntryCopy, FindFirst and FindNext, the appends of
// Load and the replacement of the records by a save, and none of them calls
// another, since the lock is not re-entrant.
#pragma once

#include "AfxString.h"
#include "RecordIds.h"
#include "SharedRecordFile.h"
#include "framework/PtrCollections.h"

#include <unordered_map>
#include <vector>

class CKWLoggedSemaphore;

// One record of a tree store.
struct STreeRecord {
    int ID;         // unique within the store, for good
    int ParentID;   // ID of the group holding the record; -1 at the top level
    CString Name;   // the label shown in the tree
    CString Target; // a shortcut's folder or a call link's recording; empty for a group
    int IsGroup;    // 1 group, 0 shortcut or call link
};

class CTreeStore : public CSharedRecordFile<STreeRecord> {
public:
    typedef STreeRecord ENTRY;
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

    ~CTreeStore() override; // deletes every record and the lock
    CTreeStore(const CTreeStore&) = delete;
    CTreeStore& operator=(const CTreeStore&) = delete;

    // Called once, on an empty store, at start-up; what the user must hear
    // of the file goes back to the caller.
    SSharedOutcome Load();
    // Writes this copy's changes merged with the file's records, in store
    // order (see above). Saved when the file holds this copy's records,
    // written now or earlier. Not saved when nothing was written: the store
    // is empty (the file is left as it is), the file can neither be read nor
    // set aside, the lock was not to be had, or the write failed (the old
    // file then stays, and changed records are kept aside, see above); the
    // outcome tells what the user must hear of.
    SSharedOutcome Save();
    // Whether the last Save changed the records in memory beyond this copy's
    // own changes: it took in other copies' records or gave a record of this
    // copy a new ID. Views that keep record IDs then read the store again.
    bool IsMerged() const { return m_merged; }
    // The records of this copy that saves gave new IDs since the last call,
    // old ID and new: a view that cannot read the store again at once (a tree
    // while a label is edited) keeps its records so.
    std::unordered_map<int, int> TakeMoves();
    // Whether the records may differ from the file's: set by every change since
    // Load or the last Save (failed or not), GetEntry's too, since its caller
    // may change the record it hands out. The application saves a changed
    // store once the user's action is handled.
    bool IsChanged() const { return m_changed; }

    // One more than the highest ID that the file or this copy has ever used
    // (a removed record's too); 0 for a store that never held one, so that a
    // new record is never -1, the top level's parent, and so never its own
    // parent. When that is beyond the largest ID an int holds, the lowest ID
    // from 0 up that no record has. kNoFreeID only when every one from 0 up
    // is taken, which no store of records in memory reaches.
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

    typedef std::vector<ENTRY> RECORDS;
    // The store's file format. ReadRecords reads the file's bytes, parsed
    // into parsed: it appends the file's records through AppendRead, and its
    // NextID and lineage through NoteFileMark; Read, Nothing, or Damaged for
    // a file that holds none of the store's (another root). RecordsText gives the whole file for
    // the records, with mark as its NextID, the lineage and each record's "Born" ("" for none;
    // RecordIdentity.h).
    virtual ESharedRead ReadRecords(const std::string& bytes, COXParser& parsed);
    virtual std::string RecordsText(const RECORDS& records, int mark, const SFileLineage& lineage,
                                    const std::vector<std::string>& born) const;
    // Appends a record read from the file, under the lock; every record is
    // kept. idText and parentText are the file's texts of its ID and ParentID
    // (null when it has none), from which Load gives the records their IDs
    // once the whole file is read; the entry's own ParentID stays when the
    // file gives no parent, or a text that is no number and names no record.
    // born is the record's "Born" (null when it has none). The store is empty
    // when Load starts.
    void AppendRead(const ENTRY& entry, const char* idText, const char* parentText,
                    const char* born = nullptr);
    void NoteFileMark(int mark, const SFileLineage& lineage) {
        m_fileMark = mark;
        m_fileLineage = lineage;
    }

    // What the merge knows of the records.
    int IdOf(const ENTRY& record) const override { return record.ID; }
    void SetId(ENTRY& record, int id) const override { record.ID = id; }
    int ParentOf(const ENTRY& record) const override { return record.ParentID; }
    void SetParent(ENTRY& record, int parent) const override { record.ParentID = parent; }
    std::string TextOf(const ENTRY& record) const override;
    ENTRY MergeOne(const ENTRY& base, const ENTRY& ours, const ENTRY& theirs) const override;
    // A tree shows the records it reaches from the top level: one it never
    // reaches moves below the root (see above).
    void AdoptStrays(RECORDS& records) const override;

    // The records, in the order they were added; owns each.
    CTypedPtrArray<CPtrArray, ENTRY*> m_entries;

private:
    ENTRY* Scan(int start, int key, int kind);
    // The file's records, the store's own untouched; what the merge reads.
    READ ReadShared(const std::string& bytes, COXParser& parsed) override;
    std::string TextShared(const RECORDS& records, int mark, const SFileLineage& lineage,
                           const std::vector<std::string>& born) const override {
        return RecordsText(records, mark, lineage, born);
    }
    // Gives the records read their IDs and parents' IDs from the file's texts
    // (CRecordIdsRead), and logs each record that takes a free ID.
    void RenumberRead();
    RECORDS Records() const;
    void TakeRecords(const RECORDS& records);                  // in place of every record
    void NoteMoves(const std::unordered_map<int, int>& moved); // a save's, for TakeMoves

    LAYOUT m_layout;            // its defaults point to a static table of the derived store
    CKWLoggedSemaphore* m_lock; // owns; null when it could not be allocated
    int m_cursor;               // index of the last match of FindFirst/FindNext; -1 none
    bool m_changed;             // see IsChanged
    bool m_merged;              // see IsMerged
    std::unordered_map<int, int> m_moves; // see TakeMoves
    // What the file said of the IDs of the records read, and its NextID,
    // while a read runs.
    CRecordIdsRead m_read;
    int m_fileMark;
    SFileLineage m_fileLineage;
    std::vector<std::string> m_readBorn;
};
