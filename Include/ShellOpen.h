// ShellOpen.h: OpenWithShell, which opens a document with the program that the
// shell opens its type with, and tells when that program fails.
//
// The shell answers as soon as it has started that program. Under Wine the
// program of a PDF document (and of most other types) is winebrowser, which
// hands the document to the desktop's opener (xdg-open) and ends with status 1
// when it finds none, after the shell has reported success. The program the
// shell started is therefore watched on a thread of its own for a minute: when
// it ends with a status other than 0, hWndTell gets nMessage, posted, with a
// heap CKWString of the document's path in lParam, which the receiver deletes.
// An opener that fails only after it has ended with 0 (xdg-open finds no
// viewer, but winebrowser does not wait for it) cannot be told from one that
// succeeded.
#pragma once

#include <windows.h>

// Opens the document at path with the shell's "open" verb, shown normally, any
// window the shell shows owned by hWndOwner. False when the shell refused at
// once (no such file, no program for its type).
bool OpenWithShell(HWND hWndOwner, const char* path, HWND hWndTell, UINT nMessage);
