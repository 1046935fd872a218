/*
 * Checks how CKWRecordFileHdr reads recording headers of versions 1 to 5 and writes them back.
 * Each test builds header bytes with the RecordingFixtures helpers and writes them into a
 * temporary folder. It then calls LoadFromFile, which returns the offset where the audio starts,
 * or 0 when the read fails; the getters show the fields read, their defaults or error texts.
 * Version 5 files put 48 bytes of version and check block before a 1440-byte record that may be
 * AES-encrypted with a key size set by a code. Write-back goes through Write on an open CFile or
 * through ChangeRecordingHeader, which returns a RecordingFault and must leave damaged, unreadable
 * or vanished files as they are.
 */
#include "native/gtest.h"

#include "Common/KWAESCipher.h"
#include "Common/KWRecordFileHdr.h"
#include "Common/RecordingHeaderChange.h"
#include "framework/File.h"
#include "tests/support/RecordingFixtures.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <ctime>
#include <string>

namespace {

// Passphrase for the version-5 files. LowercaseCheckString turns it into the check string their
// headers store.
const char kPassphrase[] = "secret";

// Every later field is set away from its default, so ExpectFields can tell a value that was read
// from a default.
RecordingFields Sample() {
    RecordingFields f;
    f.format = 49;
    f.important = 1;
    f.callerId = "+49 30 1234567";
    f.comment = "Customer asked about the invoice.";
    f.startTime = 1000000000;
    f.duration = 35;
    f.userId = "4711";
    f.recordType = 3;
    f.recorderType = "ZX-200";
    f.secondDuration = 12;
    return f;
}

// Writes the header at the start of the file at path.
bool WriteAt(CKWRecordFileHdr& hdr, const std::string& path) {
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeReadWrite | CFile::shareExclusive))
        return false;
    // Write's own result decides; a header whose read failed refuses to be written.
    const bool written = hdr.Write(file);
    file.Close();
    return written;
}

// Changes the header of the recording at path as the program does.
RecordingFault Change(const std::string& path, const char* passphrase, const HeaderEdit& edit) {
    return ChangeRecordingHeader(path.c_str(), passphrase, nullptr, edit);
}

class KWRecordFileHdrTest : public ::testing::Test {
protected:
    // Loops rewrite call.zel with each case's bytes through this helper.
    std::string Make(const std::string& bytes, const char* name = "call.zel") {
        const std::string path = m_folder.File(name);
        EXPECT_TRUE(WriteWholeFile(path, bytes));
        return path;
    }

    CTempFolder m_folder;
    // One header reused for every case in a loop, so each LoadFromFile must clear what the
    // previous file left.
    CKWRecordFileHdr m_hdr;
};

// laterFields is false for version 1, which lacks the later fields. They must then hold their
// defaults: empty user id, record type 0, "n/a" and second duration 0.
void ExpectFields(const CKWRecordFileHdr& hdr, const RecordingFields& f, bool laterFields) {
    EXPECT_EQ(f.format, hdr.GetFormat());
    EXPECT_EQ(f.important, hdr.GetImportant());
    EXPECT_STREQ(f.callerId.c_str(), hdr.GetCallerId());
    EXPECT_STREQ(f.comment.c_str(), hdr.GetComment());
    EXPECT_EQ(f.startTime, hdr.GetStartTime());
    EXPECT_EQ(f.duration, hdr.GetDuration());
    if (laterFields) {
        EXPECT_STREQ(f.userId.c_str(), hdr.GetUserId());
        EXPECT_EQ(f.recordType, hdr.GetRecordType());
        EXPECT_STREQ(f.recorderType.c_str(), hdr.GetRecorderType());
        EXPECT_EQ(f.secondDuration, hdr.GetSecondDuration());
    } else {
        EXPECT_STREQ("", hdr.GetUserId());
        EXPECT_EQ(0, hdr.GetRecordType());
        EXPECT_STREQ("n/a", hdr.GetRecorderType());
        EXPECT_EQ(0, hdr.GetSecondDuration());
    }
}

TEST_F(KWRecordFileHdrTest, NewHeaderWrittenToAnEmptyFile) {
    const time_t before = time(nullptr);
    CKWRecordFileHdr fresh;
    // A new header takes the current time as its start time.
    EXPECT_GE(fresh.GetStartTime(), before);
    EXPECT_LE(fresh.GetStartTime(), time(nullptr));
    const std::string path = Make("", "new.zel");
    ASSERT_TRUE(WriteAt(fresh, path));

    const std::string bytes = ReadWholeFile(path);
    // Writing a fresh header into an empty file produces the full 1440 bytes.
    ASSERT_EQ(1440u, bytes.size());
    const unsigned char first[12] = {0x04, 0x00, 0x00, 0x00, 0xA0, 0x05,
                                     0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(first), 12), bytes.substr(0, 12));
    EXPECT_EQ(0xFFFFFFFFu, ReadLE32(bytes, 1308)); // record type -1
    // The recorder type text starts at byte 1312, right after the 4-byte record type at 1308.
    EXPECT_STREQ("Unknown", bytes.c_str() + 1312);
    EXPECT_FALSE(fresh.IsEncrypted());
}

TEST_F(KWRecordFileHdrTest, ReadsEveryVersion) {
    const RecordingFields f = Sample();
    const std::string check = LowercaseCheckString(kPassphrase);
    struct Case {
        const char* name;
        std::string header;
        uint32_t audioOffset;
        bool laterFields;
        bool encrypted;
    };
    // Audio starts at 1176 for version 1, 1440 for versions 2 to 4, and 1488 for version 5 (48
    // bytes before its 1440-byte record). Every version-5 file counts as encrypted, even with code
    // -1 in clear.
    const Case cases[] = {
        {"v1", MakeHeaderV1(f), 1176, false, false},
        {"v2", MakeHeaderV2to4(2, 1440, f), 1440, true, false},
        {"v3", MakeHeaderV2to4(3, 1440, f), 1440, true, false},
        {"v4", MakeHeaderV2to4(4, 1440, f), 1440, true, false},
        {"v5 clear", MakeHeaderV5(f, check, -1), 1488, true, true},
        {"v5 AES-128", MakeHeaderV5(f, check, 0), 1488, true, true},
        {"v5 AES-192", MakeHeaderV5(f, check, 1), 1488, true, true},
        {"v5 AES-256", MakeHeaderV5(f, check, 2), 1488, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Make(c.header + DistinctAudio(3300));
        EXPECT_EQ(c.audioOffset, m_hdr.LoadFromFile(path.c_str(), kPassphrase));
        ExpectFields(m_hdr, f, c.laterFields);
        EXPECT_EQ(c.encrypted, m_hdr.IsEncrypted());
        if (c.encrypted) {
            // The check string is kept for the write-back.
            EXPECT_STREQ(check.c_str(), m_hdr.GetCheckString());
            EXPECT_EQ(4u, m_hdr.GetVersion()); // the version stored inside the record
        }
    }
}

// Recorders of another make may store the digits of the check string in any case.
TEST_F(KWRecordFileHdrTest, StoredCheckStringOfAnyCaseOpensTheFile) {
    CKWAESCipher cipher;
    std::string upper = LowercaseCheckString(kPassphrase);
    for (char& c : upper)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    // A second stored form, taken from the cipher's own MakeCheckString.
    const std::string mixed = static_cast<const char*>(cipher.MakeCheckString(kPassphrase));
    for (const std::string& check : {upper, mixed}) {
        SCOPED_TRACE(check);
        const std::string path = Make(MakeHeaderV5(Sample(), check, 2));
        EXPECT_EQ(1488u, m_hdr.LoadFromFile(path.c_str(), kPassphrase));
        EXPECT_STREQ(Sample().callerId.c_str(), m_hdr.GetCallerId());
        // The key is the stored text, case and all.
        EXPECT_STREQ(check.c_str(), m_hdr.GetCheckString());
    }
}

TEST_F(KWRecordFileHdrTest, HeaderLengthIsClampedAndGivesTheAudioOffset) {
    const RecordingFields f = Sample();
    // Above 1440: a 1440-byte header, audio from 1440.
    std::string path = Make(MakeHeaderV2to4(2, 5000, f) + DistinctAudio(100));
    // A stored length of 5000 is cut to 1440, and the audio offset follows it.
    EXPECT_EQ(1440u, m_hdr.LoadFromFile(path.c_str(), ""));
    ExpectFields(m_hdr, f, true);
    EXPECT_EQ(1440u, m_hdr.GetHeaderLength());

    // Below 8: only the version and the length.
    path = Make(MakeHeaderV2to4(2, 3, f) + DistinctAudio(100));
    // A length of 3 is raised to 8, the bytes of the version and length themselves, so no field is
    // read.
    EXPECT_EQ(8u, m_hdr.LoadFromFile(path.c_str(), ""));
    EXPECT_EQ(8u, m_hdr.GetHeaderLength());
    EXPECT_EQ(0, m_hdr.GetFormat());
    EXPECT_STREQ("", m_hdr.GetCallerId());
    EXPECT_STREQ("n/a", m_hdr.GetRecorderType());

    // 200: the comment is cut where the header ends, without a terminator.
    RecordingFields longComment = f;
    longComment.comment = std::string(300, 'c');
    path = Make(MakeHeaderV2to4(3, 200, longComment) + DistinctAudio(100));
    EXPECT_EQ(200u, m_hdr.LoadFromFile(path.c_str(), ""));
    // The comment starts at byte 144, so a 200-byte header holds 200 - 144 = 56 of its characters.
    EXPECT_EQ(std::string(200 - 144, 'c'), std::string(m_hdr.GetComment()));
    // The start time lies past byte 200, so it stays 0.
    EXPECT_EQ(0, m_hdr.GetStartTime());
}

TEST_F(KWRecordFileHdrTest, VersionFourWithoutDurationTakesItFromTheAudioSize) {
    struct Case {
        uint32_t version;
        int32_t format;
        int32_t storedDuration;
        size_t audioBytes;
        int32_t expected;
    };
    // Traces: GSM 33000 bytes is 1000 frames of 33 bytes × 160 samples = 160000 samples, 20 s at
    // 8000 a second. ADPCM 256000 bytes is 1000 blocks of 256 bytes × 504 samples = 504000
    // samples, 63 s. Mu-law 23999 bytes is 2.999 s, cut to 2.
    const Case cases[] = {
        {4, 49, 0, 33000, 20},  // 1000 GSM frames of 160 samples
        {3, 49, 0, 33000, 0},   // only version 4 computes it
        {4, 17, 0, 256000, 63}, // 1000 ADPCM blocks of 504 samples
        {4, 6, 0, 16000, 2},    // A-law, one byte a sample
        {4, 7, 0, 23999, 2},    // mu-law, truncating
        {4, -1, 0, 16000, 0},   // no format, no duration
        {4, 49, 7, 33000, 7},   // a stored duration stays
        {4, 7, 0, 0, 0},        // no audio at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "v" << c.version << " format " << c.format << " "
                                        << c.audioBytes << " bytes");
        RecordingFields f;
        f.format = c.format;
        f.duration = c.storedDuration;
        const std::string path =
            Make(MakeHeaderV2to4(c.version, 1440, f) + DistinctAudio(c.audioBytes));
        EXPECT_EQ(1440u, m_hdr.LoadFromFile(path.c_str(), ""));
        EXPECT_EQ(c.expected, m_hdr.GetDuration());
    }
    // A file cut inside its header has no audio and no negative duration.
    RecordingFields f;
    f.format = 7;
    // Cut at 1200 bytes, the offset still reports the 1440 the header claims. The audio size, 1200
    // - 1440, must not turn into a negative duration.
    const std::string path = Make(MakeHeaderV2to4(4, 1440, f).substr(0, 1200));
    EXPECT_EQ(1440u, m_hdr.LoadFromFile(path.c_str(), ""));
    EXPECT_EQ(0, m_hdr.GetDuration());
}

TEST_F(KWRecordFileHdrTest, TextFieldsWithoutTerminatorEndAtTheirWidth) {
    RecordingFields f = Sample();
    // Each text fills its full width (128, 1024, 128 and 120 bytes) with no terminator. Each must
    // read back whole without running into the next field.
    f.callerId = std::string(128, 'C');
    f.comment = std::string(1024, 'M');
    f.userId = std::string(128, 'U');
    f.recorderType = std::string(120, 'R');
    const std::string path = Make(MakeHeaderV2to4(4, 1440, f));
    ASSERT_EQ(1440u, m_hdr.LoadFromFile(path.c_str(), ""));
    EXPECT_EQ(f.callerId, std::string(m_hdr.GetCallerId()));
    EXPECT_EQ(f.comment, std::string(m_hdr.GetComment()));
    EXPECT_EQ(f.userId, std::string(m_hdr.GetUserId()));
    EXPECT_EQ(f.recorderType, std::string(m_hdr.GetRecorderType()));

    // The setters keep the last byte of each field for the terminator.
    m_hdr.SetCallerId(std::string(200, 'x').c_str());
    m_hdr.SetComment(std::string(2000, 'y').c_str());
    EXPECT_EQ(127, m_hdr.GetCallerId().GetLength());
    EXPECT_EQ(1023, m_hdr.GetComment().GetLength());
    EXPECT_EQ(f.userId, std::string(m_hdr.GetUserId())); // the neighbour is untouched
}

TEST_F(KWRecordFileHdrTest, FailedReadsSayWhyAndAreNeverWrittenBack) {
    const RecordingFields f = Sample();
    const std::string check = LowercaseCheckString(kPassphrase);
    const std::string v5 = MakeHeaderV5(f, check, 0) + DistinctAudio(500);
    struct Case {
        const char* name;
        std::string bytes;
        const char* passphrase;
        bool encrypted;
        RecordingFault change; // what a change of the file's header meets
    };
    // Unknown versions 0 and 6 and the empty file fail before any check block is read, so they are
    // not encrypted. The version-5 cases fail on the passphrase ("Secret" differs only in case),
    // on key code 3, or because the file ends inside its check block or record.
    const Case cases[] = {
        {"version 0", MakeHeaderOfUnknownVersion(0, f) + DistinctAudio(500), kPassphrase, false,
         RecordingFault::kDamaged},
        {"version 6", MakeHeaderOfUnknownVersion(6, f) + DistinctAudio(500), kPassphrase, false,
         RecordingFault::kDamaged},
        {"empty file", "", kPassphrase, false, RecordingFault::kCutShort},
        {"wrong passphrase", v5, "Secret", true, RecordingFault::kNotDecrypted},
        {"empty passphrase", v5, "", true, RecordingFault::kNotDecrypted},
        {"key-length code 3", MakeHeaderV5(f, check, 3) + DistinctAudio(500), kPassphrase, true,
         RecordingFault::kNotDecrypted},
        {"cut in the check block", v5.substr(0, 30), kPassphrase, true, RecordingFault::kCutShort},
        {"cut in the record", v5.substr(0, 48 + 1000), kPassphrase, true,
         RecordingFault::kCutShort},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Make(c.bytes);
        // 0 is LoadFromFile's failure result.
        EXPECT_EQ(0u, m_hdr.LoadFromFile(path.c_str(), c.passphrase));
        EXPECT_EQ(c.encrypted, m_hdr.IsEncrypted());
        if (c.encrypted) {
            // A failed version-5 read keeps version 5 and empty texts.
            EXPECT_EQ(5u, m_hdr.GetVersion());
            EXPECT_STREQ("", m_hdr.GetCallerId());
            EXPECT_STREQ("", m_hdr.GetComment());
            EXPECT_STREQ("n/a", m_hdr.GetRecorderType());
        } else {
            // Other failures put error texts into the caller id and comment, which a write-back
            // must never store.
            EXPECT_STREQ("ERROR!", m_hdr.GetCallerId());
            EXPECT_STREQ("Disk or network error occured while reading file!", m_hdr.GetComment());
            EXPECT_STREQ("", m_hdr.GetRecorderType());
        }
        EXPECT_EQ(0, m_hdr.GetStartTime());

        // An edit after the failure must not reach the file, nor a change
        // made on what the file holds.
        m_hdr.SetImportant(1);
        // Write refuses a header whose read failed.
        EXPECT_FALSE(WriteAt(m_hdr, path));
        // ChangeRecordingHeader reads the file itself and returns why it stopped. That is kDamaged
        // for an unknown version, kCutShort for a file too short, and kNotDecrypted for a bad
        // passphrase or key code.
        EXPECT_EQ(c.change, Change(path, c.passphrase,
                                   [](CKWRecordFileHdr& header) { header.SetImportant(1); }));
        // The file keeps every byte it had.
        EXPECT_EQ(c.bytes, ReadWholeFile(path));
    }
}

// A header never read with the passphrase keeps no key of an earlier file.
TEST_F(KWRecordFileHdrTest, CheckBlockOfAnEarlierFileIsForgotten) {
    const std::string path = Make(MakeHeaderV5(Sample(), LowercaseCheckString(kPassphrase), 1));
    ASSERT_EQ(1488u, m_hdr.LoadFromFile(path.c_str(), kPassphrase));
    // Code 1 is read from the check block of a good load.
    EXPECT_EQ(1, m_hdr.GetKeyLengthCode());
    // Read again without the passphrase, the load fails and the earlier check string is gone, so a
    // later write cannot reuse its key.
    EXPECT_EQ(0u, m_hdr.LoadFromFile(path.c_str(), ""));
    EXPECT_STREQ("", m_hdr.GetCheckString());
}

TEST_F(KWRecordFileHdrTest, FileThatCannotBeOpened) {
    // The encrypted flag of the header before stays as it was.
    const std::string v5 = Make(MakeHeaderV5(Sample(), LowercaseCheckString(kPassphrase), 0));
    for (bool encryptedBefore : {false, true}) {
        SCOPED_TRACE(encryptedBefore);
        CKWRecordFileHdr hdr;
        if (encryptedBefore) {
            // A wrong passphrase leaves this header marked encrypted for the second pass.
            ASSERT_EQ(0u, hdr.LoadFromFile(v5.c_str(), "wrong"));
        }
        for (const std::string& path : {std::string(), m_folder.File("missing.zel")}) {
            // An empty path and a missing file both give offset 0, with "Load failed" as recorder
            // type and the defaults checked below.
            EXPECT_EQ(0u, hdr.LoadFromFile(path.c_str(), kPassphrase));
            EXPECT_STREQ("Load failed", hdr.GetRecorderType());
            EXPECT_EQ(4u, hdr.GetVersion());
            EXPECT_EQ(1440u, hdr.GetHeaderLength());
            EXPECT_EQ(-1, hdr.GetFormat());
            EXPECT_EQ(-1, hdr.GetRecordType());
            EXPECT_STREQ("", hdr.GetCallerId());
            EXPECT_EQ(encryptedBefore, hdr.IsEncrypted());
        }
        // Such a header refuses to be written.
        EXPECT_FALSE(hdr.CanWrite());
        EXPECT_EQ(RecordingFault::kMissing,
                  Change(m_folder.File("missing.zel"), kPassphrase,
                         [](CKWRecordFileHdr& header) { header.SetImportant(1); }));
        // Change returns kMissing and creates no file, whether the file is missing or the whole
        // folder is.
        EXPECT_FALSE(FileExists(m_folder.File("missing.zel")));
    }
    EXPECT_EQ(RecordingFault::kMissing,
              Change(m_folder.File("no folder\\call.zel"), kPassphrase,
                     [](CKWRecordFileHdr& header) { header.SetImportant(1); }));
}

// A header is changed only in a file that is there: a recording deleted or
// moved since it was read is not made again as a header alone.
TEST_F(KWRecordFileHdrTest, AHeaderIsNotWrittenWhereItsFileHasGone) {
    const std::string clear = MakeHeaderV2to4(4, 1440, Sample()) + DistinctAudio(800);
    const std::string encrypted =
        MakeHeaderV5(Sample(), LowercaseCheckString(kPassphrase), 0) + DistinctAudio(800);
    struct Case {
        const char* what;
        const std::string& bytes;
        bool moved; // else deleted
    };
    const Case cases[] = {
        {"deleted", clear, false},
        {"moved to another name", clear, true},
        {"encrypted, deleted", encrypted, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Make(c.bytes);
        const std::string elsewhere = m_folder.File("moved.zel");
        CKWRecordFileHdr hdr;
        // The header is read while the file still exists.
        ASSERT_NE(0u, hdr.LoadFromFile(path.c_str(), kPassphrase));
        if (c.moved)
            ASSERT_TRUE(::MoveFileA(path.c_str(), elsewhere.c_str()));
        else
            ASSERT_TRUE(::DeleteFileA(path.c_str()));

        // The path no longer exists, so the two-field edit must return kMissing and create
        // nothing.
        EXPECT_EQ(RecordingFault::kMissing, Change(path, kPassphrase, [](CKWRecordFileHdr& header) {
                      header.SetImportant(0);
                      header.SetComment("changed");
                  }));
        EXPECT_FALSE(FileExists(path));
        if (c.moved) {
            EXPECT_TRUE(c.bytes == ReadWholeFile(elsewhere)) << "the moved file is untouched";
            ::DeleteFileA(elsewhere.c_str());
        }
    }
}

// Every version comes back as itself, in its own layout: a version-2 or -3
// header of 1440 bytes that came back as version 4 would take a duration from
// its audio that it never had. The audio after the header is never touched.
TEST_F(KWRecordFileHdrTest, WriteBackLayoutByVersion) {
    const RecordingFields f = Sample();
    const std::string audio = DistinctAudio(4000);
    struct Case {
        const char* name;
        std::string header;
        uint32_t writtenVersion;
        uint32_t writtenLength; // 0: version 1 has no length field
    };
    // Version 1 has no length field; 0 makes the check below skip it.
    const Case cases[] = {
        {"v1", MakeHeaderV1(f), 1, 0},
        {"v2", MakeHeaderV2to4(2, 1440, f), 2, 1440},
        {"v3", MakeHeaderV2to4(3, 1440, f), 3, 1440},
        {"v4", MakeHeaderV2to4(4, 1440, f), 4, 1440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Make(c.header + audio);
        const uint32_t offset = m_hdr.LoadFromFile(path.c_str(), "");
        // The audio offset equals the built header's size: 1176 for version 1 and 1440 for the
        // others.
        ASSERT_EQ(c.header.size(), offset);
        ASSERT_EQ(RecordingFault::kNone, Change(path, "", [](CKWRecordFileHdr& header) {
                      header.SetCallerId("030 555 0199");
                      header.SetImportant(0);
                  }));

        const std::string bytes = ReadWholeFile(path);
        ASSERT_EQ(c.header.size() + audio.size(), bytes.size());
        // The version written is the one read, never raised to 4.
        EXPECT_EQ(c.writtenVersion, ReadLE32(bytes, 0));
        if (c.writtenLength) {
            EXPECT_EQ(c.writtenLength, ReadLE32(bytes, 4));
        }
        // Every byte from the offset on is the untouched audio.
        EXPECT_EQ(audio, bytes.substr(offset));

        RecordingFields expected = f;
        expected.callerId = "030 555 0199";
        expected.important = 0;
        CKWRecordFileHdr again;
        EXPECT_EQ(offset, again.LoadFromFile(path.c_str(), ""));
        // Read again, only the two edited fields differ, and version 1 still lacks the later
        // fields.
        ExpectFields(again, expected, c.writtenLength != 0);
    }
}

// A header shorter than 1440 bytes is followed directly by the audio: it goes
// back in its own version and length.
TEST_F(KWRecordFileHdrTest, ShortHeaderIsWrittenBackInItsOwnLength) {
    const std::string audio = DistinctAudio(5000);
    struct Case {
        uint32_t version;
        uint32_t length;
    };
    // A length of 200 cuts the comment, 8 holds no field at all, and 1000 cuts the comment inside
    // its 1024-byte width.
    for (const Case& c : {Case{3, 200}, Case{2, 8}, Case{4, 1000}}) {
        SCOPED_TRACE(testing::Message() << "v" << c.version << " length " << c.length);
        const std::string header = MakeHeaderV2to4(c.version, c.length, Sample());
        const std::string path = Make(header + audio);
        ASSERT_EQ(c.length, m_hdr.LoadFromFile(path.c_str(), ""));
        ASSERT_EQ(RecordingFault::kNone, Change(path, "", [](CKWRecordFileHdr& header) {
                      header.SetCallerId("new caller");
                      // The 1000-character comment is longer than any of these headers can hold.
                      // The write must stop at the header length, or it would overwrite audio.
                      header.SetComment(std::string(1000, 'n').c_str());
                  }));

        const std::string bytes = ReadWholeFile(path);
        ASSERT_EQ(header.size() + audio.size(), bytes.size());
        EXPECT_EQ(c.version, ReadLE32(bytes, 0));
        EXPECT_EQ(c.length, ReadLE32(bytes, 4));
        EXPECT_EQ(audio, bytes.substr(c.length));

        CKWRecordFileHdr again;
        EXPECT_EQ(c.length, again.LoadFromFile(path.c_str(), ""));
        // The caller id is read only when the header reaches byte 144, so the 8-byte header gives
        // "".
        EXPECT_STREQ(c.length >= 144 ? "new caller" : "", again.GetCallerId());
    }
}

TEST_F(KWRecordFileHdrTest, RecordTypeTenLinksTheDurationsOnWrite) {
    struct Case {
        int32_t recordType, duration, secondDuration;
        int32_t expectedDuration, expectedSecond;
    };
    // With type 10, a zero duration takes the other one's value (35,0 becomes 35,35 and 0,20
    // becomes 20,20), and two nonzero values stay. Other types write both as they are.
    const Case cases[] = {
        {10, 35, 0, 35, 35}, {10, 0, 20, 20, 20}, {10, 35, 20, 35, 20},
        {10, 0, 0, 0, 0},    {3, 35, 0, 35, 0},   {-1, 0, 20, 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.recordType << " " << c.duration << " " << c.secondDuration);
        RecordingFields f; // no format: the duration is not computed on reading
        f.recordType = c.recordType;
        f.duration = c.duration;
        f.secondDuration = c.secondDuration;
        const std::string path = Make(MakeHeaderV2to4(4, 1440, f));
        ASSERT_EQ(1440u, m_hdr.LoadFromFile(path.c_str(), ""));
        ASSERT_TRUE(WriteAt(m_hdr, path));
        const std::string bytes = ReadWholeFile(path);
        // The duration is at byte 1172 and the second duration at 1432.
        EXPECT_EQ(static_cast<uint32_t>(c.expectedDuration), ReadLE32(bytes, 1172));
        EXPECT_EQ(static_cast<uint32_t>(c.expectedSecond), ReadLE32(bytes, 1432));
    }
}

TEST_F(KWRecordFileHdrTest, EncryptedHeaderIsWrittenBackEncrypted) {
    const std::string check = LowercaseCheckString(kPassphrase);
    // The audio is encrypted the way the recorder does it, and must come back byte for byte.
    const std::string audio = EncryptLikeRecorder(DistinctAudio(70000), check, 0);
    RecordingFields claimsVersionOne = Sample();
    claimsVersionOne.version = 1; // the record inside names version 1
    struct Case {
        const char* name;
        RecordingFields fields;
        int32_t code;
    };
    const Case cases[] = {
        {"AES-128", Sample(), 0},
        {"AES-256", Sample(), 2},
        {"stored in clear", Sample(), -1},
        {"record naming version 1", claimsVersionOne, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string header = MakeHeaderV5(c.fields, check, c.code);
        const std::string path = Make(header + audio);
        ASSERT_EQ(RecordingFault::kNone, Change(path, kPassphrase, [](CKWRecordFileHdr& header) {
                      header.SetCallerId("changed");
                  }));

        const std::string bytes = ReadWholeFile(path);
        ASSERT_EQ(header.size() + audio.size(), bytes.size());
        // The 48-byte prefix is not rewritten.
        EXPECT_EQ(header.substr(0, 48), bytes.substr(0, 48)); // version 5 and check block
        EXPECT_EQ(audio, bytes.substr(1488));

        RecordingFields expected = c.fields;
        expected.callerId = "changed";
        // The record is written back naming version 4, whatever version it named before.
        expected.version = 4;
        // The record is encrypted again with the same check string and code, so its bytes equal
        // the helper's encryption of the expected fields.
        EXPECT_EQ(EncryptLikeRecorder(MakeRecord(expected), check, c.code), bytes.substr(48, 1440));
        CKWRecordFileHdr again;
        EXPECT_EQ(1488u, again.LoadFromFile(path.c_str(), kPassphrase));
        EXPECT_STREQ("changed", again.GetCallerId());
        EXPECT_TRUE(again.IsEncrypted());
    }
}

} // namespace
