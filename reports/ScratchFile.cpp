// ScratchFile.cpp: the scratch file's name and removal.
#include "ScratchFile.h"

#include <windows.h>

#include <vector>

std::string TemporaryFolder() {
    std::vector<char> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD length = ::GetTempPathA(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0)
            return std::string();
        if (length < buffer.size())
            return std::string(buffer.data(), length);
        buffer.resize(length + 1);
    }
}

CScratchFile::CScratchFile(const std::string& folder) {
    const std::string where = folder.empty() ? TemporaryFolder() : folder;
    // The name is the folder, a backslash, "zmc", four hexadecimal digits
    // and ".tmp", and must fit in MAX_PATH characters.
    char path[MAX_PATH + 16] = "";
    if (!where.empty() && where.size() + 13 < MAX_PATH &&
        ::GetTempFileNameA(where.c_str(), "zmc", 0, path) != 0)
        m_path = path;
}

CScratchFile::~CScratchFile() {
    if (!m_path.empty())
        ::DeleteFileA(m_path.c_str());
}
