#include "StatusBarCtrl.h"

#include <vector>

IMPLEMENT_DYNAMIC(CStatusBarCtrl, CWnd)

// The HWND, if any, is destroyed by CWnd's destructor.
CStatusBarCtrl::~CStatusBarCtrl() = default;

CString CStatusBarCtrl::GetText(int nPane) const {
    const int length = LOWORD(::SendMessage(m_hWnd, SB_GETTEXTLENGTHA, (WPARAM)nPane, 0));
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    ::SendMessage(m_hWnd, SB_GETTEXTA, (WPARAM)nPane, (LPARAM)text.data());
    return CString(text.data());
}
