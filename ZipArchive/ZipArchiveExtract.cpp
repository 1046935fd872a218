// ZipArchiveExtract.cpp: reading entries back: opening an entry (its local
// header, password and decompressor), reading its bytes, closing it with the
// CRC check, and extracting it below a folder on disk.
#include "ZipArchive.h"

#include "ZipException.h"
#include "ZipPlatform.h"
#include "Common/WidePath.h"
#include "framework/Exception.h"
#include "framework/File.h"

#include <algorithm>
#include <memory>

namespace {

bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

void TrimTrailingSeparators(std::u16string& path) {
    while (!path.empty() && IsSeparator(path.back()))
        path.pop_back();
}

// A component that Win32 turns into ".." or into nothing: Win32 drops trailing
// dots and spaces, so "..", ". ." and "..." all climb out.
bool IsDotsComponent(const std::u16string& part) {
    if (part.empty() || part == u".")
        return false;
    for (char16_t c : part)
        if (c != u'.' && c != u' ')
            return false;
    return true;
}

// A component that Win32 opens as a device, whatever folder it stands in:
// CON, PRN, AUX, NUL, COM0-9, LPT0-9 (also with the superscript digits 1-3),
// CONIN$ and CONOUT$, in any case, with any extension, and with the blanks
// and dots that Win32 drops from a name's end and before its extension.
bool IsDeviceComponent(std::u16string base) {
    while (!base.empty() && (base.back() == u'.' || base.back() == u' '))
        base.pop_back();
    const size_t dot = base.find(u'.');
    if (dot != std::u16string::npos)
        base.resize(dot);
    while (!base.empty() && base.back() == u' ')
        base.pop_back();
    for (char16_t& c : base)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    if (base == u"CON" || base == u"PRN" || base == u"AUX" || base == u"NUL" || base == u"CONIN$" ||
        base == u"CONOUT$")
        return true;
    if (base.size() != 4 || (base.compare(0, 3, u"COM") != 0 && base.compare(0, 3, u"LPT") != 0))
        return false;
    const char16_t digit = base[3];
    return (digit >= u'0' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' ||
           digit == u'\u00B3';
}

// A name that stays below the target folder and names files, not devices:
// relative, no drive, no stream (':'), no component that climbs up or that
// Win32 takes for a device.
bool IsSafeEntryName(const std::u16string& name) {
    if (name.empty() || IsSeparator(name[0]) || name.find(u':') != std::u16string::npos)
        return false;
    size_t begin = 0;
    for (size_t i = 0; i <= name.size(); i++) {
        if (i < name.size() && !IsSeparator(name[i]))
            continue;
        const std::u16string part = name.substr(begin, i - begin);
        if (IsDotsComponent(part) || IsDeviceComponent(part))
            return false;
        begin = i + 1;
    }
    return true;
}

// The deepest nesting of folders that a path Win32 takes can hold: such a
// path has at most 32,767 UTF-16 units, and each folder in it takes at least
// a character and a separator. NTFS itself sets no depth; its paths do. A
// name that nests deeper names no file anyone can open.
const size_t kDeepestNesting = 32767 / 2;

// The name's components joined by backslashes, without the empty and "."
// ones, which name no folder of their own; the count of those left.
std::u16string JoinedComponents(const std::u16string& name, size_t* pCount) {
    std::u16string joined;
    joined.reserve(name.size());
    *pCount = 0;
    size_t begin = 0;
    for (size_t i = 0; i <= name.size(); i++) {
        if (i < name.size() && !IsSeparator(name[i]))
            continue;
        const size_t length = i - begin;
        if (length > 0 && !(length == 1 && name[begin] == u'.')) {
            if (!joined.empty())
                joined += u'\\';
            joined.append(name, begin, length);
            ++*pCount;
        }
        begin = i + 1;
    }
    return joined;
}

// Where the first folder that may be made begins: past the root of the
// path, "\\?\C:\", "\\?\UNC\server\share\", "\\server\share\", "C:\" or "\"
// (nothing for a relative path).
size_t RootEnd(const std::u16string& path) {
    size_t at = path.compare(0, 4, u"\\\\?\\") == 0 ? 4 : 0;
    int iShareParts = 0;
    if (at == 4 && path.compare(4, 4, u"UNC\\") == 0) {
        at = 8;
        iShareParts = 2;
    } else if (at == 0 && path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        at = 2;
        iShareParts = 2;
    } else if (path.size() >= at + 2 && path[at + 1] == u':') {
        at += 2;
    }
    for (; iShareParts > 0; iShareParts--) {
        while (at < path.size() && !IsSeparator(path[at]))
            at++;
        if (iShareParts > 1 && at < path.size())
            at++;
    }
    while (at < path.size() && IsSeparator(path[at]))
        at++;
    return at;
}

// Whether the path, cut short at the end, names a folder, made first when
// asked. The cut is a NUL put into the path for the calls and taken out
// again: no copy of a long path a level.
bool FolderAt(std::u16string& path, size_t end, bool bMake) {
    const char16_t kept = path[end];
    path[end] = u'\0';
    const LPCWSTR lpszPath = WidePtr(path);
    bool bFolder = bMake && ::CreateDirectoryW(lpszPath, nullptr);
    if (!bFolder) {
        // Why the folder could not be made, whatever the look at the path says.
        const DWORD uError = ::GetLastError();
        const DWORD uAttr = ::GetFileAttributesW(lpszPath);
        bFolder = uAttr != INVALID_FILE_ATTRIBUTES && (uAttr & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (!bFolder && bMake)
            ::SetLastError(uError);
    }
    path[end] = kept;
    return bFolder;
}

// Makes the folder and every missing folder above it, from the root down in a
// loop, since a name may nest thousands of them: a folder that cannot be made
// stops it there, without a look at the thousands below. The walk goes down
// the folder as Win32 reads it, so that "a\..\t" makes "t" and no "a".
bool MakeFolders(const std::u16string& folder) {
    std::u16string path = folder;
    TrimTrailingSeparators(path);
    if (path.empty())
        return true;
    const std::u16string full = FullWidePath(path);
    DWORD uError = ERROR_SUCCESS;
    path = Win32WidePath(full.empty() ? path : full, &uError);
    if (path.empty()) {
        ::SetLastError(uError);
        return false;
    }
    if (FolderAt(path, path.size(), false))
        return true;
    for (size_t begin = RootEnd(path); begin < path.size();) {
        const size_t end = std::min(path.find_first_of(u"\\/", begin), path.size());
        if (end > begin && !FolderAt(path, end, true))
            return false;
        begin = end + 1;
    }
    return true;
}

} // namespace

bool CZipArchive::OpenEntryForExtraction(WORD uIndex) {
    if (IsClosed() || m_iFileOpened != 0 || !m_centralDir.IsValidIndex(uIndex))
        return false;
    CZipFileHeader* pHeader = m_centralDir[uIndex];
    if (pHeader->m_uMethod != CZipCompressor::methodStore &&
        pHeader->m_uMethod != CZipCompressor::methodDeflate)
        return false;
    m_storage.Flush();
    if (!pHeader->VerifyLocalHeader(&m_centralDir, 0))
        m_storage.ThrowError(CZipException::badZipFile);

    CZipCryptograph* pCryptograph = nullptr;
    if (pHeader->IsEncrypted()) {
        PrepareCryptograph(pHeader->m_uEncryptionMethod);
        if (!m_pCryptograph)
            m_storage.ThrowError(CZipException::noAES);
        if (!m_pCryptograph->BeginDecryption(m_pszPassword, *pHeader, m_storage))
            m_storage.ThrowError(CZipException::badPassword);
        pCryptograph = m_pCryptograph;
    } else
        ReleaseCryptograph();

    PrepareCompressor(pHeader->m_uMethod);
    if (!m_pCompressor)
        return false;
    m_pCompressor->BeginDecompression(pHeader, pCryptograph);
    m_centralDir.m_pOpenedFile = pHeader;
    m_iFileOpened = -1;
    return true;
}

DWORD CZipArchive::ReadEntryData(void* pBuf, DWORD uSize) {
    if (m_iFileOpened != -1 || pBuf == nullptr || uSize == 0)
        return 0;
    return m_pCompressor->DecompressBlock(pBuf, uSize);
}

int CZipArchive::CloseExtractedEntry(LPCSTR lpszFilePath, bool bAfterException) {
    if (lpszFilePath == nullptr)
        return CloseEntryExtractedTo(nullptr, bAfterException);
    const std::u16string target = WideFromBytes(lpszFilePath, CP_ACP);
    return CloseEntryExtractedTo(&target, bAfterException);
}

int CZipArchive::CloseEntryExtractedTo(const std::u16string* pTarget, bool bAfterException) {
    if (m_iFileOpened != -1)
        return ceNotOpen;
    CZipFileHeader* pHeader = m_centralDir.m_pOpenedFile;
    int iResult = ceOk;
    bool bBadCrc = false;
    try {
        if (bAfterException)
            m_pCompressor->EndDecompression(true);
        else {
            iResult = ceNotAllRead;
            if (m_pCompressor->m_uUncomprLeft == 0) {
                bBadCrc = (m_centralDir.m_iIgnoredChecks & CZipCentralDir::checkCrc) == 0 &&
                          !pHeader->m_bIgnoreCrc32 && m_pCompressor->m_uCrc32 != pHeader->m_uCrc32;
                iResult = ceOk;
            }
            m_pCompressor->EndDecompression(false);
            if (pTarget && !bBadCrc &&
                (!ZipPlatform::WriteFileModTime(*pTarget, pHeader->GetModificationTime()) ||
                 !ZipPlatform::WriteFileAttributes(*pTarget, pHeader->GetSystemAttributes())))
                iResult = ceAttrFailed;
            if (m_pCryptograph)
                m_pCryptograph->EndDecryption(*pHeader, m_storage);
        }
        m_centralDir.CloseExtractedEntry(bAfterException || bBadCrc || iResult == ceNotAllRead);
    } catch (...) {
        m_centralDir.m_pOpenedFile = nullptr;
        m_iFileOpened = 0;
        ReleaseCryptograph();
        throw;
    }
    m_iFileOpened = 0;
    ReleaseCryptograph();
    if (bBadCrc)
        m_storage.ThrowError(CZipException::badCrc);
    return iResult;
}

bool CZipArchive::ExtractEntry(WORD uIndex, LPCSTR lpszPath, bool bFullPath, LPCSTR lpszNewName,
                               DWORD nBufSize) {
    // Every refusal says why, as a failed Win32 call does.
    if (IsClosed()) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    if (m_iFileOpened != 0) {
        ::SetLastError(ERROR_BUSY);
        return false;
    }
    if (nBufSize == 0 || !m_centralDir.IsValidIndex(uIndex)) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    CZipFileHeader* pHeader = m_centralDir[uIndex];
    // The entry's own name as its bytes give it, so that a name in a script
    // the ANSI code page lacks is extracted as it is.
    const std::u16string name =
        lpszNewName ? WideFromBytes(lpszNewName, CP_ACP) : pHeader->GetFileNameWide();
    if (!IsSafeEntryName(name)) {
        ::SetLastError(ERROR_INVALID_NAME);
        return false;
    }

    std::u16string folder = WideFromBytes(lpszPath ? lpszPath : "", CP_ACP);
    TrimTrailingSeparators(folder);
    size_t uDepth = 0;
    std::u16string relative = JoinedComponents(name, &uDepth);
    const bool bDirectory = pHeader->IsDirectory();
    if (!bFullPath) {
        if (bDirectory)
            return MakeFolders(folder);
        relative.erase(0, relative.rfind(u'\\') + 1);
    } else if (uDepth > kDeepestNesting) {
        // Refused before any path is made of it: no path holds it.
        ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    const std::u16string target = folder.empty() ? relative : folder + u'\\' + relative;
    // The whole path is checked before a folder of it is made. Wine wraps a
    // path too long for Win32 around to a short one, a file or folder above
    // the one meant and outside the folder perhaps; a "\\?\" path that Win32
    // refuses at a ".." would leave the folders before it made.
    DWORD uError = ERROR_SUCCESS;
    if (Win32WidePath(target, &uError).empty()) {
        ::SetLastError(uError);
        return false;
    }
    if (bDirectory) {
        if (!MakeFolders(target))
            return false;
        ZipPlatform::WriteFileAttributes(target, pHeader->GetSystemAttributes());
        return true;
    }
    const size_t cut = target.rfind(u'\\');
    if (cut != std::u16string::npos && cut > 0 && !MakeFolders(target.substr(0, cut)))
        return false;
    return ExtractToFile(uIndex, target, nBufSize);
}

bool CZipArchive::ExtractToFile(WORD uIndex, const std::u16string& target, DWORD nBufSize) {
    // The entry's method is one that is not read.
    if (!OpenEntryForExtraction(uIndex)) {
        ::SetLastError(ERROR_NOT_SUPPORTED);
        return false;
    }
    std::unique_ptr<CFile> file;
    CZipAutoBuffer buffer(nBufSize);
    int iResult = ceNotOpen;
    try {
        DWORD uError = ERROR_SUCCESS;
        file = OpenWideFile(target, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite,
                            &uError);
        if (!file)
            CFileException::ThrowOsError(static_cast<LONG>(uError),
                                         BytesFromWide(target, CP_ACP).c_str());
        for (;;) {
            const DWORD uRead = ReadEntryData(buffer, nBufSize);
            if (uRead == 0)
                break;
            file->Write(buffer, uRead);
        }
        file->Close();
        iResult = CloseEntryExtractedTo(&target, false);
    } catch (...) {
        CloseEntryExtractedTo(nullptr, true);
        // Half an entry, or one whose CRC failed, must not pass for the file;
        // a file that could not even be opened is someone else's.
        if (file) {
            file->Abort();
            ::DeleteFileW(WidePtr(Win32WidePath(target)));
        }
        throw;
    }
    if (iResult == ceNotAllRead) {
        ::DeleteFileW(WidePtr(Win32WidePath(target)));
        ::SetLastError(ERROR_HANDLE_EOF);
        return false;
    }
    return true;
}
