// ArchiveTypes.cpp: the archive types' archivers and the lookups of their table.
#include "ArchiveTypes.h"

#include "DiskArchiver.h"
#include "ISOArchiver.h"
#include "ZIPArchiver.h"

std::unique_ptr<IArchiver> MakeDiskArchiver(ArchivePercentFn percent) {
    return std::make_unique<CDiskArchiver>(percent);
}

std::unique_ptr<IArchiver> MakeZipArchiver(ArchivePercentFn percent) {
    return std::make_unique<CZIPArchiver>(percent, 0);
}

std::unique_ptr<IArchiver> MakeIsoArchiver(ArchivePercentFn percent) {
    return std::make_unique<CISOArchiver>(percent);
}

// Scans kArchiveTypeTable in order; the row's address stays valid for the whole program, since the
// table is a constexpr array with static storage.
const SArchiveTypeInfo* FindArchiveType(ArchiveType type) {
    for (const SArchiveTypeInfo& info : kArchiveTypeTable)
        if (info.type == type)
            return &info;
    return nullptr;
}

bool IsOneFileArchive(ArchiveType type) {
    const SArchiveTypeInfo* info = FindArchiveType(type);
    // An unknown code and a folder type both answer false here; FindArchiveType tells them apart.
    return info != nullptr && info->oneFile;
}

const char* GetArchiveTypeName(ArchiveType type) {
    const SArchiveTypeInfo* info = FindArchiveType(type);
    // Never null, so callers can pass the result straight to traces and reports.
    return info != nullptr ? info->name : "Unsupported Archive Type";
}
