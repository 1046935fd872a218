// Benchmarks of the report preview over a recording list of 10,000 calls, a
// third of them scored on two forms: for each of the nine report kinds, the
// time from opening the preview (summary, build, pagination) until its first
// page is painted, and the time of one page turn with its paint. Then, over a
// list of 100,000 calls, the custom report (cover, charts and calls table):
// its build alone, its first page beside its last (the whole layout), and the
// heap the open report holds per call. Run through scripts/bench.sh.
#include "native/benchmark.h"

#include "BenchHeap.h"
#include "BenchRecordings.h"
#include "CustomReportDlg.h"
#include "ReportBuild.h"
#include "ReportModel.h"
#include "RPTReportWnd.h"
#include "ReportPreviewRes.h"
#include "ScoreFormManager.h"
#include "ScoredFileListEntry.h"
#include "WinApp.h"
#include "ZelDorvaneDoc.h"
#include "tests/app/StoreTestFolders.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

CWinApp theApp;

namespace {

const int kCalls = 10000;
const int kLargeList = 100000;
const int kForms = 2;
const int kQuestions = 5;

// The choices a user would make: all options for the custom report.
SReportParams BenchParams() {
    SReportParams params;
    params.addPathAndLink = 1;
    params.coverPage = 1;
    params.statistics = 1;
    params.charts = 1;
    params.reportNotes = 1;
    params.callList = 1;
    params.notesText = "Benchmark";
    return params;
}

// What a user answers: every agent for the team report.
class CBenchQuestions : public IReportQuestions {
public:
    void ShowScoreMoreCallsMessage() override {}
    INT_PTR RunGroupReportDialog(std::vector<std::string>&, std::string& notes) override {
        notes = "All agents";
        return IDOK;
    }
};

// A preview over the benchmark's list, with those choices and answers.
class CBenchReportDlg : public CCustomReportDlg {
public:
    explicit CBenchReportDlg(CZelDorvaneDoc* pList) : CCustomReportDlg(*pList) {
        SetReportParams(BenchParams());
    }

protected:
    void ShowScoreMoreCallsMessage() override { m_answers.ShowScoreMoreCallsMessage(); }
    INT_PTR RunGroupReportDialog(std::vector<std::string>& agents, std::string& notes) override {
        return m_answers.RunGroupReportDialog(agents, notes);
    }

private:
    CBenchQuestions m_answers;
};

CZelDorvaneDoc* g_list = nullptr;
int g_selectedCall = 0;

// The kind built over the list into the report alone, without windows, as
// the preview builds it.
int BuildAlone(CReportModel& report, CZelDorvaneDoc* pList, EReportKind kind) {
    CBenchQuestions answers;
    CReportBuild build(report, pList, answers);
    build.SetReportKind(kind);
    build.SetReportParams(BenchParams());
    build.SetSelectedCall(g_selectedCall);
    return build.Run(nullptr);
}

// Lists the recordings, every third one scored on each form with a score file.
bool MakeList(const CBenchRecordings& recordings, CZelDorvaneDoc& list, bool scored) {
    CScoreFormManager* pForms = CScoreFormManager::GetInstance();
    for (const std::string& path : recordings.Paths()) {
        auto* pEntry = new CScoredFileListEntry;
        pEntry->SetPath(path.c_str());
        pEntry->LoadHeader(nullptr);
        if (scored && list.GetRecordingCount() % 3 == 0) {
            for (int f = 0; f < pForms->GetFormCount(); ++f) {
                CScoreFormEntry* pForm = pForms->GetFormAt(f);
                for (int q = 0; q < kQuestions; ++q)
                    pForm->SetQuestionValue(q, (list.GetRecordingCount() + q) % 12 - 1);
                pEntry->SetScore(pForm->GetID(), "bench", pForm->ComputeTotal(), 1700000000);
            }
            if (!pEntry->SaveScores().saved)
                return false;
        }
        if (!list.AddRecording(pEntry, TRUE)) {
            delete pEntry;
            return false;
        }
    }
    return true;
}

bool MakeForms() {
    CScoreFormManager* pForms = CScoreFormManager::GetInstance();
    pForms->Clear();
    for (int f = 0; f < kForms; ++f) {
        CScoreFormEntry form(pForms->GetNextFormID());
        form.SetTitle(f == 0 ? "Quality" : "Compliance");
        for (int q = 0; q < kQuestions; ++q) {
            CQuestion question(q + 1);
            question.SetPrompt("Did the agent answer the question?");
            form.AddQuestion(question);
        }
        if (!pForms->AddForm(form))
            return false;
    }
    return true;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Opens the preview of the kind and paints its first page: what the user waits
// for after choosing the report.
void BM_FirstPageOnScreen(benchmark::State& state) {
    const EReportKind kind = static_cast<EReportKind>(state.range(0));
    int pages = 0;
    for (auto _ : state) {
        CBenchReportDlg dlg(g_list);
        dlg.SetReportKind(kind);
        dlg.SetSelectedCall(g_selectedCall);
        const auto start = std::chrono::steady_clock::now();
        if (!dlg.Create(IDD_REPORT_PREVIEW, nullptr) || dlg.GetReportWnd() == nullptr) {
            state.SkipWithError("the preview did not open");
            return;
        }
        dlg.ShowWindow(SW_SHOW);
        dlg.GetReportWnd()->UpdateWindow();
        state.SetIterationTime(Seconds(start));
        // The pages of the whole report, laid out after the first one shows.
        dlg.GetReportWnd()->LastPage();
        pages = dlg.GetReportWnd()->GetPageCount();
        dlg.DestroyWindow();
    }
    state.counters["pages"] = pages;
}

// The build and the pagination of the kind apart, without windows: where the
// time of the first page goes.
void BM_BuildThenPaginate(benchmark::State& state) {
    const EReportKind kind = static_cast<EReportKind>(state.range(0));
    double build = 0.0, paginate = 0.0;
    for (auto _ : state) {
        CReportModel report;
        auto start = std::chrono::steady_clock::now();
        BuildAlone(report, g_list, kind);
        build += Seconds(start);
        start = std::chrono::steady_clock::now();
        report.Paginate();
        paginate += Seconds(start);
    }
    state.counters["build_ms"] = 1000.0 * build / double(state.iterations());
    state.counters["paginate_ms"] = 1000.0 * paginate / double(state.iterations());
}

// One turn to the next page with its paint, from the first page to the last
// and back to the first.
void BM_PageTurn(benchmark::State& state) {
    const EReportKind kind = static_cast<EReportKind>(state.range(0));
    CBenchReportDlg dlg(g_list);
    dlg.SetReportKind(kind);
    dlg.SetSelectedCall(g_selectedCall);
    if (!dlg.Create(IDD_REPORT_PREVIEW, nullptr) || dlg.GetReportWnd() == nullptr) {
        state.SkipWithError("the preview did not open");
        return;
    }
    dlg.ShowWindow(SW_SHOW);
    CRPTReportWnd* pReport = dlg.GetReportWnd();
    // The turns go over the whole report, laid out before they start.
    pReport->LastPage();
    pReport->FirstPage();
    pReport->UpdateWindow();
    for (auto _ : state) {
        if (pReport->GetCurrentPage() >= pReport->GetPageCount())
            pReport->FirstPage();
        else
            pReport->NextPage();
        pReport->UpdateWindow();
    }
    state.counters["pages"] = pReport->GetPageCount();
    dlg.DestroyWindow();
}

const EReportKind kKinds[] = {kReportCustom,
                              kReportStatistics,
                              kReportCharts,
                              kReportScoresByUser,
                              kReportScoresByCaller,
                              kReportAgentSummary,
                              kReportAssessmentsByUser,
                              kReportAssessmentsByCaller,
                              kReportTeam};

void KindArgs(benchmark::internal::Benchmark* b) {
    for (EReportKind kind : kKinds)
        b->Arg(kind);
}

BENCHMARK(BM_FirstPageOnScreen)
    ->Apply(KindArgs)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildThenPaginate)->Apply(KindArgs)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageTurn)->Apply(KindArgs)->Unit(benchmark::kMillisecond);

// The heap an open custom report with every option holds over a list of
// 100,000 calls, per call, beside the list's own.
void ReportLargeListMemory() {
    CBenchRecordings recordings;
    if (!recordings.Make("zmbench-report-large", kLargeList)) {
        std::fprintf(stderr, "bench_Reports: the large list could not be made\n");
        return;
    }
    const size_t before = HeapBytesInUse();
    {
        CZelDorvaneDoc list;
        if (!MakeList(recordings, list, false)) {
            std::fprintf(stderr, "bench_Reports: the large list could not be listed\n");
            return;
        }
        const size_t listed = HeapBytesInUse();
        double build = 0.0;
        {
            CReportModel alone;
            const auto start = std::chrono::steady_clock::now();
            BuildAlone(alone, &list, kReportCustom);
            build = Seconds(start);
        }
        std::printf("custom report over %d calls: the build alone %.2f s\n", kLargeList, build);
        CBenchReportDlg dlg(&list);
        dlg.SetReportKind(kReportCustom);
        const auto start = std::chrono::steady_clock::now();
        if (!dlg.Create(IDD_REPORT_PREVIEW, nullptr)) {
            std::fprintf(stderr, "bench_Reports: the large report did not open\n");
            return;
        }
        dlg.ShowWindow(SW_SHOW);
        CRPTReportWnd* pReport = dlg.GetReportWnd();
        pReport->UpdateWindow();
        const double opened = Seconds(start);
        const int firstPages = pReport->GetPageCount();
        // The anchor: the whole report laid out, as the last page shows it.
        pReport->LastPage();
        pReport->UpdateWindow();
        const double whole = Seconds(start);
        const size_t open = HeapBytesInUse();
        std::printf("custom report over %d calls: first page after %.2f s (%d pages laid out), "
                    "last page after %.2f s (%d pages); heap: list %.0f bytes a call, open report "
                    "%.0f bytes a call more (%.1f MB)\n",
                    kLargeList, opened, firstPages, whole, pReport->GetPageCount(),
                    double(listed - before) / kLargeList, double(open - listed) / kLargeList,
                    double(open - listed) / (1024.0 * 1024.0));
        dlg.DestroyWindow();
    }
    recordings.Remove();
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int result = 1;
    CBenchRecordings recordings;
    {
        CStoreTestFolders folders("ZMBenchReports");
        CZelDorvaneDoc list;
        g_list = &list;
        CScoreFormManager* pForms = CScoreFormManager::GetInstance();
        const bool made = recordings.Make("zmbench-report", kCalls);
        if (made)
            pForms->SetFolder(recordings.ScoreFolder().c_str());
        if (!made || !MakeForms() || !MakeList(recordings, list, true)) {
            std::fprintf(stderr, "bench_Reports: the scored list could not be made in %s\n",
                         recordings.Folder().c_str());
        } else {
            // The assessments report on the first call's agent and caller,
            // which is scored.
            g_selectedCall = 0;
            benchmark::RunSpecifiedBenchmarks();
            ReportLargeListMemory();
            result = 0;
        }
        g_list = nullptr;
        pForms->Clear();
        CScoreFormManager::DeleteInstance();
        CSettings::DeleteInstance();
    }
    recordings.Remove();
    benchmark::Shutdown();
    return result;
}
