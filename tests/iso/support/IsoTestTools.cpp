// IsoTestTools.cpp: the host's ISO readers run through the host shell, their
// output parsed into trees of paths and sizes.
#include "IsoTestTools.h"

#include <windows.h>

#include "tests/support/RecordFileHelpers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace IsoTools {

namespace {

using HostTools::FromHex;
using HostTools::kPython;
using HostTools::Split;

// The longest names of the views: Joliet's 64 UCS-2 characters, and the
// writer's 8.3 form for 9660 (no version suffix).
const size_t kJolietLongest = 64;
// 8 name characters, a dot and 3 extension characters.
const size_t k9660Longest = 12;

// isoinfo prints Joliet names in the charset asked for; Latin-1 holds the
// accented letters the tests use.
std::string Utf8FromLatin1(const std::string& latin1) {
    // A Latin-1 byte equals its code point, so a byte from 0x80 up becomes two UTF-8 bytes; 0xE9
    // becomes C3 A9.
    std::string utf8;
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            utf8 += char(c);
        } else {
            utf8 += char(0xC0 | (c >> 6));
            utf8 += char(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

// Characters of one UTF-8 name as UCS-2 counts them (names here stay in the BMP).
size_t Ucs2Length(const std::string& utf8) {
    // Counts the bytes that are not continuation bytes (10xxxxxx), which is one per code point;
    // "é" as C3 A9 counts 1.
    return size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// A 9660 name without the version (";1") and the dot a name without extension may end with.
std::string Without9660Version(std::string name) {
    // "README.;1" becomes "README." and then "README"; a name that is just "." keeps its dot.
    const size_t semicolon = name.rfind(';');
    if (semicolon != std::string::npos)
        name.erase(semicolon);
    if (name.size() > 1 && name.back() == '.')
        name.pop_back();
    return name;
}

bool IsDirectoryPath(const std::string& path) {
    // Directory keys carry a trailing '/' in every TreeItems built here.
    return !path.empty() && path.back() == '/';
}

// Every component of the path short enough and plain enough that Joliet keeps it as it is.
bool JolietKeepsPath(const std::string& path) {
    for (const std::string& component : Split(path, '/')) {
        // A component over 64 characters, or one holding any of * : ; ? \, counts as renamed by
        // Joliet and is left out of the name check.
        if (Ucs2Length(component) > 64 || component.find_first_of("*:;?\\") != std::string::npos)
            return false;
    }
    return true;
}

std::vector<uint64_t> FileSizes(const TreeItems& items) {
    // Sorted so that two trees compare by their multiset of file sizes regardless of names and
    // order.
    std::vector<uint64_t> sizes;
    for (const auto& item : items) {
        if (!IsDirectoryPath(item.first))
            sizes.push_back(item.second);
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

size_t DirectoryCount(const TreeItems& items) {
    return size_t(std::count_if(items.begin(), items.end(), [](const TreeItems::value_type& item) {
        return IsDirectoryPath(item.first);
    }));
}

// The first few differences of a listing that must show the source's exact names.
std::string CompareExact(const std::string& tool, const TreeItems& listed,
                         const TreeItems& source) {
    std::string failures;
    // One counter covers both loops, so at most 5 difference lines are written in all.
    int shown = 0;
    for (const auto& item : source) {
        const auto found = listed.find(item.first);
        if (found == listed.end())
            failures += tool + ": missing " + item.first + "\n";
        else if (found->second != item.second)
            failures += tool + ": " + item.first + " has " + std::to_string(found->second) +
                        " bytes, not " + std::to_string(item.second) + "\n";
        else
            continue;
        // The fifth difference returns at once, without looking for unexpected items.
        if (++shown == 5)
            return failures;
    }
    // Listed items the source lacks are reported too.
    for (const auto& item : listed) {
        if (!source.count(item.first)) {
            failures += tool + ": unexpected " + item.first + "\n";
            if (++shown == 5)
                break;
        }
    }
    return failures;
}

// A listing whose names the view may shorten: the same number of files and
// directories with the same sizes (names that two items share collapse into one
// path and so show up in the count), no name longer than the view allows, and
// with namesKept every name the view keeps present.
// Whether every character of a UTF-8 path is in Latin-1.
bool IsLatin1(const std::string& utf8) {
    // Characters up to U+00FF take the lead bytes 0xC2 and 0xC3.
    return std::all_of(utf8.begin(), utf8.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0xC4; });
}

// The names of a view the tool lists must be the source's where the view
// keeps them (all for latin1Only false, else those Latin-1 can print).
std::string CompareShape(const std::string& tool, const TreeItems& listed, const TreeItems& source,
                         bool namesKept, size_t longestName, bool latin1Only = false) {
    std::string failures;
    for (const auto& item : listed) {
        // Each component is measured in UCS-2 characters, and one line per path at most is
        // written.
        for (const std::string& component : Split(item.first, '/')) {
            if (Ucs2Length(component) > longestName) {
                failures += tool + ": name longer than " + std::to_string(longestName) + ": " +
                            item.first + "\n";
                break;
            }
        }
    }
    // File sizes are compared only when the item and directory counts agree, since differing
    // counts already explain differing sizes.
    if (listed.size() != source.size() || DirectoryCount(listed) != DirectoryCount(source))
        failures += tool + ": " + std::to_string(listed.size()) + " items (" +
                    std::to_string(DirectoryCount(listed)) + " directories), not " +
                    std::to_string(source.size()) + " (" + std::to_string(DirectoryCount(source)) +
                    ")\n";
    else if (FileSizes(listed) != FileSizes(source))
        failures += tool + ": the file sizes differ from the source's\n";
    // Without namesKept only the shape is checked; a 9660 view renames too much to compare names.
    if (!namesKept)
        return failures;
    int shown = 0;
    for (const auto& item : source) {
        // Source paths that Joliet would rename, or that Latin-1 cannot print when latin1Only is
        // set, are not required.
        if (!JolietKeepsPath(item.first) || (latin1Only && !IsLatin1(item.first)))
            continue;
        const auto found = listed.find(item.first);
        // A kept name must be present with the same size.
        if (found != listed.end() && found->second == item.second)
            continue;
        failures += tool + ": missing " + item.first + "\n";
        if (++shown == 5)
            break;
    }
    return failures;
}

// Lists each view as "item <view> <hex path> <size> <mode> <serial> <links>",
// texts in hex so that no name can break a line.
const char kPycdlibScript[] = R"PY(
import sys, pycdlib
def hx(b): return b.hex()
p = pycdlib.PyCdlib()
try:
    p.open(sys.argv[1])
except Exception as e:
    print("error\t" + hx(("open: " + str(e)).encode())); sys.exit(0)
print("opened")
def px_of(rec):
    rr = rec.rock_ridge
    if rr is None: return None
    for entries in (rr.dr_entries, rr.ce_entries):
        if entries is not None and entries.px_record is not None: return entries.px_record
    return None
def walk(view, key, path, prefix):
    for rec in p.list_children(**{key: path}):
        if rec.is_dotdot(): continue
        if rec.is_dot():
            if path == "/" and view == "rr":
                px = px_of(rec)
                print("root\t%d\t%s" % (px.posix_serial_number if px else 0, rec.rock_ridge.rr_version if rec.rock_ridge else ""))
            continue
        if view == "rr":
            name = rec.rock_ridge.name() if rec.rock_ridge else b""
        elif view == "joliet":
            name = rec.file_identifier().decode("utf-16_be").encode("utf-8")
        else:
            name = rec.file_identifier().split(b";")[0]
            if len(name) > 1 and name.endswith(b"."): name = name[:-1]
        mode = serial = links = 0
        px = px_of(rec) if view == "rr" else None
        if px is not None:
            mode, serial, links = px.posix_file_mode, px.posix_serial_number, px.posix_file_links
        child = prefix + name + (b"/" if rec.is_dir() else b"")
        print("item\t%s\t%s\t%d\t%d\t%d\t%d" % (view, hx(child), 0 if rec.is_dir() else rec.get_data_length(), mode, serial, links))
        if rec.is_dir():
            walk(view, key, path.rstrip("/") + "/" + name.decode("utf-8"), child)
views = []
if p.has_rock_ridge(): views.append(("rr", "rr_path"))
if p.has_joliet(): views.append(("joliet", "joliet_path"))
views.append(("iso", "iso_path"))
for view, key in views:
    try:
        walk(view, key, "/", b"")
    except Exception as e:
        print("error\t" + hx((view + ": " + str(e)).encode()))
p.close()
)PY";

} // namespace

bool SourceItems(const std::string& folder, TreeItems* items) {
    // Items is cleared first, so a failed listing can leave it partly filled.
    items->clear();
    std::string output;
    // find prints each entry under the folder (not the folder itself, owing to -mindepth 1) as its
    // type letter, size and path relative to the folder, tab-separated.
    if (!RunNativeCommand("find " + HostQuoted(folder) + " -mindepth 1 -printf '%y\\t%s\\t%P\\n'",
                          &output))
        return false;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const std::vector<std::string> parts = Split(line, '\t');
        // Any line that does not split into exactly three parts, such as a name holding a tab or
        // newline, fails the whole listing.
        if (parts.size() != 3)
            return false;
        // Directories get a trailing '/' and size 0, matching the keys of the tool listings.
        if (parts[0] == "d")
            (*items)[parts[2] + "/"] = 0;
        else
            (*items)[parts[2]] = std::strtoull(parts[1].c_str(), nullptr, 10);
    }
    return true;
}

SIsoDescriptor IsoinfoDescriptor(const std::string& image) {
    SIsoDescriptor descriptor;
    const SToolRun run = RunHost("isoinfo -d -i " + HostQuoted(image));
    descriptor.output = run.output;
    // ok needs both a successful run and isoinfo's banner line for a 9660 image.
    descriptor.ok = run.ok && run.output.find("CD-ROM is in ISO 9660 format") != std::string::npos;
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        int level = 0;
        if (line.rfind("Volume size is: ", 0) == 0)
            descriptor.volumeBlocks = std::strtoull(line.c_str() + 16, nullptr, 10);
        else if (std::sscanf(line.c_str(), "Joliet with UCS level %d found", &level) == 1)
            descriptor.jolietLevel = level;
        else if (line.rfind("Rock Ridge signatures", 0) == 0)
            descriptor.rockRidge = true;
        else if (line.rfind("El Torito", 0) == 0)
            descriptor.elTorito = true;
        else if (line.rfind("Volume id: ", 0) == 0)
            descriptor.volumeId = line.substr(11);
    }
    return descriptor;
}

bool IsoinfoListing(const std::string& image, IsoView view, TreeItems* items, std::string* error) {
    items->clear();
    // Rock Ridge names come from -R; Joliet names come from -J and are printed in the 8-bit
    // charset iso8859-1.
    const char* option = view == IsoView::kRockRidge ? " -R"
                         : view == IsoView::kJoliet  ? " -J -j iso8859-1"
                                                     : "";
    std::string output;
    // Standard error joins the output, so a failing run's messages end up in *error.
    if (!RunNativeCommand("isoinfo -l" + std::string(option) + " -i " + HostQuoted(image) + " 2>&1",
                          &output)) {
        *error = output;
        return false;
    }
    std::istringstream lines(output);
    std::string line, directory;
    while (std::getline(lines, line)) {
        if (view == IsoView::kJoliet)
            line = Utf8FromLatin1(line);
        if (line.rfind("Directory listing of /", 0) == 0) {
            // 22 is the length of "Directory listing of /". The text after it is cut back to its
            // last '/', so "/A/B/" gives "A/B/" and the root gives "".
            directory = line.substr(22);
            while (!directory.empty() && directory.back() != '/')
                directory.pop_back();
            continue;
        }
        const size_t bracket = line.find("]  ");
        // Only entry lines carry the "]  " that ends the bracketed extent field; the name follows
        // it, with one trailing space dropped.
        if (line.size() < 10 || bracket == std::string::npos)
            continue;
        std::string name = line.substr(bracket + 3);
        if (!name.empty() && name.back() == ' ')
            name.pop_back();
        if (name == "." || name == "..")
            continue;
        if (view == IsoView::kIso9660)
            name = Without9660Version(name);
        // The size is the fifth whitespace-separated field, after mode, link count, user and
        // group.
        std::istringstream fields(line);
        std::string mode, links, user, group;
        uint64_t size = 0;
        fields >> mode >> links >> user >> group >> size;
        // The mode string starts with 'd' for a directory.
        if (line[0] == 'd')
            (*items)[directory + name + "/"] = 0;
        else
            (*items)[directory + name] = size;
    }
    return true;
}

SToolRun OsirroxExtract(const std::string& image, const std::string& folder, bool rockRidge) {
    SToolRun run =
        RunHost(std::string("osirrox") + (rockRidge ? "" : " -rockridge off -joliet on") +
                " -indev " + HostQuoted(image) + " -extract / " + HostQuoted(folder));
    // xorriso may go on after a complaint that it reports as SORRY or FAILURE.
    if (run.output.find("FAILURE") != std::string::npos ||
        run.output.find("SORRY") != std::string::npos)
        run.ok = false;
    return run;
}

SToolRun BsdtarExtract(const std::string& image, const std::string& folder) {
    // The target folder is made first so that -C has a directory to change to, and C.UTF-8 makes
    // bsdtar treat names as UTF-8.
    return RunHost("mkdir -p " + HostQuoted(folder) + " && LC_ALL=C.UTF-8 bsdtar -xf " +
                   HostQuoted(image) + " -C " + HostQuoted(folder));
}

std::string CompareTrees(const std::string& extracted, const std::string& source) {
    // A reader that took every file for a hard link of the one before shows
    // up in the bytes; the link count tells it apart from a plain fault.
    const SToolRun diff = RunHost("LC_ALL=C.UTF-8 diff -rq --no-dereference " + HostQuoted(source) +
                                  " " + HostQuoted(extracted) + " | head -n 20");
    const SToolRun links = RunHost("find " + HostQuoted(extracted) +
                                   " -type f -links +1 -printf 'hard link: %P\\n' | head -n 5");
    return diff.output + links.output;
}

SToolRun SevenZipTest(const std::string& image, uint64_t* files) {
    // Standard input from /dev/null keeps 7z from waiting on a prompt, and the run counts as
    // failed without the "Everything is Ok" line.
    SToolRun run = RunHost("LC_ALL=C.UTF-8 7z t -bd " + HostQuoted(image) + " </dev/null");
    if (run.output.find("Everything is Ok") == std::string::npos)
        run.ok = false;
    if (files) {
        // 7-Zip leaves the counts out when it tested one file and no folder.
        const size_t at = run.output.find("\nFiles: ");
        if (at != std::string::npos)
            *files = std::strtoull(run.output.c_str() + at + 8, nullptr, 10);
        else
            *files = run.ok && run.output.find("No files to process") == std::string::npos ? 1 : 0;
    }
    return run;
}

SPycdlibListing PycdlibListing(const std::string& image) {
    SPycdlibListing listing;
    std::string output;
    // The script goes to python on standard input through a quoted here-document, so the shell
    // expands nothing in it; "-" reads the script from there and the image becomes sys.argv[1].
    if (!RunNativeCommand(std::string(kPython) + " - " + HostQuoted(image) +
                              " 2>&1 <<'ISOTOOLSPY'" + kPycdlibScript + "ISOTOOLSPY\n",
                          &output)) {
        listing.error = output;
        return listing;
    }
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const std::vector<std::string> parts = Split(line, '\t');
        // Recognised lines are "opened", "error" with hex text, "root" with serial and Rock Ridge
        // version, and "item" with six fields; any other line, such as a Python traceback, is
        // added to error.
        if (parts.size() == 1 && parts[0] == "opened") {
            listing.opened = true;
        } else if (parts.size() == 2 && parts[0] == "error") {
            listing.error += FromHex(parts[1]) + "\n";
        } else if (parts.size() == 3 && parts[0] == "root") {
            listing.rootSerial = uint32_t(std::strtoul(parts[1].c_str(), nullptr, 10));
            listing.rockRidgeVersion = parts[2];
        } else if (parts.size() == 7 && parts[0] == "item") {
            SPycdlibItem item;
            item.path = FromHex(parts[2]);
            item.size = std::strtoull(parts[3].c_str(), nullptr, 10);
            item.mode = uint32_t(std::strtoul(parts[4].c_str(), nullptr, 10));
            item.serial = uint32_t(std::strtoul(parts[5].c_str(), nullptr, 10));
            item.links = uint32_t(std::strtoul(parts[6].c_str(), nullptr, 10));
            (parts[1] == "rr"       ? listing.rockRidge
             : parts[1] == "joliet" ? listing.joliet
                                    : listing.iso9660)
                .push_back(item);
        } else {
            listing.error += line + "\n";
        }
    }
    return listing;
}

namespace {

TreeItems ItemsOf(const std::vector<SPycdlibItem>& list) {
    TreeItems items;
    // A path listed twice keeps only its last size, which is why CompareShape's counts catch names
    // that collapse.
    for (const SPycdlibItem& item : list)
        items[item.path] = item.size;
    return items;
}

// Bit 2 of formatFlags selects Rock Ridge and bit 4 Joliet, as in CheckWithAllTools; each view
// present without its flag is a failure.
std::string CheckPycdlib(const std::string& image, const TreeItems& source, int formatFlags) {
    const SPycdlibListing python = PycdlibListing(image);
    // An image pycdlib cannot open yields only that error.
    if (!python.opened)
        return "pycdlib: " + python.error;
    std::string failures;
    if (!python.error.empty())
        failures += "pycdlib: " + python.error;
    if (formatFlags & 2) {
        failures += CompareExact("pycdlib rock ridge", ItemsOf(python.rockRidge), source);
        // Seeded with the root's serial so that a child reusing it is reported as well.
        std::map<uint32_t, std::string> serials = {{python.rootSerial, "/"}};
        for (const SPycdlibItem& item : python.rockRidge) {
            const bool directory = IsDirectoryPath(item.path);
            // The file type bits must be those of a POSIX directory (0x4000) or regular file
            // (0x8000).
            if ((item.mode & 0xF000) != (directory ? 0x4000u : 0x8000u))
                failures +=
                    "pycdlib: " + item.path + " has mode " + std::to_string(item.mode) + "\n";
            // Only the 44-byte PX of Rock Ridge 1.12 has serial numbers.
            if (python.rockRidgeVersion == "1.12" &&
                !serials.emplace(item.serial, item.path).second)
                failures += "pycdlib: " + item.path + " shares PX serial " +
                            std::to_string(item.serial) + " with " + serials[item.serial] + "\n";
        }
    } else if (!python.rockRidge.empty()) {
        failures += "pycdlib: a Rock Ridge view without Rock Ridge\n";
    }
    if (formatFlags & 4)
        failures +=
            CompareShape("pycdlib joliet", ItemsOf(python.joliet), source, true, kJolietLongest);
    else if (!python.joliet.empty())
        failures += "pycdlib: a Joliet view without Joliet\n";
    // The 9660 view is always listed, and only its shape and 12-character names are checked.
    failures += CompareShape("pycdlib 9660", ItemsOf(python.iso9660), source, false, k9660Longest);
    return failures;
}

} // namespace

// Checks one image against the files of sourceFolder with isoinfo, osirrox, 7-Zip, bsdtar and
// pycdlib, and returns every tool's complaints joined, or an empty string.
std::string CheckWithAllTools(const std::string& image, const std::string& sourceFolder,
                              int formatFlags) {
    TreeItems source;
    // Without the source listing nothing can be compared, so this is the only failure returned.
    if (!SourceItems(sourceFolder, &source))
        return "find: cannot list the source folder\n";
    std::string failures;
    const bool rockRidge = (formatFlags & 2) != 0, joliet = (formatFlags & 4) != 0;

    const SIsoDescriptor descriptor = IsoinfoDescriptor(image);
    if (!descriptor.ok)
        failures += "isoinfo -d: " + descriptor.output + "\n";
    if (descriptor.rockRidge != rockRidge)
        failures += std::string("isoinfo -d: Rock Ridge ") + (rockRidge ? "missing\n" : "found\n");
    if ((descriptor.jolietLevel != 0) != joliet)
        failures += std::string("isoinfo -d: Joliet ") + (joliet ? "missing\n" : "found\n");
    const SToolRun size = RunHost("stat -c %s " + HostQuoted(image));
    // The volume size in sectors times 2048 must equal the file's size; for example 200 sectors
    // must be 409600 bytes.
    if (descriptor.volumeBlocks * 2048 != std::strtoull(size.output.c_str(), nullptr, 10))
        failures += "isoinfo -d: volume of " + std::to_string(descriptor.volumeBlocks) +
                    " sectors, file of " + size.output;

    TreeItems listed;
    std::string error;
    // listed is reused for each view; IsoinfoListing clears it before filling.
    if (!IsoinfoListing(image, IsoView::kIso9660, &listed, &error))
        failures += "isoinfo -l: " + error + "\n";
    else
        failures += CompareShape("isoinfo -l", listed, source, false, k9660Longest);
    if (rockRidge) {
        if (!IsoinfoListing(image, IsoView::kRockRidge, &listed, &error))
            failures += "isoinfo -l -R: " + error + "\n";
        else
            failures += CompareExact("isoinfo -l -R", listed, source);
    }
    if (joliet) {
        if (!IsoinfoListing(image, IsoView::kJoliet, &listed, &error))
            failures += "isoinfo -l -J: " + error + "\n";
        else
            // isoinfo prints Joliet names only in 8-bit character sets: the
            // names Latin-1 lacks are compared in pycdlib's Joliet view.
            failures += CompareShape("isoinfo -l -J", listed, source, true, kJolietLongest, true);
    }

    // The extracted trees go beside the image; a folder must exist for its
    // children to have host paths.
    const std::string scratch = image + ".check";
    // The scratch folder is made again empty, so no earlier run's extraction affects the
    // comparisons.
    RunHost("rm -rf " + HostQuoted(scratch) + " && mkdir " + HostQuoted(scratch));
    // osirrox is run only when the image has Rock Ridge or Joliet names to extract by.
    if (rockRidge || joliet) {
        const SToolRun osirrox = OsirroxExtract(image, scratch + "\\osirrox", rockRidge);
        if (!osirrox.ok)
            failures += "osirrox -extract: " + osirrox.output + "\n";
        TreeItems extracted;
        // With Rock Ridge, the extracted files must match the source byte for byte; a Joliet-only
        // extraction is checked by shape and kept names.
        if (rockRidge) {
            const std::string differences = CompareTrees(scratch + "\\osirrox", sourceFolder);
            if (!differences.empty())
                failures += "osirrox compare: " + differences;
        } else if (SourceItems(scratch + "\\osirrox", &extracted)) {
            failures += CompareShape("osirrox joliet", extracted, source, true, kJolietLongest);
        }
    }

    uint64_t files = 0;
    const SToolRun sevenZip = SevenZipTest(image, &files);
    if (!sevenZip.ok)
        failures += "7z t: " + sevenZip.output + "\n";
    else if (files != FileSizes(source).size())
        failures += "7z t: " + std::to_string(files) + " files, not " +
                    std::to_string(FileSizes(source).size()) + "\n";

    std::vector<std::string> names;
    if (!BsdtarNames(image, &names))
        failures += "bsdtar -tf: failed\n";
    else if (names.size() != source.size() + 1) // bsdtar lists the root as "."
        failures += "bsdtar -tf: " + std::to_string(names.size()) + " names, not " +
                    std::to_string(source.size() + 1) + "\n";
    const SToolRun bsdtar = BsdtarExtract(image, scratch + "\\bsdtar");
    if (!bsdtar.ok)
        failures += "bsdtar -xf: " + bsdtar.output + "\n";
    else if (rockRidge) {
        const std::string differences = CompareTrees(scratch + "\\bsdtar", sourceFolder);
        if (!differences.empty())
            failures += "bsdtar compare: " + differences;
    }
    // Write permission is restored first so that entries the extractors left read-only can be
    // removed.
    RunHost("chmod -R u+w " + HostQuoted(scratch) + "; rm -rf " + HostQuoted(scratch));

    // pycdlib runs last, on the image alone, after the scratch folder is gone.
    failures += CheckPycdlib(image, source, formatFlags);
    return failures;
}

} // namespace IsoTools
