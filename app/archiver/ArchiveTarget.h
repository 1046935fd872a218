// ArchiveTarget.h: where a folder archive may not be: among the recordings it
// archives. In the very folder of its recordings its copies would lie beside
// their originals, a copy's place could be the original itself, and a later
// run would take the copies for recordings. Below a folder that the job walks
// it is a layout of its own, which the walk leaves out (CArchiveManager), as
// long as it holds no recordings: those would never be archived, and nothing
// would say so.
//
// Folders are compared by their identity (volume and file index), so that a
// folder renamed, reached through a link or spelt otherwise is still the
// same folder; the folders above the target are those above what it names,
// whatever link or mapped drive leads to it.
#pragma once

#include "ArchiveFolders.h"

#include "Common/KWString.h"

#include <vector>

// Where a folder archive would lie among the recordings of a job's sources.
struct STargetClash {
    CKWString folder;    // the folder of the source, as the source names it
    bool inside = false; // the target lies below it; else it is that folder
    // It lies below it and is the folder of a folder archive whose job was
    // deleted from the log: the recordings it holds are that archive's copies.
    bool formerArchive = false;
};

// Whether the folder archive at target lies among the recordings that the
// job's sources (folders, which the job walks, or recordings) name: when it is
// the folder a source names or a recording source lies in, or when it lies
// below a folder source and holds recordings, there or further down, other
// than the copies in archives. False when nothing is at target.
bool FindTargetClash(const char* target, const std::vector<CKWString>& sources,
                     const CArchiveFolders& archives, STargetClash& clash);
