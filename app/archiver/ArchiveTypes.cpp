// ArchiveTypes.cpp: the short names of the archive types.
#include "ArchiveTypes.h"

const char* GetArchiveTypeName(int type) {
    switch (type) {
    case kArchiveDisk:
        return "DISK";
    case kArchiveZip:
        return "ZIP";
    case kArchiveIso:
        return "ISO";
    default:
        return "Unsupported Archive Type";
    }
}
