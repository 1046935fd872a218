// Tests of the control wrappers: each control made on a host window, driven
// through its wrapper and read back through the platform's own messages.
#include "native/gtest.h"

#include "framework/Button.h"
#include "framework/ComboBox.h"
#include "framework/DateTimeCtrl.h"
#include "framework/Edit.h"
#include "framework/HeaderCtrl.h"
#include "framework/ListBox.h"
#include "framework/ListCtrl.h"
#include "framework/ProgressCtrl.h"
#include "framework/SpinButtonCtrl.h"
#include "framework/Static.h"
#include "framework/TabCtrl.h"
#include "framework/ToolTipCtrl.h"
#include "framework/TreeCtrl.h"

#include <string>
#include <vector>

namespace {

// Each test gets a fresh visible host window, 500 by 400, to parent its controls. TearDown
// destroys the host and with it every child control.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The common control classes, including the date picker, must be registered before any of
        // them can be created.
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_DATE_CLASSES};
        ::InitCommonControlsEx(&icc);
        ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), "host",
                                    WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400, nullptr,
                                    nullptr));
    }
    void TearDown() override { m_host.DestroyWindow(); }

    // Rect takes a size rather than a corner: Rect(80, 70, 16, 20) spans x 80..96 and y 70..90.
    static RECT Rect(int x, int y, int cx, int cy) { return RECT{x, y, x + cx, y + cy}; }

    CWnd m_host;
};

TEST_F(ControlsTest, ListBoxItemsSearchAndSelection) {
    CListBox list;
    // LBS_SORT compares without case, giving the order "C:\\Other", "C:\\Rec", "c:\\rec\\a",
    // "C:\\Rec\\B".
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_HASSTRINGS | LBS_EXTENDEDSEL,
                            Rect(0, 0, 200, 200), &m_host, 10));
    for (LPCSTR psz : {"C:\\Rec\\B", "C:\\Rec", "C:\\Other", "c:\\rec\\a"})
        list.AddString(psz);
    ASSERT_EQ(4, list.GetCount());
    CString text;
    list.GetText(0, text);
    EXPECT_STREQ("C:\\Other", text);
    // An index out of range clears the text rather than leaving "C:\\Other" from the previous
    // call.
    list.GetText(99, text);
    EXPECT_STREQ("", text); // out of range: empty, not stale

    // Prefix search is case-insensitive and wraps round from nStartAfter.
    EXPECT_EQ(1, list.FindString(-1, "c:\\REC"));
    // The search starts after item 3, wraps round to item 0 ("C:\\Other", no match), then matches
    // at 1.
    EXPECT_EQ(1, list.FindString(3, "c:\\rec"));
    EXPECT_EQ(LB_ERR, list.FindString(-1, "D:"));
    // An exact match still ignores case but needs the whole string, so only item 1 matches.
    EXPECT_EQ(1, list.FindStringExact(-1, "C:\\REC"));

    list.SetItemData(2, 0xABCD);
    EXPECT_EQ(0xABCDu, list.GetItemData(2));

    // The range is inclusive: items 1, 2 and 3 are selected.
    list.SelItemRange(TRUE, 1, 3);
    EXPECT_EQ(3, list.GetSelCount());
    int selected[4] = {};
    // The return value is the number of indexes written, in ascending order.
    EXPECT_EQ(3, list.GetSelItems(4, selected));
    EXPECT_EQ(1, selected[0]);
    EXPECT_EQ(3, selected[2]);
    list.SelItemRange(FALSE, 2, 3);
    EXPECT_EQ(1, list.GetSelCount());

    // DeleteString answers the count left: 4 - 1 = 3.
    EXPECT_EQ(3, list.DeleteString(0));
    EXPECT_EQ(LB_ERR, list.DeleteString(10));
    list.ResetContent();
    EXPECT_EQ(0, list.GetCount());
}

TEST_F(ControlsTest, CheckListBoxKeepsStatesWithSortedItems) {
    CCheckListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_NOTIFY, Rect(0, 0, 200, 200),
                            &m_host, 11));
    // The wrapper adds the owner-draw style itself, although the caller did not ask for it.
    EXPECT_TRUE(list.GetStyle() & LBS_OWNERDRAWFIXED);
    list.AddString("B");
    list.SetCheck(0, BST_CHECKED);
    list.AddString("A"); // sorts before B: B's state must move with it
    list.AddString("C");
    EXPECT_EQ(BST_UNCHECKED, list.GetCheck(0));
    EXPECT_EQ(BST_CHECKED, list.GetCheck(1));
    EXPECT_EQ(BST_UNCHECKED, list.GetCheck(2));
    // Item data set by the caller comes back unchanged, kept apart from the check state.
    list.SetItemData(1, 77); // item data stays the caller's
    EXPECT_EQ(77u, list.GetItemData(1));

    // Deleting "A" moves the checked "B" to index 0 and "C" to index 1.
    list.DeleteString(0);
    EXPECT_EQ(BST_CHECKED, list.GetCheck(0));
    EXPECT_EQ(BST_UNCHECKED, list.GetCheck(1));
    // A negative index or one past the end reads as unchecked, not as an error.
    EXPECT_EQ(BST_UNCHECKED, list.GetCheck(-1));
    EXPECT_EQ(BST_UNCHECKED, list.GetCheck(50));
    list.SetCheck(50, BST_CHECKED); // out of range: ignored
    EXPECT_EQ(2, list.GetCount());

    // A click on the box toggles it; a click on the text does not.
    RECT rcItem;
    list.GetItemRect(1, &rcItem);
    // y is the vertical middle of item 1's row. x + 5 lands on the check box and x + 100 on the
    // text.
    int y = (rcItem.top + rcItem.bottom) / 2;
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rcItem.left + 5, y));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rcItem.left + 5, y));
    // Item 1 ("C") was unchecked, so the click on its box checks it.
    EXPECT_EQ(BST_CHECKED, list.GetCheck(1));
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rcItem.left + 100, y));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rcItem.left + 100, y));
    EXPECT_EQ(BST_CHECKED, list.GetCheck(1));
    // Space toggles the caret item; a disabled item does not toggle.
    list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    // The caret is on the clicked item, so Space turns it back to unchecked.
    EXPECT_EQ(BST_UNCHECKED, list.GetCheck(list.GetCaretIndex()));
    list.Enable(list.GetCaretIndex(), FALSE);
    list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(BST_UNCHECKED, list.GetCheck(list.GetCaretIndex()));
    EXPECT_FALSE(list.IsEnabled(list.GetCaretIndex()));
    // Three states cycle with BS_AUTO3STATE.
    list.SetCheckStyle(BS_AUTO3STATE);
    list.Enable(0, TRUE);
    list.SetCheck(0, BST_CHECKED);
    list.SetCurSel(0); // the caret of a single-selection list is its selection
    list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    // Under BS_AUTO3STATE, checked moves on to indeterminate.
    EXPECT_EQ(BST_INDETERMINATE, list.GetCheck(0));
    list.ResetContent();
    // After ResetContent, index 0 is out of range and so reads as unchecked.
    EXPECT_EQ(BST_UNCHECKED, list.GetCheck(0));
    list.UpdateWindow(); // painting an empty owner-drawn list must not fail
}

// The parent hears of every box the user toggles, by a click or the space bar
// (CLBN_CHKCHANGE), never of SetCheck; a click also selects as in any list box.
TEST_F(ControlsTest, CheckListBoxTellsItsParentOfTheUsersToggles) {
    // The local host keeps the wParam of every WM_COMMAND that its children send.
    class CCommandHost : public CWnd {
    public:
        // LOWORD is the sender's id and HIWORD the notification code; only id 12, the check list,
        // is counted.
        int Count(WORD wCode) const {
            int n = 0;
            for (WPARAM wParam : m_commands)
                n += HIWORD(wParam) == wCode && LOWORD(wParam) == 12 ? 1 : 0;
            return n;
        }
        std::vector<WPARAM> m_commands;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_COMMAND)
                m_commands.push_back(wParam);
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "checks", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              0, 0, 300, 300, nullptr, nullptr));
    CCheckListBox list;
    // LBS_NOTIFY is needed for the parent to hear LBN_SELCHANGE.
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, Rect(0, 0, 200, 200), &host, 12));
    list.AddString("A");
    list.AddString("B");
    list.SetCheck(0, BST_CHECKED);
    // SetCheck changed a state, yet the parent heard nothing.
    EXPECT_EQ(0, host.Count(CLBN_CHKCHANGE));

    RECT rcItem;
    list.GetItemRect(1, &rcItem);
    const int y = (rcItem.top + rcItem.bottom) / 2;
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rcItem.left + 5, y));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rcItem.left + 5, y));
    EXPECT_EQ(BST_CHECKED, list.GetCheck(1));
    EXPECT_EQ(1, host.Count(CLBN_CHKCHANGE));
    // At least one selection change, since a click selects as in any list box.
    EXPECT_GE(host.Count(LBN_SELCHANGE), 1);
    // A click on the text selects and toggles nothing.
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rcItem.left + 100, y));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rcItem.left + 100, y));
    EXPECT_EQ(1, host.Count(CLBN_CHKCHANGE));

    // In a single-selection list the caret follows the selection, so Space acts on item 0.
    list.SetCurSel(0);
    list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(BST_UNCHECKED, list.GetCheck(0));
    EXPECT_EQ(2, host.Count(CLBN_CHKCHANGE));
    // A disabled item neither toggles nor tells.
    list.Enable(0, FALSE);
    list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    // The count stays at 2: the disabled item neither toggled nor notified.
    EXPECT_EQ(2, host.Count(CLBN_CHKCHANGE));
    // The list is destroyed before its host.
    list.DestroyWindow();
    host.DestroyWindow();
}

TEST_F(ControlsTest, ComboBoxItemsAndTexts) {
    CComboBox combo;
    ASSERT_TRUE(
        combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, Rect(0, 0, 150, 200), &m_host, 12));
    for (LPCSTR psz : {"User ID", "Caller ID", "Comment", "All"})
        combo.AddString(psz);
    EXPECT_EQ(4, combo.GetCount());
    // A new combo has no selection.
    EXPECT_EQ(CB_ERR, combo.GetCurSel());
    EXPECT_EQ(3, combo.SetCurSel(3));
    // An index past the end is refused with CB_ERR.
    EXPECT_EQ(CB_ERR, combo.SetCurSel(9));
    CString text;
    combo.GetLBText(1, text);
    EXPECT_STREQ("Caller ID", text);
    // A negative index gives an empty text rather than a stale one.
    combo.GetLBText(-5, text);
    EXPECT_STREQ("", text);
    // Without CBS_SORT the items keep insertion order. "com" is a case-insensitive prefix of
    // "Comment", at index 2.
    EXPECT_EQ(2, combo.FindString(-1, "com"));
    EXPECT_EQ(2, combo.SelectString(-1, "COMMENT"));
    EXPECT_EQ(2, combo.GetCurSel());
    combo.SetItemData(0, 5);
    EXPECT_EQ(5u, combo.GetItemData(0));
    combo.DeleteString(0);
    EXPECT_EQ(3, combo.GetCount());
}

TEST_F(ControlsTest, EditSelectionLimitAndLines) {
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL,
                            Rect(0, 0, 200, 100), &m_host, 13));
    // The text is 18 characters: 5 for "first", 2 for CR LF, and 11 for "second line".
    edit.SetWindowText("first\r\nsecond line");
    EXPECT_EQ(2, edit.GetLineCount());
    char line[32];
    // GetLine answers the number of characters copied, 11, and ends them with a NUL because there
    // is room.
    EXPECT_EQ(11, edit.GetLine(1, line, sizeof line));
    EXPECT_STREQ("second line", line);
    char tiny[4];
    // All 4 bytes are filled with characters, so tiny must not be read as a string.
    EXPECT_EQ(4, edit.GetLine(1, tiny, sizeof tiny)); // cut, and no NUL fits
    // A one-byte buffer gets no characters.
    EXPECT_EQ(0, edit.GetLine(1, tiny, 1));

    edit.SetSel(0, -1);
    int nStart = -1, nEnd = -1;
    edit.GetSel(nStart, nEnd);
    EXPECT_EQ(0, nStart);
    // The end of the selection, 18, counts the CR LF as two characters.
    EXPECT_EQ(18, nEnd);
    // Characters 0..5 are "first", and ReplaceSel puts "1st" in their place.
    edit.SetSel(0, 5);
    edit.ReplaceSel("1st");
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ("1st\r\nsecond line", text);

    edit.SetLimitText(1024);
    EXPECT_EQ(1024u, edit.GetLimitText());
    edit.SetReadOnly(TRUE);
    EXPECT_TRUE(edit.GetStyle() & ES_READONLY);
    edit.SetModify(TRUE);
    EXPECT_TRUE(edit.GetModify());
}

TEST_F(ControlsTest, ButtonStaticSpinProgressAndDatePicker) {
    CButton check;
    ASSERT_TRUE(check.Create("Flag", WS_CHILD | WS_VISIBLE | BS_AUTO3STATE, Rect(0, 0, 80, 20),
                             &m_host, 14));
    EXPECT_EQ((UINT)BS_AUTO3STATE, check.GetButtonStyle());
    check.SetCheck(BST_INDETERMINATE);
    EXPECT_EQ(BST_INDETERMINATE, check.GetCheck());
    // From indeterminate, the auto-3-state cycle wraps round to unchecked.
    check.Click(); // the auto-3-state cycle goes on to unchecked
    EXPECT_EQ(BST_UNCHECKED, check.GetCheck());

    CStatic label;
    ASSERT_TRUE(
        label.Create("Minutes", WS_CHILD | WS_VISIBLE | SS_ICON, Rect(0, 30, 32, 32), &m_host));
    // A shared system icon: the test does not destroy it.
    HICON hIcon = ::LoadIconA(nullptr, MAKEINTRESOURCEA(32512) /* IDI_APPLICATION */);
    label.SetIcon(hIcon);
    EXPECT_EQ(hIcon, label.GetIcon());

    CEdit buddy;
    ASSERT_TRUE(buddy.Create(WS_CHILD | WS_VISIBLE | ES_NUMBER, Rect(0, 70, 80, 20), &m_host, 15));
    CSpinButtonCtrl spin;
    ASSERT_TRUE(
        spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                    Rect(80, 70, 16, 20), &m_host, 16));
    spin.SetBuddy(&buddy);
    EXPECT_EQ(buddy.m_hWnd, spin.GetBuddy());
    spin.SetRange32(1, 99999); // above the 16-bit range of UDM_SETRANGE
    int nLower = 0, nUpper = 0;
    spin.GetRange32(nLower, nUpper);
    EXPECT_EQ(1, nLower);
    EXPECT_EQ(99999, nUpper);
    spin.SetPos32(70000);
    EXPECT_EQ(70000, spin.GetPos32());
    CString text;
    buddy.GetWindowText(text);
    // UDS_NOTHOUSANDS keeps separators out of the buddy's text, so atoi reads the whole 70000.
    EXPECT_EQ(70000, atoi(text));

    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, Rect(0, 100, 200, 16), &m_host, 17));
    progress.SetRange32(0, 100);
    progress.GetRange(nLower, nUpper);
    EXPECT_EQ(0, nLower);
    EXPECT_EQ(100, nUpper);
    progress.SetStep(10);
    progress.SetPos(30);
    // StepIt answers the old position, 30, then moves on by the step of 10 to 40.
    EXPECT_EQ(30, progress.StepIt());
    EXPECT_EQ(40, progress.GetPos());

    CDateTimeCtrl picker;
    // DTS_SHOWNONE lets the picker hold "no date", which SetTime(nullptr) selects below.
    ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE | DTS_SHORTDATEFORMAT | DTS_SHOWNONE,
                              Rect(0, 130, 150, 20), &m_host, 18));
    SYSTEMTIME set = {};
    set.wYear = 2026;
    set.wMonth = 12;
    set.wDay = 9;
    set.wHour = 2;
    ASSERT_TRUE(picker.SetTime(&set));
    SYSTEMTIME got = {};
    EXPECT_EQ((DWORD)GDT_VALID, picker.GetTime(&got));
    EXPECT_EQ(2026, got.wYear);
    EXPECT_EQ(12, got.wMonth);
    EXPECT_EQ(9, got.wDay);
    EXPECT_EQ(2, got.wHour);
    picker.SetTime(nullptr);
    EXPECT_EQ((DWORD)GDT_NONE, picker.GetTime(&got));
}

TEST_F(ControlsTest, TabAndTreeControls) {
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, Rect(0, 0, 300, 100), &m_host, 20));
    // InsertItem answers the index the tab was given.
    EXPECT_EQ(0, tabs.InsertItem(0, "Schedule"));
    EXPECT_EQ(1, tabs.InsertItem(1, "Write Logs"));
    EXPECT_EQ(2, tabs.GetItemCount());
    tabs.SetCurSel(1);
    EXPECT_EQ(1, tabs.GetCurSel());
    RECT rc;
    EXPECT_TRUE(tabs.GetItemRect(0, &rc));
    EXPECT_GT(rc.right, rc.left);

    CTreeCtrl tree;
    ASSERT_TRUE(
        tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_EDITLABELS | TVS_CHECKBOXES,
                    Rect(0, 110, 300, 200), &m_host, 21));
    // With no parent given, the item goes to the root.
    HTREEITEM hGroup = tree.InsertItem("Group");
    HTREEITEM hB = tree.InsertItem("b", hGroup);
    // "a" is added after "b", so the order checked below comes from SortChildren.
    HTREEITEM hA = tree.InsertItem("a", hGroup);
    tree.SetItemData(hA, 42);
    EXPECT_EQ(42u, tree.GetItemData(hA));
    EXPECT_TRUE(tree.ItemHasChildren(hGroup));
    EXPECT_FALSE(tree.ItemHasChildren(hA));
    EXPECT_EQ(hGroup, tree.GetParentItem(hA));
    tree.SortChildren(hGroup);
    EXPECT_EQ(hA, tree.GetChildItem(hGroup));
    EXPECT_EQ(hB, tree.GetNextSiblingItem(hA));
    EXPECT_EQ(nullptr, tree.GetNextSiblingItem(hB));
    // The count includes every item, children as well as the root.
    EXPECT_EQ(3u, tree.GetCount());

    // Texts longer than the first buffer come back whole.
    std::string longText(1000, 'x');
    tree.SetItemText(hB, longText.c_str());
    EXPECT_EQ(longText, std::string(tree.GetItemText(hB)));
    tree.SetCheck(hA, TRUE);
    EXPECT_TRUE(tree.GetCheck(hA));
    tree.SetCheck(hA, FALSE);
    EXPECT_FALSE(tree.GetCheck(hA));

    // The group is expanded so that its children have rectangles to hit.
    tree.Expand(hGroup, TVE_EXPAND);
    EXPECT_TRUE(tree.SelectItem(hB));
    EXPECT_EQ(hB, tree.GetSelectedItem());
    RECT rcItem;
    // TRUE asks for the rectangle of the label text only, so its centre lies on the label.
    ASSERT_TRUE(tree.GetItemRect(hA, &rcItem, TRUE));
    UINT nFlags = 0;
    POINT pt = {(rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2};
    EXPECT_EQ(hA, tree.HitTest(pt, &nFlags));
    EXPECT_TRUE(nFlags & TVHT_ONITEMLABEL);

    EXPECT_TRUE(tree.DeleteItem(hA));
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(0u, tree.GetCount());
    // A null item gives an empty string rather than a null pointer.
    EXPECT_STREQ("", tree.GetItemText(nullptr));
}

TEST_F(ControlsTest, TypedViewsAreStableAndNeverDestroyTheirWindow) {
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, Rect(0, 0, 300, 200), &m_host, 30));
    // The header is reached through the list, with no CHeaderCtrl member; a repeated call answers
    // the same object.
    CHeaderCtrl* pHeader = list.GetHeaderCtrl();
    ASSERT_NE(nullptr, pHeader);
    EXPECT_EQ(pHeader, list.GetHeaderCtrl());
    list.InsertColumn(0, "Caller ID", LVCFMT_LEFT, 100);
    EXPECT_EQ(1, pHeader->GetItemCount());
    HWND hHeader = pHeader->m_hWnd;
    AfxDeleteTempGdiObjects(); // the thread's idle clean-up frees the view
    // Freeing the temporary object must leave the header window itself in place.
    EXPECT_TRUE(::IsWindow(hHeader));
    // After the cleanup, a new call still reaches the same header window.
    EXPECT_EQ(hHeader, list.GetHeaderCtrl()->m_hWnd);

    // A window owned by an object of the class answers with that object.
    CHeaderCtrl owned;
    // Once the window is subclassed, it belongs to owned, and GetHeaderCtrl answers that object.
    ASSERT_TRUE(owned.SubclassWindow(hHeader));
    EXPECT_EQ(&owned, list.GetHeaderCtrl());
    // The window is detached from the local object before that object is destroyed at the end of
    // the test.
    owned.UnsubclassWindow();
}

TEST_F(ControlsTest, ToolTipToolsAndTexts) {
    CEdit box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE, Rect(0, 0, 100, 20), &m_host, 40));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&m_host, TTS_ALWAYSTIP));
    // The tool starts with an empty text, which UpdateTipText replaces.
    EXPECT_TRUE(tip.AddTool(&box, ""));
    EXPECT_EQ(1, tip.GetToolCount());
    tip.UpdateTipText("C:\\Recordings\\very\\long\\path", &box);
    char text[80] = "";
    TOOLINFOA info = {};
    info.cbSize = TTTOOLINFOA_V2_SIZE;
    // The tool is looked up by window: uId holds the box's handle.
    info.uFlags = TTF_IDISHWND;
    info.hwnd = box.m_hWnd;
    info.uId = (UINT_PTR)box.m_hWnd;
    info.lpszText = text;
    // wParam gives the size of the buffer that lpszText points to.
    tip.SendMessage(TTM_GETTEXTA, sizeof text, (LPARAM)&info);
    EXPECT_STREQ("C:\\Recordings\\very\\long\\path", text);
    tip.SetMaxTipWidth(320);
    EXPECT_EQ(320, tip.GetMaxTipWidth());
    tip.DelTool(&box);
    // Removing the box's tool leaves none.
    EXPECT_EQ(0, tip.GetToolCount());
    tip.DestroyWindow();
}

} // namespace
