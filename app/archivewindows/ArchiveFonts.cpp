// ArchiveFonts.cpp: the archive dialogs' title and caption fonts.
#include "ArchiveFonts.h"

#include "framework/Gdi.h"
#include "framework/Wnd.h"

namespace {

// Never deleted: the dialogs of the whole process share them, and a static
// destructor that freed them would run after Wine has ended the process's
// Win32 side.
CFont* MakeFont(int height, int weight, BYTE underline) {
    CFont* pFont = new CFont;
    pFont->CreateFont(height, 0, 0, 0, weight, FALSE, underline, FALSE, DEFAULT_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH | FF_SWISS, "MS Shell Dlg");
    return pFont;
}

void SetControlFont(CWnd* pDialog, int nID, CFont* pFont) {
    if (pDialog == nullptr || pDialog->GetSafeHwnd() == nullptr)
        return;
    if (CWnd* pControl = pDialog->GetDlgItem(nID))
        pControl->SetFont(pFont);
}

} // namespace

CFont* GetArchiveTitleFont() {
    static CFont* const s_pFont = MakeFont(16, FW_BOLD, FALSE);
    return s_pFont;
}

CFont* GetArchiveCaptionFont() {
    static CFont* const s_pFont = MakeFont(14, FW_NORMAL, TRUE);
    return s_pFont;
}

void SetArchiveTitleFont(CWnd* pDialog, int nID) {
    SetControlFont(pDialog, nID, GetArchiveTitleFont());
}

void SetArchiveCaptionFont(CWnd* pDialog, int nID) {
    SetControlFont(pDialog, nID, GetArchiveCaptionFont());
}
