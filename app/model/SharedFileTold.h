// SharedFileTold.h: TellSharedOutcome, how the windows that load or save a
// file every user shares (a dialog's save, a page's reload, a first use of
// the score forms) tell the user what it met, once, in their own box.
#pragma once

#include "Common/SharedFile.h"

#include "framework/WinApp.h"

// Shows the outcome's problem; nothing when it has none.
inline void TellSharedOutcome(const SSharedOutcome& outcome) {
    if (!outcome.problem.IsEmpty())
        AfxMessageBox(outcome.problem, MB_OK | MB_ICONEXCLAMATION);
}

// Cancel after a save that failed with the user's changes (problem: what
// that save told) drops them from this session: asked first, never without a
// word. True when there is nothing to ask or the user drops them.
inline bool ConfirmDropUnsaved(const CString& problem) {
    if (problem.IsEmpty())
        return true;
    return AfxMessageBox("Your changes could not be saved:\n\n" + problem +
                             "\n\nCancel drops them from this session. Drop them?",
                         MB_YESNO | MB_ICONQUESTION) == IDYES;
}
