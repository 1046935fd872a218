// Call scoring in the program itself, ZelDorvane.exe, started and driven from
// outside with real mouse and keyboard input as a user works:
// - a score form of four questions built in the forms manager (Settings >
//   Forms Manager...) and saved, which gives the open call list its column;
// - a call of the list scored against that form (Ctrl+G), and the traces of
//   that everywhere a user looks: the score file, the call's important mark
//   and score, the counters, the saved answers when it is scored again, and
//   its link below form and scorer in the Access Panel's "My Call Score"
//   group, which plays it and outlives the program;
// - that link on disk as soon as the call is scored, so that it outlives a
//   program killed a moment later; and at the end of the session, every store
//   that the user changed (the link, a call played, a call put on a hot list,
//   a renamed shortcut group, the settings) on disk before the process ends;
// - another reviewer's score of the same call, saved by another copy of the
//   program in another Wine prefix (PeerPrefix.h) while the user's scoring
//   dialog is open, kept beside the user's by the user's Save; and one being
//   saved at the moment the user saves, which the user's Save waits for;
// - a score file that cannot be written: the scores stay in the dialog, and
//   its Cancel asks before it drops them;
// - a call deleted outside the program after it loaded: its score and its
//   mark say that it is missing and make no file of its name again;
// - the forms exported, a clean profile started and the forms imported.
// Each test starts from forms it made itself, so a fault in one window does
// not hide what the others do. Each run has a private configuration
// (RunningProgram.h); the controls of the program are read through its own
// memory (RemoteControls.h). Screenshots of every dialog are kept in the
// test's working folder.
#include "native/gtest.h"
#include "tests/support/ToldProblems.h"

#include "CallHistory.h"
#include "CallScoreTreeRes.h"
#include "OutlookBar.h"
#include "QuestionsRes.h"
#include "ScoreCallRes.h"
#include "ScoreFormsRes.h"
#include "ScoringRes.h"
#include "resource.h"
#include "Question.h"
#include "ScoreFormEntry.h"
#include "ScoreFormManager.h"
#include "ScoredFileListEntry.h"

#include "tests/app/ProgramInput.h"
#include "tests/app/RemoteControls.h"
#include "tests/app/RunningProgram.h"
#include "tests/support/AudioCapture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HostTools.h"
#include "tests/support/PeerPrefix.h"
#include "tests/support/SampleRecordings.h"

#include "Common/CrossProcessLock.h"
#include "Common/WholeFile.h"

#include "Common/KWFileListEntry.h"

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

const int kRows = 10; // question rows of the scoring dialog
// A store changed by the user is on disk within this time.
const DWORD kStoreWriteTimeoutMs = 5000;

// The call list's columns that a score changes.
const int kImportantColumn = 1;
const int kImportantImage = 1;

struct QuestionSpec {
    const char* prompt;
    bool scaled;
    int bias;
};

// The form a user builds: biases that add up to 100, two scaled questions and
// two yes/no ones, and texts that a file must keep as typed.
const char kFormTitle[] = "Sales & <Support> Review";
const QuestionSpec kQuestions[] = {{"Greets the caller by name", true, 40},
                                   {"Explains the \"Gold\" plan & its price", true, 30},
                                   {"Offers a follow-up call", false, 20},
                                   {"Mentions the survey > optional", false, 10}};
const int kQuestionCount = 4;

// The pixels of a screen rectangle dark enough to be text or a line.
int DarkPixels(const RECT& rect) {
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0)
        return 0;
    CCanvas canvas(w, h);
    CaptureScreen(canvas, rect);
    int dark = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const COLORREF color = ::GetPixel(canvas.dc.m_hDC, x, y);
            if (GetRValue(color) + GetGValue(color) + GetBValue(color) < 3 * 96)
                ++dark;
        }
    }
    return dark;
}

// Whether a label shows all of its text: measured in the dialogs' font (MS
// Shell Dlg, 8 points), a text wider than the label wraps, and a label one
// line high then shows its first words only.
::testing::AssertionResult ShowsWholeText(HWND hDlg, int nID) {
    HWND hLabel = ::GetDlgItem(hDlg, nID);
    const std::string text = ControlText(hLabel);
    RECT client;
    ::GetClientRect(hLabel, &client);
    HDC hdc = ::GetDC(nullptr);
    HFONT hFont =
        ::CreateFontA(-::MulDiv(8, ::GetDeviceCaps(hdc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE,
                      FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, DEFAULT_PITCH, "MS Shell Dlg");
    HGDIOBJ hOld = ::SelectObject(hdc, hFont);
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(hdc, text.c_str(), static_cast<int>(text.size()), &size);
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(hdc, &metrics);
    ::SelectObject(hdc, hOld);
    ::DeleteObject(hFont);
    ::ReleaseDC(nullptr, hdc);
    const int lines = client.bottom / (metrics.tmHeight > 0 ? metrics.tmHeight : 1);
    if (size.cx <= client.right || lines > 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\" needs " << size.cx
                                         << " pixels, control " << nID << " has " << client.right;
}

// The texts between <Value> and </Value>, in file order.
std::vector<std::string> ValuesOf(const std::string& xml) {
    std::vector<std::string> values;
    const std::string open = "<Value>", close = "</Value>";
    for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at)) {
        at += open.size();
        const size_t end = xml.find(close, at);
        if (end == std::string::npos)
            break;
        values.push_back(xml.substr(at, end - at));
    }
    return values;
}

size_t CountOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

std::string LogonName() {
    char name[1000] = "";
    DWORD size = sizeof(name);
    ::GetUserNameA(name, &size);
    return name;
}

std::string AllUsersConfig(const char* file) {
    return std::string(CSettings::GetConfigFilePath(TRUE, file));
}

// The forms a user had made: one with the texts a file must keep as typed,
// one with a predefined question (a repository ID below 10000).
void AddForm(CScoreFormManager& store, LONG id, const char* title,
             const std::vector<CQuestion>& questions) {
    CScoreFormEntry form(id);
    form.SetTitle(title);
    form.SetOwner("Mira Okafor");
    form.SetTime(1760000000);
    for (const CQuestion& question : questions)
        form.AddQuestion(question);
    ASSERT_TRUE(store.AddForm(form));
}

CQuestion MakeQuestion(LONG id, const char* prompt, LONG type, double bias) {
    CQuestion question(id);
    question.SetPrompt(prompt);
    question.SetType(type);
    question.SetBias(bias);
    return question;
}

// Title, owner, time and every question of each form, one line each, so two
// stores compare as text.
std::vector<std::string> Outline(CScoreFormManager& store) {
    std::vector<std::string> lines;
    for (CScoreFormEntry* pForm = store.GetFirstForm(); pForm != nullptr;
         pForm = store.GetNextForm()) {
        lines.push_back(std::to_string(pForm->GetID()) + " " + pForm->GetTitle() + " | " +
                        pForm->GetOwner() + " | " + std::to_string(pForm->GetTime()));
        for (int i = 0; i < pForm->GetQuestionCount(); ++i) {
            const CQuestion* pQuestion = pForm->GetQuestion(i);
            lines.push_back("  " + std::to_string(pQuestion->GetID()) + " " +
                            std::to_string(pQuestion->GetType()) + " " +
                            std::to_string(pQuestion->GetBias()) + " " +
                            static_cast<const char*>(pQuestion->GetPrompt()));
        }
    }
    return lines;
}

class ScoringEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string folder = m_temp.File("calls");
        ::CreateDirectoryA(folder.c_str(), nullptr);
        for (const SSampleRecording& sample : MakeSampleRecordings(folder + "\\")) {
            if (!sample.encrypted && !sample.important && m_calls.size() < 2)
                m_calls.push_back(sample.path);
        }
        ASSERT_EQ(2u, m_calls.size());
        // The stores of the program find their folders through its names.
        UseProgramNames();
    }
    // The test's own copy of the form store goes without a save: its default
    // path may already be the standard profile's again.
    void TearDown() override { ForgetForms(); }

    static void ForgetForms() {
        CScoreFormManager::GetInstance()->Clear();
        CScoreFormManager::DeleteInstance();
    }

    // Starts the program with nothing to list.
    void Start(CProgram& program) {
        ASSERT_TRUE(program.Start());
        m_hMain = program.WaitForWindow("Zel Moxel");
        ASSERT_NE(nullptr, m_hMain);
        ::Sleep(700);
        Foreground(m_hMain);
    }

    // Starts the program with the two calls in the play history, which opens
    // as the call list at start-up.
    void StartWithCalls(CProgram& program) {
        CCallHistory* pHistory = CCallHistory::GetInstance();
        for (const std::string& path : m_calls)
            pHistory->Add(path.c_str());
        ASSERT_TRUE(Tell(pHistory->Save()).saved);
        CCallHistory::DeleteInstance();

        ASSERT_TRUE(program.Start());
        m_hMain = program.WaitForWindow("Zel Moxel");
        ASSERT_NE(nullptr, m_hMain);
        ASSERT_TRUE(WaitFor([&] {
            return (m_hList = VisibleListWithCount(m_hMain, 2)) != nullptr;
        })) << "the play history opens at start-up";
        ::Sleep(700); // the new list takes its first selection before the user's
        Foreground(m_hMain);
    }

    // Settings > Forms Manager... from the keyboard.
    HWND OpenFormsManager(CProgram& program) {
        Foreground(m_hMain);
        PressWith(VK_MENU, 'S');
        PressKey('F');
        HWND hDlg = program.WaitForWindow("Manage Call Score Forms", kDialogTimeoutMs);
        EXPECT_NE(nullptr, hDlg) << "Settings > Forms Manager...";
        if (hDlg != nullptr)
            ::Sleep(500);
        return hDlg;
    }

    // New Question in the forms manager, filled in the question editor.
    void AddQuestion(CProgram& program, HWND hManager, const QuestionSpec& question, bool shot) {
        ClickToolbarCommand(program, hManager, ID_NEW_QUESTION);
        HWND hEdit = program.WaitForWindow("Edit question", kDialogTimeoutMs);
        ASSERT_NE(nullptr, hEdit) << "New Question opens the question editor";
        ::Sleep(300);
        HWND hType = ::GetDlgItem(hEdit, question.scaled ? IDC_QUESTION_TYPE_SCALE
                                                         : IDC_QUESTION_TYPE_YESNO);
        HWND hBias = ::GetDlgItem(hEdit, IDC_QUESTION_BIAS);
        HWND hPrompt = ::GetDlgItem(hEdit, IDC_QUESTION_PROMPT);
        ASSERT_NE(nullptr, hType);
        ASSERT_NE(nullptr, hBias);
        ASSERT_NE(nullptr, hPrompt);
        EXPECT_EQ(question.scaled ? "&Scale" : "&Yes/No", WindowText(hType));
        Click(Center(hType));
        EXPECT_TRUE(IsChecked(hType));
        EXPECT_TRUE(TypeInto(hBias, std::to_string(question.bias))) << ControlText(hBias);
        EXPECT_TRUE(TypeInto(hPrompt, question.prompt)) << ControlText(hPrompt);
        if (shot)
            SaveWindowPng(hEdit, "e2e_question_editor.png");
        Click(Center(::GetDlgItem(hEdit, IDOK)));
        ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hEdit); }, kDialogTimeoutMs))
            << "OK closes the question editor";
        ::Sleep(200);
    }

    // A file dialog of the program: the path typed as the file name, Enter.
    void ChooseFile(CProgram& program, const std::string& path, const char* shot) {
        HWND hDialog = WaitForWindowWith(program, kFileNameCombo);
        ASSERT_NE(nullptr, hDialog) << "a file dialog";
        ::Sleep(500);
        HWND hName = ChildWithId(hDialog, kFileNameCombo);
        EXPECT_EQ("CallScoreForms.xml", ControlText(hName)) << "the suggested file name";
        SaveWindowPng(hDialog, shot);
        EXPECT_TRUE(TypeInto(hName, path)) << ControlText(hName);
        PressKey(VK_RETURN);
        ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hDialog); }, kDialogTimeoutMs))
            << "Enter takes the file name";
    }

    // A click on the Access Panel's last group header, "My Call Score", at
    // the bottom of the bar; its tree, which a group that was never open
    // makes only then.
    HWND ShowCallScoreGroup() {
        HWND hBar = ChildWithId(m_hMain, COutlookBar::IDC_SHORTCUTBAR);
        EXPECT_NE(nullptr, hBar) << "the Access Panel's shortcut bar";
        if (hBar == nullptr)
            return nullptr;
        RECT bar;
        ::GetWindowRect(hBar, &bar);
        Click({(bar.left + bar.right) / 2, bar.bottom - 8});
        HWND hCallScores = nullptr;
        EXPECT_TRUE(WaitFor(
            [&] {
                hCallScores = ChildWithId(hBar, COutlookBar::IDC_CALLSCORES);
                return hCallScores != nullptr && IsShown(hCallScores);
            },
            5000))
            << "a click on \"My Call Score\" shows its tree";
        ::Sleep(300);
        return hCallScores;
    }

    // The column of the call list that shows the form's scores; -1 when the
    // list has none.
    int ScoreColumn(CProgram& program) {
        const std::string title = std::string("Call Score <") + kFormTitle + ">";
        std::vector<std::string> titles;
        WaitFor(
            [&] {
                titles = ListColumnTitles(program.Process(), m_hList);
                return !titles.empty() && titles.back() == title;
            },
            5000);
        EXPECT_FALSE(titles.empty());
        return !titles.empty() && titles.back() == title ? static_cast<int>(titles.size()) - 1 : -1;
    }

    // The form of kQuestions as the forms manager saves it, in the profile.
    static void SaveForm() {
        std::vector<CQuestion> questions;
        for (int i = 0; i < kQuestionCount; ++i)
            questions.push_back(
                MakeQuestion(10000 + i, kQuestions[i].prompt,
                             kQuestions[i].scaled ? CQuestion::TYPE_SCALE : CQuestion::TYPE_YESNO,
                             kQuestions[i].bias));
        CScoreFormManager* pStore = CScoreFormManager::GetInstance();
        AddForm(*pStore, 0, kFormTitle, questions);
        ASSERT_TRUE(Tell(pStore->Save(AllUsersConfig("scoreforms.xml").c_str())).saved);
        ForgetForms();
    }

    // A modal dialog that a message has answered is in front again, with the
    // main window still disabled below it.
    void ExpectModalInFront(HWND hDialog) {
        EXPECT_TRUE(IsShown(hDialog));
        EXPECT_TRUE(WaitFor([&] { return ::GetForegroundWindow() == hDialog; }, 3000))
            << "the dialog is in front after the message";
        EXPECT_FALSE(::IsWindowEnabled(m_hMain)) << "the main window waits for the dialog";
    }

    // Selects the first call of the list, which loads it into the player,
    // opens its scoring (Ctrl+G) and answers the form of kQuestions (8, 10,
    // Yes, No); the scoring dialog, or null.
    HWND AnswerFirstCall(CProgram& program) {
        Foreground(m_hMain);
        Click(ListRowPoint(m_hList, 0));
        EXPECT_TRUE(WaitFor(
            [&] { return ::SendMessageA(m_hList, LVM_GETNEXTITEM, -1, LVNI_SELECTED) == 0; },
            5000));
        PressWith(VK_CONTROL, 'G');
        HWND hScore = program.WaitForWindow("Score Call - ", kDialogTimeoutMs);
        EXPECT_NE(nullptr, hScore) << "Ctrl+G opens the scoring dialog";
        if (hScore == nullptr)
            return nullptr;
        ::Sleep(500);
        const int markX[2] = {70, 80};
        for (int i = 0; i < 2; ++i)
            ClickAcross(::GetDlgItem(hScore, IDC_SCORE_MARK_FIRST + i), markX[i]);
        Click(Center(::GetDlgItem(hScore, IDC_SCORE_YES_FIRST + 2)));
        Click(Center(::GetDlgItem(hScore, IDC_SCORE_NO_FIRST + 3)));
        EXPECT_TRUE(WaitFor(
            [&] { return ItemText(hScore, IDC_SCORE_TOTAL) == "Total Score: 82.00"; }, 3000))
            << ItemText(hScore, IDC_SCORE_TOTAL);
        return hScore;
    }

    // Scores the first call of the list (AnswerFirstCall) and saves the
    // score; the call's path.
    std::string ScoreFirstCall(CProgram& program) {
        HWND hScore = AnswerFirstCall(program);
        if (hScore == nullptr)
            return std::string();
        const std::string path = ItemText(hScore, IDC_SCORE_PATH);
        Click(Center(::GetDlgItem(hScore, IDC_SCORE_SAVE)));
        EXPECT_TRUE(WaitFor([&] { return !::IsWindow(hScore); }, kDialogTimeoutMs))
            << "Save closes the scoring dialog";
        return path;
    }

    // The list's Play button on the call that ScoreFirstCall selected.
    void PlayScoredCall() {
        HWND hPause = ChildWithId(ChildWithId(m_hMain, IDC_PLAYER_PANEL), IDC_PAUSE);
        ASSERT_NE(nullptr, hPause);
        Foreground(m_hMain);
        Click(Center(::GetDlgItem(::GetParent(m_hList), IDC_PLAY)));
        EXPECT_TRUE(WaitFor([&] { return IsShown(hPause); }, 10000)) << "the call plays";
    }

    // Whether the file holds the text, waiting for the program to write it.
    static bool FileComesToHold(const std::string& path, const std::string& text) {
        return WaitFor([&] { return ReadWholeFile(path).find(text) != std::string::npos; },
                       kStoreWriteTimeoutMs);
    }

    void Exit(CProgram& program, const CPrivateConfiguration& configuration) {
        ExitProgram(program, m_hMain, configuration);
    }

    // The environment of the other reviewer's copy (ScoringEndToEndPeer) for
    // the call at path: the call and the score folder as its prefix reaches them.
    static std::string PeerScoring(const std::string& path) {
        const std::string marker = AllUsersConfig("x");
        return "ZM_PEER_CALL=" + HostTools::ShellQuote(PathBothReach(path)) + " ZM_PEER_SCORES=" +
               HostTools::ShellQuote(PathBothReach(marker.substr(0, marker.size() - 1)));
    }
    // The score file of the call at path, in the program's score folder.
    static std::string ScoreFileOf(const std::string& path) {
        const std::string name = path.substr(path.rfind('\\') + 1);
        return AllUsersConfig((name.substr(0, name.rfind('.')) + "_score.xml").c_str());
    }
    // The other reviewer's score and the user's (AnswerFirstCall) are both in
    // the score file.
    static void ExpectBothScores(const std::string& scores) {
        EXPECT_NE(std::string::npos, scores.find("<UserName>bkim</UserName>")) << scores;
        EXPECT_NE(std::string::npos, scores.find("<UserName>" + LogonName() + "</UserName>"))
            << scores;
        EXPECT_EQ((std::vector<std::string>{"100.00", "10", "82.00", "8", "10", "10", "0"}),
                  ValuesOf(scores))
            << scores;
    }

    CTempFolder m_temp;
    std::vector<std::string> m_calls;
    HWND m_hMain = nullptr;
    HWND m_hList = nullptr;
};

TEST_F(ScoringEndToEnd, BuildsAFormOfFourQuestionsInTheFormsManagerInputScreen) {
    CPrivateConfiguration configuration;
    CProgram program;
    StartWithCalls(program);
    if (HasFatalFailure())
        return;
    const HANDLE hProcess = program.Process();
    SaveWindowPng(m_hMain, "e2e_main_before.png");

    // The forms manager of a new profile has no forms.
    HWND hManager = OpenFormsManager(program);
    ASSERT_NE(nullptr, hManager);
    HWND hTree = ::GetDlgItem(hManager, IDC_FORMS_TREE);
    HWND hQuestions = ::GetDlgItem(hManager, IDC_FORM_QUESTIONS);
    ASSERT_NE(nullptr, hTree);
    ASSERT_NE(nullptr, hQuestions);
    EXPECT_EQ(0, ::SendMessageA(hTree, TVM_GETCOUNT, 0, 0));
    SaveWindowPng(hManager, "e2e_forms_manager_empty.png");

    // New Score Form: "New Form", selected and shown, its name open for typing.
    ClickToolbarCommand(program, hManager, ID_NEW_SCORE_FORM);
    ASSERT_TRUE(WaitFor([&] { return ::SendMessageA(hTree, TVM_GETCOUNT, 0, 0) == 1; }, 5000))
        << "a click on New Score Form adds a form";
    HTREEITEM hForm = FindTreeItem(hProcess, hTree, "New Form");
    ASSERT_NE(nullptr, hForm);
    EXPECT_EQ("New Form", ItemText(hManager, IDC_FORM_NAME));
    HWND hLabelEdit = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            hLabelEdit = reinterpret_cast<HWND>(::SendMessageA(hTree, TVM_GETEDITCONTROL, 0, 0));
            return hLabelEdit != nullptr;
        },
        5000))
        << "a new form's name is edited at once";
    PressWith(VK_CONTROL, VK_END);
    SendKey(VK_SHIFT, false);
    SendKeyTap(VK_HOME);
    SendKey(VK_SHIFT, true);
    TypeText(kFormTitle);
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hLabelEdit); }, 5000));
    EXPECT_EQ(kFormTitle, TreeItemText(hProcess, hTree, hForm));
    EXPECT_EQ(kFormTitle, ItemText(hManager, IDC_FORM_NAME));
    EXPECT_TRUE(IsShown(hManager)) << "Enter in the label edit ends the edit only";

    // Four questions; Save Changes shows only once the biases add up to 100.
    for (int i = 0; i < kQuestionCount; ++i) {
        const QuestionSpec& question = kQuestions[i];
        AddQuestion(program, hManager, question, i == 1);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(i + 1, ::SendMessageA(hQuestions, LVM_GETITEMCOUNT, 0, 0));
        EXPECT_EQ(std::to_string(i + 1), ListCellText(hProcess, hQuestions, i, 0));
        EXPECT_EQ(question.scaled ? "Scale" : "Yes/No", ListCellText(hProcess, hQuestions, i, 1));
        EXPECT_EQ(question.prompt, ListCellText(hProcess, hQuestions, i, 2));
        EXPECT_EQ(std::to_string(question.bias) + "%", ListCellText(hProcess, hQuestions, i, 3));
        const bool complete = i + 1 == kQuestionCount;
        EXPECT_EQ(complete, IsShown(::GetDlgItem(hManager, IDOK))) << "after question " << i + 1;
        EXPECT_EQ(!complete, IsShown(::GetDlgItem(hManager, IDC_FORM_BIAS_WARNING)))
            << "after question " << i + 1;
        if (i == 2) {
            EXPECT_EQ("Total Bias: 90%", ItemText(hManager, IDC_FORM_BIAS));
            EXPECT_TRUE(ShowsWholeText(hManager, IDC_FORM_BIAS));
            SaveWindowPng(hManager, "e2e_forms_manager_90.png");
            // Enter does not save a form whose biases miss 100.
            PressKey(VK_RETURN);
            ::Sleep(500);
            EXPECT_TRUE(IsShown(hManager)) << "Enter at 90%";
            EXPECT_FALSE(FileExists(AllUsersConfig("scoreforms.xml"))) << "Enter at 90%";
        }
    }
    EXPECT_EQ("Total Bias: 100%", ItemText(hManager, IDC_FORM_BIAS));
    EXPECT_TRUE(ShowsWholeText(hManager, IDC_FORM_BIAS));
    EXPECT_TRUE(ShowsWholeText(hManager, IDC_FORM_USER));
    ::Sleep(300);
    SaveWindowPng(hManager, "e2e_forms_manager_form.png");

    // Save Changes writes the forms and gives the open call list the form's
    // score column.
    Click(Center(::GetDlgItem(hManager, IDOK)));
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hManager); }, kDialogTimeoutMs))
        << "Save Changes closes the forms manager";
    const std::string formsFile = ReadWholeFile(AllUsersConfig("scoreforms.xml"));
    EXPECT_NE(std::string::npos, formsFile.find("Sales &amp; &lt;Support&gt; Review")) << formsFile;
    {
        CScoreFormManager* pForms = CScoreFormManager::GetInstance();
        ASSERT_TRUE((Tell(pForms->Load(AllUsersConfig("scoreforms.xml").c_str())).read ==
                     ESharedRead::Read));
        ASSERT_EQ(1, pForms->GetFormCount());
        CScoreFormEntry* pForm = pForms->GetFormAt(0);
        EXPECT_STREQ(kFormTitle, pForm->GetTitle());
        EXPECT_EQ(LogonName(), pForm->GetOwner());
        ASSERT_EQ(kQuestionCount, pForm->GetQuestionCount());
        for (int i = 0; i < kQuestionCount; ++i) {
            const CQuestion* pQuestion = pForm->GetQuestion(i);
            EXPECT_EQ(10000 + i, pQuestion->GetID());
            EXPECT_STREQ(kQuestions[i].prompt, pQuestion->GetPrompt());
            EXPECT_EQ(kQuestions[i].scaled ? CQuestion::TYPE_SCALE : CQuestion::TYPE_YESNO,
                      pQuestion->GetType());
            EXPECT_DOUBLE_EQ(kQuestions[i].bias, pQuestion->GetBias());
        }
    }
    const int scoreColumn = ScoreColumn(program);
    ASSERT_GE(scoreColumn, 0) << "Save Changes gives the list the form's score column";
    EXPECT_EQ("", ListCellText(hProcess, m_hList, 0, scoreColumn));
    Exit(program, configuration);
}

TEST_F(ScoringEndToEnd, ScoresACallAndShowsItEverywhereInputScreen) {
    CAudioCapture capture;
    CPrivateConfiguration configuration;
    SaveForm();
    CProgram program;
    StartWithCalls(program);
    if (HasFatalFailure())
        return;
    const HANDLE hProcess = program.Process();
    const int scoreColumn = ScoreColumn(program);
    ASSERT_GE(scoreColumn, 0) << "the list has the form's score column";

    // Score the first call: select it, Ctrl+G.
    Foreground(m_hMain);
    Click(ListRowPoint(m_hList, 0));
    ASSERT_TRUE(WaitFor(
        [&] { return ::SendMessageA(m_hList, LVM_GETNEXTITEM, -1, LVNI_SELECTED) == 0; }, 5000));
    PressWith(VK_CONTROL, 'G');
    HWND hScore = program.WaitForWindow("Score Call - ", kDialogTimeoutMs);
    ASSERT_NE(nullptr, hScore) << "Ctrl+G opens the scoring dialog";
    ::Sleep(500);
    const std::string scoredPath = ItemText(hScore, IDC_SCORE_PATH);
    const std::string scoredName = scoredPath.substr(scoredPath.rfind('\\') + 1);
    EXPECT_EQ("Score Call - " + scoredName, WindowText(hScore));
    EXPECT_EQ(0u, ItemText(hScore, IDC_SCORE_DATE_LENGTH).rfind("Date/Time: ", 0))
        << ItemText(hScore, IDC_SCORE_DATE_LENGTH);
    EXPECT_EQ(0u, ItemText(hScore, IDC_SCORE_USER).rfind("Scored by: " + LogonName() + " - ", 0))
        << ItemText(hScore, IDC_SCORE_USER);
    EXPECT_EQ("Total Score: Incomplete", ItemText(hScore, IDC_SCORE_TOTAL));
    EXPECT_TRUE(ShowsWholeText(hScore, IDC_SCORE_TOTAL));
    EXPECT_TRUE(ShowsWholeText(hScore, IDC_SCORE_USER));
    EXPECT_TRUE(ShowsWholeText(hScore, IDC_SCORE_DATE_LENGTH));
    HWND hTabs = ::GetDlgItem(hScore, IDC_SCORE_TABS);
    ASSERT_EQ(1, ::SendMessageA(hTabs, TCM_GETITEMCOUNT, 0, 0));
    // The tab control takes "&" for a mnemonic: the title reaches it doubled.
    EXPECT_EQ("Sales && <Support> Review", TabItemText(hProcess, hTabs, 0));
    EXPECT_GT(DarkPixels(TabItemRect(hProcess, hTabs, 0)), 30) << "the form's tab is drawn";
    EXPECT_FALSE(IsShown(::GetDlgItem(hScore, IDOK))) << "one form: no Next";
    for (int i = 0; i < kRows; ++i) {
        const bool used = i < kQuestionCount;
        EXPECT_EQ(used, IsShown(::GetDlgItem(hScore, IDC_SCORE_QUESTION_FIRST + i)))
            << "row " << i + 1;
        EXPECT_EQ(used, IsShown(::GetDlgItem(hScore, IDC_SCORE_NA_FIRST + i))) << "row " << i + 1;
        EXPECT_EQ(used && kQuestions[i].scaled,
                  IsShown(::GetDlgItem(hScore, IDC_SCORE_MARK_FIRST + i)))
            << "row " << i + 1;
        EXPECT_EQ(used && !kQuestions[i].scaled,
                  IsShown(::GetDlgItem(hScore, IDC_SCORE_YES_FIRST + i)))
            << "row " << i + 1;
        if (used) {
            EXPECT_EQ(" " + std::to_string(i + 1) + ". " + kQuestions[i].prompt,
                      ItemText(hScore, IDC_SCORE_QUESTION_FIRST + i));
        }
    }
    SaveWindowPng(hScore, "e2e_score_dialog_new.png");

    // The answers: 8 and 10 on the scales (the stars clicked 70 and 80 pixels
    // in), Yes, No: 8 x 40 + 10 x 30 + 10 x 20 + 0 x 10, over 10.
    const int markX[2] = {70, 80};
    for (int i = 0; i < 2; ++i) {
        ClickAcross(::GetDlgItem(hScore, IDC_SCORE_MARK_FIRST + i), markX[i]);
        EXPECT_TRUE(IsChecked(::GetDlgItem(hScore, IDC_SCORE_MARK_FIRST + i))) << "row " << i + 1;
    }
    EXPECT_EQ("Total Score: Incomplete", ItemText(hScore, IDC_SCORE_TOTAL));
    Click(Center(::GetDlgItem(hScore, IDC_SCORE_YES_FIRST + 2)));
    Click(Center(::GetDlgItem(hScore, IDC_SCORE_NO_FIRST + 3)));
    EXPECT_TRUE(IsChecked(::GetDlgItem(hScore, IDC_SCORE_YES_FIRST + 2)));
    EXPECT_TRUE(IsChecked(::GetDlgItem(hScore, IDC_SCORE_NO_FIRST + 3)));
    EXPECT_TRUE(
        WaitFor([&] { return ItemText(hScore, IDC_SCORE_TOTAL) == "Total Score: 82.00"; }, 3000))
        << ItemText(hScore, IDC_SCORE_TOTAL);
    EXPECT_TRUE(ShowsWholeText(hScore, IDC_SCORE_TOTAL));
    ::Sleep(300);
    SaveWindowPng(hScore, "e2e_score_dialog_answered.png");

    Click(Center(::GetDlgItem(hScore, IDC_SCORE_SAVE)));
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hScore); }, kDialogTimeoutMs))
        << "Save closes the scoring dialog";

    // The score file, in the all-users configuration folder.
    const std::string scoreFileName = scoredName.substr(0, scoredName.rfind('.')) + "_score.xml";
    const std::string scoreFile = ReadWholeFile(AllUsersConfig(scoreFileName.c_str()));
    ASSERT_FALSE(scoreFile.empty()) << "no score file for " << scoredName;
    EXPECT_NE(std::string::npos, scoreFile.find("<UserName>" + LogonName() + "</UserName>"))
        << scoreFile;
    EXPECT_EQ((std::vector<std::string>{"82.00", "8", "10", "10", "0"}), ValuesOf(scoreFile))
        << scoreFile;
    for (int i = 0; i < kQuestionCount; ++i)
        EXPECT_NE(std::string::npos, scoreFile.find("<ID>" + std::to_string(10000 + i) + "</ID>"))
            << scoreFile;

    // The list: the important mark, the score, the counters; the recording's
    // own header is marked important too.
    EXPECT_TRUE(
        WaitFor([&] { return ListCellText(hProcess, m_hList, 0, scoreColumn) == "82.00"; }, 5000))
        << ListCellText(hProcess, m_hList, 0, scoreColumn);
    EXPECT_EQ(kImportantImage, ListCellImage(hProcess, m_hList, 0, kImportantColumn));
    EXPECT_NE(kImportantImage, ListCellImage(hProcess, m_hList, 1, kImportantColumn));
    EXPECT_EQ("", ListCellText(hProcess, m_hList, 1, scoreColumn));
    HWND hView = ::GetParent(m_hList);
    EXPECT_EQ("Scored Calls: 1", ItemText(hView, IDC_COUNT_SCORED));
    EXPECT_EQ("Important: 1", ItemText(hView, IDC_COUNT_IMPORTANT));
    CKWFileListEntry header;
    header.SetPath(scoredPath.c_str());
    ASSERT_TRUE(header.LoadHeader(""));
    EXPECT_TRUE(header.IsImportant());

    // Scoring the call again shows what was saved; Cancel keeps the file.
    Foreground(m_hMain);
    Click(ListRowPoint(m_hList, 0));
    PressWith(VK_CONTROL, 'G');
    hScore = program.WaitForWindow("Score Call - ", kDialogTimeoutMs);
    ASSERT_NE(nullptr, hScore) << "Ctrl+G on the scored call";
    ::Sleep(300);
    EXPECT_EQ(scoredPath, ItemText(hScore, IDC_SCORE_PATH));
    EXPECT_TRUE(IsChecked(::GetDlgItem(hScore, IDC_SCORE_MARK_FIRST)));
    EXPECT_TRUE(IsChecked(::GetDlgItem(hScore, IDC_SCORE_MARK_FIRST + 1)));
    EXPECT_TRUE(IsChecked(::GetDlgItem(hScore, IDC_SCORE_YES_FIRST + 2)));
    EXPECT_TRUE(IsChecked(::GetDlgItem(hScore, IDC_SCORE_NO_FIRST + 3)));
    EXPECT_EQ("Total Score: 82.00", ItemText(hScore, IDC_SCORE_TOTAL));
    SaveWindowPng(hScore, "e2e_score_dialog_again.png");
    Click(Center(::GetDlgItem(hScore, IDCANCEL)));
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hScore); }, kDialogTimeoutMs))
        << "Cancel closes the scoring dialog";
    EXPECT_EQ(scoreFile, ReadWholeFile(AllUsersConfig(scoreFileName.c_str())));

    // The Access Panel's "My Call Score": the link sits below form and scorer.
    HWND hCallScores = ShowCallScoreGroup();
    ASSERT_NE(nullptr, hCallScores);
    const std::vector<std::string> expected = {
        "Links to Scored Recordings...", "  Sample Sales Calls", "  Sample Customer Service",
        std::string("  ") + kFormTitle,  "    " + LogonName(),   "      " + scoredName};
    EXPECT_EQ(expected, TreeOutline(hProcess, hCallScores));

    // The link plays its call: picked in the tree, then the tree's Play.
    HWND hPause = ChildWithId(ChildWithId(m_hMain, IDC_PLAYER_PANEL), IDC_PAUSE);
    ASSERT_NE(nullptr, hPause);
    EXPECT_FALSE(IsShown(hPause)) << "nothing plays yet";
    HTREEITEM hLink = FindTreeItem(hProcess, hCallScores, scoredName);
    ASSERT_NE(nullptr, hLink);
    Click(RectCenter(TreeItemRect(hProcess, hCallScores, hLink)));
    ClickToolbarCommand(program, ::GetParent(hCallScores), ID_CALLSCORE_PLAY);
    EXPECT_TRUE(WaitFor([&] { return IsShown(hPause); }, 10000)) << "Play from the link";
    ::Sleep(800);
    SaveWindowPng(m_hMain, "e2e_main_scored.png");

    // At exit the call-score store keeps the link; the next start shows it.
    Exit(program, configuration);
    const std::string links = ReadWholeFile(AllUsersConfig("CallScore.xml"));
    EXPECT_NE(std::string::npos, links.find("<Target>" + scoredPath + "</Target>")) << links;
    {
        CProgram again;
        StartWithCalls(again);
        if (HasFatalFailure())
            return;
        hCallScores = ShowCallScoreGroup();
        ASSERT_NE(nullptr, hCallScores);
        EXPECT_EQ(expected, TreeOutline(again.Process(), hCallScores));
        // The history lists the call played last first: the scored call's row
        // is the one marked important.
        const int column = ScoreColumn(again);
        int marked = 0;
        for (int row = 0; row < 2; ++row) {
            const bool important =
                ListCellImage(again.Process(), m_hList, row, kImportantColumn) == kImportantImage;
            marked += important ? 1 : 0;
            EXPECT_EQ(important ? "82.00" : "", ListCellText(again.Process(), m_hList, row, column))
                << "row " << row;
        }
        EXPECT_EQ(1, marked);
        SaveWindowPng(m_hMain, "e2e_main_restarted.png");
        Exit(again, configuration);
    }
    bool bPlayed = false;
    for (const auto& opening : capture.Openings())
        bPlayed = bPlayed || opening.size() > 8000;
    EXPECT_TRUE(bPlayed) << "the link's call reached the sound device";
}

// A power cut, a crash or a kill right after a call is scored and played
// keeps both: the call-score store and the play history are on disk once the
// user's action is handled, and the next start shows the link below form and
// scorer.
TEST_F(ScoringEndToEnd, AScoredAndPlayedCallOutlivesTheProgramKilledRightAfterInputScreen) {
    CAudioCapture capture;
    CPrivateConfiguration configuration;
    SaveForm();
    CProgram program;
    StartWithCalls(program);
    if (HasFatalFailure())
        return;
    const std::string scoredPath = ScoreFirstCall(program);
    ASSERT_FALSE(scoredPath.empty());
    const std::string link = "<Target>" + scoredPath + "</Target>";
    EXPECT_TRUE(FileComesToHold(AllUsersConfig("CallScore.xml"), link))
        << ReadWholeFile(AllUsersConfig("CallScore.xml"));
    // The two calls of the start, and the one played last.
    const std::string history = AllUsersConfig("history.reclist");
    PlayScoredCall();
    const std::string lastPlay = "   <rec>" + scoredPath + "</rec>\r\r\n</root>\r\r\n";
    std::string played;
    EXPECT_TRUE(WaitFor(
        [&] {
            played = ReadWholeFile(history);
            return CountOf(played, "<rec>") == 3 && played.size() > lastPlay.size() &&
                   played.compare(played.size() - lastPlay.size(), lastPlay.size(), lastPlay) == 0;
        },
        kStoreWriteTimeoutMs))
        << played;

    ASSERT_NE(nullptr, program.Process());
    ASSERT_TRUE(::TerminateProcess(program.Process(), 1));
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_NE(std::string::npos, ReadWholeFile(AllUsersConfig("CallScore.xml")).find(link));
    EXPECT_EQ(played, ReadWholeFile(history));

    CProgram again;
    StartWithCalls(again);
    if (HasFatalFailure())
        return;
    HWND hCallScores = ShowCallScoreGroup();
    ASSERT_NE(nullptr, hCallScores);
    const std::string scoredName = scoredPath.substr(scoredPath.rfind('\\') + 1);
    const std::vector<std::string> outline = TreeOutline(again.Process(), hCallScores);
    ASSERT_FALSE(outline.empty());
    EXPECT_EQ("      " + scoredName, outline.back());
    Exit(again, configuration);
}

// The other reviewer of the next tests: another copy of the program in
// another Wine prefix (another user's, or another PC's over a shared folder),
// run as a test case in the peer prefix. It scores the call ZM_PEER_CALL on a
// form of its own into the score folder ZM_PEER_SCORES and saves as the
// scoring dialog saves; or, with ZM_PEER_HOLD (a folder), it is in the middle
// of that save: it holds the score file's lock, has read the file, says
// "held" and writes the file with its score only when told "go".
TEST(ScoringEndToEndPeer, DISABLED_AnotherReviewerScoresTheCall) {
    const std::string folder = FromEnvironment("ZM_PEER_SCORES");
    const std::string hold = FromEnvironment("ZM_PEER_HOLD");
    CScoreFormManager* pStore = CScoreFormManager::GetInstance();
    AddForm(*pStore, 7, "Inbound Quality",
            {MakeQuestion(20000, "Greets the caller", CQuestion::TYPE_YESNO, 100)});
    pStore->FindForm(7)->SetQuestionValue(0, 10); // Yes
    CScoredFileListEntry other;
    other.SetPath(FromEnvironment("ZM_PEER_CALL").c_str());
    other.SetScore(7, "bkim", 100);
    if (hold.empty()) {
        pStore->SetFolder(folder.c_str());
        const SSharedOutcome saved = other.SaveScores();
        EXPECT_TRUE(saved.saved) << saved.problem.GetString();
    } else {
        // The save's own text, made in a folder of its own.
        CTempFolder scratch;
        pStore->SetFolder(scratch.Path().c_str());
        ASSERT_TRUE(other.SaveScores().saved);
        const std::string text = ReadWholeFile(std::string(other.GetScoreFilePath()));
        pStore->SetFolder(folder.c_str());
        const std::string scoreFile(other.GetScoreFilePath());
        CCrossProcessLock lock;
        ASSERT_TRUE(lock.AcquireBeside(scoreFile.c_str())) << lock.Why();
        ASSERT_EQ("", ReadWholeFile(scoreFile)) << "the file held no score when read";
        ASSERT_TRUE(WriteWholeFile(hold + "held", ""));
        ASSERT_TRUE(WaitForFile(hold + "go", kChildTimeoutMs));
        EXPECT_TRUE(ReplaceWholeFile(scoreFile.c_str(), text));
    }
    pStore->Clear();
    CScoreFormManager::DeleteInstance();
}

// Another reviewer, at another PC or in another user's copy, scores the same
// call on another form while this user's scoring dialog is open: the user's
// Save keeps the other's score beside its own, and both outlive the program
// killed right after, which lists the user's score again when it starts.
TEST_F(ScoringEndToEnd, AnotherReviewersScoreSavedMeanwhileStaysInputScreen) {
    CPrivateConfiguration configuration;
    SaveForm();
    CProgram program;
    StartWithCalls(program);
    if (HasFatalFailure())
        return;
    HWND hScore = AnswerFirstCall(program);
    ASSERT_NE(nullptr, hScore);
    const std::string path = ItemText(hScore, IDC_SCORE_PATH);
    CPeerRun other;
    ASSERT_TRUE(other.Start("ScoringEndToEndPeer.DISABLED_AnotherReviewerScoresTheCall",
                            PeerScoring(path)));
    ASSERT_TRUE(other.Wait(kChildTimeoutMs));
    Click(Center(::GetDlgItem(hScore, IDC_SCORE_SAVE)));
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hScore); }, kDialogTimeoutMs))
        << "Save closes the scoring dialog";

    const std::string scores = ReadWholeFile(ScoreFileOf(path));
    ExpectBothScores(scores);

    ASSERT_TRUE(::TerminateProcess(program.Process(), 1));
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ(scores, ReadWholeFile(ScoreFileOf(path)));
    CProgram again;
    StartWithCalls(again);
    if (HasFatalFailure())
        return;
    const int scoreColumn = ScoreColumn(again);
    ASSERT_GE(scoreColumn, 0);
    EXPECT_TRUE(WaitFor(
        [&] { return ListCellText(again.Process(), m_hList, 0, scoreColumn) == "82.00"; }, 5000))
        << ListCellText(again.Process(), m_hList, 0, scoreColumn);
    Exit(again, configuration);
}

// The other reviewer saves at the very moment the user presses Save: its
// copy, in another Wine prefix, has read the score file under its lock and
// not yet written it. The program's lock was a share-mode open alone, which
// Wine keeps for each prefix's server: the program saved at once, and the
// other's write then dropped the user's score. The program now waits for the
// other's save and puts the user's score on top of it. (The other is told to
// write once the program's dialog has closed, as it did at once before, or
// after 2 s of a program that waits.)
TEST_F(ScoringEndToEnd, AnotherReviewerSavingAtTheSameMomentIsWaitedForInputScreen) {
    CPrivateConfiguration configuration;
    SaveForm();
    CProgram program;
    StartWithCalls(program);
    if (HasFatalFailure())
        return;
    HWND hScore = AnswerFirstCall(program);
    ASSERT_NE(nullptr, hScore);
    const std::string path = ItemText(hScore, IDC_SCORE_PATH);
    CTempFolder signals;
    const std::string hold = PathBothReach(signals.Path());
    CPeerRun other;
    ASSERT_TRUE(other.Start("ScoringEndToEndPeer.DISABLED_AnotherReviewerScoresTheCall",
                            PeerScoring(path) + " ZM_PEER_HOLD=" + HostTools::ShellQuote(hold)));
    ASSERT_TRUE(WaitForFile(hold + "held", kChildTimeoutMs)) << other.Wait(0);
    Click(Center(::GetDlgItem(hScore, IDC_SCORE_SAVE)));
    WaitFor([&] { return !::IsWindow(hScore); }, 2000);
    ASSERT_TRUE(WriteWholeFile(hold + "go", ""));
    EXPECT_TRUE(other.Wait(kChildTimeoutMs));
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hScore); }, kDialogTimeoutMs))
        << "Save closes the scoring dialog";
    ExpectBothScores(ReadWholeFile(ScoreFileOf(path)));
    Exit(program, configuration);
}

// A score file that cannot be written (here read-only): Save says so and that
// the scores wait in the dialog; Cancel then asks before it drops them, and
// No keeps the dialog with its answers, whose next Save, once the file can be
// written, writes them. Screenshots of both messages are kept.
TEST_F(ScoringEndToEnd, AFailedSaveKeepsTheScoresInTheDialogUntilTheUserDropsThemInputScreen) {
    CPrivateConfiguration configuration;
    SaveForm();
    CProgram program;
    StartWithCalls(program);
    if (HasFatalFailure())
        return;
    HWND hScore = AnswerFirstCall(program);
    ASSERT_NE(nullptr, hScore);
    const std::string scoreFile = ScoreFileOf(ItemText(hScore, IDC_SCORE_PATH));
    ASSERT_TRUE(WriteWholeFile(scoreFile, ""));
    ASSERT_TRUE(::SetFileAttributesA(scoreFile.c_str(), FILE_ATTRIBUTE_READONLY));

    Click(Center(::GetDlgItem(hScore, IDC_SCORE_SAVE)));
    const std::string told = Acknowledge(program, m_hMain, "e2e_score_not_saved.png");
    EXPECT_NE(std::string::npos,
              told.find(scoreFile + "\n\nThe file is read-only.\n\nThe scores "
                                    "are still in the scoring dialog: press "
                                    "Save to try again, or Cancel to drop them."))
        << told;
    ASSERT_TRUE(IsShown(hScore)) << "the dialog stays with the scores";

    Click(Center(::GetDlgItem(hScore, IDCANCEL)));
    std::string asked;
    HWND hAsk = WaitForMessageBox(program, m_hMain, asked);
    ASSERT_NE(nullptr, hAsk) << "Cancel asks";
    EXPECT_EQ("The scores of this call have not been saved.\n\nClose the scoring dialog and drop "
              "them?",
              asked);
    ::Sleep(300);
    SaveWindowPng(hAsk, "e2e_score_cancel_asks.png");
    Click(Center(::GetDlgItem(hAsk, IDNO)));
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hAsk); }, kDialogTimeoutMs));
    EXPECT_TRUE(IsShown(hScore)) << "No keeps the dialog";
    EXPECT_EQ("Total Score: 82.00", ItemText(hScore, IDC_SCORE_TOTAL));

    ASSERT_TRUE(::SetFileAttributesA(scoreFile.c_str(), FILE_ATTRIBUTE_NORMAL));
    Click(Center(::GetDlgItem(hScore, IDC_SCORE_SAVE)));
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hScore); }, kDialogTimeoutMs))
        << "Save closes the scoring dialog";
    EXPECT_EQ((std::vector<std::string>{"82.00", "8", "10", "10", "0"}),
              ValuesOf(ReadWholeFile(scoreFile)));
    Exit(program, configuration);
}

// A call deleted outside the program after the list loaded it into the
// player (another user's archive run that deletes its originals): its score
// and its mark from the list's buttons each tell the user that it is
// missing, and neither makes a file of its name again, nor does the exit.
TEST_F(ScoringEndToEnd, ACallDeletedAfterItLoadedIsNotMadeAgainByAScoreOrAMarkInputScreen) {
    CPrivateConfiguration configuration;
    SaveForm();
    CProgram program;
    StartWithCalls(program);
    if (HasFatalFailure())
        return;
    HWND hScore = AnswerFirstCall(program);
    ASSERT_NE(nullptr, hScore);
    const std::string path = ItemText(hScore, IDC_SCORE_PATH);
    ASSERT_TRUE(::DeleteFileA(path.c_str()));
    const std::string missing =
        "Failed to write the call's details into " + path + "!\rThe recording is missing.";

    Click(Center(::GetDlgItem(hScore, IDC_SCORE_SAVE)));
    EXPECT_EQ(missing, Acknowledge(program, m_hMain, "e2e_score_gone.png"));
    EXPECT_TRUE(WaitFor([&] { return !::IsWindow(hScore); }, kDialogTimeoutMs))
        << "the scoring dialog closes once told";
    EXPECT_FALSE(FileExists(path)) << "the score made a file of its name";

    Foreground(m_hMain);
    Click(Center(::GetDlgItem(::GetParent(m_hList), IDC_MARK_IMPORTANT)));
    EXPECT_EQ(missing, Acknowledge(program, m_hMain, "e2e_mark_gone.png"));
    EXPECT_FALSE(FileExists(path)) << "the mark made a file of its name";

    Exit(program, configuration);
    EXPECT_FALSE(FileExists(path)) << "the exit made a file of its name";
}

// Log-off and shutdown end the process without the program's exit: every
// store the user changed is on disk once the main window has heard that the
// session ends, the settings of the closed list's columns too. The system's
// messages are sent as Windows sends them, and the process is then ended.
TEST_F(ScoringEndToEnd, TheEndOfTheSessionLeavesEveryStoreOnDiskInputScreen) {
    CAudioCapture capture;
    CPrivateConfiguration configuration;
    SaveForm();
    CProgram program;
    StartWithCalls(program);
    if (HasFatalFailure())
        return;
    const HANDLE hProcess = program.Process();

    // A score, and the scored call played.
    const std::string scoredPath = ScoreFirstCall(program);
    ASSERT_FALSE(scoredPath.empty());
    PlayScoredCall();
    HWND hPlayerPanel = ChildWithId(m_hMain, IDC_PLAYER_PANEL);
    ASSERT_NE(nullptr, hPlayerPanel);

    // The playing call put on the hot lists' top list: Calls for Review, OK.
    Click(Center(ChildWithId(hPlayerPanel, IDC_CALLS_FOR_REVIEW)));
    HWND hHotLists = program.WaitForWindow("Calls for Review", kDialogTimeoutMs);
    ASSERT_NE(nullptr, hHotLists) << "the player's Calls for Review";
    ::Sleep(300);
    Click(Center(::GetDlgItem(hHotLists, IDOK)));
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hHotLists); }, kDialogTimeoutMs));

    // The shortcuts' top group renamed in the Access Panel: F2, a name, Enter.
    HWND hShortcuts = ChildWithId(m_hMain, COutlookBar::IDC_SHORTCUTS);
    ASSERT_NE(nullptr, hShortcuts);
    HTREEITEM hGroup = FindTreeItem(hProcess, hShortcuts, "Shortcuts to Sources..");
    ASSERT_NE(nullptr, hGroup);
    Click(RectCenter(TreeItemRect(hProcess, hShortcuts, hGroup)));
    PressKey(VK_F2);
    HWND hLabelEdit = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            hLabelEdit =
                reinterpret_cast<HWND>(::SendMessageA(hShortcuts, TVM_GETEDITCONTROL, 0, 0));
            return hLabelEdit != nullptr;
        },
        5000))
        << "F2 edits the group's name";
    PressWith(VK_CONTROL, VK_END);
    SendKey(VK_SHIFT, false);
    SendKeyTap(VK_HOME);
    SendKey(VK_SHIFT, true);
    TypeText("Calls of the week");
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hLabelEdit); }, 5000));

    // The settings: the list's comment column widened, as a drag of its
    // header's divider does; the list keeps its widths until it closes.
    const int kCommentColumn = 8;
    ASSERT_TRUE(::SendMessageA(m_hList, LVM_SETCOLUMNWIDTH, kCommentColumn, 333));

    DWORD_PTR answer = 0;
    ASSERT_NE(0, ::SendMessageTimeoutA(m_hMain, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                       SMTO_NORMAL, 30000, &answer))
        << "the main window answers at once: no list of this run needs a question";
    EXPECT_EQ(TRUE, static_cast<BOOL>(answer)) << "the session may end";
    ASSERT_NE(0, ::SendMessageTimeoutA(m_hMain, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL,
                                       30000, &answer));
    ASSERT_TRUE(::TerminateProcess(hProcess, 0));
    ASSERT_TRUE(program.WaitForExit());

    const std::string links = ReadWholeFile(AllUsersConfig("CallScore.xml"));
    EXPECT_NE(std::string::npos, links.find("<Target>" + scoredPath + "</Target>")) << links;
    const std::string hotLists = ReadWholeFile(AllUsersConfig("hotlist.xml"));
    EXPECT_NE(std::string::npos, hotLists.find("<Target>" + scoredPath + "</Target>")) << hotLists;
    const std::string shortcuts = ReadWholeFile(AllUsersConfig("shortcut.xml"));
    EXPECT_NE(std::string::npos, shortcuts.find("<Name>Calls of the week</Name>")) << shortcuts;
    // The two calls of the start, and the one played.
    const std::string history = ReadWholeFile(AllUsersConfig("history.reclist"));
    EXPECT_EQ(3u, CountOf(history, "<rec>")) << history;
    EXPECT_NE(std::string::npos, history.find("<rec>" + scoredPath + "</rec>")) << history;
    const std::string settings = ReadWholeFile(PerUserConfig("config.xml"));
    EXPECT_NE(std::string::npos, settings.find("<Col8>333</Col8>")) << settings;
}

TEST_F(ScoringEndToEnd, ExportedFormsComeBackIntoACleanProfileInputScreen) {
    const std::string exported = m_temp.File("exported-forms.xml");
    std::vector<std::string> made;
    {
        CPrivateConfiguration configuration;
        CScoreFormManager* pStore = CScoreFormManager::GetInstance();
        AddForm(
            *pStore, 0, kFormTitle,
            {MakeQuestion(10000, "Greets the caller \xe0 la \"maison\"", CQuestion::TYPE_SCALE, 60),
             MakeQuestion(10001, "Line one\r\nline two & <three>", CQuestion::TYPE_YESNO, 40)});
        AddForm(*pStore, 1, "Inbound Quality",
                {MakeQuestion(7, "> Quotes the ticket number", CQuestion::TYPE_YESNO, 100)});
        made = Outline(*pStore);
        ASSERT_TRUE(Tell(pStore->Save(AllUsersConfig("scoreforms.xml").c_str())).saved);
        ForgetForms();

        CProgram program;
        Start(program);
        if (HasFatalFailure())
            return;
        HWND hManager = OpenFormsManager(program);
        ASSERT_NE(nullptr, hManager);
        HWND hTree = ::GetDlgItem(hManager, IDC_FORMS_TREE);
        EXPECT_EQ((std::vector<std::string>{kFormTitle, "Inbound Quality"}),
                  TreeOutline(program.Process(), hTree));
        EXPECT_EQ(kFormTitle, ItemText(hManager, IDC_FORM_NAME)) << "the first form is shown";

        ClickToolbarCommand(program, hManager, ID_EXPORT_FORMS);
        ChooseFile(program, exported, "e2e_export_dialog.png");
        if (HasFatalFailure())
            return;
        EXPECT_EQ("Call Score Forms exports successfully into the file: " + exported,
                  Acknowledge(program, m_hMain, "e2e_export_done.png"));
        ExpectModalInFront(hManager);
        Click(Center(::GetDlgItem(hManager, IDCANCEL)));
        ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hManager); }, kDialogTimeoutMs));
        Exit(program, configuration);
    }
    {
        CScoreFormManager* pStore = CScoreFormManager::GetInstance();
        ASSERT_TRUE((Tell(pStore->Load(exported.c_str())).read == ESharedRead::Read))
            << ReadWholeFile(exported);
        EXPECT_EQ(made, Outline(*pStore));
        ForgetForms();
    }

    // A clean profile: no forms until the import; Save Changes keeps them. The
    // play history gives it a call list with rows, whose buttons work.
    CPrivateConfiguration configuration;
    ASSERT_FALSE(FileExists(AllUsersConfig("scoreforms.xml")));
    CProgram program;
    StartWithCalls(program);
    if (HasFatalFailure())
        return;
    HWND hManager = OpenFormsManager(program);
    ASSERT_NE(nullptr, hManager);
    HWND hTree = ::GetDlgItem(hManager, IDC_FORMS_TREE);
    HWND hQuestions = ::GetDlgItem(hManager, IDC_FORM_QUESTIONS);
    EXPECT_EQ(0, ::SendMessageA(hTree, TVM_GETCOUNT, 0, 0));

    ClickToolbarCommand(program, hManager, ID_IMPORT_FORMS);
    ChooseFile(program, exported, "e2e_import_dialog.png");
    if (HasFatalFailure())
        return;
    EXPECT_EQ("Call Score Forms imports successfully from the file: " + exported,
              Acknowledge(program, m_hMain, "e2e_import_done.png"));
    ExpectModalInFront(hManager);
    EXPECT_EQ((std::vector<std::string>{kFormTitle, "Inbound Quality"}),
              TreeOutline(program.Process(), hTree));
    // The second form, picked in the tree, shows its question.
    HTREEITEM hSecond = FindTreeItem(program.Process(), hTree, "Inbound Quality");
    ASSERT_NE(nullptr, hSecond);
    Click(RectCenter(TreeItemRect(program.Process(), hTree, hSecond)));
    EXPECT_TRUE(
        WaitFor([&] { return ItemText(hManager, IDC_FORM_NAME) == "Inbound Quality"; }, 5000))
        << ItemText(hManager, IDC_FORM_NAME);
    ASSERT_EQ(1, ::SendMessageA(hQuestions, LVM_GETITEMCOUNT, 0, 0));
    EXPECT_EQ("> Quotes the ticket number", ListCellText(program.Process(), hQuestions, 0, 2));
    EXPECT_EQ("Total Bias: 100%", ItemText(hManager, IDC_FORM_BIAS));
    EXPECT_TRUE(ShowsWholeText(hManager, IDC_FORM_BIAS));
    EXPECT_EQ(0u, ItemText(hManager, IDC_FORM_USER).rfind("User: Mira Okafor - ", 0))
        << ItemText(hManager, IDC_FORM_USER);
    ::Sleep(300);
    SaveWindowPng(hManager, "e2e_forms_manager_imported.png");
    EXPECT_FALSE(FileExists(AllUsersConfig("scoreforms.xml"))) << "an import alone writes nothing";

    Click(Center(::GetDlgItem(hManager, IDOK)));
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hManager); }, kDialogTimeoutMs))
        << "Save Changes closes the forms manager";
    {
        CScoreFormManager* pStore = CScoreFormManager::GetInstance();
        ASSERT_TRUE((Tell(pStore->Load(AllUsersConfig("scoreforms.xml").c_str())).read ==
                     ESharedRead::Read));
        EXPECT_EQ(made, Outline(*pStore));
        ForgetForms();
    }

    // The call list's own button opens the forms manager too while nothing
    // plays; the saved forms are there.
    HWND hListButton = nullptr;
    for (HWND hButton : ChildrenWithId(m_hMain, IDC_SCORE_FORMS)) {
        if (IsShown(hButton))
            hListButton = hButton;
    }
    ASSERT_NE(nullptr, hListButton) << "the call list's score-forms button";
    EXPECT_TRUE(::IsWindowEnabled(hListButton));
    Foreground(m_hMain);
    Click(Center(hListButton));
    hManager = program.WaitForWindow("Manage Call Score Forms", kDialogTimeoutMs);
    ASSERT_NE(nullptr, hManager) << "the list's score-forms button";
    EXPECT_EQ((std::vector<std::string>{kFormTitle, "Inbound Quality"}),
              TreeOutline(program.Process(), ::GetDlgItem(hManager, IDC_FORMS_TREE)));
    Click(Center(::GetDlgItem(hManager, IDCANCEL)));
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hManager); }, kDialogTimeoutMs));
    Exit(program, configuration);
}

} // namespace
