// HostCommand.cpp: the host's shell and paths, through the C library in a
// winelib program and through Wine in a Windows program.
#include "HostCommand.h"

#include <windows.h>

#include <cstdio>

#ifdef __WINE__

#include "framework/UnixPath.h"

bool RunNativeCommand(const std::string& command, std::string* output) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    output->clear();
    char buffer[256];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output->append(buffer, got);
    return pclose(pipe) == 0;
}

std::string HostPath(const std::string& windowsPath) {
    std::string unixPath;
    return UnixPathFromWindows(windowsPath.c_str(), unixPath) ? unixPath : std::string();
}

std::string WindowsPathFromHost(const std::string& hostPath) {
    std::string windowsPath;
    return WindowsPathFromUnix(hostPath.c_str(), windowsPath) ? windowsPath : std::string();
}

#else // a Windows program

#include "TempFolder.h"

#include <algorithm>
#include <vector>

namespace {

// A function that Wine's kernel32 exports; null on Windows itself.
template <typename Function> Function WineFunction(const char* name) {
    const FARPROC address = GetProcAddress(GetModuleHandleA("kernel32.dll"), name);
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

// One argument of a Windows command line, as the platform's parser splits it;
// the text holds no backslash before a quote.
std::string CommandLineArgument(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
    return quoted + "\"";
}

} // namespace

bool RunNativeCommand(const std::string& command, std::string* output) {
    output->clear();
    const CTempFolder folder;
    std::string hostFolder = HostPath(folder.Path());
    while (!hostFolder.empty() && hostFolder.back() == '/')
        hostFolder.pop_back();
    const std::string shell = WindowsPathFromHost("/bin/sh");
    if (hostFolder.empty() || shell.empty() || !WriteWholeFile(folder.File("command"), command))
        return false;
    // The command runs as popen runs it; the status is written whole or not
    // at all, so that a half-written status reads as none.
    const std::string script = "/bin/sh -c \"$(cat \"$1/command\")\" >\"$1/output\"; "
                               "echo $? >\"$1/status.part\" && mv \"$1/status.part\" \"$1/status\"";
    std::string line = CommandLineArgument(shell) + " -c " + CommandLineArgument(script) + " sh " +
                       CommandLineArgument(hostFolder);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION child = {};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &child))
        return false;
    // A Unix program has no Windows process to hand back.
    for (HANDLE handle : {child.hProcess, child.hThread}) {
        if (handle)
            CloseHandle(handle);
    }
    // Most commands end within a few tens of milliseconds: the first looks
    // come soon after each other.
    const std::string status = folder.File("status");
    const DWORD start = GetTickCount();
    for (DWORD pause = 1; !FileExists(status); pause = std::min<DWORD>(2 * pause, 10)) {
        if (GetTickCount() - start > kHostCommandTimeoutMs) {
            fprintf(stderr, "the host command did not end within %lu ms: %s\n",
                    kHostCommandTimeoutMs, command.c_str());
            return false;
        }
        Sleep(pause);
    }
    *output = ReadWholeFile(folder.File("output"));
    return ReadWholeFile(status) == "0\n";
}

std::string HostPath(const std::string& windowsPath) {
    typedef char*(CDECL * UnixFileName)(LPCWSTR);
    static const UnixFileName convert = WineFunction<UnixFileName>("wine_get_unix_file_name");
    const int length = MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, nullptr, 0);
    if (!convert || windowsPath.empty() || length <= 0)
        return std::string();
    std::vector<WCHAR> wide(length);
    MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide.data(), length);
    char* unixPath = convert(wide.data());
    if (!unixPath)
        return std::string();
    const std::string hostPath = unixPath;
    HeapFree(GetProcessHeap(), 0, unixPath);
    return hostPath;
}

std::string WindowsPathFromHost(const std::string& hostPath) {
    typedef WCHAR*(CDECL * DosFileName)(const char*);
    static const DosFileName convert = WineFunction<DosFileName>("wine_get_dos_file_name");
    WCHAR* wide = convert && !hostPath.empty() ? convert(hostPath.c_str()) : nullptr;
    if (!wide)
        return std::string();
    const int length = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string windowsPath(length > 0 ? length : 1, '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, -1, &windowsPath[0], length, nullptr, nullptr);
    HeapFree(GetProcessHeap(), 0, wide);
    windowsPath.resize(windowsPath.size() - 1);
    return windowsPath;
}

#endif
