// StoreSaves.cpp: SaveSharedStores.
#include "StoreSaves.h"

#include "AppMessages.h"
#include "CallHistory.h"
#include "CallScore.h"
#include "HotLists.h"
#include "QuestionRepository.h"
#include "ScoreFormManager.h"
#include "ShortCuts.h"

#include "framework/WinApp.h"
#include "framework/Wnd.h"

void SaveSharedStores(bool changedOnly) {
    CCallHistory* history = CCallHistory::GetInstance();
    // The history is written whole: a copy without a play of its own would
    // drop the plays other copies saved since it read the file.
    if (history->IsChanged())
        history->Save();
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
        CScoreFormManager::GetInstance()->SaveIfChanged();
        CQuestionRepository::GetInstance()->SaveIfChanged();
    }
    CWnd* mainWnd = AfxGetMainWnd();
    for (const auto& tree : trees) {
        if (changedOnly && !tree.store->IsChanged())
            continue;
        if (tree.store->Save() && tree.store->IsMerged() && mainWnd &&
            ::IsWindow(mainWnd->GetSafeHwnd()))
            mainWnd->PostMessage(tree.reload);
    }
}
