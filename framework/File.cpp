// File.cpp: CFile over Win32 with the platform's side (FilePlatform.h), and
// CMemFile (File.h).
#include "File.h"

#include "Exception.h"
#include "FilePlatform.h"

#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CMemFile, CFile)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

// Fills an optional exception from an OS error code: the raw code, the cause mapped from it, and
// the name the caller gave. A null pError makes the call do nothing, so callers need not check it
// first.
void FillException(CFileException* pError, DWORD osError, LPCSTR name) {
    if (pError == nullptr)
        return;
    pError->m_lOsError = static_cast<LONG>(osError);
    pError->m_cause = CFileException::OsErrorToException(static_cast<LONG>(osError));
    pError->m_strFileName = name;
}

// The text after the last '\', '/' or ':'.
LPCSTR FileNamePart(LPCSTR path) {
    // Starts at the whole path, so a name with no separator comes back unchanged. CharNextA steps
    // over double-byte characters, so a trail byte that equals '\' is not taken for a separator.
    // Both "C:\docs\a.txt" and "C:a.txt" give "a.txt".
    LPCSTR name = path;
    for (LPCSTR p = path; *p; p = CharNextA(p)) {
        if (*p == '\\' || *p == '/' || *p == ':')
            name = p + 1;
    }
    return name;
}

void StatusFromFindData(CFileStatus& rStatus, DWORD attributes, DWORD sizeHigh, DWORD sizeLow,
                        const FILETIME& created, const FILETIME& written,
                        const FILETIME& accessed) {
    // FILE_ATTRIBUTE_NORMAL only means that no other attribute is set, so it is cleared. The rest
    // is cut to its low byte.
    rStatus.m_attribute = static_cast<BYTE>(attributes & ~FILE_ATTRIBUTE_NORMAL);
    // Joins the two 32-bit halves into one 64-bit size. A high part of 1 and a low part of 16 give
    // 4294967312.
    rStatus.m_size = (static_cast<ULONGLONG>(sizeHigh) << 32) | sizeLow;
    rStatus.m_ctime = created;
    rStatus.m_mtime = written;
    rStatus.m_atime = accessed;
}

// The access and sharing of the open flags; false when they name neither.
bool ShareRequestOfFlags(UINT nOpenFlags, ShareRequest* pRequest) {
    // Starts all false, so each case below sets only what its mode grants.
    ShareRequest request{};
    // The low two bits choose read, write or both. Any other value of those bits is refused.
    switch (nOpenFlags & 3) {
    case CFile::modeRead:
        request.read = true;
        break;
    case CFile::modeWrite:
        request.write = true;
        break;
    case CFile::modeReadWrite:
        request.read = request.write = true;
        break;
    default:
        return false;
    }
    // Bits 0x70 hold the sharing mode. Compat and exclusive grant no sharing, deny-write lets
    // others read, deny-read lets others write, and deny-none lets them do both.
    switch (nOpenFlags & 0x70) {
    case CFile::shareCompat:
    case CFile::shareExclusive:
        break;
    case CFile::shareDenyWrite:
        request.shareRead = true;
        break;
    case CFile::shareDenyRead:
        request.shareWrite = true;
        break;
    case CFile::shareDenyNone:
        request.shareRead = request.shareWrite = true;
        break;
    default:
        return false;
    }
    *pRequest = request;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// CFile

CFile::CFile()
    : m_bCloseOnDelete(FALSE), m_hWin32(hFileNull), m_bCanRead(false), m_bCanWrite(false) {}

// Both INVALID_HANDLE_VALUE and null count as no handle and leave the object closed.
// m_bCloseOnDelete stays FALSE, so the destructor does not Abort a handle it was given.
CFile::CFile(HANDLE hFile) : CFile() {
    if (hFile != hFileNull && hFile != nullptr) {
        m_hWin32 = hFile;
        m_hFile.m_value = hFile;
        m_bCanRead = m_bCanWrite = true; // unknown: Win32 reports what the handle lacks
    }
}

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) : CFile() {
    // The exception is made on the heap because a failed open throws this pointer itself. On
    // success it is released through Delete.
    CFileException* error = new CFileException;
    if (!Open(lpszFileName, nOpenFlags, error))
        throw error;
    error->Delete();
}

// Abort runs only for a handle that Open set up, through m_bCloseOnDelete. Abort reports no
// errors, so the destructor cannot throw through it. Any other object goes to
// CloseHandleMadeForDescriptor.
CFile::~CFile() {
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Abort();
    else
        CloseHandleMadeForDescriptor();
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    // Reopening an open object first drops the old handle and ignores any error from closing it.
    if (m_hFile != hFileNull)
        Abort();
    // typeBinary is removed before the access and sharing bits are read and before the flags are
    // stored in request.flags.
    nOpenFlags &= ~static_cast<UINT>(typeBinary);
    // Cleared before any check, so after a failed open the destructor has nothing to close.
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
    // Reset so that pError reports only this call's result.
    if (pError != nullptr) {
        pError->m_cause = CFileException::none;
        pError->m_lOsError = 0;
    }

    // A null name, or one of MAX_PATH characters or more, is refused before any system call, as
    // ERROR_FILENAME_EXCED_RANGE.
    if (lpszFileName == nullptr || std::strlen(lpszFileName) >= MAX_PATH) {
        FillException(pError, ERROR_FILENAME_EXCED_RANGE, lpszFileName);
        return FALSE;
    }
    char full[MAX_PATH];
    DWORD fullLength = ::GetFullPathNameA(lpszFileName, MAX_PATH, full, nullptr);
    // A zero return with no last error is still reported, as ERROR_PATH_NOT_FOUND, so a failed
    // open never looks like success in pError.
    if (fullLength == 0) {
        DWORD err = ::GetLastError();
        FillException(pError, err ? err : ERROR_PATH_NOT_FOUND, lpszFileName);
        return FALSE;
    }
    // A return of MAX_PATH or more is the buffer size the call needs, which means full was not
    // filled.
    if (fullLength >= MAX_PATH) {
        FillException(pError, ERROR_FILENAME_EXCED_RANGE, lpszFileName);
        return FALSE;
    }

    FileOpenRequest request{};
    // Flags that name no valid access or sharing mode fail as ERROR_INVALID_PARAMETER.
    if (!ShareRequestOfFlags(nOpenFlags, &request.share)) {
        FillException(pError, ERROR_INVALID_PARAMETER, lpszFileName);
        return FALSE;
    }
    request.fullPath = full;
    request.create = (nOpenFlags & modeCreate) != 0;
    // modeCreate alone empties an existing file. modeCreate with modeNoTruncate keeps its
    // contents. Without modeCreate, OpenWin32 needs the file to exist already.
    request.truncate = request.create && !(nOpenFlags & modeNoTruncate);
    request.flags = nOpenFlags;

    DWORD error = NO_ERROR;
    // OpenOnPlatform opens the file itself, fails with a code in error, or hands the open to
    // OpenWin32.
    switch (OpenOnPlatform(request, &error)) {
    case PlatformOpen::kOpened:
        break;
    case PlatformOpen::kFailed:
        FillException(pError, error, lpszFileName);
        return FALSE;
    case PlatformOpen::kThroughWin32:
        if (!OpenWin32(request, pError, lpszFileName))
            return FALSE;
        break;
    }
    // The access is recorded from the request, not read back from the handle. Read, Write,
    // SetLength and Flush check these flags.
    m_bCanRead = request.share.read;
    m_bCanWrite = request.share.write;
    m_bCloseOnDelete = TRUE;
    // The full path is stored, not the name that was passed. GetFileName, GetStatus and the
    // exceptions thrown later use it.
    m_strFileName = full;
    return TRUE;
}

// The framework's own call; under Wine for paths without a Unix form and for
// what is neither a regular file nor a folder.
BOOL CFile::OpenWin32(const FileOpenRequest& request, CFileException* pError, LPCSTR name) {
    const UINT flags = request.flags;
    // The handle is inheritable unless modeNoInherit is set.
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, (flags & modeNoInherit) == 0};
    DWORD access =
        (request.share.read ? GENERIC_READ : 0) | (request.share.write ? GENERIC_WRITE : 0);
    DWORD share = (request.share.shareRead ? FILE_SHARE_READ : 0) |
                  (request.share.shareWrite ? FILE_SHARE_WRITE : 0);
    // Create with truncate gives CREATE_ALWAYS, create alone gives OPEN_ALWAYS, and anything else
    // gives OPEN_EXISTING.
    DWORD disposition =
        request.create ? (request.truncate ? CREATE_ALWAYS : OPEN_ALWAYS) : OPEN_EXISTING;
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    if (flags & osNoBuffer)
        attributes |= FILE_FLAG_NO_BUFFERING;
    if (flags & osWriteThrough)
        attributes |= FILE_FLAG_WRITE_THROUGH;
    if (flags & osRandomAccess)
        attributes |= FILE_FLAG_RANDOM_ACCESS;
    if (flags & osSequentialScan)
        attributes |= FILE_FLAG_SEQUENTIAL_SCAN;
    HANDLE h = ::CreateFileA(name, access, share, &sa, disposition, attributes, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        FillException(pError, ::GetLastError(), name);
        return FALSE;
    }
    // Both members get the same handle, so the checks of m_hFile against hFileNull see the file as
    // open.
    m_hWin32 = h;
    m_hFile.m_value = h;
    return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    // A zero count returns before the buffer and access checks, so a null buffer with a zero count
    // is accepted.
    if (nCount == 0)
        return 0;
    if (lpBuf == nullptr)
        AfxThrowInvalidArgException();
    // Access is checked here only when ChecksOwnAccess says so. Otherwise the system call decides.
    if (!m_bCanRead && ChecksOwnAccess())
        CFileException::ThrowOsError(ERROR_ACCESS_DENIED, m_strFileName);
    UINT fromDescriptor = 0;
    // When a descriptor serves the read, its count is the result and ReadFile is never called. The
    // same pattern holds in Write, Seek, GetLength, SetLength and Flush.
    if (ReadDescriptor(lpBuf, nCount, &fromDescriptor))
        return fromDescriptor;
    DWORD got = 0;
    if (!::ReadFile(m_hWin32, lpBuf, nCount, &got, nullptr))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
    // A result of zero means the end of the file.
    return got;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0)
        return;
    if (lpBuf == nullptr)
        AfxThrowInvalidArgException();
    if (!m_bCanWrite && ChecksOwnAccess())
        CFileException::ThrowOsError(ERROR_ACCESS_DENIED, m_strFileName);
    if (WriteDescriptor(lpBuf, nCount))
        return;
    DWORD put = 0;
    if (!::WriteFile(m_hWin32, lpBuf, nCount, &put, nullptr))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
    // A write the system reports as successful but short is reported as a full disk, with -1 as
    // the OS error.
    if (put != nCount)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
    // nFrom is then passed straight to SetFilePointerEx as its move method.
    if (nFrom > end)
        CFileException::ThrowOsError(ERROR_INVALID_PARAMETER, m_strFileName);
    ULONGLONG fromDescriptor = 0;
    if (SeekDescriptor(lOff, nFrom, &fromDescriptor))
        return fromDescriptor;
    LARGE_INTEGER distance, position;
    distance.QuadPart = lOff;
    if (!::SetFilePointerEx(m_hWin32, distance, &position, nFrom))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
    return static_cast<ULONGLONG>(position.QuadPart);
}

// Moves by zero from the current place, which moves nothing and returns where the file pointer
// stands.
ULONGLONG CFile::GetPosition() const {
    ULONGLONG fromDescriptor = 0;
    if (SeekDescriptor(0, current, &fromDescriptor))
        return fromDescriptor;
    LARGE_INTEGER zero, position;
    zero.QuadPart = 0;
    if (!::SetFilePointerEx(m_hWin32, zero, &position, FILE_CURRENT))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetLength() const {
    ULONGLONG fromDescriptor = 0;
    if (DescriptorLength(&fromDescriptor))
        return fromDescriptor;
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(m_hWin32, &size))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
    return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::SetLength(ULONGLONG dwNewLen) {
    if (!m_bCanWrite && ChecksOwnAccess())
        CFileException::ThrowOsError(ERROR_ACCESS_DENIED, m_strFileName);
    // Lengths above the largest LONGLONG are refused before the cast to a signed offset.
    if (dwNewLen > 0x7FFFFFFFFFFFFFFFULL)
        CFileException::ThrowOsError(ERROR_INVALID_PARAMETER, m_strFileName);
    // SetEndOfFile cuts or extends at the file pointer, so the pointer moves to the new length
    // first and stays there afterwards.
    Seek(static_cast<LONGLONG>(dwNewLen), begin);
    if (TruncateDescriptor(dwNewLen))
        return;
    if (!::SetEndOfFile(m_hWin32))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
}

void CFile::Flush() {
    if (m_hFile == hFileNull)
        return;
    // Windows refuses to flush a handle without write access; so do we.
    if (!m_bCanWrite && ChecksOwnAccess())
        CFileException::ThrowOsError(ERROR_ACCESS_DENIED, m_strFileName);
    if (FlushDescriptor())
        return;
    if (!::FlushFileBuffers(m_hWin32))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
}

// Errors are recorded only when pFailed is given. The handle is marked closed and both access
// flags cleared even if CloseHandle fails, so a failed close is never retried.
void CFile::CloseHandles(bool* pFailed, DWORD* pError) {
    CloseDescriptor(pFailed, pError);
    if (m_hWin32 != hFileNull) {
        if (!::CloseHandle(m_hWin32) && pFailed != nullptr) {
            *pFailed = true;
            *pError = ::GetLastError();
        }
        m_hWin32 = hFileNull;
    }
    m_hFile.m_value = hFileNull;
    m_bCanRead = m_bCanWrite = false;
}

void CFile::Close() {
    bool failed = false;
    DWORD error = NO_ERROR;
    // All state is reset before the throw, so an object whose Close threw is still closed. The
    // name is kept in a local only to go into the exception.
    CloseHandles(&failed, &error);
    m_bCloseOnDelete = FALSE;
    CString name = m_strFileName;
    m_strFileName.Empty();
    if (failed)
        CFileException::ThrowOsError(static_cast<LONG>(error), name);
}

// The same close as Close, but it ignores errors and never throws.
void CFile::Abort() {
    CloseHandles(nullptr, nullptr);
    m_strFileName.Empty();
}

CFile* CFile::Duplicate() const {
    if (m_hFile == hFileNull)
        CFileException::ThrowOsError(ERROR_INVALID_HANDLE, m_strFileName);
    CFile* copy = new CFile;
    // DuplicateDescriptor handles a file it serves. Only when it returns false is the Win32 handle
    // duplicated, with the same access.
    if (!DuplicateDescriptor(copy)) {
        HANDLE h = nullptr;
        if (!::DuplicateHandle(::GetCurrentProcess(), m_hWin32, ::GetCurrentProcess(), &h, 0, FALSE,
                               DUPLICATE_SAME_ACCESS)) {
            DWORD err = ::GetLastError();
            // The copy is freed before the throw so a failed duplication leaks nothing.
            delete copy;
            CFileException::ThrowOsError(static_cast<LONG>(err), m_strFileName);
        }
        copy->m_hWin32 = h;
        copy->m_hFile.m_value = h;
    }
    copy->m_bCanRead = m_bCanRead;
    copy->m_bCanWrite = m_bCanWrite;
    // The copy closes its duplicate on destruction only when the original would close its own
    // handle.
    copy->m_bCloseOnDelete = m_bCloseOnDelete;
    copy->m_strFileName = m_strFileName;
    return copy;
}

CString CFile::GetFileName() const {
    return CString(FileNamePart(m_strFileName));
}

CString CFile::GetFileTitle() const {
    CString name = GetFileName();
    // dot > 0 keeps a name whose only dot comes first, such as ".profile", whole. "a.b.txt"
    // becomes "a.b".
    int dot = name.ReverseFind('.');
    if (dot > 0)
        name.Truncate(dot);
    return name;
}

void CFile::SetFilePath(LPCSTR lpszNewName) {
    // Only the stored name changes. The open handle still refers to the same file.
    m_strFileName = lpszNewName;
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const {
    // Fields that are not filled stay zero. A closed file still returns TRUE, with only its name
    // set.
    std::memset(&rStatus, 0, sizeof rStatus);
    lstrcpynA(rStatus.m_szFullName, m_strFileName, MAX_PATH);
    if (m_hFile == hFileNull)
        return TRUE;
    WIN32_FILE_ATTRIBUTE_DATA data;
    // Attributes are read from the stored path, not from the handle, and only when a path is
    // stored.
    const bool haveAttributes = !m_strFileName.IsEmpty() &&
                                ::GetFileAttributesExA(m_strFileName, GetFileExInfoStandard, &data);
    bool failed = false;
    // DescriptorStatus fills the status when a descriptor serves the file, and reports its errors
    // through failed. Otherwise the times and size come from the handle.
    if (!DescriptorStatus(rStatus, haveAttributes ? &data.ftCreationTime : nullptr, &failed)) {
        LARGE_INTEGER size;
        if (!::GetFileTime(m_hWin32, &rStatus.m_ctime, &rStatus.m_atime, &rStatus.m_mtime) ||
            !::GetFileSizeEx(m_hWin32, &size))
            return FALSE;
        rStatus.m_size = static_cast<ULONGLONG>(size.QuadPart);
    }
    if (failed)
        return FALSE;
    // When the path's attributes could not be read, the attribute byte stays zero.
    rStatus.m_attribute = haveAttributes ? static_cast<BYTE>(data.dwFileAttributes) : 0;
    return TRUE;
}

BOOL CFile::GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus) {
    std::memset(&rStatus, 0, sizeof rStatus);
    if (lpszFileName == nullptr)
        return FALSE;
    DWORD n = ::GetFullPathNameA(lpszFileName, MAX_PATH, rStatus.m_szFullName, nullptr);
    // A return of MAX_PATH or more means the buffer was too small, so the half-filled name is
    // cleared.
    if (n == 0 || n >= MAX_PATH) {
        rStatus.m_szFullName[0] = '\0';
        return FALSE;
    }
    // The framework asks FindFirstFile, which finds no folder named with a trailing
    // separator (nor a drive root) and takes wildcards as a pattern.
    size_t length = std::strlen(lpszFileName);
    if (length == 0 || lpszFileName[length - 1] == '\\' || lpszFileName[length - 1] == '/')
        return FALSE;
    // With a wildcard the status belongs to the first match. For "*.txt" over a.txt and b.txt,
    // that is whichever file the system lists first.
    if (std::strpbrk(lpszFileName, "*?") != nullptr) {
        WIN32_FIND_DATAA found;
        HANDLE find = ::FindFirstFileA(lpszFileName, &found);
        if (find == INVALID_HANDLE_VALUE)
            return FALSE;
        ::FindClose(find);
        StatusFromFindData(rStatus, found.dwFileAttributes, found.nFileSizeHigh, found.nFileSizeLow,
                           found.ftCreationTime, found.ftLastWriteTime, found.ftLastAccessTime);
        return TRUE;
    }
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(lpszFileName, GetFileExInfoStandard, &data))
        return FALSE;
    StatusFromFindData(rStatus, data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow,
                       data.ftCreationTime, data.ftLastWriteTime, data.ftLastAccessTime);
    return TRUE;
}

void CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName) {
    // A file the framework still has open is refused with the error CheckNotOpenByUs returns,
    // before the system is asked.
    DWORD sharing = CheckNotOpenByUs(lpszOldName);
    if (sharing != NO_ERROR)
        CFileException::ThrowOsError(static_cast<LONG>(sharing), lpszOldName);
    if (!::MoveFileA(lpszOldName, lpszNewName))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), lpszOldName);
}

void CFile::Remove(LPCSTR lpszFileName) {
    DWORD sharing = CheckNotOpenByUs(lpszFileName);
    if (sharing != NO_ERROR)
        CFileException::ThrowOsError(static_cast<LONG>(sharing), lpszFileName);
    if (!::DeleteFileA(lpszFileName))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), lpszFileName);
}

// ---------------------------------------------------------------------------
// CFileHead

namespace {

// The CFile way, for every path that the direct open does not take.
FileHeadRead ReadHeadThroughCFile(LPCSTR path, void* buffer, UINT size, UINT* pGot,
                                  ULONGLONG* pLength) {
    CFile file;
    // Opened for reading, letting others read but not write while it is open.
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return FileHeadRead::kNotOpened;
    try {
        UINT got = 0;
        // Loops because one Read may return fewer bytes than asked. A zero return means the file
        // ended before the buffer was full.
        while (got < size) {
            const UINT part = file.Read(static_cast<char*>(buffer) + got, size - got);
            if (part == 0)
                break;
            got += part;
        }
        // The outputs are written only after every read and the length query have succeeded.
        const ULONGLONG length = file.GetLength();
        *pGot = got;
        *pLength = length;
    } catch (CException* e) {
        e->Delete();
        file.Abort();
        return FileHeadRead::kReadFailed;
    }
    // Abort closes without throwing; nothing here needs flushing.
    file.Abort();
    return FileHeadRead::kRead;
}

} // namespace

FileHeadRead CFileHead::Read(LPCSTR path, void* buffer, UINT size, UINT* pGot,
                             CHeldFolders* folders) {
    // Any earlier descriptor is closed and the length reset, so each Read starts fresh.
    Close();
    m_length = 0;
    *pGot = 0;
    if (path == nullptr || std::strlen(path) >= MAX_PATH)
        return FileHeadRead::kNotOpened;
    FileHeadRead result = FileHeadRead::kNotOpened;
    // A false return means the direct way does not apply, and the CFile way below is taken. A true
    // return puts the outcome in result and may leave m_fd open for GetLength.
    if (ReadHeadDirectly(path, buffer, size, pGot, folders, &m_fd, &result)) {
        // A file that ended before the buffer did is as long as what was read.
        if (m_fd >= 0 && *pGot < size) {
            // The length is already known here. With size 512 and 100 bytes read, the length is
            // 100 and the descriptor closes at once.
            m_length = *pGot;
            Close();
        }
        return result;
    }
    return ReadHeadThroughCFile(path, buffer, size, pGot, &m_length);
}

ULONGLONG CFileHead::GetLength() {
    if (m_fd >= 0) {
        // The length is asked for once and the descriptor then closed, so later calls return the
        // stored value.
        m_length = LengthOfHeadFile(m_fd);
        Close();
    }
    return m_length;
}

void CFileHead::Close() {
    if (m_fd >= 0)
        CloseHeadFile(m_fd);
    m_fd = -1;
}

FileHeadRead ReadFileHead(LPCSTR path, void* buffer, UINT size, UINT* pGot, ULONGLONG* pLength) {
    CFileHead head;
    const FileHeadRead result = head.Read(path, buffer, size, pGot);
    *pLength = result == FileHeadRead::kRead ? head.GetLength() : 0;
    return result;
}

// ---------------------------------------------------------------------------
// CMemFile

CMemFile::CMemFile(UINT nGrowBytes)
    : m_nGrowBytes(nGrowBytes), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0),
      m_lpBuffer(nullptr), m_bAutoDelete(TRUE) {}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
    : m_nGrowBytes(0), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(nullptr),
      m_bAutoDelete(FALSE) {
    // The members start empty so that Attach's check finds no buffer to close.
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() {
    // Close frees only a buffer that this object owns.
    if (m_lpBuffer != nullptr)
        Close();
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) {
    // A null buffer is accepted only with a size of zero.
    if (lpBuffer == nullptr && nBufferSize != 0)
        AfxThrowInvalidArgException();
    if (m_lpBuffer != nullptr)
        Close();
    m_nGrowBytes = nGrowBytes;
    m_nPosition = 0;
    m_nBufferSize = nBufferSize;
    // With nGrowBytes zero the buffer is a fixed file that already holds nBufferSize bytes.
    // Otherwise it is space to write into, and the file starts empty.
    m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
    m_lpBuffer = lpBuffer;
    // The caller keeps ownership. GrowFile moves the data into memory of this object's own before
    // taking ownership.
    m_bAutoDelete = FALSE;
}

BYTE* CMemFile::Detach() {
    // The object forgets the buffer without freeing it, so the caller takes it over.
    BYTE* buffer = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nFileSize = 0;
    m_nBufferSize = 0;
    m_nPosition = 0;
    return buffer;
}

BYTE* CMemFile::Alloc(SIZE_T nBytes) {
    // All of the object's memory comes from, and goes back to, the C heap through these three
    // methods.
    return static_cast<BYTE*>(std::malloc(nBytes));
}

BYTE* CMemFile::Realloc(BYTE* lpMem, SIZE_T nBytes) {
    return static_cast<BYTE*>(std::realloc(lpMem, nBytes));
}

void CMemFile::Free(BYTE* lpMem) {
    std::free(lpMem);
}

void CMemFile::GrowFile(SIZE_T dwNewLen) {
    // Growth only: a buffer that is already big enough stays as it is.
    if (dwNewLen <= m_nBufferSize)
        return;
    // A buffer attached with zero grow bytes cannot grow, so asking for more fails as out of
    // memory.
    if (m_nGrowBytes == 0)
        AfxThrowMemoryException();
    SIZE_T newSize = m_nBufferSize;
    // Grows in whole steps. Starting from 0 with a step of 1024, a need of 2500 gives 1024, then
    // 2048, then 3072.
    while (newSize < dwNewLen)
        newSize += m_nGrowBytes;
    BYTE* grown;
    if (m_lpBuffer == nullptr)
        grown = Alloc(newSize);
    else if (m_bAutoDelete)
        grown = Realloc(m_lpBuffer, newSize);
    else {
        // The caller's buffer is never reallocated or freed: move to memory of our own.
        grown = Alloc(newSize);
        // Only the first m_nFileSize bytes hold data, so only they are copied.
        if (grown != nullptr && m_nFileSize != 0)
            std::memcpy(grown, m_lpBuffer, m_nFileSize);
    }
    // The members change only after this check, so a failed growth leaves the old buffer, its size
    // and its ownership in place.
    if (grown == nullptr)
        AfxThrowMemoryException();
    m_lpBuffer = grown;
    m_nBufferSize = newSize;
    // From here on the buffer belongs to this object, and Close frees it.
    m_bAutoDelete = TRUE;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
    if (nCount == 0)
        return 0;
    if (lpBuf == nullptr)
        AfxThrowInvalidArgException();
    // Seek can leave the position past the end of the file, and a read from there returns 0.
    if (m_nPosition >= m_nFileSize)
        return 0;
    SIZE_T available = m_nFileSize - m_nPosition;
    UINT got = available < nCount ? static_cast<UINT>(available) : nCount;
    std::memcpy(lpBuf, m_lpBuffer + m_nPosition, got);
    m_nPosition += got;
    return got;
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0)
        return;
    if (lpBuf == nullptr)
        AfxThrowInvalidArgException();
    // The sum wrapped past the largest SIZE_T, so no buffer could hold it.
    if (m_nPosition + nCount < m_nPosition)
        AfxThrowMemoryException();
    if (m_nPosition + nCount > m_nBufferSize)
        GrowFile(m_nPosition + nCount);
    // The gap left by a Seek past the end is zero-filled. With a file size of 10 and a position of
    // 16, a 4-byte write zeroes bytes 10 to 15 and the size becomes 20.
    if (m_nPosition > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition += nCount;
    if (m_nPosition > m_nFileSize)
        m_nFileSize = m_nPosition;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom) {
    LONGLONG position;
    switch (nFrom) {
    case begin:
        position = lOff;
        break;
    case current:
        position = static_cast<LONGLONG>(m_nPosition) + lOff;
        break;
    case end:
        // From the end only backward moves are allowed. From begin or current the position may
        // pass the end, which grows the buffer but not the file size.
        if (lOff > 0)
            AfxThrowFileException(CFileException::badSeek);
        position = static_cast<LONGLONG>(m_nFileSize) + lOff;
        break;
    default:
        // Any other origin moves nothing and returns the current position.
        return m_nPosition;
    }
    if (position < 0)
        AfxThrowFileException(CFileException::badSeek);
    // The file size is left as it is. A later Write zero-fills up to the position.
    if (static_cast<ULONGLONG>(position) > m_nFileSize)
        GrowFile(static_cast<SIZE_T>(position));
    m_nPosition = static_cast<SIZE_T>(position);
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG dwNewLen) {
    // Lengths are limited to 32 bits.
    if (dwNewLen > 0xFFFFFFFFULL)
        AfxThrowMemoryException();
    if (dwNewLen > m_nBufferSize)
        GrowFile(static_cast<SIZE_T>(dwNewLen));
    // The new part of a longer file is zero-filled.
    if (dwNewLen > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, static_cast<SIZE_T>(dwNewLen) - m_nFileSize);
    // A shorter file pulls the position back to its new end.
    if (dwNewLen < m_nPosition)
        m_nPosition = static_cast<SIZE_T>(dwNewLen);
    m_nFileSize = static_cast<SIZE_T>(dwNewLen);
}

void CMemFile::Close() {
    // With grow bytes at zero, a reused object cannot grow until Attach sets a step again.
    m_nGrowBytes = 0;
    m_nPosition = 0;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    if (m_lpBuffer != nullptr && m_bAutoDelete)
        Free(m_lpBuffer);
    m_lpBuffer = nullptr;
}

CFile* CMemFile::Duplicate() const {
    // A memory file cannot be duplicated; every call throws.
    AfxThrowNotSupportedException();
}
