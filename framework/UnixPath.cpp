// UnixPath.cpp: the Windows/Unix path translation of UnixPath.h, over Wine's
// wine_get_unix_file_name and wine_get_dos_file_name (kernel32), and the quick
// questions of the file system that File.h declares.
#include "UnixPath.h"

#include "File.h"
#include "FileTimes.h"
#include "Sync.h"

#ifdef __WINE__
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

// ntdll: a Unix descriptor of the file a handle reaches, the caller's to close.
extern "C" NTSTATUS CDECL wine_server_handle_to_fd(HANDLE handle, unsigned int access, int* fd,
                                                   unsigned int* options);
#endif

namespace {

// What GetFileAttributesA tells of a path.
PathKind KindAsWin32Tells(LPCSTR windowsPath) {
    const DWORD attributes = ::GetFileAttributesA(windowsPath);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return PathKind::kMissing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::kFolder : PathKind::kFile;
}

// The length of a file as GetFileAttributesExA tells it; false for a folder
// or a path that names nothing.
bool LengthAsWin32Tells(LPCSTR windowsPath, ULONGLONG* length) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(windowsPath, GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    *length = (ULONGLONG(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return true;
}

// Whether the name ends with the suffix, the case of ASCII letters aside.
bool EndsWithNoCase(std::string_view name, std::string_view suffix) {
    if (name.size() < suffix.size())
        return false;
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    for (size_t i = 0, start = name.size() - suffix.size(); i < suffix.size(); ++i)
        if (upper(name[start + i]) != upper(suffix[i]))
            return false;
    return true;
}

// ListFolderFiles through Win32; the basic information level leaves out the
// short names, and the large fetch asks for many items a call.
bool ListFilesThroughWin32(LPCSTR windowsFolder, const char* suffix,
                           std::vector<SListedFile>& files) {
    std::string pattern = windowsFolder ? windowsFolder : "";
    if (pattern.empty())
        return false;
    if (pattern.back() != '\\' && pattern.back() != '/')
        pattern += '\\';
    pattern += '*';
    pattern += suffix;
    WIN32_FIND_DATAA found;
    const HANDLE search =
        ::FindFirstFileExA(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                           FIND_FIRST_EX_LARGE_FETCH);
    // No match in a folder that is there is a listing of no files.
    if (search == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            !EndsWithNoCase(found.cFileName, suffix))
            continue;
        files.push_back({found.cFileName,
                         (ULONGLONG(found.nFileSizeHigh) << 32) | found.nFileSizeLow,
                         FileTimeTicks(found.ftLastWriteTime)});
    } while (::FindNextFileA(search, &found));
    // A listing cut off (a share gone in the middle) is none.
    const bool whole = ::GetLastError() == ERROR_NO_MORE_FILES;
    ::FindClose(search);
    if (!whole)
        files.clear();
    return whole;
}

} // namespace

#ifdef __WINE__
namespace {

// A heap block of Wine's that is freed with HeapFree on the process heap.
template <class T> struct WineHeapText {
    T* p;
    ~WineHeapText() {
        if (p)
            HeapFree(GetProcessHeap(), 0, p);
    }
};

// The folder of the last path that UnixPathOfFileToOpen translated, each form
// with its closing separator.
SRWLOCK g_folderLock = SRWLOCK_INIT;
std::string g_windowsFolder;
std::string g_unixFolder;

bool IsDeviceName(const char* name) {
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL"};
    size_t base = std::strcspn(name, ".");
    for (const char* device : kDevices)
        if (base == 3 && strncasecmp(name, device, 3) == 0)
            return true;
    return base == 4 && (strncasecmp(name, "COM", 3) == 0 || strncasecmp(name, "LPT", 3) == 0) &&
           name[3] >= '0' && name[3] <= '9';
}

// A name that Wine would put on disk exactly as written: no short-name tilde, no
// characters a name may not hold, no trailing dot or blank (which Windows drops).
bool IsPlainName(const char* name) {
    if (!*name || IsDeviceName(name))
        return false;
    for (const char* p = name; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c > 0x7E || std::strchr("\\/:*?\"<>|~", c))
            return false;
    }
    const char last = name[std::strlen(name) - 1];
    return last != '.' && last != ' ';
}

// The Unix path of a plain name in the folder of the last file opened; false
// for a name that is not plain or a path in another folder.
bool PathInLastFolder(LPCSTR fullPath, std::string& unixPath) {
    const char* slash = fullPath ? std::strrchr(fullPath, '\\') : nullptr;
    if (!slash || !IsPlainName(slash + 1))
        return false;
    CSharedGuard guard(&g_folderLock);
    if (g_windowsFolder.compare(0, std::string::npos, fullPath, slash + 1 - fullPath) != 0)
        return false;
    unixPath = g_unixFolder + (slash + 1);
    return true;
}

// Wine orders a listing by the upper-cased names; for plain names the case
// of ASCII letters is all there is to it.
std::string UpperCasedPlainName(const std::string& name) {
    std::string upper = name;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

bool IsDotEntry(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// An item with the name it is sorted by.
struct SortedItem {
    std::string key;
    PlainFolderItem item;
};

// The folder's next entry; null at its end, with errno 0, or when the read
// failed (a share gone partway): a listing cut short is no listing.
const dirent* NextEntry(DIR* dir) {
    errno = 0;
    return ::readdir(dir);
}

// Reads the items of the open folder; false as ListPlainFolder says, or when
// the folder could not be read to its end.
bool ReadPlainItems(DIR* dir, std::vector<SortedItem>& items) {
    for (;;) {
        const dirent* entry = NextEntry(dir);
        if (entry == nullptr)
            return errno == 0;
        if (IsDotEntry(entry->d_name))
            continue;
        if (!IsPlainName(entry->d_name))
            return false;
        bool folder = entry->d_type == DT_DIR;
        if (entry->d_type != DT_DIR && entry->d_type != DT_REG) {
            // A link or an unknown kind: what it leads to, as Wine shows it.
            struct stat st;
            if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) < 0)
                return false;
            folder = S_ISDIR(st.st_mode);
        }
        std::string name = entry->d_name;
        std::string key = UpperCasedPlainName(name);
        items.push_back({std::move(key), {std::move(name), folder}});
    }
}

// Reads the files of the open folder whose names end with the suffix; false
// when such a name is not plain, a file cannot be looked at, or the folder
// could not be read to its end.
bool ReadListedFiles(DIR* dir, std::string_view suffix, std::vector<SListedFile>& files) {
    for (;;) {
        const dirent* entry = NextEntry(dir);
        if (entry == nullptr)
            return errno == 0;
        if (entry->d_type == DT_DIR || !EndsWithNoCase(entry->d_name, suffix))
            continue;
        if (!IsPlainName(entry->d_name))
            return false;
        struct stat st;
        if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) < 0) {
            // Gone since its name was read, or a link to nothing: no file to read.
            if (errno == ENOENT)
                continue;
            return false;
        }
        // A pipe or a device would hold up whoever reads it.
        if (!S_ISREG(st.st_mode))
            continue;
        files.push_back(
            {entry->d_name, ULONGLONG(st.st_size),
             FileTimeTicksFromSeconds(st.st_mtim.tv_sec) + ULONGLONG(st.st_mtim.tv_nsec) / 100});
    }
}

} // namespace

bool ListFolderFiles(LPCSTR windowsFolder, const char* suffix, std::vector<SListedFile>& files) {
    files.clear();
    std::string unixFolder;
    DIR* dir =
        UnixPathFromWindows(windowsFolder, unixFolder) ? ::opendir(unixFolder.c_str()) : nullptr;
    if (dir) {
        const bool plain = ReadListedFiles(dir, suffix, files);
        ::closedir(dir);
        if (plain)
            return true;
        files.clear();
    }
    return ListFilesThroughWin32(windowsFolder, suffix, files);
}

bool ListPlainFolder(LPCSTR windowsFolder, std::vector<PlainFolderItem>& items) {
    items.clear();
    std::string unixFolder;
    if (!UnixPathFromWindows(windowsFolder, unixFolder))
        return false;
    DIR* dir = ::opendir(unixFolder.c_str());
    if (!dir)
        return false;
    std::vector<SortedItem> sorted;
    bool plain = ReadPlainItems(dir, sorted);
    ::closedir(dir);
    if (!plain)
        return false;
    std::sort(sorted.begin(), sorted.end(),
              [](const SortedItem& a, const SortedItem& b) { return a.key < b.key; });
    for (size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i - 1].key == sorted[i].key)
            return false;
    items.reserve(sorted.size());
    for (SortedItem& item : sorted)
        items.push_back(std::move(item.item));
    return true;
}

bool UnixPathOfFileToOpen(LPCSTR fullPath, std::string& unixPath, DWORD* pError) {
    if (!UnixPathFromWindows(fullPath, unixPath, pError))
        return false;
    const char* slash = std::strrchr(fullPath, '\\');
    const size_t cut = unixPath.rfind('/');
    if (slash && IsPlainName(slash + 1) && cut != std::string::npos) {
        CExclusiveGuard guard(&g_folderLock);
        g_windowsFolder.assign(fullPath, slash + 1 - fullPath);
        g_unixFolder.assign(unixPath, 0, cut + 1);
    }
    return true;
}

bool OpenInLastFolder(LPCSTR fullPath, int flags, int* pFd) {
    std::string unixPath;
    if (!PathInLastFolder(fullPath, unixPath))
        return false;
    const int fd = ::open(unixPath.c_str(), flags & ~O_CREAT);
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR))
        return false;
    *pFd = fd;
    return true;
}

CHeldFolders::CHeldFolders() {
    InitializeSRWLock(&m_lock);
}

CHeldFolders::~CHeldFolders() {
    for (const auto& folder : m_descriptors)
        if (folder.second >= 0)
            ::close(folder.second);
}

bool CHeldFolders::OpenIn(LPCSTR fullPath, int flags, int* pFd) {
    const char* slash = fullPath ? std::strrchr(fullPath, '\\') : nullptr;
    if (!slash || !IsPlainName(slash + 1))
        return false;
    const int folder = FolderDescriptor(std::string_view(fullPath, slash + 1 - fullPath));
    if (folder < 0)
        return false;
    const int fd = ::openat(folder, slash + 1, flags & ~O_CREAT);
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR))
        return false;
    *pFd = fd;
    return true;
}

bool CHeldFolders::StatIn(LPCSTR fullPath, struct stat* pStat) {
    const char* slash = fullPath ? std::strrchr(fullPath, '\\') : nullptr;
    if (!slash || !IsPlainName(slash + 1))
        return false;
    const int folder = FolderDescriptor(std::string_view(fullPath, slash + 1 - fullPath));
    return folder >= 0 && ::fstatat(folder, slash + 1, pStat, 0) == 0;
}

// The folder is looked up through Wine once, outside the lock; of two threads
// that hold it at once, the first one's descriptor is kept.
int CHeldFolders::FolderDescriptor(std::string_view windowsFolder) {
    {
        CSharedGuard guard(&m_lock);
        const auto known = m_descriptors.find(windowsFolder);
        if (known != m_descriptors.end())
            return known->second;
        if (m_descriptors.size() >= kMostHeld)
            return -1;
    }

    std::string unixFolder;
    int folder = -1;
    if (UnixPathFromWindows(std::string(windowsFolder).c_str(), unixFolder))
        folder = ::open(unixFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    CExclusiveGuard guard(&m_lock);
    const auto again = m_descriptors.find(windowsFolder);
    if (again != m_descriptors.end() || m_descriptors.size() >= kMostHeld) {
        if (folder >= 0)
            ::close(folder);
        folder = again != m_descriptors.end() ? again->second : -1;
    } else {
        m_names.emplace_back(windowsFolder);
        m_descriptors.emplace(m_names.back(), folder);
    }
    return folder;
}

PathKind KindOfPath(LPCSTR windowsPath) {
    if (!windowsPath || !*windowsPath)
        return PathKind::kMissing;
    struct stat st;
    auto kindOf = [&st](int result) {
        if (result < 0)
            return PathKind::kMissing;
        return S_ISDIR(st.st_mode) ? PathKind::kFolder : PathKind::kFile;
    };
    // Not there as written: the name may be there in another case.
    std::string unixPath;
    if (PathInLastFolder(windowsPath, unixPath) && ::stat(unixPath.c_str(), &st) == 0)
        return kindOf(0);
    DWORD error = 0;
    if (!UnixPathFromWindows(windowsPath, unixPath, &error)) {
        if (error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME)
            return PathKind::kMissing;
        return KindAsWin32Tells(windowsPath);
    }
    return kindOf(::stat(unixPath.c_str(), &st));
}

bool LengthOfFile(LPCSTR windowsPath, ULONGLONG* length) {
    *length = 0;
    if (!windowsPath || !*windowsPath)
        return false;
    struct stat st;
    std::string unixPath;
    bool found = PathInLastFolder(windowsPath, unixPath) && ::stat(unixPath.c_str(), &st) == 0;
    if (!found) {
        DWORD error = 0;
        if (!UnixPathFromWindows(windowsPath, unixPath, &error))
            return error != ERROR_PATH_NOT_FOUND && error != ERROR_INVALID_NAME &&
                   LengthAsWin32Tells(windowsPath, length);
        found = ::stat(unixPath.c_str(), &st) == 0;
    }
    if (!found || !S_ISREG(st.st_mode))
        return false;
    *length = ULONGLONG(st.st_size);
    return true;
}

bool LengthOfFile(LPCSTR windowsPath, ULONGLONG* length, CHeldFolders& folders) {
    struct stat st;
    if (!folders.StatIn(windowsPath, &st))
        return LengthOfFile(windowsPath, length);
    *length = S_ISREG(st.st_mode) ? ULONGLONG(st.st_size) : 0;
    return S_ISREG(st.st_mode);
}

bool IdentityOfPath(LPCWSTR windowsPath, SFileIdentity* identity) {
    if (!windowsPath || !*windowsPath)
        return false;
    WineHeapText<char> unix{wine_get_unix_file_name(windowsPath)};
    struct stat st;
    if (!unix.p || ::stat(unix.p, &st) != 0)
        return false;
    identity->volume = ULONGLONG(st.st_dev);
    identity->index = ULONGLONG(st.st_ino);
    return true;
}

bool IdentityOfOpenFile(HANDLE file, SFileIdentity* identity) {
    int fd = -1;
    if (wine_server_handle_to_fd(file, 0, &fd, nullptr) != 0 || fd < 0)
        return false;
    struct stat st;
    const bool known = ::fstat(fd, &st) == 0;
    ::close(fd);
    if (!known)
        return false;
    identity->volume = ULONGLONG(st.st_dev);
    identity->index = ULONGLONG(st.st_ino);
    return true;
}

bool IdentitiesAbovePath(LPCSTR windowsPath, std::vector<SFileIdentity>& above) {
    above.clear();
    std::string unixPath;
    if (!UnixPathFromWindows(windowsPath, unixPath))
        return false;
    char* real = ::realpath(unixPath.c_str(), nullptr);
    if (!real)
        return false;
    std::string folder(real);
    ::free(real);
    while (folder.size() > 1) {
        const size_t slash = folder.rfind('/');
        folder.resize(slash == 0 ? 1 : slash);
        struct stat st;
        if (::stat(folder.c_str(), &st) == 0)
            above.push_back({ULONGLONG(st.st_dev), ULONGLONG(st.st_ino)});
    }
    return true;
}

bool UnixPathFromWindows(LPCSTR windowsPath, std::string& unixPath, DWORD* pError) {
    if (pError)
        *pError = 0;
    unixPath.clear();
    if (!windowsPath || !*windowsPath)
        return false;

    // Most paths fit the stack buffer; longer ones get one of their own.
    WCHAR local[MAX_PATH + 64];
    std::vector<WCHAR> heap;
    WCHAR* wide = local;
    int chars = MultiByteToWideChar(CP_ACP, 0, windowsPath, -1, local, ARRAYSIZE(local));
    if (chars == 0) {
        chars = MultiByteToWideChar(CP_ACP, 0, windowsPath, -1, nullptr, 0);
        if (chars == 0) {
            if (pError)
                *pError = ERROR_INVALID_NAME;
            return false;
        }
        heap.resize(chars);
        MultiByteToWideChar(CP_ACP, 0, windowsPath, -1, heap.data(), chars);
        wide = heap.data();
    }

    SetLastError(0);
    WineHeapText<char> unix{wine_get_unix_file_name(wide)};
    if (!unix.p) {
        if (pError)
            *pError = GetLastError();
        return false;
    }
    unixPath.assign(unix.p);
    return true;
}

bool WindowsPathFromUnix(const char* unixPath, std::string& windowsPath) {
    windowsPath.clear();
    if (!unixPath || !*unixPath)
        return false;
    WineHeapText<WCHAR> dos{wine_get_dos_file_name(unixPath)};
    if (!dos.p)
        return false;
    int bytes = WideCharToMultiByte(CP_ACP, 0, dos.p, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return false;
    windowsPath.resize(bytes);
    WideCharToMultiByte(CP_ACP, 0, dos.p, -1, &windowsPath[0], bytes, nullptr, nullptr);
    windowsPath.resize(bytes - 1);
    return true;
}

#else // Windows

bool IdentityOfOpenFile(HANDLE file, SFileIdentity* identity) {
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!::GetFileInformationByHandle(file, &info))
        return false;
    identity->volume = info.dwVolumeSerialNumber;
    identity->index = (ULONGLONG(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
}

bool IdentityOfPath(LPCWSTR windowsPath, SFileIdentity* identity) {
    if (!windowsPath || !*windowsPath)
        return false;
    // No data access: a file held open exclusively still tells; backup
    // semantics open a folder too.
    const HANDLE file =
        ::CreateFileW(windowsPath, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool known = IdentityOfOpenFile(file, identity);
    ::CloseHandle(file);
    return known;
}

bool IdentitiesAbovePath(LPCSTR windowsPath, std::vector<SFileIdentity>& above) {
    above.clear();
    if (!windowsPath || !*windowsPath)
        return false;
    const HANDLE file =
        ::CreateFileA(windowsPath, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    WCHAR path[4 * MAX_PATH];
    const DWORD length = ::GetFinalPathNameByHandleW(file, path, ARRAYSIZE(path),
                                                     FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    ::CloseHandle(file);
    if (length == 0 || length >= ARRAYSIZE(path))
        return false;
    // "\\?\C:\a\b" or "\\?\UNC\server\share\a": up to the volume's root.
    std::wstring folder(path, length);
    const size_t root = folder.compare(0, 8, L"\\\\?\\UNC\\") == 0
                            ? folder.find(L'\\', folder.find(L'\\', 8) + 1)
                            : folder.find(L'\\', 4);
    while (root != std::wstring::npos && folder.size() > root + 1) {
        // A volume's root keeps its separator.
        const size_t separator = folder.rfind(L'\\');
        folder.resize(separator <= root ? root + 1 : separator);
        SFileIdentity identity;
        if (IdentityOfPath(folder.c_str(), &identity))
            above.push_back(identity);
    }
    return true;
}

bool UnixPathFromWindows(LPCSTR windowsPath, std::string& unixPath, DWORD* pError) {
    if (pError)
        *pError = 0;
    unixPath.assign(windowsPath ? windowsPath : "");
    return !unixPath.empty();
}

bool WindowsPathFromUnix(const char* unixPath, std::string& windowsPath) {
    windowsPath.assign(unixPath ? unixPath : "");
    return !windowsPath.empty();
}

PathKind KindOfPath(LPCSTR windowsPath) {
    if (!windowsPath || !*windowsPath)
        return PathKind::kMissing;
    return KindAsWin32Tells(windowsPath);
}

bool LengthOfFile(LPCSTR windowsPath, ULONGLONG* length) {
    *length = 0;
    return windowsPath && *windowsPath && LengthAsWin32Tells(windowsPath, length);
}

bool LengthOfFile(LPCSTR windowsPath, ULONGLONG* length, CHeldFolders&) {
    return LengthOfFile(windowsPath, length);
}

bool ListPlainFolder(LPCSTR, std::vector<PlainFolderItem>& items) {
    items.clear();
    return false;
}

bool ListFolderFiles(LPCSTR windowsFolder, const char* suffix, std::vector<SListedFile>& files) {
    files.clear();
    return ListFilesThroughWin32(windowsFolder, suffix, files);
}

CHeldFolders::CHeldFolders() = default;

CHeldFolders::~CHeldFolders() = default;

#endif

bool IdentityOfPath(LPCSTR windowsPath, SFileIdentity* identity) {
    if (!windowsPath || !*windowsPath)
        return false;
    const int chars = ::MultiByteToWideChar(CP_ACP, 0, windowsPath, -1, nullptr, 0);
    if (chars <= 0)
        return false;
    std::vector<WCHAR> wide(static_cast<size_t>(chars));
    ::MultiByteToWideChar(CP_ACP, 0, windowsPath, -1, wide.data(), chars);
    return IdentityOfPath(wide.data(), identity);
}
