// SourceState.h: SSourceState, what a recording was when an archiver read it
// (its size and last write time), and the later look that tells whether the
// original still is that file.
//
// The folder and ISO archivers checksum a recording while they write it and
// compare the read-back of the archive with that checksum, so the original is
// read once; whether it still holds the bytes that were read then rests on its
// size and write time, as the archive manager's own check before it deletes
// originals does. File systems keep write times in steps (a clock tick, two
// seconds on FAT): a file written in the moments before it was read could be
// written again within the same step unseen, so such a file is compared byte
// for byte once more.
#pragma once

#include <windows.h>

struct SSourceState {
    ULONGLONG size = 0;
    ULONGLONG writeTime = 0; // FILETIME units
    bool recent = false;     // written too shortly before it was read to tell by its time
};

enum class SourceCheck {
    kSame,         // size and write time as they were
    kChanged,      // or gone, or no longer readable
    kCompareBytes, // the same as far as its state tells, which is not far enough
};

// The state of a file with that size and write time, read now (just before
// its bytes are read).
SSourceState SourceStateNow(ULONGLONG size, ULONGLONG writeTime);
// The state of an open file, now; false when it cannot be asked or is a
// folder.
bool TakeSourceState(HANDLE file, SSourceState* state);

// Whether the open file is still what it was.
SourceCheck CheckSource(HANDLE file, const SSourceState& state);
// The same by the file's path (ANSI, any length).
SourceCheck CheckSource(const char* path, const SSourceState& state);
