// BenchFolder.cpp: a benchmark's scratch folder and the size of its sources.
#include "BenchFolder.h"

#include <cstdio>
#include <cstdlib>

bool MakeBenchFolder(const char* tag, std::string* folder) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    char name[MAX_PATH];
    // The process id and tick count keep concurrent or repeated runs of one benchmark from
    // choosing the same folder; GetTempPathA's result ends with a backslash, so the name does too.
    wsprintfA(name, "%szmbench-%s-%lx-%lx\\", temp, tag, GetCurrentProcessId(), GetTickCount());
    *folder = name;
    return CreateDirectoryA(folder->c_str(), nullptr) != FALSE;
}

ULONGLONG BenchSourceBytes(const char* bench, const std::string& folder, ULONGLONG wanted,
                           const char* environmentVariable, int copies) {
    // When the variable is set it replaces wanted; for example 500 gives 500,000,000 bytes.
    if (const char* mb = std::getenv(environmentVariable))
        wanted = ULONGLONG(std::atoll(mb)) * 1000 * 1000;
    ULARGE_INTEGER freeBytes;
    // This only lowers wanted, and only when the free space is known: with 10 GB free and copies
    // 4, wanted becomes at most 2.5 GB.
    if (GetDiskFreeSpaceExA(folder.c_str(), &freeBytes, nullptr, nullptr) &&
        freeBytes.QuadPart / copies < wanted)
        wanted = freeBytes.QuadPart / copies;
    std::printf("%s: %llu MB of recordings in %s\n", bench, (unsigned long long)(wanted / 1000000),
                folder.c_str());
    return wanted;
}
