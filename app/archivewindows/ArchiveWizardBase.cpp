// ArchiveWizardBase.cpp: the archive wizard's common page.
#include "ArchiveWizardBase.h"

#include "ArchiveFonts.h"
#include "ArchiveManager.h"
#include "ArchiveRes.h"
#include "ArchiveTypes.h"
#include "ScoredFileListEntry.h"
#include "UserGuides.h"
#include "ZelDorvaneDoc.h"

// The base runs first so the dialog's controls exist before the title control's font is set.
BOOL CArchivePanelDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    SetArchiveTitleFont(this, IDC_ARCH_TITLE);
    return TRUE;
}

BEGIN_MESSAGE_MAP(CArchiveWizardBase, CPropertyPage)
ON_COMMAND(ID_HELP, &CArchiveWizardBase::OnHelp)
END_MESSAGE_MAP()

CArchiveWizardBase::CArchiveWizardBase(const IArchiveCalls* pCalls)
    : CPropertyPage(IDD_ARCH_PAGE), m_pCalls(pCalls) {}

// Every page's destructor runs this, but the resetDone flag lets only the first reset the state,
// this page's job files and the manager's job queue; each page's OnInitDialog clears the flag,
// arming the reset for the next run.
CArchiveWizardBase::~CArchiveWizardBase() {
    SArchiveWizardState& state = ArchiveWizardState();
    if (state.resetDone)
        return;
    state.Reset();
    m_job.ClearFiles();
    CArchiveManager::GetInstance()->ClearJobs();
    state.resetDone = true;
}

// Stores the type and its display name, which becomes the method text in the shared texts.
void CArchiveWizardBase::SetArchiveType(ArchiveType type) {
    SArchiveWizardState& state = ArchiveWizardState();
    state.archiveType = type;
    state.texts[kWizardTextMethod] = GetArchiveTypeName(type);
}

void CArchiveWizardBase::SetCallSource(int mode) {
    ArchiveWizardState().selectionMode = mode;
}

// Empty without a calls source or document. In selected mode it takes the rows selected now,
// skipping rows that resolve to null; otherwise the first callCount recordings, capped at the
// document's count: callCount 5 over a list of 3 yields 3.
std::vector<const CScoredFileListEntry*> CArchiveWizardBase::GetChosenCalls() const {
    std::vector<const CScoredFileListEntry*> calls;
    CZelDorvaneDoc* pDoc = m_pCalls != nullptr ? m_pCalls->GetDocument() : nullptr;
    if (pDoc == nullptr)
        return calls;
    const SArchiveWizardState& state = ArchiveWizardState();
    if (state.selectionMode == kWizardSelectSelected) {
        for (int row : m_pCalls->GetSelectedRows())
            if (const CScoredFileListEntry* pEntry = pDoc->GetRecording(row))
                calls.push_back(pEntry);
    } else {
        for (int i = 0; i < state.callCount && i < pDoc->GetRecordingCount(); ++i)
            if (const CScoredFileListEntry* pEntry = pDoc->GetRecording(i))
                calls.push_back(pEntry);
    }
    return calls;
}

namespace {

// Places pChild at the placeholder nPlace of pPage, one pixel in, at its own
// size, and shows it.
void PlaceAt(CWnd* pPage, CWnd* pChild, int nPlace) {
    // Nothing happens when the placeholder control is missing or the child window was not created.
    CWnd* pPlace = pPage->GetDlgItem(nPlace);
    if (pPlace == nullptr || pChild->GetSafeHwnd() == nullptr)
        return;
    CRect place;
    pPlace->GetWindowRect(&place);
    pPage->ScreenToClient(&place);
    // Only the position changes: SWP_NOSIZE keeps the child's own size, and its z-order and
    // activation stay as they are.
    pChild->SetWindowPos(nullptr, place.left + 1, place.top + 1, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pChild->ShowWindow(SW_SHOW);
}

} // namespace

// The status panel goes to the panel placeholder and the step's panel to the child placeholder; a
// panel whose Create failed is left unplaced and GetPanel stays null.
BOOL CArchiveWizardBase::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    if (m_status.Create(IDD_ARCH_STATUS, this))
        PlaceAt(this, &m_status, IDC_ARCH_PANEL_PLACE);
    m_pPanel = CreatePanel();
    if (m_pPanel != nullptr)
        PlaceAt(this, m_pPanel, IDC_ARCH_CHILD_PLACE);
    ArchiveWizardState().resetDone = false;
    return TRUE;
}

// The message goes to the page's parent, the sheet; posting instead of sending means the caller
// never waits on the window's thread. A null page or a page without a parent does nothing.
void CArchiveWizardBase::SetWizardButtons(HWND hPage, DWORD flags) {
    HWND hSheet = hPage != nullptr ? ::GetParent(hPage) : nullptr;
    if (hSheet != nullptr)
        ::PostMessageA(hSheet, PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(flags));
}

// The help command opens the archiving guide with this page as its owner window.
void CArchiveWizardBase::OnHelp() {
    OpenUserGuide(m_hWnd, kArchivingGuide);
}
