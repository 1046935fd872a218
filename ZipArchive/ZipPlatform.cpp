// ZipPlatform.cpp: the platform functions of the ZIP classes, over Win32.
#include "ZipPlatform.h"

#include "ZipException.h"
#include "ZipFile.h"
#include "ZipPathComponent.h"
#include "Common/WidePath.h"
#include "framework/Exception.h"
#include "framework/FileTimes.h"

#include <cstring>
#include <vector>

namespace {

// A 32-bit time value, as the ZIP classes keep their times.
time_t ToTime32(LONGLONG lSeconds) {
    // Keeps only the low 32 bits and reads them as signed, so a second count of 2^31 or more wraps
    // negative. For example, 2147483648 becomes 0x80000000, which is -2147483648; ReadFileModTime
    // then rejects that value as before 1970.
    return (time_t)(INT32)(UINT32)lSeconds;
}

// The prefix and drive exactly as CZipPathComponent splits them. "C:\a\b.zip" gives "C:" and
// "\\?\C:\a" gives "\\?\C:"; a relative path with neither gives empty text.
CString DriveOf(LPCSTR lpszPath) {
    CZipPathComponent path(lpszPath);
    return path.Prefix() + path.Drive();
}

// Bytes in one code page to UTF-16; empty when nothing converts.
std::vector<WCHAR> ToWide(const char* pBytes, int iCount, UINT uCodePage) {
    // Two passes: the first call, with no buffer, asks for the UTF-16 length, and the second fills
    // a vector of that length. A count that differs empties the result, so callers see one failure
    // case, not a partial text.
    std::vector<WCHAR> wide;
    if (iCount <= 0)
        return wide;
    // With CP_UTF8 these calls take no flags but 0 or MB_ERR_INVALID_CHARS, so MB_PRECOMPOSED is
    // kept for the other code pages only.
    DWORD uFlags = uCodePage == CP_UTF8 ? 0 : MB_PRECOMPOSED;
    int iWide = ::MultiByteToWideChar(uCodePage, uFlags, pBytes, iCount, nullptr, 0);
    if (iWide <= 0)
        return wide;
    wide.resize(iWide);
    if (::MultiByteToWideChar(uCodePage, uFlags, pBytes, iCount, wide.data(), iWide) != iWide)
        wide.clear();
    return wide;
}

// UTF-16 to bytes in one code page; false when nothing converts.
bool FromWide(const std::vector<WCHAR>& wide, UINT uCodePage, CZipAutoBuffer& buffer) {
    // Empty input counts as a failure, so callers fall back to the bytes they already hold.
    if (wide.empty())
        return false;
    int iBytes = ::WideCharToMultiByte(uCodePage, 0, wide.data(), (int)wide.size(), nullptr, 0,
                                       nullptr, nullptr);
    if (iBytes <= 0)
        return false;
    CZipAutoBuffer converted((DWORD)iBytes);
    if (::WideCharToMultiByte(uCodePage, 0, wide.data(), (int)wide.size(), converted, iBytes,
                              nullptr, nullptr) != iBytes)
        return false;
    // The caller's buffer is replaced only after both passes succeed. On any failure it keeps its
    // old bytes, which ConvertAnsiOem relies on to leave the buffer unchanged.
    buffer = converted;
    return true;
}

// The program's strings are in the ANSI code page, so text in it is its own bytes.
bool IsAnsiCodePage(UINT uCodePage) {
    // Matches both the CP_ACP constant and an explicit number equal to the current ANSI code page.
    return uCodePage == CP_ACP || uCodePage == ::GetACP();
}

void CopyBytes(const char* pBytes, DWORD uCount, CZipAutoBuffer& buffer) {
    // A zero count releases the buffer instead of allocating zero bytes.
    if (uCount == 0) {
        buffer.Release();
        return;
    }
    buffer.Allocate(uCount);
    memcpy(buffer.GetBuffer(), pBytes, uCount);
}

} // namespace

namespace ZipPlatform {

int GetPathKind(LPCSTR lpszPath) {
    // A null path counts as missing. Otherwise it is widened from the ANSI code page and checked
    // by the UTF-16 overload, so both forms go through Win32WidePath.
    return lpszPath != nullptr ? GetPathKind(WideFromBytes(lpszPath, CP_ACP)) : 0;
}

int GetPathKind(const std::u16string& path) {
    DWORD uAttr = ::GetFileAttributesW(WidePtr(Win32WidePath(path)));
    if (uAttr == INVALID_FILE_ATTRIBUTES)
        return 0;
    // Any existing entry without the directory bit counts as a file.
    return (uAttr & FILE_ATTRIBUTE_DIRECTORY) != 0 ? -1 : 1;
}

bool ReadFileAttributes(LPCSTR lpszPath, DWORD& uAttr) {
    // uAttr is left untouched when the attributes cannot be read.
    DWORD uRead = ::GetFileAttributesA(lpszPath);
    if (uRead == INVALID_FILE_ATTRIBUTES)
        return false;
    uAttr = uRead;
    return true;
}

bool WriteFileAttributes(LPCSTR lpszPath, DWORD uAttr) {
    return lpszPath != nullptr && WriteFileAttributes(WideFromBytes(lpszPath, CP_ACP), uAttr);
}

bool WriteFileAttributes(const std::u16string& path, DWORD uAttr) {
    return ::SetFileAttributesW(WidePtr(Win32WidePath(path)), uAttr) != FALSE;
}

bool ReadFileModTime(LPCSTR lpszPath, time_t& tTime) {
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA(lpszPath, &data);
    if (hFind == INVALID_HANDLE_VALUE) {
        tTime = CurrentTime();
        return false;
    }
    ::FindClose(hFind);
    // A zero FILETIME means no time is recorded, so it falls through to the current time.
    if (FileTimeTicks(data.ftLastWriteTime) != 0) {
        // A time in the last second before 1970 is before 1970 too.
        time_t tValue = ToTime32(SecondsFromFileTime(data.ftLastWriteTime));
        // Negative means before 1970 or beyond the 32-bit range, since ToTime32 wraps both to
        // below zero.
        if (tValue >= 0) {
            tTime = tValue;
            return true;
        }
    }
    tTime = CurrentTime();
    return false;
}

bool WriteFileModTime(LPCSTR lpszPath, time_t tTime) {
    return lpszPath != nullptr && WriteFileModTime(WideFromBytes(lpszPath, CP_ACP), tTime);
}

bool WriteFileModTime(const std::u16string& path, time_t tTime) {
    // Write access is needed for SetFileTime. Sharing reads and writes lets the time be set while
    // another handle has the file open.
    HANDLE hFile = ::CreateFileW(WidePtr(Win32WidePath(path)), GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    const FILETIME ft = FileTimeFromSeconds(tTime);
    // The null creation and access times leave those two untouched; only the last-write time
    // changes.
    bool bSet = ::SetFileTime(hFile, nullptr, nullptr, &ft) != FALSE;
    ::CloseHandle(hFile);
    return bSet;
}

bool ReadFileLength(LPCSTR lpszPath, UINT nShareMode, ULONGLONG& uLength) {
    CZipFile file;
    if (!file.Open(lpszPath, CFile::modeRead | nShareMode, false))
        return false;
    bool bRead = true;
    // GetLength may raise a CException; it is deleted here and turned into false, leaving uLength
    // unchanged.
    try {
        uLength = file.GetLength();
    } catch (CException* e) {
        e->Delete();
        bRead = false;
    }
    try {
        // A failure to close is ignored, because the length has already been read.
        file.Close();
    } catch (CException* e) {
        e->Delete();
    }
    return bRead;
}

bool ReadFileSize(LPCSTR lpszPath, ULONGLONG& uSize) {
    ULONGLONG uLength = 0;
    // 0x100000000 is 4 GiB, so only lengths that fit in 32 bits pass; other writers are shut out
    // while the file is measured.
    if (!ReadFileLength(lpszPath, CFile::shareDenyWrite, uLength) || uLength >= 0x100000000ULL)
        return false;
    uSize = uLength;
    return true;
}

bool GetCurrentFolder(CString& szFolder) {
    // Called with no buffer, the API returns the size needed including the terminating null. On
    // success the second call returns the count without it, so a result of uSize or more means the
    // folder changed and grew between the calls.
    DWORD uSize = ::GetCurrentDirectoryA(0, nullptr);
    if (uSize == 0)
        return false;
    char* pBuffer = szFolder.GetBuffer((int)uSize);
    DWORD uWritten = ::GetCurrentDirectoryA(uSize, pBuffer);
    if (uWritten == 0 || uWritten >= uSize) {
        // On failure, szFolder is left as empty text, not as stale buffer contents.
        szFolder.ReleaseBuffer(0);
        return false;
    }
    szFolder.ReleaseBuffer((int)uWritten);
    return true;
}

void ConvertAnsiOem(CZipAutoBuffer& buffer, bool bAnsiToOem) {
    UINT uFrom = bAnsiToOem ? CP_ACP : CP_OEMCP;
    UINT uTo = bAnsiToOem ? CP_OEMCP : CP_ACP;
    // The bytes are widened from one OEM/ANSI code page and narrowed into the other. An empty
    // buffer or a failed step leaves the buffer as it was.
    FromWide(ToWide(buffer.GetBuffer(), (int)buffer.GetSize(), uFrom), uTo, buffer);
}

void TextToBytes(const CString& szText, CZipAutoBuffer& buffer, UINT uCodePage) {
    DWORD uLength = (DWORD)szText.GetLength();
    // Empty text, an ANSI target, or a failed conversion all store the text's own bytes. Empty
    // text releases the buffer through CopyBytes.
    if (uLength == 0 || IsAnsiCodePage(uCodePage) ||
        !FromWide(ToWide(szText, (int)uLength, CP_ACP), uCodePage, buffer))
        CopyBytes(szText, uLength, buffer);
}

void BytesToText(const char* pBytes, DWORD uCount, CString& szText, UINT uCodePage) {
    if (uCount == 0 || pBytes == nullptr) {
        szText.Empty();
        return;
    }
    CZipAutoBuffer converted;
    // The mirror of TextToBytes: when the bytes are ANSI already or do not convert, they become
    // the text as they stand.
    if (IsAnsiCodePage(uCodePage) ||
        !FromWide(ToWide(pBytes, (int)uCount, uCodePage), CP_ACP, converted))
        szText = CString(pBytes, (int)uCount);
    else
        szText = CString(converted.GetBuffer(), (int)converted.GetSize());
}

bool SetVolumeLabelOf(LPCSTR lpszPath, LPCSTR lpszLabel) {
    CString szRoot = DriveOf(lpszPath);
    // Win32 wants a drive root with a trailing separator, so "C:" becomes "C:\".
    CZipPathComponent::AddTrailingSeparator(szRoot);
    return ::SetVolumeLabelA(szRoot, lpszLabel) != FALSE;
}

bool IsRemovableDrive(LPCSTR lpszPath) {
    CString szRoot = DriveOf(lpszPath);
    CZipPathComponent::AddTrailingSeparator(szRoot);
    return ::GetDriveTypeA(szRoot) == DRIVE_REMOVABLE;
}

ULONGLONG GetFreeSpaceOf(LPCSTR lpszPath) {
    CString szDrive = DriveOf(lpszPath);
    ULARGE_INTEGER uFree;
    // This asks for the volume's total free bytes, not the share left to the caller under quotas.
    // The bare drive is tried first, then with a trailing separator.
    if (::GetDiskFreeSpaceExA(szDrive, nullptr, nullptr, &uFree))
        return uFree.QuadPart;
    CZipPathComponent::AddTrailingSeparator(szDrive);
    if (::GetDiskFreeSpaceExA(szDrive, nullptr, nullptr, &uFree))
        return uFree.QuadPart;
    // 0 when both queries fail, which MakeTempFileName reads as too little space.
    return 0;
}

bool MoveFileOrThrow(LPCSTR lpszFrom, LPCSTR lpszTo, bool bThrow) {
    if (::MoveFileA(lpszFrom, lpszTo))
        return true;
    // When bThrow is false, a failed rename answers false instead of raising.
    if (bThrow)
        CZipException::Raise(CZipException::notRenamed, lpszFrom);
    return false;
}

bool DeleteFileOrThrow(LPCSTR lpszPath, bool bThrow) {
    if (::DeleteFileA(lpszPath))
        return true;
    if (bThrow)
        CZipException::Raise(CZipException::notRemoved, lpszPath);
    return false;
}

CString MakeTempFileName(LPCSTR lpszFolder, ULONGLONG uBytesNeeded) {
    CString szFolder;
    // Folders are tried in order: the folder given (with no space check when uBytesNeeded is 0),
    // then the system temporary folder, then the current folder. The first with enough space wins.
    if (lpszFolder != nullptr && *lpszFolder != '\0' &&
        (uBytesNeeded == 0 || GetFreeSpaceOf(lpszFolder) >= uBytesNeeded)) {
        szFolder = lpszFolder;
    } else {
        DWORD uSize = ::GetTempPathA(0, nullptr);
        if (uSize == 0)
            return CString();
        DWORD uWritten = ::GetTempPathA(uSize, szFolder.GetBuffer((int)uSize));
        // A length of uSize or more means the path did not fit, so the text is emptied and the
        // function gives up.
        szFolder.ReleaseBuffer(uWritten < uSize ? (int)uWritten : 0);
        if (szFolder.IsEmpty())
            return CString();
        if (uBytesNeeded != 0 && GetFreeSpaceOf(szFolder) < uBytesNeeded) {
            if (!GetCurrentFolder(szFolder) || GetFreeSpaceOf(szFolder) < uBytesNeeded)
                return CString();
        }
    }
    char szName[MAX_PATH];
    // With a unique value of 0, GetTempFileNameA also creates the empty file, so the name is
    // reserved on return. Only the first three letters of the prefix are used.
    if (::GetTempFileNameA(szFolder, "ZAR", 0, szName) == 0)
        return CString();
    char szFull[MAX_PATH];
    // The folder given may be relative, so the name is made absolute. The unexpanded name is
    // returned when the full form will not fit in MAX_PATH.
    DWORD uFull = ::GetFullPathNameA(szName, MAX_PATH, szFull, nullptr);
    if (uFull == 0 || uFull >= MAX_PATH)
        return CString(szName);
    return CString(szFull);
}

time_t CurrentTime() {
    FILETIME ft;
    ::GetSystemTimeAsFileTime(&ft);
    return ToTime32(SecondsFromFileTime(ft));
}

bool MapWholeFile(CZipFile& file, CZipFileMapping& mapping) {
    HANDLE hFile = file.GetOsHandle();
    if (hFile == CFile::hFileNull || hFile == nullptr)
        return false;
    // Unnamed: a named mapping is shared by name across the whole session, so a
    // second archive mapped at the same time would be given the first one's view.
    mapping.m_hFileMap = ::CreateFileMappingA(hFile, nullptr, PAGE_READWRITE, 0, 0, nullptr);
    // A size of 0,0 maps the file's whole current length, so a file of length zero cannot be
    // mapped.
    if (mapping.m_hFileMap == nullptr)
        return false;
    mapping.m_pFileMap = ::MapViewOfFile(mapping.m_hFileMap, FILE_MAP_WRITE, 0, 0, 0);
    // On failure the mapping handle is closed, leaving both members null, as UnmapWholeFile
    // expects.
    if (mapping.m_pFileMap == nullptr) {
        ::CloseHandle(mapping.m_hFileMap);
        mapping.m_hFileMap = nullptr;
        return false;
    }
    return true;
}

void UnmapWholeFile(CZipFileMapping& mapping) {
    // The view is unmapped before its mapping handle is closed. Each member is nulled, so a second
    // call does nothing.
    if (mapping.m_pFileMap != nullptr) {
        ::UnmapViewOfFile(mapping.m_pFileMap);
        mapping.m_pFileMap = nullptr;
    }
    if (mapping.m_hFileMap != nullptr) {
        ::CloseHandle(mapping.m_hFileMap);
        mapping.m_hFileMap = nullptr;
    }
}

} // namespace ZipPlatform
