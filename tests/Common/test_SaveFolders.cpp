// Tests of the folders the save dialogs start in: the one kept for the kind
// while it is still a folder, else Documents; what is kept of a chosen folder
// or file.
#include "native/gtest.h"

#include "Common/SaveFolders.h"
#include "Common/Settings.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <shlobj.h>

#include <string>

namespace {

// Each test starts with no folder kept and leaves none behind.
class SaveFoldersTest : public ::testing::Test {
protected:
    SaveFoldersTest() { CSettings::DeleteInstance(); }
    ~SaveFoldersTest() override { CSettings::DeleteInstance(); }

    static std::string Kept(ESaveKind kind) {
        return static_cast<const char*>(CSettings::GetInstance()->GetSaveFolder(kind));
    }
};

TEST_F(SaveFoldersTest, AKindStartsInItsFolderWhileItIsOneElseInDocuments) {
    char documents[MAX_PATH] = {};
    ASSERT_EQ(S_OK,
              SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents));
    CTempFolder temp;
    const std::string folder = temp.File("reports");
    const std::string gone = temp.File("gone");
    const std::string file = temp.File("report.pdf");
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(file, "%PDF"));
    const struct {
        const char* what;
        std::string kept;
        std::string startsIn;
    } cases[] = {
        {"none kept", "", documents},
        {"a folder", folder, folder},
        {"a folder that has gone", gone, documents},
        {"a file where the folder was", file, documents},
    };
    for (const auto& c : cases) {
        CSettings::GetInstance()->SetSaveFolder(SAVE_KIND_REPORT, c.kept.c_str());
        EXPECT_STREQ(c.startsIn.c_str(), GetSaveFolder(SAVE_KIND_REPORT)) << c.what;
        // The other kinds keep to their own.
        EXPECT_STREQ(documents, GetSaveFolder(SAVE_KIND_FORMS)) << c.what;
    }
}

TEST_F(SaveFoldersTest, AChosenFolderIsKeptWithoutItsLastBackslash) {
    const struct {
        const char* chosen;
        bool file; // a file's path, whose folder is kept
        const char* kept;
    } cases[] = {
        {"D:\\Exports", false, "D:\\Exports"},
        {"D:\\Exports\\", false, "D:\\Exports"},
        {"D:\\", false, "D:\\"},
        {"\\\\server\\calls\\", false, "\\\\server\\calls"},
        {"D:\\Exports\\call.wav", true, "D:\\Exports"},
        {"D:\\call.wav", true, "D:\\"},
        {"D:/Exports/call.wav", true, "D:/Exports"},
        {"call.wav", true, "D:\\kept before"}, // no folder: the one before stays
        {"", false, "D:\\kept before"},
    };
    for (const auto& c : cases) {
        CSettings::GetInstance()->SetSaveFolder(SAVE_KIND_WAV, "D:\\kept before");
        if (c.file)
            RememberSavedFile(SAVE_KIND_WAV, c.chosen);
        else
            RememberSaveFolder(SAVE_KIND_WAV, c.chosen);
        EXPECT_EQ(c.kept, Kept(SAVE_KIND_WAV)) << c.chosen;
        EXPECT_EQ("", Kept(SAVE_KIND_ZEL)) << c.chosen;
    }
}

} // namespace
