// ArchiveManual.cpp: the archive pages' help.
#include "ArchiveManual.h"

#include "AppPaths.h"

#include "framework/WinApp.h"
#include "framework/Wnd.h"

#include <shellapi.h>

void OpenArchiveManual(CWnd* pOwner) {
    CString path = CString(static_cast<const char*>(GetModuleDirectory())) + "\\Quarrit.pdf";
    HWND hOwner = pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr;
    HINSTANCE hResult = ::ShellExecuteA(hOwner, "open", path, nullptr, nullptr, SW_SHOWNORMAL);
    if (reinterpret_cast<INT_PTR>(hResult) > 32)
        return;
    // The program ships no help file of the framework's kind, so the answer
    // has nothing further to open.
    AfxMessageBox("Failed to open User Manual (Quarrit.pdf). Try to open Help file?",
                  MB_YESNO | MB_ICONWARNING);
}
