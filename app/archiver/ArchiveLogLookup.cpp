// ArchiveLogLookup.cpp: the archive-lookup hook over the archive log.
#include "ArchiveLogLookup.h"

#include "ArchiveLogger.h"

#include "ArchiveLookup.h"

namespace {

bool LookUpInArchiveLog(const CKWFileListEntry& entry, ArchiveJobInfo& info) {
    return CArchiveLogger::GetInstance()->LookUpJob(entry, info);
}

} // namespace

void InstallArchiveLookup() {
    SetArchiveLookup(&LookUpInArchiveLog);
}
