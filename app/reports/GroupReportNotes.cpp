// GroupReportNotes.cpp: "Group Report Notes".
#include "GroupReportNotes.h"

#include "ReportDialogsRes.h"

#include "framework/DataExchange.h"
#include "framework/Dc.h"

// clang-format off
BEGIN_MESSAGE_MAP(CGroupReportNotes, CDialog)
    ON_BN_CLICKED(IDOK, &CGroupReportNotes::OnOkButton)
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()
// clang-format on

CGroupReportNotes::CGroupReportNotes(CWnd* pParent) : CDialog(IDD_GROUP_REPORT_NOTES, pParent) {}

CGroupReportNotes::~CGroupReportNotes() = default;

void CGroupReportNotes::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // On OK this reads the edit into m_text; on entry it writes m_text, which starts empty, into
    // the edit.
    DDX_Text(pDX, IDC_GROUP_NOTES, m_text);
}

BOOL CGroupReportNotes::OnInitDialog() {
    CDialog::OnInitDialog();
    // Frees a brush left from an earlier DoModal on this object before a new white one is made.
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(RGB(255, 255, 255));
    return TRUE;
}

// The base takes the edit's text into m_text and ends with IDOK.
void CGroupReportNotes::OnOkButton() {
    CDialog::OnOK();
}

BOOL CGroupReportNotes::OnEraseBkgnd(CDC* pDC) {
    CRect rcClient;
    GetClientRect(&rcClient);
    ::FillRect(pDC->GetSafeHdc(), &rcClient, static_cast<HBRUSH>(m_brush.GetSafeHandle()));
    // Returning TRUE marks the background as erased, so the system paints nothing over the white
    // fill.
    return TRUE;
}

HBRUSH CGroupReportNotes::OnCtlColor(CDC*, CWnd*, UINT) {
    // Each control, the notes edit included, is drawn over the same white brush.
    return static_cast<HBRUSH>(m_brush.GetSafeHandle());
}
