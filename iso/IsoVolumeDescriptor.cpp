// IsoVolumeDescriptor.cpp: the volume descriptors of an image: the primary
// (type 1) and the Joliet supplementary (type 2) descriptor, the set
// terminator, and the El Torito boot record with its boot catalog.
#include "IsoErrors.h"
#include "IsoNames.h"
#include "IsoWriteContext.h"

#include "Common/AnsiText.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

const char kStandardId[] = "CD001";
const char kDataPreparer[] = "ISO Master";
const char kElToritoId[] = "EL TORITO SPECIFICATION";
const char kCatalogId[] = "Edited with ISO Master";

// Descriptor header: type, "CD001", version 1.
void PutHeader(unsigned char* sector, unsigned char type) {
    sector[0] = type;
    std::memcpy(sector + 1, kStandardId, 5);
    sector[6] = 1;
}

// A text field of the primary descriptor: the text cut to the field, then spaces.
void PutText(unsigned char* at, size_t fieldSize, const std::string& text) {
    std::memset(at, ' ', fieldSize);
    std::memcpy(at, text.data(), std::min(text.size(), fieldSize));
}

// A text field of the Joliet descriptor: UCS-2 big-endian, padded with UCS-2
// spaces; a field of odd size keeps its last byte zero.
void PutUcs2Text(unsigned char* at, size_t fieldSize, const std::string& ansi) {
    const std::u16string text =
        ansi.empty() ? std::u16string() : IsoJolietFromUtf8(Utf8FromAnsi(ansi));
    for (size_t i = 0; i + 1 < fieldSize; i += 2) {
        const char16_t unit = i / 2 < text.size() ? text[i / 2] : u' ';
        at[i] = (unsigned char)(unit >> 8);
        at[i + 1] = (unsigned char)(unit & 0xFF);
    }
    if (fieldSize % 2 == 1)
        at[fieldSize - 1] = 0;
}

// The 34-byte record of the root directory inside a descriptor.
void PutRootRecord(const IsoWriteContext& ctx, unsigned char* at, uint32_t extent,
                   uint32_t length) {
    at[0] = 34;
    IsoPut32Both(at + 2, extent);
    IsoPut32Both(at + 10, length);
    IsoRecordingDate(ctx, at + 18);
    at[25] = 2; // directory
    IsoPut16Both(at + 28, 1);
    at[32] = 1;
    at[33] = 0;
}

// The media type byte of the catalog's initial entry; -1 for an unknown type.
int CatalogMediaType(uint8_t bootMedia) {
    switch (bootMedia) {
    case kIsoBootNoEmulation:
        return 0;
    case kIsoBoot12Floppy:
        return 1;
    case kIsoBoot144Floppy:
        return 2;
    case kIsoBoot288Floppy:
        return 3;
    case kIsoBootHardDisk:
        return 4;
    default:
        return -1;
    }
}

} // namespace

int IsoWriteVolumeDescriptor(IsoWriteContext& ctx, int type) {
    int result = IsoCheckSectorStart(ctx);
    if (result < 0)
        return result;
    const bool joliet = type == 2;
    unsigned char sector[kIsoSectorSize] = {};
    PutHeader(sector, (unsigned char)type);
    if (joliet) {
        PutUcs2Text(sector + 8, 32, "");
        PutUcs2Text(sector + 40, 32, ctx.volume->volumeId);
        sector[88] = 0x25; // escape sequence of UCS-2 level 3
        sector[89] = 0x2F;
        sector[90] = 0x45;
    } else {
        PutText(sector + 8, 32, "");
        PutText(sector + 40, 32, ctx.volume->volumeId);
    }
    IsoPut32Both(sector + 80, uint32_t(ctx.out->Length() / kIsoSectorSize));
    IsoPut16Both(sector + 120, 1);
    IsoPut16Both(sector + 124, 1);
    IsoPut16Both(sector + 128, kIsoSectorSize);
    IsoPut32Both(sector + 132, joliet ? ctx.pathTableSizeJoliet : ctx.pathTableSize9660);
    IsoPut32LE(sector + 140, joliet ? ctx.pathTableLJoliet : ctx.pathTableL9660);
    IsoPut32BE(sector + 148, joliet ? ctx.pathTableMJoliet : ctx.pathTableM9660);
    if (joliet)
        PutRootRecord(ctx, sector + 156, ctx.root.extentJoliet, ctx.rootLengthJoliet);
    else
        PutRootRecord(ctx, sector + 156, ctx.root.extent, ctx.rootLength9660);
    if (joliet) {
        PutUcs2Text(sector + 190, 128, "");
        PutUcs2Text(sector + 318, 128, ctx.volume->publisher);
        PutUcs2Text(sector + 446, 128, kDataPreparer);
        PutUcs2Text(sector + 574, 128, "");
        for (size_t field = 702; field < 813; field += 37)
            PutUcs2Text(sector + field, 37, "");
    } else {
        PutText(sector + 190, 128, "");
        PutText(sector + 318, 128, ctx.volume->publisher);
        PutText(sector + 446, 128, kDataPreparer);
        PutText(sector + 574, 239, "");
    }
    IsoVolumeDate(ctx, sector + 813);
    IsoVolumeDate(ctx, sector + 830);
    std::memset(sector + 847, '0', 16); // never expires
    sector[863] = 0;
    IsoVolumeDate(ctx, sector + 864);
    sector[881] = 1;
    return IsoWriteBytes(ctx, sector, sizeof(sector));
}

int IsoWriteTerminator(IsoWriteContext& ctx) {
    int result = IsoCheckSectorStart(ctx);
    if (result < 0)
        return result;
    unsigned char sector[kIsoSectorSize] = {};
    PutHeader(sector, 255);
    return IsoWriteBytes(ctx, sector, sizeof(sector));
}

int IsoWriteBootRecord(IsoWriteContext& ctx) {
    int result = IsoCheckSectorStart(ctx);
    if (result < 0)
        return result;
    unsigned char sector[kIsoSectorSize] = {};
    PutHeader(sector, 0);
    std::memcpy(sector + 7, kElToritoId, sizeof(kElToritoId) - 1);
    IsoPut32LE(sector + 71, ctx.bootCatalogSector);
    return IsoWriteBytes(ctx, sector, sizeof(sector));
}

int IsoWriteBootCatalog(IsoWriteContext& ctx) {
    int result = IsoCheckSectorStart(ctx);
    if (result < 0)
        return result;
    const int media = CatalogMediaType(ctx.volume->bootMediaType);
    if (media < 0)
        return kIsoErrUnknownBootMedia;
    unsigned char sector[kIsoSectorSize] = {};
    // Validation entry: its sixteen 16-bit words sum to zero.
    sector[0] = 1;
    std::memcpy(sector + 4, kCatalogId, sizeof(kCatalogId) - 1);
    sector[30] = 0x55;
    sector[31] = 0xAA;
    uint16_t sum = 0;
    for (int i = 0; i < 32; i += 2)
        sum = uint16_t(sum + (sector[i] | (sector[i + 1] << 8)));
    IsoPut16LE(sector + 28, uint16_t(0x10000 - sum));
    // Initial (default) entry.
    sector[32] = 0x88; // bootable
    sector[33] = (unsigned char)media;
    IsoPut16LE(sector + 38, 4); // virtual 512-byte sectors loaded
    ctx.bootImageSectorPos = IsoPosition(ctx) + 40;
    // A hidden boot image follows the catalog; a boot file of the tree fills
    // the field in when its data is written.
    if (!ctx.volume->bootImageVisible)
        IsoPut32LE(sector + 40, IsoCurrentSector(ctx) + 1);
    return IsoWriteBytes(ctx, sector, sizeof(sector));
}
