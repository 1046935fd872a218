// ListDocManager.h: CListDocManager, the program's document manager: the
// framework's, with the recording lists' Save and Save As dialogs opened in the
// folder last chosen for a list, else in Documents (SaveFolders.h), rather than
// in the folder the program was started from. File Open is the framework's.
#pragma once

#include "framework/DocTemplate.h"

class CListDocManager : public CDocManager {
public:
    BOOL DoPromptFileName(CString& fileName, LPCTSTR lpszTitle, DWORD lFlags, BOOL bOpenFileDialog,
                          CDocTemplate* pTemplate) override;
};
