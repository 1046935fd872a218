// UnixPath.h: the Unix path that Wine gives a Windows path, so that the framework's
// file classes can work on files with POSIX calls instead of Wine's file objects.
//
// The translation is Wine's own (wine_get_unix_file_name): drive letters through
// the prefix's dosdevices, "\\?\" prefixes, '/' or '\' as separators, paths
// relative to the Win32 current folder, and case-insensitive matching of every
// component that exists on disk (the Unix name keeps the case found there). A
// missing last component is kept as given, so a file about to be created already
// has its Unix name. Cost: a few µs (1.2 µs measured for a short path), no call
// into the Wine server.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Translates a Windows path in the ANSI code page into its Unix path (in the
// Unix character set, as Wine writes names on disk). Returns false when the path
// has no Unix form; *pError (when given) then holds the Win32 error that Wine
// reported: ERROR_PATH_NOT_FOUND for a missing folder on the way or a file used
// as a folder, ERROR_INVALID_NAME for characters no name may hold (* ? | < > "),
// ERROR_BAD_DEV_TYPE for devices (NUL, CON), pipes and UNC paths, 0 for an empty
// or null path. On success *pError is 0. A drive letter that the prefix does not
// map still translates (into dosdevices/x:/...); the POSIX call then fails.
bool UnixPathFromWindows(LPCSTR windowsPath, std::string& unixPath, DWORD* pError = nullptr);

// As UnixPathFromWindows, for the full path of a file about to be opened; its
// folder becomes the one OpenInLastFolder opens in.
bool UnixPathOfFileToOpen(LPCSTR fullPath, std::string& unixPath, DWORD* pError = nullptr);

// A search opens every file of a folder, and Wine would look the same folder up
// again for each of them. When fullPath lies in the folder of the last path that
// UnixPathOfFileToOpen translated and its name is plain (ASCII, none of the
// characters or endings that Wine's name rules change), the name is opened there
// as written with open(2)'s flags (never O_CREAT), which is where Wine's lookup
// would find it first. True when that open was made: *pFd is its descriptor, or
// -1 with errno. False when the path needs Wine's translation: another folder, a
// name that is not plain, or no such name on disk as written (ENOENT, ENOTDIR),
// which may be the same file with another case or a file still to be created.
bool OpenInLastFolder(LPCSTR fullPath, int flags, int* pFd);

// What a path names, as GetFileAttributesA tells it (a link counts as what it
// leads to), from one stat of its Unix path: a plain name in the folder of
// the last file opened (see OpenInLastFolder) is looked up there first, as
// Wine's own lookup would find it; any other path goes through Wine's
// translation. A fraction of GetFileAttributesA's cost, which matters when a
// list of thousands of recordings checks that each still exists. Paths
// without a Unix form (devices, pipes, UNC paths) are asked of Wine itself.
enum class PathKind { kMissing, kFile, kFolder };
PathKind KindOfPath(LPCSTR windowsPath);

// The Windows path (ANSI code page) under which Wine shows a Unix path: a drive
// letter when a drive of the prefix leads there (Z: maps the root), else a
// "\\?\unix\" path. False when the text cannot be converted.
bool WindowsPathFromUnix(const char* unixPath, std::string& windowsPath);

// One item of a folder as ListPlainFolder found it.
struct PlainFolderItem {
    std::string name;
    bool folder;
};

// Lists the items of a folder (its Windows path) with POSIX calls, in the
// order of Wine's own listing (FindFirstFileA): "." and ".." left out, the
// rest by their upper-cased names, a name before the longer ones it begins.
// It costs a fraction of Wine's listing, which reads every item's attributes
// and short name. False, with no items, when the folder cannot be read, holds
// a name that Wine would not show as it is on disk (not plain ASCII, see
// OpenInLastFolder) or two names that differ in case only (whose order Wine
// leaves open), or an item whose kind cannot be told: the caller then lists
// through Wine.
bool ListPlainFolder(LPCSTR windowsFolder, std::vector<PlainFolderItem>& items);
