// ReportBuilderDlg.h: CReportBuilderDlg, "Custom Report Builder", the modal
// dialog in which the user chooses what a custom report holds before its
// preview opens.
//
// After IDOK ("Create") the caller reads the six flags (1 checked, 0 not) and
// the notes straight from the members. "Add Statistic" and "Add Report Notes"
// only make sense on a cover page, so they are enabled with "Include cover
// page"; the notes edit is enabled with "Add Report Notes". Unchecking the
// cover page clears "Add Report Notes" but leaves "Add Statistic" checked
// (disabled) and the notes text as typed. The dialog is painted on white;
// the information icon explains the file links in a tip.
#pragma once

#include "framework/AfxString.h"
#include "framework/Dialog.h"
#include "framework/Gdi.h"
#include "framework/ToolTipCtrl.h"

class CReportBuilderDlg : public CDialog {
public:
    explicit CReportBuilderDlg(CWnd* pParent = nullptr);
    ~CReportBuilderDlg() override;

    int m_pathAndLink = 0;
    int m_coverPage = 0;
    int m_statistic = 0;
    int m_charts = 0;
    int m_reportNotes = 0;
    int m_callList = 0;
    CString m_notes;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnIncludeCoverPage();
    afx_msg void OnAddReportNotes();
    afx_msg void OnCreateReport();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    void EnableItem(int nID, BOOL bEnable);

    CBrush m_brush; // white; made in OnInitDialog
    CToolTipCtrl m_toolTip;
};
