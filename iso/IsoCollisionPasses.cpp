// IsoCollisionPasses.cpp: the renaming passes of one directory's 9660 and
// Joliet names, computed by groups of equal names (see IsoCollisionPasses.h).
//
// A pass, restated by groups: every name held by two or more children sends
// all its holders but the last in list order on to the name's hashed form; the
// last one goes too when a child earlier in the list arrives at its name in
// the same pass, which can run on from name to name. Each name keeps its
// holders in a heap by list position, so that a group moves on as a whole,
// leaving its last behind, and groups that meet are merged, the smaller into
// the larger.
//
// The passes end when no name is shared. They never end when the holders on
// some hash chains outnumber the names on those chains, which is counted once
// holders first meet names already held, or when the holders' configuration
// comes back: the set of names held only grows, so the configurations after
// its last growth are compared by a hash kept up to date with every move.
#include "IsoCollisionPasses.h"

#include "IsoErrors.h"
#include "IsoNames.h"

#include "Common/WidePath.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr int kMaxPasses = 50000;
constexpr uint32_t kCodeCount = 36 * 36 * 36 * 36;
// Not divisible by 2 or 3, so that stepping by it visits every code.
constexpr uint32_t kCodeStride = 1000003;

uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The holders of one name that move on to the same hashed form (files, or
// directories), by list position: a max-heap, so that the last in list order
// is at its top, with the first position and the sum of their keys beside it.
struct SHolders {
    std::vector<uint32_t> heap;
    uint32_t first = kNone;
    uint64_t keys = 0;

    // A holder's share of the configuration's hash.
    static uint64_t Key(uint32_t position) { return Mix(position) | 1; }

    bool Empty() const { return heap.empty(); }
    size_t Size() const { return heap.size(); }
    uint32_t Last() const { return heap.front(); }
    void Push(uint32_t position) {
        heap.push_back(position);
        std::push_heap(heap.begin(), heap.end());
        first = std::min(first, position);
        keys += Key(position);
    }
    uint32_t PopLast() {
        std::pop_heap(heap.begin(), heap.end());
        const uint32_t last = heap.back();
        heap.pop_back();
        keys -= Key(last);
        if (heap.empty())
            first = kNone;
        return last;
    }
    void Merge(SHolders&& other) {
        if (heap.size() < other.heap.size())
            std::swap(heap, other.heap);
        for (uint32_t position : other.heap) {
            heap.push_back(position);
            std::push_heap(heap.begin(), heap.end());
        }
        first = std::min(first, other.first);
        keys += other.keys;
        other = SHolders();
    }
};

// One name: its holders by kind, its hashed forms once made, and the marks of
// the pass under way.
struct SSlot {
    SHolders of[2];
    uint32_t next[2] = {kNone, kNone};
    bool reported[2] = {false, false}; // the move to next[kind] was reported
    uint32_t codesTried[2] = {0, 0};
    int arrivalPass = 0; // when firstArrival belongs to this pass
    uint32_t firstArrival = kNone;
    int displacedPass = 0; // when its last holder moves on in this pass
    int listedPass = 0;    // when it is listed among the pass's crowded names

    size_t Size() const { return of[0].Size() + of[1].Size(); }
    int LastKind() const {
        if (of[1].Empty())
            return 0;
        if (of[0].Empty())
            return 1;
        return of[1].Last() > of[0].Last() ? 1 : 0;
    }
    uint32_t Last() const { return of[LastKind()].Last(); }
};

std::string Printable(const std::string& name) {
    return name;
}
std::string Printable(const std::u16string& name) {
    return BytesFromWide(name, CP_UTF8);
}
uint32_t HashOf(const std::string& name) {
    return IsoNameHash(name.data(), name.size());
}
uint32_t HashOf(const std::u16string& name) {
    return IsoNameHash(name);
}

// The passes over the names of one kind (9660 or Joliet) of one directory.
// Name is std::string or std::u16string; with byKind, directories and files
// move on to different hashed forms (kind 1 and 0).
template <typename Name> class CCollisionPasses {
public:
    using HashedFn = Name (*)(const Name& name, bool directory);
    // The hashed form with the four digits given.
    using CodedFn = Name (*)(const Name& name, bool directory, const std::string& code);

    CCollisionPasses(Name IsoWriteNode::*field, bool byKind, HashedFn hashed, CodedFn coded,
                     const char* what, std::string* report)
        : m_field(field), m_byKind(byKind), m_hashed(hashed), m_coded(coded), m_what(what),
          m_report(report) {}

    int Resolve(const std::vector<IsoWriteNode*>& children) {
        std::vector<uint32_t> ids;
        ids.reserve(children.size());
        for (const IsoWriteNode* child : children)
            ids.push_back(Intern(child->*m_field));
        if (m_names.size() == children.size())
            return kIsoOk; // no name is shared
        m_slots.resize(m_names.size());
        for (uint32_t position = 0; position < children.size(); ++position)
            m_slots[ids[position]].of[KindOf(children[position])].Push(position);
        for (uint32_t id = 0; id < m_slots.size(); ++id) {
            m_occupied += 1;
            m_state += (m_slots[id].of[0].keys + m_slots[id].of[1].keys) * NameKey(id);
            if (m_slots[id].Size() > 1)
                m_crowded.push_back(id);
        }
        std::unordered_set<uint64_t> seen = {m_state};
        bool counted = false;
        while (!m_crowded.empty() && m_pass < kMaxPasses) {
            const size_t occupied = m_occupied;
            Pass();
            if (m_occupied != occupied) {
                seen.clear();
            } else if (!counted) {
                // Holders have begun to meet names already held: a hash chain
                // may have run into itself.
                counted = true;
                if (TooFewNames())
                    break;
            }
            if (!seen.insert(m_state).second)
                break; // the configuration came back: the passes would go round for ever
        }
        if (!m_crowded.empty() && !Separate())
            return kIsoErrTooManyCollisions;
        for (uint32_t id = 0; id < m_slots.size(); ++id)
            for (const SHolders& holders : m_slots[id].of)
                for (uint32_t position : holders.heap)
                    children[position]->*m_field = m_names[id];
        return kIsoOk;
    }

private:
    struct SDeparture {
        uint32_t from;
        int kind;
        uint32_t to;
        int lastKind; // of the name it leaves, when the pass began
    };

    int KindOf(const IsoWriteNode* node) const { return m_byKind && node->IsDirectory() ? 1 : 0; }

    // The name's number; its slot is made with it once the slots are.
    uint32_t Intern(const Name& name) {
        const auto found = m_ids.emplace(name, uint32_t(m_names.size()));
        if (found.second) {
            m_names.push_back(name);
            if (!m_slots.empty())
                m_slots.emplace_back();
        }
        return found.first->second;
    }

    // A name's share of the configuration's hash is its holders' keys times its own.
    static uint64_t NameKey(uint32_t id) { return Mix(0x5A17ull ^ (uint64_t(id) << 20)); }

    // The name that holders of a name of that kind move on to, made once.
    uint32_t Next(uint32_t id, int kind) {
        if (m_slots[id].next[kind] == kNone) {
            const Name hashed = m_hashed(m_names[id], kind == 1);
            const uint32_t to = Intern(hashed);
            m_slots[id].next[kind] = to;
        }
        return m_slots[id].next[kind];
    }

    // Whether the holders of the shared names, and everyone on their hash
    // chains, outnumber the names those chains hold: holders only ever move
    // along their chains, so two of them would always share a name.
    bool TooFewNames() {
        std::unordered_set<uint64_t> pairs; // name * 2 + kind
        std::unordered_set<uint32_t> names;
        std::vector<uint64_t> stack;
        for (uint32_t id : m_crowded)
            for (int kind = 0; kind < 2; ++kind)
                if (!m_slots[id].of[kind].Empty())
                    stack.push_back(uint64_t(id) * 2 + kind);
        size_t holders = 0;
        while (!stack.empty()) {
            const uint64_t pair = stack.back();
            stack.pop_back();
            if (!pairs.insert(pair).second)
                continue;
            const uint32_t id = uint32_t(pair / 2);
            const int kind = int(pair % 2);
            names.insert(id);
            holders += m_slots[id].of[kind].Size();
            stack.push_back(uint64_t(Next(id, kind)) * 2 + kind);
        }
        return holders > names.size();
    }

    // A holder at that position moves to the name in this pass: the name's
    // last holder is displaced when one comes earlier in the list.
    void Arrive(uint32_t to, uint32_t position) {
        SSlot& slot = m_slots[to];
        if (slot.arrivalPass == m_pass) {
            slot.firstArrival = std::min(slot.firstArrival, position);
            return;
        }
        slot.arrivalPass = m_pass;
        slot.firstArrival = position;
        if (slot.Size() > 0)
            m_keepers.push({slot.Last(), to});
    }

    void Depart(uint32_t from, int kind, int lastKind) {
        const uint32_t to = Next(from, kind);
        m_departures.push_back({from, kind, to, lastKind});
    }

    void Pass() {
        ++m_pass;
        m_departures.clear();
        // Who moves on: every holder of a shared name but its last ...
        for (uint32_t id : m_crowded) {
            const int lastKind = m_slots[id].LastKind();
            for (int kind = 0; kind < 2; ++kind)
                if (m_slots[id].of[kind].Size() > (kind == lastKind ? 1u : 0u))
                    Depart(id, kind, lastKind);
        }
        for (const SDeparture& departure : m_departures)
            Arrive(departure.to, m_slots[departure.from].of[departure.kind].first);
        // ... and a last holder that one earlier in the list arrives before, in
        // list order, as each such move can displace the next.
        while (!m_keepers.empty()) {
            const auto [position, id] = m_keepers.top();
            m_keepers.pop();
            if (m_slots[id].firstArrival >= position)
                continue;
            m_slots[id].displacedPass = m_pass;
            const int lastKind = m_slots[id].LastKind();
            Depart(id, lastKind, lastKind);
            Arrive(m_departures.back().to, position);
        }
        Move();
    }

    // The groups leave their names, then enter the new ones.
    void Move() {
        struct SGroup {
            uint32_t to;
            int kind;
            SHolders holders;
        };
        std::vector<SGroup> groups;
        for (const SDeparture& departure : m_departures) {
            SSlot& from = m_slots[departure.from];
            SHolders& holders = from.of[departure.kind];
            if (holders.Empty())
                continue; // taken whole by the name's other departure
            if (!from.reported[departure.kind]) {
                from.reported[departure.kind] = true;
                IsoReportRename(m_what, Printable(m_names[departure.from]),
                                Printable(m_names[departure.to]), m_report);
            }
            SGroup group{departure.to, departure.kind, std::move(holders)};
            holders = SHolders();
            if (departure.kind == departure.lastKind && from.displacedPass != m_pass)
                holders.Push(group.holders.PopLast());
            m_state -= group.holders.keys * NameKey(departure.from);
            if (from.Size() == 0)
                m_occupied -= 1;
            groups.push_back(std::move(group));
        }
        std::vector<uint32_t> touched;
        for (const SDeparture& departure : m_departures)
            touched.push_back(departure.from);
        for (SGroup& group : groups) {
            SSlot& to = m_slots[group.to];
            if (to.Size() == 0)
                m_occupied += 1;
            m_state += group.holders.keys * NameKey(group.to);
            to.of[group.kind].Merge(std::move(group.holders));
            touched.push_back(group.to);
        }
        m_crowded.clear();
        for (uint32_t id : touched) {
            SSlot& slot = m_slots[id];
            if (slot.Size() > 1 && slot.listedPass != m_pass) {
                slot.listedPass = m_pass;
                m_crowded.push_back(id);
            }
        }
    }

    // The passes will not end: in every name still shared the last holder
    // keeps it and the others take forms of it with other codes.
    bool Separate() {
        const std::vector<uint32_t> crowded = m_crowded;
        for (uint32_t id : crowded) {
            const int lastKind = m_slots[id].LastKind();
            std::vector<std::pair<uint32_t, int>> others;
            for (int kind = 0; kind < 2; ++kind) {
                SHolders& holders = m_slots[id].of[kind];
                const uint32_t keep = kind == lastKind ? holders.PopLast() : kNone;
                for (uint32_t position : holders.heap)
                    others.push_back({position, kind});
                holders = SHolders();
                if (keep != kNone)
                    holders.Push(keep);
            }
            std::sort(others.rbegin(), others.rend());
            const Name plain = m_names[id];
            const std::string printable = Printable(plain);
            for (const auto& [position, kind] : others) {
                const uint32_t to = Recode(id, plain, printable, kind);
                if (to == kNone)
                    return false;
                m_slots[to].of[kind].Push(position);
            }
        }
        m_crowded.clear();
        return true;
    }

    // A name no one holds: a form of the name with other digits, codes from
    // the name's hash stepped by a counter kept per name, so that a large
    // group probes each code once.
    uint32_t Recode(uint32_t id, const Name& plain, const std::string& printable, int kind) {
        const uint32_t base = HashOf(plain) % kCodeCount;
        while (++m_slots[id].codesTried[kind] < kCodeCount) {
            const uint64_t step = uint64_t(m_slots[id].codesTried[kind]) * kCodeStride;
            const uint32_t code = uint32_t((base + step) % kCodeCount);
            const Name candidate = m_coded(plain, kind == 1, IsoHashCode(code));
            const uint32_t to = Intern(candidate);
            if (m_slots[to].Size() == 0) {
                IsoReportRename(m_what, printable, Printable(candidate), m_report);
                return to;
            }
        }
        return kNone;
    }

    Name IsoWriteNode::*m_field;
    bool m_byKind;
    HashedFn m_hashed;
    CodedFn m_coded;
    const char* m_what; // the word of the reported renamings
    std::string* m_report;
    std::unordered_map<Name, uint32_t> m_ids;
    std::vector<Name> m_names;
    std::vector<SSlot> m_slots;
    std::vector<uint32_t> m_crowded;
    std::vector<SDeparture> m_departures;
    std::priority_queue<std::pair<uint32_t, uint32_t>, std::vector<std::pair<uint32_t, uint32_t>>,
                        std::greater<>>
        m_keepers;
    int m_pass = 0;
    size_t m_occupied = 0;
    uint64_t m_state = 0;
};

std::u16string HashedJoliet(const std::u16string& name, bool) {
    return IsoShortNameJoliet(name, true);
}

std::string Coded9660(const std::string& name, bool directory, const std::string& code) {
    return IsoCodedName9660(name, directory, code);
}

std::u16string CodedJoliet(const std::u16string& name, bool, const std::string& code) {
    return IsoCodedNameJoliet(name, code);
}

} // namespace

int IsoResolveCollisions(const std::vector<IsoWriteNode*>& children, std::string* report) {
    CCollisionPasses<std::string> names9660(&IsoWriteNode::name9660, true, IsoHashedName9660,
                                            Coded9660, "remangled", report);
    const int status = names9660.Resolve(children);
    if (status < 0)
        return status;
    CCollisionPasses<std::u16string> namesJoliet(&IsoWriteNode::nameJoliet, false, HashedJoliet,
                                                 CodedJoliet, "joliet mangle", report);
    return namesJoliet.Resolve(children);
}
