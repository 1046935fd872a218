// IsoWriter.h: writing a volume as an ISO 9660 image file, with Rock Ridge
// entries in the primary tree, a Joliet supplementary tree and, when the volume
// carries a boot record, El Torito.
#pragma once

#include "IsoVolume.h"

#include <ctime>
#include <string>

enum IsoFormatFlags : int {
    kIsoFormat9660 = 1,
    kIsoFormatRockRidge = 2,
    kIsoFormatJoliet = 4,
};

// What to do when a file already exists at the target path.
enum class IsoTargetMode {
    kRefuseExisting,  // kIsoErrTargetExists, the file untouched
    kReplaceExisting, // the user confirmed: replaced once the new image is complete
};

// Writes the image. The image is written under a temporary name beside the
// target and renamed to the target only when it is complete, so that a failure
// or a write killed midway never leaves a file at the target that could be taken
// for a good image (and a replaced target stays as it was until then). The
// volume's tree is not changed. The target path is in the ANSI code page.
// creationTime (UTC) dates every record and descriptor. The progress callback
// receives 0 first, then percentages below 100 at most one per 100 ms, and 100
// once the image is finished. 1, or a negative code of IsoErrors.h.
// The temporary names a write tries beside its target, in order: attempt 0
// "<target>.partial", then "<target>.1.partial", ... A write killed midway
// leaves one of them behind.
constexpr int kIsoTemporaryNameTries = 100;
std::string IsoTemporaryPath(const std::string& target, int attempt);

int IsoWriteImage(const char* targetPath, IsoVolume* volume, time_t creationTime, int formatFlags,
                  IsoWriteProgressFn progress,
                  IsoTargetMode targetMode = IsoTargetMode::kRefuseExisting);
