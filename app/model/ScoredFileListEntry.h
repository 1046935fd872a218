// ScoredFileListEntry.h: CScoredFileListEntry, a listed recording with its
// scores, and the recording's score file "<base name>_score.xml".
//   ScoreData                              one answer: question ID and value
//   CScoredFileListEntry::SCallScoreEntry  one form's score of the recording
//
// A recording has at most one score per form. Its scores live in one file in
// the score store's folder (CScoreFormManager::GetFolder), named by the
// recording's base name, so recordings of one name in different folders share
// the file. The file, as every line ends (CR CR LF, see XmlStoreFile.h):
//   <?xml version="1.0" standalone="yes" ?>
//   <QuestionsScoringData>
//   <Entry> ID (the form's), UserName, Value (two decimals), Time, then
//      <ScoredValues> with one <Entry> (ID, Value) per answer </ScoredValues>
//   </Entry> per score
//   </QuestionsScoringData>
//
// Reviewers at other PCs, or other users of this one, score the same calls:
// a save puts the scores that this entry changed since it last read or wrote
// the file on top of what the file holds then, under the file's lock, as
// every shared file is saved (SharedFile.h), so that another reviewer's score
// of another form saved meanwhile stays. A file found damaged is set aside,
// never written over. Reads take no lock: a save replaces the file in one
// step, and a list reads thousands of them.
//
// The entry has no lock: the search thread makes entries and loads their
// scores before it hands them to the user-interface thread, which alone uses
// them from then on.
#pragma once

#include "Common/KWFileListEntry.h"
#include "Common/KWString.h"
#include "Common/SharedFile.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class COXParserElement;

// The root element of a score file.
extern const char kScoreFileRoot[];

// An answer: the question's ID and its Value code (-2 unanswered, -1 not
// applicable, 0 to 10).
struct ScoreData {
    LONG QuestionID;
    LONG Value;
};
typedef std::vector<ScoreData> ScoreDataList;

class CScoredFileListEntry : public CKWFileListEntry {
public:
    struct SCallScoreEntry {
        enum { USER_NAME_SIZE = 128 }; // NUL included

        // No scorer, time 0, total 0, no answers.
        explicit SCallScoreEntry(LONG formId);

        char UserName[USER_NAME_SIZE]; // logon name of the scorer
        LONG Time;                     // seconds since 1970-01-01 UTC
        double Value;                  // the form's total score
        LONG FormID;
        ScoreDataList Answers; // one per question of the form, in its order
        // A score file may give a form ID that is no plain number a LONG holds
        // (hex, letters, empty, none, beyond the range): no form of the store
        // is that form, so FormID is then -1 and the lookups by form ID never
        // find the score, and the file gets the text back as it was written
        // (none: empty).
        std::optional<std::string> UnreadFormID;

        // Whether this is a score of the form: one whose form ID could not be
        // read is of none.
        bool IsOfForm(LONG formId) const { return !UnreadFormID && FormID == formId; }
    };

    CScoredFileListEntry();
    // Takes the base part only: no scores.
    explicit CScoredFileListEntry(const CKWFileListEntry& entry);
    // Deep: every score with its answers.
    CScoredFileListEntry(const CScoredFileListEntry& other);
    CScoredFileListEntry& operator=(const CScoredFileListEntry& other);
    ~CScoredFileListEntry() override;

    // The walk over the scores: score = GetFirstScore(); while (score) { ...;
    // score = GetNextScore(); }.
    SCallScoreEntry* GetFirstScore();
    SCallScoreEntry* GetNextScore();
    // Moves the cursor there when the index is in range; null otherwise.
    SCallScoreEntry* GetScoreAt(int index);
    int GetScoreCount() const { return static_cast<int>(m_scores.size()); }
    // The total of the score at the cursor; 0 when the cursor is on none.
    double GetCurrentScoreValue() const;

    // Whether a score belongs to a form of the store: a score of a form
    // deleted since stays in the file but is shown nowhere, and the call
    // counts as scored only with another.
    bool HasScoreOfAForm() const;

    SCallScoreEntry* FindScore(LONG formId) const;
    int FindScoreIndex(LONG formId) const; // -1 when absent
    int HasScore(LONG formId) const { return FindScoreIndex(formId) >= 0 ? 1 : 0; }
    // The answers of the form's score; a shared empty list when there is none.
    const ScoreDataList& GetScoreData(LONG formId) const;
    static const ScoreDataList& GetEmptyScoreData();

    // Deletes every score, and what the entry knew of its file: a save then
    // puts every score it holds on top of the file's. The file stays.
    void ClearScores();
    // Records the form's score with the answers its questions hold now; does
    // nothing when the store has no such form. A time of 0 means now. The
    // cursor moves to the score.
    void SetScore(LONG formId, const char* userName, double total, LONG time = 0);

    // Puts the scores changed since the entry last read or wrote its score
    // file on top of the file's, and takes in the file's scores that result;
    // nothing when the entry holds no score. saved false when the file was
    // not written: nothing to write, no path, or a failure, which the
    // outcome's problem tells (the old file then stays); a problem with saved
    // is a damaged file that was set aside.
    SSharedOutcome SaveScores();
    // Reads the score file. Without force, nothing happens when the entry holds
    // a score already; with force the file is read even so (ClearScores first
    // for a fresh state). A missing or unreadable file adds nothing; of a file
    // that parses, every score that can be read is, the first of each form,
    // and every score whose form ID cannot be read (UnreadFormID).
    void LoadScores(BOOL force);

    // Where SaveScores and LoadScores go: the store's folder (the current
    // folder when it has none) and "<base name>_score.xml". Empty when the
    // entry has no path or the path would be too long.
    CKWString GetScoreFilePath() const;
    // The score files of the store's folder that hold a score of the form,
    // read as LoadScores reads them: the recordings scored on it. These three
    // read only the files new or changed since the folder's last listing
    // (ScoreFileFormIds.h).
    static int CountScoreFilesOfForm(LONG formId);
    // One above the highest form ID that a score file of the store's folder
    // holds a score of; 0 for none.
    static int FormIdsAbove();
    // Every form ID that a score file of the store's folder holds a score of,
    // each once, ascending.
    static std::vector<int> FormIdsNamed();
    // The form IDs of the scores of the score file at the path, read as
    // LoadScores reads them (none for a file that does not parse); false when
    // the file could not be opened or read.
    static bool ReadScoreFileFormIds(const char* path, std::vector<int>& ids);

private:
    class CFileSave; // the score file's owner for one save (SharedFile.h)

    static CKWString GetScoreFolder();
    // Appends the scores of a score file's element that scores lacks (the
    // first of each form wins); file names the file in the trace.
    static void ReadScores(const COXParserElement* parent, std::vector<SCallScoreEntry>& scores,
                           const char* file);
    void TakeScores(const std::vector<SCallScoreEntry>& scores);

    std::vector<std::unique_ptr<SCallScoreEntry>> m_scores; // owns, in the order added or read
    int m_cursor;
    // The scores as the entry last read or wrote the file at m_filePath; none
    // and no path when it knows nothing of its file.
    std::vector<SCallScoreEntry> m_fileScores;
    CKWString m_filePath;
};
