// ResultSort.h: CResultSort, the orders of a recording list: the sort codes
// that the call list's columns and a search's criteria name, and the sort of a
// list's entries by one of them.
#pragma once

#include <vector>

class CScoredFileListEntry;

class CResultSort {
public:
    // Sort codes; every other value leaves the order as it is.
    enum {
        kSortNone = 0,
        kSortImportant = 1,
        kSortUserId = 2,
        kSortCallerId = 3,
        kSortArchiveTime = 4,
        kSortStartTime = 5,
        kSortDuration = 6,
        kSortComment = 8
    };

    static void Sort(std::vector<CScoredFileListEntry*>& entries, int column, int descending);
};
