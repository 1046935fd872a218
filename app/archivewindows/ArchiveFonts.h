// ArchiveFonts.h: the two fonts of the archive dialogs: the bold title font
// and the underlined caption font. Each is made on first use and kept for the
// rest of the process, so a dialog never has to keep its own copy alive.
#pragma once

class CFont;
class CWnd;

// 16-pixel "MS Shell Dlg", bold.
CFont* GetArchiveTitleFont();
// 14-pixel "MS Shell Dlg", underlined.
CFont* GetArchiveCaptionFont();

// Sets the control nID of pDialog in the title or the caption font; nothing
// when the dialog has no such control.
void SetArchiveTitleFont(CWnd* pDialog, int nID);
void SetArchiveCaptionFont(CWnd* pDialog, int nID);
