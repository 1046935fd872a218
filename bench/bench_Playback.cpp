// Start latency of the playback engine for a one-hour recording, as the call
// list's selection and double-click pay it: Load (open the file and decode it,
// at once for A-law, on the decoder thread for GSM until enough is decoded to
// play) and then Start, which opens the wave-out device and writes the first
// buffer (and the three after it) before it returns. A one-hour A-law
// recording, which needs no decoder thread, is the anchor of the GSM one; the
// two halves are also timed alone. Each load to the first buffer also counts
// the memory it took by then, and the memory once the whole hour is decoded.
// The recordings are made once per run. Sound goes to ALSA's null device
// through an ALSA configuration of the benchmark's own, so the run needs no
// sound card and plays nothing aloud. Run through scripts/bench.sh; the
// medians of five repetitions are compared at the end.
#include "native/benchmark.h"

#include "Common/KWAudioCodec.h"
#include "Common/KWRecordFileHdr.h"
#include "Common/PlaybackManager.h"
#include "framework/Exception.h"
#include "framework/File.h"
#include "framework/UnixPath.h"
#include "framework/Wnd.h"
#include "tests/support/BenchRatio.h"

#include <windows.h>

#include <psapi.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const int32_t kSeconds = 3600;
const int32_t kSamplesPerSecond = 8000;
const int32_t kGsmFormat = 49;
const int32_t kALawFormat = 6;
const int kRepetitions = 5;
const char kAlsaConfiguration[] = "pcm.!default { type null }\n";

// Sound goes nowhere. Wine reads the sound configuration at the first
// waveOutOpen, after this. The file lies in /tmp: ALSA_CONFIG_PATH is a list
// that colons separate, and Wine's own paths run through "dosdevices/c:".
struct NullSound {
    std::string path;
    bool ok = false;

    NullSound() {
        char name[] = "/tmp/zmbench-asound-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0)
            return;
        path = name;
        const ssize_t size = sizeof kAlsaConfiguration - 1;
        ok = write(fd, kAlsaConfiguration, size) == size;
        close(fd);
        setenv("ALSA_CONFIG_PATH", name, 1);
        setenv("PULSE_SERVER", "unix:/nonexistent/zm-no-pulse-server", 1);
    }
    // POSIX calls: this runs after main, when Win32 file calls no longer work.
    ~NullSound() {
        if (!path.empty())
            unlink(path.c_str());
    }
};

// One second of audio in the format: a 440 Hz tone in GSM; in A-law, which
// expands through a table whatever the bytes, a plain run of codes.
std::vector<uint8_t> EncodeSecond(int32_t format) {
    std::vector<uint8_t> bytes(kSamplesPerSecond);
    if (format != kGsmFormat) {
        for (int32_t i = 0; i < kSamplesPerSecond; ++i)
            bytes[i] = static_cast<uint8_t>(i);
        return bytes;
    }
    std::vector<int16_t> tone(kSamplesPerSecond);
    for (int32_t i = 0; i < kSamplesPerSecond; ++i)
        tone[i] = static_cast<int16_t>(12000 * std::sin(i * 2 * M_PI * 440 / kSamplesPerSecond));
    uint8_t* frames = nullptr;
    const int32_t size = GsmEncode(&frames, tone.data(), kSamplesPerSecond);
    bytes.assign(frames, frames + (frames ? size : 0));
    delete[] frames;
    return bytes;
}

// A one-hour recording in the temporary folder: a version-4 header and one
// encoded second repeated for an hour. Removed with POSIX calls after main.
struct Recording {
    std::string windowsPath;
    std::string unixPath;
    bool ok = false;

    explicit Recording(int32_t format) {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        char name[MAX_PATH];
        wsprintfA(name, "%szmbench-play-%d-%lx.zel", temp, format, GetCurrentProcessId());
        windowsPath = name;
        if (!UnixPathFromWindows(name, unixPath))
            return;
        CKWRecordFileHdr hdr;
        hdr.SetFormat(format);
        hdr.SetDuration(kSeconds);
        const std::vector<uint8_t> second = EncodeSecond(format);
        if (second.empty() || !hdr.SaveAloneToFile(name))
            return;
        CFile file;
        if (!file.Open(name, CFile::modeWrite | CFile::modeNoTruncate))
            return;
        try {
            file.SeekToEnd();
            for (int32_t i = 0; i < kSeconds; ++i)
                file.Write(second.data(), static_cast<UINT>(second.size()));
            file.Close();
            ok = true;
        } catch (CException* e) {
            e->Delete();
        }
    }
    ~Recording() {
        if (!unixPath.empty())
            unlink(unixPath.c_str());
    }
};

NullSound& TheNullSound() {
    static NullSound sound;
    return sound;
}

Recording& TheRecording(int32_t format) {
    static Recording gsm(kGsmFormat);
    static Recording aLaw(kALawFormat);
    return format == kGsmFormat ? gsm : aLaw;
}

// The engine with a window for the device's messages, as the main frame gives it.
struct Player {
    CWnd window;
    CPlaybackManager* engine;

    Player() : engine(CPlaybackManager::GetInstance()) {
        const RECT rect = {0, 0, 100, 100};
        window.CreateEx(0, nullptr, "notify", WS_POPUP, rect, nullptr, 0);
        engine->SetNotifyWindow(&window);
    }
    ~Player() { delete engine; }

    // Starts from a new engine, so that the next Load opens and decodes the
    // recording again instead of finding it loaded.
    void Eject() {
        delete engine;
        engine = CPlaybackManager::GetInstance();
        engine->SetNotifyWindow(&window);
    }
};

const Recording* Ready(benchmark::State& state, int32_t format) {
    const Recording& recording = TheRecording(format);
    if (!TheNullSound().ok || !recording.ok) {
        state.SkipWithError("the recording could not be made");
        return nullptr;
    }
    return &recording;
}

// The process's resident memory in MB.
double ResidentMb() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return static_cast<double>(counters.WorkingSetSize) / 1e6;
}

void LoadToFirstBuffer(benchmark::State& state, int32_t format) {
    const Recording* recording = Ready(state, format);
    if (!recording)
        return;
    Player player;
    double firstBufferMb = 0;
    double decodedMb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = ResidentMb();
        state.ResumeTiming();
        if (!player.engine->Load(recording->windowsPath.c_str())) {
            state.SkipWithError("the recording did not load");
            return;
        }
        player.engine->Start(TRUE, TRUE);
        state.PauseTiming();
        const bool playing = player.engine->IsPlaying();
        firstBufferMb += ResidentMb() - before;
        player.engine->GetRecordFile()->WaitForSamples(CKWRecordFile::kAllSamples,
                                                       CKWRecordFile::kLoadWaitMs);
        decodedMb += ResidentMb() - before;
        player.Eject();
        state.ResumeTiming();
        if (!playing) {
            state.SkipWithError("the device did not play");
            return;
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["MB_first_buffer"] = firstBufferMb / iterations;
    state.counters["MB_decoded"] = decodedMb / iterations;
}

void BM_LoadToFirstBufferGsm(benchmark::State& state) {
    LoadToFirstBuffer(state, kGsmFormat);
}
BENCHMARK(BM_LoadToFirstBufferGsm)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

void BM_LoadToFirstBufferALaw(benchmark::State& state) {
    LoadToFirstBuffer(state, kALawFormat);
}
BENCHMARK(BM_LoadToFirstBufferALaw)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

void BM_LoadGsm(benchmark::State& state) {
    const Recording* recording = Ready(state, kGsmFormat);
    if (!recording)
        return;
    Player player;
    for (auto _ : state) {
        if (!player.engine->Load(recording->windowsPath.c_str())) {
            state.SkipWithError("the recording did not load");
            return;
        }
        state.PauseTiming();
        player.Eject();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadGsm)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// Start alone: opening the device and writing the first four buffers.
void BM_StartPlayingGsm(benchmark::State& state) {
    const Recording* recording = Ready(state, kGsmFormat);
    if (!recording)
        return;
    Player player;
    if (!player.engine->Load(recording->windowsPath.c_str())) {
        state.SkipWithError("the recording did not load");
        return;
    }
    for (auto _ : state) {
        player.engine->Start(TRUE, TRUE);
        state.PauseTiming();
        const bool playing = player.engine->IsPlaying();
        player.engine->Start(FALSE, TRUE);
        state.ResumeTiming();
        if (!playing) {
            state.SkipWithError("the device did not play");
            return;
        }
    }
}
BENCHMARK(BM_StartPlayingGsm)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    CBenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("load to first buffer, GSM / A-law (s)", "seconds",
                        "BM_LoadToFirstBufferGsm", "BM_LoadToFirstBufferALaw");
    reporter.PrintRatio("memory at the first buffer, GSM / A-law (MB)", "MB_first_buffer",
                        "BM_LoadToFirstBufferGsm", "BM_LoadToFirstBufferALaw");
    reporter.PrintRatio("memory once decoded, GSM / A-law (MB)", "MB_decoded",
                        "BM_LoadToFirstBufferGsm", "BM_LoadToFirstBufferALaw");
    benchmark::Shutdown();
    return 0;
}
