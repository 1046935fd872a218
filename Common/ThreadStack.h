// ThreadStack.h: the base (highest address) of the calling thread's stack, as
// the crash report needs it to dump the stack from the faulting frame upwards.
#pragma once

#include <windows.h>

// The base through GetCurrentThreadStackLimits where kernel32 has it (Windows 8
// and later), through the thread information block elsewhere (Windows 7).
ULONG_PTR CurrentThreadStackBase();

// The base that the calling thread's information block holds.
ULONG_PTR ThreadBlockStackBase();
