/*
 * Answers by trying: opens the existing file for writing, sharing read and write, and closes it at
 * once; failing to open means no.
 */
#include "ReadOnlyFile.h"

#include <windows.h>

bool ReadOnlyFileOpensForWriting(const std::string& path) {
    HANDLE probe = ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(probe);
    return true;
}
