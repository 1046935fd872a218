// IsoDirectoryRecords.cpp: the directory trees of an image. Each directory is
// laid out in memory first: its "." and ".." records and one record per child,
// packed so that no record crosses a sector end, then its Rock Ridge
// continuation areas, which follow its own sectors directly (readers such as
// libarchive refuse a continuation area placed after the file data). Knowing
// the whole layout before writing lets every CE entry and the "." record carry
// their final values at once; only the records of child directories are filled
// in afterwards, when those have been written.
//
// Rock Ridge (primary tree only): SP and ER on the root's "." record; PX in its
// 44-byte form with the node's serial number on every record (without it
// readers take every file for a hard link of the one before); the name as NM
// in the record or behind a CE entry whose area holds NM entries of at most
// 250 bytes each, as IsoPlaceRockRidge decides; SL for symbolic links.
#include "IsoWriteContext.h"

#include "IsoErrors.h"
#include "IsoNames.h"
#include "IsoRecordLayout.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr unsigned char kFlagDirectory = 2;
constexpr unsigned char kNmContinues = 1;
constexpr unsigned char kSlRoot = 0x08;
constexpr unsigned char kSlCurrent = 0x02;
constexpr unsigned char kSlParent = 0x04;

const char kErIdentifier[] = "IEEE_P1282";
const char kErDescriptor[] = "DRAFT_1_12";
const char kErSource[] = "ADOPTED_1994_07_08";

// One record being built; kIsoRecordMax bytes at most, checked by the callers.
struct SRecord {
    unsigned char bytes[kIsoRecordMax] = {};
    size_t length = 0;

    unsigned char* Reserve(size_t count) {
        unsigned char* at = bytes + length;
        length += count;
        return at;
    }
    void Entry(char a, char b, size_t size) {
        unsigned char* at = Reserve(kIsoEntryHeader);
        at[0] = static_cast<unsigned char>(a);
        at[1] = static_cast<unsigned char>(b);
        at[2] = static_cast<unsigned char>(size);
        at[3] = 1; // entry version
    }
};

// A child's continuation area, waiting for its place after the records.
struct SPendingArea {
    size_t ceOffset; // of the CE entry within the directory's records
    Bytes bytes;
};

struct SChildDirectory {
    IsoWriteDirectory* directory;
    uint64_t extentPos; // of its record's extent field
};

// The fixed part of a record and its identifier.
void BeginRecord(const IsoWriteContext& ctx, SRecord& record, const unsigned char* identifier,
                 size_t identifierLength, bool directory) {
    unsigned char* at = record.Reserve(kIsoRecordFixed);
    // 0 length (at the end), 1 extended attribute length, 2-17 extent and
    // data length (filled in later)
    IsoRecordingDate(ctx, at + 18);
    at[25] = directory ? kFlagDirectory : 0;
    IsoPut16Both(at + 28, 1); // volume sequence number
    at[32] = static_cast<unsigned char>(identifierLength);
    std::memcpy(record.Reserve(identifierLength), identifier, identifierLength);
    if (identifierLength % 2 == 0)
        record.Reserve(1);
}

void PutPx(SRecord& record, uint32_t mode, bool directory, uint32_t serial) {
    record.Entry('P', 'X', kIsoPxEntry);
    unsigned char* at = record.Reserve(kIsoPxEntry - kIsoEntryHeader);
    IsoPut32Both(at, mode);
    IsoPut32Both(at + 8, directory ? 2 : 1); // links
    IsoPut32Both(at + 16, 0);                // user
    IsoPut32Both(at + 24, 0);                // group
    IsoPut32Both(at + 32, serial);
}

void PutSpAndEr(SRecord& record) {
    record.Entry('S', 'P', kIsoSpEntry);
    unsigned char* sp = record.Reserve(kIsoSpEntry - kIsoEntryHeader);
    sp[0] = 0xBE;
    sp[1] = 0xEF;
    sp[2] = 0; // bytes skipped before the entries
    record.Entry('E', 'R', kIsoErEntry);
    unsigned char* er = record.Reserve(kIsoErEntry - kIsoEntryHeader);
    er[0] = sizeof(kErIdentifier) - 1;
    er[1] = sizeof(kErDescriptor) - 1;
    er[2] = sizeof(kErSource) - 1;
    er[3] = 1; // extension version
    std::memcpy(er + 4, kErIdentifier, er[0]);
    std::memcpy(er + 4 + er[0], kErDescriptor, er[1]);
    std::memcpy(er + 4 + er[0] + er[1], kErSource, er[2]);
}

void AppendNm(Bytes& out, const unsigned char* name, size_t length, unsigned char flags) {
    out.push_back('N');
    out.push_back('M');
    out.push_back(static_cast<unsigned char>(kIsoNmHeader + length));
    out.push_back(1);
    out.push_back(flags);
    out.insert(out.end(), name, name + length);
}

// The SL entry of a link; kIsoErrLinkTargetTooLong over 250 bytes of components.
int MakeSl(const std::string& target, Bytes* entry) {
    const size_t components = IsoLinkComponents(target, nullptr);
    if (components > kIsoSlComponentsMax)
        return kIsoErrLinkTargetTooLong;
    entry->assign(kIsoNmHeader + components, 0);
    (*entry)[0] = 'S';
    (*entry)[1] = 'L';
    (*entry)[2] = static_cast<unsigned char>(entry->size());
    (*entry)[3] = 1;
    // [4]: flags 0, the target is whole in this entry
    IsoLinkComponents(target, entry->data() + kIsoNmHeader);
    return kIsoOk;
}

// Appends a record so that it does not cross a sector end; returns its offset.
size_t Place(Bytes& out, const unsigned char* bytes, size_t length) {
    const size_t used = out.size() % kIsoSectorSize;
    if (used + length > kIsoSectorSize)
        out.resize(out.size() + (kIsoSectorSize - used), 0);
    const size_t offset = out.size();
    out.insert(out.end(), bytes, bytes + length);
    return offset;
}

void FinishRecord(SRecord& record) {
    record.bytes[0] = static_cast<unsigned char>(record.length);
}

class CDirectoryWriter {
public:
    CDirectoryWriter(IsoWriteContext& ctx, IsoWriteDirectory* directory, IsoWriteDirectory* parent,
                     IsoNameKind kind)
        : m_ctx(ctx), m_directory(directory), m_parent(parent), m_kind(kind),
          m_rockRidge(kind == kIsoName9660 && (ctx.formatFlags & 2) != 0) {}

    // Lays out and writes this directory's sectors and its continuation areas;
    // *children receives its child directories with their records' extent fields.
    int Write(std::vector<SChildDirectory>* children);

private:
    void AddDotRecords();
    int AddChild(IsoWriteNode* child, std::vector<SChildDirectory>* children);
    // Places the continuation areas behind the records and fills in their CE entries.
    void PlaceAreas(uint64_t start);

    IsoWriteContext& m_ctx;
    IsoWriteDirectory* m_directory;
    IsoWriteDirectory* m_parent;
    IsoNameKind m_kind;
    bool m_rockRidge;
    uint64_t m_start = 0; // where the directory's first sector begins
    Bytes m_records;
    Bytes m_areas;
    std::vector<SPendingArea> m_pending;
    size_t m_parentRecord = 0; // offset of the ".." record
};

void CDirectoryWriter::AddDotRecords() {
    const bool root = m_parent == m_directory;
    for (int which = 0; which < 2; ++which) {
        const IsoWriteDirectory* of = which == 0 ? m_directory : m_parent;
        const unsigned char identifier = static_cast<unsigned char>(which);
        SRecord record;
        BeginRecord(m_ctx, record, &identifier, 1, true);
        if (m_rockRidge) {
            if (root && which == 0)
                PutSpAndEr(record);
            PutPx(record, of->mode, true, of->serial);
        }
        FinishRecord(record);
        const size_t offset = Place(m_records, record.bytes, record.length);
        if (which == 1)
            m_parentRecord = offset;
    }
}

int CDirectoryWriter::AddChild(IsoWriteNode* child, std::vector<SChildDirectory>* children) {
    unsigned char identifier[2 * kIsoJolietNameMax];
    size_t identifierLength = 0;
    if (m_kind == kIsoNameJoliet) {
        if (child->nameJoliet.size() > kIsoJolietNameMax)
            return kIsoErrInternal;
        for (char16_t unit : child->nameJoliet) {
            identifier[identifierLength++] = static_cast<unsigned char>(unit >> 8);
            identifier[identifierLength++] = static_cast<unsigned char>(unit & 0xFF);
        }
    } else {
        if (child->name9660.size() > sizeof(identifier))
            return kIsoErrInternal;
        identifierLength = child->name9660.size();
        std::memcpy(identifier, child->name9660.data(), identifierLength);
    }
    SRecord record;
    BeginRecord(m_ctx, record, identifier, identifierLength, child->IsDirectory());
    Bytes area;
    size_t ceOffset = 0;
    if (m_rockRidge) {
        PutPx(record, child->mode, child->IsDirectory(), child->serial);
        Bytes sl;
        if (child->IsSymlink()) {
            const int status = MakeSl(static_cast<IsoWriteLink*>(child)->target, &sl);
            if (status < 0)
                return status;
        }
        const std::string& name = child->nameRockRidge;
        const unsigned char* nameBytes = reinterpret_cast<const unsigned char*>(name.data());
        const IsoRockRidgePlace place = IsoPlaceRockRidge(record.length, name.size(), sl.size());
        Bytes inlined;
        if (place.nameInline) {
            AppendNm(inlined, nameBytes, name.size(), 0);
        } else {
            size_t done = 0;
            do {
                const size_t piece = std::min(kIsoNmNameMax, name.size() - done);
                const bool last = done + piece == name.size();
                AppendNm(area, nameBytes + done, piece, last ? 0 : kNmContinues);
                done += piece;
            } while (done < name.size());
        }
        Bytes& linkTo = place.linkInline ? inlined : area;
        linkTo.insert(linkTo.end(), sl.begin(), sl.end());
        std::memcpy(record.Reserve(inlined.size()), inlined.data(), inlined.size());
        if (place.area > 0) {
            ceOffset = record.length;
            record.Entry('C', 'E', kIsoCeEntry);
            record.Reserve(kIsoCeEntry - kIsoEntryHeader); // filled in by PlaceAreas
        }
    }
    FinishRecord(record);
    const size_t offset = Place(m_records, record.bytes, record.length);
    const uint64_t extentPos = m_start + offset + 2;
    if (m_kind == kIsoNameJoliet)
        child->extentPosJoliet = extentPos;
    else
        child->extentPos9660 = extentPos;
    if (!area.empty())
        m_pending.push_back({offset + ceOffset, std::move(area)});
    if (child->IsDirectory())
        children->push_back({static_cast<IsoWriteDirectory*>(child), extentPos});
    return kIsoOk;
}

void CDirectoryWriter::PlaceAreas(uint64_t start) {
    for (const SPendingArea& area : m_pending) {
        const size_t offset = Place(m_areas, area.bytes.data(), area.bytes.size());
        const uint64_t position = start + offset;
        unsigned char* ce = m_records.data() + area.ceOffset + kIsoEntryHeader;
        IsoPut32Both(ce, static_cast<uint32_t>(position / kIsoSectorSize));
        IsoPut32Both(ce + 8, static_cast<uint32_t>(position % kIsoSectorSize));
        IsoPut32Both(ce + 16, static_cast<uint32_t>(area.bytes.size()));
    }
    // The next directory begins at the next sector; a full last sector needs no more.
    const size_t used = m_areas.size() % kIsoSectorSize;
    if (used != 0)
        m_areas.resize(m_areas.size() + (kIsoSectorSize - used), 0);
}

int CDirectoryWriter::Write(std::vector<SChildDirectory>* children) {
    int status = IsoCheckSectorStart(m_ctx);
    if (status < 0)
        return status;
    m_start = IsoPosition(m_ctx);
    AddDotRecords();
    for (IsoWriteNode* child = m_directory->firstChild; child; child = child->next) {
        status = AddChild(child, children);
        if (status < 0)
            return status;
    }
    // A whole sector of padding when the records end at a sector end.
    m_records.resize(m_records.size() + (kIsoSectorSize - m_records.size() % kIsoSectorSize), 0);
    const uint32_t extent = static_cast<uint32_t>(m_start / kIsoSectorSize);
    const uint32_t length = static_cast<uint32_t>(m_records.size());
    if (m_kind == kIsoNameJoliet) {
        m_directory->extentJoliet = extent;
        m_directory->dataLengthJoliet = length;
    } else {
        m_directory->extent = extent;
        m_directory->dataLength9660 = length;
    }
    IsoPut32Both(m_records.data() + 2, extent);
    IsoPut32Both(m_records.data() + 10, length);
    const bool joliet = m_kind == kIsoNameJoliet;
    IsoPut32Both(m_records.data() + m_parentRecord + 2,
                 joliet ? m_parent->extentJoliet : m_parent->extent);
    IsoPut32Both(m_records.data() + m_parentRecord + 10,
                 joliet ? m_parent->dataLengthJoliet : m_parent->dataLength9660);
    PlaceAreas(m_start + m_records.size());
    status = IsoWriteBytes(m_ctx, m_records.data(), m_records.size());
    if (status > 0 && !m_areas.empty())
        status = IsoWriteBytes(m_ctx, m_areas.data(), m_areas.size());
    return status;
}

int WriteTree(IsoWriteContext& ctx, IsoWriteDirectory* directory, IsoWriteDirectory* parent,
              IsoNameKind kind) {
    std::vector<SChildDirectory> children;
    int status;
    {
        CDirectoryWriter writer(ctx, directory, parent, kind);
        status = writer.Write(&children);
    }
    const bool joliet = kind == kIsoNameJoliet;
    for (size_t i = 0; status > 0 && i < children.size(); ++i) {
        IsoWriteDirectory* child = children[i].directory;
        status = WriteTree(ctx, child, directory, kind);
        if (status > 0)
            status = IsoFillExtent(ctx, children[i].extentPos,
                                   joliet ? child->extentJoliet : child->extent,
                                   joliet ? child->dataLengthJoliet : child->dataLength9660);
    }
    return status;
}

} // namespace

size_t IsoLinkComponents(const std::string& target, unsigned char* out) {
    size_t size = 0;
    auto put = [&](unsigned char flags, const char* bytes, size_t length) {
        if (out) {
            out[size] = flags;
            out[size + 1] = static_cast<unsigned char>(length);
            std::memcpy(out + size + 2, bytes, length);
        }
        size += 2 + length;
    };
    size_t at = 0;
    if (!target.empty() && target[0] == '/') {
        put(kSlRoot, nullptr, 0);
        at = 1;
    }
    while (at < target.size()) {
        size_t end = target.find('/', at);
        if (end == std::string::npos)
            end = target.size();
        const size_t length = end - at;
        if (length == 1 && target[at] == '.')
            put(kSlCurrent, nullptr, 0);
        else if (length == 2 && target.compare(at, 2, "..") == 0)
            put(kSlParent, nullptr, 0);
        else if (length > 0)
            put(0, target.data() + at, length);
        at = end + 1;
    }
    return size;
}

int IsoWriteDirectoryRecords(IsoWriteContext& ctx, IsoWriteDirectory* directory,
                             IsoWriteDirectory* parent, IsoNameKind kind) {
    const bool root = parent == nullptr || parent == directory;
    int status;
    try {
        status = WriteTree(ctx, directory, root ? directory : parent, kind);
    } catch (const std::bad_alloc&) {
        status = kIsoErrOutOfMemory;
    }
    if (status > 0 && root) {
        if (kind == kIsoNameJoliet)
            ctx.rootLengthJoliet = directory->dataLengthJoliet;
        else
            ctx.rootLength9660 = directory->dataLength9660;
    }
    return status;
}
