// IsoFileContents.cpp: the file data of an image: every file of the write tree
// copied from disk as it is now, sector-aligned, with the extents and sizes of
// its records filled in in both trees; files of one content shared when the
// duplicate scan is on; the El Torito boot file's sector and boot information
// table. Also the copy loop that the hidden boot image uses as well.
#include "IsoErrors.h"
#include "IsoWriteContext.h"
#include "IsoWriter.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint64_t kIsoFileSizeLimit = 0x100000000ull; // 4 GiB
constexpr uint64_t kBootTableStart = 8, kBootTableEnd = 64;

// Writes bytes at a position passed before and comes back to where writing was.
int Patch(IsoWriteContext& ctx, uint64_t position, const void* data, size_t count) {
    const uint64_t back = IsoPosition(ctx);
    if (IsoSeekTo(ctx, position) < 0 || !ctx.out->Write(data, count))
        return kIsoErrWrite;
    return IsoSeekTo(ctx, back);
}

// The extent and size of a node's records: the primary tree's always, the
// Joliet tree's when it is written.
int FillRecords(IsoWriteContext& ctx, const IsoWriteNode* node, uint32_t extent, uint32_t size) {
    if (node->extentPos9660 == 0)
        return kIsoErrInternal;
    int result = IsoFillExtent(ctx, node->extentPos9660, extent, size);
    if (result < 0 || !(ctx.formatFlags & kIsoFormatJoliet))
        return result;
    if (node->extentPosJoliet == 0)
        return kIsoErrInternal;
    return IsoFillExtent(ctx, node->extentPosJoliet, extent, size);
}

bool IsBootFile(const IsoWriteContext& ctx, const IsoWriteFile* file) {
    const IsoVolume* volume = ctx.volume;
    return volume->bootMediaType != kIsoBootNone && volume->bootImageVisible &&
           volume->bootFile != nullptr && file->volumeNode == volume->bootFile;
}

// Adds the little-endian 32-bit words of bytes [from, from + count) of a file,
// where from is the offset of data[0] within the file, counting only bytes at
// offset 64 and beyond; a last partial word counts as padded with zeros.
void AddWords(uint32_t* sum, const unsigned char* data, size_t count, uint64_t from) {
    for (size_t i = 0; i < count; ++i) {
        const uint64_t offset = from + i;
        if (offset >= kBootTableEnd)
            *sum += uint32_t(data[i]) << (8 * (offset % 4));
    }
}

// The 56-byte boot information table over bytes 8 to 63 of a no-emulation boot
// file that asks for it (its bytes 8 to 11 are 16, 0, 0, 0).
int WriteBootInfoTable(IsoWriteContext& ctx, const IsoWriteFile* file, uint64_t fileStart,
                       uint32_t sector, uint32_t size, uint32_t sum) {
    if (size < kBootTableEnd)
        return kIsoOk;
    // The file is read again for its head: the copy buffer holds its last piece.
    unsigned char head[kBootTableEnd];
    IsoInputFile source;
    if (!source.Open(file->sourcePath.c_str()))
        return kIsoErrOpenForReading;
    if (source.Read(head, sizeof(head)) != (long long)sizeof(head))
        return kIsoErrShortRead;
    const unsigned char asked[4] = {16, 0, 0, 0};
    if (std::memcmp(head + kBootTableStart, asked, sizeof(asked)) != 0)
        return kIsoOk;
    unsigned char table[kBootTableEnd - kBootTableStart] = {};
    IsoPut32LE(table, 16); // the primary volume descriptor's sector
    IsoPut32LE(table + 4, sector);
    IsoPut32LE(table + 8, size);
    IsoPut32LE(table + 12, sum);
    return Patch(ctx, fileStart + kBootTableStart, table, sizeof(table));
}

int WriteFile(IsoWriteContext& ctx, IsoWriteFile* file) {
    IsoVolume* volume = ctx.volume;
    IsoDuplicateRecord* duplicate = volume->scanDuplicates ? file->duplicate : nullptr;
    if (duplicate && duplicate->writtenSector != 0)
        return FillRecords(ctx, file, duplicate->writtenSector, uint32_t(duplicate->size));

    int result = IsoCheckSectorStart(ctx);
    if (result < 0)
        return result;
    const uint64_t start = IsoPosition(ctx);
    const uint32_t sector = IsoCurrentSector(ctx);
    const bool boot = IsBootFile(ctx, file);
    if (boot) {
        unsigned char field[4];
        IsoPut32LE(field, sector);
        result = Patch(ctx, ctx.bootImageSectorPos, field, sizeof(field));
        if (result < 0)
            return result;
    }

    // The file as it is now: it may have changed or gone since it was added.
    IsoPathStatus status;
    if (!IsoStatPath(file->sourcePath.c_str(), &status) ||
        (status.mode & kIsoModeTypeMask) != kIsoModeRegular)
        return kIsoErrOpenForReading;
    if (status.size >= kIsoFileSizeLimit)
        return kIsoErrGrewTooLarge;
    const uint32_t size = uint32_t(status.size);
    IsoInputFile source;
    if (!source.Open(file->sourcePath.c_str()))
        return kIsoErrOpenForReading;
    if (volume->observer)
        volume->observer->FileStarts(file->volumeNode, status);

    uint32_t sum = 0;
    const bool bootTable = boot && volume->bootMediaType == kIsoBootNoEmulation;
    result = IsoCopyFromFile(ctx, source, size, bootTable ? &sum : nullptr, volume->observer);
    source.Close();
    if (result < 0)
        return result;
    if (bootTable) {
        result = WriteBootInfoTable(ctx, file, start, sector, size, sum);
        if (result < 0)
            return result;
    }
    // A whole sector of padding follows a file that ends at a sector end, so
    // an empty file too has a sector of its own.
    result = IsoWriteFill(ctx, 0, kIsoSectorSize - size % kIsoSectorSize);
    if (result < 0)
        return result;
    // Shared only when the file still is what the scan compared.
    if (duplicate && duplicate->size == size)
        duplicate->writtenSector = sector;
    return FillRecords(ctx, file, sector, size);
}

} // namespace

int IsoCopyFromFile(IsoWriteContext& ctx, IsoInputFile& source, uint64_t count, uint32_t* sum,
                    IsoFileObserver* observer) {
    IsoVolume* volume = ctx.volume;
    std::vector<unsigned char>& buffer = volume->copyBuffer;
    uint64_t done = 0;
    while (done < count) {
        const size_t piece = size_t(std::min<uint64_t>(count - done, buffer.size()));
        if (piece == buffer.size() && volume->stop)
            return kIsoErrCanceled;
        const long long got = source.Read(buffer.data(), piece);
        if (got != (long long)piece)
            return kIsoErrShortRead;
        if (sum)
            AddWords(sum, buffer.data(), piece, done);
        if (observer)
            observer->FileBytes(buffer.data(), piece);
        const int result = IsoWriteBytes(ctx, buffer.data(), piece);
        if (result < 0)
            return result;
        done += piece;
    }
    return kIsoOk;
}

int IsoWriteFileContents(IsoWriteContext& ctx, IsoWriteDirectory* directory) {
    for (IsoWriteNode* node = directory->firstChild; node; node = node->next) {
        if (ctx.volume->stop)
            return kIsoErrCanceled;
        int result;
        if (node->IsDirectory())
            result = IsoWriteFileContents(ctx, static_cast<IsoWriteDirectory*>(node));
        else if (node->IsRegularFile())
            result = WriteFile(ctx, static_cast<IsoWriteFile*>(node));
        else
            result = FillRecords(ctx, node, 0, 0); // a link has no data
        if (result < 0)
            return result;
    }
    return kIsoOk;
}
