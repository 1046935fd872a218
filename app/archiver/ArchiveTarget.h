// ArchiveTarget.h: where a folder archive may not be: in the very folder of
// the recordings it archives. Its copies would lie beside their originals, a
// copy's place could be the original itself, and a later run would take the
// copies for recordings. A target below such a folder is a layout of its own:
// the walk leaves the target out (CArchiveManager).
//
// Folders are compared by their identity (volume and file index), so that a
// folder renamed, reached through a link or spelt otherwise is still the
// same folder.
#pragma once

#include "Common/KWString.h"

#include <vector>

// The folders a job's sources name: a folder named as a source, and the
// folder a recording named as a source lies in; each once (by its path,
// case ignored). A source that is not there names none.
std::vector<CKWString> ArchiveSourceFolders(const std::vector<CKWString>& sources);

// The first of folders that is the folder at target itself; empty when none,
// or when nothing is at target.
CKWString FindTargetAmongFolders(const char* target, const std::vector<CKWString>& folders);
