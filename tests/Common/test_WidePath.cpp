// test_WidePath.cpp: paths for the wide file functions: conversions that say
// when the ANSI code page lacks a character, the long form of a path, and
// files opened by names the code page lacks and by paths past MAX_PATH.
#include "native/gtest.h"

#include "Common/WidePath.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

const std::u16string kGreek = u"\u03ba\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1.zel";

TEST(WidePath, ConversionsSayWhenTheCodePageLacksACharacter) {
    const struct {
        std::u16string wide;
        bool exact;
    } cases[] = {
        {u"plain.zel", true},   {u"caf\u00e9.zel", true}, {kGreek, false},
        {u"\u03a9", false}, // an omega has a Latin look-alike, which does not count
        {u"\U0001F600", false},
    };
    for (const auto& c : cases) {
        bool exact = !c.exact;
        const std::string ansi = BytesFromWide(c.wide, CP_ACP, &exact);
        EXPECT_EQ(c.exact, exact) << ansi;
        const std::string utf8 = BytesFromWide(c.wide, CP_UTF8, &exact);
        EXPECT_TRUE(exact) << utf8;
        EXPECT_EQ(c.wide, WideFromBytes(utf8, CP_UTF8)) << utf8;
        if (c.exact) {
            EXPECT_EQ(c.wide, WideFromBytes(ansi, CP_ACP)) << ansi;
        }
    }
}

TEST(WidePath, LongPathsTakeThePrefixShortOnesStayAsTheyAre) {
    const std::u16string shortPath = u"C:\\calls\\a.zel";
    EXPECT_EQ(shortPath, Win32WidePath(shortPath));
    const std::u16string relative = u"calls/a.zel";
    EXPECT_EQ(relative, Win32WidePath(relative));
    const std::u16string longPath = u"C:\\calls\\" + std::u16string(300, u'x') + u"/a.zel";
    EXPECT_EQ(u"\\\\?\\C:\\calls\\" + std::u16string(300, u'x') + u"\\a.zel",
              Win32WidePath(longPath));
    const std::u16string share = u"\\\\server\\share\\" + std::u16string(300, u'y');
    EXPECT_EQ(u"\\\\?\\UNC\\server\\share\\" + std::u16string(300, u'y'), Win32WidePath(share));
    const std::u16string prefixed = u"\\\\?\\C:\\" + std::u16string(300, u'z');
    EXPECT_EQ(prefixed, Win32WidePath(prefixed));
}

// A path spelled past MAX_PATH that resolves short takes its full form, not
// the spelling that ANSI functions refuse, and a long "\\.\" path the "\\?\"
// prefix of a drive's: "\\?\UNC\.\C:\..." named a share that no one has.
// A "\\?\" path stands as it is spelled.
TEST(WidePath, EverySpellingTakesTheFormWin32Reads) {
    const std::u16string longName(300, u'x'), detour = std::u16string(240, u'y') + u"\\..\\";
    const struct {
        const char* what;
        std::u16string path;
        std::u16string form;
    } cases[] = {
        {"short with dots", u"C:\\calls\\..\\a.zel", u"C:\\calls\\..\\a.zel"},
        {"spelled long, resolving short", u"C:\\calls\\" + detour + u"a.zel", u"C:\\calls\\a.zel"},
        {"a long device path", u"\\\\.\\C:\\" + longName, u"\\\\?\\C:\\" + longName},
        {"a long device path in slashes", u"//./C:/calls/" + longName,
         u"\\\\?\\C:\\calls\\" + longName},
        {"a long device path of a share", u"\\\\.\\UNC\\server\\share\\" + longName,
         u"\\\\?\\UNC\\server\\share\\" + longName},
        {"a long device path with dots", u"\\\\.\\C:\\calls\\..\\" + longName,
         u"\\\\?\\C:\\" + longName},
        {"prefixed, a name of dots", u"\\\\?\\C:\\calls\\...", u"\\\\?\\C:\\calls\\..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BytesFromWide(c.form, CP_UTF8), BytesFromWide(Win32WidePath(c.path), CP_UTF8));
    }
}

// Win32 reads a "\\?\" path as it stands and refuses a component that it
// resolves in any other path: it made the folders before such a component and
// then failed. Such a path has no form, and the reason is an invalid name.
TEST(WidePath, APrefixedPathWithAComponentWin32RefusesHasNoForm) {
    CTempFolder temp;
    const std::u16string folder = u"\\\\?\\" + WideFromBytes(temp.Path(), CP_ACP);
    const std::u16string spellings[] = {
        u"a\\..\\t.zel", u"a\\.\\t.zel", u"a\\\\t.zel", u"a/t.zel", u"..\\t.zel",
    };
    for (const std::u16string& spelling : spellings) {
        SCOPED_TRACE(BytesFromWide(spelling, CP_UTF8));
        DWORD error = 0;
        EXPECT_EQ(std::u16string(), Win32WidePath(folder + spelling, &error));
        EXPECT_EQ(DWORD(ERROR_INVALID_NAME), error);
        EXPECT_EQ(nullptr,
                  OpenWideFile(folder + spelling, CFile::modeCreate | CFile::modeWrite, &error));
        EXPECT_EQ(DWORD(ERROR_INVALID_NAME), error);
    }
    DWORD error = 0;
    EXPECT_EQ(std::u16string(), Win32WidePath(std::u16string(), &error));
    EXPECT_EQ(DWORD(ERROR_PATH_NOT_FOUND), error);
    EXPECT_EQ(folder + u"t.zel", Win32WidePath(folder + u"t.zel", &error));
    EXPECT_EQ(DWORD(ERROR_SUCCESS), error);
    EXPECT_EQ(std::vector<std::string>{}, FolderNames(temp.Path()));
}

// Past the longest path Win32 takes, Wine wrapped the length around and
// opened a path of the few characters left over: a file of a name of 32,766
// characters was made beside its folder, under its folder's name cut short.
// Such a path has no Win32 form, and opening it fails.
TEST(WidePath, PathsPastTheLongestWin32TakesHaveNoForm) {
    CTempFolder temp;
    const std::u16string folder = WideFromBytes(temp.File("target"), CP_ACP);
    const std::u16string prefix = u"\\\\?\\";
    const size_t room = kLongestWidePath - prefix.size() - folder.size() - 1;
    const std::u16string atLimit = folder + u"\\" + std::u16string(room, u'a');
    EXPECT_EQ(prefix + atLimit, Win32WidePath(atLimit));
    EXPECT_EQ(prefix + atLimit, Win32WidePath(prefix + atLimit));
    const struct {
        const char* what;
        std::u16string path;
    } cases[] = {
        {"one past the limit", atLimit + u"b"},
        {"prefixed, one past the limit", prefix + atLimit + u"b"},
        {"a name of 32,766 characters", folder + u"\\" + std::u16string(32766, u'c')},
        {"a share", u"\\\\server\\share\\" + std::u16string(32760, u's')},
        {"relative", std::u16string(40000, u'r')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(std::u16string(), Win32WidePath(c.path));
        DWORD error = 0;
        EXPECT_EQ(nullptr, OpenWideFile(c.path, CFile::modeCreate | CFile::modeWrite, &error));
        EXPECT_EQ(DWORD(ERROR_FILENAME_EXCED_RANGE), error);
    }
    EXPECT_EQ(std::vector<std::string>{}, FolderNames(temp.Path()));
}

// A file whose name the ANSI code page lacks, or whose path passes MAX_PATH,
// is created, written and read back through the CFile it gives; failures
// carry the system's error.
TEST(WidePath, FilesOpenByNamesInAnyScriptAndPathsPastMaxPath) {
    CTempFolder temp;
    const std::u16string folder = WideFromBytes(temp.Path(), CP_ACP);
    std::u16string deep = folder + std::u16string(200, u'd');
    ASSERT_TRUE(CreateDirectoryW(WidePtr(Win32WidePath(deep)), nullptr));
    deep += u"\\" + std::u16string(100, u'e') + u".zel";
    for (const std::u16string& path : {folder + kGreek, folder + u"plain.zel", deep}) {
        SCOPED_TRACE(BytesFromWide(path, CP_UTF8));
        DWORD error = 0;
        std::unique_ptr<CFile> file = OpenWideFile(
            path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite, &error);
        ASSERT_NE(nullptr, file) << error;
        file->Write("recording", 9);
        file->Close();
        file = OpenWideFile(path, CFile::modeRead | CFile::shareDenyWrite, &error);
        ASSERT_NE(nullptr, file) << error;
        char bytes[16] = {};
        EXPECT_EQ(9u, file->Read(bytes, sizeof bytes));
        EXPECT_STREQ("recording", bytes);
        file.reset();
        EXPECT_TRUE(DeleteFileW(WidePtr(Win32WidePath(path))));
    }
    DWORD error = 0;
    EXPECT_EQ(nullptr, OpenWideFile(folder + kGreek, CFile::modeRead, &error));
    EXPECT_EQ(DWORD(ERROR_FILE_NOT_FOUND), error);
}

// A path spelled past MAX_PATH that resolves short was opened as spelled,
// which CFile refuses (error 206); a long "\\.\" path was opened as a share's
// (error 3). Both are written and read back, in the files Win32 reads them as.
TEST(WidePath, FilesOpenByPathsSpelledLongOrAsDevices) {
    CTempFolder temp;
    const std::u16string folder = WideFromBytes(temp.Path(), CP_ACP);
    const std::u16string longName(240, u'd');
    ASSERT_TRUE(CreateDirectoryW(WidePtr(Win32WidePath(folder + longName)), nullptr));
    const struct {
        const char* what;
        std::u16string path;
        std::string file; // below the folder
    } cases[] = {
        {"spelled long, resolving short", folder + longName + u"\\..\\short.zel", "short.zel"},
        {"a long device path", u"\\\\.\\" + folder + longName + u"\\device.zel",
         BytesFromWide(longName, CP_ACP) + "\\device.zel"},
        {"a short device path", u"\\\\.\\" + folder + u"near.zel", "near.zel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DWORD error = 0;
        std::unique_ptr<CFile> file = OpenWideFile(
            c.path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite, &error);
        if (!file) {
            ADD_FAILURE() << "not made, error " << error;
            continue;
        }
        file->Write(c.what, UINT(strlen(c.what)));
        file->Close();
        file = OpenWideFile(c.path, CFile::modeRead | CFile::shareDenyWrite, &error);
        if (!file) {
            ADD_FAILURE() << "not opened, error " << error;
            continue;
        }
        char bytes[64] = {};
        EXPECT_EQ(strlen(c.what), file->Read(bytes, sizeof bytes));
        EXPECT_STREQ(c.what, bytes);
        file.reset();
        const std::u16string written = folder + WideFromBytes(c.file, CP_ACP);
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(WidePtr(Win32WidePath(written))));
    }
    EXPECT_EQ((std::vector<std::string>{BytesFromWide(longName, CP_ACP), "near.zel", "short.zel"}),
              FolderNames(temp.Path()));
}

} // namespace
