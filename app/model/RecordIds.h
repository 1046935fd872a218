// RecordIds.h: the IDs of the records that the stores read from their files
// and hand out: the shortcuts, hot lists and call scores (the tree stores), the
// predefined questions and the score forms.
//
// A file edited by hand or written by another tool may give a record an ID
// that is no number, or one that an int cannot hold. Read as 0, or held at the
// limit, such a record would share its ID with another and be dropped as its
// duplicate: it takes an ID that no record has instead (FreeRecordIds), and the
// records whose parent the file gives by that same number follow it
// (CRecordIdsRead).
#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

// Reads a record's ID as the C library's atoi does: leading blanks, a sign and
// the digits that follow ("12abc" is 12). False, with id left as it was, when
// the text holds no number or one that an int cannot hold.
bool ReadRecordId(const char* text, int& id);
// Reads a parent's ID as atoi does ("x" is 0), but gives missing (what the
// store reads for a record without a parent) for a number that an int cannot
// hold, which CRecordIdsRead may link to the record read with that number.
int ReadParentId(const char* text, int missing);

// count IDs that none of taken is, in the order a store hands them out: from
// one above the highest (from 0 when none is above -1) up to the largest int,
// then the gaps from 0 up. Fewer only when every ID from 0 up is taken.
std::vector<int> FreeRecordIds(std::vector<int> taken, size_t count);

// What one file says of its records' IDs beyond what the store keeps of them,
// while it is read: which records take new IDs, and which records name one of
// those as their parent by the number the file gave it.
class CRecordIdsRead {
public:
    // Notes a record that the store keeps, by its index among the records it
    // keeps, with the texts of its ID and of its parent's ID (null when the
    // file gives none).
    void Note(size_t record, const char* idText, const char* parentText);
    // The records whose ID text ReadRecordId does not read, in the order noted:
    // they take new IDs.
    const std::vector<size_t>& Renumbered() const { return m_renumbered; }
    // (child, parent) by index: the child's parent text is a number that an int
    // cannot hold, which the parent was the first record to have as its ID.
    std::vector<std::pair<size_t, size_t>> Links() const;

private:
    std::vector<size_t> m_renumbered;
    std::unordered_map<long long, size_t> m_wideIds; // the first record of each number
    std::vector<std::pair<size_t, long long>> m_wideParents;
};
