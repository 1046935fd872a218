// IsoAdd.cpp: adding files and folders from disk to a volume's tree: the
// destination lookup, one item with its progress report, a folder's contents
// with the warning callback, and the duplicate scan (head, then whole content).
#include "IsoAdd.h"

#include "IsoErrors.h"

#include "Common/AnsiText.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

// ISO 9660 keeps a file's size in 32 bits.
constexpr uint64_t kIsoFileSizeLimit = 0x100000000ULL;

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// The directory of a destination path: components are the non-empty runs
// between slashes, each naming a child directory.
int FindDestination(IsoVolume* volume, const char* path, IsoDirectory** found) {
    if (path == nullptr || path[0] != '/')
        return kIsoErrMisformedPath;
    IsoDirectory* current = &volume->root;
    const char* cursor = path;
    while (*cursor != '\0') {
        while (*cursor == '/')
            ++cursor;
        const char* end = cursor;
        while (*end != '\0' && *end != '/')
            ++end;
        const size_t length = static_cast<size_t>(end - cursor);
        if (length == 0)
            break;
        current = IsoChildDirectory(current, cursor, length);
        if (current == nullptr)
            return kIsoErrDirectoryNotFound;
        cursor = end;
    }
    *found = current;
    return kIsoOk;
}

// The last run of characters other than separators; trailing separators are
// ignored.
int LastComponent(const std::string& diskPath, std::string& name) {
    size_t end = diskPath.size();
    while (end > 0 && IsSeparator(diskPath[end - 1]))
        --end;
    size_t begin = end;
    while (begin > 0 && !IsSeparator(diskPath[begin - 1]))
        --begin;
    if (begin == end)
        return kIsoErrMisformedPath;
    name.assign(diskPath, begin, end - begin);
    return IsoNameUnits(name) > 255 ? kIsoErrNameTooLong : kIsoOk;
}

// Drops the duplicate records made since keep was the newest, when the files
// that use them are dropped.
void DropRecordsSince(IsoVolume* volume, IsoDuplicateRecord* keep) {
    while (volume->duplicates != nullptr && volume->duplicates != keep) {
        IsoDuplicateRecord* record = volume->duplicates;
        volume->duplicates = record->next;
        delete record;
    }
}

// Reads exactly count bytes: kIsoOk, or kIsoErrShortRead.
int ReadExactly(IsoInputFile& file, unsigned char* buffer, size_t count) {
    return file.Read(buffer, count) == static_cast<long long>(count) ? kIsoOk : kIsoErrShortRead;
}

// 1 when the two files of the given size hold the same bytes, 0 when not,
// or a read error.
int SameContent(IsoVolume* volume, const std::string& first, const std::string& second,
                uint64_t size) {
    IsoInputFile a;
    IsoInputFile b;
    if (!a.Open(first.c_str()) || !b.Open(second.c_str()))
        return kIsoErrOpenForReading;
    unsigned char* bufferA = volume->copyBuffer.data();
    unsigned char* bufferB = volume->compareBuffer.data();
    for (uint64_t left = size; left > 0;) {
        const size_t block =
            left < kIsoCopyBufferSize ? static_cast<size_t>(left) : kIsoCopyBufferSize;
        int result = ReadExactly(a, bufferA, block);
        if (result == kIsoOk)
            result = ReadExactly(b, bufferB, block);
        if (result != kIsoOk)
            return result;
        if (std::memcmp(bufferA, bufferB, block) != 0)
            return 0;
        left -= block;
    }
    return 1;
}

// Finds the record of a file with the same content, or makes a new one.
int AttachDuplicateRecord(IsoVolume* volume, IsoFile* file) {
    if (volume->copyBuffer.size() < kIsoCopyBufferSize)
        volume->copyBuffer.assign(kIsoCopyBufferSize, 0);
    if (volume->compareBuffer.size() < kIsoCopyBufferSize)
        volume->compareBuffer.assign(kIsoCopyBufferSize, 0);
    auto record = std::make_unique<IsoDuplicateRecord>();
    record->size = file->size;
    record->headLength = file->size < sizeof record->head ? static_cast<int>(file->size)
                                                          : static_cast<int>(sizeof record->head);
    {
        IsoInputFile input;
        if (!input.Open(file->sourcePath.c_str()))
            return kIsoErrOpenForReading;
        const int result =
            ReadExactly(input, record->head, static_cast<size_t>(record->headLength));
        if (result != kIsoOk)
            return result;
    }
    for (IsoDuplicateRecord* known = volume->duplicates; known != nullptr; known = known->next) {
        if (known->size != record->size || known->headLength != record->headLength ||
            std::memcmp(known->head, record->head, static_cast<size_t>(record->headLength)) != 0)
            continue;
        const int same = SameContent(volume, known->path, file->sourcePath, file->size);
        if (same < 0)
            return same;
        if (same == 1) {
            file->duplicate = known;
            return kIsoOk;
        }
    }
    record->path = file->sourcePath;
    record->next = volume->duplicates;
    volume->duplicates = record.get();
    file->duplicate = record.release();
    return kIsoOk;
}

void ReportProgress(IsoVolume* volume) {
    if (volume->addProgress == nullptr)
        return;
    const IsoClock now = IsoNow();
    if (!IsoProgressDue(volume->lastProgress, now))
        return;
    volume->addProgress(volume);
    volume->lastProgress = now;
}

int AddItem(IsoVolume* volume, std::string diskPath, const std::string& shortPath,
            const std::string& name, IsoDirectory* destination);

// Adds every entry of a folder below directory. A failed entry asks the warning
// callback whether to go on; the result then is kIsoErrPartial.
int AddFolderContents(IsoVolume* volume, const std::string& folderPath, IsoDirectory* directory) {
    std::string prefix = folderPath;
    if (prefix.empty() || !IsSeparator(prefix.back()))
        prefix += '\\';
    IsoListing listing;
    if (!listing.Open(prefix.c_str()))
        return kIsoErrOpenListing;
    int outcome = kIsoOk;
    std::string entry, shortName;
    while (listing.Next(entry, &shortName)) {
        if (entry == "." || entry == "..")
            continue;
        if (IsoNameUnits(entry) > 255)
            return kIsoErrNameTooLong;
        const std::string entryPath = prefix + entry;
        const int result =
            AddItem(volume, entryPath, shortName.empty() ? std::string() : prefix + shortName,
                    entry, directory);
        if (result == kIsoErrPartial) {
            outcome = kIsoErrPartial;
            continue;
        }
        if (result >= 0)
            continue;
        if (volume->warning != nullptr && !volume->stop) {
            // The program shows the text: in its code page.
            std::snprintf(volume->warningText, sizeof volume->warningText, "%s: %s",
                          RecodeText(entryPath, CP_UTF8, CP_ACP).c_str(), IsoErrorText(result));
            if (volume->warning(volume->warningText)) {
                outcome = kIsoErrPartial;
                continue;
            }
        }
        volume->stop = true;
        return result;
    }
    if (!listing.Close())
        return kIsoErrCloseListing;
    return outcome;
}

// Adds one file or folder under name, first in destination's list. A name
// that a disk of another system holds but Win32 cannot reach (characters a
// Windows name may not hold, a trailing dot or blank, which Win32 drops) is
// reached through its short name, when the listing gave one (shortPath).
int AddItem(IsoVolume* volume, std::string diskPath, const std::string& shortPath,
            const std::string& name, IsoDirectory* destination) {
    if (volume->stop)
        return kIsoErrCanceled;
    ReportProgress(volume);
    int result = IsoCheckName(name.c_str());
    if (result != kIsoOk)
        return result;
    IsoPathStatus status;
    if (!IsoStatPath(diskPath.c_str(), &status)) {
        if (shortPath.empty() || !IsoStatPath(shortPath.c_str(), &status))
            return kIsoErrStat;
        diskPath = shortPath;
    }
    std::unique_ptr<IsoNode> node;
    if ((status.mode & kIsoModeTypeMask) == kIsoModeDirectory) {
        auto directory = std::make_unique<IsoDirectory>();
        directory->name = name;
        directory->mode = status.mode;
        IsoDuplicateRecord* newestRecord = volume->duplicates;
        result = AddFolderContents(volume, diskPath, directory.get());
        if (result < 0 && result != kIsoErrPartial) {
            DropRecordsSince(volume, newestRecord);
            return result;
        }
        node = std::move(directory);
    } else {
        if ((status.mode & kIsoModeTypeMask) != kIsoModeRegular)
            return kIsoErrSpecialFile;
        if (status.size >= kIsoFileSizeLimit)
            return kIsoErrFileTooLarge;
        auto file = std::make_unique<IsoFile>();
        file->name = name;
        file->mode = status.mode;
        file->size = status.size;
        file->sourcePath = diskPath;
        if (volume->scanDuplicates) {
            result = AttachDuplicateRecord(volume, file.get());
            if (result != kIsoOk)
                return result;
        }
        result = kIsoOk;
        node = std::move(file);
    }
    node->next = destination->firstChild;
    destination->firstChild = node.release();
    return result;
}

} // namespace

int IsoAddFromDisk(IsoVolume* volume, const char* diskPath, const char* destPath,
                   IsoAddProgressFn progress) {
    return IsoAddFromDiskAs(volume, diskPath, destPath, nullptr, progress);
}

int IsoAddFromDiskAs(IsoVolume* volume, const char* diskPath, const char* destPath,
                     const char* name, IsoAddProgressFn progress) {
    IsoDuplicateRecord* newestRecord = volume->duplicates;
    try {
        volume->addProgress = progress;
        if (diskPath == nullptr || destPath == nullptr || destPath[0] != '/')
            return kIsoErrMisformedPath;
        const std::string path = Utf8FromAnsi(diskPath);
        std::string itemName;
        if (name != nullptr) {
            itemName = Utf8FromAnsi(name);
            if (IsoNameUnits(itemName) > 255)
                return kIsoErrNameTooLong;
        } else {
            const int result = LastComponent(path, itemName);
            if (result != kIsoOk)
                return result;
        }
        IsoDirectory* destination = nullptr;
        const int result = FindDestination(volume, Utf8FromAnsi(destPath).c_str(), &destination);
        if (result != kIsoOk)
            return result;
        volume->stop = false;
        return AddItem(volume, path, std::string(), itemName, destination);
    } catch (const std::bad_alloc&) {
        DropRecordsSince(volume, newestRecord);
        return kIsoErrOutOfMemory;
    }
}
