// ArchiveWizardPageDefineJob.h: CArchiveWizardPageDefineJob, the archive
// wizard's second step: where the archive goes, how it is structured and what
// happens to the original calls; and its panel CArchivePageDefineJob.
//
// The path box's text is the archive path, typed or browsed. An existing ZIP
// or ISO file at that path is replaced only when the user said so, in the save
// dialog or, for a typed path, when leaving the page. A path that names a
// folder where the archive file goes (or a file where its folder goes), or
// an archive folder that is the folder of the chosen recordings, keeps the
// user on the page.
#pragma once

#include "ArchiveWizardBase.h"

#include <vector>

class CArchiveWizardPageDefineJob;

class CArchivePageDefineJob : public CArchivePanelDlg {
public:
    explicit CArchivePageDefineJob(CArchiveWizardPageDefineJob* pPage);

protected:
    afx_msg void OnStructure(UINT nID);
    afx_msg void OnModification(UINT nID);
    afx_msg void OnBrowse();
    DECLARE_MESSAGE_MAP()

private:
    CArchiveWizardPageDefineJob* m_pPage;
};

class CArchiveWizardPageDefineJob : public CArchiveWizardBase {
public:
    explicit CArchiveWizardPageDefineJob(const IArchiveCalls* pCalls);

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    // The structure (ArchStructureType) and the treatment of the originals
    // (MediaProcessing), with their status texts.
    void SetStructure(int structure);
    void SetModification(int processing);
    // The folder browser or the save dialog of the wizard's archive type.
    void Browse();

protected:
    CDialog* CreatePanel() override;

private:
    // The wizard's state into the panel's controls.
    void ShowState();
    CString GetPathText() const;
    // The paths of the chosen recordings.
    std::vector<CKWString> ChosenPaths() const;

    CArchivePageDefineJob m_panel;
    // The path for which the user confirmed replacing an existing file.
    CString m_confirmedReplace;
};
