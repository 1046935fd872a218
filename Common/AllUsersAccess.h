// AllUsersAccess.h: the access that every user of the PC has to the program's
// all-users folder, which the program makes below the common application
// data folder (KWSysUtils.h).
//
// Windows lets every user create files and folders in C:\ProgramData and makes
// each its creator's (CREATOR OWNER has full control of it): another standard
// user may read a file there but not replace it, and every save of a shared
// store replaces its file. So the folder that the program makes there grants
// the users of the PC (BUILTIN\Users) the right to modify (read, write, run and
// delete; not to change the access or the owner), inherited by every file and
// folder below it, as installers of programs for several users do. The folder
// keeps what it inherits from above.
//
// A folder that exists already (made by an earlier version, or by hand) keeps
// the list it has: another standard user then cannot replace what its first
// user saved there, which the program's start finds (MayReplaceSharedFiles)
// and tells.
//
// Under Wine a file's access is its Unix mode: Wine's server keeps no access
// list and reads one back made from the mode (the owner's, SYSTEM's and
// Everyone's entries). An access list given to a file sets that mode from its
// owner's and Everyone's entries alone; an entry for Users changes nothing.
// A folder there reads back with full control for its owner whatever it was given.
#pragma once

#include <windows.h>

// The access that every file and folder of the all-users folder grants the
// users of the PC: FILE_GENERIC_READ, _WRITE and _EXECUTE and DELETE.
const DWORD kAllUsersAccess =
    FILE_GENERIC_READ | FILE_GENERIC_WRITE | FILE_GENERIC_EXECUTE | DELETE;

// The access list with an entry first that grants the users of the PC
// kAllUsersAccess, inherited by files and folders, followed by the entries of
// the list given (null: none). Freed with LocalFree; null when it cannot be made.
PACL AllUsersAccessList(PACL existing);

// Gives the folder that entry beside the entries it has; false when it cannot.
bool GrantAllUsersAccess(LPCSTR folder);

// Whether the user of token (an impersonation token) may replace the files
// that a folder of that security descriptor holds: the files its owner saved
// there, each of which carries the entries of the folder's list that files
// inherit, CREATOR OWNER's standing for the owner. A save reads, writes and
// deletes (kSharedFileAccess). A folder without a list lets everybody.
const DWORD kSharedFileAccess = FILE_GENERIC_READ | FILE_GENERIC_WRITE | DELETE;
bool MayReplaceFilesIn(PSECURITY_DESCRIPTOR folder, HANDLE token);

// MayReplaceFilesIn for the folder at path, as it lies on disk, and the user
// this thread runs as. True as well when its access cannot be read: there is
// then nothing to tell.
bool MayReplaceSharedFiles(LPCSTR folder);
