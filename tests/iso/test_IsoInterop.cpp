// test_IsoInterop.cpp: images written from folders on disk, read back by every
// reader the host has (isoinfo, osirrox, 7-Zip, bsdtar, pycdlib) and compared
// with the folders they came from.
// Holds: the checker's own checks (genisoimage's sound image passes, a damaged
// one fails; an image of ours with zeroed PX serial numbers fails); one rich
// image (names at their limits, deep folders, names beyond ASCII, empty and
// sector-sized files, a directory made in the image) with each set of format
// flags; 2,000 recordings whose names share one 8.3 form in one folder, with
// many folders and long and punctuated names; the same file added twice; files
// sharing their data through the duplicate scan.
#include "native/gtest.h"

#include "tests/support/TempFolder.h"

#include "IsoTestTools.h"
#include "IsoTestTrees.h"

#include "IsoAdd.h"
#include "IsoErrors.h"
#include "IsoWriter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace IsoTools;
using namespace IsoTrees;

namespace {

const time_t kCreated = 1552000000; // 2019-03-07

// Names that make a disk path longer than Windows allows come in under a name
// of their own: each file is staged under a short name with the same bytes and
// added with IsoAddFromDiskAs, its folders made with IsoCreateDirectory.
int AddUnderOwnNames(IsoVolume* volume, const std::string& staging,
                     const std::vector<STreeFile>& files) {
    for (size_t i = 0; i < files.size(); ++i) {
        std::string destination = "/", rest = files[i].path;
        for (size_t slash; (slash = rest.find('\\')) != std::string::npos;
             rest.erase(0, slash + 1)) {
            const std::string folder = rest.substr(0, slash);
            const int made = IsoCreateDirectory(volume, destination.c_str(), folder.c_str());
            if (made != kIsoOk && made != kIsoErrDirectoryExists)
                return made;
            destination += folder + "/";
        }
        const int added = IsoAddFromDiskAs(volume, (staging + "f" + std::to_string(i)).c_str(),
                                           destination.c_str(), rest.c_str(), nullptr);
        if (added != kIsoOk)
            return added;
    }
    return kIsoOk;
}

std::vector<STreeFile> Staged(const std::vector<STreeFile>& files) {
    std::vector<STreeFile> staged;
    for (size_t i = 0; i < files.size(); ++i)
        staged.push_back({"f" + std::to_string(i), files[i].size, files[i].path});
    return staged;
}

std::vector<STreeFile> Joined(std::vector<std::vector<STreeFile>> parts) {
    std::vector<STreeFile> all;
    for (const std::vector<STreeFile>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

// A checker that never fails would make every other test here pass: it must
// pass genisoimage's image of a tree and fail the same image once one file's
// bytes are overwritten.
TEST(IsoInterop, CheckerPassesAGoodImageAndFailsADamagedOne) {
    CTempFolder temp;
    const std::string source = temp.File("source\\");
    ASSERT_TRUE(MakeTree(
        source, Joined({AccentedNames(""), SectorEdges("edges\\"), DeepFolders("deep\\", 3)})));
    const std::string image = temp.File("made.iso");
    ASSERT_TRUE(
        RunHost("genisoimage -quiet -J -R -o " + HostQuoted(image) + " " + HostQuoted(source)).ok);
    EXPECT_EQ("", CheckWithAllTools(image, source, 7));

    // The first bytes of size4096.zel (its stream is seeded by its path) overwritten.
    const std::string needle = FileBytes("edges\\size4096.zel#0", 64);
    std::string bytes = ReadWholeFile(image);
    const size_t at = bytes.find(needle);
    ASSERT_NE(std::string::npos, at);
    bytes.replace(at, needle.size(), std::string(needle.size(), 'x'));
    ASSERT_TRUE(WriteWholeFile(image, bytes));
    const std::string failures = CheckWithAllTools(image, source, 7);
    EXPECT_NE(std::string::npos, failures.find("osirrox compare")) << failures;
    EXPECT_NE(std::string::npos, failures.find("bsdtar compare")) << failures;
}

// The fault of one PX serial number for every file: bsdtar exits 0 but makes
// each file a hard link of the one before. The checker must see it in an
// image of ours whose serial numbers are all overwritten with 0.
TEST(IsoInterop, CheckerSeesSharedSerialNumbers) {
    CTempFolder temp;
    const std::string source = temp.File("source\\");
    ASSERT_TRUE(MakeTree(source, ManyRecordings("calls\\", 3, 5)));
    IsoVolume volume;
    ASSERT_EQ(kIsoOk, IsoInitVolume(&volume, false));
    ASSERT_EQ(kIsoOk, IsoAddFromDisk(&volume, (source + "calls").c_str(), "/", nullptr));
    const std::string image = temp.File("serials.iso");
    ASSERT_EQ(kIsoOk, IsoWriteImage(image.c_str(), &volume, kCreated, 7, nullptr));
    ASSERT_EQ("", CheckWithAllTools(image, source, 7));

    // PX: 'P' 'X', length 44, version 1, then mode, links, user, group and
    // serial number, each 8 bytes.
    std::string bytes = ReadWholeFile(image);
    int overwritten = 0;
    for (size_t at = bytes.find("PX\x2c\x01"); at != std::string::npos;
         at = bytes.find("PX\x2c\x01", at + 44), ++overwritten)
        bytes.replace(at + 36, 8, std::string(8, '\0'));
    EXPECT_EQ(10, overwritten); // the root's and calls' "." and "..", calls, five files
    ASSERT_TRUE(WriteWholeFile(image, bytes));
    const std::string failures = CheckWithAllTools(image, source, 7);
    EXPECT_NE(std::string::npos, failures.find("shares PX serial")) << failures;
    EXPECT_NE(std::string::npos, failures.find("bsdtar compare")) << failures;
}

// One image holding every kind of name and size that has tripped readers,
// written with each set of format flags the writer offers.
TEST(IsoInterop, EveryReaderReadsARichImageWithEachFormat) {
    CTempFolder temp;
    const std::string source = temp.File("source\\"), staging = temp.File("staging\\");
    const std::vector<STreeFile> limits = NamesAtLimits("limits\\");
    ASSERT_TRUE(MakeTree(source, Joined({limits,
                                         DeepFolders("deep\\", 12),
                                         AccentedNames("accents\\"),
                                         SectorEdges("edges\\"),
                                         ManyRecordings("calls\\", 7, 40),
                                         {{"made\\inner.zel", 250000}}})));
    ASSERT_TRUE(MakeTree(staging, Staged(limits)));
    const std::vector<std::string> items = {"deep", "accents", "edges", "calls"};

    for (int flags : {7, 1, 3, 5}) {
        SCOPED_TRACE("flags " + std::to_string(flags));
        IsoVolume volume;
        ASSERT_EQ(kIsoOk, IsoInitVolume(&volume, false));
        for (const std::string& item : items)
            ASSERT_EQ(kIsoOk, IsoAddFromDisk(&volume, (source + item).c_str(), "/", nullptr))
                << item;
        ASSERT_EQ(kIsoOk, AddUnderOwnNames(&volume, staging, limits));
        // A directory made in the image, with a file that takes several copy pieces.
        ASSERT_EQ(kIsoOk, IsoCreateDirectory(&volume, "/", "made"));
        ASSERT_EQ(kIsoOk,
                  IsoAddFromDisk(&volume, (source + "made\\inner.zel").c_str(), "/made/", nullptr));
        const std::string image = temp.File("rich" + std::to_string(flags) + ".iso");
        ASSERT_EQ(kIsoOk, IsoWriteImage(image.c_str(), &volume, kCreated, flags, nullptr));
        EXPECT_EQ("", CheckWithAllTools(image, source, flags));
    }
}

// Recordings of one agent share their 8.3 form ("AGENT07_.ZEL"): 2,000 of
// them in one folder must get distinct names in every view, quickly. Beside
// them: 300 folders (path tables over several sectors), 200 names of 255
// characters in one folder (continuation areas over many sectors) and names
// with the punctuation Windows allows and 9660 and Joliet do not.
TEST(IsoInterop, ThousandsOfCollidingLongAndPunctuatedNames) {
    CTempFolder temp;
    const std::string source = temp.File("source\\"), staging = temp.File("staging\\");
    std::vector<STreeFile> longNames, others = ManyRecordings("calls\\", 7, 2000);
    for (int i = 0; i < 200; ++i) {
        char start[8];
        std::snprintf(start, sizeof start, "%03d", i);
        longNames.emplace_back("long\\" + std::string(start) + std::string(248, 'y') + ".zel",
                               uint64_t(i % 7));
    }
    for (int i = 0; i < 300; ++i)
        others.emplace_back("folders\\folder" + std::to_string(i) + "\\x.zel", uint64_t(i));
    for (const char* name : {"semi;colon.zel", "a b c.zel", "percent%20.zel", "brackets[1].zel",
                             "it's.zel", "plus+and=.zel"})
        others.emplace_back(std::string("punctuated\\") + name, 7);
    ASSERT_TRUE(MakeTree(source, Joined({longNames, others})));
    ASSERT_TRUE(MakeTree(staging, Staged(longNames)));

    const std::string image = temp.File("many.iso");
    const auto start = std::chrono::steady_clock::now();
    IsoVolume volume;
    ASSERT_EQ(kIsoOk, IsoInitVolume(&volume, false));
    for (const char* folder : {"calls", "folders", "punctuated"})
        ASSERT_EQ(kIsoOk, IsoAddFromDisk(&volume, (source + folder).c_str(), "/", nullptr));
    ASSERT_EQ(kIsoOk, AddUnderOwnNames(&volume, staging, longNames));
    ASSERT_EQ(kIsoOk, IsoWriteImage(image.c_str(), &volume, kCreated, 7, nullptr));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A bound that a writer quadratic in the names would pass by far. Under
    // Wine's PE loader every file call of the Windows build is a Wine server
    // call, and its lane starts beside the Wine build's: 12 s was seen there.
#ifdef __WINE__
    EXPECT_LT(seconds, 10.0);
#else
    EXPECT_LT(seconds, 30.0);
#endif
    EXPECT_EQ("", CheckWithAllTools(image, source, 7));
}

// Names in any script and paths of MAX_PATH characters or more are taken
// from disk as they are: a folder holding a name the ANSI code page lacks, or
// names a Linux disk holds and Windows names may not, is added whole, and a
// file whose path is 260 or 300 characters long is added and written, whether
// it is added itself or inside its folder.
TEST(IsoInterop, NamesInEveryScriptAndPathsPastMaxPath) {
    CTempFolder temp;
    const std::string source = temp.File("source\\");
    ASSERT_TRUE(MakeUtf8Tree(source, ScriptNames("scripts\\")));
    ASSERT_TRUE(MakeUtf8Tree(source, ForeignNames("foreign\\")));
    // Folders of up to 200 characters below "long", then a file whose whole
    // path has the length wanted.
    std::vector<STreeFile> longPaths;
    std::vector<std::string> longFiles;
    for (const size_t length : {size_t(260), size_t(300)}) {
        std::string path = source + "long" + std::to_string(length) + "\\";
        const std::string name = "file" + std::to_string(length) + ".zel";
        while (path.size() + name.size() < length) {
            const size_t room = length - path.size() - name.size() - 1;
            path += std::string(std::min<size_t>(room, 200), 'p') + "\\";
        }
        ASSERT_EQ(length, path.size() + name.size());
        longFiles.push_back(path + name);
        longPaths.push_back({path.substr(source.size()) + name, length * 10});
    }
    ASSERT_TRUE(MakeTree(source, longPaths));

    IsoVolume volume;
    ASSERT_EQ(kIsoOk, IsoInitVolume(&volume, false));
    for (const char* item : {"scripts", "foreign", "long260", "long300"})
        ASSERT_EQ(kIsoOk, IsoAddFromDisk(&volume, (source + item).c_str(), "/", nullptr)) << item;
    const std::string image = temp.File("scripts.iso");
    ASSERT_EQ(kIsoOk, IsoWriteImage(image.c_str(), &volume, kCreated, 7, nullptr));
    EXPECT_EQ("", CheckWithAllTools(image, source, 7));

    // The long paths added themselves, beside a copy of their files.
    const std::string copies = temp.File("copies\\");
    ASSERT_TRUE(MakeTree(copies, {{"file260.zel", 2600, longPaths[0].path},
                                  {"file300.zel", 3000, longPaths[1].path}}));
    IsoVolume direct;
    ASSERT_EQ(kIsoOk, IsoInitVolume(&direct, false));
    for (const std::string& file : longFiles)
        ASSERT_EQ(kIsoOk, IsoAddFromDisk(&direct, file.c_str(), "/", nullptr)) << file.size();
    const std::string directImage = temp.File("direct.iso");
    ASSERT_EQ(kIsoOk, IsoWriteImage(directImage.c_str(), &direct, kCreated, 7, nullptr));
    EXPECT_EQ("", CheckWithAllTools(directImage, copies, 7));
}

// The same file added twice under one name: both records stay, with distinct
// 9660 and Joliet names, distinct serial numbers and the file's bytes.
TEST(IsoInterop, SameFileAddedTwice) {
    CTempFolder temp;
    const std::string source = temp.File("source\\");
    ASSERT_TRUE(MakeTree(source, {{"twice.zel", 3000}}));
    IsoVolume volume;
    ASSERT_EQ(kIsoOk, IsoInitVolume(&volume, false));
    ASSERT_EQ(kIsoOk, IsoAddFromDisk(&volume, (source + "twice.zel").c_str(), "/", nullptr));
    ASSERT_EQ(kIsoOk, IsoAddFromDisk(&volume, (source + "twice.zel").c_str(), "/", nullptr));
    const std::string image = temp.File("twice.iso");
    ASSERT_EQ(kIsoOk, IsoWriteImage(image.c_str(), &volume, kCreated, 7, nullptr));

    const SPycdlibListing python = PycdlibListing(image);
    ASSERT_TRUE(python.opened) << python.error;
    EXPECT_EQ("", python.error);
    ASSERT_EQ(2u, python.rockRidge.size());
    EXPECT_EQ("twice.zel", python.rockRidge[0].path);
    EXPECT_EQ("twice.zel", python.rockRidge[1].path);
    EXPECT_NE(python.rockRidge[0].serial, python.rockRidge[1].serial);
    ASSERT_EQ(2u, python.joliet.size());
    EXPECT_NE(python.joliet[0].path, python.joliet[1].path);
    ASSERT_EQ(2u, python.iso9660.size());
    EXPECT_NE(python.iso9660[0].path, python.iso9660[1].path);
    for (const auto* view : {&python.rockRidge, &python.joliet, &python.iso9660}) {
        for (const SPycdlibItem& item : *view)
            EXPECT_EQ(3000u, item.size) << item.path;
    }

    uint64_t files = 0;
    const SToolRun sevenZip = SevenZipTest(image, &files);
    EXPECT_TRUE(sevenZip.ok) << sevenZip.output;
    EXPECT_EQ(2u, files);
    std::vector<std::string> names;
    ASSERT_TRUE(BsdtarNames(image, &names));
    EXPECT_EQ(std::vector<std::string>({".", "twice.zel", "twice.zel"}), names);
    // Either record extracts as the whole file, never as an empty link.
    const std::string extracted = temp.File("bsdtar\\");
    const SToolRun bsdtar = BsdtarExtract(image, extracted);
    ASSERT_TRUE(bsdtar.ok) << bsdtar.output;
    EXPECT_EQ(FileBytes("twice.zel#0", 3000), ReadWholeFile(extracted + "twice.zel"));
}

// With the duplicate scan, files of equal bytes share one extent (also empty
// ones): every reader must still give each file whole, none as a hard link.
TEST(IsoInterop, FilesSharingTheirDataWithTheDuplicateScan) {
    CTempFolder temp;
    const std::string source = temp.File("source\\");
    ASSERT_TRUE(MakeTree(source, {{"shared\\a.zel", 5000, "same"},
                                  {"shared\\b.zel", 5000, "same"},
                                  {"shared\\sub\\c.zel", 5000, "same"},
                                  {"shared\\empty1.zel", 0},
                                  {"shared\\empty2.zel", 0},
                                  {"shared\\other.zel", 5000}}));
    IsoVolume volume;
    ASSERT_EQ(kIsoOk, IsoInitVolume(&volume, true));
    ASSERT_EQ(kIsoOk, IsoAddFromDisk(&volume, (source + "shared").c_str(), "/", nullptr));
    const std::string image = temp.File("shared.iso");
    ASSERT_EQ(kIsoOk, IsoWriteImage(image.c_str(), &volume, kCreated, 7, nullptr));
    // 16 + 3 descriptors, 3 + 3 directories, 4 path tables, 3 sectors for each
    // of the two 5,000-byte contents and 1 for the empty one: 36 (43 unshared).
    EXPECT_EQ(36u, IsoinfoDescriptor(image).volumeBlocks);
    EXPECT_EQ("", CheckWithAllTools(image, source, 7));
}
