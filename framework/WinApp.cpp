// WinApp.cpp: CWinApp, CRecentFileList, AfxWinMain and the application accessors.
#include "WinApp.h"

#include "CmdUI.h"
#include "DocTemplate.h"
#include "Exception.h"
#include "Menu.h"
#include "Ole.h"
#include "Wnd.h"

#include <cstdlib>
#include <cstring>
#include <exception>

// Registers CWinApp's runtime class with CWinThread as its base.
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

// The one application object; set by its constructor, cleared by its destructor.
CWinApp* g_pApp = nullptr;

// Profile names of the recent-file list; the entry format is filled with a 1-based index, so the
// values are File1, File2 and so on.
const char kRecentFileSection[] = "Recent File List";
const char kRecentFileEntry[] = "File%d";

// Only for the strdup'd text members: free matches strdup's allocation, and the null left behind
// keeps a second call from freeing again.
void FreeText(LPCTSTR& psz) {
    free(const_cast<char*>(psz));
    psz = nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and the program's run.

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_hInstance(nullptr), m_lpCmdLine(nullptr), m_nCmdShow(SW_SHOWNORMAL),
      m_pszAppName(lpszAppName != nullptr ? strdup(lpszAppName) : nullptr), m_pszExeName(nullptr),
      m_pszRegistryKey(nullptr), m_pszProfileName(nullptr), m_pRecentFileList(nullptr),
      m_nWaitCursorCount(0), m_hcurWaitCursorRestore(nullptr) {
    // The first object stays alive but is no longer reached through AfxGetApp; the check at its
    // destruction leaves the second in place.
    if (g_pApp != nullptr)
        AfxTrace("CWinApp: a second application object replaces the first.\n");
    g_pApp = this;
    // The application object runs on the thread that makes it (the main thread).
    m_bAutoDelete = FALSE;
    // Set here so AfxGetThread works during static construction; SetCurrentHandles sets both again
    // on the thread that runs AfxWinMain.
    m_nThreadID = ::GetCurrentThreadId();
    AfxGetThreadState()->m_pCurrentWinThread = this;
}

// The recent-file list and the four strdup'd strings are owned by the application object.
CWinApp::~CWinApp() {
    delete m_pRecentFileList;
    FreeText(m_pszAppName);
    FreeText(m_pszExeName);
    FreeText(m_pszRegistryKey);
    FreeText(m_pszProfileName);
    // A replaced object must not clear the pointer to its replacement.
    if (g_pApp == this)
        g_pApp = nullptr;
}

// Called by AfxWinMain before InitInstance, so the handles, the thread handle and both names are
// ready when InitInstance runs.
void CWinApp::SetCurrentHandles(HINSTANCE hInstance, LPTSTR lpCmdLine, int nCmdShow) {
    m_hInstance = hInstance;
    m_lpCmdLine = lpCmdLine;
    m_nCmdShow = nCmdShow;
    m_nThreadID = ::GetCurrentThreadId();
    AfxGetThreadState()->m_pCurrentWinThread = this;
    // GetCurrentThread gives a pseudo-handle that means the calling thread wherever it is used;
    // the duplicate is a real handle, closed in ReleaseProcessState.
    if (m_hThread == nullptr)
        ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(),
                          &m_hThread, 0, FALSE, DUPLICATE_SAME_ACCESS);

    // Example: "/opt/bin/prog.exe.so" gives "prog.exe.so" after its last separator, then
    // "prog.exe" without ".so", then "prog".
    if (m_pszExeName == nullptr) {
        char szPath[MAX_PATH] = "";
        ::GetModuleFileNameA(hInstance, szPath, MAX_PATH);
        // The later of the last backslash and the last slash, so paths written with either
        // separator work.
        const char* pszName = std::max(strrchr(szPath, '\\'), strrchr(szPath, '/'));
        CString strName = pszName != nullptr ? pszName + 1 : szPath;
        // A dot at position 0 is not taken as an extension, so a name like ".hidden" stays whole.
        int nDot = strName.ReverseFind('.');
        // "prog.exe.so" of a winelib program and "prog.exe" both give "prog".
        if (nDot > 0 && strName.Mid(nDot).CompareNoCase(".so") == 0)
            strName = strName.Left(nDot);
        // One more extension goes: "my.tool.exe" becomes "my.tool".
        nDot = strName.ReverseFind('.');
        if (nDot > 0)
            strName = strName.Left(nDot);
        m_pszExeName = strdup(strName);
    }
    // The name given to the constructor wins; then the AFX_IDS_APP_TITLE string; then the
    // executable's name.
    if (m_pszAppName == nullptr) {
        CString strTitle;
        if (strTitle.LoadString(AFX_IDS_APP_TITLE) && !strTitle.IsEmpty())
            m_pszAppName = strdup(strTitle);
        else
            m_pszAppName = strdup(m_pszExeName);
    }
}

// Order: SetCurrentHandles, InitInstance, then Run on success or EndInstance on failure; both
// paths end in ExitInstance through EndInstance.
int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPTSTR lpCmdLine, int nCmdShow) {
    CWinApp* pApp = AfxGetApp();
    // Without an application object nothing runs and the exit code is -1.
    if (pApp == nullptr) {
        AfxTrace("AfxWinMain: the program has no application object.\n");
        return -1;
    }
    pApp->SetCurrentHandles(hInstance, lpCmdLine, nCmdShow);
    // The exit code is that of this run's WM_QUIT, 0 when no loop ran.
    AfxGetThreadState()->m_msgCur = MSG();
    // Stays -1 when an exception ends the run before an exit code is known.
    int nResult = -1;
    try {
        // A failed InitInstance still tears down a main window it made, so that window does not
        // outlive the program's end.
        if (!pApp->InitInstance()) {
            if (CWnd* pMainWnd = pApp->m_pMainWnd) {
                pMainWnd->DestroyWindow();
                MSG msg; // the WM_QUIT the main window's destruction posted
                ::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
            }
            // ExitInstance still runs after a failed start, and its code is the program's exit
            // code.
            nResult = pApp->EndInstance();
        } else {
            nResult = pApp->Run();
        }
    } catch (CException* e) {
        char szText[256] = "";
        e->GetErrorMessage(szText, sizeof(szText));
        AfxTrace("AfxWinMain: the application ended by an exception (%s).\n", szText);
        e->Delete();
    } catch (const std::exception& e) {
        AfxTrace("AfxWinMain: the application ended by an exception (%s).\n", e.what());
    } catch (...) {
        AfxTrace("AfxWinMain: the application ended by an exception.\n");
    }
    // An exception may have skipped EndInstance.
    pApp->ReleaseProcessState();
    return nResult;
}

// The default starts Run; with no main window Run then ends at once.
BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::Run() {
    // Without a window nothing would post WM_QUIT, so one with code 0 is posted for the loop to
    // end on.
    if (m_pMainWnd == nullptr) {
        TRACE("CWinApp::Run: no main window; the program ends.\n");
        ::PostQuitMessage(0);
    }
    RunMessageLoop();
    return EndInstance();
}

// The recent-file list is written to the profile before the thread's own exit work.
int CWinApp::ExitInstance() {
    SaveStdProfileSettings();
    return CWinThread::ExitInstance();
}

// Both Run and the failed-start path of AfxWinMain come here; the flag makes a repeat call return
// the stored code without running ExitInstance twice.
int CWinApp::EndInstance() {
    if (m_bInstanceEnded)
        return m_nExitCode;
    m_bInstanceEnded = true;
    m_nExitCode = ExitInstance();
    ReleaseProcessState();
    return m_nExitCode;
}

void CWinApp::ReleaseProcessState() {
    // Templates and documents go before static destruction, OLE on the thread
    // that started it. The application object is a static one, destroyed only
    // after Wine has ended the process's Win32 side, where closing a handle
    // crashes: its thread's handle goes now.
    AfxSetDocManager(nullptr);
    AfxOleTerm();
    // The handle is nulled after closing, so AfxWinMain's second call after EndInstance does not
    // close it again.
    if (m_hThread != nullptr) {
        ::CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
}

// ---------------------------------------------------------------------------
// The profile.

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
    // The profile name is a copy of the application name, so the name must be set first; the keys
    // then live under HKCU\Software\<key>\<name>.
    if (lpszRegistryKey == nullptr || *lpszRegistryKey == '\0' || m_pszAppName == nullptr) {
        TRACE("CWinApp::SetRegistryKey: an empty key or no application name yet.\n");
        return;
    }
    FreeText(m_pszRegistryKey);
    m_pszRegistryKey = strdup(lpszRegistryKey);
    FreeText(m_pszProfileName);
    m_pszProfileName = strdup(m_pszAppName);
}

// The key text comes from a string resource; a missing string leaves the profile unset, and every
// profile call then fails or gives its default.
void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
    CString strKey;
    if (!strKey.LoadString(nIDRegistryKey)) {
        AfxTrace("CWinApp::SetRegistryKey: no string %u; the profile stays unset.\n",
                 nIDRegistryKey);
        return;
    }
    SetRegistryKey(strKey);
}

// Example: key "Tools" and name "Viewer" open or create HKCU\Software\Tools\Viewer; the caller
// must close the key it gets.
HKEY CWinApp::GetAppRegistryKey() {
    if (m_pszRegistryKey == nullptr || m_pszProfileName == nullptr) {
        TRACE("CWinApp: profile access before SetRegistryKey.\n");
        return nullptr;
    }
    CString strPath;
    strPath.Format("Software\\%s\\%s", m_pszRegistryKey, m_pszProfileName);
    HKEY hKey = nullptr;
    LONG lError = ::RegCreateKeyExA(HKEY_CURRENT_USER, strPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                    KEY_READ | KEY_WRITE, nullptr, &hKey, nullptr);
    if (lError != ERROR_SUCCESS) {
        AfxTrace("CWinApp: cannot open HKCU\\%s, error %ld.\n", strPath.GetString(),
                 static_cast<long>(lError));
        return nullptr;
    }
    return hKey;
}

// The section is created when missing; the application key is closed right away and the caller
// closes the section key.
HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection) {
    if (lpszSection == nullptr)
        return nullptr;
    HKEY hAppKey = GetAppRegistryKey();
    if (hAppKey == nullptr)
        return nullptr;
    HKEY hKey = nullptr;
    LONG lError = ::RegCreateKeyExA(hAppKey, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                    KEY_READ | KEY_WRITE, nullptr, &hKey, nullptr);
    ::RegCloseKey(hAppKey);
    if (lError != ERROR_SUCCESS) {
        AfxTrace("CWinApp: cannot open the profile section %s, error %ld.\n", lpszSection,
                 static_cast<long>(lError));
        return nullptr;
    }
    return hKey;
}

// The default also comes back for a missing value, a value of another type, or one whose size is
// not four bytes; a default of -1 comes back as 0xFFFFFFFF.
UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
    HKEY hKey = GetSectionKey(lpszSection);
    if (hKey == nullptr)
        return static_cast<UINT>(nDefault);
    DWORD dwType = 0, dwValue = 0, cbData = sizeof(dwValue);
    LONG lError = ::RegQueryValueExA(hKey, lpszEntry, nullptr, &dwType,
                                     reinterpret_cast<LPBYTE>(&dwValue), &cbData);
    ::RegCloseKey(hKey);
    if (lError != ERROR_SUCCESS || dwType != REG_DWORD || cbData != sizeof(dwValue))
        return static_cast<UINT>(nDefault);
    return dwValue;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
    HKEY hKey = GetSectionKey(lpszSection);
    if (hKey == nullptr)
        return FALSE;
    // A negative int is stored as its bit pattern, and GetProfileInt gives the same bits back as
    // UINT.
    DWORD dwValue = static_cast<DWORD>(nValue);
    LONG lError = ::RegSetValueExA(hKey, lpszEntry, 0, REG_DWORD,
                                   reinterpret_cast<const BYTE*>(&dwValue), sizeof(dwValue));
    ::RegCloseKey(hKey);
    return lError == ERROR_SUCCESS;
}

// The default is copied first and is what is returned on every failure; a value of a type other
// than REG_SZ also yields it.
CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
    CString strValue = lpszDefault;
    HKEY hKey = GetSectionKey(lpszSection);
    if (hKey == nullptr)
        return strValue;
    DWORD dwType = 0, cbData = 0;
    LONG lError = ::RegQueryValueExA(hKey, lpszEntry, nullptr, &dwType, nullptr, &cbData);
    if (lError == ERROR_SUCCESS && dwType == REG_SZ) {
        // The value may be stored without its terminating zero; one byte more holds it.
        CString strRead;
        char* pBuf = strRead.GetBuffer(static_cast<int>(cbData));
        DWORD cbRead = cbData;
        lError = ::RegQueryValueExA(hKey, lpszEntry, nullptr, &dwType,
                                    reinterpret_cast<LPBYTE>(pBuf), &cbRead);
        // A value that grew between the two queries fails the read and leaves the default.
        if (lError == ERROR_SUCCESS && cbRead <= cbData) {
            // The zero goes right after the bytes read; a value stored with its own terminator
            // then just gets a second zero.
            pBuf[cbRead] = '\0';
            strRead.ReleaseBuffer();
            strValue = strRead;
        } else {
            // A failed read leaves the buffer empty, and the default stands.
            strRead.ReleaseBuffer(0);
        }
    }
    ::RegCloseKey(hKey);
    return strValue;
}

// A null entry deletes the whole section, a null value deletes one entry; a section or entry
// already gone counts as success.
BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
    if (lpszSection == nullptr)
        return FALSE;
    LONG lError;
    if (lpszEntry == nullptr) {
        HKEY hAppKey = GetAppRegistryKey();
        if (hAppKey == nullptr)
            return FALSE;
        lError = ::RegDeleteKeyA(hAppKey, lpszSection);
        ::RegCloseKey(hAppKey);
        return lError == ERROR_SUCCESS || lError == ERROR_FILE_NOT_FOUND;
    }
    HKEY hKey = GetSectionKey(lpszSection);
    if (hKey == nullptr)
        return FALSE;
    if (lpszValue == nullptr) {
        lError = ::RegDeleteValueA(hKey, lpszEntry);
        if (lError == ERROR_FILE_NOT_FOUND)
            lError = ERROR_SUCCESS;
    } else {
        // The length includes the terminating zero, so readers find it stored.
        lError =
            ::RegSetValueExA(hKey, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                             static_cast<DWORD>(strlen(lpszValue) + 1));
    }
    ::RegCloseKey(hKey);
    return lError == ERROR_SUCCESS;
}

// On success the caller owns *ppData and frees it with delete[]; on failure it is null and *pBytes
// is 0.
BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData,
                               UINT* pBytes) {
    if (ppData == nullptr || pBytes == nullptr)
        return FALSE;
    *ppData = nullptr;
    *pBytes = 0;
    HKEY hKey = GetSectionKey(lpszSection);
    if (hKey == nullptr)
        return FALSE;
    DWORD dwType = 0, cbData = 0;
    LONG lError = ::RegQueryValueExA(hKey, lpszEntry, nullptr, &dwType, nullptr, &cbData);
    BOOL bOk = FALSE;
    if (lError == ERROR_SUCCESS && dwType == REG_BINARY) {
        // At least one byte, so a value of zero length still hands back a buffer that is not null.
        LPBYTE pData = new BYTE[cbData > 0 ? cbData : 1];
        DWORD cbRead = cbData;
        lError = ::RegQueryValueExA(hKey, lpszEntry, nullptr, &dwType, pData, &cbRead);
        // The type is checked again because the value may have changed between the two queries.
        if (lError == ERROR_SUCCESS && dwType == REG_BINARY && cbRead <= cbData) {
            *ppData = pData;
            *pBytes = cbRead;
            bOk = TRUE;
        } else {
            delete[] pData;
        }
    }
    ::RegCloseKey(hKey);
    return bOk;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData,
                                 UINT nBytes) {
    // A null buffer is accepted only with zero bytes, which stores an empty binary value.
    if (pData == nullptr && nBytes != 0)
        return FALSE;
    HKEY hKey = GetSectionKey(lpszSection);
    if (hKey == nullptr)
        return FALSE;
    LONG lError = ::RegSetValueExA(hKey, lpszEntry, 0, REG_BINARY, pData, nBytes);
    ::RegCloseKey(hKey);
    return lError == ERROR_SUCCESS;
}

// Replaces any list there was; 0 leaves no list, and the recent-file menu item is then disabled.
void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    if (nMaxMRU == 0)
        return;
    // The commands ID_FILE_MRU_FILE1..ID_FILE_MRU_FILE16 bound the list.
    int nSize = static_cast<int>(std::min(nMaxMRU, static_cast<UINT>(16)));
    // Example: nMaxMRU 20 becomes 16 entries, numbered from 1, as m_nStart is 0.
    m_pRecentFileList = new CRecentFileList(0, kRecentFileSection, kRecentFileEntry, nSize,
                                            AFX_ABBREV_FILENAME_LEN);
    m_pRecentFileList->ReadList();
}

// Runs from ExitInstance, so the list reaches the profile at each normal end.
void CWinApp::SaveStdProfileSettings() {
    if (m_pRecentFileList != nullptr)
        m_pRecentFileList->WriteList();
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName) {
    if (m_pRecentFileList != nullptr)
        m_pRecentFileList->Add(lpszPathName);
}

// clang-format off
BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, &CWinApp::OnUpdateRecentFileMenu)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, &CWinApp::OnOpenRecentFile)
END_MESSAGE_MAP()
// clang-format on

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
    // With no list the placeholder item stays grey.
    if (m_pRecentFileList == nullptr)
        pCmdUI->Enable(FALSE);
    else
        m_pRecentFileList->UpdateMenu(pCmdUI);
}

// Example: ID_FILE_MRU_FILE3 is index 2; an empty or out-of-range entry returns FALSE, leaving the
// command unhandled.
BOOL CWinApp::OnOpenRecentFile(UINT nID) {
    int nIndex = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (m_pRecentFileList == nullptr || nIndex < 0 || nIndex >= m_pRecentFileList->GetSize() ||
        (*m_pRecentFileList)[nIndex].IsEmpty())
        return FALSE;
    // A copy: opening the document adds it to the list, which moves the entries.
    CString strPath = (*m_pRecentFileList)[nIndex];
    // A file that fails to open is dropped from the list, found by its path because the open may
    // already have moved the entries.
    if (OpenDocumentFile(strPath) == nullptr) {
        for (int i = 0; i < m_pRecentFileList->GetSize(); ++i) {
            if ((*m_pRecentFileList)[i].CompareNoCase(strPath) == 0) {
                m_pRecentFileList->Remove(i);
                break;
            }
        }
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Documents, through the document manager.

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    // Every document call of the application forwards to the document manager.
    AfxGetDocManager()->AddDocTemplate(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
    return AfxGetDocManager()->GetFirstDocTemplatePosition();
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& rPos) const {
    return AfxGetDocManager()->GetNextDocTemplate(rPos);
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName) {
    return AfxGetDocManager()->OpenDocumentFile(lpszFileName);
}

BOOL CWinApp::SaveAllModified() {
    return AfxGetDocManager()->SaveAllModified();
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
    AfxGetDocManager()->CloseAllDocuments(bEndSession);
}

void CWinApp::OnFileNew() {
    AfxGetDocManager()->OnFileNew();
}

void CWinApp::OnFileOpen() {
    AfxGetDocManager()->OnFileOpen();
}

// ---------------------------------------------------------------------------
// Message boxes and the wait cursor.

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT) {
    HWND hWndTop = nullptr;
    CWnd* pOwner = CWnd::GetSafeOwner(nullptr, &hWndTop);
    // Only a box with no icon bits gets one: an exclamation for OK and OK/Cancel, a question for
    // Yes/No and Yes/No/Cancel; other types stay as given. The help id is not used.
    if ((nType & MB_ICONMASK) == 0) {
        switch (nType & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL:
            nType |= MB_ICONEXCLAMATION;
            break;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            nType |= MB_ICONQUESTION;
            break;
        default:
            break;
        }
    }
    // The application name is the caption, and a null prompt shows as empty text.
    return ::MessageBoxA(pOwner->GetSafeHwnd(), lpszPrompt != nullptr ? lpszPrompt : "",
                         m_pszAppName, nType);
}

// nCode +1 begins, -1 ends, 0 shows the wait cursor again. Trace: +1 saves the current cursor
// (count 1), +1 makes 2, -1 makes 1 and keeps waiting, -1 makes 0 and restores the saved cursor.
void CWinApp::DoWaitCursor(int nCode) {
    m_nWaitCursorCount += nCode;
    if (m_nWaitCursorCount > 0) {
        HCURSOR hcurPrevious = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
        // Only the first begin saves the cursor, so nested begins keep the one shown before any of
        // them.
        if (nCode > 0 && m_nWaitCursorCount == 1)
            m_hcurWaitCursorRestore = hcurPrevious;
    } else {
        m_nWaitCursorCount = 0; // more ends than begins: back to the first cursor
        ::SetCursor(m_hcurWaitCursorRestore);
    }
}

// ---------------------------------------------------------------------------
// Accessors.

CWinApp* AFXAPI AfxGetApp() {
    return g_pApp;
}

CWnd* AFXAPI AfxGetMainWnd() {
    CWinThread* pThread = AfxGetThread();
    return pThread != nullptr ? pThread->GetMainWnd() : nullptr;
}

// Before SetCurrentHandles, or without an application object, the handle of the executable's
// module.
HINSTANCE AFXAPI AfxGetInstanceHandle() {
    if (g_pApp != nullptr && g_pApp->m_hInstance != nullptr)
        return g_pApp->m_hInstance;
    return ::GetModuleHandleA(nullptr);
}

LPCTSTR AFXAPI AfxGetAppName() {
    return g_pApp != nullptr ? g_pApp->m_pszAppName : nullptr;
}

// Without an application object the box has no owner and no caption of the program's.
int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp) {
    if (g_pApp != nullptr)
        return g_pApp->DoMessageBox(lpszText, nType, nIDHelp);
    return ::MessageBoxA(nullptr, lpszText != nullptr ? lpszText : "", nullptr, nType);
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString strText;
    if (!strText.LoadString(nIDPrompt))
        AfxTrace("AfxMessageBox: no string %u.\n", nIDPrompt);
    // -1 stands for the prompt's own id as the help id.
    if (nIDHelp == static_cast<UINT>(-1))
        nIDHelp = nIDPrompt;
    if (g_pApp != nullptr)
        return g_pApp->DoMessageBox(strText, nType, nIDHelp);
    return ::MessageBoxA(nullptr, strText, nullptr, nType);
}

// ---------------------------------------------------------------------------
// CRecentFileList.

CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat,
                                 int nSize, int nMaxDispLen)
    : m_strSectionName(lpszSection), m_strEntryFormat(lpszEntryFormat), m_nStart(nStart),
      m_nMaxDisplayLength(nMaxDispLen), m_arrNames(static_cast<size_t>(std::max(nSize, 0))) {}

// A bad index answers a scratch string emptied each time; what is written to it is lost.
CString& CRecentFileList::operator[](int nIndex) {
    if (nIndex < 0 || nIndex >= GetSize()) {
        TRACE("CRecentFileList: index %d out of range.\n", nIndex);
        m_strScratch.Empty();
        return m_strScratch;
    }
    return m_arrNames[static_cast<size_t>(nIndex)];
}

// Example: [A,B,C,D] with C added becomes [C,A,B,D]; with E added it becomes [E,A,B,C]. Entries
// compare without case.
void CRecentFileList::Add(LPCTSTR lpszPathName) {
    if (lpszPathName == nullptr || *lpszPathName == '\0' || m_arrNames.empty())
        return;
    char szFull[MAX_PATH];
    DWORD nLength = ::GetFullPathNameA(lpszPathName, MAX_PATH, szFull, nullptr);
    // A path whose full form does not fit MAX_PATH is kept as given.
    CString strPath = (nLength > 0 && nLength < MAX_PATH) ? szFull : lpszPathName;
    // An equal entry moves to the top; otherwise the oldest drops off.
    size_t nFrom = m_arrNames.size() - 1;
    for (size_t i = 0; i < m_arrNames.size(); ++i) {
        if (m_arrNames[i].CompareNoCase(strPath) == 0) {
            nFrom = i;
            break;
        }
    }
    for (size_t i = nFrom; i > 0; --i)
        m_arrNames[i] = m_arrNames[i - 1];
    m_arrNames[0] = strPath;
}

// Later entries move up one and the last becomes empty: [A,B,C] without index 0 becomes [B,C,""],
// so empties stay at the end.
void CRecentFileList::Remove(int nIndex) {
    if (nIndex < 0 || nIndex >= GetSize())
        return;
    for (size_t i = static_cast<size_t>(nIndex); i + 1 < m_arrNames.size(); ++i)
        m_arrNames[i] = m_arrNames[i + 1];
    m_arrNames.back().Empty();
}

namespace {

bool IsSlash(char ch) {
    return ch == '\\' || ch == '/';
}

// The path cut to nMax characters: its root, "...", and as many of its last
// components as fit ("C:\...\folder\file.reclist").
CString AbbreviatePath(const CString& strPath, int nMax, BOOL bAtLeastName) {
    // Example with nMax 19: "C:\a\bb\ccc\file.txt" (20 characters) gives "C:\...\ccc\file.txt";
    // with nMax 17 it gives "C:\...\file.txt".
    if (strPath.GetLength() <= nMax)
        return strPath;
    int nName = strPath.GetLength();
    while (nName > 0 && !IsSlash(strPath[nName - 1]))
        --nName;
    CString strName = strPath.Mid(nName);
    // The root: "X:\" or "\\server\share\".
    int nRoot = 0;
    if (strPath.GetLength() >= 3 && strPath[1] == ':' && IsSlash(strPath[2])) {
        nRoot = 3;
    } else if (strPath.GetLength() >= 2 && IsSlash(strPath[0]) && IsSlash(strPath[1])) {
        // The index ends just past the second separator after the leading pair: "\\srv\share\x"
        // gives the root "\\srv\share\".
        int nSlashes = 0;
        for (nRoot = 2; nRoot < strPath.GetLength() && nSlashes < 2; ++nRoot)
            nSlashes += IsSlash(strPath[nRoot]) ? 1 : 0;
    }
    CString strRoot = strPath.Left(nRoot);
    const int nDots = 4; // "...\"
    // When the root, "...\" and the name alone do not fit, only the name is shown (even if longer
    // than nMax), or else the path's first nMax characters.
    if (nRoot + nDots + strName.GetLength() > nMax)
        return bAtLeastName ? strName : strPath.Left(nMax);
    // Whole components before the name, from the right, while they fit.
    int nTail = nName;
    for (int i = nName - 1; i > nRoot; --i) {
        if (IsSlash(strPath[i - 1])) {
            // The length counted is everything from i on, so a component is added only if it and
            // all those after it still fit.
            if (nRoot + nDots + (strPath.GetLength() - (i)) > nMax)
                break;
            nTail = i;
        }
    }
    return strRoot + "...\\" + strPath.Mid(nTail);
}

} // namespace

// Example: with current folder "C:\work", "C:\work\a.txt" shows as "a.txt", while
// "C:\work\sub\a.txt" goes through AbbreviatePath.
BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                                     BOOL bAtLeastName) const {
    if (nIndex < 0 || nIndex >= GetSize() || m_arrNames[static_cast<size_t>(nIndex)].IsEmpty())
        return FALSE;
    const CString& strPath = m_arrNames[static_cast<size_t>(nIndex)];
    if (lpszCurDir != nullptr && nCurDir > 0 && strPath.GetLength() > nCurDir + 1 &&
        IsSlash(strPath[nCurDir]) &&
        strPath.Left(nCurDir).CompareNoCase(CString(lpszCurDir, nCurDir)) == 0) {
        CString strRest = strPath.Mid(nCurDir + 1);
        if (strRest.FindOneOf("\\/") < 0) {
            strName = strRest;
            return TRUE;
        }
    }
    strName = AbbreviatePath(strPath, m_nMaxDisplayLength, bAtLeastName);
    return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI) {
    CMenu* pMenu = pCmdUI->m_pMenu;
    if (pMenu == nullptr)
        return;
    // The item's first text, seen before any file was listed, is kept as the placeholder for an
    // empty list.
    if (m_strOriginal.IsEmpty())
        pMenu->GetMenuString(pCmdUI->m_nID, m_strOriginal, MF_BYCOMMAND);
    // An empty list keeps one disabled item with the placeholder text.
    if (m_arrNames.empty() || m_arrNames[0].IsEmpty()) {
        // Items of entries removed since the last update go; the first item
        // becomes the placeholder again.
        for (int i = 1; i < GetSize(); ++i)
            pMenu->DeleteMenu(pCmdUI->m_nID + static_cast<UINT>(i), MF_BYCOMMAND);
        if (!m_strOriginal.IsEmpty())
            pCmdUI->SetText(m_strOriginal);
        pCmdUI->Enable(FALSE);
        pCmdUI->m_nIndexMax = static_cast<UINT>(pMenu->GetMenuItemCount());
        return;
    }

    // Each listed file has its own command id, from m_nID on; all of them are removed and inserted
    // again at the updater's position, so the order follows the list.
    for (int i = 0; i < GetSize(); ++i)
        pMenu->DeleteMenu(pCmdUI->m_nID + static_cast<UINT>(i), MF_BYCOMMAND);
    char szCurDir[MAX_PATH] = "";
    // A folder too long for the buffer makes the call return the size it needs, so no path is
    // shortened against the current folder.
    int nCurDir = static_cast<int>(::GetCurrentDirectoryA(MAX_PATH, szCurDir));
    if (nCurDir >= MAX_PATH)
        nCurDir = 0;
    // Trailing separators go so the compare in GetDisplayName finds one after the folder: "C:\"
    // becomes "C:", and "C:\a.txt" shows as "a.txt".
    while (nCurDir > 0 && IsSlash(szCurDir[nCurDir - 1]))
        --nCurDir;

    UINT nIndex = pCmdUI->m_nIndex;
    for (int i = 0; i < GetSize(); ++i) {
        CString strName;
        // Entries are kept packed at the front, so the first empty one ends the list.
        if (!GetDisplayName(strName, i, szCurDir, nCurDir))
            break;
        // A doubled ampersand shows as one instead of marking a mnemonic.
        strName.Replace("&", "&&");
        int nNumber = i + 1 + static_cast<int>(m_nStart);
        CString strText;
        // With m_nStart 0, entry 0 reads "&1 name"; the tenth uses its 0 as mnemonic ("1&0 name"),
        // and later ones have none.
        if (nNumber < 10)
            strText.Format("&%d %s", nNumber, strName.GetString());
        else if (nNumber == 10)
            strText.Format("1&0 %s", strName.GetString());
        else
            strText.Format("%d %s", nNumber, strName.GetString());
        pMenu->InsertMenu(nIndex++, MF_STRING | MF_BYPOSITION, pCmdUI->m_nID + static_cast<UINT>(i),
                          strText);
    }
    // The updater's walk goes on after the items just inserted.
    pCmdUI->m_nIndex = nIndex - 1;
    // The count includes the items just inserted, so the walk covers the whole menu.
    pCmdUI->m_nIndexMax = static_cast<UINT>(pMenu->GetMenuItemCount());
    pCmdUI->m_bEnableChanged = TRUE;
}

// Missing entries close up: File1=A, no File2, File3=C gives [A,C,""...].
void CRecentFileList::ReadList() {
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return;
    // Entries missing in the profile close up, so the list has no holes.
    size_t nNext = 0;
    for (size_t i = 0; i < m_arrNames.size(); ++i) {
        CString strEntry;
        // Entries in the profile are numbered from 1 while the array counts from 0.
        strEntry.Format(m_strEntryFormat, static_cast<int>(i + 1));
        CString strPath = pApp->GetProfileString(m_strSectionName, strEntry);
        if (!strPath.IsEmpty())
            m_arrNames[nNext++] = strPath;
    }
    for (; nNext < m_arrNames.size(); ++nNext)
        m_arrNames[nNext].Empty();
}

void CRecentFileList::WriteList() {
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return;
    for (size_t i = 0; i < m_arrNames.size(); ++i) {
        CString strEntry;
        strEntry.Format(m_strEntryFormat, static_cast<int>(i + 1));
        // An empty slot deletes its entry, so a shorter list leaves no old FileN values behind.
        pApp->WriteProfileString(m_strSectionName, strEntry,
                                 m_arrNames[i].IsEmpty() ? nullptr : m_arrNames[i].GetString());
    }
}
