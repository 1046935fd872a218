// ScratchFile.h: CScratchFile, a file that an export writes and reads back on
// its way (a chart's image on its way into a PDF or RTF document). It has a
// name of its own, so that it never replaces a file of the user's or of an
// export running beside it, and it is deleted when the object goes, whether
// the export ended well, failed or was broken off by an exception.
#pragma once

#include <string>

// The temporary folder with its trailing backslash, however long its path;
// empty when there is none.
std::string TemporaryFolder();

class CScratchFile {
public:
    // Creates the empty file in the folder, or in the temporary folder when
    // the folder is empty; GetPath is empty when no file could be made.
    explicit CScratchFile(const std::string& folder = std::string());
    ~CScratchFile();
    CScratchFile(const CScratchFile&) = delete;
    CScratchFile& operator=(const CScratchFile&) = delete;

    const std::string& GetPath() const { return m_path; }

private:
    std::string m_path;
};
