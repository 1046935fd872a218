// Tests of the mark by which a folder archive is known on the disk without the
// archive log: the copies it names read back as they were written, each once
// however often a run adds it, names the markup would misread among them; and
// what marks a folder: a mark that does not read still does, a folder of the
// mark's name does not.
#include "native/gtest.h"

#include "ArchiveFolderMark.h"
#include "ArchiveLogger.h"

#include "Common/WidePath.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

SMarkedCopy Copy(const std::string& path, LONG callId, ULONGLONG size, ULONGLONG written) {
    SMarkedCopy copy;
    copy.path = path;
    copy.callId = callId;
    copy.state.known = true;
    copy.state.size = size;
    copy.state.writeTime.dwLowDateTime = static_cast<DWORD>(written);
    copy.state.writeTime.dwHighDateTime = static_cast<DWORD>(written >> 32);
    return copy;
}

std::u16string Wide(const std::string& path) {
    return WideFromBytes(path, CP_ACP);
}

// A run adds its copies to the mark: every copy reads back with its call and
// its state, by its file name folded to upper case; one that a later run into
// the folder confirms again is named once.
TEST(ArchiveFolderMark, NamesEachCopyOnceWithItsCallAndState) {
    CTempFolder folder;
    const SMarkedCopy first = Copy("A & <B>.zel", 1700000001, 4096, 0x01D9000011112222ULL);
    const SMarkedCopy second = Copy("AGENT1\\agent1-0002 (2).zel", 1700000002, 5000000000ULL, 7);
    const SMarkedCopy third = Copy("Jan 2024\\c.zel", -5, 0, 0);
    ASSERT_TRUE(MarkArchiveFolder(folder.Path().c_str(), {first, second}));
    const std::string path = folder.Path();
    ASSERT_TRUE(MarkArchiveFolder(path.substr(0, path.size() - 1).c_str(), {second, third}));

    std::vector<SLoggedCopy> copies;
    ASSERT_TRUE(ReadArchiveFolderMark(Wide(path.substr(0, path.size() - 1)), copies));
    ASSERT_EQ(3u, copies.size());
    const struct {
        const char* name;
        const SMarkedCopy& copy;
    } expected[] = {{"A & <B>.ZEL", first}, {"AGENT1-0002 (2).ZEL", second}, {"C.ZEL", third}};
    for (size_t i = 0; i < copies.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(expected[i].name, copies[i].name);
        EXPECT_EQ(expected[i].copy.callId, copies[i].callId);
        EXPECT_TRUE(copies[i].state.known);
        EXPECT_EQ(expected[i].copy.state.size, copies[i].state.size);
        EXPECT_EQ(0,
                  CompareFileTime(&expected[i].copy.state.writeTime, &copies[i].state.writeTime));
    }
}

// What stands at the mark's name in a folder, and whether the folder is
// marked then.
enum class EAtMark { kNothing, kFolder, kFile };

struct SMarkCase {
    const char* name;
    EAtMark at;
    const char* bytes; // of a file there
    bool marked;
};

const SMarkCase kMarkCases[] = {
    {"NoMark", EAtMark::kNothing, "", false},
    {"AFolderOfItsName", EAtMark::kFolder, "", false},
    {"AnEmptyFile", EAtMark::kFile, "", true},
    {"AFileThatDoesNotParse", EAtMark::kFile, "<ArchiveFolder><copy size=", true},
    {"AnotherDocument", EAtMark::kFile, "<html><body>archive</body></html>", true},
};

class WhatMarksAFolder : public ::testing::TestWithParam<SMarkCase> {};

// A mark that does not read still marks its folder, with no copy known, so
// that no run takes what the folder holds for recordings of its own; a folder
// of the mark's name is no mark.
TEST_P(WhatMarksAFolder, AsTheMarksNameHolds) {
    const SMarkCase& c = GetParam();
    CTempFolder folder;
    const std::string mark = folder.File(kArchiveFolderMarkName);
    if (c.at == EAtMark::kFolder) {
        ASSERT_TRUE(CreateDirectoryA(mark.c_str(), nullptr));
    } else if (c.at == EAtMark::kFile) {
        ASSERT_TRUE(WriteWholeFile(mark, c.bytes));
    }
    std::vector<SLoggedCopy> copies(1);
    const std::string path = folder.Path();
    EXPECT_EQ(c.marked, ReadArchiveFolderMark(Wide(path.substr(0, path.size() - 1)), copies));
    EXPECT_TRUE(copies.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, WhatMarksAFolder, ::testing::ValuesIn(kMarkCases),
                         [](const ::testing::TestParamInfo<SMarkCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
