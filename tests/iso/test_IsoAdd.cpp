// test_IsoAdd.cpp: adding files and folders from disk: the tree it builds
// (names beyond ASCII, modes, sizes, destinations), the refusals that leave the
// tree as it was (paths, names, special files, 4 GiB), folders whose items fail
// with and without the warning callback, the stop flag, progress throttling and
// the duplicate scan.
#include "native/gtest.h"

#include "tests/support/TempFolder.h"

#include "IsoAdd.h"
#include "IsoErrors.h"
#include "framework/File.h"
#include "tests/support/HostTools.h"
#include "tests/support/RecordFileHelpers.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using HostTools::AnsiFromUtf8;
using HostTools::HostQuoted;

// Makes a named pipe with the host's mkfifo, because the tests need a special file that adding
// must refuse. An ASSERT failure here returns only from this helper, so the calling test keeps
// running.
void MakeFifo(const std::string& windowsPath) {
    std::string output;
    ASSERT_TRUE(RunNativeCommand("mkfifo " + HostQuoted(windowsPath), &output)) << output;
}

// Creates or truncates the file and sets its length without writing any data. This gives files of
// 4 GiB and more without writing that many bytes.
void MakeSparse(const std::string& path, uint64_t size) {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    file.SetLength(size);
}

// Lists the names in the directory's child order, which the tests compare as newest first.
std::vector<std::string> ChildNames(const IsoDirectory* directory) {
    std::vector<std::string> names;
    for (const IsoNode* child = directory->firstChild; child != nullptr; child = child->next)
        names.push_back(child->name);
    return names;
}

// Returns the first child whose UTF-8 name matches exactly, or nullptr. When two children share a
// name, the newest is found, because the list starts with the newest.
const IsoNode* Child(const IsoDirectory* directory, const std::string& name) {
    for (const IsoNode* child = directory->firstChild; child != nullptr; child = child->next)
        if (child->name == name)
            return child;
    return nullptr;
}

// Only the first child of that name is checked. If it is not a directory, the result is nullptr
// even when an older child of the same name is one.
const IsoDirectory* Folder(const IsoDirectory* directory, const std::string& name) {
    const IsoNode* node = Child(directory, name);
    return node != nullptr && node->IsDirectory() ? static_cast<const IsoDirectory*>(node)
                                                  : nullptr;
}

// Like Folder, but for regular files: nullptr when the first child of that name is a directory or
// another kind of node.
const IsoFile* File(const IsoDirectory* directory, const std::string& name) {
    const IsoNode* node = Child(directory, name);
    return node != nullptr && node->IsRegularFile() ? static_cast<const IsoFile*>(node) : nullptr;
}

// The tree as one text: "name/" for directories, "name:size" for files, children
// newest first in brackets.
std::string Shape(const IsoDirectory* directory) {
    // Recurses into directories. Nodes that are neither directories nor regular files show only
    // their name. For example, a root holding folder "calls" with a 100-byte "a.zel" gives
    // "[calls/[a.zel:100 ] ]".
    std::string text = "[";
    for (const IsoNode* child = directory->firstChild; child != nullptr; child = child->next) {
        text += child->name;
        if (child->IsDirectory())
            text += "/" + Shape(static_cast<const IsoDirectory*>(child));
        else if (child->IsRegularFile())
            text += ":" + std::to_string(static_cast<const IsoFile*>(child)->size);
        text += " ";
    }
    return text + "]";
}

// Follows the volume's list of duplicate records, so tests can check that a refusal or a dropped
// folder leaves no record behind.
int CountRecords(const IsoVolume& volume) {
    int count = 0;
    for (const IsoDuplicateRecord* record = volume.duplicates; record != nullptr;
         record = record->next)
        ++count;
    return count;
}

// Every text the warning callback received, in order. Tests clear this before each addition that
// may warn.
std::vector<std::string> g_warnings;
// What Warn answers. Tests set it before each addition: true lets the folder go on with its other
// items, false stops it.
bool g_goOn = false;
bool Warn(const char* text) {
    g_warnings.push_back(text);
    return g_goOn;
}

} // namespace

TEST(IsoAdd, BuildsTheTreeFromDisk) {
    CTempFolder temp;
    const std::string accented = AnsiFromUtf8("caf\xc3\xa9.zel");
    const std::string accentedFolder = AnsiFromUtf8("\xc3\xa9t\xc3\xa9");
    ASSERT_TRUE(CreateDirectoryA(temp.File("calls").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(temp.File("calls\\empty").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(temp.File("calls\\" + accentedFolder).c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(temp.File("calls\\a.zel"), std::string(100, 'a')));
    ASSERT_TRUE(WriteWholeFile(temp.File("calls\\" + accentedFolder + "\\" + accented), "xyz"));
    ASSERT_TRUE(WriteWholeFile(temp.File("calls\\locked.zel"), ""));
    ASSERT_TRUE(
        SetFileAttributesA(temp.File("calls\\locked.zel").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(WriteWholeFile(temp.File("single.zel"), "12345"));

    IsoVolume volume;
    // With false, no duplicate scan runs, so the files added here keep a null duplicate pointer.
    ASSERT_EQ(kIsoOk, IsoInitVolume(&volume, false));
    // A trailing separator on the folder path does not change its name.
    ASSERT_EQ(kIsoOk, IsoAddFromDisk(&volume, temp.File("calls\\").c_str(), "/", nullptr));
    const IsoDirectory* calls = Folder(&volume.root, "calls");
    ASSERT_NE(nullptr, calls);
    EXPECT_EQ(kIsoModeDefaultDirectory, calls->mode);
    // Four children: "empty", the accented folder, "a.zel" and "locked.zel". The trailing
    // separator on the source path did not add an extra level.
    EXPECT_EQ(4u, ChildNames(calls).size()) << Shape(&volume.root);
    // The tree keeps names and paths in UTF-8.
    const IsoDirectory* summer = Folder(calls, "\xc3\xa9t\xc3\xa9");
    ASSERT_NE(nullptr, summer) << Shape(&volume.root);
    const IsoFile* cafe = File(summer, "caf\xc3\xa9.zel");
    ASSERT_NE(nullptr, cafe) << Shape(&volume.root);
    EXPECT_EQ(3u, cafe->size);
    EXPECT_EQ("xyz", ReadWholeFile(AnsiFromUtf8(cafe->sourcePath)))
        << "the source path reaches the file";
    EXPECT_EQ(kIsoModeDefaultFile, File(calls, "a.zel")->mode);
    EXPECT_EQ(100u, File(calls, "a.zel")->size);
    EXPECT_EQ(nullptr, File(calls, "a.zel")->duplicate) << "no scan asked";
    EXPECT_EQ(kIsoModeReadOnlyFile, File(calls, "locked.zel")->mode);
    EXPECT_EQ(0u, File(calls, "locked.zel")->size);
    const IsoDirectory* empty = Folder(calls, "empty");
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(nullptr, empty->firstChild);
    // Adding leaves the ISO 9660 name unset.
    EXPECT_TRUE(File(calls, "a.zel")->name9660.empty());

    // Destinations: repeated slashes and a missing trailing one are accepted;
    // adding does not look for a child of the same name, so one file added
    // twice gives two nodes, newest first.
    const std::string single = temp.File("single.zel");
    // Each of these additions puts a new node in front of its destination's list. "single.zel"
    // goes twice into the accented folder and once into "empty" as "renamed.zel", and "a.zel" goes
    // into the root.
    ASSERT_EQ(kIsoOk, IsoAddFromDisk(&volume, single.c_str(),
                                     ("//calls///" + accentedFolder).c_str(), nullptr));
    ASSERT_EQ(kIsoOk, IsoAddFromDisk(&volume, single.c_str(),
                                     ("/calls/" + accentedFolder + "/").c_str(), nullptr));
    ASSERT_EQ(kIsoOk,
              IsoAddFromDiskAs(&volume, single.c_str(), "/calls/empty/", "renamed.zel", nullptr));
    // The disk path uses a forward slash and still reaches the file, whose last component becomes
    // the node's name.
    ASSERT_EQ(kIsoOk, IsoAddFromDisk(&volume, temp.File("calls/a.zel").c_str(), "/", nullptr));
    EXPECT_EQ((std::vector<std::string>{"single.zel", "single.zel", "caf\xc3\xa9.zel"}),
              ChildNames(summer));
    // The two "single.zel" entries are separate nodes, not one node linked twice.
    EXPECT_NE(summer->firstChild, summer->firstChild->next);
    // The newest node's source path equals the path passed in. It is ASCII, so its ANSI and UTF-8
    // forms are the same.
    EXPECT_EQ(single, static_cast<const IsoFile*>(summer->firstChild)->sourcePath);
    EXPECT_EQ((std::vector<std::string>{"renamed.zel"}), ChildNames(empty));
    EXPECT_EQ((std::vector<std::string>{"a.zel", "calls"}), ChildNames(&volume.root));
    SetFileAttributesA(temp.File("calls\\locked.zel").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(IsoAdd, RefusalsLeaveTheTreeAsItWas) {
    CTempFolder temp;
    ASSERT_TRUE(WriteWholeFile(temp.File("ok.zel"), "ok"));
    MakeFifo(temp.File("pipe"));
    // 0xFFFFFFFF bytes is accepted later, while 0x100000000 bytes, one more, must be refused.
    MakeSparse(temp.File("largest.bin"), 0xFFFFFFFFULL);
    MakeSparse(temp.File("4gib.bin"), 0x100000000ULL);
    ASSERT_TRUE(CreateDirectoryA(temp.File("holds4gib").c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(temp.File("holds4gib\\small.zel"), "s"));
    // A folder holding one small file and one file over 4 GiB. The whole folder is refused, so
    // "small.zel" must not stay either.
    MakeSparse(temp.File("holds4gib\\huge.bin"), 0x100000005ULL);

    IsoVolume volume;
    // True turns the duplicate scan on, so each accepted file leaves a record. The refusals below
    // must not add any.
    ASSERT_EQ(kIsoOk, IsoInitVolume(&volume, true));
    ASSERT_EQ(kIsoOk, IsoCreateDirectory(&volume, "/", "dir"));
    ASSERT_EQ(kIsoOk, IsoAddFromDisk(&volume, temp.File("ok.zel").c_str(), "/", nullptr));
    // The shape and record count after the two successful setup steps. Every refusal below must
    // leave both exactly as here.
    const std::string before = Shape(&volume.root);
    const int recordsBefore = CountRecords(volume);

    const std::string ok = temp.File("ok.zel");
    const std::string name256(256, 'n');
    // Destinations must start with '/' ("dir/" and "" are misformed), and an intermediate
    // component must be an existing directory. The 256-character disk name does not exist, yet the
    // result is NameTooLong, not Stat, so the length check runs before the file is looked up.
    const struct {
        std::string disk;
        const char* dest;
        const char* name; // nullptr: the disk path's last component
        int expected;
    } cases[] = {
        {ok, "dir/", nullptr, kIsoErrMisformedPath},
        {ok, "", nullptr, kIsoErrMisformedPath},
        {ok, "/missing/", nullptr, kIsoErrDirectoryNotFound},
        {ok, "/dir/missing", nullptr, kIsoErrDirectoryNotFound},
        {ok, "/ok.zel/", nullptr, kIsoErrDirectoryNotFound}, // a file is no destination
        {"", "/", nullptr, kIsoErrMisformedPath},
        {"\\\\", "/", nullptr, kIsoErrMisformedPath},
        {temp.File(name256), "/", nullptr, kIsoErrNameTooLong},
        {ok, "/", name256.c_str(), kIsoErrNameTooLong},
        {ok, "/", "", kIsoErrBlankName},
        {ok, "/", "..", kIsoErrInvalidName},
        {ok, "/", "a/b", kIsoErrInvalidCharacter},
        {ok, "/", "bell\a", kIsoErrInvalidCharacter},
        {temp.File("missing.zel"), "/", nullptr, kIsoErrStat},
        {temp.File("pipe"), "/", nullptr, kIsoErrSpecialFile},
        {temp.File("4gib.bin"), "/dir/", nullptr, kIsoErrFileTooLarge},
        {temp.File("holds4gib"), "/", nullptr, kIsoErrFileTooLarge},
    };
    // A given name goes through IsoAddFromDiskAs; a null name lets the disk path's last component
    // name the node.
    for (const auto& c : cases) {
        const int result = c.name == nullptr
                               ? IsoAddFromDisk(&volume, c.disk.c_str(), c.dest, nullptr)
                               : IsoAddFromDiskAs(&volume, c.disk.c_str(), c.dest, c.name, nullptr);
        EXPECT_EQ(c.expected, result) << c.disk << " -> " << c.dest;
        EXPECT_EQ(before, Shape(&volume.root)) << c.disk << " -> " << c.dest;
        // A refused folder such as "holds4gib" must not leave the record it made for "small.zel".
        EXPECT_EQ(recordsBefore, CountRecords(volume)) << c.disk << " -> " << c.dest;
    }
    // The largest size ISO 9660 holds is accepted.
    ASSERT_EQ(kIsoOk, IsoAddFromDisk(&volume, temp.File("largest.bin").c_str(), "/dir/", nullptr));
    EXPECT_EQ(0xFFFFFFFFULL, File(Folder(&volume.root, "dir"), "largest.bin")->size);
}

TEST(IsoAdd, FolderWithAFailingItemAsksTheWarningCallback) {
    CTempFolder temp;
    // source\a.zel, source\inner\b.zel, source\inner\pipe, source\z.zel
    ASSERT_TRUE(CreateDirectoryA(temp.File("source").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(temp.File("source\\inner").c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(temp.File("source\\a.zel"), "a"));
    ASSERT_TRUE(WriteWholeFile(temp.File("source\\z.zel"), "z"));
    ASSERT_TRUE(WriteWholeFile(temp.File("source\\inner\\b.zel"), "b"));
    MakeFifo(temp.File("source\\inner\\pipe"));
    const std::string source = temp.File("source");

    // No callback, or one that says stop: nothing of the folder is added, the
    // item's error comes back and the stop flag stays set.
    for (bool withCallback : {false, true}) {
        IsoVolume volume;
        ASSERT_EQ(kIsoOk, IsoInitVolume(&volume, true));
        g_warnings.clear();
        g_goOn = false;
        volume.warning = withCallback ? Warn : nullptr;
        // The pipe's own error comes back even though "a.zel", "z.zel" and "inner\\b.zel" could be
        // added. None of them stays in the tree.
        EXPECT_EQ(kIsoErrSpecialFile, IsoAddFromDisk(&volume, source.c_str(), "/", nullptr));
        EXPECT_EQ(nullptr, volume.root.firstChild) << Shape(&volume.root);
        EXPECT_EQ(nullptr, volume.duplicates) << "records of dropped files go with them";
        EXPECT_TRUE(volume.stop);
        ASSERT_EQ(withCallback ? 1u : 0u, g_warnings.size());
        if (withCallback) {
            EXPECT_NE(std::string::npos, g_warnings[0].find("pipe")) << g_warnings[0];
            // The warning text names the failing item and includes the error's text.
            EXPECT_NE(std::string::npos, g_warnings[0].find(IsoErrorText(kIsoErrSpecialFile)));
        }
        // The next addition starts afresh.
        EXPECT_EQ(kIsoOk,
                  IsoAddFromDisk(&volume, temp.File("source\\a.zel").c_str(), "/", nullptr));
        EXPECT_EQ((std::vector<std::string>{"a.zel"}), ChildNames(&volume.root));
    }

    // Going on: everything else is added, the result is partial, and the inner
    // folder's partial result does not ask again.
    IsoVolume volume;
    ASSERT_EQ(kIsoOk, IsoInitVolume(&volume, false));
    g_warnings.clear();
    g_goOn = true;
    volume.warning = Warn;
    // Going on after the pipe turns the result into kIsoErrPartial instead of kIsoOk.
    EXPECT_EQ(kIsoErrPartial, IsoAddFromDisk(&volume, source.c_str(), "/", nullptr));
    // Only the pipe's failure asks the callback. The inner folder's partial result is not reported
    // as a second warning.
    EXPECT_EQ(1u, g_warnings.size());
    const IsoDirectory* added = Folder(&volume.root, "source");
    ASSERT_NE(nullptr, added) << Shape(&volume.root);
    EXPECT_NE(nullptr, File(added, "a.zel"));
    EXPECT_NE(nullptr, File(added, "z.zel"));
    const IsoDirectory* inner = Folder(added, "inner");
    ASSERT_NE(nullptr, inner);
    EXPECT_EQ((std::vector<std::string>{"b.zel"}), ChildNames(inner));
    EXPECT_FALSE(volume.stop);
}

namespace {

// The clock reading taken at each progress callback, in order.
std::vector<IsoClock> g_reports;
// Number of reports after which the callback sets the volume's stop flag; 0 never stops.
int g_stopAfter = 0;
// Milliseconds the first callback sleeps, to push the adding code's later clock readings past the
// throttle interval.
int g_firstReportSleep = 0;

// Reads the clock before sleeping, so the first entry in g_reports shows when the report came, not
// when the sleep ended.
void RecordProgress(IsoVolume* volume) {
    g_reports.push_back(IsoNow());
    if (g_reports.size() == 1 && g_firstReportSleep > 0)
        Sleep(static_cast<DWORD>(g_firstReportSleep));
    if (g_stopAfter > 0 && static_cast<int>(g_reports.size()) >= g_stopAfter)
        volume->stop = true;
}

// Turns a clock reading into one count. For example, 2 seconds and 250 ms gives 2250.
int64_t Milliseconds(const IsoClock& clock) {
    return clock.seconds * 1000 + clock.milliseconds;
}

} // namespace

TEST(IsoAdd, ProgressIsThrottledAndStopCancels) {
    CTempFolder temp;
    std::string output;
    // Makes "many" with 60 empty files, call1.zel through call60.zel, through the host shell,
    // where seq -f builds the names.
    ASSERT_TRUE(RunNativeCommand("cd " + HostQuoted(temp.Path()) +
                                     " && mkdir many && cd many && touch $(seq -f call%g.zel 60)",
                                 &output))
        << output;
    const std::string many = temp.File("many");

    // The first item of an addition reports, whatever the time.
    IsoVolume one;
    ASSERT_EQ(kIsoOk, IsoInitVolume(&one, false));
    g_reports.clear();
    g_stopAfter = 0;
    g_firstReportSleep = 0;
    ASSERT_EQ(kIsoOk,
              IsoAddFromDisk(&one, temp.File("many\\call1.zel").c_str(), "/", RecordProgress));
    EXPECT_EQ(1u, g_reports.size());

    // After the report that slept, the next comes as soon as 100 ms have
    // passed; never two within 100 ms (a little less between the callbacks'
    // own clock readings, which come after the adding code's).
    IsoVolume volume;
    ASSERT_EQ(kIsoOk, IsoInitVolume(&volume, false));
    g_reports.clear();
    g_stopAfter = 0;
    g_firstReportSleep = 150;
    const IsoClock start = IsoNow();
    ASSERT_EQ(kIsoOk, IsoAddFromDisk(&volume, many.c_str(), "/", RecordProgress));
    const int64_t elapsed = Milliseconds(IsoNow()) - Milliseconds(start);
    ASSERT_GE(g_reports.size(), 2u);
    // The first report plus at most one per 100 ms. For example, 350 ms elapsed allows at most
    // 350/100+1 = 4 reports.
    EXPECT_LE(static_cast<int64_t>(g_reports.size()), elapsed / 100 + 1);
    for (size_t i = 1; i < g_reports.size(); ++i)
        EXPECT_GE(Milliseconds(g_reports[i]) - Milliseconds(g_reports[i - 1]), 90) << i;
    EXPECT_EQ(60u, ChildNames(Folder(&volume.root, "many")).size());
    EXPECT_EQ(RecordProgress, volume.addProgress);

    // A stop set while adding cancels the folder: no warning is asked (the stop
    // is the user's), nothing of it stays; the next addition clears the flag.
    IsoVolume stopped;
    ASSERT_EQ(kIsoOk, IsoInitVolume(&stopped, false));
    g_warnings.clear();
    g_goOn = true;
    stopped.warning = Warn;
    g_reports.clear();
    // The first report sets the stop flag, so the folder is canceled before most of its 60 files
    // are added.
    g_stopAfter = 1;
    g_firstReportSleep = 0;
    EXPECT_EQ(kIsoErrCanceled, IsoAddFromDisk(&stopped, many.c_str(), "/", RecordProgress));
    EXPECT_EQ(nullptr, stopped.root.firstChild);
    EXPECT_TRUE(g_warnings.empty());
    g_stopAfter = 0;
    // Adding with a null callback also replaces the stored one with nullptr.
    EXPECT_EQ(kIsoOk, IsoAddFromDisk(&stopped, temp.File("many\\call7.zel").c_str(), "/", nullptr));
    EXPECT_EQ(nullptr, stopped.addProgress);
}

TEST(IsoAdd, DuplicateScanSharesRecordsOfIdenticalContent) {
    CTempFolder temp;
    // Over two compare blocks, so that a difference in the second one counts.
    std::string content(250000, '\0');
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>((i * 131 + i / 977) & 0xFF);
    std::string lateDifference = content;
    // Flips one bit at offset 200000, past the 32-byte head and, per the comment above, inside the
    // second compare block.
    lateDifference[200000] ^= 1;
    // The same bytes minus the last one, so only the size differs.
    std::string shorter = content.substr(0, 249999);
    ASSERT_TRUE(WriteWholeFile(temp.File("a.zel"), content));
    ASSERT_TRUE(WriteWholeFile(temp.File("copy.zel"), content));
    ASSERT_TRUE(WriteWholeFile(temp.File("late.zel"), lateDifference));
    ASSERT_TRUE(WriteWholeFile(temp.File("shorter.zel"), shorter));
    ASSERT_TRUE(WriteWholeFile(temp.File("tiny1.zel"), "abc"));
    ASSERT_TRUE(WriteWholeFile(temp.File("tiny2.zel"), "abc"));
    ASSERT_TRUE(WriteWholeFile(temp.File("empty1.zel"), ""));
    ASSERT_TRUE(WriteWholeFile(temp.File("empty2.zel"), ""));

    IsoVolume volume;
    ASSERT_EQ(kIsoOk, IsoInitVolume(&volume, true));
    // "a.zel" is added first and last. The list then has two nodes named "a.zel", and the newest
    // is at the front.
    for (const char* name : {"a.zel", "late.zel", "copy.zel", "shorter.zel", "tiny1.zel",
                             "tiny2.zel", "empty1.zel", "empty2.zel", "a.zel"})
        ASSERT_EQ(kIsoOk, IsoAddFromDisk(&volume, temp.File(name).c_str(), "/", nullptr)) << name;
    const struct {
        const char* first;
        const char* second;
        bool shared;
    } pairs[] = {
        {"a.zel", "copy.zel", true},        {"a.zel", "late.zel", false},
        {"a.zel", "shorter.zel", false},    {"tiny1.zel", "tiny2.zel", true},
        {"empty1.zel", "empty2.zel", true}, {"tiny1.zel", "empty1.zel", false},
    };
    for (const auto& p : pairs) {
        const IsoFile* first = File(&volume.root, p.first);
        const IsoFile* second = File(&volume.root, p.second);
        // With the scan on, every file has a record, including the empty ones.
        ASSERT_NE(nullptr, first->duplicate);
        ASSERT_NE(nullptr, second->duplicate);
        EXPECT_EQ(p.shared, first->duplicate == second->duplicate) << p.first << " " << p.second;
    }
    // a.zel added twice: both nodes share the record made for the first.
    const IsoNode* oldest = volume.root.firstChild;
    // The last node in the list is the oldest, which is the first "a.zel" added.
    while (oldest->next != nullptr)
        oldest = oldest->next;
    ASSERT_EQ("a.zel", oldest->name);
    // A record keeps the disk path of the first file added with that content.
    EXPECT_EQ(temp.File("a.zel"), static_cast<const IsoFile*>(oldest)->duplicate->path);
    // The front node is the second "a.zel". It shares the record that "copy.zel" matched.
    EXPECT_EQ(static_cast<IsoFile*>(volume.root.firstChild)->duplicate,
              File(&volume.root, "copy.zel")->duplicate);
    // One record per distinct content: the copy, the tiny pair and the empty pair share records.
    EXPECT_EQ(5, CountRecords(volume)); // a, late, shorter, tiny, empty
    const IsoDuplicateRecord* record = File(&volume.root, "tiny1.zel")->duplicate;
    EXPECT_EQ(3u, record->size);
    // The head holds the file's first bytes: all 3 of "tiny1.zel", and the first 32 of the
    // 250000-byte "a.zel".
    EXPECT_EQ(3, record->headLength);
    EXPECT_EQ("abc", std::string(reinterpret_cast<const char*>(record->head), 3));
    EXPECT_EQ(32, File(&volume.root, "a.zel")->duplicate->headLength);
    EXPECT_EQ(0, std::memcmp(File(&volume.root, "a.zel")->duplicate->head, content.data(), 32));

    // A recorded file that shrank or vanished cannot be compared: the new file
    // is refused with the read error and the tree stays as it was.
    const std::string before = Shape(&volume.root);
    // "copy2.zel" has "a.zel"'s original content, so the scan compares it against the recorded
    // file. That file is then cut to its first 100 bytes.
    ASSERT_TRUE(WriteWholeFile(temp.File("copy2.zel"), content));
    ASSERT_TRUE(WriteWholeFile(temp.File("a.zel"), content.substr(0, 100)));
    EXPECT_EQ(kIsoErrShortRead,
              IsoAddFromDisk(&volume, temp.File("copy2.zel").c_str(), "/", nullptr));
    ASSERT_TRUE(DeleteFileA(temp.File("a.zel").c_str()));
    EXPECT_EQ(kIsoErrOpenForReading,
              IsoAddFromDisk(&volume, temp.File("copy2.zel").c_str(), "/", nullptr));
    EXPECT_EQ(before, Shape(&volume.root));
    // The refused file left no new record.
    EXPECT_EQ(5, CountRecords(volume));
}
