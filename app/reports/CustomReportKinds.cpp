// CustomReportKinds.cpp: the run of the chosen report kind: its guard, its
// builder, and the progress of a long build.
#include "CustomReportDlg.h"

#include "ListFileSizes.h"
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

    int built = 1;
    auto guarded = [this, &built](int byUserId, int allCalls) {
        if (HasScoredCalls(byUserId, allCalls))
            return true;
        ShowScoreMoreCallsMessage();
        built = 0;
        return false;
    };
    switch (m_reportKind) {
    case kReportCustom:
        BuildCustomReport();
        break;
    case kReportStatistics:
        BuildStatisticsReport();
        break;
    case kReportCharts:
        BuildChartsReport();
        break;
    case kReportScoresByUser:
        if (guarded(1, 1))
            BuildScoresByUserReport();
        break;
    case kReportScoresByCaller:
        if (guarded(0, 1))
            BuildScoresByCallerReport();
        break;
    case kReportAgentSummary:
        BuildAgentSummaryReport();
        break;
    case kReportAssessmentsByUser:
        if (guarded(1, 0))
            BuildAssessmentsByUserReport();
        break;
    case kReportAssessmentsByCaller:
        if (guarded(0, 0))
            BuildAssessmentsByCallerReport();
        break;
    case kReportTeam:
        if (guarded(1, 1))
            built = BuildTeamReport();
        break;
    default:
        built = 0;
        break;
    }
    if (m_progress->IsCancelled())
        built = 0;
    m_progress.reset();
    m_fileSizes->Clear();
    return built;
}
