// ZipArchiveExtract.cpp: reading entries back: opening an entry (its local
// header, password and decompressor), reading its bytes, closing it with the
// CRC check, and extracting it below a folder on disk.
#include "ZipArchive.h"

#include "ZipException.h"
#include "ZipPlatform.h"
#include "Common/WidePath.h"
#include "framework/Exception.h"
#include "framework/File.h"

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

// Makes the folder and every missing folder above it.
bool MakeFolders(std::u16string path) {
    TrimTrailingSeparators(path);
    if (path.empty() || ZipPlatform::GetPathKind(path) == -1)
        return true;
    const size_t cut = path.find_last_of(u"\\/");
    if (cut != std::u16string::npos && cut > 0 && !MakeFolders(path.substr(0, cut)))
        return false;
    // A drive root such as "C:" exists without being made.
    if (path.size() == 2 && path[1] == u':')
        return true;
    return ::CreateDirectoryW(WidePtr(Win32WidePath(path)), nullptr) ||
           ZipPlatform::GetPathKind(path) == -1;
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
    if (nBufSize == 0 || IsClosed() || m_iFileOpened != 0 || !m_centralDir.IsValidIndex(uIndex))
        return false;
    CZipFileHeader* pHeader = m_centralDir[uIndex];
    // The entry's own name as its bytes give it, so that a name in a script
    // the ANSI code page lacks is extracted as it is.
    const std::u16string name =
        lpszNewName ? WideFromBytes(lpszNewName, CP_ACP) : pHeader->GetFileNameWide();
    if (!IsSafeEntryName(name))
        return false;

    std::u16string folder = WideFromBytes(lpszPath ? lpszPath : "", CP_ACP);
    TrimTrailingSeparators(folder);
    std::u16string relative = name;
    TrimTrailingSeparators(relative);
    const bool bDirectory = pHeader->IsDirectory();
    if (!bFullPath) {
        if (bDirectory)
            return MakeFolders(folder);
        const size_t cut = relative.find_last_of(u"\\/");
        if (cut != std::u16string::npos)
            relative.erase(0, cut + 1);
    }
    for (char16_t& c : relative)
        if (c == u'/')
            c = u'\\';
    const std::u16string target = folder.empty() ? relative : folder + u'\\' + relative;
    // Wine wraps a path too long for Win32 around to a short one, a file or
    // folder above the one meant and outside the folder perhaps.
    if (Win32WidePath(target).empty()) {
        ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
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
    if (!OpenEntryForExtraction(uIndex))
        return false;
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
        return false;
    }
    return true;
}
