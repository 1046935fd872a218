/*
 * Checks CKWFileListEntry. SetPath stores a recording's path and derives the user id and date text
 * from the file name, and LoadHeader then reads the recording header into the entry's fields and
 * display texts. When a load fails, the entry shows a file or decryption error in its texts.
 * Recordings are built in a temporary folder with fixture header writers, and the entry is
 * compared with a CKWRecordFileHdr read both through a Win32 handle and through LoadFromFile.
 * Further tests cover copying, the setters' length limits and the bookmark flag.
 */
#include "native/gtest.h"

#include "Common/KWFileListEntry.h"
#include "Common/KWRecordFileHdr.h"
#include "Common/KWRecordTexts.h"
#include "tests/support/RecordingFixtures.h"
#include "tests/support/TempFolder.h"

#include "framework/File.h"

#include <windows.h>

#include <string>

namespace {

// The passphrase the encrypted fixtures are built for.
const char kPassphrase[] = "secret";
// A comment whose system block holds a bookmark area, so a header carrying it loads with
// HasBookmark set.
const char kBookmarkedComment[] =
    "Bookmark at:  00:01:05\r\nCall back.\r\n\r\n### System information do no edit! ###\r\n"
    "<bookmark>\r\n<bstart>00:01:05</bstart>\r\n<bend>00:02:10</bend>\r\n<bookmark>";

// Header fields shared by the tests. A duration of 3725 seconds shows as 01:02:05 (3600 + 120 +
// 5), and the second duration of 59 shows as 00:00:59.
RecordingFields Sample() {
    RecordingFields f;
    f.format = 7;
    f.important = 1;
    f.callerId = "+49 30 1234567";
    f.comment = kBookmarkedComment;
    f.startTime = 1000000000;
    f.duration = 3725;
    f.userId = "agent7";
    f.recordType = 10;
    f.recorderType = "DOKA";
    f.secondDuration = 59;
    return f;
}

class KWFileListEntryTest : public ::testing::Test {
protected:
    // The default name has the user-date form, so SetPath on it gives the user id "4711".
    std::string Make(const std::string& bytes, const char* name = "4711-20090115-103000.zel") {
        const std::string path = m_folder.File(name);
        EXPECT_TRUE(WriteWholeFile(path, bytes));
        return path;
    }

    CTempFolder m_folder;
};

// After a failed load, the four texts all show one short error and the comment shows the long one.
// The header then counts as loaded yet unreadable, with no bookmark.
void ExpectErrorTexts(const CKWFileListEntry& entry, const char* text, const char* comment) {
    EXPECT_STREQ(text, entry.GetCallerId());
    EXPECT_STREQ(text, entry.GetUserId());
    EXPECT_STREQ(text, entry.GetDateTimeText());
    EXPECT_STREQ(text, entry.GetDurationText());
    EXPECT_STREQ(comment, entry.GetComment());
    EXPECT_TRUE(entry.IsHeaderLoaded());
    EXPECT_TRUE(entry.IsUnreadable());
    EXPECT_FALSE(entry.HasBookmark());
}

TEST(KWFileListEntryDefaults, NewEntry) {
    CKWFileListEntry entry;
    EXPECT_STREQ("", entry.GetPath());
    // Every display text of a new entry shows "?", while the path and the comment are empty.
    for (const char* text : {entry.GetCallerId(), entry.GetUserId(), entry.GetDurationText(),
                             entry.GetDateTimeText(), entry.GetSecondDurationText()})
        EXPECT_STREQ("?", text);
    EXPECT_STREQ("", entry.GetComment());
    EXPECT_FALSE(entry.IsImportant());
    EXPECT_EQ(0, entry.GetStartTime());
    EXPECT_EQ(0, entry.GetDuration());
    EXPECT_EQ(0, entry.GetRecordType());
    EXPECT_FALSE(entry.IsHeaderLoaded());
    EXPECT_FALSE(entry.IsUnreadable());
    EXPECT_FALSE(entry.HasBookmark());
    EXPECT_FALSE(entry.IsEncrypted());
    EXPECT_EQ(0u, entry.GetFileSize());
}

TEST(KWFileListEntryDefaults, PathGivesUserIdAndDate) {
    const std::string longUser(140, 'u');
    struct Case {
        std::string path;
        const char* userId;
        std::string date;
    };
    // The user id is the file name's text up to the dash that starts the date (a-b-2012-x.zel
    // gives a-b). It is empty when that dash is in a folder name or starts the file name, and cut
    // to 128 characters; a name with no date gives "?" for both.
    const Case cases[] = {
        {"C:\\rec\\4711-20090115-103000.zel", "4711", "20090115-103000.zel"},
        {"C:\\rec\\call.zel", "?", "?"},
        {"C:\\rec-2009\\call.zel", "", "2009\\call.zel"},
        {"0815-2010.zel", "0815", "2010.zel"},
        {"C:\\rec\\-2011.zel", "", "2011.zel"},
        {"C:\\rec\\a-b-2012-x.zel", "a-b", "2012-x.zel"},
        {"C:\\r\\" + longUser + "-2013.zel", nullptr, "2013.zel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CKWFileListEntry entry;
        entry.SetPath(c.path.c_str());
        EXPECT_EQ(c.path, entry.GetPath());
        // The 140-character user id is expected cut to its first 128 characters.
        EXPECT_STREQ(c.userId ? c.userId : longUser.substr(0, 128).c_str(), entry.GetUserId());
        EXPECT_EQ(c.date, entry.GetDateTimeText());
        EXPECT_STREQ("?", entry.GetCallerId()); // the header is not read
    }

    // A second call overwrites what the first one filled.
    CKWFileListEntry entry;
    entry.SetPath("C:\\rec\\4711-20090115.zel");
    entry.SetPath("C:\\rec\\call.zel");
    EXPECT_STREQ("?", entry.GetUserId());
    EXPECT_STREQ("?", entry.GetDateTimeText());
}

// A path that does not fit would name another file once cut: it is not kept,
// and reading the header reports a file error.
TEST(KWFileListEntryDefaults, PathTooLongIsRefused) {
    CKWFileListEntry entry;
    // 3 + 250 + 6 = 259 characters, the longest path that is kept.
    const std::string fits = "C:\\" + std::string(250, 'f') + "-2.zel"; // 259 characters
    entry.SetPath(fits.c_str());
    EXPECT_EQ(fits, entry.GetPath());

    const std::string tooLong = "C:\\" + std::string(251, 'f') + "-2.zel"; // 260
    entry.SetPath(tooLong.c_str());
    // Refusing the path also clears what a previous path set.
    EXPECT_STREQ("", entry.GetPath());
    EXPECT_STREQ("?", entry.GetUserId());
    // With no path, LoadHeader fails the same way a missing file does.
    EXPECT_FALSE(entry.LoadHeader(kPassphrase));
    ExpectErrorTexts(entry, "File error!",
                     "File error! Unable to find or open the filename specified!");
}

TEST_F(KWFileListEntryTest, LoadHeaderFillsTheEntry) {
    RecordingFields f = Sample();
    f.callerId = std::string(128, 'c'); // a full field, no terminator
    // A 1440-byte header followed by 8000 audio bytes, so the file size is 9440.
    const std::string path = Make(MakeHeaderV2to4(4, 1440, f) + std::string(8000, '\x7f'));
    CKWFileListEntry entry;
    entry.SetPath(path.c_str());
    ASSERT_TRUE(entry.LoadHeader(""));

    EXPECT_TRUE(entry.IsImportant());
    EXPECT_EQ(1000000000, entry.GetStartTime());
    EXPECT_EQ(3725, entry.GetDuration());
    EXPECT_EQ(59, entry.GetSecondDuration());
    EXPECT_EQ(10, entry.GetRecordType());
    // A full 128-character field loads as 127 characters, so the loaded text always ends with a
    // terminator.
    EXPECT_EQ(std::string(127, 'c'), entry.GetCallerId());
    EXPECT_STREQ("agent7", entry.GetUserId());
    EXPECT_STREQ(FormatStartTime(1000000000, "DOKA"), entry.GetDateTimeText());
    EXPECT_STREQ("01:02:05", entry.GetDurationText());
    EXPECT_STREQ("00:00:59", entry.GetSecondDurationText());
    EXPECT_STREQ(kBookmarkedComment, entry.GetComment());
    EXPECT_TRUE(entry.HasBookmark());
    EXPECT_FALSE(entry.IsEncrypted());
    EXPECT_TRUE(entry.IsHeaderLoaded());
    EXPECT_FALSE(entry.IsUnreadable());
    EXPECT_EQ(1440u + 8000u, entry.GetFileSize());
}

TEST_F(KWFileListEntryTest, EncryptedRecordingWithAndWithoutItsPassphrase) {
    const std::string path =
        Make(MakeHeaderV5(Sample(), LowercaseCheckString(kPassphrase), 2) + std::string(320, 'a'));
    CKWFileListEntry entry;
    entry.SetPath(path.c_str());
    ASSERT_TRUE(entry.LoadHeader(kPassphrase));
    EXPECT_TRUE(entry.IsEncrypted());
    EXPECT_STREQ("+49 30 1234567", entry.GetCallerId());
    EXPECT_TRUE(entry.HasBookmark());

    // A failure keeps the numbers of the last read and shows the reason.
    for (const char* passphrase : {"Secret", ""}) {
        SCOPED_TRACE(passphrase);
        EXPECT_FALSE(entry.LoadHeader(passphrase));
        ExpectErrorTexts(entry, "Decryption error!",
                         "Decryption error! Unable to decrypt the file using the passphrase "
                         "specified!");
        EXPECT_TRUE(entry.IsEncrypted());
        // The numbers are kept from the last successful read; only the texts change to the error.
        EXPECT_EQ(3725, entry.GetDuration());
        EXPECT_EQ(1000000000, entry.GetStartTime());
    }
    // Copies keep whether the header was read; the right passphrase reads it.
    const CKWFileListEntry copy(entry);
    CKWFileListEntry assigned;
    assigned = entry;
    EXPECT_TRUE(copy.IsUnreadable());
    EXPECT_TRUE(assigned.IsUnreadable());
    ASSERT_TRUE(entry.LoadHeader(kPassphrase));
    EXPECT_FALSE(entry.IsUnreadable());
    EXPECT_STREQ("agent7", entry.GetUserId());
    assigned = entry;
    EXPECT_FALSE(assigned.IsUnreadable());
}

TEST_F(KWFileListEntryTest, FileErrors) {
    RecordingFields f = Sample();
    struct Case {
        const char* name;
        std::string path;
    };
    // A missing file, an empty path, an unknown header version and a folder all give the same file
    // error on a fresh entry.
    const Case cases[] = {
        {"missing file", m_folder.File("1-20090101.zel")},
        {"no path", ""},
        {"version 6", Make(MakeHeaderOfUnknownVersion(6, f), "6-2009.zel")},
        {"a folder", m_folder.Path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKWFileListEntry entry;
        entry.SetPath(c.path.c_str());
        EXPECT_FALSE(entry.LoadHeader(kPassphrase));
        ExpectErrorTexts(entry, "File error!",
                         "File error! Unable to find or open the filename specified!");
        EXPECT_FALSE(entry.IsEncrypted());
        EXPECT_EQ(0, entry.GetDuration());
    }
}

// SetBookmark marks the area only when its start is before its end. It changes neither the file
// nor the comment.
TEST_F(KWFileListEntryTest, BookmarkFlagOfALoadedEntry) {
    RecordingFields f = Sample();
    f.comment = "no area";
    const std::string path = Make(MakeHeaderV2to4(4, 1440, f));
    const std::string before = ReadWholeFile(path);
    CKWFileListEntry entry;
    entry.SetPath(path.c_str());
    ASSERT_TRUE(entry.LoadHeader(""));
    ASSERT_FALSE(entry.HasBookmark());

    entry.SetBookmark(65, 130, "");
    EXPECT_TRUE(entry.HasBookmark());
    // (-1, -1) clears the area, and a reversed area such as (20, 10) does the same.
    entry.SetBookmark(-1, -1, "");
    EXPECT_FALSE(entry.HasBookmark());
    entry.SetBookmark(20, 10, "");
    EXPECT_FALSE(entry.HasBookmark());
    EXPECT_EQ(before, ReadWholeFile(path)); // the file is not changed here
    EXPECT_STREQ("no area", entry.GetComment());
}

// Not loaded yet: the header is read first, so clearing an area that the file
// holds clears the flag.
TEST_F(KWFileListEntryTest, BookmarkFlagOfAnEntryNotLoaded) {
    const std::string path = Make(MakeHeaderV2to4(4, 1440, Sample()));
    const std::string before = ReadWholeFile(path);
    CKWFileListEntry entry;
    entry.SetPath(path.c_str());
    // The file's comment holds a bookmark, so reading it first and then clearing the area leaves
    // the flag false.
    entry.SetBookmark(-1, -1, "");
    EXPECT_FALSE(entry.HasBookmark());
    entry.SetBookmark(10, 20, "");
    EXPECT_TRUE(entry.HasBookmark());
    // The read made for SetBookmark does not count as loading the header.
    EXPECT_FALSE(entry.IsHeaderLoaded());
    EXPECT_EQ(before, ReadWholeFile(path));

    // A header that cannot be read changes nothing.
    CKWFileListEntry missing;
    missing.SetPath(m_folder.File("gone-2009.zel").c_str());
    missing.SetBookmark(10, 20, "");
    EXPECT_FALSE(missing.HasBookmark());
}

TEST_F(KWFileListEntryTest, CopiesAreIndependentValues) {
    const std::string path = Make(MakeHeaderV2to4(4, 1440, Sample()));
    CKWFileListEntry original;
    original.SetPath(path.c_str());
    ASSERT_TRUE(original.LoadHeader(""));

    CKWFileListEntry copy(original);
    CKWFileListEntry assigned;
    assigned = original;
    // Changes after copying must not reach either copy: each owns its texts.
    original.SetCallerId("changed");
    original.SetComment("changed");
    // m_important is a public field, so it can be changed directly here.
    original.m_important = 0;
    for (const CKWFileListEntry* e : {&copy, &assigned}) {
        EXPECT_STREQ(path.c_str(), e->GetPath());
        EXPECT_STREQ("+49 30 1234567", e->GetCallerId());
        EXPECT_STREQ("agent7", e->GetUserId());
        EXPECT_STREQ(kBookmarkedComment, e->GetComment());
        EXPECT_STREQ("01:02:05", e->GetDurationText());
        EXPECT_STREQ("00:00:59", e->GetSecondDurationText());
        EXPECT_STREQ(original.GetDateTimeText(), e->GetDateTimeText());
        EXPECT_TRUE(e->IsImportant());
        EXPECT_EQ(3725, e->GetDuration());
        EXPECT_TRUE(e->HasBookmark());
        EXPECT_TRUE(e->IsHeaderLoaded());
    }
}

// The texts share one block: a text set from the entry's own texts, or a copy
// assigned over an entry, reads back whole.
TEST_F(KWFileListEntryTest, TextsSetFromTheEntrysOwnTexts) {
    const std::string path = Make(MakeHeaderV2to4(4, 1440, Sample()));
    CKWFileListEntry entry;
    entry.SetPath(path.c_str());
    ASSERT_TRUE(entry.LoadHeader(""));
    // Each setter is given a pointer into the entry's own texts, so it must read its source before
    // it writes.
    entry.SetComment(entry.GetComment());
    EXPECT_STREQ(kBookmarkedComment, entry.GetComment());
    entry.SetCallerId(entry.GetUserId());
    EXPECT_STREQ("agent7", entry.GetCallerId());
    entry.SetComment(entry.GetPath());
    EXPECT_EQ(path, entry.GetComment());
    // SetPath given its own path derives the user id again from the file name, which replaces the
    // "agent7" read from the header.
    entry.SetPath(entry.GetPath());
    EXPECT_EQ(path, entry.GetPath());
    EXPECT_STREQ("4711", entry.GetUserId());

    CKWFileListEntry fresh;
    entry = fresh;
    EXPECT_STREQ("", entry.GetPath());
    EXPECT_STREQ("?", entry.GetCallerId());
    // Self-assignment must leave the entry's texts intact.
    entry = entry;
    EXPECT_STREQ("?", entry.GetDateTimeText());
}

// Many recordings read with one time zone show the dates of one read each.
TEST_F(KWFileListEntryTest, LoadHeaderWithTheZoneGivenReadsAlike) {
    // The zone is taken once and passed to every load, and the result must match a load that takes
    // its own zone.
    const StartTimeZone zone = CurrentStartTimeZone();
    for (const char* recorder : {"DOKA", "Unknown"}) {
        SCOPED_TRACE(recorder);
        RecordingFields f = Sample();
        f.recorderType = recorder;
        const std::string path = Make(MakeHeaderV2to4(4, 1440, f));
        CKWFileListEntry one, many;
        one.SetPath(path.c_str());
        many.SetPath(path.c_str());
        ASSERT_TRUE(one.LoadHeader(""));
        ASSERT_TRUE(many.LoadHeader("", zone));
        EXPECT_STREQ(FormatStartTime(1000000000, recorder), many.GetDateTimeText());
        EXPECT_STREQ(one.GetDateTimeText(), many.GetDateTimeText());
        EXPECT_STREQ(one.GetComment(), many.GetComment());
        EXPECT_EQ(one.HasBookmark(), many.HasBookmark());
    }
}

// The folder's own files are read with POSIX calls once it is the folder of the
// last open; a read through Win32 (CreateFile, ReadFile) must find the same
// header, and the entry must show it, or the same error.
TEST_F(KWFileListEntryTest, DirectReadsAgreeWithWin32Reads) {
    const RecordingFields f = Sample();
    RecordingFields lengthOnly = Sample();
    lengthOnly.format = 6; // A-law: 8000 bytes a second
    lengthOnly.duration = 0;
    const std::string clear = MakeHeaderV2to4(4, 1440, f) + std::string(8000, 'a');
    const std::string encrypted =
        MakeHeaderV5(f, LowercaseCheckString(kPassphrase), 2) + std::string(320, 'a');
    // A folder named like a recording, so the read must cope with a path that is not a file.
    ASSERT_TRUE(CreateDirectoryA(m_folder.File("sub.zel").c_str(), nullptr));
    struct Case {
        const char* name;
        std::string path;
        const char* passphrase;
    };
    const Case cases[] = {
        {"clear", Make(clear, "1-20090101-clear.zel"), ""},
        {"duration from the audio's size",
         Make(MakeHeaderV2to4(4, 1440, lengthOnly) + std::string(24000, 'a'), "2-length.zel"), ""},
        {"version 1", Make(MakeHeaderV1(f) + std::string(80, 'a'), "3-v1.zel"), ""},
        {"short version 3", Make(MakeHeaderV2to4(3, 200, f), "4-v3.zel"), ""},
        {"truncated", Make(clear.substr(0, 700), "5-truncated.zel"), ""},
        {"empty", Make("", "6-empty.zel"), ""},
        {"encrypted", Make(encrypted, "7-encrypted.zel"), kPassphrase},
        {"encrypted, another passphrase", m_folder.File("7-encrypted.zel"), "Secret"},
        {"encrypted, truncated", Make(encrypted.substr(0, 900), "8-cut.zel"), kPassphrase},
        {"name outside ASCII", Make(clear, "caf\xe9-20090101.zel"), ""},
        {"missing", m_folder.File("9-missing.zel"), ""},
        {"a folder", m_folder.File("sub.zel"), ""},
    };
    // Makes the test folder the one of the last open.
    CFile primer;
    ASSERT_TRUE(primer.Open(cases[0].path.c_str(), CFile::modeRead | CFile::shareDenyWrite));
    primer.Close();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKWRecordFileHdr win32;
        uint32_t win32Offset = 0;
        // If the Win32 open fails, win32Offset stays 0, the same as a failed header read.
        HANDLE handle = CreateFileA(c.path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            CFile file(handle);
            win32Offset = win32.Read(file, c.passphrase);
            file.Close();
        }
        CKWRecordFileHdr direct;
        // The direct read must return the same offset as the Win32 read, 0 included.
        EXPECT_EQ(win32Offset, direct.LoadFromFile(c.path.c_str(), c.passphrase));
        EXPECT_EQ(win32.IsEncrypted(), direct.IsEncrypted());
        // A header that never met its file keeps the state of a new one.
        EXPECT_EQ(handle != INVALID_HANDLE_VALUE && win32.CanWrite(), direct.CanWrite());

        CKWFileListEntry entry;
        entry.SetPath(c.path.c_str());
        // An entry loads exactly when the Win32 read finds a header.
        EXPECT_EQ(win32Offset != 0, entry.LoadHeader(c.passphrase));
        EXPECT_EQ(win32.IsEncrypted(), entry.IsEncrypted() != 0);
        if (win32Offset == 0) {
            // Which error shows depends on whether the header was recognised as encrypted.
            ExpectErrorTexts(entry, win32.IsEncrypted() ? "Decryption error!" : "File error!",
                             win32.IsEncrypted() ? CKWFileListEntry::kDecryptErrorComment
                                                 : CKWFileListEntry::kFileErrorComment);
            continue;
        }
        EXPECT_STREQ(win32.GetCallerId(), direct.GetCallerId());
        EXPECT_STREQ(win32.GetComment(), direct.GetComment());
        EXPECT_STREQ(win32.GetRecorderType(), direct.GetRecorderType());
        EXPECT_EQ(win32.GetHeaderLength(), direct.GetHeaderLength());
        EXPECT_STREQ(win32.GetCallerId(), entry.GetCallerId());
        EXPECT_STREQ(win32.GetUserId(), entry.GetUserId());
        EXPECT_STREQ(win32.GetComment(), entry.GetComment());
        EXPECT_EQ(win32.GetStartTime(), entry.GetStartTime());
        EXPECT_EQ(win32.GetDuration(), entry.GetDuration());
        EXPECT_EQ(win32.GetSecondDuration(), entry.GetSecondDuration());
        EXPECT_EQ(win32.GetRecordType(), entry.GetRecordType());
        // m_important is compared directly because the entry shows it only as a flag.
        EXPECT_EQ(win32.GetImportant(), entry.m_important);
    }
    // The size of the audio gives the duration that the header lacks.
    CKWFileListEntry lengthEntry;
    lengthEntry.SetPath(cases[1].path.c_str());
    ASSERT_TRUE(lengthEntry.LoadHeader(""));
    // 24000 audio bytes at 8000 bytes a second give 3 seconds; the 1440 header bytes are not
    // counted.
    EXPECT_EQ(3, lengthEntry.GetDuration());
}

// A recording that a writer holds with readers denied reads as a file error
// until the writer lets it go, however the read opens it.
TEST_F(KWFileListEntryTest, ARecordingHeldByAWriterReadsAsAFileError) {
    const std::string path = Make(MakeHeaderV2to4(4, 1440, Sample()));
    CKWFileListEntry entry;
    entry.SetPath(path.c_str());
    ASSERT_TRUE(entry.LoadHeader("")); // the folder is now the one of the last open
    CFile writer;
    // shareExclusive denies any other opener until Close.
    ASSERT_TRUE(writer.Open(path.c_str(), CFile::modeReadWrite | CFile::shareExclusive));
    EXPECT_FALSE(entry.LoadHeader(""));
    ExpectErrorTexts(entry, "File error!", CKWFileListEntry::kFileErrorComment);
    writer.Close();
    // Once the writer has closed the file, the same entry reads the header again.
    EXPECT_TRUE(entry.LoadHeader(""));
    EXPECT_STREQ("+49 30 1234567", entry.GetCallerId());
}

TEST(KWFileListEntryDefaults, SettersKeepTheFieldTerminated) {
    CKWFileListEntry entry;
    // The setters cut long input: the caller id to 128 characters and the comment to 1024. A full
    // 128-byte caller id field read from a header shows only 127.
    entry.SetCallerId(std::string(300, 'c').c_str());
    entry.SetComment(std::string(3000, 'm').c_str());
    EXPECT_EQ(std::string(128, 'c'), entry.GetCallerId());
    EXPECT_EQ(std::string(1024, 'm'), entry.GetComment());
    // A null caller id gives an empty text and leaves the other texts as they were.
    entry.SetCallerId(nullptr);
    EXPECT_STREQ("", entry.GetCallerId());
    EXPECT_STREQ("?", entry.GetUserId());
}

} // namespace
