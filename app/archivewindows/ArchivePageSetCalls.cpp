// ArchivePageSetCalls.cpp: the archive wizard's call selection.
#include "ArchivePageSetCalls.h"

#include "ArchiveRes.h"
#include "ScoredFileListEntry.h"
#include "ZelDorvaneDoc.h"

#include <cstdlib>
#include <vector>

// The panel's two radio buttons only forward to the page, which does the counting and keeps the
// choice in the wizard state that all pages share.
BEGIN_MESSAGE_MAP(CArchivePageSetCallsDlg, CArchivePanelDlg)
ON_BN_CLICKED(IDC_ARCH_RADIO1, &CArchivePageSetCallsDlg::OnAllCalls)
ON_BN_CLICKED(IDC_ARCH_RADIO2, &CArchivePageSetCallsDlg::OnSelectedCalls)
END_MESSAGE_MAP()

CArchivePageSetCallsDlg::CArchivePageSetCallsDlg(CArchivePageSetCalls* pPage)
    : CArchivePanelDlg(IDD_ARCH_SET_CALLS), m_pPage(pPage) {}

void CArchivePageSetCallsDlg::OnAllCalls() {
    m_pPage->ChooseAllCalls();
}

void CArchivePageSetCallsDlg::OnSelectedCalls() {
    m_pPage->ChooseSelectedCalls();
}

CArchivePageSetCalls::CArchivePageSetCalls(const IArchiveCalls* pCalls)
    : CArchiveWizardBase(pCalls), m_panel(this) {}

CDialog* CArchivePageSetCalls::CreatePanel() {
    return m_panel.Create(IDD_ARCH_SET_CALLS, this) ? &m_panel : nullptr;
}

BOOL CArchivePageSetCalls::OnSetActive() {
    CArchiveWizardBase::OnSetActive();
    m_status.SetSteps(2, 0, 0, 0, 0);
    SetWizardButtons(PSWIZB_NEXT);
    // Re-running the stored choice on each activation recounts the calls and space from the list
    // as it is now and ticks the matching button; with neither mode stored, no button is ticked
    // and the texts stay as they were.
    const int mode = ArchiveWizardState().selectionMode;
    if (mode == kWizardSelectAll)
        ChooseAllCalls();
    else if (mode == kWizardSelectSelected)
        ChooseSelectedCalls();
    return TRUE;
}

// Sums the file sizes of every recording of the document; an index whose GetRecording is null
// still counts in count but adds nothing to size. Without a calls source or document, count and
// size stay 0 and Show still records the all mode.
void CArchivePageSetCalls::ChooseAllCalls() {
    int count = 0;
    ULONGLONG size = 0;
    if (CZelDorvaneDoc* pDoc = m_pCalls != nullptr ? m_pCalls->GetDocument() : nullptr) {
        count = pDoc->GetRecordingCount();
        for (int i = 0; i < count; ++i)
            if (const CScoredFileListEntry* pEntry = pDoc->GetRecording(i))
                size += pEntry->GetFileSize();
    }
    Show(count, size, kWizardSelectAll);
}

// Counts every selected row, also rows that GetRecording cannot resolve, which add no size: three
// selected rows of 10, 20 and an unresolved one give count 3 and size 30.
void CArchivePageSetCalls::ChooseSelectedCalls() {
    int count = 0;
    ULONGLONG size = 0;
    if (CZelDorvaneDoc* pDoc = m_pCalls != nullptr ? m_pCalls->GetDocument() : nullptr) {
        const std::vector<int> rows = m_pCalls->GetSelectedRows();
        count = static_cast<int>(rows.size());
        for (int row : rows)
            if (const CScoredFileListEntry* pEntry = pDoc->GetRecording(row))
                size += pEntry->GetFileSize();
    }
    Show(count, size, kWizardSelectSelected);
}

// Writes the count, its text, the space text and the mode into the shared wizard state, then
// refreshes the status panel so its texts follow.
void CArchivePageSetCalls::Show(int count, ULONGLONG size, int mode) {
    SArchiveWizardState& state = ArchiveWizardState();
    state.callCount = count;
    state.texts[kWizardTextCalls].Format("%d", count);
    state.texts[kWizardTextSpace] = FormatArchiveSpace(size);
    state.selectionMode = mode;
    // The panel window exists only after CreatePanel, so a choice made before that is stored
    // without ticking a button.
    if (m_panel.GetSafeHwnd() != nullptr)
        m_panel.CheckRadioButton(IDC_ARCH_RADIO1, IDC_ARCH_RADIO2,
                                 mode == kWizardSelectAll ? IDC_ARCH_RADIO1 : IDC_ARCH_RADIO2);
    m_status.UpdateTexts();
}

// Leaving with no mode chosen is refused with a message and FALSE, which keeps the user on this
// step.
BOOL CArchivePageSetCalls::OnKillActive() {
    SArchiveWizardState& state = ArchiveWizardState();
    if (state.selectionMode == kWizardSelectNone) {
        AfxMessageBox("Please, select calls to be archived.", MB_OK);
        return FALSE;
    }
    // callCount is read back from the calls text, so it matches what the status shows; atoi gives
    // 0 for text that is not a number.
    state.callCount = atoi(state.texts[kWizardTextCalls]);
    return CArchiveWizardBase::OnKillActive();
}
