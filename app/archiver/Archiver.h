// Archiver.h: IArchiver, the one interface behind which the folder, ZIP and
// ISO archivers write recordings, and IProgressBarSink, through which the
// archive manager reports a run to whoever started it.
//
// An archiver confirms a recording only once it has read it back from the
// finished archive (the copy's bytes and the image file's bytes against the
// checksum of what was read from the source while it was written, the ZIP
// entry's CRC in the closed archive). The archive manager lists,
// logs and treats (deletes or strips) only confirmed recordings: accepting a
// file in AddFile promises nothing, since a size limit, a stop or a failed
// write may still leave it out.
#pragma once

#include "Common/KWString.h"

#include <windows.h>

#include <vector>

class CJobArchListEntry;

// Takes the progress of the run, 0 to 100.
using ArchivePercentFn = void (*)(double percent);

// Why a run left a recording out.
enum class ArchiveLeftOut {
    kNotWritten,    // the archive could not take it (the trace log tells why)
    kNoPath,        // the program has no path for it: letters the code page lacks, or too long
    kPathTooLong,   // its place in the archive has a path too long
    kGone,          // it was removed during the run
    kUnreadable,    // it could not be read
    kChanged,       // it changed while it was archived
    kItself,        // its place in the archive is the recording itself
    kSizeLimit,     // the archive reached its size limit first: it waits for a later run
    kInArchive,     // it lies in an earlier folder archive, which no run walks
    kInArchivePath, // it lies in the folder of the scheduled job's archives, which no run walks
};

struct SArchiveLeftOut {
    CKWString source;
    ArchiveLeftOut why;
};

class IArchiver {
public:
    IArchiver() = default;
    virtual ~IArchiver() = default;
    IArchiver(const IArchiver&) = delete;
    IArchiver& operator=(const IArchiver&) = delete;

    // Writes what AddFile took and empties the queue; 0, or a negative value
    // when the archive could not be written. Files confirmed before a failure
    // stay confirmed.
    virtual int Archive() = 0;
    // Asks a running Archive to end after the file in hand; callable from
    // another thread. 0.
    virtual int Stop() = 0;
    // Takes one recording: target is the archive (a folder, a ZIP or an ISO
    // file), source the recording's full path, subfolder the folder below the
    // archive root (backslashes; may be empty; cleaned so that nothing leaves
    // the target), fileTime the recording's start time. 0 when taken.
    virtual int AddFile(const char* target, const char* source, const char* subfolder,
                        LONG fileTime) = 0;
    virtual LONGLONG GetSizeMB() const = 0;
    // Size, count and confirmations back to 0, ready for a new job.
    virtual void Reset();
    // Removes what a run into target that was cut off (the process ended) left
    // beside it: only the archiver's own temporary names for that archive.
    virtual void RemoveLeftovers(const char* /*target*/) {}

    // The user confirmed replacing what is at the target: the job's archive
    // starts empty instead of adding to it (the old one stays until the new one
    // is complete). Cleared by Reset.
    void SetReplaceTarget(bool replace) { m_replaceTarget = replace; }
    // The originals will be deleted or stripped once the run is confirmed: what
    // the archive holds must then be on the disk, not only in the system's
    // cache, before the archiver confirms it. Cleared by Reset.
    void SetFlushToDisk(bool flush) { m_flushToDisk = flush; }
    // Megabytes; 0 means no limit.
    void SetSizeLimit(LONGLONG limitMB) { m_limitMB = limitMB; }
    LONGLONG GetSizeLimit() const { return m_limitMB; }
    // The files the archiver counted (taken, or written, by its own rule).
    int GetCount() const { return m_count; }
    // The sources that the last Archive verified in the archive, in order.
    const std::vector<CKWString>& GetConfirmed() const { return m_confirmed; }
    // Where each confirmed source went: the path inside the archive (or the
    // copy's path), parallel to GetConfirmed.
    const std::vector<CKWString>& GetConfirmedNames() const { return m_confirmedNames; }
    // The sources of the job that the archiver itself left out and why, as far
    // as it knows (those of a failed write are not all named here); cleared by
    // Reset.
    const std::vector<SArchiveLeftOut>& GetLeftOut() const { return m_leftOut; }

protected:
    bool IsOverLimit() const { return m_limitMB > 0 && GetSizeMB() >= m_limitMB; }
    void Confirm(const char* source, const char* nameInArchive);
    void LeaveOut(const char* source, ArchiveLeftOut why) { m_leftOut.push_back({source, why}); }

    ULONGLONG m_size = 0; // bytes of output, as the archiver measures it
    LONGLONG m_limitMB = 0;
    int m_count = 0;
    bool m_replaceTarget = false;
    bool m_flushToDisk = false;
    std::vector<CKWString> m_confirmed;
    std::vector<CKWString> m_confirmedNames;
    std::vector<SArchiveLeftOut> m_leftOut;
};

class IProgressBarSink {
public:
    virtual ~IProgressBarSink() = default;
    // A whole percent of the run.
    virtual void Step(int percent) = 0;
    virtual void Start() = 0;
    // The run has ended; job is the manager's copy of the job it processed
    // last, or null. Called on the archive worker thread with the manager's
    // lock held.
    virtual void Done(CJobArchListEntry* job) = 0;
};
