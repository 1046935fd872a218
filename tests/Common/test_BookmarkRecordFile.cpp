// Tests of CBookmarkRecordFile: the crop to the bookmark area (rates, areas at
// and past the end, a header without duration), the copy written as a GSM
// recording (clear and protected) and read back, its dialog, and its mail.
#include "native/gtest.h"

#include "Common/BookmarkRecordFile.h"
#include "Common/KWRecordTexts.h"
#include "Common/Settings.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/RecordFileHelpers.h"
#include "tests/support/RecordingFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiScript.h"

#include <windows.h>

#include <string>
#include <vector>

// The app object the tested code reports its prompts to; the fixture empties its prompt list for
// each test, and the save dialog test expects it to stay empty.
CAnsweringApp theApp;

namespace {

// Format codes as written into a recording header. The sources are mu-law, and a saved copy must
// carry kGsm in its header.
const int32_t kMuLaw = 7;
const int32_t kGsm = 49;
// Start time of every source; the mail test formats it into the expected subject.
const int32_t kStartTime = 1000000000;

// Header fields of a source. The caller id and the start time reappear in the subject of the
// mailed copy.
RecordingFields Fields(int32_t duration, const std::string& comment) {
    RecordingFields fields;
    fields.format = kMuLaw;
    fields.callerId = "5550100";
    fields.comment = comment;
    fields.startTime = kStartTime;
    fields.duration = duration;
    return fields;
}

class BookmarkTest : public ::testing::Test {
protected:
    // The passphrase in the settings is reset on both set-up and tear-down, so the one the
    // protected-copy test sets does not reach any later test.
    BookmarkTest() {
        theApp.m_prompts.clear();
        CSettings::GetInstance()->SetPassphrase("");
    }
    ~BookmarkTest() override { CSettings::GetInstance()->SetPassphrase(""); }

    // A mu-law recording of count samples, opened as the player's recording.
    std::string MakeSource(const std::string& name, int32_t count, int32_t duration,
                           const std::string& comment) {
        // Each call writes the file anew under name; the crop test reuses one name for all its
        // cases.
        const std::string path = m_folder.File(name);
        // The signal samples are mu-law encoded after a version 4 header of 1440 bytes, the same
        // header size the saved copy is checked to keep.
        EXPECT_TRUE(WriteWholeFile(path, MakeHeaderV2to4(4, 1440, Fields(duration, comment)) +
                                             EncodeMuLaw(MakeTestSignal(count, 13))));
        m_source.Close(); // a path loaded before would keep its old samples
        EXPECT_TRUE(m_source.Load(path.c_str(), ""));
        return path;
    }

    CTempFolder m_folder;
    CKWRecordFile m_source;
};

TEST_F(BookmarkTest, CropKeepsTheAreaAtTheRecordingsOwnRate) {
    struct Case {
        const char* name;
        int32_t samples, duration, start, end;
        bool cut;
        int32_t first, count, newDuration;
    };
    const Case cases[] = {
        {"nominal rate", 640000, 80, 10, 20, true, 80000, 80000, 10},
        {"rate 7987", 639000, 80, 10, 20, true, 79870, 79870, 10},
        {"end past the last sample", 640000, 80, 70, 90, true, 560000, 80000, 10},
        {"no duration: 8000 a second", 24000, 0, 1, 2, true, 8000, 8000, 1},
        {"start at the last sample", 640000, 80, 80, 90, false, 0, 0, 80},
        {"start past the last sample", 640000, 80, 100, 110, false, 0, 0, 80},
    };
    for (const Case& c : cases) {
        // Expected values follow from rate = samples / duration. Nominal: 640000 / 80 = 8000, so
        // area 10..20 s starts at 80000 and holds 80000. Rate 7987: 639000 / 80 = 7987.5, used as
        // 7987, giving 79870 and 79870. End past the end: start 70 * 8000 = 560000, end clipped to
        // 640000, count 80000, duration 10. No duration: 8000 a second, so area 1..2 s gives 8000
        // and 8000. A start at 640000 or later leaves nothing to cut.
        const std::string path = MakeSource("call.zel", c.samples, c.duration,
                                            BookmarkComment(c.start, c.end, "call back"));
        // The source file's bytes before the copy is made; after the copy is destroyed they must
        // be unchanged.
        const std::string before = ReadWholeFile(path);
        {
            CBookmarkRecordFile copy(&m_source);
            ASSERT_TRUE(copy.IsReady()) << c.name;
            EXPECT_EQ(c.cut, copy.CropToBookmark()) << c.name;
            EXPECT_EQ(c.count, copy.GetSampleCount()) << c.name;
            EXPECT_EQ(c.newDuration, copy.GetDuration()) << c.name;
            if (c.cut) {
                // A cut copy must hold exactly the source's samples from first on, sample for
                // sample.
                const std::vector<int16_t> all = SamplesOf(m_source);
                EXPECT_TRUE(
                    std::vector<int16_t>(all.begin() + c.first, all.begin() + c.first + c.count) ==
                    SamplesOf(copy))
                    << c.name;
                int start = 0, end = 0;
                // A cut copy has no area of its own any more, yet the comment's text beside the
                // area survives.
                EXPECT_FALSE(copy.GetBookmark(&start, &end)) << c.name;
                EXPECT_STREQ("call back", copy.GetComment()) << c.name;
            }
            // The copy never writes into the source's file.
            EXPECT_EQ(RecordingFault::kNoHeader, copy.ChangeHeader([](CKWRecordFileHdr& header) {
                header.SetImportant(1);
            })) << c.name;
        }
        EXPECT_TRUE(before == ReadWholeFile(path)) << c.name;
        // Cropping the copy leaves the source's own sample count as it was.
        EXPECT_EQ(c.samples, m_source.GetSampleCount()) << c.name;
    }
}

TEST_F(BookmarkTest, CropWithoutAnAreaChangesNothing) {
    MakeSource("call.zel", 16000, 2, "no area here");
    CBookmarkRecordFile copy(&m_source);
    EXPECT_FALSE(copy.CropToBookmark());
    EXPECT_EQ(16000, copy.GetSampleCount());
    EXPECT_EQ(2, copy.GetDuration());
    EXPECT_STREQ("no area here", copy.GetComment());
}

// A block whose times carry a sign or pass an int is no area: the copy keeps
// every sample and nothing from before them is taken in.
TEST_F(BookmarkTest, CropOfSignedOrOverflowingTimesChangesNothing) {
    const struct {
        const char* start;
        const char* end;
    } cases[] = {
        {"00:00:-9", "00:00:10"},      {"00:-5:00", "00:00:10"},  {"-1:00:00", "00:00:10"},
        {"-596523:14:08", "00:00:01"}, {"00:00:01", "-00:00:02"}, {"00:00:01", "596523:14:08"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.end);
        // Built by hand in the bookmark block's form, so the invalid times reach the parser.
        // -596523:14:08 is 596523 * 3600 + 14 * 60 + 8 = 2147483648 seconds, one past the largest
        // int.
        const std::string comment =
            std::string("Bookmark at:  ") + c.start +
            "\r\n\r\n\r\n### System information do no edit! ###\r\n<bookmark>\r\n<bstart>" +
            c.start + "</bstart>\r\n<bend>" + c.end + "</bend>\r\n<bookmark>";
        MakeSource("call.zel", 16000, 2, comment);
        CBookmarkRecordFile copy(&m_source);
        ASSERT_TRUE(copy.IsReady());
        EXPECT_FALSE(copy.CropToBookmark());
        EXPECT_EQ(16000, copy.GetSampleCount());
        EXPECT_EQ(2, copy.GetDuration());
        EXPECT_TRUE(SamplesOf(m_source) == SamplesOf(copy));
    }
}

// The player makes the copy of the recording it plays, whose decoder may
// still run: the copy decodes the file anew and is whole when it is made, and
// the source decodes on to its end.
TEST_F(BookmarkTest, CopyOfARecordingStillBeingDecodedHoldsTheWholeArea) {
    int32_t count = 0;
    const std::string path = m_folder.File("long.zel");
    // count receives the number of samples in the 20 minutes of GSM audio.
    ASSERT_TRUE(WriteWholeFile(path, MakeRepeatedRecording(kGsm, 1200, &count))); // 20 minutes
    m_source.Close();
    ASSERT_TRUE(m_source.Load(path.c_str(), ""));
    // The player writes a new area into the file at once.
    ASSERT_EQ(RecordingFault::kNone, m_source.ChangeHeader([](CKWRecordFileHdr& header) {
        // A 10 s area starting 300 s in, written into the source's header while its decoder may
        // still run.
        header.ReplaceBookmark(300, 310);
    }));
    // The test depends on the source still decoding here; if decoding already ended, it stops
    // rather than pass without testing that case.
    ASSERT_FALSE(m_source.IsReady()) << "the source's decoder was not expected to have ended yet";

    CBookmarkRecordFile copy(&m_source);
    // Ready as soon as it is constructed, though the source is not, because the copy decodes the
    // file on its own.
    ASSERT_TRUE(copy.IsReady());
    ASSERT_TRUE(copy.CropToBookmark());
    EXPECT_EQ(80000, copy.GetSampleCount());
    EXPECT_EQ(10, copy.GetDuration());

    // Lets the source decode to its end, waiting at most 20000, so its samples can be compared
    // with the copy's.
    ASSERT_TRUE(m_source.WaitForSamples(CKWRecordFile::kAllSamples, 20000));
    EXPECT_TRUE(m_source.IsReady());
    const std::vector<int16_t> all = SamplesOf(m_source);
    ASSERT_EQ(static_cast<size_t>(count), all.size());
    // 300 s * 8000 = 2400000 samples in; the copy's 80000 samples (10 s) must match from there.
    const auto first = all.begin() + 300 * 8000;
    EXPECT_TRUE(std::vector<int16_t>(first, first + 80000) == SamplesOf(copy));
}

TEST_F(BookmarkTest, SavedCopyOpensAsAGsmRecordingOfTheArea) {
    MakeSource("call.zel", 640000, 80, BookmarkComment(10, 20));
    CBookmarkRecordFile copy(&m_source);
    ASSERT_TRUE(copy.CropToBookmark());
    const std::string saved = m_folder.File("area.zel");
    ASSERT_TRUE(copy.SaveAsZel(saved.c_str()));

    const std::string bytes = ReadWholeFile(saved);
    // 80000 samples at 160 per GSM frame give the 500 frames.
    EXPECT_EQ(17940u, bytes.size()); // 1440 + 500 frames of 33 bytes
    // Version 4 at offset 0 and the GSM format code at offset 8, both 32-bit little-endian.
    EXPECT_EQ(4u, ReadLE32(bytes, 0));
    EXPECT_EQ(static_cast<uint32_t>(kGsm), ReadLE32(bytes, 8));

    CKWRecordFile reread;
    ASSERT_TRUE(reread.LoadAndWait(saved.c_str()));
    EXPECT_EQ(80000, reread.GetSampleCount());
    EXPECT_EQ(10, reread.GetDuration());
    int start = 0, end = 0;
    // The saved copy carries no area, as the cropped copy did not.
    EXPECT_FALSE(reread.GetBookmark(&start, &end));
    // GSM is lossy, so the reread samples are only compared by correlation, not for equality.
    EXPECT_GT(Correlation(SamplesOf(copy), SamplesOf(reread)), 0.9);

    // A file that cannot be created: false, nothing left.
    const std::string nowhere = m_folder.File("missing\\area.zel");
    // The subfolder named missing does not exist, so the file cannot be created.
    EXPECT_FALSE(copy.SaveAsZel(nowhere.c_str()));
    EXPECT_FALSE(FileExists(nowhere));
}

TEST_F(BookmarkTest, CopyOfAProtectedRecordingIsProtectedAndReadsBack) {
    const std::string check = LowercaseCheckString("secret");
    const std::string path = m_folder.File("locked.zel");
    const std::string plain = EncodeMuLaw(MakeTestSignal(640000, 17));
    // A version 5 source whose samples are enciphered with the check string of "secret"; the same
    // check string goes into its header.
    ASSERT_TRUE(WriteWholeFile(path, MakeHeaderV5(Fields(80, BookmarkComment(10, 20)), check, 0) +
                                         EncryptLikeRecorder(plain, check, 0)));
    ASSERT_TRUE(m_source.Load(path.c_str(), "secret"));
    // The passphrase in the settings is set before the copy is made and saved; the saved file
    // comes out as version 5.
    CSettings::GetInstance()->SetPassphrase("secret");

    CBookmarkRecordFile copy(&m_source);
    ASSERT_TRUE(copy.CropToBookmark());
    const std::string saved = m_folder.File("area.zel");
    ASSERT_TRUE(copy.SaveAsZel(saved.c_str()));

    const std::string bytes = ReadWholeFile(saved);
    // A version 5 header takes 1488 bytes, against 1440 for version 4, followed by the same 500
    // frames of 33 bytes.
    ASSERT_EQ(1488u + 500 * 33, bytes.size());
    EXPECT_EQ(5u, ReadLE32(bytes, 0));
    // Plain GSM frames all begin with the nibble 0xD; enciphered ones mostly not.
    int plainLooking = 0;
    // Looks at the first byte of each of the 500 frames after the header; fewer than 100 of them
    // may look plain.
    for (size_t at = 1488; at < bytes.size(); at += 33)
        plainLooking += (static_cast<uint8_t>(bytes[at]) & 0xF0) == 0xD0;
    EXPECT_LT(plainLooking, 100);

    CKWRecordFile reread;
    ASSERT_TRUE(reread.LoadAndWait(saved.c_str()));
    EXPECT_EQ(80000, reread.GetSampleCount());
    EXPECT_EQ(10, reread.GetDuration());
    EXPECT_GT(Correlation(SamplesOf(copy), SamplesOf(reread)), 0.9);
    reread.Close();
    // The saved copy does not open under another passphrase.
    EXPECT_FALSE(reread.Load(saved.c_str(), "not it"));
}

TEST_F(BookmarkTest, SaveDialogWritesTheAreaUnderTheChosenName) {
    MakeSource("call 5.zel", 640000, 80, BookmarkComment(10, 20));
    CBookmarkRecordFile copy(&m_source);
    ASSERT_TRUE(copy.CropToBookmark());
    std::string suggested;
    // The script step returns false until the dialog and its OK button exist. It then keeps the
    // suggested name, types a path without extension and posts an OK click.
    CUiScript script({[&]() {
        HWND dialog = FindThreadDialog();
        if (!dialog || !::GetDlgItem(dialog, IDOK))
            return false;
        HWND nameBox = ::GetDlgItem(dialog, 0x47C); // cmb13, else edt1
        if (!nameBox)
            nameBox = ::GetDlgItem(dialog, 0x480);
        char text[MAX_PATH] = {};
        ::GetWindowTextA(nameBox, text, MAX_PATH);
        suggested = text;
        ::SetWindowTextA(nameBox, m_folder.File("part").c_str());
        ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       (LPARAM)::GetDlgItem(dialog, IDOK));
        return true;
    }});
    EXPECT_TRUE(copy.SaveAsZelDlg());
    // The suggestion is the source's file name without ".zel".
    EXPECT_EQ("call 5", suggested);
    // ".zel" is added to the typed name; the size is that of the 10 s area's GSM copy.
    EXPECT_EQ(17940u, ReadWholeFile(m_folder.File("part.zel")).size());
    EXPECT_TRUE(theApp.m_prompts.empty());
}

TEST_F(BookmarkTest, MailOfTheTemporaryCopyDeletesItWhenAsked) {
    // The temporary folder is shared by every test program: a name of our own.
    const std::string base = "bookmark-" + std::to_string(GetCurrentProcessId());
    MakeSource(base + ".zel", 640000, 80, BookmarkComment(10, 20));
    CBookmarkRecordFile copy(&m_source);
    ASSERT_TRUE(copy.CropToBookmark());

    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    // GetTempPathA may or may not end in a backslash; one is added only when it is missing.
    std::string temp = std::string(folder) + base + ".zel";
    if (std::string(folder).back() != '\\')
        temp = std::string(folder) + "\\" + base + ".zel";
    // The temporary path is the temporary folder, the source's base name and the given extension.
    EXPECT_STREQ(temp.c_str(), copy.MakeTempPath(".zel"));
    ASSERT_TRUE(copy.SaveAsZel(temp.c_str()));

    const std::string date = FormatStartTime(kStartTime, "Unknown").GetString();
    CMailCapture capture;
    // true asks for the attachment to be deleted once the mail is made; the file's absence is
    // checked after the captured mail.
    EXPECT_TRUE(copy.Email(temp.c_str(), true));
    ASSERT_EQ(1u, capture.mails.size());
    EXPECT_EQ("Recording With 5550100 at " + date, capture.mails[0].subject);
    EXPECT_EQ(std::vector<std::string>{temp}, capture.mails[0].attachments);
    EXPECT_EQ(17940u, capture.mails[0].attachmentBytes[0].size());
    EXPECT_FALSE(FileExists(temp));

    // The recording's own file is mailed as it is and stays.
    const std::string own = m_source.GetPath().GetString();
    // false: the file is attached as it is and stays.
    EXPECT_TRUE(copy.Email(own.c_str(), false));
    ASSERT_EQ(2u, capture.mails.size());
    EXPECT_TRUE(ReadWholeFile(own) == capture.mails[1].attachmentBytes[0]);
    EXPECT_TRUE(FileExists(own));
}

} // namespace
