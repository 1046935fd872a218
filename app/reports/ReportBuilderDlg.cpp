// ReportBuilderDlg.cpp: "Custom Report Builder".
#include "ReportBuilderDlg.h"

#include "ReportDialogsRes.h"

#include "framework/DataExchange.h"
#include "framework/Dc.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
// The tip is a long sentence: wide enough to stay on one line or two.
const int kTipMaxWidth = 900;
const int kTipShowMilliseconds = 10000;

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CReportBuilderDlg, CDialog)
    ON_BN_CLICKED(IDC_BUILDER_COVER_PAGE, &CReportBuilderDlg::OnIncludeCoverPage)
    ON_BN_CLICKED(IDC_BUILDER_REPORT_NOTES, &CReportBuilderDlg::OnAddReportNotes)
    ON_BN_CLICKED(IDOK, &CReportBuilderDlg::OnCreateReport)
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()
// clang-format on

CReportBuilderDlg::CReportBuilderDlg(CWnd* pParent) : CDialog(IDD_REPORT_BUILDER, pParent) {}

CReportBuilderDlg::~CReportBuilderDlg() = default;

void CReportBuilderDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_BUILDER_PATH_LINK, m_pathAndLink);
    DDX_Check(pDX, IDC_BUILDER_COVER_PAGE, m_coverPage);
    DDX_Check(pDX, IDC_BUILDER_STATISTIC, m_statistic);
    DDX_Check(pDX, IDC_BUILDER_CHARTS, m_charts);
    DDX_Check(pDX, IDC_BUILDER_REPORT_NOTES, m_reportNotes);
    DDX_Check(pDX, IDC_BUILDER_CALL_LIST, m_callList);
    DDX_Text(pDX, IDC_BUILDER_NOTES, m_notes);
}

BOOL CReportBuilderDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(kWhite);

    CWnd* pIcon = GetDlgItem(IDC_BUILDER_INFO);
    if (pIcon != nullptr && m_toolTip.Create(pIcon)) {
        m_toolTip.AddTool(pIcon, LPSTR_TEXTCALLBACK);
        m_toolTip.SetMaxTipWidth(kTipMaxWidth);
        m_toolTip.SetDelayTime(TTDT_AUTOPOP, kTipShowMilliseconds);
        CString strTip;
        strTip.LoadString(IDS_REPORT_LINK_TIP);
        m_toolTip.UpdateTipText(strTip, pIcon);
    }
    return TRUE;
}

BOOL CReportBuilderDlg::PreTranslateMessage(MSG* pMsg) {
    switch (pMsg->message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSELEAVE:
        if (m_toolTip.GetSafeHwnd() != nullptr)
            m_toolTip.RelayEvent(pMsg);
        break;
    default:
        break;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CReportBuilderDlg::EnableItem(int nID, BOOL bEnable) {
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->EnableWindow(bEnable);
}

void CReportBuilderDlg::OnIncludeCoverPage() {
    UpdateData(TRUE);
    if (m_coverPage) {
        EnableItem(IDC_BUILDER_STATISTIC, TRUE);
        EnableItem(IDC_BUILDER_REPORT_NOTES, TRUE);
        return;
    }
    // The statistic keeps its mark and the notes their text for when the cover
    // page comes back; the notes themselves are off without a cover page.
    EnableItem(IDC_BUILDER_STATISTIC, FALSE);
    if (m_reportNotes) {
        m_reportNotes = 0;
        UpdateData(FALSE);
    }
    EnableItem(IDC_BUILDER_REPORT_NOTES, FALSE);
    EnableItem(IDC_BUILDER_NOTES, FALSE);
}

void CReportBuilderDlg::OnAddReportNotes() {
    UpdateData(TRUE);
    EnableItem(IDC_BUILDER_NOTES, m_reportNotes != 0);
}

// Return comes here too. The base reads the controls into the members and
// ends the dialog with IDOK.
void CReportBuilderDlg::OnCreateReport() {
    CDialog::OnOK();
}

BOOL CReportBuilderDlg::OnEraseBkgnd(CDC* pDC) {
    CRect rcClient;
    GetClientRect(&rcClient);
    ::FillRect(pDC->GetSafeHdc(), &rcClient, static_cast<HBRUSH>(m_brush.GetSafeHandle()));
    return TRUE;
}

HBRUSH CReportBuilderDlg::OnCtlColor(CDC*, CWnd*, UINT) {
    return static_cast<HBRUSH>(m_brush.GetSafeHandle());
}
