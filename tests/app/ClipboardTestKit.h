// ClipboardTestKit.h: the clipboard as the tests use it. The clipboard is
// shared with every program on the display: these wait for a clipboard that
// another program holds open, and the tests that use it try again
// (WithinTenTries) when another program changed it under them.
#pragma once

#include "tests/app/DropBlock.h"

#include <windows.h>

#include <shellapi.h>

#include <cstring>
#include <string>
#include <vector>

inline bool OpenClipboardWaiting(HWND hOwner) {
    for (int nTry = 0; nTry < 100; ++nTry) {
        if (::OpenClipboard(hOwner))
            return true;
        ::Sleep(10);
    }
    return false;
}
// Puts the paths on the clipboard as a file-drop list, as Copy does.
inline bool PutFilesOnClipboard(HWND hOwner, const std::vector<std::string>& paths) {
    if (!OpenClipboardWaiting(hOwner))
        return false;
    ::EmptyClipboard();
    const bool bSet = ::SetClipboardData(CF_HDROP, MakeDropBlock(paths)) != nullptr;
    ::CloseClipboard();
    return bSet;
}
inline bool PutTextOnClipboard(HWND hOwner, const std::string& text) {
    if (!OpenClipboardWaiting(hOwner))
        return false;
    ::EmptyClipboard();
    HGLOBAL hGlobal = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    memcpy(::GlobalLock(hGlobal), text.c_str(), text.size() + 1);
    ::GlobalUnlock(hGlobal);
    const bool bSet = ::SetClipboardData(CF_TEXT, hGlobal) != nullptr;
    ::CloseClipboard();
    return bSet;
}
// The clipboard's file-drop list; empty when it holds none.
inline std::vector<std::string> ClipboardFiles(HWND hOwner) {
    std::vector<std::string> paths;
    if (!OpenClipboardWaiting(hOwner))
        return paths;
    if (HDROP hDrop = static_cast<HDROP>(::GetClipboardData(CF_HDROP))) {
        const UINT count = ::DragQueryFileA(hDrop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            char path[MAX_PATH] = "";
            ::DragQueryFileA(hDrop, i, path, MAX_PATH);
            paths.push_back(path);
        }
    }
    ::CloseClipboard();
    return paths;
}
// The clipboard's text; empty when it holds none.
inline std::string ClipboardText(HWND hOwner) {
    std::string text;
    if (!OpenClipboardWaiting(hOwner))
        return text;
    if (HANDLE hData = ::GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(::GlobalLock(hData));
        ::GlobalUnlock(hData);
    }
    ::CloseClipboard();
    return text;
}
// Runs attempt until it answers true, at most ten times; whether it did.
template <class F> bool WithinTenTries(F attempt) {
    for (int nTry = 0; nTry < 10; ++nTry) {
        if (attempt())
            return true;
    }
    return false;
}
