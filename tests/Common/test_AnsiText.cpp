// test_AnsiText.cpp: texts of the ANSI code page (Windows-1252 here) in UTF-8.
#include "native/gtest.h"

#include "Common/AnsiText.h"

#include <windows.h>

namespace {

TEST(AnsiTextTest, EveryByteBecomesItsCharacterInUtf8) {
    const struct {
        std::string ansi;
        std::string utf8;
    } cases[] = {
        {"", ""},
        {"plain ASCII, 100% & <more>", "plain ASCII, 100% & <more>"},
        {"Ren\xE9"
         "e",
         "Ren\xC3\xA9"
         "e"},
        {"\x80 5", "\xE2\x82\xAC 5"}, // the euro sign lies outside Latin-1
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {std::string(5000, '\xC5'),
         [] {
             std::string s;
             for (int i = 0; i < 5000; ++i)
                 s += "\xC3\x85";
             return s;
         }()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.utf8, Utf8FromAnsi(c.ansi)) << c.ansi.substr(0, 40);
        EXPECT_EQ(c.ansi, RecodeText(c.utf8, CP_UTF8, CP_ACP)) << "and back";
    }
}

TEST(AnsiTextTest, CharactersTheTargetLacksBecomeALookAlikeOrItsSubstitute) {
    // Windows-1252 has neither omega nor the CJK letter: the first is written
    // as the Latin letter it looks like, the second as '?'.
    EXPECT_EQ("aOb?", RecodeText("a\xCE\xA9"
                                 "b\xE4\xB8\xAD",
                                 CP_UTF8, CP_ACP));
    EXPECT_EQ("\xEF\xBF\xBD", RecodeText("\xFF", CP_UTF8, CP_UTF8)) << "a byte UTF-8 cannot read";
}

} // namespace
