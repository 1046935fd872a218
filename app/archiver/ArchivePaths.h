// ArchivePaths.h: the path rules every archiver shares, so that no archived
// file leaves its target and no archived recording is written over.
#pragma once

#include "Common/KWString.h"

#include <functional>

// The subfolder below an archive root, safe to join to it: pieces separated
// by single backslashes, none leading or trailing; a piece made only of dots
// and blanks ("." and ".." among them) becomes "_", characters a Windows
// name cannot hold (<>:"/|?* and control characters) become "_", trailing
// blanks and dots are trimmed, and a device name (CON, NUL, COM1, ...) gets a
// leading "_". Empty when nothing is left.
CKWString CleanArchiveSubfolder(const char* subfolder);

// name when exists(name) is false; otherwise the first of "a (2).zel",
// "a (3).zel", ... (the number before the extension of the last piece) that
// exists calls free. Empty when no number up to kMaxUniqueNumber is free: the
// caller then refuses the file.
const int kMaxUniqueNumber = 9999;
CKWString UniqueArchiveName(const char* name, const std::function<bool(const char* name)>& exists);
// The name UniqueArchiveName numbered: "a.zel" for "a (2).zel"; name as it
// is when it holds no such number.
CKWString NameBeforeNumber(const char* name);

// subfolder without the folder prefix leading it, compared piece by piece
// without regard to case, drive letters ignored; the rest (no leading
// separator) or empty when subfolder is prefix itself. subfolder as it is
// when prefix does not lead it or names no folder below a drive.
CKWString StripBasePrefix(const char* subfolder, const char* prefix);

// Deletes the file at path, a temporary file of the archiving that a run cut
// off (the process ended) left behind; a folder or nothing there is left
// alone. True when a file was removed.
bool RemoveLeftoverFile(const char* path);
