// ViewPreviews.h: what the tests of the previews that list windows open
// share: the previews open on the display, the preview object of a window, and
// an export of a preview's report as a save runs it.
#pragma once

#include "CustomReportDlg.h"
#include "RPTReportWnd.h"

#include <windows.h>

#include <functional>
#include <vector>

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
