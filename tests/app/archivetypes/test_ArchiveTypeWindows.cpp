// test_ArchiveTypeWindows.cpp: the archive types' windows' table. Every type
// of the engine's table has one row, whose command, radio, icon and save kind
// are its own; the frame's and the page's routed ranges hold the rows' ids and
// no other; and today's rows keep the numbers the menus, the settings page and
// the stored schedule already hold.
#include "native/gtest.h"

#include "tests/support/AnsweringApp.h"

#include "ArchiveTypeWindows.h"
#include "CommandRanges.h"

#include <set>

CAnsweringApp theApp;

namespace {

TEST(ArchiveTypeWindowsTest, EveryEngineTypeHasOneRowOfItsOwnIdsAndIcon) {
    std::set<UINT> commands, icons;
    std::set<int> radios, saveKinds;
    for (const SArchiveTypeInfo& info : kArchiveTypeTable) {
        SCOPED_TRACE(info.name);
        int rows = 0;
        for (const SArchiveTypeWindows& row : kArchiveTypeWindows)
            rows += row.type == info.type ? 1 : 0;
        EXPECT_EQ(1, rows);
        const SArchiveTypeWindows* row = FindArchiveTypeWindows(info.type);
        ASSERT_NE(nullptr, row);
        EXPECT_EQ(info.type, row->type);
        EXPECT_TRUE(commands.insert(row->command).second) << row->command;
        EXPECT_TRUE(radios.insert(row->radio).second) << row->radio;
        EXPECT_TRUE(icons.insert(row->icon).second) << row->icon;
        EXPECT_TRUE(saveKinds.insert(row->saveKind).second) << row->saveKind;
        EXPECT_LT(row->saveKind, SAVE_KIND_COUNT);
    }
    // No row of a type that the engine cannot write.
    EXPECT_EQ(std::size(kArchiveTypeTable), kArchiveTypeWindowsCount);
    EXPECT_EQ(nullptr, FindArchiveTypeWindows(kArchiveNone));
    EXPECT_EQ(-1, ArchiveTypeRow(static_cast<ArchiveType>(9)));
}

// The frame routes every command from the lowest row's to the highest's to the
// wizard, and the page every radio between its ends to a method: each id in
// those ranges is a row's and routes to the type that row names.
TEST(ArchiveTypeWindowsTest, EachRoutedIdReachesTheTypeOfItsRow) {
    EXPECT_EQ(kArchiveTypeWindowsCount, kLastArchiveCommand - kFirstArchiveCommand + 1);
    for (UINT command = kFirstArchiveCommand; command <= kLastArchiveCommand; ++command) {
        const SArchiveTypeWindows* row = FindArchiveCommand(command);
        ASSERT_NE(nullptr, row) << command;
        EXPECT_EQ(command, row->command);
        EXPECT_EQ(row, FindArchiveTypeWindows(row->type));
    }
    EXPECT_TRUE(CommandRanges::SpanInOneRange(kFirstArchiveCommand, kLastArchiveCommand,
                                              CommandRanges::kFrame));
    EXPECT_EQ(static_cast<int>(kArchiveTypeWindowsCount),
              kLastArchiveRadio - kFirstArchiveRadio + 1);
    for (int radio = kFirstArchiveRadio; radio <= kLastArchiveRadio; ++radio) {
        const SArchiveTypeWindows* row = FindArchiveRadio(radio);
        ASSERT_NE(nullptr, row) << radio;
        EXPECT_EQ(radio, row->radio);
        EXPECT_EQ(row, FindArchiveTypeWindows(row->type));
    }
    EXPECT_EQ(nullptr, FindArchiveCommand(kLastArchiveCommand + 1));
    EXPECT_EQ(nullptr, FindArchiveRadio(kFirstArchiveRadio - 1));
}

// The codes the archive log and the schedule store, the menus' commands and
// the page's radios stay what they were.
TEST(ArchiveTypeWindowsTest, TodaysTypesKeepTheirStoredCodesAndIds) {
    struct Case {
        int code;
        UINT command;
        int radio;
        UINT icon;
        ESaveKind saveKind;
    } const cases[] = {
        {1, 32866, 1234, IDI_CELL_ARCHIVED_FOLDER, SAVE_KIND_DISK},
        {2, 32865, 1235, IDI_CELL_ARCHIVED_ZIP, SAVE_KIND_ZIP},
        {3, 32867, 1233, IDI_CELL_ARCHIVED_ISO, SAVE_KIND_ISO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const SArchiveTypeWindows* row = FindArchiveTypeWindows(static_cast<ArchiveType>(c.code));
        ASSERT_NE(nullptr, row);
        EXPECT_EQ(c.command, row->command);
        EXPECT_EQ(c.radio, row->radio);
        EXPECT_EQ(c.icon, row->icon);
        EXPECT_EQ(c.saveKind, row->saveKind);
    }
}

} // namespace
