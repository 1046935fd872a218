// Tests of CPlayerForm in the Player Panel of a frame docked as the program
// docks it: the display of a loaded call, playing captured through the ALSA
// file device and compared with the decoded samples, the timer's stop at the
// end, the steps, the bookmark marks written into the file with the message
// the frame gets, the Ctrl+B cycle, marking important, marks over a recording
// deleted since it loaded, eject, the checked
// load, drops, the File menu, mail, delete, Calls for Review and History.
// The player is kept as player-empty.png, player-loaded.png and
// player-playing.png, and an hour of GSM as player-decoding.png and
// player-decoded.png, in the working folder.
#include "native/gtest.h"
#include "tests/support/ToldProblems.h"

#include "tests/app/PlayerFrameFixture.h"

#include "CallHistory.h"
#include "HotLists.h"
#include "OutputScope.h"
#include "PlayerRes.h"

#include "Common/KWFileListEntry.h"
#include "Common/Settings.h"
#include "framework/Ole.h"
#include "framework/OleData.h"

#include "tests/app/DropBlock.h"
#include "tests/app/OutsideHeaderChanges.h"
#include "tests/app/SmallDialogsTestKit.h"
#include "tests/app/StoreTestFolders.h"
#include "tests/support/AudioCapture.h"
#include "tests/support/Canvas.h"
#include "tests/support/ReadOnlyFile.h"
#include "tests/support/RecordFileHelpers.h"
#include "tests/support/SampleRecordings.h"
#include "tests/support/SyntheticInput.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiScript.h"

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The one application object; the tests read what it was asked to show from m_prompts and give it
// replies through m_answers, and SetUp empties both before every test.
CPlayerTestApp theApp;

// Audio is counted in samples at 8000 a second, so 2 * kSecond is the sample at two seconds.
// Positions, selections and lengths are in samples, while the file stores a bookmark in whole
// seconds.
const int32_t kSecond = 8000;

// The thirteen buttons, in the form's order.
const int kAllButtons[] = {
    IDC_BACK30,    IDC_BACK10,           IDC_PLAY,           IDC_PAUSE,        IDC_STOP,
    IDC_FORWARD10, IDC_FORWARD30,        IDC_BOOKMARK_START, IDC_BOOKMARK_END, IDC_BOOKMARK_CLEAR,
    IDC_FILE_MENU, IDC_CALLS_FOR_REVIEW, IDC_HISTORY};

// The visible popup menu of this thread: test programs beside this one open
// menus of their own on the same display, and ending another's menu would
// leave ours open for good.
HWND OwnMenuWindow() {
    // Walks every top-level window of the popup-menu class; passing the last window found makes
    // FindWindowExA go on after it, so each menu is visited once.
    for (HWND hWnd = ::FindWindowExA(nullptr, nullptr, "#32768", nullptr); hWnd != nullptr;
         hWnd = ::FindWindowExA(nullptr, hWnd, "#32768", nullptr))
        if (::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId() &&
            ::IsWindowVisible(hWnd))
            return hWnd;
    // No menu of this thread is up yet; RunModal's step reads this as "not open" and tries again.
    return nullptr;
}

// Each test gets a new frame docked with the Player Panel, built in SetUp and taken down in
// TearDown, so no state of the form carries from one test to the next.
class PlayerFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // OLE has to be running for the form's drop target and for the data objects the drop tests
        // build.
        ASSERT_TRUE(AfxOleInit());
        ASSERT_TRUE(theApp.SetCurrentSkin("Office 2003"));
        m_folders = std::make_unique<CStoreTestFolders>("PlayerFormTest");
        // The settings singleton is dropped so this test makes a new one and reads no value set by
        // the test before it.
        CSettings::DeleteInstance();
        Tell(CHotLists::GetInstance()->Load());
        theApp.m_prompts.clear();
        theApp.m_answers.clear();
        // History may already hold entries, so PlaysRecorded counts only the plays added after
        // this point.
        m_historyAtStart = CCallHistory::GetInstance()->GetCount();
        m_pFrame = new CPlayerTestFrame;
        // A 900 by 600 frame; the width test later resizes it.
        ASSERT_TRUE(m_pFrame->Make(CRect(0, 0, 900, 600)));
        // The handle is kept apart from the pointer so TearDown can check that the window still
        // exists before destroying it.
        m_hFrame = m_pFrame->GetSafeHwnd();
        m_pForm = m_pFrame->GetForm();
        ASSERT_NE(nullptr, m_pForm);
        // Layout and first painting are posted messages; settling lets them run before any control
        // is checked.
        Settle(200);
    }
    void TearDown() override {
        // Playback is unloaded before the frame goes away, and the engine's notify window is
        // cleared after it, so the engine is left with no window that is gone to post to.
        CPlaybackManager::GetInstance()->Unload();
        // A drag or click may leave the mouse captured, which would send input meant for the next
        // test to a dead window.
        if (::GetCapture() != nullptr)
            ::ReleaseCapture();
        if (::IsWindow(m_hFrame))
            m_pFrame->DestroyWindow();
        // The application's main window pointer named this frame; it is cleared so nothing reaches
        // the destroyed window through it.
        AfxGetApp()->m_pMainWnd = nullptr;
        CPlaybackManager::GetInstance()->SetNotifyWindow(nullptr);
        // The singletons are torn down in reverse of SetUp: history, hot lists, settings, and the
        // test folders last.
        CCallHistory::GetInstance()->Clear();
        delete CHotLists::GetInstance();
        CSettings::DeleteInstance();
        m_folders.reset();
    }

    // Writes bytes into this test's temporary folder and returns the full path. A failed write
    // counts as a failed expectation but does not stop the test.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = m_folder.File(name);
        EXPECT_TRUE(WriteWholeFile(path, bytes));
        return path;
    }

    // ---- The form's controls as the user sees them.
    CWnd* Item(int id) { return m_pForm->GetDlgItem(id); }
    // Tests the control's own WS_VISIBLE style bit, so the answer does not depend on whether the
    // panel around it is showing.
    bool Shown(int id) { return (Item(id)->GetStyle() & WS_VISIBLE) != 0; }
    // IsWindowEnabled returns a BOOL; comparing it with FALSE turns it into a bool that EXPECT_EQ
    // can compare.
    bool Enabled(int id) { return Item(id)->IsWindowEnabled() != FALSE; }
    // Reads the control's text through the form. An empty control gives "", which is what the
    // empty-player checks compare against.
    std::string Text(int id) {
        CString text;
        m_pForm->GetDlgItemText(id, text);
        return text.GetString();
    }
    // Whether the status icon shows its picture (not the empty one).
    bool IconOn(int id, UINT nIcon) {
        // The icon the static control holds right now.
        const HICON hShown =
            reinterpret_cast<HICON>(m_pForm->SendDlgItemMessage(id, STM_GETICON, 0, 0));
        // With LR_SHARED, loading the same resource at the same size gives back the same handle.
        // Comparing handles therefore tells which picture is up, provided the form loaded its
        // icons the same way at 16 by 16.
        const HICON hOn = static_cast<HICON>(::LoadImageA(
            AfxGetResourceHandle(), MAKEINTRESOURCEA(nIcon), IMAGE_ICON, 16, 16, LR_SHARED));
        const HICON hOff = static_cast<HICON>(::LoadImageA(AfxGetResourceHandle(),
                                                           MAKEINTRESOURCEA(IDI_STATUS_OFF),
                                                           IMAGE_ICON, 16, 16, LR_SHARED));
        // An icon that is neither picture fails here. The call still answers false, so the test
        // goes on and reports its other checks.
        EXPECT_TRUE(hShown == hOn || hShown == hOff) << "icon " << id;
        return hShown == hOn;
    }
    COutputScope* Scope() {
        // FromHandlePermanent gives the C++ object attached to the scope window. dynamic_cast
        // gives null if that object is not a COutputScope.
        return dynamic_cast<COutputScope*>(CWnd::FromHandlePermanent(Item(IDC_SCOPE)->m_hWnd));
    }
    // Sends the notification a press of the button would, with the button's own handle, and
    // returns only after the form has handled it.
    void Click(int id) {
        m_pForm->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                             reinterpret_cast<LPARAM>(Item(id)->m_hWnd));
    }
    // A menu or accelerator command: no notification code and no control handle.
    void Command(UINT id) { m_pForm->SendMessage(WM_COMMAND, id, 0); }

    CPlaybackManager* Engine() { return CPlaybackManager::GetInstance(); }
    // The number of plays this test added to the call history. Each start or resume adds one.
    int PlaysRecorded() { return CCallHistory::GetInstance()->GetCount() - m_historyAtStart; }
    // The form posts its messages rather than sending them, so they are pumped first. The frame
    // keeps every message of that kind since it was made, so callers compare the size with a count
    // taken earlier.
    std::vector<SPosted> Posted(UINT message) {
        PumpPending();
        return m_pFrame->Received(message);
    }

    // The engine's decoded samples from first on.
    std::vector<int16_t> Decoded(int32_t first = 0) {
        // Asks for up to the whole sample count from first on, keeps as many samples as GetSamples
        // hands back, and copies them out of the engine's buffer.
        CKWRecordFile* pRecord = Engine()->GetRecordFile();
        const int16_t* samples = nullptr;
        const int32_t count = pRecord->GetSamples(first, pRecord->GetSampleCount(), &samples);
        return std::vector<int16_t>(samples, samples + count);
    }
    // How many samples of the recording from first on one opening of the
    // device played in order; the device plays silence whenever it has
    // nothing, so zeros the recording does not hold are passed over. Fails
    // on any other sample.
    ::testing::AssertionResult PlayedFrom(const std::vector<int16_t>& played, int32_t first,
                                          size_t* pMatched) {
        // Walks the captured samples in order; each one equal to the next expected sample advances
        // the match. A mismatched zero is taken as silence and skipped, and any other mismatch
        // fails. For expected {5, 0, 7} and played {0, 5, 0, 7}: the first 0 is skipped, 5
        // matches, the next 0 matches the recording's own 0, and 7 matches, giving 3. A zero the
        // recording holds is matched before it could be read as silence.
        const std::vector<int16_t> expected = Decoded(first);
        size_t matched = 0;
        for (size_t i = 0; i < played.size(); ++i) {
            if (matched < expected.size() && played[i] == expected[matched])
                ++matched;
            else if (played[i] != 0)
                return ::testing::AssertionFailure()
                       << "after " << matched << " samples from " << first << ", the device played "
                       << played[i] << " in place of sample " << first + matched;
        }
        *pMatched = matched;
        // A capture of nothing but silence matches nothing and fails, even though no wrong sample
        // was heard.
        if (matched == 0)
            return ::testing::AssertionFailure() << "nothing from " << first << " was played";
        return ::testing::AssertionSuccess();
    }
    bool PumpUntilStopped() {
        // Stopped means neither playing nor paused. A paused engine therefore does not count as
        // stopped.
        return PumpUntil([&] { return !Engine()->IsPlaying() && !Engine()->IsPaused(); });
    }

    // The header as a fresh reader finds it in the file.
    bool StoredBookmark(const std::string& path, int* pStart, int* pEnd) {
        // A new reader with an empty passphrase sees what was written to disk, not the engine's
        // copy in memory. It answers false when the file will not load or holds no area; the area
        // comes back in seconds.
        CKWRecordFile file;
        if (!file.Load(path.c_str(), ""))
            return false;
        return file.GetBookmark(pStart, pEnd);
    }
    bool StoredImportant(const std::string& path) {
        // Reads the important flag from the file's header with an empty passphrase. A header that
        // will not load fails the expectation, and the flag then comes from an entry that loaded
        // nothing.
        CKWFileListEntry entry;
        entry.SetPath(path.c_str());
        EXPECT_TRUE(entry.LoadHeader(""));
        return entry.IsImportant() != FALSE;
    }

    // Runs a modal loop that cmd opens; atOpen gets the dialog (or menu)
    // window once it is up and ends it.
    void RunModal(const std::function<void()>& cmd, const std::function<HWND()>& find,
                  const std::function<void(HWND)>& atOpen) {
        // The step below returns false until the window is found and visible. It then settles,
        // records that the window was seen, and hands it to atOpen. EndMenu is given to the script
        // as its way out of a menu.
        bool bSeen = false;
        CUiScript script([&] { ::EndMenu(); }, {[&] {
                             HWND hWnd = find();
                             if (hWnd == nullptr || !::IsWindowVisible(hWnd))
                                 return false;
                             Settle(100);
                             bSeen = true;
                             atOpen(hWnd);
                             return true;
                         }});
        // cmd does not return until the modal loop it starts has ended, so the script's step has
        // to run inside that loop; atOpen ends the loop. Afterwards the window must have been seen
        // and the script must not have stalled.
        cmd();
        EXPECT_TRUE(bSeen);
        EXPECT_FALSE(script.Stalled());
    }

    // A new capture for each test, so Openings lists only the times this test opened the device,
    // one for each start.
    CAudioCapture m_capture; // first: before any opening of the device
    CTempFolder m_folder;
    std::unique_ptr<CStoreTestFolders> m_folders;
    int m_historyAtStart = 0;
    // Not owned here: TearDown destroys the frame through DestroyWindow and deletes nothing
    // itself.
    CPlayerTestFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CPlayerForm* m_pForm = nullptr;
};

// ---------------------------------------------------------------------------
// The display.

TEST_F(PlayerFormTest, ScreenAnEmptyPlayerHasEveryButtonDisabled) {
    // With nothing loaded, no button can be used.
    for (int id : kAllButtons)
        EXPECT_FALSE(Enabled(id)) << id;
    // The paired buttons show their first half: Play rather than Pause, and Start rather than End
    // or Clear.
    EXPECT_TRUE(Shown(IDC_PLAY));
    EXPECT_FALSE(Shown(IDC_PAUSE));
    EXPECT_TRUE(Shown(IDC_BOOKMARK_START));
    EXPECT_FALSE(Shown(IDC_BOOKMARK_END));
    EXPECT_FALSE(Shown(IDC_BOOKMARK_CLEAR));
    EXPECT_EQ("", Text(IDC_TITLE));
    EXPECT_EQ("", Text(IDC_POSITION));
    CRect rcBar;
    m_pFrame->m_bar.GetWindowRect(&rcBar);
    // The bar is captured from the screen as player-empty.png.
    EXPECT_TRUE(SaveScreenPng(rcBar, "player-empty.png"));
}

TEST_F(PlayerFormTest, ShowsTheLoadedCallWithItsMarks) {
    const std::string passphrase = "secret";
    // The locked case below is encrypted against the check string of this passphrase. The form can
    // only read it if the settings hold the same passphrase.
    CSettings::GetInstance()->SetPassphrase(passphrase.c_str());
    const std::string check = LowercaseCheckString(passphrase);
    RecordingFields plainFields;
    RecordingFields markedFields;
    // An important file whose comment holds a bookmark from second 2 to second 4 plus text, so
    // three status icons are expected on.
    markedFields.important = 1;
    markedFields.comment = BookmarkComment(2, 4, "Call back");
    RecordingFields blankComment;
    // A comment of only spaces leaves the comment icon off; the table expects false for it.
    blankComment.comment = "   ";
    RecordingFields lockedFields;
    // Format 7 in a version 5 header, 5 seconds long, with its mu-law audio encrypted against the
    // settings' check string; only the encrypted icon is expected on.
    lockedFields.format = 7;
    lockedFields.duration = 5;
    // Five seconds at kSecond is 40,000 samples of the test signal.
    const std::string lockedAudio = EncodeMuLaw(MakeTestSignal(5 * kSecond));
    struct Case {
        const char* name;
        std::string bytes;
        bool important, bookmark, comment, encrypted;
    };
    // The four flags give the expected state of the important, bookmark, comment and encrypted
    // icons.
    const Case cases[] = {
        {"1001-plain.zel", MakeZel(5, plainFields), false, false, false, false},
        {"1002-marked.zel", MakeZel(5, markedFields), true, true, true, false},
        {"1003-blank.zel", MakeZel(5, blankComment), false, false, false, false},
        {"1004-locked.zel",
         MakeHeaderV5(lockedFields, check, 0) + EncryptLikeRecorder(lockedAudio, check, 0), false,
         false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.name, c.bytes);
        // False loads and shows the call without starting it; the tests that pass true expect it
        // to be playing.
        ASSERT_TRUE(m_pForm->LoadAndShow(path.c_str(), false));
        CKWFileListEntry entry;
        entry.SetPath(path.c_str());
        // The date text is read from the same header with the passphrase, so the form's text can
        // be compared with the list entry's.
        entry.LoadHeader(passphrase.c_str());
        std::string base = c.name;
        // The last four characters are cut off and ".zel" is added back, so the title is "File - "
        // and the file's name.
        base = base.substr(0, base.size() - 4);
        EXPECT_EQ("File - " + base + ".zel", Text(IDC_TITLE));
        EXPECT_EQ(entry.GetDateTimeText(), Text(IDC_DATE));
        EXPECT_EQ("00:00:05", Text(IDC_DURATION));
        EXPECT_EQ("00:00:00", Text(IDC_POSITION));
        EXPECT_EQ(c.important, IconOn(IDC_ICON_IMPORTANT, IDI_STATUS_IMPORTANT));
        EXPECT_EQ(c.bookmark, IconOn(IDC_ICON_BOOKMARK, IDI_STATUS_BOOKMARK));
        EXPECT_EQ(c.comment, IconOn(IDC_ICON_COMMENT, IDI_STATUS_COMMENT));
        EXPECT_EQ(c.encrypted, IconOn(IDC_ICON_ENCRYPTED, IDI_STATUS_ENCRYPTED));
        // Loaded and stopped: Play shown, Stop disabled, the rest enabled.
        for (int id : kAllButtons)
            EXPECT_EQ(id != IDC_STOP, Enabled(id)) << id;
        EXPECT_TRUE(Shown(IDC_PLAY));
        EXPECT_FALSE(Shown(IDC_PAUSE));
        // A stored area puts Clear in place of Start, and End stays hidden.
        EXPECT_EQ(!c.bookmark, Shown(IDC_BOOKMARK_START));
        EXPECT_EQ(c.bookmark, Shown(IDC_BOOKMARK_CLEAR));
        EXPECT_FALSE(Shown(IDC_BOOKMARK_END));
        EXPECT_EQ(5 * kSecond, Scope()->GetLength());
        EXPECT_EQ(0, Scope()->GetPosition());
        // The selection is in samples: an area of 2 to 4 seconds is 16,000 to 32,000, and -1 means
        // no area.
        EXPECT_EQ(c.bookmark ? 2 * kSecond : -1, Scope()->GetSelectionStart());
        EXPECT_EQ(c.bookmark ? 4 * kSecond : -1, Scope()->GetSelectionEnd());
    }
    // No case made the form show a message, the locked one included.
    EXPECT_TRUE(theApp.m_prompts.empty());
}

// The latest time of the latest day shows whole, and the texts of its line
// keep apart, however wide the panel: docked across a wide frame and at its
// least width, as a floating panel is.
TEST_F(PlayerFormTest, TheDateShowsWholeAndApartFromThePositionAtEveryWidth) {
    RecordingFields fields;
    // A late hour on a late day of December, so the date line carries its widest text.
    fields.startTime = StartTimeAtLocal(2028, 12, 28, 22, 58, 58);
    const std::string path = Write("3001-late.zel", MakeZel(5, fields));
    ASSERT_TRUE(m_pForm->LoadAndShow(path.c_str(), false));
    const int line[] = {IDC_DATE_LABEL, IDC_DATE, IDC_POSITION, IDC_DURATION_LABEL, IDC_DURATION};
    // A wide frame, the default 900, and the bar's least width in turn.
    for (int frameWidth : {1400, 900, CPlayerBar::kMinWidth}) {
        SCOPED_TRACE(frameWidth);
        m_pFrame->MoveWindow(0, 0, frameWidth, 600);
        // After the move, RecalcLayout docks the bar again at the new width, and settling lets the
        // form lay out its line.
        m_pFrame->RecalcLayout();
        Settle(200);
        CRect rects[5];
        for (int i = 0; i < 5; ++i) {
            Item(line[i])->GetWindowRect(&rects[i]);
            // Each text fits its control, measured in the control's font.
            HDC hDC = ::GetDC(Item(line[i])->m_hWnd);
            HGDIOBJ hOld = ::SelectObject(hDC, Item(line[i])->GetFont()->GetSafeHandle());
            SIZE size = {};
            const std::string text = Text(line[i]);
            ::GetTextExtentPoint32A(hDC, text.c_str(), static_cast<int>(text.size()), &size);
            ::SelectObject(hDC, hOld);
            ::ReleaseDC(Item(line[i])->m_hWnd, hDC);
            EXPECT_LE(size.cx, rects[i].Width()) << text;
        }
        // Left to right, none over the next.
        for (int i = 0; i + 1 < 5; ++i)
            EXPECT_LE(rects[i].right, rects[i + 1].left) << Text(line[i]);
        CRect rectForm;
        m_pForm->GetWindowRect(&rectForm);
        // The last text, the duration, ends inside the form.
        EXPECT_LE(rects[4].right, rectForm.right);
    }
    CRect rcBar;
    m_pFrame->m_bar.GetWindowRect(&rcBar);
    EXPECT_TRUE(SaveScreenPng(rcBar, "player-narrow.png"));
}

// ---------------------------------------------------------------------------
// Playing.

TEST_F(PlayerFormTest, PlayIsHeardAsDecodedAndTheTimerStopsAtTheEnd) {
    // A 3-second call, played start to end.
    const std::string path = Write("2001-play.zel", MakeZel(3, RecordingFields(), 11));
    ASSERT_TRUE(m_pForm->LoadAndShow(path.c_str(), false));
    // Starting play does several things at once: Pause takes Play's place, Stop is enabled, one
    // play is added to history, the form's played count becomes 1, and one WM_RECORDING_CHANGED is
    // posted with wParam 3 and the path.
    Click(IDC_PLAY);
    EXPECT_TRUE(Engine()->IsPlaying());
    EXPECT_TRUE(Shown(IDC_PAUSE));
    EXPECT_FALSE(Shown(IDC_PLAY));
    EXPECT_TRUE(Enabled(IDC_STOP));
    EXPECT_EQ(1, PlaysRecorded());
    EXPECT_EQ(1, m_pForm->GetPlayedCount());
    const std::vector<SPosted> played = Posted(WM_RECORDING_CHANGED);
    ASSERT_EQ(1u, played.size());
    EXPECT_EQ(WPARAM(3), played[0].wParam);
    EXPECT_EQ(path, played[0].path);

    // The tick whose position reads "00:00:03" ends the play and rewinds.
    ASSERT_TRUE(PumpUntilStopped());
    // At the end the engine is back at sample 0 and the buttons show a stopped player again.
    EXPECT_EQ(0, Engine()->GetPosition());
    EXPECT_TRUE(Shown(IDC_PLAY));
    EXPECT_FALSE(Shown(IDC_PAUSE));
    EXPECT_FALSE(Enabled(IDC_STOP));
    // The position text is updated on the timer, so it gets time to show 00:00:00.
    Settle(300);
    EXPECT_EQ("00:00:00", Text(IDC_POSITION));

    // One start means one opening of the device.
    const std::vector<std::vector<int16_t>> openings = m_capture.Openings();
    ASSERT_EQ(1u, openings.size());
    size_t matched = 0;
    EXPECT_TRUE(PlayedFrom(openings[0], 0, &matched));
    // The stop may drop what Wine had not yet handed on; nearly all of it
    // was played.
    EXPECT_GE(matched, size_t(2 * kSecond));
}

// The timer compares the position text with the header's duration text: a
// call whose header says 2 seconds stops there though its audio runs on.
TEST_F(PlayerFormTest, TheTimerStopsAtTheHeadersDuration) {
    RecordingFields fields;
    // A 20-second file whose header is then swapped: its first 1440 bytes are replaced by a
    // MakeHeaderV2to4 header that gives a duration of 2 seconds, and the audio after them is kept.
    std::string bytes = MakeZel(20, fields, 5);
    fields.format = 7;
    fields.duration = 2;
    bytes = MakeHeaderV2to4(4, 1440, fields) + bytes.substr(1440);
    const std::string path = Write("2002-short-header.zel", bytes);
    // True starts play on load, so only the stop at the header's duration is waited for.
    ASSERT_TRUE(m_pForm->LoadAndShow(path.c_str(), true));
    EXPECT_EQ("00:00:02", Text(IDC_DURATION));
    ASSERT_TRUE(PumpUntilStopped());
    const std::vector<std::vector<int16_t>> openings = m_capture.Openings();
    ASSERT_EQ(1u, openings.size());
    size_t matched = 0;
    EXPECT_TRUE(PlayedFrom(openings[0], 0, &matched));
    // At least a second was played, and under 12 seconds, far short of the 20 seconds the audio
    // holds.
    EXPECT_GE(matched, size_t(kSecond));
    EXPECT_LT(matched, size_t(12 * kSecond));
}

TEST_F(PlayerFormTest, PlayPauseFollowsTheEngineAfterAStartFromElsewhere) {
    // 20 seconds, so the play is still going while the checks below run.
    const std::string path = Write("2003-outside.zel", MakeZel(20));
    // As the trees and the history dialog do: load, show, start, then Play.
    ASSERT_TRUE(Engine()->Load(path.c_str()));
    m_pForm->UpdateFromPlayback();
    Engine()->Start(TRUE, FALSE);
    // The engine is already playing here; Play must only bring the buttons and the history up to
    // date. It adds one play, not two.
    m_pForm->Play();
    EXPECT_TRUE(Shown(IDC_PAUSE));
    EXPECT_FALSE(Shown(IDC_PLAY));
    EXPECT_TRUE(Enabled(IDC_STOP));
    EXPECT_EQ(1, PlaysRecorded());

    // Ctrl+Space pauses, and again resumes.
    Command(ID_PLAYER_PAUSE_RESUME);
    // Pausing leaves Stop enabled, since a paused call can still be rewound.
    EXPECT_TRUE(Engine()->IsPaused());
    EXPECT_TRUE(Shown(IDC_PLAY));
    EXPECT_FALSE(Shown(IDC_PAUSE));
    EXPECT_TRUE(Enabled(IDC_STOP));
    Command(ID_PLAYER_PAUSE_RESUME);
    EXPECT_TRUE(Engine()->IsPlaying());
    EXPECT_TRUE(Shown(IDC_PAUSE));
    // Resuming counts as another play in history.
    EXPECT_EQ(2, PlaysRecorded());

    // The Pause button pauses; Stop rewinds.
    Click(IDC_PAUSE);
    EXPECT_TRUE(Engine()->IsPaused());
    EXPECT_TRUE(Shown(IDC_PLAY));
    Click(IDC_STOP);
    EXPECT_FALSE(Engine()->IsPaused());
    EXPECT_EQ(0, Engine()->GetPosition());
    EXPECT_FALSE(Enabled(IDC_STOP));
    // History got two entries, but the form's played count stays 1 for the one recording; a later
    // test shows it counting distinct recordings.
    EXPECT_EQ(1, m_pForm->GetPlayedCount());
}

// One press of a step button. start is the position before it in samples, and paused says whether
// the engine was paused there. position and pausedAfter give the expected state afterwards.
struct StepCase {
    const char* name;
    int32_t start;
    bool paused;
    int button;
    int32_t position; // afterwards
    bool pausedAfter;
};

TEST_F(PlayerFormTest, StepsSeekOrStopAtTheEnds) {
    // Each case loads the file again, so the cases start alike and share nothing.
    const std::string path = Write("2004-steps.zel", MakeZel(20)); // 160,000 samples
    // A step that would land before 0 or past the end stops and rewinds to 0. A step that lands
    // exactly on the end, 10 + 10 = 20 seconds = 160,000 samples, is an ordinary seek. From a
    // stopped start, forward 10 s moves and leaves the engine stopped, while forward 30 s, past
    // the end, leaves the place at 0.
    const StepCase cases[] = {
        {"back 10 s at 5 s stops and rewinds", 5 * kSecond, true, IDC_BACK10, 0, false},
        {"back 10 s at 12 s", 12 * kSecond, true, IDC_BACK10, 2 * kSecond, true},
        {"back 30 s at 29.9 s... of 20: at 20 s stops", 20 * kSecond, true, IDC_BACK30, 0, false},
        {"forward 30 s with 20 s left stops and rewinds", 0, true, IDC_FORWARD30, 0, false},
        {"forward 10 s onto the last sample is a seek", 10 * kSecond, true, IDC_FORWARD10,
         20 * kSecond, true},
        {"forward 10 s from a stopped start", 0, false, IDC_FORWARD10, 10 * kSecond, false},
        {"forward 30 s from a stopped start keeps the place", 0, false, IDC_FORWARD30, 0, false},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_pForm->LoadAndShow(path.c_str(), false));
        // The place is set first; TogglePause then leaves the engine paused there, as the paused
        // cases' pausedAfter shows.
        Engine()->SetPosition(c.start);
        if (c.paused)
            Engine()->TogglePause();
        Click(c.button);
        EXPECT_EQ(c.position, Engine()->GetPosition());
        EXPECT_EQ(c.pausedAfter, Engine()->IsPaused() != FALSE);
        // A step never starts play from a stopped or paused engine.
        EXPECT_FALSE(Engine()->IsPlaying());
        // The scope follows the engine to the same place.
        EXPECT_EQ(c.position, Scope()->GetPosition());
    }
}

TEST_F(PlayerFormTest, SteppingWhilePlayingGoesOnFromTheNewPlaceAndRecordsAPlay) {
    const std::string path = Write("2005-step-playing.zel", MakeZel(20, RecordingFields(), 9));
    // Loaded with play started at once.
    ASSERT_TRUE(m_pForm->LoadAndShow(path.c_str(), true));
    ASSERT_TRUE(Engine()->IsPlaying());
    // The call plays a little before the step, so the new place is past 10 seconds.
    Settle(300);
    Click(IDC_FORWARD10);
    // The target is read from the scope, which follows the engine's new place, and is at least 10
    // seconds in.
    const int32_t target = Scope()->GetPosition();
    EXPECT_GE(target, 10 * kSecond);
    EXPECT_TRUE(Engine()->IsPlaying());
    EXPECT_TRUE(Shown(IDC_PAUSE));
    // A step while playing opens the device again from the new place, so it counts as a second
    // play with a second post.
    EXPECT_EQ(2, PlaysRecorded());
    EXPECT_EQ(2u, Posted(WM_RECORDING_CHANGED).size());
    ASSERT_TRUE(PumpUntilStopped());
    const std::vector<std::vector<int16_t>> openings = m_capture.Openings();
    // Two openings: the first from 0, the second from the new place.
    ASSERT_EQ(2u, openings.size());
    size_t matched = 0;
    // The second opening plays the recording from the target on, so the play went on from where
    // the step put it.
    EXPECT_TRUE(PlayedFrom(openings[1], target, &matched));
    EXPECT_GE(matched, size_t(kSecond));
}

// ---------------------------------------------------------------------------
// Bookmarks.

struct MarkCase {
    const char* name;
    int32_t start;
    int32_t end;
    bool stored;
    int startSecond, endSecond;
};

TEST_F(PlayerFormTest, AMarkedAreaIsWrittenToTheFileAndPosted) {
    // An end before its start is swapped: 4 * 8000 + 100 = 32,100 is second 4 and 16,000 is second
    // 2, giving 2 to 4. No area is stored when both places fall in one second, nor for an end at
    // or before the first second from a start at 0.
    const MarkCase cases[] = {
        {"an area", 2 * kSecond, 4 * kSecond, true, 2, 4},
        {"the end before the start", 4 * kSecond + 100, 2 * kSecond, true, 2, 4},
        {"start and end at one place", 3 * kSecond, 3 * kSecond, false, 0, 0},
        {"an end within the first second", 0, kSecond / 2, false, 0, 0},
        {"an end on the first second", 0, kSecond, false, 0, 0},
        {"start and end in one second", 2 * kSecond + 800, 2 * kSecond + 4000, false, 0, 0},
    };
    int n = 0;
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes its own file, 300-mark.zel, 301-mark.zel and so on, so no case finds an
        // area left by another.
        const std::string path = Write("30" + std::to_string(n++) + "-mark.zel", MakeZel(6));
        ASSERT_TRUE(m_pForm->LoadAndShow(path.c_str(), false));
        // The frame's record is cumulative, so the count before this case is taken first.
        const size_t postedBefore = Posted(WM_BOOKMARK_CHANGED).size();
        Engine()->SetPosition(c.start);
        Click(IDC_BOOKMARK_START);
        // After Start, End takes its place; the scope marks the start with no end yet.
        EXPECT_FALSE(Shown(IDC_BOOKMARK_START));
        EXPECT_TRUE(Shown(IDC_BOOKMARK_END));
        EXPECT_EQ(c.start, Scope()->GetSelectionStart());
        EXPECT_EQ(-1, Scope()->GetSelectionEnd());
        Engine()->SetPosition(c.end);
        Click(IDC_BOOKMARK_END);
        EXPECT_TRUE(Shown(IDC_BOOKMARK_CLEAR));
        EXPECT_FALSE(Shown(IDC_BOOKMARK_END));
        EXPECT_FALSE(Shown(IDC_BOOKMARK_START));

        int start = -1, end = -1;
        const std::vector<SPosted> posted = Posted(WM_BOOKMARK_CHANGED);
        EXPECT_EQ(c.stored, StoredBookmark(path, &start, &end));
        EXPECT_EQ(c.stored, IconOn(IDC_ICON_BOOKMARK, IDI_STATUS_BOOKMARK));
        // A refused area posts nothing and leaves the icon off, and the case ends without a clear.
        if (!c.stored) {
            EXPECT_EQ(postedBefore, posted.size());
            continue;
        }
        EXPECT_EQ(c.startSecond, start);
        EXPECT_EQ(c.endSecond, end);
        ASSERT_EQ(postedBefore + 1, posted.size());
        // wParam holds the end second in its high 16 bits and the start second in its low 16: for
        // 2 to 4 that is (4 << 16) | 2 = 262,146.
        EXPECT_EQ(WPARAM((c.endSecond << 16) | c.startSecond), posted.back().wParam);
        EXPECT_EQ(path, posted.back().path);

        // Clear removes the area from the file and posts -1.
        Click(IDC_BOOKMARK_CLEAR);
        EXPECT_FALSE(StoredBookmark(path, &start, &end));
        EXPECT_FALSE(IconOn(IDC_ICON_BOOKMARK, IDI_STATUS_BOOKMARK));
        EXPECT_TRUE(Shown(IDC_BOOKMARK_START));
        EXPECT_FALSE(Shown(IDC_BOOKMARK_CLEAR));
        EXPECT_EQ(-1, Scope()->GetSelectionStart());
        const std::vector<SPosted> cleared = Posted(WM_BOOKMARK_CHANGED);
        ASSERT_EQ(postedBefore + 2, cleared.size());
        // All bits set, as -1 cast to WPARAM, means the area was cleared.
        EXPECT_EQ(static_cast<WPARAM>(-1), cleared.back().wParam);
        EXPECT_EQ(path, cleared.back().path);
    }
}

TEST_F(PlayerFormTest, CtrlBClearsAStoredAreaThenCyclesStartAndEnd) {
    RecordingFields fields;
    // The file starts with an area from second 2 to second 4, so the first Ctrl+B meets a stored
    // area.
    fields.comment = BookmarkComment(2, 4);
    const std::string path = Write("3100-cycle.zel", MakeZel(12, fields));
    ASSERT_TRUE(m_pForm->LoadAndShow(path.c_str(), false));
    ASSERT_TRUE(Shown(IDC_BOOKMARK_CLEAR));
    int start = -1, end = -1;

    // A stored area: cleared (the file and the message), and a new start.
    Engine()->SetPosition(5 * kSecond);
    Command(ID_PLAYER_BOOKMARK_STEP);
    EXPECT_FALSE(StoredBookmark(path, &start, &end));
    std::vector<SPosted> posted = Posted(WM_BOOKMARK_CHANGED);
    ASSERT_EQ(1u, posted.size());
    EXPECT_EQ(static_cast<WPARAM>(-1), posted[0].wParam);
    EXPECT_TRUE(Shown(IDC_BOOKMARK_END));
    EXPECT_EQ(5 * kSecond, Scope()->GetSelectionStart());

    // The end: stored.
    Engine()->SetPosition(8 * kSecond);
    Command(ID_PLAYER_BOOKMARK_STEP);
    ASSERT_TRUE(StoredBookmark(path, &start, &end));
    EXPECT_EQ(5, start);
    EXPECT_EQ(8, end);
    posted = Posted(WM_BOOKMARK_CHANGED);
    ASSERT_EQ(2u, posted.size());
    EXPECT_EQ(WPARAM((8 << 16) | 5), posted[1].wParam);
    EXPECT_TRUE(Shown(IDC_BOOKMARK_CLEAR));

    // Once more: cleared and started again.
    Engine()->SetPosition(9 * kSecond);
    Command(ID_PLAYER_BOOKMARK_STEP);
    EXPECT_FALSE(StoredBookmark(path, &start, &end));
    EXPECT_EQ(3u, Posted(WM_BOOKMARK_CHANGED).size());
    EXPECT_TRUE(Shown(IDC_BOOKMARK_END));
    EXPECT_EQ(9 * kSecond, Scope()->GetSelectionStart());
}

TEST_F(PlayerFormTest, TheKeysAreCtrlSpaceAndCtrlB) {
    // The form's key table comes from the module's resources.
    HACCEL hAccel = ::LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_PLAYER_ACCEL));
    ASSERT_NE(nullptr, hAccel);
    ACCEL keys[8] = {};
    // Copies up to eight entries and returns how many it copied; the table must hold exactly these
    // two, in this order.
    const int count = ::CopyAcceleratorTableA(hAccel, keys, 8);
    ASSERT_EQ(2, count);
    // FNOINVERT is masked out, so the check holds whether or not the resource sets it.
    EXPECT_EQ(FVIRTKEY | FCONTROL, keys[0].fVirt & ~FNOINVERT);
    EXPECT_EQ(VK_SPACE, keys[0].key);
    EXPECT_EQ(ID_PLAYER_PAUSE_RESUME, keys[0].cmd);
    EXPECT_EQ(FVIRTKEY | FCONTROL, keys[1].fVirt & ~FNOINVERT);
    EXPECT_EQ('B', keys[1].key);
    EXPECT_EQ(ID_PLAYER_BOOKMARK_STEP, keys[1].cmd);
}

TEST_F(PlayerFormTest, InputFocusCtrlBOnThePlayerMarksAStart) {
    const std::string path = Write("3200-keys.zel", MakeZel(12));
    ASSERT_TRUE(m_pForm->LoadAndShow(path.c_str(), false));
    // The keys are injected as real input, so the frame must be in the foreground with the focus
    // on a button of the form.
    m_pFrame->SetForegroundWindow();
    Item(IDC_PLAY)->SetFocus();
    Settle(200);
    ASSERT_EQ(Item(IDC_PLAY)->m_hWnd, ::GetFocus());
    Engine()->SetPosition(3 * kSecond);
    // Ctrl is held down around a tap of B.
    SendKey(VK_CONTROL, false);
    SendKeyTap('B');
    SendKey(VK_CONTROL, true);
    // The program's message loop offers each message to the windows'
    // PreTranslateMessage first, where the form's keys are.
    smalldlg::PumpTranslatedUntil([&] { return Shown(IDC_BOOKMARK_END); });
    EXPECT_TRUE(Shown(IDC_BOOKMARK_END));
    EXPECT_EQ(3 * kSecond, Scope()->GetSelectionStart());
}

// ---------------------------------------------------------------------------
// Important, eject, and an empty player.

TEST_F(PlayerFormTest, MarkImportantWritesTheFileThenPosts) {
    const std::string path = Write("4000-important.zel", MakeZel(4));
    ASSERT_TRUE(m_pForm->LoadAndShow(path.c_str(), false));
    // The file is written before the post, so the fresh read right after it already sees the flag.
    Command(ID_PLAYER_MARK);
    EXPECT_TRUE(StoredImportant(path));
    EXPECT_TRUE(IconOn(IDC_ICON_IMPORTANT, IDI_STATUS_IMPORTANT));
    std::vector<SPosted> posted = Posted(WM_RECORDING_CHANGED);
    ASSERT_EQ(1u, posted.size());
    // Marking posts wParam 0 with the path; unmarking, below, posts wParam 1.
    EXPECT_EQ(WPARAM(0), posted[0].wParam);
    EXPECT_EQ(path, posted[0].path);

    Command(ID_PLAYER_UNMARK);
    EXPECT_FALSE(StoredImportant(path));
    EXPECT_FALSE(IconOn(IDC_ICON_IMPORTANT, IDI_STATUS_IMPORTANT));
    posted = Posted(WM_RECORDING_CHANGED);
    ASSERT_EQ(2u, posted.size());
    EXPECT_EQ(WPARAM(1), posted[1].wParam);
    // Neither change needed a message to the user.
    EXPECT_TRUE(theApp.m_prompts.empty());
}

TEST_F(PlayerFormTest, AMarkThatCannotBeWrittenIsReportedAndNotPosted) {
    const std::string path = Write("4001-readonly.zel", MakeZel(4));
    ASSERT_TRUE(m_pForm->LoadAndShow(path.c_str(), false));
    // The file turns read-only after it is loaded, so only the write of the mark can fail.
    ASSERT_TRUE(::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
#ifndef __WINE__
    // The Windows build leaves the refusal to the system, which Wine does not
    // make for root.
    if (ReadOnlyFileOpensForWriting(path)) {
        ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        GTEST_SKIP() << "this system lets a read-only file be opened for writing (Wine as root)";
    }
#endif
    Command(ID_PLAYER_MARK);
    // One message, naming the file.
    ASSERT_EQ(1u, theApp.m_prompts.size());
    EXPECT_NE(std::string::npos, theApp.m_prompts[0].find(path));
    // A refused write posts nothing, and the icon stays as the file has it.
    EXPECT_TRUE(Posted(WM_RECORDING_CHANGED).empty());
    EXPECT_FALSE(IconOn(IDC_ICON_IMPORTANT, IDI_STATUS_IMPORTANT));
    // A bookmark that cannot be written is not posted either.
    Engine()->SetPosition(kSecond);
    Click(IDC_BOOKMARK_START);
    Engine()->SetPosition(3 * kSecond);
    Click(IDC_BOOKMARK_END);
    // The area's write is refused too, and makes a second message.
    EXPECT_EQ(2u, theApp.m_prompts.size());
    EXPECT_TRUE(Posted(WM_BOOKMARK_CHANGED).empty());
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(StoredImportant(path));

    // An area that the file keeps stays on screen when its clear is refused.
    RecordingFields marked;
    marked.comment = BookmarkComment(2, 4);
    const std::string kept = Write("4002-readonly.zel", MakeZel(6, marked));
    ASSERT_TRUE(m_pForm->LoadAndShow(kept.c_str(), false));
    // The second file keeps an area from second 2 to second 4 and turns read-only after loading,
    // so only Clear's write can fail.
    ASSERT_TRUE(::SetFileAttributesA(kept.c_str(), FILE_ATTRIBUTE_READONLY));
    Click(IDC_BOOKMARK_CLEAR);
    ::SetFileAttributesA(kept.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(3u, theApp.m_prompts.size());
    EXPECT_TRUE(Posted(WM_BOOKMARK_CHANGED).empty());
    EXPECT_TRUE(IconOn(IDC_ICON_BOOKMARK, IDI_STATUS_BOOKMARK));
    EXPECT_TRUE(Shown(IDC_BOOKMARK_CLEAR));
    EXPECT_FALSE(Shown(IDC_BOOKMARK_START));
    // The area stays in the scope at 2 seconds, 16,000 samples, as the file still holds it.
    EXPECT_EQ(2 * kSecond, Scope()->GetSelectionStart());
    int start = 0, end = 0;
    EXPECT_TRUE(StoredBookmark(kept, &start, &end));
}

// A recording deleted outside the program while the player holds it (another
// user's archive run): each mark of the player says that it is missing, in
// the list's words, makes no file of its name, posts nothing, and leaves
// nothing in the engine's copy to be written later into a file of that name.
TEST_F(PlayerFormTest, AMarkOnARecordingGoneSinceItLoadedMakesNoFileAndSaysMissing) {
    // One mark on a file deleted after loading. important and comment set up the file so that the
    // mark would change something, and message is what a written mark would post.
    struct Case {
        const char* what;
        int important;
        std::string comment;
        std::function<void()> mark;
        UINT message; // what a written mark posts
    };
    // Unmarking needs a file marked important, and clearing needs one with a stored area.
    const Case cases[] = {
        {"mark important", 0, "", [&] { Command(ID_PLAYER_MARK); }, WM_RECORDING_CHANGED},
        {"unmark important", 1, "", [&] { Command(ID_PLAYER_UNMARK); }, WM_RECORDING_CHANGED},
        {"a bookmark area", 0, "",
         [&] {
             Engine()->SetPosition(kSecond);
             Click(IDC_BOOKMARK_START);
             Engine()->SetPosition(3 * kSecond);
             Click(IDC_BOOKMARK_END);
         },
         WM_BOOKMARK_CHANGED},
        {"its area cleared", 0, BookmarkComment(2, 4), [&] { Click(IDC_BOOKMARK_CLEAR); },
         WM_BOOKMARK_CHANGED},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        theApp.m_prompts.clear();
        RecordingFields fields;
        fields.important = c.important;
        fields.comment = c.comment;
        const std::string bytes = MakeZel(6, fields);
        const std::string path = Write("410" + std::to_string(n++) + "-gone.zel", bytes);
        ASSERT_TRUE(m_pForm->LoadAndShow(path.c_str(), false));
        // Counted before the delete, so that the mark is known to post nothing.
        const size_t postedBefore = Posted(c.message).size();
        // Deleted behind the player's back: the engine still holds the recording it loaded.
        ASSERT_TRUE(::DeleteFileA(path.c_str()));

        c.mark();

        EXPECT_FALSE(FileExists(path)) << "a file of its name was made";
        // Exactly one message in the list's words, naming the path, and no other.
        EXPECT_EQ(theApp.m_prompts,
                  std::vector<std::string>{"Failed to write the call's details into " + path +
                                           "!\rThe recording is missing."});
        EXPECT_EQ(postedBefore, Posted(c.message).size());
        // The important icon keeps what was loaded, whether the file was marked or not.
        EXPECT_EQ(c.important != 0, IconOn(IDC_ICON_IMPORTANT, IDI_STATUS_IMPORTANT));
        // The file back where it was: the eject lets it go without a write.
        ASSERT_TRUE(WriteWholeFile(path, bytes));
        Command(ID_PLAYER_EJECT);
        // The file put back byte for byte must be left untouched by the eject, so nothing of the
        // refused mark was kept to be written later.
        EXPECT_TRUE(ReadWholeFile(path) == bytes) << "the engine's copy was changed";
    }
}

// The player's header writes (a mark, a bookmark area) against what happens
// to its recording, in another copy of the program or outside it, after the
// player loaded it: the file takes the player's change on what it holds then,
// and the engine's copy and the player's marks become the file's; or the
// write is refused with its one reason, nothing is posted, the engine's copy
// and the marks stay as they were, and nothing of the change is written at
// the eject, after the file became writable again.
TEST_F(PlayerFormTest, AWriteIsMadeOnTheFileAsItIsNowOrRefusedWithItsReason) {
    // The outside changes work with this passphrase, so the player must hold it to read and write
    // their headers.
    CSettings::GetInstance()->SetPassphrase(kOutsidePassphrase);
    // One header write of the player: write is the action, edit the change it should make in the
    // file's header, message what it posts, and icon and iconId the status icon it should turn on.
    struct SWrite {
        const char* what;
        std::function<void()> write;
        HeaderEdit edit; // what it changes in the header
        UINT message;    // what a written change posts
        UINT icon;
        int iconId;
    };
    const SWrite writes[] = {
        {"mark important", [&] { Command(ID_PLAYER_MARK); },
         [](CKWRecordFileHdr& header) { header.SetImportant(1); }, WM_RECORDING_CHANGED,
         IDI_STATUS_IMPORTANT, IDC_ICON_IMPORTANT},
        {"a bookmark area",
         [&] {
             Engine()->SetPosition(kSecond);
             Click(IDC_BOOKMARK_START);
             Engine()->SetPosition(3 * kSecond);
             Click(IDC_BOOKMARK_END);
         },
         [](CKWRecordFileHdr& header) { header.ReplaceBookmark(1, 3); }, WM_BOOKMARK_CHANGED,
         IDI_STATUS_BOOKMARK, IDC_ICON_BOOKMARK},
    };
    int n = 0;
    // Every outside change is tried with every write, each on a file of its own: 500-outside.zel,
    // 501-outside.zel and so on.
    for (const SOutsideChange& change : OutsideChanges()) {
        for (const SWrite& w : writes) {
            SCOPED_TRACE(std::string(change.what) + ", " + w.what);
            theApp.m_prompts.clear();
            RecordingFields fields;
            fields.callerId = ">0123 456789";
            const std::string path =
                Write("50" + std::to_string(n++) + "-outside.zel", MakeZel(6, fields));
            ASSERT_TRUE(m_pForm->LoadAndShow(path.c_str(), false));
            const size_t postedBefore = Posted(w.message).size();
            // The recording changes only after the player has loaded it.
            change.make(path);
#ifndef __WINE__
            // The Windows build leaves the refusal to the system, which Wine
            // does not make for root.
            if (change.readOnly && ReadOnlyFileOpensForWriting(path)) {
                change.undo(path);
                continue;
            }
#endif
            // The file as it stands after the outside change; a write must add the player's edit
            // to this state and nothing else.
            const std::string before = ReadWholeFile(path);

            w.write();

            CKWRecordFile* pRecord = Engine()->GetRecordFile();
            // kNone means the file as it now is can take the write.
            if (change.held == RecordingFault::kNone) {
                // TookOnly checks that the file differs from what it was just before the write
                // only by the edit.
                EXPECT_TRUE(TookOnly(path, before, kOutsidePassphrase, w.edit));
                EXPECT_TRUE(theApp.m_prompts.empty());
                EXPECT_EQ(postedBefore + 1, Posted(w.message).size());
                EXPECT_TRUE(IconOn(w.iconId, w.icon));
                // The header is read back from disk. The engine's caller id and comment must now
                // equal the file's, so the engine took on the header as changed outside.
                CKWRecordFileHdr file;
                ASSERT_NE(0u, ReadHeaderOf(ReadWholeFile(path), kOutsidePassphrase, file));
                EXPECT_STREQ(file.GetCallerId(), pRecord->GetCallerId());
                EXPECT_STREQ(file.GetComment(), pRecord->GetComment());
                int start = 0, end = 0;
                // Every status icon follows what the file now holds, the outside change included.
                EXPECT_EQ(file.GetImportant() != 0,
                          IconOn(IDC_ICON_IMPORTANT, IDI_STATUS_IMPORTANT));
                EXPECT_EQ(file.GetBookmark(&start, &end),
                          IconOn(IDC_ICON_BOOKMARK, IDI_STATUS_BOOKMARK));
                EXPECT_EQ(!file.GetComment().IsEmpty(),
                          IconOn(IDC_ICON_COMMENT, IDI_STATUS_COMMENT));
            } else {
                // A refusal gives exactly one message with the reason that fits the change. The
                // file is unchanged and nothing is posted. The engine keeps the caller id and the
                // empty comment it loaded, and the icons stay off.
                EXPECT_EQ(theApp.m_prompts,
                          std::vector<std::string>{HeaderFailureText(path, change.held)});
                EXPECT_TRUE(ReadWholeFile(path) == before) << "the file was written";
                EXPECT_EQ(postedBefore, Posted(w.message).size());
                EXPECT_STREQ(">0123 456789", pRecord->GetCallerId());
                EXPECT_STREQ("", pRecord->GetComment());
                EXPECT_FALSE(IconOn(IDC_ICON_IMPORTANT, IDI_STATUS_IMPORTANT));
                EXPECT_FALSE(IconOn(IDC_ICON_COMMENT, IDI_STATUS_COMMENT));
            }
            // Read before undo, which may make the file writable again; the eject after it must
            // still write nothing.
            const std::string after = ReadWholeFile(path);
            change.undo(path);
            Command(ID_PLAYER_EJECT);
            EXPECT_TRUE(ReadWholeFile(path) == after) << "written at the eject";
        }
    }
    CSettings::GetInstance()->SetPassphrase("");
}

// The call list marks and annotates through the engine's recording, then
// asks the player to read its marks again.
TEST_F(PlayerFormTest, TheMarksAreReadAgainFromTheFileWhenAsked) {
    const std::string path = Write("4050-refresh.zel", MakeZel(4));
    ASSERT_TRUE(m_pForm->LoadAndShow(path.c_str(), false));
    CKWRecordFile* pRecord = Engine()->GetRecordFile();
    // The header is changed through the engine's recording, the way the call list does it, and the
    // change must succeed.
    ASSERT_EQ(RecordingFault::kNone, pRecord->ChangeHeader([](CKWRecordFileHdr& header) {
        header.SetImportant(1);
        header.SetComment("Call back tomorrow");
    }));
    // The form does not notice the change by itself; its icons change only when asked.
    EXPECT_FALSE(IconOn(IDC_ICON_IMPORTANT, IDI_STATUS_IMPORTANT));
    EXPECT_FALSE(IconOn(IDC_ICON_COMMENT, IDI_STATUS_COMMENT));
    m_pForm->RefreshImportantFlag();
    EXPECT_TRUE(IconOn(IDC_ICON_IMPORTANT, IDI_STATUS_IMPORTANT));
    // Each refresh handles its own flag: reading the important flag leaves the comment icon as it
    // was.
    EXPECT_FALSE(IconOn(IDC_ICON_COMMENT, IDI_STATUS_COMMENT));
    m_pForm->RefreshCommentFlag();
    EXPECT_TRUE(IconOn(IDC_ICON_COMMENT, IDI_STATUS_COMMENT));

    // An empty player keeps its blank icons.
    Command(ID_PLAYER_EJECT);
    m_pForm->RefreshImportantFlag();
    m_pForm->RefreshCommentFlag();
    EXPECT_FALSE(IconOn(IDC_ICON_IMPORTANT, IDI_STATUS_IMPORTANT));
    EXPECT_FALSE(IconOn(IDC_ICON_COMMENT, IDI_STATUS_COMMENT));
}

TEST_F(PlayerFormTest, EjectEmptiesThePlayer) {
    RecordingFields fields;
    fields.important = 1;
    const std::string path = Write("4100-eject.zel", MakeZel(4, fields));
    // Playing when ejected, so the eject also stops play.
    ASSERT_TRUE(m_pForm->LoadAndShow(path.c_str(), true));
    Command(ID_PLAYER_EJECT);
    EXPECT_FALSE(Engine()->IsLoaded());
    EXPECT_FALSE(Engine()->IsPlaying());
    for (int id : kAllButtons)
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Shown(IDC_PLAY));
    EXPECT_FALSE(Shown(IDC_PAUSE));
    // Every text of the display goes back to empty.
    for (int id : {IDC_TITLE, IDC_DATE, IDC_DURATION, IDC_POSITION})
        EXPECT_EQ("", Text(id)) << id;
    EXPECT_FALSE(IconOn(IDC_ICON_IMPORTANT, IDI_STATUS_IMPORTANT));
}

// The engine's recording object still names the last file after an eject:
// nothing may act on it.
TEST_F(PlayerFormTest, AnEmptyPlayerNeitherPlaysNorMarksTheLastFile) {
    const std::string path = Write("4200-last.zel", MakeZel(6));
    ASSERT_TRUE(m_pForm->LoadAndShow(path.c_str(), false));
    Command(ID_PLAYER_EJECT);
    const size_t postedBefore = Posted(WM_RECORDING_CHANGED).size();
    // The engine's place is moved even though nothing is loaded.
    Engine()->SetPosition(2 * kSecond);
    // Two presses of Ctrl+B, a start and an end, then pause, Play and Stop: none of them may act
    // on the file the engine last named.
    Command(ID_PLAYER_BOOKMARK_STEP);
    Command(ID_PLAYER_BOOKMARK_STEP);
    Command(ID_PLAYER_PAUSE_RESUME);
    m_pForm->Play();
    m_pForm->Stop(); // as the frame does when the panel is hidden
    int start = -1, end = -1;
    EXPECT_FALSE(StoredBookmark(path, &start, &end));
    EXPECT_FALSE(Engine()->IsPaused());
    EXPECT_FALSE(Engine()->IsPlaying());
    EXPECT_EQ(0, PlaysRecorded());
    EXPECT_EQ(postedBefore, Posted(WM_RECORDING_CHANGED).size());
    EXPECT_TRUE(Posted(WM_BOOKMARK_CHANGED).empty());
    for (int id : kAllButtons)
        EXPECT_FALSE(Enabled(id)) << id;
}

// ---------------------------------------------------------------------------
// The checked load and drops.

TEST_F(PlayerFormTest, AFailedLoadIsReportedEjectsAndRecordsNoPlay) {
    // The locked file below is encrypted against another passphrase than the one the settings
    // hold.
    CSettings::GetInstance()->SetPassphrase("right");
    RecordingFields lockedFields;
    lockedFields.format = 7;
    lockedFields.duration = 4;
    const std::string check = LowercaseCheckString("other");
    const std::string good = Write("5000-good.zel", MakeZel(4));
    struct Case {
        const char* name;
        std::string path;
    };
    // A missing file, a file of 100 bytes that is too short to hold a header, and an encrypted
    // file whose passphrase does not match.
    const Case cases[] = {
        {"a missing file", m_folder.File("5001-missing.zel")},
        {"a file shorter than a header", Write("5002-short.zel", std::string(100, 'x'))},
        {"another passphrase",
         Write("5003-locked.zel",
               MakeHeaderV5(lockedFields, check, 0) +
                   EncryptLikeRecorder(EncodeMuLaw(MakeTestSignal(32000)), check, 0))},
    };
    // Every case is tried twice: loaded directly with play requested, and dropped through the
    // form's OLE drop target.
    for (bool bDrop : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (bDrop ? " (dropped)" : ""));
            // A good call is loaded first, so the failure must also eject it.
            ASSERT_TRUE(m_pForm->LoadAndShow(good.c_str(), false));
            theApp.m_prompts.clear();
            const size_t postedBefore = Posted(WM_RECORDING_CHANGED).size();
            if (bDrop) {
                COleDataSource source;
                ASSERT_TRUE(source.CacheGlobalData(CF_HDROP, MakeDropBlock({c.path})));
                LPDATAOBJECT pData = source.GetDataObject();
                // The form's drop target as a COM interface; it is released after the drop.
                LPDROPTARGET pTarget = m_pForm->GetDropTarget().GetDropTargetInterface();
                ASSERT_NE(nullptr, pTarget);
                const POINTL pt = {100, 100};
                // A drag source offers copy and link at each step, so the effect is set again
                // before every call; DragOver keeps link alone.
                DWORD dwEffect = DROPEFFECT_COPY | DROPEFFECT_LINK;
                pTarget->DragEnter(pData, MK_LBUTTON, pt, &dwEffect);
                dwEffect = DROPEFFECT_COPY | DROPEFFECT_LINK;
                pTarget->DragOver(MK_LBUTTON, pt, &dwEffect);
                EXPECT_EQ(DWORD(DROPEFFECT_LINK), dwEffect);
                dwEffect = DROPEFFECT_COPY | DROPEFFECT_LINK;
                pTarget->Drop(pData, MK_LBUTTON, pt, &dwEffect);
                pTarget->Release();
                pData->Release();
            } else {
                // Asked to play, the load still answers false and starts nothing.
                EXPECT_FALSE(m_pForm->LoadAndShow(c.path.c_str(), true));
            }
            // One message, naming the failed path.
            ASSERT_EQ(1u, theApp.m_prompts.size());
            EXPECT_NE(std::string::npos, theApp.m_prompts[0].find(c.path));
            EXPECT_FALSE(Engine()->IsLoaded());
            EXPECT_FALSE(Engine()->IsPlaying());
            EXPECT_EQ("", Text(IDC_TITLE));
            for (int id : kAllButtons)
                EXPECT_FALSE(Enabled(id)) << id;
            EXPECT_EQ(0, PlaysRecorded());
            EXPECT_EQ(postedBefore, Posted(WM_RECORDING_CHANGED).size());
        }
    }
    // The good file loaded before each case was never played, so the played count stays 0.
    EXPECT_EQ(0, m_pForm->GetPlayedCount());
}

// One drag: files is what a CF_HDROP block carries, and admitted says whether the form should
// accept it.
struct DragCase {
    const char* name;
    std::vector<std::string> files; // empty: text data without files
    bool admitted;
};

TEST_F(PlayerFormTest, ADragOfOneRecordingIsAdmitted) {
    const std::string zel = Write("6000-drop.zel", MakeZel(3));
    const std::string upper = Write("6001-DROP.ZEL", MakeZel(3));
    const std::string wav = Write("6002-drop.wav", std::string(2000, '\0'));
    const DragCase cases[] = {
        {"one recording", {zel}, true},
        {"one recording in capitals", {upper}, true},
        {"two recordings", {zel, upper}, false},
        {"a sound file", {wav}, false},
        {"text", {}, false},
    };
    // The MFC target is called directly here, with no OLE drag loop.
    CPlayerDropTarget& target = m_pForm->GetDropTarget();
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        COleDataSource source;
        if (c.files.empty()) {
            // Five bytes, "text" with its terminating zero, offered as CF_TEXT alone.
            HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE, 5);
            memcpy(::GlobalLock(hText), "text", 5);
            ::GlobalUnlock(hText);
            ASSERT_TRUE(source.CacheGlobalData(CF_TEXT, hText));
        } else {
            ASSERT_TRUE(source.CacheGlobalData(CF_HDROP, MakeDropBlock(c.files)));
        }
        COleDataObject data;
        // TRUE has the COleDataObject release the interface when it goes out of scope.
        data.Attach(source.GetDataObject(), TRUE);
        // Acceptance starts on, so that a refusal must turn it off.
        m_pForm->DragAcceptFiles(TRUE);
        // OnDragOver answers link for one recording and none for anything else. It also sets the
        // form's file-accept style to match.
        EXPECT_EQ(c.admitted ? DROPEFFECT(DROPEFFECT_LINK) : DROPEFFECT(DROPEFFECT_NONE),
                  target.OnDragOver(m_pForm, &data, MK_LBUTTON, CPoint(50, 50)));
        EXPECT_EQ(c.admitted, (m_pForm->GetExStyle() & WS_EX_ACCEPTFILES) != 0);
        // Leaving the form turns acceptance off in every case, admitted or not.
        target.OnDragLeave(m_pForm);
        EXPECT_EQ(0u, m_pForm->GetExStyle() & WS_EX_ACCEPTFILES);
    }
}

TEST_F(PlayerFormTest, ADroppedRecordingPlaysFromItsStartAndTwoAreRefused) {
    // Two 3-second calls, each made with its own third argument.
    const std::string first = Write("6100-first.zel", MakeZel(3, RecordingFields(), 21));
    const std::string dropped = Write("6101-dropped.zel", MakeZel(3, RecordingFields(), 22));
    ASSERT_TRUE(m_pForm->LoadAndShow(first.c_str(), false));
    // The first call is moved to 2 seconds, so a dropped call that plays from 0 is known to start
    // at its own beginning.
    Engine()->SetPosition(2 * kSecond);

    // Drops the files and returns the effect DragOver gave. OLE passes the point in screen
    // coordinates, so a point in the form's client area is converted first.
    auto drop = [&](const std::vector<std::string>& files) {
        COleDataSource source;
        EXPECT_TRUE(source.CacheGlobalData(CF_HDROP, MakeDropBlock(files)));
        LPDATAOBJECT pData = source.GetDataObject();
        LPDROPTARGET pTarget = m_pForm->GetDropTarget().GetDropTargetInterface();
        CPoint point(100, 60);
        m_pForm->ClientToScreen(&point);
        const POINTL pt = {point.x, point.y};
        DWORD dwEffect = DROPEFFECT_COPY | DROPEFFECT_LINK;
        pTarget->DragEnter(pData, MK_LBUTTON, pt, &dwEffect);
        dwEffect = DROPEFFECT_COPY | DROPEFFECT_LINK;
        pTarget->DragOver(MK_LBUTTON, pt, &dwEffect);
        const DWORD dwOver = dwEffect;
        dwEffect = DROPEFFECT_COPY | DROPEFFECT_LINK;
        pTarget->Drop(pData, MK_LBUTTON, pt, &dwEffect);
        pTarget->Release();
        pData->Release();
        return dwOver;
    };

    // Two files are refused at DragOver, and Drop with them changes nothing: the first call stays
    // loaded and does not play.
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), drop({dropped, first}));
    EXPECT_EQ("File - 6100-first.zel", Text(IDC_TITLE));
    EXPECT_FALSE(Engine()->IsPlaying());

    // One file is linked, loaded and played at once, and acceptance is turned off after the drop.
    EXPECT_EQ(DWORD(DROPEFFECT_LINK), drop({dropped}));
    EXPECT_EQ("File - 6101-dropped.zel", Text(IDC_TITLE));
    EXPECT_TRUE(Engine()->IsPlaying());
    EXPECT_TRUE(Shown(IDC_PAUSE));
    EXPECT_EQ(0u, m_pForm->GetExStyle() & WS_EX_ACCEPTFILES);
    EXPECT_EQ(1, PlaysRecorded());
    const std::vector<SPosted> posted = Posted(WM_RECORDING_CHANGED);
    ASSERT_EQ(1u, posted.size());
    EXPECT_EQ(dropped, posted[0].path);
    ASSERT_TRUE(PumpUntilStopped());
    const std::vector<std::vector<int16_t>> openings = m_capture.Openings();
    ASSERT_EQ(1u, openings.size());
    size_t matched = 0;
    // The one opening, the refused drop having opened none, matches the dropped call from sample
    // 0.
    EXPECT_TRUE(PlayedFrom(openings[0], 0, &matched));
    EXPECT_GE(matched, size_t(2 * kSecond));
}

// ---------------------------------------------------------------------------
// The File menu and its commands.

struct MenuCase {
    // shared is a settings fragment to write into the shared config file, or null to leave it out.
    // bookmark picks the file with an area, and the three flags say which groups of menu items
    // should be grayed.
    const char* name;
    const char* shared; // the shared settings, or null for none
    bool bookmark;
    bool deleteGrayed, exportGrayed, bookmarkGrayed;
};

TEST_F(PlayerFormTest, TheFileMenuGraysWhatCannotRun) {
    RecordingFields marked;
    marked.comment = BookmarkComment(1, 3);
    const std::string withArea = Write("7000-area.zel", MakeZel(5, marked));
    const std::string without = Write("7001-plain.zel", MakeZel(5));
    const MenuCase cases[] = {
        {"all allowed", nullptr, true, false, false, false},
        {"no area", nullptr, false, false, false, true},
        {"export blocked", "<BlockExport>1</BlockExport>", true, false, true, true},
        {"delete disabled", "<DisableDelete>1</DisableDelete>", true, true, false, false},
    };
    // Sending and converting the whole recording.
    const UINT exportIds[] = {ID_PLAYER_SEND_ZEL, ID_PLAYER_SEND_WAV, ID_PLAYER_CONVERT_ZEL,
                              ID_PLAYER_CONVERT_WAV};
    // Mailing and exporting only the bookmark area.
    const UINT bookmarkIds[] = {ID_EMAIL_ZEL_BOOKMARK, ID_EMAIL_WAV_BOOKMARK,
                                ID_EXPORT_ZEL_BOOKMARK, ID_EXPORT_WAV_BOOKMARK};
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The shared file is deleted in every case, so a setting from the case before cannot carry
        // over.
        const std::string sharedFile =
            CSettings::GetSharedConfigFilePath(FALSE, "config.xml").GetString();
        ::DeleteFileA(sharedFile.c_str());
        if (c.shared != nullptr) {
            // A minimal profile holding only the case's setting.
            ASSERT_TRUE(WriteWholeFile(
                sharedFile, std::string("<?xml version=\"1.0\"?>\r\n<profile version=\"1\">"
                                        "<section name=\"settings\">") +
                                c.shared + "</section></profile>\r\n"));
        }
        // A new settings instance is made, so the file just written is read.
        CSettings::DeleteInstance();
        CSettings::GetInstance()->Load();
        ASSERT_TRUE(m_pForm->LoadAndShow((c.bookmark ? withArea : without).c_str(), false));
        // GetMenuState by command finds the item wherever it sits in the menu.
        auto grayed = [](HMENU hMenu, UINT id) {
            return (::GetMenuState(hMenu, id, MF_BYCOMMAND) & MF_GRAYED) != 0;
        };
        bool bChecked = false;
        // The click opens the popup and does not return until it closes. The menu handle is read
        // from the menu window while it is up.
        RunModal([&] { Click(IDC_FILE_MENU); }, [] { return OwnMenuWindow(); },
                 [&](HWND hMenuWnd) {
                     HMENU hMenu =
                         reinterpret_cast<HMENU>(::SendMessageA(hMenuWnd, MN_GETHMENU, 0, 0));
                     ASSERT_NE(nullptr, hMenu);
                     // Set only after the handle is found; a failed ASSERT returns from this
                     // lambda alone and leaves it false, which fails the check after the menu
                     // closes.
                     bChecked = true;
                     EXPECT_EQ(c.deleteGrayed, grayed(hMenu, ID_PLAYER_DELETE));
                     for (UINT id : exportIds)
                         EXPECT_EQ(c.exportGrayed, grayed(hMenu, id)) << id;
                     for (UINT id : bookmarkIds)
                         EXPECT_EQ(c.bookmarkGrayed, grayed(hMenu, id)) << id;
                     // Mark, unmark and eject are never grayed in any of these cases.
                     for (UINT id : {ID_PLAYER_MARK, ID_PLAYER_UNMARK, ID_PLAYER_EJECT})
                         EXPECT_FALSE(grayed(hMenu, id)) << id;
                     ::EndMenu();
                 });
        EXPECT_TRUE(bChecked);
    }
}

TEST_F(PlayerFormTest, SendAsZelMailsTheRecordingWithTheFreePlayersAddress) {
    const std::string path = Write("7100-mail.zel", MakeZel(3));
    ASSERT_TRUE(m_pForm->LoadAndShow(path.c_str(), false));
    // Mail sent while the capture exists is recorded here rather than sent.
    CMailCapture mails;
    Command(ID_PLAYER_SEND_ZEL);
    ASSERT_EQ(1u, mails.mails.size());
    const SCapturedMail& mail = mails.mails[0];
    EXPECT_EQ("My Recorded Calls", mail.subject);
    // find returning 0 means the note begins with this text.
    EXPECT_EQ(0u, mail.note.find("Please find attached, one or more telephone calls I have "
                                 "recorded\r\n\r\nThese files are in compressed format.\r\nA free "
                                 "player is available from "));
    // The note must also hold the address from the string resource.
    CString address;
    ASSERT_TRUE(address.LoadString(IDS_PLAYER_URL));
    EXPECT_NE(std::string::npos, mail.note.find(address.GetString()));
    ASSERT_EQ(1u, mail.attachments.size());
    EXPECT_EQ(path, mail.attachments[0]);
    // MAPI_DIALOG is set, so the mail is shown to the user before it goes.
    EXPECT_NE(0u, mail.flags & MAPI_DIALOG);
}

// The bookmark area goes out as a mail of its own: a recording cut to the
// area (the temporary file deleted after the mail) or a WAV file of it.
TEST_F(PlayerFormTest, SendingTheBookmarkMailsTheCutArea) {
    RecordingFields fields;
    // A 6-second file with an area from second 1 to second 3.
    fields.comment = BookmarkComment(1, 3);
    const std::string path = Write("7150-area.zel", MakeZel(6, fields));
    // The whole file's size, an upper bound for the cut area.
    const size_t wholeSize = ReadWholeFile(path).size();
    ASSERT_TRUE(m_pForm->LoadAndShow(path.c_str(), false));
    struct Case {
        UINT command;
        const char* extension;
    };
    for (const Case& c :
         {Case{ID_EMAIL_ZEL_BOOKMARK, ".zel"}, Case{ID_EMAIL_WAV_BOOKMARK, ".wav"}}) {
        SCOPED_TRACE(c.extension);
        CMailCapture mails;
        Command(c.command);
        ASSERT_EQ(1u, mails.mails.size());
        ASSERT_EQ(1u, mails.mails[0].attachments.size());
        const std::string& attachment = mails.mails[0].attachments[0];
        // The attachment is a new file with the expected extension, not the recording itself.
        EXPECT_EQ(c.extension, attachment.substr(attachment.size() - 4));
        EXPECT_NE(path, attachment);
        const size_t size = mails.mails[0].attachmentBytes[0].size();
        // Its bytes, captured when the mail was made, are more than the 44 bytes of a bare WAV
        // header and fewer than the whole recording.
        EXPECT_GT(size, 44u);
        EXPECT_LT(size, wholeSize);
        EXPECT_FALSE(FileExists(attachment)) << "the temporary file is gone after the mail";
    }
    EXPECT_TRUE(theApp.m_prompts.empty());
}

TEST_F(PlayerFormTest, DeleteAsksThenRemovesTheFileEjectsAndPosts) {
    const std::string name = "7200-delete.zel";
    const std::string path = Write(name, MakeZel(3));
    ASSERT_TRUE(m_pForm->LoadAndShow(path.c_str(), false));
    // The first confirmation is answered No.
    theApp.m_answers = {IDNO};
    Command(ID_PLAYER_DELETE);
    ASSERT_EQ(1u, theApp.m_prompts.size());
    // The confirmation's exact text. After No, the file and the loaded call both stay.
    EXPECT_EQ("This will delete 1 call(s)\n\nAre you sure?", theApp.m_prompts[0]);
    EXPECT_TRUE(FileExists(path));
    EXPECT_TRUE(Engine()->IsLoaded());

    // Yes this time.
    theApp.m_answers = {IDYES};
    Command(ID_PLAYER_DELETE);
    EXPECT_FALSE(FileExists(path));
    // The delete may be undone: the file went to the recycle bin, the test
    // program's own.
    EXPECT_TRUE(InOwnTrash(name));
    // The deleted call is ejected and the File menu disabled.
    EXPECT_FALSE(Engine()->IsLoaded());
    EXPECT_FALSE(Enabled(IDC_FILE_MENU));
    const std::vector<SPosted> posted = Posted(WM_RECORDING_CHANGED);
    ASSERT_EQ(1u, posted.size());
    // A delete posts wParam 2 with the path.
    EXPECT_EQ(WPARAM(2), posted[0].wParam);
    EXPECT_EQ(path, posted[0].path);
    // Both messages were the confirmations; no error was shown.
    EXPECT_EQ(2u, theApp.m_prompts.size());
}

// A file the shell cannot delete (held open without delete sharing) is
// reported; the player stays empty and nothing is posted.
TEST_F(PlayerFormTest, AFailedDeleteIsReported) {
    const std::string path = Write("7201-held.zel", MakeZel(3));
    ASSERT_TRUE(m_pForm->LoadAndShow(path.c_str(), false));
    // Opened with read sharing alone, so the shell's delete cannot get the delete access it needs.
    HANDLE hHeld = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hHeld);
    theApp.m_answers = {IDYES};
    Command(ID_PLAYER_DELETE);
    ::CloseHandle(hHeld);
    EXPECT_TRUE(FileExists(path));
    // The confirmation, then the failure.
    ASSERT_EQ(2u, theApp.m_prompts.size());
    EXPECT_EQ("Failed to delete one or more files!\rPossibly it is Read Only?",
              theApp.m_prompts[1]);
    // The call is ejected even though the file stayed.
    EXPECT_FALSE(Engine()->IsLoaded());
    EXPECT_TRUE(Posted(WM_RECORDING_CHANGED).empty());
}

// ---------------------------------------------------------------------------
// Calls for Review and History.

HTREEITEM FindTreeItem(HWND hTree, HTREEITEM hItem, const char* pszText) {
    // Depth first: each item is compared, then its children are searched before its next sibling;
    // the first item whose text is exactly pszText is returned.
    for (; hItem != nullptr; hItem = TreeView_GetNextSibling(hTree, hItem)) {
        char text[128] = {};
        TVITEMA item = {};
        item.mask = TVIF_TEXT;
        item.hItem = hItem;
        item.pszText = text;
        // Item texts over 127 characters are cut off and cannot match.
        item.cchTextMax = sizeof text;
        ::SendMessageA(hTree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        if (strcmp(text, pszText) == 0)
            return hItem;
        if (HTREEITEM hFound = FindTreeItem(hTree, TreeView_GetChild(hTree, hItem), pszText))
            return hFound;
    }
    return nullptr;
}

TEST_F(PlayerFormTest, CallsForReviewLinksTheCallIntoTheChosenList) {
    const std::string path = Write("8000-review.zel", MakeZel(3));
    ASSERT_TRUE(m_pForm->LoadAndShow(path.c_str(), false));
    CHotLists* pStore = CHotLists::GetInstance();
    const int countBefore = pStore->GetCount();
    // The new entry is expected to take this id.
    const int nextId = pStore->GetNextID();

    // The Calls for Review dialog is found among this thread's dialogs; the test picks "Won Sales"
    // and presses OK.
    RunModal([&] { Click(IDC_CALLS_FOR_REVIEW); }, [] { return FindThreadDialog(); },
             [&](HWND hDlg) {
                 HWND hTree = ::GetDlgItem(hDlg, IDC_HOTLIST_TREE);
                 HTREEITEM hItem = FindTreeItem(hTree, TreeView_GetRoot(hTree), "Won Sales");
                 ASSERT_NE(nullptr, hItem);
                 TreeView_SelectItem(hTree, hItem);
                 ::SendMessageA(hDlg, WM_COMMAND, IDOK, 0);
             });
    ASSERT_EQ(countBefore + 1, pStore->GetCount());
    CHotLists::HOTLISTENTRY entry;
    ASSERT_TRUE(pStore->GetEntryCopy(nextId, entry));
    EXPECT_EQ(2, entry.ParentID); // "Won Sales"
    // The entry is named after the file and points at its full path.
    EXPECT_STREQ("8000-review.zel", entry.Name.GetString());
    EXPECT_EQ(path, entry.Target.GetString());
    EXPECT_EQ(0, entry.IsGroup);
    // The frame is told once to reload its lists.
    EXPECT_EQ(1u, Posted(WM_RELOAD_HOTLISTS).size());

    // OK with no list chosen adds nothing and says so.
    RunModal([&] { Click(IDC_CALLS_FOR_REVIEW); }, [] { return FindThreadDialog(); },
             [&](HWND hDlg) {
                 HWND hTree = ::GetDlgItem(hDlg, IDC_HOTLIST_TREE);
                 TreeView_SelectItem(hTree, nullptr);
                 ::SendMessageA(hDlg, WM_COMMAND, IDOK, 0);
             });
    EXPECT_EQ(countBefore + 1, pStore->GetCount());
    // The one message says no list was chosen, and no second reload is posted.
    EXPECT_EQ(1u, theApp.m_prompts.size());
    EXPECT_EQ(1u, Posted(WM_RELOAD_HOTLISTS).size());
}

TEST_F(PlayerFormTest, HistoryKeepsItsEditsOnlyWhenClosed) {
    const std::string first = Write("9000-first.zel", MakeZel(3));
    const std::string second = Write("9001-second.zel", MakeZel(3));
    // Two files and then the first again, each played and stopped.
    for (const std::string& path : {first, second, first}) {
        ASSERT_TRUE(m_pForm->LoadAndShow(path.c_str(), true));
        m_pForm->Stop();
    }
    // The played list counts distinct recordings, 2, while history counts each play, 3.
    EXPECT_EQ(2, m_pForm->GetPlayedCount());
    EXPECT_EQ(3, PlaysRecorded());

    // LB_SETSEL selects the first line but sends no notification, so LBN_SELCHANGE is sent by
    // hand, as the list would, before Remove is pressed.
    auto removeFirstLine = [](HWND hDlg) {
        HWND hList = ::GetDlgItem(hDlg, IDC_HISTORY_LIST);
        EXPECT_EQ(2, ::SendMessageA(hList, LB_GETCOUNT, 0, 0));
        ::SendMessageA(hList, LB_SETSEL, TRUE, 0);
        ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_HISTORY_LIST, LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(hList));
        ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_REMOVE, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, IDC_REMOVE)));
        EXPECT_EQ(1, ::SendMessageA(hList, LB_GETCOUNT, 0, 0));
    };
    // Escape: the removal is forgotten.
    RunModal([&] { Click(IDC_HISTORY); }, [] { return FindThreadDialog(); },
             [&](HWND hDlg) {
                 removeFirstLine(hDlg);
                 ::SendMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
             });
    EXPECT_EQ(2, m_pForm->GetPlayedCount());
    // Close: it sticks.
    RunModal([&] { Click(IDC_HISTORY); }, [] { return FindThreadDialog(); },
             [&](HWND hDlg) {
                 removeFirstLine(hDlg);
                 ::SendMessageA(hDlg, WM_COMMAND, IDOK, 0);
             });
    EXPECT_EQ(1, m_pForm->GetPlayedCount());
}

// ---------------------------------------------------------------------------
// Pictures.

// An hour of GSM plays as soon as it is loaded, while its decoder still runs
// and the scope says so; once decoded, the scope draws the whole hour.
TEST_F(PlayerFormTest, ScreenPlaysAnHourOfGsmAtOnceAndDrawsItOnceDecoded) {
    int32_t count = 0;
    // count receives the sample count of the hour MakeRepeatedRecording builds.
    const std::string path =
        Write("4711-20090115-103000.zel", MakeRepeatedRecording(49, 3600, &count));
    // Loaded and played at once, with no wait for decoding.
    ASSERT_TRUE(m_pForm->LoadAndShow(path.c_str(), true));
    CKWRecordFile* pRecord = Engine()->GetRecordFile();
    // The checks below need the decoder still running; a machine that decodes the hour faster than
    // this stops the test here.
    ASSERT_FALSE(pRecord->IsReady()) << "the decoder was not expected to have ended yet";
    EXPECT_TRUE(Engine()->IsPlaying());
    EXPECT_TRUE(Shown(IDC_PAUSE));
    // The full sample count is known before decoding ends.
    EXPECT_EQ(count, pRecord->GetSampleCount());

    COutputScope* pScope = Scope();
    CRect rcScope;
    pScope->GetWindowRect(&rcScope);
    const CRect rcAll(0, 0, rcScope.Width(), rcScope.Height());
    // The scope draws its waveform in green and its text in red; pixels of these colours are
    // counted.
    const COLORREF kWave = RGB(0, 255, 0);
    const COLORREF kText = RGB(255, 0, 0);
    // RDW_UPDATENOW paints the scope before the call returns, so the capture shows its current
    // state.
    pScope->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Settle(100);
    CCanvas decoding(rcScope.Width(), rcScope.Height());
    CaptureScreen(decoding, rcScope);
    // Checked again after the capture, so the picture really is of the decoding state.
    ASSERT_FALSE(pRecord->IsReady()) << "the decoder was not expected to have ended yet";
    EXPECT_TRUE(SaveScreenPng(rcScope, "player-decoding.png"));
    EXPECT_EQ(0, decoding.Count(kWave, rcAll)) << "no waveform while decoding";
    EXPECT_GT(decoding.Count(kText, rcAll), 0) << "the text that says so";

    // Waits for every sample, with a limit of 20000.
    ASSERT_TRUE(pRecord->WaitForSamples(CKWRecordFile::kAllSamples, 20000));
    Settle(400); // the position timer paints the scope again
    CCanvas decoded(rcScope.Width(), rcScope.Height());
    CaptureScreen(decoded, rcScope);
    EXPECT_TRUE(SaveScreenPng(rcScope, "player-decoded.png"));
    EXPECT_GT(decoded.Count(kWave, rcAll), 0);
    // The envelope is that of the decoded hour, to its last column.
    const std::vector<int16_t> samples = Decoded();
    ASSERT_EQ(static_cast<size_t>(count), samples.size());
    // Column i covers samples i * per up to (i + 1) * per. The first, middle and last columns are
    // checked.
    const int per = pScope->GetSamplesPerColumn();
    for (int i : {0, pScope->GetColumnCount() / 2, pScope->GetColumnCount() - 1}) {
        const auto first = samples.begin() + static_cast<ptrdiff_t>(i) * per;
        // The scope's maximum is the column's largest sample but never below -16, and its minimum
        // the smallest but never above 0. A column of only -100 gives -16 and -100.
        EXPECT_EQ(std::max<int16_t>(-16, *std::max_element(first, first + per)),
                  pScope->GetColumnMax(i))
            << "column " << i;
        EXPECT_EQ(std::min<int16_t>(0, *std::min_element(first, first + per)),
                  pScope->GetColumnMin(i))
            << "column " << i;
    }
    // The hour is still playing after the wait for decoding.
    EXPECT_TRUE(Engine()->IsPlaying());
}

TEST_F(PlayerFormTest, ScreenShowsACallLoadedAndPlaying) {
    // The sample calls are written into this test's folder and read with their own passphrase.
    const std::vector<SSampleRecording> samples = MakeSampleRecordings(m_folder.Path());
    ASSERT_FALSE(samples.empty());
    CSettings::GetInstance()->SetPassphrase(kSamplePassphrase);
    const SSampleRecording* pShown = &samples[0];
    // The first sample that is bookmarked, important and at least 20 seconds long, or else the
    // first of all.
    for (const SSampleRecording& sample : samples)
        if (sample.bookmarked && sample.important && sample.duration >= 20) {
            pShown = &sample;
            break;
        }
    ASSERT_TRUE(m_pForm->LoadAndShow(pShown->path.c_str(), false));
    // A third of the way in, so the position, cursor and area show on the picture.
    Engine()->SetPosition(Engine()->GetRecordFile()->GetSampleCount() / 3);
    Settle(400);
    CRect rcBar;
    m_pFrame->m_bar.GetWindowRect(&rcBar);
    EXPECT_TRUE(SaveScreenPng(rcBar, "player-loaded.png"));
    // Loaded but not playing yet.
    EXPECT_TRUE(Shown(IDC_PLAY));

    Click(IDC_PLAY);
    Settle(400);
    EXPECT_TRUE(Shown(IDC_PAUSE));
    EXPECT_TRUE(SaveScreenPng(rcBar, "player-playing.png"));
    CCanvas screen(rcBar.Width(), rcBar.Height());
    CaptureScreen(screen, rcBar);
    // The scope's cursor is drawn in red somewhere on the screen.
    EXPECT_GT(screen.Count(RGB(255, 0, 0), CRect(0, 0, rcBar.Width(), rcBar.Height())), 0);
}

} // namespace
