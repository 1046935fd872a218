// ArchiveTypes.h: the codes that describe an archive job, as the job records,
// the schedule file and the dialogs store them, and SArchiveTypeInfo, the one
// table of what the engine knows of each archive type. What the windows show
// and route of a type is the table of ArchiveTypeWindows.h, a row for each row
// here.
#pragma once

#include "Archiver.h"

#include <memory>

// Where a job writes.
enum ArchiveType : int {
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

// The archive engine's failure results.
const int kArchiveFailed = -1;
const int kArchiveUnsupported = -100;

// One archive type. Its names are what users and stored files already hold.
struct SArchiveTypeInfo {
    ArchiveType type;
    // "ZIP": the wizard's write method, the job's report, the save dialog's filter.
    const char* name;
    // "ZIP": the archive log page's rows.
    const char* logRowName;
    // "ZIP format": the archive log file's <archiver>.
    const char* storedName;
    // The archive is one file, not a folder of copies.
    bool oneFile;
    // The one file's extension without its dot ("zip"); null for a folder.
    const char* suffix;
    // A new archiver of this type, which reports its progress to percent.
    std::unique_ptr<IArchiver> (*make)(ArchivePercentFn percent);
};

// The archivers of the types, new for each job.
std::unique_ptr<IArchiver> MakeDiskArchiver(ArchivePercentFn percent);
std::unique_ptr<IArchiver> MakeZipArchiver(ArchivePercentFn percent);
std::unique_ptr<IArchiver> MakeIsoArchiver(ArchivePercentFn percent);

// Every archive type the program writes, in the order of their codes.
inline constexpr SArchiveTypeInfo kArchiveTypeTable[] = {
    {kArchiveDisk, "DISK", "Disk", "Disk", false, nullptr, MakeDiskArchiver},
    {kArchiveZip, "ZIP", "ZIP", "ZIP format", true, "zip", MakeZipArchiver},
    {kArchiveIso, "ISO", "ISO", "ISO format", true, "iso", MakeIsoArchiver},
};

// The row of type; null for a code the program does not know.
const SArchiveTypeInfo* FindArchiveType(int type);
// Whether type writes one file (ZIP, ISO); false for a folder archive and for
// a code the program does not know, which runs refuse.
bool IsOneFileArchive(int type);

// "DISK", "ZIP", "ISO" or "Unsupported Archive Type".
const char* GetArchiveTypeName(int type);
