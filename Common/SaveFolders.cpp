#include "SaveFolders.h"

#include "framework/CommonDialogs.h"

#include <shlobj.h>

#include <algorithm>
#include <cstring>

namespace {

CString DocumentsFolder() {
    char folder[MAX_PATH] = {};
    if (SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK)
        return CString();
    return CString(folder);
}

bool IsFolder(const CString& path) {
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool HoldsFolder(const char* name) {
    return name != nullptr && std::strpbrk(name, "\\/:") != nullptr;
}

} // namespace

CString GetSaveFolder(ESaveKind kind) {
    const CString last = CSettings::GetInstance()->GetSaveFolder(kind);
    // A folder on a drive that has gone, or one the user removed since.
    if (!last.IsEmpty() && IsFolder(last))
        return last;
    return DocumentsFolder();
}

void RememberSaveFolder(ESaveKind kind, const char* folder) {
    if (folder == nullptr || *folder == '\0')
        return;
    CString kept(folder);
    // "C:\" keeps its backslash: "C:" alone is the drive's current folder.
    while (kept.GetLength() > 3 && (kept.Right(1) == "\\" || kept.Right(1) == "/"))
        kept.Truncate(kept.GetLength() - 1);
    CSettings::GetInstance()->SetSaveFolder(kind, kept);
}

void RememberSavedFile(ESaveKind kind, const char* path) {
    const CString file(path != nullptr ? path : "");
    const int separator = std::max(file.ReverseFind('\\'), file.ReverseFind('/'));
    if (separator >= 0)
        RememberSaveFolder(kind, file.Left(separator + 1));
}

INT_PTR RunSaveDialog(CFileDialog& dialog, ESaveKind kind) {
    // The dialog reads it through a pointer: it lives as long as the dialog runs.
    const CString folder = GetSaveFolder(kind);
    if (!HoldsFolder(dialog.m_ofn.lpstrFile) && !folder.IsEmpty())
        dialog.m_ofn.lpstrInitialDir = folder;
    dialog.m_ofn.Flags |= OFN_NOCHANGEDIR;
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK)
        RememberSavedFile(kind, dialog.GetPathName());
    return result;
}
