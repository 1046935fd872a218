// ManageCallScoreForms.cpp: the score forms manager.
#include "ManageCallScoreForms.h"
#include "SharedFileTold.h"

#include "AppMessages.h"
#include "AppPaths.h"
#include "CallScoreFormsSettingsDlg.h"
#include "LabelEditTreeCtrl.h"
#include "PredefinedQuestionDlgs.h"
#include "QuestionEditDlg.h"
#include "RecordingChanges.h"
#include "ScoredFileListEntry.h"
#include "ScoreFormsRes.h"
#include "ScoringRes.h"
#include "SlicedImageList.h"
#include "resource.h"

#include "QuestionRepository.h"
#include "ScoreFormManager.h"

#include "Common/SaveFolders.h"
#include "Common/SharedFile.h"

#include "framework/CommonDialogs.h"
#include "framework/DataExchange.h"
#include "framework/FileTimes.h"

#include <vector>

namespace {

// CanAddQuestion compares the questions list's row count with this before either add path opens
// its dialog. The count stands for the form's questions because ShowForm adds one row per
// question. kTooManyQuestions repeats the number in its text, so the two must change together.
const int kMaxQuestions = 10;
// Used both for removing a question and for removing a form that no score file names (or whose
// tree item carries no form).
const char kConfirmRemove[] = "Are you sure you want to remove selected item(s)?";
const char kTooManyQuestions[] = "Only 10 questions can be included in one form.";
const char kFormsFileName[] = "CallScoreForms.xml";
const char kFormsFilter[] = "Call Score Forms (*.xml)|*.xml||";
// 2000-01-01 00:00:00 UTC in seconds since 1970: a form created before it
// has no real creation time.
const LONG kEarliestFormTime = 946684800;

// The toolbars' child ids and places (pixels from the client's left, both
// kBarTop from its top).
const UINT kFormsBarId = 0xE810;
const UINT kQuestionsBarId = 0xE811;
// CreateToolbar passes these to SetWindowPos together with the size the bar works out for itself,
// so only each bar's top-left corner is fixed here.
const int kFormsBarLeft = 10;
const int kQuestionsBarLeft = 180;
const int kBarTop = 5;

// Subitem indexes, in the order OnInitDialog inserts the columns. COLUMN_NUMBER is the item's own
// text, set by InsertItem and by the renumbering in OnDeleteQuestion.
enum { COLUMN_NUMBER, COLUMN_TYPE, COLUMN_QUESTION, COLUMN_BIAS };

// The current time on the same seconds scale that form times and kEarliestFormTime use, narrowed
// to LONG.
LONG CurrentTime() {
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    return static_cast<LONG>(SecondsFromFileTime(now));
}

// GetUserNameA fails when the name does not fit the buffer; any failure gives an empty string,
// which ShowForm treats as a form with no owner.
CString LogonName() {
    char szName[1000] = "";
    DWORD nSize = sizeof szName;
    if (!::GetUserNameA(szName, &nSize))
        szName[0] = '\0';
    return szName;
}

// The time in the user's default date and time format, local time.
CString FormatTime(LONG time) {
    const FILETIME utc = FileTimeFromSeconds(time);
    FILETIME local;
    SYSTEMTIME st;
    // If either conversion fails, the user line shows nothing after the dash.
    if (!::FileTimeToLocalFileTime(&utc, &local) || !::FileTimeToSystemTime(&local, &st))
        return CString();
    char szDate[128] = "", szTime[128] = "";
    ::GetDateFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, szDate, sizeof szDate);
    ::GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, szTime, sizeof szTime);
    CString strText;
    strText.Format("%s %s", szDate, szTime);
    return strText;
}

// The question before a form goes. A form that scored calls says how many:
// their scores stay in the score files, but nothing shows them any more.
CString DeleteFormQuestion(const CScoreFormEntry& form) {
    // Score files are counted by form ID, not by title. With 3 the text starts "3 calls are scored
    // on the form"; with 1 it starts "1 call is scored".
    const int nScored = CScoredFileListEntry::CountScoreFilesOfForm(form.GetID());
    // No scored call: the plain removal question.
    if (nScored == 0)
        return kConfirmRemove;
    CString strQuestion;
    strQuestion.Format("%d %s scored on the form \"%s\".\n\n"
                       "When the form is removed and the changes are saved, those scores are "
                       "no longer shown in the call lists, the reports and My Call Score; the "
                       "score files keep them.\n\nRemove the form \"%s\"?",
                       nScored, nScored == 1 ? "call is" : "calls are", form.GetTitle(),
                       form.GetTitle());
    return strQuestion;
}

// Adds each question's bias as a double. Callers compare the sum with exactly 100.0, so 50 + 30 +
// 20 balances and 50 + 30 + 19 does not. The list shows each bias cut to an int, but this sum
// keeps any fraction.
double SumOfBiases(const CScoreFormEntry* pForm) {
    double dSum = 0.0;
    for (int i = 0; i < pForm->GetQuestionCount(); ++i)
        dSum += pForm->GetQuestion(i)->GetBias();
    return dSum;
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CManageCallScoreForms, CBaseShadowedDialog)
    ON_COMMAND(ID_EXPORT_FORMS, &CManageCallScoreForms::OnExportForms)
    ON_COMMAND(ID_IMPORT_FORMS, &CManageCallScoreForms::OnImportForms)
    ON_COMMAND(ID_NEW_SCORE_FORM, &CManageCallScoreForms::OnNewForm)
    ON_COMMAND(ID_SET_SCORE_LOCATION, &CManageCallScoreForms::OnSetLocation)
    ON_COMMAND(ID_DELETE_SELECTED, &CManageCallScoreForms::OnDeleteForm)
    ON_COMMAND(ID_ADD_PREDEFINED_QUESTION, &CManageCallScoreForms::OnAddPredefinedQuestion)
    ON_COMMAND(ID_NEW_QUESTION, &CManageCallScoreForms::OnNewQuestion)
    ON_COMMAND(ID_EDIT_QUESTION, &CManageCallScoreForms::OnEditQuestion)
    ON_COMMAND(ID_DELETE_QUESTION, &CManageCallScoreForms::OnDeleteQuestion)
    ON_UPDATE_COMMAND_UI(ID_DELETE_SELECTED, &CManageCallScoreForms::OnUpdateNeedsForm)
    ON_UPDATE_COMMAND_UI(ID_ADD_PREDEFINED_QUESTION, &CManageCallScoreForms::OnUpdateNeedsForm)
    ON_UPDATE_COMMAND_UI(ID_NEW_QUESTION, &CManageCallScoreForms::OnUpdateNeedsForm)
    ON_UPDATE_COMMAND_UI(ID_EDIT_QUESTION, &CManageCallScoreForms::OnUpdateNeedsQuestion)
    ON_UPDATE_COMMAND_UI(ID_DELETE_QUESTION, &CManageCallScoreForms::OnUpdateNeedsQuestion)
    ON_BN_CLICKED(IDC_EDIT_PREDEFINED_QUESTIONS, &CManageCallScoreForms::OnEditPredefinedQuestions)
    ON_NOTIFY(TVN_SELCHANGEDA, IDC_FORMS_TREE, &CManageCallScoreForms::OnFormSelChanged)
    ON_NOTIFY(TVN_BEGINLABELEDITA, IDC_FORMS_TREE, &CManageCallScoreForms::OnBeginLabelEdit)
    ON_NOTIFY(TVN_ENDLABELEDITA, IDC_FORMS_TREE, &CManageCallScoreForms::OnEndLabelEdit)
    ON_NOTIFY(NM_DBLCLK, IDC_FORM_QUESTIONS, &CManageCallScoreForms::OnQuestionDblClk)
END_MESSAGE_MAP()
// clang-format on

CManageCallScoreForms::CManageCallScoreForms(CWnd* pParent)
    : CBaseShadowedDialog(IDD_MANAGE_CALL_SCORE_FORMS, pParent), m_nLabelEdit(0),
      m_bCancellingEdit(false), m_pForm(nullptr) {}

CManageCallScoreForms::~CManageCallScoreForms() = default;

// Runs from the base OnInitDialog; the tree, list and icon members stay unattached until that
// call.
void CManageCallScoreForms::DoDataExchange(CDataExchange* pDX) {
    CBaseShadowedDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FORMS_TREE, m_treeForms);
    DDX_Control(pDX, IDC_FORM_QUESTIONS, m_listQuestions);
    DDX_Control(pDX, IDC_FORM_USER_ICON, m_iconUser);
    DDX_Control(pDX, IDC_FORM_BIAS_ICON, m_iconBias);
}

// On failure this only traces and returns, leaving the bar without a window; ContinueModal skips
// such a bar.
void CManageCallScoreForms::CreateToolbar(CDialogToolbar& bar, UINT nIDResource, UINT nID, int x) {
    if (!bar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS, nID) ||
        !bar.LoadToolBar(nIDResource)) {
        TRACE("CManageCallScoreForms: toolbar %u cannot be made.\n", nIDResource);
        return;
    }
    // SetBarStyle replaces the whole style, so tooltips are OR-ed in again while the gripper and
    // borders are removed.
    bar.SetBarStyle((bar.GetBarStyle() | CBRS_TOOLTIPS) & ~(CBRS_GRIPPER | CBRS_BORDER_ANY));
    // The dialog's update handlers set the buttons, and its commands take
    // them: the control would send them to the frame above the dialog.
    bar.SetOwner(this);
    bar.SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(m_hWnd));
    // Horizontal and not stretched: the size just fits the loaded buttons.
    const CSize size = bar.CalcFixedLayout(FALSE, TRUE);
    bar.SetWindowPos(nullptr, x, kBarTop, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CManageCallScoreForms::OnInitDialog() {
    CreateToolbar(m_barForms, IDR_FORMS_TOOLBAR, kFormsBarId, kFormsBarLeft);
    CreateToolbar(m_barQuestions, IDR_FORM_QUESTIONS_TOOLBAR, kQuestionsBarId, kQuestionsBarLeft);

    // Calls DoDataExchange, which attaches the control members; everything below that uses
    // m_treeForms, m_listQuestions or the icons depends on this call coming first.
    CBaseShadowedDialog::OnInitDialog();
    m_iconUser.SetIcon(static_cast<HICON>(::LoadImageA(
        AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_SCORE_USER), IMAGE_ICON, 16, 16, LR_SHARED)));
    m_iconBias.SetIcon(static_cast<HICON>(::LoadImageA(
        AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_SCORE_BIAS), IMAGE_ICON, 16, 16, LR_SHARED)));

    // If the image list cannot be made the tree shows no images; every form item asks for image 0.
    if (CreateSlicedImageList(m_imageList, IDB_TREE_IMAGES, 16, 17, 1))
        m_treeForms.SetImageList(&m_imageList, TVSIL_NORMAL);

    // The outcome of the load is reported, but the tree below is filled from whatever the store
    // holds either way.
    TellSharedOutcome(CScoreFormManager::GetInstance()->LoadIfNeeded());

    // FillFormsTree ends with ShowForm(nullptr), which leaves the name field and the list disabled
    // until a form is selected.
    FillFormsTree();
    m_listQuestions.InsertColumn(COLUMN_NUMBER, "#", LVCFMT_CENTER, 30);
    m_listQuestions.InsertColumn(COLUMN_TYPE, "Type", LVCFMT_LEFT, 50);
    m_listQuestions.InsertColumn(COLUMN_QUESTION, "Question", LVCFMT_LEFT, 270);
    m_listQuestions.InsertColumn(COLUMN_BIAS, "Bias", LVCFMT_LEFT, 50);
    m_listQuestions.EnableToolTips(TRUE);
    m_listQuestions.SetExtendedStyle(m_listQuestions.GetExtendedStyle() | LVS_EX_GRIDLINES |
                                     LVS_EX_FULLROWSELECT);
    // With no forms, nothing is selected and the form panel stays disabled.
    SelectFirstForm();
    return TRUE;
}

// The modal loop calls this before pumping each message, so the buttons follow m_pForm and the
// question selection almost at once.
BOOL CManageCallScoreForms::ContinueModal() {
    // The bars sit in a dialog, not a frame, so the idle-update message would
    // find no frame to ask: the dialog's own handlers are asked directly.
    for (CDialogToolbar* pBar : {&m_barForms, &m_barQuestions}) {
        // A bar whose creation failed has no window.
        if (pBar->GetSafeHwnd() != nullptr)
            pBar->OnUpdateCmdUI(nullptr, TRUE);
    }
    return CBaseShadowedDialog::ContinueModal();
}

void CManageCallScoreForms::ClearFormsTree() {
    // Before the store lets go of the forms: the items point into it, and
    // deleting them may report a change of selection.
    m_treeForms.DeleteAllItems();
    ShowForm(nullptr);
}

// One root item per form, in store order. Each item's data points into the store, so it is valid
// only until the store is cleared or the form removed; every path that does either calls
// ClearFormsTree first.
void CManageCallScoreForms::FillFormsTree() {
    ClearFormsTree();
    CScoreFormManager* pStore = CScoreFormManager::GetInstance();
    for (CScoreFormEntry* pForm = pStore->GetFirstForm(); pForm != nullptr;
         pForm = pStore->GetNextForm()) {
        HTREEITEM hItem = m_treeForms.InsertItem(pForm->GetTitle(), 0, 0);
        m_treeForms.SetItemData(hItem, reinterpret_cast<DWORD_PTR>(pForm));
    }
}

void CManageCallScoreForms::SelectFirstForm() {
    // An empty tree: the panel stays as ClearFormsTree left it.
    HTREEITEM hFirst = m_treeForms.GetRootItem();
    if (hFirst == nullptr)
        return;
    m_treeForms.SelectItem(hFirst);
    // Selecting the item that is selected already sends no change.
    if (m_pForm == nullptr)
        ShowForm(reinterpret_cast<CScoreFormEntry*>(m_treeForms.GetItemData(hFirst)));
}

// Every field is cleared first, so switching forms never leaves the previous form's name,
// questions or total behind.
void CManageCallScoreForms::ShowForm(CScoreFormEntry* pForm) {
    m_pForm = pForm;
    SetDlgItemText(IDC_FORM_NAME, "");
    m_listQuestions.DeleteAllItems();
    SetDlgItemText(IDC_FORM_USER, "");
    SetDlgItemText(IDC_FORM_BIAS, "");
    if (pForm == nullptr) {
        GetDlgItem(IDC_FORM_NAME)->EnableWindow(FALSE);
        m_listQuestions.EnableWindow(FALSE);
        UpdateTotalBias();
        return;
    }
    SetDlgItemText(IDC_FORM_NAME, pForm->GetTitle());
    // Showing a form stamps it: a form with a time before 2000, such as 0, gets the current time.
    // The change is in the stored form, so Save Changes writes it.
    if (pForm->GetTime() < kEarliestFormTime)
        pForm->SetTime(CurrentTime());
    // Likewise an empty owner becomes the logon name, which may itself be empty.
    if (pForm->GetOwner()[0] == '\0')
        pForm->SetOwner(LogonName());
    CString strUser;
    // Reads like "User: <owner> - <local date and time> | ID: 7".
    strUser.Format("User: %s - %s | ID: %d", pForm->GetOwner(),
                   static_cast<LPCTSTR>(FormatTime(pForm->GetTime())),
                   static_cast<int>(pForm->GetID()));
    SetDlgItemText(IDC_FORM_USER, strUser);
    GetDlgItem(IDC_FORM_NAME)->EnableWindow(TRUE);
    m_listQuestions.EnableWindow(TRUE);
    for (int i = 0; i < pForm->GetQuestionCount(); ++i)
        AddQuestionRow(pForm->GetQuestion(i));
    // Over an empty form this asks for rows 0 to -1.
    m_listQuestions.RedrawItems(0, m_listQuestions.GetItemCount() - 1);
    UpdateTotalBias();
}

// Rows are always appended, so row n holds the form's question n. OnDeleteQuestion relies on this
// to remove a row and a question at the same index. The number is one-based: the fourth row shows
// "4".
void CManageCallScoreForms::AddQuestionRow(CQuestion* pQuestion) {
    const int nRow = m_listQuestions.GetItemCount();
    CString strNumber;
    strNumber.Format("%d", nRow + 1);
    // The new row is inserted selected, so GetSelectedQuestion and the edit and delete buttons can
    // find it at once.
    m_listQuestions.InsertItem(LVIF_TEXT | LVIF_STATE, nRow, strNumber, LVIS_SELECTED,
                               LVIS_SELECTED, 0, 0);
    UpdateQuestionRow(nRow, pQuestion);
    m_listQuestions.SetItemData(nRow, reinterpret_cast<DWORD_PTR>(pQuestion));
}

// Any type other than scale is shown as Yes/No.
void CManageCallScoreForms::UpdateQuestionRow(int nRow, CQuestion* pQuestion) {
    m_listQuestions.SetItemText(nRow, COLUMN_TYPE,
                                pQuestion->GetType() == CQuestion::TYPE_SCALE ? "Scale" : "Yes/No");
    const CKWString prompt = pQuestion->GetPrompt();
    m_listQuestions.SetItemText(nRow, COLUMN_QUESTION, prompt);
    m_listQuestions.SetItemToolTipText(nRow, COLUMN_QUESTION, prompt);
    CString strBias;
    // "%%" prints a literal percent sign: a bias of 25 shows "25%", and 33.5 shows "33%".
    strBias.Format("%d%%", static_cast<int>(pQuestion->GetBias()));
    m_listQuestions.SetItemText(nRow, COLUMN_BIAS, strBias);
    // Each row change recomputes the total, so the warning and Save follow every edit.
    UpdateTotalBias();
}

// With a form shown, a sum of 60 + 30 reads "Total Bias: 90%", shows the warning, and disables and
// hides Save. With no form, the warning is hidden and Save is enabled.
void CManageCallScoreForms::UpdateTotalBias() {
    // Without a form shown there is nothing to check here; Save Changes
    // checks every form itself.
    BOOL bBalanced = TRUE;
    if (m_pForm != nullptr) {
        const double dSum = SumOfBiases(m_pForm);
        CString strBias;
        strBias.Format("Total Bias: %.0f%%", dSum);
        SetDlgItemText(IDC_FORM_BIAS, strBias);
        bBalanced = dSum == 100.0;
    }
    GetDlgItem(IDC_FORM_BIAS_WARNING)->ShowWindow(bBalanced ? SW_HIDE : SW_SHOW);
    // Hidden is not enough: Enter still reaches a hidden default button.
    CWnd* pSave = GetDlgItem(IDOK);
    pSave->EnableWindow(bBalanced);
    pSave->ShowWindow(bBalanced ? SW_SHOW : SW_HIDE);
}

// One above the highest ID in the form, and never below the first local ID F. A form holding F and
// F+3 gets F+4, an empty form gets F, and IDs below F change nothing.
LONG CManageCallScoreForms::GetNextQuestionID(const CScoreFormEntry* pForm) {
    LONG nNext = CQuestionRepository::GetFirstLocalQuestionID();
    for (int i = 0; i < pForm->GetQuestionCount(); ++i) {
        const LONG nID = pForm->GetQuestion(i)->GetID();
        if (nID >= nNext)
            nNext = nID + 1;
    }
    return nNext;
}

// The first form in store order whose biases do not sum to exactly 100, or null when all balance.
CScoreFormEntry* CManageCallScoreForms::FindUnbalancedForm() {
    CScoreFormManager* pStore = CScoreFormManager::GetInstance();
    for (int i = 0; i < pStore->GetFormCount(); ++i) {
        CScoreFormEntry* pForm = pStore->GetFormAt(i);
        if (SumOfBiases(pForm) != 100.0)
            return pForm;
    }
    return nullptr;
}

// Compares pointers only, never dereferencing them, so a form pointer that no item holds any more
// just gives null.
HTREEITEM CManageCallScoreForms::FindFormItem(const CScoreFormEntry* pForm) const {
    for (HTREEITEM hItem = m_treeForms.GetRootItem(); hItem != nullptr;
         hItem = m_treeForms.GetNextSiblingItem(hItem)) {
        if (reinterpret_cast<CScoreFormEntry*>(m_treeForms.GetItemData(hItem)) == pForm)
            return hItem;
    }
    return nullptr;
}

// The count is checked before the form. With no form shown the list is empty, so the message
// cannot appear then.
BOOL CManageCallScoreForms::CanAddQuestion() {
    if (m_listQuestions.GetItemCount() >= kMaxQuestions) {
        AfxMessageBox(kTooManyQuestions, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return m_pForm != nullptr;
}

// nRow is set even when null is returned. Only the first selected row counts.
CQuestion* CManageCallScoreForms::GetSelectedQuestion(int& nRow) const {
    nRow = m_listQuestions.GetNextItem(-1, LVNI_SELECTED);
    if (m_pForm == nullptr || nRow < 0)
        return nullptr;
    return reinterpret_cast<CQuestion*>(m_listQuestions.GetItemData(nRow));
}

// ---------------------------------------------------------------------------
// Forms

void CManageCallScoreForms::OnNewForm() {
    CScoreFormManager* pStore = CScoreFormManager::GetInstance();
    // A negative ID from the store is replaced with 0.
    LONG nID = pStore->GetNextFormID();
    if (nID < 0)
        nID = 0;
    CScoreFormEntry form(nID);
    form.SetTitle("New Form");
    // The store keeps its own form, so the stored one is looked up again by ID, and owner and time
    // are set on it.
    if (!pStore->AddForm(form))
        return;
    CScoreFormEntry* pStored = pStore->FindForm(nID);
    pStored->SetOwner(LogonName());
    pStored->SetTime(CurrentTime());
    HTREEITEM hItem = m_treeForms.InsertItem(pStored->GetTitle(), 0, 0);
    m_treeForms.SetItemData(hItem, reinterpret_cast<DWORD_PTR>(pStored));
    // Shown, and its name open for typing: a form is named only in the tree.
    EditNewItemLabel(m_treeForms, hItem);
}

void CManageCallScoreForms::OnDeleteForm() {
    HTREEITEM hItem = m_treeForms.GetSelectedItem();
    if (hItem == nullptr)
        return;
    auto* pForm = reinterpret_cast<CScoreFormEntry*>(m_treeForms.GetItemData(hItem));
    // Item data is 0 for an item whose form is gone; the user is still asked, but nothing is
    // removed.
    const CString strQuestion = pForm != nullptr ? DeleteFormQuestion(*pForm) : kConfirmRemove;
    if (AfxMessageBox(strQuestion, MB_YESNO | MB_ICONEXCLAMATION) != IDYES || pForm == nullptr)
        return;
    // The panel lets go of the form before the store removes it.
    ShowForm(nullptr);
    // Titles are kept so that TellDeletedForms can report them once the changes are saved.
    m_deletedTitles.push_back(pForm->GetTitle());
    CScoreFormManager::GetInstance()->RemoveForm(pForm->GetID());
    // The item goes after the form: deleting it may select the next item,
    // which shows that item's form.
    m_treeForms.SetItemData(hItem, 0);
    m_treeForms.DeleteItem(hItem);
    m_treeForms.Invalidate();
}

void CManageCallScoreForms::OnFormSelChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* pView = reinterpret_cast<NMTREEVIEWA*>(pNMHDR);
    // itemNew is null when the selection is cleared, for instance when the last item is deleted;
    // the panel is then disabled.
    ShowForm(pView->itemNew.hItem != nullptr
                 ? reinterpret_cast<CScoreFormEntry*>(m_treeForms.GetItemData(pView->itemNew.hItem))
                 : nullptr);
    *pResult = 0;
}

void CManageCallScoreForms::OnBeginLabelEdit(NMHDR*, LRESULT* pResult) {
    // OnOK and OnCancel read this flag to send Enter and Escape to the label edit instead of
    // closing the dialog.
    m_nLabelEdit = 1;
    *pResult = 0;
}

void CManageCallScoreForms::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult) {
    m_nLabelEdit = 0;
    *pResult = 0;
    const auto* pInfo = reinterpret_cast<NMTVDISPINFOA*>(pNMHDR);
    // A cancelled edit may still carry the edit's text.
    if (m_bCancellingEdit || pInfo->item.pszText == nullptr || pInfo->item.pszText[0] == '\0')
        return;
    auto* pForm = reinterpret_cast<CScoreFormEntry*>(m_treeForms.GetItemData(pInfo->item.hItem));
    if (pForm == nullptr)
        return;
    pForm->SetTitle(pInfo->item.pszText);
    // The item shows the title as the form keeps it (cut, trimmed).
    m_treeForms.SetItemText(pInfo->item.hItem, pForm->GetTitle());
    // The name field is refreshed only when the renamed form is the one shown.
    if (pForm == m_pForm)
        SetDlgItemText(IDC_FORM_NAME, pForm->GetTitle());
}

// ---------------------------------------------------------------------------
// Questions

void CManageCallScoreForms::OnNewQuestion() {
    if (!CanAddQuestion())
        return;
    // -1 is a placeholder; the real ID is given only after the editor returns OK.
    CQuestion question(-1);
    CQuestionEditDlg dlg(this);
    dlg.SetQuestion(&question);
    // m_pForm is checked again because the modal editor runs the message loop.
    if (dlg.DoModal() != IDOK || m_pForm == nullptr)
        return;
    question.SetID(GetNextQuestionID(m_pForm));
    m_pForm->AddQuestion(question);
    // The row points to the form's stored question, not to the local one that goes out of scope.
    AddQuestionRow(m_pForm->GetQuestion(m_pForm->GetQuestionCount() - 1));
}

void CManageCallScoreForms::OnAddPredefinedQuestion() {
    if (!CanAddQuestion())
        return;
    CSelectPredefinedQuestionDlg dlg(this);
    if (dlg.DoModal() != IDOK || m_pForm == nullptr)
        return;
    const CQuestion* pChosen = dlg.GetSelectedQuestion();
    if (pChosen == nullptr)
        return;
    // A form asks each question once: the answers are kept by question ID.
    for (int i = 0; i < m_pForm->GetQuestionCount(); ++i) {
        // The predefined question keeps its own ID, so the check compares IDs.
        if (m_pForm->GetQuestion(i)->GetID() == pChosen->GetID()) {
            AfxMessageBox("This question is already in the form.", MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    m_pForm->AddQuestion(*pChosen);
    AddQuestionRow(m_pForm->GetQuestion(m_pForm->GetQuestionCount() - 1));
}

// The question is edited in place through the row's pointer, and its row is rewritten only when
// the editor returns OK.
void CManageCallScoreForms::EditQuestionAt(int nRow) {
    auto* pQuestion = reinterpret_cast<CQuestion*>(m_listQuestions.GetItemData(nRow));
    if (m_pForm == nullptr || pQuestion == nullptr)
        return;
    CQuestionEditDlg dlg(this);
    dlg.SetQuestion(pQuestion);
    if (dlg.DoModal() == IDOK)
        UpdateQuestionRow(nRow, pQuestion);
}

void CManageCallScoreForms::OnEditQuestion() {
    int nRow = -1;
    if (GetSelectedQuestion(nRow) != nullptr)
        EditQuestionAt(nRow);
}

void CManageCallScoreForms::OnQuestionDblClk(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* pActivate = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
    // iItem is -1 when the double-click misses every row.
    if (pActivate->iItem >= 0 && pActivate->iItem < m_listQuestions.GetItemCount())
        EditQuestionAt(pActivate->iItem);
    *pResult = 0;
}

void CManageCallScoreForms::OnDeleteQuestion() {
    int nRow = -1;
    if (GetSelectedQuestion(nRow) == nullptr ||
        AfxMessageBox(kConfirmRemove, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    // The row and the form's question share the index nRow.
    m_listQuestions.DeleteItem(nRow);
    m_pForm->RemoveQuestionAt(nRow);
    // Rows after the removed one are renumbered: removing row 1 of 4 turns "3" and "4" into "2"
    // and "3".
    for (int i = nRow; i < m_listQuestions.GetItemCount(); ++i) {
        CString strNumber;
        strNumber.Format("%d", i + 1);
        m_listQuestions.SetItemText(i, COLUMN_NUMBER, strNumber);
    }
    UpdateTotalBias();
}

// Delete form, new question and predefined question all need a shown form.
void CManageCallScoreForms::OnUpdateNeedsForm(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pForm != nullptr);
}

void CManageCallScoreForms::OnUpdateNeedsQuestion(CCmdUI* pCmdUI) {
    int nRow = -1;
    pCmdUI->Enable(GetSelectedQuestion(nRow) != nullptr);
}

// The predefined questions editor runs modally; nothing in this dialog is refreshed afterwards.
void CManageCallScoreForms::OnEditPredefinedQuestions() {
    CEditPredefinedQuestionsDlg dlg(this);
    dlg.DoModal();
}

// ---------------------------------------------------------------------------
// Files and locations

void CManageCallScoreForms::OnExportForms() {
    CFileDialog dlg(FALSE, "xml", kFormsFileName,
                    OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR, kFormsFilter, this);
    // Export writes the store as it is now, including unsaved edits, without the bias check that
    // Save Changes makes.
    if (RunSaveDialog(dlg, SAVE_KIND_FORMS) != IDOK)
        return;
    const CString strPath = dlg.GetPathName();
    // Before either message box below.
    ReclaimActivation();
    CString strMessage;
    if (CScoreFormManager::GetInstance()->Save(strPath).saved) {
        strMessage.Format("Call Score Forms exports successfully into the file: %s",
                          static_cast<LPCTSTR>(strPath));
        AfxMessageBox(strMessage, MB_OK | MB_ICONINFORMATION);
    } else {
        strMessage.Format("Failed to export forms into the file: %s",
                          static_cast<LPCTSTR>(strPath));
        AfxMessageBox(strMessage, MB_OK | MB_ICONEXCLAMATION);
    }
}

void CManageCallScoreForms::ReclaimActivation() {
    // A message box is owned by the main window's last active popup, which
    // right after a common file dialog may be the main window itself; the
    // box would then enable it again under this dialog's modal loop.
    SetActiveWindow();
}

void CManageCallScoreForms::OnImportForms() {
    CFileDialog dlg(TRUE, "xml", kFormsFileName,
                    OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR,
                    kFormsFilter, this);
    if (dlg.DoModal() != IDOK)
        return;
    const CString strPath = dlg.GetPathName();
    ReclaimActivation();
    CScoreFormManager* pStore = CScoreFormManager::GetInstance();
    // Kept so that a file that does not parse costs none of the edits made
    // since the dialog opened.
    std::vector<CScoreFormEntry> held;
    for (int i = 0; i < pStore->GetFormCount(); ++i)
        held.push_back(*pStore->GetFormAt(i));
    // The tree items point into the store, so they go before Clear.
    ClearFormsTree();
    pStore->Clear();
    CString strMessage;
    // On success the imported forms replace everything, but nothing is selected, so the panel
    // stays empty until the user picks a form.
    if (pStore->Load(strPath).read == ESharedRead::Read) {
        FillFormsTree();
        strMessage.Format("Call Score Forms imports successfully from the file: %s",
                          static_cast<LPCTSTR>(strPath));
        AfxMessageBox(strMessage, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A partly read file may have left forms behind; they are cleared before the held copies go
    // back.
    pStore->Clear();
    for (const CScoreFormEntry& form : held)
        pStore->AddForm(form);
    FillFormsTree();
    strMessage.Format("Failed to import forms from the file: %s", static_cast<LPCTSTR>(strPath));
    AfxMessageBox(strMessage, MB_OK | MB_ICONEXCLAMATION);
}

void CManageCallScoreForms::OnSetLocation() {
    CCallScoreFormsSettingsDlg dlg(this);
    // The settings dialog stores the new locations only on OK, so the path below is the new one.
    if (dlg.DoModal() != IDOK)
        return;
    CScoreFormManager* pStore = CScoreFormManager::GetInstance();
    ClearFormsTree();
    // Unsaved edits to the forms are dropped here; the forms come from the file at the new
    // location.
    pStore->Clear();
    // The forms deleted were the other location's: its calls are not these.
    m_deletedTitles.clear();
    const SSharedOutcome loaded = pStore->Load(GetScoreFormsFilePath());
    // If the load fails the tree stays empty; the outcome is reported either way.
    if (loaded.read == ESharedRead::Read) {
        FillFormsTree();
        SelectFirstForm();
    }
    TellSharedOutcome(loaded);
    // Score files are then kept in the new scores folder.
    pStore->SetFolder(GetCallScoresFolder());
}

// ---------------------------------------------------------------------------
// Save Changes and Cancel

void CManageCallScoreForms::OnOK() {
    // Enter during a rename ends the rename and keeps the text.
    if (m_nLabelEdit) {
        m_treeForms.EndEditLabelNow(FALSE);
        return;
    }
    // Save is disabled while the shown form is off balance, but Enter can still arrive; the
    // visible warning already explains why nothing happens.
    if (m_pForm != nullptr && SumOfBiases(m_pForm) != 100.0)
        return;
    // Another form off balance: it is selected and shown, so its warning is what the user sees.
    CScoreFormEntry* pUnbalanced = FindUnbalancedForm();
    if (pUnbalanced != nullptr) {
        HTREEITEM hItem = FindFormItem(pUnbalanced);
        if (hItem != nullptr)
            m_treeForms.SelectItem(hItem);
        if (m_pForm != pUnbalanced)
            ShowForm(pUnbalanced);
        return;
    }
    const CKWString path = GetScoreFormsFilePath();
    // The save takes in other copies' forms, and lets go of those another
    // copy deleted: the items pointing to them go first.
    CScoreFormEntry* pShown = m_pForm;
    ClearFormsTree();
    const SSharedOutcome saved = CScoreFormManager::GetInstance()->Save(path);
    // Not saved with nothing of this session's to save: nothing is lost.
    if (!saved.saved && !saved.problem.IsEmpty()) {
        FillFormsTree();
        if (HTREEITEM hItem = FindFormItem(pShown))
            m_treeForms.SelectItem(hItem);
        // Why and where the changes were kept: the one box the user sees.
        m_unsaved = saved.problem;
        AfxMessageBox(saved.problem, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // A damaged file that the save set aside.
    TellSharedOutcome(saved);
    // Every list: a call scored only on a deleted form is scored no more.
    ForEachOpenList([](IRecordingList& list) { list.UpdateCallScoreColumns(); });
    // Runs only after a save that went through, so only deletions that were written are reported.
    TellDeletedForms();
    EndDialog(IDOK);
}

// For each deleted title that no remaining form carries, sends WM_SCORE_FORM_DELETED to the main
// window. SendMessage is synchronous, so the title pointer stays valid while the window uses it. A
// title deleted twice is sent twice.
void CManageCallScoreForms::TellDeletedForms() {
    CWnd* pMain = AfxGetMainWnd();
    CScoreFormManager* pStore = CScoreFormManager::GetInstance();
    for (const CString& strTitle : m_deletedTitles) {
        // The calls of a form that kept the title stay filed under it.
        bool bTitleKept = false;
        for (int i = 0; i < pStore->GetFormCount() && !bTitleKept; ++i)
            bTitleKept = strTitle == static_cast<const char*>(pStore->GetFormTitle(i));
        // Nothing is sent when there is no main window or when this dialog is the main window.
        if (!bTitleKept && pMain != nullptr && pMain != this)
            pMain->SendMessage(WM_SCORE_FORM_DELETED, 0,
                               reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(strTitle)));
    }
    // Cleared so that nothing is reported again.
    m_deletedTitles.clear();
}

void CManageCallScoreForms::OnCancel() {
    // Escape during a rename ends only the rename and discards its text.
    if (m_nLabelEdit) {
        m_bCancellingEdit = true;
        m_treeForms.EndEditLabelNow(TRUE);
        m_bCancellingEdit = false;
        return;
    }
    if (!ConfirmDropUnsaved(m_unsaved))
        return;
    // Cancel reloads the forms from the file, so the rest of the program never sees this session's
    // unsaved edits; the tree goes first because its items point into the store.
    ClearFormsTree();
    CScoreFormManager* pStore = CScoreFormManager::GetInstance();
    pStore->Clear();
    TellSharedOutcome(pStore->Load(GetScoreFormsFilePath()));
    EndDialog(IDCANCEL);
}
