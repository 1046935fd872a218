// QuestionRepository.h: CQuestionRepository, the process-wide store of the
// predefined questions: a tree of named groups with questions below them, from
// which score forms are put together. Kept in "questions.xml" in the
// all-users configuration folder, shared by every user of the machine, and
// exported to and imported from files of the same format
// ("CallScorePredefinedQuestions.xml").
//
// The file, as every line ends (CR CR LF, see XmlStoreFile.h):
//   <?xml version="1.0" standalone="yes" ?>
//   <QuestionRepositoryData>
//   <Entry> ID, ParentID, GroupName, IsGroup (TRUE/FALSE), then
//      <Question> ID, Prompt, EvenBias, IsScaledType </Question>
//   </Entry> per node (groups carry a question too), in store order
//   </QuestionRepositoryData>
// Texts read back as written (escaped, XmlStoreFile.h).
//
// The root carries "NextID", the lowest node ID the file has never used
// (RecordMerge.h), and once a copy wrote the file anew "Lineage" and "Known",
// an Entry "Born" (RecordIdentity.h), which older versions of the program
// read past.
//
// Every user of the machine runs a copy of the program over the file, so the
// load of the default path and a save to it go through CSharedRecordFile
// (SharedRecordFile.h): a save writes only what this copy changed since it
// last read or wrote that file, merged with what the file holds then; a node
// is one record by its ID, its parent, name, kind and question its fields,
// and two copies that changed different fields of one node both keep their
// change. A new node never takes the ID of a node that any copy has held; a
// node of this copy's below a group that another copy removed moves to the
// top level, where the tree shows it. A file without its root element as its
// document's (an empty one, a text without markup, another program's) never
// counts as one whose every node was deleted.
//
// The repository lives until the process ends; its file is written by the
// explicit saves of the question dialogs and, when this copy changed it, at
// exit (SaveIfChanged). Used on the user-interface thread; the lock guards
// Clear, the cursor searches and the appends of Load.
#pragma once

#include "Question.h"

#include "Common/KWString.h"
#include "Common/LazyInstance.h"
#include "SharedRecordFile.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class CKWLoggedSemaphore;
class COXParser;

// A node of the repository: a group or a question.
struct SQuestionNode {
    // ID 0, top level, no name, a new scaled question (ID -1), a question.
    SQuestionNode();

    LONG ID;
    LONG ParentID;       // -1 at the top level
    CKWString GroupName; // the label the tree shows, for groups and questions
    CQuestion Question;  // a question node's question; unused in a group
    LONG IsGroup;        // 1 group, 0 question
};

// One instance, made on first use.
class CQuestionRepository : public CLazyInstance<CQuestionRepository>,
                            CSharedRecordFile<SQuestionNode> {
    friend class CLazyInstance<CQuestionRepository>;

public:
    typedef SQuestionNode QUESTION_ENTRY;
    enum { FIND_BY_ID = 0, FIND_BY_PARENT = 1 };

    // Appends the file's nodes (null: GetQuestionsFilePath()), skipping those
    // whose ID the store holds (an import adds what is new); a node whose ID is
    // no plain number a LONG holds, or that of a node before it in the file,
    // takes a free one, logged, and the nodes below it follow it (RecordIds.h).
    // The outcome's read is Read when the file was parsed, else nothing was
    // added; its problem, what the caller tells the user of the questions'
    // file. The store counts as loaded after any attempt.
    SSharedOutcome Load(const char* path = nullptr);
    // Null or the default path: writes this copy's changes merged with the
    // file's nodes (see above), which the store then holds; a repository
    // whose every node this copy deleted writes a file without nodes, so that
    // the deletion sticks; one without changes of its own writes nothing.
    // Saved when the file holds this copy's nodes, written now or before.
    // Another path (an export): writes every node, and nothing for an empty
    // store. Not saved when the file was not written (an empty export, the
    // lock not to be had, a failed write; the old file then stays, and a
    // failed save to the default path keeps this copy's nodes aside, the
    // outcome's problem telling where).
    SSharedOutcome Save(const char* path = nullptr);
    // The exit's save: Save when the repository was read and its nodes
    // differ from what it last read from or wrote to the default path. Saved
    // when nothing is left unsaved.
    SSharedOutcome SaveIfChanged();
    // Deletes every node; the store is no longer loaded. The nodes it last
    // read from or wrote to the file stay, from which a save tells this
    // copy's changes.
    void Clear();
    bool IsLoaded() const { return m_loaded; }

    // One more than the highest node ID that the file or this copy has ever
    // used (a removed node's too); 0 for a store that never held one; the
    // lowest free one from 0 up once that passes the highest ID a LONG has.
    LONG GetNextID() const;
    BOOL Exists(LONG id) const;
    BOOL HasChildren(LONG id) const;
    // The stored node itself; valid until it is removed.
    QUESTION_ENTRY* Find(LONG id) const;
    BOOL GetEntry(LONG id, QUESTION_ENTRY& entry) const;
    // Appends a copy unless a node holds its ID (then 0).
    BOOL Add(const QUESTION_ENTRY& entry);
    // Deletes the first node with the ID; the nodes below it stay.
    BOOL Remove(LONG id);
    // The first / next node whose ID (FIND_BY_ID) or ParentID (FIND_BY_PARENT)
    // is the key. The cursor is shared: one walk at a time.
    QUESTION_ENTRY* FindFirst(LONG key, int kind);
    QUESTION_ENTRY* FindNext(LONG key, int kind);
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // The first ID of the questions a form makes itself.
    static LONG GetFirstLocalQuestionID() { return 10000; }

private:
    CQuestionRepository();
    ~CQuestionRepository();

    typedef std::vector<QUESTION_ENTRY> NODES;
    QUESTION_ENTRY* Scan(size_t start, LONG key, int kind);
    NODES Nodes() const;
    // In place of every node; a node held with the ID of one given keeps its
    // object, so that pointers to it stay valid.
    void TakeNodes(const NODES& nodes);
    bool IsChanged() const;
    // The file's nodes, those whose ID the store holds left out when skipHeld
    // (an import adds what is new); its NextID as the mark.
    READ ReadFile(const CKWString& file, bool skipHeld) const;
    READ ReadParsed(ESharedRead parsed, COXParser& parser, const CKWString& file,
                    bool skipHeld) const;
    READ ReadShared(const std::string& bytes, COXParser& parsed) override;
    std::string TextShared(const NODES& nodes, int mark, const SFileLineage& lineage,
                           const std::vector<std::string>& born) const override;
    // What the merge knows of the nodes.
    int IdOf(const QUESTION_ENTRY& node) const override { return node.ID; }
    void SetId(QUESTION_ENTRY& node, int id) const override { node.ID = id; }
    int ParentOf(const QUESTION_ENTRY& node) const override { return node.ParentID; }
    void SetParent(QUESTION_ENTRY& node, int parent) const override { node.ParentID = parent; }
    std::string TextOf(const QUESTION_ENTRY& node) const override;
    QUESTION_ENTRY MergeOne(const QUESTION_ENTRY& base, const QUESTION_ENTRY& ours,
                            const QUESTION_ENTRY& theirs) const override;
    void AdoptStrays(NODES& nodes) const override;

    CKWLoggedSemaphore* m_lock; // owns; null when it could not be allocated
    std::vector<std::unique_ptr<QUESTION_ENTRY>> m_entries; // owns, file or insertion order
    int m_cursor;                                           // -1: no search running
    bool m_loaded;
};
