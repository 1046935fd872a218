// CallScore.h: CCallScore, the process-wide store behind the Access Panel's
// "My Call Score" tree: group records (one per score-form title and, below it,
// one per scorer) and call links to scored recordings, kept in "CallScore.xml"
// in the all-users configuration folder.
//
// The file, as every line ends (CR CR LF, see XmlStoreFile.h):
//   <?xml version="1.0" standalone="yes" ?>
//   <CallScoreData NextID="n">      (the lowest ID the file has never used;
//                                    Lineage and Known, RecordIdentity.h)
//   <CallScore> ID, ParentID, Name, Target, IsGroup (TRUE/FALSE) </CallScore>
//   (with the attribute Born on a record that came from another lineage)
//   per record, in store order
//   </CallScoreData>
// Names and targets read back as written (escaped, XmlStoreFile.h).
//
// Two copies of the program that score calls with one form before either has
// seen the other's group for it each make one: their saves take the two for
// one group (the same name below the same group), and the two scorer groups
// below it, and the two links to one recording below those, so that the tree
// shows one form once.
//
// A file that holds nothing (SharedFile.h), or whose root holds neither a
// node nor a text, gives the default tree: the root "Links to Scored Recordings..."
// (ID 0) with the groups "Sample Sales Calls" (1) and "Sample Customer Service"
// (2) below it. A file that is there but cannot be read, or gives no record
// from the texts or nodes it holds, or has another root than CallScoreData,
// is moved aside, never saved over (see TreeStore.h). A node is read only with an IsGroup text
// ("TRUE" in any case: a group). Every node is kept: one without an ID, or with one that is no
// plain number an int holds or that a node before it has, takes a free one as TreeStore.h tells; a
// node without a parent, or with one that is no number and names no node, is at the top level (-1).
//
// The record and the queries are those of every tree store (TreeStore.h), so
// the call-score tree shares the Access Panel's tree code.
#pragma once

#include "TreeStore.h"

#include "Common/LazyInstance.h"

class COXParser;
class COXParserElement;

// One instance, made on first use, without a lock; the application loads it at
// start-up, saves and deletes it at exit.
class CCallScore : public CTreeStore, public CLazyInstance<CCallScore> {
    friend class CLazyInstance<CCallScore>;

public:
    typedef CTreeStore::ENTRY CALLSCOREENTRY;

protected:
    ESharedRead ReadRecords(const std::string& bytes, COXParser& parsed) override;
    std::string RecordsText(const RECORDS& records, int mark, const SFileLineage& lineage,
                            const std::vector<std::string>& born) const override;
    bool IsSameNew(const CALLSCOREENTRY& ours, const CALLSCOREENTRY& theirs) const override;

private:
    CCallScore();
    void ReadNodes(const COXParserElement* parent, bool& holdsContent);
};
