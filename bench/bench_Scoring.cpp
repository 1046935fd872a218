// Benchmarks of call scoring at sizes far beyond everyday use:
// - a "CallScore.xml" of 10,000 call links below 10 forms of 10 scorers each,
//   loaded into the call-score store, then shown: the call-score tree's
//   InitTree and ExpandAll in a window, which fill every group from the store;
// - 10,000 recordings' score files ("<name>_score.xml", three forms of ten
//   questions each), each read (LoadScores) and every score's total computed
//   (ComputeTotal) as the reports do;
// - a new form's ID over those 10,000 score files (GetNextFormID), which
//   stays above every form ID that they name: a listing of the folder and a
//   read of the files new or changed since the last new form, none
//   (BM_NewFormIdAboveScoreFiles) or N that other copies of the program
//   write between two new forms (BM_NewFormIdAsOthersScore/N); the first new
//   form of the process, which reads every file (BM_NewFormIdFirstInProcess);
//   and the anchor, every file read for each new form as before
//   (BM_NewFormIdReadingEveryFile). Their ratios to the anchor close the run.
// Items per second are call links, or recordings. Run through scripts/bench.sh.
#include "native/benchmark.h"

#include "CallScore.h"
#include "CallScoreTree.h"
#include "ScoreFileFormIds.h"
#include "ScoredFileListEntry.h"
#include "ScoreFormManager.h"
#include "tests/app/StoreTestFolders.h"
#include "tests/support/BenchRatio.h"
#include "tests/support/TempFolder.h"

#include "framework/FileTimes.h"
#include "framework/Ole.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

CWinApp theApp;

namespace {

const int kForms = 10;
const int kScorersPerForm = 10;
const int kLinksPerScorer = 100;
const int kLinks = kForms * kScorersPerForm * kLinksPerScorer;
const int kGroups = 1 + kForms + kForms * kScorersPerForm;

const int kRecordings = 10000;
const int kScoreForms = 3;
const int kQuestions = 10;

// The root, a group per form title, a group per scorer below it and the
// scorer's call links, as the call-score tree files scored calls.
void FillCallScore() {
    delete CCallScore::GetInstance();
    CCallScore* store = CCallScore::GetInstance();
    store->AddEntry({0, -1, "Links to Scored Recordings...", "", 1});
    int id = 1;
    for (int form = 0; form < kForms; ++form) {
        char name[64];
        std::snprintf(name, sizeof(name), "Sales & Service Form %d", form);
        const int formId = id++;
        store->AddEntry({formId, 0, name, "", 1});
        for (int scorer = 0; scorer < kScorersPerForm; ++scorer) {
            std::snprintf(name, sizeof(name), "scorer%02d", scorer);
            const int scorerId = id++;
            store->AddEntry({scorerId, formId, name, "", 2});
            for (int link = 0; link < kLinksPerScorer; ++link) {
                char file[64], target[160];
                std::snprintf(file, sizeof(file), "Call %02d-%02d-%03d.zel", form, scorer, link);
                std::snprintf(target, sizeof(target), "D:\\Recordings & <Calls>\\Line %d\\%s", form,
                              file);
                store->AddEntry({id++, scorerId, file, target, 0});
            }
        }
    }
}

void BM_CallScoreLoad(benchmark::State& state) {
    CStoreTestFolders folders("ZMBenchScoring");
    FillCallScore();
    if (!CCallScore::GetInstance()->Save().saved)
        state.SkipWithError("the call-score store was not saved");
    for (auto _ : state) {
        delete CCallScore::GetInstance();
        CCallScore::GetInstance()->Load();
    }
    if (CCallScore::GetInstance()->GetCount() != kGroups + kLinks)
        state.SkipWithError("the call-score store did not load whole");
    state.SetItemsProcessed(state.iterations() * (kGroups + kLinks));
    delete CCallScore::GetInstance();
}
BENCHMARK(BM_CallScoreLoad)->Unit(benchmark::kMillisecond);

void BM_CallScoreSave(benchmark::State& state) {
    CStoreTestFolders folders("ZMBenchScoring");
    FillCallScore();
    for (auto _ : state) {
        if (!CCallScore::GetInstance()->Save().saved)
            state.SkipWithError("the call-score store was not saved");
    }
    state.SetItemsProcessed(state.iterations() * (kGroups + kLinks));
    delete CCallScore::GetInstance();
}
BENCHMARK(BM_CallScoreSave)->Unit(benchmark::kMillisecond);

// The tree as the Access Panel shows it: emptied and filled at the top level,
// then every group expanded (filled from the store on the way). Argument 1:
// the window is on screen, so the tree draws as it goes; 0: hidden, the
// cost of the store and the tree control alone.
void BM_CallScoreTreeFill(benchmark::State& state) {
    CStoreTestFolders folders("ZMBenchScoring");
    FillCallScore();
    if (!CCallScore::GetInstance()->Save().saved)
        state.SkipWithError("the call-score store was not saved");
    delete CCallScore::GetInstance();
    CCallScore::GetInstance()->Load();
    AfxOleInit();
    CWnd host;
    CCallScoreTree tree;
    const DWORD visible = state.range(0) ? WS_VISIBLE : 0;
    if (!host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_OVERLAPPEDWINDOW | visible, 0, 0, 400,
                       700, nullptr, nullptr) ||
        !tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES |
                         TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                     CRect(0, 0, 380, 660), &host, 3003)) {
        state.SkipWithError("the tree window was not made");
        return;
    }
    for (auto _ : state) {
        if (!tree.InitTree())
            state.SkipWithError("the tree was not filled");
        tree.ExpandAll();
    }
    if (static_cast<int>(tree.GetCount()) != kGroups + kLinks)
        state.SkipWithError("the tree does not show every record");
    state.SetItemsProcessed(state.iterations() * (kGroups + kLinks));
    tree.DestroyWindow();
    host.DestroyWindow();
    delete CCallScore::GetInstance();
}
BENCHMARK(BM_CallScoreTreeFill)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(0)->Arg(1);

std::string RecordingPath(int recording) {
    char path[64];
    std::snprintf(path, sizeof(path), "D:\\Calls\\call%05d.zel", recording);
    return path;
}

// Three forms of ten questions; every recording scored on each, its answers
// cycling through the scale with some not applicable.
bool MakeScoreFiles(const CTempFolder& folder) {
    CScoreFormManager* forms = CScoreFormManager::GetInstance();
    forms->Clear();
    forms->SetFolder(CKWString(folder.Path().c_str()));
    for (int f = 0; f < kScoreForms; ++f) {
        CScoreFormEntry form(f);
        char title[32];
        std::snprintf(title, sizeof(title), "Form %d", f);
        form.SetTitle(title);
        for (int q = 0; q < kQuestions; ++q) {
            CQuestion question(100 * f + q);
            question.SetPrompt("How was it?");
            question.SetType(q % 3 ? CQuestion::TYPE_SCALE : CQuestion::TYPE_YESNO);
            question.SetBias(100.0 / kQuestions);
            form.AddQuestion(question);
        }
        if (!forms->AddForm(form))
            return false;
    }
    // One file written through the entry; the others are its copies, which
    // is all the reader can tell apart anyway.
    CScoredFileListEntry first;
    first.SetPath(RecordingPath(0).c_str());
    for (int f = 0; f < kScoreForms; ++f) {
        CScoreFormEntry* form = forms->FindForm(f);
        for (int q = 0; q < kQuestions; ++q)
            form->SetQuestionValue(q, q == 4 ? CQuestion::VALUE_NOT_APPLICABLE : (q * 2) % 12);
        first.SetScore(f, "scorer", form->ComputeTotal(), 1700000000);
    }
    if (!first.SaveScores().saved)
        return false;
    const std::string bytes = ReadWholeFile(std::string(first.GetScoreFilePath()));
    for (int r = 1; r < kRecordings; ++r) {
        char name[32];
        std::snprintf(name, sizeof(name), "call%05d_score.xml", r);
        if (!WriteWholeFile(folder.File(name), bytes))
            return false;
    }
    return true;
}

// A benchmark's configuration and score folders, the score files written
// there; the forms' store goes with them.
class CScoreFiles {
public:
    ~CScoreFiles() { CScoreFormManager::DeleteInstance(); }
    // Whether the files were written; the benchmark is skipped when not.
    bool Made(benchmark::State& state) const {
        if (!m_made)
            state.SkipWithError("the score files were not written");
        return m_made;
    }
    CKWString Folder() const { return m_scores.Path().c_str(); }
    // Writes the files of count recordings from the first again, as other
    // copies that score those calls do, a while before the next new form:
    // their write times an hour back, settled. False when one was not written.
    bool WriteAgain(int first, int count) const {
        const std::string bytes = ReadWholeFile(m_scores.File("call00000_score.xml"));
        FILETIME now;
        ::GetSystemTimeAsFileTime(&now);
        const FILETIME hourAgo =
            FileTimeFromTicks(FileTimeTicks(now) - 3600 * kFileTimeTicksPerSecond);
        for (int r = first; r < first + count; ++r) {
            char name[32];
            std::snprintf(name, sizeof(name), "call%05d_score.xml", r % kRecordings);
            if (bytes.empty() || !WriteWholeFile(m_scores.File(name), bytes))
                return false;
            const HANDLE file = ::CreateFileA(m_scores.File(name).c_str(), FILE_WRITE_ATTRIBUTES,
                                              FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
            const bool set =
                file != INVALID_HANDLE_VALUE && ::SetFileTime(file, nullptr, nullptr, &hourAgo);
            if (file != INVALID_HANDLE_VALUE)
                ::CloseHandle(file);
            if (!set)
                return false;
        }
        return true;
    }

private:
    CStoreTestFolders m_folders{"ZMBenchScoring"};
    CTempFolder m_scores;
    bool m_made = MakeScoreFiles(m_scores);
};

void BM_ScoreFilesLoadAndTotal(benchmark::State& state) {
    CScoreFiles files;
    if (!files.Made(state))
        return;
    CScoreFormManager* forms = CScoreFormManager::GetInstance();
    double sum = 0.0;
    for (auto _ : state) {
        sum = 0.0;
        for (int r = 0; r < kRecordings; ++r) {
            CScoredFileListEntry entry;
            entry.SetPath(RecordingPath(r).c_str());
            entry.LoadScores(TRUE);
            for (auto* score = entry.GetFirstScore(); score; score = entry.GetNextScore()) {
                CScoreFormEntry* form = forms->FindForm(score->FormID);
                if (!form)
                    continue;
                for (const ScoreData& answer : score->Answers) {
                    for (int q = 0; q < form->GetQuestionCount(); ++q) {
                        if (form->GetQuestion(q)->GetID() == answer.QuestionID)
                            form->SetQuestionValue(q, answer.Value);
                    }
                }
                sum += form->ComputeTotal();
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    if (sum <= 0.0)
        state.SkipWithError("no score was read");
    state.counters["total"] = sum;
    state.SetItemsProcessed(state.iterations() * kRecordings);
}
BENCHMARK(BM_ScoreFilesLoadAndTotal)->Unit(benchmark::kMillisecond);

// A new form after another, with "written" score files written again by
// other copies between two. The files are left to settle first (their write times
// more than three seconds back), as a day's score files are: a file written
// in the three seconds before a new form is read for the next one again.
void NewFormIds(benchmark::State& state, int written) {
    CScoreFiles files;
    if (!files.Made(state))
        return;
    ::Sleep(3100);
    CScoreFormManager* forms = CScoreFormManager::GetInstance();
    LONG id = forms->GetNextFormID();
    int first = 0;
    for (auto _ : state) {
        if (written > 0) {
            state.PauseTiming();
            if (!files.WriteAgain(first, written))
                state.SkipWithError("another copy's score files were not written");
            first += written;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(id = forms->GetNextFormID());
    }
    if (id < kScoreForms)
        state.SkipWithError("the new form took a form ID of the score files");
    state.SetItemsProcessed(state.iterations() * kRecordings);
}

// No score file written between two new forms.
void BM_NewFormIdAboveScoreFiles(benchmark::State& state) {
    NewFormIds(state, 0);
}
BENCHMARK(BM_NewFormIdAboveScoreFiles)->Unit(benchmark::kMillisecond);

// Argument: the score files that other copies write between two new forms.
void BM_NewFormIdAsOthersScore(benchmark::State& state) {
    NewFormIds(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_NewFormIdAsOthersScore)->Unit(benchmark::kMillisecond)->Arg(10)->Arg(100);

// The first question of a process knows nothing of the folder yet: every
// file is read once.
void BM_NewFormIdFirstInProcess(benchmark::State& state) {
    CScoreFiles files;
    if (!files.Made(state))
        return;
    std::vector<int> named;
    for (auto _ : state) {
        CScoreFileFormIds known(&CScoredFileListEntry::ReadScoreFileFormIds);
        benchmark::DoNotOptimize(named = known.Named(files.Folder()));
    }
    if (named.size() != kScoreForms)
        state.SkipWithError("the score files' form IDs were not all read");
    state.SetItemsProcessed(state.iterations() * kRecordings);
}
BENCHMARK(BM_NewFormIdFirstInProcess)->Unit(benchmark::kMillisecond)->Iterations(3);

// The anchor: a new form's ID as it was found before, every score file of the
// folder listed through Wine and read for each new form.
void BM_NewFormIdReadingEveryFile(benchmark::State& state) {
    CScoreFiles files;
    if (!files.Made(state))
        return;
    const CKWString folder = files.Folder();
    int above = 0;
    for (auto _ : state) {
        above = 0;
        WIN32_FIND_DATAA found;
        const HANDLE search = ::FindFirstFileA(folder + "*_score.xml", &found);
        if (search == INVALID_HANDLE_VALUE) {
            state.SkipWithError("the score folder was not listed");
            break;
        }
        do {
            std::vector<int> ids;
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                CScoredFileListEntry::ReadScoreFileFormIds(folder + found.cFileName, ids))
                for (int id : ids)
                    above = std::max(above, id + 1);
        } while (::FindNextFileA(search, &found));
        ::FindClose(search);
    }
    if (above != kScoreForms)
        state.SkipWithError("the score files' form IDs were not all read");
    state.SetItemsProcessed(state.iterations() * kRecordings);
}
BENCHMARK(BM_NewFormIdReadingEveryFile)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CBenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("new form, score files unchanged / reading every file", "seconds",
                        "BM_NewFormIdAboveScoreFiles", "BM_NewFormIdReadingEveryFile");
    reporter.PrintRatio("new form, 100 score files written meanwhile / reading every file",
                        "seconds", "BM_NewFormIdAsOthersScore", "BM_NewFormIdReadingEveryFile");
    reporter.PrintRatio("first new form of the process / reading every file", "seconds",
                        "BM_NewFormIdFirstInProcess", "BM_NewFormIdReadingEveryFile");
    benchmark::Shutdown();
    return 0;
}
