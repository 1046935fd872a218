// PoDoFo, the PDF library, included with the Win32 platform macros hidden so
// that its header takes the Linux branch of the native library it links.
//
// Win32's A/W macros CreateFont, DrawText and GetObject would rename PoDoFo's
// PdfDocument::CreateFont, PdfPainter::DrawText and PdfElement::GetObject in
// every file that includes both, so that the calls no longer match the
// library's symbols. They are undefined here, after <windows.h>, for good: a
// file that includes this header calls PoDoFo and holds no Win32 drawing code.
// PoDoFo's calls that take wchar_t must not be used: our wchar_t has 2 bytes,
// the library's 4.
#pragma once

#include <windows.h>

#undef CreateFont
#undef DrawText
#undef GetObject

#include "native/hide_win32.h"
#include <podofo/podofo.h>
#include "native/restore_win32.h"
