// ArchiveWizardPageComplete.cpp: the archive wizard's summary.
#include "ArchiveWizardPageComplete.h"

#include "ArchiveJobCommentEditDlg.h"
#include "ArchiveLogger.h"
#include "ArchiveManager.h"
#include "ArchiveTimes.h"
#include "ArchiveRes.h"
#include "ArchiveTypes.h"
#include "JobArchListEntry.h"
#include "resource.h"

#include <shellapi.h>

namespace {

// The local time of day of a time value (seconds since 1970).
CString FormatClock(LONGLONG when) {
    // Zeroed first; the empty text is returned when the conversion fails.
    SYSTEMTIME local = {};
    CString text;
    if (ArchiveTimeToLocal(when, local))
        text.Format("%02d:%02d:%02d", local.wHour, local.wMinute, local.wSecond);
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(CArchivePageComplete, CArchivePanelDlg)
ON_BN_CLICKED(IDC_ARCH_COMMENT_BUTTON, &CArchivePageComplete::OnComment)
ON_BN_CLICKED(IDC_ARCH_OPEN_FOLDER, &CArchivePageComplete::OnOpenFolder)
END_MESSAGE_MAP()

CArchivePageComplete::CArchivePageComplete(CArchiveWizardPageComplete* pPage)
    : CArchivePanelDlg(IDD_ARCH_COMPLETE), m_pPage(pPage) {}

BOOL CArchivePageComplete::OnInitDialog() {
    CArchivePanelDlg::OnInitDialog();
    m_folderButton.SubclassDlgItem(IDC_ARCH_OPEN_FOLDER, this);
    m_folderButton.SetIcon(IDI_MENU_OPEN, 0);
    m_folderButton.SetFlat(TRUE, FALSE);
    m_folderButton.SetTooltipText("Open the archive's folder");
    return TRUE;
}

void CArchivePageComplete::OnComment() {
    m_pPage->EditComment();
}

void CArchivePageComplete::OnOpenFolder() {
    m_pPage->OpenArchiveFolder();
}

CArchiveWizardPageComplete::CArchiveWizardPageComplete(const IArchiveCalls* pCalls)
    : CArchiveWizardBase(pCalls), m_panel(this) {}

// Clears the manager's queue when this page goes, whether or not the base destructor's one-time
// reset has already run.
CArchiveWizardPageComplete::~CArchiveWizardPageComplete() {
    CArchiveManager::GetInstance()->ClearJobs();
}

CDialog* CArchiveWizardPageComplete::CreatePanel() {
    return m_panel.Create(IDD_ARCH_COMPLETE, this) ? &m_panel : nullptr;
}

// The summary is rebuilt from the manager's first job each time the page becomes active; Finish is
// the only wizard button.
BOOL CArchiveWizardPageComplete::OnSetActive() {
    CArchiveWizardBase::OnSetActive();
    m_status.SetSteps(1, 1, 1, 1, 2);
    SetWizardButtons(PSWIZB_FINISH);
    ShowSummary();
    return TRUE;
}

// Hours, minutes and seconds, with hours wrapped at 24: 3725 seconds gives "01:02:05" and 90000
// gives "01:00:00". A zero or negative span reads "Less than 1 second" for the write fields and
// "00:00:00" for the job fields.
CString CArchiveWizardPageComplete::FormatSpan(LONGLONG seconds, bool lessThanSecond) {
    CString text;
    if (seconds <= 0 && lessThanSecond)
        text = "Less than 1 second";
    else if (seconds <= 0)
        text = "00:00:00";
    else
        text.Format("%02d:%02d:%02d", static_cast<int>(seconds / 3600 % 24),
                    static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
}

void CArchiveWizardPageComplete::ShowSummary() {
    CJobArchListEntry* pJob = CArchiveManager::GetInstance()->GetFirstJob();
    // With no job in the manager, the fields keep whatever they showed before.
    if (pJob == nullptr)
        return;
    const LONGLONG span = pJob->GetEndTime() - pJob->GetStartTime();
    // Per archived call: the job's files are the calls the archive holds.
    const int calls = pJob->GetFileCount();
    // Integer division: a 10-second span over 4 calls gives 2 seconds per call; with no files, the
    // whole span stands as the per-call value.
    const LONGLONG perCall = calls > 0 ? span / calls : span;
    m_panel.SetDlgItemText(IDC_ARCH_START_TIME, FormatClock(pJob->GetStartTime()));
    m_panel.SetDlgItemText(IDC_ARCH_END_TIME, FormatClock(pJob->GetEndTime()));
    m_panel.SetDlgItemText(IDC_ARCH_WRITE_DURATION, FormatSpan(span, true));
    m_panel.SetDlgItemText(IDC_ARCH_AVG_WRITE, FormatSpan(perCall, true));
    m_panel.SetDlgItemText(IDC_ARCH_JOB_DURATION, FormatSpan(span, false));
    m_panel.SetDlgItemText(IDC_ARCH_AVG_JOB, FormatSpan(perCall, false));
    m_panel.SetDlgItemText(IDC_ARCH_MODIFICATIONS, DescribeModifications(*pJob));
}

// Only a job whose originals were processed with delete or remove-audio reports changes; anything
// else reads as unmodified. Otherwise the manager's untreated originals are counted against the
// job's files: 2 untreated of 7 with delete gives "2 of 7 archived original files were not
// deleted."
CString CArchiveWizardPageComplete::DescribeModifications(const CJobArchListEntry& job) {
    const int processing = job.GetMediaProcessing();
    if (!job.GetOriginalsProcessed() ||
        (processing != kMediaDelete && processing != kMediaRemoveAudio))
        return "No calls were modified.";
    const int untreated =
        static_cast<int>(CArchiveManager::GetInstance()->GetUntreatedOriginals().size());
    CString text;
    if (untreated == 0)
        text = processing == kMediaDelete ? "All archived original files were deleted."
                                          : "Audio was removed from all archived original files.";
    else
        text.Format(processing == kMediaDelete
                        ? "%d of %d archived original files were not deleted."
                        : "Audio stays in %d of %d archived original files.",
                    untreated, job.GetFileCount());
    return text;
}

// Opens the editor on the first job's comment, or empty without a job. On OK the comment goes to
// that job in memory and to the logger's entry for the wizard's logged job, which SaveLoggedJob
// writes to the log file as the wizard closes.
void CArchiveWizardPageComplete::EditComment() {
    CArchiveManager* pManager = CArchiveManager::GetInstance();
    CJobArchListEntry* pJob = pManager->GetFirstJob();
    CArchiveJobCommentEditDlg dialog(pJob != nullptr ? pJob->GetComment() : "", this);
    if (dialog.DoModal() != IDOK)
        return;
    const CString comment = dialog.GetComment();
    if (pJob != nullptr)
        pJob->SetComment(comment);
    CArchiveLogger::GetInstance()->SetJobComment(ArchiveWizardState().loggedJob, comment);
}

void CArchiveWizardPageComplete::OpenArchiveFolder() {
    const SArchiveWizardState& state = ArchiveWizardState();
    CString path = static_cast<const char*>(state.archivePath);
    // A one-file archive path names the file, so its folder is the part before the last backslash;
    // with no backslash the path becomes empty.
    if (IsOneFileArchive(state.archiveType)) {
        const int slash = path.ReverseFind('\\');
        path = slash >= 0 ? path.Left(slash) : CString();
    }
    HINSTANCE hResult = ::ShellExecuteA(m_hWnd, "open", path, nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecute signals success with a value above 32; any other value shows a message naming
    // the path it tried.
    if (reinterpret_cast<INT_PTR>(hResult) > 32)
        return;
    AfxMessageBox("Failed to open Archive Folder: " + path, MB_OK | MB_ICONEXCLAMATION);
}
