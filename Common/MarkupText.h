// MarkupText.h: a text as it stands between the tags of the program's XML files
// and of its HTML pages.
#pragma once

#include <string>

// What becomes of '"', which element text may hold as it is. The files have
// always differed there, and each is kept byte for byte as earlier versions
// wrote it: the recording lists, the play history, the score forms, the
// questions and the call scores keep quotes; the archive log, the archive
// schedule and the HTML pages write "&quot;", which also keeps a text fit for
// an attribute value. The parser reads both back alike.
enum class EMarkupQuotes { Kept, Escaped };

// The text with '&', '<' and '>' as entity references and CR and LF as
// character references, so that a reader keeps its line breaks whatever the
// file's own line ends; other bytes, non-ASCII ones too, as they are. A null
// text counts as empty.
std::string EscapeMarkup(const char* text, EMarkupQuotes quotes);
