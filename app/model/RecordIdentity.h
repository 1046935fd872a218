// RecordIdentity.h: what names a record of a shared store file for good,
// whatever happens to the file.
//
// A record's ID names it only as long as the file keeps the lowest ID it has
// never used (its mark): a file that was emptied, or set aside as damaged,
// starts again from the IDs of its defaults, and a copy of the program that
// still knows the old records would take a new record with an old ID for
// the old one. So each file has a lineage: a name that a copy makes when it
// writes a file that held nothing (emptied, set aside, never there), kept by
// every later write ("Lineage" on the root). A record is named by the
// lineage it was first written in and the ID it had then: "<lineage>:<ID>",
// which no other record ever takes, since within one lineage the mark keeps
// every ID for good. A record that keeps the name of its ID in the file's own
// lineage carries nothing more; one that came from another lineage (a copy
// that knew it before the file was emptied wrote it again, under an ID free
// in the new lineage) carries its name ("Born"). A file also says up to which
// mark it took in the records of the lineages before it ("Known"), so that a
// record of one of those that the file lacks was deleted knowingly, not lost.
//
// Older versions read past all three. A file they wrote names no lineage: it
// is read as of the lineage this copy last read or wrote, its records named
// by their IDs, as those versions named them.
#pragma once

#include <map>
#include <string>
#include <vector>

class COXParserElement;

struct SFileLineage {
    bool named = false;  // the file names its lineage
    std::string lineage; // "" for a file that names none
    // Other lineages whose records the file took in, each with the mark below
    // which it knew every record of that lineage.
    std::map<std::string, int> known;
};

// A lineage never made before: the time, the process and a counter.
std::string NewLineage();
// "lineage:mark lineage:mark"; a lineage of a file that named none is "".
std::string KnownText(const std::map<std::string, int>& known);
std::map<std::string, int> ReadKnown(const char* text);
// A record's name: born when the file gives one, else lineage:id.
std::string RecordName(const std::string& lineage, const std::string& born, int id);
// Whether a file of that lineage knew the record of that name: a record of
// its own lineage, or of one it took in below the mark it took in.
bool FileKnows(const std::string& fileLineage, const std::map<std::string, int>& known,
               const std::string& name);

// The root's attributes that name the lineage, each after a blank, as the
// score forms' and the questions' files write them; "" for a file of none.
std::string LineageAttributes(const SFileLineage& lineage);
// The lineage that those attributes of the element name.
SFileLineage ReadLineage(const COXParserElement* root);
// A record's element text, its opening tag ("<Entry>") given the record's
// name when it was born in another lineage (born not empty).
std::string WithBorn(const std::string& element, const char* openingTag, const std::string& born);
