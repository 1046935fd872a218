// ScoreCallDlg.cpp: CScoreCallDlg.
#include "ScoreCallDlg.h"
#include "SharedFileTold.h"

#include "AppMessages.h"
#include "AppPaths.h"
#include "PlayerForm.h"
#include "PlayerSession.h"
#include "RecordingChanges.h"
#include "RecordingHeaderWrite.h"
#include "ScoreCallRes.h"
#include "ScoringRes.h"
#include "UserGuides.h"

#include "ScoreFormManager.h"

#include "Common/KWRecordFile.h"
#include "Common/TraceLog.h"

#include "framework/AfxResource.h"
#include "framework/FileTimes.h"
#include "framework/DataExchange.h"
#include "framework/ToolTipCtrl.h"
#include "framework/WinApp.h"

#include <cstring>

namespace {

// Buffer size in characters for the account name; the same value starts as the in/out size passed
// to GetUserNameA.
const int kUserNameSize = 1000;

// The name of the account the calling thread runs under, or an empty string when GetUserNameA
// fails.
CString CurrentUserName() {
    char name[kUserNameSize] = "";
    DWORD size = kUserNameSize;
    // The buffer's contents are not relied on after a failed call, so it is reset to an empty
    // string.
    if (!::GetUserNameA(name, &size))
        name[0] = '\0';
    return name;
}

// A time in the user's default date and time formats; time 0 is now.
CString FormatScoreTime(LONG time) {
    SYSTEMTIME local;
    if (time == 0) {
        ::GetLocalTime(&local);
    } else {
        // A stored time counts as unsigned 32 bits: one below 0 lies after 2038.
        const FILETIME utc = FileTimeFromSeconds(static_cast<DWORD>(time));
        // If either conversion fails, the time shown falls back to the current local time rather
        // than a partly filled SYSTEMTIME.
        FILETIME localFile;
        if (!::FileTimeToLocalFileTime(&utc, &localFile) ||
            !::FileTimeToSystemTime(&localFile, &local))
            ::GetLocalTime(&local);
    }
    // The result is the short date and the time, joined by one space, both in the user's default
    // locale formats.
    char date[64] = "";
    char clock[64] = "";
    ::GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &local, nullptr, date, sizeof date);
    ::GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &local, nullptr, clock, sizeof clock);
    CString text;
    text.Format("%s %s", date, clock);
    return text;
}

// The file name without its folders and extension.
CString BaseNameOf(const char* path) {
    // Tracks the character after the last backslash, slash or colon. For example,
    // "C:\calls\a.b.zel" leaves name at "a.b.zel", and "D:x.zel" leaves it at "x.zel".
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/' || *p == ':')
            name = p + 1;
    }
    CString base(name);
    // The last dot is searched, so only the final extension goes: "a.b.zel" becomes "a.b". A name
    // without a dot stays whole.
    const int dot = base.ReverseFind('.');
    if (dot >= 0)
        base = base.Left(dot);
    return base;
}

// True as soon as any question holds a value other than unanswered. A not-applicable value counts
// as an answer here.
bool HasAnswer(const CScoreFormEntry& form) {
    for (int i = 0; i < form.GetQuestionCount(); ++i) {
        if (form.GetQuestion(i)->GetValue() != CQuestion::VALUE_UNANSWERED)
            return true;
    }
    return false;
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CScoreCallDlg, CBaseShadowedDialog)
    ON_WM_DESTROY()
    ON_MESSAGE(WM_HELP, &CScoreCallDlg::OnHelpInfo)
    ON_NOTIFY(TCN_SELCHANGE, IDC_SCORE_TABS, &CScoreCallDlg::OnTabChange)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_SCORE_NA_FIRST, IDC_SCORE_ANSWER_LAST,
                     &CScoreCallDlg::OnAnswerClicked)
    ON_BN_CLICKED(IDC_SCORE_SAVE, &CScoreCallDlg::OnSave)
END_MESSAGE_MAP()
// clang-format on

CScoreCallDlg::CScoreCallDlg(CWnd* pParent)
    : CBaseShadowedDialog(IDD_SCORE_CALL, pParent), m_hasEntry(false), m_current(0),
      m_rowTipAdded(), m_pToolTip(nullptr), m_hUserIcon(nullptr), m_hTotalIcon(nullptr) {}

// Both icons come from LoadImageA without a shared flag, so the dialog destroys them itself. The
// tooltip is normally deleted and nulled already by OnDestroy.
CScoreCallDlg::~CScoreCallDlg() {
    delete m_pToolTip;
    if (m_hUserIcon != nullptr)
        ::DestroyIcon(m_hUserIcon);
    if (m_hTotalIcon != nullptr)
        ::DestroyIcon(m_hTotalIcon);
}

// The dialog works on its own copy of the entry and never on the caller's object. A null entry
// makes OnInitDialog refuse to run. The incomplete-form IDs belong to the previous recording and
// are dropped.
void CScoreCallDlg::SetRecording(CScoredFileListEntry* pEntry) {
    m_hasEntry = pEntry != nullptr;
    m_entry = pEntry != nullptr ? *pEntry : CScoredFileListEntry();
    m_incomplete.clear();
}

// Row i binds the control whose ID lies i above each first ID, so each of these five ID ranges
// must be consecutive for ROW_COUNT rows.
void CScoreCallDlg::DoDataExchange(CDataExchange* pDX) {
    CBaseShadowedDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SCORE_PATH, m_path);
    DDX_Text(pDX, IDC_SCORE_DATE_LENGTH, m_dateLength);
    DDX_Text(pDX, IDC_SCORE_USER, m_scorer);
    DDX_Text(pDX, IDC_SCORE_TOTAL, m_total);
    DDX_Control(pDX, IDC_SCORE_USER_ICON, m_userIcon);
    DDX_Control(pDX, IDC_SCORE_TOTAL_ICON, m_totalIcon);
    DDX_Control(pDX, IDC_SCORE_TABS, m_tabs);
    for (int i = 0; i < ROW_COUNT; ++i) {
        DDX_Control(pDX, IDC_SCORE_QUESTION_FIRST + i, m_rowText[i]);
        DDX_Control(pDX, IDC_SCORE_NA_FIRST + i, m_rowNA[i]);
        DDX_Control(pDX, IDC_SCORE_MARK_FIRST + i, m_rowMark[i]);
        DDX_Control(pDX, IDC_SCORE_YES_FIRST + i, m_rowYes[i]);
        DDX_Control(pDX, IDC_SCORE_NO_FIRST + i, m_rowNo[i]);
    }
}

BOOL CScoreCallDlg::OnInitDialog() {
    CBaseShadowedDialog::OnInitDialog();
    // The call list runs one dialog object once per recording.
    HINSTANCE hResources = AfxGetResourceHandle();
    // The same object may run again for another recording, so icons from an earlier run are freed
    // before new ones are loaded.
    if (m_hUserIcon != nullptr)
        ::DestroyIcon(m_hUserIcon);
    if (m_hTotalIcon != nullptr)
        ::DestroyIcon(m_hTotalIcon);
    m_hUserIcon = static_cast<HICON>(
        ::LoadImageA(hResources, MAKEINTRESOURCEA(IDI_SCORE_USER), IMAGE_ICON, 16, 16, 0));
    m_hTotalIcon = static_cast<HICON>(
        ::LoadImageA(hResources, MAKEINTRESOURCEA(IDI_SCORE_TOTAL), IMAGE_ICON, 16, 16, 0));
    m_userIcon.SetIcon(m_hUserIcon);
    m_totalIcon.SetIcon(m_hTotalIcon);

    // Yes/No buttons start hidden and the mark buttons become bitmap radio buttons; ShowForm later
    // picks one set per question type.
    for (int i = 0; i < ROW_COUNT; ++i) {
        m_rowYes[i].ShowWindow(SW_HIDE);
        m_rowNo[i].ShowWindow(SW_HIDE);
        m_rowMark[i].SetButtonStyle(BS_AUTORADIOBUTTON | BS_BITMAP);
        m_rowMark[i].ShowMarkBitmap();
    }

    // The forms are loaded on demand and the outcome is reported. Then the tabs and m_formIds are
    // rebuilt together, so tab index i always maps to m_formIds[i].
    CScoreFormManager* pForms = CScoreFormManager::GetInstance();
    TellSharedOutcome(pForms->LoadIfNeeded());
    m_formIds.clear();
    m_tabs.DeleteAllItems();
    for (int i = 0; i < pForms->GetFormCount(); ++i) {
        // A tab takes "&" for a mnemonic; the title shows as it is written.
        CString strLabel(static_cast<const char*>(pForms->GetFormTitle(i)));
        strLabel.Replace("&", "&&");
        m_tabs.InsertItem(i, strLabel);
        m_formIds.push_back(pForms->GetFormId(i));
    }
    m_current = 0;

    // Without a recording or without any form there is nothing to score, and the modal run ends
    // with -1 right away.
    if (!m_hasEntry || m_formIds.empty()) {
        AfxMessageBox("Please add the Score form at first and try again.",
                      MB_OK | MB_ICONEXCLAMATION);
        EndDialog(-1);
        return TRUE;
    }

    m_pToolTip = new CToolTipCtrl;
    if (!m_pToolTip->Create(this)) {
        KWTRACE(("Unable To create ToolTip\n"));
        delete m_pToolTip;
        m_pToolTip = nullptr;
        return TRUE;
    }
    m_pToolTip->Activate(TRUE);

    // Scores are cleared and loaded again, so the dialog starts from the stored scores and not
    // from whatever the copy held.
    m_entry.ClearScores();
    m_entry.LoadScores(TRUE);
    m_tabs.SetCurSel(0);
    // With a single form the first tab is also the last: Next is hidden and Save becomes the
    // default button and takes the focus.
    ShowForm(GetTabForm(0), m_formIds.size() == 1);

    // The user may play the call (and use the main window) while scoring it:
    // the dialog's loop lets go of the main window, which takes input again
    // unless a search or another dialog still holds it.
    GiveBackOwner();
    if (CPlayerForm* pPlayer = CPlayerSession::GetInstance().GetPlayerForm())
        pPlayer->EnableWindow(TRUE);
    SetForegroundWindow();
    SetActiveWindow();
    // The focus was set here (Save on a single form): the dialog manager must
    // not move it.
    return m_formIds.size() == 1 ? FALSE : TRUE;
}

// Messages are relayed so the tooltip can show the row tips, which are registered as rectangles of
// the dialog's client area.
BOOL CScoreCallDlg::PreTranslateMessage(MSG* pMsg) {
    if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr)
        m_pToolTip->RelayEvent(pMsg);
    return CBaseShadowedDialog::PreTranslateMessage(pMsg);
}

// The tooltip window goes with the dialog. The flags are reset so the next run of the same object
// adds tools afresh instead of deleting them from a destroyed control.
void CScoreCallDlg::OnDestroy() {
    if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr)
        m_pToolTip->DestroyWindow();
    delete m_pToolTip;
    m_pToolTip = nullptr;
    for (bool& added : m_rowTipAdded)
        added = false;
    CBaseShadowedDialog::OnDestroy();
}

// F1 anywhere in the dialog: its controls hand the help request up to here.
LRESULT CScoreCallDlg::OnHelpInfo(WPARAM, LPARAM) {
    OpenReportsGuide(m_hWnd);
    return TRUE;
}

// Maps a tab to its form through the stored ID. Null for a tab out of range, or when the manager
// no longer finds that ID.
CScoreFormEntry* CScoreCallDlg::GetTabForm(int tab) const {
    if (tab < 0 || tab >= static_cast<int>(m_formIds.size()))
        return nullptr;
    return CScoreFormManager::GetInstance()->FindForm(m_formIds[tab]);
}

// ---------------------------------------------------------------------------
// Rows

int CScoreCallDlg::GetAnswer(int row) const {
    // The order of the checks decides the result: a visible, checked mark wins, then N/A, then Yes
    // (10), then No (0). Yes and No share the codes of the scale's two ends.
    if (row < 0 || row >= ROW_COUNT || m_hWnd == nullptr)
        return CQuestion::VALUE_UNANSWERED;
    // Visibility is checked because the mark button of a yes/no row is hidden but may still carry
    // a check from an earlier form.
    if (m_rowMark[row].IsWindowVisible() && m_rowMark[row].GetCheck() == BST_CHECKED)
        return m_rowMark[row].GetMark();
    if (m_rowNA[row].GetCheck() == BST_CHECKED)
        return CQuestion::VALUE_NOT_APPLICABLE;
    if (m_rowYes[row].GetCheck() == BST_CHECKED)
        return 10;
    if (m_rowNo[row].GetCheck() == BST_CHECKED)
        return 0;
    return CQuestion::VALUE_UNANSWERED;
}

// All four buttons are cleared first, so a code that is not listed below leaves the row showing no
// answer.
void CScoreCallDlg::ShowAnswer(int row, int code, int type) {
    if (row < 0 || row >= ROW_COUNT || m_hWnd == nullptr)
        return;
    m_rowNA[row].SetCheck(BST_UNCHECKED);
    m_rowYes[row].SetCheck(BST_UNCHECKED);
    m_rowNo[row].SetCheck(BST_UNCHECKED);
    m_rowMark[row].SetCheck(BST_UNCHECKED);
    // A scale question shows only the even codes 0 to 10 on the mark button. N/A and unanswered
    // reset the mark to 0, and N/A also checks its own button.
    if (type == CQuestion::TYPE_SCALE) {
        switch (code) {
        case 0:
        case 2:
        case 4:
        case 6:
        case 8:
        case 10:
            m_rowMark[row].SetCheck(BST_CHECKED);
            m_rowMark[row].SetMark(code);
            break;
        case CQuestion::VALUE_NOT_APPLICABLE:
            m_rowNA[row].SetCheck(BST_CHECKED);
            m_rowMark[row].SetMark(0);
            break;
        case CQuestion::VALUE_UNANSWERED:
            m_rowMark[row].SetMark(0);
            break;
        default:
            break;
        }
        return;
    }
    switch (code) {
    case 0:
        m_rowNo[row].SetCheck(BST_CHECKED);
        break;
    case 10:
        m_rowYes[row].SetCheck(BST_CHECKED);
        break;
    case CQuestion::VALUE_NOT_APPLICABLE:
        m_rowNA[row].SetCheck(BST_CHECKED);
        break;
    default:
        break;
    }
}

// False when the current tab has no form.
BOOL CScoreCallDlg::IsCurrentFormComplete() const {
    const CScoreFormEntry* pForm = GetTabForm(m_current);
    return pForm != nullptr && pForm->IsComplete();
}

// The text is kept even without a tooltip. The tool ID is the row's question control ID, and any
// earlier tool with that ID is deleted first, so each row holds at most one tool. The flag records
// whether AddTool succeeded.
void CScoreCallDlg::SetRowTip(int row, const CString& text) {
    m_rowTip[row] = text;
    if (m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr)
        return;
    CRect rect;
    m_rowText[row].GetWindowRect(&rect);
    ScreenToClient(&rect);
    const UINT_PTR nTool = IDC_SCORE_QUESTION_FIRST + row;
    if (m_rowTipAdded[row])
        m_pToolTip->DelTool(this, nTool);
    m_rowTipAdded[row] = m_pToolTip->AddTool(this, m_rowTip[row], &rect, nTool) != FALSE;
}

// Only the first ROW_COUNT questions get tips. "%2.f" prints width 2 with no decimals: a bias of
// 7.6 shows as " 8%" and 12.4 as "12%".
void CScoreCallDlg::RefreshRowTips(CScoreFormEntry* pForm) {
    const int count = pForm->GetQuestionCount();
    for (int i = 0; i < count && i < ROW_COUNT; ++i) {
        const CQuestion* pQuestion = pForm->GetQuestion(i);
        CString tip;
        tip.Format("Set Bias Value = %2.f%% / Adjusted Bias Value = %2.f%%", pQuestion->GetBias(),
                   pQuestion->GetAdjustedBias());
        SetRowTip(i, tip);
    }
}

// ---------------------------------------------------------------------------
// Forms

void CScoreCallDlg::StoreAnswers(CScoredFileListEntry* pEntry, CScoreFormEntry* pForm) {
    // Every question of the form takes its row's answer. Questions beyond ROW_COUNT read as
    // unanswered, because GetAnswer rejects their rows. The form objects are shared, so this
    // changes them even when pEntry is only a copy.
    if (pEntry == nullptr || pForm == nullptr)
        return;
    for (int i = 0; i < pForm->GetQuestionCount(); ++i)
        pForm->SetQuestionValue(i, GetAnswer(i));
    const double total = pForm->GetTotal(TRUE);
    // A form without a single answer was only looked at: it keeps the score
    // the entry held (none, or the one from the file).
    if (!HasAnswer(*pForm)) {
        m_incomplete.erase(pForm->GetID());
        return;
    }
    // This set feeds ConfirmIncompleteForms. Fully answered forms leave it, and partly answered
    // ones join it.
    if (pForm->IsComplete())
        m_incomplete.erase(pForm->GetID());
    else
        m_incomplete.insert(pForm->GetID());
    pEntry->SetScore(pForm->GetID(), CurrentUserName(), total, 0);
}

void CScoreCallDlg::ShowForm(CScoreFormEntry* pForm, BOOL last) {
    if (pForm == nullptr || !m_hasEntry)
        return;
    // Without a stored score for this form, the header shows the current user, the current time
    // and "Incomplete".
    const CScoredFileListEntry::SCallScoreEntry* pScore = m_entry.FindScore(pForm->GetID());

    m_path = m_entry.GetPath();
    m_dateLength.Format("Date/Time: %s  |  Length: %s", m_entry.GetDateTimeText(),
                        m_entry.GetDurationText());
    CString caption;
    caption.Format("Score Call - %s.zel", static_cast<const char*>(BaseNameOf(m_entry.GetPath())));
    SetWindowText(caption);

    const CString user = pScore != nullptr && pScore->UserName[0] != '\0'
                             ? CString(pScore->UserName)
                             : CurrentUserName();
    m_scorer.Format(
        "Scored by: %s - %s", static_cast<const char*>(user),
        static_cast<const char*>(FormatScoreTime(pScore != nullptr ? pScore->Time : 0)));
    if (pScore != nullptr)
        m_total.Format("Total Score: %.02f", pScore->Value);
    else
        m_total = "Total Score: Incomplete";

    // Next is the IDOK button. On the last tab it is hidden and disabled, and Save becomes the
    // default and takes the focus; OnInitDialog relies on this when it returns FALSE.
    CWnd* pNext = GetDlgItem(IDOK);
    CWnd* pSave = GetDlgItem(IDC_SCORE_SAVE);
    if (pNext != nullptr) {
        pNext->ShowWindow(last ? SW_HIDE : SW_SHOW);
        pNext->EnableWindow(!last);
    }
    if (last) {
        SetDefID(IDC_SCORE_SAVE);
        if (pSave != nullptr)
            GotoDlgCtrl(pSave);
    } else {
        SetDefID(IDOK);
    }

    // Every value is reset before the stored answers are applied, so answers from another call do
    // not carry over. Stored answers are matched by question ID, and one whose question is not on
    // the form is ignored.
    const int count = pForm->GetQuestionCount();
    for (int i = 0; i < count; ++i)
        pForm->SetQuestionValue(i, CQuestion::VALUE_UNANSWERED);
    for (const ScoreData& answer : m_entry.GetScoreData(pForm->GetID())) {
        for (int i = 0; i < count; ++i) {
            if (pForm->GetQuestion(i)->GetID() == answer.QuestionID) {
                pForm->SetQuestionValue(i, answer.Value);
                break;
            }
        }
    }
    // The tooltips show the shares of these answers, not of the last call.
    pForm->ComputeTotal();

    // Rows past the question count are hidden. For each shown row, one answer set is hidden again
    // to match the question's type.
    for (int i = 0; i < ROW_COUNT; ++i) {
        const bool shown = i < count;
        const int show = shown ? SW_SHOW : SW_HIDE;
        m_rowText[i].ShowWindow(show);
        m_rowNA[i].ShowWindow(show);
        m_rowYes[i].ShowWindow(show);
        m_rowNo[i].ShowWindow(show);
        m_rowMark[i].ShowWindow(show);
        if (!shown)
            continue;
        const CQuestion* pQuestion = pForm->GetQuestion(i);
        CString text;
        text.Format(" %d. %s", i + 1, static_cast<const char*>(pQuestion->GetPrompt()));
        m_rowText[i].SetWindowText(text);
        // A prompt is greyed out while its question is marked not applicable.
        m_rowText[i].EnableWindow(pQuestion->GetValue() != CQuestion::VALUE_NOT_APPLICABLE);
        if (pQuestion->IsScaled()) {
            m_rowYes[i].ShowWindow(SW_HIDE);
            m_rowNo[i].ShowWindow(SW_HIDE);
        } else {
            m_rowMark[i].ShowWindow(SW_HIDE);
        }
        ShowAnswer(i, pQuestion->GetValue(), pQuestion->GetType());
    }
    RefreshRowTips(pForm);
    // Pushes the path, date, scorer and total texts into their controls.
    UpdateData(FALSE);
}

void CScoreCallDlg::UpdateTotal() {
    UpdateData(TRUE);
    if (!m_hasEntry)
        return;
    CScoreFormEntry* pForm = GetTabForm(m_current);
    // The answers are stored into a throwaway copy only to compute the total. The incomplete set
    // is saved and restored around the call because StoreAnswers would otherwise change it.
    CScoredFileListEntry copy(m_entry);
    // The copy is thrown away: what the user answered so far must not count
    // as visited-and-left.
    const std::set<LONG> incomplete = m_incomplete;
    StoreAnswers(&copy, pForm);
    m_incomplete = incomplete;
    // SetScore left the copy's cursor on the form's score.
    if (pForm != nullptr && pForm->IsComplete() && copy.FindScore(pForm->GetID()) != nullptr) {
        m_total.Format("Total Score: %.02f", copy.GetCurrentScoreValue());
    } else {
        m_total = "Total Score: Incomplete";
    }
    SetDlgItemText(IDC_SCORE_TOTAL, m_total);
}

void CScoreCallDlg::SelectTab(int tab) {
    m_current = tab;
    ShowForm(GetTabForm(tab), tab == static_cast<int>(m_formIds.size()) - 1);
}

// ---------------------------------------------------------------------------
// Handlers

void CScoreCallDlg::OnAnswerClicked(UINT) {
    // UpdateTotal has already written the clicked answers into the form, so the values read below
    // include this click.
    UpdateTotal();
    CScoreFormEntry* pForm = GetTabForm(m_current);
    if (pForm == nullptr)
        return;
    for (int i = 0; i < pForm->GetQuestionCount() && i < ROW_COUNT; ++i) {
        const bool notApplicable =
            pForm->GetQuestion(i)->GetValue() == CQuestion::VALUE_NOT_APPLICABLE;
        m_rowText[i].EnableWindow(!notApplicable);
        if (notApplicable)
            m_rowMark[i].SetMark(0);
    }
    RefreshRowTips(pForm);
}

// By the time the notice arrives the selection has changed, but m_current still names the tab
// being left, so its answers are stored first.
void CScoreCallDlg::OnTabChange(NMHDR*, LRESULT* pResult) {
    StoreAnswers(&m_entry, GetTabForm(m_current));
    const int tab = m_tabs.GetCurSel();
    if (tab >= 0)
        SelectTab(tab);
    *pResult = 0;
}

// Next stores the current form and moves to the next tab instead of closing the dialog. On the
// last tab it only stores.
void CScoreCallDlg::OnOK() {
    StoreAnswers(&m_entry, GetTabForm(m_current));
    const int next = m_current + 1;
    if (next >= static_cast<int>(m_formIds.size()))
        return;
    m_tabs.SetCurSel(next);
    SelectTab(next);
}

// The current form counts as incomplete only when partly answered; one with no answers at all does
// not. Other forms count from m_incomplete, skipping IDs the manager no longer finds. For example,
// 3 of 5 answered on the current form brings up the question.
bool CScoreCallDlg::ConfirmIncompleteForms() {
    // The form on show counts as it stands now; the others as they were left.
    bool incomplete = false;
    LONG currentId = -1;
    if (const CScoreFormEntry* pForm = GetTabForm(m_current)) {
        currentId = pForm->GetID();
        bool answered = false;
        bool missing = false;
        for (int i = 0; i < pForm->GetQuestionCount(); ++i) {
            if (GetAnswer(i) == CQuestion::VALUE_UNANSWERED)
                missing = true;
            else
                answered = true;
        }
        incomplete = answered && missing;
    }
    for (LONG id : m_incomplete) {
        if (id != currentId && CScoreFormManager::GetInstance()->FindForm(id) != nullptr)
            incomplete = true;
    }
    if (!incomplete)
        return true;
    return AfxMessageBox("One or more forms are not completed. Continue with save?",
                         MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CScoreCallDlg::OnSave() {
    if (!m_hasEntry)
        return;
    if (!ConfirmIncompleteForms())
        return;
    StoreAnswers(&m_entry, GetTabForm(m_current));
    // A score count of 0 ends the dialog without writing anything.
    if (m_entry.GetScoreCount() == 0) {
        // Nothing answered on any form and no earlier score: there is no
        // score to keep, and the call is not a scored call.
        EndDialog(IDOK);
        return;
    }
    // A failed save keeps the dialog open and shows the problem. A successful save may still carry
    // a problem text, which is shown only after publishing.
    const SSharedOutcome saved = m_entry.SaveScores();
    if (!saved.saved) {
        AfxMessageBox(saved.problem, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The scored call is filed before anything is said: a message box runs a
    // message loop, in which the main window may close (the user's exit, the
    // session's end) and take this dialog with it.
    const RecordingFault headerFault = PublishSavedScores();
    // SendMessage runs the handler before returning, so the pointer to m_entry is valid for the
    // whole of its handling.
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->SendMessage(WM_CALL_SCORED, 0, reinterpret_cast<LPARAM>(&m_entry));
    // The path is taken before the message boxes, whose loops may close the window.
    const CString path(m_entry.GetPath());
    if (!saved.problem.IsEmpty()) // a damaged file set aside
        AfxMessageBox(saved.problem, MB_OK | MB_ICONEXCLAMATION);
    if (headerFault != RecordingFault::kNone)
        ReportHeaderWriteFailure(path, headerFault);
    // A window that went meanwhile ended the modal run already.
    if (GetSafeHwnd() != nullptr)
        EndDialog(IDOK);
}

// Marks the entry important in memory and in the recording's header, and tells every open list
// about the scored path whatever the header write returned. The player's flag is refreshed only
// after a successful header write.
RecordingFault CScoreCallDlg::PublishSavedScores() {
    const CString path(m_entry.GetPath());
    m_entry.m_important = 1;
    const RecordingFault headerFault =
        WriteRecordingHeader(path, [](CKWRecordFile& record) { record.SetImportant(1); });
    ForEachOpenList([&path](IRecordingList& list) { list.OnRecordingScored(path); });
    if (headerFault == RecordingFault::kNone)
        CPlayerSession::GetInstance().RefreshImportantFlag();
    return headerFault;
}

// Cancel drops the answers by reloading the stored scores into the copy. The caller's entry was
// never touched.
void CScoreCallDlg::OnCancel() {
    if (m_hasEntry) {
        m_entry.ClearScores();
        m_entry.LoadScores(TRUE);
    }
    EndDialog(IDCANCEL);
}
