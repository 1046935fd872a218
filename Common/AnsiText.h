// AnsiText.h: the program keeps its texts in the ANSI code page; files and
// libraries from outside Windows (cairo, PoDoFo, HTML pages, URLs) want UTF-8.
#pragma once

#include <string>

// The text's bytes, read in code page from, written in code page to (CP_ACP,
// CP_UTF8, ...); empty when they cannot be read. Bytes that cannot be read
// come out as U+FFFD, characters the target lacks as a look-alike or its
// substitute ('?').
std::string RecodeText(const std::string& text, unsigned int from, unsigned int to);

// The text in UTF-8; bytes the code page does not map come out as U+FFFD.
std::string Utf8FromAnsi(const std::string& ansi);
