// HeaderWriteFailure.h: telling the user that the header of a recording (its
// important mark, comment, Caller ID or bookmark) could not be written, and
// why: the recording is encrypted and the passphrase set does not decrypt it,
// it is missing or cannot be read, or its file refused the write.
#pragma once

// Shows the message for the recording at path, whose header the passphrase
// given was to open.
void ReportHeaderWriteFailure(const char* path, const char* passphrase);
