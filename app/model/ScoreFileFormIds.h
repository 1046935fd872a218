// ScoreFileFormIds.h: CScoreFileFormIds, the form IDs that the score files of
// a folder name, known from one read of each version of each file.
//
// A new form stays above every form ID that the score files name, and the
// question before a form is removed counts the files that score it. The score
// folder holds a file a scored call, tens of thousands in a call centre: a
// read of every one for each question froze the forms manager for seconds.
// Each question lists the folder instead (names, sizes and last write times;
// no file opened) and reads again only the files that are new since the last
// listing or whose size or write time differs; a file no longer listed is
// forgotten. Other copies of the program (other reviewers, on this PC, a
// terminal server or over a share) write score files at any time: whatever
// they wrote before a question's listing is in its answer.
//
// Write times go in steps (a clock tick; two seconds on FAT), so a file
// written again at the same size within the step of its last write looks as
// it was. A file whose write time lies less than three seconds before the
// listing, or after it (another machine's clock), is read again at the next
// question, until it has settled. What this cannot see: a file written again
// at the same size within one step by a machine whose clock lags this one's
// by more than that, or one whose write time is set back by hand. A program
// of ours only adds scores to a file or replaces them, so the form IDs that
// a file names change only with its size. A file that could not be read (held by
// another program) is tried again at the next question, its form IDs as last
// read kept meanwhile.
//
// What is known is kept per folder: the score folder changes with the
// settings, and back. A folder that cannot be listed (a share gone) answers
// with what it showed last, so a new form stays above the IDs it named.
//
// Threads that ask share the instance; a lock keeps them apart.
#pragma once

#include "Common/KWString.h"

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class CScoreFileFormIds {
public:
    // Reads the score file at the path into the form IDs of its scores (none
    // for a file that holds no scores it can read): false when the file could
    // not be opened or read.
    typedef std::function<bool(const char* path, std::vector<int>& ids)> READ;

    explicit CScoreFileFormIds(READ read);
    ~CScoreFileFormIds();
    CScoreFileFormIds(const CScoreFileFormIds&) = delete;
    CScoreFileFormIds& operator=(const CScoreFileFormIds&) = delete;

    // The form IDs that the score files ("*_score.xml") of the folder (with
    // its closing separator) name now, each once, ascending; none for an
    // empty folder path.
    std::vector<int> Named(const CKWString& folder);
    // The score files of the folder that name the form ID now.
    int FilesNaming(const CKWString& folder, int formId);

private:
    struct SFile {
        ULONGLONG size = 0;
        ULONGLONG lastWrite = 0; // FILETIME ticks, as listed
        bool readAgain = false;  // recent, or not read last time
        unsigned listing = 0;    // the folder's last listing that showed it
        std::vector<int> ids;    // as the file was read, each once
    };
    struct SFolder {
        std::unordered_map<std::string, SFile> files; // by name in the folder
        std::map<int, int> naming;                    // form ID: the files that name it
        unsigned listings = 0;
    };

    // The folder after a listing; the lock is held.
    const SFolder& Refresh(const CKWString& folder);
    // The file names the form IDs from now on.
    static void TakeIds(SFolder& folder, SFile& file, std::vector<int> ids);

    READ m_read;
    SRWLOCK m_lock;
    std::map<std::string, SFolder> m_folders; // by folder path as asked
};
