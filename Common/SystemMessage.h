// SystemMessage.h: the system's words for a Win32 error, for the messages to
// the user (why a shared file was not read or saved, why an original stayed).
#pragma once

#include "KWString.h"

#include <windows.h>

// The system's text for error, without its closing full stop and line end;
// "system error N" when the system has none.
CKWString SystemMessage(DWORD error);
