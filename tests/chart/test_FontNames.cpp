// test_FontNames.cpp: faces picked by name from a list of installed fonts as
// Windows keeps it in the registry (and as Wine fills it from its host): the
// family's regular and bold faces, collections, full paths and file names,
// fonts without outlines passed over, and the substitutes when a family is
// missing.
#include "native/gtest.h"

#include "chart/FontNames.h"

namespace {

using chart::FontFile;
using chart::InstalledFont;

const char kFolder[] = "C:\\Windows\\Fonts";

// Part of a real Windows list, with a user's font, a raster font and a
// collection whose second face is a family of its own.
const std::vector<InstalledFont> kWindowsFonts = {
    {"Arial (TrueType)", "arial.ttf"},
    {"Arial Black (TrueType)", "ariblk.ttf"},
    {"Arial Bold (TrueType)", "arialbd.ttf"},
    {"Arial Bold Italic (TrueType)", "arialbi.ttf"},
    {"Arial Italic (TrueType)", "ariali.ttf"},
    {"Cambria & Cambria Math (TrueType)", "cambria.ttc"},
    {"Courier 10,12,15", "courier.fon"},
    {"Courier New Bold (TrueType)", "courbd.ttf"},
    {"Courier New (TrueType)", "cour.ttf"},
    {"Segoe UI Semibold (TrueType)", "seguisb.ttf"},
    {"Segoe UI (TrueType)", "segoeui.ttf"},
    {"Times New Roman Bold Italic (TrueType)", "timesbi.ttf"},
    {"Times New Roman (TrueType)", "times.ttf"},
    {"Frutiger Next Regular (OpenType)",
     "C:\\Users\\ana\\AppData\\Local\\Microsoft\\Windows\\Fonts\\"
     "FrutigerNext.otf"},
    {"Frutiger Next Bold (OpenType)", "C:\\Users\\ana\\AppData\\Local\\Microsoft\\Windows\\Fonts\\"
                                      "FrutigerNext-Bold.otf"},
    {"Only Heavy Bold (TrueType)", "heavy.ttf"},
    {"MS Sans Serif", "sserife.fon"},
};

// As Wine lists its host's fonts: full paths on drive Z:, no Windows families.
const std::vector<InstalledFont> kWineFonts = {
    {"Courier", "coure.fon"},
    {"DejaVu Sans (TrueType)", "Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSans.ttf"},
    {"Liberation Sans (TrueType)",
     "Z:\\usr\\share\\fonts\\truetype\\liberation2\\LiberationSans-Regular.ttf"},
    {"Liberation Sans Bold (TrueType)",
     "Z:\\usr\\share\\fonts\\truetype\\liberation2\\LiberationSans-Bold.ttf"},
    {"Liberation Serif (TrueType)",
     "Z:\\usr\\share\\fonts\\truetype\\liberation2\\LiberationSerif-Regular.ttf"},
};

struct SPick {
    const char* family;
    bool bold;
    const char* path; // nullptr: none found
    int index;
    const char* foundFamily;
    bool synthesizeBold;
};

void ExpectPicks(const std::vector<InstalledFont>& fonts, const std::vector<SPick>& picks) {
    for (const SPick& pick : picks) {
        SCOPED_TRACE(testing::Message() << pick.family << (pick.bold ? " bold" : ""));
        FontFile file;
        file.synthesizeBold = !pick.synthesizeBold; // overwritten by every pick
        const bool found = chart::PickInstalledFont(fonts, kFolder, pick.family, pick.bold, file);
        ASSERT_EQ(pick.path != nullptr, found);
        if (!found)
            continue;
        EXPECT_EQ(pick.path, file.path);
        EXPECT_EQ(pick.index, file.index);
        EXPECT_EQ(pick.foundFamily, file.family);
        EXPECT_EQ(pick.synthesizeBold, file.synthesizeBold);
    }
}

TEST(FontNamesTest, FamiliesFindTheirRegularAndBoldFaces) {
    ExpectPicks(
        kWindowsFonts,
        {
            {"Arial", false, "C:\\Windows\\Fonts\\arial.ttf", 0, "Arial", false},
            {"Arial", true, "C:\\Windows\\Fonts\\arialbd.ttf", 0, "Arial", false},
            {"arial", true, "C:\\Windows\\Fonts\\arialbd.ttf", 0, "Arial", false},
            // A family whose name another family's begins with is that family.
            {"Arial Black", false, "C:\\Windows\\Fonts\\ariblk.ttf", 0, "Arial Black", false},
            {"COURIER NEW", false, "C:\\Windows\\Fonts\\cour.ttf", 0, "Courier New", false},
            {"Courier New", true, "C:\\Windows\\Fonts\\courbd.ttf", 0, "Courier New", false},
            // No bold face of its own (only a bold italic): the regular drawn bold.
            {"Times New Roman", true, "C:\\Windows\\Fonts\\times.ttf", 0, "Times New Roman", true},
            // Second face of a collection, by its place in the name.
            {"Cambria Math", false, "C:\\Windows\\Fonts\\cambria.ttc", 1, "Cambria Math", false},
            {"Cambria", false, "C:\\Windows\\Fonts\\cambria.ttc", 0, "Cambria", false},
            // A weight in the family's own name is no bold face of another family.
            {"Segoe UI", true, "C:\\Windows\\Fonts\\segoeui.ttf", 0, "Segoe UI", true},
            {"Segoe UI Semibold", false, "C:\\Windows\\Fonts\\seguisb.ttf", 0, "Segoe UI Semibold",
             false},
            // A user's fonts are listed by their full path; "Regular" is part of
            // a name, not of the family.
            {"Frutiger Next", false,
             "C:\\Users\\ana\\AppData\\Local\\Microsoft\\Windows\\Fonts\\FrutigerNext.otf", 0,
             "Frutiger Next", false},
            {"Frutiger Next", true,
             "C:\\Users\\ana\\AppData\\Local\\Microsoft\\Windows\\Fonts\\FrutigerNext-Bold.otf", 0,
             "Frutiger Next", false},
            // A face's full name finds that face.
            {"Arial Italic", false, "C:\\Windows\\Fonts\\ariali.ttf", 0, "Arial Italic", false},
            // A family with a bold face alone is still itself.
            {"Only Heavy", false, "C:\\Windows\\Fonts\\heavy.ttf", 0, "Only Heavy", false},
        });
}

TEST(FontNamesTest, MissingFamiliesTakeASubstituteThatIsInstalled) {
    ExpectPicks(
        kWindowsFonts,
        {
            // The Liberation families are the Windows ones of the same widths.
            {"Liberation Sans", false, "C:\\Windows\\Fonts\\arial.ttf", 0, "Arial", false},
            {"Liberation Sans", true, "C:\\Windows\\Fonts\\arialbd.ttf", 0, "Arial", false},
            {"Liberation Serif", false, "C:\\Windows\\Fonts\\times.ttf", 0, "Times New Roman",
             false},
            {"Liberation Mono", true, "C:\\Windows\\Fonts\\courbd.ttf", 0, "Courier New", false},
            // Any other missing family, a raster font's name, or no name at all,
            // draws in a common sans-serif family.
            {"Verdana", false, "C:\\Windows\\Fonts\\arial.ttf", 0, "Arial", false},
            {"Courier", false, "C:\\Windows\\Fonts\\arial.ttf", 0, "Arial", false},
            {"MS Sans Serif", false, "C:\\Windows\\Fonts\\arial.ttf", 0, "Arial", false},
            {"", false, "C:\\Windows\\Fonts\\arial.ttf", 0, "Arial", false},
        });
    ExpectPicks(
        kWineFonts,
        {
            {"Arial", false,
             "Z:\\usr\\share\\fonts\\truetype\\liberation2\\LiberationSans-Regular.ttf", 0,
             "Liberation Sans", false},
            {"Arial", true, "Z:\\usr\\share\\fonts\\truetype\\liberation2\\LiberationSans-Bold.ttf",
             0, "Liberation Sans", false},
            {"Times New Roman", true,
             "Z:\\usr\\share\\fonts\\truetype\\liberation2\\LiberationSerif-Regular.ttf", 0,
             "Liberation Serif", true},
            // Neither Courier New nor its stand-in: the first default installed.
            {"Courier New", false,
             "Z:\\usr\\share\\fonts\\truetype\\liberation2\\LiberationSans-Regular.ttf", 0,
             "Liberation Sans", false},
        });
    // A list with no default family at all finds nothing rather than a symbol font.
    ExpectPicks(
        {{"Wingdings (TrueType)", "wingding.ttf"}, {"Courier", "coure.fon"}},
        {{"Arial", false, nullptr, 0, "", false}, {"Courier", false, nullptr, 0, "", false}});
}

TEST(FontNamesTest, MetricCompatibleFamiliesStandForEachOther) {
    const struct {
        const char* family;
        const char* compatible;
    } cases[] = {{"Arial", "Liberation Sans"},
                 {"liberation sans", "Arial"},
                 {"Times New Roman", "Liberation Serif"},
                 {"Liberation Serif", "Times New Roman"},
                 {"Courier New", "Liberation Mono"},
                 {"LIBERATION MONO", "Courier New"},
                 {"Courier", ""},
                 {"Arial Black", ""},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(c.compatible, chart::MetricCompatibleFamily(c.family)) << c.family;
}

} // namespace
