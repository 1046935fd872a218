// ArchiveJobsCallsLog.cpp: the archive log page and its report.
#include "ArchiveJobsCallsLog.h"

#include "ArchiveFonts.h"
#include "ArchiveJobCommentEditDlg.h"
#include "ArchiveLogger.h"
#include "SharedFileTold.h"
#include "ArchiveRes.h"
#include "ArchiveTimes.h"
#include "ArchiveTypes.h"
#include "JobArchListEntry.h"
#include "UserGuides.h"

#include "Common/TraceLog.h"

#include "framework/Exception.h"
#include "framework/File.h"
#include "framework/WinApp.h"

#include <shellapi.h>

namespace {

// The name comes from the type table's log name. A type missing from the table shows "UNKNOWN".
const char* LogTypeName(ArchiveType archiveType) {
    const SArchiveTypeInfo* info = FindArchiveType(archiveType);
    return info != nullptr ? info->logRowName : "UNKNOWN";
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CArchiveJobsCallsLog, CPropertyPage)
    ON_LBN_SELCHANGE(IDC_ARCH_JOB_LIST, &CArchiveJobsCallsLog::OnSelChange)
    ON_BN_CLICKED(IDC_ARCH_BUTTON1, &CArchiveJobsCallsLog::OnEditComment)
    ON_BN_CLICKED(IDC_ARCH_VIEW_DETAIL, &CArchiveJobsCallsLog::OnViewDetail)
    ON_BN_CLICKED(IDC_ARCH_DELETE_JOB, &CArchiveJobsCallsLog::OnDeleteJobs)
    ON_COMMAND(ID_HELP, &CArchiveJobsCallsLog::OnHelp)
END_MESSAGE_MAP()
// clang-format on

CArchiveJobsCallsLog::CArchiveJobsCallsLog() : CPropertyPage(IDD_ARCH_LOG_PAGE, IDS_ARCH_LOG_TAB) {}

CArchiveJobsCallsLog::~CArchiveJobsCallsLog() = default;

// A job of 12 calls with the comment "weekly" reads "<date> - <type name> - 12 (calls) - weekly".
CString CArchiveJobsCallsLog::RowText(const CJobArchListEntry& job) {
    CString text;
    text.Format("%s - %s - %d (calls) - %s", job.GetDateTimeText(),
                LogTypeName(job.GetArchiveType()), job.GetCallCount(), job.GetComment());
    return text;
}

// Each report line ends in CRLF, and after each job come two more CRLFs, so jobs are set apart by
// blank lines in the order given.
CString CArchiveJobsCallsLog::ReportText(const std::vector<const CJobArchListEntry*>& jobs) {
    CString text;
    for (const CJobArchListEntry* pJob : jobs) {
        for (const CKWString& line : pJob->GetReportLines())
            text += CString(static_cast<const char*>(line)) + "\r\n";
        text += "\r\n\r\n";
    }
    return text;
}

CString CArchiveJobsCallsLog::ReportPath() {
    // Not the current folder: that may be any folder, the program's own or
    // one the user cannot write to.
    char folder[MAX_PATH + 1] = "";
    // GetTempPathA returns 0 on failure, or the size it needs when the buffer is too small. Either
    // case falls back to the current folder.
    const DWORD length = ::GetTempPathA(sizeof(folder), folder);
    CString path = length > 0 && length < sizeof(folder) ? CString(folder) : CString(".\\");
    if (path.Right(1) != "\\")
        path += "\\";
    // The stamp gives each view a file name of its own.
    return path + "Quarrit Report " + ArchiveFileNameStamp() + ".txt";
}

BOOL CArchiveJobsCallsLog::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_jobs.SubclassDlgItem(IDC_ARCH_JOB_LIST, this);
    CArchiveLogger* pLog = CArchiveLogger::GetInstance();
    // A log already in memory is saved; otherwise it is read from its file. Either outcome is
    // passed to TellSharedOutcome.
    TellSharedOutcome(pLog->IsLoaded() ? pLog->Save() : pLog->Load(true));
    SetArchiveTitleFont(this, IDC_ARCH_TITLE);
    FillList();
    ApplyButtonRule();
    return TRUE;
}

void CArchiveJobsCallsLog::FillList() {
    m_jobs.ResetContent();
    CArchiveLogger* pLog = CArchiveLogger::GetInstance();
    for (int i = 0; i < pLog->GetJobCount(); ++i) {
        CJobArchListEntry* pJob = pLog->GetJob(i);
        const int row = m_jobs.AddString(RowText(*pJob));
        // Each row carries its job's pointer, so the handlers reach the job through the row and do
        // not rely on row and log order matching.
        m_jobs.SetItemDataPtr(row, pJob);
    }
}

std::vector<int> CArchiveJobsCallsLog::SelectedRows() const {
    const int count = m_jobs.GetSelCount();
    // GetSelCount can return a negative error value, which counts as no selection.
    std::vector<int> rows(count > 0 ? count : 0);
    if (!rows.empty())
        m_jobs.GetSelItems(count, rows.data());
    return rows;
}

CJobArchListEntry* CArchiveJobsCallsLog::JobOfRow(int row) const {
    return static_cast<CJobArchListEntry*>(m_jobs.GetItemDataPtr(row));
}

void CArchiveJobsCallsLog::ApplyButtonRule() {
    const int selected = m_jobs.GetSelCount();
    // Editing a comment needs exactly one selected row; viewing and deleting need at least one.
    const std::pair<int, bool> rules[] = {{IDC_ARCH_BUTTON1, selected == 1},
                                          {IDC_ARCH_VIEW_DETAIL, selected >= 1},
                                          {IDC_ARCH_DELETE_JOB, selected >= 1}};
    for (const auto& rule : rules)
        if (CWnd* pButton = GetDlgItem(rule.first))
            pButton->EnableWindow(rule.second);
}

void CArchiveJobsCallsLog::OnSelChange() {
    ApplyButtonRule();
}

bool CArchiveJobsCallsLog::EditComment(CString& comment) {
    CArchiveJobCommentEditDlg dlg(comment, this);
    if (dlg.DoModal() != IDOK)
        return false;
    comment = dlg.GetComment();
    return true;
}

void CArchiveJobsCallsLog::OnEditComment() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    // Only the first selected row is edited; the button is enabled only when one row is selected.
    const int row = rows.front();
    CJobArchListEntry* pJob = JobOfRow(row);
    CString comment = pJob->GetComment();
    if (!EditComment(comment))
        return;
    pJob->SetComment(comment);
    // The row's text is replaced by deleting the row and inserting it again at the same index. Its
    // job pointer and its selection are then set back, with every other selection cleared first.
    m_jobs.DeleteString(row);
    m_jobs.InsertString(row, RowText(*pJob));
    m_jobs.SetItemDataPtr(row, pJob);
    m_jobs.SetSel(-1, FALSE);
    m_jobs.SetSel(row, TRUE);
    ApplyButtonRule();
    // The new comment is already in the logger's entry. Apply saves it, and Cancel reloads the
    // file in OnReset.
    SetModified(TRUE);
}

void CArchiveJobsCallsLog::OnDeleteJobs() {
    std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    // From the last row up, so that the rows still to go keep their places.
    CArchiveLogger* pLog = CArchiveLogger::GetInstance();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        // The job is removed from the logger through the row's pointer, before the row itself is
        // deleted.
        pLog->RemoveJob(JobOfRow(*it));
        m_jobs.DeleteString(*it);
    }
    ApplyButtonRule();
    SetModified(TRUE);
}

bool CArchiveJobsCallsLog::OpenReport(const CString& path) {
    HINSTANCE hResult = ::ShellExecuteA(m_hWnd, "open", path, nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecute signals success with a value above 32.
    return reinterpret_cast<INT_PTR>(hResult) > 32;
}

void CArchiveJobsCallsLog::OnViewDetail() {
    std::vector<const CJobArchListEntry*> jobs;
    for (int row : SelectedRows())
        jobs.push_back(JobOfRow(row));
    if (jobs.empty())
        return;
    const CString path = ReportPath();
    const CString text = ReportText(jobs);
    try {
        // modeCreate empties a file of that name if one exists. The text goes in as bytes, without
        // a terminator.
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        file.Write(text.GetString(), static_cast<UINT>(text.GetLength()));
        file.Close();
    } catch (CFileException* e) {
        KWTRACE_ERROR(("File could not be opened, cause = %d\n", e->m_cause));
        e->ReportError(MB_ICONEXCLAMATION);
        // An MFC exception thrown by pointer is deleted by its catcher once it has been reported.
        e->Delete();
        return;
    }
    if (!OpenReport(path))
        AfxMessageBox("Failed to open Archive Details File: " + path, MB_ICONEXCLAMATION);
}

BOOL CArchiveJobsCallsLog::OnApply() {
    const SSharedOutcome saved = CArchiveLogger::GetInstance()->Save();
    // Unlike the Schedule page, this page refuses every failed save, whether or not it carries a
    // problem text.
    if (!saved.saved) {
        // The changes stay on the page, and the sheet open: the user may mend
        // what stands in the way and apply them again, or cancel them.
        AfxMessageBox(saved.problem +
                          "\n\nThe changes made here stay as they are: Apply or OK saves them "
                          "again, Cancel goes back to the log as its file holds it.",
                      MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    TellSharedOutcome(saved);
    SetModified(FALSE);
    return TRUE;
}

void CArchiveJobsCallsLog::OnReset() {
    // Cancel reloads the log from its file, so comment edits and deletions made here are lost.
    TellSharedOutcome(CArchiveLogger::GetInstance()->Load(true));
    SetModified(FALSE);
}

void CArchiveJobsCallsLog::OnHelp() {
    OpenUserGuide(m_hWnd, kArchivingGuide);
}
