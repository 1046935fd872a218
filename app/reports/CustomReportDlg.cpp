// CustomReportDlg.cpp: CCustomReportDlg, construction and what its builders
// share: the active list, the selected call, the guard's message, the progress
// of a long build.
#include "CustomReportDlg.h"

#include "CountedCalls.h"
#include "ListFileSizes.h"
#include "MDIFrameWnd.h"
#include "RPTReportWnd.h"
#include "ReportProgress.h"
#include "ScoreReportData.h"
#include "ScoredFileListEntry.h"
#include "WinApp.h"
#include "ZelDorvaneDoc.h"

CCustomReportDlg::CCustomReportDlg(CWnd* pParent)
    : CDialog(static_cast<UINT>(0), pParent), m_storedScores(std::make_unique<CStoredScores>()),
      m_fileSizes(std::make_unique<CListFileSizes>()) {}

CCustomReportDlg::~CCustomReportDlg() = default;

CZelDorvaneDoc* CCustomReportDlg::GetActiveList() const {
    auto* pFrame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (pFrame == nullptr)
        return nullptr;
    CMDIChildWnd* pChild = pFrame->MDIGetActive();
    if (pChild == nullptr)
        return nullptr;
    return dynamic_cast<CZelDorvaneDoc*>(pChild->GetActiveDocument());
}

const CScoredFileListEntry* CCustomReportDlg::GetSelectedEntry() const {
    CZelDorvaneDoc* pList = GetActiveList();
    if (pList == nullptr || m_selectedCall < 0 || m_selectedCall >= pList->GetRecordingCount())
        return nullptr;
    return CountedCall(*pList, m_selectedCall);
}

void CCustomReportDlg::ShowScoreMoreCallsMessage() {
    AfxMessageBox("Please score more calls before running statistics.", MB_OK);
}

double CCustomReportDlg::CallFileKB(int index, const CScoredFileListEntry& entry) {
    return m_fileSizes->Kilobytes(index, entry.GetPath());
}

CReportDataStore& CCustomReportDlg::ReportContent() {
    return m_pReportWnd->GetContent();
}

bool CCustomReportDlg::ContinueBuild() {
    return !m_progress || m_progress->Step();
}
