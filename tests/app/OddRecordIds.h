// OddRecordIds.h: the records with odd IDs that the tests of the stores read
// (shortcuts, hot lists, call scores, predefined questions): IDs that are no
// plain number an int holds, or that a record before them has, and the
// records below them that name them by the same text; and the check that a
// store kept every one of them where the file put it.
#pragma once

#include "native/gtest.h"

#include <map>
#include <set>
#include <string>
#include <vector>

struct OddRecord {
    const char* id;     // the file's ID text; null: no ID
    const char* parent; // the file's parent text
    const char* name;   // unique
    const char* below;  // the name of the record it must stay below; null: top level
};

// The first record is the root group; every other record's parent is a group.
inline const std::vector<OddRecord>& OddRecords() {
    static const std::vector<OddRecord> records = {
        {"0", "-1", "root", nullptr},
        {"0x10", "0", "hex", "root"},
        {"5", "0x10", "below hex", "hex"},
        {"16", "0", "sixteen", "root"},
        {"12abc", "0", "trailing letters", "root"},
        {"12", "12abc", "below trailing letters", "trailing letters"},
        {"07abc", "0", "leading zeros and letters", "root"},
        {"7", "07abc", "below leading zeros", "leading zeros and letters"},
        {"", "0", "empty", "root"},
        {nullptr, "0", "missing", "root"},
        {"2147483648", "0", "out of range", "root"},
        {"9223372036854775808", "0", "past 2^63", "root"},
        {"9", "9223372036854775808", "below past 2^63", "past 2^63"},
        {"-1", "0", "minus one", "root"},
        {"5", "0", "a second 5", "root"},
        {"12", "0", "a second 12", "root"},
        {"13", "5", "below the first 5", "below hex"},
    };
    return records;
}

// Whether the record must be a group: it has records below it.
inline bool IsOddParent(const OddRecord& record) {
    for (const OddRecord& other : OddRecords()) {
        if (other.below && record.name == std::string(other.below))
            return true;
    }
    return false;
}

// A record as a store holds it.
struct HeldRecord {
    int id;
    int parent;
    std::string name;
    std::string target;
};

// Every record of OddRecords is held once, its target that of TargetOf, below
// the record the file put it below, and no two share an ID.
template <typename TargetOf>
void ExpectOddRecordsKept(const std::vector<HeldRecord>& held, TargetOf targetOf) {
    std::map<int, const HeldRecord*> byId;
    std::map<std::string, const HeldRecord*> byName;
    for (const HeldRecord& record : held) {
        EXPECT_TRUE(byId.emplace(record.id, &record).second) << "ID " << record.id << " twice";
        EXPECT_TRUE(byName.emplace(record.name, &record).second) << record.name << " twice";
    }
    EXPECT_EQ(OddRecords().size(), held.size());
    for (const OddRecord& record : OddRecords()) {
        SCOPED_TRACE(record.name);
        const auto found = byName.find(record.name);
        ASSERT_NE(byName.end(), found) << "lost";
        EXPECT_EQ(targetOf(record), found->second->target);
        if (!record.below) {
            EXPECT_EQ(-1, found->second->parent);
            continue;
        }
        const auto parent = byId.find(found->second->parent);
        ASSERT_NE(byId.end(), parent) << "below " << found->second->parent << ", which is lost";
        EXPECT_EQ(record.below, parent->second->name);
    }
}

// The records of a tree of the store (a tree store, the question repository),
// level by level from the top, each level in store order; the records a tree
// would not reach are left out.
template <typename Store, typename Describe>
std::vector<HeldRecord> HeldRecordsOf(Store* store, Describe describe) {
    std::vector<HeldRecord> held;
    std::vector<int> parents = {-1};
    std::set<int> seen;
    for (size_t next = 0; next < parents.size(); ++next) {
        const int parent = parents[next];
        if (!seen.insert(parent).second)
            continue;
        for (auto* e = store->FindFirst(parent, Store::FIND_BY_PARENT); e;
             e = store->FindNext(parent, Store::FIND_BY_PARENT)) {
            held.push_back(describe(*e));
            parents.push_back(held.back().id);
        }
    }
    return held;
}
