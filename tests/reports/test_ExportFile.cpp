// test_ExportFile.cpp: the file an export writes (temporary name, replacement
// only when complete, text mode) and the file URLs of recording links.
#include "native/gtest.h"

#include "reports/ExportFile.h"
#include "reports/FileUrl.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HostTools.h"
#include "tests/support/RecordFileHelpers.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(ExportFileTest, ACommittedFileTakesTheTargetNameAndTextModeWritesCrLf) {
    CTempFolder folder;
    const std::string target = folder.File("report.csv");
    CExportFile file;
    ASSERT_TRUE(file.Open(target, CExportFile::kText));
    file.Write("a,b\nc\n");
    EXPECT_FALSE(FileExists(target)) << "the target appears only when the file is complete";
    file.Flush();
#ifdef __WINE__
    EXPECT_EQ("a,b\r\nc\r\n", ReadWholeFile(target + ".partial"))
        << "a flush hands the bytes to the temporary file";
#else
    // Windows keeps the file to the export while it is open: nobody reads it half written.
    EXPECT_TRUE(FileExists(target + ".partial"));
    EXPECT_EQ("", ReadWholeFile(target + ".partial"));
#endif
    EXPECT_FALSE(FileExists(target));
    ASSERT_TRUE(file.Commit()) << file.GetError();
    EXPECT_EQ("a,b\r\nc\r\n", ReadWholeFile(target));
    EXPECT_FALSE(FileExists(target + ".partial"));

    CExportFile binary;
    ASSERT_TRUE(binary.Open(target, CExportFile::kBinary));
    // More than one buffer's worth, so that the file is written in several blocks.
    const std::string big(200000, '\n');
    binary.Write(big);
    ASSERT_TRUE(binary.Commit());
    EXPECT_EQ(big, ReadWholeFile(target))
        << "binary mode keeps every byte and replaces the old file";
}

TEST(ExportFileTest, AnAbandonedOrDestroyedExportKeepsTheFileSavedBefore) {
    CTempFolder folder;
    const std::string target = folder.File("report.rtf");
    ASSERT_TRUE(WriteWholeFile(target, "the report saved yesterday"));
    {
        CExportFile file;
        ASSERT_TRUE(file.Open(target, CExportFile::kBinary));
        file.Write("half a rep");
        file.Abandon();
        EXPECT_FALSE(file.Failed());
    }
    {
        CExportFile file;
        ASSERT_TRUE(file.Open(target, CExportFile::kBinary));
        file.Write("half a rep");
    }
    EXPECT_EQ("the report saved yesterday", ReadWholeFile(target));
    EXPECT_FALSE(FileExists(target + ".partial"));
}

// A file that cannot be made says why in a sentence that leaves the file to
// be named by the one who tells the user, and names what is in the way.
TEST(ExportFileTest, AFileThatCannotBeMadeSaysWhatIsInTheWayWithoutNamingTheFile) {
    CTempFolder folder;
    ASSERT_TRUE(CreateDirectoryA(folder.File("twice.csv.partial").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(folder.File("taken.csv").c_str(), nullptr));
    const struct {
        const char* what;
        std::string target;
        bool opens;
        const char* error;
    } cases[] = {
        {"a folder that does not exist", folder.File("no such folder\\report.xls"), false,
         "The file cannot be created: the folder does not exist."},
        {"a folder under the temporary name", folder.File("twice.csv"), false,
         "The file cannot be created: a folder named \"twice.csv.partial\" is in the way, the "
         "name under which the file is written until it is complete."},
        {"a folder under the name itself", folder.File("taken.csv"), true,
         "A folder of that name is in the way."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CExportFile file;
        EXPECT_EQ(c.opens, file.Open(c.target, CExportFile::kBinary));
        EXPECT_EQ(c.opens, file.IsOpen());
        file.Write("lost");
        EXPECT_FALSE(file.Commit()) << "nothing was written, so nothing may be called saved";
        EXPECT_EQ(c.error, file.GetError());
        // No file is left under either name; a folder stays as it was.
        for (const std::string& name : {c.target, c.target + ".partial"}) {
            const DWORD attributes = GetFileAttributesA(name.c_str());
            EXPECT_TRUE(attributes == INVALID_FILE_ATTRIBUTES ||
                        (attributes & FILE_ATTRIBUTE_DIRECTORY))
                << name;
        }
    }
}

// Run only as the child of AFullDiskIsReportedAndKeepsTheOldFile, under a
// file-size limit: every write past the limit really fails.
TEST(ExportFileChild, DISABLED_WriteUnderFileSizeLimit) {
    char target[MAX_PATH] = "";
    ASSERT_NE(0u, GetEnvironmentVariableA("ZM_EXPORT_LIMIT_TARGET", target, MAX_PATH));
    CExportFile file;
    ASSERT_TRUE(file.Open(target, CExportFile::kBinary));
    file.Write(std::string(300000, 'x'));
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(0u, file.GetError().find("The file cannot be written: ")) << file.GetError();
    EXPECT_EQ(std::string::npos, file.GetError().find(target)) << file.GetError();
    EXPECT_EQ("the report saved yesterday", ReadWholeFile(target));
    EXPECT_FALSE(FileExists(std::string(target) + ".partial"));
}

// A disk that fills up while a report is saved: the failure is reported and
// the report saved there before is still whole. The child runs under a
// file-size limit of 96 KiB.
TEST(ExportFileTest, AFullDiskIsReportedAndKeepsTheOldFile) {
    CTempFolder temp;
    const std::string target = temp.File("report.pdf");
    ASSERT_TRUE(WriteWholeFile(target, "the report saved yesterday"));
    EXPECT_TRUE(RunTestUnderFileSizeLimit("ExportFileChild.DISABLED_WriteUnderFileSizeLimit", 96,
                                          "ZM_EXPORT_LIMIT_TARGET=" + HostTools::ShellQuote(target),
                                          temp.File("child.json")));
}

TEST(FileUrlTest, PathsBecomeAddressesThatKeepEveryCharacterOfTheName) {
    const struct {
        const char* path;
        const char* url;
    } cases[] = {
        {"C:\\calls\\a.zel", "file:///C:/calls/a.zel"},
        {"C:\\rec\\a#b?c%d'e f.zel", "file:///C:/rec/a%23b%3Fc%25d%27e%20f.zel"},
        {"D:\\Jos\xE9\\caf\xE8.zel", "file:///D:/Jos%C3%A9/caf%C3%A8.zel"},
        {"\\\\server\\share\\x&y.zel", "file://server/share/x%26y.zel"},
        {"", "file:///"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.url, FileUrlFromPath(c.path)) << c.path;
}

TEST(FileUrlTest, ARelativePathKeepsNoColon) {
    EXPECT_EQ("report%3Apage%201/chart%231.png",
              UrlPathFromPath("report:page 1\\chart#1.png", false));
    EXPECT_EQ("C:/caf%C3%A9", UrlPathFromPath("C:\\caf\xE9", true));
}

} // namespace
