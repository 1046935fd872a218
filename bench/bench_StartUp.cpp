// Start-up time and idle cost of the program, each measured the same way for
// Wine's own notepad in the same run, as the floor of what any Win32 program
// pays here. Run through scripts/bench.sh.
//
// Start-up: each iteration starts the program, waits for a visible top-level
// window of that process with the expected title, then closes it and waits for
// the process to end (not timed). The program runs with the bench build's own
// profile.
//
// Start-up to idle (BM_StartUpBesideNotepad): the program, notepad and the
// start-up floor (StartUpFloor.cpp: the program's first screen of windows as a
// bare Win32 program) start in turn, in rotating order, and each is timed to
// its window and on to the moment it is idle with everything painted: its input
// idle has been reached, its window thread answers a message, and no visible
// window of that thread waits for a paint, twice in a row. Counters
// ours_per_notepad (to the window), idle_per_notepad and floor_idle_per_notepad
// (to idle) are ratios of the summed times; idle_per_floor is what the
// program's own work adds to what Wine charges for its windows.
//
// Idle: the program is started and left alone for a while; then the CPU time
// of all its threads over some seconds is reported (counter cpu_ms_per_s), the
// program's side of the Wine server calls included. Wine counts thread times
// in 10 ms ticks: the figure's resolution is 10 ms over the seconds measured.
#include "native/benchmark.h"

#include <windows.h>

#include <winternl.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Matched by title alone: Wine may start a winelib program through a process of
// its own, whose id is not the one CreateProcess reports.
struct SFind {
    const char* titlePrefix;
    HWND found;
};

BOOL CALLBACK Look(HWND hWnd, LPARAM lParam) {
    auto* find = reinterpret_cast<SFind*>(lParam);
    char title[256] = "";
    GetWindowTextA(hWnd, title, sizeof(title));
    if (IsWindowVisible(hWnd) && strstr(title, find->titlePrefix) != nullptr) {
        find->found = hWnd;
        return FALSE;
    }
    return TRUE;
}

// A program of the build, named by its path below the build's folder, with
// backslashes: app\shell\main\ZelDorvane.exe.so.
std::string SiblingPath(const char* pszBelowBuild) {
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string path = self;
    path = path.substr(0, path.find_last_of('\\')); // bench
    path = path.substr(0, path.find_last_of('\\')); // the build
    return path + "\\" + pszBelowBuild;
}

// The program beside the benchmarks in the build.
std::string ProgramPath() {
    return SiblingPath("app\\shell\\main\\ZelDorvane.exe.so");
}

// A program started for one measurement and closed when the object goes.
class CStartedProgram {
public:
    CStartedProgram(std::string command, const char* titlePart) {
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        m_start = std::chrono::steady_clock::now();
        if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &m_child))
            return;
        SFind find{titlePart, nullptr};
        // The started process may be a launcher that ends at once: the window
        // alone tells that the program is up.
        for (;;) {
            Sleep(5);
            EnumWindows(Look, reinterpret_cast<LPARAM>(&find));
            if (find.found != nullptr) {
                m_seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start)
                        .count();
                m_hWnd = find.found;
                break;
            }
            if (std::chrono::steady_clock::now() - m_start > std::chrono::seconds(60))
                break;
        }
    }
    ~CStartedProgram() {
        if (m_hWnd != nullptr)
            PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
        if (m_child.hProcess == nullptr)
            return;
        if (WaitForSingleObject(m_child.hProcess, 30000) != WAIT_OBJECT_0)
            TerminateProcess(m_child.hProcess, 1);
        // The window of the closed program may outlive its process handle briefly.
        while (m_hWnd != nullptr && IsWindow(m_hWnd))
            Sleep(50);
        CloseHandle(m_child.hThread);
        CloseHandle(m_child.hProcess);
    }
    CStartedProgram(const CStartedProgram&) = delete;
    CStartedProgram& operator=(const CStartedProgram&) = delete;

    // Null when the window did not show.
    HWND Window() const { return m_hWnd; }
    // Seconds from CreateProcess to the window shown.
    double SecondsToWindow() const { return m_seconds; }
    // Seconds from CreateProcess to the program idle with its windows
    // painted, after its window showed; -1 when it never got there.
    double SecondsToIdle() {
        if (m_hWnd == nullptr)
            return -1;
        DWORD dwProcessId = 0;
        const DWORD dwThreadId = GetWindowThreadProcessId(m_hWnd, &dwProcessId);
        // The process that owns the window: a winelib program may run in
        // another process than the one started.
        HANDLE hProcess = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, dwProcessId);
        if (hProcess != nullptr) {
            WaitForInputIdle(hProcess, 60000);
            CloseHandle(hProcess);
        }
        // Input idle is reached once, possibly before the window showed, and
        // work posted to itself keeps a program busy without any paint
        // waiting: a second clean probe a little later confirms the first.
        bool bClean = false;
        std::chrono::steady_clock::time_point clean;
        for (;;) {
            DWORD_PTR result = 0;
            if (!SendMessageTimeoutA(m_hWnd, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result))
                return -1;
            const auto now = std::chrono::steady_clock::now();
            if (PaintPending(dwThreadId)) {
                bClean = false;
                Sleep(1);
                continue;
            }
            if (bClean)
                return std::chrono::duration<double>(clean - m_start).count();
            bClean = true;
            clean = now;
            Sleep(kConfirmMs);
        }
    }

private:
    static const DWORD kConfirmMs = 50;

    static BOOL CALLBACK LookForPaint(HWND hWnd, LPARAM lParam) {
        if (!IsWindowVisible(hWnd) || !GetUpdateRect(hWnd, nullptr, FALSE))
            return TRUE;
        *reinterpret_cast<bool*>(lParam) = true;
        return FALSE;
    }
    static BOOL CALLBACK LookForPaintBelow(HWND hWnd, LPARAM lParam) {
        if (!IsWindowVisible(hWnd))
            return TRUE;
        LookForPaint(hWnd, lParam);
        if (!*reinterpret_cast<bool*>(lParam))
            EnumChildWindows(hWnd, LookForPaint, lParam);
        return !*reinterpret_cast<bool*>(lParam);
    }
    // Whether a visible window of the thread, or a visible child of one,
    // has a part to paint.
    static bool PaintPending(DWORD dwThreadId) {
        bool bPending = false;
        EnumThreadWindows(dwThreadId, LookForPaintBelow, reinterpret_cast<LPARAM>(&bPending));
        return bPending;
    }

    PROCESS_INFORMATION m_child = {};
    std::chrono::steady_clock::time_point m_start;
    HWND m_hWnd = nullptr;
    double m_seconds = -1;
};

void RunStartUp(benchmark::State& state, const std::string& command, const char* titlePart) {
    for (auto _ : state) {
        CStartedProgram program(command, titlePart);
        if (program.Window() == nullptr) {
            state.SkipWithError("the program did not show its window");
            return;
        }
        state.SetIterationTime(program.SecondsToWindow());
    }
}

void BM_StartUpZelMoxel(benchmark::State& state) {
    RunStartUp(state, "\"" + ProgramPath() + "\"", "Zel Moxel");
}
BENCHMARK(BM_StartUpZelMoxel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartUpNotepad(benchmark::State& state) {
    RunStartUp(state, "notepad.exe", "Notepad");
}
BENCHMARK(BM_StartUpNotepad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The program, notepad and the floor in turn, the first of each round
// rotating, each to its window and to idle. The iteration time is the
// program's time to idle.
void BM_StartUpBesideNotepad(benchmark::State& state) {
    struct SProgram {
        const char* name;
        std::string command;
        const char* title;
        double dWindow = 0, dIdle = 0;
    };
    SProgram programs[] = {
        {"ours", "\"" + ProgramPath() + "\"", "Zel Moxel"},
        {"notepad", "notepad.exe", "Notepad"},
        {"floor", "\"" + SiblingPath("bench\\StartUpFloor.exe.so") + "\"", "Start-up floor"}};
    const SProgram& ours = programs[0];
    const SProgram& notepad = programs[1];
    const SProgram& floor = programs[2];
    int nTurn = 0;
    for (auto _ : state) {
        double dOursToIdle = -1;
        for (int i = 0; i < 3; ++i) {
            SProgram& started = programs[(i + nTurn) % 3];
            CStartedProgram program(started.command, started.title);
            const double dIdle = program.SecondsToIdle();
            if (dIdle < 0) {
                state.SkipWithError("a program did not show its window or go idle");
                return;
            }
            started.dWindow += program.SecondsToWindow();
            started.dIdle += dIdle;
            if (&started == &ours)
                dOursToIdle = dIdle;
        }
        ++nTurn;
        state.SetIterationTime(dOursToIdle);
    }
    const double nRuns = nTurn > 0 ? nTurn : 1;
    for (const SProgram& program : programs) {
        state.counters[std::string(program.name) + "_window_ms"] = program.dWindow * 1000 / nRuns;
        state.counters[std::string(program.name) + "_idle_ms"] = program.dIdle * 1000 / nRuns;
    }
    const auto Ratio = [](double dTop, double dBottom) { return dBottom > 0 ? dTop / dBottom : 0; };
    state.counters["ours_per_notepad"] = Ratio(ours.dWindow, notepad.dWindow);
    state.counters["idle_per_notepad"] = Ratio(ours.dIdle, notepad.dIdle);
    state.counters["floor_idle_per_notepad"] = Ratio(floor.dIdle, notepad.dIdle);
    state.counters["idle_per_floor"] = Ratio(ours.dIdle, floor.dIdle);
}
BENCHMARK(BM_StartUpBesideNotepad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

// The CPU time of all threads of process dwProcessId so far, in 100 ns units;
// -1 when the system does not list it.
long long ProcessCpuTime(DWORD dwProcessId) {
    ULONG nSize = 1 << 20;
    std::vector<unsigned char> buffer;
    NTSTATUS status;
    do {
        buffer.resize(nSize);
        status = NtQuerySystemInformation(SystemProcessInformation, buffer.data(), nSize, &nSize);
        nSize *= 2;
    } while (status == static_cast<NTSTATUS>(0xC0000004L)); // STATUS_INFO_LENGTH_MISMATCH
    if (status != 0)
        return -1;
    for (size_t offset = 0;;) {
        const auto* pProcess =
            reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(buffer.data() + offset);
        if (static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(pProcess->UniqueProcessId)) ==
            dwProcessId) {
            // The number of threads is the record's second word; the threads
            // follow the record.
            ULONG nThreads = 0;
            memcpy(&nThreads, buffer.data() + offset + sizeof(ULONG), sizeof(nThreads));
            const auto* pThreads = reinterpret_cast<const SYSTEM_THREAD_INFORMATION*>(pProcess + 1);
            long long nTotal = 0;
            for (ULONG i = 0; i < nThreads; ++i)
                nTotal += pThreads[i].KernelTime.QuadPart + pThreads[i].UserTime.QuadPart;
            return nTotal;
        }
        if (pProcess->NextEntryOffset == 0)
            return -1;
        offset += pProcess->NextEntryOffset;
    }
}

const DWORD kSettleMs = 4000;
const DWORD kMeasuredMs = 5000;

void RunIdle(benchmark::State& state, const std::string& command, const char* titlePart) {
    for (auto _ : state) {
        CStartedProgram program(command, titlePart);
        if (program.Window() == nullptr) {
            state.SkipWithError("the program did not show its window");
            return;
        }
        DWORD dwProcessId = 0;
        GetWindowThreadProcessId(program.Window(), &dwProcessId);
        Sleep(kSettleMs);
        const long long nBefore = ProcessCpuTime(dwProcessId);
        Sleep(kMeasuredMs);
        const long long nAfter = ProcessCpuTime(dwProcessId);
        if (nBefore < 0 || nAfter < 0) {
            state.SkipWithError("the system does not list the program's threads");
            return;
        }
        const double dCpuMs = static_cast<double>(nAfter - nBefore) / 10000.0;
        state.counters["cpu_ms_per_s"] = dCpuMs * 1000.0 / kMeasuredMs;
        state.SetIterationTime(kMeasuredMs / 1000.0);
    }
}

void BM_IdleZelMoxel(benchmark::State& state) {
    RunIdle(state, "\"" + ProgramPath() + "\"", "Zel Moxel");
}
BENCHMARK(BM_IdleZelMoxel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_IdleNotepad(benchmark::State& state) {
    RunIdle(state, "notepad.exe", "Notepad");
}
BENCHMARK(BM_IdleNotepad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
