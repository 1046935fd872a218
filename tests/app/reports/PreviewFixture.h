// PreviewFixture.h: what the tests of the report preview's window share: a
// preview over a CReportTestList whose build gives a report of the test's own
// (a cover text, a chart and a calls table over several pages, every part with
// the converters of its class), the fixture that opens it, and helpers to read
// its toolbar and status bar and to drive the menus of its drop-down buttons.
#pragma once

#include "CsvExport.h"
#include "CustomReportDlg.h"
#include "Histogram.h"
#include "HtmlConvertHistogram.h"
#include "HtmlConvertDescriptor.h"
#include "HtmlConvertTable.h"
#include "HtmlConvertText.h"
#include "Line.h"
#include "PdfConverters.h"
#include "RPTReportWnd.h"
#include "RPTTable.h"
#include "RPTText.h"
#include "ReportConverters.h"
#include "ReportKinds.h"
#include "ReportPreviewRes.h"
#include "RtfConverters.h"
#include "XlsExport.h"
#include "tests/app/reports/ReportTestList.h"

#include "native/gtest.h"

#include "tests/support/AnsweringApp.h"
#include "tests/support/UiScript.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace PreviewFixture {

const char kTitle[] = "Preview Test Report";
const int kTitleId = 3001;
const int kChartKey = 2001;
const int kCallsTable = 100;

// The calls table's row i.
inline std::vector<std::string> CallCells(int i) {
    return {std::to_string(i), "call" + std::to_string(i) + ".zel", "agent" + std::to_string(i % 4),
            "0123 45" + std::to_string(i)};
}

inline void AddTitle(CRPTReportWnd& report) {
    report.GetContent().SetText(kTitleId, kTitle);
    auto* text = new CRPTText;
    text->SetTextId(kTitleId);
    text->SetRect(CRect(0, 0, 500, 40));
    text->SetFontHeight(30);
    text->SetBold(1);
    AddTextConverters(*text);
    report.AddComponent(1, text);
    auto* line = new CLine;
    line->SetPoints(0, 60, 700, 60);
    line->SetWidth(2);
    line->AddConverter(kExportPdf, new CConvertLine2Pdf);
    report.AddComponent(1, line);
}

inline void AddChart(CRPTReportWnd& report) {
    CSeries series;
    for (int i = 0; i < 4; ++i) {
        SSeriesPoint point;
        point.value = 10 + 7 * i;
        point.label = "agent" + std::to_string(i);
        series.push_back(point);
    }
    report.GetContent().SetSeries(kChartKey, series);
    auto* chart = new CHistogram;
    chart->SetDataKey(kChartKey);
    chart->SetTitle("Calls by Agent");
    chart->SetRect(CRect(0, 0, 700, 500));
    chart->SetPlotArea(CRect(80, 50, 650, 420));
    chart->SetAxisTitles("", "Call Count");
    AddChartConverters(*chart);
    report.AddComponent(2, chart);
}

inline SCellFormat Cell(const CRect& rect, const std::string& text) {
    SCellFormat cell;
    cell.rect = rect;
    cell.text = text;
    cell.fontHeight = 14;
    return cell;
}

// rows rows of 20 units: about 45 a page.
inline void AddCallsTable(CRPTReportWnd& report, int rows) {
    auto* layout = new CTableLayout;
    const char* headers[] = {"#", "File Name", "User ID", "Caller ID"};
    for (int i = 0; i < 4; ++i) {
        SCellFormat cell = Cell(CRect(i * 170, 0, i * 170 + 170, 20), headers[i]);
        cell.bold = 1;
        layout->AddCell(kTableHeader, cell);
    }
    for (int i = 0; i < 4; ++i) {
        SCellFormat cell = Cell(CRect(i * 170, 20, i * 170 + 170, 40), "");
        cell.dataCell = 1;
        cell.columnId = 1004 + i;
        layout->AddCell(kTableBody, cell);
    }
    CReportDataStore& store = report.GetContent();
    store.AddTable(kCallsTable);
    for (int column = 1004; column < 1008; ++column)
        store.AddColumn(kCallsTable, column);
    for (int row = 1; row <= rows; ++row) {
        const std::vector<std::string> cells = CallCells(row);
        for (int i = 0; i < 4; ++i)
            store.SetCell(kCallsTable, 1004 + i, cells[size_t(i)]);
        store.AddRow(kCallsTable);
    }
    auto* table = new CRPTTable;
    table->SetLayout(layout);
    table->SetTableId(kCallsTable);
    AddTableConverters(*table);
    report.AddComponent(3, table);
}

// The preview over the list; with a test report its build adds the title, a
// chart and the calls table instead of running the kind's builder, and gives
// the report the exports a build of the kind gives it.
class CPreviewTestDlg : public CCustomReportDlg {
public:
    explicit CPreviewTestDlg(CZelDorvaneDoc* pList, int tableRows = 100)
        : CCustomReportDlg(*pList), m_tableRows(tableRows) {}

    // 0: the kind's own build.
    int m_tableRows;
    // Adds more to the test report.
    std::function<void(CRPTReportWnd&)> m_addMore;

protected:
    int RunReportBuild() override {
        if (m_tableRows == 0)
            return CCustomReportDlg::RunReportBuild();
        PreviewFixture::AddTitle(*GetReportWnd());
        PreviewFixture::AddChart(*GetReportWnd());
        PreviewFixture::AddCallsTable(*GetReportWnd(), m_tableRows);
        if (m_addMore)
            m_addMore(*GetReportWnd());
        RegisterReportExports(GetReportWnd()->GetModel(), ReportKindOf(GetReportKind()),
                              GetReportParams());
        return 1;
    }
};

// The three status panes.
inline std::vector<std::string> StatusTexts(CCustomReportDlg& dialog) {
    std::vector<std::string> texts;
    for (int pane = 0; pane < 3; ++pane)
        texts.push_back(dialog.GetStatusBar().GetText(pane).GetString());
    return texts;
}

inline std::vector<std::string> Status(int page, int pages, int zoom) {
    return {"Current Page No: " + std::to_string(page), "Total Page No: " + std::to_string(pages),
            "Zoom Factor: " + std::to_string(zoom) + " %"};
}

// A command of the preview, as its toolbar or menus send it.
inline void Command(CCustomReportDlg& dialog, UINT id) {
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// The visible popup menu of this thread: test programs beside this one open
// menus of their own on the same display.
inline HWND OwnMenuWindow() {
    for (HWND hWnd = ::FindWindowExA(nullptr, nullptr, "#32768", nullptr); hWnd != nullptr;
         hWnd = ::FindWindowExA(nullptr, hWnd, "#32768", nullptr))
        if (::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId() &&
            ::IsWindowVisible(hWnd))
            return hWnd;
    return nullptr;
}

// One entry of a popup menu as it shows.
struct SMenuEntry {
    std::string text;
    UINT id;
    bool checked;
};
inline std::vector<SMenuEntry> MenuEntries(HMENU hMenu) {
    std::vector<SMenuEntry> entries;
    const int count = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i) {
        char text[64] = "";
        ::GetMenuStringA(hMenu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        const UINT state = ::GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION);
        entries.push_back({text, ::GetMenuItemID(hMenu, i), (state & MF_CHECKED) != 0});
    }
    return entries;
}

// Presses the arrow of a drop-down button as the toolbar tells its parent;
// atOpen gets the menu's entries while it is open and answers the entry to
// choose (its position), or -1 to close the menu. The entry chosen is sent
// as the menu sends it: its command posted to the preview as the menu closes.
// (A click on an entry, real input, is test_ReportPreviewInput's.)
inline bool DropDown(CCustomReportDlg& dialog, UINT button,
                     const std::function<int(const std::vector<SMenuEntry>&)>& atOpen) {
    bool seen = false;
    CUiScript script(
        [] { ::EndMenu(); }, {[&] {
            HWND hMenuWnd = OwnMenuWindow();
            if (hMenuWnd == nullptr)
                return false;
            seen = true;
            HMENU hMenu = reinterpret_cast<HMENU>(::SendMessageA(hMenuWnd, MN_GETHMENU, 0, 0));
            const std::vector<SMenuEntry> entries = MenuEntries(hMenu);
            const int choice = atOpen(entries);
            if (choice >= 0 && choice < static_cast<int>(entries.size()))
                dialog.PostMessage(WM_COMMAND, MAKEWPARAM(entries[size_t(choice)].id, 0), 0);
            ::EndMenu();
            return true;
        }});
    NMTOOLBARA notify = {};
    notify.hdr.hwndFrom = dialog.GetToolBar().m_hWnd;
    notify.hdr.idFrom = IDC_PREVIEW_TOOLBAR;
    notify.hdr.code = TBN_DROPDOWN;
    notify.iItem = static_cast<int>(button);
    dialog.SendMessage(WM_NOTIFY, IDC_PREVIEW_TOOLBAR, reinterpret_cast<LPARAM>(&notify));
    PumpPending();
    return seen && script.Finished();
}

// A preview of its own over a list of three calls, open and shown, for each
// test; the application object answers and keeps the message boxes.
class CPreviewTest : public ::testing::Test {
protected:
    explicit CPreviewTest(CAnsweringApp& app) : m_app(app) {}

    void SetUp() override {
        m_app.m_prompts.clear();
        m_app.m_answers.clear();
        for (int i = 0; i < 3; ++i) {
            SReportCall call;
            call.userId = "agent" + std::to_string(i);
            call.startTime = 1236000000 + i * 86400;
            ASSERT_NE(nullptr, m_list.Add(call));
        }
    }
    void TearDown() override {
        if (m_dialog && m_dialog->GetSafeHwnd() != nullptr)
            m_dialog->DestroyWindow();
        m_dialog.reset();
    }

    // Opens the preview (tableRows 0: the kind's own build) at the given
    // outer size; false when its window did not stay.
    bool Open(int tableRows = 100, EReportKind kind = kReportStatistics,
              CSize size = CSize(900, 700)) {
        m_dialog = std::make_unique<CPreviewTestDlg>(&m_list.Doc(), tableRows);
        m_dialog->SetReportKind(kind);
        if (!m_dialog->Create(IDD_REPORT_PREVIEW, nullptr))
            return false;
        m_dialog->SetWindowPos(nullptr, 10, 10, size.cx, size.cy, SWP_NOZORDER);
        m_dialog->ShowWindow(SW_SHOW);
        PumpPending();
        return m_dialog->GetSafeHwnd() != nullptr;
    }
    CRPTReportWnd& Report() { return *m_dialog->GetReportWnd(); }

    CAnsweringApp& m_app;
    CReportTestList m_list;
    std::unique_ptr<CPreviewTestDlg> m_dialog;
};

} // namespace PreviewFixture
