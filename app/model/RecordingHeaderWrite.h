// RecordingHeaderWrite.h: writing the header of a recording (its important
// mark, comment, Caller ID or bookmark) from the call list, the player and the
// scoring, and telling the user, when that failed, the one reason that made it
// fail, the same from every window.
#pragma once

#include "Common/KWRecordFile.h"

#include "framework/AfxString.h"

// The engine's recording when the engine holds the file at path, else null.
CZELRecordFile* EngineRecordingOf(const char* path);

// Makes edit on the header of the recording at path as its file holds it now
// and writes it there (ChangeRecordingHeader): the file the engine holds
// through the engine's recording, which then shows what the file holds and
// refuses a file that is no longer the recording it loaded; any other with
// the settings' passphrase. kNone when the file holds the change, and
// *written (when given) the header as the file holds it, other copies'
// changes included; else why not, and nothing changed anywhere.
RecordingFault WriteRecordingHeader(const char* path, const HeaderEdit& edit,
                                    CKWRecordFileHdr* written = nullptr);

// The comment in the header of the recording at path as its file holds it
// now (the engine's recording reads it again); else why not, as for a write.
RecordingFault ReadRecordingComment(const char* path, CString& comment);

// Shows the message of a header of the recording at path that was not
// written, for the fault that the write or the read before it met.
void ReportHeaderWriteFailure(const char* path, RecordingFault fault);
