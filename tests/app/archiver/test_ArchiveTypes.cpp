// test_ArchiveTypes.cpp: the table of archive types. The archiver each row
// makes writes the archive the row describes (one file in its suffix's format,
// or a folder of copies), and the name the archive log stores for each type
// reads back as that type.
#include "native/gtest.h"

#include "tests/support/AnsweringApp.h"
#include "tests/support/TempFolder.h"

#include "ArchiveTestFiles.h"

#include "ArchiveLogger.h"
#include "ArchiveTypes.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

CAnsweringApp theApp;

namespace {

TEST(ArchiveTypesTest, EachTypesArchiverWritesTheArchiveItsRowDescribes) {
    // Where each one-file format shows itself: a ZIP's first local header,
    // an ISO image's first volume descriptor.
    const std::map<std::string, std::pair<size_t, std::string>> signatures = {
        {"zip", {0, "PK\x03\x04"}}, {"iso", {0x8001, "CD001"}}};
    CTempFolder folder;
    const std::string source = folder.File("src\\AGENT7-0102.zel");
    const std::string bytes = MakeRecordingBytes("AGENT7", 1700000000, 4000, 1);
    ASSERT_TRUE(WriteFileMakingFolders(source, bytes));
    theApp.m_prompts.clear();
    for (const SArchiveTypeInfo& info : kArchiveTypeTable) {
        SCOPED_TRACE(info.name);
        std::string target = folder.File(std::string("out-") + info.name);
        if (info.oneFile)
            target += std::string(".") + info.suffix;
        std::unique_ptr<IArchiver> archiver = info.make(nullptr);
        ASSERT_NE(nullptr, archiver);
        ASSERT_EQ(0, archiver->AddFile(target.c_str(), source.c_str(), "", 1700000000));
        ASSERT_EQ(0, archiver->Archive());
        ASSERT_EQ(1u, archiver->GetConfirmed().size());
        EXPECT_EQ(source, std::string(archiver->GetConfirmed()[0]));

        const DWORD attributes = ::GetFileAttributesA(target.c_str());
        ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes) << target;
        const bool isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        ASSERT_EQ(!info.oneFile, isFolder) << target;
        if (isFolder) {
            EXPECT_TRUE(bytes == ReadWholeFile(target + "\\AGENT7-0102.zel"))
                << "the copy differs from its recording";
            continue;
        }
        const auto signature = signatures.find(info.suffix);
        ASSERT_NE(signatures.end(), signature) << info.suffix;
        const std::string written = ReadWholeFile(target);
        const auto [offset, text] = signature->second;
        ASSERT_GT(written.size(), offset + text.size()) << target;
        EXPECT_EQ(text, written.substr(offset, text.size())) << target;
    }
    EXPECT_TRUE(theApp.m_prompts.empty());
}

TEST(ArchiveTypesTest, EachTypesNameInTheArchiveLogReadsBackAsThatType) {
    for (const SArchiveTypeInfo& info : kArchiveTypeTable) {
        EXPECT_EQ(&info, FindArchiveType(info.type)) << info.name;
        EXPECT_EQ(static_cast<int>(info.type),
                  CArchiveLogger::ParseArchiverName(CArchiveLogger::GetArchiverName(info.type)))
            << info.name;
    }
}

} // namespace
