// DropTargetWindows.h: CDropTargetWindows, the table of windows that carry a
// COleDropTarget, with the window procedure that revokes a window's target as
// the window goes.
//
// Each such window is subclassed once, at its first target, and stays so
// until its WM_NCDESTROY: taking the procedure away earlier would drop a
// procedure put over it later (AfxWndProc, when the target was registered in
// PreSubclassWindow), and with it the WM_NCDESTROY that ends the window's CWnd.
// The table is ours rather than comctl32's window subclassing, which reads a
// window property, a call into the Wine server, twice for every message the
// window gets: a menu bar laying out its buttons gets thousands.
#pragma once

#include <windows.h>

class COleDropTarget;

class CDropTargetWindows {
public:
    // Makes pTarget the target of hWnd, subclassing the window at its first
    // target. FALSE when the window's procedure cannot be replaced.
    static BOOL Attach(HWND hWnd, COleDropTarget* pTarget);
    // Leaves hWnd without a target; its subclass stays (see the file comment).
    static void Detach(HWND hWnd);
    // The target of hWnd, or null.
    static COleDropTarget* TargetOf(HWND hWnd);

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
};
