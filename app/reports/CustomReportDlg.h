// CustomReportDlg.h: CCustomReportDlg, the modeless report preview: a report
// window between a toolbar and a three-pane status bar. When its window is made
// it sums up the active recording list, runs the builder of its report kind
// (the kind's row, ReportKinds.cpp), registers the five export descriptors and
// paginates; the user then zooms, pages, searches, prints, saves or mails the
// report.
//
// The builders live beside this file, one family a file: CustomReportBuild.cpp
// (the list summary, the guard, the kinds), CustomReportCover.cpp (the custom
// report), CallVolumeCharts.cpp (the six call volume charts and the charts
// report), StatisticsReport.cpp, AgentSummaryReport.cpp, ScoreResultsReport.cpp,
// AssessmentReport.cpp and TeamReport.cpp. The looks they share are named in
// ReportStyles.h; the places of each page stand in tables beside its builder.
#pragma once

#include "ReportParams.h"
#include "ReportPreviewHost.h"
#include "ReportPreviewRes.h"
#include "TableWnd.h"

#include "Dialog.h"
#include "ImageList.h"
#include "StatusBarCtrl.h"
#include "ToolBarCtrl.h"

#include <memory>
#include <string>
#include <vector>

class CRPTReportWnd;
class CReportDataStore;
class CZelDorvaneDoc;
class CScoredFileListEntry;
class CScoreFormEntry;
class CReportProgress;
class CStoredScores;
class CListFileSizes;

// What the pages picker posts to the preview: columns in the low word and
// rows in the high word of the first parameter.
const UINT kPagesPicked = 32868;

class CCustomReportDlg : public CDialog {
public:
    explicit CCustomReportDlg(CWnd* pParent = nullptr);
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

    // Computes the list period and summary and runs the kind's guard and
    // builder into the report window (which must exist, with or without its
    // window). 1 when the report was built; 0 when the guard failed (the user
    // was told), the team dialog was cancelled, or the user cancelled a long
    // build.
    int BuildReport();

    // True when some call of the scope has a score on some form: by user ID (1)
    // or Caller ID (0), over the whole list (allCalls 1) or the calls of the
    // selected call's person.
    BOOL HasScoredCalls(int byUserId, int allCalls) const;
    // The file's length / 1024 rounded down; 0 when it cannot be read.
    static double GetFileSizeKB(const char* path);
    void ComputeListPeriod();
    void ComputeListSummary();

    // The list summary, as the builders and the status texts read it.
    const std::string& GetFirstDate() const { return m_firstDate; }
    const std::string& GetLastDate() const { return m_lastDate; }
    const std::string& GetSourceText() const { return m_source; }
    const std::string& GetDateRange() const { return m_dateRange; }
    int GetUserIdCount() const { return m_userIdCount; }
    // The calls counted, and apart from them those whose headers could not
    // be read (CountedCalls.h): the lengths and sizes are the counted calls'.
    int GetCallCount() const { return m_callCount; }
    int GetUnreadableCount() const { return m_unreadableCount; }
    const std::string& GetTotalLength() const { return m_totalLength; }
    const std::string& GetAverageLength() const { return m_averageLength; }
    const std::string& GetTotalSize() const { return m_totalSize; }
    const std::string& GetAverageSize() const { return m_averageSize; }

    // kReportCustom.
    void BuildCustomReport();
    void FillCoverTexts();
    void AddCoverPage();
    void AddCallsTable();
    void FillCallsTable();

    // The six call volume charts, and kReportCharts made of them alone.
    void FillUserCallCounts();
    void AddUserCallCountChart();
    void FillUserAverageLengths();
    void AddUserAverageLengthChart();
    void FillUserCallerIdCounts();
    void AddUserCallerIdChart();
    void FillTimeline();
    void AddTimelineChart();
    void FillLengthDistribution();
    void AddLengthDistributionChart();
    void FillHourDistribution();
    void AddHourDistributionChart();
    void AddCallVolumeCharts();
    void BuildChartsReport();

    // kReportStatistics.
    void BuildStatisticsReport();
    void AddStatisticsTable();
    void FillStatisticsTable();

    // kReportAgentSummary.
    void BuildAgentSummaryReport();
    void AddAgentSummaryCharts();
    void FillAgentSummaryCharts();
    void AddCallVolumeByHourChart();
    void FillCallVolumeByHour();
    void AddCallVolumeByLengthChart();
    void FillCallVolumeByLength();

    // kReportScoresByUser and kReportScoresByCaller.
    void BuildScoresByUserReport();
    void AddFormScoreChart(const std::string& formTitle, int dataKey, int section);
    void FillFormScoreChart(int dataKey, const CScoreFormEntry* form);
    void AddScoresByAgentTable(const std::vector<std::string>& titles, int section);
    void FillScoresByAgentTable();
    void BuildScoresByCallerReport();
    void AddScoresByCallerTable(const std::vector<std::string>& titles);
    void FillScoresByCallerTable();

    // kReportAssessmentsByUser and kReportAssessmentsByCaller.
    void BuildAssessmentsByUserReport();
    void BuildAssessmentsByCallerReport();
    void AddAssessmentTable(int byUser, const std::string& formTitle, int section, int tableId);
    void FillAssessmentTable(int tableId, const CScoreFormEntry* form, int byUser);
    void AddScoreTrendChart(const std::string& titlePart, const std::string& yTitle, int dataKey,
                            int section);
    void FillScoreTrendChart(int dataKey, const CScoreFormEntry* form);
    void AddTrendTable(const std::vector<std::string>& titles, int section);
    void FillTrendTable();

    // kReportTeam: 1 when built, 0 without an active list or when the group dialog
    // was cancelled.
    int BuildTeamReport();
    void AddGroupAssessmentTable(const std::string& title, int section, int tableId);
    void FillGroupAssessmentTable(int tableId, const CScoreFormEntry* form,
                                  const std::vector<std::string>& agents);
    void AddGroupScoreTrendChart(const std::string& title, const std::string& yTitle, int dataKey,
                                 int section);
    void FillGroupScoreTrendChart(int dataKey, const std::vector<std::string>& agents,
                                  const CScoreFormEntry* form);
    void AddGroupTrendTable(const std::vector<std::string>& titles, int section);
    void FillGroupTrendTable(const std::vector<std::string>& agents);
    void AddGroupMembersTable(int section, int withNotes);
    void FillGroupMembersTable(const std::string& notes, const std::vector<std::string>& agents);

protected:
    // ---- The preview's window
    // Return and Escape leave the preview open.
    void OnOK() override {}
    void OnCancel() override {}
    // The pages picker's choice of columns and rows; everything else goes to
    // the dialog's default handling.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Runs the report kind's build (BuildReport); a test gives a report of
    // its own here.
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
    DECLARE_MESSAGE_MAP()

    // The recording-list document of the main frame's active child, or none.
    virtual CZelDorvaneDoc* GetActiveList() const;
    // The selected call of the active list, or none; a call whose header could
    // not be read names no person to report on and counts as none.
    const CScoredFileListEntry* GetSelectedEntry() const;
    // "Please score more calls before running statistics."
    virtual void ShowScoreMoreCallsMessage();
    // Runs the group report dialog over the agents; on IDOK the agents hold the
    // checked ones and notes the group's notes.
    virtual INT_PTR RunGroupReportDialog(std::vector<std::string>& agents, std::string& notes);
    // For the builders' loops over the list, once an entry: false once the user
    // has cancelled the build. A long build shows a progress window and keeps
    // the program answering.
    bool ContinueBuild();
    // GetFileSizeKB of the file of the list's call at the index, as this build
    // first found it: each file is looked up once a build.
    double CallFileKB(int index, const CScoredFileListEntry& entry);
    // What the report being built shows: its window's report's own content.
    CReportDataStore& ReportContent();

    std::unique_ptr<CRPTReportWnd> m_pReportWnd;
    SReportParams m_params;
    EReportKind m_reportKind = kReportCustom;
    int m_selectedCall = 0;

    std::string m_firstDate;
    std::string m_lastDate;
    std::string m_source;
    std::string m_dateRange;
    int m_userIdCount = 0;
    int m_callCount = 0;
    int m_unreadableCount = 0;
    std::string m_totalLength;
    std::string m_averageLength;
    std::string m_totalSize;
    std::string m_averageSize;

private:
    std::unique_ptr<CReportProgress> m_progress;
    // The score files the assessments of one build have read.
    std::unique_ptr<CStoredScores> m_storedScores;
    // The sizes of the list's files that this build has looked up.
    std::unique_ptr<CListFileSizes> m_fileSizes;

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
