// SourceState.cpp: SSourceState taken and checked by handle or by path.
#include "SourceState.h"

#include "Common/WidePath.h"
#include "framework/FileTimes.h"

namespace {

// Longer than the coarsest step of write times of the file systems
// recordings lie on (FAT's two seconds).
constexpr ULONGLONG kRecentTicks = 3 * kFileTimeTicksPerSecond;

ULONGLONG SizeOf(DWORD high, DWORD low) {
    return (static_cast<ULONGLONG>(high) << 32) | low;
}

// Asked of the open file alone: GetFileInformationByHandle also asks for the
// serial number of its volume, which under Wine is a round trip to another
// process (its mount manager), dear beside a copy of a recording.
bool SizeAndWriteTime(HANDLE file, ULONGLONG* size, FILETIME* writeTime) {
    FILE_STANDARD_INFO standard;
    if (!::GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard) ||
        standard.Directory || !::GetFileTime(file, nullptr, nullptr, writeTime))
        return false;
    *size = static_cast<ULONGLONG>(standard.EndOfFile.QuadPart);
    return true;
}

SourceCheck Compare(ULONGLONG size, const FILETIME& writeTime, const SSourceState& state) {
    if (size != state.size || FileTimeTicks(writeTime) != state.writeTime)
        return SourceCheck::kChanged;
    return state.recent ? SourceCheck::kCompareBytes : SourceCheck::kSame;
}

} // namespace

SSourceState SourceStateNow(ULONGLONG size, ULONGLONG writeTime) {
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    SSourceState state;
    state.size = size;
    state.writeTime = writeTime;
    // A write time ahead of this clock (another machine's) is as unsure.
    state.recent = writeTime + kRecentTicks > FileTimeTicks(now);
    return state;
}

bool TakeSourceState(HANDLE file, SSourceState* state) {
    ULONGLONG size = 0;
    FILETIME writeTime;
    if (!SizeAndWriteTime(file, &size, &writeTime))
        return false;
    *state = SourceStateNow(size, FileTimeTicks(writeTime));
    return true;
}

SourceCheck CheckSource(HANDLE file, const SSourceState& state) {
    ULONGLONG size = 0;
    FILETIME writeTime;
    if (!SizeAndWriteTime(file, &size, &writeTime))
        return SourceCheck::kChanged;
    return Compare(size, writeTime, state);
}

SourceCheck CheckSource(const char* path, const SSourceState& state) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    const std::u16string wide = Win32WidePath(WideFromBytes(path, CP_ACP));
    if (!::GetFileAttributesExW(WidePtr(wide), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return SourceCheck::kChanged;
    return Compare(SizeOf(data.nFileSizeHigh, data.nFileSizeLow), data.ftLastWriteTime, state);
}
