// ArchiveTypeWindows.cpp: the lookups of the archive types' windows' table.
#include "ArchiveTypeWindows.h"

// Scans the rows in order; the index is the position in kArchiveTypeWindows, so kArchiveZip, the
// third row, gives 2.
int ArchiveTypeRow(ArchiveType type) {
    for (std::size_t i = 0; i < kArchiveTypeWindowsCount; ++i)
        if (kArchiveTypeWindows[i].type == type)
            return static_cast<int>(i);
    return -1;
}

const SArchiveTypeWindows* FindArchiveTypeWindows(ArchiveType type) {
    const int row = ArchiveTypeRow(type);
    // A negative row, meaning an unknown type, maps to null rather than indexing the table.
    return row < 0 ? nullptr : &kArchiveTypeWindows[row];
}

// The first row with a matching id wins; none gives null.
const SArchiveTypeWindows* FindArchiveCommand(UINT command) {
    for (const SArchiveTypeWindows& row : kArchiveTypeWindows)
        if (row.command == command)
            return &row;
    return nullptr;
}

const SArchiveTypeWindows* FindArchiveRadio(int radio) {
    for (const SArchiveTypeWindows& row : kArchiveTypeWindows)
        if (row.radio == radio)
            return &row;
    return nullptr;
}
