// CallHistory.h: CCallHistory, the play history: one entry per press of Play,
// kept in "history.reclist" in the all-users configuration folder, which the
// application writes soon after each play (IsChanged), and at exit only when
// it took a play since.
//
// Every user's copy of the program keeps that file, so a save adds this
// copy's plays since its last load or save to the plays the file holds then,
// over the shared-file path (SharedFile.h), whose owner the history is:
// another copy's plays stay in the file, and a file that holds nothing stands
// for the plays this copy last read or wrote. A damaged file (another root
// than "root" among them) is renamed aside ("<name>.unreadable-..."), never
// written over; a failed save keeps this copy's plays in the user's own
// configuration folder. The outcome goes back to the caller, which tells the
// user.
#pragma once

#include "KWSemaphore.h"
#include "KWString.h"

#include "Common/LazyInstance.h"
#include "Common/SharedFile.h"

#include <vector>

class CScoredFileListEntry;
class CZelDorvaneDoc;

// One instance, made on first use; the application deletes it at exit.
class CCallHistory : public CLazyInstance<CCallHistory>, CSharedFileOwner<std::vector<CKWString>> {
    friend class CLazyInstance<CCallHistory>;

public:
    // Appends an entry for the recording when its file exists (a folder is
    // none). A path of MAX_PATH characters or more is not added.
    void Add(const char* path);
    // Whether an entry was added since Load or the last Save, failed or not.
    bool IsChanged() const { return m_changed; }
    void Clear();
    // Sorts the store newest first, then offers every entry to the document.
    void FillDocument(CZelDorvaneDoc* pDoc);
    // Adds this copy's plays since its last load or save to the file's; saved
    // too when there were none. The file is replaced only once the new one is
    // whole: a failed save leaves the old file and keeps this copy's plays
    // aside, one copy for as long as the saves fail, and the outcome's
    // problem tells why.
    SSharedOutcome Save();
    // Replaces the store with the file's recordings; a file that holds
    // nothing leaves the store empty; a damaged one, too, once set aside.
    SSharedOutcome Load();
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const CScoredFileListEntry* GetAt(int index) const;

    // The file's path: "history.reclist" in the all-users configuration
    // folder of CKWSysUtils, whose names tests set to folders of their own.
    CKWString GetFilePath() const;

private:
    CCallHistory();
    ~CCallHistory();

    std::vector<CKWString> Paths() const;

    // The file's owner (SharedFile.h): its content is the paths of its plays.
    ESharedRead Parse(const std::string& bytes, COXParser& parsed,
                      std::vector<CKWString>& paths) override;
    void Unread(std::vector<CKWString>& paths) override;
    bool Merge(std::vector<CKWString>& paths, std::string& text) override;
    bool HasChanges() const override;
    bool UnsavedText(std::string& text) const override;
    CString OwnPath(const CString& path) const override;

    std::vector<CScoredFileListEntry*> m_entries; // owned, in store order
    CKWLoggedSemaphore* m_lock;                   // owned; null when it could not be made
    bool m_changed = false;                       // see IsChanged
    // The paths of the entries as the last load or save left them: the plays
    // since are this copy's to add to the file.
    std::vector<CKWString> m_stored;
    std::vector<CKWString> m_ours; // while a save runs: the paths of the entries
};
