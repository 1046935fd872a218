// PdfFontFiles.cpp: report font faces mapped to the Liberation families, whose
// files fontconfig finds.
#include "app/pdf/PdfFontFiles.h"

#include "chart/FontMatch.h"

#include <windows.h>

#include "framework/UnixPath.h"

#include <map>

namespace {

std::string Lower(const std::string& text) {
    std::string lower = text;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// fontconfig substitutes a near family when the one asked for is missing; only
// the family itself will do, so that a text never comes out in a symbol font.
std::string UnixFileOfFamily(const std::string& family) {
    FcPattern* match = chart::MatchFont(family, false);
    if (match == nullptr)
        return std::string();
    std::string file;
    FcChar8* matchedFamily = nullptr;
    FcChar8* matchedFile = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
        FcPatternGetString(match, FC_FILE, 0, &matchedFile) == FcResultMatch &&
        Lower(reinterpret_cast<const char*>(matchedFamily)) == Lower(family))
        file = reinterpret_cast<const char*>(matchedFile);
    FcPatternDestroy(match);
    return file;
}

} // namespace

std::string PdfFontFamilyForFace(const std::string& face) {
    const std::string lower = Lower(face);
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
    std::string windowsPath;
    const std::string unixPath = UnixFileOfFamily(family);
    if (unixPath.empty() || !WindowsPathFromUnix(unixPath.c_str(), windowsPath))
        windowsPath.clear();
    files[family] = windowsPath;
    return windowsPath;
}
