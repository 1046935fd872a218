// test_IsoWriter.cpp: writing whole images: the layout of one file with every
// field of the volume descriptors, the terminator, the path tables and the
// file's extent and data; the layouts of the other format flags and file sizes;
// the target modes (refused, replaced only by a finished image); source files
// that vanish, shrink, grow past 4 GiB; the stop flag; the progress reports; a
// disk that fills up (a child under a file-size limit); shared duplicates; El
// Torito with a boot file of the tree and with a hidden boot image.
#include "native/gtest.h"

#include "tests/support/TempFolder.h"

#include "IsoAdd.h"
#include "IsoErrors.h"
#include "IsoEstimate.h"
#include "IsoTestTools.h"
#include "IsoWriter.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RecordFileHelpers.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace IsoTools;

namespace {

// 2009-02-13 23:31:30 UTC.
const time_t kCreated = 1234567890;
const unsigned char kRecordingDate[7] = {109, 2, 13, 23, 31, 30, 0};
const char kVolumeDate[] = "2009021323313000";
constexpr size_t kSector = 2048;

std::string Pattern(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    uint32_t state = seed * 2654435761u + 1;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = char(state >> 24);
    }
    return bytes;
}

uint32_t Le32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

uint32_t Be32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
           uint32_t(uint8_t(b[at + 2])) << 8 | uint32_t(uint8_t(b[at + 3]));
}

std::string SectorOf(const std::string& image, size_t sector) {
    return image.size() >= (sector + 1) * kSector ? image.substr(sector * kSector, kSector)
                                                  : std::string();
}

// ---- Expected descriptors, built field by field from the descriptor table ----

struct SDescriptorValues {
    int type;
    uint32_t volumeSectors, pathTableSize, pathTableL, pathTableM, rootExtent;
    std::string volumeId, publisher;
};

void PutBoth32(std::string& d, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        d[at + i] = char(value >> (8 * i));
        d[at + 7 - i] = char(value >> (8 * i));
    }
}

void PutBoth16(std::string& d, size_t at, uint16_t value) {
    d[at] = char(value & 0xFF);
    d[at + 1] = char(value >> 8);
    d[at + 2] = char(value >> 8);
    d[at + 3] = char(value & 0xFF);
}

// text, then spaces (primary) or UCS-2 text and UCS-2 spaces (Joliet).
void PutField(std::string& d, size_t at, size_t size, const std::string& text, bool ucs2) {
    for (size_t i = 0; i < size; ++i) {
        if (!ucs2)
            d[at + i] = i < text.size() ? text[i] : ' ';
        else if (i % 2 == 0)
            d[at + i] = 0;
        else
            d[at + i] = i / 2 < text.size() ? text[i / 2] : ' ';
    }
}

std::string ExpectedDescriptor(const SDescriptorValues& v) {
    const bool joliet = v.type == 2;
    std::string d(kSector, '\0');
    d[0] = char(v.type);
    d.replace(1, 5, "CD001");
    d[6] = 1;
    PutField(d, 8, 32, "", joliet);
    PutField(d, 40, 32, v.volumeId, joliet);
    PutBoth32(d, 80, v.volumeSectors);
    if (joliet)
        d.replace(88, 3, "\x25\x2F\x45");
    PutBoth16(d, 120, 1);
    PutBoth16(d, 124, 1);
    PutBoth16(d, 128, 2048);
    PutBoth32(d, 132, v.pathTableSize);
    d[140] = char(v.pathTableL); // small sector numbers: one byte each
    d[151] = char(v.pathTableM);
    d[156] = 34;
    PutBoth32(d, 158, v.rootExtent);
    PutBoth32(d, 166, 2048);
    d.replace(174, 7, reinterpret_cast<const char*>(kRecordingDate), 7);
    d[181] = 2;
    PutBoth16(d, 184, 1);
    d[188] = 1;
    PutField(d, 190, 128, "", joliet);
    PutField(d, 318, 128, v.publisher, joliet);
    PutField(d, 446, 128, "ISO Master", joliet);
    if (joliet) {
        PutField(d, 574, 128, "", true);
        for (size_t field = 702; field < 813; field += 37)
            PutField(d, field, 36, "", true); // and a zero byte
    } else {
        PutField(d, 574, 239, "", false);
    }
    d.replace(813, 16, kVolumeDate);
    d.replace(830, 16, kVolumeDate);
    d.replace(847, 16, std::string(16, '0'));
    d.replace(864, 16, kVolumeDate);
    d[881] = 1;
    return d;
}

// ---- Directory records of a directory sector ----

struct SRecord {
    bool found = false;
    uint32_t extent = 0, size = 0;
    uint8_t flags = 0, length = 0;
    std::string systemUse;
};

// The record whose identifier is id ("\0" for ".", "\1" for "..") in one sector,
// with both byte orders of extent and size checked.
SRecord FindRecord(const std::string& sector, const std::string& id) {
    SRecord record;
    for (size_t at = 0; at < sector.size() && sector[at] != 0; at += uint8_t(sector[at])) {
        const size_t idLength = uint8_t(sector[at + 32]);
        if (sector.compare(at + 33, idLength, id) != 0 || idLength != id.size())
            continue;
        record.found = true;
        record.length = uint8_t(sector[at]);
        record.extent = Le32(sector, at + 2);
        record.size = Le32(sector, at + 10);
        EXPECT_EQ(record.extent, Be32(sector, at + 6));
        EXPECT_EQ(record.size, Be32(sector, at + 14));
        EXPECT_EQ(0, std::memcmp(sector.data() + at + 18, kRecordingDate, 7));
        record.flags = uint8_t(sector[at + 25]);
        const size_t used = 33 + idLength + (idLength % 2 == 0 ? 1 : 0);
        record.systemUse = sector.substr(at + used, record.length - used);
        break;
    }
    return record;
}

std::string Ucs2(const std::string& ascii) {
    std::string out;
    for (char c : ascii)
        out += std::string(1, '\0') + c;
    return out;
}

// ---- Volumes and folders ----

// A volume holding the files of a folder at the root.
struct SVolume {
    IsoVolume volume;
    explicit SVolume(bool scanDuplicates = false) { IsoInitVolume(&volume, scanDuplicates); }
    int Add(const std::string& path) { return IsoAddFromDisk(&volume, path.c_str(), "/", nullptr); }
    int Write(const std::string& target, int flags, IsoWriteProgressFn progress = nullptr,
              IsoTargetMode mode = IsoTargetMode::kRefuseExisting) {
        return IsoWriteImage(target.c_str(), &volume, kCreated, flags, progress, mode);
    }
};

std::string HostRun(const std::string& command) {
    const SToolRun run = RunHost(command);
    EXPECT_TRUE(run.ok) << command << "\n" << run.output;
    return run.output;
}

} // namespace

// One 5,000-byte file with flags 7: 28 sectors, each part where the layout puts it.
TEST(IsoWriter, GoldenLayoutOfOneFile) {
    CTempFolder temp;
    const std::string source = temp.File("source\\");
    ASSERT_TRUE(CreateDirectoryA(source.c_str(), nullptr));
    const std::string data = Pattern(5000, 1);
    ASSERT_TRUE(WriteWholeFile(source + "data.bin", data));
    SVolume v;
    v.volume.volumeId = "ZEL_ARCHIVE";
    v.volume.publisher = "Zel Moxel";
    ASSERT_EQ(1, v.Add(source + "data.bin"));
    const std::string target = temp.File("golden.iso");
    ASSERT_EQ(1, v.Write(target, 7));

    const std::string image = ReadWholeFile(target);
    ASSERT_EQ(28 * kSector, image.size());
    EXPECT_EQ(std::string(16 * kSector, '\0'), image.substr(0, 16 * kSector));
    EXPECT_EQ(ExpectedDescriptor({1, 28, 10, 21, 22, 19, "ZEL_ARCHIVE", "Zel Moxel"}),
              SectorOf(image, 16));
    EXPECT_EQ(ExpectedDescriptor({2, 28, 10, 23, 24, 20, "ZEL_ARCHIVE", "Zel Moxel"}),
              SectorOf(image, 17));
    EXPECT_EQ(std::string("\xFF"
                          "CD001\x01",
                          7) +
                  std::string(2041, '\0'),
              SectorOf(image, 18));

    // The two root directories: ".", ".." and the file, pointing at sector 25.
    const std::string root = SectorOf(image, 19), jolietRoot = SectorOf(image, 20);
    for (const std::string& id : {std::string(1, '\0'), std::string(1, '\1')}) {
        const SRecord primary = FindRecord(root, id), joliet = FindRecord(jolietRoot, id);
        ASSERT_TRUE(primary.found && joliet.found);
        EXPECT_EQ(19u, primary.extent);
        EXPECT_EQ(20u, joliet.extent);
        EXPECT_EQ(2048u, primary.size);
        EXPECT_EQ(2048u, joliet.size);
        EXPECT_EQ(2, primary.flags);
        EXPECT_EQ(2, joliet.flags);
    }
    EXPECT_EQ(0, FindRecord(root, std::string(1, '\0')).systemUse.compare(0, 2, "SP"));
    const SRecord file = FindRecord(root, "DATA.BIN");
    const SRecord jolietFile = FindRecord(jolietRoot, Ucs2("data.bin"));
    ASSERT_TRUE(file.found && jolietFile.found);
    for (const SRecord& record : {file, jolietFile}) {
        EXPECT_EQ(25u, record.extent);
        EXPECT_EQ(5000u, record.size);
        EXPECT_EQ(0, record.flags);
    }
    EXPECT_NE(std::string::npos,
              file.systemUse.find(std::string("NM\x0D\x01\x00", 5) + "data.bin"));

    // Path tables of the root alone: L and M of each tree, 10 bytes, padded.
    const std::string pad(kSector - 10, '\0');
    EXPECT_EQ(std::string("\x01\x00\x13\x00\x00\x00\x01\x00\x00\x00", 10) + pad,
              SectorOf(image, 21));
    EXPECT_EQ(std::string("\x01\x00\x00\x00\x00\x13\x00\x01\x00\x00", 10) + pad,
              SectorOf(image, 22));
    EXPECT_EQ(std::string("\x01\x00\x14\x00\x00\x00\x01\x00\x00\x00", 10) + pad,
              SectorOf(image, 23));
    EXPECT_EQ(std::string("\x01\x00\x00\x00\x00\x14\x00\x01\x00\x00", 10) + pad,
              SectorOf(image, 24));

    EXPECT_EQ(data + std::string(1144, '\0'), image.substr(25 * kSector));
    EXPECT_GE(IsoEstimateImageSize(&v.volume, 7), image.size());

    // The owner can read the image: not created without permission bits.
    const std::string mode = HostRun("stat -c %a " + HostQuoted(target));
    EXPECT_TRUE(std::strtoul(mode.c_str(), nullptr, 8) & 0400) << mode;
    EXPECT_EQ("", CheckWithAllTools(target, source, 7));
    EXPECT_EQ((std::vector<std::string>{"golden.iso", "source"}), FolderNames(temp.Path()));
}

// The sectors of the other format flags and of file sizes at the sector edges.
TEST(IsoWriter, LayoutsOfFlagsAndFileSizes) {
    struct SCase {
        int flags;
        size_t fileSize;
        size_t sectors; // of the whole image
        uint32_t rootSector, fileSector;
    } const cases[] = {
        {1, 5000, 24, 18, 21},     // PVD, terminator, root, 2 path tables, file
        {1 | 2, 5000, 24, 18, 21}, // Rock Ridge entries in the same sectors
        {1 | 4, 5000, 28, 19, 25}, // Joliet descriptor, root and path tables
        {7, 0, 26, 19, 25},        // an empty file still has its sector
        {7, 2048, 27, 19, 25},     // a whole sector of padding after it
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE("flags " + std::to_string(c.flags) + ", " + std::to_string(c.fileSize) +
                     " bytes");
        CTempFolder temp;
        const std::string source = temp.File("source\\");
        ASSERT_TRUE(CreateDirectoryA(source.c_str(), nullptr));
        const std::string data = Pattern(c.fileSize, unsigned(c.fileSize));
        ASSERT_TRUE(WriteWholeFile(source + "take.zel", data));
        SVolume v;
        ASSERT_EQ(1, v.Add(source + "take.zel"));
        const std::string target = temp.File("out.iso");
        ASSERT_EQ(1, v.Write(target, c.flags));
        const std::string image = ReadWholeFile(target);
        ASSERT_EQ(c.sectors * kSector, image.size());
        EXPECT_EQ(1, image[16 * kSector]);
        EXPECT_EQ(c.flags & 4 ? 2 : 255, uint8_t(image[17 * kSector]));
        EXPECT_EQ(255, uint8_t(image[(c.rootSector - 1) * kSector]));
        const std::string root = SectorOf(image, c.rootSector);
        const SRecord dot = FindRecord(root, std::string(1, '\0'));
        EXPECT_EQ(c.rootSector, dot.extent);
        // Rock Ridge entries only with flag 2.
        EXPECT_EQ((c.flags & 2) != 0, dot.length > 34);
        const SRecord file = FindRecord(root, "TAKE.ZEL");
        ASSERT_TRUE(file.found);
        EXPECT_EQ(c.fileSector, file.extent);
        EXPECT_EQ(c.fileSize, file.size);
        const size_t padding = kSector - c.fileSize % kSector;
        EXPECT_EQ(data + std::string(padding, '\0'), image.substr(c.fileSector * kSector));
        EXPECT_GE(IsoEstimateImageSize(&v.volume, c.flags), image.size());
        EXPECT_EQ("", CheckWithAllTools(target, source, c.flags));
    }
}

// Files of one content share one extent when the duplicate scan is on.
TEST(IsoWriter, DuplicatesShareTheirData) {
    CTempFolder temp;
    const std::string source = temp.File("source\\");
    ASSERT_TRUE(CreateDirectoryA(source.c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(source + "a.zel", Pattern(5000, 7)));
    ASSERT_TRUE(WriteWholeFile(source + "b.zel", Pattern(5000, 7)));
    ASSERT_TRUE(WriteWholeFile(source + "c.zel", Pattern(5000, 8)));
    SVolume v(true);
    for (const char* name : {"a.zel", "b.zel", "c.zel"})
        ASSERT_EQ(1, v.Add(source + name));
    const std::string target = temp.File("dup.iso");
    ASSERT_EQ(1, v.Write(target, 7));
    const std::string image = ReadWholeFile(target);
    EXPECT_EQ((25 + 3 + 3) * kSector, image.size()); // two copies of data, not three
    const std::string root = SectorOf(image, 19);
    const SRecord a = FindRecord(root, "A.ZEL"), b = FindRecord(root, "B.ZEL"),
                  c = FindRecord(root, "C.ZEL");
    EXPECT_EQ(a.extent, b.extent);
    EXPECT_NE(a.extent, c.extent);
    EXPECT_EQ("", CheckWithAllTools(target, source, 7));
}

namespace {

// The tests' hook into the writing: the progress callback is called after a
// write (when 100 ms have passed since the last report); rewinding the time of
// the last report makes it called after every write.
using SHook = void (*)(IsoVolume* volume);
SHook g_hook = nullptr;
std::string g_hookFile;

void HookProgress(IsoVolume* volume, double) {
    volume->lastProgress = IsoClock();
    if (g_hook)
        g_hook(volume);
}

// Once the first piece of the file's data is in the image (its data starts at
// sector 25), the source file shrinks.
void ShrinkSource(IsoVolume* volume) {
    if (volume->output && volume->output->Length() > 25 * kSector + kIsoCopyBufferSize) {
        HostRun("truncate -s 150000 " + HostQuoted(g_hookFile));
        g_hook = nullptr;
    }
}

// Once writing has begun, someone else's file appears at the target.
void CreateTarget(IsoVolume* volume) {
    if (volume->output) {
        WriteWholeFile(g_hookFile, "someone else's");
        g_hook = nullptr;
    }
}

void SetStop(IsoVolume* volume) {
    volume->stop = true;
    g_hook = nullptr;
}

} // namespace

// kRefuseExisting leaves an existing target alone; kReplaceExisting replaces
// it only with a finished image.
TEST(IsoWriter, TargetModes) {
    CTempFolder temp;
    const std::string file = temp.File("take.zel");
    ASSERT_TRUE(WriteWholeFile(file, Pattern(3000, 3)));
    const std::string target = temp.File("out.iso");
    const std::string old = "an older image";
    ASSERT_TRUE(WriteWholeFile(target, old));
    const std::vector<std::string> before = {"out.iso", "take.zel"};

    SVolume v;
    ASSERT_EQ(1, v.Add(file));
    EXPECT_EQ(kIsoErrTargetExists, v.Write(target, 7));
    EXPECT_EQ(old, ReadWholeFile(target));
    EXPECT_EQ(before, FolderNames(temp.Path()));

    // Replacing with an image that fails: the target stays as it was.
    ASSERT_TRUE(DeleteFileA(file.c_str()));
    EXPECT_EQ(kIsoErrOpenForReading, v.Write(target, 7, nullptr, IsoTargetMode::kReplaceExisting));
    EXPECT_EQ(old, ReadWholeFile(target));
    EXPECT_EQ(std::vector<std::string>{"out.iso"}, FolderNames(temp.Path()));

    ASSERT_TRUE(WriteWholeFile(file, Pattern(3000, 3)));
    ASSERT_EQ(1, v.Write(target, 7, nullptr, IsoTargetMode::kReplaceExisting));
    EXPECT_EQ(27 * kSector, ReadWholeFile(target).size());
    EXPECT_EQ(before, FolderNames(temp.Path()));

    // A target that appears while the image is written is not replaced.
    g_hook = CreateTarget;
    g_hookFile = temp.File("late.iso");
    EXPECT_EQ(kIsoErrTargetExists, v.Write(g_hookFile, 7, HookProgress));
    EXPECT_EQ(nullptr, g_hook) << "the hook never ran";
    EXPECT_EQ("someone else's", ReadWholeFile(g_hookFile));
    ASSERT_TRUE(DeleteFileA(g_hookFile.c_str()));

    // A folder that does not exist: nothing can be created.
    EXPECT_EQ(kIsoErrOpenForWriting, v.Write(temp.File("missing\\out.iso"), 7));
    EXPECT_EQ(before, FolderNames(temp.Path()));

    // A leftover temporary file of someone else is neither used nor removed.
    const std::string second = temp.File("second.iso");
    ASSERT_TRUE(WriteWholeFile(second + ".partial", "not ours"));
    ASSERT_EQ(1, v.Write(second, 7));
    EXPECT_EQ("not ours", ReadWholeFile(second + ".partial"));
    EXPECT_EQ(27 * kSector, ReadWholeFile(second).size());

    // A target named in the ANSI code page beyond ASCII.
    const std::string accented = temp.File(IsoTools::AnsiFromUtf8("caf\xc3\xa9.iso"));
    ASSERT_EQ(1, v.Write(accented, 7));
    EXPECT_EQ(27 * kSector, ReadWholeFile(accented).size());
    EXPECT_EQ(kIsoErrTargetExists, v.Write(accented, 7));
}

// A source file that changed after it was added, or a stop: the error, and
// neither an image nor a temporary file left behind.
TEST(IsoWriter, FailuresWhileWritingLeaveNothing) {
    struct SCase {
        const char* what;
        const char* change; // host command on the source file after adding; may be empty
        SHook hook;
        int expected;
    } const cases[] = {
        {"vanished", "rm -f", nullptr, kIsoErrOpenForReading},
        {"grown to 4 GiB", "truncate -s 4294967296", nullptr, kIsoErrGrewTooLarge},
        {"shrunk while copied", "", ShrinkSource, kIsoErrShortRead},
        {"stopped", "", SetStop, kIsoErrCanceled},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CTempFolder temp;
        const std::string file = temp.File("take.zel");
        ASSERT_TRUE(WriteWholeFile(file, Pattern(300000, 5)));
        SVolume v;
        ASSERT_EQ(1, v.Add(file));
        if (*c.change)
            HostRun(std::string(c.change) + " " + HostQuoted(file));
        g_hook = c.hook;
        g_hookFile = file;
        EXPECT_EQ(c.expected, v.Write(temp.File("out.iso"), 7, HookProgress));
        EXPECT_EQ(nullptr, g_hook) << "the hook never ran";
        g_hook = nullptr;
        const std::vector<std::string> names = FolderNames(temp.Path());
        EXPECT_TRUE(names.empty() || names == std::vector<std::string>{"take.zel"}) << names.size();
    }
}

namespace {

struct SReport {
    double percent;
    LONGLONG ticks;
};
std::vector<SReport> g_reports;

// Sleeps through the first three reports so that the writing spans several
// 100 ms periods, whatever the speed of the disk.
void RecordProgress(IsoVolume*, double percent) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    g_reports.push_back({percent, now.QuadPart});
    if (g_reports.size() <= 3)
        Sleep(120);
}

} // namespace

TEST(IsoWriter, ProgressReports) {
    CTempFolder temp;
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(WriteWholeFile(temp.File("take" + std::to_string(i) + ".zel"),
                                   Pattern(600000, unsigned(i))));
    SVolume v;
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(1, v.Add(temp.File("take" + std::to_string(i) + ".zel")));
    g_reports.clear();
    ASSERT_EQ(1, v.Write(temp.File("out.iso"), 7, RecordProgress));
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    ASSERT_GE(g_reports.size(), 4u);
    EXPECT_EQ(0.0, g_reports[0].percent);
    // The finished image is reported whole, however soon after the last
    // report while writing; those come at most every 100 ms.
    EXPECT_EQ(100.0, g_reports.back().percent);
    g_reports.pop_back();
    for (size_t i = 1; i < g_reports.size(); ++i) {
        SCOPED_TRACE("report " + std::to_string(i));
        EXPECT_GT(g_reports[i].percent, 0.0);
        EXPECT_LE(g_reports[i].percent, 100.0);
        EXPECT_GE(g_reports[i].percent, g_reports[i - 1].percent);
        const double ms = double(g_reports[i].ticks - g_reports[i - 1].ticks) * 1000.0 /
                          double(frequency.QuadPart);
        EXPECT_GE(ms, 99.0); // the clock of the throttle counts whole milliseconds
    }
}

std::vector<double> g_percents;

void RecordPercent(IsoVolume*, double percent) {
    g_percents.push_back(percent);
}

// An image written within the first 100 ms (as a small one is, unless the
// machine is busy): 0 at the start, 100 once it is finished and only then,
// and nothing more after a failure.
TEST(IsoWriter, AQuickWriteStillEndsAt100) {
    CTempFolder temp;
    ASSERT_TRUE(WriteWholeFile(temp.File("take.zel"), Pattern(3000, 7)));
    SVolume v;
    ASSERT_EQ(1, v.Add(temp.File("take.zel")));
    g_percents.clear();
    ASSERT_EQ(1, v.Write(temp.File("out.iso"), 7, RecordPercent));
    ASSERT_GE(g_percents.size(), 2u);
    EXPECT_EQ(0.0, g_percents.front());
    EXPECT_EQ(100.0, g_percents.back());
    EXPECT_EQ(1, std::count(g_percents.begin(), g_percents.end(), 100.0));

    g_percents.clear();
    EXPECT_EQ(kIsoErrTargetExists, v.Write(temp.File("out.iso"), 7, RecordPercent));
    ASSERT_EQ(1u, g_percents.size());
    EXPECT_EQ(0.0, g_percents[0]);
}

// Run only as the child of FullDiskIsReported, under a file-size limit: every
// write past the limit really fails.
TEST(IsoWriterChild, DISABLED_WriteUnderFileSizeLimit) {
    char source[MAX_PATH] = "", target[MAX_PATH] = "";
    ASSERT_NE(0u, GetEnvironmentVariableA("ZM_ISO_LIMIT_SOURCE", source, MAX_PATH));
    ASSERT_NE(0u, GetEnvironmentVariableA("ZM_ISO_LIMIT_TARGET", target, MAX_PATH));
    SVolume v;
    ASSERT_EQ(1, v.Add(source));
    EXPECT_EQ(kIsoErrWrite, v.Write(target, 7));
    EXPECT_FALSE(FileExists(target));
    EXPECT_FALSE(FileExists(std::string(target) + ".partial"));
}

// A disk that fills up: the write fails with -1013 and nothing is left behind.
// The child runs under a file-size limit of 96 KiB, so that its image's file
// data (after 50 KiB of descriptors, directories and path tables) cannot be written.
TEST(IsoWriter, FullDiskIsReported) {
    CTempFolder temp;
    const std::string file = temp.File("take.zel");
    ASSERT_TRUE(WriteWholeFile(file, Pattern(300000, 9)));
    const std::string report = temp.File("child.json");
    EXPECT_TRUE(
        RunTestUnderFileSizeLimit("IsoWriterChild.DISABLED_WriteUnderFileSizeLimit", 96,
                                  "ZM_ISO_LIMIT_SOURCE=" + ShellQuote(file) +
                                      " ZM_ISO_LIMIT_TARGET=" + ShellQuote(temp.File("full.iso")),
                                  report));
    EXPECT_EQ((std::vector<std::string>{"child.json", "take.zel"}), FolderNames(temp.Path()));
}

namespace {

// The El Torito boot record: its text and the catalog's sector at byte 71.
std::string ExpectedBootRecord(uint32_t catalogSector) {
    std::string d(kSector, '\0');
    d.replace(1, 5, "CD001");
    d[6] = 1;
    d.replace(7, 23, "EL TORITO SPECIFICATION");
    d[71] = char(catalogSector);
    return d;
}

// The boot catalog: validation entry (its words summing to zero) and the
// initial entry for media type, 4 sectors to load and the image's sector.
std::string ExpectedCatalog(int mediaByte, uint32_t imageSector) {
    std::string d(kSector, '\0');
    d[0] = 1;
    d.replace(4, 22, "Edited with ISO Master");
    d[30] = '\x55';
    d[31] = '\xAA';
    uint32_t sum = 0;
    for (size_t i = 0; i < 32; i += 2)
        sum += uint8_t(d[i]) | uint8_t(d[i + 1]) << 8;
    const uint32_t check = (0x10000 - (sum & 0xFFFF)) & 0xFFFF;
    d[28] = char(check & 0xFF);
    d[29] = char(check >> 8);
    d[32] = '\x88';
    d[33] = char(mediaByte);
    d[38] = 4;
    d[40] = char(imageSector & 0xFF);
    d[41] = char(imageSector >> 8);
    return d;
}

uint32_t WordSumFrom64(const std::string& bytes) {
    uint32_t sum = 0;
    for (size_t i = 64; i + 4 <= bytes.size(); i += 4)
        sum += Le32(bytes, i);
    return sum;
}

} // namespace

// A no-emulation boot file that is a file of the tree: the catalog points at
// its extent and its boot information table is filled in in the image.
TEST(IsoWriter, ElToritoBootFileInTree) {
    CTempFolder temp;
    const std::string source = temp.File("source\\");
    ASSERT_TRUE(CreateDirectoryA(source.c_str(), nullptr));
    std::string boot = Pattern(4096, 11);
    boot.replace(8, 4, std::string("\x10\0\0\0", 4));
    ASSERT_TRUE(WriteWholeFile(source + "boot.bin", boot));
    ASSERT_TRUE(WriteWholeFile(source + "take.zel", Pattern(5000, 12)));
    SVolume v;
    ASSERT_EQ(1, v.Add(source + "take.zel"));
    ASSERT_EQ(1, v.Add(source + "boot.bin"));
    IsoFile* bootNode = dynamic_cast<IsoFile*>(v.volume.root.firstChild);
    ASSERT_TRUE(bootNode && bootNode->name == "boot.bin");
    v.volume.bootMediaType = kIsoBootNoEmulation;
    v.volume.bootImageVisible = true;
    v.volume.bootFile = bootNode;
    v.volume.bootImagePath = source + "boot.bin";
    v.volume.bootImageSize = 4096;
    const std::string target = temp.File("boot.iso");
    ASSERT_EQ(1, v.Write(target, 7));

    // 16 primary, 17 boot record, 18 Joliet, 19 terminator, 20 catalog, 21 and
    // 22 the roots, 23-26 path tables, 27-29 boot.bin, 30-32 take.zel.
    const std::string image = ReadWholeFile(target);
    ASSERT_EQ(33 * kSector, image.size());
    EXPECT_EQ(1, image[16 * kSector]);
    EXPECT_EQ(ExpectedBootRecord(20), SectorOf(image, 17));
    EXPECT_EQ(2, image[18 * kSector]);
    EXPECT_EQ(255, uint8_t(image[19 * kSector]));
    const std::string catalog = SectorOf(image, 20);
    EXPECT_EQ(ExpectedCatalog(0, 27), catalog);
    uint16_t words = 0;
    for (size_t i = 0; i < 32; i += 2)
        words = uint16_t(words + (uint8_t(catalog[i]) | uint8_t(catalog[i + 1]) << 8));
    EXPECT_EQ(0, words);
    EXPECT_EQ(27u, FindRecord(SectorOf(image, 21), "BOOT.BIN").extent);

    std::string table(56, '\0');
    const uint32_t values[4] = {16, 27, 4096, WordSumFrom64(boot)};
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b)
            table[4 * i + b] = char(values[i] >> (8 * b));
    const std::string expectedBoot = boot.substr(0, 8) + table + boot.substr(64);
    EXPECT_EQ(expectedBoot + std::string(kSector, '\0'), image.substr(27 * kSector, 3 * kSector));

    // isoinfo shows the record and the catalog; pycdlib and 7-Zip refuse a
    // catalog whose validation checksum is wrong.
    const SIsoDescriptor descriptor = IsoinfoDescriptor(target);
    EXPECT_TRUE(descriptor.elTorito) << descriptor.output;
    for (const char* line : {"ID 'Edited with ISO Master'", "Key 55 AA", "Bootid 88 (bootable)",
                             "Boot media 0 (No Emulation Boot)", "Nsect 4", "Bootoff 1B 27"})
        EXPECT_NE(std::string::npos, descriptor.output.find(line)) << line << "\n"
                                                                   << descriptor.output;
    const SPycdlibListing listing = PycdlibListing(target);
    EXPECT_TRUE(listing.opened) << listing.error;
    const SToolRun sevenZip = SevenZipTest(target);
    EXPECT_TRUE(sevenZip.ok) << sevenZip.output;
}

// A boot image that is not in the tree follows the catalog; an unknown media
// type is refused and leaves nothing behind.
TEST(IsoWriter, ElToritoHiddenBootImage) {
    CTempFolder temp;
    const std::string source = temp.File("source\\");
    ASSERT_TRUE(CreateDirectoryA(source.c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(source + "take.zel", Pattern(5000, 13)));
    const std::string floppy = Pattern(1474560, 14);
    ASSERT_TRUE(WriteWholeFile(temp.File("floppy.img"), floppy));
    SVolume v;
    ASSERT_EQ(1, v.Add(source + "take.zel"));
    v.volume.bootMediaType = kIsoBoot144Floppy;
    v.volume.bootImagePath = temp.File("floppy.img");
    v.volume.bootImageSize = 1474560;
    const std::string target = temp.File("floppy.iso");
    ASSERT_EQ(1, v.Write(target, 7));

    // 20 catalog, 21-740 the image and 741 its padding, 742 and 743 the roots,
    // 744-747 path tables, 748-750 take.zel.
    const std::string image = ReadWholeFile(target);
    ASSERT_EQ(751 * kSector, image.size());
    EXPECT_EQ(ExpectedBootRecord(20), SectorOf(image, 17));
    EXPECT_EQ(ExpectedCatalog(2, 21), SectorOf(image, 20));
    EXPECT_TRUE(image.compare(21 * kSector, floppy.size(), floppy) == 0);
    EXPECT_EQ(std::string(kSector, '\0'), SectorOf(image, 741));
    EXPECT_EQ(748u, FindRecord(SectorOf(image, 742), "TAKE.ZEL").extent);
    const SIsoDescriptor descriptor = IsoinfoDescriptor(target);
    EXPECT_TRUE(descriptor.elTorito) << descriptor.output;
    EXPECT_NE(std::string::npos, descriptor.output.find("Bootoff 15 21")) << descriptor.output;
    // The readers see the tree without the boot image; 7-Zip shows it apart.
    TreeItems listed;
    std::string error;
    EXPECT_TRUE(IsoinfoListing(target, IsoView::kRockRidge, &listed, &error)) << error;
    EXPECT_EQ((TreeItems{{"take.zel", 5000}}), listed);
    const std::string extracted = temp.File("extracted");
    const SToolRun osirrox = OsirroxExtract(target, extracted);
    EXPECT_TRUE(osirrox.ok) << osirrox.output;
    EXPECT_EQ("", CompareTrees(extracted, source));
    uint64_t files = 0;
    const SToolRun sevenZip = SevenZipTest(target, &files);
    EXPECT_TRUE(sevenZip.ok) << sevenZip.output;
    EXPECT_EQ(2u, files) << sevenZip.output;
    const SPycdlibListing listing = PycdlibListing(target);
    EXPECT_TRUE(listing.opened) << listing.error;
    RemoveFolderTree(extracted);

    v.volume.bootMediaType = 9;
    EXPECT_EQ(kIsoErrUnknownBootMedia, v.Write(temp.File("unknown.iso"), 7));
    EXPECT_EQ((std::vector<std::string>{"floppy.img", "floppy.iso", "source"}),
              FolderNames(temp.Path()));
}
