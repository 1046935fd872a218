// RecordingReads.h: CRecordingReads, what the reads of many recordings share:
// the search's walk, the reading of a recording list and the list's refresh.
//
// One object serves one run over many recordings. It takes the time zone once,
// since asking the system for it costs more than showing a date, and lists
// each score folder once, since all score files lie in one folder and few
// recordings have one: the listing spares each recording the lookup of a
// missing file, which costs Wine a scan of that folder. It holds the folders
// of the recordings read (CHeldFolders), so that each header's open starts at
// its folder. ForEachIndex spreads the reads, a file open each, over the
// calling thread and a few helpers.
#pragma once

#include "Common/KWRecordTexts.h"

#include "framework/File.h"

#include <windows.h>

#include <functional>
#include <map>
#include <set>
#include <string>

class CKWFileListEntry;
class CScoredFileListEntry;

class CRecordingReads {
public:
    // The passphrase opens encrypted recordings; it is copied.
    explicit CRecordingReads(const char* passphrase);
    CRecordingReads(const CRecordingReads&) = delete;
    CRecordingReads& operator=(const CRecordingReads&) = delete;

    // CKWFileListEntry::LoadHeader with the run's passphrase and time zone.
    bool LoadHeader(CKWFileListEntry& entry) const;
    // CScoredFileListEntry::LoadScores without forcing, skipped when the
    // entry's score file is known not to exist.
    void LoadScores(CScoredFileListEntry& entry);

    // Calls work(index) once for every index below count, the indices taken
    // in rising order by the calling thread and, for more than a few dozen,
    // by up to three helper threads of the caller's priority. An index is
    // taken only while keepGoing() holds, so after a stop the indices done are
    // a prefix. Returns when every thread has returned; the callbacks run on
    // any of the threads at once.
    static void ForEachIndex(size_t count, const std::function<bool()>& keepGoing,
                             const std::function<void(size_t)>& work);

private:
    bool MayHaveScoreFile(const char* scorePath);

    std::string m_passphrase;
    StartTimeZone m_zone;
    mutable CHeldFolders m_folders;
    // Upper-cased names of the score files in each score folder seen; a
    // folder that could not be listed is in neither.
    SRWLOCK m_scoreGuard;
    std::map<std::string, std::set<std::string>> m_scoreFiles;
    std::set<std::string> m_unlistedScoreFolders;
};
