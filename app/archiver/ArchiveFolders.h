// ArchiveFolders.h: CArchiveFolders, folder archives known by their identity
// (volume and file index), so that a folder renamed, reached through a link or
// spelt otherwise is still known, and a walk can ask of each folder it meets
// without reading the archive log again.
//
// The copies in a folder archive are no recordings to archive: a run never
// walks into one, whatever job wrote it, and a folder that holds only such
// copies holds no recordings of its own (ArchiveTarget.h). A recording put
// into an archive folder since is none of its copies: the run names it.
#pragma once

#include "framework/File.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

class CArchiveFolders {
public:
    // The folder archives of the jobs that the archive log holds now: each by
    // the identity its job noted and by what is at its logged path now, with
    // the names of the recordings it holds copies of; and the folders of the
    // folder archives whose jobs were deleted from the log.
    static CArchiveFolders Logged();

    // Adds the folder at path (ANSI), when something is there, as an archive
    // of no copies yet.
    void Add(const char* path);
    bool Holds(const SFileIdentity& identity) const;
    // Whether the folder at path (a wide path as Win32 takes it) is one of
    // them; identity, when given, then tells which.
    bool Holds(LPCWSTR path, SFileIdentity* identity = nullptr) const;
    // Whether a recording of that name (ANSI, no folder) in the archive folder
    // of that identity, or below it, is one of its copies: the name of a
    // recording its jobs archived, or that name with the number the archiver
    // adds to a name taken (" (2)").
    bool HoldsCopyNamed(const SFileIdentity& archive, const char* name) const;
    // Whether the folder was written by a folder archive whose job was
    // deleted from the log.
    bool WasArchive(const SFileIdentity& identity) const;

private:
    using Key = std::pair<uint64_t, uint64_t>;
    static Key KeyOf(const SFileIdentity& identity) { return {identity.volume, identity.index}; }

    // Each archive's copies by their names, folded to upper case.
    std::map<Key, std::set<std::string>> m_archives;
    std::set<Key> m_former;
};
