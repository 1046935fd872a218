// HeaderWriteFailure.cpp: the message of a header that could not be written.
#include "HeaderWriteFailure.h"

#include "ListCommandsRes.h"

#include "Common/KWFileListEntry.h"

#include "framework/WinApp.h"

void ReportHeaderWriteFailure(const char* path, const char* passphrase) {
    // Read again only now that the write failed: whether the header opens at
    // all tells a recording that was never opened from a file that refused.
    CKWFileListEntry read;
    read.SetPath(path);
    UINT nTextId = IDS_HEADER_WRITE_FAILED;
    if (!read.LoadHeader(passphrase))
        nTextId = read.IsEncrypted() ? IDS_HEADER_NOT_DECRYPTED : IDS_HEADER_NOT_READ;
    CString text;
    text.Format(nTextId, path);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
