// IsoImageParse.cpp: reading back descriptors, directory records, Rock Ridge
// entries and path tables of an image byte by byte.
#include "IsoImageParse.h"

#include "tests/support/TempFolder.h"

#include "IsoAdd.h"
#include "IsoErrors.h"
#include "IsoVolume.h"
#include "IsoWriter.h"

#include <windows.h>

#include <set>

namespace IsoParse {

namespace {

// Logical sector size of the image; each extent and path table sector number is multiplied by it
// to get a byte offset into the image string.
constexpr size_t kSector = 2048;

// Reading past the end yields 0 instead of failing, so every number reader below gives zero bytes
// there; a Le32 two bytes from the end keeps its two low bytes and gets zero high bytes.
uint8_t Byte(const std::string& image, size_t at) {
    return at < image.size() ? static_cast<uint8_t>(image[at]) : 0;
}

// A null problems pointer drops the text; otherwise each problem becomes its own line.
void Problem(std::string* problems, const std::string& text) {
    if (problems)
        *problems += text + "\n";
}

// Reads the fixed fields of an ISO 9660 directory record at byte offset at: the length at 0, the
// both-order extent at 2, the data length at 10, the flags at 25, the identifier length at 32 and
// the identifier from 33.
SRecord ParseRecord(const std::string& image, size_t at) {
    SRecord record;
    record.position = at;
    const size_t length = Byte(image, at);
    record.extent = Both32(image, at + 2);
    record.dataLength = Both32(image, at + 10);
    record.flags = Byte(image, at + 25);
    const size_t identifierLength = Byte(image, at + 32);
    record.identifier = image.substr(at + 33, identifierLength);
    // An even-length identifier is followed by one padding byte, so the system use area starts at
    // 33 + 1 + 1 = 35 for a one-byte identifier with no pad... worked: length 1 gives 34, length 4
    // gives 33 + 4 + 1 = 38; a record no longer than that has an empty systemUse.
    const size_t systemUse = 33 + identifierLength + (identifierLength % 2 == 0 ? 1 : 0);
    if (length > systemUse)
        record.systemUse = image.substr(at + systemUse, length - systemUse);
    return record;
}

// The entries of one system use area; a CE entry's area is read after it.
void ParseEntries(const std::string& image, const std::string& area, uint32_t areaSector,
                  std::vector<SSuspEntry>* entries, std::string* problems, int depth) {
    size_t at = 0;
    // Each entry needs its 4-byte header: two signature bytes, a length byte and a version byte.
    while (at + 4 <= area.size()) {
        const size_t length = static_cast<uint8_t>(area[at + 2]);
        // A length under 4 or one running past the area ends the walk; a zero first byte is taken
        // as padding and ends it without a problem line.
        if (length < 4 || at + length > area.size()) {
            if (area[at] != 0)
                Problem(problems, "bad system use entry length " + std::to_string(length));
            return;
        }
        SSuspEntry entry;
        entry.signature = area.substr(at, 2);
        entry.version = static_cast<uint8_t>(area[at + 3]);
        entry.data = area.substr(at + 4, length - 4);
        entry.areaSector = areaSector;
        entries->push_back(entry);
        // at now points past the entry, so at - length below is the entry's start again.
        at += length;
        // A 28-byte CE holds the 4-byte header and three 8-byte both-order numbers: the sector at
        // 4, the offset at 12 and the size at 20 within the entry.
        if (entry.signature == "CE" && length == 28) {
            const uint32_t sector = Both32(area, at - length + 4);
            const uint32_t offset = Both32(area, at - length + 12);
            const uint32_t size = Both32(area, at - length + 20);
            // For example sector 30 and offset 100 give 30 * 2048 + 100 = 61540.
            const size_t start = size_t(sector) * kSector + offset;
            // The continuation must lie inside the image and inside its one sector, and chains
            // stop after depth 8.
            if (depth > 8 || start + size > image.size() || offset + size > kSector) {
                Problem(problems, "CE area outside the image or its sector");
                return;
            }
            // The continuation's entries, tagged with its sector, come right after the CE entry;
            // the rest of the current area is read after them.
            ParseEntries(image, image.substr(start, size), sector, entries, problems, depth + 1);
        }
    }
}

} // namespace

// Four bytes, lowest first; bytes beyond the image read as 0.
uint32_t Le32(const std::string& image, size_t at) {
    return uint32_t(Byte(image, at)) | uint32_t(Byte(image, at + 1)) << 8 |
           uint32_t(Byte(image, at + 2)) << 16 | uint32_t(Byte(image, at + 3)) << 24;
}

uint32_t Be32(const std::string& image, size_t at) {
    return uint32_t(Byte(image, at)) << 24 | uint32_t(Byte(image, at + 1)) << 16 |
           uint32_t(Byte(image, at + 2)) << 8 | uint32_t(Byte(image, at + 3));
}

uint16_t Le16(const std::string& image, size_t at) {
    return uint16_t(Byte(image, at) | Byte(image, at + 1) << 8);
}

uint16_t Be16(const std::string& image, size_t at) {
    return uint16_t(Byte(image, at) << 8 | Byte(image, at + 1));
}

// A both-order field stores the value little-endian in 4 bytes and then big-endian in the next 4.
// For example 20 is 14 00 00 00 00 00 00 14 and reads as 20; halves that disagree give 0xFFFFFFFF.
uint32_t Both32(const std::string& image, size_t at) {
    const uint32_t little = Le32(image, at);
    return little == Be32(image, at + 4) ? little : 0xFFFFFFFFu;
}

// The root record sits at byte 156 of the descriptor, so sector 16 gives 16 * 2048 + 156 = 32924.
SRecord RootRecord(const std::string& image, uint32_t descriptorSector) {
    return ParseRecord(image, size_t(descriptorSector) * kSector + 156);
}

std::vector<SRecord> ReadDirectory(const std::string& image, const SRecord& directory,
                                   std::string* problems) {
    std::vector<SRecord> records;
    const size_t start = size_t(directory.extent) * kSector;
    const size_t end = start + directory.dataLength;
    // A usable extent is non-empty, a whole number of sectors long and inside the image; otherwise
    // one problem line is written and no records are returned.
    if (directory.dataLength == 0 || directory.dataLength % kSector != 0 || end > image.size()) {
        Problem(problems, "directory extent " + std::to_string(directory.extent) + " length " +
                              std::to_string(directory.dataLength) + " unusable");
        return records;
    }
    size_t at = start;
    while (at < end) {
        const size_t length = Byte(image, at);
        if (length == 0) {
            // For example a zero length byte at 4100 moves at to (4100 / 2048 + 1) * 2048 = 6144.
            at = (at / kSector + 1) * kSector; // the rest of the sector is padding
            continue;
        }
        // A crossing record is reported but still parsed, and the walk goes on after it.
        if ((at % kSector) + length > kSector)
            Problem(problems, "record at " + std::to_string(at) + " crosses a sector end");
        records.push_back(ParseRecord(image, at));
        at += length;
    }
    return records;
}

std::vector<SSuspEntry> SuspEntries(const std::string& image, const SRecord& record,
                                    std::string* problems) {
    std::vector<SSuspEntry> entries;
    // areaSector 0 marks the entries held in the record itself.
    ParseEntries(image, record.systemUse, 0, &entries, problems, 0);
    return entries;
}

// Keeps the entries whose signature equals the given one exactly, in their original order.
std::vector<SSuspEntry> EntriesOf(const std::vector<SSuspEntry>& entries, const char* signature) {
    std::vector<SSuspEntry> found;
    for (const SSuspEntry& entry : entries)
        if (entry.signature == signature)
            found.push_back(entry);
    return found;
}

// Each NM entry's first data byte is its flags byte and is skipped. The rest of each entry is
// appended in order, so a name split over several NM entries, including those in continuation
// areas, comes out whole; the flags are not interpreted.
std::string RockRidgeName(const std::vector<SSuspEntry>& entries) {
    std::string name;
    for (const SSuspEntry& entry : EntriesOf(entries, "NM"))
        if (!entry.data.empty())
            name += entry.data.substr(1);
    return name;
}

std::string Utf8FromUcs2Be(const std::string& identifier) {
    // std::u16string, not a string of WCHAR: the library's wide strings have
    // another character width than Wine's.
    std::u16string wide;
    // Each two bytes form one unit, high byte first; an odd trailing byte is dropped. For example
    // 00 41 gives 'A'.
    for (size_t i = 0; i + 1 < identifier.size(); i += 2)
        wide += char16_t(uint8_t(identifier[i]) << 8 | uint8_t(identifier[i + 1]));
    if (wide.empty())
        return std::string();
    const WCHAR* units = reinterpret_cast<const WCHAR*>(wide.data());
    // The first call with no buffer returns the UTF-8 byte count, and the second fills a string of
    // that size; for example U+00E9 needs 2 bytes.
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, units, int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(bytes, '\0');
    WideCharToMultiByte(CP_UTF8, 0, units, int(wide.size()), &utf8[0], bytes, nullptr, nullptr);
    return utf8;
}

// Each path table record has an identifier length at 0, the extent at 2, the parent number at 6
// and the identifier at 8. The identifier is padded to an even length, so length 5 moves to the
// next record 8 + 5 + 1 = 14 bytes on.
std::vector<SPathRecord> ReadPathTable(const std::string& image, uint32_t sector, uint32_t size,
                                       bool bigEndian) {
    std::vector<SPathRecord> records;
    const size_t start = size_t(sector) * kSector;
    size_t at = start;
    // Only a record whose 8-byte header lies inside both the table and the image is read.
    while (at + 8 <= start + size && at + 8 <= image.size()) {
        const size_t length = Byte(image, at);
        SPathRecord record;
        record.extent = bigEndian ? Be32(image, at + 2) : Le32(image, at + 2);
        record.parent = bigEndian ? Be16(image, at + 6) : Le16(image, at + 6);
        record.identifier = image.substr(at + 8, length);
        records.push_back(record);
        at += 8 + length + length % 2;
    }
    return records;
}

int BuildVolume(IsoVolume* volume, const std::string& diskFolder,
                const std::vector<IsoTrees::STreeFile>& files, bool scanDuplicates) {
    // The disk files are made whatever the init result; the loop below runs only while result
    // stays positive.
    int result = IsoInitVolume(volume, scanDuplicates);
    std::vector<IsoTrees::STreeFile> disk;
    // A disk file is named from its index in files, so the add loop below finds it again as "f"
    // plus i; folder entries leave their index unused.
    for (size_t i = 0; i < files.size(); ++i)
        if (files[i].path.back() != '\\')
            disk.push_back({"f" + std::to_string(i), files[i].size,
                            files[i].contentOf.empty() ? files[i].path : files[i].contentOf});
    if (!IsoTrees::MakeTree(diskFolder, disk))
        return kIsoErrStat;
    // Holds image directory paths with a trailing slash, so a directory shared by several files is
    // created only once.
    std::set<std::string> made;
    for (size_t i = 0; result > 0 && i < files.size(); ++i) {
        const std::string& path = files[i].path;
        std::string parent = "/";
        size_t start = 0;
        // For "a\\b\\x.txt" this creates a under "/", then b under "/a/", and leaves parent
        // "/a/b/" and start pointing at "x.txt".
        for (size_t slash = path.find('\\'); result > 0 && slash != std::string::npos;
             slash = path.find('\\', start)) {
            const std::string name = path.substr(start, slash - start);
            if (made.insert(parent + name + "/").second)
                result = IsoCreateDirectory(volume, parent.c_str(), name.c_str());
            parent += name + "/";
            start = slash + 1;
        }
        // A path ending in '\\' leaves start at its end, so a folder entry adds no file.
        if (result > 0 && start < path.size())
            result = IsoAddFromDiskAs(volume, (diskFolder + "f" + std::to_string(i)).c_str(),
                                      parent.c_str(), path.substr(start).c_str(), nullptr);
    }
    return result;
}

int WriteImage(IsoVolume* volume, const std::string& path, int formatFlags, std::string* image) {
    // 2024-05-06 07:08:09 UTC
    const int result = IsoWriteImage(path.c_str(), volume, time_t(1714979289), formatFlags, nullptr,
                                     IsoTargetMode::kReplaceExisting);
    *image = ReadWholeFile(path);
    return result;
}

} // namespace IsoParse
