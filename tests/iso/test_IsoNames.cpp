// Tests of the names an item gets in an image: the hash and its base-36 code,
// the 9660 short and hashed forms (by characters of the UTF-8 names) and the
// Joliet forms in UCS-2 (with the 64-unit limit).
#include "native/gtest.h"

#include "tests/support/TempFolder.h"

#include "IsoNames.h"

#include "Common/WidePath.h"

#include <windows.h>

#include <string>

namespace {

std::u16string Ucs2FromUtf8(const std::string& utf8) {
    const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::u16string wide(units, u'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()),
                        reinterpret_cast<WCHAR*>(&wide[0]), units);
    return wide;
}

std::string Utf8(const std::u16string& text) {
    return BytesFromWide(text, CP_UTF8);
}

} // namespace

// Reference values worked out by hand from the hash's definition: bytes count
// as signed 8-bit values, UCS-2 units above 0x7F as their own value.
TEST(IsoNames, HashAndCodeFollowTheDefinition) {
    struct Case {
        std::string text;
        uint32_t hash;
        const char* code;
    } cases[] = {
        {"", 0x26B93095u, "SP79"},           {"README", 0x3B6F59BFu, "OGCF"},
        {"README.TXT", 0x14F6C189u, "EHL5"}, {"caf\xe9", 0x166437B2u, "NU7M"},
        {"DATA.200", 0x5D3FE331u, "FZ8X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.hash, IsoNameHash(c.text.data(), c.text.size()));
        EXPECT_EQ(c.code, IsoHashCode(c.hash));
        const std::u16string ascii(c.text.begin(), c.text.end());
        if (c.text.find('\xe9') == std::string::npos) {
            EXPECT_EQ(c.hash, IsoNameHash(ascii));
        }
    }
    EXPECT_EQ(0x699BC8B2u, IsoNameHash(u"caf\u00e9"));
    EXPECT_EQ("0000", IsoHashCode(0));
    EXPECT_EQ("ZZZZ", IsoHashCode(36u * 36 * 36 * 36 - 1));
    EXPECT_EQ("0001", IsoHashCode(36u * 36 * 36 * 36 + 1)); // the last four digits only
}

TEST(IsoNames, ShortName9660) {
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"report.final.pdf", "REPORT.F.PDF"}, // the dot of 'pdf' lies beyond 8 characters
        {".profile", ".PROFILE"},             // a leading dot starts no extension
        {"data.2009", "DATA.200"},            // four characters reject the extension
        {"data.2010", "DATA.201"},
        {"readme", "README"},
        {"README", "README"},
        {"a.b.cdef", "A.B.CDEF"},
        {"ab.txt", "AB.TXT"},
        {"abcdefgh.txt", "ABCDEFGH.TXT"},
        {"abcdefghijk", "ABCDEFGH"},
        {"abc.", "ABC."},
        {"x.t~x", "X.T~X"},
        {"my file.t x", "MY_FILE."},     // an unsafe character rejects the extension
        {"caf\xc3\xa9.zel", "CAF_.ZEL"}, // one '_' a character, whatever its bytes
        {"a+b$c-d_e", "A_B$C-D_"},
        {"\xce\xba\xce\xb1\xce\xbb\xce\xb7\xce\xbc\xce\xad\xcf\x81\xce\xb1.zel",
         "________.ZEL"},                                        // Greek, 8 letters
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.txt", "___.TXT"}, // CJK, 3 characters
        {"ab\xe2\x82\xac"
         "cd.z\xe2\x82\xac",
         "AB_CD.Z_"},                      // '\u20ac' rejects the extension
        {"\xf0\x9f\x98\x80.zel", "_.ZEL"}, // beyond 65,536: one character
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, IsoShortName9660(c.name)) << c.name;
}

TEST(IsoNames, HashedName9660) {
    struct Case {
        const char* name;
        bool noExtension;
        const char* expected;
    } cases[] = {
        {"README", false, "REA~OGCF"},
        {"README.TXT", false, "REA~EHL5.TXT"},
        {"README.TXT", true, "REA~EHL5"},
        {"DATA.200", false, "DAT~FZ8X.200"},
        {"AB", false, "AB_~NE2W"},
        {"A.TXT", false, "A__~6878.TXT"}, // the base ends before the extension's dot
        {"A.TXT", true, "A__~6878"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, IsoHashedName9660(c.name, c.noExtension)) << c.name;
    EXPECT_EQ("A__~0Z0Z.TXT", IsoCodedName9660("A.TXT", false, "0Z0Z"));
}

TEST(IsoNames, RenamingsAreReportedOnStandardOutputOrKept) {
    testing::internal::CaptureStdout();
    IsoReportRename("remangled", "README", IsoHashedName9660("README", false), nullptr);
    std::string report; // kept for the caller to write out: nothing printed
    IsoReportRename("joliet mangle", "caf\xc3\xa9", Utf8(IsoShortNameJoliet(u"caf\u00e9", true)),
                    &report);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ("joliet mangle 'caf\xc3\xa9' -> 'caf\xc3\xa9~W6UQ'\n", report);
    EXPECT_EQ("remangled 'README' -> 'REA~OGCF'\n", output);
}

TEST(IsoNames, JolietFromUtf8KeepsEveryScriptAndReplacesForbiddenCodes) {
    const std::string cafe = "caf\xc3\xa9.zel";
    const std::string cafe2 = "caf\xc3\xa8.zel";
    EXPECT_EQ(Ucs2FromUtf8(cafe), IsoJolietFromUtf8(cafe));
    EXPECT_EQ(Ucs2FromUtf8(cafe2), IsoJolietFromUtf8(cafe2));
    EXPECT_NE(IsoShortNameJoliet(IsoJolietFromUtf8(cafe), false),
              IsoShortNameJoliet(IsoJolietFromUtf8(cafe2), false));
    EXPECT_EQ(u"\u03ba\u03b1\u03bb\u03ae.zel",
              IsoJolietFromUtf8("\xce\xba\xce\xb1\xce\xbb\xce\xae.zel"));
    EXPECT_EQ(u"\u65e5\u672c_\U0001F600",
              IsoJolietFromUtf8("\xe6\x97\xa5\xe6\x9c\xac/\xf0\x9f\x98\x80"));
    EXPECT_EQ(u"a_b_c_d_e_f_g_h", IsoJolietFromUtf8("a*b/c:d;e?f\\g\x7fh"));
    EXPECT_EQ(u"tab_x", IsoJolietFromUtf8("tab\tx"));
    EXPECT_EQ(u"Mixed Case (1) [x] #&'.zel", IsoJolietFromUtf8("Mixed Case (1) [x] #&'.zel"));
    EXPECT_EQ(u"", IsoJolietFromUtf8(""));
}

TEST(IsoNames, ShortNameJoliet) {
    std::u16string seventy;
    for (int i = 0; i < 7; ++i)
        seventy += u"abcdefghij";
    ASSERT_EQ(70u, seventy.size());
    const std::u16string code = u"VWA4"; // the hash code of all 70 characters
    const std::u16string sixtyTwo(62, u'n');
    const std::u16string emoji = u"\U0001F600"; // a surrogate pair
    struct Case {
        std::u16string name;
        bool withSuffix;
        std::u16string expected;
    } cases[] = {
        {u"readme", false, u"readme"},
        {u"Report.Final.pdf", false, u"Report.Final.pdf"},
        {u"archive.tar.gz", false, u"archive.tar.gz"},
        {seventy, false, seventy.substr(0, 64)},
        {seventy, true, seventy.substr(0, 53) + u"~" + code},
        // The extension stays after the suffix; six characters reject it.
        {u"notes.zel", true, u"notes~FTL3.zel"},
        {u"notes.abcdef", true, u"notes.abcdef~OIFF"},
        {u"a.abcdef", false, u"a.abcdef"},
        // Base and extension beyond 64 units: the base is cut as the suffix form cuts it.
        {sixtyTwo + u".zel", false, sixtyTwo.substr(0, 53) + u".zel"},
        {sixtyTwo + u"..zel", false, sixtyTwo.substr(0, 53) + u".zel"},
        // An extension whose dot lies beyond 64 units is kept all the same.
        {std::u16string(64, u'n') + u".zel", false, std::u16string(53, u'n') + u".zel"},
        // A surrogate pair is never cut in two.
        {std::u16string(63, u'n') + emoji + u"x", false, std::u16string(63, u'n')},
        {std::u16string(52, u'n') + emoji + std::u16string(20, u'n'), false,
         std::u16string(52, u'n') + emoji + std::u16string(10, u'n')},
        {std::u16string(52, u'n') + emoji + u"x.zel", false,
         std::u16string(52, u'n') + emoji + u"x.zel"},
        {std::u16string(52, u'n') + emoji + std::u16string(20, u'n') + u".zel", false,
         std::u16string(52, u'n') + u".zel"},
        {u"a*b?.t:t", false, u"a_b_.t_t"}, // a forbidden code rejects the extension
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.name));
        const std::u16string result = IsoShortNameJoliet(c.name, c.withSuffix);
        EXPECT_EQ(Utf8(c.expected), Utf8(result));
        EXPECT_LE(result.size(), kIsoJolietNameMax);
    }
}
