// ZelDorvaneDoc.h: CZelDorvaneDoc, a recording list: the recordings in display
// order with an index by path, the folder or search they came from, and the
// counters the call list shows. Stored as a ".reclist" file.
#pragma once

#include "Document.h"
#include "OXParser.h"
#include "SearchCriteria.h"

#include <string>
#include <unordered_set>
#include <vector>

class CKWRecordFileHdr;

class CArchive;
class CKWFileListEntry;
class CProgressWnd;
class CScoredFileListEntry;

class CZelDorvaneDoc : public CDocument {
    DECLARE_DYNCREATE(CZelDorvaneDoc)
public:
    enum { kFolderList = 0, kCustomList = 1, kPlayHistory = 2, kLongestCalls = 3 };

    CZelDorvaneDoc();
    ~CZelDorvaneDoc() override;

    int GetRecordingCount() const { return static_cast<int>(m_entries.size()); }
    // Null for an index outside the list (negative ones included).
    CScoredFileListEntry* GetRecording(int index) const;
    int ContainsRecording(const CKWFileListEntry* pEntry) const;
    // Index of the entry with exactly this path, -1 when none.
    int FindRecording(const char* path) const;
    // Keeps the entry (bAdopt) or a copy of it; 0 when refused: null, a path
    // already listed, or no regular file of that name. A refused adopted entry
    // stays the caller's to delete.
    int AddRecording(CKWFileListEntry* pEntry, BOOL bAdopt);
    void RemoveAt(int index);
    void RemoveAll();
    // Marks the entry important (flag not 0) or not, and counts it: the one
    // place that changes a listed entry's mark. Nothing for an index outside
    // the list or an entry already marked so.
    void SetRecordingImportant(int index, int flag);
    // The row takes the header that a change wrote into its file: what the
    // file holds, other copies' changes included.
    void TakeWrittenHeader(int index, const CKWRecordFileHdr& header);
    // Reads the entry's header again with the passphrase; the important and
    // duration counters follow what it now says (nothing, when it does not
    // read).
    void ReloadHeader(int index, const char* passphrase);
    // Reads every entry's header again, as the list's refresh does; the
    // important count and the total duration follow what changed in the files.
    void ReloadHeaders(const char* passphrase);
    void IncrementScoredCount(int n) { m_scoredCount += n; }
    // Counts the scored calls again: those with a score of a form the store
    // holds (CScoredFileListEntry::HasScoreOfAForm), after the forms changed.
    void RecountScored();
    void SortRecordings(int column, int descending);

    int GetListKind() const { return m_listKind; }
    void SetListKind(int kind) { m_listKind = kind; }
    CKWString GetSource() const { return m_source; }
    void SetSource(const CKWString& source) { m_source = source; }
    // A reusable list is one a search's results may replace: a new search
    // empties it, a refresh searches its criteria again.
    BOOL IsReusable() const { return m_reusable; }
    // Refused (the flag stays clear) once the list is the user's own.
    void SetReusable(BOOL reusable) { m_reusable = reusable && !m_usersOwn; }
    // The user made the list (File New, calls chosen by hand) or changed its
    // calls (added, dropped, removed): no search replaces them from now on,
    // however the list is shown again.
    void MarkUsersOwn() {
        m_usersOwn = TRUE;
        m_reusable = FALSE;
    }
    BOOL IsUsersOwn() const { return m_usersOwn; }
    const SearchCriteria* GetSearchCriteria() const { return &m_criteria; }
    void SetSearchCriteria(const SearchCriteria& criteria) { m_criteria = criteria; }
    // The recordings that the search which filled the list found but could
    // not list: the program cannot name them by a path of the ANSI code page
    // (letters it lacks, or too long). Their paths as the code page spells
    // them; the archive wizard names them as not archived.
    const std::vector<std::string>& GetLeftOutRecordings() const { return m_leftOut; }
    void SetLeftOutRecordings(const std::vector<std::string>& paths) { m_leftOut = paths; }

    int GetImportantCount() const { return m_importantCount; }
    int GetTotalDuration() const { return m_totalDuration; }
    int GetScoredCount() const { return m_scoredCount; }

    COXParser* GetParser() { return &m_parser; }
    // Adds the recordings named below the element and takes its source. A
    // path of MAX_PATH characters or more is not listed; the user is told.
    void ReadListElement(COXParserElement* pElement);
    // Parses a list file with the document's parser (a parse error names the
    // file); TRUE when the parser's root holds the parsed list.
    BOOL ParseListFile(LPCTSTR lpszPathName);

    // Tells the user which listed paths were too long to list (none: nothing).
    static void ReportTooLongPaths(const std::vector<CKWString>& paths);

    // The ".reclist" bytes of the list as the writer lays them out (empty for
    // an empty list); Serialize writes exactly these.
    std::string FormatListFile() const;

    void Serialize(CArchive& ar);
    void SetModifiedFlag(BOOL bModified = TRUE) override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    BOOL SaveModified() override;
    BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE) override;
    BOOL DoFileSave() override;

private:
    // Adds (sign 1) or takes away (-1) the entry's important mark and duration
    // in the counters.
    void CountHeader(const CScoredFileListEntry* pEntry, int sign);
    static int OnParseError(int code, const char* message, int line, int column, void* pDoc);
    static std::string FormatRecordLine(const char* path);
    std::string FormatSourceLine() const;
    void StoreList(CArchive& ar);
    // Throws a user exception, after the parser's message, when the file is
    // not a list: the open is refused.
    void LoadList(CArchive& ar);
    // Adds the kept entry: the array, the index, the counters and the flag.
    void Append(CScoredFileListEntry* pEntry);
    // The recording paths below the element in document order (the parser's
    // texts) and the too long ones; takes the source.
    void CollectListedPaths(COXParserElement* pElement, std::vector<const char*>& paths,
                            std::vector<CKWString>& tooLong);
    // Reads and adds the recordings of the paths, as AddRecording would one
    // by one.
    void AddListedPaths(const std::vector<const char*>& paths);
    // FALSE, after telling the user, for a path of MAX_PATH characters or more.
    static BOOL CheckPathLength(LPCTSTR lpszPathName);

    int m_listKind;
    CKWString m_source;
    // The index by exact path keys an entry by its own path, so a list of a
    // million calls does not hold every path twice.
    struct PathKey {
        CScoredFileListEntry* pEntry; // the entry indexed, or null for a lookup of path
        const char* path;
        const char* Text() const;
    };
    struct PathKeyHash {
        size_t operator()(const PathKey& key) const;
    };
    struct PathKeyEqual {
        bool operator()(const PathKey& a, const PathKey& b) const;
    };
    std::unordered_set<PathKey, PathKeyHash, PathKeyEqual> m_index;
    std::vector<CScoredFileListEntry*> m_entries; // owned, display order
    int m_importantCount;
    int m_totalDuration;
    int m_scoredCount;
    CProgressWnd* m_pSaveProgress;
    COXParser m_parser;
    BOOL m_reusable;
    BOOL m_usersOwn; // see MarkUsersOwn
    SearchCriteria m_criteria;
    std::vector<std::string> m_leftOut;
    CString m_readingPath; // the file being read, for the parse-error message

    DECLARE_MESSAGE_MAP()
};
