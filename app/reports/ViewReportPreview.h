// ViewReportPreview.h: CViewReportPreview, the report preview of one call-list
// view: the preview dialog it keeps for the view's whole life and reuses for
// every report, each built over the view's list, and the factory that the
// program registers for the views (IReportPreview, ReportPreviewHost.h).
#pragma once

#include "CustomReportDlg.h"
#include "ReportPreviewHost.h"

#include <memory>

class CViewReportPreview : public IReportPreview {
public:
    // The dialog's parent is the view; its reports are of the view's list.
    CViewReportPreview(CWnd* pView, const CZelDorvaneDoc& list);
    // Closes an open report.
    ~CViewReportPreview() override;

    void Open(EReportKind kind, int selectedCall) override;
    void Close() override;
    bool IsOpen() const { return m_dialog.GetSafeHwnd() != nullptr; }
    CCustomReportDlg& GetDialog() { return m_dialog; }

private:
    CWnd* m_pView;
    CCustomReportDlg m_dialog;
};

// The factory of the views' previews.
std::unique_ptr<IReportPreview> MakeViewReportPreview(CWnd* pView, const CZelDorvaneDoc& list);
