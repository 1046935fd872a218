// StoreSaves.cpp: SaveSharedStores and LoadSharedStores.
#include "StoreSaves.h"

#include "AppMessages.h"
#include "CallHistory.h"
#include "CallScore.h"
#include "HotLists.h"
#include "QuestionRepository.h"
#include "ScoreFormManager.h"
#include "ShortCuts.h"

#include "Common/AllUsersAccess.h"
#include "Common/CrossProcessLock.h"
#include "Common/Settings.h"
#include "Common/TraceLog.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"

namespace {

// A copy of the program hung with a store's lock held costs one wait, not one
// a store.
const DWORD kSavesWaitMs = 10000;

// A folder that another user made without the users' grant (an earlier
// version, or by hand) lets this user add files but replace none of what
// others saved there, so every save of theirs would fail: the user hears of it
// once, at the start, with what the administrator does for every user.
CString OthersFilesClosed(const CString& folder) {
    if (MayReplaceSharedFiles(folder))
        return CString();
    // The program's own folder, which the configuration folder lies in: a
    // grant there reaches everything below it.
    CString program = folder.Left(folder.GetLength() - 1);
    program = program.Left(program.ReverseFind('\\'));
    KWTRACE_ERROR(("%s does not let this user replace other users' files.", folder.GetString()));
    CString text;
    text.Format("You cannot change the files that other users saved in the configuration folder "
                "that every user of this computer shares:\n%s\n\nThe shortcuts, hot lists, call "
                "scores, score forms, predefined questions and play history that you change "
                "cannot be saved there. Each save that fails tells you so, and keeps the changes "
                "in your own configuration folder.\n\nAn "
                "administrator lets every user of this computer change them, once, with this "
                "command:\n\nicacls \"%s\" /grant *S-1-5-32-545:(OI)(CI)M",
                folder.GetString(), program.GetString());
    return text;
}

// Every save there would fail and keep its changes aside, one box a store:
// the user hears of it once, at the start, from the application, which shows
// what the loads found too.
CString SharedFolderClosed() {
    const CString folder = CSettings::GetConfigFilePath(TRUE, "");
    CString probe;
    probe.Format("%szmwrite-%lx-%llx.tmp", folder.GetString(),
                 static_cast<unsigned long>(::GetCurrentProcessId()),
                 static_cast<unsigned long long>(::GetTickCount64()));
    const HANDLE file =
        ::CreateFileA(probe, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        ::CloseHandle(file);
        return OthersFilesClosed(folder);
    }
    const DWORD error = ::GetLastError();
    KWTRACE_ERROR(
        ("%s cannot be written to, error %u.", folder.GetString(), static_cast<unsigned>(error)));
    CString text;
    text.Format("The program cannot save to the configuration folder that every user of this "
                "computer shares:\n%s\n(system error %u)\n\nThe shortcuts, hot lists, call "
                "scores, score forms, predefined questions and play history that you change in "
                "this session cannot be kept there. Each save that fails tells you so, and keeps "
                "the changes in your own configuration folder.",
                folder.GetString(), static_cast<unsigned>(error));
    return text;
}

// A problem that the same store's last load or save told word for word (a
// save that keeps failing the same way, play after play) is told once.
void Add(CString& told, const SSharedOutcome& outcome) {
    if (outcome.problem.IsEmpty() || outcome.toldBefore)
        return;
    if (!told.IsEmpty())
        told += "\n\n";
    told += outcome.problem;
}

} // namespace

CString SaveSharedStores(bool changedOnly) {
    CLockWaitBudget budget(kSavesWaitMs);
    CString told;
    CCallHistory* history = CCallHistory::GetInstance();
    if (history->IsChanged())
        Add(told, history->Save());
    const struct {
        CTreeStore* store;
        UINT reload; // the main window's message that refills its tree
    } trees[] = {
        {CShortCuts::GetInstance(), WM_RELOAD_SHORTCUTS},
        {CHotLists::GetInstance(), WM_RELOAD_HOTLISTS},
        {CCallScore::GetInstance(), WM_RELOAD_CALLSCORES},
    };
    // The dialogs that edit the score forms and the questions save them when
    // the user saves the changes; at exit a change left over (a form's last
    // total, a save that failed) is written, merged with other copies'.
    if (!changedOnly) {
        Add(told, CScoreFormManager::GetInstance()->SaveIfChanged());
        Add(told, CQuestionRepository::GetInstance()->SaveIfChanged());
    }
    CWnd* mainWnd = AfxGetMainWnd();
    for (const auto& tree : trees) {
        if (changedOnly && !tree.store->IsChanged())
            continue;
        const SSharedOutcome saved = tree.store->Save();
        Add(told, saved);
        if (saved.saved && tree.store->IsMerged() && mainWnd && ::IsWindow(mainWnd->GetSafeHwnd()))
            mainWnd->PostMessage(tree.reload);
    }
    return told;
}

void DeleteSharedStores() {
    CCallHistory::DeleteInstance();
    delete CShortCuts::GetInstance();
    delete CHotLists::GetInstance();
    delete CCallScore::GetInstance();
    CScoreFormManager::DeleteInstance();
    CQuestionRepository::DeleteInstance();
}

CString LoadSharedStores() {
    CString told = SharedFolderClosed();
    CLockWaitBudget budget(kSavesWaitMs);
    Add(told, CCallHistory::GetInstance()->Load());
    Add(told, CShortCuts::GetInstance()->Load());
    Add(told, CHotLists::GetInstance()->Load());
    Add(told, CCallScore::GetInstance()->Load());
    return told;
}
