// IsoTestTools.h: the host's real ISO readers as black boxes for the image
// writer's tests.
// Readers: isoinfo -d (descriptors), isoinfo -l with -R and -J (listings),
// osirrox -extract, 7z t, bsdtar -tf and -xf, Python's pycdlib (the Rock
// Ridge, Joliet and 9660 views with PX serial numbers and modes). A recursive
// compare of an extracted tree with its source folder, and CheckWithAllTools,
// which runs every reader on one image.
//
// Image and folder paths are Windows paths; paths handed back by the readers
// are the host's UTF-8 bytes, relative to the image's root, '/'-separated, a
// directory's path ending with '/'.
#pragma once

#include "tests/support/HostTools.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace IsoTools {

using HostTools::AnsiFromUtf8;
using HostTools::BsdtarNames;
using HostTools::HostQuoted;
using HostTools::RunHost;
using HostTools::ShellQuote;
using HostTools::SToolRun;
using HostTools::Utf8FromAnsi;

// Items of a tree: path -> size in bytes; a directory (path ending with '/') has size 0.
using TreeItems = std::map<std::string, uint64_t>;

// Everything below a folder on disk, as the host sees it.
bool SourceItems(const std::string& folder, TreeItems* items);

// ---- isoinfo ------------------------------------------------------------------

struct SIsoDescriptor {
    bool ok = false;           // isoinfo read the descriptors
    uint64_t volumeBlocks = 0; // "Volume size is"
    int jolietLevel = 0;       // 0: no Joliet descriptor
    bool rockRidge = false;    // Rock Ridge signatures found
    bool elTorito = false;
    std::string volumeId;
    std::string output;
};
SIsoDescriptor IsoinfoDescriptor(const std::string& image);

enum class IsoView { kRockRidge, kJoliet, kIso9660 };

// isoinfo -l (with -R or -J for those views) as path -> size; "." and ".."
// left out; Joliet names converted from Latin-1, 9660 names without a version
// (";1") or a lone final dot. False with the tool's text in *error when it failed.
bool IsoinfoListing(const std::string& image, IsoView view, TreeItems* items, std::string* error);

// ---- Extraction -----------------------------------------------------------------

// osirrox -indev IMAGE -extract / FOLDER (a new folder). With Rock Ridge off it
// reads the Joliet tree when there is one.
SToolRun OsirroxExtract(const std::string& image, const std::string& folder, bool rockRidge = true);
// bsdtar -xf into FOLDER (a new folder).
SToolRun BsdtarExtract(const std::string& image, const std::string& folder);
// The differences between two folders on disk, one line each (names missing on
// either side, sizes, bytes, hard links in the extracted tree); empty when equal.
std::string CompareTrees(const std::string& extracted, const std::string& source);

// ---- 7-Zip, bsdtar, pycdlib --------------------------------------------------------

// 7z t; ok only with "Everything is Ok". *files: the files it tested ("Files:";
// 7-Zip prints no count for a single file).
SToolRun SevenZipTest(const std::string& image, uint64_t* files = nullptr);

struct SPycdlibItem {
    std::string path; // relative, '/'-separated, directories end with '/'
    uint64_t size = 0;
    uint32_t mode = 0;   // Rock Ridge view: PX mode
    uint32_t serial = 0; // Rock Ridge view: PX serial number
    uint32_t links = 0;  // Rock Ridge view: PX link count
};
struct SPycdlibListing {
    bool opened = false;
    std::string error; // pycdlib's text when it refused the image or a view
    std::vector<SPycdlibItem> rockRidge, joliet, iso9660;
    uint32_t rootSerial = 0;      // the root's "." PX serial
    std::string rockRidgeVersion; // as pycdlib tells it from the root: "1.09", "1.10", "1.12"
};
// Opens the image with pycdlib and walks each view it has.
SPycdlibListing PycdlibListing(const std::string& image);

// Every reader on one image written from sourceFolder with the format flags
// (1 9660, 2 Rock Ridge, 4 Joliet). Names, sizes and bytes are compared with
// the source where the view keeps the names (Rock Ridge; Joliet for names of
// up to 64 characters); the failures, one line each, or empty.
std::string CheckWithAllTools(const std::string& image, const std::string& sourceFolder,
                              int formatFlags = 7);

} // namespace IsoTools
