// RecordingHeaderWrite.cpp: the write of a recording's header and the message
// of one that failed.
#include "RecordingHeaderWrite.h"

#include "ListCommandsRes.h"

#include "Common/PlaybackManager.h"
#include "Common/Settings.h"

#include "framework/File.h"
#include "framework/WinApp.h"

CZELRecordFile* EngineRecordingOf(const char* path) {
    CPlaybackManager* pEngine = CPlaybackManager::GetInstance();
    CZELRecordFile* pRecord = pEngine->GetRecordFile();
    if (!pEngine->IsLoaded() || pRecord->GetPath().CompareNoCase(path) != 0)
        return nullptr;
    return pRecord;
}

namespace {

// The engine keeps what it read at its load, the header too, whatever became
// of the file since: another user's archive run may have deleted it. A change
// that the file can no longer take is not made in that copy either, to be
// written later or shown as if it were the file's.
bool FileHasGone(const char* path) {
    return KindOfPath(path) != PathKind::kFile;
}

} // namespace

RecordingFault WriteRecordingHeader(const char* path,
                                    const std::function<void(CKWRecordFile&)>& change) {
    if (CZELRecordFile* pLoaded = EngineRecordingOf(path)) {
        if (FileHasGone(path))
            return RecordingFault::kMissing;
        change(*pLoaded);
        RecordingFault why = RecordingFault::kNone;
        pLoaded->FlushHeader(&why);
        return why;
    }
    CKWRecordFile record;
    if (!record.Load(path, CSettings::GetInstance()->GetPassphrase()))
        return record.GetFault();
    change(record);
    RecordingFault why = RecordingFault::kNone;
    record.FlushHeader(&why);
    return why;
}

RecordingFault ReadRecordingComment(const char* path, CString& comment) {
    if (CZELRecordFile* pLoaded = EngineRecordingOf(path)) {
        if (FileHasGone(path))
            return RecordingFault::kMissing;
        comment = pLoaded->GetComment();
        return RecordingFault::kNone;
    }
    CKWRecordFile record;
    if (!record.Load(path, CSettings::GetInstance()->GetPassphrase()))
        return record.GetFault();
    comment = record.GetComment();
    return RecordingFault::kNone;
}

void ReportHeaderWriteFailure(const char* path, RecordingFault fault) {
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
    default:
        break;
    }
    CString text;
    text.Format(nTextId, path);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
