/*
 * Recodes text by way of UTF-16: each conversion is first called with no buffer to measure its
 * result, then again to fill a buffer of that size, and a step that yields nothing gives an empty
 * string.
 */
#include "AnsiText.h"

#include <windows.h>

#include <vector>

std::string RecodeText(const std::string& text, unsigned int from, unsigned int to) {
    if (text.empty())
        return std::string();
    // Passing the length rather than -1 keeps a terminating null out of both counts, so the output
    // string holds none.
    const int length = static_cast<int>(text.size());
    const int wideLength = MultiByteToWideChar(from, 0, text.data(), length, nullptr, 0);
    if (wideLength <= 0)
        return std::string();
    // A vector: std::wstring's library code is built for 4-byte characters,
    // ours have 2.
    std::vector<WCHAR> wide(static_cast<size_t>(wideLength));
    MultiByteToWideChar(from, 0, text.data(), length, wide.data(), wideLength);
    const int outLength =
        WideCharToMultiByte(to, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (outLength <= 0)
        return std::string();
    std::string out(static_cast<size_t>(outLength), '\0');
    WideCharToMultiByte(to, 0, wide.data(), wideLength, &out[0], outLength, nullptr, nullptr);
    return out;
}

std::string Utf8FromAnsi(const std::string& ansi) {
    return RecodeText(ansi, CP_ACP, CP_UTF8);
}
