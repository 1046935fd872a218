// cairo with FreeType fonts, included with the Win32 platform macros hidden: the
// Debian build is the native Linux library, and its headers must see the
// platform it was built for. The chart library draws with cairo alone (and its
// tests decode PNG files with it), in files that hold no Win32 drawing code, so
// no Win32 macro needs undoing here.
#pragma once

#include "native/hide_win32.h"
#include <cairo.h>
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include "native/restore_win32.h"
