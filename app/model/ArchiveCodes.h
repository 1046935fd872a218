// ArchiveCodes.h: the codes that describe an archive job, as the job records,
// the schedule file and the dialogs store them. A code read from a file keeps
// its value even when this program knows no such type (a newer version's): the
// enums have int beneath them, so they hold it, and the type tables answer
// null for it.
#pragma once

// Where a job writes.
enum ArchiveType : int {
    kArchiveNone = 0, // not archived, or no type chosen yet
    kArchiveDisk = 1, // copies into a folder tree
    kArchiveZip = 2,  // one ZIP archive file
    kArchiveIso = 3,  // one ISO-9660 image file
};

// Where the archived files go below the archive root.
enum ArchStructureType : int {
    kStructureNone = 0,      // all in the root
    kStructureUserId = 1,    // a folder per user ID (the name up to its first hyphen)
    kStructureMonth = 2,     // "Jan 2026" from the recording's start time
    kStructureDirectory = 3, // the folder of origin
};

// What happens to the originals once they are archived.
enum MediaProcessing : int {
    kMediaKeep = 0,
    kMediaDelete = 1,
    kMediaRemoveAudio = 2,
};

// Which recordings found below a job's sources are taken; other values take all.
enum SelectionType : int {
    kSelectAll = 0,
    kSelectUnarchived = 1, // those whose path the archive log does not hold
    kSelectOlder30 = 2,    // created before midnight 30, 90 or 180 days ago
    kSelectOlder90 = 3,
    kSelectOlder180 = 4,
};
