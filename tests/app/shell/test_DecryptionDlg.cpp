// Tests of CDecryptionDlg, "Decryption": the passphrase trimmed on the way in
// and out, the masked edit and the remember box showing the preset values,
// OK taking what was typed, and Cancel leaving the caller's values.
#include "native/gtest.h"

#include "DecryptionDlg.h"
#include "resource.h"

#include "tests/app/SmallDialogsTestKit.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/Canvas.h"
#include "tests/support/UiScript.h"

#include <string>

namespace {

CAnsweringApp theApp;

using smalldlg::CHostWnd;
using smalldlg::WindowText;

class DecryptionDlgTest : public ::testing::Test {
protected:
    // Each test gets its own host window to parent the dialog, and a failed Make stops the test
    // before any dialog is created.
    void SetUp() override { ASSERT_TRUE(m_host.Make("Decryption host", CRect(20, 20, 600, 400))); }

    // Create opens the dialog modeless, so a test can set its controls and read its values
    // directly on this thread.
    void Open(CDecryptionDlg& dlg) {
        ASSERT_TRUE(dlg.Create(IDD_DECRYPTION, &m_host));
        dlg.ShowWindow(SW_SHOW);
    }
    static HWND Item(const CDecryptionDlg& dlg, int nID) { return ::GetDlgItem(dlg.m_hWnd, nID); }

    CHostWnd m_host;
};

// The cases cover blanks on both sides, an empty string, blanks only (which become ""), and inner
// blanks, which stay: " a b " keeps "a b".
TEST(DecryptionDlgTrim, PassphraseLosesTheBlanksAroundIt) {
    const struct {
        const char* pszGiven;
        const char* pszKept;
    } cases[] = {
        {"  secret  ", "secret"},   {"", ""},         {"     ", ""},
        {"two words", "two words"}, {" a b ", "a b"}, {"x", "x"},
    };
    for (const auto& c : cases) {
        CDecryptionDlg dlg;
        dlg.SetPassphrase(c.pszGiven);
        // The given string is streamed in quotes so a failure names the case, blanks included.
        EXPECT_STREQ(dlg.GetPassphrase(), c.pszKept) << '"' << c.pszGiven << '"';
    }
}

TEST_F(DecryptionDlgTest, ShowsThePresetValuesMasked) {
    // Both values of the remember box are tried, each with a new dialog, so a box that is always
    // checked or never checked fails.
    for (const BOOL bSave : {TRUE, FALSE}) {
        CDecryptionDlg dlg;
        // The blanks around "moxel" show the edit receives the trimmed passphrase.
        dlg.SetPassphrase("  moxel  ");
        dlg.SetSavePassphrase(bSave);
        Open(dlg);
        EXPECT_EQ(WindowText(dlg.m_hWnd), "Decryption");
        const HWND hWndEdit = Item(dlg, IDC_PASSPHRASE);
        EXPECT_EQ(WindowText(hWndEdit), "moxel");
        EXPECT_TRUE(::GetWindowLongA(hWndEdit, GWL_STYLE) & ES_PASSWORD);
        EXPECT_NE(::SendMessageA(hWndEdit, EM_GETPASSWORDCHAR, 0, 0), 0);
        // The check state is compared as a bool because TRUE and BST_CHECKED are compared only as
        // yes or no.
        EXPECT_EQ(::SendMessageA(Item(dlg, IDC_SAVE_PASSPHRASE), BM_GETCHECK, 0, 0) == BST_CHECKED,
                  bSave != FALSE);
        EXPECT_EQ(WindowText(Item(dlg, IDC_SAVE_PASSPHRASE)), "Remember this Passphrase on my PC.");
    }
}

TEST_F(DecryptionDlgTest, OkTakesWhatWasTypedTrimmed) {
    CDecryptionDlg dlg;
    dlg.SetPassphrase("old");
    Open(dlg);
    ::SetWindowTextA(Item(dlg, IDC_PASSPHRASE), "   new pass phrase ");
    ::SendMessageA(Item(dlg, IDC_SAVE_PASSPHRASE), BM_CLICK, 0, 0);
    ::SendMessageA(Item(dlg, IDOK), BM_CLICK, 0, 0);
    // OK copies the edit through the same trim, so "   new pass phrase " becomes "new pass
    // phrase".
    EXPECT_STREQ(dlg.GetPassphrase(), "new pass phrase");
    EXPECT_TRUE(dlg.GetSavePassphrase());
}

TEST_F(DecryptionDlgTest, CancelLeavesThePresetValues) {
    CDecryptionDlg dlg;
    dlg.SetPassphrase("kept");
    dlg.SetSavePassphrase(FALSE);
    // DoModal blocks this thread, so the typing and the Cancel run as a script step inside its
    // message loop; the step returns false while the dialog is not yet found.
    CUiScript script({
        [&] {
            const HWND hWndDlg = FindThreadDialog(m_host.m_hWnd);
            if (hWndDlg == nullptr)
                return false;
            ::SetWindowTextA(::GetDlgItem(hWndDlg, IDC_PASSPHRASE), "typed");
            ::SendMessageA(::GetDlgItem(hWndDlg, IDC_SAVE_PASSPHRASE), BM_CLICK, 0, 0);
            ::PostMessageA(::GetDlgItem(hWndDlg, IDCANCEL), BM_CLICK, 0, 0);
            // Cancel is posted, so it is handled after this step has returned to the modal loop.
            return true;
        },
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Finished shows the step really typed and clicked, so the kept values prove Cancel discarded
    // them.
    EXPECT_TRUE(script.Finished());
    EXPECT_STREQ(dlg.GetPassphrase(), "kept");
    EXPECT_FALSE(dlg.GetSavePassphrase());
}

TEST_F(DecryptionDlgTest, ScreenShowsTheMaskedPassphrase) {
    CDecryptionDlg dlg;
    dlg.SetPassphrase("moxel-sample");
    dlg.SetSavePassphrase(TRUE);
    Open(dlg);
    Settle();
    CRect rect;
    dlg.GetWindowRect(&rect);
    // The capture grows by 4 pixels at the right and bottom only.
    rect.InflateRect(0, 0, 4, 4);
    EXPECT_TRUE(SaveScreenPng(rect, "DecryptionDlg.png"));
}

} // namespace
