// DiskCopier.h: CDiskCopier, the folder archiver's copies of recordings.
//
// A copy is written under a temporary name, read back against the checksum
// of what was read from its source (which must still be that file) and only
// then renamed to its place; it never replaces an archived recording with
// a different one: a name taken by another file gets " (2)", " (3)", ... and
// an identical copy already there counts as archived, unless it is the
// recording itself (a source that lies where its copy goes), which is then
// left out. A copy whose path would pass MAX_PATH is left out too, and the
// others go on.
//
// The read-back of a copy, its times and its rename run on a side thread
// while the next recording is copied, and the source after that one is
// opened on another; each copy is reported once it is settled, in the order
// the copies were asked for.
#pragma once

#include "DiskArchiver.h"
#include "SideThread.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

enum class DiskCopyResult {
    kConfirmed, // the copy (or an identical one there already) is in its place
    kSkipped,   // this recording is not archived; the others go on
    kFailed,    // the target cannot be written: the run ends
};

class CDiskCopier {
public:
    // How one entry ended: why tells what left a skipped one out, destination
    // names the archived copy, copiedBytes counts what was written for it.
    // False ends the run: no further entry is copied, and a copy written
    // meanwhile is dropped unreported.
    using Report =
        std::function<bool(const CDiskArchiver::SEntry& entry, DiskCopyResult result,
                           ArchiveLeftOut why, const CKWString& destination, uint64_t copiedBytes)>;

    // stopped drops the copy in hand once set; flush has each copy reach the
    // disk before it is confirmed.
    CDiskCopier(const std::atomic<int>& stopped, bool flush, Report report);
    ~CDiskCopier();
    CDiskCopier(const CDiskCopier&) = delete;
    CDiskCopier& operator=(const CDiskCopier&) = delete;

    // Copies the entry (which must outlive the copier): reported at once, or
    // once read back, by a later Copy or by Finish. next, when given, is the
    // entry the next Copy will be given (the same object, outliving the
    // copier too): its source is opened meanwhile.
    void Copy(const CDiskArchiver::SEntry& entry, const CDiskArchiver::SEntry* next);
    // Waits for the copy being read back and reports it.
    void Finish();
    // False once a report ended the run.
    bool GoingOn() const { return m_goingOn; }

    struct SCopy;
    struct SOpened;

private:
    // Opens the entry's source and takes its state, on either thread.
    static void Open(const CDiskArchiver::SEntry& entry, SOpened& opened);
    // Hands the copy its source: the one opened ahead, or one opened now.
    void TakeSource(SCopy& copy);
    CKWString MakeDestinationFolder(const CDiskArchiver::SEntry& entry);
    // Writes the copy under its temporary name: true when it waits for its
    // read-back, else result tells how the entry ended.
    bool Write(SCopy& copy, const char* folder, DiskCopyResult& result);
    // The source's bytes into the open copy: false, with result, when they
    // could not all be copied.
    bool CopyBytes(SCopy& copy, DiskCopyResult& result);
    // On the side thread: reads the copy back and puts it in its place, or
    // removes it; closes both files.
    DiskCopyResult Settle(SCopy& copy);
    DiskCopyResult SettleOpen(SCopy& copy);

    const std::atomic<int>& m_stopped;
    const bool m_flush;
    Report m_report;
    bool m_goingOn = true;
    std::unique_ptr<char[]> m_bufferA; // the copying thread's
    std::unique_ptr<char[]> m_bufferB;
    std::unique_ptr<char[]> m_settleA; // the side thread's
    std::unique_ptr<char[]> m_settleB;
    CKWString m_lastFolder;            // made, or found, by the last call
    std::unique_ptr<SCopy> m_settling; // on the side thread
    DiskCopyResult m_settled = DiskCopyResult::kFailed;
    std::unique_ptr<SOpened> m_ahead; // the opening thread's until waited for
    // Last: they end, waiting for their tasks, before what the tasks use goes.
    CSideThread m_opener;
    CSideThread m_side;
};
