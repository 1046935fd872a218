// The search over one folder of 100,000 recordings: CSearchManager's count,
// walk (header and scores of every recording, newest first) against two
// references that list the same folder and open and read every header on one
// thread: a native POSIX scan, and the plain Win32 loop (FindFirstFile,
// CreateFile, ReadFile, CloseHandle) through Wine. All report recordings per
// second; the program ends with the ratios of the searches to each. The POSIX
// scan is the reference only: the program itself stays on Win32. The search
// spreads its header reads over helper threads, so the ratios depend on the
// idle cores of the machine. Run through scripts/bench.sh.
#include "native/benchmark.h"

#include "BenchRecordings.h"
#include "ScoreFormManager.h"
#include "SearchManager.h"
#include "Settings.h"
#include "tests/app/SearchTestCriteria.h"
#include "tests/app/StoreTestFolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

const int kRecordings = 100000;

CBenchRecordings* g_recordings = nullptr;

SearchCriteria AllOfTheFolder() {
    return MatchEverything({g_recordings->Folder()}, 0);
}

// The CPU time of every thread of the process so far, in seconds.
double ProcessSeconds() {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0;
    auto seconds = [](const FILETIME& t) {
        return ((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

// One search as the main frame runs it: count, walk, newest first. The
// results are freed outside the timing. Also reported, in milliseconds per
// search: the count's share (the listing, on the caller's thread) and the
// CPU time of all threads, which tells how much of the machine the search
// had.
void RunSearch(benchmark::State& state, const SearchCriteria& criteria) {
    CSearchManager* manager = CSearchManager::GetInstance();
    double countSeconds = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        const ULONGLONG started = GetTickCount64();
        const double cpuBefore = ProcessSeconds();
        manager->SetCriteria(criteria, CResultSort::kSortStartTime, 1);
        countSeconds += (GetTickCount64() - started) / 1000.0;
        manager->Start();
        while (manager->IsWalking())
            Sleep(1);
        cpuSeconds += ProcessSeconds() - cpuBefore;
        state.PauseTiming();
        SearchProgress progress;
        manager->GetProgress(progress);
        if (progress.Examined != kRecordings)
            state.SkipWithError("the walk did not examine every recording");
        manager->SetCriteria(SearchCriteria(), CResultSort::kSortNone, 0);
        state.ResumeTiming();
    }
    state.counters["recordings/s"] =
        benchmark::Counter(kRecordings, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["count_ms"] =
        benchmark::Counter(countSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["cpu_ms"] =
        benchmark::Counter(cpuSeconds * 1000, benchmark::Counter::kAvgIterations);
}

void BM_Search(benchmark::State& state) {
    RunSearch(state, AllOfTheFolder());
}
BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The Caller-ID rule reads every header before the rules decide.
void BM_SearchByCallerId(benchmark::State& state) {
    SearchCriteria criteria = AllOfTheFolder();
    criteria.CallerIdMask = "30 1";
    RunSearch(state, criteria);
}
BENCHMARK(BM_SearchByCallerId)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The native reference: list the folder, open and read each header, close.
void BM_NativeScan(benchmark::State& state) {
    const std::string& unixFolder = g_recordings->UnixFolder();
    char header[CBenchRecordings::kHeaderSize];
    for (auto _ : state) {
        DIR* dir = opendir(unixFolder.c_str());
        if (!dir) {
            state.SkipWithError("opendir failed");
            break;
        }
        long found = 0;
        while (const dirent* item = readdir(dir)) {
            const size_t length = strlen(item->d_name);
            if (length < 4 || strcasecmp(item->d_name + length - 4, ".zel") != 0)
                continue;
            const int fd = openat(dirfd(dir), item->d_name, O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue;
            if (read(fd, header, sizeof header) == static_cast<ssize_t>(sizeof header))
                ++found;
            close(fd);
        }
        closedir(dir);
        if (found != kRecordings)
            state.SkipWithError("the scan did not read every header");
    }
    state.counters["recordings/s"] =
        benchmark::Counter(kRecordings, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_NativeScan)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The plain Win32 reference: the same loop through Wine's file functions,
// on one thread: find, open, read, close.
void BM_Win32Scan(benchmark::State& state) {
    const std::string pattern = g_recordings->Folder() + "*.zel";
    char header[CBenchRecordings::kHeaderSize];
    for (auto _ : state) {
        long found = 0;
        WIN32_FIND_DATAA item;
        HANDLE search = FindFirstFileA(pattern.c_str(), &item);
        if (search == INVALID_HANDLE_VALUE) {
            state.SkipWithError("FindFirstFileA failed");
            break;
        }
        do {
            const std::string path = g_recordings->Folder() + item.cFileName;
            HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
            if (file == INVALID_HANDLE_VALUE)
                continue;
            DWORD read = 0;
            if (ReadFile(file, header, sizeof header, &read, nullptr) && read == sizeof header)
                ++found;
            CloseHandle(file);
        } while (FindNextFileA(search, &item));
        FindClose(search);
        if (found != kRecordings)
            state.SkipWithError("the loop did not read every header");
    }
    state.counters["recordings/s"] =
        benchmark::Counter(kRecordings, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Win32Scan)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Prints as usual and keeps each benchmark's rate for the ratios at the end.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto it = run.counters.find("recordings/s");
            if (it != run.counters.end() && !run.error_occurred)
                m_rates[run.benchmark_name().substr(0, run.benchmark_name().find('/'))] =
                    it->second.value;
        }
    }
    void PrintRatios() const {
        for (const char* search : {"BM_Search", "BM_SearchByCallerId"})
            for (const char* anchor : {"BM_NativeScan", "BM_Win32Scan"})
                PrintRatio(search, anchor);
    }

private:
    void PrintRatio(const std::string& search, const std::string& anchor) const {
        const auto a = m_rates.find(search), b = m_rates.find(anchor);
        if (a != m_rates.end() && b != m_rates.end() && b->second > 0)
            std::printf("%s / %s: %.0f / %.0f recordings/s = %.2f\n", search.c_str(),
                        anchor.c_str(), a->second, b->second, a->second / b->second);
    }

    std::map<std::string, double> m_rates;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int result = 0;
    CBenchRecordings recordings;
    {
        CStoreTestFolders folders("ZMBenchSearch");
        if (recordings.Make("zmbench-search", kRecordings)) {
            g_recordings = &recordings;
            CScoreFormManager::GetInstance()->SetFolder(recordings.ScoreFolder().c_str());
            CRatioReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            reporter.PrintRatios();
        } else {
            std::fprintf(stderr, "bench_Search: the recordings could not be made in %s\n",
                         recordings.Folder().c_str());
            result = 1;
        }
        CSearchManager::DeleteInstance();
        CScoreFormManager::DeleteInstance();
        CSettings::DeleteInstance();
    }
    recordings.Remove();
    benchmark::Shutdown();
    return result;
}
