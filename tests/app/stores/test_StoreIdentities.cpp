// Tests of the names that the records of the five stores that every user's
// copy of the program shares keep for good, with up to four copies of the
// program, each a child process of the test over one configuration folder.
// Copy B adds N and files a call's score under it (the score forms); then the
// file goes back to an earlier point of its history (a backup put back, with
// or without its NextID; N deleted by another copy and the NextID taken out by
// hand; the previous version's save, which drops the names, after either),
// and copy C starts on it and adds a record, which took N's ID again. B then
// changes N: its change never reaches C's record, N is kept unless a copy
// deleted it knowingly, and the call scored on N shows under N, or under no
// form once N is gone, never under C's.
#include "native/gtest.h"

#include "StoreCopies.h"
#include "tests/support/AnsweringApp.h"

#include <windows.h>

#include <string>
#include <vector>

// Answers any message box a store would show; a copy shows none here.
CAnsweringApp theApp;

TEST_F(StoreCopy, DISABLED_FollowsItsScript) {
    FollowScript();
}

namespace {

class StoreIdentitiesTest : public CStoreCopiesTest {
protected:
    StoreIdentitiesTest() : CStoreCopiesTest("ZMStoreIdentities") { theApp.m_prompts.clear(); }
};

// The file as this version writes it, its root naming a lineage.
std::string WithLineage(std::string text) {
    const size_t root = text.find('<', text.find("?>"));
    return text.insert(text.find('>', root), " Lineage=\"L0\"");
}

// Each store's file holds G (5) and X (6), NextID 7, as this version writes
// it.
bool WriteGAndX(const std::vector<std::unique_ptr<IStore>>& stores) {
    for (const auto& store : stores) {
        if (!WriteWholeFile(CStoreTestFolders::File(store->Name()),
                            WithLineage(store->File({{5, "G"}, {6, "X"}}))))
            return false;
    }
    return true;
}

// Each store's file holds G (5) and X (6), NextID 7, and B adds N, which
// takes 7. C's record took 7 again, and B's change to N reached it: renamed,
// deleted, given a child or taken for N, while N itself was in no file, and a
// new form took N's ID, so that the call scored on N showed under it.
TEST_F(StoreIdentitiesTest, ACopysRecordNeverTakesTheNameOfAnothersWhateverTheFileWentThrough) {
    struct Change {
        const char* steps; // B's
        bool groupsOnly;   // a change of the stores with groups only
        // N's lines of the outline after it, "<root" for "below the root" and
        // "<ADOPTER" for "where a record goes whose group was removed": when
        // N was kept, and when another copy had deleted it.
        std::vector<std::string> kept, deleted;
        const char* scoredOn; // the form of the call scored on N, when kept
    };
    const Change changes[] = {
        {"rename:N:N2;save", false, {"N2<root"}, {}, "N2"},
        {"remove:N;save", false, {}, {}, "none"},
        {"add:K:N;save", true, {"K<N", "N<root"}, {"K<ADOPTER"}, "N"},
        {"save", true, {"N<root"}, {}, "N"},
    };
    const std::vector<Turn> madeN = {{"A", "backup"}, {"B", "load;add:N:root;save;score:N"}};
    const Turn addsY = {"C", "load;add:Y:root;save"};
    struct History {
        const char* name;
        std::vector<Turn> turns; // after madeN when it begins with none
        const char* added;       // C's record
        bool deleted;            // another copy deleted N knowingly
        // The previous version wrote the file last. A copy that has nothing
        // of its own to save in a store takes such a file as it stands: that
        // version drops all that would tell that records of this copy's were
        // lost.
        bool previous;
    };
    const History histories[] = {
        {"the earlier file put back", {{"A", "restore"}, addsY}, "Y", false, false},
        {"the earlier file put back without its NextID",
         {{"A", "restore;nonextid"}, addsY},
         "Y",
         false,
         false},
        {"N deleted by another copy, then the NextID taken out by hand",
         {{"B", "load;add:N:root;save;score:N"},
          {"D", "load;remove:N;save"},
          {"A", "nonextid"},
          addsY},
         "Y",
         true,
         false},
        {"the previous version's save after the earlier file is put back",
         {{"A", "restore;previous"}, addsY},
         "Y",
         false,
         true},
        {"the previous version's save after C's",
         {{"A", "restore"}, addsY, {"A", "previous"}},
         "Y",
         false,
         true},
        {"C's record with the very text of N",
         {{"A", "restore"}, {"C", "load;add:N:root;save"}},
         "N",
         false,
         false},
    };
    for (const History& history : histories) {
        for (const Change& change : changes) {
            if (history.previous && std::string(change.steps) == "save")
                continue; // no store changed
            SCOPED_TRACE(std::string(history.name) + ", then B's " + change.steps);
            std::vector<std::unique_ptr<IStore>> stores = AllStores();
            ASSERT_TRUE(WriteGAndX(stores));
            DeleteFileA((CForms::ScoreFolder() + "N_score.xml").c_str());
            std::vector<Turn> turns;
            if (history.turns.front().copy != std::string("B"))
                turns = madeN;
            turns.insert(turns.end(), history.turns.begin(), history.turns.end());
            turns.push_back({"B", change.steps});
            RunTurns(turns);
            for (auto& store : stores) {
                if (history.previous && change.groupsOnly && !store->HasGroups())
                    continue; // unchanged
                SCOPED_TRACE(store->Name());
                store->Load();
                const std::string top = store->HasGroups() ? "<root" : "<-";
                std::vector<std::string> expected = {"G" + top, "X" + top, history.added + top};
                if (store->HasGroups())
                    expected.push_back("root<-");
                for (std::string line : history.deleted ? change.deleted : change.kept) {
                    if (line.compare(0, 2, "K<") == 0 && !store->HasGroups())
                        continue;
                    if (line.size() > 5 && line.compare(line.size() - 5, 5, "<root") == 0)
                        line = line.substr(0, line.size() - 5) + top;
                    expected.push_back(line);
                }
                ExpectOutline(*store, expected);
                if (std::string(store->Name()) == "scoreforms.xml") {
                    EXPECT_EQ(history.deleted ? "none" : change.scoredOn, store->ScoredOn("N"));
                }
            }
        }
    }
    EXPECT_TRUE(theApp.m_prompts.empty());
}

// D adds R; B reads it; the earlier file is put back, and B's next save
// writes R back; E deletes R. D, which still holds R, then renames it or adds
// below it: R stays deleted, as E deleted it knowingly. B wrote R back without
// what told that the file knew D's records, so R came back.
TEST_F(StoreIdentitiesTest, ARecordThatTheFileLostAndGotBackStaysDeletedOnceDeleted) {
    const struct {
        const char* steps; // D's
        std::vector<std::string> trees, forms;
    } changes[] = {
        {"rename:R:R2;save", {"G2<root", "X<root", "root<-"}, {"G2<-", "X<-"}},
        {"add:K:R;save", {"G2<root", "K<ADOPTER", "X<root", "root<-"}, {"G2<-", "X<-"}},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.steps);
        std::vector<std::unique_ptr<IStore>> stores = AllStores();
        ASSERT_TRUE(WriteGAndX(stores));
        RunTurns({{"A", "backup"},
                  {"D", "load;add:R:root;save"},
                  {"B", "load"},
                  {"A", "restore"},
                  {"B", "rename:G:G2;save"},
                  {"E", "load;remove:R;save"},
                  {"D", change.steps}});
        for (auto& store : stores) {
            SCOPED_TRACE(store->Name());
            store->Load();
            ExpectOutline(*store, store->HasGroups() ? change.trees : change.forms);
        }
    }
    EXPECT_TRUE(theApp.m_prompts.empty());
}

// N (B's) and Y (C's) are named alike by hand, as a record copied in an
// editor repeats its "Born". Each is still a record of its own: a change to
// one never reaches the other, and neither is taken for deleted.
TEST_F(StoreIdentitiesTest, TwoRecordsThatTheFileNamesAlikeStayTwo) {
    const struct {
        Turn change;
        const char* n;
        const char* y;
    } changes[] = {
        {{"D", "load;rename:Y:Y2;save"}, "N", "Y2"},
        {{"B", "rename:N:N2;save"}, "N2", "Y"},
        {{"C", "rename:Y:Y2;save"}, "N", "Y2"},
        {{"C", "rename:N:N2;save"}, "N2", "Y"},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.change.copy + std::string(": ") + change.change.steps);
        std::vector<std::unique_ptr<IStore>> stores = AllStores();
        ASSERT_TRUE(WriteGAndX(stores));
        RunTurns({{"B", "load;add:N:root;save"},
                  {"C", "load;add:Y:root;save"},
                  {"A", "sameborn"},
                  change.change});
        for (auto& store : stores) {
            SCOPED_TRACE(store->Name());
            store->Load();
            const std::string top = store->HasGroups() ? "<root" : "<-";
            std::vector<std::string> expected = {"G" + top, "X" + top, change.n + top,
                                                 change.y + top};
            if (store->HasGroups())
                expected.push_back("root<-");
            ExpectOutline(*store, expected);
        }
    }
    EXPECT_TRUE(theApp.m_prompts.empty());
}

} // namespace
