// ISOImageReader.h: CISOImageReader, which reads back an ISO-9660 image that
// the ISO archiver wrote: the checksums of the files in it, which the archiver
// compares with those it took of the sources while it wrote them, or their
// bytes compared with the files on disk, so that a recording counts as
// archived only once the image is known to hold its bytes.
//
// Files are found by their Rock Ridge names in the primary tree (the names the
// archiver gave them, whole, in UTF-8), following continuation areas; where a
// record has no Rock Ridge name its ISO-9660 identifier stands for it.
#pragma once

#include "framework/File.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CArchiveChecksum;

class CISOImageReader {
public:
    struct SItem {
        uint32_t extent = 0; // first sector of the data
        uint32_t size = 0;   // bytes
        bool directory = false;
    };

    CISOImageReader();
    ~CISOImageReader();
    CISOImageReader(const CISOImageReader&) = delete;
    CISOImageReader& operator=(const CISOImageReader&) = delete;

    // Opens the image (ANSI path) and reads its primary directory tree; false
    // when it cannot be read or is no ISO-9660 image.
    bool Open(const char* imagePath);
    // The item at an image path ("/Calls/2024/a.zel", UTF-8); null when the
    // image holds nothing there.
    const SItem* Find(const std::string& path) const;
    // True when the item is a file whose bytes equal the whole file at
    // sourcePath (ANSI). False for any difference, and when either cannot be
    // read.
    bool SameAsFile(const SItem& item, const char* sourcePath);
    // The checksum of the item's bytes in the image, into *checksum (which
    // starts empty); false when the item is no file or its bytes cannot all
    // be read.
    bool ChecksumOf(const SItem& item, CArchiveChecksum* checksum);

private:
    bool ReadAt(uint64_t position, void* buffer, size_t count);
    bool ReadDirectory(const std::string& path, uint32_t extent, uint32_t size, int depth);
    // The Rock Ridge name in a record's system use area (and its continuation
    // areas); false when it has none.
    bool RockRidgeName(const unsigned char* use, size_t length, std::string* name);

    std::unique_ptr<CFile> m_image;
    uint64_t m_imageLength = 0;
    size_t m_suspSkip = 0; // bytes before the system use entries (from the root's SP)
    size_t m_records = 0;  // read so far, against a looping or endless tree
    std::map<std::string, SItem> m_items;
    std::vector<unsigned char> m_imageBuffer;
    std::vector<unsigned char> m_sourceBuffer;
};
