// Start-up time and idle cost of the program, each measured the same way for
// Wine's own notepad in the same run, as the floor of what any Win32 program
// pays here. Run through scripts/bench.sh.
//
// Start-up: each iteration starts the program, waits for a visible top-level
// window of that process with the expected title, then closes it and waits for
// the process to end (not timed). The program runs with the bench build's own
// profile.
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

// The program beside the benchmarks in the build: ../app/shell/main/ZelDorvane.exe.so.
std::string ProgramPath() {
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string path = self;
    path = path.substr(0, path.find_last_of('\\')); // bench
    path = path.substr(0, path.find_last_of('\\')); // the build
    return path + "\\app\\shell\\main\\ZelDorvane.exe.so";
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

private:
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
