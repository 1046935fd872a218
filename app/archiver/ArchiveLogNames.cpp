// ArchiveLogNames.cpp: the names the archive log gives archive types and
// folder structures.
#include "ArchiveLogger.h"

#include "ArchiveTypes.h"

#include <cstring>

const char* CArchiveLogger::GetArchiverName(ArchiveType type) {
    // A code the program does not know has always been logged under the
    // folder archive's name.
    const SArchiveTypeInfo* info = FindArchiveType(type);
    if (info == nullptr)
        info = FindArchiveType(kArchiveDisk);
    return info->storedName;
}

ArchiveType CArchiveLogger::ParseArchiverName(const char* text) {
    if (text == nullptr)
        return kArchiveNone;
    // A name followed by more text is still that name.
    for (const SArchiveTypeInfo& info : kArchiveTypeTable)
        if (strncmp(text, info.storedName, strlen(info.storedName)) == 0)
            return info.type;
    return kArchiveNone;
}

const char* CArchiveLogger::GetStructureTypeName(int type) {
    switch (type) {
    case 0:
        return "Unstructured";
    case 1:
        return "By User";
    case 2:
        return "By Month";
    case 3:
        return "By Path";
    default:
        return "Unsupported structure type";
    }
}
