// IsoWriter.cpp: IsoWriteImage, the order in which an image is laid out:
// system area, volume descriptors (written last, once every extent and size is
// known), terminator, El Torito catalog and hidden boot image, the primary and
// Joliet directory trees, the path tables and the file data. The image is
// written under a temporary name beside the target and renamed over it only
// when it is complete.
#include "IsoWriter.h"

#include "IsoErrors.h"
#include "IsoEstimate.h"
#include "IsoWriteContext.h"

#include "Common/AnsiText.h"

#include <cstdio>
#include <new>
#include <string>

namespace {

void Trace(const char* what, const IsoWriteContext& ctx) {
    std::printf("%s at %llX\n", what, (unsigned long long)IsoPosition(ctx));
}

// A sector of zeros kept for a descriptor written at the end; its position.
int Reserve(IsoWriteContext& ctx, uint64_t* position) {
    *position = IsoPosition(ctx);
    return IsoWriteFill(ctx, 0, kIsoSectorSize);
}

// The boot image that is not a file of the tree: right after the catalog,
// where the catalog already points.
int WriteHiddenBootImage(IsoWriteContext& ctx) {
    IsoInputFile source;
    if (!source.Open(ctx.volume->bootImagePath.c_str()))
        return kIsoErrOpenForReading;
    const uint32_t size = ctx.volume->bootImageSize;
    const int result = IsoCopyFromFile(ctx, source, size);
    if (result < 0)
        return result;
    return IsoWriteFill(ctx, 0, kIsoSectorSize - size % kIsoSectorSize);
}

void SortTree(IsoWriteContext& ctx, IsoNameKind kind) {
    std::printf(kind == kIsoName9660 ? "sorting 9660\n" : "sorting joliet\n");
    IsoSortTree(&ctx.root, kind);
}

// Both path tables of one name kind, the tree sorted by that kind's names.
int WritePathTables(IsoWriteContext& ctx, IsoNameKind kind) {
    const bool joliet = kind == kIsoNameJoliet;
    Trace(joliet ? "writing joliet path tables" : "writing 9660 path tables", ctx);
    uint32_t& lSector = joliet ? ctx.pathTableLJoliet : ctx.pathTableL9660;
    uint32_t& mSector = joliet ? ctx.pathTableMJoliet : ctx.pathTableM9660;
    uint32_t& size = joliet ? ctx.pathTableSizeJoliet : ctx.pathTableSize9660;
    lSector = IsoCurrentSector(ctx);
    int result = IsoWritePathTable(ctx, &ctx.root, kind, false, &size);
    if (result < 0)
        return result;
    mSector = IsoCurrentSector(ctx);
    return IsoWritePathTable(ctx, &ctx.root, kind, true, &size);
}

void ClearWrittenSectors(IsoVolume* volume) {
    for (IsoDuplicateRecord* record = volume->duplicates; record; record = record->next)
        record->writtenSector = 0;
}

// Everything of the image after the file was created.
int WriteLayout(IsoWriteContext& ctx) {
    const bool joliet = (ctx.formatFlags & kIsoFormatJoliet) != 0;
    const bool boot = ctx.volume->bootMediaType != kIsoBootNone;
    Trace("writing blank", ctx);
    int result = IsoWriteFill(ctx, 0, kIsoSystemAreaSize);
    uint64_t primaryPos = 0, bootRecordPos = 0, jolietPos = 0;
    if (result >= 0)
        result = Reserve(ctx, &primaryPos);
    if (result >= 0 && boot)
        result = Reserve(ctx, &bootRecordPos);
    if (result >= 0 && joliet)
        result = Reserve(ctx, &jolietPos);
    if (result < 0)
        return result;
    Trace("writing terminator", ctx);
    result = IsoWriteTerminator(ctx);
    if (result >= 0 && boot) {
        ctx.bootCatalogSector = IsoCurrentSector(ctx);
        result = IsoWriteBootCatalog(ctx);
        if (result >= 0 && !ctx.volume->bootImageVisible)
            result = WriteHiddenBootImage(ctx);
    }
    if (result < 0)
        return result;

    SortTree(ctx, kIsoName9660);
    Trace("writing primary directory tree", ctx);
    result = IsoWriteDirectoryRecords(ctx, &ctx.root, &ctx.root, kIsoName9660);
    if (result < 0)
        return result;
    if (joliet) {
        SortTree(ctx, kIsoNameJoliet);
        Trace("writing supplementary directory tree", ctx);
        result = IsoWriteDirectoryRecords(ctx, &ctx.root, &ctx.root, kIsoNameJoliet);
        if (result < 0)
            return result;
        // The primary path tables follow the 9660 order of names.
        SortTree(ctx, kIsoName9660);
    }
    result = WritePathTables(ctx, kIsoName9660);
    if (result >= 0 && joliet) {
        SortTree(ctx, kIsoNameJoliet);
        result = WritePathTables(ctx, kIsoNameJoliet);
    }
    if (result < 0)
        return result;

    Trace("writing files", ctx);
    ClearWrittenSectors(ctx.volume);
    result = IsoWriteFileContents(ctx, &ctx.root);
    if (result < 0)
        return result;

    // The descriptors last: now every extent, size and the image's length are known.
    result = IsoSeekTo(ctx, primaryPos);
    if (result >= 0) {
        Trace("writing pvd", ctx);
        result = IsoWriteVolumeDescriptor(ctx, 1);
    }
    if (result >= 0 && boot) {
        result = IsoSeekTo(ctx, bootRecordPos);
        if (result >= 0)
            result = IsoWriteBootRecord(ctx);
    }
    if (result >= 0 && joliet) {
        result = IsoSeekTo(ctx, jolietPos);
        if (result >= 0) {
            Trace("writing svd", ctx);
            result = IsoWriteVolumeDescriptor(ctx, 2);
        }
    }
    return result;
}

} // namespace

std::string IsoTemporaryPath(const std::string& target, int attempt) {
    return target + (attempt == 0 ? std::string() : "." + std::to_string(attempt)) + ".partial";
}

namespace {

// Creates a new file beside the target that no one else uses: its path in
// *path. kIsoErrOpenForWriting when none can be created.
int CreateTemporary(const std::string& target, IsoOutputFile& out, std::string* path) {
    for (int attempt = 0; attempt < kIsoTemporaryNameTries; ++attempt) {
        *path = IsoTemporaryPath(target, attempt);
        std::printf("opening '%s' for writing\n", path->c_str());
        if (out.CreateNew(path->c_str()))
            return kIsoOk;
        if (!IsoPathExists(path->c_str()))
            break; // not a name clash: the folder refuses new files
    }
    path->clear();
    return kIsoErrOpenForWriting;
}

// The write tree and the buffers of one write.
int Prepare(IsoWriteContext& ctx, time_t creationTime) {
    IsoVolume* volume = ctx.volume;
    try {
        volume->copyBuffer.resize(kIsoCopyBufferSize);
        volume->compareBuffer.resize(kIsoCopyBufferSize);
    } catch (const std::bad_alloc&) {
        return kIsoErrOutOfMemory;
    }
    const struct tm* utc = std::gmtime(&creationTime);
    if (!utc)
        return kIsoErrInternal;
    ctx.created = *utc;
    std::printf("mangling\n");
    ctx.root.mode = volume->root.mode;
    const int result = IsoBuildWriteTree(&volume->root, &ctx.root, ctx.formatFlags);
    if (result < 0)
        return result;
    IsoNumberWriteTree(&ctx.root);
    return kIsoOk;
}

} // namespace

int IsoWriteImage(const char* ansiTarget, IsoVolume* volume, time_t creationTime, int formatFlags,
                  IsoWriteProgressFn progress, IsoTargetMode targetMode) {
    const std::string target = Utf8FromAnsi(ansiTarget != nullptr ? ansiTarget : "");
    const char* targetPath = target.c_str();
    volume->writeProgress = progress;
    volume->stop = false;
    volume->estimatedSize = IsoEstimateImageSize(volume, formatFlags);
    volume->lastProgress = IsoNow();
    if (progress)
        progress(volume, 0.0);

    const bool replace = targetMode == IsoTargetMode::kReplaceExisting;
    if (!replace && IsoPathExists(targetPath))
        return kIsoErrTargetExists;

    IsoWriteContext ctx;
    ctx.volume = volume;
    ctx.formatFlags = formatFlags;
    int result = Prepare(ctx, creationTime);
    if (result < 0) {
        IsoFreeWriteTree(&ctx.root);
        return result;
    }

    IsoOutputFile out;
    std::string temporary;
    result = CreateTemporary(targetPath, out, &temporary);
    if (result >= 0) {
        ctx.out = &out;
        volume->output = &out;
        result = WriteLayout(ctx);
        // Closing flushes the last writes: a failure there is a failed write.
        if (!out.Close() && result >= 0)
            result = kIsoErrWrite;
        volume->output = nullptr;
    }
    std::printf("freeing memory\n");
    IsoFreeWriteTree(&ctx.root);
    if (result < 0) {
        if (!temporary.empty())
            IsoDeleteFile(temporary.c_str());
        return result;
    }
    if (!IsoRenameOver(temporary.c_str(), targetPath, replace)) {
        IsoDeleteFile(temporary.c_str());
        // Refusing: a file that appeared at the target meanwhile stays.
        return !replace && IsoPathExists(targetPath) ? kIsoErrTargetExists : kIsoErrOpenForWriting;
    }
    // The reports while writing come at most every 100 ms and measure against
    // an estimate that bounds the image from above: the finished image is
    // reported whole, however soon after the last report.
    if (progress && ctx.lastPercent < 100.0)
        progress(volume, 100.0);
    return kIsoOk;
}
