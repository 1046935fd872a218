// WidePath.h: paths for Win32's wide (UTF-16) file functions, for the files
// whose names the ANSI code page cannot spell (a name in Greek, Cyrillic or
// CJK on a Western system) and for paths of MAX_PATH characters or more, which
// the ANSI functions and CFile refuse; and opening a CFile by such a path.
//
// UTF-16 text is kept in std::u16string (2-byte units whatever wchar_t is, see
// the README's platform notes) and handed to Win32 through WidePtr.
#pragma once

#include "framework/File.h"

#include <memory>
#include <string>

// The text's bytes in a code page (CP_ACP, CP_UTF8, ...) as UTF-16; empty
// when none can be read.
std::u16string WideFromBytes(const std::string& text, UINT codePage);
// UTF-16 text in a code page. *pExact (when given) tells whether every
// character has a form of its own there (no substitute, no look-alike).
std::string BytesFromWide(const std::u16string& text, UINT codePage, bool* pExact = nullptr);

inline LPCWSTR WidePtr(const std::u16string& text) {
    return reinterpret_cast<LPCWSTR>(text.c_str());
}

// The longest path, in characters, that the wide file functions take: Win32
// keeps a path's length in 16 bits of bytes, and Wine wraps a longer one
// around, to a path of the few characters left over, which names a file or a
// folder somewhere above the one meant.
const size_t kLongestWidePath = 32766;

// The path as Win32 reads it, without a look at the disk: full, with its "."
// and ".." components resolved. A "\\?\" path, which Win32 takes as it
// stands, is kept as it is; empty when the path has no full form.
std::u16string FullWidePath(const std::u16string& path);

// The path as a wide file function takes it whatever its length. A path
// spelled and resolving short of MAX_PATH is kept as it is, so that Win32
// still reads it as it reads every other path; one spelled longer that
// resolves short is made full; one whose full form comes near MAX_PATH is
// given the "\\?\" prefix as well, which lifts the limit: "\\?\UNC\" for a
// share, and "\\?\" for a "\\.\" path, which names a drive or device as
// "\\?\" does. A "\\?\" path is taken as it stands, as Win32 takes it.
// Empty, which names no file, with the reason in *pError (when given): a path
// past kLongestWidePath (ERROR_FILENAME_EXCED_RANGE), a "\\?\" path with a
// component that Win32 refuses there, ".", "..", an empty one or one holding
// '/' (ERROR_INVALID_NAME), or no path at all (ERROR_PATH_NOT_FOUND).
std::u16string Win32WidePath(const std::u16string& path, DWORD* pError = nullptr);

// Opens a file by its UTF-16 path with CFile's open flags: through CFile's own
// open of the path's full form when the ANSI code page spells it exactly and
// it is shorter than MAX_PATH (nearly always, and the quicker way), else
// through CreateFileW with the path's Win32WidePath form, the CFile then
// holding that handle. Null on failure, with the Win32 error code in *pError
// (Win32WidePath's reason for a path that Win32 cannot take).
std::unique_ptr<CFile> OpenWideFile(const std::u16string& path, UINT nOpenFlags, DWORD* pError);
