// AnsiText.h: the program keeps its texts in the ANSI code page; files and
// libraries from outside Windows (cairo, PoDoFo, HTML pages, URLs) want UTF-8.
#pragma once

#include <string>

// The text in UTF-8; bytes the code page does not map come out as U+FFFD.
std::string Utf8FromAnsi(const std::string& ansi);
