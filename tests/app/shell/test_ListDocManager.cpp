// Tests of the program's document manager: a recording list's Save As opens in
// the folder where the user last saved a list, else in Documents, never in the
// folder the program was started from; a list that has a file opens beside it;
// a cancel keeps the folder, and the program's current folder stays where it
// was. The dialogs are driven by a thread timer.
#include "native/gtest.h"

#include "ChildFrm.h"
#include "ListDocManager.h"
#include "ZelDorvaneDoc.h"
#include "ZelDorvaneView.h"
#include "resource.h"

#include "Common/Settings.h"

#include "tests/support/AnsweringApp.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiScript.h"

#include <windows.h>

#include <commdlg.h>
#include <shlobj.h>

#include <string>
#include <vector>

namespace {

CAnsweringApp theApp;

std::string WithoutLastBackslash(std::string path) {
    if (!path.empty() && path.back() == '\\')
        path.pop_back();
    return path;
}

std::string CurrentFolder() {
    char folder[MAX_PATH] = {};
    ::GetCurrentDirectoryA(MAX_PATH, folder);
    return folder;
}

// Notes the folder the save dialog opened in, then saves as path, or cancels
// when path is empty.
std::vector<CUiScript::Step> SaveSteps(const std::string& path, std::string* folder) {
    return {[=]() {
        HWND dialog = FindThreadDialog();
        if (!dialog || !::GetDlgItem(dialog, IDOK))
            return false;
        char shown[MAX_PATH] = {};
        ::SendMessageA(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(shown));
        *folder = shown;
        if (path.empty()) {
            ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDCANCEL)));
            return true;
        }
        HWND nameBox = ::GetDlgItem(dialog, 0x47C); // cmb13, else edt1
        if (!nameBox)
            nameBox = ::GetDlgItem(dialog, 0x480);
        ::SetWindowTextA(nameBox, path.c_str());
        ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
        return true;
    }};
}

class ListDocManagerTest : public ::testing::Test {
protected:
    // The folder is kept in the settings: each test starts without one and
    // leaves none behind.
    ListDocManagerTest() {
        CSettings::DeleteInstance();
        m_pTemplate =
            new CMultiDocTemplate(IDR_ZELTYPE, RUNTIME_CLASS(CZelDorvaneDoc),
                                  RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CZelDorvaneView));
        m_manager.AddDocTemplate(m_pTemplate);
    }
    ~ListDocManagerTest() override { CSettings::DeleteInstance(); }

    // Save As of a list that proposes the name; the folder the dialog opened
    // in. answer is the path chosen ("" cancels); *pSaved whether it was taken.
    std::string SaveAs(const std::string& proposed, const std::string& answer, bool* pSaved) {
        CString name(proposed.c_str());
        std::string folder;
        CUiScript script(SaveSteps(answer, &folder));
        *pSaved = m_manager.DoPromptFileName(name, "Save As", OFN_HIDEREADONLY | OFN_PATHMUSTEXIST,
                                             FALSE, m_pTemplate) != FALSE;
        EXPECT_TRUE(script.Finished()) << proposed;
        if (*pSaved) {
            EXPECT_EQ(0, lstrcmpiA(answer.c_str(), name)) << static_cast<const char*>(name);
        }
        return folder;
    }

    CListDocManager m_manager;
    CDocTemplate* m_pTemplate; // owned by the manager
};

TEST_F(ListDocManagerTest, SaveAsOpensWhereTheLastListWasSavedElseInDocuments) {
    char documents[MAX_PATH] = {};
    ASSERT_EQ(S_OK,
              SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents));
    const std::string started = CurrentFolder();
    // Else a dialog that opened in the current folder would pass.
    ASSERT_NE(0, lstrcmpiA(documents, started.c_str()));
    CTempFolder first, second;
    const std::string firstFolder = WithoutLastBackslash(first.Path());
    const std::string secondFolder = WithoutLastBackslash(second.Path());
    const struct {
        const char* what;
        std::string proposed; // a new list proposes its title
        std::string answer;   // "" cancels
        std::string opensIn;
    } steps[] = {
        {"the first save", "Calls.reclist", first.File("one.reclist"), documents},
        {"the next new list", "Calls.reclist", first.File("two.reclist"), firstFolder},
        {"a cancel", "Calls.reclist", "", firstFolder},
        {"after the cancel", "Calls.reclist", first.File("three.reclist"), firstFolder},
        {"a list with a file", second.File("kept.reclist"), second.File("four.reclist"),
         secondFolder},
        {"after a save elsewhere", "Calls.reclist", "", secondFolder},
    };
    for (const auto& s : steps) {
        bool saved = false;
        const std::string folder = SaveAs(s.proposed, s.answer, &saved);
        EXPECT_EQ(!s.answer.empty(), saved) << s.what;
        EXPECT_EQ(0, lstrcmpiA(s.opensIn.c_str(), folder.c_str()))
            << s.what << ": opened in " << folder << ", not " << s.opensIn;
        EXPECT_EQ(started, CurrentFolder()) << s.what;
    }
    EXPECT_STREQ(secondFolder.c_str(), CSettings::GetInstance()->GetSaveFolder(SAVE_KIND_LIST));
}

} // namespace
