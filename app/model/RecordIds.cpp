// RecordIds.cpp: reading record IDs, the free IDs a store hands out, and the
// records of a file that take new IDs with the links to them.
#include "RecordIds.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// The number at the text's start as strtoll reads it; false when there is
// none, or when it is beyond even a long long (two such numbers cannot be told
// apart).
bool ReadNumber(const char* text, long long& value) {
    if (!text)
        return false;
    char* end = nullptr;
    errno = 0;
    const long long number = strtoll(text, &end, 10);
    if (end == text || errno == ERANGE)
        return false;
    value = number;
    return true;
}

bool FitsInt(long long value) {
    return value >= INT_MIN && value <= INT_MAX;
}

} // namespace

bool ReadRecordId(const char* text, int& id) {
    long long value = 0;
    if (!ReadNumber(text, value) || !FitsInt(value))
        return false;
    id = static_cast<int>(value);
    return true;
}

int ReadParentId(const char* text, int missing) {
    if (!text)
        return missing;
    char* end = nullptr;
    errno = 0;
    const long long value = strtoll(text, &end, 10);
    if (end == text)
        return 0;
    return errno == ERANGE || !FitsInt(value) ? missing : static_cast<int>(value);
}

std::vector<int> FreeRecordIds(std::vector<int> taken, size_t count) {
    std::vector<int> free;
    int highest = -1;
    for (int id : taken)
        highest = std::max(highest, id);
    // New records have always taken the IDs above the highest; a file may hold
    // the highest ID an int has, and adding one to it would wrap to a negative
    // ID.
    for (long long id = highest + 1LL; free.size() < count && id <= INT_MAX; ++id)
        free.push_back(static_cast<int>(id));
    if (free.size() == count)
        return free;
    // Then the gaps below it, from 0 up.
    std::sort(taken.begin(), taken.end());
    auto next = std::lower_bound(taken.begin(), taken.end(), 0);
    for (int id = 0; free.size() < count && id < highest; ++id) {
        while (next != taken.end() && *next < id)
            ++next;
        if (next == taken.end() || *next != id)
            free.push_back(id);
    }
    return free;
}

void CRecordIdsRead::Note(size_t record, const char* idText, const char* parentText) {
    int id = 0;
    if (idText && !ReadRecordId(idText, id)) {
        m_renumbered.push_back(record);
        long long wide = 0;
        if (ReadNumber(idText, wide))
            m_wideIds.emplace(wide, record);
    }
    long long parent = 0;
    if (ReadNumber(parentText, parent) && !FitsInt(parent))
        m_wideParents.emplace_back(record, parent);
}

std::vector<std::pair<size_t, size_t>> CRecordIdsRead::Links() const {
    std::vector<std::pair<size_t, size_t>> links;
    for (const auto& child : m_wideParents) {
        const auto parent = m_wideIds.find(child.second);
        if (parent != m_wideIds.end())
            links.emplace_back(child.first, parent->second);
    }
    return links;
}
