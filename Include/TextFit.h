// TextFit.h: how wide a window must be to show a text whole in its own font,
// measured rather than assumed: the faces differ from system to system (Wine
// draws Arial as Liberation Sans, Windows has faces of its own).
#pragma once

#include "framework/AfxString.h"

#include <windows.h>

#include <vector>

// The width of lpszText in the font that hWnd draws with, in pixels.
int TextWidthIn(HWND hWnd, const char* lpszText);

// Date-and-time texts, as a recording's start is shown, in the user's date and
// time formats, whose widths span those of every start: two-digit days and
// months, a two-digit hour both before and after noon.
std::vector<CString> WidestDateTimeSamples();

// The width of the widest of WidestDateTimeSamples in hWnd's font.
int DateTimeTextWidthIn(HWND hWnd);
