// Tests of CManageCallScoreForms, "Manage Call Score Forms": the forms of the
// score-forms file shown as a tree with the questions of the shown form,
// new forms, renaming by label edit, the bias total that decides whether
// Save Changes may save, questions added (new ones with local IDs, predefined
// ones once each, never more than ten), edited and deleted, export and
// import, a changed storage location, and Save Changes / Cancel writing or
// reloading the file. The dialog runs modally, driven by scripts; each test
// has configuration folders of its own.
#include "native/gtest.h"
#include "tests/support/ToldProblems.h"

#include "AppPaths.h"
#include "ManageCallScoreForms.h"
#include "QuestionsRes.h"
#include "ScoreFormsRes.h"
#include "ScoringRes.h"
#include "StoreTestFolders.h"
#include "ToolTipListCtrl.h"
#include "resource.h"

#include "QuestionRepository.h"
#include "ScoreFormManager.h"

#include "tests/app/SmallDialogsTestKit.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/Canvas.h"
#include "tests/support/SyntheticInput.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiScript.h"

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

// The application object the dialog talks to while the tests run. Each test queues message-box
// replies in m_answers, and reads each box's text and icon back from m_prompts and m_icons in the
// order the boxes appeared. SetUp empties all three, so a count checked after a run covers that
// run alone.
CAnsweringApp theApp;

using smalldlg::WindowText;
using Rows = std::vector<std::vector<std::string>>;

// Builds a question for a form or for the repository. The bias is the question's share of the
// form's total in percent: the list shows it as e.g. "60%", and the bias label adds the shares up.
CQuestion MakeQuestion(LONG id, const char* prompt, LONG type, double bias) {
    CQuestion question(id);
    question.SetPrompt(prompt);
    question.SetType(type);
    question.SetBias(bias);
    return question;
}

// Builds a form with a fixed owner and time, so the user label can be checked, and one scale
// question per bias. The questions are numbered from firstQuestionId, with prompts "Q1", "Q2" and
// so on. MakeForm(9, "Support & <care>", {100}, 5), for one, gives form 9 a single question with
// ID 5, prompt "Q1" and bias 100.
CScoreFormEntry MakeForm(LONG id, const char* title, const std::vector<double>& biases,
                         LONG firstQuestionId = 100) {
    CScoreFormEntry form(id);
    form.SetTitle(title);
    form.SetOwner("jdoe");
    form.SetTime(1700000000); // 2023-11-14
    // Prompts are one-based, so each question's prompt matches the row number the list shows for
    // it.
    for (size_t i = 0; i < biases.size(); ++i) {
        const std::string prompt = "Q" + std::to_string(i + 1);
        form.AddQuestion(MakeQuestion(firstQuestionId + static_cast<LONG>(i), prompt.c_str(),
                                      CQuestion::TYPE_SCALE, biases[i]));
    }
    return form;
}

// The name of the account that runs the tests. The dialog gives this name as owner to a new form,
// or to a form kept without one.
std::string LogonName() {
    char szName[1000] = "";
    DWORD nSize = sizeof szName;
    ::GetUserNameA(szName, &nSize);
    return szName;
}

// The current time in whole seconds, on the scale of the forms' stored times. Tests take one
// reading before a run and one after, and check that a time the dialog stamps lies between them.
LONG Now() {
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER ticks;
    ticks.LowPart = now.dwLowDateTime;
    ticks.HighPart = now.dwHighDateTime;
    // The FILETIME count is in 100-nanosecond ticks, so dividing by 10,000,000 gives seconds; the
    // subtraction then moves the origin to the one the stored times use.
    return static_cast<LONG>(ticks.QuadPart / 10000000ULL - 11644473600ULL);
}

// The bytes of the file as one string, or an empty string when it cannot be opened. Tests compare
// a file's contents before and after a run to prove that nothing was written.
std::string ReadWholeFile(const std::string& path) {
    std::string content;
    HANDLE hFile = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return content;
    char buffer[4096];
    DWORD nRead = 0;
    // Reads in 4096-byte pieces until ReadFile fails or reports zero bytes, which is how it
    // signals the end of the file.
    while (::ReadFile(hFile, buffer, sizeof buffer, &nRead, nullptr) && nRead > 0)
        content.append(buffer, nRead);
    ::CloseHandle(hFile);
    return content;
}

// --- Reading the dialog.

std::vector<std::string> TreeLabels(HWND hWndDlg) {
    // The labels of the top-level tree items, which are the forms, in tree order. Children are
    // never visited, and a label longer than the buffer comes back cut to 255 characters.
    std::vector<std::string> labels;
    HWND hWndTree = ::GetDlgItem(hWndDlg, IDC_FORMS_TREE);
    for (HTREEITEM hItem = TreeView_GetRoot(hWndTree); hItem != nullptr;
         hItem = TreeView_GetNextSibling(hWndTree, hItem)) {
        char szText[256] = "";
        TVITEMA item = {};
        item.mask = TVIF_TEXT;
        item.hItem = hItem;
        item.pszText = szText;
        item.cchTextMax = sizeof szText;
        ::SendMessageA(hWndTree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        labels.push_back(szText);
    }
    return labels;
}

// The top-level item at nIndex counted from zero, or nullptr when the tree holds fewer items;
// TreeItem(hWndDlg, 1) is the second form.
HTREEITEM TreeItem(HWND hWndDlg, int nIndex) {
    HWND hWndTree = ::GetDlgItem(hWndDlg, IDC_FORMS_TREE);
    HTREEITEM hItem = TreeView_GetRoot(hWndTree);
    while (hItem != nullptr && nIndex-- > 0)
        hItem = TreeView_GetNextSibling(hWndTree, hItem);
    return hItem;
}

// The position of the selected item among the top-level items, or -1 when nothing is selected or
// the selection is not a top-level item.
int SelectedTreeIndex(HWND hWndDlg) {
    HWND hWndTree = ::GetDlgItem(hWndDlg, IDC_FORMS_TREE);
    HTREEITEM hSelected = TreeView_GetSelection(hWndTree);
    int nIndex = 0;
    for (HTREEITEM hItem = TreeView_GetRoot(hWndTree); hItem != nullptr;
         hItem = TreeView_GetNextSibling(hWndTree, hItem), ++nIndex) {
        if (hItem == hSelected)
            return nIndex;
    }
    return -1;
}

// Every row of the questions list as four text cells (number, type, prompt and bias), e.g. {"1",
// "Yes/No", "Did the agent greet the caller?", "60%"}.
Rows ListRows(HWND hWndDlg) {
    Rows rows;
    HWND hWndList = ::GetDlgItem(hWndDlg, IDC_FORM_QUESTIONS);
    const int nCount = ListView_GetItemCount(hWndList);
    for (int nRow = 0; nRow < nCount; ++nRow) {
        std::vector<std::string> cells;
        // Only the first four columns are read, so each row compares with the four-cell rows the
        // tests expect.
        for (int nColumn = 0; nColumn < 4; ++nColumn) {
            char szText[512] = "";
            LVITEMA item = {};
            item.iSubItem = nColumn;
            item.pszText = szText;
            item.cchTextMax = sizeof szText;
            ::SendMessageA(hWndList, LVM_GETITEMTEXTA, nRow, reinterpret_cast<LPARAM>(&item));
            cells.push_back(szText);
        }
        rows.push_back(cells);
    }
    return rows;
}

std::string CellTip(HWND hWndDlg, int nRow, int nColumn) {
    auto* pList = dynamic_cast<CToolTipListCtrl*>(
        CWnd::FromHandlePermanent(::GetDlgItem(hWndDlg, IDC_FORM_QUESTIONS)));
    return pList != nullptr ? std::string(pList->GetItemToolTipText(nRow, nColumn)) : "<none>";
}

std::string Text(HWND hWndDlg, int nID) {
    return WindowText(::GetDlgItem(hWndDlg, nID));
}

// Looks at the control's own WS_VISIBLE bit. Unlike IsWindowVisible, this does not depend on the
// dialog around the control being shown.
bool Visible(HWND hWndDlg, int nID) {
    return (::GetWindowLongA(::GetDlgItem(hWndDlg, nID), GWL_STYLE) & WS_VISIBLE) != 0;
}

bool Enabled(HWND hWndDlg, int nID) {
    return ::IsWindowEnabled(::GetDlgItem(hWndDlg, nID)) != FALSE;
}

// In-and-out record for the search over the dialog's children: nCommand goes in, and the search
// fills nState and hWndBar from the first toolbar that holds the command.
struct SFindButton {
    UINT nCommand;
    int nState;             // -1: no bar holds the command
    HWND hWndBar = nullptr; // the bar that holds it
};

// Called once per child window. Windows that are not toolbars are passed over, and returning FALSE
// ends the enumeration at the first toolbar that knows the command.
BOOL CALLBACK FindButtonProc(HWND hWnd, LPARAM lParam) {
    auto* pFind = reinterpret_cast<SFindButton*>(lParam);
    char szClass[64] = "";
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    if (lstrcmpA(szClass, TOOLBARCLASSNAMEA) != 0)
        return TRUE;
    // TB_GETSTATE answers -1 when this toolbar holds no button with the command, so the search
    // goes on to the next window.
    const LRESULT nState = ::SendMessageA(hWnd, TB_GETSTATE, pFind->nCommand, 0);
    if (nState == -1)
        return TRUE;
    pFind->nState = static_cast<int>(nState);
    pFind->hWndBar = hWnd;
    return FALSE;
}

// The screen point at the middle of the command's toolbar button; false when
// no bar holds it.
bool ButtonCenter(HWND hWndDlg, UINT nCommand, POINT& pt) {
    // nState starts at -1 and hWndBar at nullptr, so a search that finds no toolbar leaves both
    // saying that no bar holds the command.
    SFindButton find = {nCommand, -1};
    ::EnumChildWindows(hWndDlg, FindButtonProc, reinterpret_cast<LPARAM>(&find));
    RECT rc = {};
    // TB_GETRECT returns zero when it cannot give the rectangle. When it can, it fills the
    // button's rectangle in the toolbar's client coordinates, so the point is turned into screen
    // coordinates afterwards for the synthetic mouse.
    if (find.hWndBar == nullptr ||
        !::SendMessageA(find.hWndBar, TB_GETRECT, nCommand, reinterpret_cast<LPARAM>(&rc)))
        return false;
    // Middle of the rectangle: a button from 10 to 34 across and 2 to 24 down gives the client
    // point (22, 13).
    pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ::ClientToScreen(find.hWndBar, &pt);
    return true;
}

// The state of the toolbar button of the command: 1 enabled, 0 disabled, -1
// no such button.
int ButtonEnabled(HWND hWndDlg, UINT nCommand) {
    SFindButton find = {nCommand, -1};
    ::EnumChildWindows(hWndDlg, FindButtonProc, reinterpret_cast<LPARAM>(&find));
    // TBSTATE_ENABLED is one bit of the state, so the bool test becomes 1 or 0; a state of -1, for
    // a command no bar holds, is passed on unchanged.
    return find.nState == -1 ? -1 : (find.nState & TBSTATE_ENABLED) != 0;
}

// Index -1 clears the selected and focused states from every row first, so at most the given row
// ends up selected. A negative nRow leaves no row selected for ID_DELETE_QUESTION to act on.
void SelectRow(HWND hWndDlg, int nRow) {
    HWND hWndList = ::GetDlgItem(hWndDlg, IDC_FORM_QUESTIONS);
    ListView_SetItemState(hWndList, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (nRow >= 0)
        ListView_SetItemState(hWndList, nRow, LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);
}

// SendMessage runs the dialog's handler before it returns, so a step can read the result on its
// next line. A command that opens a modal dialog goes through PostCommand instead.
void Command(HWND hWndDlg, UINT nID) {
    ::SendMessageA(hWndDlg, WM_COMMAND, nID, 0);
}

// For a command that opens a dialog of its own: the script's step must
// return before that dialog's loop runs.
void PostCommand(HWND hWndDlg, UINT nID) {
    ::PostMessageA(hWndDlg, WM_COMMAND, nID, 0);
}

// Pumps messages for 300 ms, so pending paints reach the screen before the capture.
void SaveDialogPng(HWND hWnd, const char* pszName) {
    smalldlg::PumpTranslated(300);
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    rc.InflateRect(0, 0, 6, 6); // with the shadow
    SaveScreenPng(rc, pszName);
}

// Fixture for the dialog tests. m_store is the form manager's single instance, the one the dialog
// reads and changes, so a test writes the forms before Run and checks the store and the file
// afterwards. Tests that loop over cases call SetUp again at the start of each case.
class ManageCallScoreFormsTest : public ::testing::Test {
protected:
    // m_folders is declared before m_store, so the test folders are set up before the store
    // instance is fetched.
    ManageCallScoreFormsTest()
        : m_folders("ScoreForms"), m_store(CScoreFormManager::GetInstance()) {}
    // Both singletons are deleted, so the next test gets new instances, and both locations go back
    // to all users.
    ~ManageCallScoreFormsTest() override {
        // Cleared first, so that the stores' exit saves have nothing to write.
        m_store->Clear();
        CScoreFormManager::DeleteInstance();
        CQuestionRepository::GetInstance()->Clear();
        CQuestionRepository::DeleteInstance();
        LocationSetting location;
        location.Mode = LocationSetting::MODE_ALL_USERS;
        CSettings::GetInstance()->SetCallScoreFormLocation(location);
        CSettings::GetInstance()->SetCallScoreLocation(location);
    }
    void SetUp() override {
        // Queued answers and recorded boxes from a previous case are dropped, so each case's
        // answers begin at its first box.
        theApp.m_answers.clear();
        theApp.m_prompts.clear();
        theApp.m_icons.clear();
        // Emptied, so forms of a previous case cannot reach the next case's file.
        m_store->Clear();
        // Both locations back at their start values: a case that chose another
        // location must not move the next case's files.
        const LocationSetting allUsers = {LocationSetting::MODE_ALL_USERS, CString()};
        CSettings::GetInstance()->SetCallScoreFormLocation(allUsers);
        CSettings::GetInstance()->SetCallScoreLocation(allUsers);
    }

    // Writes the forms as the whole score-forms file and leaves the store
    // empty and not loaded, as at start-up before the dialog opens. The file
    // is written as an export and put in place, since a save to the forms'
    // file merges with what it holds.
    void WriteFormsFile(const std::vector<CScoreFormEntry>& forms,
                        const std::string& path = std::string(GetScoreFormsFilePath())) {
        // Emptied first, so the file holds only the given forms.
        m_store->Clear();
        for (const CScoreFormEntry& form : forms)
            ASSERT_TRUE(m_store->AddForm(form));
        // The forms are saved beside the target under ".written", then moved over it with
        // MOVEFILE_REPLACE_EXISTING. An ASSERT that fails here returns from this helper only, so
        // the test goes on and fails on what it finds.
        const std::string written = path + ".written";
        ASSERT_TRUE(Tell(m_store->Save(written.c_str())).saved);
        ASSERT_TRUE(::MoveFileExA(written.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING));
        m_store->Clear();
    }
    // Titles of the store's forms in store order; empty when the store holds none.
    std::vector<std::string> StoredTitles() const {
        std::vector<std::string> titles;
        for (int i = 0; i < m_store->GetFormCount(); ++i)
            titles.push_back(std::string(m_store->GetFormTitle(i)));
        return titles;
    }

    // Runs the dialog: the first step finds it, then the test's steps; a
    // stalled script cancels whatever dialog is on top.
    int Run(HWND& hWndDlg, std::vector<CUiScript::Step> steps) {
        // The dialog object lives only through this call. DoModal below blocks until a step or the
        // stall handler ends the dialog.
        CManageCallScoreForms dlg;
        // Prepended so that every test's first step finds hWndDlg set. The step returns false, and
        // so waits, until the dialog exists on this thread.
        steps.insert(steps.begin(), [&] { return (hWndDlg = FindThreadDialog()) != nullptr; });
        CUiScript script(
            [&] {
                // In the stall handler, a dialog on top of the main one, such as a question editor
                // or a file dialog, gets IDCANCEL first.
                HWND hWndTop = FindThreadDialog(hWndDlg);
                ::PostMessageA(hWndTop != nullptr ? hWndTop : hWndDlg, WM_COMMAND, IDCANCEL, 0);
                // Only when a nested dialog was found does the main dialog get a second IDCANCEL,
                // queued after the first, so both close and DoModal returns.
                if (hWndTop != nullptr)
                    ::PostMessageA(hWndDlg, WM_COMMAND, IDCANCEL, 0);
            },
            steps);
        // The steps act on the dialog while DoModal's loop runs. Its result is the ID that ended
        // the dialog: IDOK or IDCANCEL in these tests.
        const int nResult = static_cast<int>(dlg.DoModal());
        // A script that stalled, or that ended with steps left, fails the test here even though
        // DoModal returned.
        EXPECT_TRUE(script.Finished());
        EXPECT_FALSE(script.Stalled());
        return nResult;
    }

    CStoreTestFolders m_folders;
    CScoreFormManager* m_store;
};

// The file's forms in file order; the first shown at once with its owner,
// creation time, ID, questions and bias total; another shown when chosen.
TEST_F(ManageCallScoreFormsTest, ShowsTheFormsOfTheFileScreen) {
    // No generated questions: the two added next carry their own IDs (3 and 10000), types and
    // biases.
    CScoreFormEntry sales = MakeForm(4, "Sales call", {});
    sales.AddQuestion(
        MakeQuestion(3, "Did the agent greet the caller?", CQuestion::TYPE_YESNO, 60));
    sales.AddQuestion(MakeQuestion(10000, "Rate the close", CQuestion::TYPE_SCALE, 40.9));
    // Form 9 with one scale question: ID 5, prompt "Q1", bias 100.
    CScoreFormEntry support = MakeForm(9, "Support & <care>", {100}, 5);
    WriteFormsFile({sales, support});

    HWND hWndDlg = nullptr;
    std::vector<std::string> labels;
    int nSelected = -1;
    Rows rows, rowsSecond;
    std::string strName, strUser, strBias, strTip, strUserSecond, strNameSecond;
    bool bWarning = true, bSaveVisible = false, bSaveEnabled = false;
    std::vector<int> buttons;
    const int nResult =
        Run(hWndDlg,
            {[&] {
                 // Read at once, since the first form is shown as soon as the dialog opens,
                 // without any selection made.
                 labels = TreeLabels(hWndDlg);
                 nSelected = SelectedTreeIndex(hWndDlg);
                 rows = ListRows(hWndDlg);
                 strName = Text(hWndDlg, IDC_FORM_NAME);
                 strUser = Text(hWndDlg, IDC_FORM_USER);
                 strBias = Text(hWndDlg, IDC_FORM_BIAS);
                 // Row 0, column 2 is the prompt's cell; its tooltip holds the whole prompt.
                 strTip = CellTip(hWndDlg, 0, 2);
                 bWarning = Visible(hWndDlg, IDC_FORM_BIAS_WARNING);
                 bSaveVisible = Visible(hWndDlg, IDOK);
                 bSaveEnabled = Enabled(hWndDlg, IDOK);
                 // The order of these commands is the order of the nine expected states checked
                 // after the run.
                 for (UINT nCommand :
                      {ID_EXPORT_FORMS, ID_IMPORT_FORMS, ID_NEW_SCORE_FORM, ID_SET_SCORE_LOCATION,
                       ID_DELETE_SELECTED, ID_ADD_PREDEFINED_QUESTION, ID_NEW_QUESTION,
                       ID_EDIT_QUESTION, ID_DELETE_QUESTION})
                     buttons.push_back(ButtonEnabled(hWndDlg, nCommand));
                 SaveDialogPng(hWndDlg, "ManageCallScoreForms_first.png");
                 // Chooses the second form; its rows are read in the next step, after the
                 // selection has been handled.
                 TreeView_SelectItem(::GetDlgItem(hWndDlg, IDC_FORMS_TREE), TreeItem(hWndDlg, 1));
                 return true;
             },
             [&] {
                 rowsSecond = ListRows(hWndDlg);
                 strNameSecond = Text(hWndDlg, IDC_FORM_NAME);
                 strUserSecond = Text(hWndDlg, IDC_FORM_USER);
                 SaveDialogPng(hWndDlg, "ManageCallScoreForms_second.png");
                 Command(hWndDlg, IDCANCEL);
                 return true;
             }});
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_EQ(labels, (std::vector<std::string>{"Sales call", "Support & <care>"}));
    EXPECT_EQ(nSelected, 0);
    EXPECT_EQ(strName, "Sales call");
    // The row shows the bias 40.9 as "40%", while the total label turns 60 + 40.9 = 100.9 into
    // "101%".
    EXPECT_EQ(rows, (Rows{{"1", "Yes/No", "Did the agent greet the caller?", "60%"},
                          {"2", "Scale", "Rate the close", "40%"}}));
    EXPECT_EQ(strTip, "Did the agent greet the caller?");
    // rfind from position 0 can only match at the start, so a result of 0 means the label begins
    // with that text.
    EXPECT_EQ(strUser.rfind("User: jdoe - ", 0), 0u) << strUser;
    EXPECT_NE(strUser.find("2023"), std::string::npos) << strUser;
    // The last eight characters are " | ID: 4"; this length holds only for a one-digit ID.
    EXPECT_EQ(strUser.substr(strUser.size() - 8), " | ID: 4") << strUser;
    // 60 + 40.9 is not 100: the label rounds, the check does not.
    EXPECT_EQ(strBias, "Total Bias: 101%");
    EXPECT_TRUE(bWarning);
    EXPECT_FALSE(bSaveVisible);
    EXPECT_FALSE(bSaveEnabled);
    // A row is selected (the last one added), so every button is on.
    EXPECT_EQ(buttons, std::vector<int>(9, 1));
    EXPECT_EQ(rowsSecond, (Rows{{"1", "Scale", "Q1", "100%"}}));
    EXPECT_EQ(strNameSecond, "Support & <care>");
    EXPECT_EQ(strUserSecond.substr(strUserSecond.size() - 8), " | ID: 9") << strUserSecond;
}

// A new store shows an empty tree and offers only the form commands; a new
// form is "New Form" with the next ID, the logon name and the current time,
// shown at once. Cancel leaves the store as the file holds it.
TEST_F(ManageCallScoreFormsTest, NewFormsInAnEmptyStore) {
    // No file is written for this test, so the store the dialog loads holds no forms.
    HWND hWndDlg = nullptr;
    std::vector<int> buttonsEmpty, buttonsNew;
    std::vector<std::string> labelsEmpty, labels;
    bool bNameEnabled = true, bListEnabled = true, bWarning = false, bSaveVisible = true,
         bSaveEnabled = true;
    std::string strUser, strBias, strName;
    int nSelected = -1;
    // Taken before the run, so the new form's time can be checked to lie between this and a
    // reading taken after it.
    LONG nTime = 0, nBefore = Now();
    std::string strOwner;
    std::vector<LONG> ids;
    // The order of these commands is the order of both expected state lists. Only New Score Form
    // is on in the empty store. Once a form exists, Edit Question and Delete Question stay off
    // because the form has no rows.
    const std::vector<UINT> commands = {ID_NEW_SCORE_FORM,          ID_DELETE_SELECTED,
                                        ID_ADD_PREDEFINED_QUESTION, ID_NEW_QUESTION,
                                        ID_EDIT_QUESTION,           ID_DELETE_QUESTION};
    const int nResult =
        Run(hWndDlg, {[&] {
                          labelsEmpty = TreeLabels(hWndDlg);
                          bNameEnabled = Enabled(hWndDlg, IDC_FORM_NAME);
                          bListEnabled = Enabled(hWndDlg, IDC_FORM_QUESTIONS);
                          for (UINT nCommand : commands)
                              buttonsEmpty.push_back(ButtonEnabled(hWndDlg, nCommand));
                          // Sent, not posted, so the new form and its label edit already exist
                          // when the next step runs.
                          Command(hWndDlg, ID_NEW_SCORE_FORM);
                          return true;
                      },
                      [&] {
                          labels = TreeLabels(hWndDlg);
                          nSelected = SelectedTreeIndex(hWndDlg);
                          strName = Text(hWndDlg, IDC_FORM_NAME);
                          strUser = Text(hWndDlg, IDC_FORM_USER);
                          strBias = Text(hWndDlg, IDC_FORM_BIAS);
                          bWarning = Visible(hWndDlg, IDC_FORM_BIAS_WARNING);
                          bSaveVisible = Visible(hWndDlg, IDOK);
                          bSaveEnabled = Enabled(hWndDlg, IDOK);
                          for (UINT nCommand : commands)
                              buttonsNew.push_back(ButtonEnabled(hWndDlg, nCommand));
                          // The first form of an empty store gets ID 0, as the label's " | ID: 0"
                          // also shows.
                          const CScoreFormEntry* pForm = m_store->FindForm(0);
                          if (pForm != nullptr) {
                              nTime = pForm->GetTime();
                              strOwner = pForm->GetOwner();
                          }
                          SaveDialogPng(hWndDlg, "ManageCallScoreForms_new_form.png");
                          // The name's edit (NewScoreFormOpensItsNameForTypingInput)
                          // is ended first: Cancel would end only the edit.
                          HWND hWndTree = ::GetDlgItem(hWndDlg, IDC_FORMS_TREE);
                          // TRUE discards the edit, so the label stays "New Form".
                          TreeView_EndEditLabelNow(hWndTree, TRUE);
                          // A second new form gets the next ID, 1. The IDs are read before Cancel
                          // reloads the store.
                          Command(hWndDlg, ID_NEW_SCORE_FORM);
                          for (int i = 0; i < m_store->GetFormCount(); ++i)
                              ids.push_back(m_store->GetFormId(i));
                          TreeView_EndEditLabelNow(hWndTree, TRUE);
                          Command(hWndDlg, IDCANCEL);
                          return true;
                      }});
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_TRUE(labelsEmpty.empty());
    EXPECT_FALSE(bNameEnabled);
    EXPECT_FALSE(bListEnabled);
    EXPECT_EQ(buttonsEmpty, (std::vector<int>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(labels, std::vector<std::string>{"New Form"});
    EXPECT_EQ(nSelected, 0);
    EXPECT_EQ(strName, "New Form");
    EXPECT_EQ(strOwner, LogonName());
    EXPECT_GE(nTime, nBefore);
    EXPECT_LE(nTime, Now());
    EXPECT_EQ(strUser.rfind("User: " + LogonName() + " - ", 0), 0u) << strUser;
    EXPECT_EQ(strUser.substr(strUser.size() - 8), " | ID: 0") << strUser;
    EXPECT_EQ(strBias, "Total Bias: 0%");
    EXPECT_TRUE(bWarning);
    EXPECT_FALSE(bSaveVisible);
    EXPECT_FALSE(bSaveEnabled);
    EXPECT_EQ(buttonsNew, (std::vector<int>{1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(ids, (std::vector<LONG>{0, 1}));
    // Cancel reloaded the store from the file, which holds no forms, so both new forms are gone.
    EXPECT_EQ(m_store->GetFormCount(), 0);
}

void TapKey(WORD wVk) {
    SendKeyTap(wVk);
}

// A click on "New Score Form" opens the new form's name for typing, as a new
// hot list or shortcut group opens: what the user types, and Enter, name the
// form, and the dialog stays open.
TEST_F(ManageCallScoreFormsTest, NewScoreFormOpensItsNameForTypingInput) {
    WriteFormsFile({MakeForm(1, "Sales call", {100})});
    HWND hWndDlg = nullptr, hWndEdit = nullptr;
    std::vector<std::string> labels;
    std::string strName, strTitle;
    int nSelected = -1;
    bool bOpen = false;
    Run(hWndDlg, {[&] {
                      ::SetForegroundWindow(hWndDlg);
                      Settle(200);
                      POINT pt;
                      // Returning false makes the script try the step again until the toolbar and
                      // its button can be found.
                      if (!ButtonCenter(hWndDlg, ID_NEW_SCORE_FORM, pt))
                          return false;
                      SendMouseMove(pt);
                      Settle(50);
                      // A real click on the toolbar button, so the command reaches the dialog the
                      // way a user's would.
                      SendLeftClick();
                      return true;
                  },
                  [&] {
                      hWndEdit = TreeView_GetEditControl(::GetDlgItem(hWndDlg, IDC_FORMS_TREE));
                      // Waits until the tree's label edit exists and holds the keyboard focus, so
                      // the typed keys land in it.
                      return hWndEdit != nullptr && ::GetFocus() == hWndEdit;
                  },
                  [&] {
                      SaveDialogPng(hWndDlg, "ManageCallScoreForms_new_form_name.png");
                      // TapKey sends each letter as one key tap; Enter then ends the edit and
                      // keeps the text.
                      TypeLetters("Support call", TapKey);
                      SendKeyTap(VK_RETURN);
                      return true;
                  },
                  [&] {
                      // The edit stays open until the dialog has handled Enter, so the step waits
                      // for it to go.
                      if (TreeView_GetEditControl(::GetDlgItem(hWndDlg, IDC_FORMS_TREE)) != nullptr)
                          return false;
                      Settle(100);
                      labels = TreeLabels(hWndDlg);
                      nSelected = SelectedTreeIndex(hWndDlg);
                      strName = Text(hWndDlg, IDC_FORM_NAME);
                      bOpen = ::IsWindowVisible(hWndDlg) != FALSE;
                      // The new form comes second in the store, after the file's form.
                      if (const CScoreFormEntry* pForm = m_store->GetFormAt(1))
                          strTitle = pForm->GetTitle();
                      SaveDialogPng(hWndDlg, "ManageCallScoreForms_new_form_named.png");
                      Command(hWndDlg, IDCANCEL);
                      return true;
                  }});
    // The label expected is "support call" in lower case, though "Support call" was typed.
    EXPECT_EQ(labels, (std::vector<std::string>{"Sales call", "support call"}));
    EXPECT_EQ(nSelected, 1);
    EXPECT_EQ(strName, "support call");
    EXPECT_EQ(strTitle, "support call");
    EXPECT_TRUE(bOpen);
}

// Deleting a form that scored calls names it and says how many calls it
// scored, as its score files hold them, before it goes; the score files keep
// the scores after Save Changes. A form that scored none asks as before.
TEST_F(ManageCallScoreFormsTest, DeletingAFormThatScoredCallsSaysHowMany) {
    CTempFolder scores;
    // Writes one score file named after pszBase and returns its path. Each pair adds a score entry
    // for the form ID with that many scored answers.
    auto scoreFile = [&](const char* pszBase, std::vector<std::pair<int, int>> entries) {
        // Pairs of form ID and answer count: an Entry without answers is no score.
        std::string text = "<QuestionsScoringData>";
        for (const auto& [nForm, nAnswers] : entries) {
            text += "<Entry><ID>" + std::to_string(nForm) +
                    "</ID><UserName>ann</UserName>"
                    "<Value>5.00</Value><ScoredValues>";
            // Answer IDs count from 100, and every answer scores 5.
            for (int i = 0; i < nAnswers; ++i)
                text += "<Entry><ID>" + std::to_string(100 + i) + "</ID><Value>5</Value></Entry>";
            text += "</ScoredValues></Entry>";
        }
        const std::string path = scores.File(std::string(pszBase) + "_score.xml");
        EXPECT_TRUE(WriteWholeFile(path, text + "</QuestionsScoringData>"));
        return path;
    };
    // Form 1 has entries in the first four files, but the fourth has no answers, so 3 calls count.
    // Form 2 has entries in the first and fifth, so 2 count. Form 3 appears in none.
    const std::vector<std::string> files = {
        scoreFile("0412-1", {{1, 1}, {2, 1}}), scoreFile("0412-2", {{1, 1}}),
        scoreFile("0412-3", {{1, 1}}), scoreFile("0412-4", {{1, 0}}),
        scoreFile("0412-5", {{2, 1}})};
    // A file whose name does not end in "_score.xml", holding a scored entry for form 1. The count
    // of 3 expected for form 1 shows that this file is not counted.
    ASSERT_TRUE(WriteWholeFile(scores.File("notes.xml"), "<QuestionsScoringData><Entry><ID>1</ID>"
                                                         "<ScoredValues><Entry><ID>1</ID><Value>1"
                                                         "</Value></Entry></ScoredValues></Entry>"
                                                         "</QuestionsScoringData>"));
    std::vector<std::string> before;
    for (const std::string& path : files)
        before.push_back(ReadWholeFile(path));
    // The prompt text that goes between the count and the form's name; each expected prompt is
    // built from it.
    const std::string strTail = ".\n\nWhen the form is removed and the changes are saved, those "
                                "scores are no longer shown in the call lists, the reports and My "
                                "Call Score; the score files keep them.\n\nRemove the form ";
    struct SCase {
        int nForm; // tree index of the form deleted
        int nAnswer;
        std::string strPrompt;
        std::vector<std::string> titles; // saved afterwards
    };
    // Form 1 is deleted twice, answered No and then Yes, then form 2 with Yes. Form 3, which
    // scored no calls, gets the plain question instead of a count.
    const SCase cases[] = {
        {0,
         IDNO,
         "3 calls are scored on the form \"Sales call\"" + strTail + "\"Sales call\"?",
         {"Sales call", "Support", "Unused"}},
        {0,
         IDYES,
         "3 calls are scored on the form \"Sales call\"" + strTail + "\"Sales call\"?",
         {"Support", "Unused"}},
        {1,
         IDYES,
         "2 calls are scored on the form \"Support\"" + strTail + "\"Support\"?",
         {"Sales call", "Unused"}},
        {2, IDYES, "Are you sure you want to remove selected item(s)?", {"Sales call", "Support"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.strPrompt + " " + std::to_string(c.nAnswer));
        // Each case starts from the same three forms in the file and an empty answer queue.
        SetUp();
        WriteFormsFile({MakeForm(1, "Sales call", {100}), MakeForm(2, "Support", {100}),
                        MakeForm(3, "Unused", {100})});
        // The store counts scores in this folder, which holds the score files written above.
        m_store->SetFolder(scores.Path().c_str());
        // The single answer, for the single box the delete shows.
        theApp.m_answers.push_back(c.nAnswer);
        HWND hWndDlg = nullptr;
        const int nResult = Run(hWndDlg, {[&] {
                                    // Selects the case's form, so that ID_DELETE_SELECTED acts on
                                    // it.
                                    TreeView_SelectItem(::GetDlgItem(hWndDlg, IDC_FORMS_TREE),
                                                        TreeItem(hWndDlg, c.nForm));
                                    Command(hWndDlg, ID_DELETE_SELECTED);
                                    // Save Changes right after, so the file shows whether the form
                                    // went. Every remaining form totals 100, so nothing holds the
                                    // save back.
                                    Command(hWndDlg, IDOK);
                                    return true;
                                }});
        EXPECT_EQ(nResult, IDOK);
        ASSERT_EQ(theApp.m_prompts.size(), 1u);
        EXPECT_EQ(theApp.m_prompts[0], c.strPrompt);
        EXPECT_EQ(theApp.m_icons[0], static_cast<UINT>(MB_ICONEXCLAMATION));
        m_store->Clear();
        // Reloaded from the file, so the titles checked are what was saved, not what the dialog
        // held.
        ASSERT_TRUE((Tell(m_store->Load(GetScoreFormsFilePath())).read == ESharedRead::Read));
        EXPECT_EQ(StoredTitles(), c.titles);
        // Neither the delete nor the save changes any score file: each stays byte for byte as
        // written.
        for (size_t i = 0; i < files.size(); ++i)
            EXPECT_EQ(ReadWholeFile(files[i]), before[i]) << files[i];
    }
}

// A form kept without owner or creation time gets the logon name and the
// current time when it is shown, and keeps them.
TEST_F(ManageCallScoreFormsTest, FormWithoutTimeOrOwnerGetsThemWhenShown) {
    CScoreFormEntry form = MakeForm(2, "Old form", {100});
    // A zero time and an empty owner, as a form kept without them holds.
    form.SetTime(0);
    form.SetOwner("");
    WriteFormsFile({form});
    HWND hWndDlg = nullptr;
    LONG nTime = 0, nBefore = Now();
    std::string strOwner, strUser;
    const int nResult = Run(hWndDlg, {[&] {
                                // Read from the store at once, before any selection: showing the
                                // first form on opening is enough to fill both values.
                                const CScoreFormEntry* pForm = m_store->FindForm(2);
                                if (pForm != nullptr) {
                                    nTime = pForm->GetTime();
                                    strOwner = pForm->GetOwner();
                                }
                                strUser = Text(hWndDlg, IDC_FORM_USER);
                                // Saved, so the reload below can check that the stamped time was
                                // written.
                                Command(hWndDlg, IDOK);
                                return true;
                            }});
    EXPECT_EQ(nResult, IDOK);
    EXPECT_GE(nTime, nBefore);
    EXPECT_LE(nTime, Now());
    EXPECT_EQ(strOwner, LogonName());
    EXPECT_EQ(strUser.rfind("User: " + LogonName() + " - ", 0), 0u) << strUser;
    m_store->Clear();
    ASSERT_TRUE((Tell(m_store->Load(GetScoreFormsFilePath())).read == ESharedRead::Read));
    ASSERT_NE(m_store->FindForm(2), nullptr);
    EXPECT_EQ(m_store->FindForm(2)->GetTime(), nTime);
}

// The total of the shown form decides: exactly 100 shows Save Changes, which
// saves and closes; anything else shows the warning and hides and disables
// Save Changes, and Save Changes (as Enter sends it) leaves the dialog open.
TEST_F(ManageCallScoreFormsTest, BiasTotalDecidesWhetherSaveChangesSaves) {
    struct SCase {
        std::vector<double> biases;
        const char* pszLabel;
        bool bBalanced;
    };
    // 50 + 40 = 90 and 33 * 3 = 99 fall short, and 100 + 10 = 110 goes over; only 50 + 50 and 4 *
    // 25 reach exactly 100.
    const SCase cases[] = {
        {{50, 40}, "Total Bias: 90%", false},         {{50, 50}, "Total Bias: 100%", true},
        {{25, 25, 25, 25}, "Total Bias: 100%", true}, {{33, 33, 33}, "Total Bias: 99%", false},
        {{100, 10}, "Total Bias: 110%", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszLabel);
        SetUp();
        WriteFormsFile({MakeForm(1, "Form", c.biases)});
        // The file as written, to compare with the file after the run.
        const std::string before = ReadWholeFile(std::string(GetScoreFormsFilePath()));
        HWND hWndDlg = nullptr;
        std::string strBias;
        bool bWarning = !c.bBalanced, bSaveVisible = c.bBalanced, bSaveEnabled = c.bBalanced,
             bOpenAfterSave = false;
        const int nResult = Run(hWndDlg, {[&] {
                                    strBias = Text(hWndDlg, IDC_FORM_BIAS);
                                    bWarning = Visible(hWndDlg, IDC_FORM_BIAS_WARNING);
                                    bSaveVisible = Visible(hWndDlg, IDOK);
                                    bSaveEnabled = Enabled(hWndDlg, IDOK);
                                    // Only the 50-and-40 case is captured as a picture.
                                    if (!c.bBalanced && c.biases.size() == 2 && c.biases[0] == 50)
                                        SaveDialogPng(hWndDlg, "ManageCallScoreForms_bias90.png");
                                    // Renamed, so that a save would change the file.
                                    m_store->FindForm(1)->SetTitle("Changed");
                                    Command(hWndDlg, IDOK);
                                    // A dialog that ends stays on screen until its
                                    // loop returns: only the one that must stay open
                                    // is looked at.
                                    if (!c.bBalanced) {
                                        smalldlg::PumpTranslated(100);
                                        bOpenAfterSave = ::IsWindowVisible(hWndDlg) != FALSE;
                                        // The unbalanced case ends with Cancel, which is why
                                        // IDCANCEL is its expected result.
                                        Command(hWndDlg, IDCANCEL);
                                    }
                                    return true;
                                }});
        EXPECT_EQ(nResult, c.bBalanced ? IDOK : IDCANCEL);
        EXPECT_EQ(strBias, c.pszLabel);
        EXPECT_EQ(bWarning, !c.bBalanced);
        EXPECT_EQ(bSaveVisible, c.bBalanced);
        EXPECT_EQ(bSaveEnabled, c.bBalanced);
        if (!c.bBalanced) {
            EXPECT_TRUE(bOpenAfterSave);
        }
        const std::string after = ReadWholeFile(std::string(GetScoreFormsFilePath()));
        // The file changed exactly when the form was balanced, and then it carries the new title.
        EXPECT_EQ(after == before, !c.bBalanced);
        EXPECT_EQ(after.find("<Title>Changed</Title>") != std::string::npos, c.bBalanced);
        // No message box appears in any case; a refused save shows only the warning.
        EXPECT_TRUE(theApp.m_prompts.empty());
    }
}

// Save Changes looks at every form: one that does not add up to 100 is
// selected and shown instead, with its warning, and nothing is written.
TEST_F(ManageCallScoreFormsTest, SaveChangesShowsTheFormWhoseBiasesDoNotAddUp) {
    // {50, 40} gives 90 percent, and an empty list leaves the third form with no questions.
    const std::vector<std::vector<double>> unbalanced = {{50, 40}, {}};
    for (const auto& biases : unbalanced) {
        SCOPED_TRACE(biases.size());
        SetUp();
        // The first two forms total 100 each; the third is rebuilt in the step.
        WriteFormsFile({MakeForm(1, "Balanced", {100}), MakeForm(2, "Balanced too", {60, 40}),
                        MakeForm(3, "Unbalanced", {10})});
        const std::string before = ReadWholeFile(std::string(GetScoreFormsFilePath()));
        HWND hWndDlg = nullptr;
        int nSelected = -1;
        std::string strName;
        bool bWarning = false, bOpen = false;
        Run(hWndDlg, {[&] {
                          // The third form as the test wants it: a form the
                          // file cannot hold (no questions) or 90 percent.
                          CScoreFormEntry* pForm = m_store->FindForm(3);
                          // The file's questions are dropped before the case's biases are added,
                          // every one with ID 7.
                          pForm->RemoveAllQuestions();
                          for (double bias : biases)
                              pForm->AddQuestion(MakeQuestion(7, "Q", CQuestion::TYPE_SCALE, bias));
                          Command(hWndDlg, IDOK);
                          return true;
                      },
                      [&] {
                          bOpen = ::IsWindowVisible(hWndDlg) != FALSE;
                          // Index 2 is the third form, the one Save Changes must select, though
                          // the first form was shown when Save Changes was pressed.
                          nSelected = SelectedTreeIndex(hWndDlg);
                          strName = Text(hWndDlg, IDC_FORM_NAME);
                          bWarning = Visible(hWndDlg, IDC_FORM_BIAS_WARNING);
                          Command(hWndDlg, IDCANCEL);
                          return true;
                      }});
        EXPECT_TRUE(bOpen);
        EXPECT_EQ(nSelected, 2);
        EXPECT_EQ(strName, "Unbalanced");
        EXPECT_TRUE(bWarning);
        // Nothing was written: the file matches its contents from before the run.
        EXPECT_EQ(ReadWholeFile(std::string(GetScoreFormsFilePath())), before);
    }
}

// A form is renamed by editing its tree label. Save Changes during the edit
// only ends it, keeping the text; an empty text changes nothing. Save
// Changes then writes the title; Cancel reloads the file's.
TEST_F(ManageCallScoreFormsTest, RenamingByLabelEditIsSavedOrCancelled) {
    struct SCase {
        const char* pszTyped;
        int nEnd;
        const char* pszTitle; // in the file afterwards
    };
    // Three cases: a title with & and < > that must survive the save, a rename that Cancel drops,
    // and an empty text that keeps the old title.
    const SCase cases[] = {{"Renamed & <checked>", IDOK, "Renamed & <checked>"},
                           {"Renamed", IDCANCEL, "Sales call"},
                           {"", IDOK, "Sales call"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszTyped);
        SetUp();
        WriteFormsFile({MakeForm(1, "Sales call", {100})});
        HWND hWndDlg = nullptr;
        bool bOpenAfterEnd = false;
        std::string strLabel, strName;
        const int nResult =
            Run(hWndDlg, {[&] {
                              HWND hWndTree = ::GetDlgItem(hWndDlg, IDC_FORMS_TREE);
                              ::SetFocus(hWndTree);
                              // TVM_EDITLABELA returns the edit's handle, or null when no edit
                              // began; then the step is tried again.
                              HWND hWndEdit = reinterpret_cast<HWND>(::SendMessageA(
                                  hWndTree, TVM_EDITLABELA, 0,
                                  reinterpret_cast<LPARAM>(TreeView_GetRoot(hWndTree))));
                              if (hWndEdit == nullptr)
                                  return false;
                              ::SetWindowTextA(hWndEdit, c.pszTyped);
                              // Ends the edit only: the text is kept.
                              Command(hWndDlg, IDOK);
                              // The dialog is still open after IDOK, since IDOK only ended the
                              // edit.
                              bOpenAfterEnd = ::IsWindowVisible(hWndDlg) != FALSE;
                              return true;
                          },
                          [&] {
                              strLabel = TreeLabels(hWndDlg)[0];
                              strName = Text(hWndDlg, IDC_FORM_NAME);
                              // The second Save Changes, or Cancel, now ends the dialog.
                              Command(hWndDlg, c.nEnd);
                              return true;
                          }});
        EXPECT_EQ(nResult, c.nEnd);
        EXPECT_TRUE(bOpenAfterEnd);
        // An empty text keeps the old label, so in that case the label and the name show "Sales
        // call".
        const std::string strShown = c.pszTyped[0] != '\0' ? c.pszTyped : "Sales call";
        EXPECT_EQ(strLabel, strShown);
        EXPECT_EQ(strName, strShown);
        // The store after Run: a Cancel has already put the file's title back.
        EXPECT_EQ(StoredTitles(), std::vector<std::string>{c.pszTitle});
        m_store->Clear();
        // Reloaded from disk to check that the file holds the expected title too.
        ASSERT_TRUE((Tell(m_store->Load(GetScoreFormsFilePath())).read == ESharedRead::Read));
        EXPECT_EQ(StoredTitles(), std::vector<std::string>{c.pszTitle});
    }
}

// A save that fails (the forms' file cannot be replaced) is told in one box,
// the dialog's: the store's reason and where it kept the changes. The dialog
// stays open with the changes; Cancel then drops them only once the user
// agrees: it dropped a new form without a word.
TEST_F(ManageCallScoreFormsTest, AFailedSaveIsToldInOneBoxAndTheDialogStaysOpen) {
    WriteFormsFile({MakeForm(1, "Sales call", {100})});
    // The forms' file path, kept so the test can set and clear its read-only attribute.
    const std::string file(GetScoreFormsFilePath());
    HWND hWndDlg = nullptr;
    bool bOpen = false, bOpenAfterNo = false;
    std::string titleAfterNo;
    // The save's box, then Cancel's question: No, and then Yes.
    theApp.m_answers = {IDOK, IDNO, IDYES};
    EXPECT_EQ(IDCANCEL, Run(hWndDlg, {[&] {
                                // A change, so that Save Changes has something to write.
                                m_store->FindForm(1)->SetTitle("Renamed");
                                ::SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY);
                                // The read-only file makes the save fail. Its box gets the first
                                // queued answer, IDOK.
                                Command(hWndDlg, IDOK);
                                ::SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
                                // The failed save has left the dialog open.
                                bOpen = ::IsWindowVisible(hWndDlg) != FALSE;
                                // First Cancel: the question is answered No, so the dialog stays
                                // open and the rename is kept.
                                Command(hWndDlg, IDCANCEL);
                                bOpenAfterNo = ::IsWindowVisible(hWndDlg) != FALSE;
                                titleAfterNo =
                                    m_store->FindForm(1) ? m_store->FindForm(1)->GetTitle() : "";
                                // Second Cancel: answered Yes, so the changes are dropped and the
                                // dialog ends.
                                Command(hWndDlg, IDCANCEL);
                                return true;
                            }}));
    EXPECT_TRUE(bOpen);
    EXPECT_TRUE(bOpenAfterNo);
    EXPECT_EQ("Renamed", titleAfterNo) << "No keeps the session's changes";
    ASSERT_EQ(3u, theApp.m_prompts.size());
    // The save's box names the file, says it is read-only and says where the changes were kept.
    EXPECT_NE(std::string::npos, theApp.m_prompts[0].find(file)) << theApp.m_prompts[0];
    EXPECT_NE(std::string::npos, theApp.m_prompts[0].find("read-only")) << theApp.m_prompts[0];
    EXPECT_NE(std::string::npos, theApp.m_prompts[0].find("have been kept in"))
        << theApp.m_prompts[0];
    // Each of Cancel's two questions repeats the save's whole message and asks "Drop them?".
    for (size_t i : {1u, 2u}) {
        EXPECT_NE(std::string::npos, theApp.m_prompts[i].find(theApp.m_prompts[0]))
            << theApp.m_prompts[i];
        EXPECT_NE(std::string::npos, theApp.m_prompts[i].find("Drop them?")) << theApp.m_prompts[i];
    }
    // After Yes the store holds the file's title again, so the rename was neither saved nor kept.
    EXPECT_EQ(std::vector<std::string>{"Sales call"}, StoredTitles());
}

// Save Changes with nothing changed while the forms' file cannot be read (a
// folder stands in its place): nothing of the session's is lost, and the
// dialog closes without a box. It showed a box without a word and stayed
// open.
TEST_F(ManageCallScoreFormsTest, SaveWithNothingChangedClosesWhateverTheFile) {
    WriteFormsFile({MakeForm(1, "Sales call", {100})});
    const std::string file(GetScoreFormsFilePath());
    HWND hWndDlg = nullptr;
    EXPECT_EQ(IDOK, Run(hWndDlg, {[&] {
                            // The file is replaced by a folder of the same name while the dialog
                            // is open, so the file can no longer be read.
                            EXPECT_TRUE(::DeleteFileA(file.c_str()));
                            EXPECT_TRUE(::CreateDirectoryA(file.c_str(), nullptr));
                            // Nothing was changed in the session, so Save Changes closes the
                            // dialog and IDOK comes back.
                            Command(hWndDlg, IDOK);
                            return true;
                        }}));
    ::RemoveDirectoryA(file.c_str());
    // The streamed text is built only when the check fails, which is when at least one prompt
    // exists, so index 0 is in range.
    EXPECT_TRUE(theApp.m_prompts.empty()) << "[" << theApp.m_prompts[0] << "]";
}

// Escape while a label is edited cancels the edit, not the dialog.
TEST_F(ManageCallScoreFormsTest, CancelDuringLabelEditCancelsTheEditOnly) {
    WriteFormsFile({MakeForm(1, "Sales call", {100})});
    HWND hWndDlg = nullptr;
    bool bOpen = false;
    std::string strLabel;
    Run(hWndDlg, {[&] {
            HWND hWndTree = ::GetDlgItem(hWndDlg, IDC_FORMS_TREE);
            ::SetFocus(hWndTree);
            HWND hWndEdit = reinterpret_cast<HWND>(::SendMessageA(
                hWndTree, TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(TreeView_GetRoot(hWndTree))));
            if (hWndEdit == nullptr)
                return false;
            ::SetWindowTextA(hWndEdit, "Not kept");
            // IDCANCEL while the label edit is open ends the edit and drops "Not kept".
            Command(hWndDlg, IDCANCEL);
            bOpen = ::IsWindowVisible(hWndDlg) != FALSE;
            // Read right after: the label is back to its old text, and the dialog is still shown.
            strLabel = TreeLabels(hWndDlg)[0];
            // A second Cancel, with no edit open, closes the dialog.
            Command(hWndDlg, IDCANCEL);
            return true;
        }});
    EXPECT_TRUE(bOpen);
    EXPECT_EQ(strLabel, "Sales call");
}

// Deleting a form asks first; Yes removes it from the tree and the store.
TEST_F(ManageCallScoreFormsTest, DeletingAFormAsksFirst) {
    for (int nAnswer : {IDNO, IDYES}) {
        SCOPED_TRACE(nAnswer);
        SetUp();
        WriteFormsFile({MakeForm(1, "First", {100}), MakeForm(2, "Second", {100})});
        theApp.m_answers.push_back(nAnswer);
        HWND hWndDlg = nullptr;
        std::vector<std::string> labels;
        std::vector<std::string> titles;
        Run(hWndDlg, {[&] {
                // The first form is selected on opening, so the delete aims at "First".
                Command(hWndDlg, ID_DELETE_SELECTED);
                labels = TreeLabels(hWndDlg);
                titles = StoredTitles();
                Command(hWndDlg, IDCANCEL);
                return true;
            }});
        ASSERT_EQ(theApp.m_prompts.size(), 1u);
        EXPECT_EQ(theApp.m_prompts[0], "Are you sure you want to remove selected item(s)?");
        EXPECT_EQ(theApp.m_icons[0], static_cast<UINT>(MB_ICONEXCLAMATION));
        // Yes leaves "Second" in both the tree and the store; No leaves both forms.
        const std::vector<std::string> expected = nAnswer == IDYES
                                                      ? std::vector<std::string>{"Second"}
                                                      : std::vector<std::string>{"First", "Second"};
        EXPECT_EQ(labels, expected);
        EXPECT_EQ(titles, expected);
    }
}

// Deleting the only form and saving the changes leaves a file without forms:
// the form does not come back when the forms are read again (the next start).
TEST_F(ManageCallScoreFormsTest, DeletingTheOnlyFormSticks) {
    WriteFormsFile({MakeForm(1, "Only", {100})});
    theApp.m_answers.push_back(IDYES);
    HWND hWndDlg = nullptr;
    std::vector<std::string> labels;
    EXPECT_EQ(IDOK, Run(hWndDlg, {[&] {
                            // The Yes queued above lets the delete go through.
                            Command(hWndDlg, ID_DELETE_SELECTED);
                            labels = TreeLabels(hWndDlg);
                            // With no form left, none can fail the bias check, and Save Changes
                            // ends the dialog with IDOK.
                            Command(hWndDlg, IDOK);
                            return true;
                        }}));
    EXPECT_TRUE(labels.empty());
    m_store->Clear();
    ASSERT_TRUE((Tell(m_store->Load(GetScoreFormsFilePath())).read == ESharedRead::Read));
    EXPECT_TRUE(StoredTitles().empty());
    // The saved file holds no "<Entry>" element, so no form is left to read back.
    EXPECT_EQ(std::string::npos,
              ReadWholeFile(std::string(GetScoreFormsFilePath())).find("<Entry>"));
}

// Deleting question 2 of 4 asks first, then renumbers the rows below it;
// their tooltips move with them.
TEST_F(ManageCallScoreFormsTest, DeletingAQuestionRenumbersTheRows) {
    for (int nAnswer : {IDNO, IDYES}) {
        SCOPED_TRACE(nAnswer);
        SetUp();
        WriteFormsFile({MakeForm(1, "Form", {25, 25, 25, 25})});
        theApp.m_answers.push_back(nAnswer);
        HWND hWndDlg = nullptr;
        Rows rows;
        std::string strTip, strBias;
        int nQuestions = 0;
        Run(hWndDlg, {[&] {
                // Row 1 is the second question, Q2.
                SelectRow(hWndDlg, 1);
                Command(hWndDlg, ID_DELETE_QUESTION);
                rows = ListRows(hWndDlg);
                // After the delete, the tooltip of row 1 belongs to whatever row is there now: Q3
                // when the delete went through, Q2 when it did not.
                strTip = CellTip(hWndDlg, 1, 2);
                strBias = Text(hWndDlg, IDC_FORM_BIAS);
                nQuestions = m_store->FindForm(1)->GetQuestionCount();
                Command(hWndDlg, IDCANCEL);
                return true;
            }});
        ASSERT_EQ(theApp.m_prompts.size(), 1u);
        EXPECT_EQ(theApp.m_prompts[0], "Are you sure you want to remove selected item(s)?");
        if (nAnswer == IDYES) {
            EXPECT_EQ(rows, (Rows{{"1", "Scale", "Q1", "25%"},
                                  {"2", "Scale", "Q3", "25%"},
                                  {"3", "Scale", "Q4", "25%"}}));
            EXPECT_EQ(strTip, "Q3");
            // 25 * 3 = 75 once one of the four questions is gone.
            EXPECT_EQ(strBias, "Total Bias: 75%");
            EXPECT_EQ(nQuestions, 3);
        } else {
            EXPECT_EQ(rows.size(), 4u);
            EXPECT_EQ(strTip, "Q2");
            EXPECT_EQ(nQuestions, 4);
        }
    }
}

// The file dialog's name box (an edit, or the edit inside a combo box).
HWND FileNameBox(HWND hWndFileDlg) {
    // Tries the two control IDs in turn and uses the first one the dialog holds. A combo box is
    // searched for its Edit child; otherwise the control itself is the name box.
    for (int nID : {0x47c, 0x480}) {
        HWND hWnd = ::GetDlgItem(hWndFileDlg, nID);
        if (hWnd == nullptr)
            continue;
        HWND hWndEdit = ::FindWindowExA(hWnd, nullptr, "Edit", nullptr);
        return hWndEdit != nullptr ? hWndEdit : hWnd;
    }
    return nullptr;
}

// Steps that answer the file dialog the command opens with the path.
std::vector<CUiScript::Step> AnswerFileDialog(HWND& hWndDlg, HWND& hWndFileDlg,
                                              const std::string& strPath) {
    // Waits until the file dialog opened by the posted command sits on top of the main dialog.
    return {[&] { return (hWndFileDlg = FindThreadDialog(hWndDlg)) != nullptr; },
            [&, strPath] {
                // Returns false while the file dialog's name box cannot be found, so the step is
                // tried again.
                HWND hWndName = FileNameBox(hWndFileDlg);
                if (hWndName == nullptr)
                    return false;
                ::SetWindowTextA(hWndName, strPath.c_str());
                ::PostMessageA(hWndFileDlg, WM_COMMAND, IDOK, 0);
                return true;
            },
            [&] { return !::IsWindow(hWndFileDlg) && theApp.m_prompts.size() == 1; }};
}

// Concatenates step lists in order, so a shared run of steps can sit between a test's own steps.
std::vector<CUiScript::Step> Join(std::vector<std::vector<CUiScript::Step>> parts) {
    std::vector<CUiScript::Step> steps;
    for (auto& part : parts)
        steps.insert(steps.end(), part.begin(), part.end());
    return steps;
}

// A form holds ten questions: the eleventh is refused with a message, before
// any dialog opens.
TEST_F(ManageCallScoreFormsTest, EleventhQuestionIsRefused) {
    for (UINT nCommand : {ID_NEW_QUESTION, ID_ADD_PREDEFINED_QUESTION}) {
        SCOPED_TRACE(nCommand);
        SetUp();
        // Ten questions at 10 each: the form is full, and it also totals 100.
        WriteFormsFile({MakeForm(1, "Full", std::vector<double>(10, 10.0))});
        HWND hWndDlg = nullptr;
        HWND hWndOther = nullptr;
        size_t nRows = 0;
        Run(hWndDlg, {[&] {
                          // Posted, since the command may open a dialog, and that dialog must not
                          // run inside this step.
                          PostCommand(hWndDlg, nCommand);
                          return true;
                      },
                      [&] {
                          // Waits until the refusal's box has been recorded.
                          if (theApp.m_prompts.empty())
                              return false;
                          // Gives any dialog that might open after the box 200 ms to appear, so
                          // the check that none opened means something.
                          smalldlg::PumpTranslated(200);
                          hWndOther = FindThreadDialog(hWndDlg);
                          nRows = ListRows(hWndDlg).size();
                          Command(hWndDlg, IDCANCEL);
                          return true;
                      }});
        ASSERT_EQ(theApp.m_prompts.size(), 1u);
        EXPECT_EQ(theApp.m_prompts[0], "Only 10 questions can be included in one form.");
        EXPECT_EQ(theApp.m_icons[0], static_cast<UINT>(MB_ICONEXCLAMATION));
        EXPECT_EQ(hWndOther, nullptr);
        // The form still shows ten rows and holds ten questions.
        EXPECT_EQ(nRows, 10u);
        EXPECT_EQ(m_store->GetFormCount(), 1);
        EXPECT_EQ(m_store->FindForm(1)->GetQuestionCount(), 10);
    }
}

// A new question is edited first; on OK it gets the form's next local ID:
// 10000, or one more than the highest ID from 10000 up. Cancel adds nothing.
TEST_F(ManageCallScoreFormsTest, NewQuestionsGetTheNextLocalID) {
    struct SCase {
        LONG nFirstId; // of the form's two questions
        int nEnd;
        LONG nExpected; // the new question's ID; -1 none added
    };
    // IDs 3 and 4 include none from 10000 up, so the new ID is 10000. 10004 and 10005 give 10006.
    // 9999 and 10000 give 10001. Cancel adds nothing.
    const SCase cases[] = {
        {3, IDOK, 10000}, {10004, IDOK, 10006}, {9999, IDOK, 10001}, {3, IDCANCEL, -1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nFirstId);
        SetUp();
        // Biases 30 and 40 total 70; the new question's 30 brings the total to 100.
        WriteFormsFile({MakeForm(1, "Form", {30, 40}, c.nFirstId)});
        HWND hWndDlg = nullptr, hWndEditor = nullptr;
        Rows rows;
        std::string strBias;
        bool bSaveVisible = false;
        Run(hWndDlg, {[&] {
                          PostCommand(hWndDlg, ID_NEW_QUESTION);
                          return true;
                      },
                      [&] { return (hWndEditor = FindThreadDialog(hWndDlg)) != nullptr; },
                      [&] {
                          ::SetDlgItemTextA(hWndEditor, IDC_QUESTION_PROMPT,
                                            "Was the caller thanked?");
                          ::SetDlgItemTextA(hWndEditor, IDC_QUESTION_BIAS, "30");
                          ::PostMessageA(hWndEditor, WM_COMMAND, c.nEnd, 0);
                          return true;
                      },
                      [&] {
                          // Waits until the editor has closed, so the list shows the outcome.
                          if (::IsWindow(hWndEditor))
                              return false;
                          rows = ListRows(hWndDlg);
                          strBias = Text(hWndDlg, IDC_FORM_BIAS);
                          bSaveVisible = Visible(hWndDlg, IDOK);
                          if (c.nExpected == 10006)
                              SaveDialogPng(hWndDlg, "ManageCallScoreForms_new_question.png");
                          // Without the new question the biases do not add up to 100,
                          // and Save Changes would keep the dialog open.
                          Command(hWndDlg, c.nExpected < 0 ? IDCANCEL : IDOK);
                          return true;
                      }});
        const CScoreFormEntry* pForm = m_store->FindForm(1);
        ASSERT_NE(pForm, nullptr);
        // Cancel leaves two rows and a total of 70.
        if (c.nExpected < 0) {
            EXPECT_EQ(rows.size(), 2u);
            EXPECT_EQ(pForm->GetQuestionCount(), 2);
            EXPECT_EQ(strBias, "Total Bias: 70%");
            continue;
        }
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[2],
                  (std::vector<std::string>{"3", "Scale", "Was the caller thanked?", "30%"}));
        EXPECT_EQ(strBias, "Total Bias: 100%");
        EXPECT_TRUE(bSaveVisible);
        ASSERT_EQ(pForm->GetQuestionCount(), 3);
        // The new question comes last, as the third.
        EXPECT_EQ(pForm->GetQuestion(2)->GetID(), c.nExpected);
    }
}

// A double click on a row edits its question in place; the row follows.
TEST_F(ManageCallScoreFormsTest, DoubleClickEditsTheQuestionOfTheRow) {
    WriteFormsFile({MakeForm(1, "Form", {50, 40})});
    HWND hWndDlg = nullptr, hWndEditor = nullptr;
    Rows rows;
    std::string strBias;
    Run(hWndDlg, {[&] {
                      // A double-click notification for row 1, the second question, built the way
                      // the list control sends it.
                      NMITEMACTIVATE activate = {};
                      activate.hdr.hwndFrom = ::GetDlgItem(hWndDlg, IDC_FORM_QUESTIONS);
                      activate.hdr.idFrom = IDC_FORM_QUESTIONS;
                      activate.hdr.code = NM_DBLCLK;
                      activate.iItem = 1;
                      // Posted through a nested step: the editor's loop must
                      // not run inside this one.
                      static NMITEMACTIVATE s_activate;
                      s_activate = activate;
                      ::PostMessageA(hWndDlg, WM_NOTIFY, IDC_FORM_QUESTIONS,
                                     reinterpret_cast<LPARAM>(&s_activate));
                      return true;
                  },
                  [&] { return (hWndEditor = FindThreadDialog(hWndDlg)) != nullptr; },
                  [&] {
                      ::SetDlgItemTextA(hWndEditor, IDC_QUESTION_PROMPT, "Closed the sale?");
                      ::SetDlgItemTextA(hWndEditor, IDC_QUESTION_BIAS, "50");
                      ::SendMessageA(::GetDlgItem(hWndEditor, IDC_QUESTION_TYPE_YESNO), BM_CLICK, 0,
                                     0);
                      ::PostMessageA(hWndEditor, WM_COMMAND, IDOK, 0);
                      return true;
                  },
                  [&] {
                      if (::IsWindow(hWndEditor))
                          return false;
                      rows = ListRows(hWndDlg);
                      strBias = Text(hWndDlg, IDC_FORM_BIAS);
                      Command(hWndDlg, IDCANCEL);
                      return true;
                  }});
    // Only the second row changed. Its prompt, type and bias come from the editor, and 50 + 50
    // totals 100.
    EXPECT_EQ(rows,
              (Rows{{"1", "Scale", "Q1", "50%"}, {"2", "Yes/No", "Closed the sale?", "50%"}}));
    EXPECT_EQ(strBias, "Total Bias: 100%");
}

// A predefined question is copied with its repository ID, prompt, type and
// bias; a question the form holds already is refused.
TEST_F(ManageCallScoreFormsTest, PredefinedQuestionIsAddedOnce) {
    CQuestionRepository* pRepository = CQuestionRepository::GetInstance();
    pRepository->Clear();
    // A group with ID 0, plus one question with ID 7 under it. The picker's tree shows the group
    // as its root and the question as the group's child.
    CQuestionRepository::QUESTION_ENTRY group;
    group.ID = 0;
    group.GroupName = "Courtesy";
    group.IsGroup = 1;
    ASSERT_TRUE(pRepository->Add(group));
    CQuestionRepository::QUESTION_ENTRY entry;
    entry.ID = 7;
    entry.ParentID = 0;
    entry.GroupName = "Was the caller verified?";
    entry.IsGroup = 0;
    entry.Question = MakeQuestion(7, "Was the caller verified?", CQuestion::TYPE_YESNO, 20);
    ASSERT_TRUE(pRepository->Add(entry));
    // Saved to the questions file and then emptied, which leaves the file as the only copy of the
    // question.
    ASSERT_TRUE(Tell(pRepository->Save(GetQuestionsFilePath())).saved);
    pRepository->Clear();
    // The form's 80 plus the predefined question's 20 makes 100.
    WriteFormsFile({MakeForm(1, "Form", {80})});

    HWND hWndDlg = nullptr, hWndPicker = nullptr;
    Rows rowsOnce, rowsTwice;
    int nPicks = 0;
    // One pass of the picker: open it, choose the question, press OK, then read the rows once it
    // has closed. The test runs this pass twice.
    std::vector<CUiScript::Step> pick = {
        [&] {
            PostCommand(hWndDlg, ID_ADD_PREDEFINED_QUESTION);
            return true;
        },
        [&] { return (hWndPicker = FindThreadDialog(hWndDlg)) != nullptr; },
        [&] {
            HWND hWndTree = ::GetDlgItem(hWndPicker, IDC_PREDEFINED_TREE);
            HTREEITEM hGroup = TreeView_GetRoot(hWndTree);
            HTREEITEM hQuestion = hGroup != nullptr ? TreeView_GetChild(hWndTree, hGroup) : nullptr;
            // Returns false while the picker's tree has not been filled, so the step is tried
            // again.
            if (hQuestion == nullptr)
                return false;
            TreeView_SelectItem(hWndTree, hQuestion);
            ::PostMessageA(hWndPicker, WM_COMMAND, IDOK, 0);
            return true;
        },
        [&] {
            if (::IsWindow(hWndPicker))
                return false;
            (++nPicks == 1 ? rowsOnce : rowsTwice) = ListRows(hWndDlg);
            return true;
        }};
    std::vector<CUiScript::Step> steps = Join({pick, pick});
    steps.push_back([&] {
        Command(hWndDlg, IDCANCEL);
        return true;
    });
    Run(hWndDlg, steps);
    const Rows expected = {{"1", "Scale", "Q1", "80%"},
                           {"2", "Yes/No", "Was the caller verified?", "20%"}};
    EXPECT_EQ(rowsOnce, expected);
    // The second pick changed nothing and was refused, with the only box the run showed.
    EXPECT_EQ(rowsTwice, expected);
    ASSERT_EQ(theApp.m_prompts.size(), 1u);
    EXPECT_EQ(theApp.m_prompts[0], "This question is already in the form.");
    EXPECT_EQ(theApp.m_icons[0], static_cast<UINT>(MB_ICONEXCLAMATION));
}

// Export writes every form to the chosen file and says so; the file reads
// back as the same forms.
TEST_F(ManageCallScoreFormsTest, ExportWritesTheFormsToTheChosenFile) {
    CTempFolder folder;
    const std::string strPath = folder.File("Exported forms.xml");
    // Titles with & and < > check that the exported text reads back unchanged.
    WriteFormsFile({MakeForm(1, "Sales & <support>", {100}), MakeForm(2, "Second", {50, 50})});
    HWND hWndDlg = nullptr, hWndFileDlg = nullptr;
    std::vector<CUiScript::Step> steps = Join({{[&] {
                                                   PostCommand(hWndDlg, ID_EXPORT_FORMS);
                                                   return true;
                                               }},
                                               AnswerFileDialog(hWndDlg, hWndFileDlg, strPath),
                                               {[&] {
                                                   Command(hWndDlg, IDCANCEL);
                                                   return true;
                                               }}});
    Run(hWndDlg, steps);
    ASSERT_EQ(theApp.m_prompts.size(), 1u);
    EXPECT_EQ(theApp.m_prompts[0],
              "Call Score Forms exports successfully into the file: " + strPath);
    EXPECT_EQ(theApp.m_icons[0], static_cast<UINT>(MB_ICONINFORMATION));
    m_store->Clear();
    // Loads the exported file into the emptied store to check what it holds.
    ASSERT_TRUE((Tell(m_store->Load(strPath.c_str())).read == ESharedRead::Read));
    EXPECT_EQ(StoredTitles(), (std::vector<std::string>{"Sales & <support>", "Second"}));
}

// Import replaces the forms in memory only: Cancel brings back the file's.
// A file that does not parse is reported and costs none of the forms held,
// unsaved ones included.
TEST_F(ManageCallScoreFormsTest, ImportReplacesTheFormsOrKeepsThemOnFailure) {
    CTempFolder folder;
    const std::string strGood = folder.File("good.xml");
    const std::string strBad = folder.File("bad.xml");
    // good.xml gets forms 5 and 6, written the same way as the forms' file.
    WriteFormsFile({MakeForm(5, "Imported one", {100}), MakeForm(6, "Imported two", {100})},
                   strGood);
    // Cut off in the middle of an element, so it does not parse.
    ASSERT_TRUE(WriteWholeFile(strBad, "<FormData GlobalID=3><Entry><ID>1</I"));
    struct SCase {
        std::string strPath;
        std::string strPrompt;
        UINT nIcon;
        std::vector<std::string> labels;
    };
    const SCase cases[] = {
        {strGood,
         "Call Score Forms imports successfully from the file: " + strGood,
         MB_ICONINFORMATION,
         {"Imported one", "Imported two"}},
        {strBad,
         "Failed to import forms from the file: " + strBad,
         MB_ICONEXCLAMATION,
         {"Held", "New Form"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.strPath);
        SetUp();
        WriteFormsFile({MakeForm(1, "Held", {100})});
        HWND hWndDlg = nullptr, hWndFileDlg = nullptr;
        std::vector<std::string> labels;
        std::vector<CUiScript::Step> steps =
            Join({{[&] {
                      // An unsaved new form, added before the import; a failed import must keep it
                      // beside "Held".
                      Command(hWndDlg, ID_NEW_SCORE_FORM);
                      PostCommand(hWndDlg, ID_IMPORT_FORMS);
                      return true;
                  }},
                  AnswerFileDialog(hWndDlg, hWndFileDlg, c.strPath),
                  {[&] {
                      labels = TreeLabels(hWndDlg);
                      Command(hWndDlg, IDCANCEL);
                      return true;
                  }}});
        Run(hWndDlg, steps);
        ASSERT_EQ(theApp.m_prompts.size(), 1u);
        EXPECT_EQ(theApp.m_prompts[0], c.strPrompt);
        EXPECT_EQ(theApp.m_icons[0], c.nIcon);
        EXPECT_EQ(labels, c.labels);
        // In both cases Cancel reloaded the forms' file, so the store holds only "Held" again.
        EXPECT_EQ(StoredTitles(), std::vector<std::string>{"Held"});
    }
}

// A new location from the settings dialog: the forms are read from there
// (none when it holds no file) and the scores go to its folder.
TEST_F(ManageCallScoreFormsTest, NewLocationReadsTheFormsKeptThere) {
    for (bool bFileThere : {true, false}) {
        SCOPED_TRACE(bFileThere);
        SetUp();
        // The forms' file at the start location holds "Shared form".
        WriteFormsFile({MakeForm(1, "Shared form", {100})});
        // The file at the per-user location. It is deleted first so that the second case finds
        // none there.
        const std::string strUserFile =
            std::string(CSettings::GetConfigFilePath(FALSE, "scoreforms.xml"));
        ::DeleteFileA(strUserFile.c_str());
        // In the first case "Personal form" is written there.
        if (bFileThere)
            WriteFormsFile({MakeForm(4, "Personal form", {100})}, strUserFile);
        HWND hWndDlg = nullptr, hWndSettings = nullptr;
        std::vector<std::string> labelsBefore, labels;
        std::string strName;
        int nSelected = -1;
        Run(hWndDlg, {[&] {
                          labelsBefore = TreeLabels(hWndDlg);
                          // Posted, since the settings dialog runs modally.
                          PostCommand(hWndDlg, ID_SET_SCORE_LOCATION);
                          return true;
                      },
                      [&] { return (hWndSettings = FindThreadDialog(hWndDlg)) != nullptr; },
                      [&] {
                          ::SendMessageA(::GetDlgItem(hWndSettings, IDC_FORMS_LOCATION_USER),
                                         BM_CLICK, 0, 0);
                          ::SendMessageA(::GetDlgItem(hWndSettings, IDC_SCORES_LOCATION_USER),
                                         BM_CLICK, 0, 0);
                          ::PostMessageA(hWndSettings, WM_COMMAND, IDOK, 0);
                          // Both user choices are made and OK is posted, so the forms and the
                          // scores move to the user location.
                          return true;
                      },
                      [&] {
                          // Waits for the settings dialog to close before the tree is read.
                          if (::IsWindow(hWndSettings))
                              return false;
                          labels = TreeLabels(hWndDlg);
                          nSelected = SelectedTreeIndex(hWndDlg);
                          strName = Text(hWndDlg, IDC_FORM_NAME);
                          Command(hWndDlg, IDCANCEL);
                          return true;
                      }});
        EXPECT_EQ(labelsBefore, std::vector<std::string>{"Shared form"});
        // The store's folder is now the user's configuration folder, where the scores go.
        EXPECT_EQ(std::string(m_store->GetFolder()),
                  std::string(CSettings::GetConfigFilePath(FALSE, "")));
        if (bFileThere) {
            EXPECT_EQ(labels, std::vector<std::string>{"Personal form"});
            EXPECT_EQ(nSelected, 0);
            EXPECT_EQ(strName, "Personal form");
        } else {
            // With no file at the new location, the tree is empty and the name box blank.
            EXPECT_TRUE(labels.empty());
            EXPECT_EQ(strName, "");
        }
    }
}

} // namespace
