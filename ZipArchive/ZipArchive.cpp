// ZipArchive.cpp: opening, closing and the settings of an archive, name
// lookups and predictions, and writing the central directory back.
#include "ZipArchive.h"

#include "ZipCompatibility.h"
#include "ZipException.h"
#include "ZipPathComponent.h"
#include "ZipPlatform.h"

// Defaults until changed: no entry open (m_iFileOpened 0), standard encryption, deflate, a 64 KiB
// buffer, commit mode 1, drive letters removed from full paths, and the case-insensitive name
// comparison that SetCaseSensitivity(false) would also choose.
CZipArchive::CZipArchive()
    : m_pAddedHeader(nullptr), m_bAddedReplaces(false), m_uAddedBytes(0), m_uAddedOverhead(0),
      m_bRemoveDriveLetter(true), m_bExhaustiveRead(false), m_bCaseSensitive(false),
      m_pZipCompare(SelectCompareFunction(false, true)), m_iFileOpened(0), m_bAutoFinalize(false),
      m_iCommitMode(1), m_iArchiveSystCompatib(ZipCompatibility::kSystemCompatibility),
      m_pCryptograph(nullptr), m_pCompressor(nullptr),
      m_iEncryptionMethod(CZipFileHeader::encStandard),
      m_uCompressionMethod(CZipCompressor::methodDeflate), m_iBufferSize(65536) {
    // The central directory is tied to this archive and its storage once, for the object's whole
    // life; each open only resets its shared data through InitShared.
    m_centralDir.Init(this, &m_storage);
}

// Only the compressor and the cryptograph are freed here; an archive that is still open is neither
// closed nor has its directory written.
CZipArchive::~CZipArchive() {
    ReleaseCompressor();
    ReleaseCryptograph();
}

// An archive that is already open is refused with false rather than closed first; a directory that
// cannot be read comes out of OpenInternal as an exception, with the storage closed again.
bool CZipArchive::OpenArchive(LPCSTR lpszPathName, int iMode, ULONGLONG uVolumeSize) {
    if (!IsClosed())
        return false;
    m_storage.Open(lpszPathName, iMode, uVolumeSize);
    OpenInternal(iMode);
    return true;
}

bool CZipArchive::OpenArchiveInMemory(CZipMemFile& mf, int iMode, bool bAutoClose) {
    if (!IsClosed())
        return false;
    // Only the four plain modes pass, so none of the split or binary-split modes can be used on a
    // memory file.
    if (iMode != zipOpen && iMode != zipOpenReadOnly && iMode != zipCreate &&
        iMode != zipCreateAppend)
        return false;
    m_storage.OpenOnFile(mf, iMode, bAutoClose);
    OpenInternal(iMode);
    return true;
}

// Per-archive state is reset before anything is read, so a password or root path set before
// opening does not survive it. SetPassword and SetRootPath must be called after the open.
void CZipArchive::OpenInternal(int iMode) {
    m_pszPassword.Release();
    m_iFileOpened = 0;
    m_szRootPath.Empty();
    m_centralDir.InitShared();
    m_iArchiveSystCompatib = ZipCompatibility::kSystemCompatibility;
    // A mode without the zipOpen bit starts with an empty directory and reads nothing.
    if ((iMode & CZipStorage::zipOpen) == 0)
        return;
    try {
        m_centralDir.ReadDirectory(m_bExhaustiveRead);
    } catch (...) {
        // A file that is not a readable archive must not stay half open: the
        // caller would otherwise hold a handle and a directory it cannot use.
        m_centralDir.CloseDirectory();
        m_storage.Close(false);
        throw;
    }
    // The first entry's platform, when supported, becomes the archive's, so comments, passwords
    // and new entries use that platform's code pages.
    if (GetCount() > 0) {
        int iSystem = m_centralDir[0]->GetSystemCompatibility();
        if (ZipCompatibility::IsPlatformSupported(iSystem))
            m_iArchiveSystCompatib = iSystem;
    }
}

// With bArchive the storage as a whole is checked; without it, the current volume file is checked,
// and it counts as closed when there is no file object at all.
bool CZipArchive::IsClosed(bool bArchive) const {
    if (bArchive)
        return m_storage.IsClosed();
    return m_storage.m_pFile == nullptr || m_storage.m_pFile->IsClosed();
}

CString CZipArchive::CloseArchive(int iAfterException, bool bUpdateTimeStamp) {
    // After an exception the close goes on while the volume file is still open, so that its handle
    // and buffers are released.
    if (IsClosed() && (iAfterException == afNoException || IsClosed(false)))
        return CString();
    bool bAfterException = iAfterException != afNoException;
    // m_iFileOpened is -1 while an entry is being extracted and 1 while a new one is written;
    // after an exception either is discarded rather than finished.
    if (m_iFileOpened == -1)
        CloseExtractedEntry(nullptr, bAfterException);
    else if (m_iFileOpened == 1)
        CloseNewEntry(bAfterException);
    if (!bAfterException)
        CommitEntryChanges();
    // afWriteDir still writes the directory after an exception and afAfterException never does; a
    // read-only archive or a closed volume file is never written.
    bool bWrite =
        iAfterException != afAfterException && !m_storage.IsReadOnly() && !IsClosed(false);
    if (bWrite)
        WriteDirectory(false);
    time_t tNewest = 0;
    // The archive file is later stamped with the newest modification time among its entries.
    if (bUpdateTimeStamp) {
        for (WORD i = 0; i < GetCount(); i++) {
            time_t tEntry = m_centralDir[i]->GetModificationTime();
            if (tEntry > tNewest)
                tNewest = tEntry;
        }
    }
    // The directory, password and helper objects are released before the storage closes, and the
    // path that Close returns is also the result. An empty path skips the time stamp.
    m_centralDir.CloseDirectory();
    m_pszPassword.Release();
    ReleaseCompressor();
    ReleaseCryptograph();
    m_iFileOpened = 0;
    CString szPath = m_storage.Close(bWrite, true);
    if (bUpdateTimeStamp && !szPath.IsEmpty())
        ZipPlatform::WriteFileModTime(szPath, tNewest);
    return szPath;
}

void CZipArchive::WriteDirectory(bool bFlush) {
    // Store writes the central directory; bFlush also pushes the storage's write buffer out.
    m_centralDir.Store();
    if (bFlush)
        m_storage.Flush();
}

// Writes the directory and flushes while the archive stays open, so the file on disk is a complete
// archive. It is skipped while any entry is open (CanModify needs none) or while entry changes
// await CommitEntryChanges.
void CZipArchive::FinalizeArchive(bool bOnlyIfAuto) {
    if (bOnlyIfAuto && !m_bAutoFinalize)
        return;
    if (!CanModify(true) || m_centralDir.AnyEntryModified())
        return;
    WriteDirectory(true);
    if (!m_storage.IsReadOnly())
        m_storage.FlushFile();
    if (m_storage.IsNewSegmented())
        m_storage.FinishSegmentedArchive();
}

// m_iFileOpened is nonzero both while extracting and while adding, so bNeedsClosed refuses either.
bool CZipArchive::CanModify(bool bAllowNewSegmented, bool bNeedsClosed) const {
    if (IsClosed() || m_storage.IsReadOnly())
        return false;
    if (m_storage.IsNewSegmented() && !bAllowNewSegmented)
        return false;
    if (bNeedsClosed && m_iFileOpened != 0)
        return false;
    return true;
}

void CZipArchive::SetActionCallback(CZipActionCallback* pCallback, int iWhich) {
    m_callbacks.Set(pCallback, iWhich);
}

ULONGLONG CZipArchive::GetArchiveLength() {
    if (IsClosed() || IsClosed(false)) {
        TRACE("%s(%i) : ZipArchive or the current volume file is closed.\n", __FILE__, __LINE__);
        return 0;
    }
    // Bytes still in the write buffer count as part of the archive. For example, 1000 bytes on
    // disk, 24 buffered and a 200-byte directory not yet written give 1224.
    ULONGLONG uLength = m_storage.m_pFile->GetLength() + m_storage.m_uBytesInWriteBuffer;
    // A directory still in the file is already part of its length.
    if (!m_centralDir.IsDirectoryInArchive())
        uLength += m_centralDir.GetDirectorySize();
    return uLength;
}

CString CZipArchive::GetArchivePath() const {
    if (IsClosed())
        return CString();
    return m_storage.GetArchiveName();
}

WORD CZipArchive::GetCount() const {
    return m_centralDir.GetCount();
}

CZipFileHeader* CZipArchive::GetEntryInfo(WORD uIndex) {
    if (IsClosed() || !m_centralDir.IsValidIndex(uIndex))
        return nullptr;
    return m_centralDir[uIndex];
}

bool CZipArchive::GetEntryInfo(CZipFileHeader& fhInfo, WORD uIndex) const {
    if (IsClosed() || !m_centralDir.IsValidIndex(uIndex))
        return false;
    fhInfo = *m_centralDir[uIndex];
    return true;
}

CString CZipArchive::GetGlobalComment() const {
    CString szComment;
    const CZipCentralDir::CZipDirectoryInfo* pInfo = m_centralDir.GetInfo();
    // No comment, or a closed archive, gives an empty string; the bytes are read with the comment
    // code page of the archive's platform.
    if (IsClosed() || !pInfo || !pInfo->m_pszComment.IsAllocated())
        return szComment;
    ZipPlatform::BytesToText(pInfo->m_pszComment.GetBuffer(), pInfo->m_pszComment.GetSize(),
                             szComment,
                             ZipCompatibility::GetDefaultCommentCodePage(m_iArchiveSystCompatib));
    return szComment;
}

void CZipArchive::SetRootPath(LPCSTR lpszPath) {
    // Ignored while closed or while any entry is open. Trailing separators are trimmed so that
    // NameInArchiveFor can expect a separator right after a matching root.
    if (IsClosed() || m_iFileOpened != 0)
        return;
    m_szRootPath = lpszPath ? lpszPath : "";
    CZipPathComponent::TrimTrailingSeparators(m_szRootPath);
}

bool CZipArchive::SetPassword(LPCSTR lpszPassword, UINT codePage) {
    // Refused while any entry is open, for reading or writing.
    if (m_iFileOpened != 0)
        return false;
    // UINT(-1) picks the password code page of the archive's platform. A null or empty password
    // clears it, and then WillEncryptNextEntry is false.
    if (codePage == UINT(-1))
        codePage = ZipCompatibility::GetDefaultPasswordCodePage(m_iArchiveSystCompatib);
    if (lpszPassword == nullptr || *lpszPassword == '\0')
        m_pszPassword.Release();
    else
        ZipPlatform::TextToBytes(CString(lpszPassword), m_pszPassword, codePage);
    return true;
}

CString CZipArchive::GetPassword() const {
    CString szPassword;
    if (m_pszPassword.IsAllocated())
        ZipPlatform::BytesToText(
            m_pszPassword.GetBuffer(), m_pszPassword.GetSize(), szPassword,
            ZipCompatibility::GetDefaultPasswordCodePage(m_iArchiveSystCompatib));
    return szPassword;
}

bool CZipArchive::SetEncryptionMethod(int iEncryptionMethod) {
    // Refused only while a new entry is written; during an extraction the method can still change.
    // Only none and standard are accepted.
    if (m_iFileOpened == 1)
        return false;
    if (iEncryptionMethod != CZipFileHeader::encNone &&
        iEncryptionMethod != CZipFileHeader::encStandard)
        return false;
    m_iEncryptionMethod = iEncryptionMethod;
    return true;
}

bool CZipArchive::SetSystemCompatibility(int iSystemComp) {
    if (IsClosed() || m_iFileOpened == 1 || !ZipCompatibility::IsPlatformSupported(iSystemComp))
        return false;
    m_iArchiveSystCompatib = iSystemComp;
    return true;
}

void CZipArchive::SetCaseSensitivity(bool bCaseSensitive) {
    // The chosen comparison serves the root-path match of NameInArchiveFor and is the default for
    // FindEntry.
    m_bCaseSensitive = bCaseSensitive;
    m_pZipCompare = SelectCompareFunction(bCaseSensitive, true);
}

void CZipArchive::SetIgnoredConsistencyChecks(int iChecks) {
    m_centralDir.m_iIgnoredChecks = iChecks;
}

WORD CZipArchive::FindEntry(LPCSTR lpszFileName, int iCaseSensitive, bool bFileNameOnly) {
    // 0xFFFF means no match, or a closed archive or no name.
    if (IsClosed() || lpszFileName == nullptr)
        return 0xFFFF;
    bool bCaseSensitive = m_bCaseSensitive;
    bool bSporadically = false;
    // An explicit case rule overrides the archive's and is passed on with bSporadically set;
    // ffDefault keeps the archive's setting.
    if (iCaseSensitive == ffCaseSens || iCaseSensitive == ffNoCaseSens) {
        bCaseSensitive = iCaseSensitive == ffCaseSens;
        bSporadically = true;
    }
    return m_centralDir.FindEntry(lpszFileName, bCaseSensitive, bSporadically, bFileNameOnly);
}

CString CZipArchive::NameInArchiveFor(LPCSTR lpszFilePath, bool bFullPath, int iKind) {
    CString szPath = lpszFilePath ? lpszFilePath : "";
    if (szPath.IsEmpty())
        return szPath;
    // The kind is decided before trimming, since the trim removes the very separator that iKind 2
    // looks at.
    const bool bFolder = iKind == 0 || (iKind == 2 && CZipPathComponent::EndsWithSeparator(szPath));
    CZipPathComponent::TrimTrailingSeparators(szPath);
    if (szPath.IsEmpty())
        return szPath;

    CString szName;
    // Take root "C:\data". "C:\data\sub\a.txt" gives "sub\a.txt". "C:\data" itself gives an empty
    // name. "C:\database\x" matches the root text but has no separator after it, so it keeps just
    // "x".
    if (!bFullPath) {
        szName = CZipPathComponent(szPath).NameWithExtension();
        int iRoot = m_szRootPath.GetLength();
        if (iRoot > 0 && szPath.GetLength() >= iRoot &&
            (szPath.Left(iRoot).*m_pZipCompare)(m_szRootPath) == 0) {
            if (szPath.GetLength() == iRoot) {
                szName.Empty();
            } else if (CZipPathComponent::IsSeparatorChar(szPath[iRoot])) {
                szName = szPath.Mid(iRoot);
                CZipPathComponent::TrimLeadingSeparators(szName);
            }
        }
    } else {
        // m_bRemoveDriveLetter, on by default, strips the drive; RelativeName below then takes off
        // whatever else would make the name absolute.
        szName = m_bRemoveDriveLetter ? CZipPathComponent(szPath).PathWithoutDrive() : szPath;
    }
    // A name must never leave the folder it is extracted to: other tools would
    // write outside the target folder or strip it with a warning.
    return CZipPathComponent::RelativeName(szName, bFolder);
}

void CZipArchive::PrepareCryptograph(int iEncryptionMethod) {
    // The current cryptograph is reused when it handles the method; otherwise it is replaced.
    if (m_pCryptograph && m_pCryptograph->HandlesMethod(iEncryptionMethod))
        return;
    ReleaseCryptograph();
    m_pCryptograph = CZipCryptograph::CreateCryptographFor(iEncryptionMethod);
}

void CZipArchive::PrepareCompressor(WORD uMethod) {
    // Options stored for the new compressor's type are applied each time one is created.
    // OpenNewEntry refuses the entry when no compressor exists for the method.
    if (m_pCompressor && m_pCompressor->CanProcess(uMethod))
        return;
    ReleaseCompressor();
    m_pCompressor = CZipCompressor::CreateCompressorFor(uMethod, &m_storage);
    if (m_pCompressor) {
        const CZipCompressor::COptions* pOptions = m_pCompressor->GetOptions();
        if (pOptions) {
            CZipCompressor::COptions* pStored = m_compressorsOptions.Get(pOptions->GetType());
            if (pStored)
                m_pCompressor->ApplyOptions(pStored);
        }
    }
}

void CZipArchive::ReleaseCompressor() {
    // The pointer is reset after delete, so the destructor and CloseArchive may both release it.
    delete m_pCompressor;
    m_pCompressor = nullptr;
}

void CZipArchive::ReleaseCryptograph() {
    delete m_pCryptograph;
    m_pCryptograph = nullptr;
}

void CZipArchive::ThrowError(int iErr) const {
    // The archive's name goes with the error, or an empty one when the archive is closed.
    CZipException::Raise(iErr, IsClosed() ? "" : m_storage.GetArchiveName().GetString());
}

bool CZipArchive::WillEncryptNextEntry() const {
    // Encryption needs both a non-empty password and a method other than none.
    return m_pszPassword.GetSize() != 0 && m_iEncryptionMethod != CZipFileHeader::encNone;
}
