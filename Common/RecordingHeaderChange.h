// RecordingHeaderChange.h: a change of a recording's header (its important
// mark, comment, Caller ID or bookmark area) made in its file as the file holds
// it at that moment, and the read of that header: SRecordingShape,
// ReadRecordingHeader, ChangeRecordingHeader.
//
// Every user's copy of the program changes a header the one way: it opens the
// recording for reading and writing with writes by others denied, takes an
// exclusive byte-range lock far beyond any file's end on the file, reads
// the header that the file holds then, makes its change on that header and
// writes it back in the layout and version that it read, never a byte past the
// header. Two copies' changes so never lose each other's: a Caller ID that one
// copy wrote stays when another marks the call important. The sharing holds
// other copies off on Windows and under one Wine server; under Wine the
// byte-range lock is a Unix lock on the file, which also holds between Wine
// servers (the prefixes of two users) where the sharing of Win32 opens does
// not. A copy that finds the file held tries again for kHeldWaitMs, then
// refuses. There is no lock file beside the recording: a recording's folder is
// one that call lists search and watch, where a new file wakes every watcher.
//
// A change for a recording that a copy loaded (the player's) is refused when
// the file is no longer that recording: another layout, version, size, format
// or start time (SRecordingShape), or a header that does not read.
#pragma once

#include "KWRecordFileHdr.h"
#include "RecordingFault.h"

#include <windows.h>

#include <cstdint>
#include <functional>

// What tells the recording that a copy loaded from another put under its name
// since, or from the same file cut or grown: the program's own changes of a
// header change none of it.
struct SRecordingShape {
    ULONGLONG fileLength = 0;
    uint32_t audioOffset = 0; // the header's layout: where the audio begins
    uint32_t version = 0;     // as stored: 5 for an encrypted header
    int32_t format = 0;
    int32_t startTime = 0;

    bool operator==(const SRecordingShape& other) const {
        return fileLength == other.fileLength && audioOffset == other.audioOffset &&
               version == other.version && format == other.format && startTime == other.startTime;
    }
    bool operator!=(const SRecordingShape& other) const { return !(*this == other); }
};

// The shape of a file of fileLength bytes whose header, read well, gave
// audioOffset.
SRecordingShape ShapeOf(const CKWRecordFileHdr& header, uint32_t audioOffset, ULONGLONG fileLength);

// A change of a header's fields, made on the header that the file holds.
using HeaderEdit = std::function<void(CKWRecordFileHdr&)>;

// How long a change or a read waits for a file that another copy of the
// program holds: a copy holds it for one read and one write of a header.
constexpr DWORD kHeldWaitMs = 3000;
// The byte that a change locks: far beyond any file's end, and apart from the
// bytes by which CFile keeps its sharing under Wine (framework/FilePosix.cpp).
constexpr ULONGLONG kHeaderLockByte = 0x7FFFFFFFFFFFF000ULL;

// Reads the header of the .zel recording at path as its file holds it now
// into *header, with passphrase for an encrypted one. When loaded is given,
// the file must still be that recording. kNone when read (*shape, when given,
// gets the file's); else why not, and *header is left as it was.
RecordingFault ReadRecordingHeader(const char* path, const char* passphrase,
                                   const SRecordingShape* loaded, CKWRecordFileHdr* header,
                                   SRecordingShape* shape = nullptr);

// Changes the header of the .zel recording at path in its file as the file
// holds it now, under the lock that every copy takes, with passphrase for an
// encrypted one; when loaded is given, only while the file is still that
// recording. The header is written only when edit changed it. kNone when the
// file holds the change; *written (when given) then gets the header as the
// file holds it. Else why not, with the file and *written as they were.
RecordingFault ChangeRecordingHeader(const char* path, const char* passphrase,
                                     const SRecordingShape* loaded, const HeaderEdit& edit,
                                     CKWRecordFileHdr* written = nullptr);
