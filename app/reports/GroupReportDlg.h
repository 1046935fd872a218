// GroupReportDlg.h: CGroupReportDlg, "Group Report", the modal dialog in which
// the team report asks which agents form the group and which notes go with it.
//
// The caller hands in its list of agents (user IDs); the check list shows them
// sorted, none checked. Run ends with IDOK and replaces the caller's list by
// the checked agents in the check list's order; Cancel leaves it as it was.
// Run is enabled exactly while an agent is checked (Select All enables it even
// over an empty list). "Add Notes..." writes the notes in a fresh
// CGroupReportNotes each time: it never shows the earlier notes, and its OK
// replaces them (with an empty text too), its Cancel keeps them.
#pragma once

#include "framework/Dialog.h"
#include "framework/Gdi.h"
#include "framework/ListBox.h"

#include <string>
#include <vector>

class CGroupReportDlg : public CDialog {
public:
    explicit CGroupReportDlg(std::vector<std::string>& agents, CWnd* pParent = nullptr);
    ~CGroupReportDlg() override;

    std::string GetNotes() const { return m_notes; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    // "Agents: %d | Selected: %d" in the count line.
    void UpdateStatus();
    bool HasCheckedAgent() const;
    int CheckedCount() const;
    void CheckAll(int nCheck);

    afx_msg void OnAgentSelChange();
    afx_msg void OnSelectAll();
    afx_msg void OnDeselectAll();
    afx_msg void OnAddNotes();
    afx_msg void OnRun();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    CCheckListBox m_checkList;
    std::vector<std::string>* m_pAgents; // the caller's, borrowed
    CBrush m_brush;                      // white; made in OnInitDialog
    std::string m_notes;
};
