// FilePlatform.h: what CFile (File.cpp) asks of the platform beneath it, inside
// the framework only. Under Wine a file opened by name is a Unix descriptor
// (FilePosix.cpp); on Windows every file is a Win32 handle and there is no
// descriptor (FileWindows.cpp). The build compiles one of the two. The Win32
// handle's side is the same on both and stays in File.cpp: under Wine it serves
// attached handles and the paths that the descriptor's open leaves to Win32.
#pragma once

#include "File.h"

#include <windows.h>

// What an open asks for: the access, and what it shares with other opens.
struct ShareRequest {
    bool read, write, shareRead, shareWrite;
};

// An open as CFile::Open has read its flags.
struct FileOpenRequest {
    LPCSTR fullPath;
    ShareRequest share;
    bool create;
    bool truncate;
    UINT flags; // the CFile::OpenFlags, for the hints
};

// ERROR_SHARING_VIOLATION while a CFile of ours has the file open (under Wine,
// where the system does not know of our opens), else NO_ERROR.
DWORD CheckNotOpenByUs(LPCSTR windowsPath);

// CFileHead's read without a CFile: true, with *pResult, when the platform read
// the head itself (then *pFd is the file, left open, or -1); false when it is to
// be read through CFile.
bool ReadHeadDirectly(LPCSTR path, void* buffer, UINT size, UINT* pGot, CHeldFolders* folders,
                      int* pFd, FileHeadRead* pResult);

// The length of a file that ReadHeadDirectly left open.
ULONGLONG LengthOfHeadFile(int fd);
void CloseHeadFile(int fd);
