// RecordIds.h: the IDs of the records that the stores read from their files
// and hand out: the shortcuts, hot lists and call scores (the tree stores), the
// predefined questions, the score forms and the scores of a recording.
//
// A file edited by hand or written by another tool may give a record an ID
// that is no number ("0x10", "12abc", "07abc", an empty one, none at all), one
// that an int cannot hold, or the ID of a record before it. Read as a number
// anyway, such a record shared its ID with another and one of the two was
// dropped. It keeps its place in the file and takes an ID that no record has
// instead (FreeRecordIds), and the records whose parent the file gives by that
// same text follow it (CRecordIdsRead).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Reads a record's ID: a plain decimal number, with an optional sign and blanks
// around it, that an int holds ("007" is 7). False, with id left as it was, for
// any other text: hex, letters after the digits, an empty text, a number beyond
// an int.
bool ReadRecordId(const char* text, int& id);

// count IDs that none of taken is, in the order a store hands them out: from
// one above the highest, or from floor when that is higher (from 0 when none
// is above -1), up to the largest int, then the gaps from 0 up. Fewer only
// when every ID from 0 up is taken. A store's floor is the lowest ID that
// neither its file nor this copy has ever used (RecordMerge.h).
std::vector<int> FreeRecordIds(std::vector<int> taken, size_t count, int floor = 0);

// What one file says of its records' IDs while a store reads it, and the IDs
// the records take. A record keeps the ID its text gives when ReadRecordId
// reads it, it is not -1 (the top level's parent) and no record noted before
// it nor one the store holds has it; every other record takes a free ID. A
// parent's text that is the record's own ID text names the record itself (the
// store decides where a record of its own parent goes); any other names the
// first record noted with that ID text (a number by its value, so "+05" names
// "5"; never a record of ID -1, since -1 is the top level), and one that names
// none is the number it gives.
class CRecordIdsRead {
public:
    // Notes the next record, with the texts of its ID and of its parent's ID
    // (null when the file gives none).
    void Note(const char* idText, const char* parentText);

    struct RECORD {
        int ID;
        int ParentID;    // valid when ParentRead
        bool ParentRead; // false: the file gives no parent, or a text that is
                         // no number and names no record (the store's default)
        bool Renumbered; // ID is a free one (-1 only when none is left)
    };
    // The IDs of the records noted, in the order noted. held are the IDs of the
    // records the store holds besides the file's: a renumbered record never
    // takes one, nor a number that a parent text of the file gives, nor one
    // below floor, the lowest ID the file says it has never used.
    std::vector<RECORD> Assign(const std::vector<int>& held, int floor = 0) const;
    // The ID text of a record as the file gave it, for the log; "(none)" when
    // the file gave none.
    const char* IdText(size_t record) const;

private:
    struct TEXTS {
        bool hasId, hasParent;
        std::string id, parent;
    };
    std::vector<TEXTS> m_records;
};
