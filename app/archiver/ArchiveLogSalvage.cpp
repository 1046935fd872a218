// ArchiveLogSalvage.cpp: the jobs of a damaged archive log (a file cut off
// when the machine stopped, a byte gone bad, one an editor saved again in
// UTF-16), as far as they can be read. A file that parses once its text is
// the program's again gives all its jobs; of one that does not, each entry is
// read alone, up to the end of the last element it closes, so that a damaged
// entry costs only itself, or only its end; a NUL byte costs nothing but
// itself.
#include "ArchiveLogger.h"

#include "Common/OXParser.h"
#include "Common/WidePath.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

const char kEntryTag[] = "<entry";
// An editor's mark of UTF-8 before the text.
const char kUtf8Mark[] = "\xEF\xBB\xBF";

// Turns a file that an editor saved again in UTF-16, with a byte-order mark
// or without, into the program's code page; leaves any other as it was.
// Without a mark, markup of ASCII names has a NUL in every other byte, and
// text of the code page none, or a few where it went bad.
void FromUtf16(std::string& text) {
    const auto byte = [&text](size_t at) { return static_cast<unsigned char>(text[at]); };
    size_t start = 0;
    bool little = true;
    if (text.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) {
        start = 2;
    } else if (text.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF) {
        start = 2;
        little = false;
    } else {
        size_t evenZeros = 0, oddZeros = 0;
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\0')
                ++(i % 2 == 0 ? evenZeros : oddZeros);
        const size_t pairs = text.size() / 2;
        if (pairs == 0)
            return;
        if (oddZeros * 2 > pairs && evenZeros * 4 < oddZeros)
            little = true;
        else if (evenZeros * 2 > pairs && oddZeros * 4 < evenZeros)
            little = false;
        else
            return;
    }
    std::u16string wide;
    for (size_t i = start; i + 1 < text.size(); i += 2)
        wide.push_back(static_cast<char16_t>(little ? byte(i) | byte(i + 1) << 8
                                                    : byte(i) << 8 | byte(i + 1)));
    text = BytesFromWide(wide, CP_ACP);
}

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-' || c == '.' ||
           c == ':';
}

// Whether an entry's start tag begins at text[at] (names in any case).
bool EntryStartsAt(const std::string& text, size_t at) {
    const size_t length = sizeof kEntryTag - 1;
    if (at + length >= text.size() || IsNameChar(text[at + length]))
        return false;
    for (size_t i = 0; i < length; ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != kEntryTag[i])
            return false;
    }
    return true;
}

std::vector<size_t> EntryStarts(const std::string& text) {
    std::vector<size_t> starts;
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        if (EntryStartsAt(text, at))
            starts.push_back(at);
    }
    return starts;
}

// The entry that chunk starts with, cut after the last tag that leaves its
// elements in order, and the elements still open then closed; empty when not
// even its start tag is whole. A text cut short stays out: only a closing
// tag ends what is kept.
std::string ClosedEntry(const std::string& chunk) {
    std::vector<std::string> open;
    std::vector<std::string> openAtCut;
    size_t cut = 0;
    for (size_t at = chunk.find('<'); at != std::string::npos; at = chunk.find('<', at)) {
        const size_t end = chunk.find('>', at);
        if (end == std::string::npos)
            break;
        const std::string tag = chunk.substr(at + 1, end - at - 1);
        at = end + 1;
        if (!tag.empty() && (tag[0] == '?' || tag[0] == '!'))
            continue;
        const bool closing = !tag.empty() && tag[0] == '/';
        size_t nameEnd = closing ? 1 : 0;
        while (nameEnd < tag.size() && IsNameChar(tag[nameEnd]))
            ++nameEnd;
        const std::string name = tag.substr(closing ? 1 : 0, nameEnd - (closing ? 1 : 0));
        if (name.empty())
            break; // a '<' that starts no tag: the markup goes wrong here
        if (closing) {
            if (open.empty() || lstrcmpiA(open.back().c_str(), name.c_str()) != 0)
                break;
            open.pop_back();
        } else if (tag.back() != '/') {
            open.push_back(name);
            if (open.size() > 1)
                continue;
        }
        cut = at;
        openAtCut = open;
        if (open.empty())
            break; // the entry is whole
    }
    if (cut == 0)
        return std::string();
    std::string closed = chunk.substr(0, cut);
    for (auto name = openAtCut.rbegin(); name != openAtCut.rend(); ++name)
        closed += "</" + *name + ">";
    return closed;
}

} // namespace

void CArchiveLogger::SalvageJobs(const std::string& damaged, SFileContent& content) {
    std::string text = damaged;
    FromUtf16(text);
    // A NUL byte (a bad sector reads as a run of them) is no character of a
    // log: the parser would stop at it, and lose the rest of its entry.
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    if (text.compare(0, sizeof kUtf8Mark - 1, kUtf8Mark) == 0)
        text.erase(0, sizeof kUtf8Mark - 1);
    COXParser whole;
    if (whole.Parse(text.c_str())) {
        ReadDocument(whole, content);
        return;
    }
    JobList& jobs = content.jobs;
    const std::vector<size_t> starts = EntryStarts(text);
    for (size_t i = 0; i < starts.size(); ++i) {
        const size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        const std::string entry = ClosedEntry(text.substr(starts[i], end - starts[i]));
        COXParser parser;
        if (entry.empty() || !parser.Parse(entry.c_str()))
            continue;
        for (int j = 0; j < parser.GetRoot()->GetObjectCount(); ++j) {
            const COXParserObject* object = parser.GetRoot()->GetObject(j);
            if (object->GetType() != COXParserObject::TYPE_ELEMENT)
                continue;
            const auto* element = static_cast<const COXParserElement*>(object);
            std::unique_ptr<CJobArchListEntry> job;
            if (element->FindAttribute("id", 0))
                job = ReadJob(element);
            // An entry cut before its target names no archive.
            if (job && *job->GetTarget())
                jobs.push_back(std::move(job));
            break;
        }
    }
}
