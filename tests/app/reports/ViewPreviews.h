// ViewPreviews.h: what the tests of the previews that list windows open
// share: the fixture whose list windows open the program's previews, the
// custom report's builder filled in as a script's step, the previews open on
// the display, the preview object of a window, and an export of a preview's
// report as a save runs it.
#pragma once

#include "CustomReportDlg.h"
#include "RPTReportWnd.h"
#include "ReportDialogsRes.h"
#include "ReportKinds.h"
#include "ViewReportPreview.h"
#include "tests/app/ListViewTestBed.h"

#include "tests/support/UiScript.h"

#include <windows.h>

#include <functional>
#include <vector>

// A list-view test whose list windows open their reports in the program's
// own previews, as the program registers them for its views.
class CViewPreviewTest : public CListViewTest {
protected:
    using CListViewTest::CListViewTest;

    void SetUp() override {
        CListViewTest::SetUp();
        IReportPreview::RegisterFactory(&MakeViewReportPreview);
        IReportPreview::RegisterCommands(&ReportKindOfCommand);
    }
    void TearDown() override {
        CListViewTest::TearDown();
        IReportPreview::RegisterFactory(nullptr);
        IReportPreview::RegisterCommands(nullptr);
    }
};

// A script's step: the custom report's builder, wherever it lies among the
// thread's dialogs, with every part checked and notes written, then OK
// pressed; false while no builder shows.
inline bool FillBuilderWithEveryPart() {
    HWND hDlg = FindThreadDialogWith(IDC_BUILDER_COVER_PAGE);
    if (hDlg == nullptr)
        return false;
    for (int id : {IDC_BUILDER_PATH_LINK, IDC_BUILDER_COVER_PAGE, IDC_BUILDER_STATISTIC,
                   IDC_BUILDER_CHARTS, IDC_BUILDER_REPORT_NOTES, IDC_BUILDER_CALL_LIST})
        ::CheckDlgButton(hDlg, id, BST_CHECKED);
    ::SetDlgItemTextA(hDlg, IDC_BUILDER_NOTES, "Weekly review");
    ::PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, IDOK)));
    return true;
}

// The visible previews of this thread.
inline std::vector<HWND> Previews() {
    std::vector<HWND> previews;
    for (HWND hWnd = ::FindWindowExA(nullptr, nullptr, "#32770", "Preview"); hWnd != nullptr;
         hWnd = ::FindWindowExA(nullptr, hWnd, "#32770", "Preview"))
        if (::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId() &&
            ::IsWindowVisible(hWnd))
            previews.push_back(hWnd);
    return previews;
}

inline CCustomReportDlg* PreviewOf(HWND hWnd) {
    return dynamic_cast<CCustomReportDlg*>(CWnd::FromHandlePermanent(hWnd));
}

// The report of the preview exported in the format into the file, as a save
// does: through the descriptor the preview registered for the format.
template <class Descriptor>
bool ExportAs(CCustomReportDlg& preview, int format, const std::function<bool(Descriptor&)>& open) {
    CRPTReportWnd* pReport = preview.GetReportWnd();
    Descriptor* descriptor =
        pReport != nullptr ? GetFormatDescriptor<Descriptor>(pReport->GetConvertDescriptor(format))
                           : nullptr;
    return descriptor != nullptr && open(*descriptor) && pReport->Export(format) != 0;
}
