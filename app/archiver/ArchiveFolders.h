// ArchiveFolders.h: CArchiveFolders, folder archives known by their identity
// (volume and file index), so that a folder renamed, reached through a link or
// spelt otherwise is still known, and a walk can ask of each folder it meets
// without reading the archive log again.
//
// The copies in a folder archive are no recordings to archive: a run never
// walks into one, whatever job wrote it, and a folder that holds only such
// copies holds no recordings of its own (ArchiveTarget.h). A recording put
// into an archive folder since is none of its copies, whatever its name: the
// run names it.
//
// An identity alone does not make a folder the archive the log names: a
// folder made after the archive's was deleted may be given its identity
// again (an inode that Linux reuses, under Wine). A folder of a logged
// identity, or at a logged archive's path, is that archive only while it
// holds one of the archive's copies, which a renamed archive keeps.
//
// A folder that holds the mark of a folder archive (ArchiveFolderMark.h) is
// one whatever the log says, with the copies its mark names: it is looked for
// in each folder asked of, once.
#pragma once

#include "ArchiveFileListEntry.h"

#include "framework/File.h"

#include <windows.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct SLoggedCopy;

class CArchiveFolders {
public:
    // The folder archives of the jobs that the archive log holds now: each by
    // the identity its job noted and by what is at its logged path now, with
    // the copies it holds; and the folders of the folder archives whose jobs
    // were deleted from the log.
    static CArchiveFolders Logged();

    // Adds the folder at path (ANSI), when something is there, as an archive
    // of no copies yet: the archive of the job that runs, whatever it holds.
    void Add(const char* path);
    // Adds the folder at path (ANSI), when something is there, as the one
    // that holds the archives of every run of the job that runs (the
    // schedule's archive path): no run takes recordings from it, whatever
    // the log says.
    void AddArchivePath(const char* path);
    // Whether the folder at path (a wide path as Win32 takes it) is one of
    // them; identity, when given, then tells which.
    bool Holds(LPCWSTR path, SFileIdentity* identity = nullptr) const;
    // Whether the file that a search found at path, in the archive folder of
    // that identity or below it, is one of its copies: named as a recording
    // its jobs archived, or with the number the archiver adds to a name taken
    // (" (2)"), and of the size its copy had, and its last write time or,
    // where that moved (a file system that keeps times coarsely), its call.
    // The name alone decides for a job that an older version logged, which
    // did not note its copies' state.
    bool HoldsCopy(const SFileIdentity& archive, const std::u16string& path,
                   const WIN32_FIND_DATAW& found) const;
    // Whether the folder was written by a folder archive whose job was
    // deleted from the log.
    bool WasArchive(const SFileIdentity& identity) const;
    // Whether the folder of that identity, which Holds, is the job's archive
    // path rather than an archive.
    bool IsArchivePath(const SFileIdentity& identity) const;

private:
    using Key = std::pair<uint64_t, uint64_t>;
    static Key KeyOf(const SFileIdentity& identity) { return {identity.volume, identity.index}; }

    // A copy as the log knows it.
    struct SCopy {
        LONG callId;
        SCopyState state;
    };
    struct SArchive {
        // Its copies by their names, folded to upper case.
        std::multimap<std::string, SCopy> copies;
        bool own = false;         // the archive of the job that runs
        bool archivePath = false; // the folder of the job's archives
        bool marked = false;      // its folder holds a mark
        // Whether the folder of its identity holds one of its copies: asked
        // once, when a walk first meets it.
        bool asked = false;
        bool confirmed = false;
    };

    void AddCopies(const SFileIdentity& identity, const std::vector<SLoggedCopy>& copies);
    // Takes in the mark of the folder at path (without its trailing
    // separator) of that identity, the first time it is asked of.
    void LookForMark(const std::u16string& folder, const Key& key) const;
    static bool IsCopy(const SArchive& archive, const std::u16string& path,
                       const WIN32_FIND_DATAW& found);
    // Whether the folder (a wide path as Win32 takes it, without its trailing
    // separator), or one below it, holds one of the archive's copies.
    static bool HoldsAnyCopy(const SArchive& archive, const std::u16string& folder);

    // Filled in by the walk as it asks of folders (marks found, copies
    // confirmed).
    mutable std::map<Key, SArchive> m_archives;
    mutable std::set<Key> m_lookedForMarks;
    std::set<Key> m_former;
};
