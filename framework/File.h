// File.h: CFile, the framework's binary file, and CMemFile, a file in memory
// (no CStdioFile or CFileFind: the program uses neither).
//
// How CFile works here
// --------------------
// On Windows CFile is plain Win32, as the framework's is: CreateFileA with the
// share modes and creation of the open flags, ReadFile, WriteFile,
// SetFilePointerEx, SetEndOfFile, FlushFileBuffers and CloseHandle. The system
// keeps the sharing between every program, and m_hFile holds the handle.
//
// Under Wine a file opened by name is opened with POSIX calls (open, read, write,
// lseek, ftruncate, fsync, close) on the Unix path that Wine gives its Windows
// path (UnixPath.h). Opening, reading and closing a small file costs a few system
// calls (10 µs where a call costs over 1 µs) against 0.1 to 0.45 ms for Wine's
// CreateFileA + ReadFile + CloseHandle, which go through the Wine server
// (bench/bench_File.cpp). A file of the folder of the last open is opened on its
// Unix path without asking Wine (OpenInLastFolder), and a reader that denies
// writers takes its sharing with one lock call and one test. A search's header
// read (CFileHead) is an open relative to its held folder, one test of the
// locks, the read and a close.
// A path without a Unix form (devices such as NUL or COM1, pipes, UNC paths) or
// naming something that is not a regular file or folder is opened with
// CreateFileA instead, and then behaves exactly as Win32 does.
//
// Behaviour kept from Win32 and the framework, on both:
// - Open modes, creation and truncation as the framework maps them to CreateFile:
//   modeCreate = CREATE_ALWAYS (truncates), modeCreate|modeNoTruncate = OPEN_ALWAYS,
//   neither = OPEN_EXISTING. shareCompat (0) is exclusive, as in the framework.
// - Errors carry the Win32 error code Windows would report (m_lOsError) and the
//   cause the framework derives from it: a missing file fileNotFound
//   (ERROR_FILE_NOT_FOUND); a missing folder on the way badPath
//   (ERROR_PATH_NOT_FOUND; the framework has no separate "path not found" cause);
//   a folder opened as a file, writing a read-only file (no write permission bits,
//   which is how Wine keeps FILE_ATTRIBUTE_READONLY; also for root) or reading a
//   write-only file accessDenied (ERROR_ACCESS_DENIED); a sharing conflict
//   sharingViolation (ERROR_SHARING_VIOLATION); a full disk diskFull
//   (ERROR_DISK_FULL); a seek before the start badSeek (ERROR_NEGATIVE_SEEK).
// - Read returns fewer bytes at the end of the file and 0 past it, never an error.
// - SetLength leaves the position at the new length (the framework seeks there).
// - GetFilePath is the full path (GetFullPathName) of the name given to Open.
//
// Under Wine, sharing (shareExclusive, shareDenyWrite, shareDenyRead,
// shareDenyNone) is kept between every CFile of every process on this machine,
// and between CFiles of one process on any threads, with open-file-description
// byte-range locks (Linux OFD locks, in a range far beyond any file's data). The Win32 rules hold:
// an open fails with sharingViolation when an earlier open denies the access it asks for, or when
// it would deny an access an earlier open holds; Remove and Rename fail with sharingViolation while
// any CFile has the file open (the framework never grants delete sharing). What is NOT enforced:
// - opens through Win32 (CreateFileA, including files this class itself opens
//   through Win32) and POSIX opens do not see each other's sharing: a file that a
//   CFile holds exclusively can still be opened with CreateFileA, and the other
//   way round; DeleteFileA and MoveFileA ignore CFile opens;
// - other programs ignore the locks: non-Wine programs, and Wine programs that
//   open the file through Win32;
// - on a file system without byte-range locks (ENOLCK, EINVAL), and for a file
//   opened write-only whose permissions deny reading, the open succeeds unguarded.
// If two conflicting opens race, both may fail; never do both succeed.
//
// Other differences under Wine: modeNoInherit has no effect (a Unix descriptor
// is never inherited by a Win32 child process; it is always close-on-exec),
// osNoBuffer is ignored, osWriteThrough writes synchronously (O_DSYNC),
// osRandomAccess and osSequentialScan become read-ahead hints.
//
// Under Wine m_hFile tells whether the file is open (it equals hFileNull when
// closed) but is not a Win32 handle: for Win32 calls that need one (file
// mappings, for example) use (HANDLE)file or GetOsHandle(), which makes a Win32
// handle for a POSIX-opened file on first use (one call into the Wine server)
// and keeps it until Close. It shares the file position with the CFile.
//
// A CFile is not safe for simultaneous use from two threads.
#pragma once

#include "AfxString.h"
#include "Object.h"

#include <windows.h>

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CFileException;
struct FileOpenRequest;

// What GetStatus reports. The framework keeps the times as CTime, which does not
// exist here: they are FILETIME values (UTC, zero when unknown).
struct CFileStatus {
    FILETIME m_ctime; // creation
    FILETIME m_mtime; // last write
    FILETIME m_atime; // last access
    ULONGLONG m_size; // bytes (0 for a folder)
    BYTE m_attribute; // CFile::Attribute bits (FILE_ATTRIBUTE_* without NORMAL)
    BYTE _m_padding;
    char m_szFullName[MAX_PATH]; // full path; empty when it could not be made
};

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags {
        modeRead = 0x00000,
        modeWrite = 0x00001,
        modeReadWrite = 0x00002,
        shareCompat = 0x00000, // exclusive, as in the framework
        shareExclusive = 0x00010,
        shareDenyWrite = 0x00020,
        shareDenyRead = 0x00030,
        shareDenyNone = 0x00040,
        modeNoInherit = 0x00080,
        modeCreate = 0x01000,
        modeNoTruncate = 0x02000,
        typeText = 0x04000, // for derived classes; CFile ignores both
        typeBinary = 0x08000,
        osNoBuffer = 0x10000,
        osWriteThrough = 0x20000,
        osRandomAccess = 0x40000,
        osSequentialScan = 0x80000,
    };
    enum Attribute {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20,
    };
    enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };

    // INVALID_HANDLE_VALUE, as in the framework.
    static const HANDLE hFileNull;

    // What m_hFile holds: hFileNull while closed, another value while open (on
    // Windows the handle). It compares with HANDLE values but does not convert
    // to one (see the top).
    class FileId {
    public:
        bool operator==(HANDLE h) const { return m_value == h; }
        bool operator!=(HANDLE h) const { return m_value != h; }
        friend bool operator==(HANDLE h, const FileId& id) { return id.m_value == h; }
        friend bool operator!=(HANDLE h, const FileId& id) { return id.m_value != h; }

    private:
        friend class CFile;
        HANDLE m_value = INVALID_HANDLE_VALUE;
    };

    CFile();
    // Wraps an open Win32 handle; the CFile does not close it at destruction
    // (Close does).
    explicit CFile(HANDLE hFile);
    // Opens, throwing the CFileException of Open on failure.
    CFile(LPCSTR lpszFileName, UINT nOpenFlags);
    // Closes an open file that it opened itself, ignoring errors.
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens the file. FALSE on failure, with *pError (when given) filled with the
    // cause, the Win32 error code and the name as given. A file still open in this
    // object is closed first. A name of MAX_PATH characters or more fails with
    // badPath.
    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

    // Reads up to nCount bytes; fewer at the end of the file. Throws on errors.
    virtual UINT Read(void* lpBuf, UINT nCount);
    // Writes all nCount bytes or throws (diskFull when the disk fills up).
    virtual void Write(const void* lpBuf, UINT nCount);
    // Moves the position (from begin, current or end); returns the new position.
    // Beyond the end is allowed; before the start throws badSeek.
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    // Truncates or extends (with zeros) the file; the position becomes dwNewLen.
    virtual void SetLength(ULONGLONG dwNewLen);
    // Commits the file's data to disk (fsync). Nothing when closed.
    virtual void Flush();
    // Closes the file; throws when the system reports an error (the file is closed
    // all the same). The name is forgotten.
    virtual void Close();
    // Closes without reporting errors; nothing when closed.
    virtual void Abort();
    // A second CFile on the same open file (shared position and sharing state).
    virtual CFile* Duplicate() const;

    // Full path, name with extension, and name without extension.
    virtual CString GetFilePath() const { return m_strFileName; }
    virtual CString GetFileName() const;
    virtual CString GetFileTitle() const;
    virtual void SetFilePath(LPCSTR lpszNewName);

    // Status of the open file (FALSE when closed), or of a path (FALSE when it does
    // not exist; a name with wildcards reports the first match, as FindFirstFile).
    BOOL GetStatus(CFileStatus& rStatus) const;
    static BOOL GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus);
    // MoveFileA / DeleteFileA, throwing CFileException on failure; sharingViolation
    // while a CFile has the file open (on Windows: while anyone has it open
    // without delete sharing).
    static void Rename(LPCSTR lpszOldName, LPCSTR lpszNewName);
    static void Remove(LPCSTR lpszFileName);

    // A Win32 handle of the open file (see the top); hFileNull when closed or when
    // none can be made.
    HANDLE GetOsHandle() const;
    operator HANDLE() const { return GetOsHandle(); }
#ifdef __WINE__
    // The Unix descriptor of a POSIX-opened file, else -1.
    int GetUnixFd() const {
        return m_fd;
    }
#endif

    FileId m_hFile;
    BOOL m_bCloseOnDelete;
    CString m_strFileName;

private:
    // How the platform's own open ended: opened, failed (with the Win32 error),
    // or left to CreateFileA.
    enum class PlatformOpen { kOpened, kFailed, kThroughWin32 };

    BOOL OpenWin32(const FileOpenRequest& request, CFileException* pError, LPCSTR name);
    void CloseHandles(bool* pFailed, DWORD* pError);
    // Whether the access asked for at Open is checked here rather than by the
    // system: under Wine for a POSIX-opened file; on Windows for every file, so
    // that a refused SetLength leaves the position where it was.
    bool ChecksOwnAccess() const;

    // The platform's side (FilePlatform.h): under Wine the Unix descriptor of a
    // file opened by name (FilePosix.cpp), on Windows nothing (FileWindows.cpp).
    // Each call but the open returns false when the file has no descriptor, and
    // the caller then works on the Win32 handle; errors throw as CFile's do.
    PlatformOpen OpenOnPlatform(const FileOpenRequest& request, DWORD* pError);
    bool ReadDescriptor(void* lpBuf, UINT nCount, UINT* pGot);
    bool WriteDescriptor(const void* lpBuf, UINT nCount);
    bool SeekDescriptor(LONGLONG lOff, UINT nFrom, ULONGLONG* pPosition) const;
    bool DescriptorLength(ULONGLONG* pLength) const;
    bool TruncateDescriptor(ULONGLONG dwNewLen);
    bool FlushDescriptor();
    // Closes the descriptor and the handle made for it (errors as CloseHandles).
    void CloseDescriptor(bool* pFailed, DWORD* pError);
    // Closes only the handle made for the descriptor.
    void CloseHandleMadeForDescriptor();
    bool DuplicateDescriptor(CFile* copy) const;
    // *pFailed when the descriptor's status cannot be read; pCreated is the
    // creation time that Win32 tells of the path, or null.
    bool DescriptorStatus(CFileStatus& rStatus, const FILETIME* pCreated, bool* pFailed) const;

    HANDLE m_hWin32; // Win32-opened or attached file, else hFileNull
    bool m_bCanRead; // the access asked for at Open
    bool m_bCanWrite;
#ifdef __WINE__
    [[noreturn]] void ThrowLastErrno() const;

    int m_fd = -1;                         // POSIX-opened file, else -1
    mutable HANDLE m_hMadeForFd = nullptr; // Win32 handle made for m_fd on demand, else null
#endif
};

// How a head read ended: the bytes were read; the file could not be opened (as
// CFile::Open fails: missing, a folder, no permission, a sharing conflict, a path
// of MAX_PATH characters or more); or it opened but a read failed.
enum class FileHeadRead { kRead, kNotOpened, kReadFailed };

// Folders held open through a run of reads of many files in them (a search's
// walk, the reading of a recording list): under Wine a plain name in a held
// folder is opened relative to the folder's descriptor, so the system does not
// walk the folder's whole Unix path again for every file. A folder is held from
// the first read in it to the object's end, so a folder renamed meanwhile is
// still the one read. At most kMostHeld are held; files of other folders are
// read as without the object. Threads may share one object. On Windows it
// holds nothing.
class CHeldFolders {
public:
    static constexpr size_t kMostHeld = 64;

    CHeldFolders();
    ~CHeldFolders();
    CHeldFolders(const CHeldFolders&) = delete;
    CHeldFolders& operator=(const CHeldFolders&) = delete;

#ifdef __WINE__
    // Opens the plain name of fullPath in its held folder (holding the folder
    // first) with open(2)'s flags, as OpenInLastFolder does: true with *pFd (or
    // -1 and errno) when the open was made; false when the path needs Wine's
    // translation or its folder cannot be held.
    bool OpenIn(LPCSTR fullPath, int flags, int* pFd);
    // Looks up the plain name of fullPath in its held folder (holding the
    // folder first) with fstatat(2): true with *pStat when the name is there
    // as written; false otherwise, or when the path needs Wine's translation
    // or its folder cannot be held.
    bool StatIn(LPCSTR fullPath, struct stat* pStat);

private:
    // The folder's descriptor, -1 when it is not held.
    int FolderDescriptor(std::string_view windowsFolder);

    SRWLOCK m_lock;
    std::deque<std::string> m_names;                         // Windows paths, with their separators
    std::unordered_map<std::string_view, int> m_descriptors; // keyed by m_names; -1: no folder
#endif
};

// The first bytes of a file, read as CFile::Open(modeRead | shareDenyWrite) and
// Read would, for the many small reads of a search or a recording list. Under
// Wine a plain name in a held folder or in the folder of the last open
// (OpenInLastFolder) costs an open, one test of the sharing locks, a read and
// a close, without the full-path work and the objects of a CFile; any other
// path, and every path on Windows, is read through CFile. The file stays open
// until the object goes or reads again, so that the system is asked for its
// length only when the caller needs it.
class CFileHead {
public:
    CFileHead() = default;
    ~CFileHead() { Close(); }
    CFileHead(const CFileHead&) = delete;
    CFileHead& operator=(const CFileHead&) = delete;

    // Reads up to size bytes (fewer only at the end of the file) from the start
    // of path into buffer; *pGot is 0 unless the result is kRead. folders, when
    // given, hold the folder of path.
    FileHeadRead Read(LPCSTR path, void* buffer, UINT size, UINT* pGot,
                      CHeldFolders* folders = nullptr);
    // The length of the file that the last Read read; 0 when it did not read.
    ULONGLONG GetLength();

private:
    void Close();

    int m_fd = -1; // the file read directly, still open; else -1
    ULONGLONG m_length = 0;
};

// A CFileHead's read of path with the file's length (*pLength 0 unless kRead).
FileHeadRead ReadFileHead(LPCSTR path, void* buffer, UINT size, UINT* pGot, ULONGLONG* pLength);

// A file in memory that grows in steps of nGrowBytes (the framework's CMemFile).
// Reading past the data returns fewer bytes; seeking past the data grows the
// buffer (not the length); writing past the data fills the gap with zeros.
class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT nGrowBytes = 1024);
    // Works on the caller's buffer, which it never frees. With nGrowBytes 0 the
    // length is nBufferSize and the file cannot grow (a write beyond throws
    // CMemoryException); otherwise the file starts empty and grows into new
    // memory of its own.
    CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    ~CMemFile() override;

    void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    // Hands the buffer to the caller (free it with free() when the file allocated
    // it) and empties the file.
    BYTE* Detach();

    BOOL Open(LPCSTR, UINT, CFileException* = nullptr) override { return FALSE; }
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    // From the end only backwards (a positive offset throws badSeek); before the
    // start throws badSeek.
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override { return m_nPosition; }
    ULONGLONG GetLength() const override { return m_nFileSize; }
    void SetLength(ULONGLONG dwNewLen) override;
    void Flush() override {}
    // Frees a buffer the file allocated; afterwards the file is empty and cannot
    // grow any more.
    void Close() override;
    void Abort() override { Close(); }
    // Not supported (CNotSupportedException).
    CFile* Duplicate() const override;

protected:
    virtual BYTE* Alloc(SIZE_T nBytes);
    virtual BYTE* Realloc(BYTE* lpMem, SIZE_T nBytes);
    virtual void Free(BYTE* lpMem);
    virtual void GrowFile(SIZE_T dwNewLen);

    SIZE_T m_nGrowBytes;
    SIZE_T m_nPosition;
    SIZE_T m_nBufferSize;
    SIZE_T m_nFileSize;
    BYTE* m_lpBuffer;
    BOOL m_bAutoDelete;
};

// Quick questions of the file system for the search and the recording list;
// under Wine they answer from POSIX calls, on Windows from the Win32 calls
// they stand for (UnixPath.cpp).

// What a path names, as GetFileAttributesA tells it (a link counts as what it
// leads to). Under Wine from one stat of its Unix path: a plain name in the
// folder of the last file opened (see OpenInLastFolder) is looked up there
// first, as Wine's own lookup would find it; any other path goes through
// Wine's translation. A fraction of GetFileAttributesA's cost, which matters
// when a list of thousands of recordings checks that each still exists. Paths
// without a Unix form (devices, pipes, UNC paths) are asked of Wine itself.
enum class PathKind { kMissing, kFile, kFolder };
PathKind KindOfPath(LPCSTR windowsPath);

// The length of a regular file, looked up as KindOfPath looks up a path, for
// the reports that sum the sizes of thousands of listed recordings; false, with
// 0, when the path names no file (missing, a folder).
bool LengthOfFile(LPCSTR windowsPath, ULONGLONG* length);
// The same, a plain name looked up relative to its folder's descriptor
// (CHeldFolders): the sizes of a list's thousands of files without a walk of
// each one's whole Unix path. A name not there as written is looked up as
// above.
bool LengthOfFile(LPCSTR windowsPath, ULONGLONG* length, CHeldFolders& folders);

// What tells a file or folder apart from every other, whatever the path that
// leads to it (case, "..", separators, a link, a hard link): under Wine the
// Unix device and inode of its Unix path (links followed), since Wine gives
// the volumes of one kind one serial (every tmpfs 0) and a file's index is its
// inode; on Windows its volume's serial and its file index.
struct SFileIdentity {
    ULONGLONG volume = 0;
    ULONGLONG index = 0;

    bool operator==(const SFileIdentity& other) const {
        return volume == other.volume && index == other.index;
    }
    bool operator!=(const SFileIdentity& other) const { return !(*this == other); }
};
// The identity of what the path (UTF-16, any length) names; false when
// nothing is there. A file another program holds open exclusively tells it too.
bool IdentityOfPath(LPCWSTR windowsPath, SFileIdentity* identity);
// The same for a path in the ANSI code page.
bool IdentityOfPath(LPCSTR windowsPath, SFileIdentity* identity);
// The identity of the file that an open handle reaches, whatever names it now
// (or none, once deleted), to compare with IdentityOfPath's; false when it
// cannot be told.
bool IdentityOfOpenFile(HANDLE file, SFileIdentity* identity);
// The identities of the folders above what the path (ANSI) names, the
// nearest first, up to its volume's root: the folders above where every link
// on the way leads (a symbolic link, a junction, a drive mapped or substituted
// onto a folder), which the path's own text may not name. Under Wine those of
// the real path of its Unix path; on Windows those of what
// GetFinalPathNameByHandle tells. False when nothing is there.
bool IdentitiesAbovePath(LPCSTR windowsPath, std::vector<SFileIdentity>& above);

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
// through Wine. On Windows the system's own listing is the quick one: always
// false, and the caller lists through Win32.
bool ListPlainFolder(LPCSTR windowsFolder, std::vector<PlainFolderItem>& items);

// A file of a folder as a listing shows it: its name there, its size and its
// last write time (FILETIME ticks), which tell one version of it from the next
// without opening it.
struct SListedFile {
    std::string name;
    ULONGLONG size;
    ULONGLONG lastWrite;
};

// Lists the files of a folder (its Windows path) whose names end with suffix,
// compared without regard to case as FindFirstFileA's "*suffix" compares them
// (folders, and links to folders, left out), in no given order. Under Wine
// from readdir and one fstatat a file when every such name is plain (see
// ListPlainFolder): Wine's own listing costs some 25 us an item, which a
// caller that asks again and again of a folder of thousands cannot afford. Any
// other folder, and every folder on Windows, is listed through
// FindFirstFileExA, whose items tell their sizes and times themselves. False,
// with no files, when the folder cannot be listed (missing, not a folder).
bool ListFolderFiles(LPCSTR windowsFolder, const char* suffix, std::vector<SListedFile>& files);
