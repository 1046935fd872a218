// IsoErrors.cpp: the texts of the writer's status codes.
#include "IsoErrors.h"

#include <cstdio>

namespace {

// One row of the message table, pairing a status code with its text; the texts are string
// literals, so the pointers handed out stay valid for the whole run and must not be freed.
struct IsoErrorEntry {
    // Every real row holds a negative code; 0 is kept for the closing sentinel, because the search
    // stops at the first 0 and would never reach rows placed after it.
    int code;
    const char* text;
};

// Searched in order; the last entry is the sentinel whose text answers for a
// code the table does not hold.
const IsoErrorEntry kIsoErrorTable[] = {
    {-1001, "Failed to read expected number of bytes"},
    {-1002, "Directory not found on image"},
    {-1003, "Maximum file/directory name length exceeded"},
    {-1004, "Failed to stat file/directory"},
    {-1005, "Target not a directory (UI problem)"},
    {-1006, "Out of memory"},
    {-1007, "Failed to open directory for listing"},
    {-1008, "Some really exotic problem happened"},
    {-1009, "Incomplete/broken something that the author needs to fix, please report bug"},
    {-1010, "File not found on image"},
    {-1011, "Failed to create directory on the filesystem"},
    {-1012, "Failed to open file on the filesystem for writing"},
    {-1013, "Failed to write expected number of bytes (disk full?)"},
    {-1014, "Too many collisons while mangling filenames (too many files/directories with a "
            "similar name)"},
    {-1015, "Misformed path"},
    {-1016, "Invalid UCS-2 string"},
    {-1017, "Unknown filename type"},
    {-1018, "Rockridge filename missing when expected on image"},
    {-1019, "First volume descriptor type not primary like ISO9660 requires"},
    {-1020, "Internal library failure (sanity check), please report bug"},
    {-1021, "Failed to open file on the filesystem for reading"},
    {-1022, "String specifying directory name must end with '/'"},
    {-1023, "Extracting root of iso not allowed"},
    {-1024, "Deleting root of iso not allowed"},
    {-1025, "Cannot add item because another item with the same name already exists in this "
            "directory"},
    {-1026, "Cannot extract item because another item with the same name already exists in "
            "this directory"},
    {-1027, "Special files (device files and such) are not supported"},
    {-1028, "No posix extentions found"},
    {-1029, "Cannot extract boot record because there isn't one one the image"},
    {-1030, "Unable to extract boot record of unknown media type"},
    {-1031, "Unable to add boot record with unknown media type"},
    {-1032, "Size of boot record on the filesystem does not match the size requested via the "
            "boot record type parameter"},
    {-1033, "Size of no emulation boot record visible on image must be divisible by 4 so i can "
            "do a checksum (invalid boot file?)"},
    {-1034, "Cannot create directory because another file or directory with the same name "
            "exists"},
    {-1035, "Name contains invalid character(s)"},
    {-1036, "Name cannot be blank"},
    {-1037, "Cannot add file larger than 4294967295 bytes because the ISO filesystem does not "
            "support such large files"},
    {-1038, "Cannot overwrite original image when saving"},
    {-1039, "You have canceled the operation"},
    {-1041, "Tried to extract something that's not a file using the file extracting function"},
    {-1043, "Write cache overflowed, please report bug"},
    {-1044, "Failed to create symbolic link"},
    {-1045, "Too many characters in target of a symbolic link"},
    {-1046, "Call to a hard link function with both a 0 offset and a NULL filename not allowed"},
    {-1047, "Invalid file/directory name"},
    {-1050, "Cannot rename item because another file or directory with the same name exists"},
    {-1051, "bk_get_permissions() called with NULL mode_t*"},
    {-1052, "You edited the file and it's now too big for the .iso format to handle, so can't "
            "extract it"},
    {-1053, "You edited the file and it's now too big for the .iso format to handle, so can't "
            "write it"},
    {-10001, "Operation was only partially successful or perhaps completely unsuccessful"},
    {0, "Double oops, unusable error number used"},
};

} // namespace

// Finds the text for a status code by a linear walk over the table, so row order does not matter
// except that a duplicated code answers with its first row. For example, -1040 is not in the table
// (it jumps from -1039 to -1041), so the walk reaches the sentinel and returns its text.
const char* IsoErrorText(int code) {
    const IsoErrorEntry* entry = kIsoErrorTable;
    // The loop ends on the sentinel's code 0, leaving entry pointing at the sentinel when nothing
    // matched. Code 0 itself therefore never matches and also gets the sentinel text.
    for (; entry->code != 0; ++entry) {
        // An exact comparison; codes between listed ones and any positive code fall through to the
        // sentinel.
        if (entry->code == code)
            return entry->text;
    }
    // An unlisted code is also reported on standard output, for example "unknown error -1040
    // used", before the sentinel text is returned.
    printf("unknown error %d used\n", code);
    // Flushed at once so the report is not held in the stdout buffer behind later output.
    fflush(stdout);
    return entry->text;
}
