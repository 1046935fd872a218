// FontMatch.h: the font file that stands for a family, shared by the chart
// library's FreeType faces and the PDF writer's font files.
//   FontFile   - a face: its file, its index in the file, its family
//   MatchFont  - the system's best face for a family (fontconfig under Wine,
//                the installed fonts of the registry on Windows)
#pragma once

#include <string>

namespace chart {

struct FontFile {
    // The file as FreeType opens it: a Unix path under Wine, a Windows path on
    // Windows.
    std::string path;
    // The face's index in a collection file (.ttc); 0 in a single-face file.
    int index = 0;
    // The family of the face found, which may be a substitute for the one asked.
    std::string family;
    // Bold was asked for and the family has no bold face: its regular face is to
    // be drawn bold.
    bool synthesizeBold = false;
};

// The regular-slant face of the family, bold or regular. The system may give a
// substitute family (file.family says which); false only when it has no font
// at all.
bool MatchFont(const std::string& family, bool bold, FontFile& file);

} // namespace chart
