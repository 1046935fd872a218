// ScheduleFields.h: SScheduleFields, what "schedule.xml" holds of the
// scheduled job, and the merge by which a copy of the program that saves the
// file keeps what other copies saved there since it last read or wrote it:
// only its own changes go on top, field by field, and the archive space
// gains and loses only the folders this copy added and removed.
#pragma once

#include "ArchiveCodes.h"

#include "Common/KWString.h"

#include <windows.h>

#include <vector>

struct SScheduleFields {
    std::vector<CKWString> space; // the archive space, each folder once (any case)
    int enabled = 0;
    int selectionType = 0;
    int scheduleType = 1;
    ArchiveType archiveType = kArchiveNone;
    CKWString archivePath;
    CKWString archiveName;
    int mediaProcessing = 0;
    int structureType = 0;
    int thresholdSize = 700;
    int cancelJob = 0;
    LONGLONG lastJobTime = 0;
    // The next run, and the seconds after local midnight its runs keep (-1
    // when the run time alone tells it): one field of the merge.
    LONGLONG scheduledTime = 0;
    LONG timeOfDay = -1;
    int daysInterval = 1;
    CKWString userName;
    CKWString comment;
};

bool SameSchedule(const SScheduleFields& one, const SScheduleFields& other);

// base: what the file held when this copy last read or wrote it; ours: what
// this copy holds; theirs: what the file holds now. A field takes ours where
// this copy changed it since base, else theirs; the space is theirs without
// the folders this copy removed since base, then those it added.
SScheduleFields MergeSchedule(const SScheduleFields& base, const SScheduleFields& ours,
                              const SScheduleFields& theirs);
