// ResultSort.cpp: CResultSort, the sort of a recording list's entries.
#include "ResultSort.h"

#include "ArchiveLookup.h"
#include "ScoredFileListEntry.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Signed 32-bit keys compared without the overflow of a subtraction.
int CompareNumbers(LONG a, LONG b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

template <class Key>
void SortByNumber(std::vector<CScoredFileListEntry*>& entries, bool descending, Key key) {
    std::vector<std::pair<LONG, CScoredFileListEntry*>> keyed;
    keyed.reserve(entries.size());
    for (CScoredFileListEntry* entry : entries)
        keyed.emplace_back(key(*entry), entry);
    std::sort(keyed.begin(), keyed.end(), [descending](const auto& a, const auto& b) {
        const int order = CompareNumbers(a.first, b.first);
        return descending ? order > 0 : order < 0;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        entries[i] = keyed[i].second;
}

// Texts go A before B when the descending flag is set: the list's arrow for
// its text columns follows this.
template <class Text>
void SortByText(std::vector<CScoredFileListEntry*>& entries, bool descending, Text text) {
    std::sort(entries.begin(), entries.end(),
              [descending, text](const CScoredFileListEntry* a, const CScoredFileListEntry* b) {
                  const int order = strcmp(text(*a), text(*b));
                  return descending ? order < 0 : order > 0;
              });
}

} // namespace

void CResultSort::Sort(std::vector<CScoredFileListEntry*>& entries, int column, int descending) {
    if (entries.empty())
        return;
    const bool down = descending != 0;
    switch (column) {
    case kSortImportant:
        SortByNumber(entries, down, [](const CKWFileListEntry& e) { return LONG(e.m_important); });
        break;
    case kSortUserId:
        SortByText(entries, down, [](const CKWFileListEntry& e) { return e.GetUserId(); });
        break;
    case kSortCallerId:
        SortByText(entries, down, [](const CKWFileListEntry& e) { return e.GetCallerId(); });
        break;
    case kSortArchiveTime:
        // Never archived reads -1, which puts those recordings last when later
        // times come first.
        SortByNumber(entries, down, [](const CKWFileListEntry& e) {
            ArchiveJobInfo job;
            LookUpArchiveJob(e, job);
            return job.time;
        });
        break;
    case kSortStartTime:
        SortByNumber(entries, down, [](const CKWFileListEntry& e) { return LONG(e.m_startTime); });
        break;
    case kSortDuration:
        SortByNumber(entries, down, [](const CKWFileListEntry& e) { return LONG(e.m_duration); });
        break;
    case kSortComment:
        SortByText(entries, down, [](const CKWFileListEntry& e) { return e.GetComment(); });
        break;
    default:
        break; // the walk's order stays
    }
}
