// Tests of the platform functions of the ZIP classes: path kinds, attributes,
// modification times (before 1970 and beyond 32 bits), file sizes up to 4 GiB,
// temporary names, renaming and deleting with their errors, code-page
// conversions with accented names, and mapping whole files.
#include "native/gtest.h"

#include "ZipException.h"
#include "ZipFile.h"
#include "ZipPlatform.h"
#include "framework/Exception.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <cstring>
#include <ctime>
#include <string>

namespace {

using namespace ZipPlatform;

// Converts a CString to std::string through its LPCSTR cast, so that EXPECT_EQ can compare it with
// a literal and print both sides when they differ.
std::string S(const CString& text) {
    return (LPCSTR)text;
}

// Gives the buffer's bytes as a string of exactly GetSize() characters, embedded zeros included. A
// buffer with no storage gives an empty string, so the constructor never reads through a null
// pointer.
std::string Bytes(const CZipAutoBuffer& buffer) {
    return std::string(buffer.GetBuffer() ? buffer.GetBuffer() : "", buffer.GetSize());
}

// The ZIP exception that f raises (the caller deletes it), or null.
template <class F> CZipException* ZipErrorOf(F f) {
    // Runs f once. Only a thrown CZipException pointer is caught; any other exception leaves the
    // helper and fails the test that called it.
    try {
        f();
    } catch (CZipException* e) {
        // The exception object now belongs to the caller, which must call Delete on it, as each
        // test below does.
        return e;
    }
    return nullptr;
}

TEST(ZipPlatformTest, PathKindsAndAttributes) {
    CTempFolder temp;
    const std::string file = temp.File("a.zel");
    ASSERT_TRUE(WriteWholeFile(file, "x"));
    // The test expects 1 for a file, -1 for a folder and 0 for a path that does not exist.
    EXPECT_EQ(GetPathKind(file.c_str()), 1);
    EXPECT_EQ(GetPathKind(temp.Path().c_str()), -1);
    EXPECT_EQ(GetPathKind(temp.File("missing").c_str()), 0);

    // 0xDEAD is a sentinel: the next check proves that a failed read leaves the output argument
    // untouched.
    DWORD uAttr = 0xDEAD;
    EXPECT_FALSE(ReadFileAttributes(temp.File("missing").c_str(), uAttr));
    EXPECT_EQ(uAttr, 0xDEADu);
    EXPECT_FALSE(WriteFileAttributes(temp.File("missing").c_str(), FILE_ATTRIBUTE_NORMAL));

    // The attribute is set to read-only and back to normal, with a read after each step, so that
    // WriteFileAttributes is checked in both directions.
    ASSERT_TRUE(WriteFileAttributes(file.c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(ReadFileAttributes(file.c_str(), uAttr));
    EXPECT_NE(uAttr & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(uAttr & FILE_ATTRIBUTE_DIRECTORY, 0u);
    ASSERT_TRUE(WriteFileAttributes(file.c_str(), FILE_ATTRIBUTE_NORMAL));
    ASSERT_TRUE(ReadFileAttributes(file.c_str(), uAttr));
    EXPECT_EQ(uAttr & FILE_ATTRIBUTE_READONLY, 0u);
    // The temporary folder itself must report the directory attribute.
    ASSERT_TRUE(ReadFileAttributes(temp.Path().c_str(), uAttr));
    EXPECT_NE(uAttr & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

TEST(ZipPlatformTest, ModificationTimesRoundTripOnlyWithin1970To2038) {
    CTempFolder temp;
    const std::string file = temp.File("t.zel");
    ASSERT_TRUE(WriteWholeFile(file, "x"));
    // Each case writes tWritten and reads it back; bRead says whether the read is expected to
    // succeed or to fall back to the current time.
    struct Case {
        time_t tWritten;
        bool bRead;
    } const kCases[] = {
        {1000000000, true},                         // 2001-09-09
        {0, true},                                  // 1970-01-01 00:00:00 itself
        {0x7FFFFFFF, true},                         // the last 32-bit second
        {-315619200, false},                        // 1960-01-01: before 1970
        {-1, false},         {0x80000000LL, false}, // 2038, past 32 bits
    };
    // The same file is rewritten for every case, so each read sees only that case's write.
    for (const Case& c : kCases) {
        ASSERT_TRUE(WriteFileModTime(file.c_str(), c.tWritten)) << c.tWritten;
        // tBefore is taken before the read, so a fallback time can be bounded from both sides,
        // with two seconds of slack for a slow run.
        time_t tBefore = time(nullptr);
        // 12345 is a sentinel that every outcome must overwrite, because a refused time still
        // yields the current time.
        time_t tRead = 12345;
        EXPECT_EQ(ReadFileModTime(file.c_str(), tRead), c.bRead) << c.tWritten;
        if (c.bRead) {
            EXPECT_EQ(tRead, c.tWritten);
        } else {
            // The current time instead.
            EXPECT_GE(tRead, tBefore - 2) << c.tWritten;
            EXPECT_LE(tRead, time(nullptr) + 2) << c.tWritten;
        }
    }
    // A missing file fails the read in the same way as an out-of-range time, and still yields the
    // current time.
    time_t tRead = 12345;
    EXPECT_FALSE(ReadFileModTime(temp.File("missing").c_str(), tRead));
    EXPECT_NEAR((double)tRead, (double)time(nullptr), 2.0);
    EXPECT_FALSE(WriteFileModTime(temp.File("missing").c_str(), 1000000000));
    EXPECT_NEAR((double)CurrentTime(), (double)time(nullptr), 2.0);
}

// A file time half a second before 1970 lies before 1970 like any earlier one:
// it is refused, not read as 1970-01-01 00:00:00.
TEST(ZipPlatformTest, AModificationTimeInTheLastSecondBefore1970IsRefused) {
    CTempFolder temp;
    const std::string file = temp.File("t.zel");
    ASSERT_TRUE(WriteWholeFile(file, "x"));
    // The file is opened with the raw API because WriteFileModTime takes a time_t, which cannot
    // hold a time between two whole seconds.
    HANDLE hFile = ::CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    // The constant is 1970-01-01 as a FILETIME, counted in 100-nanosecond ticks; 5,000,000 ticks
    // is 0.5 s. Dividing -0.5 s toward zero would give second 0, and the read must not accept
    // that.
    const ULONGLONG kHalfASecondBefore1970 = 116444736000000000ULL - 5000000ULL;
    // FILETIME splits the 64-bit tick count into its low and high 32-bit halves.
    const FILETIME written = {static_cast<DWORD>(kHalfASecondBefore1970),
                              static_cast<DWORD>(kHalfASecondBefore1970 >> 32)};
    // The result is kept and asserted only after CloseHandle, so the handle is closed even when
    // setting the time fails.
    const bool bSet = ::SetFileTime(hFile, nullptr, nullptr, &written) != FALSE;
    ::CloseHandle(hFile);
    ASSERT_TRUE(bSet);
    time_t tRead = 12345;
    EXPECT_FALSE(ReadFileModTime(file.c_str(), tRead));
    EXPECT_NEAR((double)tRead, (double)time(nullptr), 2.0);
}

TEST(ZipPlatformTest, FileSizesBelowFourGiBOnly) {
    CTempFolder temp;
    // The sizes straddle 32 bits. 0xFFFFFFFF is still read, while 0x100000000 (4 GiB) and anything
    // above it are refused.
    struct Case {
        const char* lpszName;
        ULONGLONG uLength;
        bool bRead;
    } const kCases[] = {
        {"empty", 0, true},
        {"small", 1234, true},
        {"largest", 0xFFFFFFFFULL, true},
        {"four-gib", 0x100000000ULL, false},
        {"more", 0x100000005ULL, false},
    };
    for (const Case& c : kCases) {
        const std::string path = temp.File(c.lpszName);
        {
            // Sparse: the length alone costs no disk space.
            CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
            // The CFile lives inside a block, so its destructor closes the handle before
            // ReadFileSize and DeleteFileA run.
            file.SetLength(c.uLength);
        }
        ULONGLONG uSize = 777;
        EXPECT_EQ(ReadFileSize(path.c_str(), uSize), c.bRead) << c.lpszName;
        // uSize changes only on success; a refused size leaves the 777 sentinel in place.
        EXPECT_EQ(uSize, c.bRead ? c.uLength : 777u) << c.lpszName;
        // The file is closed again: it can be deleted at once.
        EXPECT_TRUE(DeleteFileA(path.c_str())) << c.lpszName;
    }
    ULONGLONG uSize = 777;
    EXPECT_FALSE(ReadFileSize(temp.File("missing").c_str(), uSize));
    EXPECT_EQ(uSize, 777u);
}

TEST(ZipPlatformTest, CurrentFolderAndDrives) {
    CString szFolder;
    // GetCurrentFolder must agree with GetCurrentDirectoryA.
    ASSERT_TRUE(GetCurrentFolder(szFolder));
    char szExpected[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, szExpected);
    EXPECT_EQ(S(szFolder), szExpected);

    CTempFolder temp;
    // The drive that holds the temporary folder must report some free space.
    EXPECT_GT(GetFreeSpaceOf(temp.Path().c_str()), 0u);
    EXPECT_FALSE(IsRemovableDrive(temp.Path().c_str()));
    // A drive letter that names no drive.
    char szUnused[] = "?:\\x\\a.zip";
    // Bit i of the mask is set when drive 'A'+i exists. The scan starts at bit 25 (Z) and takes
    // the highest unused letter.
    DWORD uDrives = GetLogicalDrives();
    for (int i = 25; i >= 0; i--) {
        if ((uDrives & (1u << i)) == 0) {
            szUnused[0] = (char)('A' + i);
            break;
        }
    }
    // If all 26 letters are in use, '?' remains and the test stops here.
    ASSERT_NE(szUnused[0], '?');
    // On a drive that does not exist, free space is 0, the drive is not removable and setting a
    // label fails.
    EXPECT_EQ(GetFreeSpaceOf(szUnused), 0u);
    EXPECT_FALSE(IsRemovableDrive(szUnused));
    EXPECT_FALSE(SetVolumeLabelOf(szUnused, "ZIP"));
}

TEST(ZipPlatformTest, TempFileNamesAreNewEmptyZarFiles) {
    CTempFolder temp;
    // The second call passes 1024 as the space it needs. Both calls must still give names that
    // differ.
    CString szFirst = MakeTempFileName(temp.Path().c_str(), 0);
    CString szSecond = MakeTempFileName(temp.Path().c_str(), 1024);
    // Each name must start with the folder path, and its file part must begin with ZAR and end
    // with .tmp. The file must already exist and be empty.
    for (const CString& szName : {szFirst, szSecond}) {
        std::string name = S(szName);
        ASSERT_EQ(name.compare(0, temp.Path().size(), temp.Path()), 0) << name;
        std::string file = name.substr(temp.Path().size());
        EXPECT_EQ(file.compare(0, 3, "ZAR"), 0) << name;
        EXPECT_EQ(file.substr(file.size() - 4), ".tmp") << name;
        EXPECT_EQ(GetPathKind(name.c_str()), 1) << name;
        EXPECT_EQ(ReadWholeFile(name), "") << name;
    }
    EXPECT_NE(S(szFirst), S(szSecond));

    // No folder: the system's temporary folder.
    char szTempPath[MAX_PATH];
    GetTempPathA(MAX_PATH, szTempPath);
    // With a null folder, the name must lie in the folder that GetTempPathA reports.
    CString szSystem = MakeTempFileName(nullptr, 0);
    ASSERT_FALSE(szSystem.IsEmpty());
    EXPECT_EQ(S(szSystem).compare(0, strlen(szTempPath), szTempPath), 0) << S(szSystem);
    // The file lies outside the test's own folder, so it is deleted here.
    EXPECT_TRUE(DeleteFileA(szSystem));

    // A folder that does not exist gives no name; so does a need that no drive meets.
    EXPECT_TRUE(MakeTempFileName(temp.File("missing\\").c_str(), 0).IsEmpty());
    // 2^62 bytes of required space is more than any drive can offer, so no name is made.
    EXPECT_TRUE(MakeTempFileName(temp.Path().c_str(), 1ULL << 62).IsEmpty());
}

TEST(ZipPlatformTest, MoveAndDeleteReportTheirErrors) {
    CTempFolder temp;
    const std::string from = temp.File("a.zip"), to = temp.File("b.zip");
    ASSERT_TRUE(WriteWholeFile(from, "data"));
    // With the default argument, a move that succeeds answers true.
    EXPECT_TRUE(MoveFileOrThrow(from.c_str(), to.c_str()));
    EXPECT_EQ(ReadWholeFile(to), "data");
    EXPECT_FALSE(FileExists(from));

    // When false is passed, a failed move answers false instead of throwing.
    EXPECT_FALSE(MoveFileOrThrow(from.c_str(), to.c_str(), false));
    // By default the failure throws. The exception names the source path, has the notRenamed cause
    // and keeps the system error code.
    CZipException* e = ZipErrorOf([&] { MoveFileOrThrow(from.c_str(), to.c_str()); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_iCause, CZipException::notRenamed);
    EXPECT_EQ(S(e->m_szFileName), from);
    EXPECT_EQ(e->m_iSystemError, (DWORD)ERROR_FILE_NOT_FOUND);
    e->Delete();

    // The same two ways of failing apply to deleting: false answers quietly, and the default
    // throws with the notRemoved cause.
    EXPECT_FALSE(DeleteFileOrThrow(from.c_str(), false));
    e = ZipErrorOf([&] { DeleteFileOrThrow(from.c_str()); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_iCause, CZipException::notRemoved);
    EXPECT_EQ(S(e->m_szFileName), from);
    e->Delete();

    // A read-only file cannot be removed: 117 with the access-denied text.
    ASSERT_TRUE(WriteFileAttributes(to.c_str(), FILE_ATTRIBUTE_READONLY));
    e = ZipErrorOf([&] { DeleteFileOrThrow(to.c_str()); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_iCause, CZipException::notRemoved);
    EXPECT_EQ(e->m_iSystemError, (DWORD)ERROR_ACCESS_DENIED);
    char szMessage[512];
    // The last error is set to the exception's code before the message is built.
    SetLastError(e->m_iSystemError);
    ASSERT_TRUE(e->GetErrorMessage(szMessage, sizeof(szMessage)));
    // The comma operator sets the last error to access denied before GetSystemErrorText runs, so
    // the expected text comes from the same code.
    CString szDenied = (SetLastError(ERROR_ACCESS_DENIED), CZipException::GetSystemErrorText());
    EXPECT_EQ(std::string(szMessage), "Error while removing a file (" + S(szDenied) + ").");
    e->Delete();
    EXPECT_TRUE(FileExists(to));
    // The file can be deleted only once its normal attributes are back.
    ASSERT_TRUE(WriteFileAttributes(to.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFileOrThrow(to.c_str()));
    EXPECT_FALSE(FileExists(to));
}

// The accented names below are in the ANSI code page 1252, as the program's
// strings are; OEM is code page 437 or 850 (both put 'ü' at 0x81).
class ZipCodePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected bytes are fixed for ANSI 1252 and OEM 437 or 850, so any other pair of code
        // pages skips the test.
        if (GetACP() != 1252 || (GetOEMCP() != 437 && GetOEMCP() != 850))
            GTEST_SKIP() << "code pages " << GetACP() << "/" << GetOEMCP();
    }
};

TEST_F(ZipCodePageTest, TextToBytesAndBackInEachCodePage) {
    struct Case {
        const char* lpszText; // ANSI
        UINT uCodePage;
        std::string bytes;
    } const kCases[] = {
        {"M\xFCller.zel", CP_ACP, "M\xFCller.zel"},
        {"M\xFCller.zel", 1252, "M\xFCller.zel"},
        {"M\xFCller.zel", CP_UTF8, "M\xC3\xBCller.zel"},
        {"M\xFCller.zel", CP_OEMCP, "M\x81ller.zel"},
        {"Caf\xE9 \xC5sa\\r\xE9sum\xE9.zel", CP_UTF8,
         "Caf\xC3\xA9 \xC3\x85sa\\r\xC3\xA9sum\xC3\xA9.zel"},
        {"plain/ascii.zel", CP_UTF8, "plain/ascii.zel"},
        {"", CP_UTF8, ""},
        {"", CP_OEMCP, ""},
    };
    for (const Case& c : kCases) {
        CZipAutoBuffer buffer;
        // Each case converts in both directions. szBack starts as "stale", so BytesToText must
        // replace the old text, not append to it.
        TextToBytes(c.lpszText, buffer, c.uCodePage);
        EXPECT_EQ(Bytes(buffer), c.bytes) << c.lpszText << " in " << c.uCodePage;
        CString szBack = "stale";
        BytesToText(buffer.GetBuffer(), buffer.GetSize(), szBack, c.uCodePage);
        EXPECT_EQ(S(szBack), c.lpszText) << c.lpszText << " in " << c.uCodePage;
    }
}

TEST_F(ZipCodePageTest, NamesFromOtherToolsDecodeToAnsiWithSubstitutions) {
    struct Case {
        std::string bytes;
        UINT uCodePage;
        const char* lpszText;
    } const kCases[] = {
        // A Linux or macOS tool's UTF-8 name.
        {"M\xC3\xBCller.zel", CP_UTF8, "M\xFCller.zel"},
        // The same bytes taken as OEM are two OEM characters.
        {"M\x81ller.zel", CP_OEMCP, "M\xFCller.zel"},
        // Characters outside the ANSI code page become the platform's substitute.
        {"\xE4\xB8\xAD.zel", CP_UTF8, "?.zel"},
    };
    for (const Case& c : kCases) {
        CString szText;
        // The length is passed explicitly, so conversion does not depend on a terminating zero.
        BytesToText(c.bytes.data(), (DWORD)c.bytes.size(), szText, c.uCodePage);
        EXPECT_EQ(S(szText), c.lpszText) << c.bytes;
    }
    // Bytes that are no UTF-8 at all still give text, never an empty name.
    CString szText;
    // Invalid UTF-8 must still produce some text.
    BytesToText("\xFF\xFE", 2, szText, CP_UTF8);
    EXPECT_FALSE(szText.IsEmpty());
}

TEST_F(ZipCodePageTest, ConvertAnsiOemBothWays) {
    CZipAutoBuffer buffer;
    TextToBytes("M\xFCller \xE9t\xE9.zel", buffer, CP_ACP);
    // In these OEM pages, ü (0xFC) becomes 0x81 and é (0xE9) becomes 0x82. Converting back
    // restores every byte.
    ConvertAnsiOem(buffer, true);
    EXPECT_EQ(Bytes(buffer), "M\x81ller \x82t\x82.zel");
    ConvertAnsiOem(buffer, false);
    EXPECT_EQ(Bytes(buffer), "M\xFCller \xE9t\xE9.zel");

    // The euro sign has no OEM form: the platform's substitute comes back.
    TextToBytes("5\x80.zel", buffer, CP_ACP);
    ConvertAnsiOem(buffer, true);
    ConvertAnsiOem(buffer, false);
    // Each character stays one byte, so the length stays 6 even though the euro sign does not
    // survive the round trip.
    EXPECT_EQ(Bytes(buffer).size(), 6u);
    EXPECT_NE(Bytes(buffer), "5\x80.zel");

    CZipAutoBuffer empty;
    ConvertAnsiOem(empty, true);
    // Converting an empty buffer must not allocate one.
    EXPECT_FALSE(empty.IsAllocated());
}

TEST(ZipPlatformTest, MappedFilesAreWrittenThroughTheirOwnView) {
    CTempFolder temp;
    CZipFile first, second;
    ASSERT_TRUE(
        first.Open(temp.File("1.zip").c_str(), CFile::modeCreate | CFile::modeReadWrite, false));
    ASSERT_TRUE(
        second.Open(temp.File("2.zip").c_str(), CFile::modeCreate | CFile::modeReadWrite, false));
    // The data is written before mapping, because an empty file cannot be mapped, as checked
    // below.
    first.Write("first file", 10);
    second.Write("second file", 11);

    CZipFileMapping firstMap, secondMap;
    ASSERT_TRUE(MapWholeFile(first, firstMap));
    // Both mapped at once: each view shows its own file.
    ASSERT_TRUE(MapWholeFile(second, secondMap));
    EXPECT_EQ(std::string((const char*)firstMap.m_pFileMap, 10), "first file");
    EXPECT_EQ(std::string((const char*)secondMap.m_pFileMap, 11), "second file");
    // This write goes through the first view only; reading the file afterwards shows that it
    // reached the file.
    memcpy(firstMap.m_pFileMap, "FIRST", 5);
    UnmapWholeFile(firstMap);
    UnmapWholeFile(secondMap);
    // Unmapping nulls both fields, which makes a second unmap harmless.
    EXPECT_EQ(firstMap.m_pFileMap, nullptr);
    EXPECT_EQ(firstMap.m_hFileMap, nullptr);
    UnmapWholeFile(firstMap); // twice is harmless

    char szBuffer[11] = {};
    // The earlier write left the file position at 10, so reading needs a seek back to the start.
    first.SeekToBegin();
    EXPECT_EQ(first.Read(szBuffer, 10), 10u);
    EXPECT_STREQ(szBuffer, "FIRST file");

    // An empty file or a closed one cannot be mapped.
    first.SetLength(0);
    CZipFileMapping none;
    EXPECT_FALSE(MapWholeFile(first, none));
    EXPECT_EQ(none.m_hFileMap, nullptr);
    EXPECT_EQ(none.m_pFileMap, nullptr);
    first.Close();
    EXPECT_FALSE(MapWholeFile(first, none));
}

} // namespace
