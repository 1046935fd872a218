// FileUrl.cpp: file URLs of recording paths.
#include "FileUrl.h"

#include "Common/AnsiText.h"

namespace {

bool IsPlain(unsigned char c, bool keepColons) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
           c == '.' || c == '_' || c == '~' || c == '-' || (keepColons && c == ':');
}

} // namespace

std::string UrlPathFromPath(const std::string& ansiPath, bool keepColons) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string url;
    for (unsigned char c : Utf8FromAnsi(ansiPath)) {
        if (c == '\\')
            c = '/';
        if (IsPlain(c, keepColons)) {
            url += char(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

std::string FileUrlFromPath(const std::string& ansiPath) {
    const std::string path = UrlPathFromPath(ansiPath, true);
    // A network path already starts with the two slashes of the host part.
    return (path.compare(0, 2, "//") == 0 ? "file:" : "file:///") + path;
}
