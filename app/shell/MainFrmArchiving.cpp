// MainFrmArchiving.cpp: the main frame's archiving: the hooks through which it
// reads the schedule and the archive log, Run Scheduled Now with its countdown
// and progress, the sheet "Quarrit Settings and Logs" and the archive wizard
// of the active call list.
#include "MainFrm.h"

#include "ArchiveCallsProgressDlg.h"
#include "ArchiveLeftOut.h"
#include "ArchiveLogLookup.h"
#include "ArchiveLookup.h"
#include "ArchiveLogger.h"
#include "ArchiveManager.h"
#include "ArchiveSettingsSheet.h"
#include "ArchiveTypeWindows.h"
#include "ArchiveWizard.h"
#include "ArchiveWizardStart.h"
#include "JobArchScheduler.h"
#include "ListViewArchiveCalls.h"
#include "RecordingChanges.h"
#include "ZelDorvaneView.h"
#include "resource.h"

#include "framework/WinApp.h"

#include <ctime>
#include <limits>

namespace {

// The log first: the schedule's making reads it too, and what that read
// would find is told here.
void LoadArchiving(CMainFrame* pFrame) {
    CString told = CArchiveLogger::GetInstance()->Load(true).problem;
    const CString schedule = CJobArchScheduler::GetInstance()->LoadSchedule().problem;
    if (!told.IsEmpty() && !schedule.IsEmpty())
        told += "\n\n";
    told += schedule;
    InstallArchiveLookup();
    pFrame->TellFileProblems(told);
}

bool NextArchiveRun(LONG& when) {
    CJobArchScheduler* pSchedule = CJobArchScheduler::GetInstance();
    if (!pSchedule->IsEnabled())
        return false;
    // The frame's timer counts in 32-bit times; a run past 2038 waits in
    // steps like any run far ahead. The limit is LONG's own: long may be
    // wider.
    const LONGLONG next = pSchedule->GetNextRunTime();
    const LONG latest = std::numeric_limits<LONG>::max();
    when = next > latest ? latest : static_cast<LONG>(next);
    return true;
}

void RunScheduled(CMainFrame* pFrame) {
    pFrame->RunScheduledArchive();
}

void ReleaseArchiving() {
    SetArchiveLookup(nullptr);
    CArchiveManager::DeleteInstance();
    CArchiveLogger::DeleteInstance();
    CJobArchScheduler::DeleteInstance();
}

DWORD WINAPI RunDialogThreadProc(LPVOID pParam) {
    return static_cast<DWORD>(static_cast<CArchiveCallsProgressDlg*>(pParam)->DoModal());
}

// Waits for hObject while dispatching the messages of this thread, so that
// its windows stay painted; true once the object is signalled.
bool WaitWithMessagePump(HANDLE hObject) {
    for (;;) {
        const DWORD result = ::MsgWaitForMultipleObjects(1, &hObject, FALSE, INFINITE, QS_ALLINPUT);
        if (result == WAIT_OBJECT_0)
            return true;
        if (result != WAIT_OBJECT_0 + 1)
            return false;
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The application's loop ends on it, not this wait.
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                return ::WaitForSingleObject(hObject, INFINITE) == WAIT_OBJECT_0;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
            if (::WaitForSingleObject(hObject, 0) == WAIT_OBJECT_0)
                return true;
        }
    }
}

} // namespace

void CMainFrame::InstallArchiving() {
    SetArchiveHooks({LoadArchiving, NextArchiveRun, RunScheduled, ReleaseArchiving});
}

void CMainFrame::RunScheduledArchive() {
    CJobArchScheduler* pSchedule = CJobArchScheduler::GetInstance();
    if (!pSchedule->IsEnabled()) {
        if (AfxMessageBox("\x91Scheduler is not Enabled, would you like to Modify Settings now?",
                          MB_YESNO | MB_ICONQUESTION) == IDYES)
            OnArchiveSettings();
        return;
    }
    const LONG occurrence = m_bArchiveTimerRun ? m_archiveOccurrence : 0;
    CArchiveWizardStart start(this);
    const INT_PTR result = start.DoModal();
    // The countdown read the schedule again: what that met goes with the
    // run's outcome, or is told now when no run comes.
    const CString loaded = start.GetLoadProblem();
    if (result == IDOK && start.GetSnoozeSeconds() > 1) {
        if (m_archiveTimer != 0)
            KillTimer(m_archiveTimer);
        m_archiveDue = static_cast<LONG>(time(nullptr) + start.GetSnoozeSeconds());
        m_archiveTimer =
            SetTimer(kArchiveTimerId, static_cast<UINT>(start.GetSnoozeSeconds() * 1000), nullptr);
        TellFileProblems(loaded);
        return;
    }
    if (result == IDOK) {
        RunArchiveWithProgress(occurrence, loaded);
    } else {
        pSchedule->SetLastJobTime(static_cast<LONGLONG>(time(nullptr)));
        TellFileProblems(loaded);
    }
    ScheduleArchiveTimer();
}

INT_PTR CMainFrame::RunArchiveWithProgress(LONG occurrence, const CString& loaded) {
    CArchiveCallsProgressDlg progress(this);
    CJobArchScheduler* pSchedule = CJobArchScheduler::GetInstance();
    bool bStarted = false;
    {
        CWaitCursor wait;
        bStarted = pSchedule->RunScheduledJob(occurrence);
    }
    if (!bStarted) {
        CString text = static_cast<const char*>(pSchedule->GetRunProblem());
        if (!loaded.IsEmpty())
            text = loaded + "\n\n" + text;
        ShowArchiveOutcome(text, MB_ICONEXCLAMATION);
        return IDCANCEL;
    }
    // The dialog's loop runs on a thread of its own while this thread goes on
    // dispatching its messages: the frame and the lists stay painted.
    DWORD exitCode = 2;
    HANDLE hThread = ::CreateThread(nullptr, 0, RunDialogThreadProc, &progress, 0, nullptr);
    if (hThread != nullptr) {
        WaitWithMessagePump(hThread);
        if (!::GetExitCodeThread(hThread, &exitCode))
            exitCode = 2;
        ::CloseHandle(hThread);
    } else {
        exitCode = static_cast<DWORD>(progress.DoModal());
    }

    CArchiveManager* pManager = CArchiveManager::GetInstance();
    // A run that refused its archive folder said so, and did nothing else.
    if (pManager->WasTargetRefused()) {
        TellFileProblems(loaded);
        return static_cast<INT_PTR>(exitCode);
    }
    SArchiveProgress record;
    pManager->GetProgress(record);
    CString text = static_cast<const char*>(FormatScheduledRunEnd(
        exitCode == IDOK, record, pManager->GetUntreatedOriginals(),
        CJobArchScheduler::GetInstance()->GetMediaProcessing() == kMediaRemoveAudio));
    // The recordings the run deleted leave every open list.
    for (const CKWString& path : pManager->GetDeletedOriginals())
        FanOutRecordingChange(kRecordingDeleted, path);
    RepaintListViews();
    // What the run's reads of the schedule and the log met (a damaged file
    // set aside, a save that failed) goes with its outcome.
    CString problem = loaded;
    for (const CString& more : {CString(static_cast<const char*>(pSchedule->GetRunProblem())),
                                pManager->GetLogProblem()}) {
        if (!problem.IsEmpty() && !more.IsEmpty())
            problem += "\n\n";
        problem += more;
    }
    if (!problem.IsEmpty())
        text += "\n\n" + problem;
    const bool clean =
        exitCode == IDOK && problem.IsEmpty() && pManager->GetUntreatedOriginals().empty();
    ShowArchiveOutcome(text, clean ? MB_ICONINFORMATION : MB_ICONEXCLAMATION);
    return static_cast<INT_PTR>(exitCode);
}

void CMainFrame::ShowArchiveOutcome(const CString& text, UINT icon) {
    // A box over a frame that cannot be seen goes unseen too (or shows alone
    // in front of whatever the user does): it waits for the frame, with the
    // outcomes of any runs before it that still wait.
    if (!IsWindowVisible() || IsIconic()) {
        if (!m_pendingArchiveOutcome.IsEmpty())
            m_pendingArchiveOutcome += "\n\n";
        m_pendingArchiveOutcome += text;
        if (m_pendingArchiveIcon != MB_ICONEXCLAMATION)
            m_pendingArchiveIcon = icon;
        return;
    }
    AfxMessageBox(text, icon);
}

void CMainFrame::TellFileProblems(const CString& problems) {
    if (!problems.IsEmpty())
        ShowArchiveOutcome(problems, MB_ICONEXCLAMATION);
}

LRESULT CMainFrame::OnShowArchiveOutcome(WPARAM, LPARAM) {
    if (m_pendingArchiveOutcome.IsEmpty() || !IsWindowVisible() || IsIconic())
        return 0;
    const CString text = m_pendingArchiveOutcome;
    const UINT icon = m_pendingArchiveIcon;
    m_pendingArchiveOutcome.Empty();
    m_pendingArchiveIcon = 0;
    AfxMessageBox(text, icon);
    return 0;
}

INT_PTR CMainFrame::OpenArchiveSettings(int page) {
    const INT_PTR result = RunArchiveSettingsSheet(this, page, [this] { ScheduleArchiveTimer(); });
    // Deleted jobs and edited comments show in the lists' archive column.
    RepaintListViews();
    return result;
}

void CMainFrame::OnArchiveSettings() {
    OpenArchiveSettings(0);
}

void CMainFrame::OnArchiveLogs() {
    OpenArchiveSettings(1);
}

void CMainFrame::OnArchiveWrite(UINT nID) {
    CZelDorvaneView* pView = GetActiveListView();
    if (pView == nullptr)
        return;
    const SArchiveTypeWindows* row = FindArchiveCommand(nID);
    if (row == nullptr)
        return;
    const CListViewArchiveCalls calls(pView);
    RunArchiveWizard(pView, calls, row->type);
    RepaintListViews();
    // What the run's read of the log met; the wizard told what its saves met.
    TellFileProblems(CArchiveManager::GetInstance()->GetLogProblem());
}

void CMainFrame::RepaintListViews() {
    ForEachListView([](CZelDorvaneView* pView) {
        pView->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    });
}
