// WindowWalk.h: the windows with a framework object below a window, found in
// the calling thread's map of window objects rather than by walking the window
// tree; the idle-time command-state update and the sends to descendants go
// through them.
//
// Under Wine each step of a walk of the window tree (GetWindow, GetTopWindow)
// is a call into the Wine server: some two hundred for the main frame, and the
// idle-time update runs after every timer message. The map, and the parent and
// owner of each window, are the process's own.
//
// Order: parents before their children, a window's children before the windows
// it owns, siblings in the order they got their framework objects.
#pragma once

#include "Object.h"

#include <windows.h>

#include <vector>

enum {
    AFX_WALK_OWNED = 0x1,  // below through owners as well as parents
    AFX_WALK_VISIBLE = 0x2 // only windows that are visible, their parents with them
};

// The calling thread's windows that have a framework object and lie below
// hWndTop (hWndTop left out), as nFlags (AFX_WALK_*) asks.
std::vector<HWND> AFXAPI AfxFindPermanentDescendants(HWND hWndTop, UINT nFlags);

// The idle-time command-state update: WM_IDLEUPDATECMDUI (wParam TRUE) to the
// main window through its whole procedure chain, then to the visible windows
// below it through parents and owners (floating frames and bars, their
// children): a top-level one through its procedure chain, a child through its
// framework object. A hidden window and everything inside it is skipped:
// nothing there can be seen, and a window that shows again gets the next
// update, which the messages of its showing bring on. hWndMain must be a
// window of the calling thread.
void AFXAPI AfxSendIdleUpdateCmdUI(HWND hWndMain);
