/*
 * Wraps the common toolbar control as a plain child window. Create makes the window and then tells
 * the control the TBBUTTON size before any buttons go in. SetImageList swaps the control's image
 * list and returns the previous one through CImageList::FromHandle.
 */
#include "ToolBarCtrl.h"

#include "ImageList.h"

IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)

// The HWND, if any, is destroyed by CWnd's destructor.
CToolBarCtrl::~CToolBarCtrl() = default;

BOOL CToolBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    if (!CWnd::Create(TOOLBARCLASSNAMEA, nullptr, dwStyle, rect, pParentWnd, nID))
        return FALSE;
    ::SendMessage(m_hWnd, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    return TRUE;
}

CImageList* CToolBarCtrl::SetImageList(CImageList* pImageList) {
    HIMAGELIST hOld = (HIMAGELIST)::SendMessage(
        m_hWnd, TB_SETIMAGELIST, 0, (LPARAM)(pImageList ? pImageList->GetSafeHandle() : nullptr));
    return CImageList::FromHandle(hOld);
}
