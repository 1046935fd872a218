// ArchiveFolders.h: CArchiveFolders, folder archives known by their identity
// (volume and file index), so that a folder renamed, reached through a link or
// spelt otherwise is still known, and a walk can ask of each folder it meets
// without reading the archive log again.
//
// The copies in a folder archive are no recordings to archive: a run never
// walks into one, whatever job wrote it, and a folder that holds only such
// copies holds no recordings of its own (ArchiveTarget.h).
#pragma once

#include "framework/File.h"

#include <cstdint>
#include <set>
#include <utility>

class CArchiveFolders {
public:
    // The folder archives of the jobs that the archive log holds now, those
    // that are there.
    static CArchiveFolders Logged();

    // Adds the folder at path (ANSI), when something is there.
    void Add(const char* path);
    bool Holds(const SFileIdentity& identity) const;
    // Whether the folder at path (a wide path as Win32 takes it) is one of them.
    bool Holds(LPCWSTR path) const;

private:
    std::set<std::pair<uint64_t, uint64_t>> m_identities;
};
