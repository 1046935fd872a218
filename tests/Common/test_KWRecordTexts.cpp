/*
 * Checks the text helpers of recordings and the bookmark kept inside a header's comment.
 * SetBookmark and ReplaceBookmark on CKWRecordFileHdr write a "Bookmark at:" line before the
 * user's text and a tagged block after it. GetBookmark parses that block back into seconds, and
 * the pair (-1, -1) removes both pieces. The helpers Line and Block build the exact expected
 * texts, so the layout is pinned byte for byte, while FormatDuration and FormatStartTime are
 * compared with fixed strings and with the Windows locale formats of the same moment.
 */
#include "native/gtest.h"

#include "Common/KWRecordFileHdr.h"
#include "Common/KWRecordTexts.h"
#include "tests/support/RecordingFixtures.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <climits>
#include <string>
#include <utility>

namespace {

// The fixed head of every block; with the tags around two eight-character times a whole block
// comes to 56 + 60 = 116 characters.
const char kBlockHead[] = "\r\n\r\n### System information do no edit! ###\r\n<bookmark>\r\n";

// For an eight-character time the line is 14 + 8 + 2 = 24 characters, the offset at which the
// user's text begins.
std::string Line(const char* time) {
    return std::string("Bookmark at:  ") + time + "\r\n";
}

std::string Block(const char* start, const char* end) {
    return std::string(kBlockHead) + "<bstart>" + start + "</bstart>\r\n<bend>" + end +
           "</bend>\r\n<bookmark>";
}

// The date text as the user's locale writes this moment, cut as the lists show it.
std::string LocaleText(const SYSTEMTIME& st) {
    // Both buffers start empty so that a failing Windows call yields an empty part instead of
    // stray bytes.
    char date[32] = "", clock[32] = "";
    GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, sizeof date);
    GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, clock, sizeof clock);
    return std::string(date) + " " + clock;
}

// Hours are neither wrapped at 24 nor limited to two digits (360000 s gives "100:00:00"), and a
// negative count is shown as zero.
TEST(RecordTextsTest, FormatDuration) {
    struct Case {
        int seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "00:00:00"},    {59, "00:00:59"},    {65, "00:01:05"},      {3599, "00:59:59"},
        {3600, "01:00:00"}, {86399, "23:59:59"}, {360000, "100:00:00"}, {-5, "00:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.text, FormatDuration(c.seconds)) << c.seconds;
}

// The player and the lists put a new area in place of the old one; a
// comment with two areas would read as either.
TEST(RecordTextsTest, ANewBookmarkAreaReplacesTheOldOne) {
    CKWRecordFileHdr hdr;
    hdr.SetComment("call back");
    int start = 0, end = 0;

    EXPECT_TRUE(hdr.ReplaceBookmark(10, 20));
    // Giving the stored area again still reports success, so the result does not tell a repeat
    // from a change.
    EXPECT_TRUE(hdr.ReplaceBookmark(10, 20)); // the same area: the stored one
    EXPECT_TRUE(hdr.ReplaceBookmark(30, 40));
    ASSERT_TRUE(hdr.GetBookmark(&start, &end));
    EXPECT_EQ(30, start);
    EXPECT_EQ(40, end);
    const std::string comment = hdr.GetComment().GetString();
    // Equal first and last positions mean the tag occurs once: the old block was taken out, not
    // kept beside the new one.
    EXPECT_EQ(comment.find("<bstart>"), comment.rfind("<bstart>")) << comment;
    EXPECT_EQ(0u, comment.find("Bookmark at:"));
    EXPECT_EQ(comment.find("Bookmark at:"), comment.rfind("Bookmark at:")) << comment;

    // An end before the start, a negative start and an empty area are all refused, and each
    // refusal leaves the stored 30..40 in place.
    for (auto pair : {std::make_pair(20, 10), std::make_pair(-1, 5), std::make_pair(7, 7)}) {
        EXPECT_FALSE(hdr.ReplaceBookmark(pair.first, pair.second));
        ASSERT_TRUE(hdr.GetBookmark(&start, &end));
        EXPECT_EQ(30, start);
    }

    // (-1, -1) is the removal request; it restores the comment exactly and fails once there is
    // nothing left to remove.
    EXPECT_TRUE(hdr.ReplaceBookmark(-1, -1));
    EXPECT_FALSE(hdr.GetBookmark(&start, &end));
    EXPECT_STREQ("call back", hdr.GetComment());
    EXPECT_FALSE(hdr.ReplaceBookmark(-1, -1));
}

TEST(RecordTextsTest, BookmarkOnAnEmptyCommentComesAndGoes) {
    CKWRecordFileHdr hdr;
    ASSERT_TRUE(hdr.SetBookmark(65, 130));
    const std::string comment = static_cast<const char*>(hdr.GetComment());
    // 24 characters for the line plus 116 for the block.
    EXPECT_EQ(140u, comment.size());
    EXPECT_EQ(Line("00:01:05") + Block("00:01:05", "00:02:10"), comment);

    int start = -1, end = -1;
    ASSERT_TRUE(hdr.GetBookmark(&start, &end));
    EXPECT_EQ(65, start);
    EXPECT_EQ(130, end);

    EXPECT_TRUE(hdr.SetBookmark(-1, -1));
    EXPECT_STREQ("", hdr.GetComment());
    EXPECT_FALSE(hdr.GetBookmark(&start, &end));
    EXPECT_FALSE(hdr.SetBookmark(-1, -1)); // nothing left to remove
}

TEST(RecordTextsTest, BookmarkAroundTheUsersText) {
    CKWRecordFileHdr hdr;
    const std::string text = "Customer will call back.";
    hdr.SetComment(text.c_str());
    // 3700 s reads as 01:01:40, and the user's text ends up between the line and the block.
    ASSERT_TRUE(hdr.SetBookmark(5, 3700));
    EXPECT_EQ(Line("00:00:05") + text + Block("00:00:05", "01:01:40"),
              std::string(hdr.GetComment()));
    ASSERT_TRUE(hdr.SetBookmark(-1, -1));
    EXPECT_EQ(text, std::string(hdr.GetComment()));
}

// A long comment: the block goes at 907 so that it stays whole; what follows it
// beyond 1023 characters is cut.
TEST(RecordTextsTest, BookmarkOnAThousandCharacterComment) {
    CKWRecordFileHdr hdr;
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += static_cast<char>('a' + i % 26);
    hdr.SetComment(text.c_str());
    ASSERT_TRUE(hdr.SetBookmark(65, 130));
    const std::string comment = static_cast<const char*>(hdr.GetComment());
    // 1023 is the comment's limit; 1023 - 116 puts the block at 907, which keeps 907 - 24 = 883
    // characters of the user's text and drops the other 117.
    ASSERT_EQ(1023u, comment.size());
    EXPECT_EQ(Line("00:01:05"), comment.substr(0, 24));
    EXPECT_EQ(text.substr(0, 907 - 24), comment.substr(24, 907 - 24));
    EXPECT_EQ(Block("00:01:05", "00:02:10"), comment.substr(907));
    int start = 0, end = 0;
    ASSERT_TRUE(hdr.GetBookmark(&start, &end));
    EXPECT_EQ(65, start);
    EXPECT_EQ(130, end);
}

// Times of 100 hours and more are nine characters long; they read back and
// clear without eating the user's text.
TEST(RecordTextsTest, BookmarkOfAHundredHoursAndMore) {
    CKWRecordFileHdr hdr;
    const std::string text = "Long conference.";
    hdr.SetComment(text.c_str());
    // 3600059 s is 1000 h 0 min 59 s, so the end time takes ten characters and the line's start
    // time nine.
    ASSERT_TRUE(hdr.SetBookmark(360000, 3600000 + 59));
    EXPECT_EQ(Line("100:00:00") + text + Block("100:00:00", "1000:00:59"),
              std::string(hdr.GetComment()));
    int start = 0, end = 0;
    ASSERT_TRUE(hdr.GetBookmark(&start, &end));
    EXPECT_EQ(360000, start);
    EXPECT_EQ(3600059, end);
    ASSERT_TRUE(hdr.SetBookmark(-1, -1));
    EXPECT_EQ(text, std::string(hdr.GetComment()));
}

TEST(RecordTextsTest, InvalidAreasChangeNothing) {
    CKWRecordFileHdr hdr;
    hdr.SetComment("note");
    // Only (-1, -1) asks for removal; other negative pairs such as (-1, 0) or (-2, -2) are refused
    // like empty or reversed areas.
    const int pairs[][2] = {{10, 10}, {-1, 5}, {20, 10}, {-1, 0}, {-2, -2}};
    for (const auto& p : pairs) {
        EXPECT_FALSE(hdr.SetBookmark(p[0], p[1])) << p[0] << "," << p[1];
        EXPECT_STREQ("note", hdr.GetComment());
    }
}

TEST(RecordTextsTest, CommentsWithoutAReadableBlock) {
    const std::string good = Line("00:01:05") + Block("00:01:05", "00:02:10");
    std::string letters = good;
    // The eight characters after "<bstart>" are the start time; a letter among them must make
    // parsing fail.
    letters.replace(letters.find("<bstart>") + 8, 8, "00:0a:05");
    const std::string once =
        "x\r\n<bookmark>\r\n<bstart>00:01:05</bstart>\r\n<bend>00:02:10</bend>";
    const std::string atStart =
        "<bookmark><bstart>00:01:05</bstart><bend>00:02:10</bend><bookmark>";
    const std::string endFirst =
        "x<bookmark><bend>00:02:10</bend><bstart>00:01:05</bstart><bookmark>";
    struct Case {
        const char* name;
        std::string comment;
    };
    // Signed or overflowing times would become positions outside the samples.
    const Case cases[] = {
        {"empty", ""},
        {"one <bookmark>", once},
        {"letters in the start time", letters},
        {"<bookmark> at index 0", atStart},
        {"<bend> before <bstart>", endFirst},
        {"no <bend>", good.substr(0, good.find("<bend>"))},
        {"negative hours", Block("-1:00:00", "00:02:10")},
        {"negative minutes", Block("00:-5:00", "00:02:10")},
        {"negative seconds", Block("00:00:-9", "00:02:10")},
        {"nearly INT_MIN", Block("-596523:14:08", "00:02:10")},
        {"negative end", Block("00:01:05", "-00:02:10")},
        {"one second past INT_MAX", Block("00:01:05", "596523:14:08")},
        {"eleven hour digits", Block("00:01:05", "99999999999:00:00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKWRecordFileHdr hdr;
        hdr.SetComment(c.comment.c_str());
        // 7 and 8 are sentinels: a comment that cannot be read must leave both outputs as they
        // were.
        int start = 7, end = 8;
        EXPECT_FALSE(hdr.GetBookmark(&start, &end));
        EXPECT_EQ(7, start);
        EXPECT_EQ(8, end);
    }
    CKWRecordFileHdr hdr;
    hdr.SetComment(good.c_str());
    int start = 0, end = 0;
    EXPECT_TRUE(hdr.GetBookmark(&start, &end));

    // The largest time an int holds still reads.
    hdr.SetComment(("x" + Block("00:00:00", "596523:14:07")).c_str());
    // 596523:14:07 is 596523 * 3600 + 840 + 7 = 2147483647, while :08 above overflows by one; the
    // leading "x" keeps the first <bookmark> off index 0, which is refused.
    ASSERT_TRUE(hdr.GetBookmark(&start, &end));
    EXPECT_EQ(0, start);
    EXPECT_EQ(INT_MAX, end);
}

// Each piece goes on its own: a stray line without its block is still removed.
TEST(RecordTextsTest, ClearingRemovesWhatIsThere) {
    CKWRecordFileHdr hdr;
    // A line with no block is still removed, and the call reports success because the comment
    // changed.
    hdr.SetComment((Line("00:01:05") + "rest").c_str());
    EXPECT_TRUE(hdr.SetBookmark(-1, -1));
    EXPECT_STREQ("rest", hdr.GetComment());

    // Only the block itself goes; the texts on both sides are joined with nothing added between
    // them.
    hdr.SetComment(("head" + Block("00:01:05", "00:02:10") + "tail").c_str());
    EXPECT_TRUE(hdr.SetBookmark(-1, -1));
    EXPECT_STREQ("headtail", hdr.GetComment());
}

// "DOKA" and "LEnKA" keep the recorder's clock time in the field: the text shows
// that clock time in every time zone.
TEST(RecordTextsTest, DateTextOfClockTimeRecorders) {
    // The fields are year, month, day of week, day, hour, minute, second and milliseconds: 9
    // September 2001, 01:46:40, the UTC reading of 1000000000.
    const SYSTEMTIME clock = {2001, 9, 0, 9, 1, 46, 40, 0}; // 1,000,000,000
    // Names are matched exactly, case and trailing spaces included, so "doka" and "DOKA " below
    // take the other path.
    for (const char* recorder : {"DOKA", "LEnKA"})
        EXPECT_EQ(LocaleText(clock), std::string(FormatStartTime(1000000000, recorder)))
            << recorder;

    // Any other recorder, "doka" included: the local time of that instant.
    const SYSTEMTIME utc = {2001, 9, 0, 9, 1, 46, 40, 0};
    SYSTEMTIME local;
    // A null zone selects the machine's current one, so the expected text follows whatever zone
    // the test runs in.
    ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local));
    for (const char* recorder : {"doka", "Unknown", "", "DOKA "})
        EXPECT_EQ(LocaleText(local), std::string(FormatStartTime(1000000000, recorder)))
            << recorder;
}

// The text is never cut: "12/28/2028 10:58:58 PM" is 22 characters in the
// US formats, and a cut at 20 left "10:58:58 " of it.
TEST(RecordTextsTest, ALateTimeOfALateDayIsShownWhole) {
    // Hour 22 gives a two-digit PM hour in twelve-hour formats, the longer of the two texts.
    for (WORD wHour : {10, 22}) {
        const SYSTEMTIME local = {2028, 12, 0, 28, wHour, 58, 58, 0};
        const int32_t startTime = StartTimeAtLocal(2028, 12, 28, wHour, 58, 58);
        const std::string text = FormatStartTime(startTime, "Unknown").GetString();
        // The expected text comes from the same local moment through LocaleText, so the check
        // holds in any locale and zone.
        EXPECT_EQ(LocaleText(local), text);
        // Makes sure the minutes and seconds at the end of the text are still there.
        EXPECT_NE(std::string::npos, text.find("58:58")) << text;
    }
}

TEST(RecordTextsTest, HeaderTextsComeFromItsFields) {
    CTempFolder folder;
    RecordingFields f;
    f.startTime = 1000000000;
    f.recorderType = "DOKA";
    f.duration = 3725;
    f.secondDuration = 59;
    const std::string path = folder.File("doka.zel");
    ASSERT_TRUE(WriteWholeFile(path, MakeHeaderV2to4(4, 1440, f)));
    CKWRecordFileHdr hdr;
    // LoadFromFile is expected to return the 1440 that was passed to MakeHeaderV2to4.
    ASSERT_EQ(1440u, hdr.LoadFromFile(path.c_str(), ""));
    const SYSTEMTIME clock = {2001, 9, 0, 9, 1, 46, 40, 0};
    // As a "DOKA" header, the date text is the stored clock time itself, the same in every zone.
    EXPECT_EQ(LocaleText(clock), std::string(hdr.GetDateTimeText()));
    // 3725 s is 3600 + 120 + 5, hence "01:02:05".
    EXPECT_STREQ("01:02:05", hdr.GetDurationText());
    EXPECT_STREQ("00:00:59", hdr.GetSecondDurationText());
}

} // namespace
