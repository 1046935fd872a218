// ISOImageReader.cpp: the primary volume descriptor, the directory records of
// the primary tree with their Rock Ridge names, the checksum of an image's
// file and its byte comparison with its source.
//
// The image is one the archiver has just written, but it is read as any image
// would be: every length and position is checked against the record, the
// directory and the image, so that a damaged image makes files "not found" or
// "different", never a read out of bounds or an endless walk.
#include "ISOImageReader.h"

#include "ArchiveChecksum.h"
#include "Common/WidePath.h"
#include "framework/Exception.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint64_t kSector = 2048;
constexpr uint32_t kPrimaryDescriptorSector = 16;
constexpr size_t kRootRecordOffset = 156;
constexpr size_t kRecordFixed = 33; // a directory record before its identifier
constexpr unsigned char kFlagDirectory = 2;
constexpr int kMaxDepth = 128;
constexpr size_t kMaxRecords = 16 * 1024 * 1024;
constexpr uint32_t kMaxDirectoryBytes = 64 * 1024 * 1024;
constexpr uint32_t kMaxAreaBytes = 64 * 1024;
constexpr int kMaxAreas = 64;       // continuation areas of one record
constexpr size_t kBuffer = 1 << 20; // per read when comparing

uint32_t Le32(const unsigned char* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

// Opens a file for reading by its ANSI path, whatever its length.
std::unique_ptr<CFile> OpenForReading(const char* path, UINT flags) {
    DWORD error = 0;
    return OpenWideFile(WideFromBytes(path, CP_ACP), CFile::modeRead | CFile::typeBinary | flags,
                        &error);
}

// Reads count bytes unless the file ends first; the bytes read.
size_t ReadFully(CFile& file, unsigned char* buffer, size_t count) {
    size_t done = 0;
    while (done < count) {
        const UINT read = file.Read(buffer + done, static_cast<UINT>(count - done));
        if (read == 0)
            break;
        done += read;
    }
    return done;
}

// A 9660 identifier as a name: the version (";1") and a lone final dot dropped.
std::string NameOfIdentifier(const unsigned char* identifier, size_t length) {
    std::string name(reinterpret_cast<const char*>(identifier), length);
    const size_t version = name.find(';');
    if (version != std::string::npos)
        name.erase(version);
    if (!name.empty() && name.back() == '.')
        name.pop_back();
    return name;
}

} // namespace

CISOImageReader::CISOImageReader() = default;
CISOImageReader::~CISOImageReader() = default;

bool CISOImageReader::ReadAt(uint64_t position, void* buffer, size_t count) {
    if (position > m_imageLength || count > m_imageLength - position)
        return false;
    m_image->Seek(static_cast<LONGLONG>(position), CFile::begin);
    return ReadFully(*m_image, static_cast<unsigned char*>(buffer), count) == count;
}

bool CISOImageReader::Open(const char* imagePath) {
    m_items.clear();
    m_records = 0;
    m_suspSkip = 0;
    try {
        m_image = OpenForReading(imagePath, CFile::shareDenyWrite);
        if (!m_image)
            return false;
        m_imageLength = m_image->GetLength();
        unsigned char descriptor[kSector];
        if (!ReadAt(kPrimaryDescriptorSector * kSector, descriptor, sizeof descriptor))
            return false;
        if (descriptor[0] != 1 || std::memcmp(descriptor + 1, "CD001", 5) != 0)
            return false;
        const unsigned char* root = descriptor + kRootRecordOffset;
        const uint32_t extent = Le32(root + 2);
        const uint32_t size = Le32(root + 10);
        // The root's "." record tells, by its SP entry, how many bytes every
        // record's system use area skips before its entries.
        unsigned char first[kSector];
        if (!ReadAt(extent * kSector, first, sizeof first))
            return false;
        const size_t dotUse = kRecordFixed + 1;
        if (first[0] >= dotUse + 7 && first[dotUse] == 'S' && first[dotUse + 1] == 'P' &&
            first[dotUse + 4] == 0xBE && first[dotUse + 5] == 0xEF)
            m_suspSkip = first[dotUse + 6];
        return ReadDirectory("/", extent, size, 0);
    } catch (CFileException* e) {
        e->Delete();
        return false;
    }
}

bool CISOImageReader::ReadDirectory(const std::string& path, uint32_t extent, uint32_t size,
                                    int depth) {
    if (depth > kMaxDepth || size > kMaxDirectoryBytes)
        return false;
    std::vector<unsigned char> records(size);
    if (!ReadAt(extent * kSector, records.data(), size))
        return false;
    struct SChild {
        std::string path;
        SItem item;
    };
    std::vector<SChild> directories;
    for (size_t at = 0; at < size;) {
        const size_t length = records[at];
        if (length == 0) { // the rest of this sector is padding
            at = (at / kSector + 1) * kSector;
            continue;
        }
        if (length < kRecordFixed + 1 || at + length > size || ++m_records > kMaxRecords)
            return false;
        const unsigned char* record = records.data() + at;
        const size_t identifierLength = record[32];
        if (kRecordFixed + identifierLength > length)
            return false;
        const unsigned char* identifier = record + kRecordFixed;
        at += length;
        if (identifierLength == 1 && (identifier[0] == 0 || identifier[0] == 1))
            continue; // "." and ".."
        SItem item;
        item.extent = Le32(record + 2);
        item.size = Le32(record + 10);
        item.directory = (record[25] & kFlagDirectory) != 0;
        const size_t useStart =
            kRecordFixed + identifierLength + (identifierLength % 2 == 0 ? 1 : 0) + m_suspSkip;
        std::string name;
        if (useStart > length || !RockRidgeName(record + useStart, length - useStart, &name))
            name = NameOfIdentifier(identifier, identifierLength);
        if (name.empty())
            continue;
        m_items[path + name] = item;
        if (item.directory)
            directories.push_back({path + name + "/", item});
    }
    for (const SChild& child : directories) {
        if (!ReadDirectory(child.path, child.item.extent, child.item.size, depth + 1))
            return false;
    }
    return true;
}

bool CISOImageReader::RockRidgeName(const unsigned char* use, size_t length, std::string* name) {
    name->clear();
    bool found = false;
    std::vector<unsigned char> area;
    for (int areas = 0; areas <= kMaxAreas; ++areas) {
        uint64_t nextPosition = 0;
        uint32_t nextLength = 0;
        for (size_t at = 0; at + 4 <= length;) {
            const size_t entryLength = use[at + 2];
            if (entryLength < 4 || at + entryLength > length)
                break;
            const unsigned char* entry = use + at;
            if (entry[0] == 'N' && entry[1] == 'M' && entryLength >= 5) {
                name->append(reinterpret_cast<const char*>(entry + 5), entryLength - 5);
                found = true;
            } else if (entry[0] == 'C' && entry[1] == 'E' && entryLength >= 28) {
                nextPosition = Le32(entry + 4) * kSector + Le32(entry + 12);
                nextLength = Le32(entry + 20);
            } else if (entry[0] == 'S' && entry[1] == 'T') {
                break;
            }
            at += entryLength;
        }
        if (nextLength == 0 || nextLength > kMaxAreaBytes)
            break;
        area.resize(nextLength);
        if (!ReadAt(nextPosition, area.data(), nextLength))
            return false;
        use = area.data();
        length = nextLength;
    }
    return found && !name->empty();
}

const CISOImageReader::SItem* CISOImageReader::Find(const std::string& path) const {
    const auto found = m_items.find(path);
    return found == m_items.end() ? nullptr : &found->second;
}

bool CISOImageReader::SameAsFile(const SItem& item, const char* sourcePath) {
    if (item.directory || !m_image)
        return false;
    try {
        std::unique_ptr<CFile> source =
            OpenForReading(sourcePath, CFile::shareDenyNone | CFile::osSequentialScan);
        if (!source || source->GetLength() != item.size)
            return false;
        const uint64_t start = item.extent * kSector;
        if (start > m_imageLength || item.size > m_imageLength - start)
            return false;
        m_imageBuffer.resize(kBuffer);
        m_sourceBuffer.resize(kBuffer);
        m_image->Seek(static_cast<LONGLONG>(start), CFile::begin);
        for (uint64_t left = item.size; left > 0;) {
            const size_t piece = static_cast<size_t>(std::min<uint64_t>(left, kBuffer));
            if (ReadFully(*source, m_sourceBuffer.data(), piece) != piece ||
                ReadFully(*m_image, m_imageBuffer.data(), piece) != piece ||
                std::memcmp(m_sourceBuffer.data(), m_imageBuffer.data(), piece) != 0)
                return false;
            left -= piece;
        }
        // A source that grew after its size was taken is not the file in the image.
        unsigned char more;
        return ReadFully(*source, &more, 1) == 0;
    } catch (CFileException* e) {
        e->Delete();
        return false;
    }
}

bool CISOImageReader::ChecksumOf(const SItem& item, CArchiveChecksum* checksum) {
    if (item.directory || !m_image)
        return false;
    const uint64_t start = item.extent * kSector;
    if (start > m_imageLength || item.size > m_imageLength - start)
        return false;
    try {
        m_imageBuffer.resize(kBuffer);
        m_image->Seek(static_cast<LONGLONG>(start), CFile::begin);
        for (uint64_t left = item.size; left > 0;) {
            const size_t piece = static_cast<size_t>(std::min<uint64_t>(left, kBuffer));
            if (ReadFully(*m_image, m_imageBuffer.data(), piece) != piece)
                return false;
            checksum->Add(m_imageBuffer.data(), piece);
            left -= piece;
        }
        return true;
    } catch (CFileException* e) {
        e->Delete();
        return false;
    }
}
