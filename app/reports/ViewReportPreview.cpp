// ViewReportPreview.cpp: CViewReportPreview, how a call-list view opens its
// reports: the custom report's options first, then the report in place of the
// one open before.
#include "ViewReportPreview.h"

#include "ReportBuilderDlg.h"
#include "ReportKinds.h"
#include "ReportPreviewRes.h"

namespace {

// The builder dialog's choices, as the custom report reads them.
SReportParams ParamsOf(const CReportBuilderDlg& dialog) {
    SReportParams params;
    params.addPathAndLink = dialog.m_pathAndLink;
    params.coverPage = dialog.m_coverPage;
    params.statistics = dialog.m_statistic;
    params.charts = dialog.m_charts;
    params.reportNotes = dialog.m_reportNotes;
    params.callList = dialog.m_callList;
    params.notesText = dialog.m_notes.GetString();
    return params;
}

} // namespace

CViewReportPreview::CViewReportPreview(CWnd* pView, const CZelDorvaneDoc& list)
    : m_pView(pView), m_dialog(list, pView) {}

CViewReportPreview::~CViewReportPreview() {
    Close();
}

void CViewReportPreview::Open(EReportKind kind, int selectedCall) {
    if (kind == kReportCustom) {
        CReportBuilderDlg builder(m_pView);
        // Modal over the main frame: the list window stays while it runs.
        if (builder.DoModal() != IDOK)
            return;
        Close();
        m_dialog.SetReportParams(ParamsOf(builder));
    } else {
        Close();
    }
    m_dialog.SetReportKind(kind);
    if (ReportKindOf(kind).takesSelectedCall)
        m_dialog.SetSelectedCall(selectedCall);
    // A report that is not built closes its window before Create returns.
    if (m_dialog.Create(IDD_REPORT_PREVIEW, m_pView))
        m_dialog.ShowWindow(SW_SHOW);
}

void CViewReportPreview::Close() {
    if (m_dialog.GetSafeHwnd() != nullptr)
        m_dialog.DestroyWindow();
}

std::unique_ptr<IReportPreview> MakeViewReportPreview(CWnd* pView, const CZelDorvaneDoc& list) {
    return std::make_unique<CViewReportPreview>(pView, list);
}
