// Tests of OwnerOnlyFile.h: the file is its owner's alone while it is still
// being written, also where an older file stood that others could read; on
// Windows, the access list that makes it so.
#include "native/gtest.h"

#include "Common/OwnerOnlyFile.h"
#include "tests/support/OwnerOnlyCheck.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#ifdef __WINE__
#include "framework/UnixPath.h"

#include <sys/stat.h>
#endif

#include <string>

namespace {

// Leaves a file that others may read where the owner-only file will go.
void MakeOlderFileOpenToAll(const std::string& path) {
    ASSERT_TRUE(WriteWholeFile(path, "an older text that others could read"));
#ifdef __WINE__
    std::string unixPath;
    ASSERT_TRUE(UnixPathFromWindows(path.c_str(), unixPath));
    ASSERT_EQ(0, chmod(unixPath.c_str(), 0644));
#endif
    ASSERT_FALSE(OnlyTheOwnerMayOpen(path));
}

} // namespace

TEST(OwnerOnlyFile, IsTheOwnersAloneFromItsCreation) {
    if (!FileAccessIsKept())
        GTEST_SKIP() << "this system keeps no access list of a file (Wine)";
    for (const bool olderFile : {false, true}) {
        SCOPED_TRACE(olderFile ? "in place of an older file" : "a new name");
        CTempFolder folder;
        const std::string path = folder.File("ERRORLOG.TXT");
        if (olderFile)
            MakeOlderFileOpenToAll(path);
        HANDLE file = CreateOwnerOnlyFile(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        EXPECT_TRUE(OnlyTheOwnerMayOpen(path));
        const char text[] = "report";
        DWORD written = 0;
        EXPECT_TRUE(WriteFile(file, text, sizeof text - 1, &written, nullptr));
        CloseHandle(file);
        EXPECT_EQ(ReadWholeFile(path), "report");
        EXPECT_TRUE(OnlyTheOwnerMayOpen(path));
    }
}

TEST(OwnerOnlyFile, FailsInAMissingFolder) {
    CTempFolder folder;
    const std::string path = folder.File("missing\\ERRORLOG.TXT");
    EXPECT_EQ(CreateOwnerOnlyFile(path.c_str(), FILE_ATTRIBUTE_NORMAL), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(FileExists(path));
}

#ifndef __WINE__
// What CreateFile is given, and what the file is born with where the system
// keeps it.
TEST(OwnerOnlySecurity, GrantsTheCurrentUserAloneFullAccess) {
    COwnerOnlySecurity security;
    SECURITY_ATTRIBUTES* attributes = security.Attributes();
    ASSERT_NE(attributes, nullptr);
    EXPECT_EQ(attributes->nLength, sizeof(SECURITY_ATTRIBUTES));
    EXPECT_FALSE(attributes->bInheritHandle);
    EXPECT_TRUE(OnlyTheOwnerMayOpen(attributes->lpSecurityDescriptor));
}
#endif
