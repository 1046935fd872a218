// LeftOutRecordings.h: the message that names the recordings a search found
// but could not list, since the program names recordings by their paths in
// the ANSI code page (see ListRecordings).
#pragma once

#include "framework/AfxString.h"

#include <string>
#include <vector>

// The message's text: how many, why, and the first twenty paths.
CString LeftOutRecordingsText(const std::vector<std::string>& paths);
// Shows the message; nothing when paths is empty.
void ReportLeftOutRecordings(const std::vector<std::string>& paths);
