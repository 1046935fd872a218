// FileUrl.h: the address under which an exported report links to a recording.
#pragma once

#include <string>

// The file URL of a Windows path in the ANSI code page: "file:///C:/calls/a.zel"
// for a drive path, "file://server/share/a.zel" for a network path. Every byte
// that is not a letter, digit or one of "/:._~-" is percent-encoded from the
// path's UTF-8 form, so that '#', '?', '%', an apostrophe, blanks and accents
// reach the reader as part of the name.
std::string FileUrlFromPath(const std::string& ansiPath);
