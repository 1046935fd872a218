// BenchRecordings.h: a folder of many recordings for the benchmarks of the
// search and of the recording list, written and removed with POSIX calls:
// Wine looks up the name of a file to be created by reading the whole folder,
// which would make 100,000 creations quadratic.
//
// Each recording is a version-4 header in clear, as recorders write most
// calls, followed by a little audio; start times, lengths and Caller IDs vary
// so that sorts and columns have work. Header only: each benchmark program is
// one source file.
#pragma once

#include "framework/UnixPath.h"

#include <fcntl.h>
#include <unistd.h>

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

class CBenchRecordings {
public:
    static constexpr size_t kHeaderSize = 1440;
    static constexpr size_t kFileSize = kHeaderSize + 160;

    CBenchRecordings() = default;
    CBenchRecordings(const CBenchRecordings&) = delete;
    CBenchRecordings& operator=(const CBenchRecordings&) = delete;
    // Static objects are destroyed while Wine ends the process, when Win32
    // file calls no longer work: keep an instance on the stack of main.
    ~CBenchRecordings() { Remove(); }

    // Makes count recordings in a new folder below the temporary folder, with
    // an empty sub-folder "scores\" for the score store. False when a file
    // could not be written.
    bool Make(const char* prefix, int count) {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        char name[MAX_PATH];
        wsprintfA(name, "%s%s-%lx-%lx\\", temp, prefix, GetCurrentProcessId(), GetTickCount());
        if (!CreateDirectoryA(name, nullptr))
            return false;
        m_folder = name;
        if (!CreateDirectoryA(ScoreFolder().c_str(), nullptr) ||
            !UnixPathFromWindows(m_folder.c_str(), m_unixFolder))
            return false;
        const int dir = open(m_unixFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0)
            return false;
        char record[kFileSize];
        bool made = true;
        for (int i = 0; i < count && made; ++i) {
            char file[64];
            std::snprintf(file, sizeof file, "%d-2020%04d-%06d.zel", 4700 + i % 50, i % 1231, i);
            Fill(record, i);
            const int fd = openat(dir, file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            made = fd >= 0 && write(fd, record, kFileSize) == static_cast<ssize_t>(kFileSize);
            if (fd >= 0)
                close(fd);
            m_paths.push_back(m_folder + file);
        }
        close(dir);
        return made;
    }

    // The folder's Windows and Unix paths with their closing separators.
    const std::string& Folder() const { return m_folder; }
    const std::string& UnixFolder() const { return m_unixFolder; }
    std::string ScoreFolder() const { return m_folder + "scores\\"; }
    // The recordings' Windows paths in the order they were made.
    const std::vector<std::string>& Paths() const { return m_paths; }

    void Remove() {
        if (m_unixFolder.empty())
            return;
        const std::string command = "rm -rf '" + m_unixFolder + "'";
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "bench: %s failed\n", command.c_str());
        m_unixFolder.clear();
    }

private:
    static void PutInt(char* record, size_t offset, int32_t value) {
        for (int i = 0; i < 4; ++i)
            record[offset + i] =
                static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    }

    static void Fill(char* record, int index) {
        // Unsigned, so the spreading products wrap instead of overflowing.
        const uint32_t n = static_cast<uint32_t>(index);
        memset(record, 0, kFileSize);
        PutInt(record, 0, 4);           // version
        PutInt(record, 4, kHeaderSize); // header length
        PutInt(record, 8, 7);           // GSM 06.10
        PutInt(record, 12, n % 17 == 0);
        std::snprintf(record + 16, 128, "+49 30 %07u", (n * 7919u) % 10000000u);
        std::snprintf(record + 144, 1024, "Call %u", n);
        PutInt(record, 1168, static_cast<int32_t>(1600000000u + (n * 104729u) % 31536000u));
        PutInt(record, 1172, static_cast<int32_t>((n * 31u) % 3600u));
        std::snprintf(record + 1180, 128, "%u", 4700u + n % 50u);
        PutInt(record, 1308, -1);
        std::snprintf(record + 1312, 120, "Unknown");
    }

    std::string m_folder;
    std::string m_unixFolder;
    std::vector<std::string> m_paths;
};
