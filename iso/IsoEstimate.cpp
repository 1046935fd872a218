// IsoEstimate.cpp: the size of the image IsoWriteImage writes for a volume, as
// an upper bound in whole sectors, without making the names or allocating:
// it is asked after every file added.
//
// What the names will be is bounded from the item names alone. A name keeps
// its plain 9660 and Joliet forms unless another item of its directory has the
// same form; whether one might is told by counting the forms' hashes in a
// small table on the stack, so that unrelated names sharing a slot only loosen
// the bound. A name that may be renamed is counted at the longest renamed
// form: 12 characters for 9660, 64 units for Joliet.
//
// A directory's records are packed so that none crosses a sector end. However
// they are ordered, every sector but the last is filled to more than 2048
// bytes minus the size of the record that opens the next sector, so with the
// largest records taken as the openers the count of sectors is bounded without
// knowing the order (CSectorPackBound). The continuation areas are packed the
// same way.
#include "IsoEstimate.h"

#include "IsoRecordLayout.h"
#include "IsoWriteContext.h"
#include "IsoWriter.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr uint64_t kSector = kIsoSectorSize;
constexpr size_t k9660NameMax = 12; // of a renamed 9660 name
constexpr size_t kJolietUnitsMax = 64;
// A Joliet name of at least this many units may meet the shortened form of a
// longer name (53 units of its base, the dot and its extension), which the
// table does not see.
constexpr size_t kJolietShortenedMin = 55;
constexpr size_t kNameUnitsMax = 255;

// An upper bound on the sectors that items take when each is appended to the
// current sector, or opens the next one when it does not fit there. Sizes are
// counted in steps of 1 << shift bytes (rounded up), at most 2048. The leading
// item (a directory's "." record) is always first and never opens a sector.
class CSectorPackBound {
public:
    explicit CSectorPackBound(unsigned shift) : m_shift(shift) {}

    void AddLeading(size_t size) {
        m_leading = Rounded(size);
        Count(m_leading);
    }
    void Add(size_t size) {
        const uint64_t rounded = Rounded(size);
        m_largest = std::max(m_largest, rounded);
        ++m_others;
        Count(rounded);
    }

    // Two bounds, the smaller is taken. By bytes: with S sectors, each of the
    // first S - 1 holds more than 2048 bytes minus the item opening the next
    // one, so S - 1 is at most the largest m with m * 2049 - (the m largest
    // sizes) <= T - 1. By count: such a sector holds more than 2048 minus the
    // largest size r, so at least 2048 / r items (the leading one counting as
    // as many items of size r as it covers). Both also cover a last sector
    // filled exactly and followed by a whole sector of padding.
    uint64_t Sectors() const {
        if (m_total == 0)
            return 0;
        uint64_t openers = 0;
        uint64_t used = 0;
        for (size_t bucket = kBuckets; bucket-- > 0;) {
            const uint64_t count = m_counts[bucket];
            if (count == 0)
                continue;
            const uint64_t cost = kSector + 1 - (uint64_t(bucket) << m_shift);
            const uint64_t take = std::min(count, (m_total - 1 - used) / cost);
            openers += take;
            used += take * cost;
            if (take < count)
                break;
        }
        const uint64_t byBytes = openers + 1;
        if (m_largest == 0)
            return byBytes;
        const uint64_t items = m_others + (m_leading + m_largest - 1) / m_largest;
        return std::min(byBytes, items / (kSector / m_largest) + 1);
    }

private:
    static constexpr size_t kBuckets = 257;

    uint64_t Rounded(size_t size) const {
        const uint64_t step = uint64_t(1) << m_shift;
        return std::min<uint64_t>((size + step - 1) >> m_shift, kBuckets - 1) << m_shift;
    }
    void Count(uint64_t rounded) {
        ++m_counts[rounded >> m_shift];
        m_total += rounded;
    }

    unsigned m_shift;
    uint64_t m_total = 0;
    uint64_t m_leading = 0;
    uint64_t m_largest = 0;
    uint64_t m_others = 0;
    uint64_t m_counts[kBuckets] = {};
};

// How many names of one directory share a form, by the forms' 32-bit hashes,
// in a table on the stack; a directory of more names than half the table
// holds is counted by the hashes' slots alone, where unrelated names meet.
class CFormCounter {
public:
    explicit CFormCounter(size_t names) {
        m_exact = names <= kSlots / 2;
        size_t slots = 16;
        while (slots < kSlots && slots < 2 * names)
            slots *= 2;
        m_mask = slots - 1;
        std::memset(m_counts, 0, slots * sizeof(m_counts[0]));
    }

    void Add(uint32_t key) {
        const size_t slot = Slot(key);
        m_keys[slot] = key;
        if (m_counts[slot] < 0xFFFF)
            ++m_counts[slot];
    }
    unsigned Count(uint32_t key) const { return m_counts[Slot(key)]; }

private:
    static constexpr size_t kSlots = 4096;

    size_t Slot(uint32_t key) const {
        size_t slot = key & m_mask;
        while (m_exact && m_counts[slot] != 0 && m_keys[slot] != key)
            slot = (slot + 1) & m_mask;
        return slot;
    }

    bool m_exact;
    size_t m_mask;
    uint32_t m_keys[kSlots];
    uint16_t m_counts[kSlots];
};

bool Is9660Safe(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
           c == '_' || c == '-' || c == '$' || c == '~';
}

bool IsJolietForbidden(unsigned int c) {
    return c < 32 || c == 127 || c == '*' || c == '/' || c == ':' || c == ';' || c == '?' ||
           c == '\\';
}

uint32_t HashStep(uint32_t hash, uint32_t value) {
    return (hash ^ value) * 16777619u;
}

// What the writer will derive from an item's name, measured without building it.
struct SNameMeasure {
    size_t utf8 = 0;  // bytes of the Rock Ridge name
    size_t units = 0; // UCS-2 units of the Joliet name before it is shortened
    uint32_t jolietKey = 0;
    size_t plain9660 = 0; // characters of the 9660 name when it is not renamed
    uint32_t key9660 = 0;
};

// The plain 9660 name: up to 8 characters, the base ending before the dot of
// an extension of 1 to 3 safe characters, and the extension.
void Measure9660(const IsoNode* node, SNameMeasure* m) {
    uint32_t hash = 2166136261u;
    if (!node->name9660.empty()) {
        for (unsigned char c : node->name9660)
            hash = HashStep(hash, c);
        m->plain9660 = node->name9660.size();
        m->key9660 = hash;
        return;
    }
    // Characters, not bytes: each one beyond ASCII is one unsafe character.
    char name[3 * kNameUnitsMax];
    size_t size = 0;
    for (unsigned char c : node->name)
        if ((c < 0x80 || (c & 0xC0) != 0x80) && size < sizeof(name))
            name[size++] = static_cast<char>(c < 0x80 ? c : 0x80);
    const std::string_view view(name, size);
    size_t dot = view.rfind('.');
    if (dot == std::string::npos || dot == 0 || size - dot - 1 == 0 || size - dot - 1 > 3)
        dot = std::string::npos;
    for (size_t i = dot == std::string::npos ? size : dot + 1; i < size; ++i)
        if (!Is9660Safe(static_cast<unsigned char>(name[i])))
            dot = std::string::npos;
    const size_t copied = std::min<size_t>(size, 8);
    const size_t base = std::min(dot, copied);
    auto upper = [](unsigned char c) -> unsigned char {
        if (!Is9660Safe(c))
            return '_';
        return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
    };
    for (size_t i = 0; i < base; ++i)
        hash = HashStep(hash, upper(static_cast<unsigned char>(name[i])));
    m->plain9660 = base;
    if (dot != std::string::npos) {
        for (size_t i = dot; i < size; ++i)
            hash = HashStep(hash, upper(static_cast<unsigned char>(name[i])));
        m->plain9660 += size - dot;
    }
    m->key9660 = hash;
}

// The Rock Ridge name's UTF-8 length and the Joliet name's units.
void MeasureConverted(const std::string& name, SNameMeasure* m) {
    uint32_t hash = 2166136261u;
    bool ascii = true;
    for (unsigned char c : name)
        ascii = ascii && c < 0x80;
    if (ascii) {
        for (unsigned char c : name)
            hash = HashStep(hash, IsJolietForbidden(c) ? '_' : c);
        m->utf8 = m->units = name.size();
        m->jolietKey = hash;
        return;
    }
    // A name holds at most 255 UTF-16 units, of at most 3 bytes each.
    WCHAR wide[3 * kNameUnitsMax];
    const int units = name.size() <= sizeof(wide) / sizeof(wide[0])
                          ? MultiByteToWideChar(CP_UTF8, 0, name.data(), int(name.size()), wide,
                                                int(sizeof(wide) / sizeof(wide[0])))
                          : 0;
    m->utf8 = name.size();
    if (units <= 0) {
        m->units = kJolietUnitsMax; // the longest a Joliet name can be
        return;
    }
    m->units = size_t(units);
    for (int i = 0; i < units; ++i) {
        const unsigned int unit = wide[i];
        hash = HashStep(hash, IsJolietForbidden(unit) ? '_' : unit);
    }
    m->jolietKey = hash;
}

SNameMeasure Measure(const IsoNode* node) {
    SNameMeasure m;
    Measure9660(node, &m);
    MeasureConverted(node->name, &m);
    return m;
}

struct STotals {
    uint64_t sectors = 0;         // directories, continuation areas and files
    uint64_t pathTable9660 = 0;   // bytes of one primary path table
    uint64_t pathTableJoliet = 0; // bytes of one Joliet path table
};

// Sizes of one child's records and path table records.
struct SChildSizes {
    size_t record9660 = 0;
    size_t area = 0;
    size_t recordJoliet = 0;
    size_t path9660 = 0;
    size_t pathJoliet = 0;
};

SChildSizes ChildSizes(const IsoNode* child, const SNameMeasure& m, bool collides9660,
                       bool collidesJoliet, bool rockRidge) {
    SChildSizes sizes;
    size_t base = IsoRecordSize(m.plain9660);
    size_t baseMin = base;
    sizes.path9660 = IsoPathRecordSize(m.plain9660);
    if (collides9660) {
        base = std::max(base, IsoRecordSize(k9660NameMax));
        baseMin = IsoRecordSize(1);
        sizes.path9660 = std::max(sizes.path9660, IsoPathRecordSize(k9660NameMax));
    }
    sizes.record9660 = base;
    if (rockRidge) {
        const size_t sl =
            child->IsSymlink() ? IsoSlEntrySize(static_cast<const IsoLink*>(child)->target) : 0;
        // The 9660 name, unknown here when renamed, decides between the forms:
        // the longest record and the largest area of any of its lengths.
        for (size_t record = baseMin; record <= base; ++record) {
            const IsoRockRidgePlace place = IsoPlaceRockRidge(record + kIsoPxEntry, m.utf8, sl);
            sizes.record9660 = std::max(sizes.record9660, place.record);
            sizes.area = std::max(sizes.area, place.area);
        }
    }
    const size_t joliet =
        collidesJoliet || m.units >= kJolietShortenedMin ? kJolietUnitsMax : m.units;
    sizes.recordJoliet = IsoRecordSize(2 * joliet);
    sizes.pathJoliet = IsoPathRecordSize(2 * joliet);
    return sizes;
}

// The sectors of one directory's records in both trees and of its continuation
// areas, its subdirectories' path table records and its files' sectors. Kept
// out of the recursion, so that its tables do not stay on the stack below.
[[gnu::noinline]] void EstimateDirectory(const IsoDirectory* directory, bool root, int flags,
                                         STotals* totals) {
    const bool rockRidge = (flags & kIsoFormatRockRidge) != 0;
    const bool joliet = (flags & kIsoFormatJoliet) != 0;
    size_t children = 0;
    for (const IsoNode* child = directory->firstChild; child; child = child->next)
        ++children;
    CFormCounter forms9660(children), formsJoliet(children);
    for (const IsoNode* child = directory->firstChild; child; child = child->next) {
        const SNameMeasure m = Measure(child);
        forms9660.Add(m.key9660);
        formsJoliet.Add(m.jolietKey);
    }

    CSectorPackBound records9660(0), areas(3), recordsJoliet(0);
    const size_t rockRidgeDot = rockRidge ? kIsoPxEntry : 0;
    records9660.AddLeading(kIsoDotRecord + rockRidgeDot +
                           (root && rockRidge ? kIsoSpEntry + kIsoErEntry : 0));
    records9660.Add(kIsoDotRecord + rockRidgeDot);
    recordsJoliet.AddLeading(kIsoDotRecord);
    recordsJoliet.Add(kIsoDotRecord);
    for (const IsoNode* child = directory->firstChild; child; child = child->next) {
        const SNameMeasure m = Measure(child);
        const SChildSizes sizes = ChildSizes(child, m, forms9660.Count(m.key9660) > 1,
                                             formsJoliet.Count(m.jolietKey) > 1, rockRidge);
        records9660.Add(sizes.record9660);
        if (sizes.area > 0)
            areas.Add(sizes.area);
        recordsJoliet.Add(sizes.recordJoliet);
        if (child->IsDirectory()) {
            totals->pathTable9660 += sizes.path9660;
            totals->pathTableJoliet += sizes.pathJoliet;
        } else if (child->IsRegularFile()) {
            const IsoFile* file = static_cast<const IsoFile*>(child);
            // Files of one content share their sectors.
            if (file->duplicate) {
                if (file->duplicate->counted)
                    continue;
                file->duplicate->counted = true;
            }
            totals->sectors += file->size / kSector + 1;
        }
    }
    totals->sectors += records9660.Sectors() + areas.Sectors();
    if (joliet)
        totals->sectors += recordsJoliet.Sectors();
}

void EstimateTree(const IsoDirectory* directory, bool root, int flags, STotals* totals) {
    EstimateDirectory(directory, root, flags, totals);
    for (const IsoNode* child = directory->firstChild; child; child = child->next)
        if (child->IsDirectory())
            EstimateTree(static_cast<const IsoDirectory*>(child), false, flags, totals);
}

uint64_t TableSectors(uint64_t bytes) {
    return bytes / kSector + 1; // the padding always adds to the table
}

} // namespace

uint64_t IsoEstimateImageSize(IsoVolume* volume, int formatFlags) {
    for (IsoDuplicateRecord* record = volume->duplicates; record; record = record->next)
        record->counted = false;
    const bool joliet = (formatFlags & kIsoFormatJoliet) != 0;
    const bool boot = volume->bootMediaType != kIsoBootNone;
    STotals totals;
    totals.pathTable9660 = totals.pathTableJoliet = IsoPathRecordSize(1);
    EstimateTree(&volume->root, true, formatFlags, &totals);
    uint64_t sectors = kIsoSystemAreaSize / kSector;
    sectors += 2; // primary volume descriptor, terminator
    sectors += 2 * TableSectors(totals.pathTable9660);
    if (joliet)
        sectors += 1 + 2 * TableSectors(totals.pathTableJoliet);
    if (boot) {
        sectors += 2; // boot record descriptor, boot catalog
        if (!volume->bootImageVisible)
            sectors += volume->bootImageSize / kSector + 1;
    }
    return (sectors + totals.sectors) * kSector;
}
