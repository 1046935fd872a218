// Tests of the path tables: every table read back from an image and compared
// with the table derived from the image's own directory records by the rule
// of ISO 9660 (level by level, by parent number, then by name): directory
// numbers, parent numbers, extents, the L and M byte orders, the sizes and
// sectors in the volume descriptors, and the 9660 order of the primary tables
// against the Joliet order of the Joliet ones.
#include "native/gtest.h"

#include "tests/support/TempFolder.h"

#include "IsoImageParse.h"
#include "IsoTestTrees.h"
#include "IsoVolume.h"

#include <algorithm>

using namespace IsoParse;
using IsoTrees::STreeFile;

namespace {

struct SDirectory {
    std::string identifier;
    uint32_t extent = 0;
    std::vector<SDirectory> children;
};

SDirectory ReadDirectories(const std::string& image, const SRecord& record,
                           const std::string& identifier, std::string* problems) {
    SDirectory directory;
    directory.identifier = identifier;
    directory.extent = record.extent;
    const std::vector<SRecord> records = ReadDirectory(image, record, problems);
    for (size_t i = 2; i < records.size(); ++i)
        if (records[i].IsDirectory())
            directory.children.push_back(
                ReadDirectories(image, records[i], records[i].identifier, problems));
    return directory;
}

// The table ISO 9660 asks for: the root first (number 1, parent 1), then level
// by level, each level by its parents' numbers and, within one parent, by the
// identifiers' bytes (for UCS-2 big-endian the same as by unit values).
std::vector<SPathRecord> ExpectedTable(const SDirectory& root) {
    std::vector<std::pair<const SDirectory*, uint16_t>> order = {{&root, 1}};
    for (size_t i = 0; i < order.size(); ++i) {
        std::vector<const SDirectory*> children;
        for (const SDirectory& child : order[i].first->children)
            children.push_back(&child);
        std::sort(children.begin(), children.end(), [](const SDirectory* a, const SDirectory* b) {
            return a->identifier < b->identifier;
        });
        for (const SDirectory* child : children)
            order.push_back({child, uint16_t(i + 1)});
    }
    std::vector<SPathRecord> table;
    for (const auto& [directory, parent] : order)
        table.push_back({directory == &root ? std::string(1, '\0') : directory->identifier,
                         directory->extent, parent});
    return table;
}

std::string Describe(const std::vector<SPathRecord>& table) {
    std::string text;
    for (const SPathRecord& record : table)
        text += "[" + record.identifier + "] " + std::to_string(record.extent) + " parent " +
                std::to_string(record.parent) + "\n";
    return text;
}

// The identifiers of the directories below the root, level 2, in table order.
std::vector<std::string> LevelTwo(const std::vector<SPathRecord>& table, bool joliet) {
    std::vector<std::string> names;
    for (size_t i = 1; i < table.size(); ++i)
        if (table[i].parent == 1)
            names.push_back(joliet ? Utf8FromUcs2Be(table[i].identifier) : table[i].identifier);
    return names;
}

} // namespace

TEST(IsoPathTable, LevelsParentsAndByteOrdersOfBothTrees) {
    // Four levels, several directories per level; upper- and lower-case names
    // so that the 9660 order (upper-cased) and the Joliet order (case kept) differ.
    const std::vector<STreeFile> deep = {
        {"Zeta\\x2\\q\\last.zel", 10},
        {"Zeta\\x1\\", 0},
        {"alpha\\beta\\deep\\", 0},
        {"alpha\\beta\\Deeper\\f.zel", 5},
        {"alpha\\Gamma\\g.zel", 7},
        {"alpha\\Gamma\\h\\", 0},
        {"Mid\\", 0},
        {"top.zel", 3},
    };
    struct SCase {
        const char* what;
        std::vector<STreeFile> files;
        size_t directories;
        std::vector<std::string> level9660, levelJoliet;
    };
    const SCase cases[] = {
        {"four levels", deep, 12, {"ALPHA", "MID", "ZETA"}, {"Mid", "Zeta", "alpha"}},
        {"root only", {{"only.zel", 1}}, 1, {}, {}},
    };
    for (const SCase& c : cases) {
        CTempFolder folder;
        IsoVolume volume;
        ASSERT_EQ(1, BuildVolume(&volume, folder.File("disk\\"), c.files)) << c.what;
        std::string image;
        ASSERT_EQ(1, WriteImage(&volume, folder.File("image.iso"), 7, &image)) << c.what;
        uint32_t previousEnd = 0;
        for (const uint32_t descriptor : {16u, 17u}) {
            const bool joliet = descriptor == 17;
            const size_t at = size_t(descriptor) * 2048;
            const uint32_t size = Both32(image, at + 132);
            const uint32_t lSector = Le32(image, at + 140);
            const uint32_t mSector = Be32(image, at + 148);
            std::string problems;
            const SDirectory root =
                ReadDirectories(image, RootRecord(image, descriptor), std::string(), &problems);
            EXPECT_EQ("", problems) << c.what;
            const std::vector<SPathRecord> expected = ExpectedTable(root);
            const std::vector<SPathRecord> l = ReadPathTable(image, lSector, size, false);
            const std::vector<SPathRecord> m = ReadPathTable(image, mSector, size, true);
            EXPECT_EQ(c.directories, expected.size()) << c.what;
            EXPECT_EQ(Describe(expected), Describe(l))
                << c.what << (joliet ? " Joliet" : "") << " L";
            EXPECT_EQ(Describe(expected), Describe(m))
                << c.what << (joliet ? " Joliet" : "") << " M";
            EXPECT_EQ(joliet ? c.levelJoliet : c.level9660, LevelTwo(l, joliet)) << c.what;
            // Records of 8 bytes, the identifier and a padding byte when its
            // length is odd; each table padded, by a whole sector when it fills
            // its last sector; the four tables one after the other.
            size_t bytes = 0;
            for (const SPathRecord& record : expected)
                bytes += 8 + record.identifier.size() + record.identifier.size() % 2;
            EXPECT_EQ(bytes, size) << c.what;
            EXPECT_EQ(lSector + size / 2048 + 1, mSector) << c.what;
            if (joliet) {
                EXPECT_EQ(previousEnd, lSector) << c.what;
            }
            previousEnd = mSector + size / 2048 + 1;
        }
    }
}
