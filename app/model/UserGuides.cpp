// UserGuides.cpp: opening the user guides, and the message when that fails.
#include "UserGuides.h"

#include "AppMessages.h"
#include "AppPaths.h"
#include "ShellOpen.h"
#include "resource.h"

#include "framework/AfxString.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"

// Builds each guide's path from the program's folder and hands it to the shell, passing along the
// main window's handle and WM_GUIDE_NOT_OPENED; a refusal there is explained at once by
// TellGuideNotOpened.
const char kArchivingGuide[] = "Quarrit.pdf";

void OpenUserGuide(HWND hWndOwner, const char* fileName) {
    const CKWString path = GetModuleDirectory() + "\\" + fileName;
    CWnd* pMainWnd = AfxGetMainWnd();
    // Without a main window a null handle is passed instead of dereferencing.
    if (!OpenWithShell(hWndOwner, path, pMainWnd != nullptr ? pMainWnd->GetSafeHwnd() : nullptr,
                       WM_GUIDE_NOT_OPENED))
        TellGuideNotOpened(path);
}

void OpenReportsGuide(HWND hWndOwner) {
    CString name;
    name.LoadString(IDS_HELP_REPORTS_FILE);
    OpenUserGuide(hWndOwner, name);
}

void TellGuideNotOpened(const char* path) {
    const CString full(path);
    // For "C:\App\Quarrit.pdf" nSlash is 6: name "Quarrit.pdf", folder "C:\App"; with no backslash
    // (-1) name is the whole path and folder empty.
    const int nSlash = full.ReverseFind('\\');
    const CString name = full.Mid(nSlash + 1);
    const CString folder = nSlash > 0 ? full.Left(nSlash) : CString();
    CString text;
    const DWORD attributes = ::GetFileAttributesA(path);
    // A missing path or a directory means the guide is absent; otherwise the file exists and only
    // the opening failed.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        text.Format("The user guide \"%s\" could not be opened: it is not in the program's "
                    "folder,\n%s",
                    name.GetString(), folder.GetString());
    else
        text.Format("The user guide \"%s\" could not be opened.\n\nIt is a PDF document in the "
                    "program's folder, where a PDF viewer can open it:\n%s",
                    name.GetString(), folder.GetString());
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}
