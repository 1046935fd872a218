// test_ISOImageReader.cpp: CISOImageReader on images of the ISO writer: files
// found by their whole Rock Ridge names (also names whose entries continue in
// a continuation area, names beyond ASCII, deep folders), their bytes compared
// with the sources, and damaged images and changed sources seen as different,
// never read out of bounds.
#include "native/gtest.h"

#include "tests/support/TempFolder.h"

#include "IsoTestTrees.h"

#include "app/archiver/ISOImageReader.h"
#include "Common/AnsiText.h"
#include "iso/IsoAdd.h"
#include "iso/IsoErrors.h"
#include "iso/IsoWriter.h"

#include <string>
#include <vector>

using namespace IsoTrees;

namespace {

const time_t kCreated = 1700000000;

struct SFile {
    std::string directory; // in the image, ANSI, "/" or "/a/b/"
    std::string name;      // ANSI
    uint64_t size;
};

// The files below: a name of 200 characters (its Rock Ridge name continues
// in a continuation area), one beyond ASCII, deep folders, a long folder name.
const std::string kLong = std::string(196, 'n') + ".zel";
const std::string kLongFolder = std::string(150, 'f');
const std::vector<SFile> kFiles = {
    {"/", "short.zel", 3000},
    {"/", kLong, 4096},
    {"/", "caf\xe9.zel", 2047},
    {"/d1/d2/d3/", "deep.zel", 150000},
    {"/" + kLongFolder + "/", "in long.zel", 0},
    {"/" + kLongFolder + "/", "In Long.zel", 10},
};

class ISOImageReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        IsoVolume volume;
        ASSERT_EQ(kIsoOk, IsoInitVolume(&volume, false));
        for (size_t i = 0; i < kFiles.size(); ++i) {
            const SFile& file = kFiles[i];
            ASSERT_TRUE(
                MakeTree(m_temp.Path(), {{Source(i).substr(m_temp.Path().size()), file.size}}));
            std::string made = "/";
            for (size_t at = 1; at < file.directory.size();) {
                const size_t end = file.directory.find('/', at);
                const std::string piece = file.directory.substr(at, end - at);
                const int result = IsoCreateDirectory(&volume, made.c_str(), piece.c_str());
                ASSERT_TRUE(result == kIsoOk || result == kIsoErrDirectoryExists) << result;
                made += piece + "/";
                at = end + 1;
            }
            ASSERT_EQ(kIsoOk, IsoAddFromDiskAs(&volume, Source(i).c_str(), file.directory.c_str(),
                                               file.name.c_str(), nullptr));
        }
        ASSERT_EQ(kIsoOk, IsoWriteImage(m_image.c_str(), &volume, kCreated, 7, nullptr));
    }

    std::string Source(size_t index) const { return m_temp.File("s" + std::to_string(index)); }
    static std::string PathOf(const SFile& file) {
        return Utf8FromAnsi(file.directory + file.name);
    }

    CTempFolder m_temp;
    const std::string m_image = m_temp.File("x.iso");
};

TEST_F(ISOImageReaderTest, FindsEveryFileByItsWholeNameWithItsBytes) {
    CISOImageReader reader;
    ASSERT_TRUE(reader.Open(m_image.c_str()));
    for (size_t i = 0; i < kFiles.size(); ++i) {
        SCOPED_TRACE(kFiles[i].name);
        const CISOImageReader::SItem* item = reader.Find(PathOf(kFiles[i]));
        ASSERT_NE(nullptr, item);
        EXPECT_FALSE(item->directory);
        EXPECT_EQ(kFiles[i].size, item->size);
        EXPECT_TRUE(reader.SameAsFile(*item, Source(i).c_str()));
        // Another file's bytes are not this file's.
        EXPECT_FALSE(reader.SameAsFile(*item, Source((i + 1) % kFiles.size()).c_str()));
    }
    const CISOImageReader::SItem* folder = reader.Find("/d1/d2");
    ASSERT_NE(nullptr, folder);
    EXPECT_TRUE(folder->directory);
    EXPECT_FALSE(reader.SameAsFile(*folder, Source(0).c_str()));
    for (const char* missing :
         {"/SHORT.ZEL", "/short.zel;1", "/D1/d2/d3/deep.zel", "/deep.zel", ""})
        EXPECT_EQ(nullptr, reader.Find(missing)) << missing;
}

// A flipped byte in a file's data, a source that grew, and an image cut short
// make the files concerned different and leave the others alone.
TEST_F(ISOImageReaderTest, DamageOrAChangedSourceMakesAFileDifferent) {
    const std::string original = ReadWholeFile(m_image);
    std::vector<CISOImageReader::SItem> items;
    {
        CISOImageReader reader;
        ASSERT_TRUE(reader.Open(m_image.c_str()));
        for (const SFile& file : kFiles) {
            const CISOImageReader::SItem* item = reader.Find(PathOf(file));
            ASSERT_NE(nullptr, item) << file.name;
            items.push_back(*item);
        }
    }
    // The file whose data comes last, cut in the middle.
    size_t last = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].size > 1 && items[i].extent > items[last].extent)
            last = i;
    }
    struct SCase {
        const char* what;
        std::string image;
        size_t changedSource; // appended to; kFiles.size() for none
        size_t different;     // the file that must differ
    };
    std::string flipped = original;
    flipped[items[3].extent * 2048 + 100000] ^= 0x40;
    const SCase cases[] = {
        {"flipped byte", flipped, kFiles.size(), 3},
        {"grown source", original, 0, 0},
        {"cut short", original.substr(0, items[last].extent * 2048 + items[last].size / 2),
         kFiles.size(), last},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteWholeFile(m_image, c.image));
        std::string grown;
        if (c.changedSource < kFiles.size()) {
            grown = ReadWholeFile(Source(c.changedSource));
            ASSERT_TRUE(WriteWholeFile(Source(c.changedSource), grown + "x"));
        }
        CISOImageReader reader;
        ASSERT_TRUE(reader.Open(m_image.c_str()));
        for (size_t i = 0; i < kFiles.size(); ++i) {
            const CISOImageReader::SItem* item = reader.Find(PathOf(kFiles[i]));
            ASSERT_NE(nullptr, item);
            EXPECT_EQ(i != c.different, reader.SameAsFile(*item, Source(i).c_str())) << i;
        }
        if (c.changedSource < kFiles.size()) {
            ASSERT_TRUE(WriteWholeFile(Source(c.changedSource), grown));
        }
    }
}

// Files that are no image, and directory records whose lengths point past
// their directory, are refused without reading out of bounds.
TEST_F(ISOImageReaderTest, RefusesWhatIsNoImage) {
    const std::string original = ReadWholeFile(m_image);
    // The root directory's length (little-endian half) made 100 bytes: its
    // records then cross its end.
    std::string shortRoot = original;
    shortRoot.replace(16 * 2048 + 156 + 10, 4, std::string("\x64\0\0\0", 4));
    std::string tooLongRoot = original;
    tooLongRoot[16 * 2048 + 156 + 10 + 3] = 0x7F; // root directory of 2 GiB
    const std::string cases[] = {
        "", std::string(40000, '\0'), original.substr(0, 16 * 2048 + 100), shortRoot, tooLongRoot,
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_TRUE(WriteWholeFile(m_image, cases[i]));
        CISOImageReader reader;
        EXPECT_FALSE(reader.Open(m_image.c_str())) << i;
        EXPECT_EQ(nullptr, reader.Find(PathOf(kFiles[0]))) << i;
    }
    CISOImageReader reader;
    EXPECT_FALSE(reader.Open(m_temp.File("none.iso").c_str()));
}

} // namespace
