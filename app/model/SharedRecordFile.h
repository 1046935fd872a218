// SharedRecordFile.h: CSharedRecordFile, the owner of a store file that every
// user's copy of the program keeps (the shortcuts, hot lists and call scores,
// the score forms, the predefined questions), written once for all of them:
// the load and the save are CSharedFile's sequence (SharedFile.h), and this
// class gives it the stores' merge.
//
// A save puts this copy's changes since its last load or save on top of what
// the file holds then (RecordMerge.h), its records known by their names for
// good (RecordIdentity.h), and writes the result when it differs from the
// file's records; a copy that changed nothing writes nothing and takes in the
// file's records, unless the file lost records of this copy's (put back from
// a backup, replaced), which it then writes back. A save that fails with changes of this copy's
// keeps its records in "<name>.unsaved-YYYYMMDD-HHMMSS" in the user's own configuration folder, in
// the file's own format.
//
// A file that holds nothing gives a load the store's defaults, and a save
// takes it for a file of no lineage that this copy writes anew, never for
// one whose records were all deleted. A damaged file (another root among
// them) is set aside by the sequence; a load then gives the defaults, a save
// writes this copy's records. What the user must hear of goes back to the
// caller in the outcome.
#pragma once

#include "RecordIdentity.h"
#include "RecordMerge.h"

#include "Common/SharedFile.h"
#include "Common/TraceLog.h"

#include "AfxString.h"

#include <memory>
#include <vector>

// What a store's file holds, as its records' owner reads it.
template <class Record> struct SRecordFileRead {
    ESharedRead result = ESharedRead::Nothing;
    std::vector<Record> records;
    int mark = 0; // the lowest ID the file says it has never used; 0 when it says none
    SFileLineage lineage;
    std::vector<std::string> born; // each record's "Born"; "" when it gives none
};

template <class Record>
class CSharedRecordFile : public CRecordKind<Record>,
                          public CSharedFileOwner<SRecordFileRead<Record>> {
public:
    typedef SRecordFileRead<Record> READ;
    // The outcome of a save; records, moved and tookOthers only when saved.
    struct SAVE {
        SSharedOutcome outcome;
        bool saved = false;
        std::vector<Record> records; // the store's records now
        std::unordered_map<int, int> moved;
        bool tookOthers = false; // records changed beyond this copy's own changes
    };

protected:
    // what: the content as the user is told of it ("hot lists").
    explicit CSharedRecordFile(const char* what) : CSharedFileOwner<READ>(what) {}

    // The file's records from its bytes, parsed into parsed: Read, or Nothing
    // or Damaged (a root that is not the store's among them) as the store's
    // own reading tells.
    virtual READ ReadShared(const std::string& bytes, COXParser& parsed) = 0;
    // The whole file for the records: mark the lowest ID never used, born
    // each record's "Born" ("" for none).
    virtual std::string TextShared(const std::vector<Record>& records, int mark,
                                   const SFileLineage& lineage,
                                   const std::vector<std::string>& born) const = 0;

    // The file's records at the start, read under its lock, with the defaults
    // in place of records when it gives none; the base of the next save from
    // then on. outcome: what the user must hear of.
    READ LoadShared(const CString& path, const std::vector<Record>& defaults,
                    SSharedOutcome& outcome);
    // This copy's records merged into the file's, or, when the save fails,
    // kept aside when they differ from the base.
    SAVE SaveShared(const CString& path, const std::vector<Record>& ours);
    bool IsBase(const std::vector<Record>& ours) const { return this->SameRecords(ours, m_base); }
    // The records as this copy last read or wrote the file at path; none for a
    // file it never read, where every record of this copy's is new.
    std::vector<Record> BaseOf(const CString& path) const {
        return path.CompareNoCase(m_path) == 0 ? m_base : std::vector<Record>();
    }
    // A store that holds its records as objects keeps them through a save, a
    // renumbered one too.
    void FollowMoves(std::vector<std::unique_ptr<Record>>& held, const SAVE& save) const;
    // The ID that this copy gives its next new record, with the IDs held.
    int NextId(const std::vector<int>& held) const;
    // A record added with this ID: no new record takes it again.
    void NoteUsed(int id) { m_mark = std::max(m_mark, id < INT_MAX ? id + 1 : INT_MAX); }
    // The lowest ID that neither the file nor this copy has used, as far as
    // this copy knows.
    int Mark() const { return m_mark; }
    void RaiseMark(int mark) { m_mark = std::max(m_mark, mark); }

private:
    // The sequence's steps of the owner (SharedFile.h).
    ESharedRead Parse(const std::string& bytes, COXParser& parsed, READ& content) override;
    void Unread(READ& content) override { content = READ(); }
    bool Merge(READ& theirs, std::string& text) override;
    bool HasChanges() const override { return !IsBase(m_ours); }
    bool UnsavedText(std::string& text) const override;

    // The base is the file at path's: one at another path (the score forms'
    // location changed) starts this copy knowing nothing of it.
    void UseFile(const CString& path);
    // The names of the records read, as of the lineage (RecordNames).
    std::vector<std::string> Names(const std::string& lineage, const READ& read) const {
        std::vector<int> ids;
        for (const Record& record : read.records)
            ids.push_back(this->IdOf(record));
        return RecordNames(lineage, read.born, ids);
    }
    // Takes the records as the base, with the names the file gives them.
    void TakeBase(const std::vector<Record>& records, const SFileLineage& lineage,
                  const std::vector<std::string>& names);
    // What names the records that this copy makes (RecordIdentity.h), made at
    // the first save.
    const std::string& Maker() {
        if (m_maker.empty())
            m_maker = NewLineage();
        return m_maker;
    }

    CString m_path; // of the file that the base is of
    std::vector<Record> m_base;
    std::vector<std::string> m_baseNames; // "" for a record never written (a default)
    bool m_baseRead = false;              // the base came from the file
    SFileLineage m_lineage;               // the file's, as this copy last read or wrote it
    int m_baseMark = 0;                   // the file's mark when this copy last read or wrote it
    int m_mark = 0; // the lowest ID that neither the file nor this copy has used
    std::string m_maker;

    // While a save runs: this copy's records, and what its merge made of
    // them, which become the base once the file holds them.
    std::vector<Record> m_ours;
    struct MERGED {
        std::vector<Record> records;
        std::unordered_map<int, int> moved;
        bool tookOthers = false;
        SFileLineage lineage;
        std::vector<std::string> names;
        int baseMark = 0;
        int mark = 0;
    } m_merged;
};

template <class Record>
ESharedRead CSharedRecordFile<Record>::Parse(const std::string& bytes, COXParser& parsed,
                                             READ& content) {
    content = ReadShared(bytes, parsed);
    content.born.resize(content.records.size());
    return content.result;
}

template <class Record>
void CSharedRecordFile<Record>::TakeBase(const std::vector<Record>& records,
                                         const SFileLineage& lineage,
                                         const std::vector<std::string>& names) {
    m_base = records;
    m_baseNames = names;
    m_baseNames.resize(records.size());
    m_lineage = lineage;
}

template <class Record>
typename CSharedRecordFile<Record>::READ
CSharedRecordFile<Record>::LoadShared(const CString& path, const std::vector<Record>& defaults,
                                      SSharedOutcome& outcome) {
    UseFile(path);
    READ read;
    outcome = CSharedFile::Load(path, *this, read);
    if (read.result != ESharedRead::Read) {
        read.records = defaults;
        TakeBase(read.records, SFileLineage(), std::vector<std::string>());
        m_baseRead = false;
    } else {
        const std::string lineage = read.lineage.named ? read.lineage.lineage : m_lineage.lineage;
        SFileLineage taken = read.lineage;
        taken.lineage = lineage;
        TakeBase(read.records, taken, Names(lineage, read));
        m_baseRead = true;
    }
    m_baseMark = std::max(read.mark, this->MarkAbove(read.records));
    m_mark = std::max(m_mark, m_baseMark);
    return read;
}

template <class Record>
typename CSharedRecordFile<Record>::SAVE
CSharedRecordFile<Record>::SaveShared(const CString& path, const std::vector<Record>& ours) {
    UseFile(path);
    m_ours = ours;
    SAVE save;
    READ content;
    save.outcome = CSharedFile::Save(path, *this, content);
    if (save.outcome.saved) {
        save.saved = true;
        save.records = m_merged.records;
        save.moved = std::move(m_merged.moved);
        save.tookOthers = m_merged.tookOthers;
        TakeBase(m_merged.records, m_merged.lineage, m_merged.names);
        m_baseMark = m_merged.baseMark;
        m_mark = std::max(m_mark, m_merged.mark);
        m_baseRead = true;
    }
    m_ours.clear();
    m_merged = MERGED();
    return save;
}

// The stores' merge: the file's records (theirs) with this copy's changes
// since its base on top, each record known by its name for good.
template <class Record> bool CSharedRecordFile<Record>::Merge(READ& theirs, std::string& text) {
    const std::vector<Record>& ours = m_ours;
    m_merged = MERGED();
    const bool readable = theirs.result == ESharedRead::Read;
    // The file's lineage: one that names none was written by an older
    // version over what this copy read; one that held nothing starts anew.
    SFileLineage lineage = theirs.lineage;
    if (readable && !lineage.named)
        lineage.lineage = m_lineage.lineage;
    if (!readable) {
        lineage = SFileLineage();
        lineage.named = true;
        lineage.lineage = NewLineage();
    }
    const bool same = m_baseRead && readable && lineage.lineage == m_lineage.lineage;
    // A file put back or replaced may lack records of this copy's that the
    // file no longer knows of: the merge writes them back.
    const bool whole = same && !FileWentBack(theirs.lineage, m_lineage);
    const std::vector<std::string> theirNames = Names(lineage.lineage, theirs);
    if (IsBase(ours) && (whole || (!readable && ours.empty()))) {
        // Nothing of this copy's to write: the file's records become its
        // own.
        m_merged.tookOthers = !this->SameRecords(theirs.records, m_base);
        m_merged.records = std::move(theirs.records);
        m_merged.lineage = lineage;
        m_merged.names = theirNames;
        m_merged.baseMark = std::max(theirs.mark, this->MarkAbove(m_merged.records));
        m_merged.mark = m_merged.baseMark;
        return false;
    }
    // What this copy knew of the file goes into it, each record that the
    // file lost written back.
    if (m_baseRead)
        TakeInKnown(lineage, m_lineage, m_baseMark);
    // A default of this copy's that a file some copy wrote lacks was
    // deleted there.
    const auto knows = [&theirs, &lineage, readable](const std::string& name) {
        return name.empty() ? readable : FileKnows(lineage.lineage, theirs.lineage.known, name);
    };
    std::vector<std::string> names;
    SRecordMerge<Record> merged = MergeNamedRecords(
        *this, m_base, m_baseNames, ours, theirs.records, theirNames, lineage.lineage, knows, same,
        m_baseMark, theirs.mark, m_mark, Maker(), names);
    std::vector<std::string> born;
    for (size_t i = 0; i < merged.records.size(); ++i) {
        const int id = this->IdOf(merged.records[i]);
        if (names[i].empty())
            names[i] = RecordName(lineage.lineage, std::string(), id);
        born.push_back(names[i] == RecordName(lineage.lineage, std::string(), id) ? std::string()
                                                                                  : names[i]);
    }
    NoteMade(lineage, Maker(), names, merged.mark);
    lineage.named = !lineage.lineage.empty();
    // A file that holds the result, names and lineage alike, is left as it
    // is, written in whatever form.
    const bool write = !readable || !this->SameRecords(merged.records, theirs.records) ||
                       names != theirNames || lineage.named != theirs.lineage.named ||
                       lineage.known != theirs.lineage.known;
    if (write)
        text = TextShared(merged.records, merged.mark, lineage, born);
    m_merged.tookOthers = !this->SameRecords(merged.records, ours);
    m_merged.baseMark =
        write ? merged.mark : std::max(theirs.mark, this->MarkAbove(merged.records));
    m_merged.mark = merged.mark;
    m_merged.records = std::move(merged.records);
    m_merged.moved = std::move(merged.moved);
    m_merged.lineage = lineage;
    m_merged.names = std::move(names);
    return write;
}

template <class Record> void CSharedRecordFile<Record>::UseFile(const CString& path) {
    if (path.CompareNoCase(m_path) == 0)
        return;
    m_path = path;
    TakeBase(std::vector<Record>(), SFileLineage(), std::vector<std::string>());
    m_baseRead = false;
    m_baseMark = 0;
}

template <class Record>
void CSharedRecordFile<Record>::FollowMoves(std::vector<std::unique_ptr<Record>>& held,
                                            const SAVE& save) const {
    for (const auto& record : held) {
        const auto to = save.moved.find(this->IdOf(*record));
        if (to == save.moved.end())
            continue;
        KWTRACE_ERROR(("%s: a record takes the ID %d, which no other copy of the program can have "
                       "used, in place of %d.",
                       m_path.GetString(), to->second, this->IdOf(*record)));
        this->SetId(*record, to->second);
    }
}

template <class Record> int CSharedRecordFile<Record>::NextId(const std::vector<int>& held) const {
    const std::vector<int> free = FreeRecordIds(held, 1, m_mark);
    return free.empty() ? -1 : free.front();
}

template <class Record> bool CSharedRecordFile<Record>::UnsavedText(std::string& text) const {
    text = TextShared(m_ours, std::max(m_mark, this->MarkAbove(m_ours)), SFileLineage(),
                      std::vector<std::string>(m_ours.size()));
    return true;
}
