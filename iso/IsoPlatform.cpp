// IsoPlatform.cpp: the writer's file functions over CFile and Win32: path
// status, the clock and its progress throttle, IsoInputFile, IsoOutputFile,
// rename/delete/exists, and IsoListing.
#include "IsoPlatform.h"

#include "Common/WidePath.h"
#include "framework/Exception.h"
#include "framework/File.h"
#include "framework/FileTimes.h"

#include <climits>
#include <cstring>
#include <new>

namespace {

// A UTF-8 path in UTF-16; empty, which no file function takes, when memory
// is short: these functions answer failures, they do not throw.
std::u16string WideOf(const char* path) {
    try {
        return WideFromBytes(path, CP_UTF8);
    } catch (const std::bad_alloc&) {
        return std::u16string();
    }
}

// The form of a UTF-8 path the wide file functions take.
std::u16string Win32Path(const char* path) {
    try {
        return Win32WidePath(WideOf(path));
    } catch (const std::bad_alloc&) {
        return std::u16string();
    }
}

// Opens with CFile's flags; false with the Win32 error set.
bool OpenFile(const char* path, UINT flags, std::unique_ptr<CFile>* file) {
    DWORD error = ERROR_SUCCESS;
    *file = OpenWideFile(WideOf(path), flags, &error);
    if (!*file)
        ::SetLastError(error);
    return *file != nullptr;
}

// Runs file calls; false when one threw, leaving the system's error code of the
// failed call for the trace.
template <class Calls> bool Guarded(Calls&& calls) {
    try {
        calls();
        return true;
    } catch (CException* error) {
        if (auto* fileError = dynamic_cast<CFileException*>(error))
            ::SetLastError(static_cast<DWORD>(fileError->m_lOsError));
        error->Delete();
        return false;
    }
}

} // namespace

bool IsoStatPath(const char* path, IsoPathStatus* status) {
    if (path == nullptr || path[0] == '\0')
        return false;
    const std::u16string wide = Win32Path(path);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(WidePtr(wide), GetFileExInfoStandard, &data)) {
        // Wine answers ERROR_INVALID_PARAMETER for what is neither a file nor a
        // folder (pipes, sockets, devices), while a search still finds it.
        if (::GetLastError() != ERROR_INVALID_PARAMETER || std::strpbrk(path, "*?") != nullptr)
            return false;
        WIN32_FIND_DATAW found;
        HANDLE search = ::FindFirstFileW(WidePtr(wide), &found);
        if (search == INVALID_HANDLE_VALUE)
            return false;
        ::FindClose(search);
        status->mode = 0;
        status->size = 0;
        status->writeTime = 0;
        return true;
    }
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        status->mode = kIsoModeDefaultDirectory;
        status->size = 0;
        status->writeTime = 0;
        return true;
    }
    status->mode = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? kIsoModeReadOnlyFile
                                                                     : kIsoModeDefaultFile;
    status->size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    status->writeTime = FileTimeTicks(data.ftLastWriteTime);
    return true;
}

IsoClock IsoNow() {
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    // Seconds since 1601: only differences between two clocks count.
    const uint64_t ticks = FileTimeTicks(now);
    IsoClock clock;
    clock.seconds = static_cast<int64_t>(ticks / kFileTimeTicksPerSecond);
    clock.milliseconds = static_cast<int>(ticks % kFileTimeTicksPerSecond / 10000);
    return clock;
}

bool IsoProgressDue(const IsoClock& last, const IsoClock& now) {
    // A report at .95 s and another at 1.01 s would be two within 100 ms: the
    // time between them counts, not the change of second. A clock set back
    // must not silence the reports.
    const int64_t elapsed =
        (now.seconds - last.seconds) * 1000 + (now.milliseconds - last.milliseconds);
    return elapsed >= 100 || elapsed < 0;
}

// ---------------------------------------------------------------------------
// IsoInputFile

IsoInputFile::IsoInputFile() = default;
IsoInputFile::~IsoInputFile() {
    Close();
}

bool IsoInputFile::Open(const char* path) {
    Close();
    return OpenFile(path, CFile::modeRead | CFile::shareDenyWrite | CFile::osSequentialScan,
                    &m_file);
}

long long IsoInputFile::Read(void* buffer, size_t count) {
    if (!m_file)
        return -1;
    auto* bytes = static_cast<unsigned char*>(buffer);
    long long total = 0;
    const bool read = Guarded([&] {
        while (count > 0) {
            const UINT chunk = count > UINT_MAX ? UINT_MAX : static_cast<UINT>(count);
            const UINT got = m_file->Read(bytes + total, chunk);
            if (got == 0)
                break;
            total += got;
            count -= got;
        }
    });
    return read ? total : -1;
}

void IsoInputFile::Close() {
    if (m_file)
        m_file->Abort();
    m_file.reset();
}

// ---------------------------------------------------------------------------
// IsoOutputFile

IsoOutputFile::IsoOutputFile() = default;

IsoOutputFile::~IsoOutputFile() {
    if (m_file)
        m_file->Abort();
}

bool IsoOutputFile::CreateNew(const char* path) {
    if (m_file)
        return false;
    // CFile has no "create only when new": CREATE_NEW makes the file atomically
    // (with the permission bits of any new file of the user), and CFile then
    // opens what we made, for plain system-call writes.
    const std::u16string wide = Win32Path(path);
    HANDLE made = ::CreateFileW(WidePtr(wide), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (made == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(made);
    try {
        m_path = path;
    } catch (const std::bad_alloc&) {
        ::DeleteFileW(WidePtr(wide));
        return false;
    }
    if (!OpenFile(path, CFile::modeReadWrite | CFile::shareExclusive, &m_file)) {
        const DWORD error = ::GetLastError();
        ::DeleteFileW(WidePtr(wide));
        ::SetLastError(error);
        m_path.clear();
        return false;
    }
    return true;
}

bool IsoOutputFile::Write(const void* data, size_t count) {
    if (!m_file)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    return Guarded([&] {
        while (count > 0) {
            const UINT chunk = count > 0x40000000 ? 0x40000000 : static_cast<UINT>(count);
            m_file->Write(bytes, chunk);
            bytes += chunk;
            count -= chunk;
        }
    });
}

bool IsoOutputFile::Seek(uint64_t position) {
    if (!m_file || position > static_cast<uint64_t>(LLONG_MAX))
        return false;
    return Guarded([&] { m_file->Seek(static_cast<LONGLONG>(position), CFile::begin); });
}

uint64_t IsoOutputFile::Position() const {
    uint64_t position = 0;
    return m_file && Guarded([&] { position = m_file->GetPosition(); }) ? position : 0;
}

uint64_t IsoOutputFile::Length() const {
    uint64_t length = 0;
    return m_file && Guarded([&] { length = m_file->GetLength(); }) ? length : 0;
}

bool IsoOutputFile::Close() {
    if (!m_file)
        return true;
    const bool closed = Guarded([&] { m_file->Close(); });
    m_file.reset();
    return closed;
}

// ---------------------------------------------------------------------------
// Files by name

bool IsoRenameOver(const char* from, const char* to, bool replace) {
    return ::MoveFileExW(WidePtr(Win32Path(from)), WidePtr(Win32Path(to)),
                         replace ? MOVEFILE_REPLACE_EXISTING : 0) != FALSE;
}

bool IsoDeleteFile(const char* path) {
    return ::DeleteFileW(WidePtr(Win32Path(path))) != FALSE;
}

bool IsoPathExists(const char* path) {
    IsoPathStatus status;
    return IsoStatPath(path, &status);
}

// ---------------------------------------------------------------------------
// IsoListing

IsoListing::IsoListing() : m_search(INVALID_HANDLE_VALUE), m_pending(false), m_found() {}

IsoListing::~IsoListing() {
    Close();
}

bool IsoListing::Open(const char* folder) {
    Close();
    if (folder == nullptr || folder[0] == '\0') {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    try {
        std::string pattern = folder;
        const char last = pattern.back();
        pattern += (last == '/' || last == '\\') ? "*" : "/*";
        m_search = ::FindFirstFileW(WidePtr(Win32Path(pattern.c_str())), &m_found);
    } catch (const std::bad_alloc&) {
        ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    if (m_search == INVALID_HANDLE_VALUE)
        return false;
    m_pending = true;
    return true;
}

bool IsoListing::Next(std::string& name, std::string* shortName) {
    if (m_search == INVALID_HANDLE_VALUE) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    if (!m_pending && !::FindNextFileW(m_search, &m_found))
        return false;
    m_pending = false;
    name = BytesFromWide(reinterpret_cast<const char16_t*>(m_found.cFileName), CP_UTF8);
    if (shortName)
        *shortName =
            BytesFromWide(reinterpret_cast<const char16_t*>(m_found.cAlternateFileName), CP_UTF8);
    return true;
}

bool IsoListing::Close() {
    if (m_search == INVALID_HANDLE_VALUE)
        return true;
    const bool closed = ::FindClose(m_search) != FALSE;
    m_search = INVALID_HANDLE_VALUE;
    m_pending = false;
    return closed;
}
