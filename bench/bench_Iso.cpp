// Our ISO image writer against genisoimage and xorriso on the same generated
// recordings, in the same run: about 650 MB of .zel-sized files (1 to 7 MB of
// noise shaped like coded audio) in agent and month folders, flushed to disk
// and read once before the runs so that every writer finds them in the page
// cache. Each writer makes an image with Rock Ridge and Joliet: IsoAddFromDisk
// + IsoWriteImage with flags 7, `genisoimage -J -R -o` and `xorriso -as mkisofs
// -J -R -o`; our image is compared with the sources by xorriso (untimed), and
// each image is deleted after its run. The program ends with the time ratios
// (ours / theirs; the medians with --benchmark_repetitions). Run through
// scripts/bench.sh; ZM_BENCH_ISO_MB sets the size (50 for a quick run).
#include "native/benchmark.h"

#include "IsoAdd.h"
#include "IsoErrors.h"
#include "IsoWriter.h"
#include "tests/iso/support/IsoTestTools.h"
#include "tests/iso/support/IsoTestTrees.h"
#include "tests/support/BenchFolder.h"
#include "tests/support/BenchRatio.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const ULONGLONG kWantedBytes = 650ull * 1000 * 1000;
const int kAgents = 4;

std::string g_folder; // Windows path with its closing backslash
ULONGLONG g_sourceBytes = 0;

std::string Source() {
    return g_folder + "src";
}
std::string Image() {
    return g_folder + "image.iso";
}

ULONGLONG ImageLength() {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(Image().c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (ULONGLONG(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Writes the recordings, then reads them all once; false when the disk cannot take them.
bool MakeRecordings() {
    if (!MakeBenchFolder("iso", &g_folder))
        return false;
    // The sources and one image at a time, with room to spare.
    const ULONGLONG wanted =
        BenchSourceBytes("bench_Iso", g_folder, kWantedBytes, "ZM_BENCH_ISO_MB", 3);
    std::vector<IsoTrees::STreeFile> files;
    for (int n = 0; g_sourceBytes < wanted; ++n) {
        const int agent = 1 + n % kAgents, index = n / kAgents;
        const std::string recording = IsoTrees::RecordingName(agent, index);
        // agentNN\YYYY-MM\ as the archiver lays recordings out.
        const std::string path =
            recording.substr(0, 7) + "\\" + recording.substr(8, 7) + "\\" + recording;
        const uint64_t size = 1000000 + (uint64_t(n) * 2654435761u) % 6000000u;
        files.emplace_back(path, size);
        g_sourceBytes += size;
    }
    if (!IsoTrees::MakeTree(Source(), files))
        return false;
    std::printf("bench_Iso: %zu recordings, %llu bytes\n", files.size(),
                (unsigned long long)g_sourceBytes);
    // Written back to disk first, so that no writer pays for flushing them.
    return IsoTools::RunHost("sync && find " + IsoTools::HostQuoted(Source()) +
                             " -type f -exec cat {} + >/dev/null")
        .ok;
}

void RemoveImage() {
    IsoTools::RunHost("rm -f " + IsoTools::HostQuoted(Image()));
}

// What xorriso finds different between our image and the sources, apart from
// dates and owners: files missing on either side, sizes, modes, bytes. Empty when the image
// holds them all.
std::string DifferencesFromSource() {
    return IsoTools::RunHost("xorriso -indev " + IsoTools::HostQuoted(Image()) + " -compare_r " +
                             IsoTools::HostQuoted(Source()) +
                             " / 2>&1 | grep \"^[-d?] '\" | grep -vE ' : "
                             "(st_[amc]time|st_uid|st_gid|st_nlink|st_dev|st_ino) ' | head -n 5")
        .output;
}

void Report(benchmark::State& state, ULONGLONG imageBytes) {
    state.counters["MB/s"] = benchmark::Counter(double(g_sourceBytes) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
    state.counters["image/source"] = double(imageBytes) / double(g_sourceBytes);
}

void BM_WriteOurs(benchmark::State& state) {
    ULONGLONG imageBytes = 0;
    for (auto _ : state) {
        IsoVolume volume;
        int result = IsoInitVolume(&volume, false);
        for (int agent = 1; result == kIsoOk && agent <= kAgents; ++agent) {
            char folder[16];
            std::snprintf(folder, sizeof folder, "\\agent%02d", agent);
            result = IsoAddFromDisk(&volume, (Source() + folder).c_str(), "/", nullptr);
        }
        if (result == kIsoOk)
            result = IsoWriteImage(Image().c_str(), &volume, 1552000000, 7, nullptr);
        if (result != kIsoOk)
            state.SkipWithError(IsoErrorText(result));
        state.PauseTiming();
        imageBytes = ImageLength();
        const std::string differences = result == kIsoOk ? DifferencesFromSource() : std::string();
        if (!differences.empty())
            state.SkipWithError(("the image differs from the sources: " + differences).c_str());
        RemoveImage();
        state.ResumeTiming();
    }
    Report(state, imageBytes);
}
BENCHMARK(BM_WriteOurs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void WriteWithTool(benchmark::State& state, const std::string& tool) {
    ULONGLONG imageBytes = 0;
    for (auto _ : state) {
        const IsoTools::SToolRun run =
            IsoTools::RunHost(tool + " -quiet -J -R -o " + IsoTools::HostQuoted(Image()) + " " +
                              IsoTools::HostQuoted(Source()));
        if (!run.ok)
            state.SkipWithError(run.output.c_str());
        state.PauseTiming();
        imageBytes = ImageLength();
        RemoveImage();
        state.ResumeTiming();
    }
    Report(state, imageBytes);
}

void BM_WriteGenisoimage(benchmark::State& state) {
    WriteWithTool(state, "genisoimage");
}
BENCHMARK(BM_WriteGenisoimage)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_WriteXorriso(benchmark::State& state) {
    WriteWithTool(state, "xorriso -as mkisofs");
}
BENCHMARK(BM_WriteXorriso)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int result = 0;
    if (MakeRecordings()) {
        CBenchRatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.PrintRatio("image writing time, ours / genisoimage", "seconds", "BM_WriteOurs",
                            "BM_WriteGenisoimage");
        reporter.PrintRatio("image writing time, ours / xorriso", "seconds", "BM_WriteOurs",
                            "BM_WriteXorriso");
    } else {
        std::fprintf(stderr, "bench_Iso: the recordings could not be made in %s\n",
                     g_folder.c_str());
        result = 1;
    }
    IsoTools::RunHost("rm -rf " + IsoTools::HostQuoted(g_folder));
    return result;
}
