// Tests of the size estimate against the images really written: for a table
// of volume shapes and format flags the estimate is never below the image's
// size and above it by little; the golden one-file image exactly; files shared
// by the duplicate scan counted once; and the estimate allocates nothing (so
// it makes no names and runs no collision passes) even where names collide.
#include "native/gtest.h"

#include "tests/support/TempFolder.h"

#include "IsoAdd.h"
#include "IsoEstimate.h"
#include "IsoImageParse.h"
#include "IsoNames.h"
#include "IsoTestTrees.h"
#include "IsoVolume.h"

#include <cstdlib>
#include <new>
#include <set>

using IsoTrees::STreeFile;

namespace {

// Counts the allocations of this program while armed.
bool g_countAllocations = false;
long g_allocations = 0;

} // namespace

void* operator new(size_t size) {
    if (g_countAllocations)
        ++g_allocations;
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}

namespace {

std::vector<STreeFile> Concat(std::vector<STreeFile> a, const std::vector<STreeFile>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The directories of a tree: the root and every folder of the paths.
size_t Directories(const std::vector<STreeFile>& files) {
    std::set<std::string> folders;
    for (const STreeFile& file : files)
        for (size_t slash = file.path.find('\\'); slash != std::string::npos;
             slash = file.path.find('\\', slash + 1))
            folders.insert(file.path.substr(0, slash));
    return folders.size() + 1;
}

enum class EBoot { kNone, kHidden, kVisible };

// An El Torito boot image of no emulation: a file of its own, or the first
// file of the root.
void AddBootImage(IsoVolume* volume, EBoot boot, const std::string& path) {
    volume->bootMediaType = kIsoBootNoEmulation;
    if (boot == EBoot::kHidden) {
        const std::string bytes = IsoTrees::FileBytes("boot", 6000);
        ASSERT_TRUE(WriteWholeFile(path, bytes));
        volume->bootImagePath = path;
        volume->bootImageSize = uint32_t(bytes.size());
        return;
    }
    IsoNode* node = volume->root.firstChild;
    while (node && !node->IsRegularFile())
        node = node->next;
    ASSERT_NE(nullptr, node);
    volume->bootFile = static_cast<IsoFile*>(node);
    volume->bootImagePath = volume->bootFile->sourcePath;
    volume->bootImageSize = uint32_t(volume->bootFile->size);
    volume->bootImageVisible = true;
}

struct SShape {
    const char* what;
    std::vector<STreeFile> files;
    int flags;
    int copies = 1; // the files are added this many times (equal names)
    EBoot boot = EBoot::kNone;
};

} // namespace

TEST(IsoEstimate, BoundsTheImageWrittenForEachShape) {
    const std::vector<STreeFile> sizes = {
        {"empty.zel", 0}, {"s2047.zel", 2047}, {"s2048.zel", 2048}, {"s5000.zel", 5000}};
    const std::vector<STreeFile> limits =
        Concat(IsoTrees::NamesAtLimits("long\\"), IsoTrees::AccentedNames("accented\\"));
    const std::vector<STreeFile> many = IsoTrees::ManyRecordings("calls\\", 7, 800);
    // Records of every size, with and without continuation areas, in one folder.
    std::vector<STreeFile> mixed;
    for (int i = 0; i < 300; ++i)
        mixed.push_back({"mixed\\" + std::to_string(i) + std::string(i * 37 % 250, 'm'), 10});
    const SShape shapes[] = {
        {"empty", {}, 7},
        {"file sizes", sizes, 7},
        {"file sizes, 9660 only", sizes, 1},
        {"many in one folder", many, 7},
        {"many in one folder, 9660 only", many, 1},
        {"many in one folder, no Rock Ridge", many, 5},
        {"deep folders", IsoTrees::DeepFolders("", 20), 7},
        {"names at their limits", limits, 7},
        {"names at their limits, Rock Ridge without Joliet", limits, 3},
        {"names at their limits, Joliet only", limits, 4},
        {"edges of sectors", IsoTrees::SectorEdges("edges\\"), 7},
        {"one name added five times", {{"same.zel", 100}, {"x;y.zel", 1}, {"x:y.zel", 2}}, 7, 5},
        {"names of mixed lengths in one folder", mixed, 7},
        {"names of mixed lengths in one folder, Rock Ridge without Joliet", mixed, 3},
        {"hidden boot image", sizes, 7, 1, EBoot::kHidden},
        {"boot image in the tree", sizes, 7, 1, EBoot::kVisible},
    };
    for (const SShape& shape : shapes) {
        CTempFolder folder;
        std::vector<STreeFile> files;
        for (int copy = 0; copy < shape.copies; ++copy)
            files.insert(files.end(), shape.files.begin(), shape.files.end());
        IsoVolume volume;
        ASSERT_EQ(1, IsoParse::BuildVolume(&volume, folder.File("disk\\"), files)) << shape.what;
        if (shape.boot != EBoot::kNone)
            AddBootImage(&volume, shape.boot, folder.File("boot.img"));
        const uint64_t estimate = IsoEstimateImageSize(&volume, shape.flags);
        std::string image;
        ASSERT_EQ(1, IsoParse::WriteImage(&volume, folder.File("image.iso"), shape.flags, &image))
            << shape.what;
        const uint64_t written = image.size();
        // Most shapes are met exactly; records of mixed sizes, whose order the
        // estimate cannot know, cost a few sectors.
        const uint64_t slack = (2 * Directories(shape.files) + 1) * 2048;
        EXPECT_EQ(0u, estimate % 2048) << shape.what;
        EXPECT_GE(estimate, written) << shape.what;
        EXPECT_LE(estimate, written + slack)
            << shape.what << ": " << (estimate - written) / 2048 << " sectors over";
    }
}

// The image of one 5,000-byte file is 28 sectors (16 system, 3 descriptors,
// 2 roots, 4 path tables, 3 of the file), and so is the estimate; files of
// one content, shared by the duplicate scan, count once.
TEST(IsoEstimate, GoldenImageExactlyAndSharedFilesOnce) {
    CTempFolder folder;
    const std::string bytes = IsoTrees::FileBytes("one", 5000);
    ASSERT_TRUE(WriteWholeFile(folder.File("one.zel"), bytes));
    ASSERT_TRUE(WriteWholeFile(folder.File("two.zel"), bytes));
    ASSERT_TRUE(WriteWholeFile(folder.File("three.zel"), bytes));

    IsoVolume volume;
    ASSERT_EQ(1, IsoInitVolume(&volume, true));
    ASSERT_EQ(1, IsoAddFromDisk(&volume, folder.File("one.zel").c_str(), "/", nullptr));
    EXPECT_EQ(28u * 2048, IsoEstimateImageSize(&volume, 7));
    std::string image;
    ASSERT_EQ(1, IsoParse::WriteImage(&volume, folder.File("one.iso"), 7, &image));
    EXPECT_EQ(28u * 2048, image.size());

    ASSERT_EQ(1, IsoAddFromDisk(&volume, folder.File("two.zel").c_str(), "/", nullptr));
    ASSERT_EQ(1, IsoAddFromDisk(&volume, folder.File("three.zel").c_str(), "/", nullptr));
    // Asked twice: the marks of counted files do not carry over.
    EXPECT_EQ(28u * 2048, IsoEstimateImageSize(&volume, 7));
    EXPECT_EQ(28u * 2048, IsoEstimateImageSize(&volume, 7));
    ASSERT_EQ(1, IsoParse::WriteImage(&volume, folder.File("three.iso"), 7, &image));
    EXPECT_EQ(28u * 2048, image.size());
}

// Asked after every file added, the estimate must stay cheap: it allocates
// nothing, also over a folder of 800 recordings sharing one 8.3 name and
// items of one name added several times, and it bounds that image too.
TEST(IsoEstimate, AllocatesNothingWhereNamesCollide) {
    CTempFolder folder;
    std::vector<STreeFile> files =
        Concat(IsoTrees::ManyRecordings("", 2, 800), IsoTrees::AccentedNames(""));
    for (int copy = 0; copy < 3; ++copy)
        files.push_back(files.front());
    IsoVolume volume;
    ASSERT_EQ(1, IsoParse::BuildVolume(&volume, folder.File("disk\\"), files));

    g_allocations = 0;
    g_countAllocations = true;
    const uint64_t estimate = IsoEstimateImageSize(&volume, 7);
    g_countAllocations = false;
    EXPECT_EQ(0, g_allocations);
    // The counter does see the library's allocations: making a name as the
    // writer does allocates.
    const std::string utf8 = "caf\xc3\xa9" + std::string(40, 'x');
    g_countAllocations = true;
    const std::u16string name = IsoJolietFromUtf8(utf8);
    g_countAllocations = false;
    EXPECT_LT(0, g_allocations);
    EXPECT_FALSE(name.empty());

    std::string image;
    ASSERT_EQ(1, IsoParse::WriteImage(&volume, folder.File("image.iso"), 7, &image));
    EXPECT_GE(estimate, image.size());
    EXPECT_LE(estimate, image.size() + 5 * 2048);
}
