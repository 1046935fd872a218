// IsoVolume.cpp: the life of a volume (init, release, destructors) and the tree
// operations that do not touch the disk: name checks, directory lookup by image
// path, and making a directory.
#include "IsoVolume.h"

#include "IsoErrors.h"

#include <cstring>
#include <memory>
#include <new>

IsoDirectory::~IsoDirectory() {
    IsoNode* child = firstChild;
    firstChild = nullptr;
    while (child != nullptr) {
        IsoNode* following = child->next;
        delete child;
        child = following;
    }
}

IsoVolume::~IsoVolume() {
    IsoReleaseVolume(this);
}

void IsoReleaseVolume(IsoVolume* volume) {
    IsoNode* child = volume->root.firstChild;
    volume->root.firstChild = nullptr;
    while (child != nullptr) {
        IsoNode* following = child->next;
        delete child;
        child = following;
    }
    volume->bootFile = nullptr;
    volume->bootImagePath.clear();
    volume->bootImagePath.shrink_to_fit();
    IsoDuplicateRecord* record = volume->duplicates;
    volume->duplicates = nullptr;
    while (record != nullptr) {
        IsoDuplicateRecord* following = record->next;
        delete record;
        record = following;
    }
}

int IsoInitVolume(IsoVolume* volume, bool scanDuplicates) {
    IsoReleaseVolume(volume);
    std::memset(volume->warningText, 0, sizeof volume->warningText);
    volume->stop = false;
    volume->output = nullptr;
    volume->addProgress = nullptr;
    volume->writeProgress = nullptr;
    volume->lastProgress = IsoClock();
    volume->estimatedSize = 0;
    volume->root.name9660.clear();
    volume->root.name.clear();
    volume->root.next = nullptr;
    volume->root.mode = kIsoModeDefaultDirectory;
    volume->bootMediaType = kIsoBootNone;
    volume->bootImageSize = 0;
    volume->bootImageVisible = false;
    volume->scanDuplicates = scanDuplicates;
    volume->volumeId.clear();
    volume->publisher.clear();
    volume->defaultFileMode = kIsoModeDefaultFile;
    volume->defaultDirectoryMode = kIsoModeDefaultDirectory;
    volume->warning = nullptr;
    try {
        volume->copyBuffer.assign(kIsoCopyBufferSize, 0);
        volume->compareBuffer.assign(kIsoCopyBufferSize, 0);
    } catch (const std::bad_alloc&) {
        volume->copyBuffer.clear();
        volume->compareBuffer.clear();
        return kIsoErrOutOfMemory;
    }
    return kIsoOk;
}

int IsoCheckName(const char* name) {
    const size_t length = name == nullptr ? 0 : std::strlen(name);
    if (length > 255)
        return kIsoErrNameTooLong;
    if (length == 0)
        return kIsoErrBlankName;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return kIsoErrInvalidName;
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 32 || c == 127 || c == '/')
            return kIsoErrInvalidCharacter;
    }
    return kIsoOk;
}

IsoDirectory* IsoChildDirectory(IsoDirectory* parent, const char* name, size_t length) {
    for (IsoNode* child = parent->firstChild; child != nullptr; child = child->next)
        if (child->IsDirectory() && child->name.size() == length &&
            std::memcmp(child->name.data(), name, length) == 0)
            return static_cast<IsoDirectory*>(child);
    return nullptr;
}

int IsoFindDirectory(IsoVolume* volume, const char* path, IsoDirectory** found) {
    if (path == nullptr)
        return kIsoErrMisformedPath;
    if (std::strcmp(path, "/") == 0) {
        *found = &volume->root;
        return kIsoOk;
    }
    const size_t length = std::strlen(path);
    if (length < 3 || path[0] != '/' || path[1] == '/' || path[length - 1] != '/')
        return kIsoErrMisformedPath;
    IsoDirectory* current = &volume->root;
    const char* component = path + 1;
    while (*component != '\0') {
        const char* end = std::strchr(component, '/');
        current = IsoChildDirectory(current, component, static_cast<size_t>(end - component));
        if (current == nullptr)
            return kIsoErrDirectoryNotFound;
        component = end + 1;
    }
    *found = current;
    return kIsoOk;
}

int IsoCreateDirectory(IsoVolume* volume, const char* parentPath, const char* name) {
    int result = IsoCheckName(name);
    if (result != kIsoOk)
        return result;
    IsoDirectory* parent = nullptr;
    result = IsoFindDirectory(volume, parentPath, &parent);
    if (result != kIsoOk)
        return result;
    for (IsoNode* child = parent->firstChild; child != nullptr; child = child->next) {
        if (child->name == name)
            return kIsoErrDirectoryExists;
    }
    try {
        auto directory = std::make_unique<IsoDirectory>();
        directory->name = name;
        directory->mode = volume->defaultDirectoryMode;
        directory->next = parent->firstChild;
        parent->firstChild = directory.release();
    } catch (const std::bad_alloc&) {
        return kIsoErrOutOfMemory;
    }
    return kIsoOk;
}
