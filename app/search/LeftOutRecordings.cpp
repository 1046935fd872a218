// LeftOutRecordings.cpp: the message naming the recordings a search left out.
#include "LeftOutRecordings.h"

#include "framework/WinApp.h"

namespace {

// A box names this many; a longer list ends with how many more there are.
const size_t kShown = 20;

} // namespace

CString LeftOutRecordingsText(const std::vector<std::string>& paths) {
    CString text;
    text.Format("%d recording(s) found are not listed: the program cannot open them by their "
                "paths (letters the system's code page lacks, shown as '?', or a path too long). "
                "Rename or move them to list them:",
                static_cast<int>(paths.size()));
    for (size_t i = 0; i < paths.size() && i < kShown; ++i)
        text += CString("\n") + paths[i].c_str();
    if (paths.size() > kShown) {
        CString more;
        more.Format("\n... and %d more", static_cast<int>(paths.size() - kShown));
        text += more;
    }
    return text;
}

void ReportLeftOutRecordings(const std::vector<std::string>& paths) {
    if (!paths.empty())
        AfxMessageBox(LeftOutRecordingsText(paths), MB_OK | MB_ICONWARNING);
}
