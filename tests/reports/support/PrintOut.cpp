// PrintOut.cpp: the printer's folder and the jobs found in it.
#include "PrintOut.h"

#include "ReportReaders.h"

#include "framework/UnixPath.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <algorithm>

namespace PrintOut {

// `ZM_PRINT_OUT` holds a Unix path; 0 from `GetEnvironmentVariableA` means the variable is unset.
std::string Folder() {
    char unixPath[MAX_PATH] = "";
    if (::GetEnvironmentVariableA("ZM_PRINT_OUT", unixPath, sizeof unixPath) == 0)
        return std::string();
    std::string folder;
    return WindowsPathFromUnix(unixPath, folder) ? folder + "\\" : std::string();
}

// Names must end in lower-case ".pdf" and be longer than the extension, so a bare ".pdf" is left
// out.
std::set<std::string> PdfFiles(const std::string& folder) {
    std::set<std::string> files;
    for (const std::string& name : FolderNames(folder))
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pdf") == 0)
            files.insert(name);
    return files;
}

std::vector<std::string> WaitForNewPdfs(const std::string& folder,
                                        const std::set<std::string>& before, size_t expected) {
    std::vector<std::string> fresh;
    // Polls 600 times at 100 ms, about a minute, until at least `expected` new files are there and
    // pdfinfo counts pages in each. With `expected` 0 and no new files, `all_of` is true at once.
    for (int i = 0; i < 600; ++i) {
        fresh.clear();
        for (const std::string& name : PdfFiles(folder))
            if (before.count(name) == 0)
                fresh.push_back(folder + name);
        const bool whole = std::all_of(fresh.begin(), fresh.end(), [](const std::string& pdf) {
            return ReportReaders::PdfPageCount(pdf) > 0;
        });
        if (fresh.size() >= expected && whole)
            break;
        ::Sleep(100);
    }
    // A job the test did not expect would show up a little later.
    ::Sleep(1500);
    // The list is taken again after the pause, so it can hold more than `expected` files; these
    // are not checked for pages again.
    fresh.clear();
    for (const std::string& name : PdfFiles(folder))
        if (before.count(name) == 0)
            fresh.push_back(folder + name);
    return fresh;
}

} // namespace PrintOut
