// Tests of the directory trees of an image, read back byte by byte from the
// images of small volumes: "." and ".." records, the Rock Ridge entries (SP, ER,
// PX with unique serial numbers, NM, CE, SL), continuation areas right behind
// their directory's records with names split over NM entries, Joliet names in
// UCS-2, and records packed into sectors without crossing a sector end.
#include "native/gtest.h"

#include "tests/support/TempFolder.h"

#include "IsoErrors.h"
#include "IsoImageParse.h"
#include "IsoTestTools.h"
#include "IsoTestTrees.h"
#include "IsoVolume.h"

#include <algorithm>
#include <map>
#include <set>

using namespace IsoParse;
using IsoTrees::STreeFile;

namespace {

// One item of a tree as read back.
struct SItem {
    SRecord record;
    std::vector<SSuspEntry> entries; // Rock Ridge tree only
    uint32_t serial = 0, mode = 0, links = 0;
};

// A whole directory tree read back, checking on the way the "." and ".."
// records of every directory against its own record and its parent's.
struct STree {
    std::string problems;
    std::map<std::string, SItem> items;     // path -> item; directories end with '/'
    std::map<std::string, SRecord> folders; // path -> the directory's own record
    uint32_t rootSerial = 0;
    std::vector<SSuspEntry> rootDotEntries;
};

uint32_t PxField(const SSuspEntry& px, int index) {
    return Both32(px.data, size_t(index) * 8);
}

// Which names a tree is read by.
enum class EView { kRockRidge, k9660, kJoliet };

void Walk(const std::string& image, EView view, const SRecord& directory, const SRecord& parent,
          const std::string& path, uint32_t serial, uint32_t parentSerial, STree* tree) {
    const bool rockRidge = view == EView::kRockRidge;
    tree->folders[path] = directory;
    const std::vector<SRecord> records = ReadDirectory(image, directory, &tree->problems);
    if (records.size() < 2 || records[0].identifier != std::string(1, '\0') ||
        records[1].identifier != std::string(1, '\1')) {
        tree->problems += path + ": no \".\" and \"..\" first\n";
        return;
    }
    const SRecord& dot = records[0];
    const SRecord& dotdot = records[1];
    if (dot.extent != directory.extent || dot.dataLength != directory.dataLength)
        tree->problems += path + ": \".\" differs from the directory's record\n";
    if (dotdot.extent != parent.extent || dotdot.dataLength != parent.dataLength)
        tree->problems += path + ": \"..\" differs from the parent's record\n";
    if (rockRidge) {
        const std::vector<SSuspEntry> dotEntries = SuspEntries(image, dot, &tree->problems);
        const std::vector<SSuspEntry> px = EntriesOf(dotEntries, "PX");
        const std::vector<SSuspEntry> parentPx =
            EntriesOf(SuspEntries(image, dotdot, &tree->problems), "PX");
        if (px.size() != 1 || parentPx.size() != 1) {
            tree->problems += path + ": \".\" or \"..\" without one PX\n";
            return;
        }
        if (path.empty()) {
            tree->rootSerial = PxField(px[0], 4);
            tree->rootDotEntries = dotEntries;
            serial = parentSerial = tree->rootSerial;
        }
        if (PxField(px[0], 4) != serial || PxField(parentPx[0], 4) != parentSerial)
            tree->problems += path + ": \".\" or \"..\" carries another serial number\n";
    }
    for (size_t i = 2; i < records.size(); ++i) {
        SItem item;
        item.record = records[i];
        std::string name;
        if (rockRidge) {
            item.entries = SuspEntries(image, item.record, &tree->problems);
            name = RockRidgeName(item.entries);
            const std::vector<SSuspEntry> px = EntriesOf(item.entries, "PX");
            if (px.size() == 1 && px[0].data.size() == 40) {
                item.mode = PxField(px[0], 0);
                item.links = PxField(px[0], 1);
                item.serial = PxField(px[0], 4);
            } else {
                tree->problems += path + name + ": no 44-byte PX\n";
            }
        } else if (view == EView::kJoliet) {
            name = Utf8FromUcs2Be(item.record.identifier);
        } else {
            name = item.record.identifier;
        }
        const std::string itemPath = path + name + (item.record.IsDirectory() ? "/" : "");
        if (!tree->items.emplace(itemPath, item).second)
            tree->problems += itemPath + ": twice\n";
        if (item.record.IsDirectory())
            Walk(image, view, item.record, directory, itemPath, item.serial, serial, tree);
    }
}

STree ReadTree(const std::string& image, EView view) {
    STree tree;
    const SRecord root = RootRecord(image, view == EView::kJoliet ? 17 : 16);
    Walk(image, view, root, root, "", 0, 0, &tree);
    return tree;
}

// A volume of the files and its image.
struct SWritten {
    CTempFolder folder;
    std::string target;
    IsoVolume volume;
    int result = 0;
    std::string image;

    SWritten(const std::vector<STreeFile>& files, int flags) {
        target = folder.File("image.iso");
        result = BuildVolume(&volume, folder.File("disk\\"), files);
        EXPECT_EQ(1, result);
        if (result > 0)
            result = WriteImage(&volume, target, flags, &image);
    }
};

constexpr size_t kIsoPxEntryBytes = 44;

std::string Utf8(const std::string& ansi) {
    return IsoTools::Utf8FromAnsi(ansi);
}

} // namespace

TEST(IsoDirectoryRecords, DotRecordsRockRidgeEntriesAndUniqueSerials) {
    const std::string cafe = IsoTools::AnsiFromUtf8("café.zel");
    SWritten written({{"alpha.zel", 100},
                      {cafe, 0},
                      {"sub\\one.zel", 3000},
                      {"sub\\deeper\\two.zel", 10},
                      {"sub\\deeper\\three.zel", 2048},
                      {"empty\\", 0}},
                     7);
    ASSERT_EQ(1, written.result);
    const STree tree = ReadTree(written.image, EView::kRockRidge);
    EXPECT_EQ("", tree.problems);
    const std::set<std::string> expected = {"alpha.zel",
                                            Utf8(cafe),
                                            "sub/",
                                            "sub/one.zel",
                                            "sub/deeper/",
                                            "sub/deeper/two.zel",
                                            "sub/deeper/three.zel",
                                            "empty/"};
    std::set<std::string> names;
    std::set<uint32_t> serials = {tree.rootSerial};
    for (const auto& [path, item] : tree.items) {
        names.insert(path);
        serials.insert(item.serial);
        const bool directory = path.back() == '/';
        EXPECT_EQ(directory ? 0x41EDu : 0x81A4u, item.mode) << path;
        EXPECT_EQ(directory ? 2u : 1u, item.links) << path;
        if (!directory) {
            EXPECT_EQ(1u, EntriesOf(item.entries, "NM").size()) << path;
        }
    }
    EXPECT_EQ(expected, names);
    EXPECT_EQ(tree.items.size() + 1, serials.size()) << "serial numbers repeat";
    EXPECT_EQ(0u, serials.count(0));

    // SP first on the root's ".", then the ER of RRIP 1.12.
    ASSERT_GE(tree.rootDotEntries.size(), 3u);
    EXPECT_EQ("SP", tree.rootDotEntries[0].signature);
    EXPECT_EQ(std::string("\xBE\xEF\x00", 3), tree.rootDotEntries[0].data);
    const std::vector<SSuspEntry> er = EntriesOf(tree.rootDotEntries, "ER");
    ASSERT_EQ(1u, er.size());
    EXPECT_EQ(std::string("\x0A\x0A\x12\x01") + "IEEE_P1282DRAFT_1_12ADOPTED_1994_07_08",
              er[0].data);

    // The Joliet tree: the same items with their names in UCS-2 big-endian,
    // files at the same extents with the same sizes.
    const STree joliet = ReadTree(written.image, EView::kJoliet);
    EXPECT_EQ("", joliet.problems);
    names.clear();
    for (const auto& [path, item] : joliet.items) {
        names.insert(path);
        const auto primary = tree.items.find(path);
        ASSERT_NE(tree.items.end(), primary) << path;
        if (path.back() != '/') {
            EXPECT_EQ(primary->second.record.extent, item.record.extent) << path;
            EXPECT_EQ(primary->second.record.dataLength, item.record.dataLength) << path;
        }
    }
    EXPECT_EQ(expected, names);
    EXPECT_EQ(std::string("\0c\0a\0f\0\xE9\0.\0z\0e\0l", 16),
              joliet.items.at(Utf8(cafe)).record.identifier);
    EXPECT_EQ(3000u, tree.items.at("sub/one.zel").record.dataLength);
}

// Names too long for their record go into continuation areas in the sectors
// right after their directory's records, packed, before the next directory;
// real readers (libarchive among them) read them there.
TEST(IsoDirectoryRecords, LongNamesInContinuationAreasBehindTheirDirectory) {
    const std::string split = IsoTools::AnsiFromUtf8("x" + [] {
        std::string e;
        for (int i = 0; i < 126; ++i)
            e += "é";
        return e;
    }() + ".z"); // 255 bytes of UTF-8, cut inside an 'é' by the 250-byte NM limit
    const std::string a204 = std::string(200, 'a') + ".zel";
    const std::string b255(255, 'b');
    std::vector<STreeFile> files = {{a204, 10}, {b255, 20}, {split, 30}, {"short.zel", 40}};
    files.push_back({"sub\\" + std::string(180, 's') + ".zel", 50});
    files.push_back({"sub\\inner\\" + std::string(230, 'i'), 60});
    for (int i = 0; i < 40; ++i) // 245-byte areas, 8 to a sector
        files.push_back({"many\\" + std::to_string(100 + i) + std::string(237, 'w'), 70});
    SWritten written(files, 7);
    ASSERT_EQ(1, written.result);
    const STree tree = ReadTree(written.image, EView::kRockRidge);
    EXPECT_EQ("", tree.problems);

    struct SCase {
        std::string path, folder;
        size_t nmEntries; // 0: the name stays in the record
    };
    std::vector<SCase> cases = {
        {a204, "", 1},
        {b255, "", 2},
        {Utf8(split), "", 2},
        {"short.zel", "", 0},
        {"sub/" + std::string(180, 's') + ".zel", "sub/", 1},
        {"sub/inner/" + std::string(230, 'i'), "sub/inner/", 1},
    };
    for (int i = 0; i < 40; ++i)
        cases.push_back({"many/" + std::to_string(100 + i) + std::string(237, 'w'), "many/", 1});
    const uint32_t firstFile = [&] {
        uint32_t first = 0xFFFFFFFFu;
        for (const auto& [path, item] : tree.items)
            if (path.back() != '/')
                first = std::min(first, item.record.extent);
        return first;
    }();
    std::map<std::string, std::set<uint32_t>> areaSectors; // per folder
    for (const SCase& c : cases) {
        const auto found = tree.items.find(c.path);
        ASSERT_NE(tree.items.end(), found) << c.path;
        const std::vector<SSuspEntry>& entries = found->second.entries;
        const std::vector<SSuspEntry> nm = EntriesOf(entries, "NM");
        const std::vector<SSuspEntry> ce = EntriesOf(entries, "CE");
        EXPECT_EQ(c.nmEntries == 0 ? 1u : c.nmEntries, nm.size()) << c.path;
        EXPECT_EQ(c.nmEntries == 0 ? 0u : 1u, ce.size()) << c.path;
        for (size_t i = 0; i < nm.size(); ++i) {
            EXPECT_LE(nm[i].data.size(), 251u) << c.path;
            EXPECT_EQ(i + 1 < nm.size() ? 1 : 0, nm[i].data[0]) << c.path << " NM " << i;
            EXPECT_EQ(c.nmEntries > 0, nm[i].areaSector != 0) << c.path;
        }
        if (!ce.empty()) {
            EXPECT_LT(Both32(ce[0].data, 0), firstFile) << c.path;
            areaSectors[c.folder].insert(Both32(ce[0].data, 0));
        }
    }
    // Each directory's areas fill the sectors right after its records, as few
    // as they need, and the next directory (in the order written) follows them.
    const std::map<std::string, size_t> expectedSectors = {
        {"", 1}, {"sub/", 1}, {"sub/inner/", 1}, {"many/", 5}};
    for (const auto& [path, count] : expectedSectors) {
        const SRecord& folder = tree.folders.at(path);
        const uint32_t after = folder.extent + folder.dataLength / 2048;
        const std::set<uint32_t>& sectors = areaSectors[path];
        ASSERT_EQ(count, sectors.size()) << path;
        EXPECT_EQ(after, *sectors.begin()) << path;
        EXPECT_EQ(after + count - 1, *sectors.rbegin()) << path;
        uint32_t next = RootRecord(written.image, 17).extent; // the Joliet tree
        for (const auto& [other, record] : tree.folders)
            if (record.extent > folder.extent)
                next = std::min(next, record.extent);
        EXPECT_EQ(after + count, next) << path;
    }

    // Every reader reads the names from the areas (libarchive refuses areas
    // placed after the file data).
    const std::string source = written.folder.File("source\\");
    ASSERT_TRUE(IsoTrees::MakeTree(source, files));
    EXPECT_EQ("", IsoTools::CheckWithAllTools(written.target, source, 7));
}

// A name goes into the record as NM only when the record already holds at
// least as many bytes as that NM entry (33 fixed bytes, the 9660 name and its
// padding, the 44-byte PX), however much room the record has left; longer
// names take a CE entry and a continuation area.
TEST(IsoDirectoryRecords, NameInTheRecordOnlyWhenTheRecordHoldsAsManyBytes) {
    struct SCase {
        std::string name;
        size_t used; // bytes of the record before the name
        bool inRecord;
    };
    const SCase cases[] = {
        {std::string(81, 'a') + ".zel", 90, true}, // "AAAAAAAA.ZEL" and its padding byte
        {std::string(82, 'b') + ".zel", 90, false},
        {std::string(81, 'c'), 86, true}, // "CCCCCCCC"
        {std::string(82, 'd'), 86, false},
        {std::string(80, 'e') + ".ze", 88, true}, // "EEEEEEEE.ZE", odd: no padding
        {std::string(81, 'f') + ".ze", 88, false},
        {"short.zel", 86, true}, // "SHORT.ZEL"
    };
    std::vector<STreeFile> files;
    for (const SCase& c : cases)
        files.push_back({c.name, 10});
    SWritten written(files, 7);
    ASSERT_EQ(1, written.result);
    const STree tree = ReadTree(written.image, EView::kRockRidge);
    EXPECT_EQ("", tree.problems);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name.size());
        const auto found = tree.items.find(c.name);
        ASSERT_NE(tree.items.end(), found);
        const SItem& item = found->second;
        const size_t length = uint8_t(written.image[item.record.position]);
        EXPECT_EQ(c.used, length - item.record.systemUse.size() + kIsoPxEntryBytes);
        const std::vector<SSuspEntry> nm = EntriesOf(item.entries, "NM");
        ASSERT_EQ(1u, nm.size());
        EXPECT_EQ(c.inRecord, nm[0].areaSector == 0);
        EXPECT_EQ(c.inRecord ? 0u : 1u, EntriesOf(item.entries, "CE").size());
        EXPECT_EQ(c.used + (c.inRecord ? 5 + c.name.size() : 28), length);
    }
}

// Records never cross a sector end: many entries spread over several sectors,
// and 45 records (with "." and "..") filling a sector exactly, which the
// padding rule follows with a whole empty sector.
TEST(IsoDirectoryRecords, RecordsPackedIntoSectorsWithoutCrossingTheirEnd) {
    std::vector<STreeFile> exact;
    for (int i = 0; i < 45; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%07d.ze", i); // 9660 "F0000000.ZE": 44-byte records
        exact.push_back({name, uint64_t(i)});
    }
    struct SCase {
        const char* what;
        std::vector<STreeFile> files;
        int flags;
        uint32_t rootLength; // 0: not fixed
    };
    const SCase cases[] = {
        {"exactly one sector", exact, 1, 4096},
        {"many entries", IsoTrees::ManyRecordings("", 3, 300), 7, 0},
        {"many entries without Rock Ridge", IsoTrees::ManyRecordings("", 4, 200), 5, 0},
    };
    for (const SCase& c : cases) {
        SWritten written(c.files, c.flags);
        ASSERT_EQ(1, written.result) << c.what;
        const SRecord root = RootRecord(written.image, 16);
        std::string problems;
        const std::vector<SRecord> records = ReadDirectory(written.image, root, &problems);
        EXPECT_EQ("", problems) << c.what;
        ASSERT_EQ(c.files.size() + 2, records.size()) << c.what;
        const SRecord& last = records.back();
        const size_t end = last.position + uint8_t(written.image[last.position]);
        // Padding from the last record on: to the sector end, or a whole
        // sector when the records end on one.
        EXPECT_EQ((end / 2048 + 1) * 2048, size_t(root.extent) * 2048 + root.dataLength) << c.what;
        if (c.rootLength != 0) {
            EXPECT_EQ(c.rootLength, root.dataLength) << c.what;
            EXPECT_EQ(std::string(2048, '\0'),
                      written.image.substr(size_t(root.extent) * 2048 + 2048, 2048));
        } else {
            EXPECT_GT(root.dataLength, 2048u * 2) << c.what;
        }
        // In 9660 order, as sorted for writing.
        for (size_t i = 3; i < records.size(); ++i)
            EXPECT_LT(records[i - 1].identifier, records[i].identifier) << c.what;
        const STree tree =
            ReadTree(written.image, (c.flags & 2) ? EView::kRockRidge : EView::k9660);
        EXPECT_EQ("", tree.problems) << c.what;
    }
}

// Symbolic links carry SL after their name; a link whose name and target do
// not fit the record takes both into its continuation area; a target of more
// than 250 bytes of component records is refused.
TEST(IsoDirectoryRecords, SymbolicLinksCarrySl) {
    struct SLink {
        std::string name, target;
        std::string components; // expected component records
    };
    const std::string longTarget = "dir/" + std::string(150, 't');
    const SLink links[] = {
        {"absolute", "/usr/lib/x",
         std::string("\x08\x00", 2) + std::string("\0\3usr", 5) + std::string("\0\3lib", 5) +
             std::string("\0\1x", 3)},
        {"relative", "../a/./b",
         std::string("\x04\x00", 2) + std::string("\0\1a", 3) + std::string("\x02\x00", 2) +
             std::string("\0\1b", 3)},
        {std::string(120, 'L'), longTarget,
         std::string("\0\3dir", 5) + std::string("\0\x96", 2) + std::string(150, 't')},
    };
    CTempFolder folder;
    IsoVolume volume;
    ASSERT_EQ(1, IsoInitVolume(&volume, false));
    for (const SLink& link : links) {
        IsoLink* node = new IsoLink;
        node->name = link.name;
        node->mode = 0xA1FF;
        node->target = link.target;
        node->next = volume.root.firstChild;
        volume.root.firstChild = node;
    }
    std::string image;
    ASSERT_EQ(1, WriteImage(&volume, folder.File("links.iso"), 3, &image));
    const STree tree = ReadTree(image, EView::kRockRidge);
    EXPECT_EQ("", tree.problems);
    for (const SLink& link : links) {
        const auto found = tree.items.find(link.name);
        ASSERT_NE(tree.items.end(), found) << link.name;
        const std::vector<SSuspEntry> sl = EntriesOf(found->second.entries, "SL");
        ASSERT_EQ(1u, sl.size()) << link.name;
        EXPECT_EQ(std::string(1, '\0') + link.components, sl[0].data) << link.name;
        EXPECT_EQ(0xA1FFu, found->second.mode);
        EXPECT_EQ(0u, found->second.record.extent);
        EXPECT_EQ(0u, found->second.record.dataLength);
        const bool continued = !EntriesOf(found->second.entries, "CE").empty();
        EXPECT_EQ(link.name.size() > 100, continued) << link.name;
        EXPECT_EQ(continued, sl[0].areaSector != 0) << link.name;
    }

    IsoLink* tooLong = new IsoLink;
    tooLong->name = "too-long";
    tooLong->mode = 0xA1FF;
    tooLong->target = std::string(60, 'x') + "/" + std::string(60, 'x') + "/" +
                      std::string(60, 'x') + "/" + std::string(63, 'x'); // 251 bytes of components
    tooLong->next = volume.root.firstChild;
    volume.root.firstChild = tooLong;
    EXPECT_EQ(kIsoErrLinkTargetTooLong, WriteImage(&volume, folder.File("long.iso"), 3, &image));
    EXPECT_FALSE(FileExists(folder.File("long.iso")));
}
