// IsoAdd.h: adding files and folders from disk to a volume's tree.
#pragma once

#include "IsoVolume.h"

// Adds a file, or a folder with everything below it, under its own last path
// component into the directory destPath of the image (paths and name in the
// ANSI code page; what a folder holds is added whatever its names' script and
// whatever the length of its paths). A file of 4 GiB or more
// is refused (kIsoErrFileTooLarge); anything that is neither a file nor a folder
// gives kIsoErrSpecialFile. A failed addition leaves the tree as it was before
// that item. A folder whose items fail asks the volume's warning callback
// whether to go on; going on makes the result kIsoErrPartial.
int IsoAddFromDisk(IsoVolume* volume, const char* diskPath, const char* destPath,
                   IsoAddProgressFn progress);
// As IsoAddFromDisk, under the given name instead of the last path component.
int IsoAddFromDiskAs(IsoVolume* volume, const char* diskPath, const char* destPath,
                     const char* name, IsoAddProgressFn progress);
