// fontconfig, included with the Win32 platform macros hidden: the Debian build
// is the native Linux library and its header must see the platform it was
// built for. The chart library's font match asks it for faces and files under
// Wine; Windows has no fontconfig, and the match reads the registry there.
#pragma once

#ifdef __WINE__
#include "native/hide_win32.h"
#include <fontconfig/fontconfig.h>
#include "native/restore_win32.h"
#endif
