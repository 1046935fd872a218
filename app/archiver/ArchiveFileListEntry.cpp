// ArchiveFileListEntry.cpp: CArchiveFileListEntry.
#include "ArchiveFileListEntry.h"

CArchiveFileListEntry::CArchiveFileListEntry(const CKWFileListEntry& entry)
    : CKWFileListEntry(entry) {}

void CArchiveFileListEntry::SetTarget(const char* target) {
    m_target = CKWString(target).Left(kMaxTarget);
}
