// RecordingHeaderWrite.cpp: the write of a recording's header and the message
// of one that failed.
#include "RecordingHeaderWrite.h"

#include "ListCommandsRes.h"

#include "Common/PlaybackManager.h"
#include "Common/Settings.h"

#include "framework/WinApp.h"

// Null either when the engine has nothing loaded or when its file's path differs from path. The
// paths are compared without case, so "C:\Rec\A.wav" matches "c:\rec\a.wav".
CZELRecordFile* EngineRecordingOf(const char* path) {
    CPlaybackManager* pEngine = CPlaybackManager::GetInstance();
    CZELRecordFile* pRecord = pEngine->GetRecordFile();
    // The || stops at IsLoaded, so a path is compared only while a recording is loaded.
    if (!pEngine->IsLoaded() || pRecord->GetPath().CompareNoCase(path) != 0)
        return nullptr;
    return pRecord;
}

RecordingFault WriteRecordingHeader(const char* path, const HeaderEdit& edit,
                                    CKWRecordFileHdr* written) {
    if (CZELRecordFile* pLoaded = EngineRecordingOf(path)) {
        const RecordingFault fault = pLoaded->ChangeHeader(edit);
        // written is filled only on kNone. On a fault, the caller's header keeps what it held.
        if (fault == RecordingFault::kNone && written != nullptr)
            written->CopyFrom(pLoaded->GetHeader());
        return fault;
    }
    // A file the engine does not hold is opened with the passphrase from the settings.
    return ChangeRecordingHeader(path, CSettings::GetInstance()->GetPassphrase(), nullptr, edit,
                                 written);
}

RecordingFault ReadRecordingComment(const char* path, CString& comment) {
    if (CZELRecordFile* pLoaded = EngineRecordingOf(path)) {
        const RecordingFault read = pLoaded->RereadHeader();
        // If the reread fails, comment keeps the caller's value and only the fault comes back.
        if (read == RecordingFault::kNone)
            comment = pLoaded->GetComment();
        return read;
    }
    // A local header is read just for its comment, and nothing else of it leaves this function.
    CKWRecordFileHdr header;
    const RecordingFault read =
        ReadRecordingHeader(path, CSettings::GetInstance()->GetPassphrase(), nullptr, &header);
    if (read == RecordingFault::kNone)
        comment = header.GetComment();
    return read;
}

void ReportHeaderWriteFailure(const char* path, RecordingFault fault) {
    // The general message stays for kNone and for any fault without its own case below.
    UINT nTextId = IDS_HEADER_WRITE_FAILED;
    switch (fault) {
    case RecordingFault::kMissing:
        nTextId = IDS_HEADER_MISSING;
        break;
    case RecordingFault::kUnreadable:
        nTextId = IDS_HEADER_NOT_READ;
        break;
    case RecordingFault::kCutShort:
        nTextId = IDS_HEADER_CUT_SHORT;
        break;
    case RecordingFault::kNotDecrypted:
        nTextId = IDS_HEADER_NOT_DECRYPTED;
        break;
    case RecordingFault::kDamaged:
        nTextId = IDS_HEADER_DAMAGED;
        break;
    case RecordingFault::kReadOnly:
        nTextId = IDS_HEADER_READ_ONLY;
        break;
    case RecordingFault::kInUse:
        nTextId = IDS_HEADER_IN_USE;
        break;
    case RecordingFault::kReplaced:
        nTextId = IDS_HEADER_REPLACED;
        break;
    case RecordingFault::kNoHeader:
        nTextId = IDS_HEADER_NO_HEADER;
        break;
    default:
        break;
    }
    CString text;
    // The chosen string resource is the format, and path fills its one field.
    text.Format(nTextId, path);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
