// ArchiveWizardStatusDlg.cpp: the archive wizard's status panel.
#include "ArchiveWizardStatusDlg.h"

#include "ArchiveFonts.h"
#include "ArchiveRes.h"

namespace {

const UINT kButtonIds[CArchiveWizardStatusDlg::kSteps] = {
    IDC_ARCH_STATE_CALLS, IDC_ARCH_STATE_SETTINGS, IDC_ARCH_STATE_ARCHIVE, IDC_ARCH_STATE_CONFIRM,
    IDC_ARCH_STATE_COMPLETE};
// Indexed by ArchiveWizardText, so UpdateTexts fills each control from the same slot of the shared
// state's texts.
const UINT kTextIds[kWizardTextCount] = {IDC_ARCH_TEXT_CALLS, IDC_ARCH_TEXT_SPACE,
                                         IDC_ARCH_TEXT_METHOD, IDC_ARCH_TEXT_MODIFY,
                                         IDC_ARCH_TEXT_STRUCTURE};

} // namespace

CArchiveWizardStatusDlg::CArchiveWizardStatusDlg() : CBaseDialog(IDD_ARCH_STATUS) {}

// The shared state outlives the panel, so closing it leaves the calls and space texts empty and
// the other three "Pending" for the next run.
CArchiveWizardStatusDlg::~CArchiveWizardStatusDlg() {
    SArchiveWizardState& state = ArchiveWizardState();
    state.texts[kWizardTextCalls] = "";
    state.texts[kWizardTextSpace] = "";
    state.texts[kWizardTextMethod] = "Pending";
    state.texts[kWizardTextModify] = "Pending";
    state.texts[kWizardTextStructure] = "Pending";
}

BOOL CArchiveWizardStatusDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    // ShowStep does nothing until its button is subclassed, so states given to SetSteps before the
    // window exists are drawn here, in step order.
    for (int step = 0; step < kSteps; ++step) {
        m_buttons[step].SubclassDlgItem(kButtonIds[step], this);
        ShowStep(step);
    }
    SetArchiveTitleFont(this, IDC_ARCH_INFO_TITLE);
    SetArchiveCaptionFont(this, IDC_ARCH_CAPTION1);
    SetArchiveCaptionFont(this, IDC_ARCH_CAPTION2);
    SetArchiveCaptionFont(this, IDC_ARCH_CAPTION3);
    UpdateTexts();
    return TRUE;
}

void CArchiveWizardStatusDlg::SetSteps(int calls, int settings, int archive, int confirm,
                                       int complete) {
    const int states[kSteps] = {calls, settings, archive, confirm, complete};
    for (int step = 0; step < kSteps; ++step) {
        m_states[step] = states[step];
        ShowStep(step);
    }
    UpdateTexts();
}

void CArchiveWizardStatusDlg::ShowStep(int step) {
    CWizardsStatusButton& button = m_buttons[step];
    if (button.GetSafeHwnd() == nullptr)
        return;
    // Any state other than done or current, pending included, shows the pending icon.
    int icon = IDI_ARCH_STATE_PENDING;
    if (m_states[step] == kStepDone)
        icon = IDI_ARCH_STATE_DONE;
    else if (m_states[step] == kStepCurrent)
        icon = IDI_ARCH_STATE_CURRENT;
    button.SetIcon(icon, 0);
    button.SetFlat(TRUE, FALSE);
    button.SetAlign(CButtonST::ST_ALIGN_OVERLAP, FALSE);
    // The raw state (0, 1 or 2) goes to the button as its check value.
    button.SetCheck(m_states[step], TRUE);
    button.DrawTransparent(FALSE);
    button.Invalidate();
}

void CArchiveWizardStatusDlg::UpdateTexts() {
    // Without a window there are no controls to set; OnInitDialog calls this again once they
    // exist.
    if (GetSafeHwnd() == nullptr)
        return;
    const SArchiveWizardState& state = ArchiveWizardState();
    for (int text = 0; text < kWizardTextCount; ++text)
        SetDlgItemText(kTextIds[text], state.texts[text]);
}
