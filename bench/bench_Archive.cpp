// The archive engine against the tools a user could archive with instead, on
// the same generated recordings in the same run: about 700 MB of .zel files
// (a version-4 header and A-law-like audio, 1 to 8 MB each, dated a day back)
// in agent folders, read once beforehand so that every run finds them in the
// page cache. The
// archive manager archives them by user ID to a ZIP archive (against
// `zip -q -6 -r`), to an ISO image (against `genisoimage -quiet -J -R`) and to
// a folder (against `cp -r` and a plain Win32 loop of reads and writes); its
// runs include reading every recording's header and verifying every file in
// the finished archive. Last, a ZIP run is cancelled one second in, and the
// time until the worker has ended is kept.
// The ISO and folder runs, of well under a second each, are made three times:
// one run alone moved by a tenth either way. The program ends with the time
// ratios (ours / theirs), of the medians where there are repetitions. Run through
// scripts/bench.sh; ZM_BENCH_ARCHIVE_MB sets the size (50 for a quick run).
#include "native/benchmark.h"

#include "ArchiveManager.h"
#include "ArchiveTypes.h"
#include "BenchAudio.h"
#include "JobArchListEntry.h"
#include "tests/support/BenchFolder.h"
#include "tests/support/BenchRatio.h"
#include "tests/support/RecordFileHelpers.h"
#include "tests/support/RecordingFixtures.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const ULONGLONG kWantedBytes = 700ull * 1000 * 1000;
const int kAgents = 8;

std::string g_folder; // Windows path with its closing backslash
int g_fileCount = 0;
ULONGLONG g_sourceBytes = 0;

std::string Source() {
    return g_folder + "src";
}

std::string Quote(const std::string& windowsPath) {
    return "'" + HostPath(windowsPath) + "'";
}

void RemoveTree(const std::string& path) {
    std::string output;
    RunNativeCommand("rm -rf " + Quote(path), &output);
}

// Dates a recording a day back, as the finished recordings a job archives are:
// an archiver compares a source written in the last seconds byte for byte
// again, since its write time cannot yet tell a later change.
bool DateBack(const std::string& path) {
    const HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER ticks = {{now.dwLowDateTime, now.dwHighDateTime}};
    ticks.QuadPart -= 24ull * 3600 * 10000000;
    const FILETIME dayBack = {ticks.LowPart, ticks.HighPart};
    const bool dated = SetFileTime(file, nullptr, nullptr, &dayBack) != FALSE;
    CloseHandle(file);
    return dated;
}

bool MakeRecordings() {
    if (!MakeBenchFolder("archive", &g_folder) || !CreateDirectoryA(Source().c_str(), nullptr))
        return false;
    for (int agent = 0; agent < kAgents; ++agent)
        if (!CreateDirectoryA((Source() + "\\AGENT" + std::to_string(agent)).c_str(), nullptr))
            return false;
    // Sources and one archive of each kind at a time, with room to spare.
    const ULONGLONG wanted =
        BenchSourceBytes("bench_Archive", g_folder, kWantedBytes, "ZM_BENCH_ARCHIVE_MB", 4);
    for (uint32_t n = 0; g_sourceBytes < wanted; ++n) {
        const std::string bytes = bench_audio::SpeechRecording(n);
        const std::string agent = "AGENT" + std::to_string(n % kAgents);
        char name[64];
        std::snprintf(name, sizeof name, "%s-%08u.zel", agent.c_str(), n);
        const std::string path = Source() + "\\" + agent + "\\" + name;
        if (!bench_audio::WriteWholeFileRaw(path, bytes) || !DateBack(path))
            return false;
        ++g_fileCount;
        g_sourceBytes += bytes.size();
    }
    std::string output;
    return RunNativeCommand("cat " + Quote(Source()) + "/*/*.zel > /dev/null", &output);
}

class CQuietSink : public IProgressBarSink {
public:
    void Step(int) override {}
    void Start() override {}
    void Done(CJobArchListEntry*) override {}
};

// Queues one job over the sources and starts the manager's worker.
void StartJob(ArchiveType type, const std::string& target, CQuietSink* sink) {
    CJobArchListEntry job;
    CKWFileListEntry source;
    source.SetPath(Source().c_str());
    job.AddFile(source);
    job.SetCallCount(1);
    job.SetArchiveType(type);
    job.SetStructureType(kStructureUserId);
    job.SetMediaProcessing(kMediaKeep);
    job.SetSelectionType(kSelectAll);
    job.SetTarget(target.c_str());
    CArchiveManager* manager = CArchiveManager::GetInstance();
    manager->AddJob(job, sink);
    manager->Start(1);
}

void ArchiveOurs(benchmark::State& state, ArchiveType type, const std::string& target) {
    CQuietSink sink;
    for (auto _ : state) {
        StartJob(type, target, &sink);
        CArchiveManager::GetInstance()->Wait();
        SArchiveProgress progress;
        CArchiveManager::GetInstance()->GetProgress(progress);
        if (progress.archived != g_fileCount)
            state.SkipWithError("the archive does not hold every recording");
        state.PauseTiming();
        CArchiveManager::GetInstance()->ClearArchivedFiles();
        RemoveTree(target);
        state.ResumeTiming();
    }
    state.counters["MB/s"] = benchmark::Counter(double(g_sourceBytes) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

void RunTheirs(benchmark::State& state, const std::string& command, const std::string& made) {
    for (auto _ : state) {
        std::string output;
        if (!RunNativeCommand(command, &output))
            state.SkipWithError("the tool failed");
        state.PauseTiming();
        RemoveTree(made);
        state.ResumeTiming();
    }
    state.counters["MB/s"] = benchmark::Counter(double(g_sourceBytes) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ZipOurs(benchmark::State& state) {
    ArchiveOurs(state, kArchiveZip, g_folder + "ours.zip");
}
BENCHMARK(BM_ZipOurs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ZipInfoZip(benchmark::State& state) {
    const std::string archive = g_folder + "theirs.zip";
    RunTheirs(state, "cd " + Quote(Source()) + " && zip -q -6 -r -X " + Quote(archive) + " .",
              archive);
}
BENCHMARK(BM_ZipInfoZip)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_IsoOurs(benchmark::State& state) {
    ArchiveOurs(state, kArchiveIso, g_folder + "ours.iso");
}
BENCHMARK(BM_IsoOurs)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

void BM_IsoGenisoimage(benchmark::State& state) {
    const std::string image = g_folder + "theirs.iso";
    RunTheirs(state, "genisoimage -quiet -J -R -o " + Quote(image) + " " + Quote(Source()), image);
}
BENCHMARK(BM_IsoGenisoimage)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();

void BM_FolderOurs(benchmark::State& state) {
    ArchiveOurs(state, kArchiveDisk, g_folder + "ours");
}
BENCHMARK(BM_FolderOurs)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();

void BM_FolderCp(benchmark::State& state) {
    const std::string copy = g_folder + "theirs";
    RunTheirs(state, "cp -r " + Quote(Source()) + " " + Quote(copy), copy);
}
BENCHMARK(BM_FolderCp)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

// Copies the files of a folder tree into another folder, as a program would
// with nothing but a read and a write per block; false on any failure.
bool CopyTreeWin32(const std::string& from, const std::string& to, std::vector<char>& buffer) {
    if (!CreateDirectoryA(to.c_str(), nullptr))
        return false;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((from + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    bool copied = true;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            copied = CopyTreeWin32(from + "\\" + name, to + "\\" + name, buffer);
            continue;
        }
        const HANDLE in = CreateFileA((from + "\\" + name).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        const HANDLE out = CreateFileA((to + "\\" + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                       CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD got = 0, put = 0;
        while (in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE &&
               ReadFile(in, buffer.data(), DWORD(buffer.size()), &got, nullptr) && got > 0 &&
               WriteFile(out, buffer.data(), got, &put, nullptr) && put == got) {
        }
        copied = in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && got == 0;
        if (in != INVALID_HANDLE_VALUE)
            CloseHandle(in);
        if (out != INVALID_HANDLE_VALUE)
            CloseHandle(out);
    } while (copied && FindNextFileA(search, &found));
    FindClose(search);
    return copied;
}

// The anchor of the folder archive in the program's own terms: the same
// files copied by a plain Win32 loop of 1 MiB reads and writes, unverified.
void BM_FolderWin32Loop(benchmark::State& state) {
    const std::string copy = g_folder + "loop";
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        if (!CopyTreeWin32(Source(), copy, buffer))
            state.SkipWithError("the plain copy failed");
        state.PauseTiming();
        RemoveTree(copy);
        state.ResumeTiming();
    }
    state.counters["MB/s"] = benchmark::Counter(double(g_sourceBytes) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FolderWin32Loop)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();

// The time from Cancel to the end of the worker, one second into a ZIP run.
void BM_CancelZip(benchmark::State& state) {
    CQuietSink sink;
    const std::string target = g_folder + "cancelled.zip";
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StartJob(kArchiveZip, target, &sink);
        Sleep(1000);
        state.ResumeTiming();
        LARGE_INTEGER frequency, before, after;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&before);
        CArchiveManager::GetInstance()->CancelRun();
        QueryPerformanceCounter(&after);
        const double ms = 1000.0 * double(after.QuadPart - before.QuadPart) / frequency.QuadPart;
        worst = ms > worst ? ms : worst;
        state.PauseTiming();
        CArchiveManager::GetInstance()->ClearArchivedFiles();
        RemoveTree(target);
        state.ResumeTiming();
    }
    state.counters["cancel_ms"] = worst;
}
BENCHMARK(BM_CancelZip)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Copies the sources once, untimed, and removes the copy. In a run of this
// program the first copy of the sources takes about twice the time of the
// later ones, whoever makes it (the plain loop alone: 517 ms, then 230 and
// 225 ms, most of it processor time); without this the first archive measured
// (ours) paid for that alone.
bool WarmUpWrites() {
    const std::string copy = g_folder + "warm-up";
    std::vector<char> buffer(1 << 20);
    const bool copied = CopyTreeWin32(Source(), copy, buffer);
    RemoveTree(copy);
    return copied;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int result = 0;
    if (MakeRecordings() && WarmUpWrites()) {
        std::printf("bench_Archive: %d recordings, %llu bytes\n", g_fileCount,
                    (unsigned long long)g_sourceBytes);
        CBenchRatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.PrintRatio("ZIP archive time, ours / zip -6", "seconds", "BM_ZipOurs",
                            "BM_ZipInfoZip");
        reporter.PrintRatio("ISO image time, ours / genisoimage -J -R", "seconds", "BM_IsoOurs",
                            "BM_IsoGenisoimage");
        reporter.PrintRatio("folder copy time, ours / cp -r", "seconds", "BM_FolderOurs",
                            "BM_FolderCp");
        reporter.PrintRatio("folder copy time, ours / a plain Win32 read/write loop", "seconds",
                            "BM_FolderOurs", "BM_FolderWin32Loop");
    } else {
        std::fprintf(stderr, "bench_Archive: the recordings could not be made in %s\n",
                     g_folder.c_str());
        result = 1;
    }
    CArchiveManager::DeleteInstance();
    RemoveTree(g_folder);
    benchmark::Shutdown();
    return result;
}
