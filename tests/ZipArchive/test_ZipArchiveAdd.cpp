// Tests of adding entries: stored and deflated files, predicted names,
// folders, the efficiency check, callbacks and their refusals, the 32-bit and
// entry-count limits, and that a failed or refused add leaves the file as it was.
#include "native/gtest.h"

#include "ZipArchive.h"
#include "ZipException.h"
#include "framework/Exception.h"
#include "native/zlib.h"
#include "tests/support/TempFolder.h"
#include "ZipTestArchives.h"
#include "ZipTestTools.h"
#include "ZipTestFixtures.h"

#include <set>
#include <string>
#include <vector>

using namespace ZipTestFixtures;

namespace {

// A stored entry's local header and its central header, sizes as given.
std::string LocalHeader(const std::string& name, unsigned long long uSize) {
    // Builds the fixed 30-byte local header of the ZIP format, then the name: version needed 10,
    // no flags, method 0 (stored), time 0, CRC 0 and both sizes equal. For "big.bin" that is 30 +
    // 7 = 37 bytes, the offset the huge-archive tests expect the next entry to start at.
    std::string s("PK\x03\x04", 4);
    Put16(s, 10);
    Put16(s, 0);
    Put16(s, 0);
    Put16(s, 0);
    Put16(s, 0x21); // 1980-01-01
    Put32(s, 0);
    // Compressed and uncompressed sizes are the same value because the entry is stored; no extra
    // field follows the name.
    Put32(s, uSize);
    Put32(s, uSize);
    Put16(s, static_cast<unsigned>(name.size()));
    Put16(s, 0);
    return s + name;
}
// Builds the 46-byte central directory header plus the name. uOffset must be where the matching
// local header starts, counted from the start of the archive.
std::string CentralHeader(const std::string& name, unsigned long long uSize,
                          unsigned long long uOffset) {
    std::string s("PK\x01\x02", 4);
    // Version made by 20, then version needed 10, matching the local header.
    Put16(s, 20);
    Put16(s, 10);
    Put16(s, 0);
    Put16(s, 0);
    Put16(s, 0);
    Put16(s, 0x21);
    Put32(s, 0);
    Put32(s, uSize);
    Put32(s, uSize);
    Put16(s, static_cast<unsigned>(name.size()));
    Put16(s, 0);
    // Comment length, disk number start and internal attributes, all zero.
    Put16(s, 0);
    Put16(s, 0);
    Put16(s, 0);
    // External attributes 0x20, the Windows archive attribute, so the entry reads as a plain file
    // and not a folder.
    Put32(s, 0x20);
    Put32(s, uOffset);
    return s + name;
}
// The 22-byte end of central directory record for a single-disk archive: uSize is the directory's
// length and uOffset where it starts. Counts go into 16-bit fields, so 0xFFFF is the most it can
// state.
std::string EndRecord(unsigned uCount, unsigned long long uSize, unsigned long long uOffset) {
    std::string s("PK\x05\x06", 4);
    // One 32-bit zero stands for both 16-bit disk numbers (this disk and the directory's disk).
    Put32(s, 0);
    Put16(s, uCount);
    Put16(s, uCount);
    Put32(s, uSize);
    Put32(s, uOffset);
    Put16(s, 0);
    return s;
}

// Writes bytes at a position of a file (made sparse by the gap before them).
bool WriteAt(const std::string& path, ULONGLONG uPosition, const std::string& bytes, bool bCreate) {
    // bCreate truncates or creates the file; without it the file must already exist, so a second
    // call can add bytes after the first.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr,
                           bCreate ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER li;
    li.QuadPart = static_cast<LONGLONG>(uPosition);
    DWORD uWritten = 0;
    // Seeking past the end and writing leaves a gap that reads back as zeros. A short write counts
    // as failure, not only an API error.
    bool bOk = SetFilePointerEx(h, li, nullptr, FILE_BEGIN) &&
               WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &uWritten, nullptr) &&
               uWritten == bytes.size();
    CloseHandle(h);
    return bOk;
}

// A file of that length, all holes.
bool MakeSparse(const std::string& path, ULONGLONG uLength) {
    // Setting the end of file far past zero gives the length without writing any data.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER li;
    li.QuadPart = static_cast<LONGLONG>(uLength);
    // The pointer move alone does not change the length; SetEndOfFile fixes it at the position.
    bool bOk = SetFilePointerEx(h, li, nullptr, FILE_BEGIN) && SetEndOfFile(h);
    CloseHandle(h);
    return bOk;
}

// Returns 0 both for a missing file and an empty one; callers only compare lengths of files known
// to exist.
ULONGLONG LengthOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    // The size comes back in two 32-bit halves; shifting the high half keeps lengths past 4 GiB
    // exact.
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The last bytes of a file (its directory and end record, for huge files).
std::string TailOf(const std::string& path, DWORD uCount) {
    // Sharing read and write lets the tail be read while another handle on the file is still open.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::string();
    LARGE_INTEGER li;
    // A negative offset from FILE_END points uCount bytes before the end. A file shorter than that
    // makes the seek fail and gives an empty result.
    li.QuadPart = -static_cast<LONGLONG>(uCount);
    std::string bytes(uCount, '\0');
    DWORD uRead = 0;
    // Any seek or read failure sets uRead to 0, so the string is cut to empty rather than holding
    // zeros.
    if (!SetFilePointerEx(h, li, nullptr, FILE_END) ||
        !ReadFile(h, &bytes[0], uCount, &uRead, nullptr))
        uRead = 0;
    CloseHandle(h);
    bytes.resize(uRead);
    return bytes;
}

// Records every notification, answering true until the refusal count.
class CRecordingCallback : public CZipActionCallback {
public:
    // m_iType is the notification type the archive sets before calling, so m_types collects every
    // kind of progress the add reported.
    bool Callback(DWORD uProgress) override {
        m_types.insert(m_iType);
        m_uSum += uProgress;
        m_iCalls++;
        // Answers true while the call count is at most m_iAnswerTrueCalls. With 0 the first call
        // refuses; with 2 the third call refuses.
        return m_iCalls <= m_iAnswerTrueCalls;
    }
    std::set<int> m_types;
    ULONGLONG m_uSum = 0;
    int m_iCalls = 0;
    // Large enough that no test here reaches it, so by default every call answers true.
    int m_iAnswerTrueCalls = 1 << 30;
};

// A source that fails after so many bytes, as a file on a dying disk would.
class CFailingSource : public CZipMemFile {
public:
    // The bytes are written first and the position rewound, so reads start from byte 0 like a
    // freshly opened file.
    CFailingSource(const std::string& bytes, UINT uFailAt) : m_uFailAt(uFailAt) {
        Write(bytes.data(), static_cast<UINT>(bytes.size()));
        SeekToBegin();
    }
    UINT Read(void* lpBuf, UINT nCount) override {
        // The whole read is refused when it would end past m_uFailAt; no partial read happens.
        // With m_uFailAt 0 every read of one byte or more throws.
        if (GetPosition() + nCount > m_uFailAt)
            AfxThrowFileException(CFileException::genericException, -1, "failing.bin");
        return CZipMemFile::Read(lpBuf, nCount);
    }

private:
    UINT m_uFailAt;
};

// An archive on disk with the named entries holding text, made by our classes.
void MakeArchive(const std::string& path, const std::vector<std::string>& names) {
    // Each entry is added from memory so the archive's content depends only on the names, not on
    // files on disk.
    CZipArchive zip;
    ASSERT_TRUE(zip.OpenArchive(path.c_str(), CZipArchive::zipCreate));
    for (size_t i = 0; i < names.size(); i++) {
        CZipMemFile source;
        // Entry i holds TextBytes(2000 + i * 100, 7 + i); for example the second entry holds 2100
        // bytes made with seed 8.
        const std::string bytes = ZipTestArchives::TextBytes(2000 + i * 100, 7 + i);
        source.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        CZipAddFileRequest request;
        // The request points at the local source, which must outlive AddFile; a new source is made
        // for each name.
        request.m_pFile = &source;
        request.m_szFileNameInZip = names[i].c_str();
        ASSERT_TRUE(zip.AddFile(request));
    }
    zip.CloseArchive();
}

TEST(ZipArchiveAdd, SmallFilesStoredOthersDeflated) {
    struct Case {
        std::string bytes;
        int iLevel;
        WORD uMethod;
    };
    // With the default level -1, the 0- and 4-byte files are stored and the 5-byte file is
    // deflated, so the cut lies between 4 and 5 bytes. Level 0 always stores and level 9 deflates.
    const Case cases[] = {
        {"", -1, 0},
        {"abcd", -1, 0},
        {"abcde", -1, 8},
        {ZipTestArchives::TextBytes(5000, 1), -1, 8},
        {ZipTestArchives::TextBytes(5000, 2), 0, 0},
        {ZipTestArchives::TextBytes(5000, 3), 9, 8},
    };
    CTempFolder folder;
    const std::string path = folder.File("small.zip");
    CZipArchive zip;
    ASSERT_TRUE(zip.OpenArchive(path.c_str(), CZipArchive::zipCreate));
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++) {
        const Case& c = cases[i];
        const std::string source = folder.File("f" + std::to_string(i) + ".txt");
        ASSERT_TRUE(WriteWholeFile(source, c.bytes));
        ASSERT_TRUE(zip.AddFileFromDisk(source.c_str(), ("f" + std::to_string(i) + ".txt").c_str(),
                                        c.iLevel));
        // Entries are added in order, so the loop index is also the entry index.
        const CZipFileHeader* pHeader = zip.GetEntryInfo(static_cast<WORD>(i));
        ASSERT_NE(nullptr, pHeader);
        EXPECT_EQ(c.uMethod, pHeader->m_uMethod) << i;
        EXPECT_EQ(c.bytes.size(), pHeader->m_uUncomprSize) << i;
        EXPECT_EQ(Crc(c.bytes), pHeader->m_uCrc32) << i;
        // Sizes and CRC are known when the entry is closed on a seekable file, so no data
        // descriptor is expected.
        EXPECT_EQ(0, pHeader->m_uFlag & CZipFileHeader::flDataDescriptor) << i;
        // A stored entry's compressed size equals its length. Deflated output is only checked to
        // shrink above 100 bytes, where text surely compresses.
        if (c.uMethod == 0) {
            EXPECT_EQ(c.bytes.size(), pHeader->m_uComprSize) << i;
        } else if (c.bytes.size() > 100) {
            EXPECT_LT(pHeader->m_uComprSize, c.bytes.size()) << i;
        }
    }
    zip.CloseArchive();

    // The 4-byte file's local header as it ends up on disk: version 20, no
    // flags, stored, CRC and both sizes patched in after the data.
    const std::string bytes = ReadWholeFile(path);
    ASSERT_TRUE(zip.OpenArchive(path.c_str(), CZipArchive::zipOpenReadOnly));
    // Entry 1 is the 4-byte "abcd" file; its offset points at its local header in the file read
    // above.
    const size_t uOffset = zip.GetEntryInfo(1)->m_uOffset;
    zip.CloseArchive();
    // Signature, version needed 20 (0x14), zero flags and method 0, ten bytes in all.
    std::string expected("PK\x03\x04\x14\0\0\0\0\0", 10);
    // The DOS time and date depend on the source file's timestamp, so they are copied from the
    // archive instead of predicted.
    const std::string fields = bytes.substr(uOffset + 10, 4); // DOS time and date
    expected += fields;
    Put32(expected, Crc("abcd"));
    Put32(expected, 4);
    Put32(expected, 4);
    // Name length 6 for "f1.txt", then extra-field length 0, then the name and the four data
    // bytes.
    Put16(expected, 6);
    Put16(expected, 0);
    expected += "f1.txtabcd";
    EXPECT_EQ(expected, bytes.substr(uOffset, expected.size()));

    const ZipTools::SPythonListing listing = ZipTools::PythonListing(path);
    ASSERT_TRUE(listing.tested) << listing.error;
    EXPECT_EQ("", listing.firstBad);
    ASSERT_EQ(6u, listing.entries.size());
    for (size_t i = 0; i < 6; i++) {
        // Python's listing keeps archive order, so the cases line up index for index with what our
        // classes wrote.
        EXPECT_EQ(cases[i].uMethod, listing.entries[i].method) << i;
        EXPECT_EQ(cases[i].bytes.size(), listing.entries[i].size) << i;
        EXPECT_EQ(Crc(cases[i].bytes), listing.entries[i].crc) << i;
    }
}

TEST(ZipArchiveAdd, StoredArchiveMethodStoresEverything) {
    CZipMemFile mem;
    CZipArchive zip;
    ASSERT_TRUE(zip.OpenArchiveInMemory(mem, CZipArchive::zipCreate));
    // The archive-wide method wins over the request: even level 9 gives a stored entry whose
    // compressed size equals its 4000 bytes.
    zip.SetCompressionMethod(CZipCompressor::methodStore);
    const std::string bytes = ZipTestArchives::TextBytes(4000, 5);
    CZipMemFile source;
    source.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    CZipAddFileRequest request;
    request.m_pFile = &source;
    request.m_szFileNameInZip = "text.txt";
    request.m_iComprLevel = 9;
    ASSERT_TRUE(zip.AddFile(request));
    EXPECT_EQ(0, zip.GetEntryInfo(0)->m_uMethod);
    EXPECT_EQ(4000u, zip.GetEntryInfo(0)->m_uComprSize);
    zip.CloseArchive();
}

TEST(ZipArchiveAdd, PredictedNames) {
    CZipMemFile mem;
    CZipArchive zip;
    ASSERT_TRUE(zip.OpenArchiveInMemory(mem, CZipArchive::zipCreate));
    struct Case {
        const char* root;
        const char* path;
        bool bFullPath;
        int iKind;
        const char* expected;
    };
    // Drives and leading separators are stripped. A root is matched case-insensitively and only on
    // whole components ("C:\dat" does not cut "C:\data"). A root that does not match falls back to
    // the bare name, and a full path ignores the root. ".." climbs, but never above the top.
    const Case cases[] = {
        {"", "C:\\data\\calls\\a.zel", true, 1, "data\\calls\\a.zel"},
        {"", "C:\\data\\calls\\a.zel", false, 1, "a.zel"},
        {"", "C:\\data\\calls\\", true, 2, "data\\calls\\"},
        {"", "C:\\data\\calls//", false, 2, "calls\\"},
        {"", "C:\\data\\calls", true, 2, "data\\calls"},
        {"", "C:\\data\\calls", false, 0, "calls\\"},
        {"", "\\\\", true, 1, ""},
        {"", "", true, 1, ""},
        {"", "\\data\\a.zel", true, 1, "data\\a.zel"},
        {"C:\\data", "C:\\data\\calls\\a.zel", false, 1, "calls\\a.zel"},
        {"C:\\data\\", "C:\\data\\calls\\a.zel", false, 1, "calls\\a.zel"},
        {"c:\\DATA", "C:\\data\\calls\\a.zel", false, 1, "calls\\a.zel"},
        {"C:\\dat", "C:\\data\\calls\\a.zel", false, 1, "a.zel"},
        {"C:\\data", "C:\\data", false, 0, ""},
        {"C:\\other", "C:\\data\\calls\\a.zel", false, 1, "a.zel"},
        {"C:\\data", "C:\\data\\calls\\a.zel", true, 1, "data\\calls\\a.zel"},
        {"", "C:\\data\\calls\\..\\a.zel", true, 1, "data\\a.zel"},
        {"", "C:\\..\\..\\a.zel", true, 1, "a.zel"},
        {"", "\\\\?\\UNC\\server\\share\\a.zel", true, 1, "server\\share\\a.zel"},
    };
    for (const Case& c : cases) {
        // The root stays set on the archive, so each case sets its own, empty ones included.
        zip.SetRootPath(c.root);
        EXPECT_STREQ(c.expected, zip.NameInArchiveFor(c.path, c.bFullPath, c.iKind))
            << c.root << " | " << c.path << " | " << c.bFullPath << " | " << c.iKind;
    }
    zip.CloseArchive();
}

// A name given for an entry is stored relative, as a predicted one is: other
// tools extract "../../x" or "C:/x" outside their target folder, or strip it
// with a warning. A name that leaves nothing is refused, the archive unchanged.
TEST(ZipArchiveAdd, GivenNamesAreStoredRelative) {
    CTempFolder folder;
    const std::string source = folder.File("rec.zel");
    ASSERT_TRUE(WriteWholeFile(source, "recording bytes"));
    struct Case {
        const char* given;
        const char* stored; // as other tools list it; null: refused
    };
    // "..." and ".. " are dropped as components without climbing, while "." and empty components
    // vanish. Only names that leave nothing behind are refused.
    const Case cases[] = {
        {"..\\..\\x1", "x1"},
        {"../../x2", "x2"},
        {"C:\\x3", "x3"},
        {"C:x4", "x4"},
        {"c:/calls/x5.zel", "calls/x5.zel"},
        {"\\x6", "x6"},
        {"/x7", "x7"},
        {"\\\\server\\share\\x8", "server/share/x8"},
        {"//server/share/x9", "server/share/x9"},
        {"\\\\?\\C:\\calls\\x10", "calls/x10"},
        {"\\\\?\\UNC\\server\\share\\x11", "server/share/x11"},
        {"calls\\..\\x12", "x12"},
        {"a\\b\\..\\..\\..\\x13", "x13"},
        {"a/./b//c/x14", "a/b/c/x14"},
        {"a/.../b/.. /x15", "a/b/x15"},
        {"fine..name.x16", "fine..name.x16"},
        {".x17", ".x17"},
        {"x18.", "x18."},
        {"/C:/x19", "x19"},
        {"\\C:\\C:\\x20", "x20"},
        {"../C:/x21", "x21"},
        {"..", nullptr},
        {"../..", nullptr},
        {"C:\\", nullptr},
        {"\\\\?\\C:\\", nullptr},
        {"./", nullptr},
    };
    const std::string path = folder.File("names.zip");
    CZipArchive zip;
    ASSERT_TRUE(zip.OpenArchive(path.c_str(), CZipArchive::zipCreate));
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        // Every add reads the same source file; only the name given changes.
        SCOPED_TRACE(c.given);
        EXPECT_EQ(c.stored != nullptr, zip.AddFileFromDisk(source.c_str(), c.given));
        if (c.stored)
            expected.push_back(c.stored);
        // Checking the count after each case shows that a refused add did not add an entry.
        EXPECT_EQ(expected.size(), size_t(zip.GetCount()));
    }
    zip.CloseArchive();

    const ZipTools::SPythonListing listing = ZipTools::PythonListing(path);
    ASSERT_TRUE(listing.opened) << listing.error;
    EXPECT_TRUE(listing.tested && listing.firstBad.empty()) << listing.error;
    std::vector<std::string> names;
    for (const ZipTools::SPythonEntry& e : listing.entries)
        names.push_back(e.name);
    EXPECT_EQ(expected, names);
}

TEST(ZipArchiveAdd, NamesFromDiskPaths) {
    CTempFolder folder;
    const std::string source = folder.File("rec.zel");
    ASSERT_TRUE(WriteWholeFile(source, "recording bytes"));
    CZipMemFile mem;
    CZipArchive zip;
    ASSERT_TRUE(zip.OpenArchiveInMemory(mem, CZipArchive::zipCreate));
    // The third argument chooses the full path, drive removed.
    ASSERT_TRUE(zip.AddFileFromDiskByPath(source.c_str(), -1, true));
    // The full path without its drive, never absolute.
    EXPECT_STREQ(source.substr(3).c_str(), zip.GetEntryInfo(0)->GetFileName());
    ASSERT_TRUE(zip.AddFileFromDiskByPath(source.c_str(), -1, false));
    EXPECT_STREQ("rec.zel", zip.GetEntryInfo(1)->GetFileName());
    // The root is the temporary folder's parent: the name keeps the folder.
    const std::string own = folder.Path().substr(0, folder.Path().size() - 1);
    const size_t uCut = own.rfind('\\');
    zip.SetRootPath(own.substr(0, uCut).c_str());
    ASSERT_TRUE(zip.AddFileFromDiskByPath(source.c_str(), -1, false));
    // Expected name: the temporary folder's own name, a backslash and the file name, the part
    // below the root.
    const std::string tail = own.substr(uCut + 1) + "\\rec.zel";
    EXPECT_STREQ(tail.c_str(), zip.GetEntryInfo(2)->GetFileName());
    zip.CloseArchive();
}

TEST(ZipArchiveAdd, EmptyNamesBecomeFileN) {
    CZipMemFile mem;
    CZipArchive zip;
    ASSERT_TRUE(zip.OpenArchiveInMemory(mem, CZipArchive::zipCreate));
    // A default header has no name; each unnamed entry is named "file" plus its index, 0 and then
    // 1.
    for (int i = 0; i < 2; i++) {
        CZipFileHeader header;
        ASSERT_TRUE(zip.OpenNewEntry(header));
        ASSERT_TRUE(zip.WriteNewEntryData("xyz", 3));
        ASSERT_TRUE(zip.CloseNewEntry());
    }
    EXPECT_STREQ("file0", zip.GetEntryInfo(0)->GetFileName());
    EXPECT_STREQ("file1", zip.GetEntryInfo(1)->GetFileName());
    zip.CloseArchive();
}

TEST(ZipArchiveAdd, FoldersAreStoredWithOneTrailingSeparator) {
    struct Case {
        const char* password;
        int iFlags;
        bool bEncrypted;
    };
    // With zipsmSafeSmart a folder is never encrypted, even with a password set. With smart level
    // 0 the password applies to it too.
    const Case cases[] = {
        {"", zipsmSafeSmart, false},
        {"pw", zipsmSafeSmart, false},
        {"pw", 0, true},
    };
    for (const Case& c : cases) {
        CTempFolder folder;
        const std::string sub = folder.File("sub");
        ASSERT_TRUE(CreateDirectoryA(sub.c_str(), nullptr));
        const std::string path = folder.File("dirs.zip");
        CZipArchive zip;
        ASSERT_TRUE(zip.OpenArchive(path.c_str(), CZipArchive::zipCreate));
        // An empty password means no encryption at all, the first case.
        zip.SetPassword(c.password);
        CZipAddFileRequest request;
        // The path ends with a separator, and the stored name keeps just one.
        request.m_szFilePath = (sub + "\\").c_str();
        request.m_bFullPath = false;
        request.m_iSmartLevel = c.iFlags;
        ASSERT_TRUE(zip.AddFile(request));
        CZipFileHeader* pHeader = zip.GetEntryInfo(0);
        EXPECT_STREQ("sub\\", pHeader->GetFileName());
        EXPECT_TRUE(pHeader->IsDirectory());
        EXPECT_EQ(0, pHeader->m_uMethod);
        EXPECT_EQ(0u, pHeader->m_uUncomprSize);
        EXPECT_EQ(10, pHeader->m_uVersionNeeded);
        EXPECT_EQ(c.bEncrypted, pHeader->IsEncrypted()) << c.iFlags;
        // The password is back for the next entry.
        EXPECT_STREQ(c.password, zip.GetPassword());
        zip.CloseArchive();
        const ZipTools::SPythonListing listing = ZipTools::PythonListing(path, c.password);
        ASSERT_TRUE(listing.opened) << listing.error;
        ASSERT_EQ(1u, listing.entries.size());
        EXPECT_EQ("sub/", listing.entries[0].name);
        // Bit 0 of the general-purpose flags is the ZIP encryption flag.
        EXPECT_EQ(c.bEncrypted ? 1 : 0, listing.entries[0].flags & 1);
    }
}

TEST(ZipArchiveAdd, ZeroLengthFileWithoutThePassword) {
    CTempFolder folder;
    const std::string path = folder.File("zero.zip");
    const std::string empty = folder.File("empty.bin");
    const std::string full = folder.File("full.bin");
    ASSERT_TRUE(WriteWholeFile(empty, ""));
    ASSERT_TRUE(WriteWholeFile(full, ZipTestArchives::TextBytes(300, 4)));
    CZipArchive zip;
    ASSERT_TRUE(zip.OpenArchive(path.c_str(), CZipArchive::zipCreate));
    // The password applies to every add below unless the smart level keeps an entry plain.
    zip.SetPassword("pw");
    ASSERT_TRUE(zip.AddFileFromDisk(empty.c_str(), "empty.bin"));
    ASSERT_TRUE(zip.AddFileFromDisk(full.c_str(), "full.bin"));
    // The fourth argument is the smart level; 0 turns off the rule that leaves empty files
    // unencrypted, so this empty entry is encrypted.
    ASSERT_TRUE(zip.AddFileFromDisk(empty.c_str(), "empty2.bin", -1, 0));
    EXPECT_FALSE(zip.GetEntryInfo(0)->IsEncrypted());
    EXPECT_TRUE(zip.GetEntryInfo(1)->IsEncrypted());
    EXPECT_TRUE(zip.GetEntryInfo(2)->IsEncrypted());
    zip.CloseArchive();
    EXPECT_TRUE(ZipTools::UnzipTest(path, "pw").ok);
}

TEST(ZipArchiveAdd, EfficiencyCheckStoresWhatDoesNotCompress) {
    struct Case {
        bool bNoise;
        int iFlags;
        WORD uMethod;
    };
    // Only with zipsmCheckForEff is noise stored; without it noise stays deflated even though it
    // grows. Text passes the check and stays deflated.
    const Case cases[] = {
        {true, zipsmSafeSmart | zipsmCheckForEff, 0},
        {true, zipsmSafeSmart | zipsmCheckForEff | zipsmMemoryFlag, 0},
        {true, zipsmSafeSmart, 8},
        {false, zipsmSafeSmart | zipsmCheckForEff, 8},
    };
    for (const Case& c : cases) {
        CTempFolder folder;
        const std::string path = folder.File("eff.zip");
        // 150,000 bytes either way: noise does not compress, text does.
        const std::string bytes = c.bNoise ? ZipTestArchives::NoiseBytes(150000, 9)
                                           : ZipTestArchives::TextBytes(150000, 9);
        const std::string source = folder.File("data.bin");
        ASSERT_TRUE(WriteWholeFile(source, bytes));
        CRecordingCallback callback;
        CZipArchive zip;
        ASSERT_TRUE(zip.OpenArchive(path.c_str(), CZipArchive::zipCreate));
        zip.SetActionCallback(&callback);
        ASSERT_TRUE(zip.AddFileFromDisk(source.c_str(), "data.bin", -1, c.iFlags));
        ASSERT_EQ(1, zip.GetCount()) << c.iFlags;
        EXPECT_EQ(c.uMethod, zip.GetEntryInfo(0)->m_uMethod) << c.iFlags;
        EXPECT_EQ(Crc(bytes), zip.GetEntryInfo(0)->m_uCrc32);
        // A stored second attempt reports under its own type.
        const bool bStoredAgain = c.uMethod == 0;
        EXPECT_EQ(bStoredAgain, callback.m_types.count(CZipActionCallback::cbAddStore) == 1);
        // A stored retry reads the source a second time, so progress adds up to twice the length,
        // for example 2 × 150,000 = 300,000.
        EXPECT_EQ(bStoredAgain ? 2 * bytes.size() : bytes.size(), callback.m_uSum);
        zip.CloseArchive();
        const ZipTools::SToolRun run = ZipTools::UnzipEntry(path, "data.bin");
        ASSERT_TRUE(run.ok) << run.output;
        EXPECT_TRUE(run.output == bytes) << c.iFlags;
    }
}

TEST(ZipArchiveAdd, ReplacingGoesThroughATemporaryArchive) {
    struct Case {
        bool bNoise;
        int iFlags;
        WORD uMethod;
    };
    // Each case replaces the second of three entries with a new file; the archive must end with
    // the same count and a valid structure.
    const Case cases[] = {
        {false, zipsmSafeSmart, 8},                                     // temporary file
        {true, zipsmSafeSmart | zipsmCheckForEff | zipsmMemoryFlag, 0}, // in memory, stored
        {true, zipsmSafeSmart | zipsmCheckForEff, 0},                   // temporary file, stored
    };
    for (const Case& c : cases) {
        CTempFolder folder;
        const std::string path = folder.File("replace.zip");
        MakeArchive(path, {"a.txt", "b.txt", "c.txt"});
        const std::string bytes =
            c.bNoise ? ZipTestArchives::NoiseBytes(9000, 3) : ZipTestArchives::TextBytes(9000, 3);
        const std::string source = folder.File("new.bin");
        ASSERT_TRUE(WriteWholeFile(source, bytes));
        CZipArchive zip;
        ASSERT_TRUE(zip.OpenArchive(path.c_str()));
        // The temporary archive goes into the test folder, so the search below finds any copy left
        // behind there.
        zip.SetTempPath(folder.Path().c_str());
        CZipAddFileRequest request;
        request.m_szFilePath = source.c_str();
        request.m_szFileNameInZip = "new.bin";
        request.m_iSmartLevel = c.iFlags;
        // Index 1 is "b.txt"; the new entry takes its place in the directory instead of being
        // appended.
        request.m_uReplaceIndex = 1;
        ASSERT_TRUE(zip.AddFile(request)) << c.iFlags;
        ASSERT_EQ(3, zip.GetCount());
        EXPECT_STREQ("new.bin", zip.GetEntryInfo(1)->GetFileName());
        EXPECT_EQ(c.uMethod, zip.GetEntryInfo(1)->m_uMethod) << c.iFlags;
        zip.CloseArchive();
        // No temporary archive is left behind.
        WIN32_FIND_DATAA data;
        // ZAR*.tmp is the name pattern the test expects for the temporary archive.
        HANDLE hFind = FindFirstFileA(folder.File("ZAR*.tmp").c_str(), &data);
        EXPECT_EQ(INVALID_HANDLE_VALUE, hFind);
        if (hFind != INVALID_HANDLE_VALUE)
            FindClose(hFind);
        EXPECT_EQ("", ZipTools::CheckWithAllTools(path, 3));
        const ZipTools::SToolRun run = ZipTools::UnzipEntry(path, "new.bin");
        EXPECT_TRUE(run.ok && run.output == bytes) << c.iFlags;
    }
}

TEST(ZipArchiveAdd, AlwaysTrueCallbackSeesEveryByte) {
    CTempFolder folder;
    const std::string path = folder.File("cb.zip");
    const std::string source = folder.File("big.txt");
    const std::string bytes = ZipTestArchives::TextBytes(300000, 11);
    ASSERT_TRUE(WriteWholeFile(source, bytes));
    CRecordingCallback callback;
    CZipArchive zip;
    ASSERT_TRUE(zip.OpenArchive(path.c_str(), CZipArchive::zipCreate));
    zip.SetActionCallback(&callback, CZipActionCallback::cbAll);
    ASSERT_TRUE(zip.AddFileFromDisk(source.c_str(), "big.txt", -1, zipsmSafeSmart, 65536));
    EXPECT_EQ(bytes.size(), callback.m_uSum);
    // 300,000 bytes in 65,536-byte blocks: four full blocks are 262,144 bytes and the fifth holds
    // the remaining 37,856.
    EXPECT_EQ(5, callback.m_iCalls); // four full blocks and the rest
    EXPECT_EQ(std::set<int>{CZipActionCallback::cbAdd}, callback.m_types);
    EXPECT_EQ(bytes.size(), callback.m_uTotalToProcess);
    EXPECT_STREQ("big.txt", callback.m_szFileInZip);
    EXPECT_STREQ(source.c_str(), callback.m_szExternalFile);
    zip.CloseArchive();
    EXPECT_TRUE(ZipTools::UnzipTest(path).ok);
}

TEST(ZipArchiveAdd, RefusingCallbackOutcomes) {
    struct Case {
        size_t uSize;     // the source's length
        int iTrueAnswers; // notifications answered true before the refusal
        bool bEntryKept;  // a complete entry stays (refused only at the end)
    };
    // A 200,000-byte source is read in four blocks; 1,000 bytes fit in one, so the only
    // notification comes after the whole file was read.
    const Case cases[] = {
        {200000, 0, false}, // the first block of four
        {200000, 2, false}, // a middle block
        {1000, 0, true},    // one short block: everything was read
    };
    for (const Case& c : cases) {
        CTempFolder folder;
        const std::string path = folder.File("refuse.zip");
        MakeArchive(path, {"old.txt"});
        const std::string before = ReadWholeFile(path);
        const std::string source = folder.File("new.txt");
        ASSERT_TRUE(WriteWholeFile(source, ZipTestArchives::TextBytes(c.uSize, 2)));
        CRecordingCallback callback;
        // The callback answers true this many times, then refuses.
        callback.m_iAnswerTrueCalls = c.iTrueAnswers;
        CZipArchive zip;
        ASSERT_TRUE(zip.OpenArchive(path.c_str()));
        // Only the add is refused; writing the directory on close is not.
        zip.SetActionCallback(&callback, CZipActionCallback::cbAdd);
        // A refusal surfaces as an abortedSafely exception rather than a false return.
        EXPECT_EQ(CZipException::abortedSafely,
                  ZipErrorOf([&] { zip.AddFileFromDisk(source.c_str(), "new.txt"); }))
            << c.uSize;
        // A refusal after the last block keeps the complete entry; an earlier one drops it,
        // leaving the original single entry.
        EXPECT_EQ(c.bEntryKept ? 2 : 1, zip.GetCount()) << c.uSize;
        zip.CloseArchive();
        if (c.bEntryKept) {
            EXPECT_EQ("", ZipTools::CheckWithAllTools(path, 2));
        } else {
            EXPECT_TRUE(before == ReadWholeFile(path)) << c.uSize << " changed the archive";
        }
    }
}

TEST(ZipArchiveAdd, FailedAddLeavesTheFileAsItWas) {
    const std::string text = ZipTestArchives::TextBytes(400000, 6);
    struct Case {
        const char* what;
        int iLevel;
        UINT uFailAt;     // the source fails past this many bytes
        size_t uNameSize; // a name this long (0: a normal name)
        int iError;
    };
    // 1 << 30 never fails on 400,000 bytes, so the last case fails only on its name: 65,536 bytes
    // is one more than a 16-bit length field holds.
    const Case cases[] = {
        {"source fails, deflated", -1, 200000, 0, kOtherException},
        {"source fails, stored", 0, 70000, 0, kOtherException},
        {"source fails at once", -1, 0, 0, kOtherException},
        {"name too long", -1, 1 << 30, 65536, CZipException::tooLongData},
    };
    for (const Case& c : cases) {
        // Both ways of closing after the error must leave the file byte for byte as before.
        for (int iClose : {CZipArchive::afAfterException, CZipArchive::afWriteDir}) {
            CTempFolder folder;
            const std::string path = folder.File("rollback.zip");
            MakeArchive(path, {"one.txt", "two.txt"});
            const std::string before = ReadWholeFile(path);
            CZipArchive zip;
            ASSERT_TRUE(zip.OpenArchive(path.c_str()));
            CFailingSource source(text, c.uFailAt);
            CZipAddFileRequest request;
            request.m_pFile = &source;
            // A name of uNameSize 'n' characters, or "three.txt" when uNameSize is 0.
            request.m_szFileNameInZip =
                c.uNameSize ? std::string(c.uNameSize, 'n').c_str() : "three.txt";
            request.m_iComprLevel = c.iLevel;
            EXPECT_EQ(c.iError, ZipErrorOf([&] { zip.AddFile(request); })) << c.what;
            EXPECT_EQ(2, zip.GetCount()) << c.what;
            zip.CloseArchive(iClose);
            // Holds even after data was written for the failed entry: the file is restored to its
            // former bytes.
            EXPECT_TRUE(before == ReadWholeFile(path)) << c.what << ", close " << iClose;
        }
        // The archive takes the next add as if nothing had happened.
        CTempFolder folder;
        const std::string path = folder.File("again.zip");
        MakeArchive(path, {"one.txt", "two.txt"});
        CZipArchive zip;
        ASSERT_TRUE(zip.OpenArchive(path.c_str()));
        CFailingSource failing(text, c.uFailAt);
        CZipAddFileRequest request;
        request.m_pFile = &failing;
        request.m_szFileNameInZip =
            c.uNameSize ? std::string(c.uNameSize, 'n').c_str() : "three.txt";
        request.m_iComprLevel = c.iLevel;
        // Any error will do here; the point is that the same open archive then accepts a good add.
        EXPECT_NE(kNoException, ZipErrorOf([&] { zip.AddFile(request); }));
        CZipMemFile good;
        good.Write(text.data(), 5000);
        request.m_pFile = &good;
        request.m_szFileNameInZip = "three.txt";
        ASSERT_TRUE(zip.AddFile(request)) << c.what;
        zip.CloseArchive();
        EXPECT_EQ("", ZipTools::CheckWithAllTools(path, 3)) << c.what;
    }
}

TEST(ZipArchiveAdd, EntryClosedAfterAnExceptionIsDropped) {
    CTempFolder folder;
    const std::string path = folder.File("drop.zip");
    MakeArchive(path, {"one.txt"});
    const std::string before = ReadWholeFile(path);
    CZipArchive zip;
    ASSERT_TRUE(zip.OpenArchive(path.c_str()));
    CZipFileHeader header;
    header.SetFileName("partial.txt");
    ASSERT_TRUE(zip.OpenNewEntry(header));
    const std::string bytes = ZipTestArchives::NoiseBytes(100000, 1);
    ASSERT_TRUE(zip.WriteNewEntryData(bytes.data(), static_cast<DWORD>(bytes.size())));
    // Passing true closes the entry as after an exception: it is dropped, its 100,000 written
    // bytes are undone and the call still reports success.
    EXPECT_TRUE(zip.CloseNewEntry(true));
    EXPECT_EQ(1, zip.GetCount());
    zip.CloseArchive();
    EXPECT_TRUE(before == ReadWholeFile(path));
}

// A header named like a folder, without attributes that say otherwise, opens
// a folder's entry: its bytes would be lost by every tool that extracts it.
TEST(ZipArchiveAdd, AFoldersEntryTakesNoBytes) {
    CTempFolder folder;
    const std::string path = folder.File("folder.zip");
    CZipArchive zip;
    ASSERT_TRUE(zip.OpenArchive(path.c_str(), CZipArchive::zipCreate));
    CZipFileHeader header;
    header.SetFileName("x/");
    ASSERT_TRUE(zip.OpenNewEntry(header));
    const std::string bytes = ZipTestArchives::TextBytes(10, 1);
    // A folder entry refuses any nonzero data.
    EXPECT_FALSE(zip.WriteNewEntryData(bytes.data(), static_cast<DWORD>(bytes.size())));
    // Zero bytes are accepted, so code that writes empty blocks keeps working.
    EXPECT_TRUE(zip.WriteNewEntryData(bytes.data(), 0));
    EXPECT_TRUE(zip.CloseNewEntry());
    ASSERT_EQ(1, zip.GetCount());
    EXPECT_TRUE(zip.GetEntryInfo(0)->IsDirectory());
    EXPECT_EQ(0u, zip.GetEntryInfo(0)->m_uUncomprSize);
    zip.CloseArchive();
    EXPECT_EQ("", ZipTools::CheckWithAllTools(path, 1));
}

TEST(ZipArchiveAdd, RemoveLastEntry) {
    CZipMemFile mem;
    CZipArchive zip;
    ASSERT_TRUE(zip.OpenArchiveInMemory(mem, CZipArchive::zipCreate));
    EXPECT_FALSE(zip.RemoveLastEntry(true)); // no entries
    const std::string text = ZipTestArchives::TextBytes(5000, 1);
    const std::string noise = ZipTestArchives::NoiseBytes(5000, 1);
    // Text compresses well and noise grows when deflated, which drives the removals below.
    for (const std::string* pBytes : {&text, &noise, &text}) {
        CZipFileHeader header;
        ASSERT_TRUE(zip.OpenNewEntry(header));
        ASSERT_TRUE(zip.WriteNewEntryData(pBytes->data(), static_cast<DWORD>(pBytes->size())));
        ASSERT_TRUE(zip.CloseNewEntry());
    }
    // Index 2 is the last entry; its local header offset is where the file must end once it is
    // removed.
    const ULONGLONG uSecondOffset = zip.GetEntryInfo(2)->m_uOffset;
    // false removes the last entry only when it compressed badly; true removes it anyway.
    EXPECT_FALSE(zip.RemoveLastEntry(false)); // compressed well: kept
    EXPECT_EQ(3, zip.GetCount());
    EXPECT_TRUE(zip.RemoveLastEntry(true));
    EXPECT_EQ(2, zip.GetCount());
    // The memory file is cut back to the removed entry's local header, so no bytes of it remain.
    EXPECT_EQ(uSecondOffset, mem.GetLength()); // cut at its local header
    EXPECT_TRUE(zip.RemoveLastEntry(false));   // noise grew when deflated
    EXPECT_EQ(1, zip.GetCount());
    zip.CloseArchive();
}

// An archive of 65,535 empty stored entries, written by hand.
std::string FullArchive() {
    std::string local;
    std::string central;
    // 0xFFFF entries, the most the 16-bit counts of the end record can hold.
    for (unsigned i = 0; i < 0xFFFF; i++) {
        char name[8];
        // Names "e00000" to "e65534": six characters and the terminator fit in the 8-byte buffer.
        sprintf(name, "e%05u", i);
        // The offset is taken before this entry's local header is appended, so each central header
        // points at its own local header.
        central += CentralHeader(name, 0, local.size());
        local += LocalHeader(name, 0);
    }
    // Local headers are 36 bytes each (30 + 6), so the directory starts at 65,535 × 36 = 2,359,260
    // and is 65,535 × 52 = 3,407,820 bytes long.
    return local + central + EndRecord(0xFFFF, central.size(), local.size());
}

TEST(ZipArchiveAdd, FullArchiveRefusesTheNextEntry) {
    CTempFolder folder;
    const std::string path = folder.File("full.zip");
    ASSERT_TRUE(WriteWholeFile(path, FullArchive()));
    const std::string before = ReadWholeFile(path);
    const std::string source = folder.File("one.txt");
    ASSERT_TRUE(WriteWholeFile(source, "one more"));
    CZipArchive zip;
    ASSERT_TRUE(zip.OpenArchive(path.c_str()));
    // The archive opens with every entry listed, so the refusals below come from the entry limit
    // alone.
    ASSERT_EQ(0xFFFF, zip.GetCount());
    // Both ways of adding report failure rather than throw, and the count and file stay unchanged.
    EXPECT_FALSE(zip.AddFileFromDisk(source.c_str(), "one.txt"));
    CZipFileHeader header;
    header.SetFileName("two.txt");
    EXPECT_FALSE(zip.OpenNewEntry(header));
    EXPECT_EQ(0xFFFF, zip.GetCount());
    zip.CloseArchive();
    EXPECT_TRUE(before == ReadWholeFile(path));
}

// An archive whose one stored entry (holes only) ends uRoom bytes before the
// 32-bit limit less its directory.
std::string MakeHugeArchive(const CTempFolder& folder, ULONGLONG uEntrySize) {
    const std::string path = folder.File("huge.zip");
    // Both headers state the huge size with CRC 0; the data between them is never written, so it
    // reads as zeros.
    const std::string local = LocalHeader("big.bin", uEntrySize);
    const std::string central = CentralHeader("big.bin", uEntrySize, 0);
    // The directory starts right after the data: 37 header bytes plus uEntrySize.
    const ULONGLONG uDirectory = local.size() + uEntrySize;
    EXPECT_TRUE(WriteAt(path, 0, local, true));
    // The 53-byte central header and 22-byte end record close the file, making it 37 + uEntrySize
    // + 75 bytes long.
    EXPECT_TRUE(
        WriteAt(path, uDirectory, central + EndRecord(1, central.size(), uDirectory), false));
    return path;
}

TEST(ZipArchiveAdd, EntriesPastTheFourGiBLimitAreRefusedBeforeWriting) {
    CTempFolder folder;
    // 0xFFF00000 is 1 MiB short of 4 GiB; after the old entry's header and the directory, somewhat
    // less than 1 MiB is left below the 32-bit limit.
    const ULONGLONG uEntrySize = 0xFFF00000ULL; // leaves about 1 MiB
    const std::string path = MakeHugeArchive(folder, uEntrySize);
    const ULONGLONG uLength = LengthOf(path);
    const std::string tail = TailOf(path, 200);
    ASSERT_EQ(200u, tail.size());
    // A change would show either as a new length or as different last 200 bytes, which hold the
    // old directory and end record.
    auto unchanged = [&] { return LengthOf(path) == uLength && TailOf(path, 200) == tail; };

    struct Case {
        ULONGLONG uSourceSize;
        int iLevel;
        int iError;
    };
    // Each case is refused before anything is written, except the last, which fits. The successful
    // case comes last, so earlier cases always meet the untouched archive.
    const Case cases[] = {
        {0x200000, -1, CZipException::tooBigSize},      // 2 MiB: the directory would pass
        {0x200000, 0, CZipException::tooBigSize},       // stored the same
        {0x100000001ULL, 0, CZipException::tooBigSize}, // a source of 4 GiB and more
        {0x1000, -1, kNoException},                     // room for 4 KiB
    };
    for (const Case& c : cases) {
        const std::string source = folder.File("source.bin");
        // CREATE_ALWAYS gives each case a fresh source of exactly its size.
        ASSERT_TRUE(MakeSparse(source, c.uSourceSize));
        CZipArchive zip;
        ASSERT_TRUE(zip.OpenArchive(path.c_str()));
        // For refused sizes the exception leaves the lambda before EXPECT_TRUE is reached, so only
        // the success case checks the return value.
        int iError = ZipErrorOf(
            [&] { EXPECT_TRUE(zip.AddFileFromDisk(source.c_str(), "next.bin", c.iLevel)); });
        EXPECT_EQ(c.iError, iError) << c.uSourceSize;
        if (c.iError != kNoException) {
            EXPECT_EQ(1, zip.GetCount());
            zip.CloseArchive();
            EXPECT_TRUE(unchanged()) << c.uSourceSize;
            continue;
        }
        zip.CloseArchive();
        ASSERT_TRUE(zip.OpenArchive(path.c_str(), CZipArchive::zipOpenReadOnly));
        ASSERT_EQ(2, zip.GetCount());
        // The new entry starts where the old directory began, 37 + uEntrySize, overwriting it.
        EXPECT_EQ(uEntrySize + 37, zip.GetEntryInfo(1)->m_uOffset);
        zip.CloseArchive();
    }
}

TEST(ZipArchiveAdd, DataBeyondTheLimitWrittenByTheCallerRollsBack) {
    CTempFolder folder;
    const std::string path = MakeHugeArchive(folder, 0xFFF00000ULL);
    const ULONGLONG uLength = LengthOf(path);
    const std::string tail = TailOf(path, 200);
    CZipArchive zip;
    ASSERT_TRUE(zip.OpenArchive(path.c_str()));
    CZipFileHeader header;
    header.SetFileName("stream.bin");
    // Level 0 stores the data, so each byte written costs one byte in the archive and the limit is
    // reached predictably.
    ASSERT_TRUE(zip.OpenNewEntry(header, 0));
    const std::string block(65536, 'z');
    int iBlocks = 0;
    int iError = kNoException;
    // Writes 65,536-byte blocks until one throws; the count includes the block that failed, and 64
    // blocks bound the loop.
    while (iError == kNoException && iBlocks < 64) {
        iError = ZipErrorOf([&] { zip.WriteNewEntryData(block.data(), 65536); });
        iBlocks++;
    }
    EXPECT_EQ(CZipException::tooBigSize, iError);
    // 15 × 65,536 = 983,040 bytes fit in the room left; 16 × 65,536 = 1,048,576 is more than it.
    EXPECT_EQ(16, iBlocks); // 15 blocks fit into the MiB left, the 16th does not
    // The entry that hit the limit cannot be closed; it is dropped, leaving the one original
    // entry.
    EXPECT_FALSE(zip.CloseNewEntry());
    EXPECT_EQ(1, zip.GetCount());
    zip.CloseArchive(CZipArchive::afWriteDir);
    // Even writing the directory on close leaves the old length and tail, so every written block
    // was rolled back.
    EXPECT_EQ(uLength, LengthOf(path));
    EXPECT_TRUE(tail == TailOf(path, 200));
}

} // namespace
