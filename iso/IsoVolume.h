// IsoVolume.h: the in-memory volume of an ISO image: a tree of directories and
// of files that still lie on disk, with the settings and state of one image.
//
// Holds: IsoNode, IsoDirectory, IsoFile, IsoLink (the tree), IsoDuplicateRecord,
// IsoVolume, and the operations that build and prune the tree. Adding from disk is in
// IsoAdd.h, the size estimate in IsoEstimate.h, writing in IsoWriter.h.
//
// Paths inside the image use '/' as separator; directory paths begin and end
// with '/', the root is "/". The tree keeps names and disk paths in UTF-8, so
// that it holds every name a disk can: the operations that take names and
// paths from the program (IsoCreateDirectory, IsoFindDirectory, IsoAddFromDisk,
// IsoWriteImage) take them in the ANSI code page, as the program keeps its
// texts, and convert them.
#pragma once

#include "IsoPlatform.h"

#include <cstdint>
#include <string>
#include <vector>

struct IsoVolume;
class IsoOutputFile;

// A file known by size and content, shared by the files of identical content
// when the duplicate scan is on. The list owns its records.
struct IsoDuplicateRecord {
    std::string path;
    uint64_t size = 0;
    IsoDuplicateRecord* next = nullptr;
    int headLength = 0;          // min(size, 32)
    unsigned char head[32] = {}; // the first headLength bytes
    uint32_t writtenSector = 0;  // while writing: where the data went; 0 until written
    bool counted = false;        // while estimating
};

// The common part of the tree's items. A parent owns its children.
struct IsoNode {
    virtual ~IsoNode() = default;
    std::string name9660; // preset 9660 name (up to 14); empty: derived from name
    std::string name;     // the item's own name in UTF-8, 1 to 255 UTF-16 units
    uint32_t mode = 0;    // POSIX type and permission bits (IsoPlatform.h)
    IsoNode* next = nullptr;

    bool IsDirectory() const { return (mode & kIsoModeTypeMask) == kIsoModeDirectory; }
    bool IsRegularFile() const { return (mode & kIsoModeTypeMask) == kIsoModeRegular; }
    bool IsSymlink() const { return (mode & kIsoModeTypeMask) == kIsoModeSymlink; }
};

struct IsoDirectory : IsoNode {
    ~IsoDirectory() override;      // deletes every child
    IsoNode* firstChild = nullptr; // newest first
};

struct IsoFile : IsoNode {
    uint64_t size = 0;                       // bytes when added; always below 4 GiB
    IsoDuplicateRecord* duplicate = nullptr; // borrowed from the volume's list
    std::string sourcePath;                  // the file on disk (UTF-8)
};

// A symbolic link; adding from disk never makes one.
struct IsoLink : IsoNode {
    std::string target;
};

// Sees the bytes of each file of the tree as IsoWriteImage copies them from
// disk into the image, so that a caller can checksum what went in without
// reading the sources again. Called on the writing thread; a file shared with
// an earlier one by the duplicate scan is not read again, so not seen.
class IsoFileObserver {
public:
    virtual ~IsoFileObserver() = default;
    // Before a file's bytes: its status as the writer found it just before it
    // opened the file (the size is the number of bytes that follow).
    virtual void FileStarts(const IsoFile* file, const IsoPathStatus& status) = 0;
    // The next bytes read from the file, as they go into the image (a boot
    // file's boot information table is filled in afterwards).
    virtual void FileBytes(const unsigned char* data, size_t count) = 0;
};

using IsoAddProgressFn = void (*)(IsoVolume* volume);
using IsoWriteProgressFn = void (*)(IsoVolume* volume, double percent);
using IsoWarningFn = bool (*)(const char* text); // true: go on

// Boot media types of an El Torito boot record.
enum IsoBootMedia : uint8_t {
    kIsoBootNone = 0,
    kIsoBootNoEmulation = 1,
    kIsoBoot12Floppy = 2,
    kIsoBoot144Floppy = 3,
    kIsoBoot288Floppy = 4,
    kIsoBootHardDisk = 5,
};

constexpr size_t kIsoCopyBufferSize = 102400;

struct IsoVolume {
    IsoVolume() = default;
    ~IsoVolume(); // releases the tree and the records (IsoReleaseVolume)
    IsoVolume(const IsoVolume&) = delete;
    IsoVolume& operator=(const IsoVolume&) = delete;

    IsoFile* bootFile = nullptr;     // the boot image when it is a file of the tree
    char warningText[512] = {};      // handed to the warning callback
    volatile bool stop = false;      // abandons adding or writing
    IsoOutputFile* output = nullptr; // the image while it is written (not owned)
    IsoAddProgressFn addProgress = nullptr;
    IsoWriteProgressFn writeProgress = nullptr;
    IsoClock lastProgress;                    // throttles both callbacks
    uint64_t estimatedSize = 0;               // bytes, set at the start of writing
    IsoDuplicateRecord* duplicates = nullptr; // owned list, newest first
    std::vector<unsigned char> copyBuffer;    // kIsoCopyBufferSize once initialised
    std::vector<unsigned char> compareBuffer; // kIsoCopyBufferSize once initialised
    IsoDirectory root;
    uint8_t bootMediaType = kIsoBootNone;
    uint32_t bootImageSize = 0;
    std::string bootImagePath; // UTF-8
    bool bootImageVisible = false;
    bool scanDuplicates = false;
    std::string volumeId;  // up to 32 characters
    std::string publisher; // up to 128 characters
    uint32_t defaultFileMode = kIsoModeDefaultFile;
    uint32_t defaultDirectoryMode = kIsoModeDefaultDirectory;
    IsoWarningFn warning = nullptr;
    IsoFileObserver* observer = nullptr; // not owned
};

// Resets the whole volume (releasing what it held): root mode 0x41ED, default
// modes, the duplicate-scan flag. Returns 1 (kIsoErrOutOfMemory when the buffers
// cannot be had).
int IsoInitVolume(IsoVolume* volume, bool scanDuplicates);
// Deletes every node of the tree, the boot image path and the duplicate records.
void IsoReleaseVolume(IsoVolume* volume);

// Checks a name (UTF-8) for the tree: 1, or kIsoErrNameTooLong (over 255
// UTF-16 units, as Windows counts a name), kIsoErrBlankName, kIsoErrInvalidName
// ("." or ".."), kIsoErrInvalidCharacter (below 32, 127, '/').
int IsoCheckName(const char* name);
// The UTF-16 units of a UTF-8 name.
size_t IsoNameUnits(const std::string& name);

// The child directory of that name (UTF-8, length bytes, not terminated); null
// when none.
IsoDirectory* IsoChildDirectory(IsoDirectory* parent, const char* name, size_t length);
// Finds the directory of a path inside the image (ANSI code page; "/" is the
// root; otherwise at least 3 characters, '/' first, not "//" first, '/' last,
// else kIsoErrMisformedPath; a missing component kIsoErrDirectoryNotFound).
int IsoFindDirectory(IsoVolume* volume, const char* path, IsoDirectory** found);

// Makes a directory (name and parent path in the ANSI code page) with the
// default directory mode first in the parent's list. kIsoErrDirectoryExists
// when a child of the parent already has that name.
int IsoCreateDirectory(IsoVolume* volume, const char* parentPath, const char* name);

// Takes child (with all it holds) out of parent's list and deletes it; false,
// deleting nothing, when parent does not hold it.
bool IsoRemoveChild(IsoVolume* volume, IsoDirectory* parent, IsoNode* child);
