// test_FontMatch.cpp: the system's faces for the families that charts and PDF
// exports ask for (fontconfig under Wine, the registry's font list on Windows):
// each a scalable file that FreeType opens at the index given, of the family
// the match names, upright, and bold exactly where bold was asked for.
#include "native/gtest.h"

#include "chart/FontMatch.h"
#include "chart/FontNames.h"
#include "native/cairo.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

class FontMatchTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(0, FT_Init_FreeType(&m_library)); }
    void TearDown() override {
        if (m_library != nullptr)
            FT_Done_FreeType(m_library);
    }

    FT_Library m_library = nullptr;
};

TEST_F(FontMatchTest, FamiliesAreFacesFreeTypeOpens) {
    // The report faces and their stand-ins, and a family no system has, which
    // still draws in some face.
    const char* const families[] = {
        "Arial",           "Times New Roman",  "Courier New", "Liberation Sans", "Liberation Serif",
        "Liberation Mono", "No Such Family Zq"};
    for (const char* family : families) {
        for (bool bold : {false, true}) {
            SCOPED_TRACE(testing::Message() << family << (bold ? " bold" : ""));
            chart::FontFile file;
            ASSERT_TRUE(chart::MatchFont(family, bold, file));
            FT_Face face = nullptr;
            ASSERT_EQ(0, FT_New_Face(m_library, file.path.c_str(), file.index, &face))
                << file.path << " #" << file.index;
            EXPECT_TRUE(FT_IS_SCALABLE(face)) << file.path;
            EXPECT_EQ(Lower(file.family), Lower(face->family_name)) << file.path;
            EXPECT_EQ(0, face->style_flags & FT_STYLE_FLAG_ITALIC) << file.path;
            const bool boldFace = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
            EXPECT_EQ(bold, boldFace || file.synthesizeBold) << file.path;
            EXPECT_FALSE(boldFace && file.synthesizeBold) << "a bold face is not made bolder";
            EXPECT_NE(0u, FT_Get_Char_Index(face, 'A')) << "a text face, not a symbol one";
            // The report families and their stand-ins have the same widths: one
            // of the two is always there.
            const std::string compatible = chart::MetricCompatibleFamily(family);
            if (!compatible.empty()) {
                EXPECT_TRUE(Lower(file.family) == Lower(family) ||
                            Lower(file.family) == Lower(compatible))
                    << file.family;
            }
            FT_Done_Face(face);
        }
    }
}

} // namespace
