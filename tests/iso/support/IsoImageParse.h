// IsoImageParse.h: reading back the structures of an image the writer made,
// byte by byte, for the tests of the directory records, path tables and size
// estimate: volume descriptor fields, the records of a directory (checking
// that none crosses a sector end), the Rock Ridge entries of a record with
// their continuation areas, and path tables. Also making a volume of a source
// folder and writing its image.
#pragma once

#include "IsoTestTrees.h"

#include <cstdint>
#include <string>
#include <vector>

struct IsoVolume;

namespace IsoParse {

// Numbers at a byte offset of the image; a both-order number whose halves
// differ gives 0xFFFFFFFF.
uint32_t Le32(const std::string& image, size_t at);
uint32_t Be32(const std::string& image, size_t at);
uint16_t Le16(const std::string& image, size_t at);
uint16_t Be16(const std::string& image, size_t at);
uint32_t Both32(const std::string& image, size_t at);

struct SRecord {
    size_t position = 0; // of the record in the image
    uint32_t extent = 0;
    uint32_t dataLength = 0;
    uint8_t flags = 0;
    std::string identifier; // raw bytes (UCS-2 big-endian in a Joliet tree)
    std::string systemUse;  // the bytes after the identifier and its padding

    bool IsDirectory() const { return (flags & 2) != 0; }
};

// The root record of the volume descriptor in the sector (16 primary, 17 Joliet).
SRecord RootRecord(const std::string& image, uint32_t descriptorSector);

// The records of a directory's extent in order, "." and ".." first. Every
// problem (a record crossing a sector end, a record beyond the extent or the
// image) is appended to *problems, one line each.
std::vector<SRecord> ReadDirectory(const std::string& image, const SRecord& directory,
                                   std::string* problems);

struct SSuspEntry {
    std::string signature; // "PX", "NM", ...
    uint8_t version = 0;
    std::string data;        // the bytes after signature, length and version
    uint32_t areaSector = 0; // 0: in the record itself; else the continuation area's sector
};

// The system use entries of a record, following CE entries into their
// continuation areas (the CE entries themselves included).
std::vector<SSuspEntry> SuspEntries(const std::string& image, const SRecord& record,
                                    std::string* problems);
// The entries of one signature.
std::vector<SSuspEntry> EntriesOf(const std::vector<SSuspEntry>& entries, const char* signature);
// The Rock Ridge name: the NM entries' bytes joined.
std::string RockRidgeName(const std::vector<SSuspEntry>& entries);

// A Joliet identifier as UTF-8.
std::string Utf8FromUcs2Be(const std::string& identifier);

struct SPathRecord {
    std::string identifier;
    uint32_t extent = 0;
    uint16_t parent = 0;
};
// A path table of size bytes at the sector.
std::vector<SPathRecord> ReadPathTable(const std::string& image, uint32_t sector, uint32_t size,
                                       bool bigEndian);

// Initialises the volume and fills it with the files (a path ending with '\\'
// is an empty folder), free of the path length limit of the Windows file
// functions: each file is written below diskFolder under a short name (with
// the bytes MakeTree gives it under its own path) and
// added under its name in the image (IsoAddFromDiskAs), into directories made
// with IsoCreateDirectory. A path given twice is added twice. Returns the
// first failing code, kIsoErrStat when the disk files cannot be made, or 1.
int BuildVolume(IsoVolume* volume, const std::string& diskFolder,
                const std::vector<IsoTrees::STreeFile>& files, bool scanDuplicates = false);

// Writes the volume's image to path with the format flags at a fixed time;
// the code of IsoWriteImage. *image receives the file's bytes.
int WriteImage(IsoVolume* volume, const std::string& path, int formatFlags, std::string* image);

} // namespace IsoParse
