// SharedRecordFile.cpp: what the shared store files tell the user, and where
// a failed save keeps its records.
#include "SharedRecordFile.h"

#include "Common/SetAsideFile.h"
#include "Common/Settings.h"
#include "Common/TraceLog.h"
#include "framework/WinApp.h"

namespace {

// The name of the file, without its folder.
CString FileNameOf(const CString& path) {
    // ReverseFind gives -1 when a separator is absent, so the later of the two separators wins,
    // and a bare name keeps everything: for "C:\a/b.xml", '\' is at 2 and '/' at 4, so Mid(5)
    // gives "b.xml".
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return path.Mid(slash + 1);
}

} // namespace

bool CSharedFileNotices::SetAside(const CString& path, bool atLoad) {
    CString backup;
    // When the damaged file cannot be renamed, it stays where it is and false tells the caller not
    // to write over it; only a load queues a notice here.
    if (!MoveAside(path, backup)) {
        KWTRACE_ERROR(("%s cannot be read and not be renamed; not saved over.", path.GetString()));
        if (atLoad)
            TellKeptFile(path);
        return false;
    }
    KWTRACE_ERROR(("%s cannot be read; kept as %s.", path.GetString(), backup.GetString()));
    CString notice;
    // A load goes on with the defaults, while a save writes this session's records in the file's
    // place, so the two notices say different things.
    if (atLoad)
        notice.Format("Your %s could not be read from\n%s\n\nThe file has been kept as\n%s\n\n"
                      "The program starts with the default %s.",
                      m_what.GetString(), path.GetString(), backup.GetString(), m_what.GetString());
    else
        notice.Format("Your %s could not be read from\n%s\nwhen this session saved its changes: "
                      "another program may have written it. The file has been kept as\n%s\n\n"
                      "The %s of this session have been saved in its place; what the file kept "
                      "aside holds is not among them.",
                      m_what.GetString(), path.GetString(), backup.GetString(), m_what.GetString());
    // Notices are only queued here; ShowNotices shows them later, one box each.
    m_notices.push_back(notice);
    return true;
}

void CSharedFileNotices::TellKeptFile(const CString& path) {
    // Only a load reaches this notice, and saves stay blocked for as long as the unreadable file
    // remains in place.
    CString notice;
    notice.Format("Your %s could not be read from\n%s\n\nThe program starts with the default "
                  "%s and cannot save changes while that file is there.",
                  m_what.GetString(), path.GetString(), m_what.GetString());
    m_notices.push_back(notice);
}

// The copy goes to the user's own configuration folder: the folder of the
// file that failed may be the trouble.
CString CSharedFileNotices::UnsavedCopyPath(const CString& path, int attempt) {
    const CString own = CSettings::GetConfigFilePath(FALSE, FileNameOf(path));
    const CString candidate = StampedPath(own, "unsaved", attempt);
    // An existing file at the candidate is never written over: the empty result tells the caller
    // that the name for this attempt is already taken.
    return GetFileAttributesA(candidate) == INVALID_FILE_ATTRIBUTES ? candidate : CString();
}

void CSharedFileNotices::TellUnsaved(const CString& path, const CString& copy,
                                     const CKWString& why) {
    CString reason, notice;
    // The reason is optional; when one is given, it follows the path after a blank line.
    if (!why.IsEmpty())
        reason.Format("\n\n%s", static_cast<const char*>(why));
    // An empty copy path means no copy could be kept, so the notice says the changes are lost.
    if (!copy.IsEmpty()) {
        KWTRACE_ERROR(
            ("%s not saved; the records are kept in %s.", path.GetString(), copy.GetString()));
        notice.Format("Your %s could not be saved to\n%s%s\n\nThe changes of this session have "
                      "been kept in\n%s\n\nTo use them, put that file in place of the first "
                      "while the program is closed.",
                      m_what.GetString(), path.GetString(), reason.GetString(), copy.GetString());
    } else {
        KWTRACE_ERROR(("%s not saved, nor a copy of its records.", path.GetString()));
        notice.Format("Your %s could not be saved to\n%s%s\n\nThe changes of this session are "
                      "lost.",
                      m_what.GetString(), path.GetString(), reason.GetString());
    }
    m_notices.push_back(notice);
}

void CSharedFileNotices::ShowNotices() {
    std::vector<CString> notices;
    // Swapping first empties the queue before any box opens, so a notice queued while a box is
    // showing waits for the next call instead of changing the vector under the loop.
    notices.swap(m_notices);
    for (const CString& notice : notices)
        AfxMessageBox(notice, MB_OK | MB_ICONEXCLAMATION);
}
