// ArchiveWizardPageProgress.h: CArchiveWizardPageProgress, the archive wizard's
// third step, which runs the job on the archive manager and shows its
// progress; and its panel CArchivePageProgress.
//
// The manager calls the sink on its worker thread while it holds its lock, so
// the sink only posts to the page's window; the page finishes the run on the
// user-interface thread: the job's files become the calls the archive was
// read back to hold, and the job is logged when there is at least one.
#pragma once

#include "ArchiveWizardBase.h"

#include "Archiver.h"

#include "framework/ProgressCtrl.h"

#include <atomic>
#include <string>
#include <vector>

class CArchivePageProgress : public CArchivePanelDlg {
public:
    CArchivePageProgress();

    CProgressCtrl m_progress;

protected:
    BOOL OnInitDialog() override;
};

class CArchiveWizardPageProgress : public CArchiveWizardBase, public IProgressBarSink {
public:
    explicit CArchiveWizardPageProgress(const IArchiveCalls* pCalls);

    BOOL OnSetActive() override;
    // Cancel of the sheet: a run still going on is stopped.
    void OnReset() override;

    // IProgressBarSink, on the archive worker's thread.
    void Step(int percent) override;
    void Start() override;
    void Done(CJobArchListEntry* job) override;

    // After the run: the calls the archive holds.
    bool IsFinished() const { return m_finished; }
    int GetArchivedCount() const { return m_archived; }

protected:
    CDialog* CreatePanel() override;

    afx_msg LRESULT OnRunStep(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRunStart(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRunDone(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void StartRun();
    // Takes the run's confirmed files into its job and logs it; once.
    void FinishRun();
    // The recordings that the search of the list could not list, when the
    // wizard archives all the list's calls (none for chosen calls).
    std::vector<std::string> LeftOutOfList() const;

    CArchivePageProgress m_panel;
    // Where the worker posts; null while no run reports to this page.
    std::atomic<HWND> m_hSink{nullptr};
    bool m_finished = false;
    int m_archived = 0;
};
