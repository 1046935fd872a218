// FileUrl.cpp: file URLs of recording paths.
#include "FileUrl.h"

#include "Common/AnsiText.h"

#include <windows.h>

namespace {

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
