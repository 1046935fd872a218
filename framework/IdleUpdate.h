// IdleUpdate.h: the idle-time command-state update of a main window and the
// windows below it.
//
// The update goes to the main window through its whole procedure chain, then
// to every visible window of the calling thread that has a framework object
// and descends from the main window through parents and owners (floating
// frames and bars, their children). A hidden window and everything inside it
// is skipped: nothing there can be seen, and a window that shows again gets
// the next update, which the messages of its showing bring on.
//
// The windows are found in the thread's map of framework objects rather than
// by walking the window tree: under Wine each step of such a walk (GetWindow,
// GetTopWindow) is a call into the Wine server, some two hundred of them per
// pass for the main frame, and the pass runs after every timer message.
// Order: parents before their children, a window's children before the
// windows it owns, siblings in the order they got their framework objects.
#pragma once

#include "Object.h"

#include <windows.h>

// Sends WM_IDLEUPDATECMDUI (wParam TRUE) as described above; hWndMain must be a
// window of the calling thread.
void AFXAPI AfxSendIdleUpdateCmdUI(HWND hWndMain);
