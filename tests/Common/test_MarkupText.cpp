// test_MarkupText.cpp: the escaping of texts for the XML files and HTML pages.
#include "native/gtest.h"

#include "Common/MarkupText.h"

namespace {

// Both modes turn &, < and > into references and CR and LF into numeric ones, so "a\r\r\nb" gives
// "a&#13;&#13;&#10;b"; only Escaped turns double quotes into &quot;, and single quotes, tabs and
// other bytes pass unchanged.
TEST(MarkupTextTest, MarkupAndLineBreaksBecomeReferencesAndQuotesAsAsked) {
    const struct {
        const char* text;
        const char* kept;    // EMarkupQuotes::Kept
        const char* escaped; // EMarkupQuotes::Escaped
    } kCases[] = {
        {"", "", ""},
        {"plain text 123", "plain text 123", "plain text 123"},
        {"R&D <new> >calls", "R&amp;D &lt;new&gt; &gt;calls", "R&amp;D &lt;new&gt; &gt;calls"},
        {"&amp;", "&amp;amp;", "&amp;amp;"}, // a reference in the text is text
        {"\"Jos\xe9\" O'Neil", "\"Jos\xe9\" O'Neil", "&quot;Jos\xe9&quot; O'Neil"},
        {"a\r\r\nb\nc", "a&#13;&#13;&#10;b&#10;c", "a&#13;&#13;&#10;b&#10;c"},
        {"tab\there \x01\x7f\xc3\xa9", "tab\there \x01\x7f\xc3\xa9", "tab\there \x01\x7f\xc3\xa9"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EscapeMarkup(c.text, EMarkupQuotes::Kept), c.kept);
        EXPECT_EQ(EscapeMarkup(c.text, EMarkupQuotes::Escaped), c.escaped);
    }
}

// A null pointer gives an empty string in either mode.
TEST(MarkupTextTest, ANullTextIsEmpty) {
    EXPECT_EQ(EscapeMarkup(nullptr, EMarkupQuotes::Kept), "");
    EXPECT_EQ(EscapeMarkup(nullptr, EMarkupQuotes::Escaped), "");
}

} // namespace
