// ScoreFormManager.h: CScoreFormManager, the process-wide store of the score
// forms, kept in "scoreforms.xml" (and its exported copies, same format), and
// the holder of the folder of the per-recording score files.
//
// The file, as every line ends (CR CR LF, see XmlStoreFile.h):
//   <?xml version="1.0" standalone="yes" ?>
//   <FormData GlobalID=n>            (the next form ID, without quotes; Lineage
//                                     and Known, RecordIdentity.h)
//   <Entry> ID, Title, Owner, Time, LastTotal (two decimals), then
//      <QuestionData> with one <Question> (ID, Prompt, EvenBias, IsScaledType
//      TRUE/FALSE) per question </QuestionData>
//   </Entry> per form (with the attribute Born on one from another lineage)
//   </FormData>
// Answers and shares are not stored. A form without questions is written but
// not read back. Texts read back as written (escaped, XmlStoreFile.h).
//
// Form IDs never collide: the next form ID stays above every ID the store has
// held, whatever the file's GlobalID says (a GlobalID that is no number is
// passed over, logged), and a form read with an ID already held (or none, or
// one that is no plain number a LONG holds) is given a fresh one, logged. Once
// a form holds the highest ID a LONG has, new forms take the lowest ID that no
// form holds and no score file names.
//
// Every user of the machine runs a copy of the program over the file, so the
// load of the default path and a save to it go through CSharedRecordFile
// (SharedRecordFile.h): a save writes only what this copy changed since it
// last read or wrote that file, merged with what the file holds then; a form
// is one record by its ID, its title, owner, time, last total and questions
// its fields, and two copies that changed different fields of one form both
// keep their change. The questions are one field, kept whole: their biases add
// up to the form's total and the answers of scored calls are kept by question
// ID, so a form never takes some questions of one copy and some of another.
// GlobalID is the file's mark: a new form never takes the ID of a form that
// any copy has held, since scores filed under it would belong to the new one.
// The mark tells only the file's own history (a file put back from a backup,
// emptied, set aside or without its GlobalID has forgotten forms made since),
// so every new form stays above every form ID of the score files too.
// A file that has no FormData root (an empty one, a text without markup,
// another program's) is no file of forms: it never counts as one whose every
// form was deleted.
//
// Forms are used on the user-interface thread; the lock guards changes of the
// form array. The folder has a guard of its own: the search thread reads it
// for every recording it finds while the user-interface thread may change it.
#pragma once

#include "Common/KWString.h"
#include "Common/LazyInstance.h"
#include "ScoreFormEntry.h"
#include "SharedRecordFile.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class CKWLoggedSemaphore;
class COXParser;
class COXParserElement;

// One instance, made on first use, without a lock (start-up comes first).
class CScoreFormManager : public CLazyInstance<CScoreFormManager>,
                          CSharedRecordFile<CScoreFormEntry> {
    friend class CLazyInstance<CScoreFormManager>;

public:
    // Reads the file (null: the score-forms file of the current score-form
    // location) and appends its forms to those held; callers empty the store
    // with Clear first. The outcome's read is Read when the file was parsed,
    // else nothing was added; its problem, what the caller tells the user of
    // the score-forms file. The store counts as loaded after any attempt.
    SSharedOutcome Load(const char* path = nullptr);
    // Null or the default path: writes this copy's changes merged with the
    // file's forms (see above), which the store then holds; a store whose
    // every form this copy deleted writes a file without forms, so that the
    // deletion sticks; one without changes of its own writes nothing. Saved
    // when the file holds this copy's forms, written now or before. Another
    // path (an export): writes every form held. Not saved when the file was
    // not written (the lock was not to be had, or the write failed); the file
    // and the forms then stay as they were, and a failed save to the default
    // path keeps this copy's forms aside, the outcome's problem telling where.
    SSharedOutcome Save(const char* path = nullptr);
    // Load of the score-forms file of the current location when the store
    // is not loaded; nothing to tell when it is.
    SSharedOutcome LoadIfNeeded();
    // The exit's save: Save when the store was read and its forms differ from
    // what it last read from or wrote to the default path. Saved when nothing
    // is left unsaved.
    SSharedOutcome SaveIfChanged();
    // Deletes every form; the store is no longer loaded. The next form ID
    // stays, and so do the forms it last read from or wrote to the file, from
    // which a save tells this copy's changes (an import's forms replace them).
    void Clear();
    bool IsLoaded() const { return m_loaded; }

    // The shared cursor: form = GetFirstForm(); while (form) { ...; form =
    // GetNextForm(); }. Nothing may move it between two calls of one walk.
    CScoreFormEntry* GetFirstForm();
    CScoreFormEntry* GetNextForm();
    // Moves the cursor there when the index is in range; null otherwise.
    CScoreFormEntry* GetFormAt(int index);
    int GetFormCount() const { return static_cast<int>(m_forms.size()); }
    // "" for an index out of range.
    CKWString GetFormTitle(int index) const;
    // -1 for an index out of range.
    LONG GetFormId(int index) const;
    CScoreFormEntry* FindForm(LONG id) const;

    // Appends a copy; FALSE, with nothing added, when a form holds its ID or
    // the ID is negative.
    BOOL AddForm(const CScoreFormEntry& form);
    void RemoveForm(LONG id);
    // The ID for a new form, never one a form holds, and one the store has
    // held or a score file names only once a form holds the highest ID a LONG
    // has.
    LONG GetNextFormID();

    // The folder of the per-recording score files.
    void SetFolder(const CKWString& folder);
    CKWString GetFolder() const;

private:
    CScoreFormManager();
    ~CScoreFormManager();

    typedef std::vector<CScoreFormEntry> FORMS;
    // Parses the file: its forms, each with an ID that none before it in the
    // file has, and its GlobalID as the mark.
    READ ReadFile(const CKWString& file);
    READ ReadParsed(ESharedRead read, COXParser& parser, const char* file);
    READ ReadShared(const std::string& bytes, COXParser& parsed) override;
    std::string TextShared(const FORMS& forms, int mark, const SFileLineage& lineage,
                           const std::vector<std::string>& born) const override;
    // What the merge knows of the forms.
    int IdOf(const CScoreFormEntry& form) const override { return form.GetID(); }
    void SetId(CScoreFormEntry& form, int id) const override { form.SetID(id); }
    std::string TextOf(const CScoreFormEntry& form) const override;
    CScoreFormEntry MergeOne(const CScoreFormEntry& base, const CScoreFormEntry& ours,
                             const CScoreFormEntry& theirs) const override;

    FORMS Forms() const;
    // In place of every form; a form held with the ID of one given keeps its
    // object, so that pointers to it stay valid.
    void TakeForms(const FORMS& forms);
    bool IsChanged() const;
    bool HoldsID(LONG id) const;
    std::vector<int> HeldIDs() const;
    // The next form ID that none of taken is, moving the mark on.
    LONG TakeNextID(const std::vector<int>& taken);
    // Moves the mark above every form ID of the score files.
    void RaiseAboveScores();

    CKWLoggedSemaphore* m_lock; // owns; null when it could not be allocated
    std::vector<std::unique_ptr<CScoreFormEntry>> m_forms; // owns, file order
    int m_cursor;
    bool m_loaded;

    mutable SRWLOCK m_folderGuard; // held only to copy m_folder
    CKWString m_folder;
};
