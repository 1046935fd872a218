// HostTools.cpp: host commands through the host shell, and name conversions.
#include "HostTools.h"

#include <windows.h>

#include "tests/support/RecordFileHelpers.h"

#include <cstdlib>
#include <sstream>
#include <vector>

namespace HostTools {

namespace {

std::string Convert(const std::string& text, UINT from, UINT to) {
    if (text.empty())
        return text;
    const int wide = MultiByteToWideChar(from, 0, text.data(), int(text.size()), nullptr, 0);
    // Not std::wstring: its library code is built for 4-byte characters.
    std::vector<WCHAR> utf16(size_t(wide > 0 ? wide : 1));
    MultiByteToWideChar(from, 0, text.data(), int(text.size()), utf16.data(), wide);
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

std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += char(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
    return bytes;
}

std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    if (!line.empty() && line.back() == separator)
        parts.push_back(std::string());
    return parts;
}

} // namespace HostTools
