// Tests of CDirDialog, the folder picker over the shell's folder browser. The
// browser is modal and needs a user: the tests drive it from a script that
// runs inside its loop (reading what it shows, pressing its buttons), and
// call the browser's callback directly with a window that keeps what it is
// sent.
#include "native/gtest.h"

#include "DirDialog.h"

#include "tests/app/SmallDialogsTestKit.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/UiScript.h"

#include "framework/Ole.h"

#include <shlobj.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

CAnsweringApp theApp;

using smalldlg::FindChildWithText;

// A window that keeps the messages of the browser's callback.
class CRecordingWnd : public CWnd {
public:
    struct SMessage {
        UINT message;
        WPARAM wParam;
        std::string strPath;
    };
    std::vector<SMessage> m_messages;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= WM_USER && message < WM_USER + 0x100) {
            m_messages.push_back(
                {message, wParam, lParam != 0 ? reinterpret_cast<const char*>(lParam) : ""});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class DirDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(AfxOleInit()); }

    // Runs DoBrowse while a script does what inBrowser says with the
    // browser's window, once it is there and shows pszSelected (the last
    // name of m_strInitDir) as its choice, when given; the script cancels a
    // browser that it never saw finish.
    int BrowseWith(CDirDialog& dlg, const std::function<void(HWND)>& inBrowser,
                   const char* pszSelected = nullptr) {
        HWND hWndBrowser = nullptr;
        CUiScript script(
            [&] {
                if (hWndBrowser == nullptr)
                    return;
                HWND hWndEdit = ::FindWindowExA(hWndBrowser, nullptr, "Edit", nullptr);
                ADD_FAILURE() << "the browser shows \"" << smalldlg::SelectedTreeText(hWndBrowser)
                              << "\" in its tree and \"" << smalldlg::WindowText(hWndEdit)
                              << "\" in its edit box";
                ::PostMessageA(hWndBrowser, WM_COMMAND, IDCANCEL, 0);
            },
            {[&] { return (hWndBrowser = FindThreadDialog()) != nullptr; },
             // The callback selects the folder while the browser starts, so
             // it is chosen by the time the browser shows: nothing asks again.
             [&] {
                 return pszSelected == nullptr || smalldlg::BrowserShows(hWndBrowser, pszSelected);
             },
             [&] {
                 inBrowser(hWndBrowser);
                 return true;
             }});
        const int nResult = dlg.DoBrowse();
        EXPECT_TRUE(script.Finished());
        EXPECT_FALSE(script.Stalled());
        return nResult;
    }
};

TEST_F(DirDialogTest, TheTitleAboveTheTreeIsOpenWhenNoneIsSet) {
    struct Case {
        const char* pszTitle;
        const char* pszShown;
    } const cases[] = {
        {"", "Open"},
        {"Select directory to add to the recording list.",
         "Select directory to add to the recording list."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszShown);
        CDirDialog dlg;
        dlg.m_strTitle = c.pszTitle;
        bool bShown = false;
        const int nResult = BrowseWith(dlg, [&](HWND hWndBrowser) {
            bShown = FindChildWithText(hWndBrowser, c.pszShown) != nullptr;
            ::PostMessageA(hWndBrowser, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_TRUE(bShown);
        EXPECT_EQ(nResult, 0);
        EXPECT_EQ(std::string(dlg.m_strSelDir), "");
    }
}

// The folder that the callback selects at the start is what OK takes.
TEST_F(DirDialogTest, TheInitialSelectionIsChosenWithOk) {
    const std::string strFolder = smalldlg::QuietFolder("Calls of Monday");
    CDirDialog dlg;
    dlg.m_strInitDir = strFolder.c_str();
    dlg.m_nImage = -7;
    const int nResult = BrowseWith(
        dlg, [](HWND hWndBrowser) { ::PostMessageA(hWndBrowser, WM_COMMAND, IDOK, 0); },
        "Calls of Monday");
    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(std::string(dlg.m_strSelDir), strFolder);
    EXPECT_GE(dlg.m_nImage, 0);
}

// A root the shell cannot parse ends the browse before anything is shown.
TEST_F(DirDialogTest, AnUnparsableRootFailsWithoutABrowser) {
    CDirDialog dlg;
    dlg.m_strRoot = "C:\\ZelMoxel folder browser tests\\no such folder\\below";
    bool bBrowserSeen = false;
    CUiScript script(
        [&] {
            if (HWND hWnd = FindThreadDialog()) {
                bBrowserSeen = true;
                ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
            }
        },
        {[&] { return FindThreadDialog() != nullptr; }});
    EXPECT_EQ(dlg.DoBrowse(), 0);
    EXPECT_FALSE(bBrowserSeen);
    EXPECT_FALSE(script.Finished());
}

TEST_F(DirDialogTest, TheCallbackSelectsTheInitialFolderWhenTheBrowserStarts) {
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "callback", WS_POPUP, CRect(0, 0, 10, 10),
                             nullptr, 0));
    struct Case {
        const char* pszCase;
        const char* pszInitDir;
        UINT uMsg;
        size_t nSent;
    } const cases[] = {
        {"start with a folder", "C:\\Calls", BFFM_INITIALIZED, 1},
        {"start without a folder", "", BFFM_INITIALIZED, 0},
        {"a selection change", "C:\\Calls", BFFM_SELCHANGED, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszCase);
        wnd.m_messages.clear();
        CDirDialog dlg;
        dlg.m_strInitDir = c.pszInitDir;
        EXPECT_EQ(
            CDirDialog::BrowseCallbackProc(wnd.m_hWnd, c.uMsg, 0, reinterpret_cast<LPARAM>(&dlg)),
            0);
        ASSERT_EQ(wnd.m_messages.size(), c.nSent);
        if (c.nSent == 0)
            continue;
        EXPECT_EQ(wnd.m_messages[0].message, static_cast<UINT>(BFFM_SETSELECTIONA));
        EXPECT_EQ(wnd.m_messages[0].wParam, static_cast<WPARAM>(TRUE));
        EXPECT_EQ(wnd.m_messages[0].strPath, c.pszInitDir);
    }
}

// Rooted at a folder, the browser offers what lies below it.
TEST_F(DirDialogTest, ARootedBrowserChoosesBelowItsRoot) {
    const std::string strRoot = smalldlg::QuietFolder("Rooted");
    const std::string strSub = smalldlg::QuietFolder("Rooted\\Sub");
    CDirDialog dlg;
    dlg.m_strRoot = strRoot.c_str();
    dlg.m_strInitDir = strSub.c_str();
    const int nResult = BrowseWith(
        dlg, [](HWND hWndBrowser) { ::PostMessageA(hWndBrowser, WM_COMMAND, IDOK, 0); }, "Sub");
    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(std::string(dlg.m_strSelDir), strSub);
}

// Wine's browser answers OK with the folder chosen in its tree: a folder typed
// in its Folder box, whole or inside the tree's choice, is the answer instead.
TEST_F(DirDialogTest, AFolderTypedInTheFolderBoxIsChosen) {
    const std::string strRoot = smalldlg::QuietFolder("Rooted");
    const std::string strMonday = smalldlg::QuietFolder("Calls of Monday");
    struct Case {
        std::string strTyped;
        std::string strChosen;
    } const cases[] = {
        {strMonday, strMonday},
        {strMonday + "\\", strMonday},
        {"Sub", strRoot + "\\Sub"},
        {"Rooted", strRoot}, // the tree's own choice, as the box shows it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strTyped);
        CDirDialog dlg;
        dlg.m_strInitDir = strRoot.c_str();
        const int nResult = BrowseWith(
            dlg,
            [&](HWND hWndBrowser) {
                ::SetWindowTextA(::FindWindowExA(hWndBrowser, nullptr, "Edit", nullptr),
                                 c.strTyped.c_str());
                ::PostMessageA(hWndBrowser, WM_COMMAND, IDOK, 0);
            },
            "Rooted");
        EXPECT_EQ(nResult, 1);
        EXPECT_EQ(std::string(dlg.m_strSelDir), c.strChosen);
        EXPECT_GE(dlg.m_nImage, 0);
    }
}

// A typed name of no folder is refused: the user is told, and the browser
// stays open for another choice.
TEST_F(DirDialogTest, ATypedFolderThatDoesNotExistKeepsTheBrowserOpen) {
    const std::string strRoot = smalldlg::QuietFolder("Rooted");
    CDirDialog dlg;
    dlg.m_strInitDir = strRoot.c_str();
    HWND hWndBrowser = nullptr;
    std::string strMessage;
    bool bOpenAfter = false;
    CUiScript script(
        [&] {
            if (HWND hWndBox = FindThreadDialog(hWndBrowser, true))
                ::PostMessageA(hWndBox, WM_COMMAND, IDOK, 0);
            if (hWndBrowser != nullptr)
                ::PostMessageA(hWndBrowser, WM_COMMAND, IDCANCEL, 0);
        },
        {[&] { return (hWndBrowser = FindThreadDialog()) != nullptr; },
         [&] { return smalldlg::BrowserShows(hWndBrowser, "Rooted"); },
         [&] {
             ::SetWindowTextA(::FindWindowExA(hWndBrowser, nullptr, "Edit", nullptr),
                              "No such folder");
             ::PostMessageA(hWndBrowser, WM_COMMAND, IDOK, 0);
             return true;
         },
         [&] {
             HWND hWndBox = FindThreadDialog(hWndBrowser, true);
             if (hWndBox == nullptr)
                 return false;
             HWND hWndText = smalldlg::FindChildWithText(
                 hWndBox, "The folder \"No such folder\" does not exist.");
             strMessage = smalldlg::WindowText(hWndText);
             ::PostMessageA(hWndBox, WM_COMMAND, IDOK, 0);
             return true;
         },
         [&] {
             if (FindThreadDialog(hWndBrowser, true) != nullptr)
                 return false;
             bOpenAfter = ::IsWindowVisible(hWndBrowser) != FALSE;
             ::PostMessageA(hWndBrowser, WM_COMMAND, IDCANCEL, 0);
             return true;
         }});
    EXPECT_EQ(dlg.DoBrowse(), 0);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(strMessage, "The folder \"No such folder\" does not exist.");
    EXPECT_TRUE(bOpenAfter);
}

// The browser has no owner: it opens over the window it was asked from, not
// at the screen's top-left corner.
TEST_F(DirDialogTest, OpensCentredOverTheActiveWindowFocus) {
    smalldlg::CHostWnd host;
    ASSERT_TRUE(host.Make("Browse host", CRect(380, 240, 1080, 840)));
    host.SetActiveWindow();
    ASSERT_EQ(::GetActiveWindow(), host.m_hWnd);
    CDirDialog dlg;
    CRect rectBrowser;
    BrowseWith(dlg, [&](HWND hWndBrowser) {
        ::GetWindowRect(hWndBrowser, &rectBrowser);
        ::PostMessageA(hWndBrowser, WM_COMMAND, IDCANCEL, 0);
    });
    CRect rectHost;
    host.GetWindowRect(&rectHost);
    EXPECT_LE(std::abs(rectBrowser.CenterPoint().x - rectHost.CenterPoint().x), 1)
        << rectBrowser.left << "," << rectBrowser.top;
    EXPECT_LE(std::abs(rectBrowser.CenterPoint().y - rectHost.CenterPoint().y), 1);
}

} // namespace
