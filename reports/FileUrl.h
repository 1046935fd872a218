// FileUrl.h: the addresses under which an exported report links to a recording
// or to a file beside it.
#pragma once

#include <string>

// A Windows path in the ANSI code page as the path of a URL: backslashes become
// slashes; letters, digits and "/._~-" (and ':' when keepColons) stay; every
// other byte of the path's UTF-8 form is percent-encoded, so that '#', '?',
// '%', an apostrophe, blanks and accents reach the reader as part of the name.
// A relative path keeps no colon, which would make its first part a scheme.
std::string UrlPathFromPath(const std::string& ansiPath, bool keepColons);

// The file URL of a Windows path: "file:///C:/calls/a.zel" for a drive path,
// "file://server/share/a.zel" for a network path, its characters encoded as
// UrlPathFromPath encodes them, the drive's colon kept.
std::string FileUrlFromPath(const std::string& ansiPath);
