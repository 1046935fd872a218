// test_FileTimes.cpp: time values and FILETIMEs against the calendar that
// Win32 reads from a FILETIME.
#include "native/gtest.h"

#include "framework/FileTimes.h"

namespace {

struct CalendarCase {
    LONGLONG seconds;
    WORD year, month, day, hour, minute, second;
};

// Edge seconds: before 1970, FILETIME's own 1601 start, a leap day, both 32-bit limits and the
// last second of year 9999, each placed wrongly by a mistaken sign or width in the conversion.
const CalendarCase kCalendarCases[] = {
    {0, 1970, 1, 1, 0, 0, 0},
    {-1, 1969, 12, 31, 23, 59, 59},
    {-315619200, 1960, 1, 1, 0, 0, 0},
    {-11644473600LL, 1601, 1, 1, 0, 0, 0}, // FILETIME's own first second
    {951782400, 2000, 2, 29, 0, 0, 0},
    {0x7FFFFFFF, 2038, 1, 19, 3, 14, 7}, // the last second of a signed 32-bit time
    {0x80000000LL, 2038, 1, 19, 3, 14, 8},
    {0xFFFFFFFFLL, 2106, 2, 7, 6, 28, 15}, // the last second of an unsigned one
    {253402300799LL, 9999, 12, 31, 23, 59, 59},
};

TEST(FileTimesTest, SecondsAndFileTimesNameTheSameCalendarSecond) {
    for (const CalendarCase& c : kCalendarCases) {
        SCOPED_TRACE(c.seconds);
        const FILETIME fileTime = FileTimeFromSeconds(c.seconds);
        // Ticks read back from the FILETIME must match the ticks computed straight from seconds,
        // so both paths use one formula.
        EXPECT_EQ(FileTimeTicks(fileTime), FileTimeTicksFromSeconds(c.seconds));
        SYSTEMTIME shown;
        ASSERT_TRUE(FileTimeToSystemTime(&fileTime, &shown));
        EXPECT_EQ(shown.wYear, c.year);
        EXPECT_EQ(shown.wMonth, c.month);
        EXPECT_EQ(shown.wDay, c.day);
        EXPECT_EQ(shown.wHour, c.hour);
        EXPECT_EQ(shown.wMinute, c.minute);
        EXPECT_EQ(shown.wSecond, c.second);
        // A whole second is an exact multiple of 10,000,000 ticks, so no milliseconds appear.
        EXPECT_EQ(shown.wMilliseconds, 0);

        SYSTEMTIME utc = {};
        utc.wYear = c.year;
        utc.wMonth = c.month;
        utc.wDay = c.day;
        utc.wHour = c.hour;
        utc.wMinute = c.minute;
        utc.wSecond = c.second;
        FILETIME made;
        // The way back: Win32 builds the FILETIME from the calendar, and both the FILETIME and its
        // raw ticks must give the original seconds.
        ASSERT_TRUE(SystemTimeToFileTime(&utc, &made));
        EXPECT_EQ(SecondsFromFileTime(made), c.seconds);
        EXPECT_EQ(SecondsFromFileTimeTicks(FileTimeTicks(made)), c.seconds);
    }
}

TEST(FileTimesTest, APartOfASecondIsDroppedTowardTheEarlierSecond) {
    // Ticks are 100 ns units from 1601: 11644473600 seconds times 10,000,000 gives this count at
    // 1970.
    const ULONGLONG kTicksOf1970 = 116444736000000000ULL;
    const struct {
        ULONGLONG ticks;
        LONGLONG seconds;
    } kCases[] = {
        {kTicksOf1970, 0},
        {kTicksOf1970 + 1, 0},
        {kTicksOf1970 + 9999999, 0},
        {kTicksOf1970 + 10000000, 1},
        {kTicksOf1970 - 1, -1}, // not 0: before 1970 is before 1970
        {kTicksOf1970 - 5000000, -1},
        {kTicksOf1970 - 10000000, -1},
        {kTicksOf1970 - 10000001, -2},
        {0, -11644473600LL},
        {9999999, -11644473600LL},
    };
    // The conversion floors rather than truncating toward zero: kTicksOf1970 - 5000000 is half a
    // second before 1970 and gives -1, where truncation would give 0.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(SecondsFromFileTimeTicks(c.ticks), c.seconds);
        EXPECT_EQ(SecondsFromFileTime(FileTimeFromTicks(c.ticks)), c.seconds);
    }
}

TEST(FileTimesTest, TicksSplitIntoTheFileTimesHalves) {
    // The upper 32 bits of the tick count land in dwHighDateTime and the lower 32 in
    // dwLowDateTime.
    const FILETIME fileTime = FileTimeFromTicks(0x0123456789ABCDEFULL);
    EXPECT_EQ(fileTime.dwHighDateTime, 0x01234567u);
    EXPECT_EQ(fileTime.dwLowDateTime, 0x89ABCDEFu);
    EXPECT_EQ(FileTimeTicks(fileTime), 0x0123456789ABCDEFULL);
}

TEST(FileTimesTest, ASecondBefore1601HasNoCalendarDate) {
    // It wraps to a FILETIME beyond what the calendar functions take, so a
    // caller's check of the result catches it.
    const FILETIME fileTime = FileTimeFromSeconds(-11644473601LL);
    // One second before 1601 is -10,000,000 ticks, which as an unsigned 64-bit count sets the top
    // bit, a range FileTimeToSystemTime refuses.
    EXPECT_GE(FileTimeTicks(fileTime), 0x8000000000000000ULL);
    SYSTEMTIME shown;
    EXPECT_FALSE(FileTimeToSystemTime(&fileTime, &shown));
}

} // namespace
