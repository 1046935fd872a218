// ReadOnlyFile.h: whether the system opens a read-only file for writing all the
// same. Wine's CreateFile lets root write it, which Windows refuses: the Windows
// build's tests, which run under Wine too, skip what only Windows refuses.
#pragma once

#include <string>

// Whether the read-only file at the path opens for writing.
bool ReadOnlyFileOpensForWriting(const std::string& path);
