// Tests of CPropertySheet and CPropertyPage: a wizard stepped with Next, Back and
// Finish by a thread timer while the sheet's own loop runs, a tabbed sheet closed
// with OK and Cancel, and a modeless sheet. Pages and strings: test_PropertySheet.rc.
#include "native/gtest.h"

#include "framework/DataExchange.h"
#include "framework/PropertySheet.h"
#include "framework/TabCtrl.h"

#include "test_PropertySheet_res.h"
#include "tests/support/UiScript.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// A stalled script presses the sheet's Cancel, so a broken sheet fails instead
// of hanging.
std::function<void()> PressCancelOnStall(HWND& hWndSheet) {
    // Captures hSheet by reference, so it sees the handle a script step stores later; until then
    // the handle is null and a stall posts nothing. Each test declares hSheet before its script,
    // so the reference outlives the script.
    return [&hWndSheet]() {
        if (hWndSheet != nullptr)
            ::PostMessageA(hWndSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    };
}

// Appends "name:event" to a log shared by every page of a test, so the test can compare the exact
// order of activations, finishes, applies and resets; the public fields let a test make a page
// refuse activation or refuse to be left.
class CTestPage : public CPropertyPage {
public:
    // The log is held by reference and pszName by pointer, so both must outlive the page; every
    // test passes a local vector and a string literal.
    CTestPage(UINT nIDTemplate, const char* pszName, std::vector<std::string>& log,
              UINT nIDCaption = 0)
        : CPropertyPage(nIDTemplate, nIDCaption), m_pszName(pszName), m_log(log) {}

    BOOL OnSetActive() override {
        // Logged before the refusal check, so a refused page still leaves "name:set" in the log.
        m_log.push_back(std::string(m_pszName) + ":set");
        if (m_bRefuseActivation)
            return FALSE;
        // Tabbed and modeless tests leave m_pSheet null, so only pages wired to a wizard sheet set
        // buttons.
        if (m_pSheet != nullptr && m_pSheet->IsWizard())
            m_pSheet->SetWizardButtons(m_dwButtons);
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override {
        // Counted before the refusal, so refused calls count too; the wizard test waits on this
        // count to know a refused Next has been handled.
        ++m_nKillCalls;
        // A countdown: with m_nRefuseKills at 1, the first call returns FALSE and drops it to 0,
        // and later calls go to the base.
        if (m_nRefuseKills > 0) {
            --m_nRefuseKills;
            return FALSE;
        }
        return CPropertyPage::OnKillActive();
    }
    BOOL OnWizardFinish() override {
        m_log.push_back(std::string(m_pszName) + ":finish");
        return CPropertyPage::OnWizardFinish();
    }
    BOOL OnApply() override {
        m_log.push_back(std::string(m_pszName) + ":apply");
        return CPropertyPage::OnApply();
    }
    void OnReset() override { m_log.push_back(std::string(m_pszName) + ":reset"); }
    // The single edit, IDC_VALUE, is bound to m_strValue; pDX chooses the direction.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_VALUE, m_strValue); }

    CPropertySheet* m_pSheet = nullptr;
    // Next alone by default, so the first wizard page offers no usable Back.
    DWORD m_dwButtons = PSWIZB_NEXT;
    bool m_bRefuseActivation = false;
    int m_nRefuseKills = 0;
    int m_nKillCalls = 0;
    // Stays empty unless the page's data is saved.
    CString m_strValue;

private:
    const char* m_pszName;
    std::vector<std::string>& m_log;
};

// True only if the control exists, is visible and is enabled, so a present but hidden button
// counts as off.
bool ButtonEnabled(HWND hWndSheet, int nID) {
    HWND hButton = ::GetDlgItem(hWndSheet, nID);
    return hButton != nullptr && ::IsWindowVisible(hButton) && ::IsWindowEnabled(hButton);
}

// Walks 0, 1, a refused Next that stays on 1, 2, Back to 1, 2, then Finish. The refused Next
// activates no page, so the log holds five activations and one finish.
TEST(PropertySheetTest, WizardStepsNextBackAndFinish) {
    std::vector<std::string> log;
    CPropertySheet sheet("Quarrit Job Wizard");
    CTestPage first(IDD_PAGE_FIRST, "first", log), second(IDD_PAGE_SECOND, "second", log),
        third(IDD_PAGE_THIRD, "third", log);
    for (CTestPage* p : {&first, &second, &third}) {
        p->m_pSheet = &sheet;
        sheet.AddPage(p);
    }
    second.m_dwButtons = PSWIZB_BACK | PSWIZB_NEXT;
    third.m_dwButtons = PSWIZB_BACK | PSWIZB_FINISH;
    second.m_nRefuseKills = 1; // the first Next on the second page is refused
    sheet.SetWizardMode();
    EXPECT_TRUE(sheet.IsWizard());

    HWND hSheet = nullptr;
    bool bBackOnFirst = true, bFinishOnThird = false;
    // Each step returns false until the sheet has reached the state it waits for, and true once it
    // has acted.
    CUiScript script(PressCancelOnStall(hSheet),
                     {[&]() {
                          hSheet = sheet.m_hWnd;
                          if (hSheet == nullptr || sheet.GetActiveIndex() != 0 ||
                              !ButtonEnabled(hSheet, ID_WIZNEXT))
                              return false;
                          bBackOnFirst = ButtonEnabled(hSheet, ID_WIZBACK);
                          ::SetDlgItemTextA(first.m_hWnd, IDC_VALUE, "zero");
                          // The text typed into the first page just above must be in
                          // first.m_strValue once this Next has left the page.
                          sheet.PressButton(PSBTN_NEXT);
                          return true;
                      },
                      [&]() {
                          if (sheet.GetActiveIndex() != 1)
                              return false;
                          sheet.PressButton(PSBTN_NEXT); // refused by OnKillActive
                          return true;
                      },
                      [&]() {
                          // Waits until the refusal has happened before pressing again, so the two
                          // Next presses are not handled as one. The EXPECT then shows that the
                          // refused press kept the sheet on page 1.
                          if (second.m_nKillCalls < 1)
                              return false;
                          EXPECT_EQ(1, sheet.GetActiveIndex());
                          sheet.PressButton(PSBTN_NEXT);
                          return true;
                      },
                      [&]() {
                          // Waits for Finish as well as the index, because the third page sets its
                          // buttons in OnSetActive.
                          if (sheet.GetActiveIndex() != 2 || !ButtonEnabled(hSheet, ID_WIZFINISH))
                              return false;
                          bFinishOnThird = true;
                          sheet.PressButton(PSBTN_BACK);
                          return true;
                      },
                      [&]() {
                          if (sheet.GetActiveIndex() != 1)
                              return false;
                          sheet.PressButton(PSBTN_NEXT);
                          return true;
                      },
                      [&]() {
                          if (sheet.GetActiveIndex() != 2 || !ButtonEnabled(hSheet, ID_WIZFINISH))
                              return false;
                          sheet.PressButton(PSBTN_FINISH);
                          return true;
                      }});

    EXPECT_EQ(ID_WIZFINISH, sheet.DoModal());
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(bBackOnFirst);
    EXPECT_TRUE(bFinishOnThird);
    // Trace: Next gives second:set, the refused Next adds nothing, Next gives third:set, Back
    // gives second:set, Next gives third:set, and Finish gives third:finish.
    EXPECT_EQ((std::vector<std::string>{"first:set", "second:set", "third:set", "second:set",
                                        "third:set", "third:finish"}),
              log);
    EXPECT_STREQ("zero", first.m_strValue); // saved by the data exchange on leaving
    EXPECT_EQ(nullptr, sheet.m_hWnd);
    for (CTestPage* p : {&first, &second, &third})
        EXPECT_EQ(nullptr, p->m_hWnd);
}

// The second page refuses activation, so one Next from page 0 lands on page 2, and "second:set"
// still shows in the log.
TEST(PropertySheetTest, WizardSkipsAPageThatRefusesActivation) {
    std::vector<std::string> log;
    CPropertySheet sheet("Wizard");
    CTestPage first(IDD_PAGE_FIRST, "first", log), second(IDD_PAGE_SECOND, "second", log),
        third(IDD_PAGE_THIRD, "third", log);
    for (CTestPage* p : {&first, &second, &third}) {
        p->m_pSheet = &sheet;
        sheet.AddPage(p);
    }
    second.m_bRefuseActivation = true;
    third.m_dwButtons = PSWIZB_FINISH;
    sheet.SetWizardMode();
    HWND hSheet = nullptr;
    CUiScript script(PressCancelOnStall(hSheet),
                     {[&]() {
                          hSheet = sheet.m_hWnd;
                          if (hSheet == nullptr || sheet.GetActiveIndex() != 0)
                              return false;
                          sheet.PressButton(PSBTN_NEXT);
                          return true;
                      },
                      [&]() {
                          if (sheet.GetActiveIndex() != 2)
                              return false;
                          sheet.PressButton(PSBTN_FINISH);
                          return true;
                      }});
    EXPECT_EQ(ID_WIZFINISH, sheet.DoModal());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ((std::vector<std::string>{"first:set", "second:set", "third:set", "third:finish"}),
              log);
}

// Runs once with OK and once with Cancel. The sheet, pages and log are declared in the loop body,
// so each pass starts fresh.
TEST(PropertySheetTest, TabbedSheetStartsOnTheChosenPageAndAppliesOrResets) {
    for (int nButton : {PSBTN_OK, PSBTN_CANCEL}) {
        std::vector<std::string> log;
        CPropertySheet sheet(IDS_SHEET_TITLE);
        // Only the first page gets a caption resource, and firstTab reads its tab text.
        CTestPage first(IDD_PAGE_FIRST, "first", log, IDS_CAPTION_FIRST),
            second(IDD_PAGE_SECOND, "second", log);
        sheet.AddPage(&first);
        sheet.AddPage(&second);
        // Set before any window exists, this chooses the start page. With two pages, index 5 is
        // out of range and returns FALSE, leaving the start at 1 as nStartIndex shows.
        EXPECT_TRUE(sheet.SetActivePage(1));
        EXPECT_FALSE(sheet.SetActivePage(5));
        HWND hSheet = nullptr;
        std::string title, firstTab;
        bool bApplyEnabled = false;
        int nStartIndex = -1;
        CUiScript script(PressCancelOnStall(hSheet), {[&]() {
                             hSheet = sheet.m_hWnd;
                             if (hSheet == nullptr || sheet.GetActivePage() == nullptr)
                                 return false;
                             nStartIndex = sheet.GetActiveIndex();
                             char szTitle[64] = "";
                             ::GetWindowTextA(hSheet, szTitle, sizeof szTitle);
                             title = szTitle;
                             CTabCtrl* pTabs = sheet.GetTabControl();
                             char szTab[32] = "";
                             // TCIF_TEXT asks GetItem for the caption only, copied into szTab up
                             // to cchTextMax characters.
                             TCITEMA item = {};
                             item.mask = TCIF_TEXT;
                             item.pszText = szTab;
                             item.cchTextMax = sizeof szTab;
                             if (pTabs != nullptr && pTabs->GetItem(0, &item))
                                 firstTab = szTab;
                             second.SetModified(TRUE);
                             bApplyEnabled =
                                 ::IsWindowEnabled(::GetDlgItem(hSheet, 0x3021)) != FALSE;
                             ::SetDlgItemTextA(second.m_hWnd, IDC_VALUE, "typed");
                             // The text typed into the second page just above reaches m_strValue
                             // only on OK: OK expects "typed", Cancel an empty string.
                             sheet.PressButton(nButton);
                             return true;
                         }});
        INT_PTR nResult = sheet.DoModal();
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(1, nStartIndex);
        EXPECT_EQ("Quarrit Settings and Logs", title);
        EXPECT_EQ("Schedule", firstTab); // the tab caption from the string table
        EXPECT_TRUE(bApplyEnabled);
        if (nButton == PSBTN_OK) {
            EXPECT_EQ(IDOK, nResult);
            // The first page is never shown, so it logs nothing and gets no apply.
            EXPECT_EQ((std::vector<std::string>{"second:set", "second:apply"}), log);
            EXPECT_STREQ("typed", second.m_strValue);
        } else {
            EXPECT_EQ(IDCANCEL, nResult);
            EXPECT_EQ((std::vector<std::string>{"second:set", "second:reset"}), log);
            EXPECT_STREQ("", second.m_strValue);
        }
    }
}

// Create makes the sheet modeless, so every call runs directly on this thread and no script is
// needed.
TEST(PropertySheetTest, ModelessSheetSwitchesAndAddsPages) {
    std::vector<std::string> log;
    CPropertySheet sheet("Modeless");
    CTestPage first(IDD_PAGE_FIRST, "first", log), second(IDD_PAGE_SECOND, "second", log),
        third(IDD_PAGE_THIRD, "third", log);
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    ASSERT_TRUE(sheet.Create());
    // The handle maps back to this very sheet object.
    EXPECT_EQ(&sheet, CWnd::FromHandlePermanent(sheet.m_hWnd));
    EXPECT_EQ(0, sheet.GetActiveIndex());
    EXPECT_TRUE(sheet.SetActivePage(&second));
    EXPECT_EQ(1, sheet.GetActiveIndex());
    EXPECT_EQ(&second, sheet.GetActivePage());
    // The page is added after Create: the count grows at once, and the page gets its window when
    // SetActivePage(2) activates it.
    sheet.AddPage(&third);
    EXPECT_EQ(3, sheet.GetPageCount());
    EXPECT_TRUE(sheet.SetActivePage(2));
    EXPECT_EQ(&third, sheet.GetActivePage());
    EXPECT_NE(nullptr, third.m_hWnd);
    EXPECT_EQ((std::vector<std::string>{"first:set", "second:set", "third:set"}), log);
    sheet.DestroyWindow();
    EXPECT_EQ(nullptr, sheet.m_hWnd);
    EXPECT_EQ(nullptr, third.m_hWnd);
}

// A page that handles the help command gets the sheet's Help button.
class CHelpPage : public CPropertyPage {
public:
    CHelpPage() : CPropertyPage(IDD_PAGE_FIRST) {}
    int m_nHelpCalls = 0;

protected:
    void OnHelp() { ++m_nHelpCalls; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHelpPage, CPropertyPage)
ON_COMMAND(ID_HELP, &CHelpPage::OnHelp)
END_MESSAGE_MAP()

TEST(PropertySheetTest, HelpButtonReachesThePageThatHandlesHelp) {
    CPropertySheet sheet("Help");
    CHelpPage page;
    sheet.AddPage(&page);
    HWND hSheet = nullptr;
    bool bHelpShown = false;
    CUiScript script(PressCancelOnStall(hSheet),
                     {[&]() {
                          hSheet = sheet.m_hWnd;
                          if (hSheet == nullptr || page.m_hWnd == nullptr)
                              return false;
                          bHelpShown = ButtonEnabled(hSheet, IDHELP);
                          sheet.PressButton(PSBTN_HELP);
                          return true;
                      },
                      [&]() {
                          // Cancel waits until OnHelp has run, so the Help press is not overtaken
                          // by it.
                          if (page.m_nHelpCalls == 0)
                              return false;
                          sheet.PressButton(PSBTN_CANCEL);
                          return true;
                      }});
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(bHelpShown);
    EXPECT_EQ(1, page.m_nHelpCalls);
}

// With no pages, DoModal returns -1 and Create fails. Lookups by index or by a null page return
// null and -1.
TEST(PropertySheetTest, SheetWithoutPagesOrTemplatesFailsCleanly) {
    CPropertySheet empty("Empty");
    EXPECT_EQ(-1, empty.DoModal());
    EXPECT_FALSE(empty.Create());
    EXPECT_EQ(nullptr, empty.GetPage(0));
    EXPECT_EQ(-1, empty.GetPageIndex(nullptr));
}

// A modal sheet, tabbed or a wizard, opens centred over the window it belongs
// to, wherever that is, and not at that window's corner.
TEST(PropertySheetTest, AModalSheetOpensCentredOverItsOwner) {
    // Given as x, y, width and height, the owner spans 380..1080 by 240..800, so its centre is
    // (730, 520), far from its own top-left.
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               380, 240, 700, 560, nullptr, nullptr));
    for (bool bWizard : {false, true}) {
        SCOPED_TRACE(bWizard ? "wizard" : "tabbed");
        std::vector<std::string> log;
        CPropertySheet sheet(IDS_SHEET_TITLE, &owner);
        CTestPage first(IDD_PAGE_FIRST, "first", log), second(IDD_PAGE_SECOND, "second", log);
        sheet.AddPage(&first);
        sheet.AddPage(&second);
        if (bWizard)
            sheet.SetWizardMode();
        HWND hSheet = nullptr;
        CRect rcSheet;
        CUiScript script(PressCancelOnStall(hSheet), {[&]() {
                             hSheet = sheet.m_hWnd;
                             // Waits until the sheet is visible, so the rect read next is where it
                             // was shown.
                             if (hSheet == nullptr || !::IsWindowVisible(hSheet))
                                 return false;
                             ::GetWindowRect(hSheet, &rcSheet);
                             sheet.PressButton(PSBTN_CANCEL);
                             return true;
                         }});
        sheet.DoModal();
        EXPECT_TRUE(script.Finished());
        CRect rcOwner;
        owner.GetWindowRect(&rcOwner);
        // One pixel of slack allows for halving an odd width or height; on failure the sheet's
        // top-left is printed.
        EXPECT_LE(std::abs(rcSheet.CenterPoint().x - rcOwner.CenterPoint().x), 1)
            << rcSheet.left << "," << rcSheet.top;
        EXPECT_LE(std::abs(rcSheet.CenterPoint().y - rcOwner.CenterPoint().y), 1)
            << rcSheet.left << "," << rcSheet.top;
    }
    owner.DestroyWindow();
}

} // namespace
