// IsoWriteContext.h: the state of one IsoWriteImage and the primitives that
// every part of the writer writes through. Internal to the writer.
//
// Numbers go into the image in the forms of ISO 9660: little-endian,
// big-endian and both-byte-order (little then big).
#pragma once

#include "IsoWriteTree.h"

#include <cstddef>
#include <cstdint>
#include <ctime>

constexpr uint32_t kIsoSectorSize = 2048;
constexpr uint64_t kIsoSystemAreaSize = 16 * kIsoSectorSize;

struct IsoWriteContext {
    IsoVolume* volume = nullptr;
    IsoOutputFile* out = nullptr; // owned by IsoWriteImage
    int formatFlags = 0;
    struct tm created = {}; // the creation time, UTC
    IsoWriteDirectory root; // the write tree

    // Filled in while writing, for the volume descriptors.
    uint32_t rootLength9660 = 0, rootLengthJoliet = 0;
    uint32_t pathTableSize9660 = 0, pathTableL9660 = 0, pathTableM9660 = 0;
    uint32_t pathTableSizeJoliet = 0, pathTableLJoliet = 0, pathTableMJoliet = 0;
    uint32_t bootCatalogSector = 0;
    uint64_t bootImageSectorPos = 0; // the catalog's field for the boot image's sector
    double lastPercent = 0.0;        // of the last progress report
};

// Every write: kIsoErrWrite when not all bytes were written; then the throttled
// progress report (percent of the estimated size).
int IsoWriteBytes(IsoWriteContext& ctx, const void* data, size_t count);
// count bytes of one value, in pieces of the copy buffer's size.
int IsoWriteFill(IsoWriteContext& ctx, unsigned char value, uint64_t count);
// Pads with 2048 - (position mod 2048) zero bytes: a whole sector when the
// position already is a sector start.
int IsoPadSector(IsoWriteContext& ctx);
// kIsoErrInternal unless the position is a sector start.
int IsoCheckSectorStart(IsoWriteContext& ctx);
uint64_t IsoPosition(const IsoWriteContext& ctx);
uint32_t IsoCurrentSector(const IsoWriteContext& ctx);
class IsoInputFile;
// Copies count bytes of an open source file into the image in pieces of the
// copy buffer: kIsoErrShortRead when the file ends early (or cannot be read),
// kIsoErrCanceled when the stop flag is set before a full piece. With sum, also
// the 32-bit sum of the little-endian 32-bit words from byte 64 on (the El
// Torito boot information table's checksum). With observer, every piece is
// handed to it as well.
int IsoCopyFromFile(IsoWriteContext& ctx, IsoInputFile& source, uint64_t count,
                    uint32_t* sum = nullptr, IsoFileObserver* observer = nullptr);
// Moves the write position (to fill in a field passed before); kIsoErrWrite on failure.
int IsoSeekTo(IsoWriteContext& ctx, uint64_t position);

// The 7-byte recording date of directory records and the 17-byte volume date.
void IsoRecordingDate(const IsoWriteContext& ctx, unsigned char out[7]);
void IsoVolumeDate(const IsoWriteContext& ctx, unsigned char out[17]);

// Number forms, written into a buffer.
void IsoPut16LE(unsigned char* at, uint16_t value);
void IsoPut16BE(unsigned char* at, uint16_t value);
void IsoPut16Both(unsigned char* at, uint16_t value); // 4 bytes
void IsoPut32LE(unsigned char* at, uint32_t value);
void IsoPut32BE(unsigned char* at, uint32_t value);
void IsoPut32Both(unsigned char* at, uint32_t value); // 8 bytes
// Writes a both-order 32-bit extent and data length (16 bytes) at a position
// passed before, and comes back to where writing was.
int IsoFillExtent(IsoWriteContext& ctx, uint64_t fieldPos, uint32_t extent, uint32_t length);

// The directory trees (records with Rock Ridge entries and their continuation
// areas): writes the directory and every directory below it, sectors in
// depth-first pre-order; each directory's Rock Ridge continuation areas follow
// its own records. kind selects the primary or the Joliet tree.
int IsoWriteDirectoryRecords(IsoWriteContext& ctx, IsoWriteDirectory* directory,
                             IsoWriteDirectory* parent, IsoNameKind kind);
// One path table of a tree (type L little-endian, type M big-endian), padded to
// a sector; *size is its size before the padding.
int IsoWritePathTable(IsoWriteContext& ctx, IsoWriteDirectory* root, IsoNameKind kind,
                      bool bigEndian, uint32_t* size);
// The file contents of the tree, recursively in list order; fills in the
// extents and sizes of the files' records in both trees.
int IsoWriteFileContents(IsoWriteContext& ctx, IsoWriteDirectory* directory);
// Primary (type 1) or supplementary Joliet (type 2) volume descriptor, at the
// current position.
int IsoWriteVolumeDescriptor(IsoWriteContext& ctx, int type);
int IsoWriteTerminator(IsoWriteContext& ctx);
int IsoWriteBootRecord(IsoWriteContext& ctx);
int IsoWriteBootCatalog(IsoWriteContext& ctx);
