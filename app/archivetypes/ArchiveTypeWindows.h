// ArchiveTypeWindows.h: SArchiveTypeWindows, the one table of what the windows
// show and route of each archive type: the lists' command that opens the
// archive wizard, the schedule page's method radio, the call list's archived
// icon and the folder the wizard's save dialog remembers. The engine's side of
// a type (its codes, names and archiver) is kArchiveTypeTable; a new type is
// one row there and one here.
#pragma once

#include "ArchiveRes.h"
#include "ArchiveTypes.h"
#include "CallListRes.h"
#include "CommandRanges.h"
#include "resource.h"

#include "Common/Settings.h"

#include <cstddef>

struct SArchiveTypeWindows {
    ArchiveType type;
    UINT command;       // ID_ARCHIVE_ZIP: opens the archive wizard for the type
    int radio;          // IDC_ARCH_ZIP: chooses the type on the schedule's page
    UINT icon;          // IDI_CELL_ARCHIVED_ZIP: a call archived by a job of the type
    ESaveKind saveKind; // SAVE_KIND_ZIP: where the wizard's browse starts
};

// In the order the schedule page shows its radios, which is also the order of
// the call list's archived icons.
inline constexpr SArchiveTypeWindows kArchiveTypeWindows[] = {
    {kArchiveIso, ID_ARCHIVE_ISO, IDC_ARCH_ISO, IDI_CELL_ARCHIVED_ISO, SAVE_KIND_ISO},
    {kArchiveDisk, ID_ARCHIVE_DISK, IDC_ARCH_DISK, IDI_CELL_ARCHIVED_FOLDER, SAVE_KIND_DISK},
    {kArchiveZip, ID_ARCHIVE_ZIP, IDC_ARCH_ZIP, IDI_CELL_ARCHIVED_ZIP, SAVE_KIND_ZIP},
};
inline constexpr std::size_t kArchiveTypeWindowsCount = std::size(kArchiveTypeWindows);

// The lowest and highest of a field of the rows: the ends of the ranges that
// the message maps route to the table.
template <typename T> constexpr T LowestOfRows(T SArchiveTypeWindows::*field) {
    T lowest = kArchiveTypeWindows[0].*field;
    for (const SArchiveTypeWindows& row : kArchiveTypeWindows)
        lowest = row.*field < lowest ? row.*field : lowest;
    return lowest;
}
template <typename T> constexpr T HighestOfRows(T SArchiveTypeWindows::*field) {
    T highest = kArchiveTypeWindows[0].*field;
    for (const SArchiveTypeWindows& row : kArchiveTypeWindows)
        highest = row.*field > highest ? row.*field : highest;
    return highest;
}
inline constexpr UINT kFirstArchiveCommand = LowestOfRows(&SArchiveTypeWindows::command);
inline constexpr UINT kLastArchiveCommand = HighestOfRows(&SArchiveTypeWindows::command);
inline constexpr int kFirstArchiveRadio = LowestOfRows(&SArchiveTypeWindows::radio);
inline constexpr int kLastArchiveRadio = HighestOfRows(&SArchiveTypeWindows::radio);
// The page's click handler and its reset take the radios as one range of ids.
static_assert(CommandRanges::NoneWithin(kFirstArchiveRadio, kLastArchiveRadio,
                                        kArchiveSettingsControls),
              "the schedule page's method radios span another control of the page: number a "
              "new type's radio so that the radios' range holds radios alone");

// The row of a type (a stored code); null for a code the program does not know.
const SArchiveTypeWindows* FindArchiveTypeWindows(ArchiveType type);
// The row whose command or radio is id; null for another.
const SArchiveTypeWindows* FindArchiveCommand(UINT command);
const SArchiveTypeWindows* FindArchiveRadio(int radio);
// The index of a type's row; -1 for a code the program does not know.
int ArchiveTypeRow(ArchiveType type);
