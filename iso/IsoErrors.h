// IsoErrors.h: the status codes of the ISO image writer and their texts.
//
// Every operation of the writer returns a positive value (1) on success and one
// of these negative codes on failure; nothing is thrown and nothing is printed
// except the line of IsoErrorText for a code it does not know.
#pragma once

enum IsoStatus : int {
    kIsoOk = 1,
    kIsoErrShortRead = -1001,
    kIsoErrDirectoryNotFound = -1002,
    kIsoErrNameTooLong = -1003,
    kIsoErrStat = -1004,
    kIsoErrOutOfMemory = -1006,
    kIsoErrOpenListing = -1007,
    kIsoErrCloseListing = -1008,
    kIsoErrOpenForWriting = -1012,
    kIsoErrWrite = -1013,
    kIsoErrTooManyCollisions = -1014,
    kIsoErrMisformedPath = -1015,
    kIsoErrInternal = -1020,
    kIsoErrOpenForReading = -1021,
    kIsoErrSpecialFile = -1027,
    kIsoErrUnknownBootMedia = -1031,
    kIsoErrDirectoryExists = -1034,
    kIsoErrInvalidCharacter = -1035,
    kIsoErrBlankName = -1036,
    kIsoErrFileTooLarge = -1037,
    kIsoErrTargetExists = -1038,
    kIsoErrCanceled = -1039,
    kIsoErrLinkTargetTooLong = -1045,
    kIsoErrInvalidName = -1047,
    kIsoErrGrewTooLarge = -1053,
    kIsoErrPartial = -10001,
};

// The text of a code. An unknown code prints "unknown error %d used\n" to
// standard output and yields "Double oops, unusable error number used".
const char* IsoErrorText(int code);
