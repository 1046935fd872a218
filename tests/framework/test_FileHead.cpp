// Tests of CFileHead and CHeldFolders (File.h): the head reads of a search and
// of a recording list, with the sharing of a CFile reader that denies writers,
// and the folders they hold.
#include "native/gtest.h"

#include "framework/File.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

const UINT kRead = CFile::modeRead;
const UINT kWrite = CFile::modeWrite;

struct HeadRead {
    FileHeadRead result;
    std::string bytes;
    ULONGLONG length;
};

HeadRead ReadHead(const std::string& path, UINT size, CHeldFolders* folders = nullptr) {
    std::vector<char> buffer(size + 1, '\0');
    UINT got = 0;
    CFileHead head;
    const FileHeadRead result = head.Read(path.c_str(), buffer.data(), size, &got, folders);
    return {result, std::string(buffer.data(), got), head.GetLength()};
}

} // namespace

// What was read and the length, for files shorter than, as long as and longer
// than the head asked for, with and without their folder held.
TEST(FileHead, ReadsTheHeadAndTellsTheLength) {
    struct Case {
        std::string content;
        UINT size;
        std::string head;
    } cases[] = {
        {"", 8, ""},
        {"short", 8, "short"},
        {"exactly8", 8, "exactly8"},
        {"a header and its audio", 8, "a header"},
    };
    CTempFolder folder;
    CHeldFolders held;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const std::string path = folder.File("call.zel");
        ASSERT_TRUE(WriteWholeFile(path, c.content));
        for (CHeldFolders* folders : {static_cast<CHeldFolders*>(nullptr), &held}) {
            const HeadRead read = ReadHead(path, c.size, folders);
            EXPECT_EQ(read.result, FileHeadRead::kRead);
            EXPECT_EQ(read.bytes, c.head);
            EXPECT_EQ(read.length, c.content.size());
        }
    }
}

// A head read is refused, as a CFile reader that denies writers would be,
// while another open holds the file for writing or denies reading; readers
// that let it read do not stop it.
TEST(FileHead, IsRefusedWhereACFileReaderWouldBe) {
    struct Case {
        const char* holder;
        UINT flags;
        bool reads;
    } cases[] = {
        {"writer", kWrite | CFile::shareDenyNone, false},
        {"exclusive reader", kRead | CFile::shareExclusive, false},
        {"reader denying reads", kRead | CFile::shareDenyRead, false},
        {"reader denying writes", kRead | CFile::shareDenyWrite, true},
        {"reader denying nothing", kRead | CFile::shareDenyNone, true},
    };
    CTempFolder folder;
    const std::string path = folder.File("held.zel");
    ASSERT_TRUE(WriteWholeFile(path, "header"));
    CHeldFolders held;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        CFile holder;
        ASSERT_TRUE(holder.Open(path.c_str(), c.flags));
        for (CHeldFolders* folders : {static_cast<CHeldFolders*>(nullptr), &held}) {
            const HeadRead read = ReadHead(path, 6, folders);
            EXPECT_EQ(read.result, c.reads ? FileHeadRead::kRead : FileHeadRead::kNotOpened);
            EXPECT_EQ(read.bytes, c.reads ? "header" : "");
        }
        holder.Close();
        EXPECT_EQ(ReadHead(path, 6, &held).result, FileHeadRead::kRead);
    }
}

// A folder, a missing file and an overlong path do not open; a name written in
// another case than on disk still reads, as Wine finds it.
TEST(FileHead, OpensWhatCFileOpens) {
    CTempFolder folder;
    ASSERT_TRUE(CreateDirectoryA(folder.File("Sub").c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(folder.File("Calls.ZEL"), "data"));
    CHeldFolders held;
    for (CHeldFolders* folders : {static_cast<CHeldFolders*>(nullptr), &held}) {
        EXPECT_EQ(ReadHead(folder.File("Sub"), 4, folders).result, FileHeadRead::kNotOpened);
        EXPECT_EQ(ReadHead(folder.File("missing.zel"), 4, folders).result,
                  FileHeadRead::kNotOpened);
        EXPECT_EQ(ReadHead(folder.File(std::string(MAX_PATH, 'x')), 4, folders).result,
                  FileHeadRead::kNotOpened);
        const HeadRead read = ReadHead(folder.File("calls.zel"), 4, folders);
        EXPECT_EQ(read.result, FileHeadRead::kRead);
        EXPECT_EQ(read.bytes, "data");
    }
}

// The files of more folders than are held still read.
TEST(HeldFolders, FilesOfFoldersBeyondTheHeldOnesRead) {
    CTempFolder root;
    CHeldFolders held;
    for (size_t i = 0; i < CHeldFolders::kMostHeld + 3; ++i) {
        const std::string folder = root.File("day" + std::to_string(i));
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        ASSERT_TRUE(WriteWholeFile(folder + "\\a.zel", std::to_string(i)));
    }
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < CHeldFolders::kMostHeld + 3; ++i) {
            const HeadRead read =
                ReadHead(root.File("day" + std::to_string(i) + "\\a.zel"), 8, &held);
            EXPECT_EQ(read.result, FileHeadRead::kRead) << i;
            EXPECT_EQ(read.bytes, std::to_string(i));
        }
}

// A held folder is the one read until the run ends, even after a rename gave
// its name to another folder; without the run, the name counts.
TEST(HeldFolders, KeepReadingTheFolderTheyHoldThroughARename) {
#ifndef __WINE__
    GTEST_SKIP() << "the Windows build holds no folders: every read opens its file by its path";
#endif
    CTempFolder root;
    ASSERT_TRUE(CreateDirectoryA(root.File("Calls").c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(root.File("Calls\\a.zel"), "old"));
    CHeldFolders held;
    EXPECT_EQ(ReadHead(root.File("Calls\\a.zel"), 3, &held).bytes, "old");
    ASSERT_TRUE(MoveFileA(root.File("Calls").c_str(), root.File("Archived").c_str()));
    ASSERT_TRUE(CreateDirectoryA(root.File("Calls").c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(root.File("Calls\\a.zel"), "new"));
    EXPECT_EQ(ReadHead(root.File("Calls\\a.zel"), 3, &held).bytes, "old");
    EXPECT_EQ(ReadHead(root.File("Calls\\a.zel"), 3).bytes, "new");
    CHeldFolders later;
    EXPECT_EQ(ReadHead(root.File("Calls\\a.zel"), 3, &later).bytes, "new");
}

// A length looked up in a held folder is the length looked up by the path:
// for files of any length, a folder, a missing name, a name written in another
// case than on disk, and a path with no folder.
TEST(HeldFolders, LengthsAreThoseOfThePaths) {
    CTempFolder folder;
    ASSERT_TRUE(WriteWholeFile(folder.File("empty.zel"), ""));
    ASSERT_TRUE(WriteWholeFile(folder.File("short.zel"), "12345"));
    ASSERT_TRUE(WriteWholeFile(folder.File("Upper.ZEL"), std::string(70000, 'a')));
    ASSERT_TRUE(CreateDirectoryA(folder.File("Sub").c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(folder.File("Sub\\inner.zel"), "abc"));
    const struct {
        std::string path;
        bool found;
        ULONGLONG length;
    } cases[] = {
        {folder.File("empty.zel"), true, 0},
        {folder.File("short.zel"), true, 5},
        {folder.File("upper.zel"), true, 70000},
        {folder.File("Sub\\inner.zel"), true, 3},
        {folder.File("Sub"), false, 0},
        {folder.File("missing.zel"), false, 0},
        {"loose.zel", false, 0},
    };
    CHeldFolders held;
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& c : cases) {
            SCOPED_TRACE(c.path);
            ULONGLONG plain = 1, inHeld = 1;
            EXPECT_EQ(LengthOfFile(c.path.c_str(), &plain), c.found);
            EXPECT_EQ(LengthOfFile(c.path.c_str(), &inHeld, held), c.found);
            EXPECT_EQ(plain, c.length);
            EXPECT_EQ(inHeld, c.length);
        }
}
