// ArchiveWizardStatusDlg.h: CArchiveWizardStatusDlg, the panel on every page of
// the archive wizard that shows the five steps (done, current or pending) and
// the job's state: how many calls, the space they take, the write method,
// what happens to the originals and the archive's structure.
#pragma once

#include "ArchiveWizardState.h"

#include "BaseDialog.h"
#include "ButtonST.h"

class CArchiveWizardStatusDlg : public CBaseDialog {
public:
    // The states of a step.
    enum { kStepPending = 0, kStepDone = 1, kStepCurrent = 2 };
    static const int kSteps = 5;

    CArchiveWizardStatusDlg();
    // Sets the shared texts back to those of a wizard that has not begun.
    ~CArchiveWizardStatusDlg() override;

    // The state of each step, in order.
    void SetSteps(int calls, int settings, int archive, int confirm, int complete);
    int GetStep(int step) const { return m_states[step]; }
    // Shows the shared state's texts.
    void UpdateTexts();

protected:
    BOOL OnInitDialog() override;
    // A panel inside a page: Enter and Esc belong to the sheet.
    void OnOK() override {}
    void OnCancel() override {}

private:
    void ShowStep(int step);

    CWizardsStatusButton m_buttons[kSteps];
    int m_states[kSteps] = {kStepPending, kStepPending, kStepPending, kStepPending, kStepPending};
};
