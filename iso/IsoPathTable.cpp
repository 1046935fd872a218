// IsoPathTable.cpp: the path tables of a directory tree. The directories are
// numbered level by level (the root is 1 on level 1), each level in the order
// of its parents' numbers and, among the children of one parent, in the order
// of the tree's names (9660 names for the primary tables, Joliet names for the
// Joliet ones), as ISO 9660 orders a path table. The table orders its
// directories itself, so it does not depend on how the tree happens to be
// sorted when it is written.
#include "IsoWriteContext.h"

#include "IsoErrors.h"
#include "IsoRecordLayout.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

struct SPathEntry {
    const IsoWriteDirectory* directory;
    uint32_t parentNumber;
};

// Every directory in path table order with its parent's number.
std::vector<SPathEntry> PathOrder(const IsoWriteDirectory* root, IsoNameKind kind) {
    std::vector<SPathEntry> entries{{root, 1}};
    std::vector<const IsoWriteDirectory*> children;
    for (size_t i = 0; i < entries.size(); ++i) {
        children.clear();
        for (const IsoWriteNode* child = entries[i].directory->firstChild; child;
             child = child->next)
            if (child->IsDirectory())
                children.push_back(static_cast<const IsoWriteDirectory*>(child));
        std::sort(children.begin(), children.end(),
                  [kind](const IsoWriteDirectory* a, const IsoWriteDirectory* b) {
                      return IsoNameBefore(a, b, kind);
                  });
        for (const IsoWriteDirectory* child : children)
            entries.push_back({child, static_cast<uint32_t>(i + 1)});
    }
    return entries;
}

void Put16(unsigned char* at, uint16_t value, bool bigEndian) {
    bigEndian ? IsoPut16BE(at, value) : IsoPut16LE(at, value);
}

void Put32(unsigned char* at, uint32_t value, bool bigEndian) {
    bigEndian ? IsoPut32BE(at, value) : IsoPut32LE(at, value);
}

int BuildTable(const IsoWriteDirectory* root, IsoNameKind kind, bool bigEndian,
               std::vector<unsigned char>* table) {
    const bool joliet = kind == kIsoNameJoliet;
    for (const SPathEntry& entry : PathOrder(root, kind)) {
        // Parent numbers are 16-bit: a tree with more parents cannot be described.
        if (entry.parentNumber > 0xFFFF)
            return kIsoErrInternal;
        const IsoWriteDirectory* directory = entry.directory;
        size_t identifierLength = 1; // the root's 0x00
        if (directory != root)
            identifierLength =
                joliet ? 2 * directory->nameJoliet.size() : directory->name9660.size();
        if (identifierLength > 255)
            return kIsoErrInternal;
        const size_t at = table->size();
        table->resize(at + IsoPathRecordSize(identifierLength), 0);
        unsigned char* record = table->data() + at;
        record[0] = static_cast<unsigned char>(identifierLength);
        // [1]: extended attribute length 0
        Put32(record + 2, joliet ? directory->extentJoliet : directory->extent, bigEndian);
        Put16(record + 6, static_cast<uint16_t>(entry.parentNumber), bigEndian);
        unsigned char* identifier = record + kIsoPathRecordFixed;
        if (directory == root) {
            identifier[0] = 0;
        } else if (joliet) {
            for (char16_t unit : directory->nameJoliet) {
                *identifier++ = static_cast<unsigned char>(unit >> 8);
                *identifier++ = static_cast<unsigned char>(unit & 0xFF);
            }
        } else {
            std::copy(directory->name9660.begin(), directory->name9660.end(), identifier);
        }
    }
    return kIsoOk;
}

} // namespace

int IsoWritePathTable(IsoWriteContext& ctx, IsoWriteDirectory* root, IsoNameKind kind,
                      bool bigEndian, uint32_t* size) {
    int status = IsoCheckSectorStart(ctx);
    if (status < 0)
        return status;
    std::vector<unsigned char> table;
    try {
        status = BuildTable(root, kind, bigEndian, &table);
    } catch (const std::bad_alloc&) {
        status = kIsoErrOutOfMemory;
    }
    if (status < 0)
        return status;
    *size = static_cast<uint32_t>(table.size());
    status = IsoWriteBytes(ctx, table.data(), table.size());
    return status < 0 ? status : IsoPadSector(ctx);
}
