// IsoWriteTree.cpp: the write tree of one image: building it from the volume's
// tree with the three names of each item, making the 9660 and the Joliet names
// of every directory unique (IsoCollisionPasses.h), numbering the nodes,
// sorting and freeing.
#include "IsoWriteTree.h"

#include "IsoCollisionPasses.h"
#include "IsoErrors.h"
#include "IsoNames.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

namespace {

// The renamed names of the directory are reported on standard output in one
// write.
int ResolveNames(const std::vector<IsoWriteNode*>& children) {
    // IsoResolveCollisions adds a line to the report for each name it changes. One fwrite keeps a
    // directory's report together on standard output.
    std::string report;
    const int status = IsoResolveCollisions(children, &report);
    if (!report.empty()) {
        std::fwrite(report.data(), 1, report.size(), stdout);
        std::fflush(stdout);
    }
    return status;
}

int BuildChildren(const IsoDirectory* from, IsoWriteDirectory* to) {
    std::vector<IsoWriteNode*> children;
    // Appending through tail keeps the children in the volume's order, so the write tree stays
    // unsorted until IsoSortTree runs.
    IsoWriteNode** tail = &to->firstChild;
    for (const IsoNode* item = from->firstChild; item; item = item->next) {
        std::unique_ptr<IsoWriteNode> node;
        if (item->IsDirectory()) {
            auto directory = std::make_unique<IsoWriteDirectory>();
            // Recursing first means a subdirectory's names are made unique before the names at
            // this level.
            const int status =
                BuildChildren(static_cast<const IsoDirectory*>(item), directory.get());
            // The unfinished subdirectory is deleted by its unique_ptr, together with whatever it
            // already holds. Nodes already linked at this level are freed by IsoBuildWriteTree.
            if (status < 0)
                return status;
            node = std::move(directory);
        } else if (item->IsRegularFile()) {
            auto file = std::make_unique<IsoWriteFile>();
            const IsoFile* source = static_cast<const IsoFile*>(item);
            file->size = static_cast<uint32_t>(source->size);
            file->duplicate = source->duplicate;
            file->sourcePath = source->sourcePath;
            file->volumeNode = source;
            node = std::move(file);
        } else if (item->IsSymlink()) {
            auto link = std::make_unique<IsoWriteLink>();
            link->target = static_cast<const IsoLink*>(item)->target;
            node = std::move(link);
        } else {
            // Any type other than directory, regular file or symlink fails the whole build.
            return kIsoErrSpecialFile;
        }
        // A preset 9660 name is used as it is. Otherwise the name is derived from the UTF-8 name.
        node->name9660 = item->name9660.empty() ? IsoShortName9660(item->name) : item->name9660;
        node->nameRockRidge = item->name;
        node->nameJoliet = IsoShortNameJoliet(IsoJolietFromUtf8(item->name), false);
        node->mode = item->mode;
        children.push_back(node.get());
        *tail = node.release();
        tail = &(*tail)->next;
    }
    // Collisions are resolved over this directory's own children only, so names need to be unique
    // within a directory, not across the image.
    return ResolveNames(children);
}

void NumberChildren(IsoWriteDirectory* directory, uint32_t* serial) {
    for (IsoWriteNode* child = directory->firstChild; child; child = child->next) {
        // Numbers are given in pre-order. With the root as 1, a first child directory gets 2, that
        // directory's first child 3, and the root's next child 4.
        child->serial = (*serial)++;
        if (child->IsDirectory())
            NumberChildren(static_cast<IsoWriteDirectory*>(child), serial);
    }
}

} // namespace

IsoWriteDirectory::~IsoWriteDirectory() {
    IsoFreeWriteTree(this);
}

int IsoBuildWriteTree(const IsoDirectory* from, IsoWriteDirectory* to, int /*formatFlags*/) {
    int status;
    try {
        status = BuildChildren(from, to);
    } catch (const std::bad_alloc&) {
        status = kIsoErrOutOfMemory;
    }
    // On any failure 'to' is emptied, so no partly built tree is left behind.
    if (status < 0)
        IsoFreeWriteTree(to);
    return status;
}

void IsoNumberWriteTree(IsoWriteDirectory* root) {
    root->serial = 1;
    uint32_t serial = 2;
    NumberChildren(root, &serial);
}

bool IsoNameBefore(const IsoWriteNode* a, const IsoWriteNode* b, IsoNameKind kind) {
    if (kind == kIsoNameJoliet)
        return a->nameJoliet.compare(b->nameJoliet) < 0;
    // Signed 8-bit characters, as the names have always been compared.
    const std::string& x = a->name9660;
    // Signed comparison puts a byte of 0x80 or above, read as a negative value, before 'A'.
    const std::string& y = b->name9660;
    const size_t common = std::min(x.size(), y.size());
    for (size_t i = 0; i < common; ++i)
        if (x[i] != y[i])
            return static_cast<signed char>(x[i]) < static_cast<signed char>(y[i]);
    // With an equal common part, the shorter name comes first, so "AB" sorts before "ABC".
    return x.size() < y.size();
}

void IsoSortTree(IsoWriteDirectory* directory, IsoNameKind kind) {
    std::vector<IsoWriteNode*> children;
    for (IsoWriteNode* child = directory->firstChild; child; child = child->next) {
        if (child->IsDirectory())
            IsoSortTree(static_cast<IsoWriteDirectory*>(child), kind);
        children.push_back(child);
    }
    // A stable sort keeps children with equal names in the order they were built.
    std::stable_sort(
        children.begin(), children.end(),
        [kind](const IsoWriteNode* a, const IsoWriteNode* b) { return IsoNameBefore(a, b, kind); });
    // The list is relinked in sorted order, and the last node's next is cleared.
    IsoWriteNode** tail = &directory->firstChild;
    for (IsoWriteNode* child : children) {
        *tail = child;
        tail = &child->next;
    }
    *tail = nullptr;
}

void IsoFreeWriteTree(IsoWriteDirectory* directory) {
    // Each child is unlinked before it is deleted. Deleting a directory runs its destructor, which
    // empties that directory in turn, so the whole subtree goes. firstChild ends as null, so a
    // second call does nothing.
    while (IsoWriteNode* child = directory->firstChild) {
        directory->firstChild = child->next;
        delete child;
    }
}
