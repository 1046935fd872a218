// ListCommandsRes.h: the strings of the call list's commands and folder search
// that the program adds to the ones of resource.h (ids 3650-3679). A string
// table keeps its strings in blocks of 16 ids: 3664-3679 hold none, since the
// call-list test programs' own script fills that block (ListViewTestIds.h).
#pragma once

// "Failed to write the call's details into %s!..." (a header write that the
// file did not take).
#define IDS_HEADER_WRITE_FAILED 3660
// The same, for a recording that is read-only, held by another copy of the
// program, no longer the one the player opened, or no .zel file.
#define IDS_HEADER_READ_ONLY 3650
#define IDS_HEADER_IN_USE 3651
#define IDS_HEADER_REPLACED 3652
#define IDS_HEADER_NO_HEADER 3653
// The same, for a recording encrypted with another passphrase than the one set.
#define IDS_HEADER_NOT_DECRYPTED 3658
// The same, for a recording that cannot be read.
#define IDS_HEADER_NOT_READ 3659
// The same, for a recording that is missing, cut short, or damaged.
#define IDS_HEADER_MISSING 3655
#define IDS_HEADER_CUT_SHORT 3656
#define IDS_HEADER_DAMAGED 3657
// "A search is already running. ..." (one search at a time in the process).
#define IDS_SEARCH_RUNNING 3661
// "No recordings found which match your specified criteria."
#define IDS_NO_RECORDINGS_FOUND 3662
// "Failed to start search."
#define IDS_SEARCH_NOT_STARTED 3663
