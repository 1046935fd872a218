// Tests of a call list as the archive wizard reads it: the view's recording
// list and the rows selected in it, lowest first whatever the order of the
// clicks; without a view, no list and nothing selected.
#include "native/gtest.h"

#include "ListViewArchiveCalls.h"
#include "tests/app/ListViewTestBed.h"

#include <string>
#include <vector>

namespace {

CAnsweringApp theApp;

class ListViewArchiveCallsTest : public CListViewTest {
protected:
    ListViewArchiveCallsTest() : CListViewTest(theApp, "ListViewArchiveCalls") {}
};

} // namespace

TEST_F(ListViewArchiveCallsTest, TheListAndItsSelectedRowsLowestFirst) {
    std::vector<std::string> paths;
    for (int i = 0; i < 5; ++i) {
        SViewRecording rec;
        rec.name = "call" + std::to_string(i) + ".zel";
        rec.startTime = 1000000000 + i * 600;
        paths.push_back(m_bed.Write(rec));
    }
    CZelDorvaneView* pView = m_bed.OpenList(paths);
    ASSERT_NE(nullptr, pView);
    const CListViewArchiveCalls calls(pView);
    EXPECT_EQ(pView->GetDocument(), calls.GetDocument());
    const struct {
        std::vector<int> clicked;
        std::vector<int> rows;
    } cases[] = {
        {{}, {}},
        {{3}, {3}},
        {{4, 0, 2}, {0, 2, 4}},
        {{0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        CListViewTestBed::Select(pView, c.clicked);
        EXPECT_EQ(c.rows, calls.GetSelectedRows()) << c.clicked.size() << " clicked";
    }
}

TEST(ListViewArchiveCalls, NoViewIsNoListAndNoSelection) {
    const CListViewArchiveCalls calls(nullptr);
    EXPECT_EQ(nullptr, calls.GetDocument());
    EXPECT_TRUE(calls.GetSelectedRows().empty());
}
