// RecordingHeaderWrite.h: writing the header of a recording (its important
// mark, comment, Caller ID or bookmark) from the call list and the scoring,
// and telling the user, when that failed, the one reason that made it fail.
#pragma once

#include "Common/KWRecordFile.h"

#include "framework/AfxString.h"

#include <functional>

// The engine's recording when the engine holds the file at path, else null.
CZELRecordFile* EngineRecordingOf(const char* path);

// Changes the header of the recording at path and writes it back. The file
// the engine holds is changed through the engine's recording, so that its
// copy stays current and is not written back stale when it unloads; any other
// file through a recording of its own, opened with the settings' passphrase.
// A header is written only into the file that is there: one gone since it was
// listed or loaded is kMissing, and neither made again nor changed in the
// engine's copy. kNone when written; else why not: the fault of the open,
// kMissing, or kNotWritten.
RecordingFault WriteRecordingHeader(const char* path,
                                    const std::function<void(CKWRecordFile&)>& change);

// The comment in the header of the recording at path; the fault of the open
// when it does not open, kMissing when the engine holds it and its file has
// gone.
RecordingFault ReadRecordingComment(const char* path, CString& comment);

// Shows the message of a header of the recording at path that was not
// written, for the fault that the write or the read before it met.
void ReportHeaderWriteFailure(const char* path, RecordingFault fault);
