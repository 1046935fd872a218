// Tests of the archive schedule: its run times on an injected clock in zones
// with daylight saving (Central Europe, and one whose clocks change at
// midnight), its file "schedule.xml" byte by byte and with texts the markup
// would misread, an unreadable file, the archive space on reload, its target,
// the changes of two copies of the program (child processes) merged, and
// scheduled runs on the real archive manager with the disk archiver: what
// they log, delete and name as left out or left as it was, an archive folder
// in the archive space, an archive that another copy logged, a damaged log,
// and two copies due for one run.
#include "native/gtest.h"

#include "ArchiveFolderMark.h"
#include "ArchiveLeftOut.h"
#include "ArchiveLogger.h"
#include "ArchiveTestFiles.h"
#include "ArchiveManager.h"
#include "ArchiveTypes.h"
#include "CrossProcessLock.h"
#include "JobArchListEntry.h"
#include "JobArchScheduler.h"
#include "StoreTestFolders.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/ToldProblems.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HostTools.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Answers the message boxes of the runs.
CAnsweringApp theApp;

LONGLONG g_now = 0;

LONGLONG FakeNow() {
    return g_now;
}

// Seconds since 1970 of a UTC date and time.
LONGLONG Utc(int year, int month, int day, int hour, int minute, int second = 0) {
    SYSTEMTIME time = {};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    time.wSecond = static_cast<WORD>(second);
    FILETIME file;
    SystemTimeToFileTime(&time, &file);
    ULARGE_INTEGER ticks;
    ticks.LowPart = file.dwLowDateTime;
    ticks.HighPart = file.dwHighDateTime;
    return static_cast<LONGLONG>(ticks.QuadPart / 10000000ULL) - 11644473600LL;
}

SYSTEMTIME UtcTime(LONGLONG seconds) {
    ULARGE_INTEGER ticks;
    ticks.QuadPart = static_cast<ULONGLONG>(seconds + 11644473600LL) * 10000000ULL;
    FILETIME file = {ticks.LowPart, ticks.HighPart};
    SYSTEMTIME time;
    FileTimeToSystemTime(&file, &time);
    return time;
}

// "2026-03-29 03:00 +0200": the local date and time of the instant in the zone
// with its offset from UTC, which tells the two passes of a fall-back hour apart.
std::string LocalText(LONGLONG instant, const TIME_ZONE_INFORMATION& zone) {
    SYSTEMTIME utc = UtcTime(instant), local;
    if (!SystemTimeToTzSpecificLocalTime(&zone, &utc, &local))
        return "(no local time)";
    FILETIME localFile;
    SystemTimeToFileTime(&local, &localFile);
    ULARGE_INTEGER ticks;
    ticks.LowPart = localFile.dwLowDateTime;
    ticks.HighPart = localFile.dwHighDateTime;
    LONGLONG offset =
        (static_cast<LONGLONG>(ticks.QuadPart / 10000000ULL) - 11644473600LL - instant) / 60;
    char text[64];
    snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d %c%02d%02d", local.wYear, local.wMonth,
             local.wDay, local.wHour, local.wMinute, offset < 0 ? '-' : '+',
             static_cast<int>((offset < 0 ? -offset : offset) / 60),
             static_cast<int>((offset < 0 ? -offset : offset) % 60));
    return text;
}

SYSTEMTIME Rule(WORD month, WORD week, WORD hour) {
    SYSTEMTIME rule = {};
    rule.wMonth = month;
    rule.wDayOfWeek = 0; // Sunday
    rule.wDay = week;    // 5: the last in the month
    rule.wHour = hour;
    return rule;
}

TIME_ZONE_INFORMATION UtcZone() {
    return TIME_ZONE_INFORMATION{};
}

// UTC+1, summer time UTC+2 from the last Sunday of March 02:00 to the last
// Sunday of October 03:00 (2026: March 29 and October 25).
TIME_ZONE_INFORMATION CentralEurope() {
    TIME_ZONE_INFORMATION zone = {};
    zone.Bias = -60;
    zone.DaylightBias = -60;
    zone.StandardDate = Rule(10, 5, 3);
    zone.DaylightDate = Rule(3, 5, 2);
    return zone;
}

// UTC-3, summer time UTC-2, both changes at midnight: the first Sunday of
// November 00:00 springs to 01:00 (2026: November 1 has no midnight), the third
// Sunday of February 00:00 falls back to 23:00 of the Saturday (2026: February
// 14 has its last hour twice).
TIME_ZONE_INFORMATION MidnightZone() {
    TIME_ZONE_INFORMATION zone = {};
    zone.Bias = 180;
    zone.DaylightBias = -60;
    zone.StandardDate = Rule(2, 3, 0);
    zone.DaylightDate = Rule(11, 1, 0);
    return zone;
}

std::string Env(const char* name) {
    char value[MAX_PATH] = "";
    const DWORD length = GetEnvironmentVariableA(name, value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? value : "";
}

// As the progress dialog does: the worker's end clears its running flag
// after Done. Its thread handle stays the manager's to close.
void WaitForTheRun() {
    CArchiveManager* manager = CArchiveManager::GetInstance();
    for (int waited = 0; manager->IsRunning() && waited < 60000; waited += 10)
        Sleep(10);
    ASSERT_FALSE(manager->IsRunning());
}

// Another copy of the program, for the tests below: its schedule and log are
// the files ZM_SCHEDULE and ZM_ARCHIVE_LOG.
CJobArchScheduler* OtherCopysSchedule() {
    CArchiveLogger::GetInstance()->SetFilePath(Env("ZM_ARCHIVE_LOG").c_str());
    CJobArchScheduler* schedule = CJobArchScheduler::GetInstance();
    schedule->SetFilePath(Env("ZM_SCHEDULE").c_str());
    EXPECT_TRUE(ReadWhole(Tell(schedule->LoadSchedule())));
    return schedule;
}

// The other copy runs the scheduled job, once it has told the semaphore
// ZM_READY and the event ZM_GO is set (when they are named), as its timer's
// run for ZM_OCCURRENCE (when given), and waits for the run's end; a run it
// does not start says why.
TEST(ScheduleChild, DISABLED_RunsTheScheduledJob) {
    CJobArchScheduler* schedule = OtherCopysSchedule();
    if (!Env("ZM_GO").empty()) {
        HANDLE ready = OpenSemaphoreA(SEMAPHORE_MODIFY_STATE, FALSE, Env("ZM_READY").c_str());
        ASSERT_NE(nullptr, ready);
        ReleaseSemaphore(ready, 1, nullptr);
        CloseHandle(ready);
        HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, Env("ZM_GO").c_str());
        ASSERT_NE(nullptr, go);
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(go, kChildTimeoutMs));
        CloseHandle(go);
    }
    const std::string occurrence = Env("ZM_OCCURRENCE");
    if (schedule->RunScheduledJob(occurrence.empty() ? 0 : std::stoll(occurrence)))
        WaitForTheRun();
    else
        EXPECT_NE("", std::string(schedule->GetRunProblem()));
    CJobArchScheduler::DeleteInstance();
}

// The other copy changes its schedule (ZM_CHANGE) and saves it.
TEST(ScheduleChild, DISABLED_ChangesTheSchedule) {
    CJobArchScheduler* schedule = OtherCopysSchedule();
    if (Env("ZM_CHANGE") == "interval") {
        schedule->AddSpaceFolder("C:\\Calls\\B");
        schedule->SetDaysInterval(7);
    } else {
        schedule->SetSelectionType(1);
    }
    EXPECT_TRUE(Tell(schedule->SaveSchedule()).saved);
    CJobArchScheduler::DeleteInstance();
}

class JobArchSchedulerTest : public ::testing::Test {
protected:
    JobArchSchedulerTest() : m_folders("sched") {
        CArchiveLogger::GetInstance()->SetFilePath(m_temp.File("archive.log").c_str());
        m_schedule = CJobArchScheduler::GetInstance();
        m_schedule->SetFilePath(Path().c_str());
        UseZone(UtcZone());
    }
    ~JobArchSchedulerTest() override {
        CJobArchScheduler::DeleteInstance();
        CJobArchScheduler::SetClock(nullptr, nullptr);
    }

    void UseZone(const TIME_ZONE_INFORMATION& zone) {
        m_zone = zone;
        CJobArchScheduler::SetClock(FakeNow, &m_zone);
    }
    std::string Path() const { return m_temp.File("schedule.xml"); }
    // The environment of another copy of the program on this schedule and log.
    std::string OtherCopy() const {
        return "ZM_SCHEDULE=" + HostTools::ShellQuote(Path()) +
               " ZM_ARCHIVE_LOG=" + HostTools::ShellQuote(m_temp.File("archive.log"));
    }
    std::vector<std::string> Space() {
        std::vector<std::string> folders;
        for (int i = 0; i < m_schedule->GetArchiveSpace().GetSize(); ++i)
            folders.push_back(static_cast<const char*>(m_schedule->GetArchiveSpace().GetAt(i)));
        return folders;
    }

    CStoreTestFolders m_folders; // the all-users configuration folder of the test's own
    CTempFolder m_temp;
    CJobArchScheduler* m_schedule;
    TIME_ZONE_INFORMATION m_zone;
};

// ---------------------------------------------------------------------------
// Run times

struct NextRunCase {
    const char* name;
    TIME_ZONE_INFORMATION (*zone)();
    LONGLONG scheduled;
    int interval;
    LONGLONG now;
    const char* next; // local, as LocalText writes it
};

const NextRunCase kNextRunCases[] = {
    {"never scheduled: tomorrow's midnight", UtcZone, 0, 1, Utc(2026, 5, 10, 15, 0),
     "2026-05-11 00:00 +0000"},
    {"yesterday 02:00, asked before 02:00: today", UtcZone, Utc(2026, 5, 9, 2, 0), 1,
     Utc(2026, 5, 10, 1, 59), "2026-05-10 02:00 +0000"},
    {"yesterday 02:00, asked after 02:00: tomorrow", UtcZone, Utc(2026, 5, 9, 2, 0), 1,
     Utc(2026, 5, 10, 2, 1), "2026-05-11 02:00 +0000"},
    {"weekly, just passed: a week later", UtcZone, Utc(2026, 5, 10, 2, 0), 7,
     Utc(2026, 5, 10, 2, 0, 5), "2026-05-17 02:00 +0000"},
    {"every 30 days from January 31", UtcZone, Utc(2026, 1, 31, 2, 0), 30, Utc(2026, 1, 31, 2, 1),
     "2026-03-02 02:00 +0000"},
    {"not yet due: unchanged", UtcZone, Utc(2026, 5, 12, 2, 0), 1, Utc(2026, 5, 10, 9, 0),
     "2026-05-12 02:00 +0000"},
    {"an interval of 0 counts as daily", UtcZone, Utc(2026, 5, 9, 2, 0), 0, Utc(2026, 5, 9, 2, 30),
     "2026-05-10 02:00 +0000"},
    {"a negative interval counts as daily", UtcZone, Utc(2026, 5, 9, 2, 0), -3,
     Utc(2026, 5, 9, 2, 30), "2026-05-10 02:00 +0000"},
    {"a time before 1601 from a damaged file: as never scheduled", UtcZone, -20000000000LL, 1,
     Utc(2026, 5, 10, 15, 0), "2026-05-11 00:00 +0000"},
    {"past 2038", UtcZone, Utc(2040, 6, 1, 2, 0), 1, Utc(2040, 6, 1, 3, 0),
     "2040-06-02 02:00 +0000"},
    {"daily 02:00 into the skipped hour: its end", CentralEurope, Utc(2026, 3, 28, 1, 0), 1,
     Utc(2026, 3, 28, 1, 0, 30), "2026-03-29 03:00 +0200"},
    {"read back at the end of the skipped hour: 02:00 again", CentralEurope, Utc(2026, 3, 29, 1, 0),
     1, Utc(2026, 3, 29, 1, 0, 30), "2026-03-30 02:00 +0200"},
    {"daily 02:30 into the repeated hour: its first pass", CentralEurope, Utc(2026, 10, 24, 0, 30),
     1, Utc(2026, 10, 24, 0, 31), "2026-10-25 02:30 +0200"},
    {"the first pass of the repeated hour: the next day", CentralEurope, Utc(2026, 10, 25, 0, 30),
     1, Utc(2026, 10, 25, 0, 31), "2026-10-26 02:30 +0100"},
    {"weekly, never run, set up on the day clocks spring forward", CentralEurope, 0, 7,
     Utc(2026, 3, 29, 8, 0), "2026-04-05 00:00 +0200"},
    {"daily 02:00, missed for three months across the change", CentralEurope,
     Utc(2026, 1, 10, 1, 0), 1, Utc(2026, 4, 20, 13, 0), "2026-04-21 02:00 +0200"},
    {"weekly on Sundays, missed for seven weeks", CentralEurope, Utc(2026, 3, 1, 1, 0), 7,
     Utc(2026, 4, 20, 12, 0), "2026-04-26 02:00 +0200"},
    {"never scheduled on the day without a midnight", MidnightZone, 0, 1, Utc(2026, 10, 31, 15, 0),
     "2026-11-01 01:00 -0200"},
};

// A test name of the case's description: its words run together, capitalised
// ("a week later" -> "AWeekLater"); ctest names hold no blanks.
std::string CaseName(const char* description) {
    std::string name;
    bool capital = true;
    for (const char* p = description; *p; ++p) {
        if (*p == '\'')
            continue;
        if (!isalnum(static_cast<unsigned char>(*p))) {
            capital = true;
        } else {
            name += capital ? static_cast<char>(toupper(static_cast<unsigned char>(*p))) : *p;
            capital = false;
        }
    }
    return name;
}

void PrintTo(const NextRunCase& c, std::ostream* out) {
    *out << c.name;
}

class NextRunTime : public JobArchSchedulerTest,
                    public ::testing::WithParamInterface<NextRunCase> {};

TEST_P(NextRunTime, MovesOnByCalendarDaysAndStoresTheResult) {
    const NextRunCase& c = GetParam();
    UseZone(c.zone());
    m_schedule->SetScheduledTime(c.scheduled);
    m_schedule->SetDaysInterval(c.interval);
    g_now = c.now;
    LONGLONG next = m_schedule->GetNextRunTime();
    EXPECT_EQ(c.next, LocalText(next, m_zone)) << c.name;
    EXPECT_EQ(next, m_schedule->GetScheduledTime()) << c.name;
    EXPECT_GT(next, c.now) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, NextRunTime, ::testing::ValuesIn(kNextRunCases),
                         [](const ::testing::TestParamInfo<NextRunCase>& info) {
                             return CaseName(info.param.name);
                         });

TEST_F(JobArchSchedulerTest, IsJobDueOnlyFromTheScheduledTimeOn) {
    m_schedule->SetScheduledTime(Utc(2026, 5, 10, 2, 0));
    g_now = Utc(2026, 5, 10, 1, 59, 59);
    EXPECT_FALSE(m_schedule->IsJobDue());
    EXPECT_EQ(Utc(2026, 5, 10, 2, 0), m_schedule->GetScheduledTime());
    g_now = Utc(2026, 5, 10, 2, 0);
    EXPECT_TRUE(m_schedule->IsJobDue());
    EXPECT_EQ(Utc(2026, 5, 11, 2, 0), m_schedule->GetScheduledTime());
}

// The main frame's timer: it fires at the next run time, the job runs, and the
// timer is set again from GetNextRunTime.
struct RunsCase {
    const char* name;
    TIME_ZONE_INFORMATION (*zone)();
    LONGLONG scheduled;
    int interval;
    LONGLONG start;
    std::vector<std::string> runs;
};

const RunsCase kRunsCases[] = {
    {"daily 02:30 across the spring change",
     CentralEurope,
     Utc(2026, 3, 27, 1, 30),
     1,
     Utc(2026, 3, 26, 12, 0),
     {"2026-03-27 02:30 +0100", "2026-03-28 02:30 +0100", "2026-03-29 03:00 +0200",
      "2026-03-30 02:30 +0200", "2026-03-31 02:30 +0200"}},
    {"daily 03:00 across the spring change",
     CentralEurope,
     Utc(2026, 3, 28, 2, 0),
     1,
     Utc(2026, 3, 27, 12, 0),
     {"2026-03-28 03:00 +0100", "2026-03-29 03:00 +0200", "2026-03-30 03:00 +0200"}},
    {"daily 02:30 across the autumn change",
     CentralEurope,
     Utc(2026, 10, 24, 0, 30),
     1,
     Utc(2026, 10, 23, 12, 0),
     {"2026-10-24 02:30 +0200", "2026-10-25 02:30 +0200", "2026-10-26 02:30 +0100"}},
    {"weekly from midnight, never run, set up a week before the change",
     CentralEurope,
     0,
     7,
     Utc(2026, 3, 22, 9, 0),
     {"2026-03-29 00:00 +0100", "2026-04-05 00:00 +0200"}},
    {"daily 23:30 where the clocks fall back at midnight",
     MidnightZone,
     Utc(2026, 2, 14, 1, 30),
     1,
     Utc(2026, 2, 13, 12, 0),
     {"2026-02-13 23:30 -0200", "2026-02-14 23:30 -0200", "2026-02-15 23:30 -0300",
      "2026-02-16 23:30 -0300"}},
    {"daily midnight where the clocks fall back at midnight",
     MidnightZone,
     0,
     1,
     Utc(2026, 2, 13, 12, 0),
     {"2026-02-14 00:00 -0200", "2026-02-15 00:00 -0300", "2026-02-16 00:00 -0300"}},
    {"daily midnight where a day has no midnight",
     MidnightZone,
     0,
     1,
     Utc(2026, 10, 30, 12, 0),
     {"2026-10-31 00:00 -0300", "2026-11-01 01:00 -0200", "2026-11-02 00:00 -0200",
      "2026-11-03 00:00 -0200"}},
};

void PrintTo(const RunsCase& c, std::ostream* out) {
    *out << c.name;
}

class ScheduledRuns : public JobArchSchedulerTest,
                      public ::testing::WithParamInterface<RunsCase> {};

TEST_P(ScheduledRuns, KeepTheTimeOfDayAndOneRunADay) {
    const RunsCase& c = GetParam();
    UseZone(c.zone());
    m_schedule->SetScheduledTime(c.scheduled);
    m_schedule->SetDaysInterval(c.interval);
    g_now = c.start;
    std::vector<std::string> runs;
    for (size_t i = 0; i < c.runs.size(); ++i) {
        LONGLONG next = m_schedule->GetNextRunTime();
        ASSERT_GT(next, g_now) << c.name;
        g_now = next;
        runs.push_back(LocalText(g_now, m_zone));
        // As in the program: the run saves the schedule, the countdown of the
        // next run reads it back.
        ASSERT_TRUE(Tell(m_schedule->SaveSchedule()).saved);
        ASSERT_TRUE(ReadWhole(Tell(m_schedule->LoadSchedule())));
    }
    EXPECT_EQ(c.runs, runs) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScheduledRuns, ::testing::ValuesIn(kRunsCases),
                         [](const ::testing::TestParamInfo<RunsCase>& info) {
                             return CaseName(info.param.name);
                         });

// A daily 02:30 job whose run falls into the spring-forward gap (kept as 03:00)
// and a program started again on that day, which reads the schedule from its
// file: the runs after it keep 02:30. A file of an older version does not say
// the time of day, and is read as a job set on the hour, as it always was.
TEST_F(JobArchSchedulerTest, ARestartOnTheSpringForwardDayKeepsTheTimeOfDay) {
    const struct {
        const char* name;
        bool older; // the time of day taken out of the file
        std::vector<std::string> runs;
    } cases[] = {
        {"this version's file", false, {"2026-03-30 02:30 +0200", "2026-03-31 02:30 +0200"}},
        {"an older file", true, {"2026-03-30 02:00 +0200", "2026-03-31 02:00 +0200"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseZone(CentralEurope());
        m_schedule->SetScheduledTime(Utc(2026, 3, 28, 1, 30));
        m_schedule->SetDaysInterval(1);
        g_now = Utc(2026, 3, 28, 1, 30);
        ASSERT_EQ("2026-03-29 03:00 +0200", LocalText(m_schedule->GetNextRunTime(), m_zone));
        ASSERT_TRUE(Tell(m_schedule->SaveSchedule()).saved);
        if (c.older) {
            std::string file = ReadWholeFile(Path());
            const std::string timeOfDay = " TimeOfDay=\"9000\"";
            const size_t at = file.find("<ScheduledTime" + timeOfDay + ">");
            ASSERT_NE(std::string::npos, at) << file;
            file.erase(at + strlen("<ScheduledTime"), timeOfDay.size());
            ASSERT_TRUE(WriteWholeFile(Path(), file));
        }

        // The program ends and starts again at 09:00 on the day of the change.
        CJobArchScheduler::DeleteInstance();
        CArchiveLogger::GetInstance()->SetFilePath(m_temp.File("archive.log").c_str());
        m_schedule = CJobArchScheduler::GetInstance();
        m_schedule->SetFilePath(Path().c_str());
        ASSERT_TRUE(ReadWhole(Tell(m_schedule->LoadSchedule())));
        g_now = Utc(2026, 3, 29, 7, 0);
        std::vector<std::string> runs;
        for (size_t i = 0; i < c.runs.size(); ++i) {
            g_now = m_schedule->GetNextRunTime();
            runs.push_back(LocalText(g_now, m_zone));
            ASSERT_TRUE(Tell(m_schedule->SaveSchedule()).saved);
            ASSERT_TRUE(ReadWhole(Tell(m_schedule->LoadSchedule())));
        }
        EXPECT_EQ(c.runs, runs);
    }
}

// ---------------------------------------------------------------------------
// The file

TEST_F(JobArchSchedulerTest, WritesTheFileByteForByte) {
    m_schedule->GetArchiveSpace().RemoveAll();
    m_schedule->AddSpaceFolder("C:\\Calls\\A");
    m_schedule->AddSpaceFolder("C:\\Calls\\B");
    m_schedule->SetEnabled(1);
    m_schedule->SetSelectionType(1);
    m_schedule->SetArchiveType(kArchiveZip);
    m_schedule->SetArchivePath("D:\\Archive");
    m_schedule->SetArchiveName("Weekly");
    m_schedule->SetMediaProcessing(0);
    m_schedule->SetStructureType(2);
    m_schedule->SetThreshold(650, 1);
    m_schedule->SetLastJobTime(1767225600);
    m_schedule->SetScheduledTime(1767232800);
    m_schedule->SetDaysInterval(7);
    ASSERT_TRUE(Tell(m_schedule->SaveSchedule()).saved);
    EXPECT_EQ(WithLineEnds("<?xml version=\"1.0\" standalone=\"yes\" ?>\n"
                           "<ArchiveJobSchedulingData>\n"
                           "   <SpaceFolders>\n"
                           "      <path>C:\\Calls\\A</path>\n"
                           "      <path>C:\\Calls\\B</path>\n"
                           "   </SpaceFolders>\n"
                           "   <Enabled>TRUE</Enabled>\n"
                           "   <SelectionType>1</SelectionType>\n"
                           "   <ScheduleType>1</ScheduleType>\n"
                           "   <ArchiveType>2</ArchiveType>\n"
                           "   <ArchivePath>D:\\Archive</ArchivePath>\n"
                           "   <ArchiveName>Weekly</ArchiveName>\n"
                           "   <MediaProcessing>0</MediaProcessing>\n"
                           "   <ArchStructureType>2</ArchStructureType>\n"
                           "   <ThresholdSize>650</ThresholdSize>\n"
                           "   <CancelJob>TRUE</CancelJob>\n"
                           "   <LastJobTime>1767225600</LastJobTime>\n"
                           "   <ScheduledTime>1767232800</ScheduledTime>\n"
                           "   <DaysInterval>7</DaysInterval>\n"
                           "</ArchiveJobSchedulingData>\n",
                           "\r\n"),
              ReadWholeFile(Path()));
}

TEST_F(JobArchSchedulerTest, ReadsBackTextsTheMarkupWouldMisreadAndTimesPast2038) {
    const char* folder = "C:\\Calls & <Old>\\\"Caf\xe9\"";
    const char* comment = "Q1 & Q2 <weekly> \"r\xe9sum\xe9\" > all";
    m_schedule->GetArchiveSpace().RemoveAll();
    m_schedule->AddSpaceFolder(folder);
    m_schedule->SetArchivePath("D:\\Arch & <Ive>");
    m_schedule->SetArchiveName("Job \"A&B\"");
    m_schedule->SetScheduledTime(Utc(2040, 6, 1, 2, 0));
    m_schedule->SetLastJobTime(Utc(2039, 12, 31, 23, 59));
    ASSERT_TRUE(Tell(m_schedule->SaveSchedule()).saved);
    // UserName and Comment have no setters: they come from the file only.
    std::string file = ReadWholeFile(Path());
    size_t end = file.find("</ArchiveJobSchedulingData>");
    ASSERT_NE(std::string::npos, end);
    file.insert(end, std::string("   <UserName>J&amp;J &lt;ops&gt;</UserName>\r\n   <Comment>") +
                         "Q1 &amp; Q2 &lt;weekly&gt; &quot;r\xe9sum\xe9&quot; &gt; all" +
                         "</Comment>\r\n");
    ASSERT_TRUE(WriteWholeFile(Path(), file));

    m_schedule->GetArchiveSpace().RemoveAll();
    m_schedule->SetArchivePath("elsewhere");
    m_schedule->SetArchiveName("other");
    m_schedule->SetScheduledTime(0);
    m_schedule->SetLastJobTime(0);
    ASSERT_TRUE(ReadWhole(Tell(m_schedule->LoadSchedule())));
    EXPECT_EQ(std::vector<std::string>{folder}, Space());
    EXPECT_STREQ("D:\\Arch & <Ive>", m_schedule->GetArchivePath());
    EXPECT_STREQ("Job \"A&B\"", m_schedule->GetArchiveName());
    EXPECT_STREQ("J&J <ops>", m_schedule->GetUserName());
    EXPECT_STREQ(comment, m_schedule->GetComment());
    EXPECT_EQ(Utc(2040, 6, 1, 2, 0), m_schedule->GetScheduledTime());
    EXPECT_EQ(Utc(2039, 12, 31, 23, 59), m_schedule->GetLastJobTime());

    // Saved again, the texts are escaped as written by hand above.
    ASSERT_TRUE(Tell(m_schedule->SaveSchedule()).saved);
    file = ReadWholeFile(Path());
    EXPECT_NE(std::string::npos, file.find("<path>C:\\Calls &amp; &lt;Old&gt;\\&quot;Caf\xe9&quot;"
                                           "</path>\r\n"));
    EXPECT_NE(std::string::npos, file.find("   <UserName>J&amp;J &lt;ops&gt;</UserName>\r\n"
                                           "   <Comment>Q1 &amp; Q2 &lt;weekly&gt; "
                                           "&quot;r\xe9sum\xe9&quot; &gt; all</Comment>\r\n"
                                           "</ArchiveJobSchedulingData>\r\n"));
    EXPECT_NE(std::string::npos, file.find("<ScheduledTime>2222128800</ScheduledTime>"));
}

TEST_F(JobArchSchedulerTest, ReadsAFileOfAnOlderVersion) {
    // Plain texts, 32-bit times, no user name or comment, keys in another case.
    ASSERT_TRUE(WriteWholeFile(Path(), WithLineEnds("<?xml version=\"1.0\" standalone=\"yes\" ?>\n"
                                                    "<ArchiveJobSchedulingData>\n"
                                                    "   <SpaceFolders>\n"
                                                    "      <path>C:\\Calls\\Sales</path>\n"
                                                    "   </SpaceFolders>\n"
                                                    "   <ENABLED>true</ENABLED>\n"
                                                    "   <SelectionType>1</SelectionType>\n"
                                                    "   <ScheduleType>1</ScheduleType>\n"
                                                    "   <ArchiveType>3</ArchiveType>\n"
                                                    "   <ArchivePath>E:\\Iso</ArchivePath>\n"
                                                    "   <ArchiveName>Nightly</ArchiveName>\n"
                                                    "   <MediaProcessing>1</MediaProcessing>\n"
                                                    "   <ArchStructureType>3</ArchStructureType>\n"
                                                    "   <ThresholdSize>4000</ThresholdSize>\n"
                                                    "   <CancelJob>FALSE</CancelJob>\n"
                                                    "   <LastJobTime>1767225600</LastJobTime>\n"
                                                    "   <ScheduledTime>2147483000</ScheduledTime>\n"
                                                    "   <DaysInterval>14</DaysInterval>\n"
                                                    "</ArchiveJobSchedulingData>\n",
                                                    "\r\n")));
    m_schedule->SetThreshold(700, 1);
    ASSERT_TRUE(ReadWhole(Tell(m_schedule->LoadSchedule())));
    EXPECT_EQ(std::vector<std::string>{"C:\\Calls\\Sales"}, Space());
    EXPECT_EQ(1, m_schedule->IsEnabled());
    EXPECT_EQ(1, m_schedule->GetSelectionType());
    EXPECT_EQ(3, m_schedule->GetArchiveType());
    EXPECT_STREQ("E:\\Iso", m_schedule->GetArchivePath());
    EXPECT_STREQ("Nightly", m_schedule->GetArchiveName());
    EXPECT_EQ(1, m_schedule->GetMediaProcessing());
    EXPECT_EQ(3, m_schedule->GetStructureType());
    EXPECT_EQ(4000, m_schedule->GetThresholdSize());
    EXPECT_EQ(0, m_schedule->GetCancelJob());
    EXPECT_EQ(1767225600, m_schedule->GetLastJobTime());
    EXPECT_EQ(2147483000, m_schedule->GetScheduledTime());
    EXPECT_EQ(14, m_schedule->GetDaysInterval());
    EXPECT_STREQ("", m_schedule->GetUserName());
    EXPECT_STREQ("", m_schedule->GetComment());
}

// A file that does not parse is set aside, and the schedule is what this copy
// last read or wrote, its unsaved changes dropped as any load drops them.
TEST_F(JobArchSchedulerTest, SetsAsideAFileThatDoesNotParseAndKeepsTheSchedule) {
    const std::string broken = "<ArchiveJobSchedulingData>\r\n   <Comment>a & b</Comment>\r\n"
                               "   <ArchiveName>Kept</Archive";
    m_schedule->GetArchiveSpace().RemoveAll();
    m_schedule->AddSpaceFolder("C:\\InMemory");
    m_schedule->SetArchiveName("Before");
    ASSERT_TRUE(Tell(m_schedule->SaveSchedule()).saved);
    ASSERT_TRUE(WriteWholeFile(Path(), broken));
    m_schedule->SetArchiveName("Unsaved");
    EXPECT_EQ(ESharedRead::Damaged, Tell(m_schedule->LoadSchedule()).read);
    EXPECT_EQ(std::vector<std::string>{"C:\\InMemory"}, Space());
    EXPECT_STREQ("Before", m_schedule->GetArchiveName());

    std::vector<std::string> names = FolderNames(m_temp.Path());
    std::vector<std::string> aside;
    for (const std::string& name : names) {
        if (name.rfind("schedule.xml.unreadable-", 0) == 0)
            aside.push_back(name);
    }
    ASSERT_EQ(1u, aside.size()) << ::testing::PrintToString(names);
    EXPECT_EQ(broken, ReadWholeFile(m_temp.File(aside[0])));
    EXPECT_FALSE(FileExists(Path()));

    ASSERT_TRUE(Tell(m_schedule->SaveSchedule()).saved);
    EXPECT_EQ(broken, ReadWholeFile(m_temp.File(aside[0])));
    ASSERT_TRUE(ReadWhole(Tell(m_schedule->LoadSchedule())));
    EXPECT_STREQ("Before", m_schedule->GetArchiveName());
}

// The schedule is read as every shared file: a file that holds nothing (none,
// empty, blanks, a BOM, a declaration or a comment alone) is no schedule and
// no damage: it stays, and stands for the schedule as this copy last read or
// wrote it, its folders too. A damaged one (text without the schedule's
// element, a NUL byte, another root) is set aside byte for byte and the user
// told; a folder of its name cannot be opened: it stays, is told, and a save
// fails and says why. Blanks and a declaration alone were set aside as
// unreadable, without a word; a damaged file was set aside without a word;
// an emptied file took every folder of the schedule away, so that every
// later run archived nothing.
TEST_F(JobArchSchedulerTest, ReadsAFileAsEverySharedFileIsRead) {
    struct Case {
        const char* name;
        std::string content;
        bool damaged;
    };
    const Case cases[] = {
        {"empty", "", false},
        {"blanks", " \r\n\t\r\n", false},
        {"a UTF-8 BOM", "\xEF\xBB\xBF", false},
        {"a declaration alone", "<?xml version=\"1.0\" standalone=\"yes\" ?>\r\n", false},
        {"a comment alone", "<!-- the schedule -->\r\n", false},
        {"text without the element", "Archive daily at 2\r\n", true},
        {"a NUL byte", std::string("<ArchiveJobSchedulingData>\0</ArchiveJobSchedulingData>", 54),
         true},
        {"another root", "<?xml version=\"1.0\" ?><data/>", true},
    };
    m_schedule->GetArchiveSpace().RemoveAll();
    m_schedule->AddSpaceFolder("C:\\Saved");
    ASSERT_TRUE(Tell(m_schedule->SaveSchedule()).saved);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Told().clear();
        ASSERT_TRUE(WriteWholeFile(Path(), c.content));
        m_schedule->GetArchiveSpace().RemoveAll();
        m_schedule->AddSpaceFolder("C:\\InMemory");
        EXPECT_EQ(c.damaged ? ESharedRead::Damaged : ESharedRead::Nothing,
                  Tell(m_schedule->LoadSchedule()).read);
        EXPECT_EQ(std::vector<std::string>{"C:\\Saved"}, Space());
        std::vector<std::string> aside;
        for (const std::string& name : FolderNames(m_temp.Path())) {
            if (name.rfind("schedule.xml.unreadable-", 0) == 0)
                aside.push_back(name);
        }
        if (!c.damaged) {
            EXPECT_TRUE(aside.empty());
            EXPECT_EQ(c.content, ReadWholeFile(Path()));
            EXPECT_TRUE(Told().empty());
        } else {
            ASSERT_EQ(1u, aside.size());
            EXPECT_EQ(c.content, ReadWholeFile(m_temp.File(aside[0])));
            ASSERT_EQ(1u, Told().size());
            EXPECT_NE(std::string::npos, Told()[0].find(aside[0])) << Told()[0];
            DeleteFileA(m_temp.File(aside[0]).c_str());
        }
        DeleteFileA(Path().c_str());
    }

    ASSERT_TRUE(CreateDirectoryA(Path().c_str(), nullptr));
    const SSharedOutcome loaded = m_schedule->LoadSchedule();
    EXPECT_EQ(ESharedRead::CannotOpen, loaded.read);
    EXPECT_NE(std::string::npos, std::string(loaded.problem).find("folder")) << loaded.problem;
    EXPECT_EQ(std::vector<std::string>{"C:\\Saved"}, Space());
    m_schedule->SetArchiveName("Changed");
    const SSharedOutcome saved = m_schedule->SaveSchedule();
    EXPECT_FALSE(saved.saved);
    EXPECT_NE(std::string::npos, std::string(saved.problem).find("folder")) << saved.problem;
    EXPECT_TRUE(GetFileAttributesA(Path().c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(std::vector<std::string>{"schedule.xml"}, FolderNames(m_temp.Path()));
    RemoveDirectoryA(Path().c_str());
    EXPECT_TRUE(theApp.m_prompts.empty());
}

// Two copies of the program change the schedule while both run: a save puts
// only this copy's changes since it last read or wrote the file on top of what
// the file holds, so neither loses the other's. A copy that changed nothing
// writes nothing (the file may even be read-only) and takes in the other's
// changes; a file that does not parse is set aside and this copy's written.
TEST_F(JobArchSchedulerTest, TwoCopiesKeepEachOthersScheduleChanges) {
    m_schedule->GetArchiveSpace().RemoveAll();
    m_schedule->AddSpaceFolder("C:\\Calls\\A");
    m_schedule->SetArchiveName("Base");
    ASSERT_TRUE(Tell(m_schedule->SaveSchedule()).saved);
    CTempFolder reports;
    ASSERT_TRUE(RunTestWithEnvironment("ScheduleChild.DISABLED_ChangesTheSchedule",
                                       OtherCopy() + " ZM_CHANGE=interval",
                                       reports.File("interval.json")));
    m_schedule->GetArchiveSpace().RemoveAt(0);
    m_schedule->AddSpaceFolder("C:\\Calls\\C");
    m_schedule->SetArchiveName("Mine");
    ASSERT_TRUE(Tell(m_schedule->SaveSchedule()).saved);
    const std::vector<std::string> both = {"C:\\Calls\\B", "C:\\Calls\\C"};
    EXPECT_EQ(both, Space());
    EXPECT_EQ(7, m_schedule->GetDaysInterval());
    std::string file = ReadWholeFile(Path());
    ASSERT_TRUE(ReadWhole(Tell(m_schedule->LoadSchedule())));
    EXPECT_EQ(both, Space()) << file;
    EXPECT_EQ(7, m_schedule->GetDaysInterval()) << file;
    EXPECT_STREQ("Mine", m_schedule->GetArchiveName());

    ASSERT_TRUE(RunTestWithEnvironment("ScheduleChild.DISABLED_ChangesTheSchedule",
                                       OtherCopy() + " ZM_CHANGE=selection",
                                       reports.File("selection.json")));
    file = ReadWholeFile(Path());
    ASSERT_TRUE(SetFileAttributesA(Path().c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(Tell(m_schedule->SaveSchedule()).saved);
    SetFileAttributesA(Path().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(file, ReadWholeFile(Path()));
    EXPECT_EQ(1, m_schedule->GetSelectionType());
    EXPECT_EQ(both, Space());

    ASSERT_TRUE(WriteWholeFile(Path(), "not a schedule"));
    m_schedule->SetArchiveName("Last");
    ASSERT_TRUE(Tell(m_schedule->SaveSchedule()).saved);
    ASSERT_TRUE(ReadWhole(Tell(m_schedule->LoadSchedule())));
    EXPECT_STREQ("Last", m_schedule->GetArchiveName());
    EXPECT_EQ(both, Space());
    int aside = 0;
    for (const std::string& name : FolderNames(m_temp.Path())) {
        if (name.rfind("schedule.xml.unreadable-", 0) == 0) {
            ++aside;
            EXPECT_EQ("not a schedule", ReadWholeFile(m_temp.File(name)));
        }
    }
    EXPECT_EQ(1, aside);
}

TEST_F(JobArchSchedulerTest, ReloadRestoresTheArchiveSpaceOfTheFile) {
    m_schedule->GetArchiveSpace().RemoveAll();
    m_schedule->AddSpaceFolder("C:\\Calls\\A");
    m_schedule->AddSpaceFolder("C:\\Calls\\B");
    ASSERT_TRUE(Tell(m_schedule->SaveSchedule()).saved);
    // What the settings page does before its Cancel.
    m_schedule->GetArchiveSpace().RemoveAt(0);
    m_schedule->AddSpaceFolder("C:\\Calls\\C");
    ASSERT_TRUE(ReadWhole(Tell(m_schedule->LoadSchedule())));
    EXPECT_EQ((std::vector<std::string>{"C:\\Calls\\A", "C:\\Calls\\B"}), Space());
}

TEST_F(JobArchSchedulerTest, AddsAFolderOnceWhateverItsCase) {
    std::string file = WithLineEnds("<ArchiveJobSchedulingData>\n   <SpaceFolders>\n"
                                    "      <path>C:\\Calls\\Sales</path>\n"
                                    "      <path>c:\\CALLS\\sales</path>\n"
                                    "      <PATH>C:\\Calls\\Other</PATH>\n"
                                    "      <path>C:\\Calls\\Support</path>\n"
                                    "   </SpaceFolders>\n</ArchiveJobSchedulingData>\n",
                                    "\r\n");
    ASSERT_TRUE(WriteWholeFile(Path(), file));
    ASSERT_TRUE(ReadWhole(Tell(m_schedule->LoadSchedule())));
    EXPECT_EQ((std::vector<std::string>{"C:\\Calls\\Sales", "C:\\Calls\\Support"}), Space());
    EXPECT_EQ(1, m_schedule->AddSpaceFolder("C:\\calls\\SUPPORT"));
    EXPECT_EQ(2, m_schedule->AddSpaceFolder("C:\\Calls\\New"));
    EXPECT_EQ(3, m_schedule->GetArchiveSpace().GetSize());
}

// A copy that never read or wrote the file has the schedule it started with.
TEST_F(JobArchSchedulerTest, AMissingFileLeavesAnEmptySpace) {
    m_schedule->AddSpaceFolder("C:\\Calls\\Added");
    m_schedule->SetArchiveName("Unsaved");
    ASSERT_FALSE(FileExists(Path()));
    EXPECT_EQ(ESharedRead::Nothing, Tell(m_schedule->LoadSchedule()).read);
    EXPECT_TRUE(Space().empty());
    EXPECT_STREQ("Quarrit Job", m_schedule->GetArchiveName());
}

// ---------------------------------------------------------------------------
// Construction and target

TEST_F(JobArchSchedulerTest, StartsWithTheDefaultsInTheDocumentsFolder) {
    EXPECT_EQ(0, m_schedule->IsEnabled());
    EXPECT_EQ(0, m_schedule->GetSelectionType());
    EXPECT_EQ(0, m_schedule->GetArchiveType());
    EXPECT_EQ(0, m_schedule->GetMediaProcessing());
    EXPECT_EQ(0, m_schedule->GetStructureType());
    EXPECT_EQ(700, m_schedule->GetThresholdSize());
    EXPECT_EQ(0, m_schedule->GetCancelJob());
    EXPECT_EQ(1, m_schedule->GetDaysInterval());
    EXPECT_EQ(0, m_schedule->GetScheduledTime());
    EXPECT_STREQ("Quarrit Job", m_schedule->GetArchiveName());
    EXPECT_TRUE(Space().empty());
    std::string path(m_schedule->GetArchivePath());
    ASSERT_FALSE(path.empty());
    EXPECT_NE('\\', path.back());
    EXPECT_NE("C:\\Temp\\", path);
    DWORD attributes = GetFileAttributesA(path.c_str());
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes) << path;
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY) << path;
}

TEST_F(JobArchSchedulerTest, TargetIsAFolderOrAFileStampedWithTheLocalTime) {
    g_now = Utc(2026, 5, 10, 14, 7, 9);
    UseZone(CentralEurope()); // 16:07:09 local
    struct {
        int type;
        const char* extension;
    } cases[] = {{1, nullptr}, {2, ".zip"}, {3, ".iso"}, {0, nullptr}, {7, nullptr}};
    for (const auto& c : cases) {
        m_schedule->SetArchivePath("D:\\Archive");
        m_schedule->SetArchiveName("Quarrit Job");
        m_schedule->SetArchiveType(static_cast<ArchiveType>(c.type));
        std::string target(m_schedule->GetJobTarget());
        EXPECT_STREQ("D:\\Archive\\", m_schedule->GetArchivePath()) << c.type;
        if (!c.extension) {
            EXPECT_EQ("D:\\Archive\\Quarrit Job\\", target) << c.type;
            continue;
        }
        const std::string head = "D:\\Archive\\Quarrit Job";
        ASSERT_EQ(0u, target.rfind(head, 0)) << target;
        ASSERT_GT(target.size(), head.size() + 4) << target;
        std::string stamp = target.substr(head.size(), target.size() - head.size() - 4);
        EXPECT_EQ(c.extension, target.substr(target.size() - 4)) << target;
        EXPECT_EQ(std::string::npos, stamp.find_first_of("./\\:")) << target;
        EXPECT_NE(std::string::npos, stamp.find("2026")) << target;
        // 16:07:09 in the zone's local time, on a 24- or 12-hour clock.
        EXPECT_TRUE(stamp.find("16_07_09") != std::string::npos ||
                    stamp.find(" 4_07_09") != std::string::npos)
            << target;
    }
}

// ---------------------------------------------------------------------------
// Scheduled runs on the archive manager with the disk archiver

class ScheduledDiskRun : public JobArchSchedulerTest {
protected:
    ScheduledDiskRun() {
        g_now = Utc(2026, 5, 10, 14, 7, 9);
        m_schedule->GetArchiveSpace().RemoveAll();
        m_schedule->SetEnabled(1);
        m_schedule->SetArchiveType(kArchiveDisk);
        MakeFolders(m_temp.File("archive"));
        m_schedule->SetArchivePath(m_temp.File("archive").c_str());
        m_schedule->SetArchiveName("Job");
        m_schedule->SetStructureType(0);
        m_schedule->SetThreshold(0, 0);
    }

    // A recording below the space folder; its bytes are kept to compare.
    std::string AddRecording(const std::string& relative, int32_t startTime) {
        std::string path = m_temp.File("space\\" + relative);
        std::string bytes = MakeRecordingBytes("2101", startTime, 4000, startTime);
        EXPECT_TRUE(WriteFileMakingFolders(path, bytes)) << path;
        m_bytes[path] = bytes;
        return path;
    }
    std::string Folder(const char* name) {
        std::string path = m_temp.File(std::string("space\\") + name);
        MakeFolders(path);
        return path;
    }
    void RunAndWait() {
        ASSERT_TRUE(m_schedule->RunScheduledJob())
            << static_cast<const char*>(m_schedule->GetRunProblem());
        WaitForTheRun();
    }
    // The paths and call ids of the logged job, sorted by path.
    std::vector<std::pair<std::string, int32_t>> LoggedCalls(int job) {
        std::vector<std::pair<std::string, int32_t>> calls;
        const CJobArchListEntry* entry = CArchiveLogger::GetInstance()->GetJob(job);
        for (int i = 0; entry && i < entry->GetFileCount(); ++i)
            calls.emplace_back(entry->GetFile(i)->GetPath(), entry->GetFile(i)->GetStartTime());
        std::sort(calls.begin(), calls.end());
        return calls;
    }
    // The contents of the files in the job's archive folder, sorted.
    std::vector<std::string> ArchivedContents() {
        std::vector<std::string> contents;
        std::string folder = m_temp.File("archive\\Job\\");
        for (const std::string& name : ArchiveNames(folder))
            contents.push_back(ReadWholeFile(folder + name));
        std::sort(contents.begin(), contents.end());
        return contents;
    }
    std::vector<std::string> Contents(const std::vector<std::string>& paths) {
        std::vector<std::string> contents;
        for (const std::string& path : paths)
            contents.push_back(m_bytes[path]);
        std::sort(contents.begin(), contents.end());
        return contents;
    }

    std::map<std::string, std::string> m_bytes;
};

TEST_F(ScheduledDiskRun, LogsAndDeletesOnlyWhatTheArchiveHolds) {
    const std::string a = AddRecording("A\\2101-call.zel", 1767225601);
    const std::string b = AddRecording("B\\2101-call.zel", 1767225602);
    const std::string c = AddRecording("B\\sub\\2101-other.zel", 1767225603);
    const std::string locked = AddRecording("A\\2101-locked.zel", 1767225604);
    // Its header does not read without the passphrase: the file's time stands
    // for its start time.
    const std::string encrypted = m_temp.File("space\\B\\2101-secret.zel");
    RecordingFields secret;
    secret.startTime = 1767225605;
    m_bytes[encrypted] = MakeHeaderV5(secret, LowercaseCheckString("secret"), 2) + "audio";
    ASSERT_TRUE(WriteWholeFile(encrypted, m_bytes[encrypted]));
    const FILETIME written = FileTimeOfTime(1767225000);
    ASSERT_TRUE(SetFileTimes(encrypted, nullptr, &written));
    m_schedule->AddSpaceFolder(Folder("A").c_str());
    m_schedule->AddSpaceFolder(Folder("B").c_str());
    m_schedule->SetMediaProcessing(1);
    // Unreadable while the run lasts: the archive cannot hold it.
    HANDLE lock = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, lock);
    RunAndWait();
    CloseHandle(lock);

    SArchiveProgress progress;
    CArchiveManager::GetInstance()->GetProgress(progress);
    EXPECT_EQ(4, progress.archived);
    ASSERT_EQ(1, CArchiveLogger::GetInstance()->GetJobCount());
    EXPECT_EQ((std::vector<std::pair<std::string, int32_t>>{
                  {a, 1767225601}, {b, 1767225602}, {encrypted, 1767225000}, {c, 1767225603}}),
              LoggedCalls(0));
    EXPECT_EQ(Contents({a, b, c, encrypted}), ArchivedContents());
    EXPECT_FALSE(FileExists(encrypted));
    EXPECT_FALSE(FileExists(a));
    EXPECT_FALSE(FileExists(b));
    EXPECT_FALSE(FileExists(c));
    EXPECT_EQ(m_bytes[locked], ReadWholeFile(locked));

    // The log on disk names the archived recordings, and only those, as its
    // calls; the one the run left out only as not archived.
    std::string log = ReadWholeFile(m_temp.File("archive.log"));
    const std::string calls = log.substr(0, log.find("</calls>"));
    EXPECT_NE(std::string::npos, calls.find(c)) << log;
    EXPECT_EQ(std::string::npos, calls.find("locked")) << log;
    EXPECT_NE(std::string::npos, log.find("<skipped>\r\n         <file>" + locked + "</file>"))
        << log;
    // The schedule file holds the run: the path with its backslash, the time,
    // the comment the first run made.
    std::string schedule = ReadWholeFile(Path());
    EXPECT_NE(std::string::npos,
              schedule.find("<ArchivePath>" + m_temp.File("archive\\") + "</ArchivePath>"));
    EXPECT_NE(std::string::npos, schedule.find("<LastJobTime>1778422029</LastJobTime>"));
    EXPECT_NE(std::string::npos,
              schedule.find("<Comment>arch_records_till_14_May_2026.09</Comment>"));
}

// An archive folder (the archive path and the job's name) that is a folder of
// the archive space itself, or the space folder reached by another spelling,
// is refused when the run starts: nothing is copied beside the recordings,
// logged or deleted, and the run says why.
TEST_F(ScheduledDiskRun, AnArchiveFolderThatIsASpaceFolderArchivesNothing) {
    const std::string a = AddRecording("A\\2101-call.zel", 1767225601);
    m_schedule->AddSpaceFolder(Folder("A").c_str());
    m_schedule->SetMediaProcessing(1);
    for (const char* path : {"space", "SPACE\\.\\"}) {
        SCOPED_TRACE(path);
        m_schedule->SetArchivePath(m_temp.File(path).c_str());
        m_schedule->SetArchiveName("A");
        theApp.m_prompts.clear();
        RunAndWait();
        EXPECT_EQ(m_bytes[a], ReadWholeFile(a));
        EXPECT_EQ(std::vector<std::string>{"2101-call.zel"},
                  FolderNames(m_temp.File("space\\A\\")));
        EXPECT_EQ(0, CArchiveLogger::GetInstance()->GetJobCount());
        ASSERT_EQ(1u, theApp.m_prompts.size());
        EXPECT_EQ(0u, theApp.m_prompts[0].find("The archive folder ")) << theApp.m_prompts[0];
        EXPECT_NE(std::string::npos,
                  theApp.m_prompts[0].find("is the folder of the recordings to archive"))
            << theApp.m_prompts[0];
        // A run that did nothing is no last run.
        EXPECT_NE(std::string::npos, ReadWholeFile(Path()).find("<LastJobTime>0</LastJobTime>"));
        EXPECT_EQ(0, m_schedule->GetLastJobTime());
    }
}

// An archive folder inside the archive space keeps its copies: the next run
// walks the space without them, archives and deletes only what came since,
// and logs only that.
TEST_F(ScheduledDiskRun, AnArchiveFolderInsideTheSpaceKeepsItsCopies) {
    const std::string a = AddRecording("A\\2101-first.zel", 1767225601);
    m_schedule->AddSpaceFolder(Folder("A").c_str());
    m_schedule->SetArchivePath(m_temp.File("space\\A").c_str());
    m_schedule->SetArchiveName("Job");
    m_schedule->SetMediaProcessing(1);
    theApp.m_prompts.clear();
    RunAndWait();
    EXPECT_FALSE(FileExists(a));
    const std::string firstCopy = m_temp.File("space\\A\\Job\\2101-first.zel");
    EXPECT_EQ(m_bytes[a], ReadWholeFile(firstCopy));

    const std::string b = AddRecording("A\\2101-second.zel", 1767225602);
    RunAndWait();
    EXPECT_FALSE(FileExists(b));
    EXPECT_EQ(m_bytes[a], ReadWholeFile(firstCopy)) << "the first run's copy was treated";
    EXPECT_EQ(m_bytes[b], ReadWholeFile(m_temp.File("space\\A\\Job\\2101-second.zel")));
    EXPECT_EQ((std::vector<std::string>{"2101-first.zel", "2101-second.zel"}),
              ArchiveNames(m_temp.File("space\\A\\Job\\")));
    ASSERT_EQ(2, CArchiveLogger::GetInstance()->GetJobCount());
    EXPECT_EQ((std::vector<std::pair<std::string, int32_t>>{{b, 1767225602}}), LoggedCalls(1));
    EXPECT_TRUE(theApp.m_prompts.empty()) << theApp.m_prompts.front();
}

// An earlier job's archive folder inside the space stays an archive when the
// job is named otherwise since: the next run writes a folder of its own, and
// neither takes the earlier copies for recordings nor deletes or strips them.
// It archives only what the space holds outside the archives.
TEST_F(ScheduledDiskRun, ARenamedJobLeavesTheEarlierArchiveInsideTheSpaceWhole) {
    const struct {
        int processing;
        const char* space;
    } cases[] = {{kMediaDelete, "D"}, {kMediaRemoveAudio, "R"}};
    int logged = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.space);
        const std::string space(c.space);
        const std::string first = AddRecording(space + "\\2101-first.zel", 1767225601);
        m_schedule->GetArchiveSpace().RemoveAll();
        m_schedule->AddSpaceFolder(Folder(c.space).c_str());
        m_schedule->SetArchivePath(m_temp.File("space\\" + space + "\\archive").c_str());
        m_schedule->SetArchiveName("Job1");
        m_schedule->SetMediaProcessing(c.processing);
        theApp.m_prompts.clear();
        RunAndWait();
        const std::string job1 = m_temp.File("space\\" + space + "\\archive\\Job1\\");
        ASSERT_EQ(std::vector<std::string>{"2101-first.zel"}, ArchiveNames(job1));
        ASSERT_EQ(m_bytes[first], ReadWholeFile(job1 + "2101-first.zel"));

        const std::string second = AddRecording(space + "\\2101-second.zel", 1767225602);
        m_schedule->SetArchiveName("Job2");
        RunAndWait();
        EXPECT_EQ(std::vector<std::string>{"2101-first.zel"}, ArchiveNames(job1));
        EXPECT_EQ(m_bytes[first], ReadWholeFile(job1 + "2101-first.zel"))
            << "the first archive's copy was treated";
        const std::string job2 = m_temp.File("space\\" + space + "\\archive\\Job2\\");
        EXPECT_EQ(m_bytes[second], ReadWholeFile(job2 + "2101-second.zel"));
        logged += 2;
        ASSERT_EQ(logged, CArchiveLogger::GetInstance()->GetJobCount());
        const auto calls = LoggedCalls(logged - 1);
        EXPECT_FALSE(calls.empty());
        for (const auto& call : calls)
            EXPECT_NE(0, call.first.compare(0, job1.size(), job1)) << call.first;
        EXPECT_TRUE(theApp.m_prompts.empty()) << theApp.m_prompts.front();
    }
}

// An archive folder inside the space that holds recordings of its own (there
// or further down, not an earlier archive's copies) is refused when the run
// starts, as one that is a space folder is: the walk leaves the archive folder
// out, so its recordings would never be archived and nothing would say so.
// Nothing is copied, logged or deleted, and the run says why.
TEST_F(ScheduledDiskRun, AnArchiveFolderInsideTheSpaceThatHoldsRecordingsArchivesNothing) {
    const std::string a = AddRecording("A\\2101-call.zel", 1767225601);
    const std::string kept = AddRecording("A\\versions\\2101-version.zel", 1767225602);
    const std::string deep = AddRecording("A\\old\\versions\\x\\2101-deep.zel", 1767225603);
    m_schedule->AddSpaceFolder(Folder("A").c_str());
    m_schedule->SetMediaProcessing(kMediaDelete);
    for (const char* path : {"space\\A", "space\\A\\old"}) {
        SCOPED_TRACE(path);
        m_schedule->SetArchivePath(m_temp.File(path).c_str());
        m_schedule->SetArchiveName("versions");
        theApp.m_prompts.clear();
        RunAndWait();
        for (const std::string& recording : {a, kept, deep})
            EXPECT_EQ(m_bytes[recording], ReadWholeFile(recording)) << recording;
        EXPECT_EQ(0, CArchiveLogger::GetInstance()->GetJobCount());
        ASSERT_EQ(1u, theApp.m_prompts.size());
        const std::string expected = "The archive folder " +
                                     m_temp.File(std::string(path) + "\\versions\\") +
                                     " lies in the folder of the recordings to archive (" +
                                     m_temp.File("space\\A") + ") and holds recordings";
        EXPECT_EQ(expected, theApp.m_prompts[0].substr(0, expected.size())) << theApp.m_prompts[0];
    }
}

// Another copy of the program archives the space into Job1 and logs it after
// this copy read the log at its start. This copy reads the log again as its
// next run (into Job2) starts, so it knows Job1 for an archive: it archives
// only what came since, and leaves Job1's copies where they are.
TEST_F(ScheduledDiskRun, AnArchiveAnotherCopyLoggedSinceThisOneStartedIsKnown) {
    const std::string a = AddRecording("A\\2101-first.zel", 1767225601);
    const std::string b = AddRecording("A\\sub\\2101-second.zel", 1767225602);
    m_schedule->AddSpaceFolder(Folder("A").c_str());
    m_schedule->SetArchivePath(m_temp.File("space\\A\\archive").c_str());
    m_schedule->SetArchiveName("Job1");
    m_schedule->SetMediaProcessing(kMediaDelete);
    ASSERT_TRUE(Tell(m_schedule->SaveSchedule()).saved);
    CTempFolder reports;
    ASSERT_TRUE(RunTestWithEnvironment("ScheduleChild.DISABLED_RunsTheScheduledJob", OtherCopy(),
                                       reports.File("child.json")));
    const std::string job1 = m_temp.File("space\\A\\archive\\Job1\\");
    ASSERT_EQ((std::vector<std::string>{"2101-first.zel", "2101-second.zel"}), ArchiveNames(job1));
    ASSERT_FALSE(FileExists(a));

    const std::string c = AddRecording("A\\2101-third.zel", 1767225603);
    m_schedule->SetArchiveName("Job2");
    theApp.m_prompts.clear();
    RunAndWait();
    SArchiveProgress progress;
    CArchiveManager::GetInstance()->GetProgress(progress);
    EXPECT_EQ(1, progress.handed);
    EXPECT_EQ(1, progress.archived);
    EXPECT_EQ(m_bytes[a], ReadWholeFile(job1 + "2101-first.zel"));
    EXPECT_EQ(m_bytes[b], ReadWholeFile(job1 + "2101-second.zel"));
    EXPECT_EQ(m_bytes[c], ReadWholeFile(m_temp.File("space\\A\\archive\\Job2\\2101-third.zel")));
    EXPECT_FALSE(FileExists(c));
    EXPECT_EQ(2, CArchiveLogger::GetInstance()->GetJobCount());
    EXPECT_TRUE(theApp.m_prompts.empty()) << theApp.m_prompts.front();
}

// A log found damaged when the program starts (cut off in a job written
// after Job1, as a machine that stopped leaves it): the jobs that can be read
// from it stay known, so the first run neither takes Job1's copies for
// recordings nor deletes them. The damaged file is kept aside, the new log
// holds what could be read and the run's own job, and the user is told.
TEST_F(ScheduledDiskRun, ADamagedLogAtTheStartLeavesItsArchivesWhole) {
    const std::string a = AddRecording("A\\2101-first.zel", 1767225601);
    m_schedule->AddSpaceFolder(Folder("A").c_str());
    m_schedule->SetArchivePath(m_temp.File("space\\A\\archive").c_str());
    m_schedule->SetArchiveName("Job1");
    m_schedule->SetMediaProcessing(kMediaDelete);
    RunAndWait();
    const std::string job1 = m_temp.File("space\\A\\archive\\Job1\\");
    ASSERT_EQ(std::vector<std::string>{"2101-first.zel"}, ArchiveNames(job1));
    const std::string log = m_temp.File("archive.log");
    std::string damaged = ReadWholeFile(log);
    damaged = damaged.substr(0, damaged.find("</Root>")) + "   <entry id = 1778500000>\r\n" +
              "      <target>" + m_temp.File("space\\A\\archive\\Job0\\") + "</target>\r\n" +
              "      <calls>\r\n         <call_id>17672";
    ASSERT_TRUE(WriteWholeFile(log, damaged));
    Told().clear();

    // The program starts again, the log first, as the frame loads them.
    CJobArchScheduler::DeleteInstance();
    CArchiveLogger::GetInstance()->SetFilePath(log.c_str());
    Tell(CArchiveLogger::GetInstance()->Load(true));
    m_schedule = CJobArchScheduler::GetInstance();
    m_schedule->SetFilePath(Path().c_str());
    ASSERT_TRUE(ReadWhole(Tell(m_schedule->LoadSchedule())));
    ASSERT_EQ(1u, Told().size());
    const std::string problem = Told()[0];
    EXPECT_NE(std::string::npos, problem.find("Your archive log could not be read from\n" + log))
        << problem;
    EXPECT_NE(std::string::npos, problem.find("What could be read of it is kept")) << problem;
    EXPECT_EQ(2, CArchiveLogger::GetInstance()->GetJobCount());

    const std::string c = AddRecording("A\\2101-second.zel", 1767225602);
    m_schedule->SetArchiveName("Job2");
    RunAndWait();
    SArchiveProgress progress;
    CArchiveManager::GetInstance()->GetProgress(progress);
    EXPECT_EQ(1, progress.handed);
    EXPECT_EQ(m_bytes[a], ReadWholeFile(job1 + "2101-first.zel"));
    EXPECT_FALSE(FileExists(c));
    int aside = 0;
    for (const std::string& name : FolderNames(m_temp.Path())) {
        if (name.rfind("archive.log.unreadable-", 0) == 0) {
            ++aside;
            EXPECT_EQ(damaged, ReadWholeFile(m_temp.File(name)));
        }
    }
    EXPECT_EQ(1, aside);
    CArchiveLogger::DeleteInstance();
    CArchiveLogger::GetInstance()->SetFilePath(log.c_str());
    ASSERT_TRUE(ReadWhole(Tell(CArchiveLogger::GetInstance()->Load(true))));
    EXPECT_EQ(3, CArchiveLogger::GetInstance()->GetJobCount());
}

// The archive log emptied while the program was closed (as lost, or another
// machine's): two runs archived the space S into folders below their archive
// path, deleting the originals; the program starts again with a log that
// knows no job, and two recordings come. The next run archives those two
// alone: the folders of the earlier runs are known by the marks their runs
// left in them, and the schedule's archive path is never walked, so none of
// their copies is taken for a recording, archived again or deleted. A
// recording put into an earlier archive since is named as left out, with why;
// so is each copy of an archive that an older version wrote (no mark), which
// stays where it is in the archive path.
struct SEmptiedLogCase {
    const char* name;
    const char* archivePath; // below the space folders
    const char* jobs[3];     // the job's name at each run
    bool marksGone;          // the earlier archives are an older version's
    const char* why;         // why the third run leaves the recordings in them out
};

const SEmptiedLogCase kEmptiedLogCases[] = {
    {"a folder for each run",
     "S\\archive",
     {"Job1", "Job2", "Job3"},
     false,
     "it lies in the folder of an earlier archive"},
    {"one folder for every run",
     "S\\archive",
     {"Job", "Job", "Job"},
     false,
     "it lies in the folder of an earlier archive"},
    {"the archive path is the space folder",
     "S",
     {"Job1", "Job2", "Job3"},
     false,
     "it lies in the folder of an earlier archive"},
    {"archives of an older version",
     "S\\archive",
     {"Job1", "Job2", "Job3"},
     true,
     "it lies in the archive path of the scheduled job"},
};

class EmptiedLogRun : public ScheduledDiskRun,
                      public ::testing::WithParamInterface<SEmptiedLogCase> {};

TEST_P(EmptiedLogRun, TakesNoEarlierArchiveApart) {
    const SEmptiedLogCase& c = GetParam();
    const std::string space = Folder("S");
    m_schedule->AddSpaceFolder(space.c_str());
    m_schedule->SetArchivePath(m_temp.File(std::string("space\\") + c.archivePath).c_str());
    m_schedule->SetMediaProcessing(kMediaDelete);
    const std::string archivePath = m_temp.File(std::string("space\\") + c.archivePath + "\\");
    int32_t call = 1767225601;
    for (int run = 0; run < 2; ++run) {
        AddRecording("S\\2101-r" + std::to_string(run) + "a.zel", call++);
        AddRecording("S\\sub\\2101-r" + std::to_string(run) + "b.zel", call++);
        m_schedule->SetArchiveName(c.jobs[run]);
        RunAndWait();
        ASSERT_EQ(run + 1, CArchiveLogger::GetInstance()->GetJobCount());
    }
    const std::string first = archivePath + c.jobs[0] + "\\";
    const std::string stray = first + "2101-stray.zel";
    AddRecording(stray.substr(m_temp.File("space\\").size()), call++);
    // What the earlier archives hold, save their marks, which a run into one
    // of them adds to.
    std::map<std::string, std::string> before;
    for (const char* job : {c.jobs[0], c.jobs[1]}) {
        const std::string folder = archivePath + job + "\\";
        ASSERT_TRUE(FileExists(folder + kArchiveFolderMarkName)) << job;
        if (c.marksGone) {
            ASSERT_TRUE(::DeleteFileA((folder + kArchiveFolderMarkName).c_str()));
        }
        for (const std::string& name : ArchiveNames(folder))
            before[std::string(job) + "\\" + name] = ReadWholeFile(folder + name);
    }
    // The four copies and the stray.
    ASSERT_EQ(5, std::count_if(before.begin(), before.end(), [](const auto& held) {
                  return held.first.size() > 4 &&
                         held.first.substr(held.first.size() - 4) == ".zel";
              }));

    // The program ends, the log is emptied, and it starts again.
    CJobArchScheduler::DeleteInstance();
    const std::string log = m_temp.File("archive.log");
    ASSERT_TRUE(WriteWholeFile(log, ""));
    CArchiveLogger::GetInstance()->SetFilePath(log.c_str());
    m_schedule = CJobArchScheduler::GetInstance();
    m_schedule->SetFilePath(Path().c_str());
    ASSERT_TRUE(ReadWhole(Tell(m_schedule->LoadSchedule())));
    ASSERT_EQ(0, CArchiveLogger::GetInstance()->GetJobCount());
    const std::string a = AddRecording("S\\2101-new-a.zel", call++);
    const std::string b = AddRecording("S\\sub\\2101-new-b.zel", call++);
    m_schedule->SetArchiveName(c.jobs[2]);
    theApp.m_prompts.clear();
    RunAndWait();

    SArchiveProgress progress;
    CArchiveManager::GetInstance()->GetProgress(progress);
    EXPECT_EQ(2, progress.handed);
    EXPECT_EQ(2, progress.archived);
    EXPECT_FALSE(FileExists(a));
    EXPECT_FALSE(FileExists(b));
    std::map<std::string, std::string> after;
    for (const auto& held : before)
        after[held.first] = ReadWholeFile(archivePath + held.first);
    EXPECT_TRUE(before == after) << "an earlier archive was taken apart";
    ASSERT_EQ(1, CArchiveLogger::GetInstance()->GetJobCount());
    EXPECT_EQ((std::vector<std::pair<std::string, int32_t>>{{a, call - 2}, {b, call - 1}}),
              LoggedCalls(0));
    // Each recording left out is named once, with why.
    const size_t named = c.marksGone ? 5 : 1;
    ASSERT_EQ(1u, theApp.m_prompts.size());
    const std::string& message = theApp.m_prompts[0];
    EXPECT_NE(std::string::npos, message.find(std::to_string(named) + " recording(s) not archived"))
        << message;
    EXPECT_NE(std::string::npos, message.find(stray + " - " + c.why)) << message;
    EXPECT_EQ(m_bytes[stray], ReadWholeFile(stray));
}

INSTANTIATE_TEST_SUITE_P(Cases, EmptiedLogRun, ::testing::ValuesIn(kEmptiedLogCases),
                         [](const ::testing::TestParamInfo<SEmptiedLogCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

// On a terminal server every user's copy of the program runs the schedule.
// Two copies whose timers come due for one run at the same moment: one runs
// it and the other, finding the run lock held or the run done, does not. The
// log holds one account of the run, one archive is written, every original
// deleted is in it byte for byte, and the schedule records the run. (The
// copies start a second and a half apart, within one minute, while the test
// holds the log's lock, which a run waits for as it reads the log: two runs
// that both started would walk the space side by side.)
TEST_F(ScheduledDiskRun, TwoCopiesDueForOneRunRunItOnce) {
    std::vector<std::string> originals;
    for (int i = 0; i < 6; ++i)
        originals.push_back(
            AddRecording("A\\2101-call" + std::to_string(i) + ".zel", 1767225601 + i));
    m_schedule->AddSpaceFolder(Folder("A").c_str());
    m_schedule->SetArchiveType(kArchiveZip);
    m_schedule->SetMediaProcessing(kMediaDelete);
    const LONGLONG due = static_cast<LONGLONG>(time(nullptr)) - 60;
    m_schedule->SetScheduledTime(due);
    m_schedule->SetLastJobTime(due - 86400);
    ASSERT_TRUE(Tell(m_schedule->SaveSchedule()).saved);

    const std::string prefix = "zm-schedule-" + std::to_string(GetCurrentProcessId());
    HANDLE ready = CreateSemaphoreA(nullptr, 0, 2, (prefix + "-ready").c_str());
    ASSERT_NE(nullptr, ready);
    std::vector<HANDLE> go;
    SetEnvironmentVariableA("ZM_SCHEDULE", Path().c_str());
    SetEnvironmentVariableA("ZM_ARCHIVE_LOG", m_temp.File("archive.log").c_str());
    SetEnvironmentVariableA("ZM_READY", (prefix + "-ready").c_str());
    SetEnvironmentVariableA("ZM_OCCURRENCE", std::to_string(due).c_str());
    CTempFolder reports;
    std::vector<PROCESS_INFORMATION> copies(2);
    for (size_t i = 0; i < copies.size(); ++i) {
        const std::string goName = prefix + "-go" + std::to_string(i);
        go.push_back(CreateEventA(nullptr, TRUE, FALSE, goName.c_str()));
        ASSERT_NE(nullptr, go.back());
        SetEnvironmentVariableA("ZM_GO", goName.c_str());
        std::string command = ChildTestCommand("ScheduleChild.DISABLED_RunsTheScheduledJob",
                                               reports.File(std::to_string(i) + ".json"));
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &copies[i]));
    }
    for (const char* name : {"ZM_SCHEDULE", "ZM_ARCHIVE_LOG", "ZM_GO", "ZM_READY", "ZM_OCCURRENCE"})
        SetEnvironmentVariableA(name, nullptr);
    for (size_t i = 0; i < copies.size(); ++i)
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ready, kChildTimeoutMs));
    {
        CCrossProcessLock logLock;
        ASSERT_TRUE(logLock.AcquireBeside(m_temp.File("archive.log").c_str()));
        for (HANDLE start : go) {
            SetEvent(start);
            Sleep(1500);
        }
    }
    for (size_t i = 0; i < copies.size(); ++i) {
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(copies[i].hProcess, kChildTimeoutMs));
        CloseHandle(copies[i].hThread);
        CloseHandle(copies[i].hProcess);
        EXPECT_TRUE(ChildTestsPassed(reports.File(std::to_string(i) + ".json"), 1));
    }
    for (HANDLE start : go)
        CloseHandle(start);
    CloseHandle(ready);

    CArchiveLogger::DeleteInstance();
    CArchiveLogger::GetInstance()->SetFilePath(m_temp.File("archive.log").c_str());
    ASSERT_TRUE(ReadWhole(Tell(CArchiveLogger::GetInstance()->Load(true))));
    ASSERT_EQ(1, CArchiveLogger::GetInstance()->GetJobCount()) << "one account of the run";
    const std::vector<std::string> archives = FolderNames(m_temp.File("archive\\"));
    ASSERT_EQ(1u, archives.size()) << ::testing::PrintToString(archives);
    const std::string out = m_temp.File("extracted");
    ASSERT_TRUE(CreateDirectoryA(out.c_str(), nullptr));
    const HostTools::SToolRun unzip = HostTools::RunHost(
        "unzip -q " + HostTools::HostQuoted(m_temp.File("archive\\" + archives[0])) + " -d " +
        HostTools::HostQuoted(out));
    ASSERT_TRUE(unzip.ok) << unzip.output;
    std::vector<std::string> held;
    for (const std::string& name : FolderNames(out + "\\"))
        held.push_back(ReadWholeFile(out + "\\" + name));
    std::sort(held.begin(), held.end());
    EXPECT_EQ(Contents(originals), held);
    for (const std::string& original : originals)
        EXPECT_FALSE(FileExists(original)) << original;
    EXPECT_EQ(static_cast<int>(originals.size()),
              CArchiveLogger::GetInstance()->GetJob(0)->GetFileCount());
    ASSERT_TRUE(ReadWhole(Tell(m_schedule->LoadSchedule())));
    EXPECT_GE(m_schedule->GetLastJobTime(), due);
}

// A run's closing message counts the archived calls and names each original
// it archived but could not delete (a read-only recording, which Wine, as
// Windows, refuses to delete, even for root), which stays.
TEST_F(ScheduledDiskRun, TheRunsMessageNamesTheOriginalsItCouldNotDelete) {
    const std::string kept = AddRecording("A\\2101-kept.zel", 1767225601);
    const std::string gone = AddRecording("A\\2101-gone.zel", 1767225602);
    ASSERT_TRUE(SetFileAttributesA(kept.c_str(), FILE_ATTRIBUTE_READONLY));
    m_schedule->AddSpaceFolder(Folder("A").c_str());
    m_schedule->SetMediaProcessing(1);
    RunAndWait();
    SetFileAttributesA(kept.c_str(), FILE_ATTRIBUTE_NORMAL);

    CArchiveManager* manager = CArchiveManager::GetInstance();
    SArchiveProgress progress;
    manager->GetProgress(progress);
    const std::string text = static_cast<const char*>(
        FormatScheduledRunEnd(true, progress, manager->GetUntreatedOriginals(), false));
    const std::string head = "Archive Calls finished: 2 (from 2) calls archived.\n\n1 archived "
                             "original call(s) could not be deleted:\n" +
                             kept + " - ";
    EXPECT_EQ(head, text.substr(0, head.size())) << text;
    EXPECT_LT(head.size(), text.size()) << "the reason";
    EXPECT_EQ(m_bytes[kept], ReadWholeFile(kept));
    EXPECT_FALSE(FileExists(gone));
    ASSERT_EQ(1, CArchiveLogger::GetInstance()->GetJobCount());
    EXPECT_EQ(2u, LoggedCalls(0).size()) << "both are in the archive";
}

TEST_F(ScheduledDiskRun, ARunThatArchivesNothingSavesTheScheduleAndLogsNothing) {
    m_schedule->AddSpaceFolder(Folder("Empty").c_str());
    m_schedule->SetMediaProcessing(1);
    RunAndWait();
    EXPECT_EQ(0, CArchiveLogger::GetInstance()->GetJobCount());
    EXPECT_FALSE(FileExists(m_temp.File("archive.log")));
    EXPECT_NE(std::string::npos,
              ReadWholeFile(Path()).find("<LastJobTime>1778422029</LastJobTime>"));
}

// A run whose schedule cannot be saved (a read-only file) keeps its last run's
// time in this copy alone, so that another copy, or this one's next start,
// runs the job again: the run's outcome says so, once. It was told to nobody.
TEST_F(ScheduledDiskRun, AScheduleThatCannotBeSavedIsToldWithTheRun) {
    m_schedule->AddSpaceFolder(Folder("Empty").c_str());
    ASSERT_TRUE(Tell(m_schedule->SaveSchedule()).saved);
    const std::string before = ReadWholeFile(Path());
    ASSERT_TRUE(SetFileAttributesA(Path().c_str(), FILE_ATTRIBUTE_READONLY));
    RunAndWait();
    SetFileAttributesA(Path().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(before, ReadWholeFile(Path()));
    const std::string problem(m_schedule->GetRunProblem());
    EXPECT_EQ(0u, problem.find("Your archive schedule could not be saved to\n" + Path() +
                               "\n\nThe file is read-only."))
        << problem;
    EXPECT_EQ(problem.find("Your archive schedule"), problem.rfind("Your archive schedule"))
        << problem;
}

// Fills the file system at folder (a Win32 path with its trailing backslash)
// with one file until a write fails.
void FillUp(const std::string& folder) {
    HANDLE file = CreateFileA((folder + "filler").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    const std::string block(4096, 'x');
    DWORD written = 0;
    while (WriteFile(file, block.data(), static_cast<DWORD>(block.size()), &written, nullptr) &&
           written == block.size()) {
    }
    CloseHandle(file);
}

// The log is on disk before any original goes: a log that cannot be saved (a
// folder at its path, a full disk) leaves every original where it was, and the
// run's outcome says why. The job stays in the log in memory, and its next
// save writes it.
TEST_F(ScheduledDiskRun, AnUnsavableLogLeavesTheOriginalsAndTheRunSaysWhy) {
    for (const char* cause : {"a folder at the log's path", "a full disk"}) {
        SCOPED_TRACE(cause);
        const bool fullDisk = std::string(cause) == "a full disk";
        std::unique_ptr<CSmallFileSystem> disk;
        std::string log = m_temp.File("archive.log");
        if (fullDisk) {
            disk.reset(new CSmallFileSystem(m_temp, "full", "64k"));
            if (!disk->Mounted()) {
                std::printf("skipped the full disk: it could not be mounted (%s)\n",
                            disk->Error().c_str());
                continue;
            }
            log = disk->Path() + "archive.log";
            FillUp(disk->Path());
        } else {
            ASSERT_TRUE(CreateDirectoryA(log.c_str(), nullptr));
        }
        CArchiveLogger::DeleteInstance();
        CArchiveLogger::GetInstance()->SetFilePath(log.c_str());
        const std::string a = AddRecording("A\\2101-kept.zel", 1767225601);
        m_schedule->GetArchiveSpace().RemoveAll();
        m_schedule->AddSpaceFolder(Folder("A").c_str());
        m_schedule->SetMediaProcessing(1);
        RunAndWait();

        EXPECT_EQ(m_bytes[a], ReadWholeFile(a)) << "the original stays";
        const std::string problem(m_schedule->GetRunProblem());
        EXPECT_NE(std::string::npos, problem.find("Your archive log could not be saved to\n" + log))
            << problem;
        // The system's own words for a full disk ("Disk full" under Wine).
        std::string lower = problem;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        EXPECT_NE(std::string::npos,
                  lower.find(fullDisk ? "disk" : "a folder stands where the file should be"))
            << problem;
        EXPECT_NE(std::string::npos, problem.find("The original calls were not deleted."))
            << problem;
        EXPECT_EQ(1, CArchiveLogger::GetInstance()->GetJobCount());

        // Once the log can be written again, its next save holds the job.
        if (fullDisk)
            ASSERT_TRUE(DeleteFileA((disk->Path() + "filler").c_str()));
        else
            ASSERT_TRUE(RemoveDirectoryA(log.c_str()));
        EXPECT_TRUE(Tell(CArchiveLogger::GetInstance()->Save()).saved);
        EXPECT_NE(std::string::npos, ReadWholeFile(log).find(a));
        CArchiveLogger::DeleteInstance();
        DeleteFileA(log.c_str());
        RemoveFolderTree(m_temp.File("archive\\Job"));
    }
    // A run whose log is saved tells of no problem.
    CArchiveLogger::GetInstance()->SetFilePath(m_temp.File("archive.log").c_str());
    RunAndWait();
    EXPECT_EQ("", std::string(m_schedule->GetRunProblem()));
}

TEST_F(ScheduledDiskRun, EachRunLogsAndTreatsOnlyItsOwnFiles) {
    const std::string a = AddRecording("A\\2101-first.zel", 1767225601);
    const std::string b = AddRecording("B\\2101-second.zel", 1767225602);
    m_schedule->AddSpaceFolder(Folder("A").c_str());
    m_schedule->SetMediaProcessing(0);
    RunAndWait();
    m_schedule->GetArchiveSpace().RemoveAll();
    m_schedule->AddSpaceFolder(Folder("B").c_str());
    m_schedule->SetMediaProcessing(1);
    RunAndWait();

    ASSERT_EQ(2, CArchiveLogger::GetInstance()->GetJobCount());
    EXPECT_EQ((std::vector<std::pair<std::string, int32_t>>{{a, 1767225601}}), LoggedCalls(0));
    EXPECT_EQ((std::vector<std::pair<std::string, int32_t>>{{b, 1767225602}}), LoggedCalls(1));
    EXPECT_EQ(m_bytes[a], ReadWholeFile(a)); // the first run kept it; the second is not its run
    EXPECT_FALSE(FileExists(b));
}

} // namespace
