// ListFileSizes.h: CListFileSizes, the sizes of a recording list's files as one
// report build sees them. The summary, the calls table, the statistics and the
// agent summary all show sizes; each file is looked up once a build, relative
// to a descriptor held for its folder, so a list of 100,000 calls costs 100,000
// quick lookups and not several full-path ones each.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

class CHeldFolders;

class CListFileSizes {
public:
    CListFileSizes();
    ~CListFileSizes();
    CListFileSizes(const CListFileSizes&) = delete;
    CListFileSizes& operator=(const CListFileSizes&) = delete;

    // The file's length / 1024 rounded down; 0 when it cannot be read (missing,
    // a folder). With folders, a plain name is looked up in its held folder.
    static double KilobytesOf(const char* path, CHeldFolders* folders = nullptr);

    // KilobytesOf the file of the list's call at the index, whose path is
    // given: looked up at the first ask for the index, remembered after.
    double Kilobytes(int index, const char* path);
    // Forgets the sizes and lets the folders go: the next build looks again.
    void Clear();

private:
    std::vector<double> m_kilobytes; // by list index; negative: not looked up yet
    std::unique_ptr<CHeldFolders> m_folders;
};
