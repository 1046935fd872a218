// IsoTestTrees.cpp: source folders written past Win32's rules on names and
// path lengths: through the host's file calls in a winelib program, through
// the host's Python in a Windows program.
#include "IsoTestTrees.h"

#include "IsoTestTools.h"

#include "tests/support/HostCommand.h"

#ifdef __WINE__
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#else
#include "tests/support/TempFolder.h"

#include <windows.h>
#endif

#include <algorithm>
#include <cstdio>

namespace IsoTrees {

namespace {

// FNV-1a of the path: the seed of a file's stream.
uint64_t Seed(const std::string& path) {
    // Starts from the FNV-1a 64-bit offset basis and multiplies by the FNV prime after each byte's
    // XOR.
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : path)
        hash = (hash ^ c) * 0x100000001b3ull;
    // Setting the low bit keeps the seed odd and so never zero; a zero xorshift state in FileBytes
    // would stay zero and give all-zero noise.
    return hash | 1;
}

// Hands the bytes of the file of path and size to write, in pieces of 1 MiB,
// each FileBytes(path + "#" + offset); false as soon as write is.
template <typename Write> bool WritePieces(const std::string& path, uint64_t size, Write write) {
    // The 1 MiB pieces bound the memory one FileBytes call takes. Each piece has its own seed, so
    // a 2.5 MiB file is written as pieces at offsets 0, 1048576 and 2097152, the last of 524288
    // bytes. With size 0 the loop never calls write, so an empty file is left.
    const uint64_t piece = 1 << 20;
    for (uint64_t done = 0; done < size; done += piece) {
        if (!write(FileBytes(path + "#" + std::to_string(done), std::min(piece, size - done))))
            return false;
    }
    return true;
}

#ifdef __WINE__

// Creates every ancestor of an absolute host path, then the path itself; a folder that already
// exists counts as success.
bool MakeFolders(const std::string& hostPath) {
    // The search starts at index 1 so that the leading '/' of the root gives no empty prefix to
    // mkdir.
    for (size_t slash = hostPath.find('/', 1); slash != std::string::npos;
         slash = hostPath.find('/', slash + 1)) {
        if (mkdir(hostPath.substr(0, slash).c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return mkdir(hostPath.c_str(), 0755) == 0 || errno == EEXIST;
}

bool WriteHostFile(const std::string& hostPath, const std::string& path, uint64_t size) {
    // O_TRUNC makes a second write of the same path replace the old content rather than keep a
    // longer tail.
    const int fd = open(hostPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool ok = WritePieces(path, size, [fd](const std::string& bytes) {
        return write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    });
    // close runs even when a piece failed, so the descriptor is never left open; the result needs
    // both.
    return close(fd) == 0 && ok;
}

#else // a Windows program

bool WriteWindowsFile(const std::string& windowsPath, const std::string& path, uint64_t size) {
    // CREATE_ALWAYS truncates an existing file; a share mode of 0 keeps other openers out until
    // the handle is closed.
    const HANDLE file = CreateFileA(windowsPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool ok = WritePieces(path, size, [file](const std::string& bytes) {
        DWORD written = 0;
        return WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
               written == bytes.size();
    });
    // CloseHandle is called before ok is looked at, so the handle is closed on both paths.
    return CloseHandle(file) && ok;
}

// Reads the list that MakeUtf8Tree writes (NUL-separated: the root, then for
// each item the staged file, empty for a folder, and its relative path) and
// puts every item in place.
const char kPutInPlace[] = R"(
import os, shutil, sys
fields = open(sys.argv[1], 'rb').read().split(b'\0')
root = fields[0]
os.makedirs(root, exist_ok=True)
for staged, relative in zip(fields[1:-1:2], fields[2::2]):
    target = os.path.join(root, relative)
    if staged:
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.move(staged, target)
    else:
        os.makedirs(target, exist_ok=True)
)";

#endif

std::string Repeat(char c, size_t count) {
    return std::string(count, c);
}

} // namespace

// Output depends only on the path and the size, so a compare can rebuild any file's expected bytes
// from the path used as its seed.
std::string FileBytes(const std::string& path, uint64_t size) {
    std::string bytes(size_t(size), '\0');
    uint64_t state = Seed(path);
    for (size_t at = 0; at < bytes.size(); at += 8) {
        // A frame header every 160 bytes, as coded speech has, and noise between.
        state ^= state << 13;
        // Xorshift step with shifts 13, 7 and 17. It runs for header words as well, so the noise
        // at an offset does not depend on where headers fall.
        state ^= state >> 7;
        state ^= state << 17;
        // A header sits wherever the offset is a multiple of 160, which the 8-byte stride always
        // meets. Its low 32 bits are fixed and its high 32 bits count frames, so at 320 the word
        // is 0x00a0fffe with 2 in the high half.
        uint64_t word = at % 160 == 0 ? 0x00a0fffeull | (uint64_t(at / 160) << 32) : state;
        // Words are stored low byte first, and a final word is cut off at the end of the buffer.
        for (size_t i = at; i < at + 8 && i < bytes.size(); ++i, word >>= 8)
            bytes[i] = char(word & 0xFF);
    }
    return bytes;
}

bool MakeTree(const std::string& folder, const std::vector<STreeFile>& files) {
    // The bytes stay those of the path as given.
    std::vector<STreeFile> utf8;
    // Only the name is converted to UTF-8. The content seed stays the original ANSI path unless
    // contentOf names another, so the bytes match what FileBytes gives for that path.
    for (const STreeFile& file : files)
        utf8.push_back({IsoTools::Utf8FromAnsi(file.path), file.size,
                        file.contentOf.empty() ? file.path : file.contentOf});
    return MakeUtf8Tree(folder, utf8);
}

#ifdef __WINE__

bool MakeUtf8Tree(const std::string& folder, const std::vector<STreeFile>& files) {
    // Trailing slashes are stripped so that joining with "/" below never doubles a separator; an
    // empty host path fails.
    std::string root = HostPath(folder);
    while (!root.empty() && root.back() == '/')
        root.pop_back();
    if (root.empty() || !MakeFolders(root))
        return false;
    for (const STreeFile& file : files) {
        std::string relative = file.path;
        for (char& c : relative)
            c = c == '\\' ? '/' : c;
        const std::string hostPath = root + "/" + relative;
        // A path ending in a separator names a folder, which is created with no file in it.
        if (!relative.empty() && relative.back() == '/') {
            if (!MakeFolders(hostPath.substr(0, hostPath.size() - 1)))
                return false;
            continue;
        }
        // The parent folders are created first, because open with O_CREAT makes no missing
        // directory.
        const size_t slash = hostPath.rfind('/');
        if (!MakeFolders(hostPath.substr(0, slash)) ||
            !WriteHostFile(hostPath, file.contentOf.empty() ? file.path : file.contentOf,
                           file.size))
            return false;
    }
    return true;
}

#else

bool MakeUtf8Tree(const std::string& folder, const std::vector<STreeFile>& files) {
    // Each file is written under a plain name of a staging folder, and the
    // host's Python moves them all into place under their own names at once.
    const CTempFolder staging;
    // The list begins with the host's path of the target root, which the script creates itself.
    std::string list = HostPath(folder);
    if (list.empty())
        return false;
    list += '\0';
    int count = 0;
    for (const STreeFile& file : files) {
        std::string relative = file.path;
        for (char& c : relative)
            c = c == '\\' ? '/' : c;
        if (relative.empty() || relative.back() != '/') {
            // Staged files get counter names 1, 2, 3 and so on, so their creation never depends on
            // what Win32 accepts in names.
            const std::string staged = staging.File(std::to_string(++count));
            if (!WriteWindowsFile(staged, file.contentOf.empty() ? file.path : file.contentOf,
                                  file.size))
                return false;
            list += HostPath(staged);
        }
        // A folder adds an empty staged field. For one file and one folder the list reads root, 1,
        // a.zel, empty, dir/, each ended by a NUL, and the script's slices pair 1 with a.zel and
        // the empty field with dir/.
        list += '\0' + relative + '\0';
    }
    const std::string listFile = staging.File("list");
    // The list is read in binary and handed straight to the host's Python, so names reach the host
    // file system unchanged.
    return WriteWholeFile(listFile, list) &&
           HostTools::RunHost(std::string(HostTools::kPython) + " -c " +
                              HostTools::ShellQuote(kPutInPlace) + " " +
                              HostTools::HostQuoted(listFile))
               .ok;
}

#endif

std::string RecordingName(int agent, int index) {
    char name[64];
    // Day cycles every 28 indexes, month every 336 and year beyond that, so each index gets its
    // own name; index 30 gets the time fields 18-30-30.
    std::snprintf(name, sizeof name, "agent%02d_%04d-%02d-%02d_%02d-%02d-%02d.zel", agent,
                  2019 + index / 336, 1 + index / 28 % 12, 1 + index % 28, index * 7 % 24,
                  index * 13 % 60, index * 29 % 60);
    return name;
}

std::vector<STreeFile> ManyRecordings(const std::string& prefix, int agent, int count) {
    std::vector<STreeFile> files;
    for (int index = 0; index < count; ++index)
        files.push_back({prefix + RecordingName(agent, index), uint64_t(100 + index * 37 % 400)});
    return files;
}

std::vector<STreeFile> DeepFolders(const std::string& prefix, int levels) {
    std::vector<STreeFile> files;
    std::string folder = prefix;
    // Each level adds one folder to the path and one file inside it. With levels 2 the result is
    // level01\file01.zel of 300 bytes and level01\level02\file02.zel of 600; the folders come only
    // from those paths.
    for (int level = 1; level <= levels; ++level) {
        char name[32];
        std::snprintf(name, sizeof name, "level%02d\\", level);
        folder += name;
        std::snprintf(name, sizeof name, "file%02d.zel", level);
        files.push_back({folder + name, uint64_t(level * 300)});
    }
    return files;
}

std::vector<STreeFile> NamesAtLimits(const std::string& prefix) {
    // Enough 255-character names in one folder that their continuation areas
    // fill more than one sector.
    std::vector<STreeFile> files;
    for (int i = 0; i < 12; ++i) {
        char start[8];
        std::snprintf(start, sizeof start, "%02d", i);
        // A two-digit start, 249 'x' and ".zel" make 255 characters.
        files.emplace_back(prefix + "long\\" + start + Repeat('x', 249) + ".zel", uint64_t(i));
    }
    // A 255-character folder name holding one file.
    files.emplace_back(prefix + Repeat('f', 255) + "\\inside.zel", 2);
    // Names of exactly 255 characters, names of 64 and 65 characters on either side of the Joliet
    // limit, two names sharing their first 64 characters, a pair differing only in case, and names
    // sharing a stem or holding several dots.
    const std::vector<STreeFile> more = {
        {prefix + Repeat('a', 251) + ".zel", 255},
        {prefix + Repeat('b', 255), 1},
        {prefix + Repeat('c', 200) + "\\" + Repeat('d', 250) + ".zel", 777},
        {prefix + Repeat('j', 60) + ".zel", 64},
        {prefix + Repeat('k', 61) + ".zel", 65},
        {prefix + Repeat('m', 64), 64},
        {prefix + Repeat('n', 65), 65},
        {prefix + Repeat('p', 64) + "-one.zel", 10},
        {prefix + Repeat('p', 64) + "-two.zel", 20},
        {prefix + "readme", 6},
        {prefix + "README", 7},
        {prefix + "longfilename1.zel", 11},
        {prefix + "longfilename2.zel", 12},
        {prefix + "longfilename3.zel", 13},
        {prefix + "data.2009", 2009},
        {prefix + "data.2010", 2010},
        {prefix + "report.final.pdf", 3},
        {prefix + "notes.backup", 4},
        {prefix + ".profile", 8},
        {prefix + "ABCDEFGH.ZEL", 9},
    };
    files.insert(files.end(), more.begin(), more.end());
    return files;
}

std::vector<STreeFile> AccentedNames(const std::string& prefix) {
    // Each name is turned into ANSI bytes here, for MakeTree to turn back to UTF-8; café and cafè
    // differ only in the accent.
    const std::string folder = prefix + IsoTools::AnsiFromUtf8("Müller Ärzte") + "\\";
    return {
        {prefix + IsoTools::AnsiFromUtf8("café.zel"), 100},
        {prefix + IsoTools::AnsiFromUtf8("cafè.zel"), 200},
        {prefix + IsoTools::AnsiFromUtf8("Straße_Übung.zel"), 300},
        {folder + IsoTools::AnsiFromUtf8("señor_garçon.zel"), 400},
        {folder + "plain.zel", 500},
    };
}

std::vector<STreeFile> ScriptNames(const std::string& prefix) {
    // These paths are already UTF-8 and are meant for MakeUtf8Tree. U+1F600 lies above U+FFFF and
    // takes a surrogate pair in UTF-16.
    const std::string greekFolder = prefix + "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac\\";
    return {
        {prefix + "\u03ba\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1.zel", 110},
        {prefix + "\u041f\u0440\u0438\u0432\u0435\u0442 \u043c\u0438\u0440.zel", 120},
        {prefix + "\u901a\u8a71\u8a18\u9332.zel", 130},
        {prefix + "\U0001F600 smile.zel", 140},
        {prefix + "caf\u00e9.zel", 150},
        {prefix + "ascii.zel", 160},
        {greekFolder + "\u03ad\u03bd\u03b1.zel", 170},
    };
}

std::vector<STreeFile> ForeignNames(const std::string& prefix) {
    // Each name breaks a Win32 rule: a reserved character, a trailing dot or space, or a folder
    // name ending in a space.
    return {
        {prefix + "what?.zel", 210},      {prefix + "star*.zel", 220},
        {prefix + "less<more>.zel", 230}, {prefix + "pipe|.zel", 240},
        {prefix + "quote\".zel", 250},    {prefix + "trailing.", 260},
        {prefix + "blank ", 270},         {prefix + "folder \\inside.zel", 280},
    };
}

std::vector<STreeFile> SectorEdges(const std::string& prefix) {
    // Sizes sit on either side of one 2048-byte ISO 9660 block and on exactly two; the trailing
    // backslash makes "nothing" an empty folder.
    return {
        {prefix + "empty1.zel", 0},      {prefix + "empty2.zel", 0},
        {prefix + "size2047.zel", 2047}, {prefix + "size2048.zel", 2048},
        {prefix + "size2049.zel", 2049}, {prefix + "size4096.zel", 4096},
        {prefix + "nothing\\", 0},
    };
}

} // namespace IsoTrees
