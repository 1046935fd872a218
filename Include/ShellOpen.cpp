// ShellOpen.cpp: the shell's "open" verb, and the watch on the program it started.
#include "ShellOpen.h"

#include "Common/KWString.h"

#include <shellapi.h>

namespace {

// Long enough for winebrowser to look for an opener on a busy machine; a
// viewer that stays open keeps its watch this long and no longer.
const DWORD kWatchMs = 60000;

struct SWatch {
    HANDLE hProcess;
    HWND hWndTell;
    UINT nMessage;
    CKWString path;
};

DWORD WINAPI Watch(LPVOID pParam) {
    SWatch* pWatch = static_cast<SWatch*>(pParam);
    DWORD nStatus = 0;
    if (::WaitForSingleObject(pWatch->hProcess, kWatchMs) == WAIT_OBJECT_0 &&
        ::GetExitCodeProcess(pWatch->hProcess, &nStatus) && nStatus != 0) {
        CKWString* pPath = new CKWString(pWatch->path);
        if (!::PostMessageA(pWatch->hWndTell, pWatch->nMessage, 0, reinterpret_cast<LPARAM>(pPath)))
            delete pPath;
    }
    ::CloseHandle(pWatch->hProcess);
    delete pWatch;
    return 0;
}

} // namespace

bool OpenWithShell(HWND hWndOwner, const char* path, HWND hWndTell, UINT nMessage) {
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof(info);
    // The caller tells of a failure itself, as ShellExecute's callers do.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.hwnd = hWndOwner;
    info.lpVerb = "open";
    info.lpFile = path;
    info.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExA(&info))
        return false;
    // A document handed to a program that was running already, or opened
    // without a process of its own, leaves nothing to watch.
    if (info.hProcess == nullptr)
        return true;
    SWatch* pWatch = new SWatch{info.hProcess, hWndTell, nMessage, CKWString(path)};
    HANDLE hThread = ::CreateThread(nullptr, 0, Watch, pWatch, 0, nullptr);
    if (hThread == nullptr) {
        ::CloseHandle(pWatch->hProcess);
        delete pWatch;
        return true;
    }
    ::CloseHandle(hThread);
    return true;
}
