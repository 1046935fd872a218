// ProgramInput.h: what the tests that drive the running program from outside
// (RunningProgram.h) with real input share beyond its clicks: typing, keys with
// a modifier held, edit fields filled as a user fills them, the program's
// windows found by a control they hold, its message boxes answered, toolbar
// buttons clicked, and its open popup menus.
#pragma once

#include "native/gtest.h"

#include "tests/app/RemoteControls.h"
#include "tests/app/RunningProgram.h"
#include "tests/support/SyntheticInput.h"

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

const int kMessageText = 0xFFFF;  // a message box's text
const int kFileNameCombo = 0x47C; // the file dialogs' "File name" box
const int kFileTypeCombo = 0x470; // the file dialogs' "Save as type" box

const DWORD kDialogTimeoutMs = 10000;

// Types text (ASCII and Latin-1 letters) as a keyboard enters each character.
inline void TypeText(const std::string& text) {
    for (unsigned char c : text) {
        INPUT inputs[2] = {};
        for (int i = 0; i < 2; ++i) {
            inputs[i].type = INPUT_KEYBOARD;
            inputs[i].ki.wScan = c;
            inputs[i].ki.dwFlags = KEYEVENTF_UNICODE | (i == 1 ? KEYEVENTF_KEYUP : 0);
        }
        ::SendInput(2, inputs, sizeof(INPUT));
        ::Sleep(10);
    }
}

inline void PressKey(WORD wVk) {
    SendKeyTap(wVk);
    ::Sleep(100);
}

// A key with a modifier held (VK_CONTROL, VK_MENU).
inline void PressWith(WORD wModifier, WORD wVk) {
    SendKey(wModifier, false);
    SendKeyTap(wVk);
    SendKey(wModifier, true);
    ::Sleep(300);
}

inline POINT RectCenter(const RECT& rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// A click x pixels in from a control's left edge, halfway down it: where a
// score's stars lie along its mark button.
inline void ClickAcross(HWND hControl, int x) {
    RECT rect;
    ::GetWindowRect(hControl, &rect);
    Click({rect.left + x, (rect.top + rect.bottom) / 2});
}

inline bool IsShown(HWND hWnd) {
    return hWnd != nullptr && ::IsWindowVisible(hWnd);
}

inline bool IsChecked(HWND hButton) {
    return ::SendMessageA(hButton, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// A control's text as the control itself holds it (the caption that
// GetWindowText reads of another process's window is not an edit field's
// typed text).
inline std::string ControlText(HWND hWnd) {
    char text[1024] = "";
    ::SendMessageA(hWnd, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text));
    return text;
}

inline std::string ItemText(HWND hDlg, int nID) {
    return ControlText(::GetDlgItem(hDlg, nID));
}

inline void Foreground(HWND hWnd) {
    ::SetForegroundWindow(hWnd);
    EXPECT_TRUE(WaitFor([&] { return ::GetForegroundWindow() == hWnd; }, 5000));
    ::Sleep(200);
}

// Whether the window (or, for a combo box, its edit field) has the keyboard
// focus of its thread.
inline bool HasFocus(HWND hWnd) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(hWnd, nullptr), &info))
        return false;
    return info.hwndFocus == hWnd || ::IsChild(hWnd, info.hwndFocus);
}

// Replaces an edit field's text as a user does: click into it, select
// everything, type. Input reaches the program a little later: the field has
// the focus before the keys go, and holds the text before this returns (false
// when it never does).
inline bool TypeInto(HWND hEdit, const std::string& text) {
    Click(Center(hEdit));
    if (!WaitFor([&] { return HasFocus(hEdit); }, 3000))
        return false;
    PressWith(VK_CONTROL, VK_END);
    SendKey(VK_SHIFT, false);
    SendKey(VK_CONTROL, false);
    SendKeyTap(VK_HOME);
    SendKey(VK_CONTROL, true);
    SendKey(VK_SHIFT, true);
    ::Sleep(100);
    TypeText(text);
    return WaitFor([&] { return ControlText(hEdit) == text; }, 3000);
}

// The toolbar below hParent that holds the command.
struct ToolbarSearch {
    int command;
    HWND found;
};

inline BOOL CALLBACK MatchToolbar(HWND hWnd, LPARAM lParam) {
    auto* pSearch = reinterpret_cast<ToolbarSearch*>(lParam);
    char name[64] = "";
    ::GetClassNameA(hWnd, name, sizeof(name));
    if (lstrcmpiA(name, TOOLBARCLASSNAMEA) == 0 &&
        ::SendMessageA(hWnd, TB_COMMANDTOINDEX, pSearch->command, 0) >= 0) {
        pSearch->found = hWnd;
        return FALSE;
    }
    return TRUE;
}

inline HWND ToolbarWithCommand(HWND hParent, int nCommand) {
    ToolbarSearch search = {nCommand, nullptr};
    ::EnumChildWindows(hParent, &MatchToolbar, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A click on the toolbar button of the command below hParent, once it is
// enabled.
inline void ClickToolbarCommand(const CProgram& program, HWND hParent, int nCommand) {
    HWND hBar = ToolbarWithCommand(hParent, nCommand);
    ASSERT_NE(nullptr, hBar) << "toolbar button " << nCommand;
    ASSERT_TRUE(WaitFor(
        [&] { return (::SendMessageA(hBar, TB_GETSTATE, nCommand, 0) & TBSTATE_ENABLED) != 0; },
        5000))
        << "toolbar button " << nCommand << " enabled";
    const RECT rect = ToolbarButtonRect(program.Process(), hBar, nCommand);
    ASSERT_LT(rect.left, rect.right) << "toolbar button " << nCommand;
    Click(RectCenter(rect));
}

// The program's visible top-level window that holds a control with the id.
struct OwnWindowSearch {
    DWORD pid;
    int id;
    HWND found;
};

inline BOOL CALLBACK MatchOwnWindow(HWND hWnd, LPARAM lParam) {
    auto* pSearch = reinterpret_cast<OwnWindowSearch*>(lParam);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    if (pid == pSearch->pid && ::IsWindowVisible(hWnd) &&
        ChildWithId(hWnd, pSearch->id) != nullptr) {
        pSearch->found = hWnd;
        return FALSE;
    }
    return TRUE;
}

inline HWND WaitForWindowWith(const CProgram& program, int nID, DWORD nMs = kDialogTimeoutMs) {
    OwnWindowSearch search = {::GetProcessId(program.Process()), nID, nullptr};
    WaitFor(
        [&] {
            ::EnumWindows(&MatchOwnWindow, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        nMs);
    return search.found;
}

// A message box of the program (other than the main window) and its text.
inline HWND WaitForMessageBox(const CProgram& program, HWND hMain, std::string& text,
                              DWORD nMs = kDialogTimeoutMs) {
    HWND hBox = nullptr;
    WaitFor(
        [&] {
            hBox = program.FindWindowTitled("Zel Moxel", hMain);
            return hBox != nullptr && ::GetDlgItem(hBox, kMessageText) != nullptr;
        },
        nMs);
    text = hBox != nullptr ? ItemText(hBox, kMessageText) : std::string();
    return hBox;
}

// The message box that answers a command: its text, then OK.
inline std::string Acknowledge(const CProgram& program, HWND hMain, const char* shot) {
    std::string text;
    HWND hBox = WaitForMessageBox(program, hMain, text);
    EXPECT_NE(nullptr, hBox) << "a message";
    if (hBox == nullptr)
        return text;
    ::Sleep(300);
    SaveWindowPng(hBox, shot);
    Click(Center(::GetDlgItem(hBox, IDOK)));
    EXPECT_TRUE(WaitFor([&] { return !::IsWindow(hBox); }, kDialogTimeoutMs));
    return text;
}

// The program's visible popup menus (class "#32768"), in window order.
struct MenuSearch {
    DWORD pid;
    std::vector<HWND> found;
};

inline BOOL CALLBACK MatchMenu(HWND hWnd, LPARAM lParam) {
    auto* pSearch = reinterpret_cast<MenuSearch*>(lParam);
    char name[16] = "";
    ::GetClassNameA(hWnd, name, sizeof(name));
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    if (pid == pSearch->pid && lstrcmpA(name, "#32768") == 0 && ::IsWindowVisible(hWnd))
        pSearch->found.push_back(hWnd);
    return TRUE;
}

inline std::vector<HWND> OpenMenus(const CProgram& program) {
    MenuSearch search = {::GetProcessId(program.Process()), {}};
    ::EnumWindows(&MatchMenu, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The screen rectangle around every open menu of the program.
inline RECT MenusRect(const CProgram& program) {
    RECT all = {0, 0, 0, 0};
    for (HWND hMenu : OpenMenus(program)) {
        RECT rect;
        ::GetWindowRect(hMenu, &rect);
        ::UnionRect(&all, &all, &rect);
    }
    return all;
}

// File > Exit of the program's main window; a question about the changed list
// is answered No. The program ends with status 0 and no crash report.
inline void ExitProgram(CProgram& program, HWND hMain, const CPrivateConfiguration& configuration) {
    Foreground(hMain);
    PressWith(VK_MENU, 'F');
    PressKey('X');
    EXPECT_TRUE(WaitFor([&] {
        if (HWND hBox = program.FindWindowTitled("Zel Moxel", hMain)) {
            if (::GetDlgItem(hBox, IDNO) != nullptr)
                ::PostMessageA(hBox, WM_COMMAND, IDNO, 0);
        }
        return !program.IsRunning();
    })) << "File > Exit ends the program";
    ExpectCleanExit(program, configuration);
}
