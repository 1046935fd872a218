// Tests of the names an item gets in an image: the hash and its base-36 code,
// the 9660 short and hashed forms, the Joliet forms in UCS-2 (from the ANSI
// code page, with the 64-unit limit) and the UTF-8 of the Rock Ridge names.
#include "native/gtest.h"

#include "tests/support/TempFolder.h"

#include "IsoNames.h"
#include "tests/support/HostTools.h"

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

// Names as the Windows file functions give them, in the ANSI code page of the
// prefix (1252 under the usual locales), whatever that code page is.
using HostTools::AnsiFromUtf8;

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
        {"my file.t x", "MY_FILE."}, // an unsafe character rejects the extension
        {"caf\xe9.zel", "CAF_.ZEL"},
        {"a+b$c-d_e", "A_B$C-D_"},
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
    IsoReportRename("joliet mangle", "caf\xc3\xa9",
                    IsoUtf8FromUcs2(IsoShortNameJoliet(u"caf\u00e9", true)), &report);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ("joliet mangle 'caf\xc3\xa9' -> 'caf\xc3\xa9~W6UQ'\n", report);
    EXPECT_EQ("remangled 'README' -> 'REA~OGCF'\n", output);
}

TEST(IsoNames, JolietFromAnsiKeepsAccentsAndReplacesForbiddenCodes) {
    EXPECT_EQ(1252u, GetACP()) << "the names below assume the prefix's usual code page";
    const std::string cafe = AnsiFromUtf8("caf\xc3\xa9.zel");
    const std::string cafe2 = AnsiFromUtf8("caf\xc3\xa8.zel");
    EXPECT_EQ(8u, cafe.size()); // one byte per letter in the code page
    EXPECT_EQ(Ucs2FromUtf8("caf\xc3\xa9.zel"), IsoJolietFromAnsi(cafe));
    EXPECT_EQ(Ucs2FromUtf8("caf\xc3\xa8.zel"), IsoJolietFromAnsi(cafe2));
    EXPECT_NE(IsoShortNameJoliet(IsoJolietFromAnsi(cafe), false),
              IsoShortNameJoliet(IsoJolietFromAnsi(cafe2), false));
    EXPECT_EQ(u"a_b_c_d_e_f_g_h", IsoJolietFromAnsi("a*b/c:d;e?f\\g\x7fh"));
    EXPECT_EQ(u"tab_x", IsoJolietFromAnsi("tab\tx"));
    EXPECT_EQ(u"Mixed Case (1) [x] #&'.zel", IsoJolietFromAnsi("Mixed Case (1) [x] #&'.zel"));
    EXPECT_EQ(u"", IsoJolietFromAnsi(""));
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
        SCOPED_TRACE(IsoUtf8FromUcs2(c.name));
        const std::u16string result = IsoShortNameJoliet(c.name, c.withSuffix);
        EXPECT_EQ(IsoUtf8FromUcs2(c.expected), IsoUtf8FromUcs2(result));
        EXPECT_LE(result.size(), kIsoJolietNameMax);
    }
}

TEST(IsoNames, Utf8FromAnsi) {
    EXPECT_EQ("caf\xc3\xa9 \xe2\x82\xac.zel",
              IsoUtf8FromAnsi(AnsiFromUtf8("caf\xc3\xa9 \xe2\x82\xac.zel")));
    EXPECT_EQ("plain.zel", IsoUtf8FromAnsi("plain.zel"));
    EXPECT_EQ("", IsoUtf8FromAnsi(""));
    EXPECT_EQ("\xc3\xa9", IsoUtf8FromUcs2(u"\u00e9"));
}
