// BenchFolder.h: the scratch folder of a benchmark that writes large files, and
// how many bytes of sources it may write there.
#pragma once

#include <windows.h>

#include <string>

// Makes "<temp>zmbench-<tag>-<process>-<ticks>\" and gives its path (with the
// trailing backslash); false when it cannot be made.
bool MakeBenchFolder(const char* tag, std::string* folder);

// The bytes of sources to write: wanted, or the megabytes (10^6 bytes) that the
// environment variable names when it is set, and never more than a share of the
// folder's free space: the sources and what is made of them must fit 'copies'
// times over. Prints the choice under the benchmark's name.
ULONGLONG BenchSourceBytes(const char* bench, const std::string& folder, ULONGLONG wanted,
                           const char* environmentVariable, int copies);
