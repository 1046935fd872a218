// CustomReportGroupDialog.cpp: the team report's question for its group, asked
// over the preview.
#include "CustomReportDlg.h"
#include "GroupReportDlg.h"

INT_PTR CCustomReportDlg::RunGroupReportDialog(std::vector<std::string>& agents,
                                               std::string& notes) {
    CGroupReportDlg dlg(agents, this);
    const INT_PTR nResult = dlg.DoModal();
    if (nResult == IDOK)
        notes = dlg.GetNotes();
    return nResult;
}
