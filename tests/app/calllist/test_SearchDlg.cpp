// Tests of CSearchDlg, "Search for specific calls": the lists it offers and
// what it opens with, the length of the text, and what OK hands the call
// list (the column, the text upper-cased, the direction).
#include "native/gtest.h"

#include "SearchDlg.h"
#include "resource.h"

#include "tests/app/SmallDialogsTestKit.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/Canvas.h"
#include "tests/support/UiScript.h"

#include <string>
#include <vector>

namespace {

// The test program's one application object, which the dialog and its host window run under.
CAnsweringApp theApp;

using smalldlg::CHostWnd;
using smalldlg::WindowText;
using Items = std::vector<std::string>;

class SearchDlgTest : public ::testing::Test {
protected:
    // Each test starts from a fresh dialog, created modeless on a visible host. If the host or the
    // dialog cannot be made, the test stops before any control is looked up.
    void SetUp() override {
        ASSERT_TRUE(m_host.Make("Search host", CRect(20, 20, 600, 400)));
        ASSERT_TRUE(m_dlg.Create(IDD_SEARCH, &m_host));
        m_dlg.ShowWindow(SW_SHOW);
    }

    HWND Item(int nID) const { return ::GetDlgItem(m_dlg.m_hWnd, nID); }
    // Reads every entry by index through CB_GETLBTEXT into a 64-byte buffer, so the returned list
    // keeps the order the combo holds.
    Items ComboItems(int nID) const {
        Items items;
        const LRESULT nCount = ::SendMessageA(Item(nID), CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < nCount; ++i) {
            char szText[64] = "";
            ::SendMessageA(Item(nID), CB_GETLBTEXT, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(szText));
            items.push_back(szText);
        }
        return items;
    }
    // CB_GETCURSEL gives the selected index, or CB_ERR (-1) when no entry is selected.
    int Selected(int nID) const {
        return static_cast<int>(::SendMessageA(Item(nID), CB_GETCURSEL, 0, 0));
    }

    CHostWnd m_host;
    CSearchDlg m_dlg;
};

TEST_F(SearchDlgTest, OpensWithAllAndBoth) {
    EXPECT_EQ(WindowText(m_dlg.m_hWnd), "Search for specific calls");
    EXPECT_EQ(ComboItems(IDC_SEARCH_IN), (Items{"User ID", "Caller ID", "Comment", "All"}));
    EXPECT_EQ(ComboItems(IDC_SEARCH_DIRECTION), (Items{"Both", "Incoming", "Outgoing"}));
    // The dialog's constants serve as combo indexes: this test compares them with CB_GETCURSEL,
    // and the OK test passes them to CB_SETCURSEL.
    EXPECT_EQ(Selected(IDC_SEARCH_IN), CSearchDlg::kInAll);
    EXPECT_EQ(Selected(IDC_SEARCH_DIRECTION), CSearchDlg::kDirectionBoth);
    EXPECT_EQ(WindowText(Item(IDC_SEARCH_FOR)), "");
    EXPECT_NE(smalldlg::FindChildWithText(m_dlg.m_hWnd,
                                          "Please note that the chevrons '<' and '>' are not "
                                          "required to be entered when searching for incoming or "
                                          "outgoing calls."),
              nullptr);
}

// Typing stops at 1024 characters.
TEST_F(SearchDlgTest, TextRefusesThe1025thCharacter) {
    const HWND hWndEdit = Item(IDC_SEARCH_FOR);
    // Sends one character past kMaxSearchText, cycling 'a' to 'z'. The edit control is expected to
    // drop the last one.
    for (int i = 0; i < CSearchDlg::kMaxSearchText + 1; ++i)
        ::SendMessageA(hWndEdit, WM_CHAR, 'a' + i % 26, 1);
    EXPECT_EQ(::GetWindowTextLengthA(hWndEdit), CSearchDlg::kMaxSearchText);
}

// OK hands over the choices and the text, upper-cased.
TEST_F(SearchDlgTest, OkHandsOverTheChoices) {
    // Each case gives the two combo indexes to choose, the text typed and the text expected back.
    // Letters are upper-cased, while digits, '*', '?', '<' and '>' stay as typed, and an empty
    // text stays empty.
    const struct {
        int nIn;
        int nDirection;
        const char* pszTyped;
        const char* pszText;
    } cases[] = {
        {CSearchDlg::kInUserId, CSearchDlg::kDirectionIncoming, "agent 7", "AGENT 7"},
        {CSearchDlg::kInCallerId, CSearchDlg::kDirectionOutgoing, "0123*4?", "0123*4?"},
        {CSearchDlg::kInComment, CSearchDlg::kDirectionBoth, "Sale <b>", "SALE <B>"},
        {CSearchDlg::kInAll, CSearchDlg::kDirectionBoth, "", ""},
    };
    for (const auto& c : cases) {
        // Every pass ends with DestroyWindow, so SetUp's dialog serves the first case and each
        // later case creates its own.
        if (!::IsWindow(m_dlg.m_hWnd)) {
            ASSERT_TRUE(m_dlg.Create(IDD_SEARCH, &m_host));
        }
        ::SendMessageA(Item(IDC_SEARCH_IN), CB_SETCURSEL, static_cast<WPARAM>(c.nIn), 0);
        ::SendMessageA(Item(IDC_SEARCH_DIRECTION), CB_SETCURSEL, static_cast<WPARAM>(c.nDirection),
                       0);
        ::SetWindowTextA(Item(IDC_SEARCH_FOR), c.pszTyped);
        ::SendMessageA(Item(IDOK), BM_CLICK, 0, 0);
        // Streaming the typed text names the failing case in the message.
        EXPECT_EQ(m_dlg.GetSearchIn(), c.nIn) << c.pszTyped;
        EXPECT_EQ(m_dlg.GetDirection(), c.nDirection) << c.pszTyped;
        EXPECT_STREQ(m_dlg.GetSearchText(), c.pszText);
        m_dlg.DestroyWindow();
    }
}

TEST_F(SearchDlgTest, ScreenShowsTheSearchDetails) {
    ::SetWindowTextA(Item(IDC_SEARCH_FOR), "Complaint");
    // Settle lets the new text be painted before the screen is read.
    Settle();
    CRect rect;
    m_dlg.GetWindowRect(&rect);
    // Grows only the right and bottom edges by 4 pixels, so the saved picture reaches a little
    // past the window's own rectangle.
    rect.InflateRect(0, 0, 4, 4);
    EXPECT_TRUE(SaveScreenPng(rect, "SearchDlg.png"));
}

} // namespace
