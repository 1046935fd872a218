// test_IsoPlatform.cpp: the writer's file layer: status of paths (folders,
// read-only files, sizes past 4 GiB, pipes), the image file (create only when
// new, permission bits, writing back over passed fields), reading, rename over,
// listings with names beyond ASCII, and the progress throttle.
#include "native/gtest.h"

#include "tests/support/TempFolder.h"

#include "IsoPlatform.h"
#include "framework/File.h"
#include "tests/support/HostTools.h"
#include "tests/support/RecordFileHelpers.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Names in the ANSI code page from UTF-8, so the tests hold under any code page.
using HostTools::AnsiFromUtf8;
using HostTools::HostQuoted;

// Runs a command through RunNativeCommand and returns its output even when the command fails; a
// failure is recorded with the command and its output but does not stop the test, so callers can
// still parse what came back.
std::string Host(const std::string& command) {
    std::string output;
    EXPECT_TRUE(RunNativeCommand(command, &output)) << command << "\n" << output;
    return output;
}

} // namespace

TEST(IsoPlatform, StatusOfFoldersFilesAndOthers) {
    CTempFolder temp;
    ASSERT_TRUE(WriteWholeFile(temp.File("plain.zel"), std::string(5000, 'x')));
    ASSERT_TRUE(WriteWholeFile(temp.File("locked.zel"), "abc"));
    // The read-only attribute is what IsoStatPath is expected to report as kIsoModeReadOnlyFile;
    // it is cleared again before the test ends.
    ASSERT_TRUE(SetFileAttributesA(temp.File("locked.zel").c_str(), FILE_ATTRIBUTE_READONLY));
    {
        CFile big(temp.File("big.bin").c_str(), CFile::modeCreate | CFile::modeWrite);
        // The length 0x100000000 + 7 = 4294967303 checks that the size keeps more than 32 bits:
        // cut to 32 bits it would read as 7.
        big.SetLength(0x100000000ULL + 7); // sparse: costs no disk space
    }
    // The host shell makes a pipe and a symbolic link to /dev/null, neither a regular file nor a
    // folder; with && the link is made only if mkfifo succeeded.
    Host("mkfifo " + HostQuoted(temp.File("pipe")) + " && ln -s /dev/null " +
         HostQuoted(temp.File("device")));

    struct Case {
        std::string path;
        bool exists;
        uint32_t mode;
        uint64_t size;
    } cases[] = {
        {temp.Path(), true, kIsoModeDefaultDirectory, 0},
        {temp.Path().substr(0, temp.Path().size() - 1), true, kIsoModeDefaultDirectory, 0},
        {temp.File("plain.zel"), true, kIsoModeDefaultFile, 5000},
        {temp.File("locked.zel"), true, kIsoModeReadOnlyFile, 3},
        {temp.File("big.bin"), true, kIsoModeDefaultFile, 0x100000000ULL + 7},
        {temp.File("missing.zel"), false, 0, 0},
        {temp.File("no\\such\\folder"), false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        IsoPathStatus status;
        EXPECT_EQ(c.exists, IsoStatPath(c.path.c_str(), &status)) << c.path;
        // IsoStatPath and IsoPathExists have to agree on existence in every case.
        EXPECT_EQ(c.exists, IsoPathExists(c.path.c_str())) << c.path;
        if (c.exists) {
            EXPECT_EQ(c.mode, status.mode) << c.path;
            EXPECT_EQ(c.size, status.size) << c.path;
        }
    }
    // For the pipe and the link only the type bits are checked: masked with kIsoModeTypeMask they
    // must be neither regular nor directory, yet the path still counts as existing.
    for (const char* special : {"pipe", "device"}) {
        IsoPathStatus status;
        ASSERT_TRUE(IsoStatPath(temp.File(special).c_str(), &status)) << special;
        EXPECT_NE(kIsoModeRegular, status.mode & kIsoModeTypeMask) << special;
        EXPECT_NE(kIsoModeDirectory, status.mode & kIsoModeTypeMask) << special;
        EXPECT_TRUE(IsoPathExists(temp.File(special).c_str())) << special;
    }
    SetFileAttributesA(temp.File("locked.zel").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(IsoPlatform, OutputFileIsNewWritableAndReadable) {
    CTempFolder temp;
    const std::string image = temp.File("image.iso");
    const std::string existing = temp.File("existing.iso");
    ASSERT_TRUE(WriteWholeFile(existing, "keep me"));

    IsoOutputFile refused;
    // CreateNew refuses a file that already exists and leaves its contents alone, and an output
    // that was refused also refuses Write.
    EXPECT_FALSE(refused.CreateNew(existing.c_str()));
    EXPECT_EQ("keep me", ReadWholeFile(existing));
    EXPECT_FALSE(refused.Write("x", 1));

    IsoOutputFile out;
    ASSERT_TRUE(out.CreateNew(image.c_str()));
    EXPECT_EQ(image, out.Path());
    IsoOutputFile second;
    EXPECT_FALSE(second.CreateNew(image.c_str())) << "the file exists once created";
    ASSERT_TRUE(out.Write("0123456789", 10));
    ASSERT_TRUE(out.Write("abcdef", 6));
    EXPECT_EQ(16u, out.Position());
    // Fields written later over bytes already passed.
    ASSERT_TRUE(out.Seek(2));
    ASSERT_TRUE(out.Write("XY", 2));
    EXPECT_EQ(4u, out.Position());
    EXPECT_EQ(16u, out.Length());
    ASSERT_TRUE(out.Seek(16));
    ASSERT_TRUE(out.Close());
    EXPECT_TRUE(out.Close()) << "closing twice is harmless";
    EXPECT_EQ("01XY456789abcdef", ReadWholeFile(image));

    // The owner can read the image: the bits are those of any new file of the user.
    const std::string mode = Host("stat -c %a " + HostQuoted(image));
    // stat -c %a prints the permission digits in octal, hence base 8: "644\n" gives 0644.
    const unsigned bits = std::strtoul(mode.c_str(), nullptr, 8);
    EXPECT_EQ(0400u, bits & 0400u) << mode;
    // With a umask of 022 the expected bits are 0666 & ~022 = 0644.
    EXPECT_EQ(0666u & ~std::strtoul(Host("umask").c_str(), nullptr, 8), bits) << mode;

    IsoInputFile in;
    // Read on an input that is not open returns -1 without touching the buffer, even a null one.
    EXPECT_EQ(-1, in.Read(nullptr, 1)) << "not open";
    EXPECT_FALSE(in.Open(temp.File("missing.iso").c_str()));
    ASSERT_TRUE(in.Open(image.c_str()));
    char buffer[32] = {};
    EXPECT_EQ(10, in.Read(buffer, 10));
    // Read returns the count it got: 10 from the 16 bytes, then the 6 that remain, then 0 at the
    // end.
    EXPECT_EQ(6, in.Read(buffer + 10, 10)) << "fewer at the end";
    EXPECT_EQ(0, in.Read(buffer, 10)) << "none past the end";
    EXPECT_EQ("01XY456789abcdef", std::string(buffer, 16));
    in.Close();
    EXPECT_EQ(-1, in.Read(buffer, 1));
}

TEST(IsoPlatform, RenameOverAndDelete) {
    CTempFolder temp;
    const std::string from = temp.File("image.iso.partial");
    const std::string to = temp.File("image.iso");
    ASSERT_TRUE(WriteWholeFile(from, "new"));
    ASSERT_TRUE(WriteWholeFile(to, "old"));
    // With the last argument false, IsoRenameOver refuses to replace an existing target and leaves
    // both files as they were; with true it replaces the target and the source is gone.
    EXPECT_FALSE(IsoRenameOver(from.c_str(), to.c_str(), false));
    EXPECT_EQ("old", ReadWholeFile(to));
    EXPECT_EQ("new", ReadWholeFile(from));
    EXPECT_TRUE(IsoRenameOver(from.c_str(), to.c_str(), true));
    EXPECT_EQ("new", ReadWholeFile(to));
    EXPECT_FALSE(FileExists(from));
    EXPECT_TRUE(IsoRenameOver(to.c_str(), from.c_str(), false)) << "no target: a plain rename";
    EXPECT_TRUE(IsoDeleteFile(from.c_str()));
    EXPECT_FALSE(IsoPathExists(from.c_str()));
    // Deleting a path that is already gone reports failure.
    EXPECT_FALSE(IsoDeleteFile(from.c_str()));
}

TEST(IsoPlatform, ListingGivesEveryNameOnce) {
    CTempFolder temp;
    const std::string accented = AnsiFromUtf8("caf\xc3\xa9 \xc3\xa0 \xc3\x9f"
                                              "e.zel");
    // Stops the test if the conversion to the ANSI code page gave nothing.
    ASSERT_FALSE(accented.empty());
    ASSERT_TRUE(WriteWholeFile(temp.File("a.zel"), "a"));
    ASSERT_TRUE(WriteWholeFile(temp.File(accented), "b"));
    ASSERT_TRUE(CreateDirectoryA(temp.File("sub").c_str(), nullptr));

    const std::string withSlash = temp.Path().substr(0, temp.Path().size() - 1) + "/";
    const std::string bare = temp.Path().substr(0, temp.Path().size() - 1);
    // The same folder is given with a backslash, a forward slash and no separator at the end; each
    // form must list the same names.
    for (const std::string& folder : {temp.Path(), withSlash, bare}) {
        IsoListing listing;
        ASSERT_TRUE(listing.Open(folder.c_str())) << folder;
        std::vector<std::string> names;
        std::string name;
        while (listing.Next(name))
            names.push_back(name);
        EXPECT_FALSE(listing.Next(name)) << "stays at the end";
        EXPECT_TRUE(listing.Close());
        // Both lists are sorted before comparing, so the listing's order does not matter; "." and
        // ".." are among the names expected.
        std::sort(names.begin(), names.end());
        // Names come in UTF-8.
        std::vector<std::string> expected = {".", "..", "a.zel",
                                             "caf\xc3\xa9 \xc3\xa0 \xc3\x9f"
                                             "e.zel",
                                             "sub"};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, names) << folder;
    }
    IsoListing missing;
    EXPECT_FALSE(missing.Open(temp.File("nothing").c_str()));
    // Open fails on a missing folder and on the empty path; after that, Next gives nothing and
    // Close still succeeds.
    EXPECT_FALSE(missing.Open(""));
    std::string name;
    EXPECT_FALSE(missing.Next(name));
    EXPECT_TRUE(missing.Close());
}

TEST(IsoPlatform, ProgressIsDueAfterAHundredMilliseconds) {
    struct Case {
        IsoClock last;
        IsoClock now;
        bool due;
    } cases[] = {
        {{0, 0}, {1000, 0}, true},     // never reported
        {{10, 0}, {10, 99}, false},    //
        {{10, 0}, {10, 100}, true},    //
        {{10, 950}, {11, 10}, false},  // a new second alone is not enough
        {{10, 950}, {11, 50}, true},   //
        {{10, 500}, {12, 400}, true},  //
        {{10, 500}, {10, 500}, false}, //
        {{10, 500}, {9, 900}, true},   // the clock was set back
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.due, IsoProgressDue(c.last, c.now))
            << c.last.seconds << "." << c.last.milliseconds << " -> " << c.now.seconds << "."
            << c.now.milliseconds;
    // A real 120 ms sleep must count as due, and the milliseconds field stays within 0 to 999.
    const IsoClock a = IsoNow();
    Sleep(120);
    const IsoClock b = IsoNow();
    EXPECT_TRUE(IsoProgressDue(a, b));
    EXPECT_GE(b.milliseconds, 0);
    EXPECT_LT(b.milliseconds, 1000);
}
