// CustomReportKinds.cpp: the run of the chosen report kind: its guard and
// its builder, as its row gives them (ReportKinds.cpp), and the progress of a
// long build.
#include "CustomReportDlg.h"

#include "ListFileSizes.h"
#include "ReportKinds.h"
#include "ReportProgress.h"
#include "ScoreReportData.h"
#include "ZelDorvaneDoc.h"

namespace {

// How often a build walks the list, for the progress bar.
const int kBuildPasses = 8;

} // namespace

int CCustomReportDlg::BuildReport() {
    CZelDorvaneDoc* pList = GetActiveList();
    CWnd* pProgressParent = GetSafeHwnd() != nullptr ? this : nullptr;
    m_progress = std::make_unique<CReportProgress>(
        pProgressParent, (pList != nullptr ? pList->GetRecordingCount() : 0) * kBuildPasses);
    // A build reads the score files and the sizes of the recordings as they
    // are now.
    m_storedScores->Clear();
    m_fileSizes->Clear();
    ComputeListPeriod();
    ComputeListSummary();

    // A kind whose guard fails tells the user and builds nothing.
    const SReportKindRow* row = FindReportKind(m_reportKind);
    int built = 0;
    if (row != nullptr) {
        const SScoreGuard& guard = row->guard;
        if (!guard.needsScores || HasScoredCalls(guard.byUserId, guard.allCalls))
            built = row->build(*this);
        else
            ShowScoreMoreCallsMessage();
    }
    if (m_progress->IsCancelled())
        built = 0;
    m_progress.reset();
    m_fileSizes->Clear();
    return built;
}
