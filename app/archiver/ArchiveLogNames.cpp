// ArchiveLogNames.cpp: the names the archive log gives archive types and
// folder structures.
#include "ArchiveLogger.h"

#include <cstring>

const char* CArchiveLogger::GetArchiverName(int type) {
    switch (type) {
    case 2:
        return "ZIP format";
    case 3:
        return "ISO format";
    default:
        return "Disk";
    }
}

int CArchiveLogger::ParseArchiverName(const char* text) {
    static const struct {
        const char* name;
        int type;
    } kNames[] = {{"ZIP format", 2}, {"ISO format", 3}, {"Disk", 1}};
    if (text == nullptr)
        return 0;
    for (const auto& entry : kNames)
        if (strncmp(text, entry.name, strlen(entry.name)) == 0)
            return entry.type;
    return 0;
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
