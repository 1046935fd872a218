// CallVolumeCharts.cpp: the six call volume charts of the list (calls,
// average length and distinct Caller IDs per user ID, the timeline, calls by
// length and by hour of the day), each a series of the report's content and a
// chart of its own section; and kReportCharts, made of them alone.
#include "ReportBuilders.h"

#include "CallVolumeSeries.h"
#include "CountedCalls.h"

#include "Histogram.h"
#include "ReportBuild.h"
#include "ReportCalls.h"
#include "ReportConverters.h"
#include "ReportModel.h"
#include "ReportStyles.h"
#include "ReportTime.h"
#include "ScoredFileListEntry.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// More distinct months than this make the timeline count per month: a point a
// day over a longer period would crowd the axis.
const int kMostMonthsByDay = 4;

// Visits the list's counted calls in list order, once an entry asking whether
// the user still wants the report; stops when not.
void VisitCalls(const CReportCalls& list, const std::function<bool()>& keepGoing,
                const std::function<void(const CScoredFileListEntry&)>& visit) {
    for (int i = 0; i < list.GetRecordingCount(); ++i) {
        if (!keepGoing())
            return;
        if (const CScoredFileListEntry* pEntry = CountedCall(list, i))
            visit(*pEntry);
    }
}

// The local time of a start time; false for a call without one (start time 0),
// which has no date and no hour.
bool DatedCall(const CScoredFileListEntry& entry, SReportTime& local) {
    return entry.GetStartTime() != 0 && ReportLocalTime(entry.GetStartTime(), local);
}

void SortAscending(CSeries& series) {
    // Stable, so that users of equal values keep the order of their first call.
    std::stable_sort(
        series.begin(), series.end(),
        [](const SSeriesPoint& a, const SSeriesPoint& b) { return a.value < b.value; });
}

std::string Format(const char* format, int value) {
    char text[128];
    snprintf(text, sizeof text, format, value);
    return text;
}

// Per user ID, in the order of each user's first call.
template <typename T> class CPerUser {
public:
    T& operator[](const std::string& userId) {
        auto found = m_index.find(userId);
        if (found == m_index.end()) {
            found = m_index.emplace(userId, m_values.size()).first;
            m_values.emplace_back(userId, T());
        }
        return m_values[found->second].second;
    }
    const std::vector<std::pair<std::string, T>>& InOrder() const { return m_values; }

private:
    std::map<std::string, size_t> m_index;
    std::vector<std::pair<std::string, T>> m_values;
};

// Whether the timeline goes day by day: its dated calls fall in few calendar
// months. Two Januaries of different years are two months.
bool SpansFewMonths(const std::vector<SReportTime>& starts) {
    std::set<int> months;
    for (const SReportTime& start : starts)
        months.insert(start.MonthKey());
    return static_cast<int>(months.size()) <= kMostMonthsByDay;
}

std::string ChartTitle(const char* format, const std::string& first, const std::string& last) {
    std::string title = format;
    const size_t second = title.rfind("%s");
    title.replace(second, 2, last);
    title.replace(title.find("%s"), 2, first);
    return title;
}

std::string GenerationTime() {
    const SReportTime now = ReportNow();
    char time[32];
    snprintf(time, sizeof time, " %02d:%02d:%02d", now.hour, now.minute, now.second);
    return FormatReportLongDate(now) + time;
}

// How one chart looks; the rest is the same for all six.
struct SChartSetup {
    int dataKey;
    int section;
    const char* title; // with the list's first and last date
    int line;          // 1 line chart, 0 horizontal bars
    const char* yTitle;
    CRect chartRect;
    CRect plotArea;
    const char* legendTitle; // line charts only
};

// By data key; the section sets the order of the pages.
const SChartSetup kUserCallCountChart = {
    2001, 2, "Call Volume - %s to %s", 0, "Call Count", kPageChartRect, kBarPlotArea, ""};
const SChartSetup kUserAverageLengthChart = {2002,
                                             3,
                                             "Average Call Length - %s to %s",
                                             0,
                                             "Average Call Length (sec)",
                                             kPageChartRect,
                                             kBarPlotArea,
                                             ""};
const SChartSetup kUserCallerIdChart = {2003,
                                        4,
                                        "Call Volume by Caller ID - %s to %s",
                                        0,
                                        "Unique Caller ID Count",
                                        kPageChartRect,
                                        kBarPlotArea,
                                        ""};
const SChartSetup kTimelineChart = {2004,
                                    5,
                                    "Call Volume Timeline - %s to %s",
                                    1,
                                    "Call Count",
                                    CRect(0, 0, 695, 870),
                                    CRect(90, 50, 610, 650),
                                    "CALL VOLUME TIMELINE"};
const SChartSetup kLengthDistributionChart = {
    2006, 6, "Call Volume by Length - %s to %s", 0, "Call Count", kPageChartRect, kBarPlotArea, ""};
const SChartSetup kHourDistributionChart = {2005,
                                            7,
                                            "Call Volume by Hour - %s to %s",
                                            1,
                                            "Call Count",
                                            kPageChartRect,
                                            kLinePlotArea,
                                            "CALL VOLUME BY HOUR"};

// The texts written over a chart: the time it was made, and the list summary
// in two columns of three, whose rows lie at other heights on a line chart
// than on bars.
struct SChartFont {
    int size;
    const char* face;
    int bold;
};
const SChartFont kStampFont = {14, "Arial", 0};
const SChartFont kSummaryFont = {14, "Arial", 1};
const CPoint kStampPlace(500, 5);

enum ESummaryText {
    kSourceSummary,
    kUsersSummary,
    kLengthSummary,
    kRangeSummary,
    kCallsSummary,
    kAverageSummary,
    kSummaryTexts
};
struct SSummaryPlace {
    ESummaryText text;
    int x;
    int y;
};
const SSummaryPlace kLineChartSummary[] = {
    {kSourceSummary, 50, 20}, {kRangeSummary, 450, 20}, {kUsersSummary, 50, 36},
    {kCallsSummary, 450, 36}, {kLengthSummary, 50, 52}, {kAverageSummary, 450, 52},
};
const SSummaryPlace kBarChartSummary[] = {
    {kSourceSummary, 50, 60}, {kUsersSummary, 50, 76},  {kLengthSummary, 50, 92},
    {kRangeSummary, 450, 60}, {kCallsSummary, 450, 76}, {kAverageSummary, 450, 92},
};

void AddChartText(CHistogram& chart, const CPoint& place, const std::string& text,
                  const SChartFont& font) {
    chart.AddText(place.x, place.y, text, font.size, font.face, font.bold);
}

// Builds the chart of the setup with the list summary written over it and
// adds it to its section of the build's report.
void AddVolumeChart(CReportBuild& build, const SChartSetup& setup) {
    auto* chart = new CHistogram;
    chart->SetDataKey(setup.dataKey);
    chart->SetTitle(ChartTitle(setup.title, build.GetFirstDate(), build.GetLastDate()));
    chart->SetRect(setup.chartRect);
    chart->SetPlotArea(setup.plotArea);
    chart->SetAxisTitles(setup.line ? "Time Distribution" : "", setup.yTitle);
    if (setup.line) {
        chart->SetType(1);
        chart->Set3D(1, 10.0);
        chart->SetLabelAngle(45.0);
        chart->SetLegend(1, setup.legendTitle);
    } else {
        chart->SetSwapXY(1);
        chart->SetType(0);
    }
    AddChartConverters(*chart);

    std::string texts[kSummaryTexts];
    texts[kSourceSummary] = "Call Source: " + build.GetSourceText();
    texts[kUsersSummary] = Format("User IDs reported: %d", build.GetUserIdCount());
    texts[kLengthSummary] = "Call Length: " + build.GetTotalLength();
    texts[kRangeSummary] = "Call Date Range: " + build.GetDateRange();
    texts[kCallsSummary] = Format("Call Count: %d", build.GetCallCount());
    if (build.GetUnreadableCount() > 0)
        texts[kCallsSummary] += Format(" (%d not readable)", build.GetUnreadableCount());
    texts[kAverageSummary] = "Average Call Length: " + build.GetAverageLength();
    AddChartText(*chart, kStampPlace, GenerationTime(), kStampFont);
    for (const SSummaryPlace& place : setup.line ? kLineChartSummary : kBarChartSummary)
        AddChartText(*chart, CPoint(place.x, place.y), texts[place.text], kSummaryFont);
    build.Report().AddComponent(setup.section, chart);
}

// Visits the build's list's counted calls, as long as the user wants the
// report.
void VisitBuildCalls(CReportBuild& build,
                     const std::function<void(const CScoredFileListEntry&)>& visit) {
    if (build.GetCalls() != nullptr)
        VisitCalls(
            *build.GetCalls(), [&build] { return build.ContinueBuild(); }, visit);
}

CSeries UserCallCounts(CReportBuild& build) {
    CPerUser<int> counts;
    VisitBuildCalls(build, [&](const CScoredFileListEntry& entry) { ++counts[entry.GetUserId()]; });
    CSeries series;
    for (const auto& user : counts.InOrder())
        series.push_back(SSeriesPoint{double(user.second), user.first});
    SortAscending(series);
    for (SSeriesPoint& point : series)
        point.label += Format(" - %d Calls", int(point.value));
    return series;
}

CSeries UserAverageLengths(CReportBuild& build) {
    struct SLengths {
        int64_t total = 0;
        int64_t calls = 0;
    };
    CPerUser<SLengths> lengths;
    VisitBuildCalls(build, [&](const CScoredFileListEntry& entry) {
        SLengths& user = lengths[entry.GetUserId()];
        user.total += entry.GetDuration();
        ++user.calls;
    });
    CSeries series;
    for (const auto& user : lengths.InOrder()) {
        // Every listed user has a call: the count is never 0.
        const int average = static_cast<int>(user.second.total / user.second.calls);
        series.push_back(SSeriesPoint{double(average), user.first + Format(" - %d", average)});
    }
    SortAscending(series);
    return series;
}

CSeries UserCallerIdCounts(CReportBuild& build) {
    CPerUser<std::set<std::string>> callerIds;
    VisitBuildCalls(build, [&](const CScoredFileListEntry& entry) {
        callerIds[entry.GetUserId()].insert(entry.GetCallerId());
    });
    CSeries series;
    for (const auto& user : callerIds.InOrder()) {
        const int count = static_cast<int>(user.second.size());
        series.push_back(SSeriesPoint{double(count), user.first + Format(" - %d UCIDs", count)});
    }
    SortAscending(series);
    return series;
}

CSeries Timeline(CReportBuild& build) {
    std::vector<SReportTime> starts;
    VisitBuildCalls(build, [&](const CScoredFileListEntry& entry) {
        SReportTime local;
        if (DatedCall(entry, local))
            starts.push_back(local);
    });
    const bool byDay = SpansFewMonths(starts);
    // Keyed by calendar day or month, which orders them in time; the first
    // call of a bucket names it.
    std::map<int, std::pair<SReportTime, int>> buckets;
    for (const SReportTime& start : starts) {
        auto& bucket = buckets[byDay ? start.DayKey() : start.MonthKey()];
        if (bucket.second++ == 0)
            bucket.first = start;
    }
    CSeries series;
    for (const auto& bucket : buckets) {
        const SReportTime& time = bucket.second.first;
        series.push_back(SSeriesPoint{double(bucket.second.second),
                                      byDay ? FormatReportDate(time) : FormatReportMonth(time)});
    }
    return series;
}

CSeries LengthDistribution(CReportBuild& build) {
    CLengthDistribution lengths;
    VisitBuildCalls(build,
                    [&](const CScoredFileListEntry& entry) { lengths.Add(entry.GetDuration()); });
    return lengths.Series();
}

CSeries HourDistribution(CReportBuild& build) {
    CHourDistribution hours;
    VisitBuildCalls(build,
                    [&](const CScoredFileListEntry& entry) { hours.Add(entry.GetStartTime()); });
    return hours.Series();
}

// Each chart with the series it shows, in the order they are worked out.
struct SVolumeChart {
    const SChartSetup& setup;
    CSeries (*series)(CReportBuild& build);
};
const SVolumeChart kVolumeCharts[] = {
    {kUserCallCountChart, &UserCallCounts},
    {kUserAverageLengthChart, &UserAverageLengths},
    {kUserCallerIdChart, &UserCallerIdCounts},
    {kHourDistributionChart, &HourDistribution},
    {kTimelineChart, &Timeline},
    {kLengthDistributionChart, &LengthDistribution},
};

} // namespace

void AddCallVolumeCharts(CReportBuild& build) {
    for (const SVolumeChart& chart : kVolumeCharts) {
        AddVolumeChart(build, chart.setup);
        build.Content().SetSeries(chart.setup.dataKey, chart.series(build));
    }
}

int BuildChartsReport(CReportBuild& build) {
    build.Report().SetLandscape(0);
    AddCallVolumeCharts(build);
    return 1;
}
