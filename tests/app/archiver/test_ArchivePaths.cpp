// Tests of the archive path rules: subfolders made safe to join to an archive
// root (nothing climbs out, no name Windows cannot hold), unique names for a
// recording whose name is taken, and the source folder taken off a subfolder
// as a path prefix.
#include "native/gtest.h"

#include "ArchivePaths.h"

#include <set>
#include <string>

namespace {

// One raw subfolder and the exact text CleanArchiveSubfolder is expected to return for it.
struct CleanCase {
    const char* in;
    const char* out;
};

TEST(ArchivePathsTest, CleanArchiveSubfolderKeepsEveryPieceInsideTheRoot) {
    // The cases expect empty pieces from leading, trailing or doubled backslashes to drop,
    // dot-only pieces to become "_", forward slashes, colons, characters such as <>|?* and control
    // characters to become "_", and trailing dots and spaces to be trimmed. Reserved device names
    // get a leading "_" even with an extension, while COM0, CONSOLE and conx stay as they are.
    const CleanCase cases[] = {
        {"", ""},
        {"\\", ""},
        {"Calls\\2024", "Calls\\2024"},
        {"\\Calls\\\\2024\\", "Calls\\2024"},
        {"..", "_"},
        {".", "_"},
        {"..\\..\\Windows", "_\\_\\Windows"},
        {"a\\..\\b", "a\\_\\b"},
        {" . . ", "_"},
        {"...", "_"},
        {"Jan 2026", "Jan 2026"},
        {"C:\\Calls", "C_\\Calls"},
        {"a/b", "a_b"},
        {"../x", ".._x"},
        {"we<i>rd:\"|?*", "we_i_rd_____"},
        {"tab\there\x01", "tab_here_"},
        {"trail. . ", "trail"},
        {"agent .\\x", "agent\\x"},
        {".hidden", ".hidden"},
        {"CON", "_CON"},
        {"nul.zel", "_nul.zel"},
        {"com1\\Lpt9", "_com1\\_Lpt9"},
        {"COM0\\CONSOLE\\conx", "COM0\\CONSOLE\\conx"},
    };
    // The streamed input names the failing case, since the message otherwise shows only expected
    // and actual text.
    for (const CleanCase& c : cases)
        EXPECT_STREQ(c.out, CleanArchiveSubfolder(c.in)) << "subfolder \"" << c.in << "\"";
    // A null subfolder must give an empty string.
    EXPECT_STREQ("", CleanArchiveSubfolder(nullptr));
}

// taken is the set of names the callback reports as already in use.
struct UniqueCase {
    const char* name;
    std::set<std::string> taken;
    const char* out;
};

TEST(ArchivePathsTest, UniqueArchiveNameNumbersBeforeTheExtensionUntilFree) {
    // The number goes before the last dot of the final piece, so "x.tar.zel" becomes "x.tar
    // (2).zel", while the dot in folder "dir.v1" is ignored and a name that is only ".zel" gets it
    // at the end. The lowest free number wins: with 3 taken and 2 free, 2 is chosen.
    const UniqueCase cases[] = {
        {"a.zel", {}, "a.zel"},
        {"a.zel", {"a.zel"}, "a (2).zel"},
        {"a.zel", {"a.zel", "a (2).zel", "a (3).zel"}, "a (4).zel"},
        {"a.zel", {"a.zel", "a (3).zel"}, "a (2).zel"},
        {"noext", {"noext"}, "noext (2)"},
        {"x.tar.zel", {"x.tar.zel"}, "x.tar (2).zel"},
        {".zel", {".zel"}, ".zel (2)"},
        {"dir.v1\\name", {"dir.v1\\name"}, "dir.v1\\name (2)"},
        {"sub\\b.zel", {"sub\\b.zel"}, "sub\\b (2).zel"},
    };
    for (const UniqueCase& c : cases) {
        // Records every candidate the callback was asked about.
        std::set<std::string> asked;
        const CKWString name = UniqueArchiveName(c.name, [&](const char* candidate) {
            asked.insert(candidate);
            return c.taken.count(candidate) != 0;
        });
        EXPECT_STREQ(c.out, name) << "name \"" << c.name << "\"";
        // Fails if the returned name was never passed to the callback to check that it was free.
        EXPECT_EQ(1u, asked.count(c.out)) << "the name handed out was never checked";
    }
}

TEST(ArchivePathsTest, UniqueArchiveNameGivesUpWhenEveryNumberIsTaken) {
    int asked = 0;
    // Every candidate reports taken, so the search must run out of numbers.
    const CKWString name = UniqueArchiveName("a.zel", [&](const char*) {
        ++asked;
        return true;
    });
    // An empty result is how running out of numbers shows.
    EXPECT_STREQ("", name);
    EXPECT_EQ(kMaxUniqueNumber, asked); // the name itself, then 2 .. kMaxUniqueNumber
}

struct StripCase {
    const char* subfolder;
    const char* prefix;
    const char* out;
};

TEST(ArchivePathsTest, StripBasePrefixTakesOffWholeLeadingFolders) {
    // The prefix's drive is ignored, case does not matter and either slash works; only whole
    // leading folders match, so "\\Calls2" and "\\Call" stay, a drive-only or empty prefix strips
    // nothing, and a prefix deeper than the subfolder leaves it unchanged.
    const StripCase cases[] = {
        {"\\Calls\\2024", "C:\\Calls", "2024"},
        {"\\Calls\\2024\\Jan", "C:\\Calls\\", "2024\\Jan"},
        {"\\calls\\2024", "c:\\CALLS", "2024"},
        {"D:\\Calls\\2024", "C:\\Calls", "2024"},
        {"\\Calls", "C:\\Calls", ""},
        {"\\Calls2\\x", "C:\\Calls", "\\Calls2\\x"},
        {"\\Call", "C:\\Calls", "\\Call"},
        {"\\Other\\Calls\\x", "C:\\Calls", "\\Other\\Calls\\x"},
        {"\\Calls\\2024", "C:\\", "\\Calls\\2024"},
        {"\\Calls\\2024", "", "\\Calls\\2024"},
        {"\\Calls\\2024", "C:\\Calls\\2024\\Jan", "\\Calls\\2024"},
        {"\\Calls/2024\\x", "C:/Calls/2024", "x"},
    };
    for (const StripCase& c : cases)
        EXPECT_STREQ(c.out, StripBasePrefix(c.subfolder, c.prefix))
            << "subfolder \"" << c.subfolder << "\", prefix \"" << c.prefix << "\"";
}

} // namespace
