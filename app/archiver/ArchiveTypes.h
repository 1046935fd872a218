// ArchiveTypes.h: SArchiveTypeInfo, the one table of what the engine knows of
// each archive type (its codes are ArchiveCodes.h). What the windows show
// and route of a type is the table of ArchiveTypeWindows.h, a row for each row
// here.
#pragma once

#include "ArchiveCodes.h"
#include "Archiver.h"

#include <memory>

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
const SArchiveTypeInfo* FindArchiveType(ArchiveType type);
// Whether type writes one file (ZIP, ISO); false for a folder archive and for
// a code the program does not know, which runs refuse.
bool IsOneFileArchive(ArchiveType type);

// "DISK", "ZIP", "ISO" or "Unsupported Archive Type".
const char* GetArchiveTypeName(ArchiveType type);
