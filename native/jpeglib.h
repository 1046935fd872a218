// libjpeg, included with the Win32 platform macros hidden. Under Wine the
// platform headers call an unsigned char "boolean", while the Debian library was
// built with an int one: the library's own name is moved aside so that its
// structures keep the layout the library was compiled with. A Windows build of
// the library takes the platform's unsigned char itself (its jconfig.h), so there
// its header is used as it stands. Code that uses libjpeg passes TRUE and FALSE.
#pragma once

#include <cstddef>
#include <cstdio>

#ifdef __WINE__
#include "native/hide_win32.h"
#define boolean jpeg_boolean
#include <jpeglib.h>
#undef boolean
#include "native/restore_win32.h"
#else
#include <jpeglib.h>
#endif
