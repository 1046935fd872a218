// ScheduleFields.cpp: SScheduleFields and their merge.
#include "ScheduleFields.h"

#include <algorithm>

namespace {

// Folders are named as the file system compares them, without regard to case.
bool HoldsFolder(const std::vector<CKWString>& space, const CKWString& folder) {
    return std::any_of(space.begin(), space.end(),
                       [&](const CKWString& held) { return lstrcmpiA(held, folder) == 0; });
}

// Compares in order with CKWString's ==, unlike HoldsFolder, so the same folders listed in another
// order make a different space.
bool SameSpace(const std::vector<CKWString>& one, const std::vector<CKWString>& other) {
    return one.size() == other.size() &&
           std::equal(one.begin(), one.end(), other.begin(),
                      [](const CKWString& a, const CKWString& b) { return a == b; });
}

// Ours overrides only where it differs from base; otherwise merged keeps theirs. With base 700 and
// theirs 900, ours 700 gives 900, while ours 800 gives 800 even though theirs changed too.
template <class T> void Take(T& merged, const T& base, const T& ours) {
    if (!(ours == base))
        merged = ours;
}

} // namespace

bool SameSchedule(const SScheduleFields& one, const SScheduleFields& other) {
    return SameSpace(one.space, other.space) && one.enabled == other.enabled &&
           one.selectionType == other.selectionType && one.scheduleType == other.scheduleType &&
           one.archiveType == other.archiveType && one.archivePath == other.archivePath &&
           one.archiveName == other.archiveName && one.mediaProcessing == other.mediaProcessing &&
           one.structureType == other.structureType && one.thresholdSize == other.thresholdSize &&
           one.cancelJob == other.cancelJob && one.lastJobTime == other.lastJobTime &&
           one.scheduledTime == other.scheduledTime && one.timeOfDay == other.timeOfDay &&
           one.daysInterval == other.daysInterval && one.userName == other.userName &&
           one.comment == other.comment;
}

SScheduleFields MergeSchedule(const SScheduleFields& base, const SScheduleFields& ours,
                              const SScheduleFields& theirs) {
    // Starting from theirs means every field not taken from ours below keeps what the file holds
    // now.
    SScheduleFields merged = theirs;
    merged.space.clear();
    // Keeps theirs' order, dropping a folder only when base held it and ours no longer does: base
    // {A,B}, ours {A}, theirs {B,C} keeps just C. A folder that theirs removed stays out even if
    // ours still holds it.
    for (const CKWString& folder : theirs.space) {
        const bool removedHere =
            HoldsFolder(base.space, folder) && !HoldsFolder(ours.space, folder);
        if (!removedHere)
            merged.space.push_back(folder);
    }
    // Then appends what ours added since base, skipping one that theirs already added (compared
    // without case) so each folder appears once; ours adding D above gives {C,D}.
    for (const CKWString& folder : ours.space) {
        if (!HoldsFolder(base.space, folder) && !HoldsFolder(merged.space, folder))
            merged.space.push_back(folder);
    }
    Take(merged.enabled, base.enabled, ours.enabled);
    Take(merged.selectionType, base.selectionType, ours.selectionType);
    Take(merged.scheduleType, base.scheduleType, ours.scheduleType);
    Take(merged.archiveType, base.archiveType, ours.archiveType);
    Take(merged.archivePath, base.archivePath, ours.archivePath);
    Take(merged.archiveName, base.archiveName, ours.archiveName);
    Take(merged.mediaProcessing, base.mediaProcessing, ours.mediaProcessing);
    Take(merged.structureType, base.structureType, ours.structureType);
    Take(merged.thresholdSize, base.thresholdSize, ours.thresholdSize);
    Take(merged.cancelJob, base.cancelJob, ours.cancelJob);
    Take(merged.lastJobTime, base.lastJobTime, ours.lastJobTime);
    // The pair moves together: a change to either takes both from ours, so a next run time is
    // never joined with another copy's time of day.
    if (ours.scheduledTime != base.scheduledTime || ours.timeOfDay != base.timeOfDay) {
        merged.scheduledTime = ours.scheduledTime;
        merged.timeOfDay = ours.timeOfDay;
    }
    Take(merged.daysInterval, base.daysInterval, ours.daysInterval);
    Take(merged.userName, base.userName, ours.userName);
    Take(merged.comment, base.comment, ours.comment);
    return merged;
}
