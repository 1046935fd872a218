// FilePosix.cpp: CFile's side under Wine (FilePlatform.h). A file opened by name
// is a Unix descriptor on the Unix path of its Windows path; its sharing is kept
// with locks on the descriptor; what has no Unix form, or is neither a regular
// file nor a folder, is left to Win32.
#include "FilePlatform.h"

#include "Exception.h"
#include "FileTimes.h"
#include "UnixPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

// ntdll: a Win32 handle for a Unix descriptor (the server keeps its own copy of
// the descriptor, which shares the open file description with ours).
extern "C" NTSTATUS CDECL wine_server_fd_to_handle(int fd, unsigned int access,
                                                   unsigned int attributes, HANDLE* handle);

namespace {

// ---------------------------------------------------------------------------
// Errors

// The Win32 error that Windows (and Wine) reports for what errno says.
DWORD Win32ErrorFromErrno(int err, bool creating) {
    switch (err) {
    case 0:
        return NO_ERROR;
    case ENOENT:
        return creating ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EBADF:
        return ERROR_ACCESS_DENIED;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ERROR_DISK_FULL;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EAGAIN:
    case ETXTBSY:
        return ERROR_SHARING_VIOLATION;
    case EBUSY:
        return ERROR_BUSY;
    case ELOOP:
        return ERROR_CANT_RESOLVE_FILENAME;
    case ESTALE:
        return ERROR_NETNAME_DELETED;
    case EIO:
        return ERROR_IO_DEVICE;
    default:
        return ERROR_GEN_FAILURE;
    }
}

// ---------------------------------------------------------------------------
// Sharing between our processes: shared OFD locks on four bytes far beyond any
// file's data. Every open holds a shared lock on the bytes of what it does (read,
// write) and of what it denies (read, write); it then asks whether anyone else
// holds a byte that conflicts with it. Locks are taken before the check, so of two
// conflicting opens at least one sees the other. Each run of adjacent bytes costs
// a call, so the bytes lie in the order that makes the commonest opens one run to
// hold and one to test: a reader that denies writers (every header read of a
// search) holds read and deny-write and tests write and deny-read.

const off_t kShareBase = 0x7FFFFFFFFFFFFF00LL;
constexpr unsigned kAccessRead = 1, kDenyWrite = 2, kAccessWrite = 4, kDenyRead = 8, kAllShare = 15;

unsigned HeldBytes(const ShareRequest& r) {
    return (r.read ? kAccessRead : 0) | (r.write ? kAccessWrite : 0) |
           (r.shareRead ? 0 : kDenyRead) | (r.shareWrite ? 0 : kDenyWrite);
}

// The bytes whose holders would conflict with the open.
unsigned ConflictingBytes(const ShareRequest& r) {
    return (r.read ? kDenyRead : 0) | (r.write ? kDenyWrite : 0) | (r.shareRead ? 0 : kAccessRead) |
           (r.shareWrite ? 0 : kAccessWrite);
}

// Calls fcntl(cmd) for every run of consecutive bits of mask. For F_OFD_GETLK,
// *pConflict tells whether any run is locked by another open. -1 with errno on
// failure.
int LockRuns(int fd, int cmd, short type, unsigned mask, bool* pConflict) {
    for (unsigned bit = 0; bit < 4;) {
        if (!(mask & (1u << bit))) {
            ++bit;
            continue;
        }
        unsigned first = bit;
        while (bit < 4 && (mask & (1u << bit)))
            ++bit;
        struct flock fl;
        std::memset(&fl, 0, sizeof fl);
        fl.l_type = type;
        fl.l_whence = SEEK_SET;
        fl.l_start = kShareBase + first;
        fl.l_len = bit - first;
        if (::fcntl(fd, cmd, &fl) < 0)
            return -1;
        if (cmd == F_OFD_GETLK && fl.l_type != F_UNLCK) {
            *pConflict = true;
            return 0;
        }
    }
    return 0;
}

void ReleaseShare(int fd) {
    int saved = errno;
    LockRuns(fd, F_OFD_SETLK, F_UNLCK, kAllShare, nullptr);
    errno = saved;
}

// NO_ERROR when the open may go on (also when the file system has no locks),
// ERROR_SHARING_VIOLATION when it conflicts with another open.
DWORD AcquireShare(int fd, const ShareRequest& request) {
    if (LockRuns(fd, F_OFD_SETLK, F_RDLCK, HeldBytes(request), nullptr) < 0) {
        int err = errno;
        ReleaseShare(fd);
        // Someone holds an exclusive lock there: not ours, but a conflict all the same.
        return (err == EAGAIN || err == EACCES) ? ERROR_SHARING_VIOLATION : NO_ERROR;
    }
    bool conflict = false;
    if (LockRuns(fd, F_OFD_GETLK, F_WRLCK, ConflictingBytes(request), &conflict) < 0) {
        ReleaseShare(fd);
        return NO_ERROR;
    }
    if (conflict) {
        ReleaseShare(fd);
        return ERROR_SHARING_VIOLATION;
    }
    return NO_ERROR;
}

// ---------------------------------------------------------------------------
// Times

FILETIME FileTimeFromTimespec(const struct timespec& ts) {
    return FileTimeFromTicks(FileTimeTicksFromSeconds(ts.tv_sec) + ts.tv_nsec / 100);
}

// Reads up to count bytes, fewer only at the end of the file; -1 with errno.
ssize_t ReadUpTo(int fd, char* buffer, size_t count) {
    size_t total = 0;
    while (total < count) {
        const ssize_t got = ::read(fd, buffer + total, count - total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        total += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(total);
}

// Marks m_hFile of a file open through its Unix descriptor; never a Win32 handle.
HANDLE PosixFileId(int fd) {
    return reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(0x4F58000000000000ULL) |
                                    static_cast<UINT_PTR>(fd));
}

} // namespace

// ERROR_SHARING_VIOLATION while any CFile has the file open, else NO_ERROR (also
// when that cannot be told).
DWORD CheckNotOpenByUs(LPCSTR windowsPath) {
    std::string unixPath;
    if (!UnixPathFromWindows(windowsPath, unixPath))
        return NO_ERROR;
    int fd = ::open(unixPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return NO_ERROR;
    DWORD result = NO_ERROR;
    struct stat st;
    bool conflict = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        LockRuns(fd, F_OFD_GETLK, F_WRLCK, kAllShare, &conflict) == 0 && conflict)
        result = ERROR_SHARING_VIOLATION;
    ::close(fd);
    return result;
}

// ---------------------------------------------------------------------------
// The descriptor of a CFile

CFile::PlatformOpen CFile::OpenOnPlatform(const FileOpenRequest& open, DWORD* pError) {
    const ShareRequest& request = open.share;
    // Read access is taken even for write-only opens when the permissions allow
    // it: the sharing locks need it. What the caller may do is checked by us.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (open.flags & osWriteThrough)
        flags |= O_DSYNC;
    const bool needWrite = request.write || open.truncate;
    const int access = needWrite ? O_RDWR : O_RDONLY;
    const int create = open.create ? O_CREAT : 0;
    int fd = -1;
    std::string unixPath;
    if (!OpenInLastFolder(open.fullPath, flags | access, &fd)) {
        DWORD translateError = 0;
        if (!UnixPathOfFileToOpen(open.fullPath, unixPath, &translateError)) {
            // Wine answers these two exactly as CreateFileA would, without its cost.
            if (translateError == ERROR_PATH_NOT_FOUND || translateError == ERROR_INVALID_NAME) {
                *pError = translateError;
                return PlatformOpen::kFailed;
            }
            return PlatformOpen::kThroughWin32;
        }
        fd = ::open(unixPath.c_str(), flags | access | create, 0666);
    }
    bool lockable = true;
    if (fd < 0 && errno == EACCES && needWrite && !request.read) {
        // No read access, so no sharing locks. The first open may have found the
        // file without translating its path.
        if (unixPath.empty() && !UnixPathOfFileToOpen(open.fullPath, unixPath))
            errno = EACCES;
        else
            fd = ::open(unixPath.c_str(), flags | O_WRONLY | create, 0666);
        lockable = false;
    }
    if (fd < 0) {
        *pError = Win32ErrorFromErrno(errno, open.create);
        return PlatformOpen::kFailed;
    }

    struct stat st;
    DWORD failure = NO_ERROR;
    if (::fstat(fd, &st) < 0)
        failure = Win32ErrorFromErrno(errno, false);
    else if (S_ISDIR(st.st_mode))
        failure = ERROR_ACCESS_DENIED;
    else if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return PlatformOpen::kThroughWin32;
    } else if (needWrite && (st.st_mode & 0222) == 0)
        failure = ERROR_ACCESS_DENIED; // FILE_ATTRIBUTE_READONLY, as Wine keeps it
    else if (lockable)
        failure = AcquireShare(fd, request);
    if (failure == NO_ERROR && open.truncate && st.st_size != 0 && ::ftruncate(fd, 0) < 0)
        failure = Win32ErrorFromErrno(errno, false);
    if (failure != NO_ERROR) {
        ::close(fd);
        *pError = failure;
        return PlatformOpen::kFailed;
    }
    if (open.flags & osRandomAccess)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
    else if (open.flags & osSequentialScan)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    m_fd = fd;
    m_hFile.m_value = PosixFileId(fd);
    return PlatformOpen::kOpened;
}

bool CFile::ChecksOwnAccess() const {
    return m_fd >= 0;
}

void CFile::ThrowLastErrno() const {
    CFileException::ThrowOsError(static_cast<LONG>(Win32ErrorFromErrno(errno, false)),
                                 m_strFileName);
}

bool CFile::ReadDescriptor(void* lpBuf, UINT nCount, UINT* pGot) {
    if (m_fd < 0)
        return false;
    const ssize_t got = ReadUpTo(m_fd, static_cast<char*>(lpBuf), nCount);
    if (got < 0)
        ThrowLastErrno();
    *pGot = static_cast<UINT>(got);
    return true;
}

bool CFile::WriteDescriptor(const void* lpBuf, UINT nCount) {
    if (m_fd < 0)
        return false;
    const char* p = static_cast<const char*>(lpBuf);
    size_t total = 0;
    while (total < nCount) {
        ssize_t put = ::write(m_fd, p + total, nCount - total);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            ThrowLastErrno();
        }
        if (put == 0)
            AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
        total += static_cast<size_t>(put);
    }
    return true;
}

bool CFile::SeekDescriptor(LONGLONG lOff, UINT nFrom, ULONGLONG* pPosition) const {
    if (m_fd < 0)
        return false;
    static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    off_t position = ::lseek(m_fd, static_cast<off_t>(lOff), whence[nFrom]);
    if (position < 0) {
        if (errno == EINVAL)
            CFileException::ThrowOsError(ERROR_NEGATIVE_SEEK, m_strFileName);
        ThrowLastErrno();
    }
    *pPosition = static_cast<ULONGLONG>(position);
    return true;
}

bool CFile::DescriptorLength(ULONGLONG* pLength) const {
    if (m_fd < 0)
        return false;
    struct stat st;
    if (::fstat(m_fd, &st) < 0)
        ThrowLastErrno();
    *pLength = static_cast<ULONGLONG>(st.st_size);
    return true;
}

bool CFile::TruncateDescriptor(ULONGLONG dwNewLen) {
    if (m_fd < 0)
        return false;
    int rc;
    do
        rc = ::ftruncate(m_fd, static_cast<off_t>(dwNewLen));
    while (rc < 0 && errno == EINTR);
    if (rc < 0)
        ThrowLastErrno();
    return true;
}

bool CFile::FlushDescriptor() {
    if (m_fd < 0)
        return false;
    if (::fsync(m_fd) < 0)
        ThrowLastErrno();
    return true;
}

void CFile::CloseDescriptor(bool* pFailed, DWORD* pError) {
    CloseHandleMadeForDescriptor();
    if (m_fd >= 0) {
        // The descriptor is gone even when close reports an error (Linux).
        if (::close(m_fd) < 0 && errno != EINTR && pFailed != nullptr) {
            *pFailed = true;
            *pError = Win32ErrorFromErrno(errno, false);
        }
        m_fd = -1;
    }
}

void CFile::CloseHandleMadeForDescriptor() {
    if (m_hMadeForFd != nullptr) {
        ::CloseHandle(m_hMadeForFd);
        m_hMadeForFd = nullptr;
    }
}

bool CFile::DuplicateDescriptor(CFile* copy) const {
    if (m_fd < 0)
        return false;
    int fd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        int err = errno;
        delete copy;
        CFileException::ThrowOsError(static_cast<LONG>(Win32ErrorFromErrno(err, false)),
                                     m_strFileName);
    }
    copy->m_fd = fd;
    copy->m_hFile.m_value = PosixFileId(fd);
    return true;
}

HANDLE CFile::GetOsHandle() const {
    if (m_hWin32 != hFileNull)
        return m_hWin32;
    if (m_fd < 0)
        return hFileNull;
    if (m_hMadeForFd == nullptr) {
        unsigned int access = SYNCHRONIZE | FILE_READ_ATTRIBUTES;
        if (m_bCanRead)
            access |= FILE_GENERIC_READ;
        if (m_bCanWrite)
            access |= FILE_GENERIC_WRITE;
        HANDLE h = nullptr;
        if (wine_server_fd_to_handle(m_fd, access, 0, &h) != 0 || h == nullptr)
            return hFileNull;
        m_hMadeForFd = h;
    }
    return m_hMadeForFd;
}

bool CFile::DescriptorStatus(CFileStatus& rStatus, const FILETIME* pCreated, bool* pFailed) const {
    if (m_fd < 0)
        return false;
    struct stat st;
    if (::fstat(m_fd, &st) < 0) {
        *pFailed = true;
        return true;
    }
    rStatus.m_size = static_cast<ULONGLONG>(st.st_size);
    rStatus.m_mtime = FileTimeFromTimespec(st.st_mtim);
    rStatus.m_atime = FileTimeFromTimespec(st.st_atim);
    rStatus.m_ctime = pCreated != nullptr ? *pCreated : rStatus.m_mtime;
    return true;
}

// ---------------------------------------------------------------------------
// CFileHead

// The reader takes no sharing of its own: it only asks whether an open of ours
// holds the file for writing or denies reading, as a CFile reader that denies
// writers would, with one call instead of three (a lock, the test, and the
// unlock at close). A writer that opens while the bytes are read is therefore
// not refused, as it would be by a CFile reader; the read is over a few
// microseconds after the test, and a writer of a header tells the lists of its
// change, which read the header again.
bool ReadHeadDirectly(LPCSTR path, void* buffer, UINT size, UINT* pGot, CHeldFolders* folders,
                      int* pFd, FileHeadRead* pResult) {
    const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int fd = -1;
    if (!(folders != nullptr && folders->OpenIn(path, flags, &fd)) &&
        !OpenInLastFolder(path, flags, &fd))
        return false;
    *pResult = FileHeadRead::kNotOpened;
    *pFd = -1;
    if (fd < 0)
        return true;
    ShareRequest request{};
    request.read = request.shareRead = true;
    bool conflict = false;
    if (LockRuns(fd, F_OFD_GETLK, F_WRLCK, ConflictingBytes(request), &conflict) == 0 && conflict) {
        ::close(fd);
        return true;
    }
    const ssize_t got = ReadUpTo(fd, static_cast<char*>(buffer), size);
    if (got < 0) {
        // A folder opens, but does not read: as for CFile, it does not open.
        *pResult = errno == EISDIR ? FileHeadRead::kNotOpened : FileHeadRead::kReadFailed;
        ::close(fd);
        return true;
    }
    *pGot = static_cast<UINT>(got);
    *pResult = FileHeadRead::kRead;
    *pFd = fd;
    return true;
}

ULONGLONG LengthOfHeadFile(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 ? static_cast<ULONGLONG>(st.st_size) : 0;
}

void CloseHeadFile(int fd) {
    ::close(fd);
}
