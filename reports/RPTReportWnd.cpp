// RPTReportWnd.cpp: CRPTReportWnd, the report it owns (components, pages and
// descriptors of its CReportModel) and its window class. Showing the pages
// lies in RPTReportWndView.cpp, printing in RPTReportWndPrint.cpp.
#include "RPTReportWnd.h"

#include "CommonDialogs.h"
#include "Exception.h"
#include "WinApp.h"

#include <limits>

namespace {

const char kClassName[] = "RPTReportWnd";
// The timer that lays the pages out in steps: WM_TIMER comes when the queue
// holds nothing else, so input and painting go first.
const UINT_PTR kPaginationTimer = 1;
// About 40 table rows a page: a step of some tens of milliseconds.
const int kPagesAStep = 25;

void RegisterReportClass() {
    WNDCLASSA wc = {};
    if (::GetClassInfoA(AfxGetInstanceHandle(), kClassName, &wc))
        return;
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = kClassName;
    if (!::RegisterClassA(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        AfxThrowResourceException();
}

} // namespace

CRPTReportWnd::CRPTReportWnd() {
    RegisterReportClass();
}

CRPTReportWnd::~CRPTReportWnd() {
    // Destroyed here, the window still reaches OnDestroy, which ends the find
    // dialog; one handed out before the window was made is deleted here.
    if (m_hWnd != nullptr)
        DestroyWindow();
    delete m_pFindDialog;
}

BOOL CRPTReportWnd::Create(DWORD style, const RECT& rect, CWnd* pParent, UINT id) {
    return CreateEx(0, kClassName, "", style | WS_TABSTOP, rect, pParent, id);
}

void CRPTReportWnd::AddComponent(int section, CComponent* component) {
    m_model.AddComponent(section, component);
}

void CRPTReportWnd::SetConvertDescriptor(int format, CConvertDescriptor* descriptor) {
    // The window owns what it is given: a descriptor it does not keep goes.
    if (!m_model.SetConvertDescriptor(format, descriptor))
        delete descriptor;
}

CConvertDescriptor* CRPTReportWnd::GetConvertDescriptor(int format) const {
    return m_model.GetConvertDescriptor(format);
}

void CRPTReportWnd::SetLandscape(int landscape) {
    m_model.SetLandscape(landscape);
}

int CRPTReportWnd::GetPageCount() const {
    return m_model.GetPageCount();
}

int CRPTReportWnd::Export(int format) {
    FinishPagination();
    return m_model.Export(format);
}

// ---------------------------------------------------------------------------
// Pagination in steps

void CRPTReportWnd::PaginateInSteps(int firstPages) {
    if (m_hWnd == nullptr) {
        Paginate();
        return;
    }
    m_model.PaginateTo(firstPages);
    ShowPagination();
    if (!m_model.IsPaginated())
        SetTimer(kPaginationTimer, 0, nullptr);
}

void CRPTReportWnd::PaginateTo(int pages) {
    if (m_model.IsPaginated())
        return;
    const int before = GetPageCount();
    m_model.PaginateTo(pages);
    if (m_pageColourSet)
        for (int i = before; i < GetPageCount(); ++i)
            m_model.GetPage(i)->SetBackground(m_pageColour);
    SetScrollRanges();
    if (m_hWnd == nullptr)
        return;
    if (m_model.IsPaginated())
        KillTimer(kPaginationTimer);
    // Pages that come into view are painted; the last one laid out may also
    // have gained parts, and the whole is painted once it is done.
    for (const SPageSpot& spot : GetVisiblePages())
        if (spot.index >= before - 1 || m_model.IsPaginated()) {
            Invalidate(FALSE);
            break;
        }
    NotifyOwner();
}

void CRPTReportWnd::FinishPagination() {
    PaginateTo(std::numeric_limits<int>::max());
}

void CRPTReportWnd::OnTimer(UINT_PTR id) {
    if (id == kPaginationTimer)
        PaginateTo(GetPageCount() + kPagesAStep);
    else
        CWnd::OnTimer(id);
}
