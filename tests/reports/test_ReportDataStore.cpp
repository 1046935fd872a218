// test_ReportDataStore.cpp: a report's content: texts, series and tables
// written by a builder and read back by the components.
#include "native/gtest.h"

#include "reports/ReportDataStore.h"

#include <vector>

namespace {

// Reads a table the way the table component does and returns its rows.
std::vector<std::vector<std::string>> ReadTable(CReportDataStore& store, int tableId,
                                                const std::vector<int>& columns) {
    std::vector<std::vector<std::string>> rows;
    CReportDataStore::Position cursor = store.MoveFirst(tableId);
    while (!store.IsEOF(tableId, cursor)) {
        std::vector<std::string> row;
        for (int column : columns) {
            std::string text;
            store.GetCell(tableId, column, text);
            row.push_back(text);
        }
        rows.push_back(row);
        cursor = store.MoveNext(tableId);
    }
    return rows;
}

TEST(ReportDataStoreTest, TextsAndSeriesKeepTheFirstEntryUnderAKey) {
    CReportDataStore store;
    EXPECT_EQ(1, store.SetText(3001, "ZEL Moxel Calls Report"));
    EXPECT_EQ(0, store.SetText(3001, "a second title"));
    EXPECT_EQ(1, store.SetText(-5, ""));

    struct {
        int id;
        int result;
        std::string text;
    } const reads[] = {
        {3001, 1, "ZEL Moxel Calls Report"},
        {-5, 1, ""},
        {3002, 0, "before"},
    };
    for (const auto& read : reads) {
        std::string text = "before";
        EXPECT_EQ(read.result, store.GetText(read.id, text)) << read.id;
        EXPECT_EQ(read.text, text) << read.id;
    }

    const CSeries hours = {{4.0, "09:00"}, {1.5, "08:00"}, {7.0, "10:00"}};
    store.SetSeries(2001, hours);
    store.SetSeries(2001, CSeries{{1.0, "other"}});
    CSeries read = {{9.0, "old"}};
    store.GetSeries(2001, read);
    ASSERT_EQ(3u, read.size()) << "the first series stays and replaces the caller's";
    for (size_t i = 0; i < hours.size(); ++i) {
        EXPECT_EQ(hours[i].label, read[i].label) << "the caller's order is kept";
        EXPECT_EQ(hours[i].value, read[i].value);
    }
    CSeries missing = {{9.0, "old"}};
    store.GetSeries(2002, missing);
    ASSERT_EQ(1u, missing.size());
    EXPECT_EQ("old", missing[0].label);
}

TEST(ReportDataStoreTest, ATableIsWrittenThroughItsCurrentValuesAndReadBackInOrder) {
    CReportDataStore store;
    ASSERT_EQ(1, store.AddTable(100));
    EXPECT_EQ(0, store.AddTable(100));
    // Added out of order: rows hold their cells in ascending column id.
    EXPECT_EQ(1, store.AddColumn(100, 1006));
    EXPECT_EQ(1, store.AddColumn(100, 1004));
    EXPECT_EQ(1, store.AddColumn(100, 1005));
    EXPECT_EQ(0, store.AddColumn(100, 1005));
    EXPECT_EQ(0, store.AddColumn(101, 1004)) << "no such table";

    store.SetCell(100, 1004, "bob");
    store.SetCell(100, 1005, "00:03:10");
    store.SetCell(100, 1006, "C:\\calls\\a.zel");
    store.SetCell(100, 1007, "no such column");
    store.AddRow(100);
    // A value not set again carries over into the next row.
    store.SetCell(100, 1004, "ann");
    store.AddRow(100);
    store.AddRow(100);
    store.AddRow(999);

    const std::vector<std::vector<std::string>> expected = {
        {"bob", "00:03:10", "C:\\calls\\a.zel"},
        {"ann", "00:03:10", "C:\\calls\\a.zel"},
        {"ann", "00:03:10", "C:\\calls\\a.zel"},
    };
    EXPECT_EQ(expected, ReadTable(store, 100, {1004, 1005, 1006}));
    // Reading twice gives the same rows; the final MoveFirst leaves the first
    // row in the current values.
    EXPECT_EQ(expected, ReadTable(store, 100, {1004, 1005, 1006}));
    CReportDataStore::Position cursor = store.MoveFirst(100);
    EXPECT_FALSE(store.IsEOF(100, cursor));
    std::string name;
    store.GetCell(100, 1004, name);
    EXPECT_EQ("bob", name);

    // Moving on at the end stays at the end.
    for (int i = 0; i < 5; ++i)
        cursor = store.MoveNext(100);
    EXPECT_TRUE(store.IsEOF(100, cursor));
    store.GetCell(100, 1004, name);
    EXPECT_EQ("ann", name) << "the end loads nothing";
}

TEST(ReportDataStoreTest, MissingTablesColumnsAndMismatchedRowsYieldEmptyOrUnchangedResults) {
    CReportDataStore store;
    EXPECT_EQ(nullptr, store.MoveFirst(7));
    EXPECT_EQ(nullptr, store.MoveNext(7));
    EXPECT_TRUE(store.IsEOF(7, nullptr));

    std::string text = "caller's text";
    store.GetCell(7, 1004, text);
    EXPECT_EQ("", text) << "missing table";

    ASSERT_EQ(1, store.AddTable(7));
    EXPECT_TRUE(store.IsEOF(7, nullptr)) << "no cursor given";
    store.AddRow(7);
    EXPECT_TRUE(store.IsEOF(7, store.MoveFirst(7))) << "a table without columns takes no row";

    ASSERT_EQ(1, store.AddColumn(7, 1));
    text = "caller's text";
    store.GetCell(7, 2, text);
    EXPECT_EQ("", text) << "missing column";
    store.GetCell(7, 1, text);
    EXPECT_EQ("", text) << "a new column's value is empty";

    // Columns but no rows: at the end at once, values as last set.
    store.SetCell(7, 1, "set last");
    EXPECT_TRUE(store.IsEOF(7, store.MoveFirst(7)));
    store.GetCell(7, 1, text);
    EXPECT_EQ("set last", text);

    // Rows of one cell, then a second column: those rows no longer match and
    // are not loaded, although the cursor still visits them.
    store.SetCell(7, 1, "one");
    store.AddRow(7);
    ASSERT_EQ(1, store.AddColumn(7, 2));
    store.SetCell(7, 1, "current");
    store.SetCell(7, 2, "values");
    CReportDataStore::Position cursor = store.MoveFirst(7);
    EXPECT_FALSE(store.IsEOF(7, cursor));
    store.GetCell(7, 1, text);
    EXPECT_EQ("current", text);
    store.AddRow(7);
    cursor = store.MoveNext(7);
    ASSERT_FALSE(store.IsEOF(7, cursor));
    store.SetCell(7, 1, "changed");
    store.MoveFirst(7);
    cursor = store.MoveNext(7);
    store.GetCell(7, 1, text);
    EXPECT_EQ("current", text) << "the matching second row is loaded";
    EXPECT_TRUE(store.IsEOF(7, store.MoveNext(7)));
}

} // namespace
