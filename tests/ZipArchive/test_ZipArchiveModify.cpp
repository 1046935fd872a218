// Tests of changing entries in place: renames committed to the local headers
// (data moved right or left), entries copied in from another archive, and
// entries replaced by bigger and smaller ones.
#include "native/gtest.h"

#include "ZipArchive.h"
#include "ZipException.h"
#include "ZipHandMadeArchive.h"
#include "ZipTestTools.h"
#include "tests/support/TempFolder.h"
#include "ZipTestFixtures.h"

#include <windows.h>

#include <string>
#include <vector>

using namespace ZipTestFixtures;

namespace {

// Returns a fresh vector on each call, so a test may change names or data in its copy and still
// rebuild the same four-entry archive for the next case. The second entry sits in a subfolder and
// the fourth is the last; the rename and replace cases pick these out by index.
std::vector<HandMade::SEntry> FourEntries() {
    return {
        {"one.zel", Noise(5000, 1), false, "", false},
        {"calls/two.zel", std::string(20000, 'x') + Noise(100, 2), true, "", false},
        {"three.zel", Noise(300, 3), false, "", false},
        {"four.zel", Noise(9000, 4), true, "", false},
    };
}

// Builds the listing that ReadBack is compared with: one pair per entry, in the entries' order,
// each name passed through Backslashed. Names read back from an archive come in that form, as the
// backslashed names expected by the relative-name tests show.
Listing ListingOf(const std::vector<HandMade::SEntry>& entries) {
    Listing result;
    for (const HandMade::SEntry& e : entries)
        result.emplace_back(Backslashed(e.name), e.data);
    return result;
}

// Each test gets its own temporary folder in m_temp; every archive and source folder a test writes
// lives there.
class ZipArchiveModify : public ::testing::Test {
protected:
    // Builds the archive bytes by hand from the entries and writes them into the temporary folder.
    // The loops below call it with the same file name each round, so every case starts from the
    // four entries again.
    std::string Write(const std::string& file, const std::vector<HandMade::SEntry>& entries) {
        const std::string path = m_temp.File(file);
        EXPECT_TRUE(WriteWholeFile(path, HandMade::Build(entries)));
        return path;
    }
    // Checks the archive with ZipTools::UnzipTest, using a password when one is given, and prints
    // the tool's output when the check fails.
    static void ExpectToolsAccept(const std::string& path, const std::string& password = "") {
        const ZipTools::SToolRun check = ZipTools::UnzipTest(path, password);
        EXPECT_TRUE(check.ok) << check.output;
    }
    CTempFolder m_temp;
};

// For each commit mode and each case, the test opens a fresh copy, renames one entry, closes the
// archive and reads the whole archive back. An entry whose data was moved to make room for a
// longer or shorter local header must still come back byte for byte.
TEST_F(ZipArchiveModify, RenamesMoveTheFollowingDataByTheLocalHeadersDifference) {
    struct SCase {
        WORD index;
        const char* newName;
    };
    const SCase cases[] = {
        {1, "calls\\a much longer name for the second call.zel"}, // data moves right
        {0, "1.zel"},                                             // left
        {3, "last.zel"},                                          // the last entry
        {2, "3hree.zel"},                                         // same length
    };
    // Both commit modes are run. Neither loop calls CommitEntryChanges, so in either mode the
    // rename must reach the file by the time CloseArchive returns.
    for (int iCommitMode : {1, 0}) {
        for (const SCase& c : cases) {
            std::vector<HandMade::SEntry> entries = FourEntries();
            const std::string path = Write("rename.zip", entries);
            CZipArchive zip;
            zip.SetCommitMode(iCommitMode);
            ASSERT_TRUE(zip.OpenArchive(path.c_str()));
            ASSERT_TRUE(zip.GetEntryInfo(c.index)->SetFileName(c.newName));
            // The rename keeps the entry at its index: FindEntry with the new name finds the same
            // position.
            EXPECT_EQ(zip.FindEntry(c.newName), c.index);
            zip.CloseArchive();
            // Only the renamed entry's name changes in the expected listing; every other entry,
            // moved or not, must read back unchanged.
            entries[c.index].name = c.newName;
            EXPECT_EQ(ReadBack(path), ListingOf(entries)) << c.newName << " mode " << iCommitMode;
            ExpectToolsAccept(path);
        }
    }
}

// All four renames are queued in mode 0 and written by one commit, so each entry moves by the sum
// of the name-length changes before it. The changes are +16 (7 to 23 letters), -8 (13 to 5), +16
// (9 to 25) and -3 (8 to 5). If each header grows by exactly its name's change, the second header
// starts 16 bytes later, the third 8 and the fourth 24, and the archive ends 21 bytes longer.
TEST_F(ZipArchiveModify, SeveralRenamesInOneCommit) {
    std::vector<HandMade::SEntry> entries = FourEntries();
    const std::string path = Write("rename.zip", entries);
    CZipArchive zip;
    zip.SetCommitMode(0);
    ASSERT_TRUE(zip.OpenArchive(path.c_str()));
    const char* names[] = {"a-longer-first-name.zel", "2.zel", "third-gets-longer-too.zel",
                           "4.zel"};
    for (WORD i = 0; i < 4; i++) {
        ASSERT_TRUE(zip.GetEntryInfo(i)->SetFileName(names[i]));
        entries[i].name = names[i];
    }
    // One call commits all four queued renames before the archive is closed.
    zip.CommitEntryChanges();
    zip.CloseArchive();
    EXPECT_EQ(ReadBack(path), ListingOf(entries));
    ExpectToolsAccept(path);
}

// A new name is kept relative, as every other way of naming an entry keeps
// it: other tools extract the archive below their target folder. A new name
// that leaves nothing is refused and the entry keeps its old one.
TEST_F(ZipArchiveModify, ARenamedEntryIsStoredRelative) {
    struct SCase {
        const char* newName;
        const char* stored; // null: refused
    };
    const SCase cases[] = {
        {"../../up.zel", "up.zel"},
        {"..\\..\\up.zel", "up.zel"},
        {"calls/../../up.zel", "up.zel"},
        {"calls/. ./x.zel", "calls\\x.zel"},
        {"C:/drive.zel", "drive.zel"},
        {"C:\\calls\\drive.zel", "calls\\drive.zel"},
        {"C:relative.zel", "relative.zel"},
        {"/rooted.zel", "rooted.zel"},
        {"//server/share/unc.zel", "server\\share\\unc.zel"},
        {"\\\\?\\C:\\long.zel", "long.zel"},
        {"\\\\?\\UNC\\server\\share\\x.zel", "server\\share\\x.zel"},
        {"/C:/late-drive.zel", "late-drive.zel"},
        {"x/../C:/late-drive.zel", "late-drive.zel"},
        {"..", nullptr},
        {"C:\\", nullptr},
        {"calls/..", nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.newName);
        std::vector<HandMade::SEntry> entries = FourEntries();
        const std::string path = Write("rename.zip", entries);
        CZipArchive zip;
        ASSERT_TRUE(zip.OpenArchive(path.c_str()));
        CZipFileHeader* pHeader = zip.GetEntryInfo(2);
        // SetFileName reports success exactly when a stored name is expected. On refusal the entry
        // keeps three.zel, both in memory and in the file read back below.
        EXPECT_EQ(pHeader->SetFileName(c.newName), c.stored != nullptr);
        EXPECT_EQ(std::string(pHeader->GetFileName()), c.stored ? c.stored : "three.zel");
        zip.CloseArchive();
        if (c.stored)
            entries[2].name = c.stored;
        // The listings are compared entry by entry, with the data checked inside EXPECT_TRUE, so a
        // mismatch prints the entry's name instead of kilobytes of data. The size ASSERT comes
        // first to keep the indexes in range.
        const Listing back = ReadBack(path), expected = ListingOf(entries);
        ASSERT_EQ(back.size(), expected.size());
        for (size_t i = 0; i < back.size(); i++) {
            EXPECT_EQ(back[i].first, expected[i].first);
            EXPECT_TRUE(back[i].second == expected[i].second) << expected[i].first;
        }
        ExpectToolsAccept(path);
    }
}

// Starts from a one-entry target and checks that three bad copies are refused. It then appends
// entry 1, entry 3 under a new name, and entry 1 again under another name.
TEST_F(ZipArchiveModify, CopiesEntriesFromAnotherArchiveWithAndWithoutANewName) {
    const std::vector<HandMade::SEntry> source = FourEntries();
    const std::string sourcePath = Write("source.zip", source);
    std::vector<HandMade::SEntry> target = {{"kept.zel", Noise(700, 9), true, "", false}};
    const std::string targetPath = Write("target.zip", target);

    CZipArchive from;
    ASSERT_TRUE(from.OpenArchive(sourcePath.c_str(), CZipArchive::zipOpenReadOnly));
    CZipArchive to;
    ASSERT_TRUE(to.OpenArchive(targetPath.c_str()));
    EXPECT_FALSE(to.CopyEntryFromArchive(to, 0)) << "the same archive";
    EXPECT_FALSE(to.CopyEntryFromArchive(from, 4)) << "no such entry";
    // from was opened read-only, so it cannot take a copy even though to would be a valid source.
    EXPECT_FALSE(from.CopyEntryFromArchive(to, 0)) << "a read-only target";
    ASSERT_TRUE(to.CopyEntryFromArchive(from, 1));
    ASSERT_TRUE(to.CopyEntryFromArchive(from, 3, "copies\\renamed.zel"));
    ASSERT_TRUE(to.CopyEntryFromArchive(from, 1, "again.zel"));
    to.CloseArchive();
    from.CloseArchive();

    // The copies land after kept.zel in the order they were made.
    target.push_back(source[1]);
    target.push_back(source[3]);
    // The expected name uses a forward slash; ListingOf passes it through Backslashed, which gives
    // the backslashed form used in the copy call.
    target.back().name = "copies/renamed.zel";
    target.push_back(source[1]);
    target.back().name = "again.zel";
    EXPECT_EQ(ReadBack(targetPath), ListingOf(target));
    ExpectToolsAccept(targetPath);

    // Into a new archive in memory, the raw data unchanged: the compressed
    // bytes are those of the source.
    CZipMemFile memory;
    // The same two objects are opened again after CloseArchive; this time the target is a new
    // archive created in memory.
    ASSERT_TRUE(from.OpenArchive(sourcePath.c_str(), CZipArchive::zipOpenReadOnly));
    ASSERT_TRUE(to.OpenArchiveInMemory(memory, CZipArchive::zipCreate));
    for (WORD i = 0; i < 4; i++)
        ASSERT_TRUE(to.CopyEntryFromArchive(from, i));
    to.CloseArchive();
    from.CloseArchive();
    // The memory file's content, taken after CloseArchive has finished the archive.
    const std::string written((const char*)memory.GetData(), (size_t)memory.GetLength());
    const std::string original = ReadWholeFile(sourcePath);
    const std::vector<std::string> records = HandMade::LocalRecords(source);
    // at walks the written bytes record by record, so it stays in step only while each copied
    // record has its source record's length. The fixed 30-byte part of each ZIP local header is
    // left out of the comparison.
    size_t at = 0;
    for (const std::string& record : records) {
        // Same data after a local header of the same length (the name is kept).
        EXPECT_EQ(written.substr(at + 30, record.size() - 30), record.substr(30));
        at += record.size();
    }
}

// A new name for a copied entry is kept relative, as a name given to an add
// is; one that leaves nothing is refused.
TEST_F(ZipArchiveModify, ACopysNewNameIsStoredRelative) {
    const std::vector<HandMade::SEntry> source = FourEntries();
    const std::string sourcePath = Write("source.zip", source);
    // The target does not exist yet; zipCreate makes it.
    const std::string targetPath = m_temp.File("target.zip");
    CZipArchive from;
    ASSERT_TRUE(from.OpenArchive(sourcePath.c_str(), CZipArchive::zipOpenReadOnly));
    CZipArchive to;
    ASSERT_TRUE(to.OpenArchive(targetPath.c_str(), CZipArchive::zipCreate));
    ASSERT_TRUE(to.CopyEntryFromArchive(from, 0, "..\\..\\up.zel"));
    ASSERT_TRUE(to.CopyEntryFromArchive(from, 2, "C:\\calls\\..\\drive.zel"));
    ASSERT_TRUE(to.CopyEntryFromArchive(from, 1, "\\\\.\\C:\\late.zel"));
    // 'C:\\..' leaves nothing once the drive is removed, so the copy is refused and the target
    // ends with three entries.
    EXPECT_FALSE(to.CopyEntryFromArchive(from, 3, "C:\\.."));
    to.CloseArchive();
    from.CloseArchive();

    const Listing copied = ReadBack(targetPath);
    ASSERT_EQ(3u, copied.size());
    EXPECT_EQ("up.zel", copied[0].first);
    EXPECT_EQ("drive.zel", copied[1].first);
    EXPECT_EQ("late.zel", copied[2].first);
    // The data is compared with == inside EXPECT_TRUE, so a failure does not print the entries'
    // bytes.
    EXPECT_TRUE(copied[0].second == source[0].data && copied[1].second == source[2].data);
    EXPECT_TRUE(copied[2].second == source[1].data);
    ExpectToolsAccept(targetPath);
}

// Another tool's archive may name an entry outside its folder: a copy kept
// under the entry's own name is kept relative as well.
TEST_F(ZipArchiveModify, ACopyOfAForeignNameThatLeavesItsFolderIsStoredRelative) {
    // Names another tool might write, kept as given by the hand-made builder: climbing, rooted,
    // plain, a drive behind a '.' segment, and a name that is only '..'.
    const std::vector<HandMade::SEntry> source = {
        {"../../up.zel", Noise(700, 11), false, "", false},
        {"/abs/rooted.zel", Noise(800, 12), true, "", false},
        {"calls/kept.zel", Noise(900, 13), false, "", false},
        {"./C:/x.zel", Noise(600, 14), false, "", false},
        {"../", "", false, "", false},
    };
    const std::string sourcePath = Write("foreign.zip", source);
    const std::string targetPath = m_temp.File("target.zip");
    CZipArchive from;
    ASSERT_TRUE(from.OpenArchive(sourcePath.c_str(), CZipArchive::zipOpenReadOnly));
    CZipArchive to;
    ASSERT_TRUE(to.OpenArchive(targetPath.c_str(), CZipArchive::zipCreate));
    // A null name keeps each entry's own name, which then goes through the same relative-name
    // rules as a given name.
    for (WORD uIndex = 0; uIndex < 4; uIndex++)
        EXPECT_TRUE(to.CopyEntryFromArchive(from, uIndex, nullptr)) << uIndex;
    EXPECT_FALSE(to.CopyEntryFromArchive(from, 4, nullptr)) << "a name that leaves nothing";
    to.CloseArchive();
    from.CloseArchive();

    const Listing copied = ReadBack(targetPath);
    ASSERT_EQ(4u, copied.size());
    EXPECT_EQ("up.zel", copied[0].first);
    EXPECT_EQ("abs\\rooted.zel", copied[1].first);
    EXPECT_EQ("calls\\kept.zel", copied[2].first);
    EXPECT_EQ("x.zel", copied[3].first);
    // The first four source entries were copied in order, so copied[i] pairs with source[i].
    for (size_t i = 0; i < copied.size(); i++)
        EXPECT_TRUE(copied[i].second == source[i].data) << i;
    ExpectToolsAccept(targetPath);
}

// A tiny and a large donor each replace the first, a middle and the last entry in turn, so the
// data behind the replaced entry has to move both left and right.
TEST_F(ZipArchiveModify, ReplacingAnEntryWithABiggerOrSmallerOne) {
    const std::vector<HandMade::SEntry> donors = {
        {"tiny.zel", "4 by", false, "", false},
        {"big.zel", Noise(60000, 7), false, "", false},
        {"same-length-name.zel", Noise(5000, 8), true, "", false},
    };
    const std::string donorPath = Write("donors.zip", donors);
    for (WORD uDonor = 0; uDonor < donors.size(); uDonor++) {
        // Index 3 is the last entry, so nothing follows it.
        for (WORD uReplace : {0, 1, 3}) {
            std::vector<HandMade::SEntry> entries = FourEntries();
            const std::string path = Write("replace.zip", entries);
            CZipArchive from;
            ASSERT_TRUE(from.OpenArchive(donorPath.c_str(), CZipArchive::zipOpenReadOnly));
            CZipArchive zip;
            // A 3000-byte buffer, smaller than the data of most entries here.
            zip.SetBufferSize(3000);
            ASSERT_TRUE(zip.OpenArchive(path.c_str()));
            // The fourth argument names the entry to replace. The count stays at four, and that
            // index takes the donor's name and data.
            ASSERT_TRUE(zip.CopyEntryFromArchive(from, uDonor, nullptr, uReplace));
            EXPECT_EQ(zip.GetCount(), 4);
            zip.CloseArchive();
            from.CloseArchive();
            entries[uReplace] = donors[uDonor];
            EXPECT_EQ(ReadBack(path), ListingOf(entries))
                << "donor " << uDonor << " at " << uReplace;
            ExpectToolsAccept(path);
        }
    }
}

// The progress of each callback is summed, and the sum is checked against the bytes that had to
// move.
TEST_F(ZipArchiveModify, MovingCallbacksReportTheBytesBehindTheChangedEntry) {
    class CSum : public CZipActionCallback {
    public:
        // Returns true on every call, so the operation is never stopped.
        bool Callback(DWORD uProgress) override {
            m_uSum += uProgress;
            return true;
        }
        DWORD m_uSum = 0;
    };
    const std::vector<HandMade::SEntry> entries = FourEntries();
    const std::vector<std::string> records = HandMade::LocalRecords(entries);
    // Bytes of the three records behind the first one, each a local header plus its data as
    // HandMade::LocalRecords lays them out.
    const size_t uBehindFirst = records[1].size() + records[2].size() + records[3].size();

    // A rename of the first entry moves everything after its local header:
    // its own data and the three entries behind it.
    std::string path = Write("rename.zip", entries);
    CZipArchive zip;
    zip.SetBufferSize(1000);
    ASSERT_TRUE(zip.OpenArchive(path.c_str()));
    CSum modify;
    zip.SetActionCallback(&modify, CZipActionCallback::cbModify);
    ASSERT_TRUE(zip.GetEntryInfo(0)->SetFileName("first-entry-renamed.zel"));
    // The rename's progress covers the first entry's data plus the three records behind it.
    // m_uTotalToProcess must equal the sum, so the total announced and the steps reported agree.
    EXPECT_EQ(modify.m_uSum, entries[0].data.size() + uBehindFirst);
    EXPECT_EQ(modify.m_uTotalToProcess, modify.m_uSum);
    zip.CloseArchive();

    // Replacing the first entry moves only the three entries behind it.
    const std::vector<HandMade::SEntry> donor = {{"bigger.zel", Noise(9000, 6), false, "", false}};
    const std::string donorPath = Write("donor.zip", donor);
    path = Write("replace.zip", entries);
    CZipArchive from;
    ASSERT_TRUE(from.OpenArchive(donorPath.c_str(), CZipArchive::zipOpenReadOnly));
    // The same CZipArchive object is reopened on a fresh copy of the four entries.
    ASSERT_TRUE(zip.OpenArchive(path.c_str()));
    CSum move;
    // Replacing reports through cbMoveData instead of cbModify. Only the records behind the first
    // entry move; the replaced entry's own data is not counted.
    zip.SetActionCallback(&move, CZipActionCallback::cbMoveData);
    ASSERT_TRUE(zip.CopyEntryFromArchive(from, 0, nullptr, 0));
    EXPECT_EQ(move.m_uSum, uBehindFirst);
    zip.CloseArchive();
    from.CloseArchive();
}

// The source is made by ZipTools::MakeWithZip with a password, and the copied entry is then read
// back both through this library and through ZipTools::UnzipEntry.
TEST_F(ZipArchiveModify, EncryptedEntriesCopyWithTheirEncryptionHeader) {
    const std::string folder = m_temp.File("src");
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string data = Noise(20000, 5) + std::string(30000, 'z');
    ASSERT_TRUE(WriteWholeFile(folder + "\\secret.zel", data));
    const std::string sourcePath = m_temp.File("sealed.zip");
    ZipTools::SZipOptions options;
    options.password = "pw-123";
    ASSERT_TRUE(ZipTools::MakeWithZip(folder, {"secret.zel"}, sourcePath, options));

    const std::string targetPath = Write("target.zip", FourEntries());
    CZipArchive from;
    ASSERT_TRUE(from.OpenArchive(sourcePath.c_str(), CZipArchive::zipOpenReadOnly));
    CZipArchive to;
    ASSERT_TRUE(to.OpenArchive(targetPath.c_str()));
    // Appended after the four entries, so the copy is index 4; the copy is made before any
    // password is set.
    ASSERT_TRUE(to.CopyEntryFromArchive(from, 0, "copied.zel"));
    // The password is set only for the extraction below.
    to.SetPassword("pw-123");
    std::string bytes;
    ASSERT_TRUE(to.OpenEntryForExtraction(4));
    char buffer[4096];
    DWORD uRead;
    // Reads until ReadEntryData returns 0.
    while ((uRead = to.ReadEntryData(buffer, sizeof buffer)) > 0)
        bytes.append(buffer, uRead);
    EXPECT_EQ(to.CloseExtractedEntry(), CZipArchive::ceOk);
    EXPECT_EQ(bytes, data);
    to.CloseArchive();
    from.CloseArchive();
    // A second reader extracts the copy from the closed file with the same password.
    const ZipTools::SToolRun extracted = ZipTools::UnzipEntry(targetPath, "copied.zel", "pw-123");
    EXPECT_TRUE(extracted.ok);
    EXPECT_EQ(extracted.output, data);
}

// A callback that stops the copy partway must leave the target file byte for byte as it was, and
// the entry count at four.
TEST_F(ZipArchiveModify, ARefusedCopyLeavesTheTargetAsItWas) {
    class CRefuse : public CZipActionCallback {
    public:
        // The first call returns true and every later call false (++m_iCalls gives 1 < 2, then 2 <
        // 2), so the copy is stopped at its second progress report.
        bool Callback(DWORD) override { return ++m_iCalls < 2; }
        int m_iCalls = 0;
    };
    const std::vector<HandMade::SEntry> entries = FourEntries();
    const std::string sourcePath = Write("source.zip", entries);
    const std::string targetPath = Write("target.zip", entries);
    // The target's bytes before the copy, compared with the file once it is closed.
    const std::string original = ReadWholeFile(targetPath);
    CZipArchive from;
    ASSERT_TRUE(from.OpenArchive(sourcePath.c_str(), CZipArchive::zipOpenReadOnly));
    CZipArchive to;
    to.SetBufferSize(4096);
    ASSERT_TRUE(to.OpenArchive(targetPath.c_str()));
    CRefuse refuse;
    // ZipErrorOf runs the copy and returns the code of the CZipException it throws; a stopped copy
    // must end in abortedSafely.
    EXPECT_EQ(
        ZipErrorOf([&] { to.CopyEntryFromArchive(from, 3, nullptr, 0xFFFF, false, &refuse); }),
        CZipException::abortedSafely);
    EXPECT_EQ(to.GetCount(), 4);
    to.CloseArchive();
    from.CloseArchive();
    EXPECT_EQ(ReadWholeFile(targetPath), original);
}

} // namespace
