// RecordingHeaderWrite.cpp: the write of a recording's header and the message
// of one that failed.
#include "RecordingHeaderWrite.h"

#include "ListCommandsRes.h"

#include "Common/PlaybackManager.h"
#include "Common/Settings.h"

#include "framework/WinApp.h"

CZELRecordFile* EngineRecordingOf(const char* path) {
    CPlaybackManager* pEngine = CPlaybackManager::GetInstance();
    CZELRecordFile* pRecord = pEngine->GetRecordFile();
    if (!pEngine->IsLoaded() || pRecord->GetPath().CompareNoCase(path) != 0)
        return nullptr;
    return pRecord;
}

RecordingFault WriteRecordingHeader(const char* path,
                                    const std::function<void(CKWRecordFile&)>& change) {
    if (CZELRecordFile* pLoaded = EngineRecordingOf(path)) {
        change(*pLoaded);
        return pLoaded->FlushHeader() ? RecordingFault::kNone : RecordingFault::kNotWritten;
    }
    CKWRecordFile record;
    if (!record.Load(path, CSettings::GetInstance()->GetPassphrase()))
        return record.GetFault();
    change(record);
    return record.FlushHeader() ? RecordingFault::kNone : RecordingFault::kNotWritten;
}

RecordingFault ReadRecordingComment(const char* path, CString& comment) {
    if (CZELRecordFile* pLoaded = EngineRecordingOf(path)) {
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
