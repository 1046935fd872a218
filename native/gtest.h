// GoogleTest, included with the Win32 platform macros hidden: its headers take
// their Windows branch when _WIN32 is defined, but the library on this machine is
// the native Linux build. GoogleMock is left out: no test uses it, and its headers
// cost each test source about a second more to compile.
#pragma once

#include "native/hide_win32.h"
#include <gtest/gtest.h>
#include "native/restore_win32.h"
