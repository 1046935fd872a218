// Tests of CMainFrame, the main MDI frame: its creation with the two panels,
// the searches it runs under the progress window (no match, one folder, two
// folders, the reuse of list windows, one search at a time, a rescan that names
// its list, a walk that finds nothing, one that ends under a report preview's
// dialog), the private messages (null pointers
// included), the play history, the passphrase, the panels, timer 3's steps and
// the states of its commands. A folder of sample recordings stands in for a
// recorder's folder; every test has configuration folders of its own.
#include "native/gtest.h"
#include "tests/support/ToldProblems.h"

#include "AppMessages.h"
#include "AppPaths.h"
#include "CallScore.h"
#include "CallHistory.h"
#include "ChildFrm.h"
#include "MainFrm.h"
#include "PlayerForm.h"
#include "ProgressWnd.h"
#include "ReportKinds.h"
#include "ReportDialogsRes.h"
#include "ReportPreviewRes.h"
#include "ScoredFileListEntry.h"
#include "ScoreFormManager.h"
#include "ScoringRes.h"
#include "SearchManager.h"
#include "StoreSaves.h"
#include "ViewReportPreview.h"
#include "ZelDorvaneDoc.h"
#include "ZelDorvaneView.h"
#include "resource.h"

#include "tests/app/ClipboardTestKit.h"
#include "tests/app/RecordingPdfViewer.h"
#include "tests/app/SearchTestCriteria.h"
#include "tests/app/SkinnedAnsweringApp.h"
#include "tests/app/StoreTestFolders.h"
#include "tests/app/TreeOutline.h"
#include "tests/app/reports/ScoreTestForms.h"
#include "tests/support/AudioCapture.h"
#include "tests/support/Canvas.h"
#include "tests/support/MdiScaffold.h"
#include "tests/support/SampleRecordings.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiScript.h"

#include "Common/KWString.h"
#include "Common/PlaybackManager.h"
#include "Common/Settings.h"

#include "toolkit/OXSkinnedApp.h"

#include "framework/CmdUI.h"
#include "framework/Ole.h"
#include "framework/OleData.h"

#include <cstdio>
#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using CFrameTestApp = CSkinnedAnsweringApp;

CFrameTestApp theApp;

const char kNoRecordings[] = "No recordings found which match your specified criteria.";
const int kUserIdColumn = 2; // of the call list

// The frame with the file dialogs of Append and the phone-book import
// answered by the test.
class CTestMainFrame : public CMainFrame {
public:
    CString m_strChosen; // empty: the dialog is cancelled
    int m_nPrompts = 0;

protected:
    BOOL PromptForOpenFile(LPCTSTR, LPCTSTR, CString& strPath) override {
        ++m_nPrompts;
        strPath = m_strChosen;
        return !m_strChosen.IsEmpty();
    }
};

// Records what the frame's update handlers set.
class CStateProbe : public CCmdUI {
public:
    void Enable(BOOL bOn) override {
        m_nEnabled = bOn ? 1 : 0;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override { m_nChecked = nCheck; }
    int m_nEnabled = -1;
    int m_nChecked = -1;
};

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(AfxOleInit());
        theApp.SetCurrentSkin("Office 2003");
        theApp.m_prompts.clear();
        theApp.m_answers.clear();
        CSettings::GetInstance()->Load();
        CCallHistory::GetInstance()->Clear();
        // The report kinds' commands, as the program registers them at start.
        IReportPreview::RegisterCommands(&ReportKindOfCommand);
        m_pFrame = new CTestMainFrame;
        ASSERT_TRUE(m_scaffold.SetUp(new CDocManager, IDR_ZELTYPE, RUNTIME_CLASS(CZelDorvaneDoc),
                                     RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CZelDorvaneView),
                                     m_pFrame, IDR_MAINFRAME, CSize(1100, 800)));
        Settle(200);
    }

    void TearDown() override {
        CMainFrame::SetArchiveHooks({nullptr, nullptr, nullptr, nullptr});
        // Lists that were changed are closed without their question.
        for (int i = 0; i < 20; ++i)
            theApp.m_answers.push_back(IDNO);
        m_scaffold.TearDown();
        IReportPreview::RegisterCommands(nullptr);
        theApp.m_answers.clear();
        CCallHistory::DeleteInstance();
        CSettings::DeleteInstance();
        PumpPending();
    }

    // A folder with the sample recordings; its path without the last backslash.
    std::string SampleFolder(CTempFolder& folder, const char* name) {
        std::string path = folder.File(name) + "\\";
        ::CreateDirectoryA(path.c_str(), nullptr);
        m_samples = MakeSampleRecordings(path);
        EXPECT_FALSE(m_samples.empty());
        return path.substr(0, path.size() - 1);
    }

    static SearchCriteria Criteria(const std::vector<std::string>& sources) {
        return MatchEverything(sources, 1);
    }

    bool WaitForSearch() {
        return PumpUntil([this] { return !m_pFrame->IsSearching(); });
    }

    // Runs a search to its end; false when it did not start or end.
    bool Search(const std::vector<std::string>& sources, bool bNewWindow = false,
                CZelDorvaneDoc* pTarget = nullptr) {
        if (!m_pFrame->StartSearch(Criteria(sources), bNewWindow, pTarget))
            return false;
        return WaitForSearch();
    }

    int ListWindowCount() {
        int count = 0;
        m_pFrame->ForEachListView([&](CZelDorvaneView*) { ++count; });
        return count;
    }

    bool Prompted(const std::string& text) const {
        for (const auto& prompt : theApp.m_prompts) {
            if (prompt == text)
                return true;
        }
        return false;
    }

    int State(UINT nID, int* pChecked = nullptr) {
        CStateProbe probe;
        probe.m_nID = nID;
        probe.DoUpdate(m_pFrame, TRUE);
        if (pChecked != nullptr)
            *pChecked = probe.m_nChecked;
        return probe.m_nEnabled;
    }

    CStoreTestFolders m_folders{"MainFrame"};
    CMdiScaffold m_scaffold;
    CTestMainFrame* m_pFrame = nullptr;
    std::vector<SSampleRecording> m_samples;
};

TEST_F(MainFrameTest, CreationDocksBothPanelsAndSetsUpTheMenusScreen) {
    COutlookBar& access = m_pFrame->GetAccessPanel();
    CPlayerBar& player = m_pFrame->GetPlayerPanel();
    ASSERT_TRUE(::IsWindow(access.GetSafeHwnd()));
    ASSERT_TRUE(::IsWindow(player.GetSafeHwnd()));
    EXPECT_EQ(IDC_ACCESS_PANEL, access.GetDlgCtrlID());
    EXPECT_EQ(IDC_PLAYER_PANEL, player.GetDlgCtrlID());
    EXPECT_EQ(m_pFrame->GetControlBar(AFX_IDW_DOCKBAR_LEFT), access.m_pDockBar);
    EXPECT_EQ(m_pFrame->GetControlBar(AFX_IDW_DOCKBAR_BOTTOM), player.m_pDockBar);
    EXPECT_NE(nullptr, m_pFrame->GetPlayerForm());
    EXPECT_EQ(1, m_pFrame->SendMessage(WM_QUERYTABDOCKING));
    EXPECT_FALSE(m_pFrame->GetMenuBar().IsDragAnywhere());
    EXPECT_NE(nullptr, COXBitmapMenuOrganizer::FindOrganizer(m_pFrame->m_hWnd));
    // The frame is the playback engine's window: a finished buffer reaches it.
    EXPECT_EQ(1, m_pFrame->SendMessage(MM_WOM_DONE, 0, 0));
    // Maximised at creation (it was shown at a size of its own here).
    CREATESTRUCT cs = {};
    EXPECT_TRUE(m_pFrame->PreCreateWindow(cs));
    EXPECT_EQ(DWORD(WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE | WS_MAXIMIZE), DWORD(cs.style));

    // The panel fills the frame for a moment, and the dock takes it back.
    CRect rectBefore, rectAfter;
    player.GetWindowRect(&rectBefore);
    m_pFrame->FitPlayerPanel();
    player.GetWindowRect(&rectAfter);
    EXPECT_EQ(rectBefore, rectAfter);

    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    Settle(300);
    CRect rectFrame;
    m_pFrame->GetWindowRect(&rectFrame);
    EXPECT_TRUE(SaveScreenPng(rectFrame, "main_frame.png"));

    // The list's File popup: bitmap menu items, kept with the frame around it.
    COXMenuBar& bar = m_pFrame->GetMenuBar();
    HWND hPopup = nullptr;
    bool bOwnerDrawn = false;
    DWORD dwShown = 0;
    CUiScript script(::EndMenu, {[&] {
                                     bar.PostMessage(WM_OX_MENUBAR_OPENITEM, 0);
                                     return true;
                                 },
                                 [&] {
                                     hPopup = ::FindWindowExA(nullptr, nullptr, "#32768", nullptr);
                                     return hPopup != nullptr && ::IsWindowVisible(hPopup);
                                 },
                                 [&] {
                                     if (dwShown == 0)
                                         dwShown = ::GetTickCount();
                                     return ::GetTickCount() - dwShown > 500;
                                 },
                                 [&] {
                                     HMENU hFile = ::GetSubMenu(bar.GetMenuHandle(), 0);
                                     MENUITEMINFOA info = {};
                                     info.cbSize = sizeof(info);
                                     info.fMask = MIIM_FTYPE;
                                     bOwnerDrawn = ::GetMenuItemInfoA(hFile, 0, TRUE, &info) &&
                                                   (info.fType & MFT_OWNERDRAW) != 0;
                                     CRect rectPopup, rectShot;
                                     ::GetWindowRect(hPopup, &rectPopup);
                                     rectShot.UnionRect(rectFrame, rectPopup);
                                     SaveScreenPng(rectShot, "main_frame_file_menu.png");
                                     ::EndMenu();
                                     return true;
                                 }});
    EXPECT_TRUE(PumpUntil([&] { return script.Finished() || script.Stalled(); }));
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(bOwnerDrawn);
    Settle(200);
}

TEST_F(MainFrameTest, ASearchWithoutAMatchOpensNoWindow) {
    CTempFolder temp;
    const std::string empty = temp.File("empty");
    ::CreateDirectoryA(empty.c_str(), nullptr);
    struct Case {
        const char* what;
        std::string source;
    } cases[] = {{"a folder without recordings", empty},
                 {"a folder that does not exist", temp.File("missing")}};
    for (const Case& c : cases) {
        theApp.m_prompts.clear();
        EXPECT_FALSE(m_pFrame->StartSearch(Criteria({c.source}), false, nullptr)) << c.what;
        EXPECT_FALSE(m_pFrame->IsSearching()) << c.what;
        EXPECT_EQ(nullptr, m_pFrame->GetSearchProgress()) << c.what;
        EXPECT_TRUE(Prompted(kNoRecordings)) << c.what;
        EXPECT_EQ(0, ListWindowCount()) << c.what;
        // The main window takes input again.
        EXPECT_TRUE(m_pFrame->IsWindowEnabled()) << c.what;
    }
}

TEST_F(MainFrameTest, OneFolderMakesAFolderListAndTwoACustomList) {
    CTempFolder temp;
    const std::string first = SampleFolder(temp, "first");
    const std::string second = SampleFolder(temp, "second");
    const int perFolder = static_cast<int>(m_samples.size());

    ASSERT_TRUE(Search({first}));
    CZelDorvaneDoc* pDoc = m_pFrame->GetActiveListDocument();
    ASSERT_NE(nullptr, pDoc);
    EXPECT_EQ(perFolder, pDoc->GetRecordingCount());
    EXPECT_EQ(CZelDorvaneDoc::kFolderList, pDoc->GetListKind());
    EXPECT_STREQ(first.c_str(), pDoc->GetSource());
    EXPECT_TRUE(pDoc->IsReusable());
    // Newest first.
    for (int i = 1; i < pDoc->GetRecordingCount(); ++i)
        EXPECT_GE(pDoc->GetRecording(i - 1)->m_startTime, pDoc->GetRecording(i)->m_startTime);

    // The reusable list is filled again: no second window.
    ASSERT_TRUE(Search({first, second}));
    EXPECT_EQ(1, ListWindowCount());
    EXPECT_EQ(pDoc, m_pFrame->GetActiveListDocument());
    EXPECT_EQ(2 * perFolder, pDoc->GetRecordingCount());
    EXPECT_EQ(CZelDorvaneDoc::kCustomList, pDoc->GetListKind());
    EXPECT_STREQ("", pDoc->GetSource());

    // A single recording is no folder: it makes a custom list.
    ASSERT_TRUE(Search({m_samples[0].path}));
    EXPECT_EQ(1, pDoc->GetRecordingCount());
    EXPECT_EQ(CZelDorvaneDoc::kCustomList, pDoc->GetListKind());
    EXPECT_STREQ("", pDoc->GetSource());
}

TEST_F(MainFrameTest, ANewListIsNeverReplacedByASearch) {
    CTempFolder temp;
    const std::string folder = SampleFolder(temp, "calls");
    ASSERT_TRUE(Search({folder}));
    CZelDorvaneDoc* pSearched = m_pFrame->GetActiveListDocument();

    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    CZelDorvaneDoc* pNew = m_pFrame->GetActiveListDocument();
    ASSERT_NE(pSearched, pNew);
    EXPECT_FALSE(pNew->IsReusable());
    EXPECT_EQ(CZelDorvaneDoc::kCustomList, pNew->GetListKind());

    ASSERT_TRUE(Search({folder}));
    EXPECT_EQ(3, ListWindowCount());
    EXPECT_EQ(0, pNew->GetRecordingCount());
    EXPECT_EQ(static_cast<int>(m_samples.size()), pSearched->GetRecordingCount());
    EXPECT_EQ(static_cast<int>(m_samples.size()),
              m_pFrame->GetActiveListDocument()->GetRecordingCount());
}

// The labels of the frame's tabs over its list windows, as the tab strip
// shows them.
std::vector<std::string> TabLabels(CWnd* pFrame) {
    std::vector<std::string> labels;
    const HWND hTabs = ::GetDlgItem(pFrame->m_hWnd, IDC_OXTABWORKSPACE);
    const int count = hTabs != nullptr ? TabCtrl_GetItemCount(hTabs) : 0;
    for (int i = 0; i < count; ++i) {
        char text[MAX_PATH] = "";
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = MAX_PATH;
        ::SendMessageA(hTabs, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
        labels.push_back(text);
    }
    return labels;
}

// A list the user made (File New) or whose calls the user changed (a paste,
// a remove) is the user's: a search, whatever the list shows after (a sort,
// another paste), fills a window of its own, and every window keeps one tab.
TEST_F(MainFrameTest, AListTheUserMadeOrChangedIsNeverReplacedByASearch) {
    CTempFolder temp;
    const std::string folder = SampleFolder(temp, "calls");
    const std::string other = SampleFolder(temp, "other");
    const int perFolder = static_cast<int>(m_samples.size());
    const std::string pasted = m_samples[0].path; // of "other"
    auto paste = [&] {
        CZelDorvaneDoc* pDoc = m_pFrame->GetActiveListDocument();
        const int before = pDoc->GetRecordingCount();
        return WithinTenTries([&] {
            if (!PutFilesOnClipboard(m_pFrame->m_hWnd, {pasted}))
                return false;
            m_pFrame->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
            return pDoc->GetRecordingCount() == before + 1;
        });
    };
    auto sortByUser = [&] {
        m_pFrame->GetActiveListView()->SendMessage(WM_LIST_SORT, kUserIdColumn, 1);
    };
    struct Case {
        const char* what;
        std::function<bool()> make; // the active list, made or changed by the user
        int calls;                  // the calls it holds then
        bool holdsPasted;
    } cases[] = {
        {"File New, then a paste",
         [&] {
             m_pFrame->SendMessage(WM_COMMAND, ID_FILE_NEW);
             return paste();
         },
         1, true},
        {"File New, a paste and a sort",
         [&] {
             m_pFrame->SendMessage(WM_COMMAND, ID_FILE_NEW);
             if (!paste())
                 return false;
             sortByUser();
             return true;
         },
         1, true},
        {"a search's list, then a paste", [&] { return Search({folder}) && paste(); },
         perFolder + 1, true},
        {"a search's list, then a remove",
         [&] {
             if (!Search({folder}))
                 return false;
             m_pFrame->GetActiveListView()->SelectOnly(1);
             m_pFrame->SendMessage(WM_COMMAND, ID_EDIT_REMOVE);
             sortByUser();
             return true;
         },
         perFolder - 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int windowsBefore = ListWindowCount();
        ASSERT_TRUE(c.make());
        CZelDorvaneDoc* pMine = m_pFrame->GetActiveListDocument();
        ASSERT_NE(nullptr, pMine);
        EXPECT_EQ(c.calls, pMine->GetRecordingCount());
        EXPECT_FALSE(pMine->IsReusable());
        const int windows = ListWindowCount();
        EXPECT_LE(windows, windowsBefore + 1);

        ASSERT_TRUE(Search({other}));
        EXPECT_EQ(windows + 1, ListWindowCount());
        EXPECT_TRUE(m_pFrame->IsOpenDocument(pMine));
        EXPECT_NE(pMine, m_pFrame->GetActiveListDocument());
        EXPECT_EQ(c.calls, pMine->GetRecordingCount());
        EXPECT_EQ(c.holdsPasted, pMine->FindRecording(pasted.c_str()) >= 0);
        EXPECT_EQ(perFolder, m_pFrame->GetActiveListDocument()->GetRecordingCount());
        // A refresh of the user's list rereads it: no search replaces it either.
        m_pFrame->ForEachListView([&](CZelDorvaneView* pView) {
            if (pView->GetDocument() == pMine)
                m_pFrame->MDIActivate(pView->GetParentFrame());
        });
        ASSERT_EQ(pMine, m_pFrame->GetActiveListDocument());
        m_pFrame->GetActiveListView()->SendMessage(WM_COMMAND, IDC_LIST_REFRESH);
        PumpPending();
        EXPECT_FALSE(m_pFrame->IsSearching());
        EXPECT_EQ(c.calls, pMine->GetRecordingCount());

        Settle(1200); // the tabs follow the windows on their timer
        EXPECT_EQ(ListWindowCount(), static_cast<int>(TabLabels(m_pFrame).size()));
        for (const std::string& label : TabLabels(m_pFrame))
            EXPECT_NE("*", label);
    }
}

// At start-up the play history's single tab may be laid out in a frame too
// narrow for it, which adds the strip's empty spare tab: a list window opened
// then takes its place, and no empty tab stays among the list windows' tabs
// once the frame is wide again.
TEST_F(MainFrameTest, NoEmptyTabStaysBesideTheListWindows) {
    m_pFrame->PrepareFirstPaint(true);
    CRect rect;
    m_pFrame->GetWindowRect(&rect);
    m_pFrame->MoveWindow(rect.left, rect.top, 200, 400);
    Settle(600);
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    Settle(600);
    m_pFrame->MoveWindow(&rect);
    Settle(1200);
    EXPECT_EQ(2, ListWindowCount());
    EXPECT_EQ((std::vector<std::string>{"Play History", "Custom"}), TabLabels(m_pFrame));
}

TEST_F(MainFrameTest, ARescanFillsTheListThatAskedForIt) {
    CTempFolder temp;
    const std::string first = SampleFolder(temp, "first");
    const std::string second = SampleFolder(temp, "second");
    ASSERT_TRUE(Search({first}));
    CZelDorvaneDoc* pAsking = m_pFrame->GetActiveListDocument();
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    CZelDorvaneDoc* pActive = m_pFrame->GetActiveListDocument();
    ASSERT_NE(pAsking, pActive);

    // The rescan of the background list while another window is active.
    auto* pCriteria = new SearchCriteria(Criteria({second, first}));
    EXPECT_EQ(1, m_pFrame->SendMessage(WM_RESCAN_FOLDERS, reinterpret_cast<WPARAM>(pCriteria),
                                       reinterpret_cast<LPARAM>(pAsking)));
    ASSERT_TRUE(WaitForSearch());
    EXPECT_EQ(2, ListWindowCount());
    EXPECT_EQ(pActive, m_pFrame->GetActiveListDocument());
    EXPECT_EQ(0, pActive->GetRecordingCount());
    EXPECT_EQ(2 * static_cast<int>(m_samples.size()), pAsking->GetRecordingCount());

    // Its window closes while the search runs: the results get one of their own.
    pCriteria = new SearchCriteria(Criteria({second}));
    m_pFrame->SendMessage(WM_RESCAN_FOLDERS, reinterpret_cast<WPARAM>(pCriteria),
                          reinterpret_cast<LPARAM>(pAsking));
    ASSERT_TRUE(m_pFrame->IsSearching());
    pAsking->OnCloseDocument();
    EXPECT_FALSE(m_pFrame->IsOpenDocument(pAsking));
    ASSERT_TRUE(WaitForSearch());
    EXPECT_EQ(2, ListWindowCount());
    EXPECT_EQ(0, pActive->GetRecordingCount());
    CZelDorvaneDoc* pResults = m_pFrame->GetActiveListDocument();
    ASSERT_NE(nullptr, pResults);
    EXPECT_NE(pActive, pResults);
    EXPECT_EQ(static_cast<int>(m_samples.size()), pResults->GetRecordingCount());
}

TEST_F(MainFrameTest, OnlyOneSearchRunsAtATime) {
    CTempFolder temp;
    const std::string folder = SampleFolder(temp, "calls");
    ASSERT_TRUE(m_pFrame->StartSearch(Criteria({folder}), false, nullptr));
    CProgressWnd* pProgress = m_pFrame->GetSearchProgress();
    ASSERT_NE(nullptr, pProgress);

    // The timer polls once a second, so the first search is still on.
    EXPECT_FALSE(m_pFrame->StartSearch(Criteria({folder}), true, nullptr));
    auto* pCriteria = new SearchCriteria(Criteria({folder}));
    m_pFrame->SendMessage(WM_RESCAN_FOLDERS, reinterpret_cast<WPARAM>(pCriteria), 0);
    auto* pFolders = new CKWArray<CKWString>(0, 10);
    pFolders->Add(CKWString(folder.c_str()));
    m_pFrame->SendMessage(WM_CREATE_RECORDING_LIST, reinterpret_cast<WPARAM>(pFolders), 0);
    int refusals = 0;
    for (const auto& prompt : theApp.m_prompts)
        refusals += prompt == CMainFrame::kSearchRunningText ? 1 : 0;
    EXPECT_EQ(3, refusals);
    EXPECT_EQ(pProgress, m_pFrame->GetSearchProgress());

    ASSERT_TRUE(WaitForSearch());
    EXPECT_EQ(1, ListWindowCount());
    EXPECT_EQ(static_cast<int>(m_samples.size()),
              m_pFrame->GetActiveListDocument()->GetRecordingCount());
}

TEST_F(MainFrameTest, AWalkThatExaminedNothingEndsAsAnEmptySearch) {
    CTempFolder temp;
    const std::string folder = SampleFolder(temp, "calls");
    ASSERT_TRUE(m_pFrame->StartSearch(Criteria({folder}), false, nullptr));
    // The walk is over and has examined nothing of what was counted, as when
    // every counted file vanished before the walk reached it.
    CSearchManager* pManager = CSearchManager::GetInstance();
    pManager->Stop();
    pManager->SetCriteria(Criteria({folder}), CResultSort::kSortStartTime, 1);
    SearchProgress progress;
    pManager->GetProgress(progress);
    ASSERT_GT(progress.Counted, 0);
    ASSERT_EQ(0, progress.Examined);

    ASSERT_TRUE(WaitForSearch());
    EXPECT_EQ(nullptr, m_pFrame->GetSearchProgress());
    EXPECT_TRUE(Prompted(kNoRecordings));
    EXPECT_EQ(0, ListWindowCount());
}

TEST_F(MainFrameTest, CreateRecordingListOpensItsWindowBeforeTheWalkAndFillsIt) {
    CTempFolder temp;
    const std::string folder = SampleFolder(temp, "calls");
    auto* pFolders = new CKWArray<CKWString>(0, 10);
    pFolders->Add(CKWString(folder.c_str()));
    bool bListed = false;
    CUiScript script(::EndMenu, {[&] { return FindThreadDialog(m_pFrame->m_hWnd) != nullptr; },
                                 [&] {
                                     HWND hDlg = FindThreadDialog(m_pFrame->m_hWnd);
                                     char text[MAX_PATH] = "";
                                     ::SendDlgItemMessageA(hDlg, IDC_SOURCES, LB_GETTEXT, 0,
                                                           reinterpret_cast<LPARAM>(text));
                                     bListed = folder == text;
                                     ::PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
                                     return true;
                                 }});
    m_pFrame->PostMessage(WM_CREATE_RECORDING_LIST, reinterpret_cast<WPARAM>(pFolders), 0);
    ASSERT_TRUE(PumpUntil([&] { return script.Finished() || script.Stalled(); }));
    EXPECT_TRUE(bListed);
    // The new window is there while the walk runs.
    ASSERT_TRUE(PumpUntil([&] { return m_pFrame->IsSearching() || ListWindowCount() > 0; }));
    EXPECT_EQ(1, ListWindowCount());
    CZelDorvaneDoc* pDoc = m_pFrame->GetActiveListDocument();
    ASSERT_TRUE(WaitForSearch());
    EXPECT_EQ(pDoc, m_pFrame->GetActiveListDocument());
    EXPECT_EQ(static_cast<int>(m_samples.size()), pDoc->GetRecordingCount());
    EXPECT_EQ(CZelDorvaneDoc::kFolderList, pDoc->GetListKind());
}

TEST_F(MainFrameTest, MessagesWithoutTheirDataAreAnsweredAndIgnored) {
    const UINT messages[] = {
        WM_CREATE_RECORDING_LIST, WM_RECORDING_CHANGED, WM_BOOKMARK_CHANGED, WM_RESCAN_FOLDERS,
        WM_RELOAD_HOTLISTS,       WM_RELOAD_SHORTCUTS,  WM_CALL_SCORED};
    for (UINT message : messages) {
        EXPECT_EQ(1, m_pFrame->SendMessage(message, 0, 0)) << std::hex << message;
        EXPECT_EQ(0, ListWindowCount()) << std::hex << message;
        EXPECT_FALSE(m_pFrame->IsSearching()) << std::hex << message;
    }
    EXPECT_TRUE(theApp.m_prompts.empty());
}

// A call of alice's scored on the form "Quality" (ID 7), which the store of
// forms then holds, as the score dialog leaves them.
void ScoreAlicesCall(CScoredFileListEntry& entry) {
    CScoreFormEntry form(7);
    form.SetTitle("Quality");
    ASSERT_TRUE(CScoreFormManager::GetInstance()->AddForm(form));
    entry.SetPath("C:\\calls\\0412-1030.zel");
    entry.SetScore(7, "alice", 90.0);
}

TEST_F(MainFrameTest, ACallScoredIsFiledInTheAccessPanelsCallScoreTree) {
    Tell(CCallScore::GetInstance()->Load()); // the default tree
    CCallScoreTree& tree = m_pFrame->GetAccessPanel().GetCallScoreWnd().GetCallScoreTree();
    tree.InitTree();
    tree.ExpandAll();
    CScoredFileListEntry entry;
    ASSERT_NO_FATAL_FAILURE(ScoreAlicesCall(entry));
    EXPECT_EQ(1, m_pFrame->SendMessage(WM_CALL_SCORED, 0, reinterpret_cast<LPARAM>(&entry)));
    EXPECT_EQ(TreeOutline(tree), "Links to Scored Recordings...(Sample Sales Calls,Sample Customer "
                                 "Service,Quality(alice(0412-1030.zel)))");
    EXPECT_EQ(StoreOutlineOf(*CCallScore::GetInstance(), -1), TreeOutline(tree));
    // The entry stays the sender's, untouched.
    EXPECT_EQ(1, entry.GetScoreCount());
    CScoreFormManager::GetInstance()->Clear();
    delete CCallScore::GetInstance();
}

// Another user's copy of the program filed a call in the shared call-score
// file under the IDs this copy then gives its own call: the save that merges
// both has the frame refill My Call Score, which then shows both calls, each
// below its own form, as the store holds them.
TEST_F(MainFrameTest, MyCallScoreShowsAnotherCopysCallsAfterASaveMergedThem) {
    Tell(CCallScore::GetInstance()->Load()); // the default tree
    CCallScoreTree& tree = m_pFrame->GetAccessPanel().GetCallScoreWnd().GetCallScoreTree();
    tree.InitTree();
    tree.ExpandAll();
    std::string theirs = "<?xml version=\"1.0\" standalone=\"yes\" ?>\n<CallScoreData>\n";
    const struct {
        int id, parent;
        const char *name, *target;
        bool group;
    } records[] = {{0, -1, "Links to Scored Recordings...", "", true},
                   {1, 0, "Sample Sales Calls", "", true},
                   {2, 0, "Sample Customer Service", "", true},
                   {3, 0, "Service", "", true},
                   {4, 3, "bob", "", true},
                   {5, 4, "0301-0900.zel", "C:\\calls\\0301-0900.zel", false}};
    for (const auto& r : records)
        theirs += "<CallScore><ID>" + std::to_string(r.id) + "</ID><ParentID>" +
                  std::to_string(r.parent) + "</ParentID><Name>" + r.name + "</Name><Target>" +
                  r.target + "</Target><IsGroup>" + (r.group ? "TRUE" : "FALSE") +
                  "</IsGroup></CallScore>\n";
    theirs += "</CallScoreData>\n";
    ASSERT_TRUE(WriteWholeFile(CStoreTestFolders::File("CallScore.xml"), theirs));

    CScoredFileListEntry entry;
    ASSERT_NO_FATAL_FAILURE(ScoreAlicesCall(entry));
    m_pFrame->SendMessage(WM_CALL_SCORED, 0, reinterpret_cast<LPARAM>(&entry));
    SaveSharedStores(true); // the idle save
    PumpPending();
    tree.ExpandAll(); // the refilled tree opens its groups as the user opens them
    EXPECT_EQ(TreeOutline(tree),
              "Links to Scored Recordings...(Sample Sales Calls,Sample Customer "
              "Service,Service(bob(0301-0900.zel)),Quality(alice(0412-1030.zel)))");
    EXPECT_EQ(StoreOutlineOf(*CCallScore::GetInstance(), -1), TreeOutline(tree));
    CScoreFormManager::GetInstance()->Clear();
    delete CCallScore::GetInstance();
}

// A score file of the recording (by its base name) in the store's folder,
// one scored Entry per form ID; its path.
std::string WriteScoreFile(const std::string& recording, const std::vector<int>& formIds) {
    std::string base = recording.substr(recording.rfind('\\') + 1);
    base = base.substr(0, base.rfind('.'));
    std::string text =
        "<?xml version=\"1.0\" standalone=\"yes\" ?>\r\r\n<QuestionsScoringData>\r\r\n";
    for (int id : formIds)
        text += "<Entry><ID>" + std::to_string(id) +
                "</ID><UserName>ann</UserName><Value>7.00</Value><Time>5</Time><ScoredValues>"
                "<Entry><ID>3</ID><Value>7</Value></Entry></ScoredValues></Entry>\r\r\n";
    text += "</QuestionsScoringData>\r\r\n";
    const std::string path =
        std::string(CScoreFormManager::GetInstance()->GetFolder()) + base + "_score.xml";
    EXPECT_TRUE(WriteWholeFile(path, text));
    return path;
}

// Deleting a form that scored calls says how many before it goes; once the
// deletion is saved, the list no longer counts the calls scored only on it
// and My Call Score drops the form's group, while the score files keep every
// score.
TEST_F(MainFrameTest, ADeletedFormLeavesTheCounterAndMyCallScoreScreen) {
    CTempFolder temp;
    const std::string folder = SampleFolder(temp, "calls");
    const std::string scores = temp.File("scores") + "\\";
    ::CreateDirectoryA(scores.c_str(), nullptr);
    CScoreFormManager* pForms = CScoreFormManager::GetInstance();
    pForms->SetFolder(scores.c_str());
    for (const auto& [id, title] :
         std::vector<std::pair<int, const char*>>{{1, "Sales call"}, {2, "Support"}}) {
        CScoreFormEntry form(id);
        form.SetTitle(title);
        CQuestion question(100);
        question.SetPrompt("Greets the caller");
        question.SetType(CQuestion::TYPE_SCALE);
        question.SetBias(100);
        form.AddQuestion(question);
        ASSERT_TRUE(pForms->AddForm(form));
    }
    ASSERT_TRUE(Tell(pForms->Save(GetScoreFormsFilePath())).saved);
    pForms->Clear(); // read by the list, as at start-up
    std::vector<std::string> scored;
    for (const auto& sample : m_samples) {
        if (!sample.encrypted && scored.size() < 4)
            scored.push_back(sample.path);
    }
    ASSERT_EQ(scored.size(), 4u);
    std::vector<std::string> scoreFiles, filesBefore;
    for (size_t i = 0; i < scored.size(); ++i) {
        scoreFiles.push_back(
            WriteScoreFile(scored[i], i == 0 ? std::vector<int>{1, 2} : std::vector<int>{1}));
        filesBefore.push_back(ReadWholeFile(scoreFiles.back()));
    }

    ASSERT_TRUE(Search({folder}));
    CZelDorvaneView* pView = m_pFrame->GetActiveListView();
    ASSERT_NE(pView, nullptr);
    auto counter = [&] {
        char szText[64] = "";
        ::GetDlgItemTextA(pView->m_hWnd, IDC_COUNT_SCORED, szText, sizeof szText);
        return std::string(szText);
    };
    EXPECT_EQ(counter(), "Scored Calls: 4");
    Tell(CCallScore::GetInstance()->Load()); // the default tree
    CCallScoreTree& tree = m_pFrame->GetAccessPanel().GetCallScoreWnd().GetCallScoreTree();
    tree.InitTree();
    tree.ExpandAll();
    CZelDorvaneDoc* pDoc = pView->GetDocument();
    for (const std::string& path : scored)
        m_pFrame->SendMessage(
            WM_CALL_SCORED, 0,
            reinterpret_cast<LPARAM>(pDoc->GetRecording(pDoc->FindRecording(path.c_str()))));
    const std::string first = CCallScoreTree::GetFileName(scored[0].c_str()).GetString();
    std::string filed = "Links to Scored Recordings...(Sample Sales Calls,Sample Customer Service,"
                        "Sales call(ann(";
    for (size_t i = 0; i < scored.size(); ++i)
        filed += (i > 0 ? "," : "") +
                 std::string(CCallScoreTree::GetFileName(scored[i].c_str()).GetString());
    filed += ")),Support(ann(" + first + ")))";
    ASSERT_EQ(TreeOutline(tree), filed);

    theApp.m_answers.push_back(IDYES);
    std::string formsShown;
    CUiScript script(::EndMenu, {[&] { return FindThreadDialog(m_pFrame->m_hWnd) != nullptr; },
                                 [&] {
                                     HWND hDlg = FindThreadDialog(m_pFrame->m_hWnd);
                                     Settle(200);
                                     CRect rect;
                                     ::GetWindowRect(hDlg, &rect);
                                     SaveScreenPng(rect, "main_frame_forms_before_delete.png");
                                     // The first form, "Sales call", is shown.
                                     ::SendMessageA(hDlg, WM_COMMAND, ID_DELETE_SELECTED, 0);
                                     ::PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
                                     return true;
                                 }});
    m_pFrame->SendMessage(WM_COMMAND, ID_FORMS_MANAGER);
    EXPECT_TRUE(script.Finished());
    ASSERT_EQ(theApp.m_prompts.size(), 1u);
    EXPECT_EQ(theApp.m_prompts[0],
              "4 calls are scored on the form \"Sales call\".\n\nWhen the form is removed and the "
              "changes are saved, those scores are no longer shown in the call lists, the reports "
              "and My Call Score; the score files keep them.\n\nRemove the form \"Sales call\"?");
    COXShortcutBar& bar = m_pFrame->GetAccessPanel().GetShortcutBar();
    bar.ExpandGroup(bar.FindGroupByOrder(3));
    Settle(300);
    CRect rectFrame;
    m_pFrame->GetWindowRect(&rectFrame);
    EXPECT_TRUE(SaveScreenPng(rectFrame, "main_frame_form_deleted.png"));

    // The first call keeps its score on "Support".
    EXPECT_EQ(counter(), "Scored Calls: 1");
    EXPECT_EQ(TreeOutline(tree), "Links to Scored Recordings...(Sample Sales Calls,Sample Customer "
                                 "Service,Support(ann(" +
                                     first + ")))");
    EXPECT_EQ(StoreOutlineOf(*CCallScore::GetInstance(), -1), TreeOutline(tree));
    for (size_t i = 0; i < scoreFiles.size(); ++i)
        EXPECT_EQ(ReadWholeFile(scoreFiles[i]), filesBefore[i]) << scoreFiles[i];
    pForms->Clear();
    Tell(pForms->Load(GetScoreFormsFilePath()));
    ASSERT_EQ(pForms->GetFormCount(), 1);
    EXPECT_EQ(std::string(pForms->GetFormTitle(0)), "Support");
    pForms->Clear();
    delete CCallScore::GetInstance();
}

TEST_F(MainFrameTest, FormsManagerOpensTheFormsDialogModally) {
    std::string caption;
    CUiScript script(::EndMenu, {[&] { return FindThreadDialog(m_pFrame->m_hWnd) != nullptr; },
                                 [&] {
                                     HWND hDlg = FindThreadDialog(m_pFrame->m_hWnd);
                                     char szText[64] = {};
                                     ::GetWindowTextA(hDlg, szText, sizeof(szText));
                                     caption = szText;
                                     EXPECT_FALSE(m_pFrame->IsWindowEnabled());
                                     ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
                                     return true;
                                 }});
    m_pFrame->SendMessage(WM_COMMAND, ID_FORMS_MANAGER);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(caption, "Manage Call Score Forms");
    EXPECT_TRUE(m_pFrame->IsWindowEnabled());
}

// The thread's visible report preview, or none.
HWND ShownPreview() {
    for (HWND hWnd = ::FindWindowExA(nullptr, nullptr, "#32770", "Preview"); hWnd != nullptr;
         hWnd = ::FindWindowExA(nullptr, hWnd, "#32770", "Preview"))
        if (::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId() &&
            ::IsWindowVisible(hWnd))
            return hWnd;
    return nullptr;
}

// File > Create's search starts, and a dialog of a list's report preview opens
// before it ends: the preview's Save As or page colour dialog, or the team
// report's group dialog in the middle of its build. The search ends under the
// dialog: the main window takes no input until the dialog has gone, so the
// list under the preview cannot be closed with the preview and its dialog.
TEST_F(MainFrameTest, ASearchEndingUnderAPreviewDialogLeavesTheMainWindowHeldTillItGoes) {
    // The program's previews, as it registers them at start.
    struct SPreviews {
        SPreviews() { IReportPreview::RegisterFactory(&MakeViewReportPreview); }
        ~SPreviews() { IReportPreview::RegisterFactory(nullptr); }
    } previews;
    CTempFolder temp;
    const std::string folder = SampleFolder(temp, "calls");
    ASSERT_TRUE(Search({folder}));
    ASSERT_NE(nullptr, m_pFrame->MDIGetActive());
    CZelDorvaneView* pView =
        DYNAMIC_DOWNCAST(CZelDorvaneView, m_pFrame->MDIGetActive()->GetActiveView());
    ASSERT_NE(nullptr, pView);
    CZelDorvaneDoc* pDoc = pView->GetDocument();
    CScoreTestForms forms;
    const LONG formId = forms.AddForm("Greeting");
    for (int i = 0; i < pDoc->GetRecordingCount(); ++i)
        forms.Score(pDoc->GetRecording(i), formId, 80, {8});
    pView->SendMessage(WM_COMMAND, FindReportKind(kReportStatistics)->command);
    const HWND hPreview = ShownPreview();
    ASSERT_NE(nullptr, hPreview);

    const struct {
        const char* name;
        UINT command; // the preview's command that opens the dialog; 0: the group dialog
        const char* shot;
    } cases[] = {
        {"Save As", ID_PREVIEW_SAVE, "main_frame_search_ended_under_save_as.png"},
        {"page colour", ID_PREVIEW_PAGE_COLOUR, "main_frame_search_ended_under_page_colour.png"},
        {"the team report's group dialog", 0, "main_frame_search_ended_under_group_dialog.png"}};
    // The screenshots go where the others do: the Save As dialog moves the
    // current folder.
    char current[MAX_PATH] = "";
    ::GetCurrentDirectoryA(sizeof current, current);
    const std::string shots = std::string(current) + "\\";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string saved = temp.File("saved.csv");
        HWND hDlg = nullptr;
        bool heldUnderTheDialog = false;
        CUiScript script(
            [&] { ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0); },
            {[&] {
                 hDlg = c.command == 0 ? FindThreadDialogWith(IDC_GROUP_AGENTS)
                                       : FindThreadDialog(hPreview);
                 return hDlg != nullptr;
             },
             [&] { return !m_pFrame->IsSearching(); },
             [&] {
                 heldUnderTheDialog = !m_pFrame->IsWindowEnabled();
                 CRect rectFrame;
                 m_pFrame->GetWindowRect(&rectFrame);
                 SaveScreenPng(rectFrame, (shots + c.shot).c_str());
                 UINT answer = IDCANCEL;
                 if (c.command == 0) {
                     answer = IDOK;
                     ::SendMessageA(
                         hDlg, WM_COMMAND, MAKEWPARAM(IDC_GROUP_SELECT_ALL, BN_CLICKED),
                         reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, IDC_GROUP_SELECT_ALL)));
                 } else if (c.command == ID_PREVIEW_SAVE) {
                     answer = IDOK;
                     ::SetDlgItemTextA(hDlg, 0x47C, saved.c_str());
                 }
                 ::PostMessageA(
                     hDlg, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED),
                     reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, static_cast<int>(answer))));
                 return true;
             }});
        // The dialog opens before the search's timer first looks at it.
        ASSERT_TRUE(m_pFrame->StartSearch(Criteria({folder}), true, nullptr));
        EXPECT_FALSE(m_pFrame->IsWindowEnabled()) << "the search's progress holds it";
        if (c.command != 0)
            ::SendMessageA(hPreview, WM_COMMAND, c.command, 0);
        else
            pView->SendMessage(WM_COMMAND, FindReportKind(kReportTeam)->command);
        EXPECT_TRUE(script.Finished());
        EXPECT_TRUE(heldUnderTheDialog) << "the search's end gave the main window back";
        EXPECT_TRUE(m_pFrame->IsWindowEnabled()) << "once the dialog has gone";
        EXPECT_NE(nullptr, ShownPreview()) << "the preview stays";
        if (c.command == ID_PREVIEW_SAVE) {
            EXPECT_NE(std::string::npos, ReadWholeFile(saved).find("STATISTICS"));
        }
    }
}

TEST_F(MainFrameTest, RecordingMessagesReachEveryOpenList) {
    CTempFolder temp;
    const std::string folder = SampleFolder(temp, "calls");
    ASSERT_TRUE(Search({folder}));
    CZelDorvaneDoc* pFirst = m_pFrame->GetActiveListDocument();
    ASSERT_TRUE(Search({folder}, true));
    CZelDorvaneDoc* pSecond = m_pFrame->GetActiveListDocument();
    ASSERT_NE(pFirst, pSecond);

    const SSampleRecording* pPlain = nullptr;
    const SSampleRecording* pMarked = nullptr;
    for (const auto& sample : m_samples) {
        if (!sample.encrypted && !sample.important && !sample.bookmarked && pPlain == nullptr)
            pPlain = &sample;
        if (!sample.encrypted && sample.bookmarked && pMarked == nullptr)
            pMarked = &sample;
    }
    ASSERT_NE(nullptr, pPlain);
    ASSERT_NE(nullptr, pMarked);
    const char* plain = pPlain->path.c_str();
    auto post = [&](UINT message, WPARAM wParam, const char* path) {
        m_pFrame->PostMessage(message, wParam, reinterpret_cast<LPARAM>(new CKWString(path)));
        PumpPending();
    };
    auto entry = [](CZelDorvaneDoc* pDoc, const char* path) {
        const int row = pDoc->FindRecording(path);
        return row < 0 ? nullptr : pDoc->GetRecording(row);
    };

    post(WM_RECORDING_CHANGED, 0, plain);
    for (CZelDorvaneDoc* pDoc : {pFirst, pSecond})
        EXPECT_TRUE(entry(pDoc, plain)->IsImportant());
    post(WM_RECORDING_CHANGED, 1, plain);
    for (CZelDorvaneDoc* pDoc : {pFirst, pSecond})
        EXPECT_FALSE(entry(pDoc, plain)->IsImportant());
    // A cleared bookmark arrives as 65535 to 65535, which is no bookmark.
    post(WM_BOOKMARK_CHANGED, static_cast<WPARAM>(-1), pMarked->path.c_str());
    for (CZelDorvaneDoc* pDoc : {pFirst, pSecond})
        EXPECT_FALSE(entry(pDoc, pMarked->path.c_str())->HasBookmark());
    post(WM_BOOKMARK_CHANGED, (4 << 16) | 1, plain);
    for (CZelDorvaneDoc* pDoc : {pFirst, pSecond})
        EXPECT_TRUE(entry(pDoc, plain)->HasBookmark());
    // The player's Play changes no list.
    const int count = pFirst->GetRecordingCount();
    post(WM_RECORDING_CHANGED, 3, plain);
    EXPECT_EQ(count, pFirst->GetRecordingCount());
    post(WM_RECORDING_CHANGED, 2, plain);
    for (CZelDorvaneDoc* pDoc : {pFirst, pSecond}) {
        EXPECT_EQ(count - 1, pDoc->GetRecordingCount());
        EXPECT_EQ(nullptr, entry(pDoc, plain));
    }
}

// The player's scope draws its texts ("Decompressing - Please wait") in its
// cursor's red: the pixels of that red on the screen.
int ScopeRedPixels(CPlayerForm* pPlayer) {
    CRect rect;
    ::GetWindowRect(::GetDlgItem(pPlayer->m_hWnd, IDC_SCOPE), &rect);
    CCanvas canvas(rect.Width(), rect.Height());
    CaptureScreen(canvas, rect);
    return canvas.Count(RGB(255, 0, 0), CRect(0, 0, rect.Width(), rect.Height()));
}

// A recording that does not open although its row was listed: its file went
// away, was cut short, or is encrypted and no passphrase is set. Each way of
// playing its row says why, naming it, and leaves the player empty: nothing
// loaded, and its scope blank, not waiting for a decoding that never ends.
// The next row plays.
TEST_F(MainFrameTest, PlayingARecordingThatDoesNotOpenSaysWhyAndLeavesThePlayerEmptyScreen) {
    CAudioCapture capture;
    CTempFolder temp;
    CSettings::GetInstance()->SetPassphrase("");
    const std::string folder = SampleFolder(temp, "calls");
    ASSERT_TRUE(Search({folder}));
    CZelDorvaneView* pView = m_pFrame->GetActiveListView();
    CZelDorvaneDoc* pDoc = pView->GetDocument();
    CPlayerForm* pPlayer = m_pFrame->GetPlayerForm();
    ASSERT_NE(nullptr, pPlayer);
    CPlaybackManager* pEngine = CPlaybackManager::GetInstance();
    // Three rows of recordings that load without a passphrase, one that does not.
    std::vector<int> plain;
    int encrypted = -1;
    for (int row = 0; row < pDoc->GetRecordingCount(); ++row) {
        if (!pDoc->GetRecording(row)->IsEncrypted())
            plain.push_back(row);
        else if (encrypted < 0)
            encrypted = row;
    }
    ASSERT_LE(3u, plain.size());
    ASSERT_LE(0, encrypted);
    const std::string gone = pDoc->GetRecording(plain[0])->GetPath();
    ASSERT_TRUE(::MoveFileA(gone.c_str(), temp.File("moved.zel").c_str()));
    const std::string cut = pDoc->GetRecording(plain[1])->GetPath();
    ASSERT_TRUE(WriteWholeFile(cut, ReadWholeFile(cut).substr(0, 200)));
    const std::string locked = pDoc->GetRecording(encrypted)->GetPath();
    const auto notPlayed = [](const std::string& path, const char* reason) {
        return "The recording could not be played:\n\n" + path + "\n\n" + reason;
    };
    const struct {
        const char* what;
        int row;
        std::string said;
    } recordings[] = {
        {"gone", plain[0], notPlayed(gone, "The recording is missing.")},
        {"cut to 200 bytes", plain[1],
         notPlayed(cut, "The file is cut short: it ends before its audio.")},
        {"encrypted, no passphrase set", encrypted,
         notPlayed(locked,
                   "The recording is encrypted, and the passphrase set does not decrypt it.")},
    };

    struct Way {
        const char* what;
        std::function<void()> play;
    } ways[] = {
        {"a double click on the row",
         [&] {
             NMHDR hdr = {pView->GetList().m_hWnd, static_cast<UINT_PTR>(IDC_CALL_LIST),
                          static_cast<UINT>(NM_DBLCLK)};
             pView->SendMessage(WM_NOTIFY, IDC_CALL_LIST, reinterpret_cast<LPARAM>(&hdr));
         }},
        {"the list's Play",
         [&] { pView->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLAY, BN_CLICKED), 0); }},
        {"the main window's Play (Ctrl+P)", [&] { m_pFrame->SendMessage(WM_COMMAND, ID_PLAY); }},
    };
    for (const auto& recording : recordings) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(recording.what) + ", " + way.what);
            pView->SelectOnly(plain[2]);
            ASSERT_TRUE(pEngine->IsLoaded());
            pView->SelectOnly(recording.row);
            theApp.m_prompts.clear();
            way.play();
            EXPECT_EQ(std::vector<std::string>{recording.said}, theApp.m_prompts);
            EXPECT_FALSE(pEngine->IsLoaded());
            EXPECT_FALSE(pEngine->IsPlaying());
            Settle(600);
            EXPECT_EQ(0, ScopeRedPixels(pPlayer));
        }
    }

    // The player takes the next call as ever.
    theApp.m_prompts.clear();
    pView->SelectOnly(plain[2]);
    m_pFrame->SendMessage(WM_COMMAND, ID_PLAY);
    EXPECT_EQ(std::vector<std::string>{}, theApp.m_prompts);
    EXPECT_TRUE(pEngine->IsPlaying());
    pEngine->Start(FALSE, TRUE);
}

// An archive run that deletes the call the player holds takes it out of its
// list, which then chooses its first row: when that row's file is gone too
// (moved away before the run), the player ends up empty, its scope blank.
TEST_F(MainFrameTest, AnArchivedCallThePlayerHeldLeavesItEmptyScreen) {
    CTempFolder temp;
    const std::string folder = SampleFolder(temp, "calls");
    ASSERT_TRUE(Search({folder}));
    CZelDorvaneView* pView = m_pFrame->GetActiveListView();
    CZelDorvaneDoc* pDoc = pView->GetDocument();
    CPlayerForm* pPlayer = m_pFrame->GetPlayerForm();
    ASSERT_NE(nullptr, pPlayer);
    int held = 1;
    while (held < pDoc->GetRecordingCount() && pDoc->GetRecording(held)->IsEncrypted())
        ++held;
    ASSERT_LT(held, pDoc->GetRecordingCount());
    const std::string first = pDoc->GetRecording(0)->GetPath();
    const std::string archived = pDoc->GetRecording(held)->GetPath();
    pView->SelectOnly(held);
    CPlaybackManager* pEngine = CPlaybackManager::GetInstance();
    ASSERT_TRUE(pEngine->IsLoaded());
    ASSERT_TRUE(::MoveFileA(first.c_str(), temp.File("moved.zel").c_str()));
    ASSERT_TRUE(::DeleteFileA(archived.c_str()));

    theApp.m_prompts.clear();
    m_pFrame->PostMessage(WM_RECORDING_CHANGED, 2,
                          reinterpret_cast<LPARAM>(new CKWString(archived.c_str())));
    PumpPending();
    EXPECT_EQ(-1, pDoc->FindRecording(archived.c_str()));
    EXPECT_FALSE(pEngine->IsLoaded());
    Settle(600);
    EXPECT_EQ(0, ScopeRedPixels(pPlayer));
    EXPECT_TRUE(theApp.m_prompts.empty());
}

TEST_F(MainFrameTest, ShowPlayHistoryTwiceKeepsOneHistoryWindow) {
    CTempFolder temp;
    SampleFolder(temp, "calls");
    for (int i = 0; i < 3; ++i)
        CCallHistory::GetInstance()->Add(m_samples[i].path.c_str());
    m_pFrame->SendMessage(WM_COMMAND, ID_SHOW_PLAY_HISTORY);
    CZelDorvaneDoc* pHistory = m_pFrame->GetActiveListDocument();
    ASSERT_NE(nullptr, pHistory);
    EXPECT_EQ(CZelDorvaneDoc::kPlayHistory, pHistory->GetListKind());
    EXPECT_EQ(3, pHistory->GetRecordingCount());
    EXPECT_FALSE(pHistory->IsModified());

    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    EXPECT_NE(pHistory, m_pFrame->GetActiveListDocument());
    m_pFrame->SendMessage(WM_COMMAND, ID_SHOW_PLAY_HISTORY);
    EXPECT_EQ(pHistory, m_pFrame->GetActiveListDocument());
    EXPECT_EQ(2, ListWindowCount());
}

// Start-up's steps between the frame shown and its first paint: the history's
// window and its tab are there at once, nothing is left hidden, and the one
// paint that follows draws the whole window as a full repaint does.
TEST_F(MainFrameTest, PrepareFirstPaintLeavesOnePaintForTheWholeWindowOnScreen) {
    ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    CTempFolder temp;
    SampleFolder(temp, "calls");
    CCallHistory::GetInstance()->Add(m_samples[0].path.c_str());
    m_pFrame->PrepareFirstPaint(true);

    CZelDorvaneDoc* pHistory = m_pFrame->GetActiveListDocument();
    ASSERT_NE(nullptr, pHistory);
    EXPECT_EQ(CZelDorvaneDoc::kPlayHistory, pHistory->GetListKind());
    const HWND hTabs = ::GetDlgItem(m_pFrame->m_hWnd, IDC_OXTABWORKSPACE);
    ASSERT_NE(nullptr, hTabs);
    EXPECT_EQ(1, ::SendMessageA(hTabs, TCM_GETITEMCOUNT, 0, 0));
    EXPECT_TRUE(::IsWindowVisible(m_pFrame->m_hWndMDIClient));
    EXPECT_TRUE(::IsWindowVisible(m_pFrame->GetActiveListView()->m_hWnd));

    m_pFrame->UpdateWindow();
    Settle(300);
    CRect rectFrame;
    m_pFrame->GetWindowRect(&rectFrame);
    CCanvas shown(rectFrame.Width(), rectFrame.Height());
    CaptureScreen(shown, rectFrame);
    EXPECT_TRUE(SaveScreenPng(rectFrame, "main_frame_first_paint.png"));
    m_pFrame->RedrawWindow(
        nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Settle(300);
    CCanvas repainted(rectFrame.Width(), rectFrame.Height());
    CaptureScreen(repainted, rectFrame);
    EXPECT_EQ(0, CountDifferentPixels(shown, repainted));
}

TEST_F(MainFrameTest, EncryptionStoresThePassphraseWithoutBlanks) {
    CSettings* pSettings = CSettings::GetInstance();
    pSettings->SetPassphrase("old");
    pSettings->SetSavePassphrase(FALSE);
    struct Case {
        const char* typed;
        UINT button;
        const char* stored;
        BOOL saved;
    } cases[] = {{"  moxel sample  ", IDOK, "moxel sample", TRUE},
                 {"other", IDCANCEL, "moxel sample", TRUE}};
    for (const Case& c : cases) {
        CUiScript script(::EndMenu, {[&] { return FindThreadDialog(m_pFrame->m_hWnd) != nullptr; },
                                     [&] {
                                         HWND hDlg = FindThreadDialog(m_pFrame->m_hWnd);
                                         ::SetDlgItemTextA(hDlg, IDC_PASSPHRASE, c.typed);
                                         ::CheckDlgButton(hDlg, IDC_SAVE_PASSPHRASE, BST_CHECKED);
                                         ::PostMessageA(hDlg, WM_COMMAND, c.button, 0);
                                         return true;
                                     }});
        m_pFrame->SendMessage(WM_COMMAND, ID_ENCRYPTION);
        EXPECT_TRUE(script.Finished()) << c.typed;
        EXPECT_STREQ(c.stored, pSettings->GetPassphrase().GetString()) << c.typed;
        EXPECT_EQ(c.saved, pSettings->GetSavePassphrase()) << c.typed;
    }
}

// A passphrase entered while lists are open opens their encrypted rows at
// once, and their counters take in what those rows now say; one that no
// longer fits closes them again.
TEST_F(MainFrameTest, ANewPassphraseOpensTheEncryptedRowsOfEveryOpenList) {
    CTempFolder temp;
    const std::string folder = SampleFolder(temp, "calls");
    CSettings::GetInstance()->SetPassphrase("");
    ASSERT_TRUE(Search({folder}));
    CKWArray<CKWString> encrypted;
    for (const SSampleRecording& sample : m_samples) {
        if (sample.encrypted)
            encrypted.Add(CKWString(sample.path.c_str()));
    }
    ASSERT_GT(encrypted.GetSize(), 0);
    m_pFrame->OpenRecordingList(encrypted);
    ASSERT_EQ(2, ListWindowCount());

    const auto enter = [&](const char* passphrase) {
        CUiScript script(::EndMenu, {[&] { return FindThreadDialog(m_pFrame->m_hWnd) != nullptr; },
                                     [&] {
                                         HWND hDlg = FindThreadDialog(m_pFrame->m_hWnd);
                                         ::SetDlgItemTextA(hDlg, IDC_PASSPHRASE, passphrase);
                                         ::PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
                                         return true;
                                     }});
        m_pFrame->SendMessage(WM_COMMAND, ID_ENCRYPTION);
        EXPECT_TRUE(script.Finished()) << passphrase;
    };
    // Each row as its file says when it opens, the error texts when it does
    // not; the counters of what opened.
    const auto expectRows = [&](bool bOpened) {
        m_pFrame->ForEachListView([&](CZelDorvaneView* pView) {
            CZelDorvaneDoc* pDoc = pView->GetDocument();
            int important = 0, duration = 0;
            for (int row = 0; row < pDoc->GetRecordingCount(); ++row) {
                const CScoredFileListEntry* pEntry = pDoc->GetRecording(row);
                for (const SSampleRecording& sample : m_samples) {
                    if (sample.path != pEntry->GetPath())
                        continue;
                    const bool bShown = bOpened || !sample.encrypted;
                    EXPECT_EQ(bShown ? sample.userId : CKWFileListEntry::kDecryptErrorText,
                              pView->GetList().GetItemText(row, kUserIdColumn).GetString())
                        << sample.path;
                    important += bShown && sample.important ? 1 : 0;
                    duration += bShown ? sample.duration : 0;
                }
            }
            ASSERT_LT(duration, 3600);
            CString text;
            pView->GetDlgItemText(IDC_COUNT_IMPORTANT, text);
            EXPECT_EQ("Important: " + std::to_string(important), text.GetString());
            pView->GetDlgItemText(IDC_COUNT_DURATION, text);
            char expected[32];
            wsprintfA(expected, "Duration: 00:%02d:%02d", duration / 60, duration % 60);
            EXPECT_STREQ(expected, text.GetString());
        });
    };
    expectRows(false);
    enter(kSamplePassphrase);
    expectRows(true);
    enter("not the samples' passphrase");
    expectRows(false);
}

TEST_F(MainFrameTest, HidingThePlayerPanelStopsTheCall) {
    CAudioCapture capture;
    CTempFolder temp;
    SampleFolder(temp, "calls");
    const SSampleRecording* pLong = nullptr;
    for (const auto& sample : m_samples) {
        if (!sample.encrypted && (pLong == nullptr || sample.duration > pLong->duration))
            pLong = &sample;
    }
    ASSERT_NE(nullptr, pLong);
    CPlayerForm* pPlayer = m_pFrame->GetPlayerForm();
    ASSERT_NE(nullptr, pPlayer);
    ASSERT_TRUE(pPlayer->LoadAndShow(pLong->path.c_str(), true));
    CPlaybackManager* pEngine = CPlaybackManager::GetInstance();
    EXPECT_TRUE(pEngine->IsPlaying());

    CPlayerBar& player = m_pFrame->GetPlayerPanel();
    COutlookBar& access = m_pFrame->GetAccessPanel();
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_ACCESS_PANEL);
    EXPECT_FALSE(access.IsVisible());
    EXPECT_TRUE(pEngine->IsPlaying());
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_PLAYER_PANEL);
    EXPECT_FALSE(player.IsVisible());
    EXPECT_FALSE(pEngine->IsPlaying());
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_PLAYER_PANEL);
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_ACCESS_PANEL);
    EXPECT_TRUE(player.IsVisible());
    EXPECT_TRUE(access.IsVisible());
    EXPECT_FALSE(pEngine->IsPlaying());
}

// Commands of other windows that once shared numbers with the frame's or its
// list's: the hot lists' menu (Play with the team report, Paste with the
// longest calls, Clear to Validate with the export menu), the shell folder
// tree's Add to Shortcuts with the forms manager's New Score Form, and the
// preview's mouse tools, page colour, close and pages inside the list's range
// of report handlers. Through the frame's chain, with a list open, each
// reaches its own handler: the frame's the list's, the others none (their
// trees run their menus themselves, and the forms manager and the preview
// take their commands before the frame).
TEST_F(MainFrameTest, EachCommandReachesItsOwnHandlerThroughTheFrame) {
    CTempFolder temp;
    ASSERT_TRUE(Search({SampleFolder(temp, "calls")}));
    CZelDorvaneView* pView = m_pFrame->GetActiveListView();
    ASSERT_NE(nullptr, pView);
    const struct {
        UINT nID;
        const char* what;
        CCmdTarget* pCommand; // null: no handler
        CCmdTarget* pUpdate;  // null: no handler
    } cases[] = {
        {ID_REPORT_STATISTICS, "Collective Reports > Statistics", pView, pView},
        {ID_REPORT_TEAM_ASSESS_USER, "Team Reports > Assessments by User ID", pView, pView},
        {ID_REPORT_LONGEST_CALLS, "Longest Calls Rec List", pView, pView},
        {ID_EXPORT_WAV_FULL, "Export to WAV > Export Full Record", pView, nullptr},
        {ID_EMAIL_WAV_FULL, "E-mail as WAV > E-mail a Full Record", pView, nullptr},
        {ID_HOTLIST_PLAY, "the hot lists' Play", nullptr, nullptr},
        {ID_HOTLIST_SELECT_ALL, "the hot lists' Select All", nullptr, nullptr},
        {ID_HOTLIST_COPY, "the hot lists' Copy", nullptr, nullptr},
        {ID_HOTLIST_PASTE, "the hot lists' Paste", nullptr, nullptr},
        {ID_HOTLIST_DELETE, "the hot lists' Delete", nullptr, nullptr},
        {ID_HOTLIST_NEW, "the hot lists' New", nullptr, nullptr},
        {ID_HOTLIST_RENAME, "the hot lists' Rename", nullptr, nullptr},
        {ID_HOTLIST_CLEAR, "the hot lists' Clear", nullptr, nullptr},
        {ID_HOTLIST_REMOVE_DUPLICATES, "the hot lists' Remove Duplicates", nullptr, nullptr},
        {ID_HOTLIST_EXPLORE, "the hot lists' Explore", nullptr, nullptr},
        {ID_HOTLIST_CREATE_LIST, "the hot lists' Create Recording List", nullptr, nullptr},
        {ID_HOTLIST_VALIDATE, "the hot lists' Validate", nullptr, nullptr},
        {ID_SHELLTREE_ADD_TO_SHORTCUTS, "the shell folder tree's Add to Shortcuts", nullptr,
         nullptr},
        {ID_NEW_SCORE_FORM, "the forms manager's New Score Form", nullptr, nullptr},
        {ID_PREVIEW_ZOOM_TOOL, "the preview's zoom tool", nullptr, nullptr},
        {ID_PREVIEW_HAND_TOOL, "the preview's hand tool", nullptr, nullptr},
        {ID_PREVIEW_PAGE_COLOUR, "the preview's page colour", nullptr, nullptr},
        {ID_PREVIEW_CLOSE, "the preview's close button", nullptr, nullptr},
        {ID_PREVIEW_PAGES, "the preview's pages button", nullptr, nullptr},
    };
    CCmdTarget* pFrame = m_pFrame;
    for (const auto& c : cases) {
        for (UINT nCode :
             {static_cast<UINT>(CN_COMMAND), static_cast<UINT>(CN_UPDATE_COMMAND_UI)}) {
            CCmdTarget* pTarget = nCode == CN_COMMAND ? c.pCommand : c.pUpdate;
            AFX_CMDHANDLERINFO info = {nullptr, nullptr};
            EXPECT_EQ(pTarget != nullptr,
                      pFrame->OnCmdMsg(c.nID, static_cast<int>(nCode), nullptr, &info) != FALSE)
                << c.what << ", code " << nCode;
            EXPECT_EQ(pTarget, info.pTarget) << c.what << ", code " << nCode;
        }
    }
}

// View > Access Panel and View > Player Panel are checked while their panel
// shows, whichever way the other one stands.
TEST_F(MainFrameTest, TheViewMenuChecksThePanelsThatShow) {
    struct Step {
        UINT toggle;        // 0: as the frame came up
        int access, player; // the checks afterwards
    } const steps[] = {
        {0, 1, 1},
        {ID_VIEW_ACCESS_PANEL, 0, 1},
        {ID_VIEW_PLAYER_PANEL, 0, 0},
        {ID_VIEW_ACCESS_PANEL, 1, 0},
        {ID_VIEW_PLAYER_PANEL, 1, 1},
    };
    for (const Step& s : steps) {
        if (s.toggle != 0)
            m_pFrame->SendMessage(WM_COMMAND, s.toggle);
        int access = -1, player = -1;
        EXPECT_EQ(1, State(ID_VIEW_ACCESS_PANEL, &access)) << s.toggle;
        EXPECT_EQ(1, State(ID_VIEW_PLAYER_PANEL, &player)) << s.toggle;
        EXPECT_EQ(s.access, access) << s.toggle;
        EXPECT_EQ(s.player, player) << s.toggle;
        EXPECT_EQ(s.access == 1, m_pFrame->GetAccessPanel().IsVisible() != FALSE) << s.toggle;
        EXPECT_EQ(s.player == 1, m_pFrame->GetPlayerPanel().IsVisible() != FALSE) << s.toggle;
    }
}

TEST_F(MainFrameTest, CommandStatesFollowTheListAndTheClipboard) {
    CTempFolder temp;
    const std::string folder = SampleFolder(temp, "calls");
    const UINT needsSelection[] = {ID_PLAY, ID_EDIT_COPY, ID_EDIT_REMOVE, ID_EDIT_TRIM};
    // Run Scheduled Now waits for the archiving's hooks, which this frame has not.
    const UINT later[] = {ID_RUN_SCHEDULED_NOW};
    const UINT always[] = {ID_CREATE_LIST,      ID_ENCRYPTION,        ID_SHOW_PLAY_HISTORY,
                           ID_APPEND,           ID_VIEW_ACCESS_PANEL, ID_VIEW_PLAYER_PANEL,
                           ID_IMPORT_PHONEBOOK, ID_HELP_GUIDE,        ID_APP_ABOUT,
                           ID_FORMS_MANAGER,    ID_ARCHIVE_SETTINGS,  ID_ARCHIVE_LOGS};
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int selection; // the state of the commands that need a selected row
        // Custom Report: offered with no list open; a list's view decides
        // otherwise, and greys it here, where no report can be made.
        int customReport;
    } cases[] = {
        {"no list", [] {}, 0, 1},
        {"a list without a selection",
         [&] {
             ASSERT_TRUE(Search({folder}));
             m_pFrame->GetActiveListView()->SelectOnly(-1);
         },
         0, 0},
        {"a selected row", [&] { m_pFrame->GetActiveListView()->SelectOnly(2); }, 1, 0},
    };
    for (const Case& c : cases) {
        c.arrange();
        EXPECT_EQ(c.customReport, State(ID_CUSTOM_REPORT)) << c.what;
        if (m_pFrame->MDIGetActive() == nullptr) {
            m_pFrame->SendMessage(WM_COMMAND, ID_CUSTOM_REPORT);
            EXPECT_EQ(nullptr, m_pFrame->MDIGetActive());
            EXPECT_TRUE(theApp.m_prompts.empty());
        }
        for (UINT nID : needsSelection)
            EXPECT_EQ(c.selection, State(nID)) << c.what << " " << nID;
        for (UINT nID : later)
            EXPECT_EQ(0, State(nID)) << c.what << " " << nID;
        for (UINT nID : always)
            EXPECT_EQ(1, State(nID)) << c.what << " " << nID;
    }

    // Paste follows a list of files on the clipboard.
    struct Clip {
        bool files;
        int state;
    } clips[] = {{false, 0}, {true, 1}};
    // The clipboard is shared with the tests running beside this one: one of
    // them may hold it open for a moment.
    for (const Clip& clip : clips) {
        if (clip.files) {
            ASSERT_TRUE(PutFilesOnClipboard(m_pFrame->m_hWnd, {m_samples[0].path}));
        } else {
            ASSERT_TRUE(OpenClipboardWaiting(m_pFrame->m_hWnd));
            ::EmptyClipboard();
            ::CloseClipboard();
        }
        EXPECT_EQ(clip.state, State(ID_EDIT_PASTE)) << clip.files;
    }

    // The start-up flag is one toggle, checked in both menus.
    const int before = CSettings::GetInstance()->GetShowHistory() ? 1 : 0;
    int checked = -1;
    for (UINT nID : {ID_PLAY_HISTORY_AT_START, ID_PLAY_HISTORY_AT_START_NOLIST}) {
        State(nID, &checked);
        EXPECT_EQ(before, checked) << nID;
    }
    m_pFrame->SendMessage(WM_COMMAND, ID_PLAY_HISTORY_AT_START_NOLIST);
    EXPECT_EQ(!before, CSettings::GetInstance()->GetShowHistory() ? 1 : 0);
    State(ID_PLAY_HISTORY_AT_START, &checked);
    EXPECT_EQ(!before, checked);
}

// Every command's text by its id, mnemonics left out, from a menu and its submenus.
void CollectMenuTexts(HMENU hMenu, std::map<UINT, std::string>& texts) {
    for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i) {
        if (HMENU hSub = ::GetSubMenu(hMenu, i)) {
            CollectMenuTexts(hSub, texts);
            continue;
        }
        char text[128] = "";
        ::GetMenuStringA(hMenu, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
        std::string plain;
        for (const char* p = text; *p != '\0'; ++p)
            if (*p != '&')
                plain += *p;
        if (!plain.empty())
            texts[::GetMenuItemID(hMenu, i)] = plain;
    }
}

// A command offered in the menu without a list and in the list's menu reads
// the same in both: the user meets one name for one command.
TEST(MainFrameMenus, ACommandInBothMenusReadsTheSame) {
    std::map<UINT, std::string> noList, withList;
    for (auto [nID, pTexts] :
         {std::pair(IDR_MAINFRAME, &noList), std::pair(IDR_ZELTYPE, &withList)}) {
        HMENU hMenu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nID));
        ASSERT_NE(nullptr, hMenu) << nID;
        CollectMenuTexts(hMenu, *pTexts);
        ::DestroyMenu(hMenu);
    }
    int shared = 0;
    for (const auto& [nID, text] : noList) {
        const auto found = withList.find(nID);
        if (found == withList.end())
            continue;
        ++shared;
        EXPECT_EQ(text, found->second) << nID;
    }
    EXPECT_GE(shared, 10);
    EXPECT_EQ("Show Play History\tCtrl+H", withList[ID_SHOW_PLAY_HISTORY]);
}

#pragma pack(push, 2)
struct SGroupIconEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

// The program's icon has a picture of its own for each size that Explorer's
// views and a taskbar at high DPI ask for, and each one decodes and draws the
// icon's teal frame at its size (the 256-pixel one is a PNG).
TEST(MainFrameIcon, EachSizeHasItsOwnPictureThatDraws) {
    HINSTANCE hRes = AfxGetResourceHandle();
    HRSRC hGroup = ::FindResourceA(hRes, MAKEINTRESOURCEA(IDR_MAINFRAME), RT_GROUP_ICON);
    ASSERT_NE(nullptr, hGroup);
    auto* pDir = static_cast<BYTE*>(::LockResource(::LoadResource(hRes, hGroup)));
    ASSERT_NE(nullptr, pDir);
    const WORD count = reinterpret_cast<const WORD*>(pDir)[2];
    const auto* pEntries = reinterpret_cast<const SGroupIconEntry*>(pDir + 3 * sizeof(WORD));
    std::map<int, WORD> idBySize;
    for (WORD i = 0; i < count; ++i)
        idBySize[pEntries[i].width == 0 ? 256 : pEntries[i].width] = pEntries[i].id;
    for (int size : {16, 32, 48, 256}) {
        SCOPED_TRACE(size);
        ASSERT_EQ(1u, idBySize.count(size)) << "no picture of this size";
        EXPECT_EQ(idBySize[size], ::LookupIconIdFromDirectoryEx(pDir, TRUE, size, size, 0));
        HRSRC hImage = ::FindResourceA(hRes, MAKEINTRESOURCEA(idBySize[size]), RT_ICON);
        ASSERT_NE(nullptr, hImage);
        HICON hIcon = ::CreateIconFromResourceEx(
            static_cast<BYTE*>(::LockResource(::LoadResource(hRes, hImage))),
            ::SizeofResource(hRes, hImage), TRUE, 0x00030000, size, size, 0);
        ASSERT_NE(nullptr, hIcon);
        CCanvas canvas(size, size);
        EXPECT_TRUE(
            ::DrawIconEx(canvas.dc.GetSafeHdc(), 0, 0, hIcon, size, size, 0, nullptr, DI_NORMAL));
        ::DestroyIcon(hIcon);
        const RECT all = {0, 0, size, size};
        EXPECT_GT(canvas.Count(RGB(0, 110, 120), all), size * size / 20);
    }
}

// The hooks of the tests below, with what they saw.
LONG g_nextRun = 0;
bool g_scheduled = false;
int g_runs = 0;
bool NextRun(LONG& when) {
    when = g_nextRun;
    return g_scheduled;
}
void RunScheduled(CMainFrame*) {
    ++g_runs;
}

TEST_F(MainFrameTest, TimerThreeWaitsInStepsOfAtMostTwentyFourDays) {
    const LONG now = 1700000000;
    const UINT day = 24u * 3600 * 1000;
    struct Case {
        LONG next;
        UINT delay;
    } cases[] = {{now - 5, 60000},
                 {now, 60000},
                 {now + 10, 10000},
                 {now + 86400, day},
                 {now + 24 * 86400, 24 * day},
                 {now + 30 * 86400, 24 * day},
                 {0x7FFFFFFF, 24 * day}};
    for (const Case& c : cases)
        EXPECT_EQ(c.delay, CMainFrame::ArchiveTimerDelay(now, c.next)) << c.next;

    CMainFrame::SetArchiveHooks({nullptr, NextRun, RunScheduled, nullptr});
    g_runs = 0;
    g_scheduled = false;
    m_pFrame->ScheduleArchiveTimer();
    EXPECT_FALSE(m_pFrame->IsArchiveTimerSet());
    EXPECT_EQ(1, State(ID_RUN_SCHEDULED_NOW));

    // Thirty days ahead: the first step ends before the run is due and arms
    // the next step without running anything.
    g_scheduled = true;
    g_nextRun = static_cast<LONG>(time(nullptr)) + 30 * 86400;
    m_pFrame->ScheduleArchiveTimer();
    EXPECT_TRUE(m_pFrame->IsArchiveTimerSet());
    m_pFrame->SendMessage(WM_TIMER, 3);
    EXPECT_TRUE(m_pFrame->IsArchiveTimerSet());
    EXPECT_EQ(0, g_runs);
    // Due: the run starts.
    g_nextRun = static_cast<LONG>(time(nullptr)) - 1;
    m_pFrame->SendMessage(WM_TIMER, 3);
    EXPECT_EQ(1, g_runs);
    EXPECT_FALSE(m_pFrame->IsArchiveTimerSet());
}

// A guide that the shell cannot open is named in a box with OK alone, which
// says where it lies: at once when the guide is missing or no program opens
// PDF documents, and as soon as the program that the shell handed it to ends
// with a failure (winebrowser without an opener).
TEST_F(MainFrameTest, AGuideThatCannotOpenIsNamedWithItsFolderInABoxWithOk) {
    const std::string folder = static_cast<const char*>(GetModuleDirectory());
    const struct {
        UINT command;
        const char* file;
    } guides[] = {{ID_HELP_GUIDE, "ZEL Moxel Guide.pdf"},
                  {ID_HELP_ARCHIVING, "Quarrit.pdf"},
                  {ID_HELP_REPORTS, "ZEL Moxel Reports and Scoring Guide.pdf"}};
    const struct {
        const char* name;
        bool present;
        const char* openCommand; // for PDF documents; null: the prefix's own
        bool later;              // the box comes after the program failed
        const char* text;        // %s: the guide's name, then the folder
    } cases[] = {
        {"missing", false, nullptr, false,
         "The user guide \"%s\" could not be opened: it is not in the program's folder,\n%s"},
        {"no program for PDFs", true, "", false,
         "The user guide \"%s\" could not be opened.\n\nIt is a PDF document in the program's "
         "folder, where a PDF viewer can open it:\n%s"},
        {"the program fails", true, R"(C:\windows\system32\cmd.exe /c exit 3)", true,
         "The user guide \"%s\" could not be opened.\n\nIt is a PDF document in the program's "
         "folder, where a PDF viewer can open it:\n%s"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CPdfOpenCommand> pOpen;
        if (c.openCommand != nullptr) {
            pOpen.reset(new CPdfOpenCommand(c.openCommand));
        }
        for (const auto& guide : guides) {
            SCOPED_TRACE(std::string(c.name) + ": " + guide.file);
            const std::string path = folder + "\\" + guide.file;
            if (c.present) {
                ASSERT_TRUE(WriteWholeFile(path, "%PDF-1.4\n%%EOF\n"));
            }
            theApp.m_prompts.clear();
            theApp.m_icons.clear();
            theApp.m_buttons.clear();
            m_pFrame->SendMessage(WM_COMMAND, guide.command);
            if (c.later) {
                EXPECT_TRUE(theApp.m_prompts.empty()) << "the shell started the program";
                EXPECT_TRUE(PumpUntil([] { return !theApp.m_prompts.empty(); }));
            }
            if (c.present)
                ::DeleteFileA(path.c_str());
            ASSERT_EQ(1u, theApp.m_prompts.size());
            char text[1024];
            snprintf(text, sizeof(text), c.text, guide.file, folder.c_str());
            EXPECT_EQ(text, theApp.m_prompts[0]);
            EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING), theApp.m_icons[0]);
            EXPECT_EQ(static_cast<UINT>(MB_OK), theApp.m_buttons[0]) << "nothing else to offer";
        }
    }
}

TEST_F(MainFrameTest, AppendAddsTheRecordingsOfAListFile) {
    CTempFolder temp;
    SampleFolder(temp, "calls");
    // Without a list window the command does nothing.
    m_pFrame->m_strChosen = temp.File("more.reclist").c_str();
    std::string list = "<root>\r\n";
    for (int i = 0; i < 3; ++i)
        list += "   <rec>" + m_samples[i].path + "</rec>\r\n";
    list += "   <Folder></Folder>\r\n</root>\r\n";
    ASSERT_TRUE(WriteWholeFile(temp.File("more.reclist"), list));
    m_pFrame->SendMessage(WM_COMMAND, ID_APPEND);
    EXPECT_EQ(0, ListWindowCount());

    CKWArray<CKWString> paths(0, 10);
    paths.Add(CKWString(m_samples[0].path.c_str()));
    paths.Add(CKWString(m_samples[5].path.c_str()));
    paths.Add(CKWString(m_samples[0].path.c_str()));
    paths.Add(CKWString(temp.File("gone.zel").c_str()));
    m_pFrame->OpenRecordingList(paths);
    CZelDorvaneDoc* pDoc = m_pFrame->GetActiveListDocument();
    ASSERT_NE(nullptr, pDoc);
    ASSERT_EQ(2, pDoc->GetRecordingCount());
    EXPECT_STREQ(m_samples[5].path.c_str(), pDoc->GetRecording(1)->GetPath());

    m_pFrame->SendMessage(WM_COMMAND, ID_APPEND);
    // The first sample is listed already.
    EXPECT_EQ(4, pDoc->GetRecordingCount());
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(0, pDoc->FindRecording(m_samples[i].path.c_str())) << i;
}

TEST_F(MainFrameTest, APhoneBookThatCannotBeReadIsNamed) {
    CTempFolder temp;
    m_pFrame->m_strChosen = temp.File("missing.csv").c_str();
    m_pFrame->SendMessage(WM_COMMAND, ID_IMPORT_PHONEBOOK);
    ASSERT_EQ(1u, theApp.m_prompts.size());
    EXPECT_EQ("Unable to load the CSV file 'missing.csv' please check that the file is in a CSV "
              "format.",
              theApp.m_prompts[0]);
}

TEST_F(MainFrameTest, TheEditingKeysStayWithAnEditBoxFocus) {
    CTempFolder temp;
    const std::string folder = SampleFolder(temp, "calls");
    ASSERT_TRUE(Search({folder}));
    CZelDorvaneView* pView = m_pFrame->GetActiveListView();
    CZelDorvaneDoc* pDoc = pView->GetDocument();
    const int count = pDoc->GetRecordingCount();
    HWND hEdit = ::CreateWindowExA(0, "Edit", "caller", WS_CHILD | WS_VISIBLE, 5, 5, 80, 20,
                                   pView->m_hWnd, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, hEdit);
    struct Case {
        HWND hFocus;
        BOOL translated;
        int removed;
    } cases[] = {{hEdit, FALSE, 0}, {pView->GetList().m_hWnd, TRUE, 1}};
    for (const Case& c : cases) {
        pView->SelectOnly(0);
        ::SetFocus(c.hFocus);
        ASSERT_EQ(c.hFocus, ::GetFocus());
        MSG msg = {c.hFocus, WM_KEYDOWN, VK_DELETE, 0x00530001, 0, {0, 0}};
        EXPECT_EQ(c.translated, m_pFrame->PreTranslateMessage(&msg)) << c.removed;
        PumpPending();
        EXPECT_EQ(count - c.removed, pDoc->GetRecordingCount()) << c.removed;
    }
    ::DestroyWindow(hEdit);
}

TEST_F(MainFrameTest, ClosingAsksAboutEveryChangedList) {
    CTempFolder temp;
    const std::string folder = SampleFolder(temp, "calls");
    ASSERT_TRUE(Search({folder}));
    ASSERT_TRUE(Search({folder}, true));
    ASSERT_EQ(2, ListWindowCount());
    const char kQuestion[] = "You are about to close current list window";
    auto questions = [&] {
        int n = 0;
        for (const auto& prompt : theApp.m_prompts)
            n += prompt.compare(0, sizeof(kQuestion) - 1, kQuestion) == 0 ? 1 : 0;
        return n;
    };
    // Cancel at the first list keeps everything open.
    theApp.m_answers = {IDCANCEL};
    m_pFrame->SendMessage(WM_CLOSE);
    EXPECT_EQ(1, questions());
    EXPECT_EQ(2, ListWindowCount());
    ASSERT_TRUE(::IsWindow(m_scaffold.m_hFrame));
    // No for both: each list is asked about, then the frame goes.
    theApp.m_prompts.clear();
    theApp.m_answers = {IDNO, IDNO};
    m_pFrame->SendMessage(WM_CLOSE);
    EXPECT_EQ(2, questions());
    EXPECT_FALSE(::IsWindow(m_scaffold.m_hFrame));
}

// Closing the active one of several lists, as Ctrl+F4 does, leaves the next
// list on the screen as a fresh paint of it shows it: no row of buttons twice,
// no caption or counters lost to pieces of the layout it had before.
TEST_F(MainFrameTest, ClosingAListLeavesTheNextOnePaintedWholeScreen) {
    // No tooltip of a cell under the pointer may come up between two pictures.
    ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    for (int i = 0; i < 3; ++i)
        m_pFrame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    Settle(300);
    ASSERT_EQ(3, ListWindowCount());
    CRect rectClient;
    ::GetWindowRect(m_pFrame->m_hWndMDIClient, &rectClient);
    for (int closed = 1; closed < 3; ++closed) {
        SCOPED_TRACE(closed);
        CMDIChildWnd* pActive = m_pFrame->MDIGetActive();
        ASSERT_NE(nullptr, pActive);
        pActive->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
        Settle(400);
        ASSERT_EQ(3 - closed, ListWindowCount());
        CCanvas shown(rectClient.Width(), rectClient.Height());
        CaptureScreen(shown, rectClient);
        const std::string shot = "list-after-close-" + std::to_string(closed) + ".png";
        EXPECT_TRUE(SaveScreenPng(rectClient, shot.c_str()));
        m_pFrame->RedrawWindow(nullptr, nullptr,
                               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN |
                                   RDW_UPDATENOW);
        Settle(300);
        CCanvas repainted(rectClient.Width(), rectClient.Height());
        CaptureScreen(repainted, rectClient);
        EXPECT_EQ(0, CountDifferentPixels(shown, repainted));
    }
}

} // namespace
