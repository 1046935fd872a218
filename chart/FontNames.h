// FontNames.h: faces found by the names in a Windows system's list of installed
// fonts (the "Fonts" values of HKLM and HKCU), and the metric-compatible
// families that stand in for each other.
//   InstalledFont          - one value of the list
//   MetricCompatibleFamily - Arial for Liberation Sans, and so on, both ways
//   PickInstalledFont      - the face of the list that stands for a family
// Plain string work, so that it is the same and tested on every platform.
#pragma once

#include "FontMatch.h"

#include <string>
#include <vector>

namespace chart {

// A value like "Arial Bold (TrueType)" = "arialbd.ttf". The name holds the full
// names of the file's faces, " & " between those of a collection, in the order
// of their indexes; the file is a name in the fonts folder or a full path.
struct InstalledFont {
    std::string name;
    std::string file;
};

// The text with A to Z made lower case: family names compare without case.
std::string LowerAscii(const std::string& text);

// The family whose glyphs have the same widths: Liberation Sans for Arial and
// Arial for Liberation Sans, the same for Times New Roman and Liberation Serif,
// Courier New and Liberation Mono. Empty for any other family.
std::string MetricCompatibleFamily(const std::string& family);

// The regular or bold face of the family (names compared without case) among
// the TrueType and OpenType fonts of the list; when the family has no such face,
// its metric-compatible family's, and then a common sans-serif family's.
// Without a bold face the regular one is given, to be drawn bold. A bare file
// name is taken as one in fontsFolder. False when none of those families is
// installed.
bool PickInstalledFont(const std::vector<InstalledFont>& fonts, const std::string& fontsFolder,
                       const std::string& family, bool bold, FontFile& file);

} // namespace chart
