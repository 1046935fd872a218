// RecordMerge.h: the three-way merge by which every store that the users of
// one PC share (the shortcuts, hot lists and call scores, the score forms,
// the predefined questions) writes its file beside other copies of the
// program: other users of one terminal server, or of one machine by fast user
// switching, each run their own copy over the same file.
//
// base is what this copy last read from or wrote to the file, ours the
// records in memory, theirs what the file holds now. The result keeps the
// file's records in its order, each one that this copy edited since base with
// its edit on top (CRecordKind::MergeOne), drops those that this copy
// removed, and appends this copy's new ones: a record that another copy added
// stays, and one that it removed does not come back, edited here or not.
//
// Records are matched by ID, so an ID names one record for good: no copy
// hands out an ID that the file has ever held. A file says the lowest ID it
// has never used (its mark); a copy takes new IDs at or above the highest mark
// it has seen and above every ID it has held, deleted ones included. At a
// save, a new record of this copy whose ID lies between the file's mark when
// this copy last read it and its mark now (a copy that saved meanwhile may
// have used it, for a record that it has deleted since, too) or that a record
// of the file holds takes a fresh ID above both; this copy's records that it
// put below that record follow it. A file written by a version that kept no
// mark counts its highest ID as the last used. Once the IDs reach the largest
// an int holds, new ones are the gaps below it, and only a record of the file
// holding one tells this copy to take another.
//
// Some stores know two new records as one: two copies that filed a call under
// one score form each made a group for the form. A new record of this copy
// that the store takes for a new record of the file's (IsSameNew) under the
// same parent is dropped, and this copy's records below it move below the
// file's.
#pragma once

#include "RecordIdentity.h"
#include "RecordIds.h"

#include <algorithm>
#include <climits>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// What the merge must know of a store's records.
template <class Record> class CRecordKind {
public:
    // The parent of a record that has none: the top level, or a store
    // without a tree.
    static constexpr int kNoParent = -1;

    virtual ~CRecordKind() = default;
    virtual int IdOf(const Record& record) const = 0;
    virtual void SetId(Record& record, int id) const = 0;
    virtual int ParentOf(const Record&) const { return kNoParent; }
    virtual void SetParent(Record&, int) const {}
    // The record as its file keeps it: two records are the same when their
    // texts are.
    virtual std::string TextOf(const Record& record) const = 0;
    // The record as the file holds it, with each field that this copy changed
    // since base taken from ours: two copies that changed different fields
    // both keep their change.
    virtual Record MergeOne(const Record& base, const Record& ours, const Record& theirs) const = 0;
    // Whether a new record of this copy and a new one of another copy's,
    // under one parent, are one.
    virtual bool IsSameNew(const Record&, const Record&) const { return false; }
    // Moves the records that the store would not show from where the merge
    // left them (below a group that another copy removed, on a loop of
    // parents that two copies' moves made).
    virtual void AdoptStrays(std::vector<Record>&) const {}

    bool SameRecords(const std::vector<Record>& a, const std::vector<Record>& b) const {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (TextOf(a[i]) != TextOf(b[i]))
                return false;
        }
        return true;
    }
    // One above the highest ID of the records; 0 for none.
    int MarkAbove(const std::vector<Record>& records) const {
        int mark = 0;
        for (const Record& record : records)
            mark = std::max(mark, IdOf(record) < INT_MAX ? IdOf(record) + 1 : INT_MAX);
        return mark;
    }
};

template <class Record> struct SRecordMerge {
    std::vector<Record> records; // file order, this copy's new ones at the end
    // This copy's records whose IDs changed: old ID, new ID.
    std::unordered_map<int, int> moved;
    // The lowest ID that neither the file nor this copy has used.
    int mark = 0;
};

// baseMark is the file's mark when this copy last read or wrote it, fileMark
// the mark theirs came with, ownMark this copy's.
template <class Record>
SRecordMerge<Record> MergeRecords(const CRecordKind<Record>& kind, const std::vector<Record>& base,
                                  const std::vector<Record>& ours,
                                  const std::vector<Record>& theirs, int baseMark, int fileMark,
                                  int ownMark) {
    std::unordered_map<int, const Record*> known;
    for (const Record& record : base)
        known.emplace(kind.IdOf(record), &record);
    std::unordered_set<int> others;
    for (const Record& record : theirs)
        others.insert(kind.IdOf(record));
    fileMark = std::max(fileMark, kind.MarkAbove(theirs));
    SRecordMerge<Record> result;
    result.mark = std::max({fileMark, ownMark, kind.MarkAbove(ours), kind.MarkAbove(base)});
    auto isNew = [&known](int id) { return known.count(id) == 0; };
    auto moved = [&result](int id) {
        const auto to = result.moved.find(id);
        return to == result.moved.end() ? id : to->second;
    };

    // The new records that another copy made too, parents first.
    std::unordered_set<int> dropped, matched;
    for (bool more = true; more;) {
        more = false;
        for (const Record& mine : ours) {
            const int id = kind.IdOf(mine);
            if (!isNew(id) || dropped.count(id))
                continue;
            for (const Record& their : theirs) {
                const int theirId = kind.IdOf(their);
                if (!isNew(theirId) || matched.count(theirId) ||
                    kind.ParentOf(their) != moved(kind.ParentOf(mine)) ||
                    !kind.IsSameNew(mine, their))
                    continue;
                dropped.insert(id);
                matched.insert(theirId);
                result.moved[id] = theirId;
                more = true;
                break;
            }
        }
    }
    // Fresh IDs for the others that an ID another copy may have used holds.
    std::vector<int> taken;
    for (const Record& record : ours)
        taken.push_back(kind.IdOf(record));
    for (const Record& record : theirs)
        taken.push_back(kind.IdOf(record));
    for (const Record& mine : ours) {
        const int id = kind.IdOf(mine);
        const bool usedMeanwhile = id >= baseMark && id < fileMark;
        if (!isNew(id) || dropped.count(id) || (!usedMeanwhile && !others.count(id)))
            continue;
        const std::vector<int> fresh = FreeRecordIds(taken, 1, result.mark);
        if (fresh.empty())
            continue; // no ID left: the record stays this copy's only
        taken.push_back(fresh.front());
        result.moved[id] = fresh.front();
        result.mark = std::max(result.mark, fresh.front() < INT_MAX ? fresh.front() + 1 : INT_MAX);
    }
    // A record follows a moved parent when this copy put it there: it is new
    // here, or this copy moved it. A new one that kept an ID of the file's
    // (no fresh ID was left) is not written.
    std::vector<Record> mine, added;
    mine.reserve(ours.size());
    for (const Record& record : ours) {
        const int id = kind.IdOf(record);
        if (dropped.count(id) || (isNew(id) && others.count(id) && !result.moved.count(id)))
            continue;
        Record kept = record;
        kind.SetId(kept, moved(id));
        const auto before = known.find(id);
        if (before == known.end() || kind.ParentOf(*before->second) != kind.ParentOf(record))
            kind.SetParent(kept, moved(kind.ParentOf(record)));
        (isNew(id) ? added : mine).push_back(kept);
    }

    std::unordered_map<int, const Record*> kept;
    for (const Record& record : mine)
        kept.emplace(kind.IdOf(record), &record);
    result.records.reserve(theirs.size() + added.size());
    for (const Record& their : theirs) {
        const auto before = known.find(kind.IdOf(their));
        if (before == known.end()) {
            result.records.push_back(their); // new there
            continue;
        }
        const auto here = kept.find(kind.IdOf(their));
        if (here != kept.end())
            result.records.push_back(kind.MergeOne(*before->second, *here->second, their));
        // else removed here
    }
    // Those removed there stay removed, edited here or not.
    result.records.insert(result.records.end(), added.begin(), added.end());
    kind.AdoptStrays(result.records);
    return result;
}

// The merge of records named for good (RecordIdentity.h). baseNames names the
// base's records ("" for one never written: a default), theirNames the
// file's, those of theirLineage's own IDs carrying no name of their own; knows
// tells whether the file knew a record of that name. A record of the base
// that the file lacks was deleted there when the file knew it; else the file
// lost it (emptied, set aside, replaced, put back): it stands in the file as
// in the base, under an ID free there, unless the file holds a record new to
// this copy with its ID and its very text and no name of its own (two copies'
// defaults, or the record itself, its name dropped by an older version's
// save); one never written (a default of this copy's) is the file's record of
// its ID, as defaults of every copy are one, and one that a written file lacks
// was deleted there. Then the records merge as MergeRecords does, by ID.
// names gets the name of each record of the result: "" for a default, to be
// named in the file's lineage, maker's for one that this copy made; moved is
// counted from this copy's own IDs.
template <class Record, class Knows>
SRecordMerge<Record>
MergeNamedRecords(const CRecordKind<Record>& kind, const std::vector<Record>& base,
                  const std::vector<std::string>& baseNames, const std::vector<Record>& ours,
                  const std::vector<Record>& theirs, const std::vector<std::string>& theirNames,
                  const std::string& theirLineage, const Knows& knows, bool sameLineage,
                  int baseMark, int fileMark, int ownMark, const std::string& maker,
                  std::vector<std::string>& names) {
    std::unordered_map<std::string, int> theirIdOf; // name, ID in the file
    std::unordered_set<int> theirIds;
    for (size_t i = 0; i < theirs.size(); ++i) {
        theirIds.insert(kind.IdOf(theirs[i]));
        if (!theirNames[i].empty())
            theirIdOf.emplace(theirNames[i], kind.IdOf(theirs[i]));
    }
    std::unordered_set<std::string> baseNameSet(baseNames.begin(), baseNames.end());
    std::vector<int> taken;
    for (const auto* records : {&base, &ours, &theirs}) {
        for (const Record& record : *records)
            taken.push_back(kind.IdOf(record));
    }
    const int floor = std::max({fileMark, ownMark, baseMark, kind.MarkAbove(base),
                                kind.MarkAbove(ours), kind.MarkAbove(theirs)});
    auto fresh = [&]() {
        const std::vector<int> free = FreeRecordIds(taken, 1, floor);
        const int id = free.empty() ? -1 : free.front();
        taken.push_back(id);
        return id;
    };
    // Each base record's ID in the file's terms.
    std::unordered_map<int, int> to;
    std::vector<size_t> lost;
    std::unordered_set<int> rescuedIds;
    for (size_t i = 0; i < base.size(); ++i) {
        const int id = kind.IdOf(base[i]);
        const std::string& name = baseNames[i];
        const auto there = name.empty() ? theirIdOf.end() : theirIdOf.find(name);
        if (there != theirIdOf.end()) {
            to[id] = there->second;
            continue;
        }
        // A record never written (a default) is the file's of its ID; so is
        // one whose name the file no longer gives (an older version's save
        // dropped it, or a copy by hand repeated it) with its very text.
        bool same = name.empty() && theirIds.count(id);
        for (size_t j = 0; j < theirs.size() && !same; ++j) {
            same = kind.IdOf(theirs[j]) == id && !baseNameSet.count(theirNames[j]) &&
                   theirNames[j] == RecordName(theirLineage, std::string(), id) &&
                   kind.TextOf(theirs[j]) == kind.TextOf(base[i]);
        }
        if (same) {
            to[id] = id;
            continue;
        }
        if (knows(name)) {
            // Deleted there: an ID that no record of the file has.
            to[id] = theirIds.count(id) || rescuedIds.count(id) ? fresh() : id;
            continue;
        }
        to[id] = theirIds.count(id) || rescuedIds.count(id) ? fresh() : id;
        rescuedIds.insert(to[id]);
        lost.push_back(i);
    }
    auto inFile = [&to](int id) {
        const auto found = to.find(id);
        return found == to.end() ? id : found->second;
    };
    auto mapped = [&](const Record& record) {
        Record copy = record;
        kind.SetId(copy, inFile(kind.IdOf(record)));
        if (kind.ParentOf(record) != CRecordKind<Record>::kNoParent)
            kind.SetParent(copy, inFile(kind.ParentOf(record)));
        return copy;
    };
    std::vector<Record> fileBase, fileOurs, fileTheirs = theirs;
    std::unordered_map<int, std::string> nameOf; // the file's terms
    for (size_t j = 0; j < theirs.size(); ++j)
        nameOf[kind.IdOf(theirs[j])] = theirNames[j];
    for (size_t i = 0; i < base.size(); ++i)
        fileBase.push_back(mapped(base[i]));
    for (const Record& record : ours)
        fileOurs.push_back(mapped(record));
    for (size_t i : lost) {
        fileTheirs.push_back(fileBase[i]);
        nameOf[kind.IdOf(fileBase[i])] = baseNames[i];
    }
    // A file of another lineage says nothing of the IDs this copy took since
    // its base: any that the file's mark covers may be the file's.
    SRecordMerge<Record> merged = MergeRecords(kind, fileBase, fileOurs, fileTheirs,
                                               sameLineage ? baseMark : 0, fileMark, ownMark);
    std::unordered_map<int, int> moved;
    for (const Record& record : ours) {
        const int id = kind.IdOf(record);
        int now = inFile(id);
        const auto next = merged.moved.find(now);
        if (next != merged.moved.end())
            now = next->second;
        if (now != id)
            moved[id] = now;
    }
    merged.moved = std::move(moved);
    names.clear();
    for (const Record& record : merged.records) {
        const auto name = nameOf.find(kind.IdOf(record));
        names.push_back(name == nameOf.end() ? RecordName(maker, std::string(), kind.IdOf(record))
                                             : name->second);
    }
    return merged;
}
