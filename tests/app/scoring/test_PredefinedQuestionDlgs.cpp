// Tests of the two dialogs over the question repository: the editor shows the
// editable tree under its toolbar, OK writes "questions.xml" (a failed write
// keeps it open), Cancel brings back what the file holds; the picker shows
// the read-only tree, enables OK only for a question, hands out the stored
// question itself and closes on a double click of a question only; whichever
// opens first loads the file once. Each test runs the dialog modally, driven
// by a script from a timer. Screenshots: predefined-editor.png,
// predefined-picker.png.
#include "native/gtest.h"
#include "tests/support/ToldProblems.h"

#include "PredefinedQuestionDlgs.h"
#include "QuestionsRes.h"
#include "ScoringRes.h"
#include "tests/app/QuestionsTreeFixture.h"

#include "tests/support/AnsweringApp.h"
#include "tests/support/Canvas.h"
#include "tests/support/SyntheticInput.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiScript.h"

#include <string>

namespace {

CAnsweringApp theApp;

class PredefinedQuestionDlgsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_host.Make(CRect(40, 40, 500, 560)));
        theApp.m_prompts.clear();
        theApp.m_answers.clear();
    }
    void TearDown() override { m_host.Unmake(); }

    // The sample written to "questions.xml", and the repository emptied and
    // not loaded, as at the start of a run.
    void WriteSampleFile() {
        CQuestionRepository* pRepository = CQuestionRepository::GetInstance();
        CQuestionsTestFolders::FillSample();
        ASSERT_TRUE(Tell(pRepository->Save(CQuestionsTestFolders::QuestionsFile().c_str())).saved);
        pRepository->Clear();
    }
    template <class TDlg> INT_PTR Run(TDlg& dlg, const std::function<void(TDlg&)>& atOpen) {
        INT_PTR nResult = -2;
        WithDialog(
            IDC_PREDEFINED_TREE, [&](HWND) { atOpen(dlg); }, [&] { nResult = dlg.DoModal(); });
        return nResult;
    }

    CQuestionsTestFolders m_folders;
    CQuestionsHostWnd m_host;
};

TEST_F(PredefinedQuestionDlgsTest, TheEditorShowsTheWholeRepositoryUnderItsToolbarScreen) {
    WriteSampleFile();
    CEditPredefinedQuestionsDlg dlg(&m_host);
    std::string caption, outline;
    int nButtons = 0;
    bool bPlaceholderHidden = false;
    EXPECT_EQ(IDCANCEL, Run<CEditPredefinedQuestionsDlg>(dlg, [&](CEditPredefinedQuestionsDlg& d) {
                  char szCaption[128] = "";
                  d.GetWindowText(szCaption, sizeof szCaption);
                  caption = szCaption;
                  CQuestionsTree& tree = d.GetQuestionsWindow().GetQuestionsTree();
                  outline = TreeOutline(tree);
                  nButtons = static_cast<int>(
                      d.GetQuestionsWindow().GetToolbar().SendMessage(TB_BUTTONCOUNT));
                  bPlaceholderHidden = !d.GetDlgItem(IDC_PREDEFINED_TREE)->IsWindowVisible();
                  // The buttons follow the marks at each pass of the modal loop.
                  tree.SelectItem(FindItem(tree, "Offer"));
                  tree.DeselectAll();
                  tree.SetItemSelected(FindItem(tree, "Offer"), TRUE);
                  EXPECT_TRUE(d.ContinueModal());
                  Settle(300);
                  EXPECT_TRUE(d.GetQuestionsWindow().GetToolbar().SendMessage(TB_ISBUTTONENABLED,
                                                                              ID_EDIT_QUESTION));
                  CRect rect;
                  d.GetWindowRect(&rect);
                  EXPECT_TRUE(SaveScreenPng(rect, "predefined-editor.png"));
                  tree.DeselectAll();
                  d.ContinueModal();
                  EXPECT_FALSE(d.GetQuestionsWindow().GetToolbar().SendMessage(TB_ISBUTTONENABLED,
                                                                               ID_EDIT_QUESTION));
                  d.PostMessage(WM_COMMAND, IDCANCEL);
              }));
    EXPECT_EQ("Edit Predefined Questions", caption);
    EXPECT_EQ("Call Quality(Greeting,Sales(Offer,Closing)),Other", outline);
    EXPECT_EQ(9, nButtons);
    EXPECT_TRUE(bPlaceholderHidden);
}

TEST_F(PredefinedQuestionDlgsTest, CancelBringsBackTheFileAndOkWritesTheChanges) {
    const std::string importFile = m_folders.TempFile("more.xml");
    AddQuestionEntry(20, -1, "Imported", 0);
    ASSERT_TRUE(Tell(CQuestionRepository::GetInstance()->Save(importFile.c_str())).saved);
    CQuestionRepository::GetInstance()->Clear();
    WriteSampleFile();
    const char* kChanged = "Call Quality(Greeting,Sales(Offer,Closing)),Other(Team),Imported";
    for (UINT nButton : {IDCANCEL, IDOK}) {
        CEditPredefinedQuestionsDlg dlg(&m_host);
        EXPECT_EQ(nButton,
                  Run<CEditPredefinedQuestionsDlg>(dlg, [&](CEditPredefinedQuestionsDlg& d) {
                      CQuestionsTree& tree = d.GetQuestionsWindow().GetQuestionsTree();
                      tree.AddGroup(FindItem(tree, "Other"), "Team", 30, FALSE);
                      tree.ImportRepositoryFrom(importFile.c_str());
                      EXPECT_EQ(kChanged, RepositoryOutline());
                      d.PostMessage(WM_COMMAND, nButton);
                  }));
        EXPECT_EQ(nButton == IDOK ? kChanged : "Call Quality(Greeting,Sales(Offer,Closing)),Other",
                  RepositoryOutline());
    }
    // What OK wrote is what the file gives back.
    CQuestionRepository::GetInstance()->Clear();
    ASSERT_EQ(ESharedRead::Read, Tell(CQuestionRepository::GetInstance()->Load(
                                          CQuestionsTestFolders::QuestionsFile().c_str()))
                                     .read);
    EXPECT_EQ(kChanged, RepositoryOutline());
}

// The save's box says why and where the changes were kept, and the dialog
// stays open; Cancel then drops the changes only once the user agrees: it
// dropped them without a word.
TEST_F(PredefinedQuestionDlgsTest, AnOkThatCannotWriteTheFileSaysSoAndStaysOpen) {
    WriteSampleFile();
    CEditPredefinedQuestionsDlg dlg(&m_host);
    bool bStillOpen = false, bOpenAfterNo = false;
    std::string outlineAfterNo;
    // The save's box, then Cancel's question: No, and then Yes.
    theApp.m_answers = {IDOK, IDNO, IDYES};
    EXPECT_EQ(IDCANCEL, Run<CEditPredefinedQuestionsDlg>(dlg, [&](CEditPredefinedQuestionsDlg& d) {
                  // A change to write, and a read-only file: it cannot be
                  // replaced.
                  CQuestionsTree& tree = d.GetQuestionsWindow().GetQuestionsTree();
                  tree.AddGroup(FindItem(tree, "Other"), "Team", 30, FALSE);
                  const std::string file = CQuestionsTestFolders::QuestionsFile();
                  ::SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY);
                  d.SendMessage(WM_COMMAND, IDOK);
                  bStillOpen = d.IsWindowVisible() != FALSE;
                  ::SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
                  d.SendMessage(WM_COMMAND, IDCANCEL);
                  bOpenAfterNo = d.IsWindowVisible() != FALSE;
                  outlineAfterNo = RepositoryOutline();
                  d.PostMessage(WM_COMMAND, IDCANCEL);
              }));
    EXPECT_TRUE(bStillOpen);
    EXPECT_TRUE(bOpenAfterNo);
    EXPECT_EQ("Call Quality(Greeting,Sales(Offer,Closing)),Other(Team)", outlineAfterNo)
        << "No keeps the session's changes";
    // The dialog's box: the store's reason and where it kept the changes;
    // then Cancel's question, twice.
    ASSERT_EQ(3u, theApp.m_prompts.size());
    EXPECT_NE(std::string::npos, theApp.m_prompts[0].find(CQuestionsTestFolders::QuestionsFile()))
        << theApp.m_prompts[0];
    EXPECT_NE(std::string::npos, theApp.m_prompts[0].find("read-only")) << theApp.m_prompts[0];
    EXPECT_NE(std::string::npos, theApp.m_prompts[0].find("have been kept in"))
        << theApp.m_prompts[0];
    for (size_t i : {1u, 2u}) {
        EXPECT_NE(std::string::npos, theApp.m_prompts[i].find(theApp.m_prompts[0]))
            << theApp.m_prompts[i];
        EXPECT_NE(std::string::npos, theApp.m_prompts[i].find("Drop them?")) << theApp.m_prompts[i];
    }
    EXPECT_EQ("Call Quality(Greeting,Sales(Offer,Closing)),Other", RepositoryOutline());
}

// OK with nothing changed while the file cannot be read (a folder stands in
// its place): nothing of the session's is lost, and the dialog closes
// without a box. It showed a box without a word and stayed open.
TEST_F(PredefinedQuestionDlgsTest, AnOkWithNothingChangedClosesWhateverTheFile) {
    WriteSampleFile();
    const std::string file = CQuestionsTestFolders::QuestionsFile();
    CEditPredefinedQuestionsDlg dlg(&m_host);
    EXPECT_EQ(IDOK, Run<CEditPredefinedQuestionsDlg>(dlg, [&](CEditPredefinedQuestionsDlg& d) {
                  ASSERT_TRUE(::DeleteFileA(file.c_str()));
                  ASSERT_TRUE(::CreateDirectoryA(file.c_str(), nullptr));
                  d.SendMessage(WM_COMMAND, IDOK);
                  if (d.GetSafeHwnd() && d.IsWindowVisible())
                      d.PostMessage(WM_COMMAND, IDCANCEL);
              }));
    ::RemoveDirectoryA(file.c_str());
    EXPECT_TRUE(theApp.m_prompts.empty()) << "[" << theApp.m_prompts[0] << "]";
}

TEST_F(PredefinedQuestionDlgsTest, ThePickerEnablesOkForAQuestionAndHandsOutTheStoredOneScreen) {
    WriteSampleFile();
    CSelectPredefinedQuestionDlg dlg(&m_host);
    std::string caption, outline;
    bool bOkAtStart = true, bOkOnGroup = true, bOkOnQuestion = false;
    BOOL bEditable = TRUE;
    EXPECT_EQ(IDOK, Run<CSelectPredefinedQuestionDlg>(dlg, [&](CSelectPredefinedQuestionDlg& d) {
                  CQuestionsTree& tree = d.GetTree();
                  char szCaption[128] = "";
                  d.GetWindowText(szCaption, sizeof szCaption);
                  caption = szCaption;
                  outline = TreeOutline(tree);
                  bEditable = tree.Editable;
                  CWnd* pOK = d.GetDlgItem(IDOK);
                  bOkAtStart = pOK->IsWindowEnabled() != FALSE;
                  tree.SelectItem(FindItem(tree, "Sales"));
                  bOkOnGroup = pOK->IsWindowEnabled() != FALSE;
                  // OK with a group does nothing.
                  d.SendMessage(WM_COMMAND, IDOK);
                  EXPECT_TRUE(d.IsWindowVisible());
                  tree.SelectItem(FindItem(tree, "Closing"));
                  bOkOnQuestion = pOK->IsWindowEnabled() != FALSE;
                  Settle(200);
                  CRect rect;
                  d.GetWindowRect(&rect);
                  EXPECT_TRUE(SaveScreenPng(rect, "predefined-picker.png"));
                  d.PostMessage(WM_COMMAND, IDOK);
              }));
    EXPECT_EQ("Please select one of the predefined Question", caption);
    EXPECT_EQ("Call Quality(Greeting,Sales(Offer,Closing)),Other", outline);
    EXPECT_FALSE(bEditable);
    EXPECT_FALSE(bOkAtStart);
    EXPECT_FALSE(bOkOnGroup);
    EXPECT_TRUE(bOkOnQuestion);
    EXPECT_EQ(&CQuestionRepository::GetInstance()->Find(4)->Question, dlg.GetSelectedQuestion());
}

TEST_F(PredefinedQuestionDlgsTest, TheFileIsLoadedOnceByWhicheverDialogOpensFirst) {
    WriteSampleFile();
    CSelectPredefinedQuestionDlg picker(&m_host);
    Run<CSelectPredefinedQuestionDlg>(
        picker, [](CSelectPredefinedQuestionDlg& d) { d.PostMessage(WM_COMMAND, IDCANCEL); });
    EXPECT_TRUE(CQuestionRepository::GetInstance()->IsLoaded());
    // A change in memory stays: the editor does not read the file again.
    AddQuestionEntry(40, -1, "Memory only", 0);
    CEditPredefinedQuestionsDlg editor(&m_host);
    std::string outline;
    Run<CEditPredefinedQuestionsDlg>(editor, [&](CEditPredefinedQuestionsDlg& d) {
        outline = TreeOutline(d.GetQuestionsWindow().GetQuestionsTree());
        d.PostMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ("Call Quality(Greeting,Sales(Offer,Closing)),Other,Memory only", outline);
}

class PredefinedQuestionDlgsInputTest : public PredefinedQuestionDlgsTest {};

TEST_F(PredefinedQuestionDlgsInputTest, APickerDoubleClickClosesOnAQuestionOnlyInput) {
    WriteSampleFile();
    CSelectPredefinedQuestionDlg dlg(&m_host);
    bool bOpenAfterGroup = false;
    CUiScript script(
        [&] {
            if (dlg.m_hWnd != nullptr)
                dlg.PostMessage(WM_COMMAND, IDCANCEL);
        },
        {[&] {
             if (dlg.m_hWnd == nullptr || !dlg.IsWindowVisible())
                 return false;
             Settle(200);
             CQuestionsTree& tree = dlg.GetTree();
             CRect rect;
             tree.GetItemRect(FindItem(tree, "Other"), &rect, TRUE);
             tree.ClientToScreen(&rect);
             SendMouseMove(rect.CenterPoint());
             Settle(50);
             SendLeftClick();
             SendLeftClick();
             return true;
         },
         [&] {
             Settle(600);
             bOpenAfterGroup = dlg.m_hWnd != nullptr && dlg.IsWindowVisible();
             CQuestionsTree& tree = dlg.GetTree();
             CRect rect;
             tree.GetItemRect(FindItem(tree, "Offer"), &rect, TRUE);
             tree.ClientToScreen(&rect);
             SendMouseMove(rect.CenterPoint());
             Settle(50);
             SendLeftClick();
             SendLeftClick();
             return true;
         }});
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(bOpenAfterGroup);
    EXPECT_FALSE(script.Stalled());
    EXPECT_EQ(&CQuestionRepository::GetInstance()->Find(3)->Question, dlg.GetSelectedQuestion());
}

} // namespace
