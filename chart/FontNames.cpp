// FontNames.cpp: families found by the names of the installed-font list.
#include "FontNames.h"

namespace chart {

namespace {

// Families that every Windows installation has (Arial, Tahoma, Microsoft Sans
// Serif, Segoe UI) or a Wine one takes from its host (Liberation Sans, DejaVu
// Sans), to draw in when the family asked for and its stand-in are missing.
const char* const kDefaultFamilies[] = {"Arial",  "Liberation Sans",      "DejaVu Sans",
                                        "Tahoma", "Microsoft Sans Serif", "Segoe UI"};

const char* const kMetricCompatible[][2] = {{"Arial", "Liberation Sans"},
                                            {"Times New Roman", "Liberation Serif"},
                                            {"Courier New", "Liberation Mono"}};

bool CutSuffix(std::string& text, const std::string& lowerSuffix) {
    if (text.size() < lowerSuffix.size() ||
        LowerAscii(text.substr(text.size() - lowerSuffix.size())) != lowerSuffix)
        return false;
    text.resize(text.size() - lowerSuffix.size());
    return true;
}

// The full names of the faces a list value names, by their index in the file;
// none for a raster or vector font (.fon), which has no kind in its name and no
// outlines that FreeType could scale.
std::vector<std::string> FaceNames(const std::string& name) {
    std::string faces = name;
    if (!CutSuffix(faces, " (truetype)") && !CutSuffix(faces, " (opentype)"))
        return {};
    std::vector<std::string> names;
    size_t start = 0;
    for (;;) {
        const size_t end = faces.find(" & ", start);
        names.push_back(faces.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            return names;
        start = end + 3;
    }
}

std::string PathIn(const std::string& fontsFolder, const std::string& file) {
    // Fonts of a user, and those Wine takes from its host, are listed by a full
    // path; those in the fonts folder by their file name alone.
    if (file.find_first_of(":\\/") != std::string::npos || fontsFolder.empty())
        return file;
    const char last = fontsFolder[fontsFolder.size() - 1];
    return fontsFolder + (last == '\\' || last == '/' ? "" : "\\") + file;
}

// The family's own regular or bold face, without a substitute.
bool PickFamily(const std::vector<InstalledFont>& fonts, const std::string& fontsFolder,
                const std::string& family, bool bold, FontFile& file) {
    const std::string wanted = LowerAscii(family);
    if (wanted.empty())
        return false;
    const InstalledFont* found[2] = {nullptr, nullptr}; // regular, bold
    int foundIndex[2] = {0, 0};
    std::string foundFamily[2];
    for (const InstalledFont& font : fonts) {
        const std::vector<std::string> names = FaceNames(font.name);
        for (size_t index = 0; index < names.size(); ++index) {
            std::string face = names[index];
            const bool isBold = CutSuffix(face, " bold");
            if (!isBold)
                CutSuffix(face, " regular");
            if (LowerAscii(face) != wanted || found[isBold] != nullptr)
                continue;
            found[isBold] = &font;
            foundIndex[isBold] = static_cast<int>(index);
            foundFamily[isBold] = face;
        }
    }
    // The face asked for, else the family's other one: a bold-only family is
    // still itself when regular is asked.
    const int kind = found[bold] != nullptr ? bold : !bold;
    if (found[kind] == nullptr)
        return false;
    file.path = PathIn(fontsFolder, found[kind]->file);
    file.index = foundIndex[kind];
    file.family = foundFamily[kind];
    file.synthesizeBold = bold && kind == 0;
    return true;
}

} // namespace

std::string MetricCompatibleFamily(const std::string& family) {
    const std::string lower = LowerAscii(family);
    for (const auto& pair : kMetricCompatible)
        for (int side = 0; side < 2; ++side)
            if (lower == LowerAscii(pair[side]))
                return pair[1 - side];
    return std::string();
}

bool PickInstalledFont(const std::vector<InstalledFont>& fonts, const std::string& fontsFolder,
                       const std::string& family, bool bold, FontFile& file) {
    if (PickFamily(fonts, fontsFolder, family, bold, file) ||
        PickFamily(fonts, fontsFolder, MetricCompatibleFamily(family), bold, file))
        return true;
    for (const char* fallback : kDefaultFamilies)
        if (PickFamily(fonts, fontsFolder, fallback, bold, file))
            return true;
    return false;
}

std::string LowerAscii(const std::string& text) {
    std::string lower = text;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

} // namespace chart
