// ArchiveTestFiles.h: what the archive engine's tests share: recordings with
// audio of their own, file times, and a small file system of a test's own.
#pragma once

#include "ArchiveFolderMark.h"

#include "Common/WidePath.h"
#include "tests/support/HostTools.h"
#include "tests/support/RecordingFixtures.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// A version-4 recording of the user ID and start time with audioBytes bytes of
// audio that differ for every seed.
inline std::string MakeRecordingBytes(const std::string& userId, int32_t startTime,
                                      size_t audioBytes, unsigned seed) {
    RecordingFields fields;
    fields.userId = userId;
    fields.startTime = startTime;
    fields.duration = 60;
    fields.callerId = "caller " + std::to_string(seed);
    std::string bytes = MakeRecord(fields);
    unsigned state = seed * 2654435761u + 1;
    for (size_t i = 0; i < audioBytes; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>(state >> 16);
    }
    return bytes;
}

// The names in a folder of a folder archive (a Windows path with its trailing
// backslash), the archive's mark left out.
inline std::vector<std::string> ArchiveNames(const std::string& folder) {
    std::vector<std::string> names = FolderNames(folder);
    names.erase(std::remove(names.begin(), names.end(), kArchiveFolderMarkName), names.end());
    return names;
}

// Makes every folder of path (a folder path, with or without a trailing backslash).
inline void MakeFolders(const std::string& path) {
    for (size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
        ::CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
    ::CreateDirectoryA(path.c_str(), nullptr);
}

// Writes the file at path, making the folders above it.
inline bool WriteFileMakingFolders(const std::string& path, const std::string& bytes) {
    MakeFolders(path.substr(0, path.rfind('\\')));
    return WriteWholeFile(path, bytes);
}

struct SFileTimes {
    FILETIME creation;
    FILETIME lastWrite;
};

inline bool GetFileTimes(const std::string& path, SFileTimes& times) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return false;
    times.creation = data.ftCreationTime;
    times.lastWrite = data.ftLastWriteTime;
    return true;
}

inline bool SetFileTimes(const std::string& path, const FILETIME* creation,
                         const FILETIME* lastWrite) {
    HANDLE file =
        ::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool set = ::SetFileTime(file, creation, nullptr, lastWrite) != 0;
    ::CloseHandle(file);
    return set;
}

// The file time of a 32-bit time value.
inline FILETIME FileTimeOfTime(int64_t time) {
    ULARGE_INTEGER ticks;
    ticks.QuadPart = static_cast<ULONGLONG>((time + 11644473600LL) * 10000000LL);
    return FILETIME{ticks.LowPart, ticks.HighPart};
}

inline int64_t TimeOfFileTime(const FILETIME& fileTime) {
    const ULARGE_INTEGER ticks = {{fileTime.dwLowDateTime, fileTime.dwHighDateTime}};
    return static_cast<int64_t>(ticks.QuadPart / 10000000ULL) - 11644473600LL;
}

// A tmpfs of the given size mounted on a new folder below parent, unmounted at
// the end (before parent goes). Mounted() is false where mounting is refused.
class CSmallFileSystem {
public:
    CSmallFileSystem(const CTempFolder& parent, const std::string& name, const char* size)
        : m_path(parent.File(name) + "\\") {
        ::CreateDirectoryA(parent.File(name).c_str(), nullptr);
        const HostTools::SToolRun run =
            HostTools::RunHost(std::string("mount -t tmpfs -o size=") + size + " tmpfs " +
                               HostTools::HostQuoted(parent.File(name)));
        m_mounted = run.ok;
        m_error = run.output;
    }
    ~CSmallFileSystem() {
        if (m_mounted)
            HostTools::RunHost("umount " +
                               HostTools::HostQuoted(m_path.substr(0, m_path.size() - 1)));
    }
    CSmallFileSystem(const CSmallFileSystem&) = delete;
    CSmallFileSystem& operator=(const CSmallFileSystem&) = delete;
    bool Mounted() const { return m_mounted; }
    // Windows path with a trailing backslash.
    const std::string& Path() const { return m_path; }
    const std::string& Error() const { return m_error; }

private:
    std::string m_path;
    std::string m_error;
    bool m_mounted = false;
};

// The archive log's text as another program, an editor or the disk may leave
// it: emptied, cut to a mark, damaged or saved again in another encoding.
struct SLogDamage {
    const char* name;
    std::string (*make)(const std::string& log);
    bool holdsNothing; // it stands for what a program last read or wrote
    bool allJobsRead;  // set aside, every job of it read; else none can be
};

inline std::string LogAsUtf16(const std::string& log) {
    std::string bytes;
    for (const char16_t unit : WideFromBytes(log, CP_ACP)) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

const SLogDamage kLogDamages[] = {
    {"emptied", [](const std::string&) { return std::string(); }, true, false},
    {"cut to a byte-order mark", [](const std::string&) { return std::string("\xEF\xBB\xBF"); },
     true, false},
    {"a declaration and blanks",
     [](const std::string&) { return std::string("<?xml version=\"1.0\" ?>\r\n \r\n"); }, true,
     false},
    {"a line of text", [](const std::string&) { return std::string("archive log\r\n"); }, false,
     false},
    {"a NUL byte in the first file's path",
     [](const std::string& log) {
         std::string damaged = log;
         damaged.insert(damaged.find("<file>") + 9, 1, '\0');
         return damaged;
     },
     false, true},
    {"UTF-16 with its mark", [](const std::string& log) { return "\xFF\xFE" + LogAsUtf16(log); },
     false, true},
    {"UTF-16 without a mark", [](const std::string& log) { return LogAsUtf16(log); }, false, true},
};
