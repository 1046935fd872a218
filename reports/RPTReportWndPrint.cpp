// RPTReportWndPrint.cpp: CRPTReportWnd on paper: the print dialog or the
// default printer, the print job, and each report page scaled to the
// printer's printable area with its proportions kept.
#include "RPTReportWnd.h"

#include "CommonDialogs.h"
#include "Dc.h"
#include "PrintInfo.h"

#include <winspool.h>

#include <algorithm>
#include <vector>

namespace {

// Whether the system lists any printer; the list is read only when the count
// says it holds one.
bool HasPrinter() {
    DWORD needed = 0;
    DWORD count = 0;
    ::EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, nullptr, 0, &needed,
                    &count);
    if (needed == 0)
        return false;
    std::vector<BYTE> buffer(needed);
    return ::EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, buffer.data(),
                           needed, &needed, &count) &&
           count > 0;
}

// The default printer's name; empty when there is none.
std::string DefaultPrinterName() {
    DWORD size = 0;
    if (::GetDefaultPrinterA(nullptr, &size) || size == 0)
        return std::string();
    std::vector<char> name(size);
    if (!::GetDefaultPrinterA(name.data(), &size))
        return std::string();
    return std::string(name.data());
}

} // namespace

int CRPTReportWnd::Print(BOOL direct) {
    FinishPagination();
    int first = 1;
    int last = GetPageCount();
    if (last == 0)
        return 1;
    CDC dc;
    if (direct) {
        // Wine can still name a default printer that its list no longer holds.
        if (!HasPrinter())
            return 0;
        const std::string printer = DefaultPrinterName();
        if (printer.empty() || !dc.CreateDC("WINSPOOL", printer.c_str(), nullptr, nullptr))
            return 0;
    } else {
        // Without a printer the dialog has nothing to offer: the caller tells
        // the user.
        if (!HasPrinter())
            return 0;
        CPrintDialog dialog(FALSE, PD_NOSELECTION | PD_PAGENUMS, this);
        dialog.m_pd.nFromPage = 1;
        dialog.m_pd.nToPage = static_cast<WORD>(last);
        dialog.m_pd.nMinPage = 1;
        dialog.m_pd.nMaxPage = static_cast<WORD>(last);
        // Cancel prints nothing and is no failure; a dialog that failed is.
        if (dialog.DoModal() != IDOK)
            return ::CommDlgExtendedError() == 0 ? 1 : 0;
        // The range stays within the report, whatever the dialog let through.
        if (dialog.GetFromPage() > 0 && dialog.GetToPage() > 0) {
            first = std::max(dialog.GetFromPage(), 1);
            last = std::min(dialog.GetToPage(), last);
        }
        if (!dc.Attach(dialog.CreatePrinterDC()))
            return 0;
    }

    if (dc.StartDoc("Calculation report") <= 0)
        return 0;
    CPrintInfo info;
    BeginPrinting(&dc, &info, first, last);
    bool ended = true;
    for (UINT page = info.GetMinPage(); page <= info.GetMaxPage() && ended; ++page) {
        ended = dc.StartPage() > 0;
        if (ended) {
            info.m_nCurPage = page;
            PrintPage(&dc, &info);
            ended = dc.EndPage() > 0;
        }
    }
    EndPrinting(&dc, &info);
    if (!ended) {
        dc.AbortDoc();
        return 0;
    }
    return dc.EndDoc() > 0 ? 1 : 0;
}

void CRPTReportWnd::BeginPrinting(CDC* pDC, CPrintInfo* pInfo, int firstPage, int lastPage) {
    pInfo->SetMinPage(static_cast<UINT>(firstPage));
    pInfo->m_nCurPage = static_cast<UINT>(firstPage);
    pInfo->SetMaxPage(static_cast<UINT>(lastPage));
    const CReportPage* page = m_model.GetPage(0);
    if (page == nullptr)
        return;
    m_printerSize = CSize(pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
    m_printPageSize = page->GetPageSize(1.0);
}

void CRPTReportWnd::PrintPage(CDC* pDC, CPrintInfo* pInfo) {
    const CReportPage* page = m_model.GetPage(static_cast<int>(pInfo->m_nCurPage) - 1);
    if (page == nullptr)
        return;
    // One scale both ways, the largest at which the page fits the printable
    // area, from its top left corner. Stretched to the printable area's own
    // proportions, the letters came out wider than the cells and lines they
    // were measured for, and were cut off at their right edges; pies came out
    // as ovals.
    pDC->SetMapMode(MM_ISOTROPIC);
    pDC->SetWindowExt(m_printPageSize);
    pDC->SetViewportExt(m_printerSize);
    page->Print(pDC);
}

void CRPTReportWnd::EndPrinting(CDC* /*pDC*/, CPrintInfo* /*pInfo*/) {}
