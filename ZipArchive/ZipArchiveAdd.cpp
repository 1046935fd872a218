// ZipArchiveAdd.cpp: adding entries: files and folders from disk or from a
// source object, new entries written by the caller, and taking a failed or
// refused entry back out so that the archive on disk is what it was.
#include "ZipArchive.h"

#include "ZipCompatibility.h"
#include "ZipException.h"
#include "ZipPathComponent.h"
#include "ZipPlatform.h"

namespace {

// Every 32-bit field of the archive must stay below this: 0xFFFFFFFF itself
// tells other tools to look for Zip64 records, which this program never writes.
const ULONGLONG kLimit32 = 0xFFFFFFFFULL;

// The most that raw deflate can make of uUncompressed bytes, generously above
// zlib's own bound (stored blocks of incompressible data and block ends).
ULONGLONG DeflatedBound(ULONGLONG uUncompressed) {
    // 1,048,576 bytes, for example, are bounded by 1,048,576 + 1,024 + 64 = 1,049,664.
    return uUncompressed + (uUncompressed >> 10) + 64;
}

// Puts the password aside for one add and back when the add ends, however it ends.
class CPasswordAside {
public:
    // Restore runs in the destructor, so every return and exception of AddFile puts the password
    // back.
    explicit CPasswordAside(CZipAutoBuffer& password) : m_password(password) {}
    ~CPasswordAside() { Restore(); }
    CPasswordAside(const CPasswordAside&) = delete;
    CPasswordAside& operator=(const CPasswordAside&) = delete;
    void SetAside() {
        // A second call, or a call with no password, does nothing, and then Restore has nothing to
        // put back either.
        if (m_bAside || !m_password.IsAllocated())
            return;
        m_saved = m_password;
        m_password.Release();
        m_bAside = true;
    }
    void Restore() {
        if (!m_bAside)
            return;
        m_password = m_saved;
        m_saved.Release();
        m_bAside = false;
    }

private:
    CZipAutoBuffer& m_password;
    CZipAutoBuffer m_saved;
    bool m_bAside = false;
};

// The length of a request's source, 64-bit so that 4 GiB and more is seen; false
// when the file cannot be opened (opening it for the data then reports why).
bool ReadSourceLength(const CZipAddFileRequest& request, LPCSTR lpszPath, ULONGLONG& uLength) {
    // A source object's reported length is taken as it is; a disk file is measured without keeping
    // it open.
    if (request.m_pFile) {
        uLength = request.m_pFile->GetLength();
        return true;
    }
    return ZipPlatform::ReadFileLength(lpszPath, CFile::shareDenyNone, uLength);
}

} // namespace

// The explicit name is used as given (made relative), so bFullPath and the root path play no part.
bool CZipArchive::AddFileFromDisk(LPCSTR lpszFilePath, LPCSTR lpszFileNameInZip, int iComprLevel,
                                  int iSmartLevel, DWORD nBufSize) {
    CZipAddFileRequest request;
    request.m_szFilePath = lpszFilePath ? lpszFilePath : "";
    request.m_szFileNameInZip = lpszFileNameInZip ? lpszFileNameInZip : "";
    request.m_iComprLevel = iComprLevel;
    request.m_iSmartLevel = iSmartLevel;
    request.m_nBufSize = nBufSize;
    return AddFile(request);
}

// No name is given, so it is predicted from the path by NameInArchiveFor using bFullPath and the
// root path.
bool CZipArchive::AddFileFromDiskByPath(LPCSTR lpszFilePath, int iComprLevel, bool bFullPath,
                                        int iSmartLevel, DWORD nBufSize) {
    CZipAddFileRequest request;
    request.m_szFilePath = lpszFilePath ? lpszFilePath : "";
    request.m_bFullPath = bFullPath;
    request.m_iComprLevel = iComprLevel;
    request.m_iSmartLevel = iSmartLevel;
    request.m_nBufSize = nBufSize;
    return AddFile(request);
}

// Refusals come first, then attributes and the name. A folder becomes an empty entry at once. A
// file's smart flags pick its level, its size is checked, and it goes either through a throwaway
// archive (AddSmallOrTemp) or straight in (AddDirect).
bool CZipArchive::AddFile(CZipAddFileRequest& request) {
    // A zero read buffer would never get past the first block.
    if (request.m_nBufSize == 0 || m_iBufferSize == 0 || !CanModify(true))
        return false;
    CString szPath;
    // A source object's path only names the entry and the callback. When the predicted name comes
    // out empty, OpenNewEntry gives the entry a numbered one.
    if (request.m_pFile) {
        szPath = request.m_pFile->GetFilePath();
    } else {
        szPath = request.m_szFilePath;
        CZipPathComponent::TrimTrailingSeparators(szPath);
        if (szPath.IsEmpty())
            return false;
    }

    WORD uReplaceIndex = request.m_uReplaceIndex;
    // Replacing is refused in segmented archives and for an index that does not exist.
    if (uReplaceIndex != 0xFFFF &&
        (m_storage.IsSegmented() || !m_centralDir.IsValidIndex(uReplaceIndex)))
        return false;
    // Only new entries count against kMaxEntries; a replacement keeps the count. 0xFFFF is also
    // the "no replacement" marker.
    if (uReplaceIndex == 0xFFFF && GetCount() >= kMaxEntries)
        return false;

    DWORD uAttr = FILE_ATTRIBUTE_ARCHIVE;
    time_t tTime = 0;
    // A source object gets the archive attribute and the current time, so it is never a folder
    // here; a disk file whose attributes cannot be read throws fileError.
    if (request.m_pFile) {
        tTime = ZipPlatform::CurrentTime();
    } else {
        if (!ZipPlatform::ReadFileAttributes(szPath, uAttr))
            ThrowError(CZipException::fileError);
        ZipPlatform::ReadFileModTime(szPath, tTime);
    }

    CZipFileHeader templ;
    templ.SetSystemCompatibility(m_iArchiveSystCompatib);
    templ.SetSystemAttributes(uAttr);
    const bool bFolder = (uAttr & FILE_ATTRIBUTE_DIRECTORY) != 0;
    CString szName = request.m_szFileNameInZip;
    if (szName.IsEmpty()) {
        szName = NameInArchiveFor(szPath, request.m_bFullPath, bFolder ? 0 : 1);
    } else {
        // Kept relative, as a predicted name is; one that leaves nothing (a
        // "..", a drive alone) names no entry.
        szName = CZipPathComponent::RelativeName(szName, bFolder);
        if (szName.IsEmpty())
            return false;
    }
    templ.SetFileName(szName);
    templ.SetModificationTime(tTime);

    CPasswordAside password(m_pszPassword);
    if (templ.IsDirectory()) {
        // Replacing the last entry becomes removing it and appending the folder.
        if (uReplaceIndex != 0xFFFF && uReplaceIndex == GetCount() - 1) {
            RemoveLastEntry(true);
            uReplaceIndex = 0xFFFF;
        }
        CZipActionCallback* pCallback = GetCallback(CZipActionCallback::cbAdd);
        if (pCallback) {
            pCallback->Init(templ.GetFileName(), szPath);
            pCallback->SetTotal(0);
        }
        // zipsmCPassDir sets the password aside for this entry only, so the folder entry is
        // written unencrypted.
        if (request.m_iSmartLevel & zipsmCPassDir)
            password.SetAside();
        bool bRet = OpenNewEntry(templ, 0, nullptr, uReplaceIndex);
        if (bRet)
            CloseNewEntry();
        if (pCallback)
            pCallback->CallbackEnd();
        return bRet;
    }

    int iLevel = request.m_iComprLevel;
    // The store method forces level 0, and level 0 turns every compression-only flag off.
    if (m_uCompressionMethod == CZipCompressor::methodStore)
        iLevel = 0;
    const bool bCompress = iLevel != 0;
    bool bEff = (request.m_iSmartLevel & zipsmCheckForEff) && bCompress;
    const bool bClearZero = (request.m_iSmartLevel & zipsmCPFile0) && WillEncryptNextEntry();
    const bool bSmall = (request.m_iSmartLevel & zipsmNotCompSmall) && bCompress;
    // A temporary archive is used when the efficiency trial cannot run by removing the last entry
    // (RemoveLastEntry refuses new segmented archives), or when a compressed entry replaces
    // another. In the second case the size of the replaced place is taken from a compressed size
    // not known before compressing.
    const bool bTemp = (bEff && m_storage.IsSegmented()) || (uReplaceIndex != 0xFFFF && bCompress);

    ULONGLONG uLength = 0;
    const bool bKnownLength = ReadSourceLength(request, szPath, uLength);
    // A length that cannot be read disables the efficiency trial and the size check here;
    // AddDirect checks the opened source again.
    if (!bKnownLength) {
        bEff = false;
    } else {
        // An empty file with zipsmCPFile0 is written unencrypted; a file under 5 bytes with
        // zipsmNotCompSmall is stored.
        if (uLength == 0 && bClearZero)
            password.SetAside();
        if (uLength < 5 && bSmall)
            iLevel = 0;
        // Refused before anything is written, so that the archive stays as it was.
        templ.m_uMethod = iLevel == 0 ? WORD(CZipCompressor::methodStore) : m_uCompressionMethod;
        templ.m_uEncryptionMethod =
            WillEncryptNextEntry() ? BYTE(m_iEncryptionMethod) : BYTE(CZipFileHeader::encNone);
        if (!EntryFits(templ, uLength, EntryOverhead(templ, GetDataEnd())))
            ThrowError(CZipException::tooBigSize);
    }

    // bTemp was decided before this, so a compressed replacement of the last entry still goes
    // through the temporary archive, but then simply appends.
    if (uReplaceIndex != 0xFFFF && uReplaceIndex == GetCount() - 1) {
        RemoveLastEntry(true);
        uReplaceIndex = 0xFFFF;
    }

    // The copy carries the final level, the replacement index and the name already made relative,
    // so the nested routes do not predict the name again.
    CZipAddFileRequest effective = request;
    effective.m_iComprLevel = iLevel;
    effective.m_uReplaceIndex = uReplaceIndex;
    effective.m_szFileNameInZip = templ.GetFileName();
    if (bTemp)
        return AddSmallOrTemp(effective, templ, bEff);
    return AddDirect(effective, templ, iLevel, bEff, uReplaceIndex);
}

// The entry is first added to a throwaway archive in memory or in a temporary file. It is then
// either copied into this one with its compressed data and size known, or, when compression did
// not pay, added again stored.
bool CZipArchive::AddSmallOrTemp(CZipAddFileRequest& request, CZipFileHeader& templ, bool bEff) {
    CZipMemFile memFile(1024);
    CString szTempFile;
    // Only an efficiency trial with zipsmMemoryFlag stays in memory; a replacement without a trial
    // always uses a temporary file.
    const bool bInMemory = bEff && (request.m_iSmartLevel & zipsmMemoryFlag) != 0;
    CZipArchive temp;
    if (bInMemory) {
        temp.OpenArchiveInMemory(memFile, zipCreate);
    } else {
        ULONGLONG uNeeded = 0;
        if (!ReadSourceLength(request, request.m_szFilePath, uNeeded))
            uNeeded = 0;
        // The source length is passed to the temp-file name maker, or 0 when unknown. Without a
        // temporary file the add falls back to the direct route.
        szTempFile = ZipPlatform::MakeTempFileName(
            m_szTempPath.IsEmpty() ? nullptr : m_szTempPath.GetString(), uNeeded);
        if (szTempFile.IsEmpty())
            return AddDirect(request, templ, request.m_iComprLevel, bEff, request.m_uReplaceIndex);
        temp.OpenArchive(szTempFile, zipCreate);
    }
    // The settings are copied so that the trial entry is named, encrypted and marked as this
    // archive's own entry would be, and progress reaches the same add callback.
    temp.m_szRootPath = m_szRootPath;
    temp.m_pszPassword = m_pszPassword;
    temp.m_iEncryptionMethod = m_iEncryptionMethod;
    temp.m_iArchiveSystCompatib = m_iArchiveSystCompatib;
    temp.SetActionCallback(GetCallback(CZipActionCallback::cbAdd), CZipActionCallback::cbAdd);

    CZipAddFileRequest tempRequest = request;
    // Smart level 0 and no replacement send the nested AddFile down the direct route, so it never
    // comes back here.
    tempRequest.m_iSmartLevel = 0;
    tempRequest.m_uReplaceIndex = 0xFFFF;
    bool bRet = false;
    try {
        bRet = temp.AddFile(tempRequest);
        if (bRet) {
            // The stored re-add keeps the replacement index. With level 0 it takes the direct
            // route, where the stored size sizes the replaced place, and zipsmInternal01 selects
            // the cbAddStore callback.
            if (bEff && !temp.m_centralDir[0]->CompressionEfficient()) {
                CZipAddFileRequest stored = request;
                stored.m_iComprLevel = 0;
                stored.m_iSmartLevel = zipsmInternal01;
                bRet = AddFile(stored);
            } else {
                // The trial archive's buffered bytes are written out before the copy reads them.
                temp.m_storage.Flush();
                bRet = CopyEntryFromArchive(temp, 0, nullptr, request.m_uReplaceIndex, false,
                                            GetCallback(CZipActionCallback::cbAddTmp));
            }
        }
        // A failed add closes the trial archive without writing its directory.
        temp.CloseArchive(bRet ? afNoException : afAfterException);
    } catch (...) {
        // On any exception the trial archive is closed unwritten, its file deleted and the shared
        // buffer released before rethrowing.
        temp.CloseArchive(afAfterException);
        if (!szTempFile.IsEmpty())
            ZipPlatform::DeleteFileOrThrow(szTempFile, false);
        m_pBuffer.Release();
        throw;
    }
    if (!szTempFile.IsEmpty())
        ZipPlatform::DeleteFileOrThrow(szTempFile, false);
    m_pBuffer.Release();
    return bRet;
}

// Opens the source and announces its sizes, opens the entry and streams the source block by block.
// It then settles a callback's stop, and with an efficiency trial it may drop the finished entry
// and add it again stored.
bool CZipArchive::AddDirect(CZipAddFileRequest& request, CZipFileHeader& templ, int iLevel,
                            bool bEff, WORD uReplaceIndex) {
    CZipFile diskFile;
    CZipAbstractFile* pSource = request.m_pFile;
    if (pSource) {
        // A source object is rewound, since a trial in a temporary archive may already have read
        // it.
        pSource->SeekToBegin();
    } else {
        diskFile.Open(request.m_szFilePath, CFile::modeRead | CFile::shareDenyNone, true);
        pSource = &diskFile;
    }
    const ULONGLONG uLength = pSource->GetLength();
    // The truncating casts never reach the archive: EntryFits below refuses any length of
    // 0xFFFFFFFF or more.
    templ.m_uUncomprSize = DWORD(uLength);
    if (iLevel == 0)
        templ.m_uComprSize = DWORD(uLength);
    const bool bReplacing = uReplaceIndex != 0xFFFF;
    // The length is checked on the opened source too: it may differ from what
    // was seen before, or could not be seen at all.
    templ.m_uMethod = iLevel == 0 ? WORD(CZipCompressor::methodStore) : m_uCompressionMethod;
    templ.m_uEncryptionMethod =
        WillEncryptNextEntry() ? BYTE(m_iEncryptionMethod) : BYTE(CZipFileHeader::encNone);
    if (!EntryFits(templ, uLength, EntryOverhead(templ, GetDataEnd())))
        ThrowError(CZipException::tooBigSize);
    // A replacement is always opened at level 0. OpenNewEntry sizes the replaced place from
    // m_uComprSize, which is known in advance only for stored data.
    if (!OpenNewEntry(templ, bReplacing ? 0 : iLevel, nullptr, uReplaceIndex))
        return false;

    const CString szName = m_centralDir.m_pOpenedFile->GetFileName();
    CZipActionCallback* pCallback =
        GetCallback((request.m_iSmartLevel & zipsmInternal01) ? CZipActionCallback::cbAddStore
                                                              : CZipActionCallback::cbAdd);
    if (pCallback) {
        pCallback->Init(szName, request.m_pFile ? pSource->GetFilePath() : request.m_szFilePath);
        pCallback->SetTotal(DWORD(uLength));
    }

    const DWORD uBlock = request.m_nBufSize;
    int iAborted = 0;
    try {
        CZipAutoBuffer buffer(uBlock);
        DWORD uRead = 0;
        // A short read ends the loop. A length that is an exact multiple of the block ends with a
        // read of 0.
        do {
            uRead = pSource->Read(buffer, uBlock);
            if (uRead == 0)
                break;
            WriteNewEntryData(buffer, uRead);
            if (pCallback && !pCallback->Step(uRead)) {
                char cMore = 0;
                // One extra byte is read to tell a stop in the middle from a stop at the end. With
                // data left, the entry is rolled back: abortedSafely when that restores the
                // archive, abortedAction for a segmented archive or a replaced place, which cannot
                // be taken back.
                if (uRead == uBlock && pSource->Read(&cMore, 1) != 0) {
                    // Stopped with data left: the entry is incomplete and goes.
                    iAborted = (m_storage.IsSegmented() || bReplacing)
                                   ? int(CZipException::abortedAction)
                                   : int(CZipException::abortedSafely);
                    CloseNewEntry(true);
                } else {
                    iAborted = CZipException::aborted;
                }
                break;
            }
        } while (uRead == uBlock);

        if (pCallback) {
            // A callback that refuses the last call is treated as a stop after all data was read.
            if (iAborted == 0 && !pCallback->RequestLastCallback())
                iAborted = CZipException::aborted;
            if (iAborted == CZipException::aborted) {
                // Everything was read: the entry is complete when it closes.
                if (CloseNewEntry())
                    iAborted = CZipException::abortedSafely;
                else {
                    CloseNewEntry(true);
                    iAborted = CZipException::abortedAction;
                }
            }
        }
        if (iAborted == 0)
            CloseNewEntry();
    } catch (...) {
        // An entry still open is rolled back, and the callback is ended before the exception goes
        // on.
        if (m_iFileOpened == 1)
            CloseNewEntry(true);
        if (pCallback)
            pCallback->CallbackEnd();
        throw;
    }
    if (pCallback)
        pCallback->CallbackEnd();
    // The stop reaches the caller as an exception only after the callback has ended.
    if (iAborted != 0)
        ThrowError(iAborted);

    if (bEff) {
        // The disk file is closed and the buffer released before the stored re-add opens the
        // source again. RemoveLastEntry(false) drops the entry only when its compression did not
        // pay; otherwise the compressed entry stays.
        if (!request.m_pFile)
            diskFile.Close();
        m_pBuffer.Release();
        if (RemoveLastEntry(false)) {
            CZipAddFileRequest stored = request;
            stored.m_iComprLevel = 0;
            stored.m_iSmartLevel = zipsmInternal01;
            stored.m_uReplaceIndex = 0xFFFF;
            return AddFile(stored);
        }
    }
    return true;
}

// Checks, sets the time, attributes, name, encryption, method and level, refuses an entry that
// cannot fit, then puts the header into the directory. It writes the local header and starts
// encryption and compression, undoing the entry on any failure.
bool CZipArchive::OpenNewEntry(CZipFileHeader& header, int iLevel, LPCSTR lpszFilePath,
                               WORD uReplaceIndex) {
    if (!CanModify(true) || GetCount() >= kMaxEntries)
        return false;
    if (uReplaceIndex != 0xFFFF && !m_centralDir.IsValidIndex(uReplaceIndex))
        return false;

    // With a path, the file's attributes and time replace the header's; a path whose attributes
    // cannot be read throws fileError.
    if (lpszFilePath) {
        DWORD uAttr = 0;
        if (!ZipPlatform::ReadFileAttributes(lpszFilePath, uAttr))
            ThrowError(CZipException::fileError);
        time_t tTime = 0;
        ZipPlatform::ReadFileModTime(lpszFilePath, tTime);
        header.SetModificationTime(tTime);
        header.SetSystemCompatibility(m_iArchiveSystCompatib);
        header.SetSystemAttributes(uAttr);
    } else {
        header.SetSystemCompatibility(m_iArchiveSystCompatib, true);
        if (!header.IsModificationTimeSet())
            header.SetModificationTime(ZipPlatform::CurrentTime());
    }

    const bool bDirectory = header.IsDirectory();
    CString szName = CZipPathComponent::RelativeName(header.GetFileName(), bDirectory);
    // An empty name becomes a numbered one: with 3 entries it is "file3".
    if (szName.IsEmpty()) {
        CString szNumbered;
        szNumbered.Format("file%u", unsigned(GetCount()));
        szName = CZipPathComponent::RelativeName(szNumbered, bDirectory);
    }
    header.SetFileName(szName);

    if (WillEncryptNextEntry()) {
        header.m_uEncryptionMethod = BYTE(m_iEncryptionMethod);
        PrepareCryptograph(m_iEncryptionMethod);
    } else {
        header.m_uEncryptionMethod = CZipFileHeader::encNone;
        ReleaseCryptograph();
    }

    // A level outside -1..9 becomes -1. The store method forces level 0, level 0 forces the store
    // method, and a directory is always stored at level 0.
    if (iLevel < -1 || iLevel > 9)
        iLevel = -1;
    header.m_uMethod = m_uCompressionMethod;
    if (header.m_uMethod == CZipCompressor::methodStore)
        iLevel = 0;
    else if (iLevel == 0)
        header.m_uMethod = CZipCompressor::methodStore;
    if (bDirectory) {
        header.m_uMethod = CZipCompressor::methodStore;
        iLevel = 0;
    }

    // Refusals come before the directory is cut off the file.
    const ULONGLONG uOverhead = EntryOverhead(header, GetDataEnd());
    // The check uses the uncompressed size the caller announced, often 0; WriteNewEntryData later
    // checks the bytes actually written against the same overhead.
    if (!EntryFits(header, header.m_uUncomprSize, uOverhead))
        ThrowError(CZipException::tooBigSize);
    PrepareCompressor(header.m_uMethod);
    if (!m_pCompressor)
        return false;

    const bool bReplacing = uReplaceIndex != 0xFFFF;
    // The replaced place is sized from the compressed size the caller put in the header, before
    // AddEntry can change it.
    const DWORD uReplacedData = header.m_uComprSize;
    const WORD uCountBefore = GetCount();
    CZipFileHeader* pHeader = nullptr;
    try {
        pHeader = m_centralDir.AddEntry(header, uReplaceIndex, iLevel);
    } catch (...) {
        // Refused after the directory was cut off (a name too long): put it back.
        m_pAddedHeader = GetCount() > uCountBefore ? m_centralDir[uCountBefore] : nullptr;
        m_bAddedReplaces = false;
        if (m_pAddedHeader) {
            RollBackFailedAdd();
        } else {
            try {
                m_centralDir.RestoreCutDirectory();
            } catch (CException* e) {
                e->Delete();
            }
        }
        throw;
    }
    // These fields let a failure find and remove the header, and let WriteNewEntryData check the
    // running size.
    m_pAddedHeader = pHeader;
    m_bAddedReplaces = bReplacing;
    m_uAddedBytes = 0;
    m_uAddedOverhead = uOverhead;
    try {
        if (bReplacing) {
            // The replacement needs its local header, data, encryption header and data descriptor
            // in the old entry's place.
            const DWORD uTotal = pHeader->GetLocalSize(false) + uReplacedData +
                                 pHeader->GetEncryptionHeaderSize() +
                                 pHeader->GetDataDescriptorSize(true);
            ResizeReplacedEntrySpace(uReplaceIndex, uTotal, szName);
        }
        // The local header, the encryption header and the compressor's start go in that order, as
        // the data follows them in the file.
        pHeader->WriteLocalHeader(&m_storage);
        if (m_pCryptograph)
            m_pCryptograph->BeginEncryption(m_pszPassword, *pHeader, m_storage);
        m_pCompressor->BeginCompression(iLevel, pHeader, m_pCryptograph);
    } catch (...) {
        RollBackFailedAdd();
        throw;
    }
    // An entry counts as open only once all of the above succeeded.
    m_iFileOpened = 1;
    return true;
}

bool CZipArchive::WriteNewEntryData(const void* pBuf, DWORD uSize) {
    // False when no new entry is open; an empty block succeeds without touching the entry.
    if (m_iFileOpened != 1)
        return false;
    if (uSize == 0)
        return true;
    CZipFileHeader* pHeader = m_centralDir.m_pOpenedFile;
    // Every reader makes an empty folder of a folder's entry and drops its
    // bytes: they are refused here rather than lost there.
    if (pHeader->IsDirectory())
        return false;
    try {
        // More data than was announced when the entry opened (or none was).
        if (!EntryFits(*pHeader, m_uAddedBytes + uSize, m_uAddedOverhead))
            ThrowError(CZipException::tooBigSize);
        m_pCompressor->CompressBlock(pBuf, uSize);
        m_uAddedBytes += uSize;
    } catch (...) {
        // A failed block rolls the whole entry back, so no half-written entry stays open.
        CloseNewEntry(true);
        throw;
    }
    return true;
}

bool CZipArchive::CloseNewEntry(bool bAfterException) {
    if (m_iFileOpened != 1)
        return false;
    if (bAfterException) {
        // Errors while ending the compression are dropped; the rollback then takes the entry out,
        // and true means it was discarded.
        try {
            m_pCompressor->EndCompression(true);
        } catch (CException* e) {
            e->Delete();
        }
        RollBackFailedAdd();
        return true;
    }
    try {
        m_pCompressor->EndCompression(false);
        if (m_pCryptograph)
            m_pCryptograph->EndEncryption(*m_centralDir.m_pOpenedFile, m_storage);
        m_centralDir.CloseNewEntry();
        m_iFileOpened = 0;
        ReleaseCryptograph();
        // With auto-finalizing on, the archive on disk is made complete after each entry.
        FinalizeArchive(true);
    } catch (...) {
        RollBackFailedAdd();
        throw;
    }
    // The header is forgotten only after success, so a failure above still finds it to roll back.
    m_pAddedHeader = nullptr;
    return true;
}

void CZipArchive::RollBackFailedAdd() {
    // The open-entry state is cleared first, so a second call finds no header and only resets.
    CZipFileHeader* pAdded = m_pAddedHeader;
    m_pAddedHeader = nullptr;
    m_centralDir.m_pOpenedFile = nullptr;
    m_iFileOpened = 0;
    ReleaseCryptograph();
    if (!pAdded)
        return;
    try {
        const WORD uCount = GetCount();
        // Only an appended entry in a single-file archive that is still the last header can be cut
        // off along with its bytes.
        if (!m_bAddedReplaces && !m_storage.IsSegmented() && uCount > 0 &&
            m_centralDir[WORD(uCount - 1)] == pAdded) {
            // Nothing of the entry may reach the file; what is in it already is
            // cut off, and the directory the add cut off goes back.
            m_storage.DiscardWriteBuffer();
            m_centralDir.RemoveLastEntry(pAdded, WORD(uCount - 1));
            m_centralDir.RestoreCutDirectory();
        } else {
            // The entry's bytes cannot be taken back here (another volume, or a
            // replaced entry's place), but no header may describe them.
            m_centralDir.RemoveEntry(pAdded, -1, true);
        }
    } catch (CException* e) {
        // The exception that led here is the one the caller must see.
        e->Delete();
    }
}

bool CZipArchive::RemoveLastEntry(bool bRemoveAnyway) {
    const WORD uCount = GetCount();
    // CanModify refuses while any entry is open and for a new segmented archive.
    if (uCount == 0 || !CanModify())
        return false;
    CZipFileHeader* pHeader = m_centralDir[WORD(uCount - 1)];
    // Without bRemoveAnyway, only an entry whose compression did not pay is removed.
    if (!bRemoveAnyway && pHeader->CompressionEfficient())
        return false;
    m_centralDir.RemoveLastEntry(pHeader, WORD(uCount - 1));
    return true;
}

ULONGLONG CZipArchive::GetDataEnd() const {
    const CZipCentralDir::CZipDirectoryInfo* pInfo = m_centralDir.GetInfo();
    // While the directory is in the file, a new entry starts where the directory begins and
    // overwrites it; otherwise it starts after the data written and buffered.
    if (pInfo && pInfo->m_bInArchive)
        return pInfo->m_uOffset;
    return m_storage.GetArchiveDataLength() + m_storage.m_uBytesInWriteBuffer;
}

ULONGLONG CZipArchive::EntryOverhead(const CZipFileHeader& header, ULONGLONG uOffset) const {
    // An entry starting at 1000 with a 50-byte local header, a 500-byte directory and a 70-byte
    // central header gives 1000 + 50 + 16 + 500 + 70 = 1636.
    return uOffset + header.GetLocalSize(false) + 16 + m_centralDir.GetDirectorySize(true) +
           header.GetCentralSize();
}

bool CZipArchive::EntryFits(const CZipFileHeader& header, ULONGLONG uUncompressed,
                            ULONGLONG uOverhead) const {
    // For example, 4,290,000,000 bytes deflated are bounded by 4,294,189,517, which is under the
    // limit alone. With an overhead of 1,000,000 the total passes 0xFFFFFFFF and the entry is
    // refused.
    if (uUncompressed >= kLimit32)
        return false;
    ULONGLONG uData = header.m_uMethod == CZipCompressor::methodStore
                          ? uUncompressed
                          : DeflatedBound(uUncompressed);
    uData += header.GetEncryptionHeaderSize();
    if (uData >= kLimit32)
        return false;
    // Volumes of a segmented archive are far smaller; their offsets are per volume.
    return m_storage.IsSegmented() || uOverhead + uData < kLimit32;
}
