// HostTools.cpp: host commands through the host shell, and name conversions.
#include "HostTools.h"

#include <windows.h>

#include "tests/support/RecordFileHelpers.h"

namespace HostTools {

namespace {

std::string Convert(const std::string& text, UINT from, UINT to) {
    if (text.empty())
        return text;
    const int wide = MultiByteToWideChar(from, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring utf16(size_t(wide), L'\0');
    MultiByteToWideChar(from, 0, text.data(), int(text.size()), &utf16[0], wide);
    const int narrow = WideCharToMultiByte(to, 0, utf16.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string result(size_t(narrow), '\0');
    WideCharToMultiByte(to, 0, utf16.data(), wide, &result[0], narrow, nullptr, nullptr);
    return result;
}

} // namespace

std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

SToolRun RunHost(const std::string& command) {
    SToolRun run;
    run.ok = RunNativeCommand("{ " + command + "\n} 2>&1", &run.output);
    return run;
}

std::string AnsiFromUtf8(const std::string& utf8) {
    return Convert(utf8, CP_UTF8, CP_ACP);
}

std::string Utf8FromAnsi(const std::string& ansi) {
    return Convert(ansi, CP_ACP, CP_UTF8);
}

} // namespace HostTools
