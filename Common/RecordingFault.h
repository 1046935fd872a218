// RecordingFault.h: RecordingFault, the one reason a user is told why an open
// of a recording found nothing to play, or why a change of its header was not
// written.
#pragma once

enum class RecordingFault {
    kNone,
    kMissing,      // no file at the path: none there, or a folder of its name
    kUnreadable,   // not opened for reading (no right), or a read failed
    kCutShort,     // the file ends before its audio: within its header, or before a whole sample
    kNotDecrypted, // encrypted, and the passphrase given does not decrypt it
    kDamaged,      // a header of no version known, or audio in no form that is decoded
    kNotWritten,   // opened and read well, but the file did not take the header (a disk error)
    kReadOnly,     // the file may not be written: read-only, or this user may not change it
    kInUse,        // another copy of the program or another program held the file all the while
    kReplaced,     // no longer the recording that was loaded: another layout, version, size or
                   // call was put under its name
    kNoHeader,     // a WAV or headerless file: no header of its own to hold the call's details
};
