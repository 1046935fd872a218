// DirDialog.cpp: the folder picker over the shell's folder browser.
#include "DirDialog.h"

#include "Common/TraceLog.h"
#include "framework/Wnd.h"

#include <commctrl.h>
#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>

namespace {

// Only file-system folders and their ancestors, an edit box for typing a
// name, and the resizable browser of the new dialog style.
const UINT kBrowseFlags =
    BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;

const char kDefaultTitle[] = "Open";
const char kNoSuchFolder[] = "The folder \"%s\" does not exist.";
const UINT_PTR kBrowserSubclassId = 1;

CString WindowText(HWND hWnd) {
    CString strText;
    const int nLength = ::GetWindowTextLengthA(hWnd);
    if (nLength > 0) {
        ::GetWindowTextA(hWnd, strText.GetBuffer(nLength + 1), nLength + 1);
        strText.ReleaseBuffer();
    }
    return strText;
}

// The text of the item that the browser's tree shows as chosen.
CString TreeChoiceText(HWND hWndBrowser) {
    HWND hTree = ::FindWindowExA(hWndBrowser, nullptr, WC_TREEVIEWA, nullptr);
    HTREEITEM hItem = hTree != nullptr ? TreeView_GetSelection(hTree) : nullptr;
    char szText[MAX_PATH] = "";
    TVITEMA item = {};
    item.mask = TVIF_TEXT;
    item.hItem = hItem;
    item.pszText = szText;
    item.cchTextMax = sizeof(szText);
    if (hItem == nullptr || !TreeView_GetItem(hTree, &item))
        return CString();
    return CString(szText);
}

// The identifier list of a folder path through the desktop folder; null when
// the shell cannot parse it. The caller frees it with the shell allocator.
LPITEMIDLIST ParseFolder(const CString& strPath) {
    IShellFolder* pDesktop = nullptr;
    if (FAILED(::SHGetDesktopFolder(&pDesktop)) || pDesktop == nullptr)
        return nullptr;
    WCHAR szWide[MAX_PATH] = {};
    LPITEMIDLIST pidl = nullptr;
    if (::MultiByteToWideChar(CP_ACP, 0, strPath, -1, szWide, MAX_PATH) == 0 ||
        FAILED(pDesktop->ParseDisplayName(nullptr, nullptr, szWide, nullptr, &pidl, nullptr)))
        pidl = nullptr;
    pDesktop->Release();
    return pidl;
}

} // namespace

CDirDialog::CDirDialog() : m_nImage(0), m_hWndOver(nullptr) {}

CDirDialog::~CDirDialog() = default;

int CDirDialog::DoBrowse() {
    IMalloc* pMalloc = nullptr;
    if (FAILED(::SHGetMalloc(&pMalloc)) || pMalloc == nullptr) {
        KWTRACE_ERROR(("CDirDialog::DoBrowse: no shell allocator\n"));
        return 0;
    }
    LPITEMIDLIST pidlRoot = nullptr;
    if (!m_strRoot.IsEmpty()) {
        pidlRoot = ParseFolder(m_strRoot);
        if (pidlRoot == nullptr) {
            KWTRACE_ERROR(("CDirDialog::DoBrowse: the root \"%s\" cannot be parsed\n",
                           m_strRoot.GetString()));
            pMalloc->Release();
            return 0;
        }
    }

    // The browser has no owner; it is placed over the window it was opened from.
    m_hWndOver = ::GetActiveWindow();
    m_strTreeDir.Empty();
    m_strTyped.Empty();

    // The browser writes the chosen folder's display name here; the path is
    // taken from the identifier list afterwards.
    char szDisplayName[MAX_PATH] = "";
    BROWSEINFOA bi = {};
    bi.hwndOwner = nullptr;
    bi.pidlRoot = pidlRoot;
    bi.pszDisplayName = szDisplayName;
    bi.lpszTitle = m_strTitle.IsEmpty() ? kDefaultTitle : m_strTitle.GetString();
    bi.ulFlags = kBrowseFlags;
    bi.lpfn = &CDirDialog::BrowseCallbackProc;
    bi.lParam = reinterpret_cast<LPARAM>(this);
    LPITEMIDLIST pidlChosen = ::SHBrowseForFolderA(&bi);

    int nResult = 0;
    SHFILEINFOA typedInfo = {};
    if (pidlChosen != nullptr && !m_strTyped.IsEmpty()) {
        m_strSelDir = m_strTyped;
        m_nImage =
            ::SHGetFileInfoA(m_strTyped, 0, &typedInfo, sizeof(typedInfo), SHGFI_SYSICONINDEX) != 0
                ? typedInfo.iIcon
                : bi.iImage;
        nResult = 1;
    } else if (pidlChosen != nullptr) {
        m_nImage = bi.iImage;
        char szPath[MAX_PATH] = "";
        if (::SHGetPathFromIDListA(pidlChosen, szPath)) {
            m_strSelDir = szPath;
            nResult = 1;
        } else {
            KWTRACE_ERROR(("CDirDialog::DoBrowse: the chosen item has no file-system path\n"));
        }
    }
    if (pidlChosen != nullptr)
        pMalloc->Free(pidlChosen);
    if (pidlRoot != nullptr)
        pMalloc->Free(pidlRoot);
    pMalloc->Release();
    return nResult;
}

int CALLBACK CDirDialog::BrowseCallbackProc(HWND hWnd, UINT uMsg, LPARAM lParam, LPARAM lpData) {
    CDirDialog* pThis = reinterpret_cast<CDirDialog*>(lpData);
    if (pThis == nullptr)
        return 0;
    if (uMsg == BFFM_SELCHANGED) {
        char szPath[MAX_PATH] = "";
        const auto pidl = reinterpret_cast<LPCITEMIDLIST>(lParam);
        pThis->m_strTreeDir = pidl != nullptr && ::SHGetPathFromIDListA(pidl, szPath) ? szPath : "";
        return 0;
    }
    if (uMsg != BFFM_INITIALIZED)
        return 0;
    if (!pThis->m_strInitDir.IsEmpty())
        ::SendMessageA(hWnd, BFFM_SETSELECTIONA, TRUE,
                       reinterpret_cast<LPARAM>(pThis->m_strInitDir.GetString()));
    if (CWnd* pBrowser = CWnd::FromHandle(hWnd))
        pBrowser->CenterWindow(CWnd::FromHandle(pThis->m_hWndOver));
    ::SetWindowSubclass(hWnd, &CDirDialog::BrowserProc, kBrowserSubclassId,
                        reinterpret_cast<DWORD_PTR>(pThis));
    return 0;
}

LRESULT CALLBACK CDirDialog::BrowserProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR uIdSubclass, DWORD_PTR dwRefData) {
    if (uMsg == WM_COMMAND && LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) {
        if (!reinterpret_cast<CDirDialog*>(dwRefData)->TakeTypedFolder(hWnd))
            return 0;
    } else if (uMsg == WM_NCDESTROY) {
        ::RemoveWindowSubclass(hWnd, &CDirDialog::BrowserProc, uIdSubclass);
    }
    return ::DefSubclassProc(hWnd, uMsg, wParam, lParam);
}

// Wine's browser answers OK with the folder chosen in its tree and drops what
// was typed in its Folder box. A text there other than the tree's choice names
// the folder: a whole path, or a name inside the folder chosen in the tree.
bool CDirDialog::TakeTypedFolder(HWND hWndBrowser) {
    m_strTyped.Empty();
    CString strTyped = WindowText(::FindWindowExA(hWndBrowser, nullptr, "Edit", nullptr));
    strTyped.Trim();
    if (strTyped.IsEmpty() || strTyped.CompareNoCase(TreeChoiceText(hWndBrowser)) == 0)
        return true;
    char szCombined[MAX_PATH] = "";
    if (!::PathIsRelativeA(strTyped))
        lstrcpynA(szCombined, strTyped, MAX_PATH);
    else if (m_strTreeDir.IsEmpty() || !::PathCombineA(szCombined, m_strTreeDir, strTyped))
        szCombined[0] = '\0';
    char szFull[MAX_PATH] = "";
    const bool bNamed = szCombined[0] != '\0' &&
                        ::GetFullPathNameA(szCombined, MAX_PATH, szFull, nullptr) != 0 &&
                        ::PathIsDirectoryA(szFull);
    if (!bNamed) {
        CString strMessage;
        strMessage.Format(kNoSuchFolder, strTyped.GetString());
        ::MessageBoxA(hWndBrowser, strMessage, WindowText(hWndBrowser), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // A drive's root keeps its backslash.
    ::PathRemoveBackslashA(szFull);
    m_strTyped = szFull;
    return true;
}
