// Tests of "Edit question": the dialog shows the question's type, its bias cut
// to a whole percent and its prompt; OK writes all three back into the same
// object, Cancel nothing; a bias that is not a whole number from 0 to 100
// keeps the dialog open with the framework's message; the spin arrows step
// the bias by one and stop at 0 and 100. Each test runs the dialog modally,
// driven by a script from a timer. Screenshot: question-edit.png.
#include "native/gtest.h"

#include "QuestionEditDlg.h"
#include "QuestionsRes.h"
#include "Question.h"

#include "tests/app/QuestionsTreeFixture.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/Canvas.h"
#include "tests/support/UiScript.h"

#include <commctrl.h>

#include <string>

namespace {

// Records the text of each message box in m_prompts and answers it from m_answers. The fixture
// clears both before each test, so the empty check after the OK cases sees only the boxes of that
// test.
CAnsweringApp theApp;

// The buffer starts empty, so a control that isn't there reads as an empty string, and text past
// 1023 characters is cut off.
std::string Text(HWND hDlg, int nID) {
    char szText[1024] = "";
    ::GetDlgItemTextA(hDlg, nID, szText, sizeof szText);
    return szText;
}

bool Checked(HWND hDlg, int nID) {
    return ::SendDlgItemMessageA(hDlg, nID, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// BM_CLICK acts like a user's click: the radio button takes its check and the dialog gets the
// notification, which the OK cases need for a type to change.
void Click(HWND hDlg, int nID) {
    ::SendDlgItemMessageA(hDlg, nID, BM_CLICK, 0, 0);
}

// Sends the button's command straight to the dialog, so its OK or Cancel handling runs inside this
// call, before the next line of the callback.
void Press(HWND hDlg, int nID) {
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), (LPARAM)::GetDlgItem(hDlg, nID));
}

// One spin arrow, as the spin control reports it to the dialog.
void SpinArrow(HWND hDlg, int nDelta) {
    // Zeroed, so iPos and every field not set below stay 0. The spin cases set the field's text
    // before each arrow and expect the step to start from that text.
    NMUPDOWN nm = {};
    nm.hdr.hwndFrom = ::GetDlgItem(hDlg, IDC_QUESTION_BIAS_SPIN);
    nm.hdr.idFrom = IDC_QUESTION_BIAS_SPIN;
    // The header names the spin control by window, ID and code, as the notification of a real
    // arrow does.
    nm.hdr.code = UDN_DELTAPOS;
    nm.iDelta = nDelta;
    ::SendMessageA(hDlg, WM_NOTIFY, IDC_QUESTION_BIAS_SPIN, (LPARAM)&nm);
}

// Every question here has ID 7, which OK must leave as it is: the OK cases check the ID after the
// dialog has written into the object.
CQuestion MakeQuestion(LONG nType, double dBias, const char* pszPrompt) {
    CQuestion question(7);
    question.SetType(nType);
    question.SetBias(dBias);
    question.SetPrompt(pszPrompt);
    return question;
}

class QuestionEditDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_host.Make(CRect(60, 60, 460, 400)));
        theApp.m_prompts.clear();
        theApp.m_answers.clear();
    }
    void TearDown() override { m_host.Unmake(); }

    // Runs the editor on the question; atOpen sees it shown and ends it.
    INT_PTR Run(CQuestion* pQuestion, const std::function<void(HWND)>& atOpen) {
        // A new dialog for each run. With a null question SetQuestion is skipped, which is how the
        // no-question case is opened.
        CQuestionEditDlg dlg(&m_host);
        if (pQuestion != nullptr)
            dlg.SetQuestion(pQuestion);
        // Starts at -2, which is neither IDOK, IDCANCEL nor the -1 of a failed DoModal, so a
        // result that was never written shows up in the expectation.
        INT_PTR nResult = -2;
        WithDialog(IDC_QUESTION_BIAS, atOpen, [&] { nResult = dlg.DoModal(); });
        return nResult;
    }

    CQuestionsHostWnd m_host;
};

TEST_F(QuestionEditDlgTest, ShowsTypeWholeBiasAndPromptScreen) {
    // The bias is cut, not rounded: 33.7 shows as "33" where rounding would give "34", and 0.99
    // shows as "0".
    const struct {
        LONG nType;
        double dBias;
        const char* pszPrompt;
        bool bYesNo, bScale;
        const char* pszBias;
    } cases[] = {
        {CQuestion::TYPE_SCALE, 33.7, "Rate the agent's offer", false, true, "33"},
        {CQuestion::TYPE_YESNO, 100.0, "Did the agent greet?", true, false, "100"},
        // A type read from a file without one sets neither button.
        {CQuestion::TYPE_NONE, 0.99, "Old question", false, false, "0"},
    };
    for (const auto& c : cases) {
        CQuestion question = MakeQuestion(c.nType, c.dBias, c.pszPrompt);
        // Each flag starts as the opposite of what is expected, so a callback that never ran fails
        // both checks instead of passing on default values.
        bool bYesNo = !c.bYesNo, bScale = !c.bScale;
        std::string bias, prompt, caption;
        EXPECT_EQ(IDCANCEL, Run(&question, [&](HWND hDlg) {
                      bYesNo = Checked(hDlg, IDC_QUESTION_TYPE_YESNO);
                      bScale = Checked(hDlg, IDC_QUESTION_TYPE_SCALE);
                      bias = Text(hDlg, IDC_QUESTION_BIAS);
                      prompt = Text(hDlg, IDC_QUESTION_PROMPT);
                      char szCaption[64] = "";
                      ::GetWindowTextA(hDlg, szCaption, sizeof szCaption);
                      caption = szCaption;
                      if (c.nType == CQuestion::TYPE_SCALE) {
                          RECT rect;
                          ::GetWindowRect(hDlg, &rect);
                          EXPECT_TRUE(SaveScreenPng(rect, "question-edit.png"));
                      }
                      Press(hDlg, IDCANCEL);
                  }));
        EXPECT_EQ(c.bYesNo, bYesNo) << c.pszPrompt;
        EXPECT_EQ(c.bScale, bScale) << c.pszPrompt;
        EXPECT_EQ(c.pszBias, bias) << c.pszPrompt;
        EXPECT_EQ(c.pszPrompt, prompt);
        EXPECT_EQ("Edit question", caption);
    }
}

TEST_F(QuestionEditDlgTest, OkWritesTypeBiasAndPromptIntoTheSameQuestion) {
    // The prompts carry ampersands, quotes, angle brackets and a CR LF line break, which must all
    // come back unchanged. The biases cover both ends of the range, 0 and 100.
    const struct {
        LONG nTypeBefore;
        int nButton; // 0: none clicked
        const char* pszBias;
        const char* pszPrompt;
        LONG nType;
        double dBias;
    } cases[] = {
        {CQuestion::TYPE_SCALE, IDC_QUESTION_TYPE_YESNO, "25", "Polite & \"friendly\" <always>?",
         CQuestion::TYPE_YESNO, 25.0},
        {CQuestion::TYPE_YESNO, IDC_QUESTION_TYPE_SCALE, "0", ">Caf\xe9 line one\r\nline two",
         CQuestion::TYPE_SCALE, 0.0},
        {CQuestion::TYPE_SCALE, 0, "100", "Unchanged type", CQuestion::TYPE_SCALE, 100.0},
        // No type chosen: the question keeps the type it had.
        {CQuestion::TYPE_NONE, 0, "5", "Still typeless", CQuestion::TYPE_NONE, 5.0},
    };
    for (const auto& c : cases) {
        // The starting bias 12.5 and prompt "before" differ from every case's values, so a field
        // that OK failed to write shows as a mismatch.
        CQuestion question = MakeQuestion(c.nTypeBefore, 12.5, "before");
        EXPECT_EQ(IDOK, Run(&question, [&](HWND hDlg) {
                      // A zero button clicks nothing, which leaves the type radio buttons as the
                      // dialog set them from the question.
                      if (c.nButton != 0)
                          Click(hDlg, c.nButton);
                      ::SetDlgItemTextA(hDlg, IDC_QUESTION_BIAS, c.pszBias);
                      ::SetDlgItemTextA(hDlg, IDC_QUESTION_PROMPT, c.pszPrompt);
                      Press(hDlg, IDOK);
                  }));
        EXPECT_EQ(c.nType, question.GetType()) << c.pszPrompt;
        EXPECT_EQ(c.dBias, question.GetBias()) << c.pszPrompt;
        EXPECT_STREQ(c.pszPrompt, question.GetPrompt());
        // The ID stays 7: OK writes into the object it was given and leaves its identity alone.
        EXPECT_EQ(7, question.GetID());
    }
    EXPECT_TRUE(theApp.m_prompts.empty());
}

// A stalled script closes the message box it waited for and the dialog.
void CloseBoxAndCancel(HWND hDlg) {
    // Both closes are posted, not sent, so the stalled script returns at once instead of waiting
    // inside a modal loop. The box goes first and the dialog after it.
    if (HWND hBox = FindThreadDialog(hDlg, true))
        ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
    if (hDlg != nullptr)
        ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
}

// The framework's range message is a real message box: the script reads it
// and closes it, then puts a valid bias and presses OK.
std::string RefusedBias(CWnd* pHost, CQuestion& question, const char* pszBias, bool bKillFocus,
                        bool& bStillOpen) {
    // Built here rather than through Run, because three ordered steps follow the dialog through
    // the refusal, the box and the retry.
    CQuestionEditDlg dlg(pHost);
    dlg.SetQuestion(&question);
    std::string message;
    HWND hDlg = nullptr;
    // Each step returns false to be tried again later and true to pass on to the next one. The
    // first argument handles a stalled script.
    CUiScript script([&] { CloseBoxAndCancel(hDlg); },
                     {[&] {
                          hDlg = FindDialogWith(IDC_QUESTION_BIAS);
                          if (hDlg == nullptr)
                              return false;
                          ::SetDlgItemTextA(hDlg, IDC_QUESTION_PROMPT, "changed");
                          // With bKillFocus the field is given the focus and then left through
                          // WM_NEXTDLGCTL. Its TRUE lParam marks wParam as the control to move to,
                          // so the check runs because the field loses the focus. Otherwise the
                          // check runs from OK.
                          if (bKillFocus) {
                              ::SetFocus(::GetDlgItem(hDlg, IDC_QUESTION_BIAS));
                              ::SetDlgItemTextA(hDlg, IDC_QUESTION_BIAS, pszBias);
                              ::PostMessageA(hDlg, WM_NEXTDLGCTL,
                                             (WPARAM)::GetDlgItem(hDlg, IDC_QUESTION_PROMPT), TRUE);
                          } else {
                              ::SetDlgItemTextA(hDlg, IDC_QUESTION_BIAS, pszBias);
                              ::PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
                          }
                          return true;
                      },
                      [&] {
                          HWND hBox = FindThreadDialog(hDlg, true);
                          if (hBox == nullptr)
                              return false;
                          // The static text of the box is read into 256 characters, enough for the
                          // range messages that the callers compare.
                          char szText[256] = "";
                          ::GetDlgItemTextA(hBox, 0xFFFF, szText, sizeof szText);
                          message = szText;
                          ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
                          return true;
                      },
                      [&] {
                          // Waits until the box is gone, so the visibility check sees the dialog
                          // and not a closing box over it.
                          if (FindThreadDialog(hDlg, true) != nullptr)
                              return false;
                          bStillOpen = ::IsWindowVisible(hDlg) != FALSE;
                          // Nothing was written while the bias was refused.
                          EXPECT_STREQ("kept", question.GetPrompt()) << pszBias;
                          ::SetDlgItemTextA(hDlg, IDC_QUESTION_BIAS, "60");
                          ::PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
                          return true;
                      }});
    // The third step's valid 60 and OK end the run with IDOK. This is why every caller expects a
    // bias of 60 and the prompt "changed" afterwards.
    EXPECT_EQ(IDOK, dlg.DoModal()) << pszBias;
    EXPECT_TRUE(script.Finished()) << pszBias;
    return message;
}

TEST_F(QuestionEditDlgTest, ABiasThatIsNotAWholePercentKeepsTheDialogOpen) {
    // 4294967296 is 2 to the 32nd, one past the largest unsigned 32-bit value. Like -1 and the
    // empty field, it gets the positive-integer message, while 101 gets the range message.
    const struct {
        const char* pszBias;
        const char* pszMessage;
    } cases[] = {
        {"101", "Please enter an integer between 0 and 100."},
        {"4294967296", "Please enter a positive integer."},
        {"-1", "Please enter a positive integer."},
        {"", "Please enter a positive integer."},
    };
    for (const auto& c : cases) {
        CQuestion question = MakeQuestion(CQuestion::TYPE_SCALE, 40.0, "kept");
        bool bStillOpen = false;
        EXPECT_EQ(c.pszMessage, RefusedBias(&m_host, question, c.pszBias, false, bStillOpen));
        EXPECT_TRUE(bStillOpen) << c.pszBias;
        // 60 is the value the script puts in after the refusal, not the 40 the question started
        // with.
        EXPECT_EQ(60.0, question.GetBias());
        EXPECT_STREQ("changed", question.GetPrompt());
    }
}

TEST_F(QuestionEditDlgTest, TheBiasFieldLosingTheFocusChecksTheRangeFocus) {
    CQuestion question = MakeQuestion(CQuestion::TYPE_SCALE, 40.0, "kept");
    bool bStillOpen = false;
    // 250 is typed with the field focused and then left, so the range message comes from the loss
    // of focus alone, with no OK pressed.
    EXPECT_EQ("Please enter an integer between 0 and 100.",
              RefusedBias(&m_host, question, "250", true, bStillOpen));
    EXPECT_TRUE(bStillOpen);
    EXPECT_EQ(60.0, question.GetBias());
}

// OK pressed while the refused value still has the focus: the check's message
// box takes the focus from the field, which must not check it a second time
// and open a second box over the first.
TEST_F(QuestionEditDlgTest, OkFromARefusedBiasFieldShowsOneMessageFocus) {
    CQuestion question = MakeQuestion(CQuestion::TYPE_SCALE, 40.0, "kept");
    CQuestionEditDlg dlg(&m_host);
    dlg.SetQuestion(&question);
    HWND hDlg = nullptr;
    int nBoxes = 0;
    int nQuietTicks = 0;
    CUiScript script([&] { CloseBoxAndCancel(hDlg); },
                     {[&] {
                          hDlg = FindDialogWith(IDC_QUESTION_BIAS);
                          if (hDlg == nullptr)
                              return false;
                          ::SetFocus(::GetDlgItem(hDlg, IDC_QUESTION_BIAS));
                          ::SetDlgItemTextA(hDlg, IDC_QUESTION_BIAS, "101");
                          ::PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
                          return true;
                      },
                      [&] {
                          // Every box that opens is counted and closed, until none has come
                          // for a quarter of a second.
                          if (HWND hBox = FindThreadDialog(hDlg, true)) {
                              ++nBoxes;
                              ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
                              nQuietTicks = 0;
                              return false;
                          }
                          // Passes only after at least one box and then 25 box-free ticks in a
                          // row, the quarter of a second named above.
                          return nBoxes > 0 && ++nQuietTicks >= 25;
                      },
                      [&] {
                          ::SetDlgItemTextA(hDlg, IDC_QUESTION_BIAS, "60");
                          ::PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
                          return true;
                      }});
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(1, nBoxes);
    EXPECT_EQ(60.0, question.GetBias());
}

// Each arrow moves one step from the text set just before it; 0 going down and 100 going up stay
// where they are.
TEST_F(QuestionEditDlgTest, SpinArrowsStepByOneAndStopAtTheEnds) {
    const struct {
        const char* pszStart;
        int nDelta;
        const char* pszAfter;
    } cases[] = {
        {"0", -1, "0"},   {"0", 1, "1"},     {"50", 1, "51"},
        {"50", -1, "49"}, {"100", 1, "100"}, {"100", -1, "99"},
    };
    CQuestion question = MakeQuestion(CQuestion::TYPE_SCALE, 10.0, "spin");
    std::vector<std::string> results;
    // All six cases run in one opening of the dialog, each from its own starting text.
    EXPECT_EQ(IDCANCEL, Run(&question, [&](HWND hDlg) {
                  for (const auto& c : cases) {
                      ::SetDlgItemTextA(hDlg, IDC_QUESTION_BIAS, c.pszStart);
                      SpinArrow(hDlg, c.nDelta);
                      results.push_back(Text(hDlg, IDC_QUESTION_BIAS));
                  }
                  Press(hDlg, IDCANCEL);
              }));
    ASSERT_EQ(std::size(cases), results.size());
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(cases[i].pszAfter, results[i]) << cases[i].pszStart << " " << cases[i].nDelta;
    // Cancel: the question is as it was.
    EXPECT_EQ(10.0, question.GetBias());
    EXPECT_STREQ("spin", question.GetPrompt());
}

// Without a question, OK leaves the dialog open and only Cancel closes it, so the run returns
// IDCANCEL.
TEST_F(QuestionEditDlgTest, OkWithoutAQuestionDoesNothing) {
    bool bStillOpen = false;
    EXPECT_EQ(IDCANCEL, Run(nullptr, [&](HWND hDlg) {
                  Press(hDlg, IDOK);
                  bStillOpen = ::IsWindowVisible(hDlg) != FALSE;
                  Press(hDlg, IDCANCEL);
              }));
    EXPECT_TRUE(bStillOpen);
}

TEST_F(QuestionEditDlgTest, EnterInThePromptStartsANewLineFocus) {
    CQuestion question = MakeQuestion(CQuestion::TYPE_SCALE, 10.0, "one");
    bool bStillOpen = false;
    std::string prompt;
    EXPECT_EQ(IDOK, Run(&question, [&](HWND hDlg) {
                  // The caret is placed after "one", at offset 3, so the line break and then "two"
                  // follow it.
                  HWND hPrompt = ::GetDlgItem(hDlg, IDC_QUESTION_PROMPT);
                  ::SetFocus(hPrompt);
                  ::SendMessageA(hPrompt, EM_SETSEL, 3, 3);
                  // Through the dialog's own message handling, as a key press.
                  MSG msg = {hPrompt, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
                  if (!::IsDialogMessageA(hDlg, &msg))
                      ::DispatchMessageA(&msg);
                  // The character that a real key press produces follows, and the multi-line edit
                  // inserts the line break from it.
                  MSG chr = {hPrompt, WM_CHAR, '\r', 0, 0, {0, 0}};
                  ::DispatchMessageA(&chr);
                  bStillOpen = ::IsWindowVisible(hDlg) != FALSE;
                  ::SendMessageA(hPrompt, EM_REPLACESEL, FALSE, (LPARAM) "two");
                  prompt = Text(hDlg, IDC_QUESTION_PROMPT);
                  Press(hDlg, IDOK);
              }));
    EXPECT_TRUE(bStillOpen);
    EXPECT_EQ("one\r\ntwo", prompt);
    EXPECT_STREQ("one\r\ntwo", question.GetPrompt());
}

} // namespace
