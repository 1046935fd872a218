// RecordMerge.h: the three-way merge of the score forms' and the questions'
// saves beside other copies of the program (other users of one terminal
// server or of one machine), which keep the same file.
//
// base is what this copy last read from or wrote to the file, ours the
// records in memory, theirs what the file holds now. The result keeps the
// file's records in its order, each one that this copy edited since base with
// its edit on top (MergeOne), drops those that this copy removed, and
// appends this copy's new ones: a record that another copy added stays, and
// one that it removed does not come back, edited here or not.
//
// A new record of this copy whose ID another copy gave a new record of its
// own meanwhile takes a free ID first (TakeFreshIds).
#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

// Whether the two hold the same records in the same order, compared as
// textOf gives them (as the file keeps them).
template <class Record, class TextOf>
bool SameRecords(const std::vector<Record>& a, const std::vector<Record>& b, TextOf textOf) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (textOf(a[i]) != textOf(b[i]))
            return false;
    }
    return true;
}

template <class Record, class IdOf>
std::unordered_set<long> RecordIdSet(const std::vector<Record>& records, IdOf idOf) {
    std::unordered_set<long> ids;
    for (const Record& record : records)
        ids.insert(idOf(record));
    return ids;
}

// The old and new IDs of this copy's new records whose IDs another copy's
// new records hold; newId(taken) gives an ID that none of taken is. The
// caller gives its records the new IDs (and moves what follows them) before
// the merge.
template <class Record, class IdOf, class NewId>
std::unordered_map<long, long>
TakeFreshIds(const std::vector<Record>& base, const std::vector<Record>& ours,
             const std::vector<Record>& theirs, IdOf idOf, NewId newId) {
    const std::unordered_set<long> known = RecordIdSet(base, idOf);
    const std::unordered_set<long> others = RecordIdSet(theirs, idOf);
    std::vector<long> taken;
    for (const Record& record : ours)
        taken.push_back(idOf(record));
    for (const Record& record : theirs)
        taken.push_back(idOf(record));
    std::unordered_map<long, long> moved;
    for (const Record& record : ours) {
        const long id = idOf(record);
        if (known.count(id) || !others.count(id))
            continue;
        const long fresh = newId(taken);
        if (fresh < 0)
            continue; // no ID left: the record stays this copy's only
        taken.push_back(fresh);
        moved.emplace(id, fresh);
    }
    return moved;
}

template <class Record, class IdOf, class MergeOne>
std::vector<Record> MergeRecords(const std::vector<Record>& base, const std::vector<Record>& ours,
                                 const std::vector<Record>& theirs, IdOf idOf, MergeOne mergeOne) {
    std::unordered_map<long, const Record*> known, mine;
    for (const Record& record : base)
        known.emplace(idOf(record), &record);
    for (const Record& record : ours)
        mine.emplace(idOf(record), &record);
    const std::unordered_set<long> others = RecordIdSet(theirs, idOf);
    std::vector<Record> merged;
    merged.reserve(theirs.size() + ours.size());
    for (const Record& their : theirs) {
        const auto before = known.find(idOf(their));
        if (before == known.end()) {
            merged.push_back(their); // new there
            continue;
        }
        const auto kept = mine.find(idOf(their));
        if (kept != mine.end())
            merged.push_back(mergeOne(*before->second, *kept->second, their));
        // else removed here
    }
    // New here, unless a clash found no free ID.
    for (const Record& record : ours) {
        if (!known.count(idOf(record)) && !others.count(idOf(record)))
            merged.push_back(record);
    }
    return merged;
}
