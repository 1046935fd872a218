// ListDocManager.cpp: the recording lists' save dialogs.
#include "ListDocManager.h"

#include "Common/SaveFolders.h"

#include <commdlg.h>

BOOL CListDocManager::DoPromptFileName(CString& fileName, LPCTSTR lpszTitle, DWORD lFlags,
                                       BOOL bOpenFileDialog, CDocTemplate* pTemplate) {
    if (bOpenFileDialog)
        return CDocManager::DoPromptFileName(fileName, lpszTitle, lFlags, TRUE, pTemplate);
    // A list that has a file proposes its path, and the dialog opens beside it.
    const CString folder = GetSaveFolder(SAVE_KIND_LIST);
    if (!PromptFileName(fileName, lpszTitle, lFlags | OFN_NOCHANGEDIR, FALSE, pTemplate,
                        folder.IsEmpty() ? nullptr : folder.GetString()))
        return FALSE;
    RememberSavedFile(SAVE_KIND_LIST, fileName);
    return TRUE;
}
