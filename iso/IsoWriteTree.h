// IsoWriteTree.h: the write tree: a copy of a volume's tree made for one
// IsoWriteImage, whose nodes carry the three names of each item and the
// positions and extents the writer fills in.
//
// Holds: IsoWriteNode, IsoWriteDirectory, IsoWriteFile, IsoWriteLink, and the
// building (with the collision passes that make every 9660 and every Joliet
// name of a directory unique), numbering, sorting and freeing of the tree.
#pragma once

#include "IsoVolume.h"

#include <cstdint>
#include <string>

// The name kinds a tree is sorted and written by.
enum IsoNameKind : int {
    kIsoName9660 = 1,
    kIsoNameJoliet = 4,
};

struct IsoWriteNode {
    virtual ~IsoWriteNode() = default;
    std::string name9660;      // at most 12 characters, unique in the directory
    std::string nameRockRidge; // the item's own name in UTF-8
    std::u16string nameJoliet; // at most 64 UCS-2 units, unique in the directory
    uint32_t mode = 0;
    uint32_t serial = 0;          // Rock Ridge file serial number, unique in the image
    uint64_t extentPos9660 = 0;   // where this node's record in the primary tree keeps its extent
    uint32_t extent = 0;          // sector of the node's data (primary tree for directories)
    uint64_t extentPosJoliet = 0; // the same in the Joliet tree
    IsoWriteNode* next = nullptr;

    bool IsDirectory() const { return (mode & kIsoModeTypeMask) == kIsoModeDirectory; }
    bool IsRegularFile() const { return (mode & kIsoModeTypeMask) == kIsoModeRegular; }
    bool IsSymlink() const { return (mode & kIsoModeTypeMask) == kIsoModeSymlink; }
};

struct IsoWriteDirectory : IsoWriteNode {
    ~IsoWriteDirectory() override; // deletes every child
    uint32_t extentJoliet = 0;
    uint32_t dataLength9660 = 0;
    uint32_t dataLengthJoliet = 0;
    IsoWriteNode* firstChild = nullptr;
};

struct IsoWriteFile : IsoWriteNode {
    uint32_t size = 0;
    IsoDuplicateRecord* duplicate = nullptr; // borrowed from the volume
    std::string sourcePath;
    const IsoFile* volumeNode = nullptr; // to recognise the boot file; for the observer
};

struct IsoWriteLink : IsoWriteNode {
    std::string target; // up to 250 characters
};

// Builds the children of 'to' from those of 'from', recursively, in the same
// order; then makes every 9660 name and every Joliet name unique within each
// directory. 1, or kIsoErrSpecialFile, kIsoErrOutOfMemory, kIsoErrTooManyCollisions.
int IsoBuildWriteTree(const IsoDirectory* from, IsoWriteDirectory* to, int formatFlags);
// Gives every node a serial number: the root 1, the others from 2 in pre-order.
void IsoNumberWriteTree(IsoWriteDirectory* root);
// Whether a's name of the kind sorts before b's: 9660 names character by
// character as signed 8-bit values, Joliet names by UCS-2 unit values, a name
// before the longer names it begins.
bool IsoNameBefore(const IsoWriteNode* a, const IsoWriteNode* b, IsoNameKind kind);
// Sorts every directory's list by the names of the kind, recursively.
void IsoSortTree(IsoWriteDirectory* directory, IsoNameKind kind);
// Deletes every node below the directory.
void IsoFreeWriteTree(IsoWriteDirectory* directory);
