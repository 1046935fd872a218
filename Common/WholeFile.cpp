// WholeFile.cpp: ReplaceWholeFile.
#include "WholeFile.h"

#include "TraceLog.h"

#include <algorithm>
#include <cstring>

namespace {

// The folder part of the path, with its separator; "." when it has none.
std::string FolderOf(const char* path) {
    const char* slash = strrchr(path, '\\');
    const char* other = strrchr(path, '/');
    // Whichever separator comes last wins, so "C:\a/b.txt" gives "C:\a/".
    if (!slash || (other && other > slash))
        slash = other;
    // "C:\data\x.db" gives "C:\data\"; a bare "x.db" gives ".".
    return slash ? std::string(path, slash - path + 1) : std::string(".");
}

// False with the system's error; ERROR_DISK_FULL for a write that wrote nothing.
bool WriteAll(HANDLE file, const std::string& content) {
    size_t done = 0;
    while (done < content.size()) {
        // Writes at most 1 MiB at a time, so each count fits WriteFile's DWORD.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(content.size() - done, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(file, content.data() + done, chunk, &written, nullptr))
            return false;
        // A successful write of zero bytes would otherwise repeat forever.
        if (written == 0) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        done += written;
    }
    // Flushing before the rename puts the content on disk before the name points at it.
    return FlushFileBuffers(file) != FALSE;
}

} // namespace

bool ReplaceWholeFile(const char* path, const std::string& content, DWORD* error) {
    if (error)
        *error = 0;
    if (!path || !*path)
        return false;
    const DWORD attributes = GetFileAttributesA(path);
    // A missing file or a folder passes on; only a read-only file stops the save.
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        (attributes & FILE_ATTRIBUTE_READONLY)) {
        KWTRACE_ERROR(("%s is read-only; it is not replaced.", path));
        return false;
    }
    // A name of its own for every save: two programs saving one file at once
    // never write into each other's temporary file.
    char temporary[MAX_PATH];
    // GetTempFileNameA creates the empty file under a unique name, in the target's folder, so the
    // rename later stays on one volume.
    if (!GetTempFileNameA(FolderOf(path).c_str(), "zms", 0, temporary)) {
        const DWORD failure = GetLastError();
        KWTRACE_ERROR(("Cannot make a temporary file beside %s, error %lu", path,
                       static_cast<unsigned long>(failure)));
        if (error)
            *error = failure;
        return false;
    }
    HANDLE file = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    bool written = file != INVALID_HANDLE_VALUE && WriteAll(file, content);
    // Taken before CloseHandle can change it; it holds the open's or the write's failure.
    DWORD failure = GetLastError();
    // A failed close counts only after a good write, so the earlier failure's code is kept.
    if (file != INVALID_HANDLE_VALUE && !CloseHandle(file) && written) {
        failure = GetLastError();
        written = false;
    }
    if (written &&
        !MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        failure = GetLastError();
        written = false;
    }
    if (!written) {
        KWTRACE_ERROR(("Cannot write %s, error %lu", path, static_cast<unsigned long>(failure)));
        // The temporary file exists from GetTempFileNameA on, even when the open failed, so it is
        // removed on every failure.
        DeleteFileA(temporary);
        if (error)
            *error = failure;
    }
    return written;
}
