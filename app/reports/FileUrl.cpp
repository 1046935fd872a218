// FileUrl.cpp: file URLs of recording paths.
#include "FileUrl.h"

#include <windows.h>

namespace {

std::string Utf8FromAnsi(const std::string& ansi) {
    if (ansi.empty())
        return ansi;
    const int wide = MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), nullptr, 0);
    std::wstring utf16(size_t(wide), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), &utf16[0], wide);
    const int narrow =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string utf8(size_t(narrow), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), wide, &utf8[0], narrow, nullptr, nullptr);
    return utf8;
}

bool IsPlain(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
           c == ':' || c == '.' || c == '_' || c == '~' || c == '-';
}

} // namespace

std::string FileUrlFromPath(const std::string& ansiPath) {
    std::string path = Utf8FromAnsi(ansiPath);
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    // A network path already starts with the two slashes of the host part.
    std::string url = path.compare(0, 2, "//") == 0 ? "file:" : "file:///";
    static const char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : path) {
        if (IsPlain(c)) {
            url += char(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}
