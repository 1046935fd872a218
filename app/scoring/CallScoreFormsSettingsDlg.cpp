// CallScoreFormsSettingsDlg.cpp: the storage locations of the call scoring.
#include "CallScoreFormsSettingsDlg.h"

#include "DirDialog.h"
#include "ScoreFormsRes.h"
#include "ScoringRes.h"
#include "resource.h"

#include "framework/DataExchange.h"

// clang-format off
BEGIN_MESSAGE_MAP(CCallScoreFormsSettingsDlg, CDialog)
    ON_BN_CLICKED(IDC_FORMS_LOCATION_USER, &CCallScoreFormsSettingsDlg::OnFormsUser)
    ON_BN_CLICKED(IDC_FORMS_LOCATION_ALL, &CCallScoreFormsSettingsDlg::OnFormsAll)
    ON_BN_CLICKED(IDC_FORMS_LOCATION_CUSTOM, &CCallScoreFormsSettingsDlg::OnFormsCustom)
    ON_BN_CLICKED(IDC_SCORES_LOCATION_USER, &CCallScoreFormsSettingsDlg::OnScoresUser)
    ON_BN_CLICKED(IDC_SCORES_LOCATION_ALL, &CCallScoreFormsSettingsDlg::OnScoresAll)
    ON_BN_CLICKED(IDC_SCORES_LOCATION_CUSTOM, &CCallScoreFormsSettingsDlg::OnScoresCustom)
    ON_BN_CLICKED(IDC_FORMS_LOCATION_BROWSE, &CCallScoreFormsSettingsDlg::OnBrowseForms)
    ON_BN_CLICKED(IDC_SCORES_LOCATION_BROWSE, &CCallScoreFormsSettingsDlg::OnBrowseScores)
    ON_WM_CTLCOLOR()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()
// clang-format on

CCallScoreFormsSettingsDlg::CCallScoreFormsSettingsDlg(CWnd* pParent)
    : COXShadowedWnd<CDialog>(IDD_CALL_SCORE_SETTINGS), m_nBrowsing(0) {
    // A null parent keeps the parent that the base constructor set. Both locations start as all
    // users, but ShowLocations replaces them with the stored settings when the dialog opens.
    if (pParent != nullptr)
        m_pParentWnd = pParent;
    m_scoreLocation.Mode = LocationSetting::MODE_ALL_USERS;
    m_formLocation.Mode = LocationSetting::MODE_ALL_USERS;
}

CCallScoreFormsSettingsDlg::~CCallScoreFormsSettingsDlg() = default;

void CCallScoreFormsSettingsDlg::DoDataExchange(CDataExchange* pDX) {
    COXShadowedWnd<CDialog>::DoDataExchange(pDX);
    // Subclassing here lets CButtonST draw the two browse buttons. The base OnInitDialog runs this
    // exchange, so it happens before OnInitDialog gives the buttons their icons and tips.
    DDX_Control(pDX, IDC_FORMS_LOCATION_BROWSE, m_btnFormsBrowse);
    DDX_Control(pDX, IDC_SCORES_LOCATION_BROWSE, m_btnScoresBrowse);
}

BOOL CCallScoreFormsSettingsDlg::OnInitDialog() {
    COXShadowedWnd<CDialog>::OnInitDialog();
    // Frees any brush from an earlier opening so that CreateSolidBrush starts on an empty object.
    // The one white brush paints both the background and every control.
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(RGB(255, 255, 255));
    struct {
        CButtonST* pButton;
        int nTip;
    } browse[] = {{&m_btnFormsBrowse, IDS_FORMS_LOCATION_BROWSE_TIP},
                  {&m_btnScoresBrowse, IDS_SCORES_LOCATION_BROWSE_TIP}};
    // Each browse button gets the folder icon, darkened automatically when pressed, its own
    // tooltip string and transparent drawing.
    for (auto& button : browse) {
        button.pButton->SetIcon(IDI_BROWSE_FOLDER, CButtonST::BTNST_AUTO_DARKER);
        button.pButton->SetTooltipText(button.nTip);
        button.pButton->DrawTransparent();
    }
    // Runs last because choosing a mode enables or disables the subclassed browse buttons.
    ShowLocations();
    return TRUE;
}

void CCallScoreFormsSettingsDlg::ShowLocations() {
    CSettings* pSettings = CSettings::GetInstance();
    pSettings->GetCallScoreFormLocation(m_formLocation);
    pSettings->GetCallScoreLocation(m_scoreLocation);
    // Any stored mode other than user or custom is shown and kept as all users.
    switch (m_formLocation.Mode) {
    case LocationSetting::MODE_USER:
        OnFormsUser();
        break;
    case LocationSetting::MODE_CUSTOM:
        // Only the custom mode keeps the stored folder; the other two modes clear it.
        SetFormsCustom(m_formLocation.Folder);
        break;
    default:
        OnFormsAll();
        break;
    }
    switch (m_scoreLocation.Mode) {
    case LocationSetting::MODE_USER:
        OnScoresUser();
        break;
    case LocationSetting::MODE_CUSTOM:
        SetScoresCustom(m_scoreLocation.Folder);
        break;
    default:
        OnScoresAll();
        break;
    }
}

void CCallScoreFormsSettingsDlg::ShowMembers() {
    SetDlgItemText(IDC_FORMS_LOCATION_FOLDER, m_formLocation.Folder);
    SetDlgItemText(IDC_SCORES_LOCATION_FOLDER, m_scoreLocation.Folder);
}

// The radio button checked is the one at IDC_FORMS_LOCATION_USER + nMode. For the matching button
// to be checked, MODE_USER, MODE_ALL_USERS and MODE_CUSTOM must be 0, 1 and 2, the order of the
// button ids.
void CCallScoreFormsSettingsDlg::CheckFormsMode(int nMode) {
    CheckRadioButton(IDC_FORMS_LOCATION_USER, IDC_FORMS_LOCATION_CUSTOM,
                     IDC_FORMS_LOCATION_USER + nMode);
    // The folder edit and its browse button can be used only in custom mode.
    const BOOL bCustom = nMode == LocationSetting::MODE_CUSTOM;
    GetDlgItem(IDC_FORMS_LOCATION_FOLDER)->EnableWindow(bCustom);
    m_btnFormsBrowse.EnableWindow(bCustom);
}

void CCallScoreFormsSettingsDlg::CheckScoresMode(int nMode) {
    CheckRadioButton(IDC_SCORES_LOCATION_USER, IDC_SCORES_LOCATION_CUSTOM,
                     IDC_SCORES_LOCATION_USER + nMode);
    const BOOL bCustom = nMode == LocationSetting::MODE_CUSTOM;
    GetDlgItem(IDC_SCORES_LOCATION_FOLDER)->EnableWindow(bCustom);
    m_btnScoresBrowse.EnableWindow(bCustom);
}

void CCallScoreFormsSettingsDlg::SetFormsCustom(const CString& strFolder) {
    CheckFormsMode(LocationSetting::MODE_CUSTOM);
    m_formLocation.Mode = LocationSetting::MODE_CUSTOM;
    m_formLocation.Folder = strFolder;
    ShowMembers();
}

void CCallScoreFormsSettingsDlg::SetScoresCustom(const CString& strFolder) {
    CheckScoresMode(LocationSetting::MODE_CUSTOM);
    m_scoreLocation.Mode = LocationSetting::MODE_CUSTOM;
    m_scoreLocation.Folder = strFolder;
    ShowMembers();
}

void CCallScoreFormsSettingsDlg::OnFormsUser() {
    CheckFormsMode(LocationSetting::MODE_USER);
    m_formLocation.Mode = LocationSetting::MODE_USER;
    // Leaving custom mode drops the folder, so choosing custom again starts with no folder and
    // OnOK asks for one.
    m_formLocation.Folder.Empty();
    ShowMembers();
}

void CCallScoreFormsSettingsDlg::OnFormsAll() {
    CheckFormsMode(LocationSetting::MODE_ALL_USERS);
    m_formLocation.Mode = LocationSetting::MODE_ALL_USERS;
    m_formLocation.Folder.Empty();
    ShowMembers();
}

void CCallScoreFormsSettingsDlg::OnFormsCustom() {
    // Each click on Custom clears the folder, even when Custom is already checked.
    SetFormsCustom(CString());
}

void CCallScoreFormsSettingsDlg::OnScoresUser() {
    CheckScoresMode(LocationSetting::MODE_USER);
    m_scoreLocation.Mode = LocationSetting::MODE_USER;
    m_scoreLocation.Folder.Empty();
    ShowMembers();
}

void CCallScoreFormsSettingsDlg::OnScoresAll() {
    CheckScoresMode(LocationSetting::MODE_ALL_USERS);
    m_scoreLocation.Mode = LocationSetting::MODE_ALL_USERS;
    m_scoreLocation.Folder.Empty();
    ShowMembers();
}

void CCallScoreFormsSettingsDlg::OnScoresCustom() {
    SetScoresCustom(CString());
}

// The flag stops a second browser from opening while the first is up. OnOK and OnCancel also
// ignore clicks until the browser returns.
void CCallScoreFormsSettingsDlg::Browse(CString& strFolder) {
    if (m_nBrowsing)
        return;
    m_nBrowsing = 1;
    CDirDialog dlg;
    if (dlg.DoBrowse()) {
        // A cancelled browse leaves the folder as it was. A chosen folder gets a trailing
        // backslash: "C:\Scores" becomes "C:\Scores\", while "C:\Scores\" is kept as it is.
        strFolder = dlg.m_strSelDir;
        if (!strFolder.IsEmpty() && strFolder.Right(1) != "\\")
            strFolder += "\\";
        ShowMembers();
    }
    m_nBrowsing = 0;
}

// The mode is not changed here. The browse button is enabled only in custom mode, so the mode is
// already custom.
void CCallScoreFormsSettingsDlg::OnBrowseForms() {
    Browse(m_formLocation.Folder);
}

void CCallScoreFormsSettingsDlg::OnBrowseScores() {
    Browse(m_scoreLocation.Folder);
}

void CCallScoreFormsSettingsDlg::OnOK() {
    // The browser returns into this dialog: it must still be there then.
    if (m_nBrowsing)
        return;
    // For example, custom forms with a folder and custom scores without one still refuse to save.
    // Neither setting is written until both pass.
    const bool bFormsMissing =
        m_formLocation.Mode == LocationSetting::MODE_CUSTOM && m_formLocation.Folder.IsEmpty();
    const bool bScoresMissing =
        m_scoreLocation.Mode == LocationSetting::MODE_CUSTOM && m_scoreLocation.Folder.IsEmpty();
    if (bFormsMissing || bScoresMissing) {
        AfxMessageBox("Please select the folder first.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The members, as the buttons and the browser set them, are what is saved. The folder edits'
    // text is not read back.
    CSettings* pSettings = CSettings::GetInstance();
    pSettings->SetCallScoreFormLocation(m_formLocation);
    pSettings->SetCallScoreLocation(m_scoreLocation);
    EndDialog(IDOK);
}

// Cancel is ignored while the browser is open.
void CCallScoreFormsSettingsDlg::OnCancel() {
    if (m_nBrowsing)
        return;
    COXShadowedWnd<CDialog>::OnCancel();
}

BOOL CCallScoreFormsSettingsDlg::PreTranslateMessage(MSG* pMsg) {
    // Neither key ends the dialog: they reach it as a key press of no key.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        pMsg->wParam = 0;
    return COXShadowedWnd<CDialog>::PreTranslateMessage(pMsg);
}

// The white brush is returned for every control type. m_brush owns it, so the handle stays valid
// while the dialog lives.
HBRUSH CCallScoreFormsSettingsDlg::OnCtlColor(CDC*, CWnd*, UINT) {
    return static_cast<HBRUSH>(m_brush.GetSafeHandle());
}

// Returning TRUE tells the default handling that the background is already painted, so it does not
// erase over the white fill.
BOOL CCallScoreFormsSettingsDlg::OnEraseBkgnd(CDC* pDC) {
    CRect rcClient;
    GetClientRect(&rcClient);
    ::FillRect(pDC->GetSafeHdc(), &rcClient, static_cast<HBRUSH>(m_brush.GetSafeHandle()));
    return TRUE;
}
