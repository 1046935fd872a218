// InputHold.h: CInputHold and CMainWindowHold, the counted holds on a window's
// input.
//
// What it owns: whether a held window takes input. Every modal path that must
// keep a window from taking input while it runs takes a hold on that window
// and gives it back: a modal dialog's loop over its owner, and any code that
// runs a loop of its own while a window must take no input (a modal progress
// window, the mail client's dialog, a window whose own dialogs would go with
// it if the main window closed it under them). The window is disabled
// from the first hold on and takes input again only when the last hold is
// given back, in whatever order the holders let go and whoever else meddles:
// one that enabled the window itself when its own loop ended gave it back
// under another loop that still ran, and the window, with the list windows in
// it, was closed under that loop's code.
//
// The system's own modal loops (message boxes, the common dialogs) disable
// their owner when they find it enabled, and Wine's enable it as they end,
// whether or not they disabled it. A held window that one of them enables
// is disabled again at once (KeepHeld, called by the framework's window
// procedure for every window with a framework object). A window that was
// disabled when its first hold came (such a loop runs over it) is left
// disabled when its last hold goes, for that loop to enable, unless the loop
// enabled it meanwhile.
//
// Threads: the holds are counted per window for the whole process under a
// lock, since a modal dialog on a thread of its own may hold the main window.
// EnableWindow is never called under the lock: it sends WM_ENABLE to the
// window's thread, which may be waiting for the lock. Whoever changes a
// window's count sets the window's state afterwards and looks again, so the
// last state set is that of the last count.
//
// A hold on a window that goes meanwhile is given back all the same (nothing
// is enabled then); one taken on a null handle or a handle of no window holds
// nothing.
#pragma once

#include <windows.h>

class CInputHold {
public:
    CInputHold() = default; // holds nothing
    // Takes a hold on hWnd.
    explicit CInputHold(HWND hWnd);
    // Gives back the hold, if any.
    ~CInputHold();
    CInputHold(CInputHold&& other) noexcept;
    CInputHold& operator=(CInputHold&& other) noexcept;
    CInputHold(const CInputHold&) = delete;
    CInputHold& operator=(const CInputHold&) = delete;

    // Takes a hold on hWnd, after giving back the one held before.
    void Take(HWND hWnd);
    // Gives the hold back; nothing when none is held.
    void GiveBack();
    // The window held; null when none.
    HWND GetHeld() const { return m_hWnd; }

    // The holds standing on hWnd.
    static int CountOn(HWND hWnd);
    // hWnd was enabled (WM_ENABLE with TRUE): a held window is disabled again.
    static void KeepHeld(HWND hWnd);

private:
    HWND m_hWnd = nullptr; // not owned: the window may go while held
};

// A hold on the calling thread's main window (AfxGetMainWnd); none while
// there is no such window.
class CMainWindowHold : public CInputHold {
public:
    CMainWindowHold();
};
