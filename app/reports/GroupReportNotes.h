// GroupReportNotes.h: CGroupReportNotes, "Group Report Notes", the modal
// dialog in which the user writes the notes of a group report. It starts
// empty; after OK GetText holds what the edit held.
#pragma once

#include "framework/AfxString.h"
#include "framework/Dialog.h"
#include "framework/Gdi.h"

#include <string>

class CGroupReportNotes : public CDialog {
public:
    explicit CGroupReportNotes(CWnd* pParent = nullptr);
    ~CGroupReportNotes() override;

    std::string GetText() const { return std::string(m_text.GetString(), m_text.GetLength()); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnOkButton();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    CString m_text;
    CBrush m_brush; // white; made in OnInitDialog
};
