// test_Unistr.cpp: the UTF-8/UTF-16 conversions that the Windows build's PoDoFo
// takes from native/unistr instead of libunistring.
#include "native/gtest.h"

#include "native/unistr/unistr.h"

#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Utf16 = std::vector<uint16_t>;

// Views the converter's byte output as a std::string, keeping the length given so that embedded
// NUL bytes survive.
std::string Utf8(const uint8_t* text, size_t length) {
    return std::string(reinterpret_cast<const char*>(text), length);
}

// Views a std::string's bytes as the unsigned bytes the converters take; no terminator is relied
// on, since each call also passes the size.
const uint8_t* Bytes(const std::string& text) {
    return reinterpret_cast<const uint8_t*>(text.data());
}

// Converts with a buffer of our own and returns the result, or fails the test.
Utf16 ToUtf16(const std::string& utf8) {
    size_t length = 0;
    // With no buffer passed, the converter allocates the result itself and sets length to the
    // count of 16-bit units written.
    uint16_t* result = u8_to_u16(Bytes(utf8), utf8.size(), nullptr, &length);
    EXPECT_NE(nullptr, result) << "errno " << errno;
    // On failure the test has already been marked failed, and an empty vector is returned so the
    // caller's comparison simply fails too.
    if (result == nullptr)
        return Utf16();
    Utf16 units(result, result + length);
    // The result was allocated by the converter, so it is released with free once it has been
    // copied.
    free(result);
    return units;
}

std::string ToUtf8(const Utf16& utf16) {
    size_t length = 0;
    // Here length comes back as a count of bytes, not of units.
    uint8_t* result = u16_to_u8(utf16.data(), utf16.size(), nullptr, &length);
    EXPECT_NE(nullptr, result) << "errno " << errno;
    if (result == nullptr)
        return std::string();
    std::string bytes = Utf8(result, length);
    free(result);
    return bytes;
}

TEST(UnistrTest, EachSequenceLengthAndItsBoundsConvertBothWays) {
    // The cases sit on both sides of each UTF-8 length boundary (0x7F/0x80, 0x7FF/0x800,
    // 0xFFFF/0x10000) and of the surrogate gap (0xD7FF/0xE000), and end at U+10FFFF. The "a\0b"
    // case is built with an explicit length so its NUL is part of the string.
    const struct {
        std::string utf8;
        Utf16 utf16;
    } cases[] = {
        {"", {}},
        {"Call 42", {'C', 'a', 'l', 'l', ' ', '4', '2'}},
        {std::string("a\0b", 3), {'a', 0, 'b'}},
        {"\x7F", {0x7F}},
        {"\xC2\x80", {0x80}},
        {"Ren\xC3\xA9"
         "e",
         {'R', 'e', 'n', 0xE9, 'e'}},
        {"\xDF\xBF", {0x7FF}},
        {"\xE0\xA0\x80", {0x800}},
        {"\xE2\x82\xAC 5", {0x20AC, ' ', '5'}},
        {"\xED\x9F\xBF", {0xD7FF}},
        {"\xEE\x80\x80", {0xE000}},
        {"\xEF\xBF\xBF", {0xFFFF}},
        {"\xF0\x90\x80\x80", {0xD800, 0xDC00}},
        {"x\xF0\x9F\x98\x80y", {'x', 0xD83D, 0xDE00, 'y'}},
        {"\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},
    };
    for (const auto& c : cases) {
        // Each pair is checked in both directions, so a case also proves that the conversion
        // round-trips.
        EXPECT_EQ(c.utf16, ToUtf16(c.utf8)) << c.utf8;
        EXPECT_EQ(c.utf8, ToUtf8(c.utf16)) << c.utf8;
    }
}

// Every code point there is, against Windows' own converter.
TEST(UnistrTest, EveryCodePointConvertsAsWindowsConvertsIt) {
    std::vector<WCHAR> wide;
    // Surrogate values are skipped because they are not code points, and encoding them alone would
    // make both converters refuse the input.
    for (uint32_t codePoint = 1; codePoint <= 0x10FFFF; ++codePoint) {
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
            continue;
        if (codePoint < 0x10000) {
            wide.push_back(static_cast<WCHAR>(codePoint));
        } else {
            // Splits the value into a surrogate pair; for U+1F600, 0x1F600 - 0x10000 = 0xF600,
            // whose top ten bits 0x3D give 0xD83D and whose low ten bits 0x200 give 0xDE00.
            wide.push_back(static_cast<WCHAR>(0xD800 + ((codePoint - 0x10000) >> 10)));
            wide.push_back(static_cast<WCHAR>(0xDC00 + ((codePoint - 0x10000) & 0x3FF)));
        }
    }
    const int wideLength = static_cast<int>(wide.size());
    // A first call with no output buffer returns the size UTF-8 needs. WC_ERR_INVALID_CHARS makes
    // Windows fail rather than substitute characters, so a result above zero shows that the input
    // was well formed.
    const int bytes = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), wideLength,
                                          nullptr, 0, nullptr, nullptr);
    ASSERT_GT(bytes, 0);
    std::string windowsUtf8(bytes, '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), wideLength, &windowsUtf8[0],
                        bytes, nullptr, nullptr);
    const Utf16 units(wide.begin(), wide.end());

    EXPECT_TRUE(windowsUtf8 == ToUtf8(units)) << "UTF-16 to UTF-8 differs from Windows'";
    EXPECT_TRUE(units == ToUtf16(windowsUtf8)) << "UTF-8 to UTF-16 differs from Windows'";
}

TEST(UnistrTest, IllFormedInputIsRefusedWithEilseq) {
    const struct {
        std::string text;
        const char* fault;
    } badUtf8[] = {
        {"\x80", "a continuation byte first"},
        {"ab\xC3", "a sequence cut short"},
        {"\xE2\x82", "a sequence cut short"},
        {"\xC3(", "no continuation byte"},
        {"\xC0\x80", "an overlong NUL"},
        {"\xC1\xBF", "an overlong two-byte form"},
        {"\xE0\x9F\xBF", "an overlong three-byte form"},
        {"\xF0\x8F\xBF\xBF", "an overlong four-byte form"},
        {"\xED\xA0\x80", "a high surrogate"},
        {"\xED\xBF\xBF", "a low surrogate"},
        {"\xF4\x90\x80\x80", "past U+10FFFF"},
        {"\xF5\x80\x80\x80", "a lead byte past U+10FFFF"},
        {"\xF8\x88\x80\x80\x80", "a five-byte form"},
        {"ok\xFF", "a byte that UTF-8 never holds"},
    };
    for (const auto& bad : badUtf8) {
        size_t length = 0;
        // errno is cleared first so that an EILSEQ left by an earlier case cannot make this one
        // pass.
        errno = 0;
        EXPECT_EQ(nullptr, u8_to_u16(Bytes(bad.text), bad.text.size(), nullptr, &length))
            << bad.fault;
        EXPECT_EQ(EILSEQ, errno) << bad.fault;
    }
    // The cases are a lone high surrogate, a lone low one, a high surrogate at the end, a pair in
    // reverse order, and a pair split by another unit.
    const Utf16 badUtf16[] = {
        {0xD800}, {0xDFFF}, {'a', 0xDBFF}, {0xDC00, 0xD800}, {0xD800, 'b', 0xDC00},
    };
    for (const auto& units : badUtf16) {
        size_t length = 0;
        errno = 0;
        EXPECT_EQ(nullptr, u16_to_u8(units.data(), units.size(), nullptr, &length))
            << units.size() << " units from " << units[0];
        EXPECT_EQ(EILSEQ, errno) << units.size() << " units from " << units[0];
    }
}

// PoDoFo hands its own buffer in and frees the result only when it is another.
TEST(UnistrTest, CallersBufferIsFilledWhenLargeEnoughElseAFreshOneIsReturned) {
    const std::string text = "\xE2\x82\xAC\xF0\x9F\x98\x80"; // 3 units, 7 bytes
    // Three units fit in a room of 3 or 4; rooms of 2 and 0 are too small. The 0xAAAA fill shows
    // whether a small buffer was written to.
    for (size_t room : {3, 4, 2, 0}) {
        Utf16 buffer(4, 0xAAAA);
        size_t length = room;
        uint16_t* result = u8_to_u16(Bytes(text), text.size(), buffer.data(), &length);
        ASSERT_NE(nullptr, result) << room;
        EXPECT_EQ(3u, length) << room;
        EXPECT_EQ(Utf16({0x20AC, 0xD83D, 0xDE00}), Utf16(result, result + length)) << room;
        // When the buffer is big enough, the buffer itself comes back and must not be freed;
        // otherwise the result is a fresh allocation that the caller frees.
        if (room >= 3) {
            EXPECT_EQ(buffer.data(), result) << room;
        } else {
            EXPECT_NE(buffer.data(), result) << room;
            EXPECT_EQ(Utf16(4, 0xAAAA), buffer) << "a buffer too small is left alone";
            free(result);
        }
    }
    const Utf16 units = {0x20AC, 0xD83D, 0xDE00};
    // The seven bytes fit in a room of 7 or 8, but not in 6.
    for (size_t room : {7, 8, 6}) {
        std::string buffer(8, '#');
        size_t length = room;
        uint8_t* bytes = reinterpret_cast<uint8_t*>(&buffer[0]);
        uint8_t* result = u16_to_u8(units.data(), units.size(), bytes, &length);
        ASSERT_NE(nullptr, result) << room;
        EXPECT_EQ(7u, length) << room;
        EXPECT_EQ(text, Utf8(result, length)) << room;
        if (room >= 7) {
            EXPECT_EQ(bytes, result) << room;
        } else {
            EXPECT_NE(bytes, result) << room;
            EXPECT_EQ(std::string(8, '#'), buffer) << "a buffer too small is left alone";
            free(result);
        }
    }
}

TEST(UnistrTest, EmptyInputGivesAnEmptyResultNotAFailure) {
    // Starting length at 5 shows that the converter overwrites it with 0 rather than leaving it
    // unchanged.
    size_t length = 5;
    // A null source with zero length still gives a non-null allocation, which the test then frees.
    uint16_t* units = u8_to_u16(nullptr, 0, nullptr, &length);
    ASSERT_NE(nullptr, units);
    EXPECT_EQ(0u, length);
    free(units);
    length = 5;
    uint8_t* bytes = u16_to_u8(nullptr, 0, nullptr, &length);
    ASSERT_NE(nullptr, bytes);
    EXPECT_EQ(0u, length);
    free(bytes);
}

} // namespace
