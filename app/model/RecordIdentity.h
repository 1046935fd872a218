// RecordIdentity.h: what names a record of a shared store file for good,
// whatever happens to the file.
//
// A record's ID names it only as long as the file keeps the lowest ID it has
// never used (its mark): a file that was emptied, or set aside as damaged,
// starts again from the IDs of its defaults, and a copy of the program that
// still knows the old records would take a new record with an old ID for
// the old one. So each file has a lineage: a name that a copy makes when it
// writes a file that held nothing (emptied, set aside, never there), kept by
// every later write ("Lineage" on the root). The defaults, which every copy
// has alike, are named by the lineage they were first written in and their
// ID: "<lineage>:<ID>".
//
// Nor does a lineage with its mark tell one history of the file: a backup put
// back, the file of another PC that began as a copy of this one, or one whose
// NextID was taken out by hand goes on from an earlier mark under the same
// lineage, and a copy that starts on it hands out again the IDs that another
// copy gave its records since. So a record that a copy makes is named by that
// copy: "<maker>:<ID>", with the ID it has when first written, the maker a
// name that the copy makes for each store (NewLineage) and no other copy ever
// makes. Two records made by two copies never share a name, whatever the file
// went through.
//
// A record whose name is not that of its ID in the file's own lineage carries
// it ("Born"): every record a copy made, and one that came from another
// lineage (a copy that knew it before the file was emptied wrote it again,
// under an ID free in the new lineage). A file also says, for each maker and
// each lineage before its own, the mark below which it took in every record
// of theirs ("Known"), so that a record of theirs that the file lacks was
// deleted knowingly; one that the file lacks and never knew was lost (the
// file was put back, emptied or replaced), and the copy that holds it writes
// it back.
//
// Older versions read past all three, and their saves drop them. A file they
// wrote names no lineage: it is read as of the lineage this copy last read or
// wrote, its records named by their IDs, as those versions named them; a
// record of this copy's whose name such a save dropped is known again by its
// ID and its very text.
#pragma once

#include <map>
#include <string>
#include <vector>

class COXParserElement;

struct SFileLineage {
    bool named = false;  // the file names its lineage
    std::string lineage; // "" for a file that names none
    // The makers and the other lineages whose records the file took in, each
    // with the mark below which it knew every record of theirs.
    std::map<std::string, int> known;
};

// A lineage, or a maker, never made before: the time, the process and a
// counter.
std::string NewLineage();
// "lineage:mark lineage:mark"; a lineage of a file that named none is "".
std::string KnownText(const std::map<std::string, int>& known);
std::map<std::string, int> ReadKnown(const char* text);
// A record's name: born when the file gives one, else lineage:id.
std::string RecordName(const std::string& lineage, const std::string& born, int id);
// The names of a file's records, each record's ID and Born alike. A record
// that a Born names as another record is named (one copied by hand in an
// editor repeats the Born of the one it was copied from) is named by its ID in
// the lineage, as an older version's save leaves it, so that no two records of
// a file share a name; an ID's name taken too gives it a name never made.
std::vector<std::string> RecordNames(const std::string& lineage,
                                     const std::vector<std::string>& born,
                                     const std::vector<int>& ids);
// Whether a file of that lineage knew the record of that name: a record of
// its own lineage, or of a maker or lineage that it took in below the mark it
// took them in.
bool FileKnows(const std::string& fileLineage, const std::map<std::string, int>& known,
               const std::string& name);
// Whether the maker gave the record of that name.
bool MadeBy(const std::string& maker, const std::string& name);

// Whether a file of the lineage this copy last read or wrote (known, as it
// was then) knows less than it did: no longer the records of a maker or of a
// lineage before its own up to the mark it knew them then. So is a backup put
// back, or the file of another PC. A file that names no lineage knows none.
bool FileWentBack(const SFileLineage& file, const SFileLineage& known);
// Brings into the lineage that a save writes what this copy knew of the file
// when it last read or wrote it (known, the file's mark then knownMark): the
// save writes back each record of those that the file lost, so that the file
// knows them all from then on; a file of another lineage so knows the records
// of the one this copy knew below its mark too.
void TakeInKnown(SFileLineage& file, const SFileLineage& known, int knownMark);
// A save that writes records that the maker named: the file knows every
// record of the maker below mark.
void NoteMade(SFileLineage& file, const std::string& maker, const std::vector<std::string>& names,
              int mark);

// The root's attributes that name the lineage, each after a blank, as the
// score forms' and the questions' files write them; "" for a file of none.
std::string LineageAttributes(const SFileLineage& lineage);
// The lineage that those attributes of the element name.
SFileLineage ReadLineage(const COXParserElement* root);
// A record's element text, its opening tag ("<Entry>") given the record's
// name when it was born in another lineage (born not empty).
std::string WithBorn(const std::string& element, const char* openingTag, const std::string& born);
