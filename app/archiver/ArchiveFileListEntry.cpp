// ArchiveFileListEntry.cpp: CArchiveFileListEntry.
#include "ArchiveFileListEntry.h"

#include "framework/FileTimes.h"

void SetLoggedCallId(CKWFileListEntry& entry, bool readHeader, const FILETIME& lastWrite) {
    // An entry the caller loaded is marked loaded even when its header did
    // not read, so only a start time tells that it is dated.
    bool dated = entry.GetStartTime() != 0;
    if (readHeader)
        dated = entry.LoadHeader(nullptr) && entry.GetStartTime() != 0;
    if (!dated)
        entry.m_startTime = static_cast<LONG>(SecondsFromFileTime(lastWrite));
}

CArchiveFileListEntry::CArchiveFileListEntry(const CKWFileListEntry& entry)
    : CKWFileListEntry(entry) {}

void CArchiveFileListEntry::SetTarget(const char* target) {
    m_target = CKWString(target).Left(kMaxTarget);
}
