// SharedFile.h: the one path by which the program loads, merges and saves a
// file that every user of the PC shares (the shortcuts, hot lists, call
// scores, score forms and predefined questions, each call's score file, the
// play history, the archive schedule and the archive log): each user runs a
// copy of the program over the same file.
//
// CSharedFile owns the whole sequence of a load and of a save; the file's
// owner (CSharedFileOwner) gives only how its content reads from the file's
// bytes, how this copy's changes go on top of what the file holds, and its
// text. A load or a save takes the lock "<file>.lock" beside the file
// (CCrossProcessLock, its wait shared with a running CLockWaitBudget), reads
// the bytes once and tells what they are (ESharedRead):
//  - nothing (no file, an empty one, blanks, a UTF-8 BOM, declarations or
//    comments alone): the file stands for what this copy last read or wrote
//    (the owner's Unread), never for "everything was deleted";
//  - damaged (markup that does not parse, text without an element, NUL bytes,
//    UTF-16, an element that is not the owner's root: another program's file):
//    renamed aside byte for byte ("<name>.unreadable-...", SetAsideFile.h),
//    once, after the owner took what it can of it (Salvage); one that cannot
//    be renamed is never written over;
//  - there but not to be opened (a folder, access denied): told, and never
//    written over;
//  - read: the owner's content.
// A save then merges (the owner's Merge), writes only when the result differs
// from the file's bytes, and when it fails keeps this copy's content in the
// user's own configuration folder ("<name>.unsaved-..."), one copy for as
// long as its saves fail.
//
// Nothing here shows a box: what the user must hear of goes back in the
// outcome (SSharedOutcome) to the caller, which shows it, once.
#pragma once

#include "CrossProcessLock.h"
#include "OXParser.h"

#include "AfxString.h"

#include <windows.h>

#include <string>

// What a read of a shared file found.
enum class ESharedRead {
    Nothing,    // no file, an empty one, blanks, a UTF-8 BOM alone, declarations or comments alone
    Damaged,    // there, but no content of ours: it does not parse, text without an element,
                // NUL bytes, another encoding, another program's root
    CannotOpen, // there, but it cannot be opened or read: a folder, access denied
    Read,       // read
};

// What the bytes hold as XML, parsed into parser: Read when an element;
// Nothing for blanks, a UTF-8 BOM, declarations and comments alone; Damaged
// for the rest (a NUL byte, a UTF-16 file, markup that does not parse, text
// without an element).
ESharedRead ClassifyXml(const std::string& bytes, COXParser& parser);
// The document's element of a parsed file (its first); null when none.
const COXParserElement* DocumentElement(COXParser& parser);
// Whether the document's element is named name (without regard to case): a
// file of another root is no file of the owner's.
bool HasRoot(COXParser& parser, const char* name);
// Reads a file that no other copy keeps (an export) once, as a shared file
// is read, and classifies it (ClassifyXml).
ESharedRead ReadXmlFile(const char* path, COXParser& parser);

// What a load or a save of a shared file came to, for the caller that tells
// the user.
struct SSharedOutcome {
    ESharedRead read = ESharedRead::Nothing; // what the file held when read
    CString setAside;   // where a damaged file was renamed to; empty when none was
    bool saved = false; // a save: the file holds this copy's content, written now or before
    // What the user must hear of (a file set aside, a file that cannot be
    // read, a save that failed and where this copy's content went); empty
    // when nothing.
    CString problem;
    // The problem is the one that the owner's last load or save told, word
    // for word (a save that keeps failing the same way): a caller that
    // saves on its own (after a play, at exit) tells it once.
    bool toldBefore = false;
};

// The owner of a shared file, Content being what it reads from the file: how
// the content reads from the bytes and is written back, and how this copy's
// changes go on top of another copy's. The sequence is CSharedFile's.
template <class Content> class CSharedFileOwner {
public:
    // what: the content as the user is told of it ("hot lists", "archive
    // schedule").
    explicit CSharedFileOwner(const char* what) : m_what(what) {}
    virtual ~CSharedFileOwner() = default;
    CSharedFileOwner(const CSharedFileOwner&) = delete;
    CSharedFileOwner& operator=(const CSharedFileOwner&) = delete;

    // The owner's content in the file's bytes, parsed as XML into parsed:
    // Read, Damaged when they hold none of it (another root), or Nothing when
    // the owner's root holds nothing that counts.
    virtual ESharedRead Parse(const std::string& bytes, COXParser& parsed, Content& content) = 0;
    // What can be read of a damaged file before it is set aside, into
    // content; false (the default) when the owner reads nothing of it.
    virtual bool Salvage(const std::string& /*bytes*/, Content& /*content*/) { return false; }
    // Content for a file that held nothing of the owner's (none, nothing in
    // it, set aside, not to be opened): what this copy last read or wrote.
    virtual void Unread(Content& content) = 0;
    // A save: this copy's changes put on top of content, the file's as read
    // (or as Unread or Salvage gave it), which becomes the merged content.
    // text: the whole file for it; false when the file holds it already, in
    // whatever form, and nothing is written.
    virtual bool Merge(Content& content, std::string& text) = 0;
    // Whether this copy holds content that the file may lack: a failed save
    // keeps it aside (UnsavedText).
    virtual bool HasChanges() const = 0;
    // This copy's content as a whole file, which a failed save keeps in the
    // user's own folder; false when the owner keeps it itself (in memory).
    virtual bool UnsavedText(std::string& text) const = 0;
    // What a failed save tells of this copy's content that the owner keeps
    // itself: where it stays and what writes it. By default the session
    // keeps it and saves it again later.
    virtual CString KeptText() const;
    // Where a failed save keeps this copy's content: the file's name in the
    // user's own configuration folder.
    virtual CString OwnPath(const CString& path) const;

private:
    template <class> friend class CSharedFileSequence;
    CString m_what;
    CString m_kept; // the copy that the failing saves keep; empty after a save
    CString m_told; // the problem of the last load or save
};

// One read and, perhaps, one write of a shared file, under its lock: the
// steps that the sequence (CSharedFile::Load and Save) takes.
class CSharedFile {
public:
    // Reads the file at path for its owner into content (the file's content,
    // or what Salvage or Unread gave), setting a damaged file aside. A load
    // waits for the lock at most waitMs, and reads without it after that: a
    // save replaces the file in one step.
    template <class Content>
    static SSharedOutcome Load(const CString& path, CSharedFileOwner<Content>& owner,
                               Content& content, DWORD waitMs = CCrossProcessLock::kBesideWaitMs);
    // Merges this copy's changes into the file at path and writes the result
    // when it differs; content: the merged content, which the owner takes
    // when saved. A lock not had within waitMs fails the save.
    template <class Content>
    static SSharedOutcome Save(const CString& path, CSharedFileOwner<Content>& owner,
                               Content& content, DWORD waitMs = CCrossProcessLock::kBesideWaitMs);

    // The file's path in the user's own configuration folder.
    static CString OwnConfigPath(const CString& path);

private:
    template <class> friend class CSharedFileSequence;
    friend ESharedRead ReadXmlFile(const char* path, COXParser& parser);

    CSharedFile(const CString& path, const CString& what);
    CSharedFile(const CSharedFile&) = delete;
    CSharedFile& operator=(const CSharedFile&) = delete;

    // Takes the lock, waiting at most waitMs; false (Why() tells) when not had.
    bool Lock(DWORD waitMs);
    void Unlock() { m_lock.Release(); }
    // Reads the bytes once: Nothing, CannotOpen, or Read (the bytes in
    // m_bytes, classified and parsed into parser).
    ESharedRead ReadXml(COXParser& parser);
    // Renames the damaged file aside, byte for byte; the new name goes to
    // kept. False when it cannot be: it then stays, never written over.
    bool SetAside(CString& kept);
    // Writes text as the whole file unless the file holds those very bytes;
    // false (Why() tells) when the write failed.
    bool Write(const std::string& text);
    // A free name for this copy's content that a failed save keeps, beside
    // own (the file's path in the user's own folder): the folder of the file
    // that failed may be the trouble. Empty when that try's name is taken.
    static CString UnsavedCopyBeside(const CString& own, int attempt);
    // Keeps text in the user's own folder, in the copy that an earlier
    // failed save kept when there is one; the copy's path, empty when it
    // could not be written.
    static CString KeepUnsaved(const CString& own, const CString& earlier, const std::string& text);

    // The user's words for what the sequence met.
    CString ToldLoadSetAside(const CString& kept, bool salvaged) const;
    // locked: whether this copy held the file's lock.
    CString ToldLoadKept(bool locked) const;
    CString ToldCannotRead() const;
    CString ToldSaveSetAside(const CString& kept, bool salvaged) const;
    // kept: the owner's words for the content it keeps itself; empty when the
    // content went to a copy (copy, empty when none could be written).
    CString ToldUnsaved(const CString& kept, const CString& copy) const;

    CString m_path;
    CString m_what;
    CCrossProcessLock m_lock;
    std::string m_bytes;
    bool m_exists = false; // the file was there when read
    CKWString m_why;       // why the lock, the read or the write failed
};

// The steps of a load and of a save in their order, for any owner.
template <class Content> class CSharedFileSequence {
public:
    static SSharedOutcome Load(const CString& path, CSharedFileOwner<Content>& owner,
                               Content& content, DWORD waitMs) {
        CSharedFile file(path, owner.m_what);
        SSharedOutcome outcome;
        // Without the lock after the wait, a load reads all the same: a save
        // replaces the file in one step, so it is never half written. But it
        // sets no damaged file aside: a save may replace it meanwhile, and the
        // file renamed would be that one.
        const bool locked = file.Lock(waitMs);
        bool salvaged = false;
        outcome.read = Read(file, owner, content, salvaged);
        if (outcome.read == ESharedRead::Damaged)
            outcome.problem = locked && file.SetAside(outcome.setAside)
                                  ? file.ToldLoadSetAside(outcome.setAside, salvaged)
                                  : file.ToldLoadKept(locked);
        file.Unlock();
        if (outcome.read == ESharedRead::CannotOpen)
            outcome.problem = file.ToldCannotRead();
        if (outcome.read != ESharedRead::Read && !salvaged)
            owner.Unread(content);
        Told(owner, outcome);
        return outcome;
    }

    static SSharedOutcome Save(const CString& path, CSharedFileOwner<Content>& owner,
                               Content& content, DWORD waitMs) {
        CSharedFile file(path, owner.m_what);
        SSharedOutcome outcome;
        CString setAside;
        if (file.Lock(waitMs)) {
            bool salvaged = false;
            outcome.read = Read(file, owner, content, salvaged);
            if (outcome.read == ESharedRead::Damaged && file.SetAside(outcome.setAside))
                setAside = file.ToldSaveSetAside(outcome.setAside, salvaged);
            else if (outcome.read == ESharedRead::Damaged)
                file.m_why.Format("The file cannot be read, nor renamed to keep it.");
            if (outcome.read != ESharedRead::CannotOpen &&
                (outcome.read != ESharedRead::Damaged || !setAside.IsEmpty())) {
                if (outcome.read != ESharedRead::Read && !salvaged)
                    owner.Unread(content);
                std::string text;
                outcome.saved = !owner.Merge(content, text) || file.Write(text);
            }
        }
        file.Unlock();
        if (outcome.saved) {
            owner.m_kept.Empty();
        } else if (owner.HasChanges()) {
            std::string text;
            const bool keptByOwner = !owner.UnsavedText(text);
            if (!keptByOwner)
                owner.m_kept = CSharedFile::KeepUnsaved(owner.OwnPath(path), owner.m_kept, text);
            outcome.problem =
                file.ToldUnsaved(keptByOwner ? owner.KeptText() : CString(), owner.m_kept);
        }
        if (!setAside.IsEmpty())
            outcome.problem =
                setAside + (outcome.problem.IsEmpty() ? "" : "\n\n") + outcome.problem;
        Told(owner, outcome);
        return outcome;
    }

private:
    // Reads the bytes once and the owner's content from them; salvaged: a
    // damaged file gave the owner what it could read.
    static ESharedRead Read(CSharedFile& file, CSharedFileOwner<Content>& owner, Content& content,
                            bool& salvaged) {
        COXParser parser;
        ESharedRead read = file.ReadXml(parser);
        if (read == ESharedRead::Read)
            read = owner.Parse(file.m_bytes, parser, content);
        if (read == ESharedRead::Damaged)
            salvaged = owner.Salvage(file.m_bytes, content);
        return read;
    }
    static void Told(CSharedFileOwner<Content>& owner, SSharedOutcome& outcome) {
        outcome.toldBefore = !outcome.problem.IsEmpty() && outcome.problem == owner.m_told;
        owner.m_told = outcome.problem;
    }
};

template <class Content>
SSharedOutcome CSharedFile::Load(const CString& path, CSharedFileOwner<Content>& owner,
                                 Content& content, DWORD waitMs) {
    return CSharedFileSequence<Content>::Load(path, owner, content, waitMs);
}

template <class Content>
SSharedOutcome CSharedFile::Save(const CString& path, CSharedFileOwner<Content>& owner,
                                 Content& content, DWORD waitMs) {
    return CSharedFileSequence<Content>::Save(path, owner, content, waitMs);
}

template <class Content> CString CSharedFileOwner<Content>::OwnPath(const CString& path) const {
    return CSharedFile::OwnConfigPath(path);
}

template <class Content> CString CSharedFileOwner<Content>::KeptText() const {
    return "This session keeps its changes, and its next save tries the file again.";
}
