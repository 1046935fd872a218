// test_ZipEntryNames.cpp: an entry's name through every way of naming one
// (added from disk or from a source object, through a replacement's temporary
// archive, opened as a new entry with or without a file, copied under a new
// name or under its own, renamed) and back out through extraction: a file's
// name never ends with a separator and a folder's always does, as our classes
// read the archive back and as unzip, 7-Zip, bsdtar and Python's zipfile
// extract it.
#include "native/gtest.h"

#include "ZipArchive.h"
#include "ZipHandMadeArchive.h"
#include "ZipRecordBytes.h"
#include "ZipTestArchives.h"
#include "ZipTestFixtures.h"
#include "ZipTestTools.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

using namespace ZipTestFixtures;

namespace {

// A name as a caller gives it, and as the archive keeps it.
struct SName {
    const char* given; // UTF-8, separators as given
    bool folder;
    const char* stored; // UTF-8 with '/', as other tools list it
};

// Other tools take a name that ends with a separator for a folder's: a file
// stored so came out as an empty folder, its bytes lost.
const SName kNames[] = {
    {"x/", false, "x"},
    {"y\\", false, "y"},
    {"a/b/", false, "a/b"},
    {"c\\\\d\\\\", false, "c/d"},
    {"e/../f/", false, "f"},
    {"../g/", false, "g"},
    {"two words/", false, "two words"},
    {"k/ /l/", false, "k/l"},
    {"caf\xc3\xa9/", false, "caf\xc3\xa9"},
    {"plain.zel", false, "plain.zel"},
    {"dir", true, "dir/"},
    {"dir2//", true, "dir2/"},
    {"m/n\\", true, "m/n/"},
};

// The ten bytes of the file of that row.
std::string BytesOf(size_t row) {
    char bytes[16];
    snprintf(bytes, sizeof bytes, "entry-%04u", unsigned(row));
    return bytes;
}

std::string Given(const SName& name) {
    return ZipTools::AnsiFromUtf8(name.given);
}

enum class ERoute {
    kFromDisk,
    kFromSource,
    kReplacing,
    kNewEntry,
    kNewEntryOfAPath,
    kCopyNewName,
    kCopyOwnName,
    kRename,
};

struct SRoute {
    const char* what;
    ERoute route;
    bool folders; // whether the route names folders too
};

const SRoute kRoutes[] = {
    {"AddFileFromDisk", ERoute::kFromDisk, true},
    {"AddFile from a source object", ERoute::kFromSource, false},
    {"AddFile replacing, through a temporary archive", ERoute::kReplacing, false},
    {"OpenNewEntry", ERoute::kNewEntry, true},
    {"OpenNewEntry of a path", ERoute::kNewEntryOfAPath, true},
    {"CopyEntryFromArchive under a new name", ERoute::kCopyNewName, true},
    {"CopyEntryFromArchive under its own name", ERoute::kCopyOwnName, true},
    {"SetFileName", ERoute::kRename, true},
};

// One line of what was read back or extracted: "d name" or "f name bytes".
std::string Line(const std::string& name, bool folder, const std::string& bytes) {
    return folder ? "d " + name : "f " + name + " " + bytes;
}

class ZipEntryNames : public ::testing::Test {
protected:
    // A file or folder on disk for each row.
    std::string SourcePath(size_t row) {
        const std::string path = m_temp.File("src-" + std::to_string(row));
        if (kNames[row].folder)
            EXPECT_TRUE(::CreateDirectoryA(path.c_str(), nullptr) || FileExists(path));
        else
            EXPECT_TRUE(WriteWholeFile(path, BytesOf(row)));
        return path;
    }
    // A hand-made archive of the rows the route names, under these names in
    // the OEM code page, as a Windows tool writes them.
    std::string HandMadeOf(const std::string& file, const std::vector<size_t>& rows,
                           std::string (*name)(size_t)) {
        std::vector<HandMade::SEntry> entries;
        for (size_t row : rows) {
            HandMade::SEntry entry;
            entry.name = ZipRecordBytes::OemFromUtf8(name(row));
            entry.data = kNames[row].folder ? "" : BytesOf(row);
            entry.attributes = kNames[row].folder ? 0x10 : 0x20;
            entries.push_back(entry);
        }
        const std::string path = m_temp.File(file);
        EXPECT_TRUE(WriteWholeFile(path, HandMade::Build(entries)));
        return path;
    }
    // Names each row through the route into the archive; the entries of the
    // archive as our classes must read them back, in order.
    std::vector<std::string> NameThrough(const SRoute& route, const std::string& archive);

    CTempFolder m_temp;
};

std::string OldName(size_t row) {
    return "old-" + std::to_string(row) + (kNames[row].folder ? "/" : "");
}

std::string OwnName(size_t row) {
    return kNames[row].given;
}

std::vector<std::string> ZipEntryNames::NameThrough(const SRoute& route,
                                                    const std::string& archive) {
    std::vector<size_t> rows;
    for (size_t row = 0; row < std::size(kNames); row++)
        if (route.folders || !kNames[row].folder)
            rows.push_back(row);
    CZipArchive from;
    if (route.route == ERoute::kCopyNewName || route.route == ERoute::kCopyOwnName) {
        const std::string source =
            HandMadeOf("from.zip", rows, route.route == ERoute::kCopyNewName ? OldName : OwnName);
        EXPECT_TRUE(from.OpenArchive(source.c_str(), CZipArchive::zipOpenReadOnly));
    }
    CZipArchive zip;
    if (route.route == ERoute::kRename) {
        const std::string made = HandMadeOf("renamed.zip", rows, OldName);
        EXPECT_TRUE(::MoveFileA(made.c_str(), archive.c_str()));
        EXPECT_TRUE(zip.OpenArchive(archive.c_str()));
    } else {
        EXPECT_TRUE(zip.OpenArchive(archive.c_str(), CZipArchive::zipCreate));
    }
    if (route.route == ERoute::kReplacing) {
        // Entries to replace, and one after them: the last entry is replaced
        // by removing it and adding anew, not through a temporary archive.
        for (size_t i = 0; i <= rows.size(); i++) {
            CZipMemFile source;
            FillMem(source, i < rows.size() ? "to be replaced" : "the last");
            CZipAddFileRequest request;
            request.m_pFile = &source;
            request.m_szFileNameInZip =
                i < rows.size() ? ("old-" + std::to_string(i)).c_str() : "last.txt";
            EXPECT_TRUE(zip.AddFile(request));
        }
    }
    std::vector<std::string> expected;
    for (size_t i = 0; i < rows.size(); i++) {
        const size_t row = rows[i];
        const SName& name = kNames[row];
        SCOPED_TRACE(name.given);
        const std::string given = Given(name), bytes = BytesOf(row);
        CZipMemFile source;
        FillMem(source, bytes);
        CZipAddFileRequest request;
        request.m_pFile = &source;
        request.m_szFileNameInZip = given.c_str();
        CZipFileHeader header;
        header.SetFileName(given.c_str());
        switch (route.route) {
        case ERoute::kFromDisk:
            EXPECT_TRUE(zip.AddFileFromDisk(SourcePath(row).c_str(), given.c_str()));
            break;
        case ERoute::kFromSource:
            EXPECT_TRUE(zip.AddFile(request));
            break;
        case ERoute::kReplacing:
            request.m_uReplaceIndex = WORD(i);
            EXPECT_TRUE(zip.AddFile(request));
            break;
        case ERoute::kNewEntry:
        case ERoute::kNewEntryOfAPath:
            if (route.route == ERoute::kNewEntry) {
                header.SetSystemAttributes(name.folder ? FILE_ATTRIBUTE_DIRECTORY
                                                       : FILE_ATTRIBUTE_ARCHIVE);
                EXPECT_TRUE(zip.OpenNewEntry(header));
            } else {
                EXPECT_TRUE(zip.OpenNewEntry(header, -1, SourcePath(row).c_str()));
            }
            if (!name.folder) {
                EXPECT_TRUE(zip.WriteNewEntryData(bytes.data(), DWORD(bytes.size())));
            }
            EXPECT_TRUE(zip.CloseNewEntry());
            break;
        case ERoute::kCopyNewName:
            EXPECT_TRUE(zip.CopyEntryFromArchive(from, WORD(i), given.c_str()));
            break;
        case ERoute::kCopyOwnName:
            EXPECT_TRUE(zip.CopyEntryFromArchive(from, WORD(i)));
            break;
        case ERoute::kRename:
            EXPECT_TRUE(zip.GetEntryInfo(WORD(i))->SetFileName(given.c_str()));
            break;
        }
        expected.push_back(Line(name.stored, name.folder, name.folder ? "" : bytes));
    }
    if (route.route == ERoute::kReplacing)
        expected.push_back(Line("last.txt", false, "the last"));
    zip.CloseArchive();
    if (!from.IsClosed())
        from.CloseArchive();
    return expected;
}

// The tree that every tool extracts from an archive of those entries: each
// file and folder, and the folders above them.
std::string ExpectedTrees(const std::vector<std::string>& entries) {
    std::set<std::string> tree;
    for (const std::string& entry : entries) {
        const bool folder = entry[0] == 'd';
        std::string name = entry.substr(2);
        if (folder)
            name.pop_back();
        else
            name = name.substr(0, name.rfind(' '));
        for (size_t slash = name.find('/'); slash != std::string::npos;
             slash = name.find('/', slash + 1))
            tree.insert("d " + name.substr(0, slash));
        tree.insert(folder ? "d " + name : entry);
    }
    std::string text;
    for (const char* tool : {"unzip", "7z", "bsdtar", "python"})
        for (const std::string& line : tree)
            text += std::string(tool) + " " + line + "\n";
    return text;
}

// The entries as our classes read them back, with the bytes of each file.
std::vector<std::string> ReadBackLines(const std::string& archive) {
    const ZipTestArchives::SReadResult read =
        ZipTestArchives::ReadWithOurClasses(archive, CZipArchive::zipOpenReadOnly, "");
    EXPECT_TRUE(read.complete) << read.problem;
    std::vector<std::string> lines;
    for (const ZipTestArchives::SReadEntry& entry : read.entries)
        lines.push_back(Line(entry.name, entry.directory, entry.bytes));
    return lines;
}

TEST_F(ZipEntryNames, AFilesNameNeverEndsWithASeparatorOnAnyRoute) {
    for (const SRoute& route : kRoutes) {
        SCOPED_TRACE(route.what);
        const std::string archive = m_temp.File("names.zip");
        ::DeleteFileA(archive.c_str());
        const std::vector<std::string> expected = NameThrough(route, archive);
        EXPECT_EQ(expected, ReadBackLines(archive));
        const ZipTools::SToolRun trees =
            ZipTools::ExtractedByEveryTool(archive, m_temp.File("tools"));
        ASSERT_TRUE(trees.ok) << trees.output;
        EXPECT_EQ(ExpectedTrees(expected), trees.output);
    }
}

// An archive of another tool (or of an older version of ours) may hold a file
// whose name ends with a separator: extraction makes the file, not a folder.
// (Names with "..", or with a component of blanks, extraction refuses.)
TEST_F(ZipEntryNames, AFileNamedLikeAFolderIsExtractedAsAFile) {
    std::vector<size_t> rows;
    for (size_t row = 0; row < std::size(kNames); row++) {
        const std::string given = kNames[row].given;
        if (given.find("..") == std::string::npos && given.find("/ /") == std::string::npos)
            rows.push_back(row);
    }
    CZipArchive zip;
    ASSERT_TRUE(zip.OpenArchive(HandMadeOf("foreign.zip", rows, OwnName).c_str(),
                                CZipArchive::zipOpenReadOnly));
    const std::string out = m_temp.File("out");
    for (WORD i = 0; i < zip.GetCount(); i++)
        EXPECT_TRUE(zip.ExtractEntry(i, out.c_str())) << kNames[rows[i]].given;
    zip.CloseArchive();
    for (size_t row : rows) {
        const SName& name = kNames[row];
        SCOPED_TRACE(name.given);
        const std::string path = out + "\\" + Backslashed(ZipTools::AnsiFromUtf8(name.stored));
        const DWORD uAttributes = ::GetFileAttributesA(path.c_str());
        ASSERT_NE(INVALID_FILE_ATTRIBUTES, uAttributes);
        EXPECT_EQ(name.folder, (uAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
        if (!name.folder) {
            EXPECT_EQ(BytesOf(row), ReadWholeFile(path));
        }
    }
}

} // namespace
