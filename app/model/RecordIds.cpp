// RecordIds.cpp: reading record IDs, the free IDs a store hands out, and the
// IDs that the records of a file take with the links to them.
#include "RecordIds.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace {

// The top level's parent: no record keeps it as its ID.
const int kTopLevel = -1;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The text without the blanks at its ends.
std::string Trimmed(const char* text) {
    const char* end = text + strlen(text);
    while (IsBlank(*text))
        ++text;
    while (end > text && IsBlank(end[-1]))
        --end;
    return std::string(text, end);
}

// The sign ("-" or "") and the digits without leading zeros of a plain
// decimal number; false for any other text.
bool SplitDecimal(const std::string& text, std::string& sign, std::string& digits) {
    size_t start = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
    if (start == text.size())
        return false;
    for (size_t i = start; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return false;
    }
    size_t first = text.find_first_not_of('0', start);
    digits = first == std::string::npos ? "0" : text.substr(first);
    sign = start == 1 && text[0] == '-' && digits != "0" ? "-" : "";
    return true;
}

// What makes two ID texts name one record: a number by its value, any other
// text as it stands without blanks at its ends.
std::string Key(const std::string& text) {
    const std::string trimmed = Trimmed(text.c_str());
    std::string sign, digits;
    return SplitDecimal(trimmed, sign, digits) ? sign + digits : trimmed;
}

} // namespace

bool ReadRecordId(const char* text, int& id) {
    std::string sign, digits;
    if (!text || !SplitDecimal(Trimmed(text), sign, digits) || digits.size() > 10)
        return false;
    long long value = 0;
    for (char digit : digits)
        value = value * 10 + (digit - '0');
    if (!sign.empty())
        value = -value;
    if (value < INT_MIN || value > INT_MAX)
        return false;
    id = static_cast<int>(value);
    return true;
}

std::vector<int> FreeRecordIds(std::vector<int> taken, size_t count, int floor) {
    std::vector<int> free;
    int highest = floor > 0 ? floor - 1 : -1;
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

void CRecordIdsRead::Note(const char* idText, const char* parentText) {
    m_records.push_back(TEXTS{idText != nullptr, parentText != nullptr, idText ? idText : "",
                              parentText ? parentText : ""});
}

const char* CRecordIdsRead::IdText(size_t record) const {
    return m_records[record].hasId ? m_records[record].id.c_str() : "(none)";
}

std::vector<CRecordIdsRead::RECORD> CRecordIdsRead::Assign(const std::vector<int>& held,
                                                           int floor) const {
    const size_t count = m_records.size();
    std::vector<RECORD> out(count, RECORD{kTopLevel, kTopLevel, false, true});
    std::vector<int> taken(held);
    std::unordered_set<int> kept(held.begin(), held.end());
    std::unordered_map<std::string, size_t> first; // an ID text's key, its first record
    std::unordered_set<int> parents;               // the numbers the parent texts give
    std::vector<size_t> renumbered;
    for (size_t i = 0; i < count; ++i) {
        const TEXTS& texts = m_records[i];
        int id = 0;
        if (texts.hasId && Key(texts.id) != "-1")
            first.emplace(Key(texts.id), i);
        if (texts.hasId && ReadRecordId(texts.id.c_str(), id) && id != kTopLevel &&
            kept.insert(id).second) {
            out[i].ID = id;
            out[i].Renumbered = false;
            taken.push_back(id);
        } else {
            renumbered.push_back(i);
        }
        if (texts.hasParent && ReadRecordId(texts.parent.c_str(), id))
            parents.insert(id);
    }
    // A free ID that a parent text gives would take in a record that the file
    // puts below a record it does not hold.
    std::vector<int> free = FreeRecordIds(taken, renumbered.size() + parents.size(), floor);
    free.erase(std::remove_if(free.begin(), free.end(),
                              [&parents](int id) { return parents.count(id) != 0; }),
               free.end());
    for (size_t k = 0; k < renumbered.size() && k < free.size(); ++k)
        out[renumbered[k]].ID = free[k];
    for (size_t i = 0; i < count; ++i) {
        const TEXTS& texts = m_records[i];
        if (!texts.hasParent)
            continue;
        const std::string key = Key(texts.parent);
        const auto named = first.find(key);
        RECORD& record = out[i];
        record.ParentRead = true;
        if (texts.hasId && key == Key(texts.id))
            record.ParentID = record.ID; // its own parent, left to the store
        else if (named != first.end())
            record.ParentID = out[named->second].ID;
        else
            record.ParentRead = ReadRecordId(texts.parent.c_str(), record.ParentID);
    }
    return out;
}
