// ArchiveLeftOut.h: the words in which a run tells the user which recordings
// it left out (ArchiveLeftOut, Archiver.h) and which originals its treatment
// left as they were.
#pragma once

#include "Archiver.h"

#include <vector>

struct SArchiveProgress;
struct SUntreatedOriginal;

// Why a recording was left out, as a message says it.
const char* DescribeLeftOut(ArchiveLeftOut why);

// The message that names the recordings a run left out, each with why (the
// first kShownFiles), and counts those that wait for a later run; empty when
// no recording is named.
CKWString FormatLeftOutMessage(const std::vector<SArchiveLeftOut>& files, int waiting);

// The message that names the originals a treatment left as they were (the
// first kShownFiles), each with why; remove: whether the treatment removed
// their audio rather than deleting them. Empty when there are none.
CKWString FormatUntreatedMessage(const std::vector<SUntreatedOriginal>& originals, bool remove);

// The message that ends a scheduled run: the calls archived of those handed
// to the archive (finished, or cancelled), then the originals the run was to
// treat and left as they were.
CKWString FormatScheduledRunEnd(bool finished, const SArchiveProgress& progress,
                                const std::vector<SUntreatedOriginal>& untreated, bool remove);

const size_t kShownFiles = 20;
