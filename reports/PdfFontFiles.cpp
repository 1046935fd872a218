// PdfFontFiles.cpp: report font faces mapped to the Liberation families, whose
// files the chart library's font match finds.
#include "PdfFontFiles.h"

#include "chart/FontMatch.h"
#include "chart/FontNames.h"

#include <windows.h>

#ifdef __WINE__
#include "framework/UnixPath.h"
#endif

#include <map>

namespace {

// The system substitutes a near family when the one asked for is missing; only
// the family itself will do, so that a text never comes out in a symbol font.
// The PDF library reads a file's first face, so a face further into a
// collection will not do either.
std::string FileOfFamily(const std::string& family) {
    chart::FontFile file;
    if (family.empty() || !chart::MatchFont(family, false, file) || file.index != 0 ||
        chart::LowerAscii(file.family) != chart::LowerAscii(family))
        return std::string();
    return file.path;
}

// The file as the program's own file calls open it.
std::string WindowsPathOf(const std::string& path) {
#ifdef __WINE__
    std::string windowsPath;
    if (!WindowsPathFromUnix(path.c_str(), windowsPath))
        windowsPath.clear();
    return windowsPath;
#else
    return path;
#endif
}

} // namespace

std::string PdfFontFamilyForFace(const std::string& face) {
    const std::string lower = chart::LowerAscii(face);
    if (lower.find("times") != std::string::npos || lower == "georgia" || lower == "serif")
        return "Liberation Serif";
    if (lower.find("courier") != std::string::npos || lower == "consolas" ||
        lower == "lucida console" || lower == "monospace")
        return "Liberation Mono";
    return "Liberation Sans";
}

std::string PdfFontFileForFace(const std::string& face) {
    // Three families at most; the user-interface thread alone exports.
    static std::map<std::string, std::string> files;
    const std::string family = PdfFontFamilyForFace(face);
    const auto found = files.find(family);
    if (found != files.end())
        return found->second;
    std::string path = FileOfFamily(family);
    // Windows has the Liberation families only where a user installed them:
    // the Windows family of the same widths stands in.
    if (path.empty())
        path = FileOfFamily(chart::MetricCompatibleFamily(family));
    const std::string windowsPath = path.empty() ? std::string() : WindowsPathOf(path);
    files[family] = windowsPath;
    return windowsPath;
}
