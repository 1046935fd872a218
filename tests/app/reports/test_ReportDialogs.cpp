// Tests of the report dialogs, driven modally with real mouse and keyboard
// input from a script: "Custom Report Builder" (its enabling chain, what
// Create hands over, Return and Escape, the information tip), "Group Report"
// (the sorted check list, Run's enabling and the count line, Select All and
// Deselect All, the checked agents handed back) and "Group Report Notes" (a
// fresh empty edit each time, OK and Cancel). All three paint on white.
// Screenshots: ReportBuilderDlg.png, ReportBuilderTip.png, GroupReportDlg.png,
// GroupReportNotes.png.
#include "native/gtest.h"

#include "ReportDialogsRes.h"
#include "app/reports/GroupReportDlg.h"
#include "app/reports/GroupReportNotes.h"
#include "app/reports/ReportBuilderDlg.h"

#include "tests/app/SmallDialogsTestKit.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/Canvas.h"
#include "tests/support/SyntheticInput.h"
#include "tests/support/UiScript.h"

#include <array>
#include <cctype>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

CAnsweringApp theApp;

using smalldlg::CHostWnd;
using smalldlg::WindowText;

const COLORREF kWhite = RGB(255, 255, 255);
const char kLinkTip[] = "Recordings can be played from a report viewed locally (or remotely if "
                        "the path)";

HWND Item(HWND hWndDlg, int nID) {
    return ::GetDlgItem(hWndDlg, nID);
}
bool Checked(HWND hWndDlg, int nID) {
    return ::SendMessageA(Item(hWndDlg, nID), BM_GETCHECK, 0, 0) == BST_CHECKED;
}
bool Enabled(HWND hWndDlg, int nID) {
    return ::IsWindowEnabled(Item(hWndDlg, nID)) != FALSE;
}
POINT Center(HWND hWnd) {
    RECT rc = {};
    ::GetWindowRect(hWnd, &rc);
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}
// A point of a check list's row in screen coordinates: on its check box, or
// on its text.
POINT RowPoint(HWND hWndList, int nItem, bool bOnBox) {
    RECT rc = {};
    ::SendMessageA(hWndList, LB_GETITEMRECT, nItem, reinterpret_cast<LPARAM>(&rc));
    POINT pt = {rc.left + (bOnBox ? 8 : 60), (rc.top + rc.bottom) / 2};
    ::ClientToScreen(hWndList, &pt);
    return pt;
}
std::vector<std::string> ListItems(HWND hWndList) {
    std::vector<std::string> items;
    const int nCount = static_cast<int>(::SendMessageA(hWndList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i) {
        char szItem[256] = "";
        ::SendMessageA(hWndList, LB_GETTEXT, i, reinterpret_cast<LPARAM>(szItem));
        items.push_back(szItem);
    }
    return items;
}
// Every visible dialog of the thread; the script's way out when it stalls.
BOOL CALLBACK CancelDialogProc(HWND hWnd, LPARAM) {
    char szClass[16] = "";
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    if (std::string(szClass) == "#32770" && ::IsWindowVisible(hWnd))
        ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
}
void CancelAllDialogs() {
    ::EnumThreadWindows(::GetCurrentThreadId(), CancelDialogProc, 0);
}

// The share of white pixels on the screen inside a rectangle given in the
// dialog's units.
double WhiteShare(HWND hWndDlg, RECT rcUnits) {
    ::MapDialogRect(hWndDlg, &rcUnits);
    ::MapWindowPoints(hWndDlg, nullptr, reinterpret_cast<POINT*>(&rcUnits), 2);
    const int w = rcUnits.right - rcUnits.left;
    const int h = rcUnits.bottom - rcUnits.top;
    CCanvas canvas(w, h, RGB(1, 2, 3));
    CaptureScreen(canvas, rcUnits);
    return static_cast<double>(canvas.Count(kWhite, RECT{0, 0, w, h})) / (w * h);
}

// Keeps the dialog's window, with whatever lies over it within rcExtra, as a PNG.
void SaveDialogPng(HWND hWndDlg, const char* pszFile, const RECT* prcExtra = nullptr) {
    Settle(300);
    RECT rc = {};
    ::GetWindowRect(hWndDlg, &rc);
    if (prcExtra != nullptr)
        ::UnionRect(&rc, &rc, prcExtra);
    EXPECT_TRUE(SaveScreenPng(rc, pszFile)) << pszFile;
}

// The steps of a script: each action is sent on its own tick and left to the
// modal loop, whose PreTranslateMessage (the dialog manager's keys, the
// tooltip's relay) then sees it as it sees the user's input.
class CSteps {
public:
    CSteps& Do(std::function<void()> act) {
        m_steps.push_back([act] {
            act();
            return true;
        });
        return *this;
    }
    // Waits until pred holds.
    CSteps& Await(std::function<bool()> pred) {
        m_steps.push_back(std::move(pred));
        return *this;
    }
    // Lets the loop run a while.
    CSteps& Pause(DWORD nMilliseconds) {
        auto pStart = std::make_shared<DWORD>(0);
        m_steps.push_back([pStart, nMilliseconds] {
            if (*pStart == 0)
                *pStart = ::GetTickCount() | 1;
            return ::GetTickCount() - *pStart >= nMilliseconds;
        });
        return *this;
    }
    // Moves the cursor onto the point that where() names, then clicks there.
    CSteps& Click(std::function<POINT()> where) {
        Do([where] { SendMouseMove(where()); });
        Pause(30);
        return Do([] { SendLeftClick(); });
    }
    CSteps& ClickItem(std::function<HWND()> dialog, int nID) {
        return Click([dialog, nID] { return Center(Item(dialog(), nID)); });
    }
    // Letters, blanks and '\n' for Return.
    CSteps& Type(const std::string& strKeys) {
        return Do([strKeys] {
            for (char c : strKeys)
                SendKeyTap(c == '\n'  ? VK_RETURN
                           : c == ' ' ? VK_SPACE
                                      : static_cast<WORD>(toupper(static_cast<unsigned char>(c))));
        });
    }
    CSteps& Key(WORD wVk) {
        return Do([wVk] { SendKeyTap(wVk); });
    }

    std::vector<CUiScript::Step> m_steps;
};

// The text an edit shows for keys typed with Type.
std::string Typed(const std::string& strKeys) {
    std::string strText;
    for (char c : strKeys)
        strText += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return strText;
}

class ReportDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_host.Make("Reports host", CRect(20, 20, 640, 520))); }

    // Runs the dialog modally under the script; its DoModal result.
    template <class TDlg> INT_PTR RunScript(TDlg& dlg, CSteps& steps) {
        CUiScript script(CancelAllDialogs, std::move(steps.m_steps));
        const INT_PTR nResult = dlg.DoModal();
        EXPECT_TRUE(script.Finished());
        EXPECT_FALSE(script.Stalled());
        return nResult;
    }
    // The first steps of every script: the dialog is up and has the focus.
    static CSteps Opened(CDialog& dlg) {
        CSteps steps;
        steps.Await([&dlg] { return dlg.GetSafeHwnd() != nullptr && dlg.IsWindowVisible(); })
            .Do([&dlg] { ::SetForegroundWindow(dlg.m_hWnd); })
            .Pause(100);
        return steps;
    }

    CHostWnd m_host;
};

// ---------------------------------------------------------------------------
// Custom Report Builder

TEST_F(ReportDialogsTest, TheBuilderOpensWithEveryOptionOffScreen) {
    CReportBuilderDlg dlg(&m_host);
    ASSERT_TRUE(dlg.Create(IDD_REPORT_BUILDER, &m_host));
    dlg.ShowWindow(SW_SHOW);
    Settle();
    const HWND h = dlg.m_hWnd;
    EXPECT_EQ(WindowText(h), "Custom Report Builder");
    const struct {
        int nID;
        const char* pszText;
        bool bEnabled;
    } boxes[] = {
        {IDC_BUILDER_PATH_LINK, "Add path and link to file name", true},
        {IDC_BUILDER_COVER_PAGE, "Include cover page", true},
        {IDC_BUILDER_CHARTS, "Add Charts", true},
        {IDC_BUILDER_STATISTIC, "Add Statistic", false},
        {IDC_BUILDER_CALL_LIST, "Add Call List", true},
        {IDC_BUILDER_REPORT_NOTES, "Add Report Notes", false},
    };
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.pszText);
        EXPECT_EQ(WindowText(Item(h, box.nID)), box.pszText);
        EXPECT_FALSE(Checked(h, box.nID));
        EXPECT_EQ(Enabled(h, box.nID), box.bEnabled);
    }
    EXPECT_EQ(WindowText(Item(h, IDC_BUILDER_NOTES)), "");
    EXPECT_FALSE(Enabled(h, IDC_BUILDER_NOTES));
    EXPECT_EQ(WindowText(Item(h, IDOK)), "Create");
    EXPECT_EQ(WindowText(Item(h, IDCANCEL)), "Cancel");

    // White around and between the groups, behind the boxes' labels and in the
    // disabled notes edit.
    EXPECT_EQ(WhiteShare(h, RECT{1, 41, 268, 47}), 1.0);
    EXPECT_EQ(WhiteShare(h, RECT{125, 15, 255, 32}), 1.0);
    EXPECT_EQ(WhiteShare(h, RECT{22, 144, 158, 168}), 1.0);
    EXPECT_GT(WhiteShare(h, RECT{161, 58, 213, 68}), 0.6);
    EXPECT_GT(WhiteShare(h, RECT{14, 103, 240, 134}), 0.95);
    // The icon is on the dialog, drawn in its blue.
    EXPECT_LT(WhiteShare(h, RECT{7, 149, 15, 157}), 0.6);
    dlg.DestroyWindow();
}

// The cover page enables its two options; the notes edit follows "Add Report
// Notes"; unchecking the cover page clears the notes option and disables all
// three, leaving the statistic's mark; a disabled box ignores a click.
TEST_F(ReportDialogsTest, TheCoverPageAndTheNotesOptionEnableTheirPartsInput) {
    CReportBuilderDlg dlg(&m_host);
    auto h = [&dlg] { return dlg.m_hWnd; };
    struct State {
        bool bStatistic, bStatisticChecked, bNotesOption, bNotesChecked, bEdit;
    };
    std::vector<State> seen;
    auto see = [&] {
        seen.push_back({Enabled(h(), IDC_BUILDER_STATISTIC), Checked(h(), IDC_BUILDER_STATISTIC),
                        Enabled(h(), IDC_BUILDER_REPORT_NOTES),
                        Checked(h(), IDC_BUILDER_REPORT_NOTES), Enabled(h(), IDC_BUILDER_NOTES)});
    };
    // Clicks a box and waits for its mark to turn.
    auto toggle = [&](CSteps& steps, int nID) {
        auto pBefore = std::make_shared<bool>(false);
        steps.Do([=] { *pBefore = Checked(h(), nID); })
            .ClickItem(h, nID)
            .Await([=] { return Checked(h(), nID) != *pBefore; })
            .Do(see);
    };
    CSteps steps = Opened(dlg);
    steps.Do(see);
    toggle(steps, IDC_BUILDER_COVER_PAGE);
    toggle(steps, IDC_BUILDER_STATISTIC);
    toggle(steps, IDC_BUILDER_REPORT_NOTES);
    toggle(steps, IDC_BUILDER_REPORT_NOTES);
    toggle(steps, IDC_BUILDER_REPORT_NOTES);
    steps.ClickItem(h, IDC_BUILDER_NOTES)
        .Await([&] { return ::GetFocus() == Item(h(), IDC_BUILDER_NOTES); })
        .Type("cover notes")
        .Await([&] { return WindowText(Item(h(), IDC_BUILDER_NOTES)) == "cover notes"; })
        .Do([&] { SaveDialogPng(h(), "ReportBuilderDlg.png"); });
    toggle(steps, IDC_BUILDER_COVER_PAGE);
    steps.ClickItem(h, IDC_BUILDER_STATISTIC).Pause(300).Do(see).Key(VK_ESCAPE);

    EXPECT_EQ(RunScript(dlg, steps), IDCANCEL);
    const State expected[] = {
        {false, false, false, false, false}, // opened
        {true, false, true, false, false},   // cover page on
        {true, true, true, false, false},    // statistic on
        {true, true, true, true, true},      // notes on: the edit with them
        {true, true, true, false, false},    // notes off
        {true, true, true, true, true},      // notes on
        {false, true, false, false, false},  // cover page off
        {false, true, false, false, false},  // the disabled statistic clicked
    };
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].bStatistic, expected[i].bStatistic);
        EXPECT_EQ(seen[i].bStatisticChecked, expected[i].bStatisticChecked);
        EXPECT_EQ(seen[i].bNotesOption, expected[i].bNotesOption);
        EXPECT_EQ(seen[i].bNotesChecked, expected[i].bNotesChecked);
        EXPECT_EQ(seen[i].bEdit, expected[i].bEdit);
    }
}

// What the caller reads after the dialog, for the ways of ending it.
TEST_F(ReportDialogsTest, CreateHandsOverTheOptionsAsTheyStandInput) {
    using Flags = std::array<int, 6>; // path, cover, statistic, charts, notes, call list
    struct Action {
        int nID;
        const char* pszTyped; // typed after clicking nID, or null
    };
    const struct Case {
        const char* pszCase;
        std::vector<Action> actions;
        WORD wEndKey; // 0: a click on Create
        INT_PTR nResult;
        Flags flags; // after IDOK
        const char* pszNotes;
    } cases[] = {
        {"Return creates; the statistic stays checked past the cover page",
         {{IDC_BUILDER_COVER_PAGE, nullptr},
          {IDC_BUILDER_STATISTIC, nullptr},
          {IDC_BUILDER_CHARTS, nullptr},
          {IDC_BUILDER_COVER_PAGE, nullptr}},
         VK_RETURN,
         IDOK,
         Flags{0, 0, 1, 1, 0, 0},
         ""},
        {"the cover page takes the notes option off and keeps the text",
         {{IDC_BUILDER_COVER_PAGE, nullptr},
          {IDC_BUILDER_REPORT_NOTES, nullptr},
          {IDC_BUILDER_NOTES, "kept text"},
          {IDC_BUILDER_COVER_PAGE, nullptr}},
         VK_RETURN,
         IDOK,
         Flags{0, 0, 0, 0, 0, 0},
         "kept text"},
        {"everything; Return in the notes makes a new line",
         {{IDC_BUILDER_PATH_LINK, nullptr},
          {IDC_BUILDER_COVER_PAGE, nullptr},
          {IDC_BUILDER_STATISTIC, nullptr},
          {IDC_BUILDER_REPORT_NOTES, nullptr},
          {IDC_BUILDER_NOTES, "first line\nsecond"},
          {IDC_BUILDER_CALL_LIST, nullptr},
          {IDC_BUILDER_CHARTS, nullptr}},
         0,
         IDOK,
         Flags{1, 1, 1, 1, 1, 1},
         "first line\r\nsecond"},
        // The caller reads nothing after Cancel.
        {"Escape cancels",
         {{IDC_BUILDER_PATH_LINK, nullptr}, {IDC_BUILDER_COVER_PAGE, nullptr}},
         VK_ESCAPE,
         IDCANCEL,
         Flags{},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszCase);
        CReportBuilderDlg dlg(&m_host);
        auto h = [&dlg] { return dlg.m_hWnd; };
        CSteps steps = Opened(dlg);
        for (const Action& action : c.actions) {
            const int nID = action.nID;
            if (action.pszTyped == nullptr) {
                auto pBefore = std::make_shared<bool>(false);
                steps.Do([=] { *pBefore = Checked(h(), nID); }).ClickItem(h, nID).Await([=] {
                    return Checked(h(), nID) != *pBefore;
                });
                continue;
            }
            const std::string strKeys = action.pszTyped;
            steps.ClickItem(h, nID)
                .Await([=] { return ::GetFocus() == Item(h(), nID); })
                .Type(strKeys)
                .Await([=] { return WindowText(Item(h(), nID)) == Typed(strKeys); });
        }
        if (c.wEndKey != 0)
            steps.Key(c.wEndKey);
        else
            steps.ClickItem(h, IDOK);
        EXPECT_EQ(RunScript(dlg, steps), c.nResult);
        if (c.nResult != IDOK)
            continue;
        EXPECT_EQ((Flags{dlg.m_pathAndLink, dlg.m_coverPage, dlg.m_statistic, dlg.m_charts,
                         dlg.m_reportNotes, dlg.m_callList}),
                  c.flags);
        EXPECT_STREQ(dlg.m_notes, c.pszNotes);
    }
}

// Resting the mouse on the icon shows the link tip, kept for ten seconds; the
// tip goes again when the mouse leaves the icon.
TEST_F(ReportDialogsTest, TheIconShowsTheLinkTipInput) {
    CReportBuilderDlg dlg(&m_host);
    auto h = [&dlg] { return dlg.m_hWnd; };
    HWND hWndTip = nullptr;
    std::string strTip;
    int nShowTime = 0;
    CSteps steps = Opened(dlg);
    steps.Do([&] { SendMouseMove(Center(Item(h(), IDOK))); })
        .Pause(100)
        .Do([&] { SendMouseMove(Center(Item(h(), IDC_BUILDER_INFO))); })
        .Await([&] { return (hWndTip = smalldlg::FindVisibleToolTip()) != nullptr; })
        .Do([&] {
            char szText[512] = "";
            TOOLINFOA info = {};
            info.cbSize = TTTOOLINFOA_V2_SIZE;
            info.hwnd = Item(h(), IDC_BUILDER_INFO);
            info.uId = reinterpret_cast<UINT_PTR>(info.hwnd);
            info.lpszText = szText;
            ::SendMessageA(hWndTip, TTM_GETTEXTA, sizeof szText, reinterpret_cast<LPARAM>(&info));
            strTip = szText;
            nShowTime =
                static_cast<int>(::SendMessageA(hWndTip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0));
            RECT rcTip = {};
            ::GetWindowRect(hWndTip, &rcTip);
            SaveDialogPng(h(), "ReportBuilderTip.png", &rcTip);
        })
        .Do([&] { SendMouseMove(Center(Item(h(), IDC_BUILDER_PATH_LINK))); })
        .Await([&] { return !::IsWindowVisible(hWndTip); })
        .Key(VK_ESCAPE);
    EXPECT_EQ(RunScript(dlg, steps), IDCANCEL);
    EXPECT_EQ(strTip, kLinkTip);
    EXPECT_EQ(nShowTime, 10000);
}

// ---------------------------------------------------------------------------
// Group Report

TEST_F(ReportDialogsTest, TheGroupDialogOpensSortedWithNothingChecked) {
    const struct Case {
        std::vector<std::string> agents;
        std::vector<std::string> listed;
        const char* pszCount;
    } cases[] = {
        {{"Bob", "alice", "Carl", "Aaron"},
         {"Aaron", "alice", "Bob", "Carl"},
         "Agents: 4 | Selected: 0"},
        {{}, {}, "Agents: 0 | Selected: 0"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> agents = c.agents;
        CGroupReportDlg dlg(agents, &m_host);
        ASSERT_TRUE(dlg.Create(IDD_GROUP_REPORT, &m_host));
        const HWND h = dlg.m_hWnd;
        EXPECT_EQ(WindowText(h), "Group Report");
        EXPECT_EQ(ListItems(Item(h, IDC_GROUP_AGENTS)), c.listed);
        EXPECT_EQ(WindowText(Item(h, IDC_GROUP_COUNT)), c.pszCount);
        EXPECT_FALSE(Enabled(h, IDOK));
        EXPECT_EQ(WindowText(Item(h, IDOK)), "Run");
        EXPECT_EQ(dlg.GetNotes(), "");
        EXPECT_EQ(agents, c.agents);
        dlg.DestroyWindow();
    }
}

// A tick on a box updates Run and the count line at once; a click on a name
// selects it without ticking it; the space bar ticks the selected name; Return
// runs with the ticked agents in the list's order.
TEST_F(ReportDialogsTest, TickedBoxesDecideRunAndTheCountInput) {
    std::vector<std::string> agents = {"B", "A", "C"};
    CGroupReportDlg dlg(agents, &m_host);
    auto h = [&dlg] { return dlg.m_hWnd; };
    auto list = [&] { return Item(h(), IDC_GROUP_AGENTS); };
    auto count = [&] { return WindowText(Item(h(), IDC_GROUP_COUNT)); };
    std::vector<std::pair<std::string, bool>> seen; // the count line and Run enabled
    auto see = [&] { seen.emplace_back(count(), Enabled(h(), IDOK)); };
    auto awaitCount = [&](const char* pszCount) {
        const std::string strCount = pszCount;
        return [&, strCount] { return count() == strCount; };
    };
    CSteps steps = Opened(dlg);
    steps.Click([&] { return RowPoint(list(), 1, true); })
        .Await(awaitCount("Agents: 3 | Selected: 1"))
        .Do(see)
        .Click([&] { return RowPoint(list(), 1, true); })
        .Await(awaitCount("Agents: 3 | Selected: 0"))
        .Do(see)
        .Click([&] { return RowPoint(list(), 2, false); })
        .Await([&] { return ::SendMessageA(list(), LB_GETCURSEL, 0, 0) == 2; })
        .Pause(200)
        .Do(see)
        .Key(VK_SPACE)
        .Await(awaitCount("Agents: 3 | Selected: 1"))
        .Do(see)
        .Click([&] { return RowPoint(list(), 0, true); })
        .Await(awaitCount("Agents: 3 | Selected: 2"))
        .Do(see)
        .Do([&] { SaveDialogPng(h(), "GroupReportDlg.png"); })
        .Key(VK_RETURN);
    EXPECT_EQ(RunScript(dlg, steps), IDOK);
    const std::vector<std::pair<std::string, bool>> expected = {
        {"Agents: 3 | Selected: 1", true},  {"Agents: 3 | Selected: 0", false},
        {"Agents: 3 | Selected: 0", false}, {"Agents: 3 | Selected: 1", true},
        {"Agents: 3 | Selected: 2", true},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(agents, (std::vector<std::string>{"A", "C"}));
}

TEST_F(ReportDialogsTest, SelectAllDeselectAllRunAndCancelInput) {
    const int kTickFirst = -1; // a click on the first row's box
    struct Click {
        int nID; // a button, or kTickFirst
        const char* pszCount;
        bool bRun; // the count line and Run after it
    };
    const struct Case {
        const char* pszCase;
        std::vector<std::string> agents;
        std::vector<Click> clicks;
        int nEnd; // IDOK or IDCANCEL clicked, or VK_ESCAPE pressed
        INT_PTR nResult;
        std::vector<std::string> handedBack;
    } cases[] = {
        {"Select All, then Run: every agent in sorted order",
         {"Bob", "alice", "Carl", "Dave"},
         {{IDC_GROUP_SELECT_ALL, "Agents: 4 | Selected: 4", true}},
         IDOK,
         IDOK,
         {"alice", "Bob", "Carl", "Dave"}},
        {"Deselect All disables Run at once; Escape leaves the list",
         {"Bob", "alice", "Carl"},
         {{kTickFirst, "Agents: 3 | Selected: 1", true},
          {IDC_GROUP_SELECT_ALL, "Agents: 3 | Selected: 3", true},
          {IDC_GROUP_DESELECT_ALL, "Agents: 3 | Selected: 0", false}},
         VK_ESCAPE,
         IDCANCEL,
         {"Bob", "alice", "Carl"}},
        {"Select All on an empty list enables Run, which hands back no agent",
         {},
         {{IDC_GROUP_SELECT_ALL, "Agents: 0 | Selected: 0", true}},
         IDOK,
         IDOK,
         {}},
        {"Cancel leaves the list as it was",
         {"Bob", "alice"},
         {{kTickFirst, "Agents: 2 | Selected: 1", true},
          {IDC_GROUP_SELECT_ALL, "Agents: 2 | Selected: 2", true}},
         IDCANCEL,
         IDCANCEL,
         {"Bob", "alice"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszCase);
        std::vector<std::string> agents = c.agents;
        CGroupReportDlg dlg(agents, &m_host);
        auto h = [&dlg] { return dlg.m_hWnd; };
        CSteps steps = Opened(dlg);
        // Each click changes the count line or Run: the script waits for that
        // before the next (and stalls, failing, when it never comes).
        for (const Click& click : c.clicks) {
            if (click.nID == kTickFirst)
                steps.Click([&] { return RowPoint(Item(h(), IDC_GROUP_AGENTS), 0, true); });
            else
                steps.ClickItem(h, click.nID);
            steps.Await([&] {
                return WindowText(Item(h(), IDC_GROUP_COUNT)) == click.pszCount &&
                       Enabled(h(), IDOK) == click.bRun;
            });
        }
        if (c.nEnd == VK_ESCAPE)
            steps.Key(VK_ESCAPE);
        else
            steps.ClickItem(h, c.nEnd);
        EXPECT_EQ(RunScript(dlg, steps), c.nResult);
        EXPECT_EQ(agents, c.handedBack);
    }
}

// Each "Add Notes..." opens an empty notes dialog: OK takes its text (Return
// in it makes a new line), Cancel and Escape keep the notes, OK on an empty
// edit empties them.
TEST_F(ReportDialogsTest, AddNotesTakesTheTextOnlyOnOkInput) {
    std::vector<std::string> agents = {"Bob", "alice"};
    CGroupReportDlg dlg(agents, &m_host);
    auto h = [&dlg] { return dlg.m_hWnd; };
    auto notesDlg = [&] { return FindThreadDialog(dlg.m_hWnd); };
    auto notesEdit = [&] { return Item(notesDlg(), IDC_GROUP_NOTES); };
    std::vector<std::string> shownAtOpen; // the notes edit's text as each opens
    std::vector<std::string> notes;       // the group's notes after each
    const struct Round {
        const char* pszTyped;
        int nEnd; // IDOK or IDCANCEL clicked, or VK_ESCAPE pressed
    } rounds[] = {
        {"team\nnotes", IDOK},
        {"other", IDCANCEL},
        {"third", VK_ESCAPE},
        {"", IDOK},
    };
    CSteps steps = Opened(dlg);
    for (const Round& round : rounds) {
        const std::string strKeys = round.pszTyped;
        steps.ClickItem(h, IDC_GROUP_ADD_NOTES)
            .Await([&] {
                return notesDlg() != nullptr && ::GetFocus() == notesEdit() &&
                       WindowText(notesDlg()) == "Group Report Notes";
            })
            .Do([&] { shownAtOpen.push_back(WindowText(notesEdit())); })
            .Type(strKeys)
            .Await([&, strKeys] { return WindowText(notesEdit()) == Typed(strKeys); });
        if (&round == &rounds[0])
            steps.Do([&] { SaveDialogPng(notesDlg(), "GroupReportNotes.png"); });
        if (round.nEnd == VK_ESCAPE)
            steps.Key(VK_ESCAPE);
        else
            steps.Click([&, nEnd = round.nEnd] { return Center(Item(notesDlg(), nEnd)); });
        steps.Await([&] { return notesDlg() == nullptr; }).Do([&] {
            notes.push_back(dlg.GetNotes());
        });
    }
    steps.Key(VK_ESCAPE);
    EXPECT_EQ(RunScript(dlg, steps), IDCANCEL);
    EXPECT_EQ(shownAtOpen, (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(notes,
              (std::vector<std::string>{"team\r\nnotes", "team\r\nnotes", "team\r\nnotes", ""}));
    EXPECT_EQ(agents, (std::vector<std::string>{"Bob", "alice"}));
}

TEST_F(ReportDialogsTest, TheGroupDialogsPaintOnWhiteScreen) {
    std::vector<std::string> agents = {"Bob", "alice"};
    CGroupReportDlg dlg(agents, &m_host);
    ASSERT_TRUE(dlg.Create(IDD_GROUP_REPORT, &m_host));
    dlg.ShowWindow(SW_SHOW);
    Settle();
    // Around the group, behind the label and the count line.
    EXPECT_EQ(WhiteShare(dlg.m_hWnd, RECT{1, 143, 160, 148}), 1.0);
    EXPECT_GT(WhiteShare(dlg.m_hWnd, RECT{14, 10, 214, 18}), 0.7);
    EXPECT_GT(WhiteShare(dlg.m_hWnd, RECT{7, 152, 157, 160}), 0.7);
    dlg.DestroyWindow();

    CGroupReportNotes notes(&m_host);
    ASSERT_TRUE(notes.Create(IDD_GROUP_REPORT_NOTES, &m_host));
    notes.ShowWindow(SW_SHOW);
    Settle();
    EXPECT_EQ(WindowText(notes.m_hWnd), "Group Report Notes");
    EXPECT_EQ(WindowText(Item(notes.m_hWnd, IDC_GROUP_NOTES)), "");
    EXPECT_EQ(WhiteShare(notes.m_hWnd, RECT{1, 88, 253, 92}), 1.0);
    EXPECT_EQ(WhiteShare(notes.m_hWnd, RECT{1, 93, 140, 113}), 1.0);
    notes.DestroyWindow();
}

} // namespace
