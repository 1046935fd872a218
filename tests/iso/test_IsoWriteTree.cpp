// Tests of the write tree: copying a volume's tree with the three names of
// each item, making colliding 9660 and Joliet names unique (against a plain
// model of renaming passes, and with thousands of recordings that share one
// 8.3 name), numbering and sorting. The volume trees are made by hand.
#include "native/gtest.h"

#include "tests/support/TempFolder.h"

#include "Common/WidePath.h"
#include "IsoErrors.h"
#include "IsoNames.h"
#include "IsoTestTools.h"
#include "IsoTestTrees.h"
#include "IsoWriteTree.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// Appends a node to the directory's list, so that list order is call order.
template <typename Node>
Node* Add(IsoDirectory* directory, const std::string& name, uint32_t mode) {
    Node* node = new Node;
    node->name = name;
    node->mode = mode;
    IsoNode** tail = &directory->firstChild;
    while (*tail)
        tail = &(*tail)->next;
    *tail = node;
    return node;
}

IsoFile* AddFile(IsoDirectory* directory, const std::string& name) {
    return Add<IsoFile>(directory, name, kIsoModeDefaultFile);
}

IsoDirectory* AddDirectory(IsoDirectory* directory, const std::string& name) {
    return Add<IsoDirectory>(directory, name, kIsoModeDefaultDirectory);
}

std::vector<IsoWriteNode*> Children(const IsoWriteDirectory* directory) {
    std::vector<IsoWriteNode*> children;
    for (IsoWriteNode* child = directory->firstChild; child; child = child->next)
        children.push_back(child);
    return children;
}

std::string Utf8FromUtf16(const std::u16string& text) {
    return BytesFromWide(text, CP_UTF8);
}

// A valid hashed 9660 form: three characters, '~', four base-36 digits, and
// for files the extension given.
bool IsHashed9660(const std::string& name, const std::string& extension) {
    if (name.size() != 8 + (extension.empty() ? 0 : 1 + extension.size()) || name[3] != '~')
        return false;
    for (size_t i = 4; i < 8; ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'A' && name[i] <= 'Z')))
            return false;
    return extension.empty() || name.substr(8) == "." + extension;
}

// The renaming passes as a plain model: visit the children in list order,
// rename each whose name another child shares, repeat until a pass renames
// nothing. False when that has not come within maxPasses passes.
bool ModelPasses(std::vector<std::string>* names9660, std::vector<std::u16string>* namesJoliet,
                 const std::vector<bool>& directories, int maxPasses = 100000) {
    bool renamed = true;
    for (int pass = 0; renamed && pass < maxPasses; ++pass) {
        renamed = false;
        for (size_t i = 0; i < names9660->size(); ++i) {
            int same9660 = 0;
            int sameJoliet = 0;
            for (size_t j = 0; j < names9660->size(); ++j) {
                same9660 += (*names9660)[j] == (*names9660)[i];
                sameJoliet += (*namesJoliet)[j] == (*namesJoliet)[i];
            }
            if (same9660 > 1)
                (*names9660)[i] = IsoHashedName9660((*names9660)[i], directories[i]);
            if (sameJoliet > 1)
                (*namesJoliet)[i] = IsoShortNameJoliet((*namesJoliet)[i], true);
            renamed = renamed || same9660 > 1 || sameJoliet > 1;
        }
    }
    return !renamed;
}

void ExpectUniqueNames(const IsoWriteDirectory& directory) {
    std::set<std::string> names9660;
    std::set<std::u16string> namesJoliet;
    for (const IsoWriteNode* child : Children(&directory)) {
        EXPECT_TRUE(names9660.insert(child->name9660).second) << child->name9660;
        EXPECT_TRUE(namesJoliet.insert(child->nameJoliet).second)
            << Utf8FromUtf16(child->nameJoliet);
        EXPECT_LE(child->name9660.size(), 12u);
        EXPECT_LE(child->nameJoliet.size(), kIsoJolietNameMax);
    }
}

// A folder of count names drawn from the pool (one in directoryOdds a
// directory), built into a write tree, whose names must be unique and, when
// the plain model of the passes ends within maxPasses, what the model gives.
// Answers whether it was compared with the model.
bool AgreesWithTheModel(const std::vector<std::string>& pool, int count, int directoryOdds,
                        int maxPasses, int round) {
    IsoDirectory root;
    std::vector<bool> directories;
    std::vector<std::string> names9660;
    std::vector<std::u16string> namesJoliet;
    for (int i = 0; i < count; ++i) {
        const std::string& name = pool[rand() % pool.size()];
        directories.push_back(rand() % directoryOdds == 0);
        if (directories.back())
            AddDirectory(&root, name);
        else
            AddFile(&root, name);
        names9660.push_back(IsoShortName9660(name));
        namesJoliet.push_back(IsoShortNameJoliet(IsoJolietFromUtf8(name), false));
    }
    const bool ended = ModelPasses(&names9660, &namesJoliet, directories, maxPasses);
    IsoWriteDirectory tree;
    EXPECT_EQ(1, IsoBuildWriteTree(&root, &tree, 7)) << round;
    ExpectUniqueNames(tree);
    if (!ended)
        return false;
    const std::vector<IsoWriteNode*> children = Children(&tree);
    for (size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(names9660[i], children[i]->name9660) << round << " " << i;
        EXPECT_EQ(Utf8FromUtf16(namesJoliet[i]), Utf8FromUtf16(children[i]->nameJoliet))
            << round << " " << i;
    }
    return true;
}

} // namespace

TEST(IsoWriteTree, BuildCopiesEveryKindWithItsNames) {
    IsoDirectory root;
    IsoDuplicateRecord record;
    IsoFile* report = AddFile(&root, "Report.final.pdf");
    report->size = 5000;
    report->sourcePath = "C:\\calls\\Report.final.pdf";
    report->duplicate = &record;
    IsoDirectory* sub = AddDirectory(&root, "Calls 2019");
    IsoFile* inner = AddFile(sub, "caf\xc3\xa9.zel");
    inner->mode = kIsoModeReadOnlyFile;
    IsoLink* link = Add<IsoLink>(&root, "latest", kIsoModeSymlink | 0777);
    link->target = "Calls 2019/caf\xc3\xa9.zel";
    IsoFile* preset = AddFile(&root, "boot.img");
    preset->name9660 = "BOOT.IMG;1X";

    IsoWriteDirectory tree;
    ASSERT_EQ(1, IsoBuildWriteTree(&root, &tree, 7));
    const std::vector<IsoWriteNode*> top = Children(&tree);
    ASSERT_EQ(4u, top.size());

    auto* file = dynamic_cast<IsoWriteFile*>(top[0]);
    ASSERT_NE(nullptr, file);
    EXPECT_EQ("REPORT.F.PDF", file->name9660);
    EXPECT_EQ(u"Report.final.pdf", file->nameJoliet);
    EXPECT_EQ("Report.final.pdf", file->nameRockRidge);
    EXPECT_EQ(kIsoModeDefaultFile, file->mode);
    EXPECT_EQ(5000u, file->size);
    EXPECT_EQ(report->sourcePath, file->sourcePath);
    EXPECT_EQ(&record, file->duplicate);
    EXPECT_EQ(report, file->volumeNode);

    auto* directory = dynamic_cast<IsoWriteDirectory*>(top[1]);
    ASSERT_NE(nullptr, directory);
    EXPECT_EQ("CALLS_20", directory->name9660);
    EXPECT_EQ(u"Calls 2019", directory->nameJoliet);
    const std::vector<IsoWriteNode*> below = Children(directory);
    ASSERT_EQ(1u, below.size());
    EXPECT_EQ("CAF_.ZEL", below[0]->name9660);
    EXPECT_EQ(u"caf\u00e9.zel", below[0]->nameJoliet);
    EXPECT_EQ("caf\xc3\xa9.zel", below[0]->nameRockRidge);
    EXPECT_EQ(kIsoModeReadOnlyFile, below[0]->mode);

    auto* madeLink = dynamic_cast<IsoWriteLink*>(top[2]);
    ASSERT_NE(nullptr, madeLink);
    EXPECT_EQ(link->target, madeLink->target);
    EXPECT_EQ("LATEST", madeLink->name9660);
    EXPECT_TRUE(madeLink->IsSymlink());

    EXPECT_EQ("BOOT.IMG;1X", top[3]->name9660); // a preset 9660 name is taken as it is
    EXPECT_EQ(u"boot.img", top[3]->nameJoliet);
}

TEST(IsoWriteTree, OtherTypesAreRefusedAndNothingIsLeft) {
    for (bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "in a subdirectory" : "at the root");
        IsoDirectory root;
        AddFile(&root, "first.zel");
        IsoDirectory* holder = nested ? AddDirectory(&root, "sub") : &root;
        AddFile(holder, "before.zel");
        Add<IsoNode>(holder, "device", 0x2000 | 0644);
        IsoWriteDirectory tree;
        EXPECT_EQ(kIsoErrSpecialFile, IsoBuildWriteTree(&root, &tree, 7));
        EXPECT_EQ(nullptr, tree.firstChild);
    }
}

// The cases of the passes: in a group, the last member keeps the name and the
// others take the hash chain, the one nearest the end the first link.
TEST(IsoWriteTree, CollisionsFollowTheHashChain) {
    testing::internal::CaptureStdout();
    IsoDirectory root;
    AddFile(&root, "readme");
    AddFile(&root, "README");
    IsoDirectory* three = AddDirectory(&root, "three");
    AddFile(three, "Readme");
    AddFile(three, "readMe");
    AddFile(three, "README");
    IsoDirectory* kinds = AddDirectory(&root, "kinds");
    AddDirectory(kinds, "photos.old");
    AddFile(kinds, "Photos.old");
    AddFile(kinds, "PHOTOS.OLD");
    AddDirectory(kinds, "notes");
    AddDirectory(kinds, "Notes");
    IsoWriteDirectory tree;
    ASSERT_EQ(1, IsoBuildWriteTree(&root, &tree, 7));
    const std::string output = testing::internal::GetCapturedStdout();

    std::vector<IsoWriteNode*> top = Children(&tree);
    EXPECT_EQ("REA~OGCF", top[0]->name9660);
    EXPECT_EQ("README", top[1]->name9660);
    EXPECT_EQ(u"readme", top[0]->nameJoliet); // Joliet keeps the case apart
    EXPECT_EQ(u"README", top[1]->nameJoliet);
    EXPECT_NE(std::string::npos, output.find("remangled 'README' -> 'REA~OGCF'\n"));

    std::vector<IsoWriteNode*> group = Children(static_cast<IsoWriteDirectory*>(top[2]));
    EXPECT_EQ("REA~H5MI", group[0]->name9660); // the hash of 'REA~OGCF'
    EXPECT_EQ("REA~OGCF", group[1]->name9660);
    EXPECT_EQ("README", group[2]->name9660);

    // A directory's hashed name has no extension; a file's keeps its own.
    group = Children(static_cast<IsoWriteDirectory*>(top[3]));
    const std::string dirHashed = IsoHashedName9660("PHOTOS.OLD", true);
    EXPECT_EQ(dirHashed, group[0]->name9660);
    EXPECT_TRUE(IsHashed9660(dirHashed, ""));
    EXPECT_EQ(IsoHashedName9660("PHOTOS.OLD", false), group[1]->name9660);
    EXPECT_EQ("PHOTOS.OLD", group[2]->name9660);
    EXPECT_EQ(IsoHashedName9660("NOTES", true), group[3]->name9660);
    EXPECT_EQ("NOTES", group[4]->name9660);
    ExpectUniqueNames(tree);
}

// Groups of every size and kind, whose chains stay apart, get what the plain
// model of the passes gives, in 9660 and in Joliet.
TEST(IsoWriteTree, CollisionsAgreeWithTheModelOfThePasses) {
    const std::string longBase(60, 'L');
    const std::vector<std::string> pool = {
        "readme",
        "README",
        "ReadMe.txt",
        "readme.TXT",
        "a.txt",
        "photos.old",
        "data.2009",
        "data.2008",
        "x",
        "X",
        longBase + "1a",
        longBase + "1b",
        longBase + "2.zel",
        longBase + "3.zel",
        "same.zel",
    };
    srand(17);
    testing::internal::CaptureStdout();
    for (int round = 0; round < 6; ++round)
        EXPECT_TRUE(AgreesWithTheModel(pool, 120, 4, 100000, round));
    testing::internal::GetCapturedStdout();
}

// Names that other children's renamings run into: each pass renames a child
// whose name is held by another at that moment, renamings earlier in the same
// pass counted, so a child holding a hashed form moves on when one earlier in
// the list takes it, and keeps it when that one comes later.
TEST(IsoWriteTree, NamesThatRenamingsRunIntoFollowThePasses) {
    const std::string readmeLink = IsoHashedName9660("README", false); // REA~OGCF
    const std::string secondLink = IsoHashedName9660(readmeLink, false);
    struct SCase {
        std::vector<std::string> names; // in list order
        std::vector<std::string> expected9660;
    } const cases[] = {
        // 'REA~OGCF' after the group: the first 'README' moves onto it in pass 1,
        // and it moves on in the same pass.
        {{"readme", "README", "rea~ogcf"}, {readmeLink, "README", secondLink}},
        // 'REA~OGCF' first: it is visited before the 'README' that takes its
        // name, keeps it in pass 1 and moves on in pass 2.
        {{"rea~ogcf", "README", "readme"}, {secondLink, readmeLink, "README"}},
        {{"README", "rea~ogcf", "readme"}, {readmeLink, secondLink, "README"}},
    };
    testing::internal::CaptureStdout();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.names[0] + " " + c.names[1] + " " + c.names[2]);
        IsoDirectory root;
        for (const std::string& name : c.names)
            AddFile(&root, name);
        IsoWriteDirectory tree;
        ASSERT_EQ(1, IsoBuildWriteTree(&root, &tree, 7));
        const std::vector<IsoWriteNode*> children = Children(&tree);
        for (size_t i = 0; i < children.size(); ++i)
            EXPECT_EQ(c.expected9660[i], children[i]->name9660) << i;
    }

    // The same in Joliet, and long names that share their first 64 units by the
    // hundred: the hash chain of their common form.
    IsoDirectory root;
    AddFile(&root, "notes.zel");
    AddFile(&root, "notes.zel");
    AddFile(&root, "notes~FTL3.zel"); // the first link of the Joliet chain of 'notes.zel'
    const std::string longName(64, 'n');
    for (int i = 0; i < 600; ++i)
        AddFile(&root, longName + "-" + std::to_string(i));
    IsoWriteDirectory tree;
    ASSERT_EQ(1, IsoBuildWriteTree(&root, &tree, 7));
    testing::internal::GetCapturedStdout();
    const std::vector<IsoWriteNode*> children = Children(&tree);
    EXPECT_EQ(u"notes~FTL3.zel", children[0]->nameJoliet);
    EXPECT_EQ(u"notes.zel", children[1]->nameJoliet);
    EXPECT_EQ(IsoShortNameJoliet(u"notes~FTL3.zel", true), children[2]->nameJoliet);
    EXPECT_EQ(std::u16string(64, u'n'), children.back()->nameJoliet);
    for (size_t i = 3; i + 1 < children.size(); ++i)
        EXPECT_EQ(std::u16string(53, u'n') + u"~", children[i]->nameJoliet.substr(0, 54));
    ExpectUniqueNames(tree);
}

// Random folders whose names run into each other's hash chains, files and
// directories mixed, get what the plain model of the passes gives wherever the
// model comes to an end.
TEST(IsoWriteTree, InterferingChainsAgreeWithTheModelOfThePasses) {
    std::vector<std::string> pool = {"readme", "README", "notes.zel", "Notes.ZEL", "x.old"};
    for (const std::string plain : {"README", "NOTES.ZEL", "X.OLD"}) {
        std::string link = plain;
        for (int i = 0; i < 3; ++i) {
            link = IsoHashedName9660(link, false);
            pool.push_back(link);
            pool.push_back(IsoHashedName9660(link, true));
        }
    }
    srand(29);
    testing::internal::CaptureStdout();
    int compared = 0;
    for (int round = 0; round < 40; ++round)
        compared += AgreesWithTheModel(pool, 4 + rand() % 40, 3, 3000, round) ? 1 : 0;
    testing::internal::GetCapturedStdout();
    EXPECT_GE(compared, 30);
}

// Recordings named by user and date share one 8.3 name by the thousand; their
// hash chain runs into itself long before the group ends, so the passes would
// never end: the links before the chain's loop are what the passes give, and
// the members left sharing a name take other codes of the same form.
TEST(IsoWriteTree, ThousandsOfRecordingsWithOneShortName) {
    const int count = 3000;
    IsoDirectory root;
    for (int i = 0; i < count; ++i)
        AddFile(&root, IsoTrees::RecordingName(1, i));
    IsoDirectory* folders = AddDirectory(&root, "folders");
    for (int i = 0; i < 1000; ++i)
        AddDirectory(folders, "agent01_folder_" + std::to_string(i) + ".day");
    testing::internal::CaptureStdout();
    IsoWriteDirectory tree;
    ASSERT_EQ(1, IsoBuildWriteTree(&root, &tree, 7));

    const std::vector<IsoWriteNode*> files = Children(&tree);
    ASSERT_EQ(size_t(count) + 1, files.size());
    ExpectUniqueNames(tree);
    // The chain's links up to the first one it comes back to.
    std::vector<std::string> chain = {"AGENT01_.ZEL"};
    size_t loop = 0;
    for (;;) {
        const std::string link = IsoHashedName9660(chain.back(), false);
        const auto again = std::find(chain.begin(), chain.end(), link);
        if (again != chain.end()) {
            loop = size_t(again - chain.begin());
            break;
        }
        chain.push_back(link);
    }
    testing::internal::GetCapturedStdout();
    ASSERT_LT(chain.size(), size_t(count)) << "the chain was expected to meet itself";
    for (size_t length = 0; length < loop; ++length)
        EXPECT_EQ(chain[length], files[count - 1 - length]->name9660) << length;
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(IsoTrees::RecordingName(1, i), files[i]->nameRockRidge);
        EXPECT_EQ(IsoJolietFromUtf8(IsoTrees::RecordingName(1, i)), files[i]->nameJoliet);
        if (i < count - 1) {
            EXPECT_TRUE(IsHashed9660(files[i]->name9660, "ZEL")) << files[i]->name9660;
            EXPECT_EQ("AGE~", files[i]->name9660.substr(0, 4));
        }
    }

    const auto* folderTree = static_cast<const IsoWriteDirectory*>(files[count]);
    ExpectUniqueNames(*folderTree);
    const std::vector<IsoWriteNode*> dirs = Children(folderTree);
    for (size_t i = 0; i + 1 < dirs.size(); ++i)
        EXPECT_TRUE(IsHashed9660(dirs[i]->name9660, "")) << dirs[i]->name9660;
    EXPECT_EQ("AGENT01_.DAY", dirs.back()->name9660);
}

TEST(IsoWriteTree, AccentedNamesStayApartInJoliet) {
    IsoDirectory root;
    AddFile(&root, "caf\xc3\xa9.zel");
    AddFile(&root, "caf\xc3\xa8.zel");
    testing::internal::CaptureStdout();
    IsoWriteDirectory tree;
    ASSERT_EQ(1, IsoBuildWriteTree(&root, &tree, 7));
    testing::internal::GetCapturedStdout();
    const std::vector<IsoWriteNode*> children = Children(&tree);
    EXPECT_EQ(u"caf\u00e9.zel", children[0]->nameJoliet);
    EXPECT_EQ(u"caf\u00e8.zel", children[1]->nameJoliet);
    EXPECT_EQ("caf\xc3\xa9.zel", children[0]->nameRockRidge);
    EXPECT_EQ("caf\xc3\xa8.zel", children[1]->nameRockRidge);
    EXPECT_EQ(IsoHashedName9660("CAF_.ZEL", false), children[0]->name9660);
    EXPECT_EQ("CAF_.ZEL", children[1]->name9660);
}

TEST(IsoWriteTree, SortAndNumber) {
    IsoDirectory root;
    const char* names[] = {"b", "Zeta", "alpha", "ab", "a", "_x", "-x", "9"};
    for (const char* name : names)
        AddFile(&root, name);
    AddFile(&root, "\xc3\xa9t\xc3\xa9");
    AddFile(&root, "\xe2\x82\xac");
    IsoFile* high = AddFile(&root, "high");
    high->name9660 = "\xe9HIGH"; // a preset name beyond ASCII sorts first (signed)
    IsoDirectory* sub = AddDirectory(&root, "sub");
    AddFile(sub, "z");
    AddFile(sub, "y");
    IsoWriteDirectory tree;
    ASSERT_EQ(1, IsoBuildWriteTree(&root, &tree, 7));

    IsoSortTree(&tree, kIsoName9660);
    std::string order;
    for (const IsoWriteNode* child : Children(&tree))
        order += child->name9660 + " ";
    EXPECT_EQ("\xe9HIGH -X 9 A AB ALPHA B SUB ZETA _ _T_ _X ", order);
    const auto* sorted = static_cast<IsoWriteDirectory*>(Children(&tree)[7]);
    EXPECT_EQ("Y", Children(sorted)[0]->name9660);

    IsoSortTree(&tree, kIsoNameJoliet);
    order.clear();
    for (const IsoWriteNode* child : Children(&tree))
        order += child->nameRockRidge + " ";
    EXPECT_EQ("-x 9 Zeta _x a ab alpha b high sub \xc3\xa9t\xc3\xa9 \xe2\x82\xac ", order);

    // Serial numbers in pre-order of the current order, the root first.
    IsoNumberWriteTree(&tree);
    EXPECT_EQ(1u, tree.serial);
    std::vector<uint32_t> serials;
    for (const IsoWriteNode* child : Children(&tree)) {
        serials.push_back(child->serial);
        if (child->IsDirectory())
            for (const IsoWriteNode* inner : Children(static_cast<const IsoWriteDirectory*>(child)))
                serials.push_back(inner->serial);
    }
    for (size_t i = 0; i < serials.size(); ++i)
        EXPECT_EQ(i + 2, serials[i]);

    IsoFreeWriteTree(&tree);
    EXPECT_EQ(nullptr, tree.firstChild);
}
