// UserGuides.h: the user guides, PDF documents beside the program, which the
// Help menu, F1 and the archive windows' Help buttons open with the shell.
// The shell's "open" of a document takes no page: a guide opens at its start.
#pragma once

#include <windows.h>

// The archiving guide's file name; the other two are string resources.
extern const char kArchivingGuide[];

// Opens the guide of that file name from the program's folder, any window of
// the shell's owned by hWndOwner. When the shell cannot open it, says so at
// once (TellGuideNotOpened); when the program the shell handed it to fails
// afterwards, the main window hears of it (WM_GUIDE_NOT_OPENED, ShellOpen.h)
// and says so then.
void OpenUserGuide(HWND hWndOwner, const char* fileName);
// Opens the Reports and Scoring guide so: the Help menu's entry, and F1 in the
// windows that guide covers (the report preview, Score Call).
void OpenReportsGuide(HWND hWndOwner);

// Tells the user in a box with OK alone that the guide at path could not be
// opened, and where it lies, or that it is missing from there.
void TellGuideNotOpened(const char* path);
