// libjpeg, included with the Win32 platform macros hidden. The platform headers
// call an unsigned char "boolean", while the library was built with an int one:
// the library's own name is moved aside so that its structures keep the layout
// the library was compiled with. Code that uses libjpeg passes TRUE and FALSE.
#pragma once

#include <cstddef>
#include <cstdio>

#include "native/hide_win32.h"
#define boolean jpeg_boolean
#include <jpeglib.h>
#undef boolean
#include "native/restore_win32.h"
