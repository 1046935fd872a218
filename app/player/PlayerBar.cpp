// PlayerBar.cpp: the Player Panel, its host frame and its fixed height.
#include "PlayerBar.h"

#include "framework/WinApp.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CPlayerBar, COXSizeControlBar)
ON_WM_CREATE()
ON_WM_SIZE()
END_MESSAGE_MAP()

CPlayerBar::CPlayerBar()
    : COXSizeControlBar(SCBS_CONTEXTMENU),
      m_pHostFrame(static_cast<CFrameWnd*>(RUNTIME_CLASS(CFrameWnd)->CreateObject())),
      m_hHostFrame(nullptr), m_bHostFrameTried(false) {}

CPlayerBar::~CPlayerBar() {
    // The flag is set just before the frame's Create, so after any attempt the bar never deletes
    // the object: a failed Create has already deleted it, and a made one goes with its window.
    if (!m_bHostFrameTried)
        delete m_pHostFrame;
}

BOOL CPlayerBar::Create(CWnd* pParent, CRuntimeClass* pViewClass, CCreateContext* pContext,
                        LPCTSTR lpszTitle, DWORD dwStyle, UINT nID) {
    // A given context is copied whole; without one, the current frame is the main window if it is
    // a frame window, and null after the cast otherwise.
    if (pContext != nullptr) {
        m_context = *pContext;
    } else {
        m_context = CCreateContext();
        m_context.m_pCurrentFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    }
    // Set after the copy, so it replaces any view class the caller's context named.
    m_context.m_pNewViewClass = pViewClass;
    // The player offers nothing to hide or float through a menu of the bar.
    m_dwSizeBarStyle &= ~SCBS_CONTEXTMENU;
    return COXSizeControlBar::Create(pParent, lpszTitle, nID, dwStyle,
                                     CRect(0, 0, kMinWidth, kHeight));
}

CFrameWnd* CPlayerBar::GetHostFrame() const {
    // The saved handle decides, not the pointer: once the frame window is gone its object may have
    // deleted itself, so the pointer is handed out only while IsWindow still finds the handle.
    return (m_hHostFrame != nullptr && ::IsWindow(m_hHostFrame)) ? m_pHostFrame : nullptr;
}

int CPlayerBar::OnCreate(LPCREATESTRUCT lpcs) {
    if (COXSizeControlBar::OnCreate(lpcs) == -1)
        return -1;
    // A second creation of the bar window, or a frame object already lost to a failed attempt,
    // fails the creation: the object can be tried only once.
    if (m_pHostFrame == nullptr || m_bHostFrameTried)
        return -1;
    m_bHostFrameTried = true;
    // On failure the frame object has deleted itself.
    if (!m_pHostFrame->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                              CRect(0, 0, kMinWidth, kHeight), this, nullptr, 0, &m_context)) {
        m_pHostFrame = nullptr;
        return -1;
    }
    m_hHostFrame = m_pHostFrame->GetSafeHwnd();
    return 0;
}

void CPlayerBar::OnSize(UINT nType, int cx, int cy) {
    // Sizes below the panel's minimum reach the base raised to it, so 500 by 180 becomes 650 by
    // 220; the host frame then fills the bar's whole client area.
    COXSizeControlBar::OnSize(nType, std::max(cx, kMinWidth), std::max(cy, kHeight));
    if (CFrameWnd* pFrame = GetHostFrame()) {
        CRect rcClient;
        GetClientRect(&rcClient);
        pFrame->MoveWindow(&rcClient, TRUE);
    }
}

CSize CPlayerBar::CalcDynamicLayout(int nLength, DWORD dwMode) {
    CSize size = COXSizeControlBar::CalcDynamicLayout(nLength, dwMode);
    // The height is fixed whatever the base computes for the mode, and only the width may grow: a
    // 400 by 300 layout comes back as 650 by 220.
    size.cy = kHeight;
    size.cx = std::max<LONG>(size.cx, kMinWidth);
    return size;
}
