// IsoRecordLayout.h: the sizes of directory records, Rock Ridge entries and
// path table records, shared by the record writer and the size estimate so
// that the estimate bounds what is really written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A directory record: 33 fixed bytes, the identifier, a padding byte when the
// identifier length is even, then the system use entries; 255 bytes at most.
constexpr size_t kIsoRecordFixed = 33;
constexpr size_t kIsoRecordMax = 255;
// "." and ".." (identifier of one byte) without system use entries.
constexpr size_t kIsoDotRecord = 34;

// Rock Ridge entries.
constexpr size_t kIsoSpEntry = 7;
constexpr size_t kIsoErEntry = 46;
constexpr size_t kIsoPxEntry = 44;
constexpr size_t kIsoCeEntry = 28;
constexpr size_t kIsoEntryHeader = 4; // signature, length, version
constexpr size_t kIsoNmHeader = 5;    // and the flags byte
constexpr size_t kIsoNmNameMax = 250; // name bytes in one NM entry
constexpr size_t kIsoSlComponentsMax = 250;

// A path table record: 8 fixed bytes, the identifier, a padding byte when its
// length is odd.
constexpr size_t kIsoPathRecordFixed = 8;

inline size_t IsoRecordSize(size_t identifierLength) {
    return kIsoRecordFixed + identifierLength + (identifierLength % 2 == 0 ? 1 : 0);
}

inline size_t IsoPathRecordSize(size_t identifierLength) {
    return kIsoPathRecordFixed + identifierLength + identifierLength % 2;
}

// Where a record's Rock Ridge name goes, and a link's SL entry: NM follows in
// the record only when the bytes the record already holds (its fixed part,
// identifier and PX) are at least the NM entry's length; otherwise a CE entry
// takes its place and the NM entries go into the continuation area. SL
// follows in the record when the record stays within 255 bytes, else it goes
// into the area too (behind a CE entry made for it when the name is inline).
struct IsoRockRidgePlace {
    bool nameInline = false;
    bool linkInline = false;
    size_t record = 0; // the record's size with its entries
    size_t area = 0;   // the continuation area's size; 0: no CE entry
};

// The NM entries that carry a name of nameBytes bytes, kIsoNmNameMax at most each.
inline size_t IsoNmEntriesSize(size_t nameBytes) {
    const size_t entries = nameBytes == 0 ? 1 : (nameBytes + kIsoNmNameMax - 1) / kIsoNmNameMax;
    return nameBytes + entries * kIsoNmHeader;
}

inline IsoRockRidgePlace IsoPlaceRockRidge(size_t used, size_t nameBytes, size_t slBytes) {
    IsoRockRidgePlace place;
    place.nameInline = used >= kIsoNmHeader + nameBytes;
    place.record = used + (place.nameInline ? kIsoNmHeader + nameBytes : kIsoCeEntry);
    place.area = place.nameInline ? 0 : IsoNmEntriesSize(nameBytes);
    place.linkInline = slBytes == 0 || place.record + slBytes <= kIsoRecordMax;
    if (place.linkInline) {
        place.record += slBytes;
        return place;
    }
    if (place.nameInline)
        place.record += kIsoCeEntry;
    place.area += slBytes;
    return place;
}

// The component records of a symbolic link's target: '/' first is the root,
// "." and ".." are flagged, every other run between slashes is copied. Writes
// them to out unless it is null (it must then hold the size a call without out
// returned); returns their size in bytes.
size_t IsoLinkComponents(const std::string& target, unsigned char* out);

// The SL entry of a target: its header and the component records.
inline size_t IsoSlEntrySize(const std::string& target) {
    return kIsoNmHeader + IsoLinkComponents(target, nullptr);
}
