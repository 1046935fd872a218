// test_IsoVolume.cpp: the volume's life (init, re-init, release), the name
// check, directory lookup by image path and making directories.
#include "native/gtest.h"

#include "IsoErrors.h"
#include "IsoVolume.h"

#include <string>
#include <vector>

namespace {

// Follows the sibling chain from firstChild through next, in list order. Nodes are linked at the
// head, so the newest comes first.
std::vector<std::string> ChildNames(const IsoDirectory& directory) {
    std::vector<std::string> names;
    for (const IsoNode* child = directory.firstChild; child != nullptr; child = child->next)
        names.push_back(child->name);
    return names;
}

// A file node made by hand, as adding from disk would put it.
void AddFileNode(IsoVolume& volume, IsoDirectory& parent, const std::string& name) {
    // Links the node at the head of the parent's list, as the volume's own additions do, so a
    // later ChildNames lists it first.
    auto* file = new IsoFile;
    file->name = name;
    file->mode = volume.defaultFileMode;
    file->sourcePath = "C:\\" + name;
    file->next = parent.firstChild;
    parent.firstChild = file;
}

} // namespace

TEST(IsoVolume, InitResetsEverythingAndReleaseEmpties) {
    IsoVolume volume;
    // The second argument sets scanDuplicates: true here, false in the re-init below.
    ASSERT_EQ(kIsoOk, IsoInitVolume(&volume, true));
    EXPECT_EQ(kIsoModeDefaultDirectory, volume.root.mode);
    EXPECT_TRUE(volume.root.IsDirectory());
    EXPECT_EQ(kIsoModeDefaultFile, volume.defaultFileMode);
    EXPECT_EQ(kIsoModeDefaultDirectory, volume.defaultDirectoryMode);
    EXPECT_TRUE(volume.scanDuplicates);
    EXPECT_EQ(kIsoCopyBufferSize, volume.copyBuffer.size());
    EXPECT_EQ(kIsoCopyBufferSize, volume.compareBuffer.size());

    // A used volume: tree, records, settings and state.
    ASSERT_EQ(kIsoOk, IsoCreateDirectory(&volume, "/", "calls"));
    ASSERT_EQ(kIsoOk, IsoCreateDirectory(&volume, "/calls/", "2019"));
    AddFileNode(volume, volume.root, "a.zel");
    // Two linked duplicate records, so that re-init has a chain to drop.
    volume.duplicates = new IsoDuplicateRecord;
    volume.duplicates->next = new IsoDuplicateRecord;
    volume.bootImagePath = "C:\\boot.img";
    volume.bootMediaType = kIsoBootNoEmulation;
    volume.volumeId = "CALLS";
    volume.publisher = "Someone";
    volume.stop = true;
    // 0x8180 differs from kIsoModeDefaultFile, so the reset can be seen.
    volume.defaultFileMode = 0x8180;
    volume.warning = [](const char*) { return true; };
    volume.estimatedSize = 12345;

    // Re-init on a volume in use empties the tree and the duplicate chain, and returns every field
    // set above to its starting value.
    ASSERT_EQ(kIsoOk, IsoInitVolume(&volume, false));
    EXPECT_EQ(nullptr, volume.root.firstChild);
    EXPECT_EQ(nullptr, volume.duplicates);
    EXPECT_TRUE(volume.bootImagePath.empty());
    EXPECT_EQ(kIsoBootNone, volume.bootMediaType);
    EXPECT_TRUE(volume.volumeId.empty());
    EXPECT_TRUE(volume.publisher.empty());
    EXPECT_FALSE(volume.stop);
    EXPECT_FALSE(volume.scanDuplicates);
    EXPECT_EQ(kIsoModeDefaultFile, volume.defaultFileMode);
    EXPECT_EQ(nullptr, volume.warning);
    EXPECT_EQ(0u, volume.estimatedSize);

    ASSERT_EQ(kIsoOk, IsoCreateDirectory(&volume, "/", "again"));
    IsoReleaseVolume(&volume);
    EXPECT_EQ(nullptr, volume.root.firstChild);
    // A second release on an empty tree still returns and leaves the root empty.
    IsoReleaseVolume(&volume); // a second release finds nothing to free
    EXPECT_EQ(nullptr, volume.root.firstChild);
}

TEST(IsoVolume, CheckName) {
    const struct {
        std::string name;
        int expected;
    } cases[] = {
        {"call.zel", kIsoOk},
        {std::string(255, 'n'), kIsoOk},
        {std::string(256, 'n'), kIsoErrNameTooLong},
        {"", kIsoErrBlankName},
        {".", kIsoErrInvalidName},
        {"..", kIsoErrInvalidName},
        {"...", kIsoOk},
        {".hidden", kIsoOk},
        {" ", kIsoOk},
        {"a/b", kIsoErrInvalidCharacter},
        {"tab\there", kIsoErrInvalidCharacter},
        {"\x1f", kIsoErrInvalidCharacter},
        {"del\x7f", kIsoErrInvalidCharacter},
        {"back\\slash:colon*star?", kIsoOk},
        {"caf\xe9 \xe0 \xff", kIsoOk}, // above 127 is the code page's, not forbidden
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, IsoCheckName(c.name.c_str())) << "'" << c.name << "'";
    EXPECT_EQ(kIsoErrBlankName, IsoCheckName(nullptr));
}

TEST(IsoVolume, FindDirectory) {
    IsoVolume volume;
    ASSERT_EQ(kIsoOk, IsoInitVolume(&volume, false));
    ASSERT_EQ(kIsoOk, IsoCreateDirectory(&volume, "/", "calls"));
    ASSERT_EQ(kIsoOk, IsoCreateDirectory(&volume, "/calls/", "2019"));
    ASSERT_EQ(kIsoOk, IsoCreateDirectory(&volume, "/", "b"));
    AddFileNode(volume, volume.root, "file");
    // Children are pushed at the head, so the root's list reads file, b, calls, and calls is the
    // third node.
    IsoDirectory* calls = static_cast<IsoDirectory*>(volume.root.firstChild->next->next);
    ASSERT_EQ("calls", calls->name);
    IsoDirectory* year = static_cast<IsoDirectory*>(calls->firstChild);
    IsoDirectory* b = static_cast<IsoDirectory*>(volume.root.firstChild->next);

    const struct {
        const char* path;
        int expected;
        IsoDirectory* found;
    } cases[] = {
        {"/", kIsoOk, &volume.root},
        {"/calls/", kIsoOk, calls},
        {"/calls/2019/", kIsoOk, year},
        {"/b/", kIsoOk, b}, // the shortest path below the root
        {"", kIsoErrMisformedPath, nullptr},
        {"/b", kIsoErrMisformedPath, nullptr},
        {"/calls", kIsoErrMisformedPath, nullptr},
        {"calls/", kIsoErrMisformedPath, nullptr},
        {"//calls/", kIsoErrMisformedPath, nullptr},
        {"/calls/2019", kIsoErrMisformedPath, nullptr},
        {"/Calls/", kIsoErrDirectoryNotFound, nullptr}, // names match exactly
        {"/missing/", kIsoErrDirectoryNotFound, nullptr},
        {"/calls/2020/", kIsoErrDirectoryNotFound, nullptr},
        {"/calls//2019/", kIsoErrDirectoryNotFound, nullptr},
        {"/file/", kIsoErrDirectoryNotFound, nullptr}, // only directories match
    };
    for (const auto& c : cases) {
        IsoDirectory* found = nullptr;
        EXPECT_EQ(c.expected, IsoFindDirectory(&volume, c.path, &found)) << c.path;
        EXPECT_EQ(c.found, found) << c.path;
    }
}

TEST(IsoVolume, MakesDirectories) {
    IsoVolume volume;
    ASSERT_EQ(kIsoOk, IsoInitVolume(&volume, false));
    // 0x41C0 differs from the default, so the check on "Second" shows that made directories copy
    // the volume's defaultDirectoryMode.
    volume.defaultDirectoryMode = 0x41C0; // made directories take the volume's default
    ASSERT_EQ(kIsoOk, IsoCreateDirectory(&volume, "/", "first"));
    ASSERT_EQ(kIsoOk, IsoCreateDirectory(&volume, "/", "second"));
    ASSERT_EQ(kIsoOk, IsoCreateDirectory(&volume, "/", "Second")); // case counts
    ASSERT_EQ(kIsoOk, IsoCreateDirectory(&volume, "/first/", "inner"));
    AddFileNode(volume, volume.root, "taken.zel");
    EXPECT_EQ((std::vector<std::string>{"taken.zel", "Second", "second", "first"}),
              ChildNames(volume.root));
    EXPECT_EQ(0x41C0u, volume.root.firstChild->next->mode);
    EXPECT_TRUE(volume.root.firstChild->next->IsDirectory());

    const struct {
        const char* parent;
        const char* name;
        int expected;
    } failures[] = {
        {"/", "first", kIsoErrDirectoryExists},
        {"/", "taken.zel", kIsoErrDirectoryExists}, // a file of that name too
        {"/first/", "inner", kIsoErrDirectoryExists},
        {"/missing/", "x", kIsoErrDirectoryNotFound},
        {"/first", "x", kIsoErrMisformedPath},
        {"first/", "x", kIsoErrMisformedPath},
        {"/", "", kIsoErrBlankName},
        {"/", "..", kIsoErrInvalidName},
        {"/", "a/b", kIsoErrInvalidCharacter},
        {"/missing/", "a/b", kIsoErrInvalidCharacter}, // the name is checked first
    };
    for (const auto& f : failures)
        EXPECT_EQ(f.expected, IsoCreateDirectory(&volume, f.parent, f.name))
            << f.parent << " " << f.name;
    const std::string longest(255, 'd');
    const std::string tooLong(256, 'd');
    EXPECT_EQ(kIsoErrNameTooLong, IsoCreateDirectory(&volume, "/", tooLong.c_str()));
    // A 255-byte name is accepted under /first/, and only that directory's list grows.
    EXPECT_EQ(kIsoOk, IsoCreateDirectory(&volume, "/first/", longest.c_str()));
    // Nothing else changed.
    EXPECT_EQ((std::vector<std::string>{"taken.zel", "Second", "second", "first"}),
              ChildNames(volume.root));
    IsoDirectory* first = nullptr;
    ASSERT_EQ(kIsoOk, IsoFindDirectory(&volume, "/first/", &first));
    EXPECT_EQ((std::vector<std::string>{longest, "inner"}), ChildNames(*first));
}

TEST(IsoVolume, ErrorText) {
    EXPECT_STREQ("Cannot add file larger than 4294967295 bytes because the ISO filesystem does "
                 "not support such large files",
                 IsoErrorText(kIsoErrFileTooLarge));
    EXPECT_STREQ("Operation was only partially successful or perhaps completely unsuccessful",
                 IsoErrorText(kIsoErrPartial));
    testing::internal::CaptureStdout();
    // An unknown error number gets a fallback text, and a line naming the number is printed to
    // standard output.
    EXPECT_STREQ("Double oops, unusable error number used", IsoErrorText(-1040));
    EXPECT_EQ("unknown error -1040 used\n", testing::internal::GetCapturedStdout());
}
