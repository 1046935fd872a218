// IsoWriteContext.cpp: the primitives every part of the image writer writes
// through: the checked write with its throttled progress report, fills and
// sector padding, the write position, the two date forms and the number forms.
#include "IsoWriteContext.h"

#include "IsoErrors.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Runs at most as often as IsoProgressDue allows, counted from lastProgress, which the volume also
// uses to throttle the add-progress callback.
void ReportProgress(IsoWriteContext& ctx) {
    IsoVolume* volume = ctx.volume;
    if (!volume->writeProgress)
        return;
    const IsoClock now = IsoNow();
    if (!IsoProgressDue(volume->lastProgress, now))
        return;
    double percent = 100.0;
    if (volume->estimatedSize > 0)
        percent = double(ctx.out->Length()) * 100.0 / double(volume->estimatedSize) + 1.0;
    percent = std::min(100.0, std::max(0.0, percent));
    volume->lastProgress = now;
    ctx.lastPercent = percent;
    volume->writeProgress(volume, percent);
}

} // namespace

int IsoWriteBytes(IsoWriteContext& ctx, const void* data, size_t count) {
    // A zero count writes nothing but still gives the progress report its chance.
    if (count > 0 && !ctx.out->Write(data, count))
        return kIsoErrWrite;
    ReportProgress(ctx);
    return kIsoOk;
}

int IsoWriteFill(IsoWriteContext& ctx, unsigned char value, uint64_t count) {
    // The compare buffer serves only the duplicate scan while adding, so it is
    // free while writing; the copy buffer may hold a file being copied.
    std::vector<unsigned char>& buffer = ctx.volume->compareBuffer;
    // The buffer is set once, to at most one piece, and that piece is reused for every write. A
    // zero count writes nothing.
    const size_t piece = size_t(std::min<uint64_t>(count, buffer.size()));
    std::memset(buffer.data(), value, piece);
    while (count > 0) {
        const size_t now = size_t(std::min<uint64_t>(count, piece));
        const int result = IsoWriteBytes(ctx, buffer.data(), now);
        if (result < 0)
            return result;
        count -= now;
    }
    return kIsoOk;
}

int IsoPadSector(IsoWriteContext& ctx) {
    // At position 5000, 5000 mod 2048 is 904, so 1144 zero bytes bring the image to 6144, the
    // start of sector 3.
    return IsoWriteFill(ctx, 0, kIsoSectorSize - IsoPosition(ctx) % kIsoSectorSize);
}

int IsoCheckSectorStart(IsoWriteContext& ctx) {
    // The descriptors and the boot catalog call this first, because each of them must fill exactly
    // one sector of its own.
    return IsoPosition(ctx) % kIsoSectorSize == 0 ? kIsoOk : kIsoErrInternal;
}

uint64_t IsoPosition(const IsoWriteContext& ctx) {
    return ctx.out->Position();
}

uint32_t IsoCurrentSector(const IsoWriteContext& ctx) {
    return uint32_t(IsoPosition(ctx) / kIsoSectorSize);
}

int IsoSeekTo(IsoWriteContext& ctx, uint64_t position) {
    return ctx.out->Seek(position) ? kIsoOk : kIsoErrWrite;
}

void IsoRecordingDate(const IsoWriteContext& ctx, unsigned char out[7]) {
    // tm_year already counts years since 1900, which is the form this byte takes. tm_mon counts
    // from 0, so the month needs 1 added.
    out[0] = (unsigned char)ctx.created.tm_year;
    out[1] = (unsigned char)(ctx.created.tm_mon + 1);
    out[2] = (unsigned char)ctx.created.tm_mday;
    out[3] = (unsigned char)ctx.created.tm_hour;
    out[4] = (unsigned char)ctx.created.tm_min;
    out[5] = (unsigned char)ctx.created.tm_sec;
    out[6] = 0; // offset from UTC
}

void IsoVolumeDate(const IsoWriteContext& ctx, unsigned char out[17]) {
    char digits[96]; // room for any int the format may be given
    // The year takes four digits. Month, day, hour, minute, second and hundredths (always 00) take
    // two each, which makes 16 characters. Only those 16 are copied, so the terminator snprintf
    // adds is dropped.
    std::snprintf(digits, sizeof(digits), "%4d%02d%02d%02d%02d%02d%02d", ctx.created.tm_year + 1900,
                  ctx.created.tm_mon + 1, ctx.created.tm_mday, ctx.created.tm_hour,
                  ctx.created.tm_min, ctx.created.tm_sec, 0);
    std::memcpy(out, digits, 16);
    out[16] = 0; // offset from UTC
}

void IsoPut16LE(unsigned char* at, uint16_t value) {
    at[0] = (unsigned char)(value & 0xFF);
    at[1] = (unsigned char)(value >> 8);
}

void IsoPut16BE(unsigned char* at, uint16_t value) {
    at[0] = (unsigned char)(value >> 8);
    at[1] = (unsigned char)(value & 0xFF);
}

void IsoPut16Both(unsigned char* at, uint16_t value) {
    IsoPut16LE(at, value);
    IsoPut16BE(at + 2, value);
}

void IsoPut32LE(unsigned char* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = (unsigned char)(value >> (8 * i));
}

void IsoPut32BE(unsigned char* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = (unsigned char)(value >> (8 * (3 - i)));
}

void IsoPut32Both(unsigned char* at, uint32_t value) {
    IsoPut32LE(at, value);
    IsoPut32BE(at + 4, value);
}

int IsoFillExtent(IsoWriteContext& ctx, uint64_t fieldPos, uint32_t extent, uint32_t length) {
    // The extent goes in bytes 0 to 7 and the length in bytes 8 to 15, matching a directory
    // record's neighbouring fields, as PutRootRecord places them at 2 and 10.
    unsigned char field[16];
    IsoPut32Both(field, extent);
    IsoPut32Both(field + 8, length);
    const uint64_t back = IsoPosition(ctx);
    // This writes straight to the output and not through IsoWriteBytes, so the patch reports no
    // progress. Seeking back lets sequential writing continue where it stopped.
    if (IsoSeekTo(ctx, fieldPos) < 0 || !ctx.out->Write(field, sizeof(field)))
        return kIsoErrWrite;
    return IsoSeekTo(ctx, back);
}
