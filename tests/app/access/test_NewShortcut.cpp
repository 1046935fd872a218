// Tests of the dialog "New Shortcut" over the small shortcut store of
// ShortCutTreeFixture.h: its tree shows the whole store, OK is enabled only
// for a name and a group, the chosen group and name come back after OK, and
// the dialog changes no record. Screenshot: new-shortcut.png.
#include "native/gtest.h"

#include "NewShortcut.h"
#include "ShortCutTreeFixture.h"
#include "resource.h"

#include "tests/support/AnsweringApp.h"
#include "tests/support/Canvas.h"
#include "tests/support/UiScript.h"

#include <string>
#include <vector>

// The application object for these tests; SetUp makes the host window its main window for the
// dialog, and TearDown clears that again before the host is destroyed.
CAnsweringApp theApp;

namespace {

// The whole sample store as an outline: each item's name, then its children in parentheses. Both
// the dialog's tree and the store are compared with it, so it checks that the tree shows every
// record and that the store is left unchanged.
const char kFull[] =
    "Shortcuts to Sources..(Sales(North,South,Archive(2008)),Support(Calls),Empty)";

class NewShortcutTest : public ::testing::Test {
protected:
    // The store is filled before the host window is made, so each test's dialog starts from the
    // same sample records.
    void SetUp() override {
        FillSampleStore();
        ASSERT_TRUE(m_host.Make(CRect(40, 40, 200, 200)));
        theApp.m_pMainWnd = &m_host;
    }
    // The main-window pointer is cleared before the host is destroyed, so the application never
    // points at a window that has gone; the store's instance is deleted after that.
    void TearDown() override {
        theApp.m_pMainWnd = nullptr;
        m_host.DestroyWindow();
        delete CShortCuts::GetInstance();
    }

    // Runs the dialog with the steps; the dialog is cancelled when they stall.
    INT_PTR Run(std::vector<CUiScript::Step> steps) {
        // The first step waits until the modal dialog exists and is visible. It records the
        // dialog's handle in m_hDlg, which the caller's steps, IsOKEnabled and the stall action
        // all use.
        std::vector<CUiScript::Step> all = {[this] {
            m_hDlg = m_dlg.GetSafeHwnd();
            return m_hDlg != nullptr && ::IsWindowVisible(m_hDlg);
        }};
        all.insert(all.end(), steps.begin(), steps.end());
        // If the steps stall, the script's first argument posts IDCANCEL, so DoModal returns
        // instead of blocking the test; Finished then tells whether every step ran.
        CUiScript script([this] { ::PostMessage(m_hDlg, WM_COMMAND, IDCANCEL, 0); }, all);
        const INT_PTR nResult = m_dlg.DoModal();
        EXPECT_TRUE(script.Finished());
        return nResult;
    }
    // This reads the OK button through the handle taken by Run's first step, so it is only
    // meaningful while the dialog is open.
    BOOL IsOKEnabled() const { return ::IsWindowEnabled(::GetDlgItem(m_hDlg, IDOK)); }
    // A null item clears the caret item; any other text is looked up in the dialog's own tree.
    void Choose(const char* pszItem) {
        CShortCutTree& tree = m_dlg.GetTree();
        tree.SelectItem(pszItem != nullptr ? FindItem(tree, pszItem) : nullptr);
    }

    CListHostWnd m_host;
    // The dialog is built once per test with the host as its parent; Run shows it modally.
    CNewShortcut m_dlg{&m_host};
    HWND m_hDlg = nullptr;
};

TEST_F(NewShortcutTest, OKIsEnabledOnlyForANameAndAGroup) {
    // Each case sets a caret item and a name, then states whether OK should be enabled and what
    // GetParentID should report. An empty name keeps OK off even on a group, "North" keeps it off
    // with a name, and with no caret item the parent is -1.
    const struct {
        const char* pszItem; // the caret item; null for none
        const char* pszName;
        BOOL bEnabled;
        int nParentID;
    } kCases[] = {
        {"Sales", "", FALSE, 1},     {"Sales", "2009", TRUE, 1},
        {"North", "2009", FALSE, 2}, {nullptr, "2009", FALSE, -1},
        {"Empty", "2009", TRUE, 8},  {"Shortcuts to Sources..", "2009", TRUE, 0},
        {"Archive", "", FALSE, 4},
    };
    // Results are collected inside the steps and compared as one list after DoModal returns, so a
    // failure shows every case side by side.
    std::vector<std::string> seen;
    std::vector<CUiScript::Step> steps;
    for (const auto& c : kCases) {
        // Each step copies its case and reads OK's state and GetParentID right after it sets the
        // text. The dialog must therefore have updated OK by the time SetDlgItemTextA returns.
        steps.push_back([&, c] {
            Choose(c.pszItem);
            ::SetDlgItemTextA(m_hDlg, IDC_NEWSHORTCUT_NAME, c.pszName);
            seen.push_back(std::string(c.pszItem ? c.pszItem : "(none)") + "/" + c.pszName + ": " +
                           (IsOKEnabled() ? "on " : "off ") + std::to_string(m_dlg.GetParentID()));
            return true;
        });
    }
    // Once all cases have run, the dialog is cancelled, which is why Run is expected to return
    // IDCANCEL.
    steps.push_back([this] {
        ::PostMessage(m_hDlg, WM_COMMAND, IDCANCEL, 0);
        return true;
    });
    EXPECT_EQ(IDCANCEL, Run(steps));

    // The expected lines are built in the same format as the seen lines, with the table's values
    // in place of the live ones.
    std::vector<std::string> expected;
    for (const auto& c : kCases)
        expected.push_back(std::string(c.pszItem ? c.pszItem : "(none)") + "/" + c.pszName + ": " +
                           (c.bEnabled ? "on " : "off ") + std::to_string(c.nParentID));
    EXPECT_EQ(expected, seen);
}

TEST_F(NewShortcutTest, OKGivesTheChosenGroupAndNameAndChangesNoRecord) {
    // The name is set before DoModal; the step checks that the edit box starts out showing it.
    m_dlg.SetName("2009");
    std::string sShownName;
    std::string sOutline;
    EXPECT_EQ(IDOK, Run({
                        [&] {
                            char szName[64] = "";
                            ::GetDlgItemTextA(m_hDlg, IDC_NEWSHORTCUT_NAME, szName, sizeof(szName));
                            sShownName = szName;
                            sOutline = TreeOutline(m_dlg.GetTree());
                            Choose("Support");
                            ::SetDlgItemTextA(m_hDlg, IDC_NEWSHORTCUT_NAME, "Team North");
                            // The pause lets the dialog repaint the new caret item and name before
                            // the screenshot.
                            Settle(300);
                            CRect rect;
                            ::GetWindowRect(m_hDlg, rect);
                            // Only the right and bottom are widened, by 6 pixels, so the image
                            // takes in the shadow.
                            rect.InflateRect(0, 0, 6, 6); // the shadow
                            SaveScreenPng(rect, "new-shortcut.png");
                            ::PostMessage(m_hDlg, WM_COMMAND, IDOK, 0);
                            return true;
                        },
                    }));
    EXPECT_EQ("2009", sShownName);
    EXPECT_EQ(kFull, sOutline);
    // After OK, the dialog reports the name typed last and the group chosen last, not the name
    // given to SetName.
    EXPECT_STREQ("Team North", m_dlg.GetName());
    EXPECT_EQ(6, m_dlg.GetParentID());
    EXPECT_EQ(kFull, StoreOutline());
}

TEST_F(NewShortcutTest, OKWithAShortcutChosenDoesNotCloseTheDialog) {
    bool bOpenAfterOK = false;
    EXPECT_EQ(IDCANCEL, Run({
                            [&] {
                                // "North" is a shortcut, not a group. SendMessage delivers IDOK at
                                // once, even though the button is disabled.
                                Choose("North");
                                ::SetDlgItemTextA(m_hDlg, IDC_NEWSHORTCUT_NAME, "2009");
                                // As Enter sends it, whatever the button's state.
                                ::SendMessage(m_hDlg, WM_COMMAND, IDOK, 0);
                                // Because SendMessage is synchronous, a dialog that is still
                                // visible here has refused to close on OK.
                                bOpenAfterOK = ::IsWindowVisible(m_hDlg) != FALSE;
                                ::PostMessage(m_hDlg, WM_COMMAND, IDCANCEL, 0);
                                return true;
                            },
                        }));
    EXPECT_TRUE(bOpenAfterOK);
    // A refused OK must leave the store as it was.
    EXPECT_EQ(kFull, StoreOutline());
}

} // namespace
