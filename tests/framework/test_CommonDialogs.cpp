// Tests of the common dialog wrappers: the records they build, the parts of a
// chosen path, and the platform's dialogs driven by a thread timer (file save,
// colour, print, and the modeless find dialog with its registered message).
#include "native/gtest.h"

#include "framework/CommonDialogs.h"
#include "framework/DocTemplate.h"
#include "framework/WinApp.h"
#include "tests/support/UiScript.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Each case pairs a '|'-separated filter with the record expected in m_ofn. The record is
// NUL-separated and ends in a double NUL. For example, "CSV (*.csv)|" gives 11 characters, then a
// NUL for the separator and one more for the end: 13 bytes.
TEST(FileDialog, FilterBecomesNulSeparatedWithDoubleNulEnd) {
    struct Case {
        const char* pszFilter;
        std::string expected; // up to and including the double NUL
    };
    const Case cases[] = {
        {"ZEL Recording List (*.reclist)|*.reclist||",
         std::string("ZEL Recording List (*.reclist)\0*.reclist\0\0", 42)},
        {"CSV (*.csv)|", std::string("CSV (*.csv)\0\0", 13)},
        {"A|*.a|B|*.b", std::string("A\0*.a\0B\0*.b\0\0", 14)},
    };
    for (const Case& c : cases) {
        CFileDialog dlg(FALSE, "zip", "Archive.zip", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        c.pszFilter);
        ASSERT_NE(nullptr, dlg.m_ofn.lpstrFilter) << c.pszFilter;
        // The comparison reads exactly expected.size() bytes. A plain string comparison would stop
        // at the first NUL and never see the pairs after it or the closing double NUL.
        EXPECT_EQ(c.expected, std::string(dlg.m_ofn.lpstrFilter, c.expected.size())) << c.pszFilter;
        // The first filter pair is the one chosen, because the index counts from 1.
        EXPECT_EQ(1u, dlg.m_ofn.nFilterIndex);
        EXPECT_STREQ("zip", dlg.m_ofn.lpstrDefExt);
        EXPECT_STREQ("Archive.zip", dlg.m_ofn.lpstrFile);
        // OFN_EXPLORER is added to whatever flags the caller passed.
        EXPECT_EQ((DWORD)(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER), dlg.m_ofn.Flags);
    }
    // Without a filter or a default extension, both fields stay null rather than pointing at empty
    // strings.
    CFileDialog none(TRUE);
    EXPECT_EQ(nullptr, none.m_ofn.lpstrFilter);
    EXPECT_EQ(nullptr, none.m_ofn.lpstrDefExt);
    // A suggested name longer than the buffer is cut, never overrun.
    std::string huge(10000, 'n');
    // The 10000 characters are far more than nMaxFile. The copy stops one short of nMaxFile, so
    // the terminating NUL still fits inside the buffer.
    CFileDialog cut(TRUE, nullptr, huge.c_str());
    EXPECT_EQ(cut.m_ofn.nMaxFile - 1, strlen(cut.m_ofn.lpstrFile));
}

TEST(FileDialog, PartsOfThePath) {
    struct Case {
        const char* pszPath;
        const char* pszName;
        const char* pszExt;
        const char* pszTitle;
    };
    // Only the part after the last backslash is split, at its last dot. So "C:\\a.b\\c" has no
    // extension despite the dot in its folder, and "two.dots.zel" keeps "two.dots" as its title.
    // An empty path gives empty strings, not null: EXPECT_STREQ fails on a null pointer compared
    // with "".
    const Case cases[] = {
        {"C:\\Docs\\call.wav", "call.wav", "wav", "call"},
        {"C:\\Docs\\noext", "noext", "", "noext"},
        {"C:\\a.b\\c", "c", "", "c"},
        {"C:\\Docs\\two.dots.zel", "two.dots.zel", "zel", "two.dots"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        CFileDialog dlg(TRUE, nullptr, c.pszPath);
        EXPECT_STREQ(c.pszPath, dlg.GetPathName());
        EXPECT_STREQ(c.pszName, dlg.GetFileName()) << c.pszPath;
        EXPECT_STREQ(c.pszExt, dlg.GetFileExt()) << c.pszPath;
        EXPECT_STREQ(c.pszTitle, dlg.GetFileTitle()) << c.pszPath;
    }
}

TEST(FileDialog, SaveDialogAddsTheDefaultExtensionOrCancels) {
    // Both passes run the same script step; only the button it posts differs.
    for (int nButton : {IDOK, IDCANCEL}) {
        CFileDialog dlg(FALSE, "wav", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        "WAV (*.wav)|*.wav||");
        // The timer can fire before the platform has built the dialog. The step returns false
        // until the dialog and its OK button exist, and is tried again on the next tick.
        CUiScript script({[&]() {
            HWND hDlg = FindThreadDialog();
            if (hDlg == nullptr || ::GetDlgItem(hDlg, IDOK) == nullptr)
                return false;
            // The file name box of the Explorer-style dialog (cmb13, or edt1).
            HWND hName = ::GetDlgItem(hDlg, 0x47C);
            if (hName == nullptr)
                hName = ::GetDlgItem(hDlg, 0x480);
            ::SetWindowTextA(hName, "C:\\windows\\temp\\zm_dialog_test");
            ::PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nButton, BN_CLICKED),
                           (LPARAM)::GetDlgItem(hDlg, nButton));
            return true;
        }});
        // The script plays while DoModal runs the dialog's loop; Finished confirms that the step
        // actually ran.
        INT_PTR nResult = dlg.DoModal();
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(nButton, nResult);
        if (nButton == IDOK) {
            // The typed name had no extension, so the default "wav" given to the constructor is
            // appended.
            EXPECT_STREQ("C:\\windows\\temp\\zm_dialog_test.wav", dlg.GetPathName());
            EXPECT_STREQ("zm_dialog_test.wav", dlg.GetFileName());
            EXPECT_STREQ("wav", dlg.GetFileExt());
        }
    }
}

// The file dialogs open centred over the window they belong to, wherever that
// is, not at the screen's corner: a dialog of the framework's own, and the one
// the document manager asks for (File > Open), here without a main window to
// stand over, on the screen's work area.
TEST(FileDialog, OpensCentredOverItsOwner) {
    // The owner's rectangle, starting at 300,200 and 900 by 700 in size, keeps its centre away
    // from the screen's corner.
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               300, 200, 900, 700, nullptr, nullptr));
    // There is no main window, so the document manager's prompt has no window to centre over. It
    // is expected on the work area instead.
    ASSERT_EQ(nullptr, AfxGetMainWnd());
    CRect rcOwner, rcWorkArea;
    owner.GetWindowRect(&rcOwner);
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWorkArea, 0);
    struct Case {
        std::function<void()> open;
        CRect under;
    } const cases[] = {
        {[&] {
             CFileDialog dlg(TRUE, "txt", nullptr, OFN_HIDEREADONLY, "Text (*.txt)|*.txt||",
                             &owner);
             dlg.DoModal();
         },
         rcOwner},
        {[] {
             CString name;
             AfxGetDocManager()->DoPromptFileName(name, "Open", OFN_HIDEREADONLY, TRUE, nullptr);
         },
         rcWorkArea},
    };
    for (const Case& c : cases) {
        CRect rcDialog;
        CUiScript script({[&]() {
            HWND hDlg = FindThreadDialog(owner.m_hWnd);
            // The step waits until the dialog is visible, so its rectangle is read after the
            // dialog has been placed.
            if (hDlg == nullptr || !::IsWindowVisible(hDlg))
                return false;
            ::GetWindowRect(hDlg, &rcDialog);
            ::PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                           (LPARAM)::GetDlgItem(hDlg, IDCANCEL));
            return true;
        }});
        c.open();
        EXPECT_TRUE(script.Finished());
        // The one-pixel tolerance allows for rounding when an odd width or height is halved.
        EXPECT_LE(std::abs(rcDialog.CenterPoint().x - c.under.CenterPoint().x), 1)
            << rcDialog.left << "," << rcDialog.top;
        EXPECT_LE(std::abs(rcDialog.CenterPoint().y - c.under.CenterPoint().y), 1)
            << rcDialog.left << "," << rcDialog.top;
    }
    owner.DestroyWindow();
}

TEST(ColorDialog, OkAnswersTheInitialColour) {
    CColorDialog dlg(RGB(10, 20, 30));
    // CC_RGBINIT is set because the constructor was given an initial colour.
    EXPECT_TRUE(dlg.m_cc.Flags & CC_RGBINIT);
    CUiScript script({[&]() {
        HWND hDlg = FindThreadDialog();
        if (hDlg == nullptr)
            return false;
        ::PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       (LPARAM)::GetDlgItem(hDlg, IDOK));
        return true;
    }});
    EXPECT_EQ(IDOK, dlg.DoModal());
    // OK without any choice made answers the colour the dialog started with.
    EXPECT_EQ(RGB(10, 20, 30), dlg.GetColor());
}

TEST(PrintDialog, CancelOrNoPrinterLeavesNoDeviceContext) {
    // Page numbers run from 1 to 3 of 3, so the page range is a valid one if the dialog opens at
    // all.
    CPrintDialog dlg(FALSE, PD_NOSELECTION | PD_PAGENUMS);
    dlg.m_pd.nFromPage = 1;
    dlg.m_pd.nToPage = 3;
    dlg.m_pd.nMaxPage = 3;
    CUiScript script({[&]() {
        HWND hDlg = FindThreadDialog();
        if (hDlg == nullptr)
            return false;
        ::PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    }});
    // Without a printer the platform refuses at once; either way: Cancel.
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    // After Cancel, no printer device context is kept.
    EXPECT_EQ(nullptr, dlg.GetPrinterDC());
}

// The owner of a find dialog: keeps what each FINDMSGSTRING said.
class CFindOwner : public CWnd {
public:
    // One entry per notification, in arrival order: "next:<text>:down" or ":up", plus ":case" when
    // case matters; "closing"; or "unknown".
    std::vector<std::string> m_events;

protected:
    LRESULT OnFindMessage(WPARAM, LPARAM lParam) {
        // GetNotifier maps the record in lParam back to its dialog object. It gives null for a
        // record that no framework dialog made, as the last check of the test below shows.
        CFindReplaceDialog* pDialog = CFindReplaceDialog::GetNotifier(lParam);
        if (pDialog == nullptr)
            m_events.push_back("unknown");
        else if (pDialog->IsTerminating())
            m_events.push_back("closing");
        else if (pDialog->FindNext())
            m_events.push_back(std::string("next:") + pDialog->GetFindString().GetString() +
                               (pDialog->SearchDown() ? ":down" : ":up") +
                               (pDialog->MatchCase() ? ":case" : ""));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// A registered message's number exists only at run time. It is fetched once, at static
// initialisation, before the message map entry that uses it can be consulted.
const UINT g_nFindMessage = ::RegisterWindowMessageA(FINDMSGSTRINGA);

BEGIN_MESSAGE_MAP(CFindOwner, CWnd)
ON_REGISTERED_MESSAGE(g_nFindMessage, &CFindOwner::OnFindMessage)
END_MESSAGE_MAP()

class CCountedFindDialog : public CFindReplaceDialog {
public:
    // The flag must outlive this object, since the destructor writes through the pointer.
    explicit CCountedFindDialog(bool* pbDeleted) : m_pbDeleted(pbDeleted) {}
    ~CCountedFindDialog() override { *m_pbDeleted = true; }

private:
    bool* m_pbDeleted;
};

TEST(FindReplaceDialog, ReportsSearchesAndDeletesItselfWhenClosed) {
    CFindOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               0, 0, 300, 200, nullptr, nullptr));
    bool bDeleted = false;
    // The test never deletes this object; it expects the dialog to delete itself once its window
    // closes.
    auto* pDialog = new CCountedFindDialog(&bDeleted);
    ASSERT_TRUE(pDialog->Create(TRUE, "first", nullptr, FR_DOWN | FR_MATCHCASE, &owner));
    HWND hDlg = pDialog->m_hWnd;
    ASSERT_NE(nullptr, hDlg);
    // While the window lives, its handle maps permanently to this object.
    EXPECT_EQ(pDialog, CWnd::FromHandlePermanent(hDlg));

    ::SetDlgItemTextA(hDlg, 0x480 /* edt1 */, "caller");
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   (LPARAM)::GetDlgItem(hDlg, IDOK));
    ASSERT_TRUE(PumpUntil([&]() { return !owner.m_events.empty(); }));
    // "down" and "case" come from FR_DOWN | FR_MATCHCASE, and the typed "caller" replaces the
    // initial "first".
    EXPECT_EQ("next:caller:down:case", owner.m_events[0]);

    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   (LPARAM)::GetDlgItem(hDlg, IDCANCEL));
    // Deletion is observed only through the flag set by the destructor.
    ASSERT_TRUE(PumpUntil([&]() { return bDeleted; }));
    // Closing adds exactly one "closing" after the earlier find.
    EXPECT_EQ((std::vector<std::string>{"next:caller:down:case", "closing"}), owner.m_events);
    EXPECT_FALSE(::IsWindow(hDlg));
    // A record that no framework dialog made has no notifier.
    FINDREPLACEA foreign = {};
    EXPECT_EQ(nullptr, CFindReplaceDialog::GetNotifier(reinterpret_cast<LPARAM>(&foreign)));
    owner.DestroyWindow();
}

// A find dialog owned through a child window goes when the top-level window
// goes: the child hears that it closed, once, before the object is deleted.
TEST(FindReplaceDialog, GoingWithItsOwnersWindowIsReportedAsClosing) {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), "top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                             0, 300, 200, nullptr, nullptr));
    CFindOwner owner;
    // The owner here is a child window of top.
    ASSERT_TRUE(owner.Create(AfxRegisterWndClass(0), "owner", WS_CHILD | WS_VISIBLE,
                             CRect(0, 0, 100, 100), &top, 1));
    bool bDeleted = false;
    auto* pDialog = new CCountedFindDialog(&bDeleted);
    ASSERT_TRUE(pDialog->Create(TRUE, "", nullptr, FR_DOWN, &owner));
    HWND hDlg = pDialog->m_hWnd;
    // The platform does not let a child own a top-level window, so the dialog's owner is the
    // top-level ancestor, not the child that was passed.
    EXPECT_EQ(top.m_hWnd, ::GetWindow(hDlg, GW_OWNER));
    // Destroying top takes the owned dialog with it synchronously; the checks that follow need no
    // message pumping.
    top.DestroyWindow();
    EXPECT_FALSE(::IsWindow(hDlg));
    EXPECT_TRUE(bDeleted);
    // The child hears "closing" exactly once, even though it is destroyed along with top.
    EXPECT_EQ(std::vector<std::string>{"closing"}, owner.m_events);
}

} // namespace
