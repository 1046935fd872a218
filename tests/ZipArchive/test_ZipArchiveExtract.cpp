// Tests of reading entries back: opening, reading and closing an entry, the
// CRC check, passwords, and extraction below a folder that refuses names
// which would leave it.
#include "native/gtest.h"

#include "ZipArchive.h"
#include "ZipException.h"
#include "ZipHandMadeArchive.h"
#include "Common/WidePath.h"
#include "ZipPlatform.h"
#include "ZipTestTools.h"
#include "framework/File.h"
#include "tests/support/TempFolder.h"
#include "ZipTestFixtures.h"

#include <windows.h>

#include <string>
#include <vector>

using namespace ZipTestFixtures;

namespace {

std::string ReadEntry(CZipArchive& zip, WORD uIndex, int* pClose = nullptr) {
    std::string bytes;
    if (!zip.OpenEntryForExtraction(uIndex))
        return "<refused>";
    char buffer[1000];
    DWORD uRead;
    while ((uRead = zip.ReadEntryData(buffer, sizeof buffer)) > 0)
        bytes.append(buffer, uRead);
    const int iClose = zip.CloseExtractedEntry();
    if (pClose)
        *pClose = iClose;
    return bytes;
}

std::string Text(size_t size) {
    std::string s;
    while (s.size() < size)
        s += "call recording " + std::to_string(s.size()) + "; ";
    s.resize(size);
    return s;
}

std::vector<HandMade::SEntry> SampleEntries() {
    return {
        {"empty.txt", "", false, "", false},
        {"stored.bin", Noise(3000, 1), false, "", false},
        {"calls/deflated.txt", Text(200000), true, "", false},
        {"calls/", "", false, "", false},
        {"calls/2021/june.zel", Noise(70000, 2), true, "", false},
    };
}

class ZipArchiveExtract : public ::testing::Test {
protected:
    std::string MakeArchive(const std::vector<HandMade::SEntry>& entries,
                            const std::string& before = "") {
        const std::string path = m_temp.File("test.zip");
        EXPECT_TRUE(WriteWholeFile(path, HandMade::Build(entries, before)));
        return path;
    }
    std::string Target() {
        const std::string folder = m_temp.File("out");
        CreateDirectoryA(folder.c_str(), nullptr);
        return folder;
    }
    CTempFolder m_temp;
};

TEST_F(ZipArchiveExtract, EveryEntryReadsBackWithItsBytesAndClosesOk) {
    const std::vector<HandMade::SEntry> entries = SampleEntries();
    for (const std::string& before : {std::string(), std::string("SFX stub bytes")}) {
        CZipArchive zip;
        ASSERT_TRUE(
            zip.OpenArchive(MakeArchive(entries, before).c_str(), CZipArchive::zipOpenReadOnly));
        ASSERT_EQ(zip.GetCount(), entries.size());
        for (WORD i = 0; i < zip.GetCount(); i++) {
            if (entries[i].name.back() == '/')
                continue;
            int iClose = 0;
            EXPECT_EQ(ReadEntry(zip, i, &iClose), entries[i].data)
                << entries[i].name << " before=" << before.size();
            EXPECT_EQ(iClose, CZipArchive::ceOk) << entries[i].name;
        }
        zip.CloseArchive();
    }
}

TEST_F(ZipArchiveExtract, OpeningIsRefusedWhileAnEntryIsOpenAndForBadIndexes) {
    CZipArchive zip;
    EXPECT_FALSE(zip.OpenEntryForExtraction(0)) << "closed archive";
    ASSERT_TRUE(
        zip.OpenArchive(MakeArchive(SampleEntries()).c_str(), CZipArchive::zipOpenReadOnly));
    EXPECT_FALSE(zip.OpenEntryForExtraction(5));
    EXPECT_FALSE(zip.OpenEntryForExtraction(0xFFFF));
    ASSERT_TRUE(zip.OpenEntryForExtraction(1));
    EXPECT_FALSE(zip.OpenEntryForExtraction(2));
    char buffer[100];
    EXPECT_EQ(zip.ReadEntryData(buffer, sizeof buffer), 100u);
    EXPECT_EQ(zip.CloseExtractedEntry(), CZipArchive::ceNotAllRead);
    EXPECT_EQ(zip.CloseExtractedEntry(), CZipArchive::ceNotOpen);
    EXPECT_EQ(zip.ReadEntryData(buffer, sizeof buffer), 0u);
    EXPECT_TRUE(zip.OpenEntryForExtraction(2));
    zip.CloseArchive();
}

TEST_F(ZipArchiveExtract, CrcMismatchRaises102AndLeavesNoFile) {
    const std::vector<HandMade::SEntry> entries = {
        {"good.txt", Text(5000), true, "", false},
        {"bad.txt", Text(5000), true, "", true},
        {"bad-stored.bin", Noise(100, 3), false, "", true},
    };
    CZipArchive zip;
    ASSERT_TRUE(zip.OpenArchive(MakeArchive(entries).c_str(), CZipArchive::zipOpenReadOnly));
    EXPECT_EQ(ZipErrorOf([&] { ReadEntry(zip, 1); }), CZipException::badCrc);
    // The entry is closed after the error: the next one opens.
    EXPECT_EQ(ReadEntry(zip, 0), entries[0].data);

    const std::string folder = Target();
    EXPECT_EQ(ZipErrorOf([&] { zip.ExtractEntry(2, folder.c_str()); }), CZipException::badCrc);
    EXPECT_FALSE(FileExists(folder + "\\bad-stored.bin"));

    // With the CRC check ignored the bytes pass as they are.
    zip.SetIgnoredConsistencyChecks(CZipCentralDir::checkCrc);
    EXPECT_EQ(ReadEntry(zip, 1), entries[1].data);
    zip.CloseArchive();
}

TEST_F(ZipArchiveExtract, PasswordsOfTraditionallyEncryptedEntries) {
    const std::string secret = "moxel-secret";
    const std::vector<HandMade::SEntry> entries = {
        {"sealed.txt", Text(40000), true, secret, false},
        {"sealed.bin", Noise(1000, 4), false, secret, false},
    };
    // Wrong passwords whose check byte differs (a 1 in 256 match would pass
    // the check by design of the format; these are chosen not to).
    std::vector<std::string> wrong;
    for (const std::string candidate : {"", "moxel-secreT", "x", "wrong password"})
        if (HandMade::DecryptedCheckByte(secret, candidate, HandMade::Crc(entries[0].data)) !=
                uint8_t(HandMade::Crc(entries[0].data) >> 24) &&
            HandMade::DecryptedCheckByte(secret, candidate, HandMade::Crc(entries[1].data)) !=
                uint8_t(HandMade::Crc(entries[1].data) >> 24))
            wrong.push_back(candidate);
    ASSERT_GE(wrong.size(), 3u);

    CZipArchive zip;
    ASSERT_TRUE(zip.OpenArchive(MakeArchive(entries).c_str(), CZipArchive::zipOpenReadOnly));
    for (WORD i = 0; i < 2; i++) {
        for (const std::string& password : wrong) {
            zip.SetPassword(password.c_str());
            EXPECT_EQ(ZipErrorOf([&] { zip.OpenEntryForExtraction(i); }),
                      CZipException::badPassword)
                << "password '" << password << "'";
        }
        zip.SetPassword(secret.c_str());
        int iClose = 0;
        EXPECT_EQ(ReadEntry(zip, i, &iClose), entries[i].data);
        EXPECT_EQ(iClose, CZipArchive::ceOk);
    }
    zip.CloseArchive();
}

TEST_F(ZipArchiveExtract, ExtractsAZipMadeEncryptedArchive) {
    const std::string source = m_temp.File("src");
    CreateDirectoryA(source.c_str(), nullptr);
    const std::string data = Text(30000) + Noise(3000, 9);
    ASSERT_TRUE(WriteWholeFile(source + "\\call.zel", data));
    ZipTools::SZipOptions options;
    options.password = "tool-pw";
    const std::string archive = m_temp.File("tool.zip");
    ASSERT_TRUE(ZipTools::MakeWithZip(source, {"call.zel"}, archive, options));

    CZipArchive zip;
    ASSERT_TRUE(zip.OpenArchive(archive.c_str(), CZipArchive::zipOpenReadOnly));
    ASSERT_EQ(zip.GetCount(), 1);
    zip.SetPassword("tool-pw");
    const std::string folder = Target();
    ASSERT_TRUE(zip.ExtractEntry(0, folder.c_str()));
    EXPECT_EQ(ReadWholeFile(folder + "\\call.zel"), data);
    zip.CloseArchive();
}

TEST_F(ZipArchiveExtract, ExtractsBelowTheFolderWithFoldersTimeAndAttributes) {
    const std::vector<HandMade::SEntry> entries = SampleEntries();
    CZipArchive zip;
    ASSERT_TRUE(zip.OpenArchive(MakeArchive(entries).c_str(), CZipArchive::zipOpenReadOnly));
    const std::string folder = Target() + "\\deeper\\than\\made";
    for (WORD i = 0; i < zip.GetCount(); i++)
        ASSERT_TRUE(zip.ExtractEntry(i, folder.c_str())) << entries[i].name;
    for (const HandMade::SEntry& e : entries) {
        const std::string path = Backslashed(folder + "\\" + e.name);
        if (e.name.back() == '/') {
            EXPECT_EQ(ZipPlatform::GetPathKind(path.c_str()), -1) << path;
            continue;
        }
        EXPECT_EQ(ReadWholeFile(path), e.data) << path;
        time_t tFile = 0;
        ASSERT_TRUE(ZipPlatform::ReadFileModTime(path.c_str(), tFile));
        EXPECT_EQ(tFile, zip.GetEntryInfo(0)->GetModificationTime()) << path;
    }

    // Without full paths the file lands in the folder itself, under a new
    // name when one is given.
    const std::string flat = m_temp.File("flat");
    ASSERT_TRUE(zip.ExtractEntry(4, flat.c_str(), false));
    EXPECT_EQ(ReadWholeFile(flat + "\\june.zel"), entries[4].data);
    ASSERT_TRUE(zip.ExtractEntry(4, flat.c_str(), true, "renamed\\copy.zel"));
    EXPECT_EQ(ReadWholeFile(flat + "\\renamed\\copy.zel"), entries[4].data);
    zip.CloseArchive();
}

TEST_F(ZipArchiveExtract, ATargetThatCannotBeOpenedIsLeftAlone) {
    CZipArchive zip;
    ASSERT_TRUE(
        zip.OpenArchive(MakeArchive(SampleEntries()).c_str(), CZipArchive::zipOpenReadOnly));
    const std::string folder = Target();
    const std::string target = folder + "\\stored.bin";
    ASSERT_TRUE(WriteWholeFile(target, "someone else's"));
    {
        CFile holder(target.c_str(), CFile::modeReadWrite | CFile::shareExclusive);
        bool bFileException = false;
        try {
            zip.ExtractEntry(1, folder.c_str());
        } catch (CFileException* e) {
            bFileException = true;
            e->Delete();
        }
        EXPECT_TRUE(bFileException);
    }
    EXPECT_EQ(ReadWholeFile(target), "someone else's");
    // The entry was closed: the archive extracts again.
    ASSERT_TRUE(zip.ExtractEntry(1, folder.c_str()));
    EXPECT_EQ(ReadWholeFile(target), SampleEntries()[1].data);
    zip.CloseArchive();
}

TEST_F(ZipArchiveExtract, NamesThatWouldLeaveTheFolderAreRefused) {
    const char* hostile[] = {
        "../x",         "/etc/x",  "C:\\x",   "C:x", "a/../../x",  "\\x",
        "a\\..\\..\\x", "a/.. /x", "a/.../x", "..",  "a/b:stream",
    };
    std::vector<HandMade::SEntry> entries;
    for (const char* name : hostile)
        entries.push_back({name, "escaped", false, "", false});
    entries.push_back({"a/fine..name.txt", "inside", false, "", false});

    const std::string root = m_temp.File("deep");
    CreateDirectoryA(root.c_str(), nullptr);
    const std::string folder = root + "\\target";
    CZipArchive zip;
    ASSERT_TRUE(zip.OpenArchive(MakeArchive(entries).c_str(), CZipArchive::zipOpenReadOnly));
    ASSERT_EQ(zip.GetCount(), entries.size());
    for (WORD i = 0; i + 1 < zip.GetCount(); i++)
        EXPECT_FALSE(zip.ExtractEntry(i, folder.c_str())) << hostile[i];
    // The same names given as the new name are refused too.
    for (const char* name : hostile)
        EXPECT_FALSE(zip.ExtractEntry(WORD(entries.size() - 1), folder.c_str(), true, name))
            << name;
    EXPECT_FALSE(FileExists(root + "\\x"));
    EXPECT_FALSE(FileExists(m_temp.File("x")));
    EXPECT_EQ(ZipPlatform::GetPathKind(folder.c_str()), 0) << "nothing was made for a refused name";

    ASSERT_TRUE(zip.ExtractEntry(WORD(entries.size() - 1), folder.c_str()));
    EXPECT_EQ(ReadWholeFile(folder + "\\a\\fine..name.txt"), "inside");
    zip.CloseArchive();
}

// The names in a folder, "." and ".." left out.
std::vector<std::string> FolderContent(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    const HANDLE hFind = ::FindFirstFileA((folder + "\\*").c_str(), &found);
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..")
            names.push_back(name);
    } while (::FindNextFileA(hFind, &found));
    ::FindClose(hFind);
    return names;
}

// A target spelled with "." and ".." is the folder that Win32 reads it as, and
// nothing else is made: a walk of the spelling made "a" of "box\a\..\t".
TEST_F(ZipArchiveExtract, ATargetSpelledWithDotsMakesOnlyTheFolderItNames) {
    const std::vector<HandMade::SEntry> entries = {
        {"sub/f.txt", "inside", false, "", false},
        {"sub/", "", false, "", false},
    };
    const char* spellings[] = {
        "a\\..\\t",   "a/../t",           "a\\b\\..\\..\\t", ".\\a\\.\\..\\t",
        "a\\..\\t\\", "a\\..\\a2\\..\\t", "t\\x\\..",
    };
    CZipArchive zip;
    ASSERT_TRUE(zip.OpenArchive(MakeArchive(entries).c_str(), CZipArchive::zipOpenReadOnly));
    int iBox = 0;
    for (const char* spelling : spellings) {
        SCOPED_TRACE(spelling);
        const std::string box = m_temp.File("box" + std::to_string(iBox++));
        ASSERT_TRUE(::CreateDirectoryA(box.c_str(), nullptr));
        const std::string target = box + "\\" + spelling;
        for (WORD i = 0; i < zip.GetCount(); i++)
            EXPECT_TRUE(zip.ExtractEntry(i, target.c_str())) << entries[i].name;
        EXPECT_EQ(ReadWholeFile(box + "\\t\\sub\\f.txt"), "inside");
        EXPECT_EQ(FolderContent(box), std::vector<std::string>{"t"});
        EXPECT_EQ(FolderContent(box + "\\t"), std::vector<std::string>{"sub"});
    }
    zip.CloseArchive();
}

// A target in each spelling Win32 takes (plain, "\\?\" and "\\.\"), short, with
// "." and "..", spelled past MAX_PATH but resolving short, and resolving long,
// through each way of extracting (under the entry's own name, a new name,
// without the folders): the entries land in the folder that Win32 reads, and
// nothing else is made. Win32 takes a "\\?\" path as it stands and refuses a
// "." or ".." there: such a target is refused before anything is made. Each
// failed before: a "\\?\" target made the folder before its "..", the target
// spelled long opened its file as spelled (file exception 206), and the long
// "\\.\" one became a share's path (error 3).
TEST_F(ZipArchiveExtract, ATargetInEverySpellingIsTheFolderWin32ReadsOrNothingIsMade) {
    const std::vector<HandMade::SEntry> entries = {
        {"sub/f.txt", "inside", false, "", false},
        {"sub/", "", false, "", false},
    };
    const std::string detour(240, 'L');
    const struct {
        const char* what;
        std::string spelled;
        std::string folder; // as Win32 reads it, below the box
        bool dots;          // "." or ".." or a doubled separator in it
    } shapes[] = {
        {"short", "t", "t", false},
        {"with ..", "a\\..\\t", "t", true},
        {"with .", "a\\.\\t", "a/t", true},
        {"a doubled separator", "a\\\\t", "a/t", true},
        {"resolving long", detour + "\\t", detour + "/t", false},
        {"spelled long, resolving short", detour + "\\..\\t", "t", true},
    };
    CZipArchive zip;
    ASSERT_TRUE(zip.OpenArchive(MakeArchive(entries).c_str(), CZipArchive::zipOpenReadOnly));
    const std::string boxes = m_temp.File("boxes");
    ASSERT_TRUE(::CreateDirectoryA(boxes.c_str(), nullptr));
    std::vector<std::string> names;
    std::string expected;
    for (const char* prefix : {"", "\\\\?\\", "\\\\.\\"}) {
        for (const auto& shape : shapes) {
            const std::string box = "box" + std::to_string(names.size());
            names.push_back(box);
            ASSERT_TRUE(::CreateDirectoryA((boxes + "\\" + box).c_str(), nullptr));
            const std::string target = prefix + boxes + "\\" + box + "\\" + shape.spelled;
            SCOPED_TRACE(prefix + std::string(" ") + shape.what);
            if (shape.spelled.size() > 200) {
                ASSERT_GE(target.size(), size_t(MAX_PATH));
            }
            const bool bRefused = std::string(prefix) == "\\\\?\\" && shape.dots;
            const struct {
                WORD uIndex;
                bool bFullPath;
                const char* lpszNewName;
            } calls[] = {{0, true, nullptr},
                         {1, true, nullptr},
                         {0, true, "renamed\\g.txt"},
                         {0, false, nullptr},
                         {1, false, nullptr}};
            for (const auto& call : calls) {
                SCOPED_TRACE(std::to_string(call.uIndex) +
                             (call.bFullPath ? " with its folders" : " without"));
                ::SetLastError(ERROR_SUCCESS);
                bool bExtracted = false;
                try {
                    bExtracted = zip.ExtractEntry(call.uIndex, target.c_str(), call.bFullPath,
                                                  call.lpszNewName);
                } catch (CException* e) {
                    char text[512] = "";
                    e->GetErrorMessage(text, sizeof text);
                    ADD_FAILURE() << "raised: " << text;
                    e->Delete();
                }
                EXPECT_EQ(!bRefused, bExtracted);
                if (bRefused) {
                    EXPECT_EQ(DWORD(ERROR_INVALID_NAME), ::GetLastError());
                }
            }
            if (bRefused)
                continue;
            // The folders of the path as its tree lists them, one by one.
            const std::string& folder = shape.folder;
            for (size_t cut = 0; cut != std::string::npos; cut = folder.find('/', cut + 1))
                if (cut > 0)
                    expected += box + " d " + folder.substr(0, cut) + "\n";
            const std::string lines[] = {
                "d " + folder,
                "d " + folder + "/renamed",
                "d " + folder + "/sub",
                "f " + folder + "/f.txt inside",
                "f " + folder + "/renamed/g.txt inside",
                "f " + folder + "/sub/f.txt inside",
            };
            for (const std::string& line : lines)
                expected += box + " " + line + "\n";
        }
    }
    zip.CloseArchive();
    const ZipTools::SToolRun trees = ZipTools::TreesBelow(boxes, names);
    ASSERT_TRUE(trees.ok) << trees.output;
    EXPECT_EQ(expected, trees.output);
}

// Every refusal says why in the thread's last error, as a failed Win32 call does.
TEST_F(ZipArchiveExtract, ARefusalSetsTheLastError) {
    CZipArchive zip;
    ASSERT_TRUE(
        zip.OpenArchive(MakeArchive(SampleEntries()).c_str(), CZipArchive::zipOpenReadOnly));
    const std::string folder = Target();
    const std::string blocker = folder + "\\blocker";
    ASSERT_TRUE(WriteWholeFile(blocker, "in the way"));
    struct Case {
        const char* what;
        WORD uIndex;
        const char* lpszFolder;
        const char* lpszNewName;
        DWORD nBufSize;
        DWORD uError;
    } const cases[] = {
        {"a name that climbs out", 1, folder.c_str(), "..\\x", 65536, ERROR_INVALID_NAME},
        {"a name with a drive", 1, folder.c_str(), "C:x", 65536, ERROR_INVALID_NAME},
        {"a device", 1, folder.c_str(), "calls\\nul.txt", 65536, ERROR_INVALID_NAME},
        {"no such entry", 99, folder.c_str(), nullptr, 65536, ERROR_INVALID_PARAMETER},
        {"no buffer", 1, folder.c_str(), nullptr, 0, ERROR_INVALID_PARAMETER},
        {"a file where a folder goes", 4, blocker.c_str(), nullptr, 65536, ERROR_ALREADY_EXISTS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(zip.ExtractEntry(c.uIndex, c.lpszFolder, true, c.lpszNewName, c.nBufSize));
        EXPECT_EQ(c.uError, ::GetLastError());
    }
    // While an entry is open for reading, none is extracted.
    ASSERT_TRUE(zip.OpenEntryForExtraction(1));
    ::SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(zip.ExtractEntry(2, folder.c_str()));
    EXPECT_EQ(DWORD(ERROR_BUSY), ::GetLastError());
    zip.CloseExtractedEntry();
    zip.CloseArchive();
    ::SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(zip.ExtractEntry(1, folder.c_str()));
    EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), ::GetLastError());
    EXPECT_EQ(FolderContent(folder), std::vector<std::string>{"blocker"});
}

// Folders of 200 characters under one another, with what is left of length as
// the last name.
std::string NestedName(size_t length) {
    std::string name;
    while (name.size() < length) {
        if (!name.empty())
            name += '/';
        name += std::string(std::min<size_t>(200, length - name.size()), 'n');
    }
    return name;
}

// Win32 keeps a path's length in 16 bits of bytes: Wine wrapped a longer one
// around to the few characters left over, and a name of 32,766 characters
// was written as "...\targe" beside the target. Such names are refused before
// anything is made; one at the limit may fail (Linux has limits of its own),
// but nothing lands outside the target either way.
TEST_F(ZipArchiveExtract, NamesPastThePathLimitAreRefusedAndNothingLeavesTheFolder) {
    const std::string parent = m_temp.File("limit");
    ASSERT_TRUE(CreateDirectoryA(parent.c_str(), nullptr));
    const std::string folder = parent + "\\target";
    // The longest name whose path, with the "\\?\" prefix, Win32 takes.
    const size_t room = kLongestWidePath - 4 - folder.size() - 1;
    struct Case {
        const char* what;
        std::string name;
        bool refused;
    };
    const Case cases[] = {
        {"one name of 32,766 characters", std::string(32766, 's'), true},
        {"a folder of one name of 32,766 characters", std::string(32766, 'f') + "/", true},
        {"nested folders of 65,535 bytes", NestedName(65534) + "/", true},
        {"a file one past the limit", NestedName(room + 1), true},
        {"a folder one past the limit", NestedName(room + 1) + "/", true},
        {"a file at the limit", NestedName(room), false},
    };
    std::vector<HandMade::SEntry> entries;
    for (const Case& c : cases)
        entries.push_back({c.name, "escaped", false, "", false});
    entries.push_back({"short.txt", "inside", false, "", false});
    CZipArchive zip;
    ASSERT_TRUE(zip.OpenArchive(MakeArchive(entries).c_str(), CZipArchive::zipOpenReadOnly));
    const std::vector<std::string> tempNames = FolderNames(m_temp.Path());
    for (WORD i = 0; i < WORD(std::size(cases)); i++) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        if (!c.refused) {
            try {
                zip.ExtractEntry(i, folder.c_str());
            } catch (CException* e) {
                e->Delete();
            }
        } else {
            ::SetLastError(ERROR_SUCCESS);
            EXPECT_FALSE(zip.ExtractEntry(i, folder.c_str()));
            EXPECT_EQ(DWORD(ERROR_FILENAME_EXCED_RANGE), ::GetLastError());
            // The same name given as the new name of an ordinary entry.
            ::SetLastError(ERROR_SUCCESS);
            EXPECT_FALSE(zip.ExtractEntry(WORD(entries.size() - 1), folder.c_str(), true,
                                          Backslashed(c.name).c_str()));
            EXPECT_EQ(DWORD(ERROR_FILENAME_EXCED_RANGE), ::GetLastError());
            EXPECT_EQ(ZipPlatform::GetPathKind(folder.c_str()), 0) << "nothing made";
        }
        const std::vector<std::string> made = FolderNames(parent + "\\");
        EXPECT_TRUE(made.empty() || made == std::vector<std::string>{"target"})
            << made.size() << " names beside the target, the first " << made[0].substr(0, 40);
        EXPECT_EQ(tempNames, FolderNames(m_temp.Path()));
    }
    ASSERT_TRUE(zip.ExtractEntry(WORD(entries.size() - 1), folder.c_str()));
    EXPECT_EQ(ReadWholeFile(folder + "\\short.txt"), "inside");
    zip.CloseArchive();
}

// Folders of one character nested to the depth, with the file name below
// them (a folder's entry when it is empty).
std::string NestedFolders(size_t depth, const std::string& file) {
    std::string name;
    for (size_t i = 0; i < depth; i++)
        name += "d/";
    return name + file;
}

// Extraction once made an entry's folders one recursion and one copy of the
// path a level: 12,000 folders (24,008 characters, inside the path limit)
// overflowed the stack before a single one was made. Each folder of a path
// takes at least a character and a separator, so no path that Win32 takes
// nests 20,000: such a name is refused as too long. A name whose folders
// cannot be made (a file stands in the way) fails as soon as that is known;
// a deep name that a path holds is extracted.
TEST_F(ZipArchiveExtract, DeeplyNestedNamesFailAtOnceOrAreExtracted) {
    // Deep enough to need the long form of a path, shallow enough for the
    // host's own limit on a path (4,096 bytes on Linux).
    const std::string deep = NestedFolders(200, "deep.txt");
    const std::vector<HandMade::SEntry> entries = {
        {NestedFolders(20000, "x.txt"), "escaped", false, "", false},
        {NestedFolders(20000, ""), "", false, "", false},
        {NestedFolders(12000, "x.txt"), "blocked", false, "", false},
        {NestedFolders(12000, ""), "", false, "", false},
        {"short.txt", "inside", false, "", false},
        {deep, "deep inside", false, "", false},
    };
    const std::string folder = m_temp.File("nested");
    const std::string blocked = m_temp.File("blocker");
    ASSERT_TRUE(WriteWholeFile(blocked, "in the way"));
    CZipArchive zip;
    ASSERT_TRUE(zip.OpenArchive(MakeArchive(entries).c_str(), CZipArchive::zipOpenReadOnly));
    // Under its own name and as the new name of an ordinary entry.
    for (const bool bOwnName : {true, false}) {
        for (WORD i = 0; i < 4; i++) {
            SCOPED_TRACE(std::to_string(i) + (bOwnName ? " own name" : " new name"));
            const std::string target = i < 2 ? folder : blocked + "\\out";
            ::SetLastError(ERROR_SUCCESS);
            const ULONGLONG uStart = ::GetTickCount64();
            EXPECT_FALSE(
                zip.ExtractEntry(bOwnName ? i : WORD(4), target.c_str(), true,
                                 bOwnName ? nullptr : Backslashed(entries[i].name).c_str()));
            // Generous for a busy machine; the old extraction took minutes or crashed.
            EXPECT_LT(::GetTickCount64() - uStart, 5000u);
            if (i < 2) {
                EXPECT_EQ(DWORD(ERROR_FILENAME_EXCED_RANGE), ::GetLastError());
            }
        }
    }
    EXPECT_EQ(ZipPlatform::GetPathKind(folder.c_str()), 0) << "nothing made";
    EXPECT_EQ(ReadWholeFile(blocked), "in the way");

    ASSERT_TRUE(zip.ExtractEntry(5, folder.c_str()));
    zip.CloseArchive();
    // Past MAX_PATH, which the ANSI functions of the test helpers stop at.
    const std::string host = HostTools::HostQuoted(folder + "\\" + Backslashed(deep));
    const ZipTools::SToolRun read = ZipTools::RunHost("cat " + host);
    EXPECT_TRUE(read.ok && read.output == "deep inside") << read.output;
    ZipTools::RunHost("rm -rf " + HostTools::HostQuoted(folder));
}

// Names that Win32 opens as devices, in any case, with any extension and in
// any folder of the path, are refused: their bytes would go to the device
// (a serial port, a printer, the console) and the entry pass for extracted.
// Names that only begin like a device's are files.
TEST_F(ZipArchiveExtract, DeviceNamesAreRefused) {
    const char* devices[] = {
        "nul.txt",
        "aux.zel",
        "com1.txt",
        "lpt1",
        "con",
        "prn",
        "NUL",
        "Aux.Zel",
        "CoM9.tar.gz",
        "LPT0.x",
        "nul.",
        "aux . ",
        "nul .txt",
        "conin$",
        "CONOUT$.log",
        "com\xc2\xb9.txt",
        "lpt\xc2\xb3",
        "calls/nul.zel",
        "calls/prn/call.zel",
        "con/x.txt",
    };
    const char* files[] = {
        "nullify.txt", "com10.txt", "lpt.txt",  "console.zel",     "auxiliary",
        "com.txt",     "con_.txt",  "comx.txt", "calls/conin.txt",
    };
    std::vector<HandMade::SEntry> entries;
    for (const char* name : devices)
        entries.push_back({name, "to a device", false, "", false, true});
    for (const char* name : files)
        entries.push_back({name, name, false, "", false, true});

    const std::string folder = m_temp.File("target");
    CZipArchive zip;
    ASSERT_TRUE(zip.OpenArchive(MakeArchive(entries).c_str(), CZipArchive::zipOpenReadOnly));
    ASSERT_EQ(zip.GetCount(), entries.size());
    const WORD uFiles = WORD(std::size(devices));
    for (WORD i = 0; i < uFiles; i++) {
        EXPECT_FALSE(zip.ExtractEntry(i, folder.c_str())) << devices[i];
        // Given as the new name of an ordinary entry (in the ANSI code page), too.
        const std::string ansi = ZipTools::AnsiFromUtf8(devices[i]);
        EXPECT_FALSE(zip.ExtractEntry(uFiles, folder.c_str(), true, ansi.c_str())) << devices[i];
    }
    EXPECT_EQ(ZipPlatform::GetPathKind(folder.c_str()), 0) << "nothing was made for a device";
    for (WORD i = uFiles; i < zip.GetCount(); i++) {
        const std::string name = files[i - uFiles];
        ASSERT_TRUE(zip.ExtractEntry(i, folder.c_str())) << name;
        EXPECT_EQ(ReadWholeFile(Backslashed(folder + "\\" + name)), name);
    }
    zip.CloseArchive();
}

// Entries named in scripts the ANSI code page lacks, as other tools store
// them (UTF-8 with its flag; the OEM code page with a Unicode path record;
// Info-ZIP's), are extracted under those very names, also below a folder
// whose path is longer than MAX_PATH.
TEST_F(ZipArchiveExtract, NamesInEveryScriptAreExtractedAsTheyAre) {
    const std::vector<std::string> names = {
        "\u03ba\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1.zel",
        "\u041f\u0440\u0438\u0432\u0435\u0442 \u043c\u0438\u0440.zel",
        "\u901a\u8a71\u8a18\u9332.zel",
        "\U0001F600 smile.zel",
        "caf\u00e9.zel",
        "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac/\u03ad\u03bd\u03b1.zel",
    };
    const std::string source = m_temp.File("scripts");
    std::string make = "mkdir -p " + HostTools::HostQuoted(source) + " && cd " +
                       HostTools::HostQuoted(source) + " && mkdir -p " +
                       ZipTools::ShellQuote(names.back().substr(0, names.back().find('/')));
    for (const std::string& name : names)
        make += " && printf %s " + ZipTools::ShellQuote("bytes of " + name) + " > " +
                ZipTools::ShellQuote(name);
    const ZipTools::SToolRun made = ZipTools::RunHost(make);
    ASSERT_TRUE(made.ok) << made.output;

    const std::string flagged = m_temp.File("flagged.zip"), oem = m_temp.File("oem.zip");
    const std::string infoZip = m_temp.File("infozip.zip");
    ASSERT_TRUE(ZipTools::MakeWithPython(source, names, flagged));
    ASSERT_TRUE(ZipTools::MakeWithPython(source, names, oem, "", true));
    ASSERT_TRUE(ZipTools::MakeWithZip(source, names, infoZip));
    const std::string deep =
        m_temp.File("deep\\" + std::string(150, 'q') + "\\" + std::string(150, 'r'));
    for (const std::string& archive : {flagged, oem, infoZip}) {
        for (const std::string& folder : {m_temp.File("short"), deep}) {
            SCOPED_TRACE(archive + " into " + std::to_string(folder.size()) + " characters");
            const std::string target = folder + "\\" + std::to_string(folder.size()) +
                                       archive.substr(archive.rfind('\\') + 1);
            CZipArchive zip;
            ASSERT_TRUE(zip.OpenArchive(archive.c_str(), CZipArchive::zipOpenReadOnly));
            for (WORD i = 0; i < zip.GetCount(); i++)
                EXPECT_TRUE(zip.ExtractEntry(i, target.c_str())) << i;
            zip.CloseArchive();
            const ZipTools::SToolRun diff = ZipTools::RunHost(
                "diff -r " + HostTools::HostQuoted(source) + " " + HostTools::HostQuoted(target));
            EXPECT_TRUE(diff.ok && diff.output.empty()) << diff.output;
        }
    }
}

} // namespace
