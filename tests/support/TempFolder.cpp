/*
 * Gives each test a folder of its own under the system's temporary path, whose path ends with a
 * backslash and which is removed with all it holds when the CTempFolder goes, along with helpers
 * that read, write, test for and list files by Windows path.
 */
#include "TempFolder.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

CTempFolder::CTempFolder() {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    // Process id and a counter keep parallel test programs apart. No "-2" may
    // appear: a recording's name takes its User ID from before that marker, and
    // one in the folder would leave the User ID empty.
    static LONG counter = 0;
    // Tries names until one can be made: the counter changes on every try, so a name already taken
    // is passed over.
    for (;;) {
        char name[MAX_PATH];
        wsprintfA(name, "%szmtest-p%lx_%ld_%lx", base, GetCurrentProcessId(),
                  InterlockedIncrement(&counter), GetTickCount());
        if (CreateDirectoryA(name, nullptr)) {
            m_path = std::string(name) + "\\";
            return;
        }
    }
}

CTempFolder::~CTempFolder() {
    RemoveFolderTree(m_path);
}

// Reads to the end in 4 KB pieces while others may still read and write; a missing or unopenable
// file reads as empty, like an empty one.
std::string ReadWholeFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::string();
    std::string content;
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0)
        content.append(chunk, read);
    CloseHandle(file);
    return content;
}

// Creates or truncates the file; success needs every byte written.
bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

// A folder counts too.
bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Depth first: read-only attributes are cleared so the files delete, and failures are ignored, so
// a file still open may stay behind with its folder.
void RemoveFolderTree(const std::string& folder) {
    std::string base = folder;
    if (!base.empty() && base.back() != '\\')
        base += '\\';
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((base + "*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name == "." || name == "..")
                continue;
            std::string path = base + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveFolderTree(path);
            else {
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    RemoveDirectoryA(base.c_str());
}

// folder must end with a backslash, as "*" is appended directly; the names, without . and .., are
// sorted so tests compare them as a list.
std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (strcmp(found.cFileName, ".") && strcmp(found.cFileName, ".."))
            names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}
