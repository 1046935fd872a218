// IsoVolume.cpp: the life of a volume (init, release, destructors) and the tree
// operations that do not touch the disk: name checks, directory lookup by image
// path, and making a directory.
#include "IsoVolume.h"

#include "IsoErrors.h"

#include "Common/AnsiText.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

// Finds the directory an image path in UTF-8 names, such as "/a/b/": the root alone is "/", and
// any other path must begin and end with a single '/'.
int FindUtf8Directory(IsoVolume* volume, const std::string& path, IsoDirectory** found) {
    if (path == "/") {
        *found = &volume->root;
        return kIsoOk;
    }
    const size_t length = path.size();
    if (length < 3 || path[0] != '/' || path[1] == '/' || path[length - 1] != '/')
        return kIsoErrMisformedPath;
    IsoDirectory* current = &volume->root;
    // Because the path ends with '/', find always returns a position before the end. Tracing
    // "/a/b/": component 1 ends at 2 ("a"), component 3 ends at 4 ("b"), then component is 5, the
    // length, and the loop stops.
    for (size_t component = 1; component < length;) {
        const size_t end = path.find('/', component);
        current = IsoChildDirectory(current, path.data() + component, end - component);
        if (current == nullptr)
            return kIsoErrDirectoryNotFound;
        component = end + 1;
    }
    *found = current;
    return kIsoOk;
}

} // namespace

// Detaches the list before deleting it and reads each next before its node is deleted, so no freed
// node stays reachable from firstChild.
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

// Leaves every list empty and every pointer null, so a second call does nothing; IsoInitVolume and
// the destructor both rely on that.
void IsoReleaseVolume(IsoVolume* volume) {
    IsoNode* child = volume->root.firstChild;
    volume->root.firstChild = nullptr;
    while (child != nullptr) {
        IsoNode* following = child->next;
        delete child;
        child = following;
    }
    // bootFile is compared against tree nodes (see IsoRemoveChild), so it is cleared along with
    // the tree it pointed into.
    volume->bootFile = nullptr;
    volume->bootImagePath.clear();
    // clear() alone keeps the capacity; shrink_to_fit lets the memory go too.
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
    volume->observer = nullptr;
    // Every field above is already reset, so on failure the volume is left empty with no buffers,
    // and the error comes back.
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

// Counts the UTF-16 units a UTF-8 name needs. Each byte that is not a continuation (10xxxxxx)
// starts a character, so "é" (C3 A9) counts 1. A lead byte from F0 up starts a four-byte
// character, which counts 2.
size_t IsoNameUnits(const std::string& name) {
    size_t units = 0;
    for (unsigned char c : name) {
        if ((c & 0xC0) != 0x80)
            ++units; // a character begins
        if (c >= 0xF0)
            ++units; // beyond the first 65,536: a surrogate pair
    }
    return units;
}

int IsoCheckName(const char* name) {
    const size_t length = name == nullptr ? 0 : std::strlen(name);
    // Only names over 255 in both bytes and UTF-16 units are refused. A 300-byte name of two-byte
    // characters is 150 units and passes. A null name has length 0 and is reported as blank.
    if (length > 255 && IsoNameUnits(name) > 255)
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

// Compares bytes exactly, so case counts, and a file of the same name is passed over.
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
    try {
        // The caller's path is in the ANSI code page; the tree's names are UTF-8.
        return FindUtf8Directory(volume, Utf8FromAnsi(path), found);
    } catch (const std::bad_alloc&) {
        return kIsoErrOutOfMemory;
    }
}

int IsoCreateDirectory(IsoVolume* volume, const char* parentPath, const char* name) {
    if (name == nullptr || parentPath == nullptr)
        return name == nullptr ? kIsoErrBlankName : kIsoErrMisformedPath;
    try {
        const std::string utf8Name = Utf8FromAnsi(name);
        int result = IsoCheckName(utf8Name.c_str());
        if (result != kIsoOk)
            return result;
        IsoDirectory* parent = nullptr;
        result = FindUtf8Directory(volume, Utf8FromAnsi(parentPath), &parent);
        if (result != kIsoOk)
            return result;
        // Any child with this name, a file as well as a directory, blocks the new directory.
        for (IsoNode* child = parent->firstChild; child != nullptr; child = child->next) {
            if (child->name == utf8Name)
                return kIsoErrDirectoryExists;
        }
        // Until release() the unique_ptr owns the node, so a bad_alloc while copying the name
        // frees it.
        auto directory = std::make_unique<IsoDirectory>();
        directory->name = utf8Name;
        directory->mode = volume->defaultDirectoryMode;
        // New directories go to the front of the list, so siblings are kept newest first.
        directory->next = parent->firstChild;
        parent->firstChild = directory.release();
    } catch (const std::bad_alloc&) {
        return kIsoErrOutOfMemory;
    }
    return kIsoOk;
}

bool IsoRemoveChild(IsoVolume* volume, IsoDirectory* parent, IsoNode* child) {
    // Walks the links themselves, so the first child and later ones are unlinked the same way. The
    // result is false when child is not directly under parent.
    for (IsoNode** link = &parent->firstChild; *link != nullptr; link = &(*link)->next) {
        if (*link != child)
            continue;
        *link = child->next;
        child->next = nullptr;
        if (volume->bootFile == child)
            volume->bootFile = nullptr;
        delete child;
        return true;
    }
    return false;
}
