// IsoWriteTree.cpp: the write tree of one image: building it from the volume's
// tree with the three names of each item, making the 9660 and the Joliet names
// of every directory unique, numbering the nodes, sorting and freeing.
//
// Colliding names: in a group of children that share a name, the last one in
// list order keeps it and the others take the hash chain (the hashed form of
// the name, the hashed form of that, ...), the one nearest the end of the list
// the first link. A chain can run into a name already taken, or into itself
// (its codes are only four base-36 digits, so among hundreds of recordings
// named by user and date it soon does); from there the members take forms
// with other codes, which a counter walks through every one of the 36^4 codes
// of the form in a scattered order. So every name is unique, each directory
// takes time about linear in its children, and kIsoErrTooManyCollisions comes
// only when every code of a form is taken.
#include "IsoWriteTree.h"

#include "IsoErrors.h"
#include "IsoNames.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr uint32_t kCodeCount = 36 * 36 * 36 * 36;
// Not divisible by 2 or 3, so that stepping by it visits every code.
constexpr uint32_t kCodeStride = 1000003;

std::string PrintableName(const std::string& name) {
    return name;
}
std::string PrintableName(const std::u16string& name) {
    return IsoUtf8FromUcs2(name);
}

// The names of one kind of one directory, made unique. Name is std::string
// (9660) or std::u16string (Joliet); the hashed forms of 9660 names of
// directories have no extension.
template <typename Name> class CNameResolver {
public:
    using NextFn = Name (*)(const Name& name, bool directory, std::string* report);
    using CodedFn = Name (*)(const Name& name, bool directory, const std::string& code);

    CNameResolver(Name IsoWriteNode::*field, NextFn next, CodedFn coded, std::string* report)
        : m_field(field), m_next(next), m_coded(coded), m_report(report) {}

    int Resolve(const std::vector<IsoWriteNode*>& children) {
        std::unordered_map<Name, std::vector<IsoWriteNode*>> groups;
        std::vector<const Name*> order; // the groups by their first member
        for (IsoWriteNode* child : children) {
            auto inserted = groups.emplace(child->*m_field, std::vector<IsoWriteNode*>());
            if (inserted.second)
                order.push_back(&inserted.first->first);
            inserted.first->second.push_back(child);
        }
        m_used.clear();
        m_used.reserve(children.size() * 2);
        for (const auto& group : groups)
            m_used.insert(group.first);
        for (const Name* plain : order) {
            std::vector<IsoWriteNode*>& members = groups[*plain];
            if (members.size() < 2)
                continue;
            members.pop_back(); // the last keeps the plain name
            const int status = Chain(*plain, std::move(members));
            if (status < 0)
                return status;
        }
        return kIsoOk;
    }

private:
    struct Link {
        std::vector<IsoWriteNode*> members; // in list order; the last one first
        size_t directories = 0;             // how many of the members are directories
        Name candidate;                     // the name the last member takes when free
    };

    // Walks the hash chain from the plain name for the members still to be
    // named, the member nearest the end of the list first.
    int Chain(const Name& plain, std::vector<IsoWriteNode*> members) {
        Link link;
        for (const IsoWriteNode* member : members)
            link.directories += member->IsDirectory() ? 1 : 0;
        link.members = std::move(members);
        std::vector<Link> pending;
        Step(plain, std::move(link), &pending);
        while (!pending.empty()) {
            link = std::move(pending.back());
            pending.pop_back();
            if (m_used.count(link.candidate)) {
                for (IsoWriteNode* member : link.members)
                    if (!Recode(plain, member))
                        return kIsoErrTooManyCollisions;
                continue;
            }
            IsoWriteNode* last = link.members.back();
            link.members.pop_back();
            link.directories -= last->IsDirectory() ? 1 : 0;
            m_used.insert(link.candidate);
            last->*m_field = link.candidate;
            if (!link.members.empty())
                Step(last->*m_field, std::move(link), &pending);
        }
        return kIsoOk;
    }

    // Puts the members, all named 'from' so far, at the next link of the
    // chain. Directories and files whose hashed forms differ (by the
    // extension) part into one link of each kind, as from then on they
    // collide only among themselves.
    void Step(const Name& from, Link link, std::vector<Link>* pending) {
        const bool directories = link.directories > 0;
        const bool files = link.directories < link.members.size();
        link.candidate = m_next(from, directories, m_report);
        if (directories && files) {
            Name nextFile = m_next(from, false, m_report);
            if (nextFile != link.candidate) {
                Link ofFiles;
                ofFiles.candidate = std::move(nextFile);
                std::vector<IsoWriteNode*> ofDirectories;
                for (IsoWriteNode* member : link.members)
                    (member->IsDirectory() ? ofDirectories : ofFiles.members).push_back(member);
                link.members = std::move(ofDirectories);
                // The directories' link is taken up first.
                pending->push_back(std::move(ofFiles));
            }
        }
        pending->push_back(std::move(link));
    }

    // Gives a member a form of its plain name with other digits: codes from
    // the plain name's hash, stepped by a counter kept per plain name, so
    // that a large group probes each code once.
    bool Recode(const Name& plain, IsoWriteNode* member) {
        const bool directory = member->IsDirectory();
        uint32_t& counter = m_counters[directory ? 1 : 0][plain];
        const uint32_t base = IsoNameHashOf(plain) % kCodeCount;
        while (++counter < kCodeCount) {
            const uint32_t code =
                static_cast<uint32_t>((base + uint64_t(counter) * kCodeStride) % kCodeCount);
            Name candidate = m_coded(plain, directory, IsoHashCode(code));
            if (m_used.insert(candidate).second) {
                IsoReportRename("remangled", PrintableName(plain), PrintableName(candidate),
                                m_report);
                member->*m_field = std::move(candidate);
                return true;
            }
        }
        return false;
    }

    static uint32_t IsoNameHashOf(const std::string& name) {
        return IsoNameHash(name.data(), name.size());
    }
    static uint32_t IsoNameHashOf(const std::u16string& name) { return IsoNameHash(name); }

    Name IsoWriteNode::*m_field;
    NextFn m_next;
    CodedFn m_coded;
    std::string* m_report;
    std::unordered_set<Name> m_used;
    std::unordered_map<Name, uint32_t> m_counters[2]; // of files, of directories
};

std::string Next9660(const std::string& name, bool directory, std::string* report) {
    return IsoHashedName9660(name, directory, report);
}

std::string Coded9660(const std::string& name, bool directory, const std::string& code) {
    return IsoCodedName9660(name, directory, code);
}

std::u16string NextJoliet(const std::u16string& name, bool, std::string* report) {
    return IsoShortNameJoliet(name, true, report);
}

std::u16string CodedJoliet(const std::u16string& name, bool, const std::string& code) {
    return IsoCodedNameJoliet(name, code);
}

// The renamed names of the directory are reported on standard output in one
// write.
int ResolveNames(const std::vector<IsoWriteNode*>& children) {
    std::string report;
    CNameResolver<std::string> names9660(&IsoWriteNode::name9660, Next9660, Coded9660, &report);
    int status = names9660.Resolve(children);
    if (status > 0) {
        CNameResolver<std::u16string> namesJoliet(&IsoWriteNode::nameJoliet, NextJoliet,
                                                  CodedJoliet, &report);
        status = namesJoliet.Resolve(children);
    }
    if (!report.empty()) {
        std::fwrite(report.data(), 1, report.size(), stdout);
        std::fflush(stdout);
    }
    return status;
}

int BuildChildren(const IsoDirectory* from, IsoWriteDirectory* to) {
    std::vector<IsoWriteNode*> children;
    IsoWriteNode** tail = &to->firstChild;
    for (const IsoNode* item = from->firstChild; item; item = item->next) {
        std::unique_ptr<IsoWriteNode> node;
        if (item->IsDirectory()) {
            auto directory = std::make_unique<IsoWriteDirectory>();
            const int status =
                BuildChildren(static_cast<const IsoDirectory*>(item), directory.get());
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
            return kIsoErrSpecialFile;
        }
        node->name9660 = item->name9660.empty() ? IsoShortName9660(item->name) : item->name9660;
        node->nameRockRidge = IsoUtf8FromAnsi(item->name);
        node->nameJoliet = IsoShortNameJoliet(IsoJolietFromAnsi(item->name), false);
        node->mode = item->mode;
        children.push_back(node.get());
        *tail = node.release();
        tail = &(*tail)->next;
    }
    return ResolveNames(children);
}

void NumberChildren(IsoWriteDirectory* directory, uint32_t* serial) {
    for (IsoWriteNode* child = directory->firstChild; child; child = child->next) {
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
    const std::string& y = b->name9660;
    const size_t common = std::min(x.size(), y.size());
    for (size_t i = 0; i < common; ++i)
        if (x[i] != y[i])
            return static_cast<signed char>(x[i]) < static_cast<signed char>(y[i]);
    return x.size() < y.size();
}

void IsoSortTree(IsoWriteDirectory* directory, IsoNameKind kind) {
    std::vector<IsoWriteNode*> children;
    for (IsoWriteNode* child = directory->firstChild; child; child = child->next) {
        if (child->IsDirectory())
            IsoSortTree(static_cast<IsoWriteDirectory*>(child), kind);
        children.push_back(child);
    }
    std::stable_sort(
        children.begin(), children.end(),
        [kind](const IsoWriteNode* a, const IsoWriteNode* b) { return IsoNameBefore(a, b, kind); });
    IsoWriteNode** tail = &directory->firstChild;
    for (IsoWriteNode* child : children) {
        *tail = child;
        tail = &child->next;
    }
    *tail = nullptr;
}

void IsoFreeWriteTree(IsoWriteDirectory* directory) {
    while (IsoWriteNode* child = directory->firstChild) {
        directory->firstChild = child->next;
        delete child;
    }
}
