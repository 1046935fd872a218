// IsoEstimate.h: how large the image of a volume will be.
#pragma once

#include "IsoVolume.h"

#include <cstdint>

// The bytes IsoWriteImage will write for the volume with these format flags
// (IsoWriter.h): a whole number of sectors, never fewer than are written, and
// at most a few sectors per directory more. It counts everything the writer
// lays out: system area, volume descriptors, directory records with their
// Rock Ridge continuation areas, path tables, file data (each file once when
// the duplicate scan shares it) and the El Torito records. It makes no names
// and allocates nothing, so that it can be asked after every file added.
uint64_t IsoEstimateImageSize(IsoVolume* volume, int formatFlags);
