// Tests of CPlayerSession with the program's player form docked in a frame as
// the program docks it, and without a form: what showing a recording keeps or
// loads, playing now, playing from the start and eject, each seen in the
// playback engine and in the form. The playing player is kept as
// player-session-playing.png in the working folder.
#include "native/gtest.h"

#include "tests/app/PlayerFrameFixture.h"
#include "tests/app/StoreTestFolders.h"

#include "CallHistory.h"
#include "PlayerRes.h"
#include "PlayerSession.h"
#include "ScoredFileListEntry.h"
#include "ZelDorvaneView.h"

#include "Common/Settings.h"
#include "framework/File.h"
#include "framework/Ole.h"

#include "tests/support/AudioCapture.h"
#include "tests/support/Canvas.h"
#include "tests/support/RecordFileHelpers.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiScript.h"

#include <string>
#include <vector>

namespace {

CPlayerTestApp theApp;

const int32_t kSecond = 8000;

class PlayerSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(AfxOleInit());
        ASSERT_TRUE(theApp.SetCurrentSkin("Office 2003"));
        CSettings::DeleteInstance();
        theApp.m_prompts.clear();
        m_pFrame = new CPlayerTestFrame;
        ASSERT_TRUE(m_pFrame->Make(CRect(0, 0, 900, 600)));
        m_hFrame = m_pFrame->GetSafeHwnd();
        m_pForm = m_pFrame->GetForm();
        ASSERT_NE(nullptr, m_pForm);
        m_first = Write("4001-first.zel", MakeZel(6, RecordingFields(), 3));
        m_second = Write("4002-second.zel", MakeZel(4, RecordingFields(), 4));
    }
    void TearDown() override {
        CPlaybackManager::GetInstance()->Unload();
        if (::IsWindow(m_hFrame))
            m_pFrame->DestroyWindow();
        AfxGetApp()->m_pMainWnd = nullptr;
        CPlaybackManager::GetInstance()->SetNotifyWindow(nullptr);
        CCallHistory::GetInstance()->Clear();
        CSettings::DeleteInstance();
    }

    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = m_folder.File(name);
        EXPECT_TRUE(WriteWholeFile(path, bytes));
        return path;
    }
    std::string Title() {
        CString text;
        m_pForm->GetDlgItemText(IDC_TITLE, text);
        return text.GetString();
    }
    static std::string TitleOf(const std::string& path) {
        const size_t slash = path.find_last_of("\\/");
        return "File - " + path.substr(slash + 1);
    }
    std::vector<SPosted> PlaysPosted() {
        PumpPending();
        std::vector<SPosted> plays;
        for (const SPosted& posted : m_pFrame->Received(WM_RECORDING_CHANGED)) {
            if (posted.wParam == 3)
                plays.push_back(posted);
        }
        return plays;
    }

    CPlaybackManager* Engine() { return CPlaybackManager::GetInstance(); }
    CPlayerSession& Session() { return CPlayerSession::GetInstance(); }

    // The play history, which the form's plays write, goes to folders of the
    // test's own.
    CStoreTestFolders m_profile{"PlayerSession"};
    CTempFolder m_folder;
    CPlayerTestFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CPlayerForm* m_pForm = nullptr;
    std::string m_first;
    std::string m_second;
};

TEST_F(PlayerSessionTest, TheFormRegistersWhileItsWindowLives) {
    EXPECT_EQ(m_pForm, Session().GetPlayerForm());
    // Another form leaving changes nothing.
    Session().RemovePlayerForm(nullptr);
    EXPECT_EQ(m_pForm, Session().GetPlayerForm());
    m_pFrame->DestroyWindow();
    EXPECT_EQ(nullptr, Session().GetPlayerForm());
}

// The engine holds the first recording, three seconds in, when each case shows
// its recording.
TEST_F(PlayerSessionTest, ShowingKeepsTheSamePathAndLoadsAnyOtherOrEjects) {
    const std::string missing = m_folder.File("4003-missing.zel");
    const struct Case {
        const char* what;
        const std::string& path;
        bool withForm;
        bool shown;
        const char* held;  // the path the engine then holds; null: nothing
        int32_t position;  // samples
        const char* title; // the form's title; null: the held path's
    } cases[] = {
        {"same path", m_first, true, true, m_first.c_str(), 3 * kSecond, nullptr},
        {"another path", m_second, true, true, m_second.c_str(), 0, nullptr},
        {"a failed load", missing, true, false, nullptr, 0, ""},
        {"no player form", m_second, false, true, m_second.c_str(), 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Session().ShowRecording(m_first.c_str()));
        Engine()->SetPosition(3 * kSecond);
        ASSERT_EQ(TitleOf(m_first), Title());
        if (!c.withForm)
            Session().RemovePlayerForm(m_pForm);

        EXPECT_EQ(c.shown, Session().ShowRecording(c.path.c_str()));
        EXPECT_EQ(c.held != nullptr, Engine()->IsLoaded() != FALSE);
        if (c.held != nullptr) {
            EXPECT_STREQ(c.held, Engine()->GetRecordFile()->GetPath());
            EXPECT_TRUE(Session().Holds(c.held));
            EXPECT_EQ(c.position, Engine()->GetPosition());
        }
        EXPECT_FALSE(Engine()->IsPlaying());
        std::string title = c.title != nullptr ? c.title : TitleOf(c.path);
        if (!c.withForm)
            title = TitleOf(m_first); // the form was not told: it still shows the first
        EXPECT_EQ(title, Title());
        EXPECT_TRUE(theApp.m_prompts.empty());

        Session().SetPlayerForm(m_pForm);
        Session().Eject();
        EXPECT_FALSE(Engine()->IsLoaded());
        EXPECT_EQ("", Title());
    }
}

TEST_F(PlayerSessionTest, PlayNowPlaysThroughTheFormOrTheEngineAlone) {
    CAudioCapture capture;
    for (bool withForm : {true, false}) {
        SCOPED_TRACE(withForm ? "with the form" : "without a form");
        m_pFrame->m_posted.clear();
        const int historyBefore = CCallHistory::GetInstance()->GetCount();
        if (!withForm)
            Session().RemovePlayerForm(m_pForm);
        ASSERT_TRUE(Session().ShowRecording(m_second.c_str()));
        Session().PlayNow();
        EXPECT_TRUE(Engine()->IsPlaying());
        // The form records the play and tells the main window; the engine
        // alone does neither.
        const std::vector<SPosted> plays = PlaysPosted();
        ASSERT_EQ(withForm ? 1u : 0u, plays.size());
        if (withForm) {
            EXPECT_EQ(m_second, plays[0].path);
        }
        EXPECT_EQ(historyBefore + (withForm ? 1 : 0), CCallHistory::GetInstance()->GetCount());
        // Playing already: nothing starts again.
        Session().PlayNow();
        EXPECT_EQ(withForm ? 1u : 0u, PlaysPosted().size());
        Session().SetPlayerForm(m_pForm);
        Session().Eject();
        // Nothing loaded: nothing plays.
        Session().PlayNow();
        EXPECT_FALSE(Engine()->IsPlaying());
    }
}

TEST_F(PlayerSessionTest, PlayFromStartLoadsAfreshAndAFailedLoadLeavesAllEmpty) {
    CAudioCapture capture;
    ASSERT_TRUE(Session().ShowRecording(m_first.c_str()));
    Engine()->SetPosition(3 * kSecond);
    // The same recording plays again from its start.
    ASSERT_TRUE(Session().PlayFromStart(m_first.c_str()));
    EXPECT_TRUE(Engine()->IsPlaying());
    EXPECT_LT(Engine()->GetPosition(), 3 * kSecond);
    EXPECT_EQ(TitleOf(m_first), Title());
    EXPECT_EQ(1u, PlaysPosted().size());
    Settle(100);
    CRect rcBar;
    m_pFrame->m_bar.GetWindowRect(&rcBar);
    EXPECT_TRUE(SaveScreenPng(rcBar, "player-session-playing.png"));

    EXPECT_FALSE(Session().PlayFromStart(m_folder.File("4004-missing.zel").c_str()));
    EXPECT_FALSE(Engine()->IsLoaded());
    EXPECT_FALSE(Engine()->IsPlaying());
    EXPECT_EQ("", Title());
    EXPECT_EQ(1u, PlaysPosted().size());
}

// A recording deleted while the engine holds it (an archive run that deletes
// the originals, another program) is not played from what the engine read:
// the user is told, and the engine and the form let it go.
TEST_F(PlayerSessionTest, PlayingARecordingWhoseFileWentSaysSoAndLetsItGo) {
    CAudioCapture capture;
    const struct Case {
        const char* what;
        bool withForm;
        bool playButton; // the form's Play button, else the session's PlayNow
    } cases[] = {
        {"the session with the form", true, false},
        {"the session without a form", false, false},
        {"the form's Play button", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string gone = Write("4005-gone.zel", MakeZel(4, RecordingFields(), 5));
        theApp.m_prompts.clear();
        m_pFrame->m_posted.clear();
        const int historyBefore = CCallHistory::GetInstance()->GetCount();
        ASSERT_TRUE(Session().ShowRecording(gone.c_str()));
        ASSERT_TRUE(::DeleteFileA(gone.c_str()));
        if (!c.withForm)
            Session().RemovePlayerForm(m_pForm);
        if (c.playButton)
            m_pForm->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLAY, BN_CLICKED));
        else
            Session().PlayNow();

        EXPECT_FALSE(Engine()->IsPlaying());
        EXPECT_FALSE(Engine()->IsLoaded());
        EXPECT_EQ(theApp.m_prompts,
                  std::vector<std::string>{"The recording could not be played:\n\n" + gone +
                                           "\n\nThe recording is missing."});
        EXPECT_TRUE(PlaysPosted().empty());
        EXPECT_EQ(historyBefore, CCallHistory::GetInstance()->GetCount());
        if (c.withForm) {
            EXPECT_EQ("", Title());
        }
        Session().SetPlayerForm(m_pForm);
    }
}

// The scoring's play mode plays each call from its start: a device that does
// not open is reported once, since the form starts the engine and nothing
// starts it a second time.
TEST_F(PlayerSessionTest, PlayModeReportsADeviceThatDoesNotOpenOnce) {
    CAudioCapture capture;
    capture.PointNowhere();
    CScoredFileListEntry entry;
    entry.SetPath(m_second.c_str());
    CZelDorvaneView view; // its window is not needed to play a call
    view.LoadAndPlay(&entry);
    EXPECT_TRUE(Session().Holds(m_second.c_str()));
    EXPECT_FALSE(Engine()->IsPlaying());
    EXPECT_EQ(1u, theApp.m_prompts.size());
}

// The scoring's play mode says why a call that does not open plays nothing:
// the one reason that its load met, the file named.
TEST_F(PlayerSessionTest, PlayModeSaysWhyACallDoesNotOpen) {
    CAudioCapture capture;
    CSettings::GetInstance()->SetPassphrase("");
    const std::string whole = MakeZel(5, RecordingFields(), 5);
    RecordingFields encrypted;
    encrypted.format = 7;
    const std::string held = Write("4010-held.zel", whole);
    const struct {
        const char* what;
        std::string path;
        const char* reason;
    } cases[] = {
        {"cut to 200 bytes", Write("4006-cut.zel", whole.substr(0, 200)),
         "The file is cut short: it ends before its audio."},
        {"its header alone", Write("4007-header.zel", whole.substr(0, 1440)),
         "The file is cut short: it ends before its audio."},
        {"encrypted, no passphrase set",
         Write("4008-locked.zel",
               MakeHeaderV5(encrypted, LowercaseCheckString("not ours"), 2) + whole.substr(1440)),
         "The recording is encrypted, and the passphrase set does not decrypt it."},
        {"a header of no known version",
         Write("4009-unknown.zel",
               MakeHeaderOfUnknownVersion(6, RecordingFields()) + whole.substr(1440)),
         "The file is damaged, or is no recording that this program plays."},
        {"held by another program", held, "The file cannot be read."},
        {"gone", m_folder.File("4011-gone.zel"), "The recording is missing."},
    };
    // Another program writes the file and lets nobody open it meanwhile.
    CFile holder;
    ASSERT_TRUE(holder.Open(held.c_str(), CFile::modeWrite | CFile::shareExclusive));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CScoredFileListEntry entry;
        entry.SetPath(c.path.c_str());
        theApp.m_prompts.clear();
        CZelDorvaneView view;
        view.LoadAndPlay(&entry);
        EXPECT_FALSE(Engine()->IsLoaded());
        const std::string said =
            "The recording could not be played:\n\n" + c.path + "\n\n" + c.reason;
        EXPECT_EQ(theApp.m_prompts, std::vector<std::string>{said});
    }
    holder.Close();
}

} // namespace
