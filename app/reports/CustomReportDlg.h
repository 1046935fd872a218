// CustomReportDlg.h: CCustomReportDlg, the modeless report preview of one
// recording list: a report window between a toolbar and a three-pane status
// bar. When its window is made it makes a report of its own in the report
// window, builds its report kind over its list into it (CReportBuild,
// ReportBuild.h, which gives the report its five exports) and paginates; the
// user then zooms, pages, searches, prints, saves or mails the report. The
// kinds' builders lie beside it, a file a kind family (ReportBuilders.h).
#pragma once

#include "ReportBuild.h"
#include "ReportParams.h"
#include "ReportPreviewHost.h"
#include "ReportPreviewRes.h"
#include "TableWnd.h"

#include "Dialog.h"
#include "ImageList.h"
#include "InputHold.h"
#include "StatusBarCtrl.h"
#include "ToolBarCtrl.h"

#include <memory>
#include <string>
#include <vector>

class CRPTReportWnd;
class CZelDorvaneDoc;

// What the pages picker posts to the preview: columns in the low word and
// rows in the high word of the first parameter.
const UINT kPagesPicked = 32868;

class CCustomReportDlg : public CDialog, protected IReportQuestions {
public:
    // Every report of the preview is built over the list, which outlives it.
    explicit CCustomReportDlg(const CZelDorvaneDoc& list, CWnd* pParent = nullptr);
    ~CCustomReportDlg() override;

    void SetReportParams(const SReportParams& params) { m_params = params; }
    const SReportParams& GetReportParams() const { return m_params; }
    void SetReportKind(EReportKind kind) { m_reportKind = kind; }
    EReportKind GetReportKind() const { return m_reportKind; }
    // List index of the selected call; -1 when no row is selected.
    void SetSelectedCall(int index) { m_selectedCall = index; }
    int GetSelectedCall() const { return m_selectedCall; }
    CRPTReportWnd* GetReportWnd() const { return m_pReportWnd.get(); }

    // ---- The preview's window (CustomReportDlgUi.cpp, CustomReportExport.cpp)
    // Builds the preview: the report window, toolbar and status bar, then the
    // report; 1 when the report is shown. A report that is not built closes
    // the preview again.
    BOOL OnInitDialog() override;
    // Writes the current page, the page count and the zoom into the panes.
    void UpdateStatusBar();
    // Applies the zoom command last chosen to the report window.
    void ApplyZoom();
    // Exports the report in the current format into a file the user names, or
    // into a file of the temporary folder that is mailed and then deleted.
    void OnSaveReport();
    void OnMailReport();

    // The zoom entry and the export format last chosen, and what a format
    // choice runs (0 save, 1 mail).
    int GetZoomCommand() const { return m_zoomCommand; }
    int GetFormatCommand() const { return m_formatCommand; }
    int GetAction() const { return m_action; }
    CToolBarCtrl& GetToolBar() { return m_toolBar; }
    CStatusBarCtrl& GetStatusBar() { return m_statusBar; }

protected:
    // ---- The preview's window
    // Return and Escape leave the preview open.
    void OnOK() override {}
    void OnCancel() override {}
    // The pages picker's choice of columns and rows; everything else goes to
    // the dialog's default handling.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Builds the report kind over the list into the report window's report
    // (CReportBuild); a test gives a report of its own here.
    virtual int RunReportBuild();

    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnToolbarDropDown(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnReportPageChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnFind();
    afx_msg void OnHandTool();
    afx_msg void OnZoomTool();
    afx_msg void OnZoomIn();
    afx_msg void OnZoomOut();
    afx_msg void OnZoom();
    afx_msg void OnZoomEntry(UINT nID);
    afx_msg void OnPrint();
    afx_msg void OnPrintDirect();
    afx_msg void OnPageCommand(UINT nID);
    afx_msg void OnPagesPicker();
    afx_msg void OnPageColour();
    afx_msg void OnFormatEntry(UINT nID);
    afx_msg void OnCloseButton();
    // F1: the Reports and Scoring guide.
    afx_msg LRESULT OnHelpInfo(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // IReportQuestions: the message box, and the group dialog over the preview.
    void ShowScoreMoreCallsMessage() override;
    INT_PTR RunGroupReportDialog(std::vector<std::string>& agents, std::string& notes) override;

private:
    // While the build or a modal dialog of the preview runs (save, mail, page
    // colour, print, the team report's group), the preview holds the main
    // window's input (CMainWindowHold), and the list windows in it take none:
    // those dialogs disable the preview at most, and the build runs under a
    // progress window that shows only after a while. A list window closed
    // meanwhile would take the preview along under the running code, and a
    // file being named would never be written.

    const CZelDorvaneDoc& m_list;
    std::unique_ptr<CRPTReportWnd> m_pReportWnd;
    SReportParams m_params;
    EReportKind m_reportKind = kReportCustom;
    int m_selectedCall = 0;
    // The name of the list the report was built over, which a save proposes.
    std::string m_source;

    // ---- The preview's window
    bool CreateToolBar(int width);
    bool CreateStatusBar(int width, int height);
    void PrintReport(BOOL direct);
    // Shows the menu under the drop-down button with the entry checked.
    void ShowDropDownMenu(UINT buttonId, UINT menuId, UINT checkedId);
    // Throws the report away and destroys the window.
    void ClosePreview();
    // What the preview holds for its report; run when its window goes.
    void ReleaseReport();
    // Prepares the format's output at the path, runs the export and tells the
    // user of a failure; false when the file was not written.
    bool ExportTo(int formatCommand, const std::string& path, const std::string& folder,
                  bool forMail);

    CToolBarCtrl m_toolBar;
    CStatusBarCtrl m_statusBar;
    CImageList m_imageList;
    int m_zoomCommand = ID_PREVIEW_ZOOM_100;
    int m_formatCommand = ID_PREVIEW_CSV;
    int m_action = 0;
    int m_handTool = 0;
    int m_zoomTool = 0;
    // Posts the columns and rows picked to the dialog as kPagesPicked.
    CTableWnd m_pagesPicker{16, 16, 3, 3, kPagesPicked};
};
