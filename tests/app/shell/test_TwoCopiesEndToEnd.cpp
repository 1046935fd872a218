// Two copies of the program over one all-users configuration folder, as two
// users of one terminal server run them: the program itself, ZelDorvane.exe,
// driven from outside with real mouse and keyboard input, and a second copy
// of the hot lists in this test's process, which saves its change into the
// file that both keep, as the other user's copy does as soon as its user's
// action is handled. A second start of the program under one Wine server
// only brings the first to the front (test_ZelMoxelApp.cpp), so the second
// copy is the hot-list store that the program saves with.
//
// The user makes a hot list from the root's menu and types its name at once:
// the program's save of the new hot list takes in the other copy's change
// and has the tree refilled while the name is being typed. The name goes to
// the new hot list, the root keeps its name, the other copy's hot lists keep
// theirs, and the program goes on answering. Screenshots of the main window
// while the name is typed and after are kept in the test's working folder.
#include "native/gtest.h"

#include "HotLists.h"
#include "OutlookBar.h"
#include "TreeOutline.h"

#include "tests/app/ProgramInput.h"
#include "tests/app/RemoteControls.h"
#include "tests/app/RunningProgram.h"
#include "tests/support/SyntheticInput.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

const char kRoot[] = "Links to Recordings...";

// The other user's copy: loads the file, changes its hot lists and saves them
// merged with what the file holds, as its idle save does.
void OtherCopyRenamesAndAdds() {
    delete CHotLists::GetInstance();
    CHotLists* pStore = CHotLists::GetInstance();
    pStore->Load();
    for (CTreeStore::ENTRY* p = pStore->FindFirst(0, CTreeStore::FIND_BY_PARENT); p != nullptr;
         p = pStore->FindNext(0, CTreeStore::FIND_BY_PARENT)) {
        if (p->Name == "Personal")
            p->Name = "Personal of B";
    }
    // The ID that the program, which read no file, gives its next hot list.
    ASSERT_TRUE(pStore->AddEntry({pStore->GetNextID(), 0, "Team B", "", 1}));
    const SSharedOutcome saved = pStore->Save();
    ASSERT_TRUE(saved.saved) << saved.problem.GetString();
    delete pStore;
}

// The hot lists as the file holds them now.
std::string SavedHotLists() {
    delete CHotLists::GetInstance();
    CHotLists* pStore = CHotLists::GetInstance();
    pStore->Load();
    const std::string outline = StoreOutlineOf(*pStore, -1);
    delete pStore;
    return outline;
}

// A right click on the item's label; the menu it opens.
bool RightClickItem(const CProgram& program, HWND hTree, HTREEITEM hItem) {
    MoveOnto(RectCenter(TreeItemRect(program.Process(), hTree, hItem)));
    SendMouseButton(MOUSEEVENTF_RIGHTDOWN);
    ::Sleep(50);
    SendMouseButton(MOUSEEVENTF_RIGHTUP);
    return WaitFor([&] { return !OpenMenus(program).empty(); }, kDialogTimeoutMs);
}

// The label edit box of the tree, once one shows.
HWND WaitForEditBox(HWND hTree) {
    HWND hEdit = nullptr;
    WaitFor(
        [&] {
            hEdit = reinterpret_cast<HWND>(::SendMessageA(hTree, TVM_GETEDITCONTROL, 0, 0));
            return hEdit != nullptr && ::IsWindowVisible(hEdit);
        },
        kDialogTimeoutMs);
    return hEdit;
}

TEST(TwoCopiesEndToEnd, AHotListNamedWhileTheOtherCopysChangeComesInKeepsItsNameInput) {
    CPrivateConfiguration configuration;
    CTempFolder temp;
    CProgram program;
    HWND hMain = nullptr;
    StartOverTwoSamples(program, temp.File("calls"), hMain);
    ASSERT_NE(nullptr, hMain);
    Foreground(hMain);

    // The Access Panel's "My Calls for Review" opens by its button, the
    // second of the four group buttons below the open group's tree.
    HWND hShortcuts = ChildWithId(hMain, COutlookBar::IDC_SHORTCUTS);
    HWND hBar = ChildWithId(hMain, COutlookBar::IDC_SHORTCUTBAR);
    ASSERT_NE(nullptr, hShortcuts);
    ASSERT_NE(nullptr, hBar);
    RECT shortcuts, bar;
    ::GetWindowRect(hShortcuts, &shortcuts);
    ::GetWindowRect(hBar, &bar);
    const int buttonHeight = (bar.bottom - shortcuts.bottom) / 4;
    Click({(shortcuts.left + shortcuts.right) / 2, shortcuts.bottom + buttonHeight * 3 / 2});
    HWND hTree = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            hTree = ChildWithId(hMain, COutlookBar::IDC_HOTLISTS);
            return hTree != nullptr && ::IsWindowVisible(hTree);
        },
        kDialogTimeoutMs))
        << "the hot lists show";
    ::Sleep(500);
    const HANDLE hProcess = program.Process();
    const HTREEITEM hRoot = FindTreeItem(hProcess, hTree, kRoot);
    ASSERT_NE(nullptr, hRoot);

    // The other user's copy saves while this one runs.
    OtherCopyRenamesAndAdds();

    // The root's menu > New Calls for Review (its eighth line), and the
    // name typed at once, while the program's save of the new hot list takes
    // in the other copy's change.
    ASSERT_TRUE(RightClickItem(program, hTree, hRoot)) << "the root's menu opens";
    ::Sleep(300);
    for (int i = 0; i < 6; ++i)
        PressKey(VK_DOWN);
    SaveScreenPng(MenusRect(program), "two_copies_menu.png");
    PressKey(VK_RETURN);
    HWND hEdit = WaitForEditBox(hTree);
    ASSERT_NE(nullptr, hEdit) << "the new hot list's name is edited";
    ASSERT_TRUE(WaitFor([] { return SavedHotLists().find("New Hotlist") != std::string::npos; },
                        kDialogTimeoutMs))
        << "the program saves the new hot list";
    TypeText("Coaching");
    ::Sleep(300);
    SaveWindowPng(hMain, "two_copies_typing.png");
    PressKey(VK_RETURN);

    const std::vector<std::string> expected = {
        kRoot,      "  Important Calls", "  Won Sales", "  Lost Sales", "  Personal of B",
        "  Team B", "  Coaching",
    };
    EXPECT_TRUE(WaitFor([&] { return TreeOutline(hProcess, hTree) == expected; }, 5000));
    EXPECT_EQ(expected, TreeOutline(hProcess, hTree));
    SaveWindowPng(hMain, "two_copies_named.png");

    // The program answers: the root's menu opens again, and File > Exit ends
    // it, the name saved.
    ASSERT_TRUE(RightClickItem(program, hTree, FindTreeItem(hProcess, hTree, kRoot)))
        << "the root's menu opens again";
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(WaitFor([&] { return OpenMenus(program).empty(); }, 5000));
    ExitProgram(program, hMain, configuration);
    EXPECT_EQ(std::string(kRoot) +
                  "(Important Calls,Won Sales,Lost Sales,Personal of B,Team B,Coaching)",
              SavedHotLists());
}

} // namespace
