// IsoTestTrees.h: source folders for the image writer's tests and benchmark.
// Holds: STreeFile, MakeTree (files of given names and sizes with
// deterministic contents that look like recordings, not zeros), FileBytes,
// RecordingName and the makers of typical trees: many recordings in one
// folder, deep folders, names at their limits, names beyond ASCII, sector edges.
//
// Paths are relative to the folder, '\\'-separated, in the ANSI code page, as
// the writer's callers hand them over; the files are written through the host
// so that no Windows path length limit applies.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace IsoTrees {

struct STreeFile {
    STreeFile(std::string path_, uint64_t size_, std::string contentOf_ = std::string())
        : path(std::move(path_)), size(size_), contentOf(std::move(contentOf_)) {}
    std::string path;      // relative; a path ending with '\\' is an (empty) folder
    uint64_t size = 0;     // bytes
    std::string contentOf; // the path whose bytes the file gets; empty: its own
};

// The content of a file: a pseudo-random stream seeded by the path (so that
// equal sizes still give different files), shaped like coded audio frames.
// MakeTree writes files in pieces of 1 MiB, each FileBytes(path + "#" + offset).
std::string FileBytes(const std::string& path, uint64_t size);

// Creates every file and folder below folder (a Windows path with or without a
// trailing backslash), each file with FileBytes of its path (or contentOf) and
// size. False when one cannot be written.
bool MakeTree(const std::string& folder, const std::vector<STreeFile>& files);
// The same for files whose paths are in UTF-8, for names the ANSI code page lacks.
bool MakeUtf8Tree(const std::string& folder, const std::vector<STreeFile>& files);

// A recording's name as the recorders give it: "agent01_2019-03-04_10-22-33.zel";
// index picks date and time, distinct for every index of one agent.
std::string RecordingName(int agent, int index);

// count recordings of one agent in the folder path prefix (e.g. "calls\\"),
// sizes cycling through a few hundred bytes.
std::vector<STreeFile> ManyRecordings(const std::string& prefix, int agent, int count);

// A chain of levels folders ("level01\\level02\\..."), a file in each.
std::vector<STreeFile> DeepFolders(const std::string& prefix, int levels);

// Names at their limits: Rock Ridge names of 255 characters (one per kind of
// ending, a folder of that name, twelve in one folder), Joliet's 64 and 65 characters, names that
// share an 8.3 form or differ only in case, extensions of 4 and 6 characters, a leading dot.
std::vector<STreeFile> NamesAtLimits(const std::string& prefix);

// Names beyond ASCII in the ANSI code page: "café.zel" and "cafè.zel" side by
// side, and more accented letters, also in a folder name.
std::vector<STreeFile> AccentedNames(const std::string& prefix);

// Names in UTF-8 (for MakeUtf8Tree) that the ANSI code page of a Western
// system lacks: Greek, Cyrillic, CJK and a character beyond the first 65,536,
// also in a folder name, beside a Latin-1 and an ASCII one.
std::vector<STreeFile> ScriptNames(const std::string& prefix);

// Names in UTF-8 (for MakeUtf8Tree) that a Linux disk holds and a Windows
// name may not: characters Win32 refuses in names, a trailing dot and a
// trailing blank (which Win32 drops), the blank also on a folder.
std::vector<STreeFile> ForeignNames(const std::string& prefix);

// Empty files, files of exactly 2,048 and 4,096 bytes and of one byte more or
// less, and an empty folder.
std::vector<STreeFile> SectorEdges(const std::string& prefix);

} // namespace IsoTrees
