// ArchiveWizardPageProgress.cpp: the archive wizard's run.
#include "ArchiveWizardPageProgress.h"

#include "ArchiveFileListEntry.h"
#include "ArchiveLogger.h"
#include "SharedFileTold.h"
#include "ArchiveManager.h"
#include "ArchiveRes.h"
#include "ArchiveTypes.h"
#include "ScoredFileListEntry.h"
#include "ZelDorvaneDoc.h"

#include <ctime>
#include <vector>

namespace {

// What the worker posts to the page.
const UINT WM_ARCH_RUN_STEP = WM_APP + 0x61; // wParam: percent
const UINT WM_ARCH_RUN_START = WM_APP + 0x62;
const UINT WM_ARCH_RUN_DONE = WM_APP + 0x63;

CKWString LoggedOnUser() {
    char name[256] = "";
    DWORD size = sizeof(name);
    if (!::GetUserNameA(name, &size))
        name[0] = '\0';
    return CKWString(name);
}

} // namespace

CArchivePageProgress::CArchivePageProgress() : CArchivePanelDlg(IDD_ARCH_PROGRESS) {}

BOOL CArchivePageProgress::OnInitDialog() {
    CArchivePanelDlg::OnInitDialog();
    m_progress.SubclassDlgItem(IDC_ARCH_PROGRESS, this);
    return TRUE;
}

BEGIN_MESSAGE_MAP(CArchiveWizardPageProgress, CArchiveWizardBase)
ON_MESSAGE(WM_ARCH_RUN_STEP, &CArchiveWizardPageProgress::OnRunStep)
ON_MESSAGE(WM_ARCH_RUN_START, &CArchiveWizardPageProgress::OnRunStart)
ON_MESSAGE(WM_ARCH_RUN_DONE, &CArchiveWizardPageProgress::OnRunDone)
END_MESSAGE_MAP()

CArchiveWizardPageProgress::CArchiveWizardPageProgress(const IArchiveCalls* pCalls)
    : CArchiveWizardBase(pCalls) {}

CDialog* CArchiveWizardPageProgress::CreatePanel() {
    return m_panel.Create(IDD_ARCH_PROGRESS, this) ? &m_panel : nullptr;
}

BOOL CArchiveWizardPageProgress::OnSetActive() {
    CArchiveWizardBase::OnSetActive();
    m_status.SetSteps(1, 1, 2, 0, 0);
    // Shown again after the run, the page only lets the user go on.
    SetWizardButtons(m_finished ? PSWIZB_NEXT : 0);
    if (m_job.GetState() == 0)
        StartRun();
    return TRUE;
}

void CArchiveWizardPageProgress::StartRun() {
    const SArchiveWizardState& state = ArchiveWizardState();
    m_job.SetTarget(state.archivePath);
    m_job.SetReplaceTarget(state.replaceTarget);
    m_job.SetArchiveType(state.archiveType);
    m_job.SetStructureType(state.structureType);
    m_job.SetMediaProcessing(state.mediaProcessing);
    m_job.SetCallCount(state.callCount);
    m_job.SetUserName(LoggedOnUser());
    m_job.SetTime(static_cast<LONG>(time(nullptr)));
    CZelDorvaneDoc* pDoc = m_pCalls != nullptr ? m_pCalls->GetDocument() : nullptr;
    if (pDoc == nullptr)
        return;
    for (const CScoredFileListEntry* pEntry : GetChosenCalls())
        m_job.AddFile(*pEntry);
    CArchiveManager* pManager = CArchiveManager::GetInstance();
    m_hSink = m_hWnd;
    pManager->AddJob(m_job, this);
    m_job.SetState(1);
    if (m_panel.m_progress.GetSafeHwnd() != nullptr)
        m_panel.m_progress.SetRange32(0, 100);
    pManager->SetBaseFolder(state.structureType == kStructureDirectory
                                ? static_cast<const char*>(pDoc->GetSource())
                                : "");
    pManager->Start(0);
    m_job.SetState(2);
}

void CArchiveWizardPageProgress::Step(int percent) {
    if (HWND hPage = m_hSink)
        ::PostMessageA(hPage, WM_ARCH_RUN_STEP, static_cast<WPARAM>(percent), 0);
}

void CArchiveWizardPageProgress::Start() {
    if (HWND hPage = m_hSink)
        ::PostMessageA(hPage, WM_ARCH_RUN_START, 0, 0);
}

void CArchiveWizardPageProgress::Done(CJobArchListEntry*) {
    // The job is the manager's first, which the page reads once the message
    // arrives; the manager keeps it until the wizard goes.
    if (HWND hPage = m_hSink)
        ::PostMessageA(hPage, WM_ARCH_RUN_DONE, 0, 0);
}

LRESULT CArchiveWizardPageProgress::OnRunStep(WPARAM wParam, LPARAM) {
    if (m_panel.m_progress.GetSafeHwnd() != nullptr && !m_finished)
        m_panel.m_progress.SetPos(static_cast<int>(wParam));
    return 0;
}

LRESULT CArchiveWizardPageProgress::OnRunStart(WPARAM, LPARAM) {
    if (!m_finished)
        SetWizardButtons(PSWIZB_DISABLEDFINISH);
    return 0;
}

LRESULT CArchiveWizardPageProgress::OnRunDone(WPARAM, LPARAM) {
    if (m_finished)
        return 0;
    FinishRun();
    SetWizardButtons(PSWIZB_NEXT);
    return 0;
}

void CArchiveWizardPageProgress::OnReset() {
    if (m_job.GetState() == 2 && !m_finished) {
        // The manager's own wait: its worker only posts, so it never waits
        // for this thread.
        m_hSink = nullptr;
        CArchiveManager::GetInstance()->CancelRun();
        FinishRun();
    }
    CArchiveWizardBase::OnReset();
}

void CArchiveWizardPageProgress::FinishRun() {
    m_finished = true;
    m_hSink = nullptr;
    if (m_panel.m_progress.GetSafeHwnd() != nullptr)
        m_panel.m_progress.SetPos(100);
    CArchiveManager* pManager = CArchiveManager::GetInstance();
    pManager->SetProgressSink(nullptr);
    // The worker may still be leaving the run it has reported done.
    pManager->Wait();
    std::vector<CArchiveFileListEntry> files;
    pManager->GetArchivedFiles(files, false);
    m_archived = static_cast<int>(files.size());
    CJobArchListEntry* pJob = pManager->GetFirstJob();
    // All the calls of a list are all the recordings its search found: those
    // it could not list are not archived either, and the job names them.
    const std::vector<std::string> leftOut = LeftOutOfList();
    if (pJob != nullptr) {
        // The job stands for what the archive holds: the log lists those calls
        // and only those may be deleted or stripped.
        pJob->ClearFiles();
        for (const CArchiveFileListEntry& file : files)
            pJob->AddFile(file);
        for (const std::string& path : leftOut)
            pJob->AddSkippedFile(path.c_str());
        pJob->SetCallCount(m_archived);
        if (m_archived > 0) {
            CArchiveLogger* pLogger = CArchiveLogger::GetInstance();
            if (!pLogger->IsLoaded())
                TellSharedOutcome(pLogger->Load(false));
            ArchiveWizardState().loggedJob = pLogger->GetJob(pLogger->AddJob(*pJob));
        }
    }
    const int asked = m_job.GetFileCount();
    CString text;
    if (m_archived < asked)
        text.Format("The archive holds %d of the %d selected calls.", m_archived, asked);
    if (!leftOut.empty()) {
        CString more;
        more.Format("%s%d recording(s) of the list's folder were not listed, so not archived: "
                    "their paths have letters the code page lacks or are too long.",
                    text.IsEmpty() ? "" : " ", static_cast<int>(leftOut.size()));
        text += more;
    }
    if (!text.IsEmpty() && m_panel.GetSafeHwnd() != nullptr)
        m_panel.SetDlgItemText(IDC_ARCH_PROGRESS_TEXT, text);
}

std::vector<std::string> CArchiveWizardPageProgress::LeftOutOfList() const {
    const CZelDorvaneDoc* pDoc = m_pCalls != nullptr ? m_pCalls->GetDocument() : nullptr;
    if (pDoc == nullptr || ArchiveWizardState().selectionMode == kWizardSelectSelected)
        return {};
    return pDoc->GetLeftOutRecordings();
}
