// ArchivePathCheck.h: whether a typed archive path names the kind of thing the
// archive needs there. A ZIP or ISO archive is one file, so an existing folder
// at its path would leave the run nothing to write; a disk archive, or the
// scheduled job's archive folder, is a folder, which an existing file cannot
// hold.
#pragma once

#include "framework/AfxString.h"

// The message that refuses path as the archive path of archiveType
// (ArchiveType); empty when the path may be used (also when nothing is there
// yet).
CString ArchivePathProblem(int archiveType, const char* path);
