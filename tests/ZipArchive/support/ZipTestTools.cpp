// ZipTestTools.cpp: the host's archivers run through the host shell.
#include "ZipTestTools.h"

#include <windows.h>

#include "tests/support/RecordFileHelpers.h"

#include <cstdlib>
#include <sstream>

namespace ZipTools {

namespace {

using HostTools::FromHex;
using HostTools::HostQuoted;
using HostTools::kPython;
using HostTools::Split;

// Each name quoted for the shell and preceded by a space, so the result appends straight onto a
// command; an empty list gives an empty string.
std::string FileList(const std::vector<std::string>& files) {
    std::string list;
    for (const std::string& file : files)
        list += " " + ShellQuote(file);
    return list;
}

// Strips spaces, tabs and carriage returns from both ends, so "  Size: 12\r" becomes "Size: 12". A
// line of only those characters is handled first, since find_last_not_of would then also return
// npos.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The listing script: one tab-separated line per fact, texts in hex so that
// no name or comment can break a line.
const char kListingScript[] = R"PY(
import os, sys, zipfile
def hx(b): return b.hex()
try:
    z = zipfile.ZipFile(sys.argv[1])
except Exception as e:
    print("error\t" + hx(repr(e).encode())); sys.exit(0)
if sys.argv[2]: z.setpassword(os.fsencode(sys.argv[2]))
print("comment\t" + hx(z.comment))
for i in z.infolist():
    print("entry\t%s\t%d\t%d\t%08x\t%d\t%d\t%s" % (hx(i.filename.encode("utf-8")), i.file_size,
          i.compress_size, i.CRC, i.compress_type, i.flag_bits, hx(i.comment)))
try:
    bad = z.testzip()
    print("tested\t" + hx((bad or "").encode("utf-8")))
except Exception as e:
    print("error\t" + hx(repr(e).encode()))
)PY";

// Reads folder, archive, comment, a flag and then the file names. With the flag "1" each name is
// written as code page 437 bytes without the UTF-8 flag, with create_system 0 and attribute 0x20,
// and when those bytes differ from the UTF-8 ones an extra field adds the UTF-8 name and the CRC
// of the code page bytes. Otherwise Python's own writing is used.
const char kMakerScript[] = R"PY(
import os, struct, sys, zipfile, zlib
folder, archive, comment = sys.argv[1], sys.argv[2], os.fsencode(sys.argv[3])
windows = sys.argv[4] == "1"
if windows:
    zipfile.ZipInfo._encodeFilenameFlags = lambda self: (self.filename.encode("cp437", "replace"), self.flag_bits)
with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
    for name in sys.argv[5:]:
        path = os.path.join(folder, name)
        if not windows:
            z.write(path, name)
            continue
        info = zipfile.ZipInfo.from_file(path, name)
        info.compress_type = zipfile.ZIP_DEFLATED
        info.create_system = 0
        info.external_attr = 0x20
        raw, utf8 = name.encode("cp437", "replace"), name.encode("utf-8")
        if raw != utf8:
            info.extra = struct.pack("<HHBI", 0x7075, 5 + len(utf8), 1, zlib.crc32(raw)) + utf8
        with open(path, "rb") as source:
            z.writestr(info, source.read())
    z.comment = comment
)PY";

// Lists the folders and files below each subfolder given, one a tool's. A
// name that is not UTF-8 came from the OEM bytes of a name without the UTF-8
// flag: 7-Zip and bsdtar keep those bytes, unzip makes them ISO 8859-1.
const char kTreeScript[] = R"PY(
import os, sys
def text(name, tool):
    try:
        return name.decode("utf-8")
    except UnicodeDecodeError:
        return name.decode("latin-1" if tool == "unzip" else "cp437")
for tool in sys.argv[2:]:
    top = os.fsencode(os.path.join(sys.argv[1], tool))
    lines = []
    for folder, folders, files in os.walk(top):
        for name in folders:
            lines.append("d " + text(os.path.relpath(os.path.join(folder, name), top), tool))
        for name in files:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                data = f.read().decode("utf-8", "backslashreplace")
            lines.append("f %s %s" % (text(os.path.relpath(path, top), tool), data))
    for line in sorted(lines):
        print(tool + " " + line)
)PY";

} // namespace

// unzip -t tests every entry; CheckWithAllTools looks for its summary line in the output.
SToolRun UnzipTest(const std::string& archive, const std::string& password) {
    const std::string pass = password.empty() ? std::string() : " -P " + ShellQuote(password);
    return RunHost("unzip -t" + pass + " " + HostQuoted(archive));
}

SToolRun UnzipEntry(const std::string& archive, const std::string& name,
                    const std::string& password) {
    // Errors go to /dev/null so that no message can mix with the entry's bytes in the captured
    // output.
    const std::string pass = password.empty() ? std::string() : " -P " + ShellQuote(password);
    SToolRun run;
    // Only standard output: the bytes of the entry.
    run.ok = RunNativeCommand("unzip -p" + pass + " " + HostQuoted(archive) + " " +
                                  ShellQuote(name) + " 2>/dev/null",
                              &run.output);
    return run;
}

// Each "Central directory entry #" header starts a new entry, the next useful line is its name,
// and indented "key: value" lines become fields of the latest entry. Lines before the first
// header, empty lines and lines starting with '-' are skipped.
bool ZipinfoEntries(const std::string& archive, std::vector<SZipinfoEntry>* entries) {
    // Cleared first, so a failed run leaves no entries behind.
    entries->clear();
    const SToolRun run = RunHost("zipinfo -v " + HostQuoted(archive));
    // False only when zipinfo itself fails; output with no entry headers still returns true with
    // an empty list.
    if (!run.ok)
        return false;
    std::istringstream lines(run.output);
    std::string line;
    bool wantName = false;
    while (std::getline(lines, line)) {
        if (line.rfind("Central directory entry #", 0) == 0) {
            entries->push_back(SZipinfoEntry());
            wantName = true;
            continue;
        }
        if (entries->empty() || line.empty() || line[0] == '-')
            continue;
        if (wantName) {
            // Before the name zipinfo may note a gap, as after a data descriptor.
            if (Trimmed(line).rfind("There ", 0) == 0)
                continue;
            entries->back().name = Trimmed(line);
            wantName = false;
            continue;
        }
        const size_t colon = line.find(": ");
        // A field line starts with exactly two spaces; lines indented further and lines without ":
        // " are skipped.
        if (line.compare(0, 2, "  ") != 0 || line[2] == ' ' || colon == std::string::npos)
            continue;
        // Key and value are trimmed; assigning through operator[] makes a repeated key keep its
        // last value.
        entries->back().fields[Trimmed(line.substr(0, colon))] = Trimmed(line.substr(colon + 1));
    }
    return true;
}

// The script goes to the interpreter on standard input through a quoted here-document, so the
// shell expands nothing in it, and standard error is merged so that a traceback lands in the
// output.
SPythonListing PythonListing(const std::string& archive, const std::string& password) {
    SPythonListing listing;
    std::string output;
    if (!RunNativeCommand(std::string(kPython) + " - " + HostQuoted(archive) + " " +
                              ShellQuote(password) + " 2>&1 <<'ZIPTOOLSPY'" + kListingScript +
                              "ZIPTOOLSPY\n",
                          &output)) {
        // When the command itself fails, its raw output becomes the error and nothing is parsed.
        listing.error = output;
        return listing;
    }
    std::istringstream lines(output);
    std::string line;
    // Lines are sorted by tag and field count. opened is set only by the comment line, which the
    // script prints after the archive opened, and tested only by the testzip line. Any other line,
    // such as a traceback, is appended to error.
    while (std::getline(lines, line)) {
        const std::vector<std::string> parts = Split(line, '\t');
        if (parts.size() == 2 && parts[0] == "error") {
            listing.error = FromHex(parts[1]);
        } else if (parts.size() == 2 && parts[0] == "comment") {
            listing.opened = true;
            listing.comment = FromHex(parts[1]);
        } else if (parts.size() == 2 && parts[0] == "tested") {
            listing.tested = true;
            listing.firstBad = FromHex(parts[1]);
        } else if (parts.size() == 8 && parts[0] == "entry") {
            SPythonEntry entry;
            entry.name = FromHex(parts[1]);
            entry.size = std::strtoull(parts[2].c_str(), nullptr, 10);
            entry.compressedSize = std::strtoull(parts[3].c_str(), nullptr, 10);
            // The CRC arrives as eight hexadecimal digits; the sizes above are decimal.
            entry.crc = uint32_t(std::strtoul(parts[4].c_str(), nullptr, 16));
            entry.method = std::atoi(parts[5].c_str());
            entry.flags = std::atoi(parts[6].c_str());
            entry.comment = FromHex(parts[7]);
            listing.entries.push_back(entry);
        } else {
            listing.error += line + "\n";
        }
    }
    return listing;
}

SToolRun SevenZipTest(const std::string& archive, const std::string& password) {
    // Without -p a password prompt would wait for ever: an empty one fails instead.
    return RunHost("7z t -bd -p" + ShellQuote(password) + " " + HostQuoted(archive) +
                   " </dev/null");
}

// Recreates the output folder and extracts the same archive with unzip, 7z, bsdtar and Python's
// zipfile into subfolders named after each tool, the names TreesBelow then lists. The && chain
// stops at the first failing step, and that run is returned instead of a listing.
SToolRun ExtractedByEveryTool(const std::string& archive, const std::string& folder) {
    const std::string zip = HostQuoted(archive), out = HostQuoted(folder);
    const SToolRun extracted = RunHost(
        "rm -rf " + out + " && mkdir -p " + out + " && cd " + out +
        " && export LC_ALL=C.UTF-8 && unzip -q " + zip + " -d unzip && 7z x -bd -y -o7z " + zip +
        " </dev/null >/dev/null && mkdir bsdtar && bsdtar -xf " + zip + " -C bsdtar && " + kPython +
        " -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(\"python\")' " + zip);
    if (!extracted.ok)
        return extracted;
    return TreesBelow(folder, {"unzip", "7z", "bsdtar", "python"});
}

// Prints each folder as "tool d path" and each file as "tool f path content", sorted per tool, so
// the trees made by different tools can be compared line by line.
SToolRun TreesBelow(const std::string& folder, const std::vector<std::string>& subfolders) {
    return RunHost(std::string(kPython) + " - " + HostQuoted(folder) + FileList(subfolders) +
                   " <<'ZIPTOOLSPY'" + kTreeScript + "ZIPTOOLSPY\n");
}

// Runs five readers and adds one line for each that fails; an empty result means all accepted the
// archive, and zipinfo, Python and bsdtar each found expectedEntries entries. Every check runs
// even after an earlier one failed, so the message shows all the disagreements at once.
std::string CheckWithAllTools(const std::string& archive, size_t expectedEntries,
                              const std::string& password) {
    std::string failures;
    const SToolRun unzip = UnzipTest(archive, password);
    if (!unzip.ok || unzip.output.find("No errors detected") == std::string::npos)
        failures += "unzip -t: " + unzip.output + "\n";
    std::vector<SZipinfoEntry> info;
    if (!ZipinfoEntries(archive, &info) || info.size() != expectedEntries)
        failures += "zipinfo -v: " + std::to_string(info.size()) + " entries\n";
    const SPythonListing python = PythonListing(archive, password);
    // Python counts as failing when the archive did not open, testzip did not finish, testzip
    // named a bad entry, or the entry count differs.
    if (!python.opened || !python.tested || !python.firstBad.empty() ||
        python.entries.size() != expectedEntries)
        failures += "python zipfile: " + std::to_string(python.entries.size()) +
                    " entries, bad \"" + python.firstBad + "\" " + python.error + "\n";
    const SToolRun sevenZip = SevenZipTest(archive, password);
    if (!sevenZip.ok || sevenZip.output.find("Everything is Ok") == std::string::npos)
        failures += "7z t: " + sevenZip.output + "\n";
    std::vector<std::string> names;
    if (!BsdtarNames(archive, &names) || names.size() != expectedEntries)
        failures += "bsdtar -tf: " + std::to_string(names.size()) + " entries\n";
    return failures;
}

// The old archive is removed first, since zip would otherwise add to it. -0 stores, -P encrypts,
// -z takes the comment that printf pipes to standard input, -s splits into pieces of splitKiB KiB,
// -r recurses, and -D leaves out directory entries.
bool MakeWithZip(const std::string& folder, const std::vector<std::string>& files,
                 const std::string& archive, const SZipOptions& options) {
    std::string command = "cd " + HostQuoted(folder) + " && rm -f " + HostQuoted(archive) + " && ";
    if (!options.comment.empty())
        command += "printf '%s' " + ShellQuote(options.comment) + " | ";
    command += "LC_ALL=C.UTF-8 zip -q -X";
    if (options.stored)
        command += " -0";
    if (!options.password.empty())
        command += " -P " + ShellQuote(options.password);
    if (!options.comment.empty())
        command += " -z";
    if (options.splitKiB)
        command += " -s " + std::to_string(options.splitKiB) + "k";
    if (options.recurse)
        command += " -r";
    if (!options.directories)
        command += " -D";
    return RunHost(command + " " + HostQuoted(archive) + FileList(files)).ok;
}

// The name "-" makes zip read the entry's content from standard input, so it is archived as a
// stream of unknown size.
bool MakeWithZipFromPipe(const std::string& contentFile, const std::string& archive) {
    return RunHost("rm -f " + HostQuoted(archive) + " && cat " + HostQuoted(contentFile) +
                   " | zip -q " + HostQuoted(archive) + " -")
        .ok;
}

// Removes the archive and any numbered volumes from an earlier split before 7z a, which would
// otherwise add to them; -mem=ZipCrypto selects traditional encryption and -v splits into volumes
// of volumeKiB KiB.
bool MakeWith7z(const std::string& folder, const std::vector<std::string>& files,
                const std::string& archive, const SSevenZipOptions& options) {
    std::string command = "cd " + HostQuoted(folder) + " && rm -f " + HostQuoted(archive) + " " +
                          HostQuoted(archive) + ".0?? && LC_ALL=C.UTF-8 7z a -tzip -bd -y -mx=" +
                          std::to_string(options.level);
    if (!options.password.empty())
        command += " -mem=ZipCrypto -p" + ShellQuote(options.password);
    if (options.volumeKiB)
        command += " -v" + std::to_string(options.volumeKiB) + "k";
    return RunHost(command + " " + HostQuoted(archive) + FileList(files) + " </dev/null").ok;
}

// Passes the arguments in the order kMakerScript reads them: folder, archive, comment, the "1" or
// "0" flag, then the files.
bool MakeWithPython(const std::string& folder, const std::vector<std::string>& files,
                    const std::string& archive, const std::string& comment, bool windowsNames) {
    return RunHost(std::string(kPython) + " - " + HostQuoted(folder) + " " + HostQuoted(archive) +
                   " " + ShellQuote(comment) + (windowsNames ? " 1" : " 0") + FileList(files) +
                   " <<'ZIPTOOLSPY'" + kMakerScript + "ZIPTOOLSPY\n")
        .ok;
}

} // namespace ZipTools
