// The player's waveform scope repainted by its timer: five times a second the
// form moves the cursor and repaints the scope, whether or not anything but
// the cursor changed. Timed: one such repaint (the position moved, then a
// whole WM_PAINT into the scope) over a one-hour mu-law recording, and, as its
// anchor, over a one-minute one: the picture is the same number of columns,
// so what the hour costs beyond the minute is the envelope of its samples.
// The scope is 657 pixels wide, the player's narrowest (650 inner columns).
// The recordings repeat one second of a test signal and are made once per
// run in a temporary folder. Run through scripts/bench.sh with a display; the
// medians of five repetitions are compared at the end.
#include "native/benchmark.h"

#include "OutputScope.h"

#include "Common/PlaybackManager.h"
#include "framework/Static.h"
#include "framework/WinApp.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/BenchRatio.h"
#include "tests/support/RecordingFixtures.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <string>

namespace {

CWinApp theApp;

const int32_t kSamplesPerSecond = 8000;
const int32_t kMuLaw = 7;
const int kScopeWidth = 657;
const int kScopeHeight = 60;
const int kRepetitions = 5;
// The form's timer: the cursor of a playing recording moves 1,600 samples a tick.
const int32_t kSamplesPerTick = 1600;

// A mu-law recording of the given seconds in the folder; its path, or empty.
std::string MakeRecording(const CTempFolder& folder, int32_t seconds) {
    const std::string second = EncodeMuLaw(MakeTestSignal(kSamplesPerSecond, 3));
    std::string audio;
    audio.reserve(second.size() * seconds);
    for (int32_t i = 0; i < seconds; ++i)
        audio += second;
    RecordingFields fields;
    fields.format = kMuLaw;
    fields.duration = seconds;
    const std::string path = folder.File("call-" + std::to_string(seconds) + ".zel");
    return WriteWholeFile(path, MakeHeaderV2to4(4, 1440, fields) + audio) ? path : std::string();
}

// A window holding the scope, as the player form's template holds it.
struct ScopeWindow {
    CWnd host;
    CStatic frame;
    COutputScope scope;

    bool Create() {
        if (!host.CreateEx(0, AfxRegisterWndClass(0), "Scope", WS_POPUP | WS_VISIBLE, 0, 0,
                           kScopeWidth + 20, kScopeHeight + 20, nullptr, nullptr))
            return false;
        if (!frame.Create("", WS_CHILD | WS_VISIBLE | SS_BLACKFRAME,
                          CRect(10, 10, 10 + kScopeWidth, 10 + kScopeHeight), &host, 1052))
            return false;
        return scope.SubclassWindow(frame.Detach()) != FALSE;
    }
    ~ScopeWindow() {
        if (scope.GetSafeHwnd() != nullptr)
            scope.DestroyWindow();
        host.DestroyWindow();
    }
};

void RepaintWhilePlaying(benchmark::State& state, int32_t seconds) {
    CTempFolder folder;
    const std::string path = MakeRecording(folder, seconds);
    CPlaybackManager* engine = CPlaybackManager::GetInstance();
    if (path.empty() || !engine->Load(path.c_str())) {
        state.SkipWithError("the recording could not be made or loaded");
        return;
    }
    ScopeWindow window;
    if (!window.Create()) {
        state.SkipWithError("the scope could not be created");
        engine->Unload();
        return;
    }
    const int32_t length = engine->GetRecordFile()->GetSampleCount();
    window.scope.SetLength(length);
    // The first paint after the load, which has to build the envelope, is not timed.
    window.scope.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    int32_t position = 0;
    for (auto _ : state) {
        position = (position + kSamplesPerTick) % length;
        window.scope.SetPosition(position);
        window.scope.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    state.counters["columns"] = window.scope.GetColumnCount();
    // Milliseconds a repaint (real time): the iterations a millisecond, inverted.
    state.counters["repaint_ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 1000.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine->Unload();
}

void BM_ScopeRepaintHour(benchmark::State& state) {
    RepaintWhilePlaying(state, 3600);
}
BENCHMARK(BM_ScopeRepaintHour)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

void BM_ScopeRepaintMinute(benchmark::State& state) {
    RepaintWhilePlaying(state, 60);
}
BENCHMARK(BM_ScopeRepaintMinute)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    CBenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("scope repaint, an hour / a minute (ms)", "repaint_ms",
                        "BM_ScopeRepaintHour", "BM_ScopeRepaintMinute");
    delete CPlaybackManager::GetInstance();
    benchmark::Shutdown();
    return 0;
}
