// RecordIdentity.cpp: lineages and record names of the shared store files.
#include "RecordIdentity.h"

#include "RecordIds.h"

#include "Common/MarkupText.h"
#include "Common/OXParser.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <unordered_set>

// Joins the system time (high, then low half in hex), the process ID, the performance counter and
// a counter kept across calls by hyphens; the interlocked counter keeps two calls in one tick of
// one process apart.
std::string NewLineage() {
    static LONG counter = 0;
    const LONG count = InterlockedIncrement(&counter);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    FILETIME time;
    GetSystemTimeAsFileTime(&time);
    char text[64];
    snprintf(text, sizeof text, "%08lx%08lx-%lx-%llx-%lx",
             static_cast<unsigned long>(time.dwHighDateTime),
             static_cast<unsigned long>(time.dwLowDateTime),
             static_cast<unsigned long>(GetCurrentProcessId()),
             static_cast<unsigned long long>(now.QuadPart), static_cast<unsigned long>(count));
    return text;
}

// The map runs in key order, so {"a":3, "b":7} gives "a:3 b:7".
std::string KnownText(const std::map<std::string, int>& known) {
    std::string text;
    for (const auto& lineage : known) {
        if (!text.empty())
            text += ' ';
        text += lineage.first + ":" + std::to_string(lineage.second);
    }
    return text;
}

// Splits at whitespace and at each word's last colon. A word with no readable ID after that colon
// is skipped, and a repeated lineage keeps its highest mark: "x:2 x:5" gives x to 5.
std::map<std::string, int> ReadKnown(const char* text) {
    std::map<std::string, int> known;
    std::istringstream words(text ? text : "");
    std::string word;
    while (words >> word) {
        const size_t colon = word.rfind(':');
        int mark = 0;
        if (colon != std::string::npos && ReadRecordId(word.c_str() + colon + 1, mark))
            known[word.substr(0, colon)] = std::max(known[word.substr(0, colon)], mark);
    }
    return known;
}

std::string RecordName(const std::string& lineage, const std::string& born, int id) {
    return born.empty() ? lineage + ":" + std::to_string(id) : born;
}

// born must hold at least as many entries as ids. The first pass reserves only the ID names of
// records without a Born. For example, in lineage "L", A (ID 1, no Born) takes "L:1"; B (ID 2,
// Born "L:1") finds it taken and gets "L:2".
std::vector<std::string> RecordNames(const std::string& lineage,
                                     const std::vector<std::string>& born,
                                     const std::vector<int>& ids) {
    std::vector<std::string> names;
    std::unordered_set<std::string> taken;
    for (size_t i = 0; i < ids.size(); ++i) {
        names.push_back(RecordName(lineage, std::string(), ids[i]));
        if (born[i].empty())
            taken.insert(names.back());
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        if (born[i].empty())
            continue;
        if (!taken.count(born[i]))
            names[i] = born[i];
        else if (taken.count(names[i]))
            names[i] = RecordName(NewLineage(), std::string(), ids[i]);
        // Reserving each name given means a second record repeating the same Born falls back to
        // its ID, or to a fresh lineage.
        taken.insert(names[i]);
    }
    return names;
}

// The lineage is the text before the last colon, and another lineage's mark is exclusive. With
// known {"M":5}, "M:4" is known and "M:5" is not; a name with no colon is never known.
bool FileKnows(const std::string& fileLineage, const std::map<std::string, int>& known,
               const std::string& name) {
    const size_t colon = name.rfind(':');
    if (colon == std::string::npos)
        return false;
    const std::string lineage = name.substr(0, colon);
    if (lineage == fileLineage)
        return true;
    const auto took = known.find(lineage);
    int id = 0;
    return took != known.end() && ReadRecordId(name.c_str() + colon + 1, id) && id < took->second;
}

// The colon is part of the compared prefix, so maker "ab" does not match "abc:1"; an empty maker
// matches no name.
bool MadeBy(const std::string& maker, const std::string& name) {
    return !maker.empty() && name.compare(0, maker.size() + 1, maker + ":") == 0;
}

// For example, known {"M":5} against a file with {"M":3}, or with no "M", is true.
bool FileWentBack(const SFileLineage& file, const SFileLineage& known) {
    if (!file.named || file.lineage != known.lineage)
        return false;
    for (const auto& took : known.known) {
        const auto there = file.known.find(took.first);
        if (there == file.known.end() || there->second < took.second)
            return true;
    }
    return false;
}

// Marks only rise. The file's own lineage is dropped from Known at the end, since FileKnows takes
// every record of the file's own lineage as known anyway.
void TakeInKnown(SFileLineage& file, const SFileLineage& known, int knownMark) {
    if (known.lineage != file.lineage) {
        int& mark = file.known[known.lineage];
        mark = std::max(mark, knownMark);
    }
    for (const auto& took : known.known) {
        int& mark = file.known[took.first];
        mark = std::max(mark, took.second);
    }
    file.known.erase(file.lineage);
}

// One name from the maker is enough to raise its mark; with none, known stays as it was.
void NoteMade(SFileLineage& file, const std::string& maker, const std::vector<std::string>& names,
              int mark) {
    for (const std::string& name : names) {
        if (MadeBy(maker, name)) {
            int& known = file.known[maker];
            known = std::max(known, mark);
            return;
        }
    }
}

std::string LineageAttributes(const SFileLineage& lineage) {
    std::string text;
    if (lineage.named)
        text +=
            " Lineage=\"" + EscapeMarkup(lineage.lineage.c_str(), EMarkupQuotes::Escaped) + "\"";
    if (!lineage.known.empty())
        text += " Known=\"" +
                EscapeMarkup(KnownText(lineage.known).c_str(), EMarkupQuotes::Escaped) + "\"";
    return text;
}

// A null root gives an unnamed lineage with nothing known. A Lineage attribute marks the file
// named even when its value is empty.
SFileLineage ReadLineage(const COXParserElement* root) {
    SFileLineage lineage;
    if (const COXAttribute* name = root ? root->FindAttribute("Lineage", 0) : nullptr) {
        lineage.named = true;
        lineage.lineage = name->GetValueText();
    }
    if (const COXAttribute* known = root ? root->FindAttribute("Known", 0) : nullptr)
        lineage.known = ReadKnown(known->GetValueText());
    return lineage;
}

// openingTag must end in '>', which is cut off and put back after Born. "<Entry>x</Entry>" with
// born "M:3" gives "<Entry Born="M:3">x</Entry>". An element that does not start with exactly that
// tag comes back unchanged.
std::string WithBorn(const std::string& element, const char* openingTag, const std::string& born) {
    const size_t tagLength = strlen(openingTag);
    if (born.empty() || element.compare(0, tagLength, openingTag) != 0)
        return element;
    return element.substr(0, tagLength - 1) + " Born=\"" +
           EscapeMarkup(born.c_str(), EMarkupQuotes::Escaped) + "\">" + element.substr(tagLength);
}
