// SystemMessage.h: the system's words for a Win32 error, for the archiver's
// messages to the user (why a log was not saved, why an original stayed).
#pragma once

#include "Common/KWString.h"

#include <windows.h>

// The system's text for error, without its closing full stop and line end;
// "system error N" when the system has none.
CKWString SystemMessage(DWORD error);
