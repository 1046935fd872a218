// Tests of the identity of files and folders: every spelling of a path, a
// hard link and a link to a folder name the same file; another file, even
// with the same bytes, or one on another file system, is another.
#include "native/gtest.h"

#include "framework/File.h"

#include "tests/support/HostTools.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

SFileIdentity IdentityOf(const std::string& path) {
    SFileIdentity identity;
    EXPECT_TRUE(IdentityOfPath(path.c_str(), &identity)) << path;
    return identity;
}

TEST(FileIdentity, EverySpellingOfAPathNamesOneFile) {
    CTempFolder temp;
    const std::string folder = temp.File("Calls");
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    const std::string file = folder + "\\agent-1.zel";
    ASSERT_TRUE(WriteWholeFile(file, "a recording"));
    ASSERT_TRUE(WriteWholeFile(folder + "\\agent-2.zel", "a recording"));

    const SFileIdentity identity = IdentityOf(file);
    for (const std::string& spelling :
         {folder + "\\AGENT-1.ZEL", folder + "\\.\\agent-1.zel",
          folder + "\\..\\Calls\\agent-1.zel", temp.File("calls/agent-1.zel")}) {
        EXPECT_EQ(identity, IdentityOf(spelling)) << spelling;
    }
    EXPECT_NE(identity, IdentityOf(folder + "\\agent-2.zel")) << "the same bytes, another file";
    EXPECT_EQ(IdentityOf(folder), IdentityOf(folder + "\\"));
    EXPECT_NE(IdentityOf(folder), IdentityOf(temp.Path()));

    // A hard link is the file itself, and so is a file held open exclusively.
    const std::string link = temp.File("link.zel");
    ASSERT_TRUE(::CreateHardLinkA(link.c_str(), file.c_str(), nullptr));
    EXPECT_EQ(identity, IdentityOf(link));
    HANDLE held = ::CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_EQ(identity, IdentityOf(file));
    ::CloseHandle(held);

    SFileIdentity none;
    EXPECT_FALSE(IdentityOfPath(temp.File("missing.zel").c_str(), &none));
    EXPECT_FALSE(IdentityOfPath("", &none));
    const std::u16string wide = u"";
    EXPECT_FALSE(IdentityOfPath(reinterpret_cast<LPCWSTR>(wide.c_str()), &none));
}

// A folder reached through a link made after it (as a user links a folder on
// the host) is that folder.
TEST(FileIdentity, ALinkedFolderIsTheFolder) {
    CTempFolder temp;
    const std::string folder = temp.File("Calls");
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    const HostTools::CHostLink linked(folder, temp.File("Linked"));
    ASSERT_TRUE(linked.Made()) << linked.Output();
    EXPECT_EQ(IdentityOf(folder), IdentityOf(temp.File("Linked")));
    EXPECT_EQ(IdentityOf(folder + "\\"), IdentityOf(temp.File("Linked\\")));
}

// Two file systems of their own: their roots have one index (tmpfs gives its
// root inode 1), and Wine gives both one volume serial (0).
TEST(FileIdentity, TheSameIndexOnAnotherFileSystemIsAnotherFolder) {
#ifdef __WINE__
    CTempFolder temp;
    const std::string first = temp.File("first");
    const std::string second = temp.File("second");
    std::vector<std::string> mounted;
    for (const std::string& folder : {first, second}) {
        ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
        const HostTools::SToolRun mount =
            HostTools::RunHost("mount -t tmpfs -o size=1m tmpfs " + HostTools::HostQuoted(folder));
        if (mount.ok)
            mounted.push_back(folder);
    }
    SFileIdentity a, b;
    const bool known = mounted.size() == 2 && IdentityOfPath(first.c_str(), &a) &&
                       IdentityOfPath(second.c_str(), &b);
    for (const std::string& folder : mounted)
        HostTools::RunHost("umount " + HostTools::HostQuoted(folder));
    if (mounted.size() < 2)
        GTEST_SKIP() << "a tmpfs of its own cannot be mounted here";
    ASSERT_TRUE(known);
    EXPECT_NE(a, b);
#else
    GTEST_SKIP() << "the Windows program asks Win32, whose volume serials under Wine tell no "
                    "tmpfs from another; on Windows each volume has its own";
#endif
}

} // namespace
