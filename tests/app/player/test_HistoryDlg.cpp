// Tests of the player's "History" dialog: one line per played call ("<base
// name>.zel"), Play and Remove following the selection, removing and
// clearing lines together with their paths, the results of Close, Escape and
// Play, and Play handing the call to the player form, which plays it (the
// sound is captured) or, when the file has gone, tells the user and plays
// nothing. Each test runs the dialog modally, driven by a script from a timer,
// over a frame with a real player form (a script that stalls tells when the
// dialog was initialised, shown and hidden); one keeps a screenshot
// (history-dialog.png).
#include "native/gtest.h"

#include "CallHistory.h"
#include "HistoryDlg.h"
#include "PlayerForm.h"
#include "ScoredFileListEntry.h"
#include "resource.h"
#include "tests/app/ListTestRecordings.h"

#include "Common/KWRecordFile.h"
#include "Common/KWSysUtils.h"
#include "Common/PlaybackManager.h"

#include "framework/FrameWnd.h"

#include "tests/support/AnsweringApp.h"
#include "tests/support/AudioCapture.h"
#include "tests/support/Canvas.h"
#include "tests/support/SyntheticInput.h"
#include "tests/support/UiScript.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// One application object serves every test; SetUp empties its m_prompts and m_answers and points
// its m_pMainWnd at the test's frame, so each test sees only the prompts its own dialog raised.
CAnsweringApp theApp;

// The dialog with its list in view, and the moments of its window's life
// that tell where a dialog that never showed to its script stood.
class CHistoryDlgProbe : public CHistoryDlg {
public:
    using CHistoryDlg::CHistoryDlg;
    // "initialised 12 ms, shown 15 ms, hidden -, visible now 1" from dwStart.
    std::string Life(DWORD dwStart) const {
        // A stamp of zero means the moment never came and prints as "-"; any other stamp prints as
        // its distance from dwStart, so with dwStart 1000 a stamp of 1012 gives "12 ms".
        auto at = [dwStart](DWORD dwWhen) {
            return dwWhen == 0 ? std::string("-") : std::to_string(dwWhen - dwStart) + " ms";
        };
        // m_hWnd is checked before IsWindowVisible so a dialog that never got or already lost its
        // window reads "visible now 0" instead of asking about a null handle.
        return "initialised " + at(m_dwInitialised) + ", shown " + at(m_dwShown) + ", hidden " +
               at(m_dwHidden) + ", visible now " +
               std::to_string(m_hWnd != nullptr && ::IsWindowVisible(m_hWnd));
    }
    // The stamp is taken before the base initialisation runs, so it marks the moment the dialog
    // began to initialise even if the base call takes long or never shows the window.
    BOOL OnInitDialog() override {
        m_dwInitialised = ::GetTickCount();
        return CHistoryDlg::OnInitDialog();
    }
    // Gives the tests the dialog's own list box, so they read and select exactly what the dialog
    // shows.
    CListBox& List() { return m_list; }
    // Reads the control's state as the dialog last set it; the ID must name a control on this
    // dialog, since the result of GetDlgItem is used without a check.
    bool Enabled(UINT nID) { return GetDlgItem(nID)->IsWindowEnabled() != FALSE; }
    // "Play Remove Clear" as the enabled ones stand, "-" for a disabled one.
    std::string Buttons() {
        // One letter per button in the fixed order Play, Remove, Clear, so a whole state compares
        // as one string such as "-RC".
        return std::string(Enabled(IDC_PLAY) ? "P" : "-") + (Enabled(IDC_REMOVE) ? "R" : "-") +
               (Enabled(IDC_HISTORY_CLEAR) ? "C" : "-");
    }
    // Reads the lines top to bottom, index 0 first, so the vector compares directly with the
    // expected order.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (int i = 0; i < m_list.GetCount(); ++i) {
            CString text;
            m_list.GetText(i, text);
            lines.push_back(static_cast<const char*>(text));
        }
        return lines;
    }
    // Selects the lines as a user would, the list telling the dialog.
    void Select(const std::vector<int>& lines) {
        // Every line is deselected first, so the new selection is exactly the given lines and
        // nothing carries over from the previous call.
        m_list.SelItemRange(FALSE, 0, m_list.GetCount() - 1);
        for (int line : lines)
            m_list.SetSel(line, TRUE);
        // The caret goes to the last given line, as it would after a user's click; an empty
        // selection leaves it where it was.
        if (!lines.empty())
            m_list.SetCaretIndex(lines.back());
        // Selecting through SetSel raises no LBN_SELCHANGE of its own, so the notification is sent
        // by hand; without it the dialog would not update its buttons to the new selection.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDC_HISTORY_LIST, LBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(m_list.m_hWnd));
    }
    // BM_CLICK is sent, not posted, so the button's command has reached the dialog by the time
    // Press returns and the next step sees its effect.
    void Press(UINT nID) { GetDlgItem(nID)->SendMessage(BM_CLICK); }

protected:
    // Show and hide arrive as WM_WINDOWPOSCHANGED carrying SWP_SHOWWINDOW or SWP_HIDEWINDOW; only
    // the first of each is stamped, so a later show or hide does not overwrite the moment a
    // stalled script needs.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_WINDOWPOSCHANGED) {
            const UINT flags = reinterpret_cast<const WINDOWPOS*>(lParam)->flags;
            if ((flags & SWP_SHOWWINDOW) && m_dwShown == 0)
                m_dwShown = ::GetTickCount();
            if ((flags & SWP_HIDEWINDOW) && m_dwHidden == 0)
                m_dwHidden = ::GetTickCount();
        }
        // Every message, stamped or not, still goes to the dialog's own handling, so the probe
        // changes nothing the dialog does.
        return CHistoryDlg::WindowProc(message, wParam, lParam);
    }

private:
    // Each of these three stamps stays zero until its moment comes, which Life reads as "-".
    DWORD m_dwInitialised = 0;
    DWORD m_dwShown = 0;
    DWORD m_dwHidden = 0;
};

// Copies the paths in order, so line i of the dialog stands for paths[i].
CKWArray<CKWString> PathArray(const std::vector<std::string>& paths) {
    CKWArray<CKWString> array(0, 10);
    for (const std::string& path : paths)
        array.Add(path.c_str());
    return array;
}

// The reverse of PathArray, so a list the dialog hands back compares as a plain vector of strings.
std::vector<std::string> PathVector(const CKWArray<CKWString>& array) {
    std::vector<std::string> paths;
    for (int i = 0; i < array.GetSize(); ++i)
        paths.push_back(static_cast<const char*>(array.GetAt(i)));
    return paths;
}

// Whether the device played the call from its first sample on (a part of it:
// the test stops it). The device plays silence whenever it has no samples, as
// when a busy machine lets the engine fall behind it: zero samples that the
// call does not hold there are passed over.
::testing::AssertionResult PlayedFromStart(const std::vector<int16_t>& played,
                                           const int16_t* pDecoded, int32_t nDecoded) {
    // nMatched is the next decoded sample still to be found. A played sample equal to it advances
    // it, and any other sample must be silence. For decoded {5, 0, 7} and played {0, 5, 0, 0, 7}:
    // the first 0 is passed over, 5 matches, the next 0 matches the decoded 0, the second 0 is
    // passed over, and 7 matches. Once every decoded sample is matched, any later non-zero sample
    // fails.
    int32_t nMatched = 0;
    for (size_t i = 0; i < played.size(); ++i) {
        if (nMatched < nDecoded && played[i] == pDecoded[nMatched])
            ++nMatched;
        else if (played[i] != 0)
            return ::testing::AssertionFailure() << "after " << nMatched << " of " << nDecoded
                                                 << " samples the device played " << played[i];
    }
    // A capture of silence alone matches nothing and fails, so a device that was opened but never
    // fed does not pass.
    if (nMatched == 0)
        return ::testing::AssertionFailure() << "nothing of the call was played";
    return ::testing::AssertionSuccess();
}

class HistoryDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int s_nTest = 0;
        // The process ID and a count that rises with each test make every test's name unique, so
        // no stored history or configuration from an earlier test or run is found again.
        m_company = "ZmHistoryDlgTest-" + std::to_string(::GetCurrentProcessId()) + "-" +
                    std::to_string(++s_nTest);
        CKWSysUtils::GetInstance()->SetNames(m_company.c_str(), "Zel Moxel");
        theApp.m_prompts.clear();
        theApp.m_answers.clear();
        m_pFrame = new CFrameWnd;
        CCreateContext context;
        // The context names CPlayerForm as the view class, so the frame creates a real player form
        // as its first pane.
        context.m_pNewViewClass = RUNTIME_CLASS(CPlayerForm);
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Player", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     CRect(20, 20, 620, 360), nullptr, nullptr, 0, &context));
        m_hFrame = m_pFrame->m_hWnd;
        // Sends the initial update, so the form is fully set up before any dialog hands it a call.
        m_pFrame->InitialUpdateFrame(nullptr, TRUE);
        // The frame's view sits in the pane with ID AFX_IDW_PANE_FIRST; DYNAMIC_DOWNCAST gives
        // null if that window is not a CPlayerForm, which the next assertion stops on.
        m_pPlayer = DYNAMIC_DOWNCAST(CPlayerForm, m_pFrame->GetDlgItem(AFX_IDW_PANE_FIRST));
        ASSERT_NE(nullptr, m_pPlayer);
        theApp.m_pMainWnd = m_pFrame;
    }
    void TearDown() override {
        // Playback is stopped and unloaded before the frame goes, the same stop call the tests use
        // after a play, so no test leaves a call loaded for the next one.
        CPlaybackManager::GetInstance()->Start(FALSE, TRUE);
        CPlaybackManager::GetInstance()->Unload();
        theApp.m_pMainWnd = nullptr;
        // The frame is destroyed only if its window still exists; destroying it also deletes
        // m_pFrame.
        if (::IsWindow(m_hFrame))
            m_pFrame->DestroyWindow();
        MSG msg;
        ::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        // The store is deleted, so the next test builds a fresh one under its own names.
        CCallHistory::DeleteInstance();
        std::string config(CKWSysUtils::GetInstance()->GetConfigurationFolder(true));
        // The configuration path is cut just after the test's unique name, so for
        // "...\\ZmHistoryDlgTest-4242-3\\app\\" the whole "...\\ZmHistoryDlgTest-4242-3" tree is
        // removed, including the folders beneath it.
        RemoveFolderTree(config.substr(0, config.find(m_company) + m_company.size()));
    }

    // Runs the dialog over the paths; atOpen sees it once it is shown and
    // ends it (a stalled script presses Cancel).
    INT_PTR Run(CHistoryDlgProbe& dlg, const std::vector<std::string>& paths,
                const std::function<void(CHistoryDlgProbe&)>& atOpen) {
        // The paths are given before DoModal, so the dialog fills its list from them when it
        // initialises.
        dlg.SetHistoryList(PathArray(paths));
        bool bSeen = false;
        const DWORD dwStart = ::GetTickCount();
        int nTicksUnseen = 0;
        std::string stalled;
        // The first callable runs when the script stalls. It records where the dialog stood and
        // posts IDCANCEL, so DoModal still returns and the test reports the stall instead of
        // hanging. The steps that follow run on timer ticks inside the modal loop: one returning
        // false is retried on the next tick, and one returning true lets the next step run.
        CUiScript script(
            [&] {
                stalled = "stalled " + std::to_string(::GetTickCount() - dwStart) +
                          " ms after the start, the dialog unseen for " +
                          std::to_string(nTicksUnseen) + " ticks: " + dlg.Life(dwStart);
                if (dlg.m_hWnd != nullptr)
                    dlg.PostMessage(WM_COMMAND, IDCANCEL);
            },
            {[&] {
                 // Until the dialog has a window that is visible, each tick is counted and the
                 // step waits; the count goes into the stall message.
                 if (dlg.m_hWnd == nullptr || !dlg.IsWindowVisible()) {
                     ++nTicksUnseen;
                     return false;
                 }
                 Settle(150);
                 // bSeen is set before atOpen runs, so a test whose atOpen fails still reports
                 // that the dialog was seen.
                 bSeen = true;
                 atOpen(dlg);
                 return true;
             },
             // A dialog that atOpen left open is cancelled as stalled.
             [&] { return dlg.m_hWnd == nullptr; }});
        // DoModal runs its own message loop, and the timer script runs inside it; the call returns
        // the dialog's end code only after the dialog closes.
        const INT_PTR nResult = dlg.DoModal();
        EXPECT_TRUE(bSeen) << stalled;
        EXPECT_FALSE(script.Stalled()) << stalled;
        return nResult;
    }

    std::string m_company;
    CTempFolder m_folder;
    CFrameWnd* m_pFrame = nullptr; // deletes itself with its window
    HWND m_hFrame = nullptr;
    CPlayerForm* m_pPlayer = nullptr;
};

// The paths cover a nested folder, dots in a folder name and in a base name, a UNC path with
// another extension, a name with no extension and a relative path, each of which the list must
// show by its base name.
const std::vector<std::string> kSixPaths = {
    "C:\\Calls\\1001-20240105-091500.zel",
    "C:\\Calls\\Sales\\1002-20240105-093000.zel",
    "D:\\old.calls\\a.b.zel",
    "\\\\server\\share\\1003-20240106.wav",
    "C:\\Calls\\noextension",
    "relative\\1004-20240107.zel",
};

TEST_F(HistoryDlgTest, ShowsEachCallByItsBaseNameOnWhiteScreen) {
    CHistoryDlgProbe dlg(m_pFrame, m_pPlayer);
    std::vector<std::string> lines;
    std::string buttons;
    COLORREF crBackground = CLR_INVALID;
    // Run must return IDOK, the result of pressing Close at the end of atOpen.
    EXPECT_EQ(Run(dlg, kSixPaths,
                  [&](CHistoryDlgProbe& d) {
                      lines = d.Lines();
                      buttons = d.Buttons();
                      CRect rcWindow;
                      d.GetWindowRect(&rcWindow);
                      EXPECT_TRUE(SaveScreenPng(rcWindow, "history-dialog.png"));
                      // Between the list and the buttons the dialog is white.
                      CRect rcClose;
                      d.GetDlgItem(IDOK)->GetWindowRect(&rcClose);
                      CCanvas canvas(1, 1);
                      // A one-pixel rectangle 6 pixels left of Close and 10 pixels below its
                      // bottom is captured, and that single pixel gives the background colour.
                      CaptureScreen(canvas, CRect(rcClose.left - 6, rcClose.bottom + 10,
                                                  rcClose.left - 5, rcClose.bottom + 11));
                      crBackground = canvas.dc.GetPixel(0, 0);
                      d.Press(IDOK);
                  }),
              IDOK);
    // Only the last extension gives way to ".zel": "a.b.zel" keeps "a.b", "1003-20240106.wav"
    // becomes "1003-20240106.zel" and "noextension" gains ".zel".
    EXPECT_EQ(
        (std::vector<std::string>{"1001-20240105-091500.zel", "1002-20240105-093000.zel", "a.b.zel",
                                  "1003-20240106.zel", "noextension.zel", "1004-20240107.zel"}),
        lines);
    // With lines listed but none selected, only Clear is enabled.
    EXPECT_EQ("--C", buttons);
    EXPECT_EQ(RGB(255, 255, 255), crBackground);

    CHistoryDlgProbe empty(m_pFrame, m_pPlayer);
    EXPECT_EQ(Run(empty, {},
                  [&](CHistoryDlgProbe& d) {
                      lines = d.Lines();
                      buttons = d.Buttons();
                      d.Press(IDOK);
                  }),
              IDOK);
    EXPECT_TRUE(lines.empty());
    // An empty list leaves all three buttons disabled.
    EXPECT_EQ("---", buttons);
}

TEST_F(HistoryDlgTest, PlayNeedsOneSelectedLineAndRemoveAny) {
    const struct {
        std::vector<int> selected;
        const char* buttons;
    } cases[] = {
        {{}, "--C"}, {{3}, "PRC"}, {{0, 5}, "-RC"}, {{1, 2, 3}, "-RC"}, {{5}, "PRC"},
    };
    CHistoryDlgProbe dlg(m_pFrame, m_pPlayer);
    std::vector<std::string> seen;
    EXPECT_EQ(Run(dlg, kSixPaths,
                  [&](CHistoryDlgProbe& d) {
                      for (const auto& c : cases) {
                          d.Select(c.selected);
                          seen.push_back(d.Buttons());
                      }
                      // A double-click with two lines selected plays nothing.
                      d.Select({1, 2});
                      d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_HISTORY_LIST, LBN_DBLCLK),
                                    reinterpret_cast<LPARAM>(d.List().m_hWnd));
                      seen.push_back(d.IsWindowVisible() ? "open" : "closed");
                      d.Press(IDOK);
                  }),
              IDOK);
    std::vector<std::string> expected;
    for (const auto& c : cases)
        expected.push_back(c.buttons);
    expected.push_back("open");
    EXPECT_EQ(expected, seen);
    // Nothing was played: the engine is still unloaded after the double-click on two lines.
    EXPECT_FALSE(CPlaybackManager::GetInstance()->IsLoaded());
}

TEST_F(HistoryDlgTest, RemoveTakesTheSelectedLinesWithTheirPaths) {
    CHistoryDlgProbe dlg(m_pFrame, m_pPlayer);
    std::vector<std::string> lines;
    std::string afterTwo, afterAll;
    EXPECT_EQ(Run(dlg, kSixPaths,
                  [&](CHistoryDlgProbe& d) {
                      d.Select({2, 4});
                      d.Press(IDC_REMOVE);
                      lines = d.Lines();
                      afterTwo = d.Buttons();
                      // After the first removal only four lines remain, so selecting 0 to 3
                      // selects every one of them.
                      d.Select({0, 1, 2, 3});
                      d.Press(IDC_REMOVE);
                      afterAll = d.Buttons();
                      d.Press(IDOK);
                  }),
              IDOK);
    EXPECT_EQ((std::vector<std::string>{"1001-20240105-091500.zel", "1002-20240105-093000.zel",
                                        "1003-20240106.zel", "1004-20240107.zel"}),
              lines);
    // Nothing is selected once the lines have gone.
    EXPECT_EQ("--C", afterTwo);
    EXPECT_EQ("---", afterAll);
    CKWArray<CKWString> left(0, 10);
    dlg.GetHistoryList(left);
    // The dialog hands back the paths as edited, so after both removals the list is empty.
    EXPECT_TRUE(PathVector(left).empty());
}

TEST_F(HistoryDlgTest, TheListAsEditedComesBackWhicheverWayTheDialogEnds) {
    const struct {
        const char* name;
        std::function<void(CHistoryDlgProbe&)> end;
        INT_PTR result;
    } cases[] = {
        {"Close", [](CHistoryDlgProbe& d) { d.Press(IDOK); }, IDOK},
        // Escape reaches the dialog as a user's key would: through its loop.
        {"Escape",
         [](CHistoryDlgProbe& d) { d.List().PostMessage(WM_KEYDOWN, VK_ESCAPE, 0x00010001); },
         IDCANCEL},
        {"the window's close box", [](CHistoryDlgProbe& d) { d.PostMessage(WM_CLOSE); }, IDCANCEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CHistoryDlgProbe dlg(m_pFrame, m_pPlayer);
        EXPECT_EQ(Run(dlg, kSixPaths,
                      [&](CHistoryDlgProbe& d) {
                          d.Select({1, 3});
                          d.Press(IDC_REMOVE);
                          c.end(d);
                      }),
                  c.result);
        CKWArray<CKWString> paths(0, 10);
        dlg.GetHistoryList(paths);
        // The player takes the list back only after OK.
        EXPECT_EQ(
            (std::vector<std::string>{kSixPaths[0], kSixPaths[2], kSixPaths[4], kSixPaths[5]}),
            PathVector(paths));
    }

    CHistoryDlgProbe cleared(m_pFrame, m_pPlayer);
    std::string buttons;
    EXPECT_EQ(Run(cleared, kSixPaths,
                  [&](CHistoryDlgProbe& d) {
                      d.Select({2});
                      // Clear empties the whole list even though only one line is selected.
                      d.Press(IDC_HISTORY_CLEAR);
                      buttons = d.Buttons();
                      EXPECT_EQ(0, d.List().GetCount());
                      d.Press(IDOK);
                  }),
              IDOK);
    EXPECT_EQ("---", buttons);
    CKWArray<CKWString> none(0, 10);
    cleared.GetHistoryList(none);
    EXPECT_EQ(0, none.GetSize());
}

TEST_F(HistoryDlgTest, PlayHandsTheCallToThePlayerWhichPlaysIt) {
    CAudioCapture capture;
    SListRecording rec;
    rec.name = "1001-20240105-091500.zel";
    rec.duration = 2;
    // Both recordings are written from the same settings with only the name changed, so each file
    // holds the same two-second call.
    const std::string played = WriteListRecording(m_folder.Path(), rec);
    rec.name = "1002-20240105-093000.zel";
    const std::string other = WriteListRecording(m_folder.Path(), rec);
    ASSERT_FALSE(played.empty());
    ASSERT_FALSE(other.empty());

    const struct {
        const char* name;
        std::function<void(CHistoryDlgProbe&)> play;
    } cases[] = {
        {"the Play button", [](CHistoryDlgProbe& d) { d.Press(IDC_PLAY); }},
        {"a double-click",
         [](CHistoryDlgProbe& d) {
             d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_HISTORY_LIST, LBN_DBLCLK),
                           reinterpret_cast<LPARAM>(d.List().m_hWnd));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with nothing loaded and an empty store, so the count of one below comes
        // from this case's play alone.
        CPlaybackManager::GetInstance()->Unload();
        CCallHistory::GetInstance()->Clear();
        CHistoryDlgProbe dlg(m_pFrame, m_pPlayer);
        // The call to play is the second line, so Play must follow the selection and not simply
        // take the first path.
        EXPECT_EQ(Run(dlg, {other, played},
                      [&](CHistoryDlgProbe& d) {
                          d.Select({1});
                          c.play(d);
                      }),
                  IDOK);
        CPlaybackManager* pEngine = CPlaybackManager::GetInstance();
        ASSERT_TRUE(pEngine->IsLoaded());
        EXPECT_STREQ(played.c_str(), pEngine->GetRecordFile()->GetPath());
        EXPECT_TRUE(pEngine->IsPlaying());
        // The play is the store's too.
        ASSERT_EQ(1, CCallHistory::GetInstance()->GetCount());
        EXPECT_STREQ(played.c_str(), CCallHistory::GetInstance()->GetAt(0)->GetPath());
        // Each case stops its play before the next case starts.
        pEngine->Start(FALSE, TRUE);
    }
    // A call whose file exists plays without any prompt to the user.
    EXPECT_TRUE(theApp.m_prompts.empty());

    // What reached the sound device is the call from its start.
    const int16_t* pDecoded = nullptr;
    // nDecoded is how many samples the record file gave back for the range starting at sample 0 of
    // length 2 * 8000.
    const int32_t nDecoded =
        CPlaybackManager::GetInstance()->GetRecordFile()->GetSamples(0, 2 * 8000, &pDecoded);
    const std::vector<std::vector<int16_t>> openings = capture.Openings();
    // Each case opened the device once, so there are two captures, and each must hold the call
    // from its start.
    ASSERT_EQ(2u, openings.size());
    for (const std::vector<int16_t>& opening : openings)
        EXPECT_TRUE(PlayedFromStart(opening, pDecoded, nDecoded));
}

TEST_F(HistoryDlgTest, ACallWhoseFileHasGoneIsNotPlayedAndTheUserIsTold) {
    // The path lies inside the test's temporary folder, but nothing is ever written to it.
    const std::string gone = m_folder.File("1001-20240105-091500.zel");
    CHistoryDlgProbe dlg(m_pFrame, m_pPlayer);
    EXPECT_EQ(Run(dlg, {gone},
                  [&](CHistoryDlgProbe& d) {
                      d.Select({0});
                      d.Press(IDC_PLAY);
                  }),
              IDOK);
    EXPECT_FALSE(CPlaybackManager::GetInstance()->IsLoaded());
    EXPECT_FALSE(CPlaybackManager::GetInstance()->IsPlaying());
    // The store stays empty, so a call that could not be played is not added to it.
    EXPECT_EQ(0, CCallHistory::GetInstance()->GetCount());
    ASSERT_EQ(1u, theApp.m_prompts.size());
    // The one prompt must name the missing file's path.
    EXPECT_NE(std::string::npos, theApp.m_prompts[0].find(gone)) << theApp.m_prompts[0];
}

TEST_F(HistoryDlgTest, ADoubleClickOnALinePlaysItInput) {
    SListRecording rec;
    rec.name = "1003-20240106-120000.zel";
    const std::string path = WriteListRecording(m_folder.Path(), rec);
    ASSERT_FALSE(path.empty());
    CAudioCapture capture;
    CHistoryDlgProbe dlg(m_pFrame, m_pPlayer);
    EXPECT_EQ(Run(dlg, {kSixPaths[0], path},
                  [&](CHistoryDlgProbe& d) {
                      CRect rcLine;
                      // GetItemRect gives the line in the list's client coordinates, which are
                      // turned into screen coordinates for the synthetic mouse.
                      d.List().GetItemRect(1, &rcLine);
                      d.List().ClientToScreen(&rcLine);
                      SendMouseMove(rcLine.CenterPoint());
                      // Two clicks at the same point arrive through the system as a double-click
                      // on the line, not as a message sent by hand.
                      SendLeftClick();
                      SendLeftClick();
                      // The dialog ends in its own loop once the clicks arrive.
                  }),
              IDOK);
    EXPECT_STREQ(path.c_str(), CPlaybackManager::GetInstance()->GetRecordFile()->GetPath());
    EXPECT_TRUE(CPlaybackManager::GetInstance()->IsPlaying());
}

} // namespace
