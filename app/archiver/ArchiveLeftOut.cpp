// ArchiveLeftOut.cpp: the messages of what a run left out or left as it was.
#include "ArchiveLeftOut.h"

#include "ArchiveManager.h"

namespace {

// Appends "\n... and N more" when count passes what a message shows.
void AddMore(CKWString& text, size_t count) {
    // With kShownFiles at 20, a count of 23 appends "\n... and 3 more". A count of 20 or fewer
    // adds nothing.
    if (count <= kShownFiles)
        return;
    CKWString more;
    more.Format("\n... and %d more", static_cast<int>(count - kShownFiles));
    text += more;
}

} // namespace

// kNotWritten, and any value no case names, leaves the switch and gets the general text after it.
const char* DescribeLeftOut(ArchiveLeftOut why) {
    switch (why) {
    case ArchiveLeftOut::kNoPath:
        return "the program cannot open it by its path (letters the system's code page lacks, "
               "shown as '?', or a path too long): rename or move it";
    case ArchiveLeftOut::kPathTooLong:
        return "its path in the archive would be too long";
    case ArchiveLeftOut::kGone:
        return "it was removed during the run";
    case ArchiveLeftOut::kUnreadable:
        return "it could not be read (another program may hold it)";
    case ArchiveLeftOut::kChanged:
        return "it changed while it was archived";
    case ArchiveLeftOut::kItself:
        return "its place in the archive is the recording itself";
    case ArchiveLeftOut::kSizeLimit:
        return "the archive reached its size limit";
    case ArchiveLeftOut::kInArchive:
        return "it lies in the folder of an earlier archive, whose copies no run takes: move it "
               "out of there";
    case ArchiveLeftOut::kInArchivePath:
        return "it lies in the archive path of the scheduled job, which holds its archives and "
               "from which no run takes recordings: move it out of there";
    case ArchiveLeftOut::kNotWritten:
        break;
    }
    return "the archive could not take it";
}

// An empty list gives an empty message even when waiting is positive, so recordings that only wait
// for a later run are not reported on their own.
CKWString FormatLeftOutMessage(const std::vector<SArchiveLeftOut>& files, int waiting) {
    if (files.empty())
        return CKWString();
    CKWString text;
    text.Format("ArchiveManager - %d recording(s) not archived; they stay as they are. Archive "
                "them again once the reason is mended:",
                static_cast<int>(files.size()));
    // Names at most the first kShownFiles recordings, each on its own line as source and reason.
    // AddMore then counts the rest against the full size.
    for (size_t i = 0; i < files.size() && i < kShownFiles; ++i)
        text += CKWString("\n") + files[i].source + " - " + DescribeLeftOut(files[i].why);
    AddMore(text, files.size());
    // Only a positive waiting count adds the size-limit line. Zero or a negative count adds
    // nothing.
    if (waiting > 0) {
        CKWString wait;
        wait.Format("\n%d more recording(s) wait for a later run: the archive reached its size "
                    "limit.",
                    waiting);
        text += wait;
    }
    return text;
}

CKWString FormatUntreatedMessage(const std::vector<SUntreatedOriginal>& originals, bool remove) {
    if (originals.empty())
        return CKWString();
    CKWString text;
    // The remove flag only chooses the heading's wording. The count is of all originals, not just
    // the ones listed below it.
    text.Format(remove ? "The audio of %d archived original call(s) could not be removed:"
                       : "%d archived original call(s) could not be deleted:",
                static_cast<int>(originals.size()));
    for (size_t i = 0; i < originals.size() && i < kShownFiles; ++i)
        text += CKWString("\n") + originals[i].path + " - " + originals[i].reason;
    AddMore(text, originals.size());
    return text;
}

CKWString FormatScheduledRunEnd(bool finished, const SArchiveProgress& progress,
                                const std::vector<SUntreatedOriginal>& untreated, bool remove) {
    CKWString text;
    // Both counts come from the progress record and are cast to int for the %d format. finished
    // only chooses between the finished and cancelled wording.
    text.Format(finished ? "Archive Calls finished: %d (from %d) calls archived."
                         : "Archive Calls cancelled: %d (from %d) calls archived.",
                static_cast<int>(progress.archived), static_cast<int>(progress.handed));
    // An empty untreated list yields an empty message, so the blank line and the originals section
    // are left out entirely.
    const CKWString originals = FormatUntreatedMessage(untreated, remove);
    if (!originals.IsEmpty())
        text += CKWString("\n\n") + originals;
    return text;
}
