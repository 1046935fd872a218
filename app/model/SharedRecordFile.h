// SharedRecordFile.h: CSharedRecordFile, the load and the save of a store file
// that every user's copy of the program keeps (the shortcuts, hot lists and
// call scores, the score forms, the predefined questions), written once for
// all of them.
//
// Both take the lock "<file>.lock" beside the file (CrossProcessLock.h). A
// save reads the file again under it, puts this copy's changes since its last
// load or save on top (RecordMerge.h) and writes the result through the
// whole-file writer when it differs from the file's; a copy that changed
// nothing writes nothing and takes in the file's records. A lock that
// another copy holds too long, or that can never be had, fails the save; so
// does a failed write. A save that fails with changes of this copy's keeps its
// records in "<name>.unsaved-YYYYMMDD-HHMMSS" in the user's own configuration
// folder, in the file's own format, and tells the user where and why.
//
// A missing file, an empty one and one of blanks hold nothing: a load gives
// the store's defaults, a save writes this copy's records. A file that is
// there but cannot be read (no root element, or markup that does not parse)
// is renamed to "<name>.unreadable-YYYYMMDD-HHMMSS" beside it, once, and the
// user is told where it went: by the load, which then gives the defaults, or
// by the save, which then writes this copy's records. One that cannot be
// renamed stays as it is and is never saved over.
//
// The messages come after the lock is given up, so that no other copy waits
// for the user's answer.
#pragma once

#include "RecordMerge.h"

#include "Common/CrossProcessLock.h"
#include "Common/TraceLog.h"
#include "Common/XmlStoreFile.h"

#include "AfxString.h"

#include <memory>
#include <vector>

// The messages that the load and the save of a shared store file show, and
// the name of the copy that a failed save keeps: the part of
// CSharedRecordFile that needs no template (SharedRecordFile.cpp).
class CSharedFileNotices {
public:
    // what: the content as the user is told of it ("hot lists").
    explicit CSharedFileNotices(const char* what) : m_what(what) {}

protected:
    // Renames the unreadable file aside; false when it cannot be.
    bool SetAside(const CString& path, bool atLoad);
    // The copy of ours beside the user's own settings: a free name for it.
    static CString UnsavedCopyPath(const CString& path, int attempt);
    void TellUnsaved(const CString& path, const CString& copy, const CKWString& why);
    void TellKeptFile(const CString& path);
    // Shows what the last load or save has to say; call with no lock held.
    void ShowNotices();

    CString m_what;
    std::vector<CString> m_notices;
};

template <class Record> class CSharedRecordFile : public CRecordKind<Record>, CSharedFileNotices {
public:
    struct READ {
        EFileRead result = EFileRead::Nothing;
        std::vector<Record> records;
        int mark = 0; // the lowest ID the file says it has never used; 0 when it says none
    };
    // The outcome of a save; records, moved and tookOthers only when saved.
    struct SAVE {
        bool saved = false;
        std::vector<Record> records; // the store's records now
        std::unordered_map<int, int> moved;
        bool tookOthers = false; // records changed beyond this copy's own changes
    };

protected:
    using CSharedFileNotices::CSharedFileNotices;

    virtual READ ReadShared(const CString& path) = 0;
    // Writes records as the whole file, mark the lowest ID never used.
    virtual bool WriteShared(const CString& path, const std::vector<Record>& records, int mark) = 0;

    // The file's records at the start, read under its lock, with the defaults
    // in place of records when it gives none; the base of the next save from
    // then on.
    READ LoadShared(const CString& path, const std::vector<Record>& defaults);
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

    // The file could neither be read nor renamed at the start: no save writes
    // over it.
    bool m_keepFile = false;

private:
    void KeepUnsaved(const CString& path, const std::vector<Record>& ours, const CKWString& why);
    // The base is the file at path's: one at another path (the score forms'
    // location changed) starts this copy knowing nothing of it.
    void UseFile(const CString& path);

    CString m_path; // of the file that the base is of
    std::vector<Record> m_base;
    int m_baseMark = 0; // the file's mark when this copy last read or wrote it
    int m_mark = 0;     // the lowest ID that neither the file nor this copy has used
};

template <class Record>
typename CSharedRecordFile<Record>::READ
CSharedRecordFile<Record>::LoadShared(const CString& path, const std::vector<Record>& defaults) {
    UseFile(path);
    CCrossProcessLock lock;
    // Without the lock after the wait, a load reads all the same: a save
    // replaces the file in one step, so it is never half written.
    lock.AcquireBeside(path);
    READ read = ReadShared(path);
    if (read.result == EFileRead::Unreadable)
        m_keepFile = !SetAside(path, true);
    lock.Release();
    if (read.result != EFileRead::Done)
        read.records = defaults;
    m_baseMark = std::max(read.mark, this->MarkAbove(read.records));
    m_mark = std::max(m_mark, m_baseMark);
    m_base = read.records;
    ShowNotices();
    return read;
}

template <class Record>
typename CSharedRecordFile<Record>::SAVE
CSharedRecordFile<Record>::SaveShared(const CString& path, const std::vector<Record>& ours) {
    UseFile(path);
    SAVE save;
    CKWString why;
    CCrossProcessLock lock;
    if (m_keepFile) {
        why.Format("The file could not be read when the program started, and it is kept as it "
                   "was.");
    } else if (!lock.AcquireBeside(path)) {
        why = lock.Why();
    } else {
        READ theirs = ReadShared(path);
        if (theirs.result == EFileRead::Unreadable && !SetAside(path, false)) {
            why.Format("The file cannot be read, nor renamed to keep it.");
        } else if (IsBase(ours) && (theirs.result == EFileRead::Done || ours.empty())) {
            // Nothing of this copy's to write: the file's records become its
            // own. Without a file, a copy that holds records writes them.
            save.saved = true;
            save.tookOthers = !this->SameRecords(theirs.records, m_base);
            save.records = std::move(theirs.records);
            m_baseMark = std::max(theirs.mark, this->MarkAbove(save.records));
            m_mark = std::max(m_mark, m_baseMark);
        } else {
            // Without a file to read, no other copy changed anything this one
            // knows of.
            const bool readable = theirs.result == EFileRead::Done;
            if (!readable) {
                theirs.records = m_base;
                theirs.mark = m_baseMark;
            }
            SRecordMerge<Record> merged =
                MergeRecords(*this, m_base, ours, theirs.records, m_baseMark, theirs.mark, m_mark);
            const bool write = !readable || !this->SameRecords(merged.records, theirs.records);
            if (write && !WriteShared(path, merged.records, merged.mark)) {
                why.Format("The file could not be written.");
            } else {
                save.saved = true;
                save.tookOthers = !this->SameRecords(merged.records, ours);
                save.records = std::move(merged.records);
                save.moved = std::move(merged.moved);
                m_baseMark =
                    write ? merged.mark : std::max(theirs.mark, this->MarkAbove(save.records));
                m_mark = std::max(m_mark, merged.mark);
            }
        }
    }
    lock.Release();
    if (save.saved)
        m_base = save.records;
    else if (!IsBase(ours))
        KeepUnsaved(path, ours, why);
    ShowNotices();
    return save;
}

template <class Record> void CSharedRecordFile<Record>::UseFile(const CString& path) {
    if (path.CompareNoCase(m_path) == 0)
        return;
    m_path = path;
    m_base.clear();
    m_baseMark = 0;
    m_keepFile = false;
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

template <class Record>
void CSharedRecordFile<Record>::KeepUnsaved(const CString& path, const std::vector<Record>& ours,
                                            const CKWString& why) {
    CString copy;
    for (int attempt = 1; attempt <= 100 && copy.IsEmpty(); ++attempt) {
        const CString candidate = UnsavedCopyPath(path, attempt);
        if (candidate.IsEmpty())
            continue;
        if (!WriteShared(candidate, ours, std::max(m_mark, this->MarkAbove(ours))))
            break;
        copy = candidate;
    }
    TellUnsaved(path, copy, why);
}
