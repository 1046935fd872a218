// MainFrmCommands.cpp: the commands the main frame handles itself and the
// states of its menu items.
#include "MainFrm.h"

#include "AboutDlg.h"
#include "CallHistory.h"
#include "CreateRecordingListDlg.h"
#include "DecryptionDlg.h"
#include "ManageCallScoreForms.h"
#include "PhoneBook.h"
#include "PlayerForm.h"
#include "UserGuides.h"
#include "ZelDorvaneDoc.h"
#include "ZelDorvaneView.h"
#include "resource.h"

#include "Common/Settings.h"

#include "framework/CmdUI.h"
#include "framework/CommonDialogs.h"
#include "framework/OleData.h"
#include "framework/WinApp.h"

namespace {

// Reads a string resource through MFC's current resource handle, so after start-up it comes from
// the branding library when one was loaded.
CString LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace

// Nothing starts while a search runs or when the dialog is cancelled; otherwise the dialog's
// criteria are copied into a local and a new search starts with them.
void CMainFrame::OnCreateList() {
    if (RefuseWhileSearching())
        return;
    CCreateRecordingListDlg dlg;
    if (dlg.DoModal() != IDOK)
        return;
    SearchCriteria criteria(*dlg.GetCriteria());
    StartSearch(criteria, false, nullptr);
}

void CMainFrame::OnFileNew() {
    // NewListWindow may give no view, and then nothing else happens.
    CZelDorvaneView* pView = NewListWindow();
    if (pView == nullptr)
        return;
    // A list the user starts by hand is never replaced by a search's results.
    pView->GetDocument()->MarkUsersOwn();
    pView->ShowList(CZelDorvaneDoc::kCustomList, CKWString());
}

// Each edit command goes to the active list view and does nothing when no list view is active.
void CMainFrame::OnEditCopy() {
    if (CZelDorvaneView* pView = GetActiveListView())
        pView->OnCopy();
}

void CMainFrame::OnEditPaste() {
    if (CZelDorvaneView* pView = GetActiveListView())
        pView->OnPaste();
}

void CMainFrame::OnEditRemove() {
    if (CZelDorvaneView* pView = GetActiveListView())
        pView->OnRemove();
}

void CMainFrame::OnEditTrim() {
    if (CZelDorvaneView* pView = GetActiveListView())
        pView->OnTrim();
}

void CMainFrame::OnPlay() {
    if (CZelDorvaneView* pView = GetActiveListView())
        pView->OnPlay();
}

void CMainFrame::OnCustomReport() {}

void CMainFrame::OnEncryption() {
    CSettings* pSettings = CSettings::GetInstance();
    CDecryptionDlg dlg;
    dlg.SetPassphrase(pSettings->GetPassphrase());
    dlg.SetSavePassphrase(pSettings->GetSavePassphrase());
    if (dlg.DoModal() != IDOK)
        return;
    // Read only after OK, so the comparison below sees whether the dialog changed the passphrase;
    // a change to the save flag alone refreshes no list.
    const CString before = pSettings->GetPassphrase();
    pSettings->SetPassphrase(dlg.GetPassphrase());
    pSettings->SetSavePassphrase(dlg.GetSavePassphrase());
    // The open lists show what the new passphrase opens at once.
    if (pSettings->GetPassphrase() != before)
        ForEachListView([](CZelDorvaneView* pView) { pView->OnPassphraseChanged(); });
}

// The dialog accepts only an existing file in an existing folder; on cancel strPath keeps its old
// value and FALSE is returned.
BOOL CMainFrame::PromptForOpenFile(LPCTSTR lpszDefExt, LPCTSTR lpszFilter, CString& strPath) {
    CFileDialog dlg(TRUE, lpszDefExt, nullptr,
                    OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, lpszFilter, this);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    strPath = dlg.GetPathName();
    return TRUE;
}

void CMainFrame::OnAppend() {
    CString strPath;
    if (!PromptForOpenFile("reclist", "ZEL Recording List (*.reclist)|*.reclist||", strPath))
        return;
    // The file is chosen before the active list is looked up, so with no active list the chosen
    // path is dropped.
    CZelDorvaneView* pView = GetActiveListView();
    if (pView == nullptr)
        return;
    CZelDorvaneDoc* pDoc = pView->GetDocument();
    // A list that does not parse has told the user through its parser.
    if (!pDoc->ParseListFile(strPath))
        return;
    // The parsed file's root element is read into the active list's document.
    pDoc->ReadListElement(pDoc->GetParser()->GetRoot());
    // The list is no longer what its search found: a refresh that repeated
    // the search would drop what was just appended, so it rereads instead.
    pDoc->SetSearchCriteria(SearchCriteria());
    pView->OnRefresh();
}

void CMainFrame::OnShowPlayHistory() {
    CZelDorvaneView* pHistory = nullptr;
    ForEachListView([&](CZelDorvaneView* pView) {
        // Only the first play-history list found is kept, so a second one is never activated.
        if (pHistory == nullptr &&
            pView->GetDocument()->GetListKind() == CZelDorvaneDoc::kPlayHistory)
            pHistory = pView;
    });
    if (pHistory != nullptr) {
        MDIActivate(pHistory->GetParentFrame());
        return;
    }
    CZelDorvaneView* pView = NewListWindow();
    if (pView == nullptr)
        return;
    CZelDorvaneDoc* pDoc = pView->GetDocument();
    CCallHistory::GetInstance()->FillDocument(pDoc);
    pView->ShowList(CZelDorvaneDoc::kPlayHistory, CKWString());
    // Filling the document marks it modified; clearing the flag keeps a history list that was only
    // displayed from counting as a changed list.
    pDoc->SetModifiedFlag(FALSE);
}

void CMainFrame::OnPlayHistoryAtStart() {
    // Flips between 0 and 1 and stores the value in the settings at once; the menu check mark
    // reads the member.
    m_showHistoryAtStart = m_showHistoryAtStart ? 0 : 1;
    CSettings::GetInstance()->SetShowHistory(m_showHistoryAtStart);
}

void CMainFrame::OnViewAccessPanel() {
    // The bar is toggled from its current visibility without delay, and the layout is recalculated
    // so the MDI area takes or gives back its space.
    ShowControlBar(&m_wndAccessPanel, !m_wndAccessPanel.IsVisible(), FALSE);
    RecalcLayout();
}

void CMainFrame::OnViewPlayerPanel() {
    ShowControlBar(&m_wndPlayerPanel, !m_wndPlayerPanel.IsVisible(), FALSE);
    RecalcLayout();
    // Nobody hears a call whose player cannot be seen.
    if (!m_wndPlayerPanel.IsVisible() && GetPlayerForm() != nullptr)
        GetPlayerForm()->Stop();
}

void CMainFrame::OnHelpGuide() {
    OpenUserGuide(m_hWnd, LoadText(IDS_HELP_GUIDE_FILE));
}

void CMainFrame::OnHelpArchiving() {
    OpenUserGuide(m_hWnd, kArchivingGuide);
}

void CMainFrame::OnHelpReports() {
    OpenReportsGuide(m_hWnd);
}

void CMainFrame::OnAppAbout() {
    CAboutDlg dlg;
    dlg.DoModal();
}

void CMainFrame::OnImportPhoneBook() {
    CString strPath;
    if (!PromptForOpenFile("csv", "ZEL PhoneBook (*.csv)|*.csv||", strPath))
        return;
    // A positive count from ImportCsv is success; zero or fewer leads to the warning below.
    if (CPhoneBook::GetInstance()->ImportCsv(strPath) > 0) {
        // The lists show the names the phone book gives their callers.
        ForEachListView([](CZelDorvaneView* pView) { pView->OnRefresh(); });
        return;
    }
    // Keeps the part after the last backslash: "C:\\data\\book.csv" gives "book.csv"; with no
    // backslash, ReverseFind gives -1 and the whole path is kept.
    CString name = strPath.Mid(strPath.ReverseFind('\\') + 1);
    CString text;
    text.Format("Unable to load the CSV file '%s' please check that the file is in a CSV format.",
                name.GetString());
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

void CMainFrame::OnRunScheduledNow() {
    // A pending archive timer is killed and zeroed first, so it does not fire during this run, and
    // RunScheduledArchive does not kill it a second time.
    if (m_archiveTimer != 0) {
        KillTimer(m_archiveTimer);
        m_archiveTimer = 0;
    }
    // The hooks are empty until InstallArchiving runs; the menu item is disabled then.
    if (s_archiveHooks.runScheduled != nullptr)
        s_archiveHooks.runScheduled(this);
}

void CMainFrame::OnFormsManager() {
    CManageCallScoreForms dlg(this);
    dlg.DoModal();
}

void CMainFrame::OnUpdateNeedsSelection(CCmdUI* pCmdUI) {
    CZelDorvaneView* pView = GetActiveListView();
    // Enabled only when a list view is active and at least one of its rows is selected.
    pCmdUI->Enable(pView != nullptr && pView->GetSelectedCount() > 0);
}

void CMainFrame::OnUpdatePaste(CCmdUI* pCmdUI) {
    COleDataObject data;
    // Enabled only when the clipboard holds a dropped-files list (CF_HDROP), the format the list
    // view's paste works from.
    pCmdUI->Enable(data.AttachClipboard() && data.IsDataAvailable(CF_HDROP));
}

void CMainFrame::OnUpdatePlayHistoryAtStart(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_showHistoryAtStart ? 1 : 0);
}

void CMainFrame::OnUpdateRunScheduledNow(CCmdUI* pCmdUI) {
    pCmdUI->Enable(s_archiveHooks.runScheduled != nullptr);
}

void CMainFrame::OnUpdateViewAccessPanel(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_wndAccessPanel.IsVisible() ? 1 : 0);
}

void CMainFrame::OnUpdateViewPlayerPanel(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_wndPlayerPanel.IsVisible() ? 1 : 0);
}
