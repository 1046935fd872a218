// Our ZIP classes against Info-ZIP on the same generated recordings, in the
// same run: about 1 GB of .zel files (a version-4 header and A-law-like audio;
// less when the disk has not room for six times that) compressed by
// CZipArchive at the default level and by `zip -6`, then both archives
// extracted by CZipArchive and by `unzip`. The program ends with the time and
// size ratios (ours / theirs). Run through scripts/bench.sh; the size can be
// set with ZM_BENCH_ZIP_MB.
#include "native/benchmark.h"

#include "ZipArchive.h"
#include "ZipException.h"
#include "BenchAudio.h"
#include "tests/support/BenchFolder.h"
#include "tests/support/BenchRatio.h"
#include "tests/support/RecordFileHelpers.h"
#include "tests/support/RecordingFixtures.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using bench_audio::WriteWholeFileRaw;

// The target size of the sources: a decimal 1 GB, so that the MB/s counter, which divides by 1e6,
// reads 1000 MB for it. BenchSourceBytes may lower it when the folder lacks room for six times
// that, or may take a size from ZM_BENCH_ZIP_MB.
const ULONGLONG kWantedBytes = 1000ull * 1000 * 1000;

// Filled in by MakeBenchFolder. Every other path here is made by appending a plain name to it, so
// it has to keep its closing backslash.
std::string g_folder;             // Windows path with its closing backslash
std::vector<std::string> g_files; // the recordings' names, inside g_folder + "src\\"
// The sum of the sizes of the recordings written. Report uses it as the bytes handled by each
// iteration and as the denominator of archive/source.
ULONGLONG g_sourceBytes = 0;

// Turns a Windows path into the form the native shell command sees. The single quotes keep a path
// with spaces as one word.
std::string Quote(const std::string& windowsPath) {
    return "'" + HostPath(windowsPath) + "'";
}

// Returns 0 when the attributes cannot be read, and Report then leaves out the size ratio. The two
// DWORDs are joined into one value: high 1 and low 5 give 4294967301.
ULONGLONG FileLength(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (ULONGLONG(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Writes the recordings; false when the disk cannot take them.
bool MakeRecordings() {
    if (!MakeBenchFolder("zip", &g_folder) ||
        !CreateDirectoryA((g_folder + "src").c_str(), nullptr))
        return false;
    // Sources, two archives and one extraction at a time, with room to spare.
    const ULONGLONG wanted =
        BenchSourceBytes("bench_Zip", g_folder, kWantedBytes, "ZM_BENCH_ZIP_MB", 6);
    // Whole recordings are added until the total reaches the target, so the total can pass it by
    // up to one recording. The number n becomes the name, zero-padded to eight digits: n = 12
    // gives 4711-00000012.zel.
    for (uint32_t n = 0; g_sourceBytes < wanted; ++n) {
        const std::string bytes = bench_audio::SpeechRecording(n);
        char file[64];
        std::snprintf(file, sizeof file, "4711-%08u.zel", n);
        // A failed write stops everything. main then reports the failure and still removes the
        // folder.
        if (!WriteWholeFileRaw(g_folder + "src\\" + file, bytes))
            return false;
        g_files.push_back(file);
        g_sourceBytes += bytes.size();
    }
    return true;
}

std::string OurArchive() {
    return g_folder + "ours.zip";
}
std::string InfoZipArchive() {
    return g_folder + "infozip.zip";
}

// The command's output and result are ignored, so a failed removal goes unreported.
void RemoveTree(const std::string& folder) {
    std::string output;
    RunNativeCommand("rm -rf " + Quote(folder), &output);
}

// kIsIterationInvariantRate multiplies the value by the iterations and divides by the elapsed
// time: 1000 MB of sources in 4 s reads 250 MB/s. archive/source is set only for a nonzero size,
// so the extraction runs report none.
void Report(benchmark::State& state, ULONGLONG archiveBytes) {
    state.counters["MB/s"] = benchmark::Counter(double(g_sourceBytes) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
    if (archiveBytes)
        state.counters["archive/source"] = double(archiveBytes) / double(g_sourceBytes);
}

void BM_CompressOurs(benchmark::State& state) {
    for (auto _ : state) {
        // The previous archive is deleted inside the timed loop, so the size read after the loop
        // is that of this run's archive.
        DeleteFileA(OurArchive().c_str());
        CZipArchive zip;
        try {
            zip.OpenArchive(OurArchive().c_str(), CZipArchive::zipCreate);
            for (const std::string& file : g_files)
                if (!zip.AddFileFromDisk((g_folder + "src\\" + file).c_str(), file.c_str()))
                    state.SkipWithError("an add was refused");
            zip.CloseArchive();
        } catch (CException* e) {
            e->Delete();
            zip.CloseArchive(CZipArchive::afAfterException);
            state.SkipWithError("the archive raised an exception");
        }
    }
    Report(state, FileLength(OurArchive()));
}
// Benchmarks run in the order they are registered. The two compression runs have to come first,
// because the extraction runs read the archives they leave behind.
BENCHMARK(BM_CompressOurs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_CompressInfoZip(benchmark::State& state) {
    for (auto _ : state) {
        DeleteFileA(InfoZipArchive().c_str());
        std::string output;
        // Running from inside src stores the entries without a path. -q silences output, -6 sets
        // the level and -X leaves out extra file attributes.
        if (!RunNativeCommand("cd " + Quote(g_folder + "src") + " && zip -q -6 -X " +
                                  Quote(InfoZipArchive()) + " *.zel",
                              &output))
            state.SkipWithError("zip failed");
    }
    Report(state, FileLength(InfoZipArchive()));
}
BENCHMARK(BM_CompressInfoZip)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Checks that the entry count matches the recordings before extracting. The WORD index limits this
// to 65535 entries.
void ExtractOurs(benchmark::State& state, const std::string& archive) {
    const std::string out = g_folder + "out";
    for (auto _ : state) {
        CZipArchive zip;
        try {
            if (!zip.OpenArchive(archive.c_str(), CZipArchive::zipOpenReadOnly) ||
                zip.GetCount() != g_files.size())
                state.SkipWithError("the archive does not open with every entry");
            for (WORD i = 0; i < zip.GetCount(); ++i)
                if (!zip.ExtractEntry(i, out.c_str()))
                    state.SkipWithError("an extraction was refused");
            zip.CloseArchive();
        } catch (CException* e) {
            e->Delete();
            zip.CloseArchive(CZipArchive::afAfterException);
            state.SkipWithError("the archive raised an exception");
        }
        // Removing the output is left out of the timing. It also frees the disk space, since the
        // sizing of the sources leaves room for only one extraction at a time.
        state.PauseTiming();
        RemoveTree(out);
        state.ResumeTiming();
    }
    Report(state, 0);
}

void ExtractUnzip(benchmark::State& state, const std::string& archive) {
    const std::string out = g_folder + "out";
    for (auto _ : state) {
        std::string output;
        // -o overwrites without asking, so leftover files cannot make unzip stop and wait for
        // input.
        if (!RunNativeCommand("unzip -q -o " + Quote(archive) + " -d " + Quote(out), &output))
            state.SkipWithError("unzip failed");
        state.PauseTiming();
        RemoveTree(out);
        state.ResumeTiming();
    }
    Report(state, 0);
}

void BM_ExtractOursByOurs(benchmark::State& state) {
    ExtractOurs(state, OurArchive());
}
BENCHMARK(BM_ExtractOursByOurs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ExtractOursByUnzip(benchmark::State& state) {
    ExtractUnzip(state, OurArchive());
}
BENCHMARK(BM_ExtractOursByUnzip)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ExtractInfoZipByOurs(benchmark::State& state) {
    ExtractOurs(state, InfoZipArchive());
}
BENCHMARK(BM_ExtractInfoZipByOurs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ExtractInfoZipByUnzip(benchmark::State& state) {
    ExtractUnzip(state, InfoZipArchive());
}
BENCHMARK(BM_ExtractInfoZipByUnzip)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Stops with 1 when command-line arguments remain that the benchmark library did not
    // recognise.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int result = 0;
    if (MakeRecordings()) {
        std::printf("bench_Zip: %zu recordings, %llu bytes\n", g_files.size(),
                    (unsigned long long)g_sourceBytes);
        CBenchRatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        // Each ratio is the first benchmark's value over the second's. For example, 8 s for ours
        // against 10 s for zip prints 0.8.
        reporter.PrintRatio("compression time, ours / zip -6", "seconds", "BM_CompressOurs",
                            "BM_CompressInfoZip");
        reporter.PrintRatio("archive size, ours / zip -6", "archive/source", "BM_CompressOurs",
                            "BM_CompressInfoZip");
        reporter.PrintRatio("extraction time of our archive, ours / unzip", "seconds",
                            "BM_ExtractOursByOurs", "BM_ExtractOursByUnzip");
        reporter.PrintRatio("extraction time of zip's archive, ours / unzip", "seconds",
                            "BM_ExtractInfoZipByOurs", "BM_ExtractInfoZipByUnzip");
    } else {
        std::fprintf(stderr, "bench_Zip: the recordings could not be made in %s\n",
                     g_folder.c_str());
        result = 1;
    }
    // Runs whether or not the recordings were made, so the sources and both archives are removed
    // on every path out of main.
    RemoveTree(g_folder);
    benchmark::Shutdown();
    return result;
}
