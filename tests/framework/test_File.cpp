// Tests of File.h and UnixPath.h: CFile (modes, errors, sharing between threads
// and processes, under Wine over POSIX calls with the Win32 fallback), CMemFile,
// and the path translation. The path translation and the Unix descriptors are
// Wine's alone; everything else holds on Windows as well.
#include "native/gtest.h"

#include "framework/Exception.h"
#include "framework/File.h"
#include "framework/FileTimes.h"
#include "framework/UnixPath.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HostCommand.h"
#include "tests/support/ReadOnlyFile.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Runs f and returns the CFileException it throws (the caller deletes it), or null.
template <class F> CFileException* CatchFile(F f) {
    // Only a CFileException is handed back. Any other CException is deleted here and recorded as a
    // failure, so the caller's null check then fails as well. Exceptions not derived from
    // CException are not caught and leave the test.
    try {
        f();
    } catch (CFileException* e) {
        return e;
    } catch (CException* e) {
        e->Delete();
        ADD_FAILURE() << "another exception than CFileException";
    }
    return nullptr;
}

// Hands back any CException the call throws, and the caller must Delete it. Tests use it where the
// expected type is checked afterwards with IsKindOf, such as CMemoryException or
// CNotSupportedException.
template <class F> CException* CatchAny(F f) {
    try {
        f();
    } catch (CException* e) {
        return e;
    }
    return nullptr;
}

// The outcome of one Open: TRUE, or the cause and OS error.
struct OpenResult {
    // Open's own return value. The two fields below are read from the exception object in every
    // case, and a successful open is expected to leave the cause at CFileException::none (see
    // NamesBesideTheLastOpenOpenAsWineFindsThem).
    BOOL ok;
    int cause;
    LONG osError;
};

// Passing a local CFileException makes Open report a failure through it instead of throwing. Its
// cause and OS error are copied out, so the local can go out of scope.
OpenResult TryOpen(CFile& file, const std::string& path, UINT flags) {
    CFileException error;
    BOOL ok = file.Open(path.c_str(), flags, &error);
    return {ok, error.m_cause, error.m_lOsError};
}

// Short names for the three access modes, combined below with the share and create flags.
const UINT kRead = CFile::modeRead;
const UINT kWrite = CFile::modeWrite;
const UINT kReadWrite = CFile::modeReadWrite;

} // namespace

// ---------------------------------------------------------------------------
// Path translation

#ifdef __WINE__
TEST(UnixPath, TranslatesExistingComponentsWithTheirCaseOnDisk) {
    // The file is written in one case and looked up in another, so the translation has to find the
    // existing entry and return its spelling on disk, not the spelling asked for.
    CTempFolder folder;
    ASSERT_TRUE(WriteWholeFile(folder.File("MixedCase.Txt"), "x"));
    std::string unixPath;
    ASSERT_TRUE(UnixPathFromWindows(folder.File("mixedcase.TXT").c_str(), unixPath));
    // 14 is the length of "/MixedCase.Txt", so only the last component is compared. The Unix
    // prefix of the temporary folder differs from machine to machine.
    EXPECT_EQ(unixPath.substr(unixPath.size() - 14), "/MixedCase.Txt");
    EXPECT_EQ(unixPath[0], '/');
}

TEST(UnixPath, KeepsAMissingLastComponentAsGiven) {
    CTempFolder folder;
    std::string unixPath;
    // The error is preset to a nonzero value, so the later check for 0 shows that a successful
    // call writes a success code instead of leaving the variable alone.
    DWORD error = 99;
    ASSERT_TRUE(UnixPathFromWindows(folder.File("New File.BIN").c_str(), unixPath, &error));
    EXPECT_EQ(error, 0u);
    // 13 is the length of "/New File.BIN". With nothing on disk to take a case from, the missing
    // last component keeps its case and its space exactly as given.
    EXPECT_EQ(unixPath.substr(unixPath.size() - 13), "/New File.BIN");
}

TEST(UnixPath, ReportsWhyAPathHasNoUnixForm) {
    CTempFolder folder;
    std::string unixPath;
    DWORD error = 0;
    // A missing folder in the middle of the path fails with path-not-found, unlike a missing last
    // component, which the test above translates.
    EXPECT_FALSE(UnixPathFromWindows(folder.File("missing\\x.txt").c_str(), unixPath, &error));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // '*' cannot appear in a file name, so the failure is reported as an invalid name rather than
    // a missing path.
    EXPECT_FALSE(UnixPathFromWindows(folder.File("bad*name").c_str(), unixPath, &error));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_NAME));
    // A device name has no Unix form. Only the failure is checked here, not the error code.
    EXPECT_FALSE(UnixPathFromWindows("NUL", unixPath, &error));
    // An empty path fails but reports error 0, so a caller cannot tell it apart from other
    // failures by the code alone.
    EXPECT_FALSE(UnixPathFromWindows("", unixPath, &error));
    EXPECT_EQ(error, 0u);
    // A null path fails without touching the output. The string stays empty through all the failed
    // calls of this test.
    EXPECT_FALSE(UnixPathFromWindows(nullptr, unixPath, &error));
    EXPECT_TRUE(unixPath.empty());
}

TEST(UnixPath, RoundTripsThroughTheWindowsForm) {
    std::string windowsPath;
    // The Unix path is turned into its Windows form and then back again. The final check requires
    // an exact match, with nothing added or changed.
    ASSERT_TRUE(WindowsPathFromUnix("/tmp", windowsPath));
    std::string unixPath;
    ASSERT_TRUE(UnixPathFromWindows(windowsPath.c_str(), unixPath));
    EXPECT_EQ(unixPath, "/tmp");
}

// Wine's listing as FindFirstFileA gives it: names and folder flags, "." and
// ".." left out.
std::vector<std::pair<std::string, bool>> WineListing(const std::string& folder) {
    // This is the reference listing. It keeps the order in which FindFirstFileA and FindNextFileA
    // return entries and does not sort, because the test compares order as well as content.
    std::vector<std::pair<std::string, bool>> items;
    WIN32_FIND_DATAA found;
    // The folder string ends in a separator, so appending "*" matches every entry in it.
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    // A missing or unreadable folder gives an empty list instead of a failure.
    if (search == INVALID_HANDLE_VALUE)
        return items;
    do
        if (strcmp(found.cFileName, ".") != 0 && strcmp(found.cFileName, "..") != 0)
            items.emplace_back(found.cFileName,
                               (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    while (FindNextFileA(search, &found));
    // The search handle is closed once FindNextFileA reports no more entries.
    FindClose(search);
    return items;
}

// Turns ListPlainFolder's items into the same (name, is-folder) pairs as WineListing, so the two
// vectors compare element by element, order included.
std::vector<std::pair<std::string, bool>> PlainListing(const std::string& folder) {
    std::vector<PlainFolderItem> items;
    // The EXPECT records a failed listing but still returns whatever items holds, so the equality
    // check that follows also reports the difference.
    EXPECT_TRUE(ListPlainFolder(folder.c_str(), items));
    std::vector<std::pair<std::string, bool>> listed;
    for (const PlainFolderItem& item : items)
        listed.emplace_back(item.name, item.folder);
    return listed;
}

// Names of every character a plain name may hold, in cases, lengths and
// prefixes that put the order to the test: the same items in the same order
// as Wine's listing.
TEST(UnixPath, ListsAPlainFolderInTheOrderOfWinesListing) {
    CTempFolder folder;
    // Upper and lower case letters, digits, a space and punctuation that Windows names allow,
    // including '.' and ' ', which are awkward at the end of a name.
    const std::string alphabet = "aAbBzZ09 !#$%&'()+,-.;=@[]^_`{}";
    std::vector<std::string> upperNames;
    // A fixed seed gives the same 400 candidate names on every run, so a failing order can be
    // reproduced.
    unsigned seed = 12345;
    for (int i = 0; i < 400; ++i) {
        std::string name;
        // Each step of the seed gives a length from 1 to 6. For example, when (seed >> 16) % 6 is
        // 0 the name has one character, and when it is 5 the name has six.
        const int length = 1 + static_cast<int>((seed = seed * 1103515245u + 12345u) >> 16) % 6;
        for (int c = 0; c < length; ++c)
            name += alphabet[((seed = seed * 1103515245u + 12345u) >> 16) % alphabet.size()];
        // Windows drops a trailing dot or space, so such a name would not be stored as written.
        // "." and ".." name the folder itself and its parent.
        if (name.back() == '.' || name.back() == ' ' || name == "." || name == "..")
            continue;
        std::string upper = name;
        // CharUpperBuffA converts the copy in place. Its uppercase form is the key used to find
        // names that differ only in case.
        CharUpperBuffA(&upper[0], static_cast<DWORD>(upper.size()));
        if (std::find(upperNames.begin(), upperNames.end(), upper) != upperNames.end())
            continue; // one name of each spelling: the file system ignores case
        upperNames.push_back(upper);
        // Every seventh index is made a folder. The index also counts the names skipped above, so
        // which names become folders depends on the seed sequence.
        if (i % 7 == 0)
            ASSERT_TRUE(CreateDirectoryA(folder.File(name).c_str(), nullptr)) << name;
        else
            ASSERT_TRUE(WriteWholeFile(folder.File(name), "x")) << name;
    }
    // Fixed names with shared prefixes, mixed case, '-' against '_', and extensions of different
    // lengths, so that a short name is sorted against its longer extensions.
    for (const char* name : {"a", "a.zel", "a.zelx", "A-b", "a_b", "AB", "Ab.zel1"})
        WriteWholeFile(folder.File(name), "x");
    const auto wine = WineListing(folder.Path());
    // More than 300 of the 400 candidates must survive the skips, so the comparison covers a large
    // mixed set.
    ASSERT_GT(wine.size(), 300u);
    // Vector equality requires the same items in the same order, with the folder flags matching
    // too.
    EXPECT_EQ(wine, PlainListing(folder.Path()));
    // With or without the closing separator.
    EXPECT_EQ(wine, PlainListing(folder.Path().substr(0, folder.Path().size() - 1)));
}

// Makes the file with POSIX's name on disk, beside Wine, which would change
// or refuse these names.
void MakeBesideWine(const std::string& folder, const char* unixName) {
    // The folder is translated to its Unix path and the file is made with fopen directly, so the
    // name on disk is exactly the bytes given, without any of Wine's name handling.
    std::string unixFolder;
    ASSERT_TRUE(UnixPathFromWindows(folder.c_str(), unixFolder));
    FILE* file = fopen((unixFolder + "/" + unixName).c_str(), "w");
    // An ASSERT inside this void helper ends only the helper. The calling test goes on after the
    // failure is recorded.
    ASSERT_NE(file, nullptr) << unixName;
    fclose(file);
}

// Whatever Wine might show otherwise is left to Wine's listing.
TEST(UnixPath, LeavesFoldersOfOtherNamesToWine) {
    std::vector<PlainFolderItem> items;
    CTempFolder empty;
    // An empty folder lists successfully and gives no items.
    EXPECT_TRUE(ListPlainFolder(empty.Path().c_str(), items));
    EXPECT_TRUE(items.empty());
    // A missing folder is reported as a failure.
    EXPECT_FALSE(ListPlainFolder(empty.File("missing").c_str(), items));

    // Not ASCII, a short-name tilde, a device, and two names that differ in
    // case only.
    for (const char* odd : {"caf\xc3\xa9.zel", "a~1.zel", "CON", "CALL.zel"}) {
        SCOPED_TRACE(odd);
        CTempFolder folder;
        // Each folder also holds call.zel, so for "CALL.zel" the two names on disk differ only in
        // case.
        ASSERT_TRUE(WriteWholeFile(folder.File("call.zel"), "x"));
        MakeBesideWine(folder.Path(), odd);
        // A stale entry is pushed before each call, so the empty check that follows shows the
        // function clears its output when it refuses a folder.
        items.push_back({"left over", false});
        // A refusal here means the folder is handed to Wine's own listing instead.
        EXPECT_FALSE(ListPlainFolder(folder.Path().c_str(), items));
        EXPECT_TRUE(items.empty());
    }
}
#endif

// The files of a suffix that a listing finds, by name: size and write time
// (ULONGLONG carries an alignment that a template argument drops).
typedef std::map<std::string, std::pair<unsigned long long, unsigned long long>> ListedFiles;

// Reference listing for a suffix through the Win32 find API, keyed by name so that listing order
// does not matter. Entries that are folders are skipped.
ListedFiles WineFilesOf(const std::string& folder, const char* suffix) {
    ListedFiles files;
    WIN32_FIND_DATAA found;
    // The pattern is the folder, then "*", then the suffix. The test relies on this matching names
    // of the suffix in any case, for example "CALL-2_SCORE.XML".
    HANDLE search = FindFirstFileA((folder + "*" + suffix).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return files;
    do
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            files[found.cFileName] = {(ULONGLONG(found.nFileSizeHigh) << 32) | found.nFileSizeLow,
                                      FileTimeTicks(found.ftLastWriteTime)};
    while (FindNextFileA(search, &found));
    FindClose(search);
    return files;
}

// Converts ListFolderFiles' output into the same map. A false from insert().second means the same
// name was listed twice, and that is reported.
ListedFiles ListedFilesOf(const std::string& folder, const char* suffix) {
    std::vector<SListedFile> listed;
    EXPECT_TRUE(ListFolderFiles(folder.c_str(), suffix, listed));
    ListedFiles files;
    for (const SListedFile& file : listed)
        EXPECT_TRUE(files.insert({file.name, {file.size, file.lastWrite}}).second) << file.name;
    return files;
}

// The files of a suffix, in any case, with the sizes and write times that
// Wine's own listing gives them (a time far back, one with a fraction of a
// second); names that end otherwise and folders are left out.
TEST(UnixPath, ListsTheFilesOfASuffixWithTheSizesAndTimesWineShows) {
    CTempFolder folder;
    // Four names end in "_score.xml" in some case, one of them being exactly the suffix. The
    // others end in ".bak" or ".tmp", lack the underscore, or are unrelated, so they must be left
    // out.
    const std::pair<const char*, size_t> files[] = {
        {"call-1_score.xml", 0},     {"CALL-2_SCORE.XML", 1},
        {"Call-3_Score.Xml", 70000}, {"_score.xml", 3},
        {"call-4_score.xml.bak", 2}, {"call-5score.xml", 2},
        {"call-6_score.xml.tmp", 2}, {"notes.txt", 2}};
    for (const auto& file : files)
        ASSERT_TRUE(WriteWholeFile(folder.File(file.first), std::string(file.second, 'x')));
    // A folder whose name ends in the suffix must be left out even though its name matches.
    ASSERT_TRUE(CreateDirectoryA(folder.File("folder_score.xml").c_str(), nullptr));
    // The first time carries ticks beyond a whole second, and the second time is the zero of the
    // seconds count. Both are written to the first two files.
    const ULONGLONG times[] = {FileTimeTicksFromSeconds(1000000000) + 1234567,
                               FileTimeTicksFromSeconds(0)};
    for (int i = 0; i < 2; ++i) {
        // FILE_WRITE_ATTRIBUTES is the only access this handle asks for, and SetFileTime is the
        // only call made through it.
        const HANDLE file = CreateFileA(folder.File(files[i].first).c_str(), FILE_WRITE_ATTRIBUTES,
                                        FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        const FILETIME time = FileTimeFromTicks(times[i]);
        // Null pointers leave the creation and access times unchanged, so only the last-write time
        // is set.
        EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
        CloseHandle(file);
    }
    const ListedFiles wine = WineFilesOf(folder.Path(), "_score.xml");
    // The four are call-1, CALL-2, Call-3 and "_score.xml". The .bak, .tmp, underscore-less and
    // folder names do not match.
    ASSERT_EQ(4u, wine.size());
    EXPECT_EQ(times[0], wine.at("call-1_score.xml").second);
    EXPECT_EQ(70000u, wine.at("Call-3_Score.Xml").first);
    // Map equality compares each name's size and write time against Wine's values.
    EXPECT_EQ(wine, ListedFilesOf(folder.Path(), "_score.xml"));
    // With or without the closing separator.
    EXPECT_EQ(wine, ListedFilesOf(folder.Path().substr(0, folder.Path().size() - 1), "_score.xml"));

    // The output is pre-filled, and no file ends in ".none". The call succeeds and must leave the
    // output empty, not merely leave it untouched.
    std::vector<SListedFile> listed = {{"left over", 1, 1}};
    EXPECT_TRUE(ListFolderFiles(folder.Path().c_str(), ".none", listed));
    EXPECT_TRUE(listed.empty());
    listed = {{"left over", 1, 1}};
    // A missing folder fails and still clears the stale entry.
    EXPECT_FALSE(ListFolderFiles(folder.File("missing").c_str(), "_score.xml", listed));
    EXPECT_TRUE(listed.empty());
    // A path to a file used as the folder also fails.
    EXPECT_FALSE(ListFolderFiles(folder.File("notes.txt").c_str(), "_score.xml", listed));
}

#ifdef __WINE__
// A folder with a file of the suffix whose name Wine would show otherwise is
// listed through Wine, as Wine shows it.
TEST(UnixPath, ListsFilesOfOtherNamesThroughWine) {
    // The two files must both be listed, each with whatever name and times Wine's listing shows
    // for it.
    for (const char* odd : {"caf\xc3\xa9_score.xml", "a~1_score.xml"}) {
        SCOPED_TRACE(odd);
        CTempFolder folder;
        ASSERT_TRUE(WriteWholeFile(folder.File("call_score.xml"), "x"));
        MakeBesideWine(folder.Path(), odd);
        const ListedFiles wine = WineFilesOf(folder.Path(), "_score.xml");
        // Both call_score.xml and the odd name appear in Wine's listing.
        EXPECT_EQ(2u, wine.size());
        EXPECT_EQ(wine, ListedFilesOf(folder.Path(), "_score.xml"));
    }
}

// Names of the suffix that lead to no file to read: a pipe, which would hold
// up whoever opens it, and a link to nothing.
TEST(UnixPath, ListsNoPipeAndNoBrokenLinkAsAFile) {
    CTempFolder folder;
    ASSERT_TRUE(WriteWholeFile(folder.File("call_score.xml"), "x"));
    // The shell command needs the host's own path to the temporary folder. The path is
    // single-quoted so that spaces survive.
    const std::string host = HostPath(folder.Path());
    std::string printed;
    // mkfifo makes a named pipe, and ln -s makes a link whose target does not exist. Both names
    // end in the suffix.
    ASSERT_TRUE(RunNativeCommand("cd '" + host + "' && mkfifo pipe_score.xml && " +
                                     "ln -s missing.xml link_score.xml",
                                 &printed));
    const ListedFiles listed = ListedFilesOf(folder.Path(), "_score.xml");
    // Only the ordinary file is listed. Neither the pipe nor the dangling link counts as a file.
    ASSERT_EQ(1u, listed.size());
    EXPECT_EQ("call_score.xml", listed.begin()->first);
}
#endif

// What a path names agrees with GetFileAttributesA, beside the last file
// opened and elsewhere.
TEST(UnixPath, KindOfPathAgreesWithWine) {
    CTempFolder folder;
    ASSERT_TRUE(WriteWholeFile(folder.File("Call.zel"), "x"));
    ASSERT_TRUE(CreateDirectoryA(folder.File("sub").c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(folder.File("sub\\deeper.zel"), "x"));
    // The paths cover a case difference, a folder with and without a separator, a missing last
    // component, a missing middle folder, a file used as a folder, an invalid name, a device, the
    // empty string and the temporary folder itself.
    const std::string paths[] = {folder.File("Call.zel"),
                                 folder.File("call.ZEL"),
                                 folder.File("sub"),
                                 folder.File("sub\\"),
                                 folder.File("missing.zel"),
                                 folder.File("sub\\deeper.zel"),
                                 folder.File("missing\\x.zel"),
                                 folder.File("Call.zel\\x"),
                                 folder.File("bad*name"),
                                 folder.File("NUL"),
                                 "",
                                 folder.Path()};
    // The CFile lives only to the end of each round, so the second round runs after that open in
    // the folder has been made and closed again.
    for (int round = 0; round < 2; ++round) {
        for (const std::string& path : paths) {
            SCOPED_TRACE(path);
            const DWORD attributes = GetFileAttributesA(path.c_str());
            // Expected kind: invalid attributes mean missing, the directory bit means a folder,
            // and anything else is a file.
            const PathKind expected = attributes == INVALID_FILE_ATTRIBUTES     ? PathKind::kMissing
                                      : (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::kFolder
                                                                                : PathKind::kFile;
            // Both sides are cast to int, so gtest can print them if they differ.
            EXPECT_EQ(static_cast<int>(expected), static_cast<int>(KindOfPath(path.c_str())));
        }
        // The second round looks beside a file just opened in the folder.
        CFile file;
        ASSERT_TRUE(file.Open(folder.File("Call.zel").c_str(), CFile::modeRead));
    }
    // A null path counts as missing.
    EXPECT_EQ(static_cast<int>(PathKind::kMissing), static_cast<int>(KindOfPath(nullptr)));
}

// ---------------------------------------------------------------------------
// Opening and errors

TEST(File, MissingFileForReadingIsFileNotFound) {
    CTempFolder folder;
    CFile file;
    std::string path = folder.File("none.zel");
    CFileException error;
    // With an exception object passed in, a failed Open returns FALSE instead of throwing.
    EXPECT_FALSE(file.Open(path.c_str(), kRead | CFile::shareDenyWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_lOsError, ERROR_FILE_NOT_FOUND);
    // The exception records the file name exactly as it was passed.
    EXPECT_STREQ(error.m_strFileName, path.c_str());
    // A failed open leaves the object with no handle.
    EXPECT_TRUE(file.m_hFile == CFile::hFileNull);
    // Opening for reading never creates the file.
    EXPECT_FALSE(FileExists(path));
}

TEST(File, CreatingInAMissingFolderIsBadPath) {
    // The framework has no separate "path not found" cause: ERROR_PATH_NOT_FOUND
    // maps to badPath.
    CTempFolder folder;
    CFile file;
    // The folder "no folder" does not exist, so the file cannot be created in it.
    OpenResult r = TryOpen(file, folder.File("no folder\\new.bin"), kWrite | CFile::modeCreate);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.cause, CFileException::badPath);
    EXPECT_EQ(r.osError, ERROR_PATH_NOT_FOUND);
    // A file used as a folder too.
    ASSERT_TRUE(WriteWholeFile(folder.File("plain"), "x"));
    // "plain" is a file, so using it as a folder is also a bad path. Only the cause is checked
    // here.
    r = TryOpen(file, folder.File("plain\\new.bin"), kWrite | CFile::modeCreate);
    EXPECT_EQ(r.cause, CFileException::badPath);
}

TEST(File, InvalidNamesAndOverlongPathsAreBadPath) {
    CTempFolder folder;
    CFile file;
    // '?' cannot appear in a name, and the OS error says so.
    OpenResult r = TryOpen(file, folder.File("a?b"), kWrite | CFile::modeCreate);
    EXPECT_EQ(r.cause, CFileException::badPath);
    EXPECT_EQ(r.osError, ERROR_INVALID_NAME);
    // A single 300-character component makes the whole path longer than MAX_PATH.
    r = TryOpen(file, folder.File(std::string(300, 'x')), kWrite | CFile::modeCreate);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.cause, CFileException::badPath);
    // A null name fails without an exception object, returning FALSE.
    EXPECT_FALSE(file.Open(nullptr, kRead));
}

TEST(File, OpeningWithoutAnExceptionObjectJustFails) {
    CTempFolder folder;
    CFile file;
    // Without an exception object a failed open neither throws nor records anything; it only
    // returns FALSE.
    EXPECT_FALSE(file.Open(folder.File("none").c_str(), kRead));
}

TEST(File, ConstructorThrowsTheOpenError) {
    CTempFolder folder;
    std::string path = folder.File("none.bin");
    // The constructor opens the file and throws the failure as a heap CFileException. The lambda
    // keeps the CFile local to the throw.
    CFileException* e = CatchFile([&] { CFile file(path.c_str(), kRead); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
    EXPECT_EQ(e->m_lOsError, ERROR_FILE_NOT_FOUND);
    EXPECT_STREQ(e->m_strFileName, path.c_str());
    char text[512];
    // The message written into the 512-byte buffer must name the path that failed.
    e->GetErrorMessage(text, sizeof text);
    EXPECT_NE(std::string(text).find(path), std::string::npos);
    // The caught exception is released with Delete.
    e->Delete();
}

TEST(File, AFolderCannotBeOpenedAsAFile) {
    CTempFolder folder;
    CFile file;
    // The trailing separator is dropped, so the path names the folder itself and not a file inside
    // it.
    std::string path = folder.Path().substr(0, folder.Path().size() - 1);
    OpenResult r = TryOpen(file, path, kRead);
    EXPECT_FALSE(r.ok);
    // Opening a folder as a file is denied for both read-only and read/write access.
    EXPECT_EQ(r.cause, CFileException::accessDenied);
    EXPECT_EQ(r.osError, ERROR_ACCESS_DENIED);
    r = TryOpen(file, path, kReadWrite);
    EXPECT_EQ(r.cause, CFileException::accessDenied);
}

TEST(File, AReadOnlyFileOpensOnlyForReading) {
    CTempFolder folder;
    std::string path = folder.File("ro.bin");
    ASSERT_TRUE(WriteWholeFile(path, "abc"));
    // The read-only attribute is what every open below is checked against.
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
#ifndef __WINE__
    // The Windows build's tests also run under Wine, whose CreateFile lets root
    // write a read-only file; Windows refuses, and CFile leaves it to Windows.
    if (ReadOnlyFileOpensForWriting(path)) {
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        GTEST_SKIP() << "this system lets a read-only file be opened for writing (Wine as root)";
    }
#endif
    CFile file;
    // Write access is refused with ERROR_ACCESS_DENIED.
    OpenResult r = TryOpen(file, path, kWrite);
    EXPECT_EQ(r.cause, CFileException::accessDenied);
    EXPECT_EQ(r.osError, ERROR_ACCESS_DENIED);
    // modeCreate with read access is refused too, because it would truncate the file.
    r = TryOpen(file, path, kRead | CFile::modeCreate);
    EXPECT_EQ(r.cause, CFileException::accessDenied);
    // Plain reading succeeds.
    r = TryOpen(file, path, kRead);
    EXPECT_TRUE(r.ok);
    file.Close();
    // None of the refused opens changed the file's contents.
    EXPECT_EQ(ReadWholeFile(path), "abc");
    // The attribute is cleared again at the end.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// ---------------------------------------------------------------------------
// Creation and truncation

TEST(File, ModeCreateTruncatesAndNoTruncateKeeps) {
    CTempFolder folder;
    std::string path = folder.File("data.bin");
    ASSERT_TRUE(WriteWholeFile(path, "0123456789"));
    {
        // modeCreate with modeNoTruncate opens the existing 10 bytes without truncating them. The
        // position starts at 0, so SeekToEnd is needed to append, giving "0123456789AB".
        CFile file(path.c_str(), kReadWrite | CFile::modeCreate | CFile::modeNoTruncate);
        EXPECT_EQ(file.GetLength(), 10u);
        file.SeekToEnd();
        file.Write("AB", 2);
    }
    EXPECT_EQ(ReadWholeFile(path), "0123456789AB");
    {
        // modeCreate alone truncates to zero, and the three bytes written replace everything.
        CFile file(path.c_str(), kWrite | CFile::modeCreate);
        EXPECT_EQ(file.GetLength(), 0u);
        file.Write("xyz", 3);
    }
    EXPECT_EQ(ReadWholeFile(path), "xyz");
}

TEST(File, NoTruncateCreatesAMissingFile) {
    CTempFolder folder;
    std::string path = folder.File("fresh.bin");
    {
        // With modeNoTruncate a missing file is still created.
        CFile file(path.c_str(),
                   kWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::shareExclusive);
        file.Write("hi", 2);
    }
    EXPECT_EQ(ReadWholeFile(path), "hi");
}

TEST(File, WithoutModeCreateAMissingFileIsNotMade) {
    CTempFolder folder;
    std::string path = folder.File("none.bin");
    CFile file;
    // Without modeCreate, even write access reports fileNotFound and leaves nothing behind.
    OpenResult r = TryOpen(file, path, kWrite | CFile::modeNoTruncate);
    EXPECT_EQ(r.cause, CFileException::fileNotFound);
    EXPECT_FALSE(FileExists(path));
}

// ---------------------------------------------------------------------------
// Reading, writing, positions

TEST(File, WritesAndReadsBack) {
    CTempFolder folder;
    std::string path = folder.File("rw.bin");
    CFile file(path.c_str(), kReadWrite | CFile::modeCreate | CFile::typeBinary);
    // Both == and != against hFileNull are exercised, and they must agree.
    EXPECT_FALSE(file.m_hFile == CFile::hFileNull);
    EXPECT_TRUE(file.m_hFile != CFile::hFileNull);
#ifdef __WINE__
    // Under Wine a file opened by path is backed by a Unix descriptor.
    EXPECT_GE(file.GetUnixFd(), 0);
#endif
    const char data[] = "0123456789abcdef";
    file.Write(data, 16);
    EXPECT_EQ(file.GetPosition(), 16u);
    EXPECT_EQ(file.GetLength(), 16u);
    file.SeekToBegin();
    char buffer[32] = {};
    EXPECT_EQ(file.Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    // After reading 4 bytes the position is 4, and seeking 2 from the current position gives 6,
    // where "67" is read.
    EXPECT_EQ(file.Seek(2, CFile::current), 6u);
    EXPECT_EQ(file.Read(buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "67");
    // Seeking -3 from the end of 16 bytes gives 13, the start of "def".
    EXPECT_EQ(file.Seek(-3, CFile::end), 13u);
    EXPECT_EQ(file.Read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "def");
    EXPECT_EQ(file.SeekToEnd(), 16u);
    // A zero-length read at the end returns 0.
    EXPECT_EQ(file.Read(buffer, 0), 0u);
    file.Close();
    EXPECT_EQ(ReadWholeFile(path), "0123456789abcdef");
}

TEST(File, ReadingPastTheEndReturnsFewerBytesNeverAnError) {
    CTempFolder folder;
    std::string path = folder.File("short.bin");
    ASSERT_TRUE(WriteWholeFile(path, "12345"));
    CFile file(path.c_str(), kRead | CFile::shareDenyWrite);
    char buffer[1440] = {};
    // A read asking for 1440 bytes gets the 5 that exist. The next read, at the end, gets 0 and
    // does not throw.
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 5u);
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
    // Seeking to 100 in a 5-byte file is allowed, and a read there returns 0.
    file.Seek(100, CFile::begin);
    EXPECT_EQ(file.Read(buffer, 10), 0u);
}

TEST(File, SeekingBeforeTheStartIsBadSeek) {
    CTempFolder folder;
    std::string path = folder.File("seek.bin");
    ASSERT_TRUE(WriteWholeFile(path, "12345"));
    CFile file(path.c_str(), kRead);
    // A negative position from the start throws badSeek with ERROR_NEGATIVE_SEEK.
    CFileException* e = CatchFile([&] { file.Seek(-1, CFile::begin); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_cause, CFileException::badSeek);
    EXPECT_EQ(e->m_lOsError, ERROR_NEGATIVE_SEEK);
    e->Delete();
    // Seeking -6 from the end of a 5-byte file would land at -1, which is also a bad seek.
    e = CatchFile([&] { file.Seek(-6, CFile::end); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_cause, CFileException::badSeek);
    e->Delete();
}

TEST(File, WritingBeyondTheEndFillsTheGapWithZeros) {
    CTempFolder folder;
    std::string path = folder.File("gap.bin");
    {
        CFile file(path.c_str(), kWrite | CFile::modeCreate);
        file.Write("ab", 2);
        // Seeking to 5 in a 2-byte file is allowed. The write there makes the file 6 bytes long,
        // with bytes 2 to 4 zero.
        EXPECT_EQ(file.Seek(5, CFile::begin), 5u);
        file.Write("z", 1);
    }
    EXPECT_EQ(ReadWholeFile(path), std::string("ab\0\0\0z", 6));
}

TEST(File, SetLengthTruncatesOrExtendsAndMovesThePosition) {
    CTempFolder folder;
    std::string path = folder.File("len.bin");
    CFile file(path.c_str(), kReadWrite | CFile::modeCreate);
    file.Write("0123456789", 10);
    // Shrinking from 10 to 4 also moves the position from 10 to 4.
    file.SetLength(4);
    EXPECT_EQ(file.GetLength(), 4u);
    EXPECT_EQ(file.GetPosition(), 4u);
    // Growing to 6 also moves the position to the new end, 6.
    file.SetLength(6);
    EXPECT_EQ(file.GetLength(), 6u);
    EXPECT_EQ(file.GetPosition(), 6u);
    file.SeekToBegin();
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 8), 6u);
    // Growing fills the new bytes with zeros.
    EXPECT_EQ(std::string(buffer, 6), std::string("0123\0\0", 6));
}

// Positions and lengths past 4 GiB: none is cut to 32 bits on the way. The
// file is sparse, or Windows would write every byte up to the end.
TEST(File, PositionsAndLengthsPastFourGiB) {
    CTempFolder folder;
    const std::string path = folder.File("big.bin");
    CFile file(path.c_str(), kReadWrite | CFile::modeCreate);
    DWORD returned = 0;
    // FSCTL_SET_SPARSE is sent through the Win32 handle that CFile gives.
    ASSERT_TRUE(DeviceIoControl(file.GetOsHandle(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0,
                                &returned, nullptr));
    // 5 GiB + 7 is 5368709127, which fits in a ULONGLONG but not in 32 bits.
    const ULONGLONG at = (5ULL << 30) + 7; // its low 32 bits alone are 1 GiB + 7
    EXPECT_EQ(file.Seek(static_cast<LONGLONG>(at), CFile::begin), at);
    file.Write("z", 1);
    EXPECT_EQ(file.GetPosition(), at + 1);
    EXPECT_EQ(file.GetLength(), at + 1);
    // Seeking -1 from the end of at + 1 gives at.
    EXPECT_EQ(file.Seek(-1, CFile::end), at);
    char c = 0;
    EXPECT_EQ(file.Read(&c, 1), 1u);
    EXPECT_EQ(c, 'z');
    // After the read the position is at + 1, and a 64-bit negative offset of -at from there lands
    // on 1.
    EXPECT_EQ(file.Seek(-static_cast<LONGLONG>(at), CFile::current), 1u);

    // 6 GiB + 3 is 6442450947.
    const ULONGLONG length = (6ULL << 30) + 3;
    file.SetLength(length);
    EXPECT_EQ(file.GetLength(), length);
    EXPECT_EQ(file.GetPosition(), length);
    // The size is checked through the open file, through the path after Close, and through
    // LengthOfFile, so every route must carry all 64 bits.
    CFileStatus status;
    ASSERT_TRUE(file.GetStatus(status));
    EXPECT_EQ(status.m_size, length);
    file.Close();
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
    EXPECT_EQ(status.m_size, length);
    ULONGLONG listed = 0;
    EXPECT_TRUE(LengthOfFile(path.c_str(), &listed));
    EXPECT_EQ(listed, length);
}

TEST(File, AccessIsCheckedAsWin32Does) {
    CTempFolder folder;
    std::string path = folder.File("acc.bin");
    ASSERT_TRUE(WriteWholeFile(path, "abc"));
    {
        // This handle has read access only. Write, SetLength and Flush each throw accessDenied.
        CFile file(path.c_str(), kRead | CFile::shareDenyNone);
        CFileException* e = CatchFile([&] { file.Write("x", 1); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_cause, CFileException::accessDenied);
        EXPECT_EQ(e->m_lOsError, ERROR_ACCESS_DENIED);
        e->Delete();
        e = CatchFile([&] { file.SetLength(1); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_cause, CFileException::accessDenied);
        e->Delete();
        // Windows refuses FlushFileBuffers on a handle without write access.
        e = CatchFile([&] { file.Flush(); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_cause, CFileException::accessDenied);
        e->Delete();
    }
    {
        // This handle has write access only. Read throws accessDenied.
        CFile file(path.c_str(), kWrite | CFile::shareDenyNone);
        char c;
        CFileException* e = CatchFile([&] { file.Read(&c, 1); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_cause, CFileException::accessDenied);
        e->Delete();
        // Without modeCreate the file is not truncated, so writing "Z" at position 0 replaces only
        // the 'a', giving "Zbc".
        file.Write("Z", 1);
        file.Flush();
    }
    EXPECT_EQ(ReadWholeFile(path), "Zbc");
}

TEST(File, PathsNamesAndTitles) {
    CTempFolder folder;
    // The name has a space and two dots, so the title is what remains after removing the last
    // extension only.
    std::string path = folder.File("Call 01.Rec.zel");
    ASSERT_TRUE(WriteWholeFile(path, "x"));
    char saved[MAX_PATH];
    // The current folder is saved, so it can be restored after the relative open below.
    GetCurrentDirectoryA(MAX_PATH, saved);
    ASSERT_TRUE(SetCurrentDirectoryA(folder.Path().c_str()));
    {
        // A relative name in a different case resolves against the current folder and matches the
        // file on disk.
        CFile file("call 01.rec.ZEL", kRead);
        // The full path of the name as given (case as given).
        EXPECT_STREQ(file.GetFilePath(), folder.File("call 01.rec.ZEL").c_str());
        EXPECT_STREQ(file.GetFileName(), "call 01.rec.ZEL");
        // Only ".ZEL" is removed, so "call 01.rec" keeps its inner dot.
        EXPECT_STREQ(file.GetFileTitle(), "call 01.rec");
        char buffer[4] = {};
        // The file holds a single byte, so a read of 4 returns 1.
        EXPECT_EQ(file.Read(buffer, 4), 1u);
        file.Close();
        // Close clears the recorded path.
        EXPECT_TRUE(file.GetFilePath().IsEmpty());
    }
    // The current folder is restored to the saved one.
    SetCurrentDirectoryA(saved);
}

TEST(File, CloseAbortAndReopen) {
    CTempFolder folder;
    std::string a = folder.File("a.bin");
    std::string b = folder.File("b.bin");
    ASSERT_TRUE(WriteWholeFile(a, "A"));
    ASSERT_TRUE(WriteWholeFile(b, "BB"));
    CFile file;
    EXPECT_TRUE(file.m_hFile == CFile::hFileNull);
    // Close and Abort on an object that was never opened do nothing and do not throw.
    file.Close(); // closed: nothing
    file.Abort();
    ASSERT_TRUE(file.Open(a.c_str(), kRead));
    // Opening again closes the first file.
    ASSERT_TRUE(file.Open(b.c_str(), kRead | CFile::shareExclusive));
    // The length is b.bin's 2 bytes, not a.bin's 1.
    EXPECT_EQ(file.GetLength(), 2u);
    CFile other;
    EXPECT_TRUE(other.Open(a.c_str(), kRead | CFile::shareExclusive));
    // Abort closes b.bin, so other can then open it exclusively. Its Open closes a.bin first.
    file.Abort();
    EXPECT_TRUE(file.m_hFile == CFile::hFileNull);
    EXPECT_TRUE(other.Open(b.c_str(), kRead | CFile::shareExclusive));
}

TEST(File, DuplicateSharesThePosition) {
    CTempFolder folder;
    std::string path = folder.File("dup.bin");
    ASSERT_TRUE(WriteWholeFile(path, "abcdef"));
    CFile file(path.c_str(), kRead);
    // Duplicate returns a new heap object that the caller deletes. It shares the position with the
    // original.
    CFile* copy = file.Duplicate();
    char c = 0;
    file.Read(&c, 1);
    // One byte read through file moves copy's position to 1 as well.
    EXPECT_EQ(copy->GetPosition(), 1u);
    copy->Read(&c, 1);
    // copy then reads 'b', and that read moves file's position too.
    EXPECT_EQ(c, 'b');
    EXPECT_STREQ(copy->GetFilePath(), file.GetFilePath());
    delete copy;
    // Deleting the copy leaves the original open, and it reads 'c' from the shared position.
    file.Read(&c, 1);
    EXPECT_EQ(c, 'c');
}

TEST(File, WrapsAnOpenWin32Handle) {
    CTempFolder folder;
    std::string path = folder.File("h.bin");
    ASSERT_TRUE(WriteWholeFile(path, "handle"));
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    {
        // Wrapping an existing handle takes it as m_hFile as is.
        CFile file(h);
        EXPECT_TRUE(file.m_hFile == h);
        EXPECT_EQ(file.GetOsHandle(), h);
#ifdef __WINE__
        // A wrapped Win32 handle has no Unix descriptor.
        EXPECT_EQ(file.GetUnixFd(), -1);
#endif
        char buffer[8] = {};
        EXPECT_EQ(file.Read(buffer, 8), 6u);
        EXPECT_EQ(file.GetLength(), 6u);
    }
    // Not closed by the destructor.
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_BEGIN), 0u);
    // The handle is closed here by the test itself.
    EXPECT_TRUE(CloseHandle(h));
}

TEST(File, GivesAWin32HandleForFileMappings) {
    CTempFolder folder;
    std::string path = folder.File("map.bin");
    ASSERT_TRUE(WriteWholeFile(path, "mapped bytes"));
    CFile file(path.c_str(), kReadWrite | CFile::modeNoTruncate | CFile::shareDenyWrite);
    // The HANDLE conversion gives a Win32 handle usable by other Win32 calls.
    HANDLE h = file;
    ASSERT_NE(h, CFile::hFileNull);
    EXPECT_EQ(file.GetOsHandle(), h); // made once
    HANDLE mapping = CreateFileMappingA(h, nullptr, PAGE_READWRITE, 0, 0, "");
    ASSERT_NE(mapping, nullptr);
    char* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    // The mapping sees the file's contents. A change made through the view is then read back
    // through CFile after the view is unmapped.
    EXPECT_EQ(std::string(view, 12), "mapped bytes");
    view[0] = 'M';
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    char c = 0;
    file.SeekToBegin();
    file.Read(&c, 1);
    EXPECT_EQ(c, 'M');
    // The Win32 handle shares the position.
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 1u);
    file.Close();
    // The byte changed through the mapping is on disk after Close.
    EXPECT_EQ(ReadWholeFile(path), "Mapped bytes");
}

TEST(File, PathsWithoutAUnixFormGoThroughWin32) {
    CFile file;
    // "NUL" has no Unix form, so the open goes through Win32.
    ASSERT_TRUE(file.Open("NUL", kReadWrite | CFile::shareDenyNone));
#ifdef __WINE__
    EXPECT_EQ(file.GetUnixFd(), -1);
#endif
    EXPECT_NE(file.GetOsHandle(), CFile::hFileNull);
    // Writes to NUL are accepted and thrown away, and reads from it return 0 bytes.
    file.Write("discarded", 9);
    char buffer[4];
    EXPECT_EQ(file.Read(buffer, 4), 0u);
    file.Close();
    // Close leaves the object with no handle.
    EXPECT_TRUE(file.m_hFile == CFile::hFileNull);
}

namespace {

// Entries of a folder, without "." and "..".
std::vector<std::string> FolderEntries(const CTempFolder& folder) {
    // Unlike WineListing, these names are sorted, so comparisons do not depend on listing order.
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(folder.File("*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (std::strcmp(found.cFileName, ".") != 0 && std::strcmp(found.cFileName, "..") != 0)
            names.push_back(found.cFileName);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    // std::sort orders by byte value, so upper-case names come before lower-case ones; the
    // expected vectors in the cases below follow this order.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// A name in the folder of the last open is opened where it lies; one that is not
// there as written still reaches what Wine's lookup finds.
TEST(File, NamesBesideTheLastOpenOpenAsWineFindsThem) {
    // One open to try in a fresh folder, with its expected outcome and the folder's sorted entries
    // afterwards.
    struct Case {
        const char* onDisk; // a file holding "data"; a trailing '\\' makes a folder
        const char* opened;
        UINT flags;
        int cause; // CFileException::none when the open succeeds
        std::vector<std::string> entriesAfter;
    };
    // Write access that creates a missing file but keeps an existing one.
    const UINT createKeep = kWrite | CFile::modeCreate | CFile::modeNoTruncate;
    const Case cases[] = {
        {"Calls.ZEL",
         "calls.zel",
         kRead | CFile::shareDenyWrite,
         CFileException::none,
         {"Calls.ZEL", "neighbour.bin"}},
        {"Calls.ZEL",
         "CALLS.zel",
         createKeep,
         CFileException::none,
         {"Calls.ZEL", "neighbour.bin"}},
        {nullptr,
         "New.zel",
         kWrite | CFile::modeCreate,
         CFileException::none,
         {"New.zel", "neighbour.bin"}},
        {nullptr, "missing.zel", kRead, CFileException::fileNotFound, {"neighbour.bin"}},
        {"Sub\\", "Sub", kRead, CFileException::accessDenied, {"Sub", "neighbour.bin"}},
    };
    // Cases: a case-different read of an existing file; a case-different create-keep that must not
    // make a second name; a create that keeps the spelling given; a missing read that creates
    // nothing; and a folder opened as a file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened);
        CTempFolder folder;
        // neighbour.bin is opened before the file under test, so that open is the last one made in
        // the folder.
        ASSERT_TRUE(WriteWholeFile(folder.File("neighbour.bin"), "n"));
        const std::string onDisk = c.onDisk ? c.onDisk : "";
        if (!onDisk.empty() && onDisk.back() == '\\') {
            ASSERT_TRUE(CreateDirectoryA(folder.File(onDisk).c_str(), nullptr));
        } else if (!onDisk.empty()) {
            ASSERT_TRUE(WriteWholeFile(folder.File(onDisk), "data"));
        }
        CFile neighbour(folder.File("neighbour.bin").c_str(), kRead | CFile::shareDenyWrite);
        CFile file;
        // The result's cause is compared with the expected cause for every case, successful opens
        // included.
        OpenResult r = TryOpen(file, folder.File(c.opened), c.flags);
        EXPECT_EQ(r.cause, c.cause);
        // The low two bits hold the access mode. Only read-only opens have their contents checked.
        if (r.ok && (c.flags & 3) == kRead) {
            char text[8] = {};
            // The buffer is zeroed and holds 8 bytes, so after 4 bytes of "data" it is terminated
            // for STREQ.
            EXPECT_EQ(file.Read(text, sizeof text), 4u);
            EXPECT_STREQ(text, "data");
        }
        // Abort closes whatever was opened and is safe to call after a failed open.
        file.Abort();
        // Both files are closed before the folder is listed.
        neighbour.Close();
        EXPECT_EQ(FolderEntries(folder), c.entriesAfter);
        // For existing files, neither the read nor the create-keep open changes the contents.
        if (c.onDisk && onDisk.back() != '\\') {
            EXPECT_EQ(ReadWholeFile(folder.File(onDisk)), "data");
        }
    }
}

// A folder renamed after an open in it no longer stands for its old name: the
// old name's files are the ones of the folder that now bears it.
TEST(File, ANameOfARenamedFolderOpensWhatItNamesNow) {
    CTempFolder root;
    ASSERT_TRUE(CreateDirectoryA(root.File("Calls").c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(root.File("Calls\\a.zel"), "old"));
    { CFile file(root.File("Calls\\a.zel").c_str(), kRead | CFile::shareDenyWrite); }
    // After the rename, "Calls" names nothing until a folder spelled "calls" is made. Opening
    // "Calls\\a.zel" must reach that new folder, not Archived.
    ASSERT_TRUE(MoveFileA(root.File("Calls").c_str(), root.File("Archived").c_str()));
    ASSERT_TRUE(CreateDirectoryA(root.File("calls").c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(root.File("calls\\a.zel"), "new"));
    CFile file(root.File("Calls\\a.zel").c_str(), kRead | CFile::shareDenyWrite);
    char text[4] = {};
    EXPECT_EQ(file.Read(text, 3), 3u);
    // The new folder's file is the one read.
    EXPECT_STREQ(text, "new");
}

TEST(File, FilesAreSharedWithWin32Readers) {
    CTempFolder folder;
    std::string path = folder.File("shared.txt");
    // The file denies writing to others but not reading, so ReadWholeFile can read it while it is
    // still open.
    CFile file(path.c_str(), kWrite | CFile::modeCreate | CFile::shareDenyWrite);
    file.Write("visible", 7);
    EXPECT_EQ(ReadWholeFile(path), "visible"); // before Close: no user-space buffering
}

// ---------------------------------------------------------------------------
// Status, rename, remove

TEST(File, StatusOfPathsAndOpenFiles) {
    CTempFolder folder;
    std::string path = folder.File("st.bin");
    ASSERT_TRUE(WriteWholeFile(path, "12345"));
    CFileStatus status;
    // Status by path: size, no directory bit, full path, and a last-write time with a nonzero high
    // part.
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
    EXPECT_EQ(status.m_size, 5u);
    EXPECT_EQ(status.m_attribute & CFile::directory, 0);
    EXPECT_STREQ(status.m_szFullName, path.c_str());
    EXPECT_NE(status.m_mtime.dwHighDateTime, 0u);

    // The folder without its trailing separator is found and flagged as a directory.
    std::string dir = folder.Path().substr(0, folder.Path().size() - 1);
    ASSERT_TRUE(CFile::GetStatus(dir.c_str(), status));
    EXPECT_NE(status.m_attribute & CFile::directory, 0);
    // As FindFirstFile: no folder with a trailing separator; wildcards find a match.
    EXPECT_FALSE(CFile::GetStatus(folder.Path().c_str(), status));
    // "*.bin" matches st.bin, the only file, which is 5 bytes.
    EXPECT_TRUE(CFile::GetStatus(folder.File("*.bin").c_str(), status));
    EXPECT_EQ(status.m_size, 5u);
    EXPECT_FALSE(CFile::GetStatus(folder.File("none").c_str(), status));

    // The read-only attribute appears in m_attribute, and the attribute is cleared again
    // afterwards.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
    EXPECT_NE(status.m_attribute & CFile::readOnly, 0);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);

    // Opening read/write without modeCreate keeps the 5 bytes. Writing 7 bytes over them grows the
    // file, and the status of the open file sees 7 before Close.
    CFile file(path.c_str(), kReadWrite);
    file.Write("abcdefg", 7);
    ASSERT_TRUE(file.GetStatus(status));
    EXPECT_EQ(status.m_size, 7u);
    EXPECT_STREQ(status.m_szFullName, path.c_str());
}

TEST(File, RemoveAndRename) {
    CTempFolder folder;
    std::string a = folder.File("a.bin");
    std::string b = folder.File("b.bin");
    ASSERT_TRUE(WriteWholeFile(a, "A"));
    // Renaming to a name that does not exist moves the file.
    CFile::Rename(a.c_str(), b.c_str());
    EXPECT_FALSE(FileExists(a));
    EXPECT_EQ(ReadWholeFile(b), "A");
    ASSERT_TRUE(WriteWholeFile(a, "A2"));
    CFileException* e = CatchFile([&] { CFile::Rename(a.c_str(), b.c_str()); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_cause, CFileException::accessDenied); // the target exists
    e->Delete();
    // Remove deletes b.bin.
    CFile::Remove(b.c_str());
    EXPECT_FALSE(FileExists(b));
    // Removing it again throws fileNotFound and records b.bin's path.
    e = CatchFile([&] { CFile::Remove(b.c_str()); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
    EXPECT_STREQ(e->m_strFileName, b.c_str());
    e->Delete();
}

TEST(File, RemoveAndRenameFailWhileTheFileIsOpen) {
    CTempFolder folder;
    std::string path = folder.File("open.bin");
    ASSERT_TRUE(WriteWholeFile(path, "x"));
    {
        // Even with shareDenyNone, an open file cannot be removed or renamed. Both attempts throw
        // sharingViolation.
        CFile file(path.c_str(), kRead | CFile::shareDenyNone);
        CFileException* e = CatchFile([&] { CFile::Remove(path.c_str()); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_cause, CFileException::sharingViolation);
        EXPECT_EQ(e->m_lOsError, ERROR_SHARING_VIOLATION);
        e->Delete();
        e = CatchFile([&] { CFile::Rename(path.c_str(), folder.File("other.bin").c_str()); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_cause, CFileException::sharingViolation);
        e->Delete();
    }
    // Once the block has closed the file, Remove succeeds.
    CFile::Remove(path.c_str());
    EXPECT_FALSE(FileExists(path));
}

// ---------------------------------------------------------------------------
// Sharing

namespace {

// Whether a second open with flags b succeeds while a first open with flags a
// holds the file.
bool SecondOpenSucceeds(const std::string& path, UINT a, UINT b, int* pCause = nullptr) {
    // The first open is expected to succeed. Both CFiles close when the function returns, so each
    // call starts with the file free.
    CFile first;
    EXPECT_TRUE(first.Open(path.c_str(), a));
    CFile second;
    OpenResult r = TryOpen(second, path, b);
    if (pCause)
        *pCause = r.cause;
    // Any refusal must be a sharing violation, so another kind of failure cannot pass as a
    // refusal.
    if (!r.ok) {
        EXPECT_EQ(r.cause, CFileException::sharingViolation);
        EXPECT_EQ(r.osError, ERROR_SHARING_VIOLATION);
    }
    // BOOL is turned into bool for EXPECT_TRUE and EXPECT_FALSE.
    return r.ok != FALSE;
}

} // namespace

TEST(FileSharing, FollowsTheWin32Rules) {
    CTempFolder folder;
    std::string path = folder.File("share.bin");
    ASSERT_TRUE(WriteWholeFile(path, "data"));
    const UINT denyWrite = CFile::shareDenyWrite, denyNone = CFile::shareDenyNone,
               denyRead = CFile::shareDenyRead, exclusive = CFile::shareExclusive;
    // Readers that deny writing share with each other, not with writers.
    EXPECT_TRUE(SecondOpenSucceeds(path, kRead | denyWrite, kRead | denyWrite));
    EXPECT_FALSE(SecondOpenSucceeds(path, kRead | denyWrite, kReadWrite | denyNone));
    EXPECT_FALSE(SecondOpenSucceeds(path, kRead | denyWrite, kWrite | denyNone));
    // ... and a later open may not deny what an earlier one does.
    EXPECT_FALSE(SecondOpenSucceeds(path, kReadWrite | denyNone, kRead | denyWrite));
    EXPECT_TRUE(SecondOpenSucceeds(path, kReadWrite | denyNone, kRead | denyNone));
    EXPECT_TRUE(SecondOpenSucceeds(path, kWrite | denyNone, kWrite | denyNone));
    // Deny read.
    EXPECT_FALSE(SecondOpenSucceeds(path, kWrite | denyRead, kRead | denyNone));
    // The first open writes and denies reading, and the second only writes and denies nothing, so
    // each allows what the other does.
    EXPECT_TRUE(SecondOpenSucceeds(path, kWrite | denyRead, kWrite | denyNone));
    EXPECT_FALSE(SecondOpenSucceeds(path, kRead | denyNone, kWrite | denyRead));
    // Exclusive (and compat, which the framework makes exclusive).
    EXPECT_FALSE(SecondOpenSucceeds(path, kRead | exclusive, kRead | denyNone));
    EXPECT_FALSE(SecondOpenSucceeds(path, kRead | denyNone, kRead | exclusive));
    // A read with no share flag is treated as exclusive, in either order.
    EXPECT_FALSE(SecondOpenSucceeds(path, kRead, kRead | denyNone));
    EXPECT_FALSE(SecondOpenSucceeds(path, kRead | denyNone, kRead));
    // Readers and writers that deny writing.
    EXPECT_FALSE(SecondOpenSucceeds(path, kReadWrite | denyWrite, kRead | denyWrite));
    EXPECT_TRUE(SecondOpenSucceeds(path, kReadWrite | denyWrite, kRead | denyNone));
    EXPECT_TRUE(SecondOpenSucceeds(path, kRead | denyNone, kReadWrite | denyWrite));
    EXPECT_FALSE(SecondOpenSucceeds(path, kRead | denyRead, kRead | denyWrite));
    // Two writers that each deny reading but allow writing can both open.
    EXPECT_TRUE(SecondOpenSucceeds(path, kWrite | denyRead, kWrite | denyRead));
    EXPECT_FALSE(SecondOpenSucceeds(path, kRead | exclusive, kWrite | denyNone));
    // The ZIP storage's opens (0x1002 / 0x2002 / 0x2000, each with share-deny-write).
    EXPECT_FALSE(SecondOpenSucceeds(path, 0x2000 | denyWrite, 0x2002 | denyWrite));
    EXPECT_TRUE(SecondOpenSucceeds(path, 0x2000 | denyWrite, 0x2000 | denyWrite));
}

#ifndef __WINE__
// On Windows the system keeps the sharing, so it holds against every open and
// every delete, not only against CFile's own.
TEST(FileSharing, HoldsAgainstWin32OpensOnWindows) {
    CTempFolder folder;
    const std::string path = folder.File("held.bin");
    ASSERT_TRUE(WriteWholeFile(path, "data"));
    // The holder denies writing. A plain CreateFileA for writing and DeleteFileA are both refused
    // by the system itself.
    CFile holder(path.c_str(), kRead | CFile::shareDenyWrite);
    HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // If the handle was granted anyway, it is closed, so the failed expectation leaves nothing
    // open.
    if (writer != INVALID_HANDLE_VALUE)
        CloseHandle(writer);
    EXPECT_FALSE(DeleteFileA(path.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(ReadWholeFile(path), "data");
}
#endif

TEST(FileSharing, AConflictingCreateDoesNotTruncate) {
    CTempFolder folder;
    std::string path = folder.File("keep.bin");
    ASSERT_TRUE(WriteWholeFile(path, "precious"));
    CFile holder(path.c_str(), kRead | CFile::shareDenyWrite);
    CFile other;
    // The create would truncate, but it is refused before it touches the file. The holder still
    // sees 8 bytes, and the contents are unchanged.
    OpenResult r = TryOpen(other, path, kWrite | CFile::modeCreate | CFile::shareDenyNone);
    EXPECT_EQ(r.cause, CFileException::sharingViolation);
    EXPECT_EQ(holder.GetLength(), 8u);
    EXPECT_EQ(ReadWholeFile(path), "precious");
}

TEST(FileSharing, EndsWithClose) {
    CTempFolder folder;
    std::string path = folder.File("end.bin");
    ASSERT_TRUE(WriteWholeFile(path, "x"));
    CFile first(path.c_str(), kRead | CFile::shareExclusive);
    CFile second;
    // The exclusive holder blocks the second open until its Close.
    EXPECT_FALSE(second.Open(path.c_str(), kRead | CFile::shareDenyNone));
    first.Close();
    EXPECT_TRUE(second.Open(path.c_str(), kRead | CFile::shareDenyNone));
    // A duplicate keeps the sharing until both are closed.
    CFile* copy = second.Duplicate();
    second.Close();
    CFile third;
    EXPECT_FALSE(third.Open(path.c_str(), kRead | CFile::shareExclusive));
    delete copy;
    EXPECT_TRUE(third.Open(path.c_str(), kRead | CFile::shareExclusive));
}

namespace {
// Inputs are the path and flags, and the thread writes the cause and ok. Each test presets ok to
// the opposite of the result it expects, so a thread that never wrote would fail the check.
struct ThreadOpen {
    std::string path;
    UINT flags;
    int cause;
    BOOL ok;
};
// Opens with an exception object and records the outcome. The CFile closes when the thread
// function returns, before the thread ends.
DWORD WINAPI OpenOnThread(void* p) {
    ThreadOpen* t = static_cast<ThreadOpen*>(p);
    CFile file;
    CFileException error;
    t->ok = file.Open(t->path.c_str(), t->flags, &error);
    t->cause = error.m_cause;
    return 0;
}
} // namespace

TEST(FileSharing, HoldsBetweenThreads) {
    CTempFolder folder;
    std::string path = folder.File("threads.bin");
    ASSERT_TRUE(WriteWholeFile(path, "x"));
    // The holder reads and writes while denying writing to others.
    CFile holder(path.c_str(), kReadWrite | CFile::shareDenyWrite);
    ThreadOpen t{path, kWrite | CFile::shareDenyNone, 0, TRUE};
    HANDLE thread = CreateThread(nullptr, 0, OpenOnThread, &t, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // The test waits for the thread to end before it reads t, which the thread writes.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_FALSE(t.ok);
    EXPECT_EQ(t.cause, CFileException::sharingViolation);
    t = ThreadOpen{path, kRead | CFile::shareDenyNone, 0, FALSE};
    thread = CreateThread(nullptr, 0, OpenOnThread, &t, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    // A reader that denies nothing is allowed, because the holder permits reading and the reader
    // permits the holder's writing.
    EXPECT_TRUE(t.ok);
}

// The other process of HoldsBetweenProcesses: started by that test with the
// variable ZM_FILE_CHILD ("path|flags|ready event|release event"), it opens the
// file, signals the ready event and holds the file until the release event.
TEST(FileSharingChild, DISABLED_HoldOpen) {
    char spec[2048];
    // n is 0 when the variable is absent. n is the needed size, at least the buffer's size, when
    // the value does not fit.
    DWORD n = GetEnvironmentVariableA("ZM_FILE_CHILD", spec, sizeof spec);
    if (n == 0 || n >= sizeof spec)
        GTEST_SKIP() << "run by FileSharing.HoldsBetweenProcesses only";
    std::string s(spec);
    // The four parts are split at the first three '|' characters.
    size_t p1 = s.find('|'), p2 = s.find('|', p1 + 1), p3 = s.find('|', p2 + 1);
    std::string path = s.substr(0, p1);
    // Base 0 accepts the decimal number the parent writes, and also a hexadecimal one with "0x".
    UINT flags = static_cast<UINT>(std::strtoul(s.substr(p1 + 1, p2 - p1 - 1).c_str(), nullptr, 0));
    // The ready event needs only EVENT_MODIFY_STATE, for SetEvent. The release event needs only
    // SYNCHRONIZE, for waiting.
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, s.substr(p2 + 1, p3 - p2 - 1).c_str());
    HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, s.substr(p3 + 1).c_str());
    ASSERT_NE(ready, nullptr);
    ASSERT_NE(release, nullptr);
    // If this open throws, ready is never set and the process ends, which the parent also waits
    // for.
    CFile file(path.c_str(), flags);
    SetEvent(ready);
    // The file stays open until the release event is set or the wait times out, and it closes when
    // the test body returns.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(release, kChildTimeoutMs));
    CloseHandle(ready);
    CloseHandle(release);
}

TEST(FileSharing, HoldsBetweenProcesses) {
    CTempFolder folder;
    std::string path = folder.File("process.bin");
    ASSERT_TRUE(WriteWholeFile(path, "x"));
    char names[64];
    // The process id and tick count keep event names apart between runs.
    wsprintfA(names, "zm-file-child-%lx-%lx", GetCurrentProcessId(), GetTickCount());
    const std::string readyName = std::string(names) + "-ready";
    const std::string releaseName = std::string(names) + "-release";
    // Lets the child go (also when an assertion ends the test early) and checks
    // that its test case ran and passed.
    struct Child {
        HANDLE ready;
        HANDLE release;
        std::string report;
        PROCESS_INFORMATION pi = {};
        ::testing::AssertionResult Finish() {
            if (pi.hProcess == nullptr)
                return ::testing::AssertionFailure() << "no child";
            SetEvent(release);
            const bool ended = WaitForSingleObject(pi.hProcess, kChildTimeoutMs) == WAIT_OBJECT_0;
            // The exit code is preset to 1, so a child that did not end counts as failed.
            DWORD code = 1;
            if (ended)
                GetExitCodeProcess(pi.hProcess, &code);
            else
                TerminateProcess(pi.hProcess, 2);
            CloseHandle(pi.hThread);
            CloseHandle(pi.hProcess);
            pi.hProcess = nullptr;
            if (!ended)
                return ::testing::AssertionFailure() << "the child did not end";
            if (code != 0)
                return ::testing::AssertionFailure() << "the child ended with " << code;
            // Reads the child's report file and requires exactly one test to have run and passed.
            return ChildTestsPassed(report, 1);
        }
        // Releases and reaps the child when an assertion ended the test before Finish. The result
        // is ignored there.
        ~Child() {
            if (pi.hProcess)
                Finish();
            CloseHandle(ready);
            CloseHandle(release);
        }
    } child{CreateEventA(nullptr, TRUE, FALSE, readyName.c_str()),
            CreateEventA(nullptr, TRUE, FALSE, releaseName.c_str()), folder.File("child.json")};
    ASSERT_NE(child.ready, nullptr);
    ASSERT_NE(child.release, nullptr);
    std::string spec = path + "|" + std::to_string(kRead | CFile::shareDenyWrite) + "|" +
                       readyName + "|" + releaseName;
    // The child's environment is this process's, since CreateProcessA gets no environment block.
    // The variable is set just for the start and then removed.
    SetEnvironmentVariableA("ZM_FILE_CHILD", spec.c_str());
    std::string command = ChildTestCommand("FileSharingChild.DISABLED_HoldOpen", child.report);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    const BOOL started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                                        nullptr, &si, &child.pi);
    SetEnvironmentVariableA("ZM_FILE_CHILD", nullptr);
    ASSERT_TRUE(started);
    // The child signals once it holds the file, or ends without it.
    const HANDLE readyOrEnded[] = {child.ready, child.pi.hProcess};
    ASSERT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(2, readyOrEnded, FALSE, kChildTimeoutMs))
        << "the child neither opened the file nor ended";

    CFile writer;
    // The child holds the file for reading and denies writing, so a writer is refused.
    OpenResult r = TryOpen(writer, path, kWrite | CFile::shareDenyNone);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.cause, CFileException::sharingViolation);
    CFile reader;
    // A reader that denies writing is allowed, because the child only reads.
    EXPECT_TRUE(reader.Open(path.c_str(), kRead | CFile::shareDenyWrite));
    reader.Close();
    // Removing the file is refused while the child holds it.
    CFileException* e = CatchFile([&] { CFile::Remove(path.c_str()); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_cause, CFileException::sharingViolation);
    e->Delete();

    // Once the child is released and has ended, its hold is gone, and an exclusive open succeeds.
    EXPECT_TRUE(child.Finish());
    EXPECT_TRUE(writer.Open(path.c_str(), kWrite | CFile::shareExclusive));
}

// ---------------------------------------------------------------------------
// CMemFile

namespace {
// Exposes the buffer size that the grow step decides.
class CProbeMemFile : public CMemFile {
public:
    using CMemFile::CMemFile;
    // Reads the protected buffer size that CMemFile decides as it grows.
    SIZE_T BufferSize() const { return m_nBufferSize; }
};
} // namespace

TEST(MemFile, GrowsInStepsAndReadsBack) {
    // With a grow step of 1024, writing 1500 bytes rounds the buffer up to the next multiple,
    // 2048.
    CProbeMemFile file(1024);
    // A memory file is a CFile but has no file handle.
    EXPECT_TRUE(file.IsKindOf(RUNTIME_CLASS(CFile)));
    EXPECT_TRUE(file.m_hFile == CFile::hFileNull);
    std::string data(1500, 'q');
    file.Write(data.data(), 1500);
    EXPECT_EQ(file.BufferSize(), 2048u);
    EXPECT_EQ(file.GetLength(), 1500u);
    EXPECT_EQ(file.GetPosition(), 1500u);
    file.SeekToBegin();
    std::string back(2000, '\0');
    // A read asking for 2000 bytes gets the 1500 that were written.
    EXPECT_EQ(file.Read(&back[0], 2000), 1500u);
    EXPECT_EQ(back.substr(0, 1500), data);
    EXPECT_EQ(file.Read(&back[0], 10), 0u);
    // A memory file has no path.
    EXPECT_TRUE(file.GetFilePath().IsEmpty());
}

TEST(MemFile, SeeksLikeTheFramework) {
    CProbeMemFile file(1024);
    file.Write("abc", 3);
    // Past the end grows the buffer, not the length; reading there gives nothing.
    EXPECT_EQ(file.Seek(5000, CFile::begin), 5000u);
    // Seeking to 5000 rounds the buffer up to 5120, five steps of 1024, while the length stays 3.
    EXPECT_EQ(file.BufferSize(), 5120u);
    EXPECT_EQ(file.GetLength(), 3u);
    char c;
    // Reading at 5000 with a length of 3 returns 0 bytes.
    EXPECT_EQ(file.Read(&c, 1), 0u);
    // A write there fills the gap with zeros.
    file.Seek(5, CFile::begin);
    file.Write("z", 1);
    EXPECT_EQ(file.GetLength(), 6u);
    file.SeekToBegin();
    char buffer[6];
    file.Read(buffer, 6);
    EXPECT_EQ(std::string(buffer, 6), std::string("abc\0\0z", 6));
    // Before the start, and forwards from the end, are bad seeks.
    CFileException* e = CatchFile([&] { file.Seek(-10, CFile::begin); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_cause, CFileException::badSeek);
    e->Delete();
    // Unlike CFile, a memory file refuses to seek forwards from the end, although seeking past the
    // end from the start is allowed.
    e = CatchFile([&] { file.Seek(1, CFile::end); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_cause, CFileException::badSeek);
    e->Delete();
    // From a length of 6, -2 from the end gives 4, and +1 from there gives 5.
    EXPECT_EQ(file.Seek(-2, CFile::end), 4u);
    EXPECT_EQ(file.Seek(1, CFile::current), 5u);
}

TEST(MemFile, SetLengthDetachAndClose) {
    CMemFile file;
    file.Write("0123456789", 10);
    // As with CFile, SetLength moves the position to the new length, and growing adds zeros.
    file.SetLength(4);
    EXPECT_EQ(file.GetLength(), 4u);
    EXPECT_EQ(file.GetPosition(), 4u);
    file.SetLength(6);
    file.SeekToBegin();
    char buffer[6];
    EXPECT_EQ(file.Read(buffer, 6), 6u);
    EXPECT_EQ(std::string(buffer, 6), std::string("0123\0\0", 6));
    // Detach hands the buffer to the caller, who frees it with std::free. The file is left empty.
    BYTE* bytes = file.Detach();
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[0], '0');
    std::free(bytes);
    EXPECT_EQ(file.GetLength(), 0u);
    // After Detach the file grows again with memory of its own.
    file.Write("x", 1); // grows again after Detach
    EXPECT_EQ(file.GetLength(), 1u);
    file.Close();
    // A closed memory file cannot grow again.
    CException* e = CatchAny([&] { file.Write("y", 1); });
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CMemoryException)));
    e->Delete();
}

TEST(MemFile, WorksOnTheCallersBuffer) {
    BYTE bytes[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    {
        // Without a grow step, the caller's 8 bytes are the whole file, and its length is all 8.
        CMemFile file(bytes, 8);
        EXPECT_EQ(file.GetLength(), 8u);
        char buffer[3];
        file.Read(buffer, 3);
        EXPECT_EQ(std::string(buffer, 3), "abc");
        file.SeekToBegin();
        // Writes go straight into the caller's array, as bytes[0] shows after the block.
        file.Write("XY", 2);
        file.Seek(0, CFile::end);
        // At the end of a buffer that cannot grow, a write throws CMemoryException.
        CException* e = CatchAny([&] { file.Write("!", 1); });
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CMemoryException)));
        e->Delete();
    }
    EXPECT_EQ(bytes[0], 'X');
    {
        // With a grow step it starts empty and moves to memory of its own when it
        // outgrows the buffer, which it never frees.
        CMemFile file(bytes, 8, 16);
        EXPECT_EQ(file.GetLength(), 0u);
        // Ten bytes exceed the 8-byte buffer, so the file moves to memory of its own, and Detach
        // returns that memory.
        file.Write("0123456789", 10);
        EXPECT_EQ(file.GetLength(), 10u);
        BYTE* own = file.Detach();
        EXPECT_NE(own, bytes);
        EXPECT_EQ(std::memcmp(own, "0123456789", 10), 0);
        std::free(own);
    }
    // Duplicate on a memory file throws CNotSupportedException.
    CException* e = CatchAny([] {
        CMemFile file;
        file.Duplicate();
    });
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CNotSupportedException)));
    e->Delete();
}
