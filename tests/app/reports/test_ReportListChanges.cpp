// Tests of reports over a list that changes while they build, and of list
// windows that the user tries to close while their reports are on the stack.
// A build lets messages run: its progress window pumps them once the build has
// run a while, and the team report's group dialog runs a modal loop in the
// middle of it. The folder watcher's search then empties and refills the list
// under the build, and its refresh of a user's own list reads the headers
// again: the report is still of the list as it was when it was asked for,
// whole. While a build, or a modal dialog of the preview, runs, the main
// window takes no input: a click into the list and Ctrl+F4, or the list
// window's close box, close nothing under them; nor does the end of a folder
// watcher's search that started before the dialog and ends under it.
#include "native/gtest.h"

#include "CsvExport.h"
#include "ProgressWnd.h"
#include "ReportDialogsRes.h"
#include "ReportKinds.h"
#include "ReportProgress.h"
#include "ViewPreviews.h"
#include "resource.h"
#include "tests/app/ListViewTestBed.h"
#include "tests/app/SearchTestCriteria.h"
#include "tests/app/reports/ScoreTestForms.h"

#include "tests/reports/support/ReportReaders.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/BatchAllowance.h"
#include "tests/support/SyntheticInput.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

CAnsweringApp theApp;

const char kTitle[] = "calls";
const std::vector<std::string> kAgents = {"ann", "bob", "cy"};

BOOL CALLBACK TakeBuildProgress(HWND hWnd, LPARAM lParam) {
    char title[64] = "";
    ::GetWindowTextA(hWnd, title, sizeof title);
    if (!::IsWindowVisible(hWnd) || std::string(title) != "Report" ||
        ::GetDlgItem(hWnd, CProgressWnd::kCancelId) == nullptr)
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

// The thread's visible progress window of a report's build, or none.
HWND BuildProgressWindow() {
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), TakeBuildProgress,
                        reinterpret_cast<LPARAM>(&found));
    return found;
}

BOOL CALLBACK TakeSearchProgress(HWND hWnd, LPARAM lParam) {
    char title[64] = "";
    ::GetWindowTextA(hWnd, title, sizeof title);
    if (std::string(title) != "Progress" || ::GetDlgItem(hWnd, CProgressWnd::kCancelId) == nullptr)
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

// The thread's progress window of a search, or none.
HWND SearchProgressWindow() {
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), TakeSearchProgress,
                        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Posts a message once, as the window is disabled (its WM_ENABLE with FALSE):
// as a search's progress window takes the main window. A posted message goes
// before every timer message of the thread, so what it asks for comes before
// the next step of that search.
class CPostAsDisabled {
public:
    CPostAsDisabled(HWND hWatched, HWND hTarget, UINT message, WPARAM wParam)
        : m_hWatched(hWatched), m_hTarget(hTarget), m_message(message), m_wParam(wParam) {
        s_pCurrent = this;
        m_hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, &Hook, nullptr, ::GetCurrentThreadId());
    }
    ~CPostAsDisabled() {
        ::UnhookWindowsHookEx(m_hHook);
        s_pCurrent = nullptr;
    }
    CPostAsDisabled(const CPostAsDisabled&) = delete;
    CPostAsDisabled& operator=(const CPostAsDisabled&) = delete;

    bool Posted() const { return m_posted; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        const auto* pSent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        CPostAsDisabled* pThis = s_pCurrent;
        if (code == HC_ACTION && pThis != nullptr && !pThis->m_posted &&
            pSent->hwnd == pThis->m_hWatched && pSent->message == WM_ENABLE && !pSent->wParam)
            pThis->m_posted =
                ::PostMessageA(pThis->m_hTarget, pThis->m_message, pThis->m_wParam, 0) != FALSE;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    inline static CPostAsDisabled* s_pCurrent = nullptr;
    HWND m_hWatched;
    HWND m_hTarget;
    UINT m_message;
    WPARAM m_wParam;
    HHOOK m_hHook = nullptr;
    bool m_posted = false;
};

// What a report's CSV export says: the value beside each caption, and the
// whole text.
struct SReportCsv {
    std::map<std::string, std::string> values;
    std::string text;
};

class ReportListChangesTest : public CViewPreviewTest {
protected:
    ReportListChangesTest() : CViewPreviewTest(theApp, "ReportListChanges") {}

    void SetUp() override {
        MayTake(240);
        CViewPreviewTest::SetUp();
        // A build of a few hundred calls lets messages run after its first
        // few hundred steps, as a long one does after a while.
        m_showAfter = CReportProgress::GetShowAfter();
        CReportProgress::SetShowAfter(0);
    }
    void TearDown() override {
        CReportProgress::SetShowAfter(m_showAfter);
        CViewPreviewTest::TearDown();
    }

    // count calls written into the folder (below the test's), the agents
    // taking turns, each a minute later than the one before.
    std::vector<std::string> WriteCalls(const std::string& folder, int count) {
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i) {
            SViewRecording rec;
            rec.name = folder + "\\" + folder + std::to_string(i) + ".zel";
            rec.userId = kAgents[static_cast<size_t>(i) % kAgents.size()];
            rec.callerId = "0161 496 0" + std::to_string(i % 10);
            rec.duration = 1;
            rec.startTime = 1236000000 + i * 60;
            paths.push_back(m_bed.Write(rec));
        }
        return paths;
    }

    // The calls as a list window named kTitle: a folder list whose search is
    // that of the folder, or a list of the user's own watching that folder.
    CZelDorvaneView* OpenList(const std::vector<std::string>& paths, const std::string& folder,
                              bool usersOwn) {
        const std::string source = m_bed.Folder() + folder;
        CZelDorvaneView* pView = m_bed.OpenList(
            paths, usersOwn ? CZelDorvaneDoc::kCustomList : CZelDorvaneDoc::kFolderList, source);
        if (pView == nullptr)
            return nullptr;
        CZelDorvaneDoc* pDoc = pView->GetDocument();
        pDoc->SetTitle(kTitle);
        if (usersOwn) {
            pDoc->MarkUsersOwn();
        } else {
            pDoc->SetSearchCriteria(MatchEverything({source}, 1));
            pDoc->SetReusable(TRUE);
        }
        return pView;
    }

    static void StartWatcher(CZelDorvaneView* pView) {
        ::SendDlgItemMessageA(pView->m_hWnd, IDC_WATCHER, BM_SETCHECK, BST_CHECKED, 0);
        CListViewTestBed::Command(pView, IDC_WATCHER);
    }

    // Writes with write() until pred holds after it: the watcher thread may
    // not watch yet when a first change comes. False when pred never held.
    static bool ChangeUntil(const std::function<void()>& write, const std::function<bool()>& pred) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            write();
            const DWORD start = ::GetTickCount();
            while (::GetTickCount() - start < 3000) {
                if (pred())
                    return true;
                PumpPending();
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            }
        }
        return pred();
    }

    // The kind's report asked for through the list window's command: the
    // custom report with every part through its builder. Each step runs in
    // turn from the thread's loops (the build's among them) until it holds;
    // one the script never gets past fails the test. The preview, or none.
    CCustomReportDlg* AskForReport(CZelDorvaneView* pView, EReportKind kind,
                                   std::vector<CUiScript::Step> steps) {
        m_bed.m_pFrame->MDIActivate(pView->GetParentFrame());
        if (kind == kReportCustom)
            steps.insert(steps.begin(), FillBuilderWithEveryPart);
        const size_t stepCount = steps.size();
        size_t done = 0;
        for (CUiScript::Step& step : steps)
            step = [step, &done] { return step() && ++done > 0; };
        const std::vector<HWND> before = Previews();
        {
            CUiScript script([] { ADD_FAILURE() << "a step of the script never held"; },
                             std::move(steps));
            CListViewTestBed::Command(pView, FindReportKind(kind)->command);
        }
        EXPECT_EQ(stepCount, done) << "steps done while the report was asked for";
        for (HWND hWnd : Previews())
            if (std::find(before.begin(), before.end(), hWnd) == before.end())
                return PreviewOf(hWnd);
        return nullptr;
    }

    // The preview's report as its CSV export.
    SReportCsv ReadCsv(CCustomReportDlg& preview) {
        const std::string csv = m_out.File("report" + std::to_string(++m_exports) + ".csv");
        SReportCsv read;
        EXPECT_TRUE(ExportAs<CCsvConvertDescriptor>(
            preview, kExportCsv, [&](CCsvConvertDescriptor& d) { return d.Open(csv); }));
        char point[8] = "";
        ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SMONDECIMALSEP, point, sizeof point);
        const char separator = CsvSeparatorForDecimalPoint(point)[0];
        for (const std::vector<std::string>& row : ReportReaders::ReadCsvFile(csv, separator))
            for (size_t i = 0; i + 1 < row.size(); ++i)
                read.values.emplace(row[i], row[i + 1]);
        read.text = ReadWholeFile(csv);
        return read;
    }

    CTempFolder m_out;
    int m_exports = 0;
    unsigned m_showAfter = 0;
};

} // namespace

// A list that the folder watcher changes while a report of it builds, in the
// two ways it does: its search empties a folder list and fills it with what
// the folder holds now, and its refresh of a list of the user's own reads the
// listed headers again. The custom report with every part meets the change
// while its progress window shows, the team report while its group dialog does.
struct SChangeCase {
    const char* name;
    EReportKind kind;
    bool usersOwn;
    int calls;
};

class ReportOfAChangingListTest : public ReportListChangesTest,
                                  public ::testing::WithParamInterface<SChangeCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportOfAChangingListTest,
    ::testing::Values(
        SChangeCase{"CustomReportWhileTheFolderIsSearchedAgain", kReportCustom, false, 300},
        SChangeCase{"CustomReportWhileTheUsersListIsRefreshed", kReportCustom, true, 300},
        SChangeCase{"TeamReportWhileTheFolderIsSearchedAgain", kReportTeam, false, 6},
        SChangeCase{"TeamReportWhileTheUsersListIsRefreshed", kReportTeam, true, 6}),
    [](const ::testing::TestParamInfo<SChangeCase>& info) { return info.param.name; });

TEST_P(ReportOfAChangingListTest, TheReportIsOfTheListAsItWasWhenAskedFor) {
    const SChangeCase& c = GetParam();
    const std::vector<std::string> paths = WriteCalls("calls", c.calls);
    // The folder that the list's search names has lost all its calls but two
    // (they lie elsewhere now); the list has not searched it since.
    const std::vector<std::string> left =
        c.usersOwn ? std::vector<std::string>() : WriteCalls("watched", 2);
    CZelDorvaneView* pView = OpenList(paths, c.usersOwn ? "calls" : "watched", c.usersOwn);
    ASSERT_NE(nullptr, pView);
    CZelDorvaneDoc* pDoc = pView->GetDocument();
    CScoreTestForms forms;
    if (c.kind == kReportTeam) {
        const LONG formId = forms.AddForm("Greeting");
        for (int i = 0; i < pDoc->GetRecordingCount(); ++i)
            forms.Score(pDoc->GetRecording(i), formId, 80, {8});
    }
    StartWatcher(pView);

    // The change, made in the middle of the build; true once the list shows it.
    const std::string changed = paths[0];
    auto change = [&] {
        if (c.usersOwn) {
            // The first call's header now names another agent.
            SViewRecording rec;
            rec.name = changed.substr(m_bed.Folder().size());
            rec.userId = "zed";
            return ChangeUntil(
                [&] { m_bed.Write(rec); },
                [&] {
                    const int row = pDoc->FindRecording(changed.c_str());
                    return row >= 0 && std::string(pDoc->GetRecording(row)->GetUserId()) == "zed";
                });
        }
        // A recorder adds a call to the folder.
        SViewRecording rec;
        rec.name = "watched\\new.zel";
        rec.userId = "zed";
        return ChangeUntil([&] { m_bed.Write(rec); },
                           [&] { return pDoc->GetRecordingCount() == 3; });
    };
    bool listChanged = false;
    std::vector<CUiScript::Step> steps;
    if (c.kind == kReportCustom) {
        steps.push_back([&] {
            if (BuildProgressWindow() == nullptr)
                return false;
            listChanged = change();
            return true;
        });
    } else {
        steps.push_back([&] {
            HWND hDlg = FindThreadDialogWith(IDC_GROUP_AGENTS);
            if (hDlg == nullptr)
                return false;
            listChanged = change();
            ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_GROUP_SELECT_ALL, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, IDC_GROUP_SELECT_ALL)));
            ::PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, IDOK)));
            return true;
        });
    }
    CCustomReportDlg* pPreview = AskForReport(pView, c.kind, steps);
    ASSERT_TRUE(listChanged) << "the list did not change while the report built";
    ASSERT_NE(nullptr, pPreview);

    SReportCsv report = ReadCsv(*pPreview);
    EXPECT_EQ(std::string::npos, report.text.find("zed")) << "the changed list's agent";
    if (c.kind == kReportCustom) {
        EXPECT_EQ(kTitle, report.values["Call Source:"]);
        EXPECT_EQ(std::to_string(c.calls), report.values["Total Calls:"]);
        std::vector<std::string> missing;
        for (const std::string& path : paths) {
            const std::string name = path.substr(path.rfind('\\') + 1);
            if (report.text.find(name) == std::string::npos)
                missing.push_back(name);
        }
        EXPECT_TRUE(missing.empty())
            << missing.size() << " calls missing, the first " << missing.front();
        for (const std::string& path : left)
            EXPECT_EQ(std::string::npos, report.text.find(path.substr(path.rfind('\\') + 1)));
    } else {
        EXPECT_NE(std::string::npos,
                  report.text.find("Recordings Scored: " + std::to_string(c.calls)))
            << report.text;
    }
    EXPECT_TRUE(theApp.m_prompts.empty());
}

// The user tries to close the list window while a dialog of its report runs:
// the team report's group dialog, in the middle of the build, or the
// preview's Save As or page colour dialog. With a click into the list and
// Ctrl+F4, or with the list window's close box. The list window stays, and the
// report is made, or the file named is written.
struct SCloseCase {
    const char* name;
    UINT command; // the preview's command that opens the dialog; 0: the group dialog
    bool ctrlF4;
};

class ListWindowUnderItsReportTest : public ReportListChangesTest,
                                     public ::testing::WithParamInterface<SCloseCase> {
protected:
    // The steps of real input that closes the list window when its main
    // window takes it. The input is sent from the steps and handled by the
    // loop that runs them, the dialog's own, as the user's would be.
    static std::vector<CUiScript::Step> CloseSteps(CZelDorvaneView* pView, bool ctrlF4) {
        if (!ctrlF4) {
            return {[pView] {
                        CRect window;
                        pView->GetParentFrame()->GetWindowRect(&window);
                        const int caption = ::GetSystemMetrics(SM_CYCAPTION);
                        SendMouseMove(
                            CPoint(window.right - caption / 2 - ::GetSystemMetrics(SM_CXFRAME),
                                   window.top + ::GetSystemMetrics(SM_CYFRAME) + caption / 2));
                        SendLeftClick();
                        return true;
                    },
                    Wait(50)};
        }
        return {[pView] {
                    // Below the rows: a click on a cell would edit it, and the
                    // edit box would take the keys.
                    CRect list;
                    pView->GetList().GetWindowRect(&list);
                    SendMouseMove(CPoint(list.left + 30, list.bottom - 30));
                    SendLeftClick();
                    return true;
                },
                // The X server's answer to the pointer's warp says that no Ctrl
                // is held: once Wine has asked where the pointer is (its record
                // then older than 100 ms), that answer has come before Ctrl goes
                // down.
                Wait(30),
                [] {
                    POINT cursor = {};
                    ::GetCursorPos(&cursor);
                    return true;
                },
                Wait(5),
                [] {
                    SendKey(VK_CONTROL, false);
                    SendKeyTap(VK_F4);
                    return true;
                },
                Wait(10),
                [] {
                    SendKey(VK_CONTROL, true);
                    return true;
                },
                Wait(50)};
    }
};

INSTANTIATE_TEST_SUITE_P(
    Cases, ListWindowUnderItsReportTest,
    ::testing::Values(SCloseCase{"GroupDialogAndCtrlF4", 0, true},
                      SCloseCase{"GroupDialogAndCloseBox", 0, false},
                      SCloseCase{"SaveAsAndCloseBox", ID_PREVIEW_SAVE, false},
                      SCloseCase{"PageColourAndCloseBox", ID_PREVIEW_PAGE_COLOUR, false}),
    [](const ::testing::TestParamInfo<SCloseCase>& info) { return info.param.name; });

TEST_P(ListWindowUnderItsReportTest, TheListWindowStaysInput) {
    const SCloseCase& c = GetParam();
    CZelDorvaneView* pView = OpenList(WriteCalls("calls", 6), "calls", true);
    ASSERT_NE(nullptr, pView);
    CZelDorvaneDoc* pDoc = pView->GetDocument();
    CScoreTestForms forms;
    const LONG formId = forms.AddForm("Greeting");
    for (int i = 0; i < pDoc->GetRecordingCount(); ++i)
        forms.Score(pDoc->GetRecording(i), formId, 80, {8});
    // A list window of its own size in the main window's corner, its close
    // box on its own caption, where no preview or dialog lies over it.
    m_bed.m_pFrame->MDIRestore(pView->GetParentFrame());
    pView->GetParentFrame()->MoveWindow(0, 0, 420, 300);
    m_bed.m_pFrame->SetForegroundWindow();
    Settle(300);
    const HWND hView = pView->m_hWnd;
    const std::string saved = m_out.File("saved.csv");

    // The dialog, the input that would close the list window, then the
    // dialog's answer: Run with every agent, the file's name and Save, or
    // Cancel.
    CCustomReportDlg* pPreview = nullptr;
    HWND hDlg = nullptr;
    bool answered = false;
    std::vector<CUiScript::Step> steps = {[&] {
        hDlg = c.command == 0 ? FindThreadDialogWith(IDC_GROUP_AGENTS)
                              : FindThreadDialog(pPreview->m_hWnd);
        return hDlg != nullptr;
    }};
    for (CUiScript::Step& step : CloseSteps(pView, c.ctrlF4))
        steps.push_back(step);
    steps.push_back([&] {
        answered = ::IsWindow(hDlg) != FALSE;
        if (!answered)
            return true;
        UINT answer = IDCANCEL;
        if (c.command == 0) {
            answer = IDOK;
            ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_GROUP_SELECT_ALL, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, IDC_GROUP_SELECT_ALL)));
        } else if (c.command == ID_PREVIEW_SAVE) {
            answer = IDOK;
            ::SetDlgItemTextA(hDlg, 0x47C, saved.c_str());
        }
        ::PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, static_cast<int>(answer))));
        return true;
    });

    if (c.command == 0) {
        pPreview = AskForReport(pView, kReportTeam, steps);
    } else {
        pPreview = AskForReport(pView, kReportStatistics, {});
        ASSERT_NE(nullptr, pPreview);
        // Below the list window; its dialogs come up over it.
        pPreview->MoveWindow(100, 560, 1100, 440);
        CUiScript script([] { ADD_FAILURE() << "a step of the script never held"; }, steps);
        pPreview->SendMessage(WM_COMMAND, MAKEWPARAM(c.command, 0), 0);
    }
    ASSERT_TRUE(::IsWindow(hView)) << "the list window closed under the dialog";
    EXPECT_TRUE(answered) << "the dialog went";
    ASSERT_NE(nullptr, pPreview);
    if (c.command == 0) {
        EXPECT_NE(std::string::npos, ReadCsv(*pPreview).text.find("Recordings Scored: 6"));
    } else if (c.command == ID_PREVIEW_SAVE) {
        EXPECT_NE(std::string::npos, ReadWholeFile(saved).find("STATISTICS"));
    }
    EXPECT_TRUE(::IsWindowEnabled(m_bed.m_pFrame->m_hWnd)) << "the main window takes input again";
    EXPECT_TRUE(theApp.m_prompts.empty());
}

// The folder watcher's search of the list starts, and a dialog of the list's
// preview opens before it ends: the preview's Save As or page colour dialog,
// or the team report's group dialog in the middle of its build. The search
// ends under the dialog: the main window takes no input until the dialog has
// gone, and then takes it again.
struct SSearchEndCase {
    const char* name;
    UINT command; // the preview's command that opens the dialog; 0: the group dialog
};

class WatcherSearchEndingUnderAPreviewDialogTest
    : public ReportListChangesTest,
      public ::testing::WithParamInterface<SSearchEndCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, WatcherSearchEndingUnderAPreviewDialogTest,
                         ::testing::Values(SSearchEndCase{"SaveAs", ID_PREVIEW_SAVE},
                                           SSearchEndCase{"PageColour", ID_PREVIEW_PAGE_COLOUR},
                                           SSearchEndCase{"GroupDialog", 0}),
                         [](const ::testing::TestParamInfo<SSearchEndCase>& info) {
                             return info.param.name;
                         });

TEST_P(WatcherSearchEndingUnderAPreviewDialogTest, TheMainWindowStaysHeldUntilTheDialogGoes) {
    const SSearchEndCase& c = GetParam();
    CZelDorvaneView* pView = OpenList(WriteCalls("watched", 6), "watched", false);
    ASSERT_NE(nullptr, pView);
    CZelDorvaneDoc* pDoc = pView->GetDocument();
    CScoreTestForms forms;
    const LONG formId = forms.AddForm("Greeting");
    for (int i = 0; i < pDoc->GetRecordingCount(); ++i)
        forms.Score(pDoc->GetRecording(i), formId, 80, {8});
    CCustomReportDlg* pPreview = nullptr;
    if (c.command != 0) {
        pPreview = AskForReport(pView, kReportStatistics, {});
        ASSERT_NE(nullptr, pPreview);
    }
    const HWND hFrame = m_bed.m_pFrame->m_hWnd;
    ASSERT_TRUE(::IsWindowEnabled(hFrame));
    StartWatcher(pView);

    // The dialog is asked for as the watcher's search takes the main window;
    // the rest of the search runs in the dialog's loop.
    CPostAsDisabled ask(hFrame, c.command != 0 ? pPreview->m_hWnd : pView->m_hWnd, WM_COMMAND,
                        c.command != 0 ? c.command : FindReportKind(kReportTeam)->command);
    const std::string saved = m_out.File("saved.csv");
    HWND hDlg = nullptr;
    bool heldUnderTheDialog = false;
    CUiScript script(
        [&] { ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0); },
        {[&] {
             hDlg = c.command == 0 ? FindThreadDialogWith(IDC_GROUP_AGENTS)
                                   : FindThreadDialog(pPreview->m_hWnd);
             return hDlg != nullptr;
         },
         // The search ends: its progress window goes, the new call is listed.
         [&] { return SearchProgressWindow() == nullptr && pDoc->GetRecordingCount() == 7; },
         [&] {
             heldUnderTheDialog = !::IsWindowEnabled(hFrame);
             UINT answer = IDCANCEL;
             if (c.command == 0) {
                 answer = IDOK;
                 ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_GROUP_SELECT_ALL, BN_CLICKED),
                                reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, IDC_GROUP_SELECT_ALL)));
             } else if (c.command == ID_PREVIEW_SAVE) {
                 answer = IDOK;
                 ::SetDlgItemTextA(hDlg, 0x47C, saved.c_str());
             }
             ::PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED),
                            reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, static_cast<int>(answer))));
             return true;
         }});
    // A recorder adds a call to the folder.
    SViewRecording rec;
    rec.name = "watched\\new.zel";
    rec.userId = "zed";
    ASSERT_TRUE(ChangeUntil([&] { m_bed.Write(rec); }, [&] { return script.Finished(); }))
        << "the dialog never met the end of the watcher's search";
    EXPECT_TRUE(ask.Posted());
    EXPECT_TRUE(heldUnderTheDialog) << "the search's end gave the main window back";
    EXPECT_TRUE(PumpUntil([&] { return ::IsWindowEnabled(hFrame) != FALSE; }))
        << "the main window takes input again once the dialog has gone";
    if (c.command == ID_PREVIEW_SAVE) {
        EXPECT_NE(std::string::npos, ReadWholeFile(saved).find("STATISTICS"));
    }
    if (c.command == 0) {
        const std::vector<HWND> previews = Previews();
        ASSERT_EQ(1u, previews.size());
        EXPECT_NE(std::string::npos,
                  ReadCsv(*PreviewOf(previews[0])).text.find("Recordings Scored: 6"));
    }
    EXPECT_TRUE(theApp.m_prompts.empty());
}
