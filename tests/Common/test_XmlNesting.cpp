// Tests of the nesting scan ahead of TinyXML, against TinyXML itself: each
// document is parsed by the library (at depths it survives) and the depth of
// the tree it builds, even when it stops with an error, is what the scan must
// never count below. Each document repeats one construct that a count of tags
// alone would get wrong.
#include "native/gtest.h"
#include "native/tinyxml.h"

#include "Common/XmlNesting.h"

#include <string>
#include <utility>
#include <vector>

namespace {

const int kRepeats = 40;

std::string Repeated(const std::string& text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// The deepest element of the tree TinyXML builds from the text, the root
// element at depth 1; its parse may fail.
int TinyXmlDepth(const std::string& text) {
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    int deepest = 0;
    std::vector<std::pair<const TiXmlNode*, int>> pending{{&document, 0}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        if (depth > deepest)
            deepest = depth;
        for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
            if (child->ToElement())
                pending.emplace_back(child, depth + 1);
        }
    }
    return deepest;
}

struct Case {
    const char* name;
    std::string text;
    bool followed; // the scan follows it to the end; else it refuses it at any depth
};

TEST(XmlNesting, NeverCountsBelowTheDepthTinyXmlReaches) {
    const std::string open = Repeated("<a>", kRepeats);
    const std::string close = Repeated("</a>", kRepeats);
    const Case cases[] = {
        {"plain elements, texts and an empty element",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<r>" + Repeated("<a>x<b/> y ", kRepeats) +
             Repeated("</a>", kRepeats) + "</r>",
         true},
        {"attribute values that hold markup",
         "<r>" + Repeated("<a q=\"/>\" s='</a>' d = \"<b>\">", kRepeats) + close + "</r>", true},
        {"attribute values without quotes", Repeated("<a x=1 y=z>", kRepeats) + close, true},
        {"end tags in comments, CDATA and other constructs",
         "<r>" + Repeated("<a><!-- </a> --><![CDATA[</a>]]><!DOCTYPE x [</a>", kRepeats) + close +
             "</r>",
         true},
        // TinyXML reads these three attributes of a declaration with their quotes,
        // and steps over any other word up to a blank or ">".
        {"declarations inside elements",
         "<r>" + Repeated("<a><?xml version='</a>' encoding=\"x</a>\" ?>", kRepeats) + close +
             "</r>",
         true},
        {"declarations in capitals",
         "<r>" + Repeated("<a><?XML VERSION='</a>'?>", kRepeats) + close + "</r>", true},
        {"a declaration's other word that holds a quote and a \">\"",
         "<r>" + Repeated("<a><?xml foo=\"</a>\" ?>", kRepeats) + close + "</r>", true},
        {"processing instructions end at the first \">\"",
         "<r>" + Repeated("<a><?pi </a>?>", kRepeats) + close + "</r>", true},
        {"references, markup characters and UTF-8 in texts",
         "<r>" + Repeated("<a>&amp;&lt;b&gt; &#38;&#x3C; & \xC3\xA9&nbsp;", kRepeats) + close +
             "</r>",
         true},
        {"names with UTF-8 letters and punctuation",
         "<r>" + Repeated("<\xC3\xA9t\xC3\xA9_1.x-y:z>", kRepeats) +
             Repeated("</\xC3\xA9t\xC3\xA9_1.x-y:z >", kRepeats) + "</r>",
         true},
        {"byte-order marks where TinyXML skips blanks",
         "\xEF\xBB\xBF<r>" + Repeated("<a \xEF\xBB\xBF x='1'\xEF\xBB\xBF>", kRepeats) + close +
             "</r>",
         true},
        {"top-level elements after the first, and a stray end tag", "<r/></x>" + open + close,
         true},
        {"end tags with blanks before \">\"", open + Repeated("</a \n\t>", kRepeats), true},
        // TinyXML ends a numeric reference at the next ";" and takes what lies
        // between for digits: the end tags there are never read.
        {"numeric references that run over end tags",
         "<r>" + Repeated("<a>&#x</a>x31;", kRepeats) + close + "</r>", false},
        {"decimal ones too", "<r>" + Repeated("<a>&#</a>#49;", kRepeats) + close + "</r>", false},
        {"and in attribute values",
         "<r>" + Repeated("<a v=\"&#x\"></a>x31;\">", kRepeats) + close + "</r>", false},
        // A lead byte makes TinyXML step over the bytes after it, markup or not.
        {"a UTF-8 sequence cut short by an end tag",
         "<r>" + Repeated("<a>\xE2</a>", kRepeats) + close + "</r>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int depth = TinyXmlDepth(c.text);
        ASSERT_GE(depth, kRepeats) << "the construct does not nest in TinyXML";
        EXPECT_FALSE(XmlNestsWithin(c.text.c_str(), depth - 1));
        EXPECT_EQ(c.followed, XmlNestsWithin(c.text.c_str(), depth));
        EXPECT_EQ(c.followed, XmlNestsWithin(c.text.c_str(), 1000));
    }
}

// What TinyXML cannot read at all is refused too, and so is a number the scan
// cannot vouch for; what TinyXML stops reading before is not looked at.
TEST(XmlNesting, StopsWhereTinyXmlStops) {
    const struct {
        const char* text;
        bool within;
    } cases[] = {
        {"", true},
        {"  \r\n", true},
        {"<r/> trailing text, never read: <a><a><a>", true},
        {"<r></r>", true},
        {"<r><a></a>", false},              // an element never ended
        {"<r>text to the end", false},      // a text never ended
        {"<r><!-- never ends </r>", false}, // nor a comment
        {"<r><![CDATA[ never ends </r>", false},
        {"<r a=\"never ends></r>", false}, // nor a value
        {"<r a=x\"y></r>", false},         // a quote in a value without quotes
        {"<r a></r>", false},              // an attribute without a value
        {"<r/x></r>", false},              // "/" not before ">"
        {"<r><?xml version=\"1\"", false}, // a declaration never ended
        {"<r>&#x12x34;</r>", false},       // a number with a letter in it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.within, XmlNestsWithin(c.text, 2));
    }
    EXPECT_FALSE(XmlNestsWithin(nullptr, 2));
}

// Far beyond any stack, the scan itself takes no more than a loop.
TEST(XmlNesting, AHundredThousandLevelsAreCountedWithoutRecursion) {
    const std::string deep = Repeated("<a>", 100000) + Repeated("</a>", 100000);
    EXPECT_TRUE(XmlNestsWithin(deep.c_str(), 100000));
    EXPECT_FALSE(XmlNestsWithin(deep.c_str(), 99999));
    EXPECT_FALSE(XmlNestsWithin(deep.c_str(), 256));
}

} // namespace
