// Tests of CWinApp: the program's run through AfxWinMain, the profile in the
// registry, the recent-file list, message boxes and the wait cursor.
#include "native/gtest.h"

#include "framework/CmdUI.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/Menu.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const RECT kRect = {0, 0, 120, 80};
// Kept inside the WM_APP range so it cannot clash with system messages; CQuitWnd turns it into
// WM_QUIT whose code is the message's wParam.
const UINT WM_TEST_QUIT = WM_APP + 1;
// Ends the application's instance, as the end of the session does, then asks
// the loop to end as well.
const UINT WM_TEST_END_SESSION = WM_APP + 2;
// The test string table is expected to hold "ZmResCompany" under this id, and "Prompt from the
// resources" under IDS_TEST_PROMPT.
const UINT IDS_TEST_COMPANY = 1000;
const UINT IDS_TEST_PROMPT = 2000;

// Posts the quit message with the code it is given (one more after the end
// of the session).
class CQuitWnd : public CWnd {
protected:
    // InitInstance posts this with wParam 3, so the quit code and thus AfxWinMain's result in the
    // kRuns case is 3.
    afx_msg LRESULT OnTestQuit(WPARAM wParam, LPARAM) {
        ::PostQuitMessage(static_cast<int>(wParam));
        return 0;
    }
    // With wParam 3 the instance ends here and WM_QUIT then carries 4, yet AfxWinMain is expected
    // to return 3, to log "exit," once, and to leave no WM_QUIT in the queue.
    afx_msg LRESULT OnTestEndSession(WPARAM wParam, LPARAM) {
        AfxGetApp()->EndInstance();
        ::PostQuitMessage(static_cast<int>(wParam) + 1);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CQuitWnd, CWnd)
    ON_MESSAGE(WM_TEST_QUIT, &CQuitWnd::OnTestQuit)
    ON_MESSAGE(WM_TEST_END_SESSION, &CQuitWnd::OnTestEndSession)
END_MESSAGE_MAP()
// clang-format on

class CRunApp : public CWinApp {
public:
    // Each mode takes InitInstance down a different path: a normal run, failure after the main
    // window exists, success without any main window, or the session's end.
    enum EMode { kRuns, kInitFailsWithWindow, kNoMainWindow, kSessionEnds };
    explicit CRunApp(EMode eMode) : m_eMode(eMode) {}

    // Collects "init,", "run," and "exit," in the order the framework calls the overrides, so each
    // case can check which steps ran.
    std::string m_log;
    // The raw handle outlives the CWnd's link to the window, so IsWindow can show whether the
    // framework destroyed it.
    HWND m_hWndMain = nullptr;
    // Set in ExitInstance; every case expects false, so no WM_QUIT may still be queued when the
    // instance ends.
    bool m_bQuitLeftInQueue = false;

    BOOL InitInstance() override {
        m_log += "init,";
        // kNoMainWindow succeeds with m_pMainWnd left null; Run is still called ("init,run,exit,")
        // and AfxWinMain returns 0.
        if (m_eMode == kNoMainWindow)
            return TRUE;
        if (!m_wndMain.CreateEx(0, nullptr, "main", WS_POPUP, kRect, nullptr, 0))
            return FALSE;
        m_hWndMain = m_wndMain.m_hWnd;
        // Set before the kInitFailsWithWindow return, so on that failure the framework has a main
        // window it must destroy.
        m_pMainWnd = &m_wndMain;
        if (m_eMode == kInitFailsWithWindow)
            return FALSE;
        // The message is handled only once Run pumps messages, and its wParam 3 becomes the exit
        // code.
        m_wndMain.PostMessage(m_eMode == kSessionEnds ? WM_TEST_END_SESSION : WM_TEST_QUIT, 3);
        return TRUE;
    }
    int Run() override {
        m_log += "run,";
        return CWinApp::Run();
    }
    int ExitInstance() override {
        MSG msg;
        // PM_NOREMOVE only looks, so the check leaves the queue as the base ExitInstance finds it.
        m_bQuitLeftInQueue = ::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != 0;
        m_log += "exit,";
        return CWinApp::ExitInstance();
    }

private:
    EMode m_eMode;
    CQuitWnd m_wndMain;
};

TEST(WinAppRun, AfxWinMainRunsTheApplication) {
    struct SCase {
        const char* name;
        CRunApp::EMode eMode;
        int nResult;
        const char* log;
    };
    const SCase cases[] = {
        {"the loop runs until the quit message", CRunApp::kRuns, 3, "init,run,exit,"},
        {"initialisation fails after making the main window", CRunApp::kInitFailsWithWindow, 0,
         "init,exit,"},
        {"no main window: nothing to run", CRunApp::kNoMainWindow, 0, "init,run,exit,"},
        // The exit's code is that of the message the instance ended in.
        {"the session's end ends the instance, not the loop's end after it", CRunApp::kSessionEnds,
         3, "init,run,exit,"},
    };
    // Each case builds a fresh application, which must register itself as AfxGetApp() on
    // construction.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRunApp app(c.eMode);
        EXPECT_EQ(&app, AfxGetApp());
        // No previous instance and no command line; the result is the instance's exit code.
        EXPECT_EQ(c.nResult, AfxWinMain(::GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOW));
        EXPECT_EQ(c.log, app.m_log);
        EXPECT_FALSE(app.m_bQuitLeftInQueue);
        if (c.eMode == CRunApp::kInitFailsWithWindow) {
            EXPECT_FALSE(::IsWindow(app.m_hWndMain)); // the framework destroyed it
        }
        // Names of the running program: the title string, the program file's name.
        EXPECT_STREQ("Zm Test Title", app.m_pszAppName);
        // Expected to be the test program's own file name.
        EXPECT_STREQ("framework_test_WinApp", app.m_pszExeName);
        EXPECT_EQ(::GetModuleHandleA(nullptr), AfxGetInstanceHandle());
        // Drains whatever the destroyed windows left queued, so the next case starts with an empty
        // queue.
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
    }
    // Once the last application object is gone AfxGetApp() is null again, and AfxWinMain without
    // an application gives -1.
    EXPECT_EQ(nullptr, AfxGetApp());
    EXPECT_EQ(-1, AfxWinMain(::GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOW));
}

TEST(WinAppRun, MainWindowAndThread) {
    CWinApp app("AppName");
    EXPECT_STREQ("AppName", AfxGetAppName());
    // The application object is also the main thread's CWinThread.
    EXPECT_EQ(&app, AfxGetThread());
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_POPUP, kRect, nullptr, 0));
    app.m_pMainWnd = &wnd;
    EXPECT_EQ(&wnd, AfxGetMainWnd());
    // The main window's end is the thread's: the loop is told to quit.
    wnd.DestroyWindow();
    // Destroying the main window clears m_pMainWnd.
    EXPECT_EQ(nullptr, app.m_pMainWnd);
    MSG msg;
    // PM_REMOVE takes the WM_QUIT out, so it cannot end a later loop on this thread.
    EXPECT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// ---------------------------------------------------------------------------
// The profile.

class WinAppProfile : public ::testing::Test {
protected:
    // The company name carries the process id so that test processes running side by side use
    // separate keys; TearDown removes the whole tree.
    WinAppProfile()
        : m_app("ZmProfileApp"),
          m_strCompany("ZmTestCompany-" + std::to_string(::GetCurrentProcessId())) {}
    // From here on the profile lives under HKCU\Software\<company>\ZmProfileApp.
    void SetUp() override { m_app.SetRegistryKey(m_strCompany.c_str()); }
    void TearDown() override {
        ::RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + m_strCompany).c_str());
    }
    // For "Numbers" this gives "Software\ZmTestCompany-<pid>\ZmProfileApp\Numbers", relative to
    // HKEY_CURRENT_USER.
    std::string SectionPath(const char* pszSection) const {
        return "Software\\" + m_strCompany + "\\ZmProfileApp\\" + pszSection;
    }

    CWinApp m_app;
    std::string m_strCompany;
};

TEST_F(WinAppProfile, ValuesRoundTrip) {
    EXPECT_STREQ(m_strCompany.c_str(), m_app.m_pszRegistryKey);
    EXPECT_STREQ("ZmProfileApp", m_app.m_pszProfileName);
    // GetProfileInt returns UINT, so -5 comes back as its unsigned bit pattern and the cast makes
    // the comparison exact.
    const int ints[] = {0, 1, -5, 0x7FFFFFFF};
    for (int n : ints) {
        ASSERT_TRUE(m_app.WriteProfileInt("Numbers", "Value", n));
        EXPECT_EQ(static_cast<UINT>(n), m_app.GetProfileInt("Numbers", "Value", 99));
    }
    // Covers the empty string and a 2000-character value.
    const std::string strings[] = {"", "X", std::string(2000, 'q')};
    for (const std::string& s : strings) {
        ASSERT_TRUE(m_app.WriteProfileString("Texts", "Value", s.c_str()));
        EXPECT_STREQ(s.c_str(), m_app.GetProfileString("Texts", "Value", "default"));
    }
    // The bytes count 0 to 255 and then wrap: byte 256 is 0 again.
    std::vector<BYTE> bytes(300);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<BYTE>(i);
    // A zero-length blob must still be written and read back with a length of 0.
    for (UINT nBytes : {0u, 1u, 300u}) {
        ASSERT_TRUE(m_app.WriteProfileBinary("Blobs", "Value", bytes.data(), nBytes));
        LPBYTE pData = nullptr;
        // A value no read returns, so the test sees that nRead is overwritten.
        UINT nRead = 12345;
        ASSERT_TRUE(m_app.GetProfileBinary("Blobs", "Value", &pData, &nRead));
        ASSERT_EQ(nBytes, nRead);
        EXPECT_EQ(0, memcmp(bytes.data(), pData, nBytes));
        // The buffer comes from GetProfileBinary; the caller frees it with delete[].
        delete[] pData;
    }
    // Stored where the application's profile lives, in the registry's own types.
    DWORD dwValue = 0, cb = sizeof(dwValue);
    // RRF_RT_REG_DWORD makes RegGetValue fail on any other registry type, so this checks that the
    // int was stored as a REG_DWORD.
    EXPECT_EQ(ERROR_SUCCESS, ::RegGetValueA(HKEY_CURRENT_USER, SectionPath("Numbers").c_str(),
                                            "Value", RRF_RT_REG_DWORD, nullptr, &dwValue, &cb));
    EXPECT_EQ(0x7FFFFFFFu, dwValue);
}

TEST_F(WinAppProfile, MissingAndMistypedValuesGiveTheDefault) {
    ASSERT_TRUE(m_app.WriteProfileString("Mixed", "Text", "12"));
    ASSERT_TRUE(m_app.WriteProfileInt("Mixed", "Number", 12));
    // The string "12" is not converted: reading it as an int gives the default 7, and reading a
    // number as a string gives "d".
    EXPECT_EQ(7u, m_app.GetProfileInt("Mixed", "Text", 7));
    EXPECT_STREQ("d", m_app.GetProfileString("Mixed", "Number", "d"));
    // Without a default argument, a missing entry reads as the empty string.
    EXPECT_STREQ("", m_app.GetProfileString("Mixed", "Missing"));
    EXPECT_EQ(7u, m_app.GetProfileInt("NoSuchSection", "Number", 7));
    // Preset to non-null values so the test can see that a failed read sets the pointer to null
    // and the length to 0.
    LPBYTE pData = reinterpret_cast<LPBYTE>(1);
    UINT nBytes = 5;
    EXPECT_FALSE(m_app.GetProfileBinary("Mixed", "Text", &pData, &nBytes));
    EXPECT_EQ(nullptr, pData);
    EXPECT_EQ(0u, nBytes);
    // A null data pointer makes the read fail.
    EXPECT_FALSE(m_app.GetProfileBinary("Mixed", "Text", nullptr, &nBytes));
}

TEST_F(WinAppProfile, DeletingEntriesAndSections) {
    ASSERT_TRUE(m_app.WriteProfileString("Gone", "A", "1"));
    ASSERT_TRUE(m_app.WriteProfileString("Gone", "B", "2"));
    // A null value deletes just that entry; "B" stays.
    EXPECT_TRUE(m_app.WriteProfileString("Gone", "A", nullptr));
    EXPECT_STREQ("none", m_app.GetProfileString("Gone", "A", "none"));
    EXPECT_STREQ("2", m_app.GetProfileString("Gone", "B", "none"));
    EXPECT_TRUE(m_app.WriteProfileString("Gone", "A", nullptr)); // deleting again is fine
    // A null entry deletes the whole section key, so opening it afterwards reports
    // ERROR_FILE_NOT_FOUND.
    EXPECT_TRUE(m_app.WriteProfileString("Gone", nullptr, nullptr));
    HKEY hKey = nullptr;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              ::RegOpenKeyExA(HKEY_CURRENT_USER, SectionPath("Gone").c_str(), 0, KEY_READ, &hKey));
}

TEST(WinAppProfileKey, NothingHappensBeforeTheKeyIsSet) {
    // Without SetRegistryKey writes fail, reads return the defaults, and there is no application
    // key.
    CWinApp app("ZmNoKeyApp");
    EXPECT_EQ(nullptr, app.m_pszRegistryKey);
    EXPECT_FALSE(app.WriteProfileInt("S", "E", 1));
    EXPECT_EQ(4u, app.GetProfileInt("S", "E", 4));
    EXPECT_STREQ("d", app.GetProfileString("S", "E", "d"));
    EXPECT_EQ(nullptr, app.GetAppRegistryKey());

    // The company from the string table; the profile name is the application name.
    app.SetRegistryKey(IDS_TEST_COMPANY);
    EXPECT_STREQ("ZmResCompany", app.m_pszRegistryKey);
    EXPECT_STREQ("ZmNoKeyApp", app.m_pszProfileName);
    // The cast picks the resource-id overload; an id missing from the string table leaves the key
    // as it was.
    app.SetRegistryKey(static_cast<UINT>(4321)); // no such string: unchanged
    EXPECT_STREQ("ZmResCompany", app.m_pszRegistryKey);
}

// ---------------------------------------------------------------------------
// The recent-file list.

std::vector<std::string> Names(CRecentFileList& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.GetSize(); ++i)
        names.push_back(list[i].GetString());
    return names;
}

// A list of four entries, newest first; the oldest falls off the end once it is full.
TEST(WinAppRecentFiles, AddMovesUpAndDropsTheOldest) {
    CRecentFileList list(0, "Recent File List", "File%d", 4);
    struct SStep {
        const char* pszAdd;
        std::vector<std::string> expected;
    };
    // "c:\A.RECLIST" matches "C:\a.reclist" regardless of case and moves it to the top in the new
    // spelling; "" is ignored; "C:\x\..\c" matches "C:\c", is stored as "C:\c" and moves to the
    // top.
    const SStep steps[] = {
        {"C:\\a.reclist", {"C:\\a.reclist", "", "", ""}},
        {"C:\\b.reclist", {"C:\\b.reclist", "C:\\a.reclist", "", ""}},
        {"c:\\A.RECLIST", {"c:\\A.RECLIST", "C:\\b.reclist", "", ""}},
        {"C:\\c", {"C:\\c", "c:\\A.RECLIST", "C:\\b.reclist", ""}},
        {"C:\\d", {"C:\\d", "C:\\c", "c:\\A.RECLIST", "C:\\b.reclist"}},
        {"C:\\e", {"C:\\e", "C:\\d", "C:\\c", "c:\\A.RECLIST"}},
        {"", {"C:\\e", "C:\\d", "C:\\c", "c:\\A.RECLIST"}},
        {"C:\\x\\..\\c", {"C:\\c", "C:\\e", "C:\\d", "c:\\A.RECLIST"}},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.pszAdd);
        list.Add(step.pszAdd);
        EXPECT_EQ(step.expected, Names(list));
    }
    // Removing slot 1 ("C:\e") moves the later entries up and leaves an empty slot at the end.
    list.Remove(1);
    EXPECT_EQ((std::vector<std::string>{"C:\\c", "C:\\d", "c:\\A.RECLIST", ""}), Names(list));
    list.Remove(7); // out of range: nothing
    // Indexing past the list gives the empty string.
    EXPECT_STREQ("", list[9]);
}

TEST(WinAppRecentFiles, DisplayNames) {
    // A single slot whose display names are limited to 30 characters.
    CRecentFileList list(0, "Recent File List", "File%d", 1, 30);
    struct SCase {
        const char* pszPath;
        const char* pszCurDir;
        const char* expected;
    };
    // Too long a path loses directories from the left until it fits:
    // "C:\one\two\three\four\x.reclist" (31) would still be 31 with only "one" replaced, since
    // "..." is as long as it, so "two" goes too, giving 27. A UNC path keeps "\\server\share\",
    // and a file name longer than the limit alone stands by itself.
    const SCase cases[] = {
        {"C:\\short\\a.reclist", "D:\\elsewhere", "C:\\short\\a.reclist"},
        {"C:\\work\\a.reclist", "C:\\work", "a.reclist"},
        {"C:\\work\\deeper\\a.reclist", "C:\\work", "C:\\work\\deeper\\a.reclist"},
        {"C:\\first\\sub\\deeper\\file.reclist", nullptr, "C:\\...\\sub\\deeper\\file.reclist"},
        {"C:\\one\\sub\\deeper\\file.reclist", nullptr, "C:\\one\\sub\\deeper\\file.reclist"},
        {"C:\\one\\two\\three\\four\\x.reclist", nullptr, "C:\\...\\three\\four\\x.reclist"},
        {"\\\\server\\share\\folder\\deep\\x.reclist", nullptr,
         "\\\\server\\share\\...\\x.reclist"},
        {"C:\\a\\a-name-far-too-long-for-any-menu.reclist", nullptr,
         "a-name-far-too-long-for-any-menu.reclist"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszPath);
        // Empties the slot, then writes the path straight into it, bypassing the normalising Add.
        list.Remove(0);
        list[0] = c.pszPath;
        CString strName;
        // Without a current directory the length is 0 and no path is made relative.
        int nCurDir = c.pszCurDir != nullptr ? static_cast<int>(strlen(c.pszCurDir)) : 0;
        ASSERT_TRUE(list.GetDisplayName(strName, 0, c.pszCurDir, nCurDir));
        EXPECT_STREQ(c.expected, strName);
        // Only a bare file name may go over the 30-character limit.
        EXPECT_LE(strName.GetLength(), std::max(30, static_cast<int>(strlen(c.expected))));
    }
    // An empty slot has no display name.
    list.Remove(0);
    CString strName;
    EXPECT_FALSE(list.GetDisplayName(strName, 0, nullptr, 0));
}

TEST_F(WinAppProfile, RecentFilesThroughTheProfile) {
    // A list saved with a hole reads back closed up.
    ASSERT_TRUE(m_app.WriteProfileString("Recent File List", "File1", "C:\\one.reclist"));
    ASSERT_TRUE(m_app.WriteProfileString("Recent File List", "File3", "C:\\three.reclist"));
    // The list is read from the profile; entries File1 and File3 fill slots 0 and 1.
    m_app.LoadStdProfileSettings(4);
    ASSERT_NE(nullptr, m_app.m_pRecentFileList);
    EXPECT_EQ((std::vector<std::string>{"C:\\one.reclist", "C:\\three.reclist", "", ""}),
              Names(*m_app.m_pRecentFileList));

    m_app.AddToRecentFileList("C:\\new.reclist");
    // ExitInstance writes the list back: the new entry becomes File1, the others move down, and
    // the empty fourth slot writes nothing, so File4 is missing.
    m_app.ExitInstance();
    EXPECT_STREQ("C:\\new.reclist", m_app.GetProfileString("Recent File List", "File1"));
    EXPECT_STREQ("C:\\one.reclist", m_app.GetProfileString("Recent File List", "File2"));
    EXPECT_STREQ("C:\\three.reclist", m_app.GetProfileString("Recent File List", "File3"));
    EXPECT_STREQ("none", m_app.GetProfileString("Recent File List", "File4", "none"));

    // A size of 0 leaves the application with no recent-file list.
    m_app.LoadStdProfileSettings(0);
    EXPECT_EQ(nullptr, m_app.m_pRecentFileList);
}

// Appends " (grayed)" to grayed items other than separators; a separator reads as "".
std::vector<std::string> MenuTexts(CMenu& menu) {
    std::vector<std::string> texts;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString strText;
        menu.GetMenuString(i, strText, MF_BYPOSITION);
        UINT nState = menu.GetMenuState(i, MF_BYPOSITION);
        if ((nState & MF_GRAYED) && !(nState & MF_SEPARATOR))
            strText += " (grayed)";
        texts.push_back(strText.GetString());
    }
    return texts;
}

TEST(WinAppRecentFiles, UpdateMenuReplacesThePlaceholder) {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 0x8001, "&Open");
    menu.AppendMenu(MF_STRING, ID_FILE_MRU_FILE1, "Recent File");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 0x8002, "E&xit");

    CRecentFileList list(0, "Recent File List", "File%d", 4);
    // Builds the CCmdUI a menu walk would pass for the placeholder item: its position, its id and
    // the menu's item count.
    auto update = [&](UINT nIndex) {
        CCmdUI state;
        state.m_pMenu = &menu;
        state.m_nIndex = nIndex;
        state.m_nID = ID_FILE_MRU_FILE1;
        state.m_nIndexMax = static_cast<UINT>(menu.GetMenuItemCount());
        list.UpdateMenu(&state);
        return state;
    };

    // An empty list keeps the placeholder, grayed.
    update(1);
    EXPECT_EQ((std::vector<std::string>{"&Open", "Recent File (grayed)", "", "E&xit"}),
              MenuTexts(menu));

    list.Add("C:\\zz\\b.reclist");
    // The newest entry comes first as "&1"; the "&" in a path is doubled so the menu does not take
    // it for a mnemonic.
    list.Add("C:\\zz\\a&b.reclist");
    CCmdUI state = update(1);
    EXPECT_EQ((std::vector<std::string>{"&Open", "&1 C:\\zz\\a&&b.reclist", "&2 C:\\zz\\b.reclist",
                                        "", "E&xit"}),
              MenuTexts(menu));
    // Each entry's command id is ID_FILE_MRU_FILE1 plus its slot.
    EXPECT_EQ(ID_FILE_MRU_FILE1 + 1, menu.GetMenuItemID(2));
    // The placeholder at 1 became two items, so the index moves to the last of them, 2, and the
    // count grows from 4 to 5.
    EXPECT_EQ(2u, state.m_nIndex); // the walk goes on after the inserted items
    EXPECT_EQ(5u, state.m_nIndexMax);
    EXPECT_TRUE(state.m_bEnableChanged);

    // Emptied again: back to the placeholder alone.
    list.Remove(0);
    list.Remove(0);
    update(1);
    EXPECT_EQ((std::vector<std::string>{"&Open", "Recent File (grayed)", "", "E&xit"}),
              MenuTexts(menu));
}

// Opens only paths without "missing" in them.
class CFakeDocManager : public CDocManager {
public:
    // Receives every path asked for, in order, whether it opened or not.
    std::vector<std::string>* m_pOpened = nullptr;
    CDocument* m_pDocument = nullptr;
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName) override {
        m_pOpened->push_back(lpszFileName);
        return strstr(lpszFileName, "missing") != nullptr ? nullptr : m_pDocument;
    }
};

TEST(WinAppRecentFiles, OpeningAnEntryThroughItsCommand) {
    CWinApp app("Recent");
    // Set directly, since this application has no profile to load a list from.
    app.m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", 4);
    app.AddToRecentFileList("C:\\kept.reclist");
    // The "missing" path is added last, so it sits in slot 0, the command ID_FILE_MRU_FILE1.
    app.AddToRecentFileList("C:\\missing.reclist");
    std::vector<std::string> opened;
    CDocument document;
    CFakeDocManager* pManager = new CFakeDocManager;
    pManager->m_pOpened = &opened;
    pManager->m_pDocument = &document;
    AfxSetDocManager(pManager);

    // The second entry opens; the first cannot and leaves the list.
    EXPECT_TRUE(app.OnCmdMsg(ID_FILE_MRU_FILE1 + 1, CN_COMMAND, nullptr, nullptr));
    // Opening slot 0 fails, so that entry leaves the list and "C:\kept.reclist" moves up to slot
    // 0.
    EXPECT_TRUE(app.OnCmdMsg(ID_FILE_MRU_FILE1, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ((std::vector<std::string>{"C:\\kept.reclist", "C:\\missing.reclist"}), opened);
    EXPECT_EQ((std::vector<std::string>{"C:\\kept.reclist", "", "", ""}),
              Names(*app.m_pRecentFileList));
    // Commands of entries the list does not have are not handled.
    EXPECT_FALSE(app.OnCmdMsg(ID_FILE_MRU_FILE1 + 3, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(2u, opened.size());
    AfxSetDocManager(nullptr);
}

// ---------------------------------------------------------------------------
// Message boxes and the wait cursor.

struct SBoxSeen {
    std::string caption;
    std::vector<std::string> texts;
    HICON hIcon = nullptr;
    HWND hWndOwner = nullptr;
};
// Set before each box and cleared by the hook, so only the first activation after it is recorded.
SBoxSeen* g_pBoxSeen = nullptr;
// Needed by BoxHook to pass each event on with CallNextHookEx.
HHOOK g_hBoxHook = nullptr;

// Called for each child of the box: records its text, and takes the icon handle from the child
// that is an icon static.
BOOL CALLBACK CollectBoxChild(HWND hWnd, LPARAM) {
    char szText[256] = "";
    ::GetWindowTextA(hWnd, szText, sizeof(szText));
    g_pBoxSeen->texts.push_back(szText);
    if ((::GetWindowLongA(hWnd, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
        g_pBoxSeen->hIcon = reinterpret_cast<HICON>(::SendMessageA(hWnd, STM_GETICON, 0, 0));
    return TRUE;
}

// Reads the box as it comes up and answers it with its default button.
LRESULT CALLBACK BoxHook(int nCode, WPARAM wParam, LPARAM lParam) {
    // HCBT_ACTIVATE comes as the box is about to be activated; wParam is the box's window.
    if (nCode == HCBT_ACTIVATE && g_pBoxSeen != nullptr) {
        HWND hWndBox = reinterpret_cast<HWND>(wParam);
        char szCaption[256] = "";
        ::GetWindowTextA(hWndBox, szCaption, sizeof(szCaption));
        g_pBoxSeen->caption = szCaption;
        g_pBoxSeen->hWndOwner = ::GetWindow(hWndBox, GW_OWNER);
        ::EnumChildWindows(hWndBox, CollectBoxChild, 0);
        ::PostMessageA(hWndBox, WM_KEYDOWN, VK_RETURN, 0);
        g_pBoxSeen = nullptr;
    }
    return ::CallNextHookEx(g_hBoxHook, nCode, wParam, lParam);
}

bool Contains(const std::vector<std::string>& texts, const char* psz) {
    for (const std::string& s : texts) {
        if (s == psz)
            return true;
    }
    return false;
}

TEST(WinAppMessageBoxFocus, CaptionTextIconAndOwner) {
    CWinApp app("Box Caption");
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "", WS_POPUP, kRect, nullptr, 0));
    // A CBT hook on this thread only, where AfxMessageBox shows its boxes.
    g_hBoxHook = ::SetWindowsHookExA(WH_CBT, BoxHook, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, g_hBoxHook);

    struct SCase {
        const char* name;
        std::function<int()> show;
        const char* text;
        LPCSTR iconId; // null: no icon
        bool bOwnedByMain;
    };
    // With no icon flag, an MB_OK box is expected to show the exclamation mark and a yes/no box
    // the question mark; an icon given explicitly is kept.
    const SCase cases[] = {
        {"OK box gets the exclamation mark", [] { return AfxMessageBox("plain", MB_OK); }, "plain",
         IDI_EXCLAMATION, false},
        {"yes/no box gets the question mark", [] { return AfxMessageBox("ask", MB_YESNO); }, "ask",
         IDI_QUESTION, false},
        {"an icon given stays", [] { return AfxMessageBox("stop", MB_OK | MB_ICONSTOP); }, "stop",
         IDI_HAND, false},
        {"text from the string table", [] { return AfxMessageBox(IDS_TEST_PROMPT); },
         "Prompt from the resources", IDI_EXCLAMATION, false},
        {"owned by the main window", [] { return AfxMessageBox("owned"); }, "owned",
         IDI_EXCLAMATION, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // With no main window the box is expected to have no owner.
        app.m_pMainWnd = c.bOwnedByMain ? &main : nullptr;
        SBoxSeen seen;
        g_pBoxSeen = &seen;
        int nResult = c.show();
        EXPECT_TRUE(nResult == IDOK || nResult == IDYES);
        EXPECT_EQ("Box Caption", seen.caption);
        EXPECT_TRUE(Contains(seen.texts, c.text));
        // LoadIcon with a null instance returns the shared system icon, so the handles can be
        // compared.
        EXPECT_EQ(::LoadIconA(nullptr, c.iconId), seen.hIcon);
        EXPECT_EQ(c.bOwnedByMain ? main.m_hWnd : nullptr, seen.hWndOwner);
    }
    app.m_pMainWnd = nullptr;
    ::UnhookWindowsHookEx(g_hBoxHook);
    main.DestroyWindow();
}

// Under a modal dialog the main window is disabled; after a common dialog
// closed, its last active popup can be the main window itself. The box must
// still go to the dialog: owned by the disabled main window it would enable it
// again when it closes, under the running dialog.
TEST(WinAppMessageBoxFocus, UnderAModalLoopTheBoxGoesToTheEnabledPopup) {
    CWinApp app("Box Owner");
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, kRect, nullptr, 0));
    CWnd dialog;
    // The dialog is owned by the main window, as a modal dialog would be.
    ASSERT_TRUE(dialog.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, kRect, &main, 0));
    ASSERT_EQ(main.m_hWnd, ::GetWindow(dialog.m_hWnd, GW_OWNER));
    app.m_pMainWnd = &main;
    ::SetActiveWindow(main.m_hWnd);
    // Checks the case the comment above the test describes: the last active popup is the main
    // window itself.
    ASSERT_EQ(main.m_hWnd, ::GetLastActivePopup(main.m_hWnd));
    // Disabled, as the modal loop of a dialog would leave it.
    main.EnableWindow(FALSE);
    EXPECT_EQ(dialog.m_hWnd, CWnd::GetSafeOwner(nullptr)->GetSafeHwnd());

    g_hBoxHook = ::SetWindowsHookExA(WH_CBT, BoxHook, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, g_hBoxHook);
    SBoxSeen seen;
    g_pBoxSeen = &seen;
    AfxMessageBox("owned by the dialog");
    ::UnhookWindowsHookEx(g_hBoxHook);
    EXPECT_TRUE(Contains(seen.texts, "owned by the dialog"));
    EXPECT_EQ(dialog.m_hWnd, seen.hWndOwner);
    // Had the disabled main window owned the box, closing it would have enabled the main window
    // again.
    EXPECT_FALSE(main.IsWindowEnabled()) << "the box gave the main window its input back";

    // A main window that is enabled keeps its boxes.
    main.EnableWindow(TRUE);
    ::SetActiveWindow(main.m_hWnd);
    g_hBoxHook = ::SetWindowsHookExA(WH_CBT, BoxHook, nullptr, ::GetCurrentThreadId());
    SBoxSeen seenMain;
    g_pBoxSeen = &seenMain;
    AfxMessageBox("owned by the main window");
    ::UnhookWindowsHookEx(g_hBoxHook);
    EXPECT_EQ(main.m_hWnd, seenMain.hWndOwner);

    app.m_pMainWnd = nullptr;
    dialog.DestroyWindow();
    main.DestroyWindow();
}

// Begins and ends are counted: the wait cursor stays until the count is back at 0, and the third
// -1 at 0 is ignored; otherwise the next +1 would give 0 and the arrow.
TEST(WinAppWaitCursor, CountedBeginsAndEnds) {
    CWinApp app("Cursor");
    HCURSOR hArrow = ::LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR hWait = ::LoadCursorA(nullptr, IDC_WAIT);
    ::SetCursor(hArrow);
    struct SStep {
        int nCode;
        HCURSOR hExpected;
    };
    const SStep steps[] = {{1, hWait},   {1, hWait}, {-1, hWait}, {-1, hArrow},
                           {-1, hArrow}, {1, hWait}, {-1, hArrow}};
    for (const SStep& step : steps) {
        app.DoWaitCursor(step.nCode);
        EXPECT_EQ(step.hExpected, ::GetCursor());
    }
    {
        // The constructor begins a wait and the destructor ends it, so the arrow is back after the
        // block.
        CWaitCursor wait;
        EXPECT_EQ(hWait, ::GetCursor());
        ::SetCursor(hArrow); // as a message box would
        // Restore shows the wait cursor again after something else changed the cursor.
        wait.Restore();
        EXPECT_EQ(hWait, ::GetCursor());
    }
    EXPECT_EQ(hArrow, ::GetCursor());
}

} // namespace
