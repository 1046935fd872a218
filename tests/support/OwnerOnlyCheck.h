// OwnerOnlyCheck.h: whether a file is its owner's alone, as CreateOwnerOnlyFile
// and the owner-only settings make it, and what an access list grants the
// users of the PC, as the all-users folder is given it (AllUsersAccess.h).
#pragma once

#include "native/gtest.h"

#include <windows.h>

#include <string>

// Success when nobody but the current user may open the file: under Wine its
// Unix mode is 0600; on Windows its access list is protected (inherits nothing)
// and holds one entry, which grants the current user full access. The failure
// tells what the file has instead.
::testing::AssertionResult OnlyTheOwnerMayOpen(const std::string& path);

// Whether the system keeps the access that a file is given, so that
// OnlyTheOwnerMayOpen can tell it: always for Wine's own build (the Unix mode);
// for the Windows build on Windows, but not when it runs under Wine, which
// keeps no access list of a file and reads one back made from the Unix mode.
bool FileAccessIsKept();

// Whether the system keeps the access list that a file or folder is given, as
// Windows does: Wine keeps the Unix mode alone, in both builds.
bool AccessListsAreKept();

// The access mask and the flags of the first entry of the list that allows
// those named (WinBuiltinUsersSid: the users of the PC; WinWorldSid:
// Everyone) access; false when it has none.
bool FindAllowedEntry(PACL list, WELL_KNOWN_SID_TYPE who, DWORD* mask, BYTE* flags);

#ifndef __WINE__
// As OnlyTheOwnerMayOpen, for a security descriptor.
::testing::AssertionResult OnlyTheOwnerMayOpen(PSECURITY_DESCRIPTOR security);
#endif
