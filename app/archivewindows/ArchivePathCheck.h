// ArchivePathCheck.h: whether a typed archive path names the kind of thing the
// archive needs there, and a place apart from the recordings it archives. A
// ZIP or ISO archive is one file, so an existing folder at its path would
// leave the run nothing to write; a disk archive, or the scheduled job's
// archive folder, is a folder, which an existing file cannot hold.
#pragma once

#include "ArchiveTypes.h"

#include "Common/KWString.h"
#include "framework/AfxString.h"

#include <vector>

// The message that refuses path as the archive path of archiveType; empty
// when the path may be used (also when nothing is there yet).
CString ArchivePathProblem(ArchiveType archiveType, const char* path);

// The message that refuses target as a folder archive because it lies among
// the recordings that sources (folders or recordings) name, as the run itself
// refuses it (FindTargetClash, ArchiveTarget.h, with the folder archives the
// log names): the copies would lie among their originals, or recordings would
// be left out. Empty when it does not.
CString ArchiveTargetSourceProblem(const char* target, const std::vector<CKWString>& sources);
