// ArchiveLogSalvage.cpp: the jobs of a damaged archive log (a file cut off
// when the machine stopped, a byte gone bad, one an editor saved again in
// UTF-16), as far as they can be read. A file that parses once its text is
// the program's again gives all its jobs; of one that does not, each entry is
// read alone, up to the end of the last element it closes, so that a damaged
// entry costs only itself, or only its end; a NUL byte costs nothing but
// itself.
//
// A NUL byte in a path may stand for a letter it took the place of, or for
// none: a path that merely lost it would name another file, and its job
// would be taken for another. What the program holds, or else the disk, tells
// which letter it was: for an archived recording, only a file that is the
// recording by the log's other facts (its call id, the size and time of its
// copy). A path that nothing tells keeps what is left of it, or where that
// names another file, a mark where its letters went.
#include "ArchiveLogger.h"

#include "ArchiveFileListEntry.h"
#include "ArchivePaths.h"
#include "ArchiveTypes.h"

#include "Common/OXParser.h"
#include "Common/WidePath.h"
#include "framework/Sync.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

const char kEntryTag[] = "<entry";
// Where a NUL byte stood in the text of a path: never a letter of a path
// (Windows names hold no control characters), nor of the log's markup.
const char kLostLetter = '\x01';
// In place of a run of lost letters that nothing tells (MarkedDamaged).
const char kLetterNotTold = '?';
// The elements whose text is a path.
const char* const kPathElements[] = {"file", "target"};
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

// Whether the tag whose name starts at text[at] is the start tag of an
// element whose text is a path.
bool IsPathTag(const std::string& text, size_t at) {
    size_t nameEnd = at;
    while (nameEnd < text.size() && IsNameChar(text[nameEnd]))
        ++nameEnd;
    const std::string name = text.substr(at, nameEnd - at);
    return std::any_of(std::begin(kPathElements), std::end(kPathElements),
                       [&](const char* path) { return lstrcmpiA(name.c_str(), path) == 0; });
}

// A NUL byte (a bad sector reads as a run of them, a crash may leave a log of
// nothing else) is no character of a log: the parser would stop at it, and
// lose the rest of its entry. In the text of a path, past the end of a path
// element's start tag and before the next tag, it leaves its place behind;
// elsewhere it goes. One pass: each byte is looked at once (a tag's name once
// more), so a run of a megabyte costs no more than a megabyte of text.
void MarkLostLetters(std::string& text) {
    std::string marked;
    marked.reserve(text.size());
    // The last tag begun: whether it is a path element's, and whether it ended.
    bool pathTag = false;
    bool tagEnded = false;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\0') {
            if (pathTag && tagEnded)
                marked += kLostLetter;
            continue;
        }
        if (c == '<') {
            pathTag = IsPathTag(text, at + 1);
            tagEnded = false;
        } else if (c == '>') {
            tagEnded = true;
        }
        marked += c;
    }
    text.swap(marked);
}

bool HasLostLetters(const char* path) {
    return path != nullptr && strchr(path, kLostLetter) != nullptr;
}

bool HasLostLetters(const CJobArchListEntry& job) {
    if (HasLostLetters(job.GetTarget()))
        return true;
    for (int i = 0; i < job.GetFileCount(); ++i) {
        if (HasLostLetters(job.GetFile(i)->GetPath()))
            return true;
    }
    return std::any_of(job.GetSkippedFiles().begin(), job.GetSkippedFiles().end(),
                       [](const CKWString& path) { return HasLostLetters(path); });
}

std::string WithoutLostLetters(const char* path) {
    std::string rest(path ? path : "");
    rest.erase(std::remove(rest.begin(), rest.end(), kLostLetter), rest.end());
    return rest;
}

// The path with a '?' for each run of its lost letters. No Windows name holds
// it, so the path names no file, and a reader of the log sees where the
// letters went.
std::string MarkedDamaged(const char* path) {
    const std::string damaged(path ? path : "");
    std::string marked;
    for (size_t at = 0; at < damaged.size(); ++at) {
        if (damaged[at] != kLostLetter)
            marked += damaged[at];
        else if (at == 0 || damaged[at - 1] != kLostLetter)
            marked += kLetterNotTold;
    }
    return marked;
}

bool SameLetter(char a, char b, bool caseless) {
    if (!caseless)
        return a == b;
    char pair[2] = {a, b};
    ::CharUpperBuffA(pair, 2);
    return pair[0] == pair[1];
}

// The longest pattern or name that Fit compares: longer than any path the
// program archives, and its table stays small.
const size_t kLongestFit = 1024;

// Whether name fits pattern, in which each run of lost letters stands for
// none or for as many letters as the run is long; filled then holds pattern
// with each run replaced by the letters of name it stands for. Each run may
// go two ways, so a trial of every way would take time that doubles with each
// run: a table of the places in both that fit keeps it to their product.
bool Fit(const char* pattern, const char* name, bool caseless, std::string& filled) {
    const size_t patternLength = strlen(pattern);
    const size_t nameLength = strlen(name);
    if (patternLength > kLongestFit || nameLength > kLongestFit)
        return false;
    const size_t width = nameLength + 1;
    // fits[i * width + j]: the pattern from i fits the name from j.
    std::vector<char> fits((patternLength + 1) * width, 0);
    fits[patternLength * width + nameLength] = 1;
    for (size_t i = patternLength; i-- > 0;) {
        size_t run = 0;
        while (pattern[i + run] == kLostLetter)
            ++run;
        for (size_t j = 0; j <= nameLength; ++j) {
            char& fit = fits[i * width + j];
            if (run == 0) {
                fit = j < nameLength && SameLetter(pattern[i], name[j], caseless) &&
                      fits[(i + 1) * width + j + 1];
            } else {
                // The byte was put between two letters, or took the place of one.
                fit = fits[(i + run) * width + j] ||
                      (j + run <= nameLength && fits[(i + run) * width + j + run]);
            }
        }
    }
    if (!fits[0])
        return false;
    for (size_t i = 0, j = 0; i < patternLength;) {
        if (pattern[i] != kLostLetter) {
            filled += pattern[i++];
            ++j;
            continue;
        }
        size_t run = 0;
        while (pattern[i + run] == kLostLetter)
            ++run;
        if (!fits[(i + run) * width + j]) {
            filled.append(name + j, run);
            j += run;
        }
        i += run;
    }
    return true;
}

// The one way in which the names that fit a pattern fill it in; false for
// none or for more than one.
bool TheOneFit(const std::set<std::string>& fits, std::string& filled) {
    if (fits.size() != 1)
        return false;
    filled = *fits.begin();
    return true;
}

// The one of names that pattern fits, filled in; false when none does or
// they fill it in more than one way.
bool FitOne(const std::string& pattern, const std::vector<std::string>& names,
            std::string& filled) {
    std::set<std::string> fits;
    for (const std::string& name : names) {
        std::string fit;
        if (Fit(pattern.c_str(), name.c_str(), true, fit))
            fits.insert(fit);
    }
    return TheOneFit(fits, filled);
}

// Calls visit with each item of folder (no trailing separator), "." and ".."
// left out.
void ForEachItem(const std::string& folder,
                 const std::function<void(const WIN32_FIND_DATAA& found)>& visit) {
    WIN32_FIND_DATAA found;
    const HANDLE search = ::FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (strcmp(found.cFileName, ".") != 0 && strcmp(found.cFileName, "..") != 0)
            visit(found);
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
}

std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = path.find('\\'); at != std::string::npos; at = path.find('\\', start)) {
        pieces.push_back(path.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(path.substr(start));
    return pieces;
}

std::string JoinPath(const std::vector<std::string>& pieces, size_t count) {
    std::string path;
    for (size_t i = 0; i < count; ++i)
        path += (i == 0 ? "" : "\\") + pieces[i];
    return path;
}

// Whether the folder that holds piece i of a path is looked in for the names
// that fit it: a drive, a share's server or its name is not looked for.
bool MayLookIn(const std::vector<std::string>& pieces, size_t i) {
    return i > 0 && !pieces[0].empty();
}

// Fills in, piece by piece, the lost letters of the pieces of path before
// last (the folders above its name when last is the last piece): each is the
// one name in its folder that fits it. False when one cannot be told.
bool FillFolders(std::vector<std::string>& pieces, size_t last) {
    for (size_t i = 0; i < last; ++i) {
        if (!HasLostLetters(pieces[i].c_str()))
            continue;
        if (!MayLookIn(pieces, i))
            return false;
        std::vector<std::string> names;
        ForEachItem(JoinPath(pieces, i), [&](const WIN32_FIND_DATAA& found) {
            if (i + 1 == pieces.size() || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                names.push_back(found.cFileName);
        });
        if (!FitOne(pieces[i], names, pieces[i]))
            return false;
    }
    return true;
}

// What the log keeps of an archived recording beside its path.
struct SLoggedFacts {
    LONG callId = 0;
    SCopyState state; // of its copy, for a job that wrote a folder archive
};

// Whether a file of those attributes, size and last write time may be the
// recording the log names: no folder, and where the log keeps the size and
// last write time of its copy (a copy has its original's), those. Asked
// before the file's name, which costs more.
bool HasLoggedState(DWORD attributes, ULONGLONG size, const FILETIME& lastWrite,
                    const SLoggedFacts& facts) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
           (!facts.state.known || (size == facts.state.size &&
                                   ::CompareFileTime(&lastWrite, &facts.state.writeTime) == 0));
}

ULONGLONG SizeOf(DWORD high, DWORD low) {
    return static_cast<ULONGLONG>(high) << 32 | low;
}

// Whether the file at path, last written at lastWrite, has the call id the
// log keeps of the recording, as a run gives it.
bool HasLoggedCallId(const std::string& path, const FILETIME& lastWrite,
                     const SLoggedFacts& facts) {
    if (facts.callId == 0)
        return false;
    CKWFileListEntry recording;
    recording.SetPath(path.c_str());
    SetLoggedCallId(recording, true, lastWrite);
    return recording.GetStartTime() == facts.callId;
}

// Of the names of the file found in folder, those that the recording's name
// (pattern) fits, filled in, when the file is the recording the log names by
// its other facts. A name that fits is not enough: the recordings beside the
// lost one often differ from it by a single digit, and one of them may be all
// that is left after a run deleted the originals. A copy's name is read also
// without the number it took in its archive.
void CollectFits(const std::string& folder, const WIN32_FIND_DATAA& found, bool copy,
                 const std::string& pattern, const SLoggedFacts& facts,
                 std::set<std::string>& fits) {
    if (!HasLoggedState(found.dwFileAttributes, SizeOf(found.nFileSizeHigh, found.nFileSizeLow),
                        found.ftLastWriteTime, facts))
        return;
    std::vector<std::string> names = {found.cFileName};
    if (copy)
        names.emplace_back(static_cast<const char*>(NameBeforeNumber(found.cFileName)));
    std::set<std::string> fitting;
    for (const std::string& name : names) {
        std::string fit;
        if (Fit(pattern.c_str(), name.c_str(), true, fit))
            fitting.insert(fit);
    }
    if (!fitting.empty() &&
        HasLoggedCallId(folder + "\\" + found.cFileName, found.ftLastWriteTime, facts))
        fits.insert(fitting.begin(), fitting.end());
}

// The recording's name (pattern) filled in from the one file in its folder
// that it fits and that is the recording logged.
bool FillFromOriginals(const std::string& folder, const std::string& pattern,
                       const SLoggedFacts& facts, std::string& filled) {
    std::set<std::string> fits;
    ForEachItem(folder, [&](const WIN32_FIND_DATAA& found) {
        CollectFits(folder, found, false, pattern, facts, fits);
    });
    return TheOneFit(fits, filled);
}

// The same from the copies below the folder archive at target: the name of
// the original that the one copy that is the recording logged tells.
bool FillFromCopies(const std::string& target, const std::string& pattern,
                    const SLoggedFacts& facts, std::string& filled) {
    std::set<std::string> fits;
    std::function<void(const std::string&)> walk = [&](const std::string& folder) {
        ForEachItem(folder, [&](const WIN32_FIND_DATAA& found) {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                CollectFits(folder, found, true, pattern, facts, fits);
            else if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
                walk(folder + "\\" + found.cFileName);
        });
    };
    std::string root = target;
    while (!root.empty() && root.back() == '\\')
        root.pop_back();
    walk(root);
    return TheOneFit(fits, filled);
}

// A path that is no recording's (a target, a recording left out, which the
// log names by their paths alone) with its lost letters filled in from the
// disk: each piece the one name in its folder that fits; empty when they
// cannot be told.
std::string FillFromDisk(const char* path) {
    std::vector<std::string> pieces = SplitPath(path);
    if (!FillFolders(pieces, pieces.size()))
        return std::string();
    return JoinPath(pieces, pieces.size());
}

// An archived recording's path with its lost letters filled in from the
// disk: its folders as any path's, its name from the original or else its
// copy in the folder archive at copies (empty for none), but only from the
// file that the log's facts tell for the recording; empty when they cannot
// be told.
std::string FillRecordingFromDisk(const char* path, const std::string& copies,
                                  const SLoggedFacts& facts) {
    std::vector<std::string> pieces = SplitPath(path);
    const size_t last = pieces.size() - 1;
    if (!FillFolders(pieces, last))
        return std::string();
    if (HasLostLetters(pieces[last].c_str()) &&
        !(MayLookIn(pieces, last) &&
          FillFromOriginals(JoinPath(pieces, last), pieces[last], facts, pieces[last])) &&
        (copies.empty() || !FillFromCopies(copies, pieces[last], facts, pieces[last])))
        return std::string();
    return JoinPath(pieces, pieces.size());
}

// Whether the path of a salvaged job fits the one of a job held.
bool PathFits(const char* salvaged, const char* held) {
    std::string filled;
    return Fit(salvaged, held, false, filled);
}

// Whether the salvaged job is the one held, but for its lost letters.
bool IsHeldJob(const CJobArchListEntry& salvaged, const CJobArchListEntry& held) {
    if (salvaged.GetTime() != held.GetTime() ||
        salvaged.GetArchiveType() != held.GetArchiveType() ||
        salvaged.GetFileCount() != held.GetFileCount() ||
        salvaged.GetSkippedFiles().size() != held.GetSkippedFiles().size() ||
        !PathFits(salvaged.GetTarget(), held.GetTarget()))
        return false;
    for (int i = 0; i < salvaged.GetFileCount(); ++i) {
        if (salvaged.GetFile(i)->GetStartTime() != held.GetFile(i)->GetStartTime() ||
            !PathFits(salvaged.GetFile(i)->GetPath(), held.GetFile(i)->GetPath()))
            return false;
    }
    for (size_t i = 0; i < salvaged.GetSkippedFiles().size(); ++i) {
        if (!PathFits(salvaged.GetSkippedFiles()[i], held.GetSkippedFiles()[i]))
            return false;
    }
    return true;
}

// The path mended by mend, or without its lost letters when mend cannot.
std::string Mended(const char* path, const std::function<std::string(const char*)>& mend) {
    if (!HasLostLetters(path))
        return path;
    const std::string mended = mend(path);
    return mended.empty() ? WithoutLostLetters(path) : mended;
}

// An archived recording's path as FillRecordingFromDisk tells it; else what
// is left of it (its lost letters may have stood for none), unless a file
// lies there that the log's facts do not tell for the recording: a path one
// letter short may name the recording beside it, so it is kept damaged.
std::string MendedRecording(const char* path, const std::string& copies,
                            const SLoggedFacts& facts) {
    const std::string filled = FillRecordingFromDisk(path, copies, facts);
    if (!filled.empty())
        return filled;
    const std::string rest = WithoutLostLetters(path);
    WIN32_FILE_ATTRIBUTE_DATA there;
    if (!::GetFileAttributesExA(rest.c_str(), GetFileExInfoStandard, &there) ||
        (HasLoggedState(there.dwFileAttributes, SizeOf(there.nFileSizeHigh, there.nFileSizeLow),
                        there.ftLastWriteTime, facts) &&
         HasLoggedCallId(rest, there.ftLastWriteTime, facts)))
        return rest;
    return MarkedDamaged(path);
}

} // namespace

bool CArchiveLogger::TakeHeldPaths(CJobArchListEntry& salvaged) const {
    CSharedGuard guard(&m_jobsLock);
    const auto held = std::find_if(m_jobs.begin(), m_jobs.end(), [&](const auto& candidate) {
        return IsHeldJob(salvaged, *candidate);
    });
    if (held == m_jobs.end())
        return false;
    salvaged.SetTarget((*held)->GetTarget());
    for (int i = 0; i < salvaged.GetFileCount(); ++i)
        salvaged.SetFilePath(i, (*held)->GetFile(i)->GetPath());
    salvaged.ClearSkippedFiles();
    for (const CKWString& path : (*held)->GetSkippedFiles())
        salvaged.AddSkippedFile(path);
    return true;
}

void CArchiveLogger::MendLostLetters(JobList& salvaged) const {
    for (auto& job : salvaged) {
        // What this program holds is what the file held.
        if (!HasLostLetters(*job) || TakeHeldPaths(*job))
            continue;
        job->SetTarget(Mended(job->GetTarget(), FillFromDisk).c_str());
        const std::string copies =
            IsOneFileArchive(job->GetArchiveType()) ? std::string() : job->GetTarget();
        for (int i = 0; i < job->GetFileCount(); ++i) {
            SLoggedFacts facts;
            facts.callId = job->GetFile(i)->GetStartTime();
            facts.state = job->GetCopyState(i);
            job->SetFilePath(i, Mended(job->GetFile(i)->GetPath(), [&](const char* path) {
                                    return MendedRecording(path, copies, facts);
                                }).c_str());
        }
        const std::vector<CKWString> skipped = job->GetSkippedFiles();
        job->ClearSkippedFiles();
        for (const CKWString& path : skipped)
            job->AddSkippedFile(Mended(path, FillFromDisk).c_str());
    }
    // A target mended is identified as every target read.
    IdentifyFolders(salvaged);
}

void CArchiveLogger::SalvageJobs(const std::string& damaged, SFileContent& content) {
    std::string text = damaged;
    FromUtf16(text);
    MarkLostLetters(text);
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
