// SharedFile.h: the one path by which the program reads, merges and replaces
// a file that every user of the PC shares (the shortcuts, hot lists, call
// scores, score forms and predefined questions, the play history, the archive
// schedule and the archive log): each user runs a copy of the program over the
// same file.
//
// A copy takes the lock "<file>.lock" beside the file (CCrossProcessLock, its
// wait shared with a running CLockWaitBudget), reads the bytes once, tells
// what they are (ESharedRead), sets a damaged file aside byte for byte
// ("<name>.unreadable-...", SetAsideFile.h), merges with the owner's own merge
// (base: what this copy last read or wrote; ours; theirs: the file now),
// writes only when the result differs from the file's bytes, and on a failed
// save keeps this copy's content in the user's own configuration folder
// ("<name>.unsaved-..."). A file that holds nothing never means "everything
// was deleted": it stands for the base.
//
// No layer below the commands shows a message box for these files: what the
// user must hear of (a file set aside, a save that failed and where the
// changes went) is told here (SharedFileProblems), and the command layer (the
// application's idle and exit saves, the main frame's archiving, the dialog
// whose save failed) takes it and shows it, once.
#pragma once

#include "CrossProcessLock.h"

#include "AfxString.h"

#include <windows.h>

#include <string>
#include <vector>

class COXParser;

// What a read of a shared file found.
enum class ESharedRead {
    Nothing,    // no file, an empty one, blanks, a UTF-8 BOM alone, declarations or comments alone
    Damaged,    // there, but no content of ours: it does not parse, text without an element,
                // NUL bytes, another encoding
    CannotOpen, // there, but it cannot be opened or read: a folder, access denied
    Read,       // read
};

// What the bytes hold as XML, parsed into parser: Read when an element;
// Nothing for blanks, a UTF-8 BOM, declarations and comments alone; Damaged
// for the rest (a NUL byte, a UTF-16 file, markup that does not parse, text
// without an element).
ESharedRead ClassifyXml(const std::string& bytes, COXParser& parser);

// One read and, perhaps, one write of a shared file, under its lock.
class CSharedFile {
public:
    // what: the content as the user is told of it ("hot lists").
    CSharedFile(const CString& path, const char* what);
    CSharedFile(const CSharedFile&) = delete;
    CSharedFile& operator=(const CSharedFile&) = delete;

    // Takes the lock, waiting at most waitMs while another copy holds it;
    // false when it cannot be had (Why() tells). A load reads without it all
    // the same: a save replaces the file in one step.
    bool Lock(DWORD waitMs = CCrossProcessLock::kBesideWaitMs);
    // Lets go of the lock: before the user is told anything, so that no other
    // copy waits for an answer.
    void Unlock() { m_lock.Release(); }
    // Reads the file's bytes once: Nothing, CannotOpen, or Read (the bytes in
    // Bytes(), which may still be damaged for the owner).
    ESharedRead ReadBytes();
    // ReadBytes, its XML classified and parsed into parser.
    ESharedRead ReadXml(COXParser& parser);
    const std::string& Bytes() const { return m_bytes; }
    // Renames the damaged file aside, byte for byte; false when it cannot be
    // (it then stays, and nothing may be written over it). Tells the user
    // where it went: atLoad, that the program goes on without it; else that
    // this copy's content was saved in its place.
    bool SetAside(bool atLoad);
    // The same, telling no one: for an owner that tells the user in its own
    // words, with what it read of the file. The new name goes to kept.
    bool KeepAside(CString& kept);
    // Writes text as the whole file unless the file holds those very bytes
    // (as ReadBytes found them); false (Why() tells) when the write failed.
    bool Write(const std::string& text);

    // Why the lock, the read or the write failed, for the user; empty when
    // nothing did.
    const CKWString& Why() const { return m_why; }
    // For an owner that words a failure itself: the lock as the last Lock left
    // it (its path, and its error when not had); the system's error of the
    // read or the write that failed (0 for a read-only file not written); and
    // whether the read found a folder in the file's place.
    const CCrossProcessLock& GetLock() const { return m_lock; }
    DWORD Error() const { return m_error; }
    bool IsFolder() const { return m_folder; }
    const CString& Path() const { return m_path; }

    // A free name for this copy's content that a failed save keeps, in the
    // user's own configuration folder: the folder of the file that failed may
    // be the trouble. Empty when that try's name is taken.
    static CString UnsavedCopyPath(const CString& path, int attempt);
    // The same beside own, the file's path in the user's own folder.
    static CString UnsavedCopyBeside(const CString& own, int attempt);
    // Tells the user that a save failed, why, and where this copy's content
    // was kept (copy; empty: nowhere, it is lost).
    static void TellUnsaved(const CString& path, const char* what, const CString& copy,
                            const CKWString& why);

private:
    CString m_path;
    CString m_what;
    CCrossProcessLock m_lock;
    std::string m_bytes;
    bool m_exists = false; // the file was there when read
    bool m_folder = false; // a folder was there when read
    DWORD m_error = 0;
    CKWString m_why;
};

// The problems that the shared files met, kept until the command layer takes
// them to show: each is told once. Any thread may tell; the
// user-interface thread takes.
namespace SharedFileProblems {
void Tell(const CString& text);
// The problems told since the last take, oldest first.
std::vector<CString> Take();
// All of them as one text, a blank line between two; empty for none.
CString TakeJoined();
} // namespace SharedFileProblems
