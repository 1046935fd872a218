// StoreSaves.h: SaveSharedStores, the one place where the application decides
// when the stores of the all-users configuration folder that it keeps for the
// whole run are written: the play history and the three tree stores (shortcuts,
// hot lists, call scores). The application calls it once a user's action is
// handled (the idle save) and at exit or the end of the session.
//
// Every user of the machine runs a copy of the program over these files, so a
// store is written only when this copy changed it: the play history when it
// took a play, a tree store when its records may differ from the file's (its
// save then writes only this copy's changes, merged with the file's,
// TreeStore.h). The waits for the stores' locks share one bound
// (CLockWaitBudget), so that a copy hung with locks held delays an exit or
// the end of a session once. The score forms and the questions are written by the dialogs
// that edit them, when the user saves the changes, and here at exit when this
// copy changed them since (ScoreFormManager.h, QuestionRepository.h); each of
// those saves, too, writes only this copy's changes merged with the file's.
// None of these loads and saves shows a box for a file: what the user must
// hear of goes back to the application, which shows it. A problem that a
// store told at its last load or save, word for word (a save that keeps
// failing the same way), is not told again.
#pragma once

#include "AfxString.h"

// changedOnly (the idle save): only the tree stores marked as changed are
// saved; otherwise (exit) each is asked, and writes what it has of its own,
// the score forms and the questions too.
// A tree store whose save took in other copies' records has the main window
// reload its tree (WM_RELOAD_SHORTCUTS, WM_RELOAD_HOTLISTS,
// WM_RELOAD_CALLSCORES).
// What the user must hear of goes back, the problems a blank line apart;
// empty when nothing.
CString SaveSharedStores(bool changedOnly);
// Loads the play history and the tree stores at the start, their lock waits
// sharing one bound as the saves' do; what the user must hear of (the loads'
// problems, a shared folder that this user cannot save to), as the saves'.
CString LoadSharedStores();
// Deletes the stores that the application keeps for the whole run, the score
// forms and the questions too, without saving them: the next use loads each
// from its file again.
void DeleteSharedStores();
