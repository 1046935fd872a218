// SaveFolders.h: where the program's save and export dialogs start. Each kind of
// file (ESaveKind, Settings.h) opens in the folder last chosen for it, which the
// settings keep, so that it outlives the run; else, and when that folder has
// gone, in the user's Documents folder. Never in the program's current folder,
// which is wherever the program was started from.
//
// RunSaveDialog runs a CFileDialog so; folder pickers and the list's Save As,
// which are no CFileDialog, use GetSaveFolder and RememberSaveFolder.
#pragma once

#include "Settings.h"

#include "framework/AfxString.h"

class CFileDialog;

// The folder a save dialog of the kind opens in, without its last backslash;
// empty when not even Documents can be found.
CString GetSaveFolder(ESaveKind kind);
// Keeps folder as the one last chosen for the kind.
void RememberSaveFolder(ESaveKind kind, const char* folder);
// Keeps the folder of a chosen file's path for the kind.
void RememberSavedFile(ESaveKind kind, const char* path);
// Runs the save dialog, opened in the kind's folder unless the name it proposes
// holds a folder of its own; on IDOK keeps the chosen file's folder. The dialog
// leaves the program's current folder alone.
INT_PTR RunSaveDialog(CFileDialog& dialog, ESaveKind kind);
