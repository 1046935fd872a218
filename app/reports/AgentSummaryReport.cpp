// AgentSummaryReport.cpp: kReportAgentSummary, the agent of the selected call
// against the rest of the list: four small charts (calls, disk usage, unique
// Caller IDs, average length), then the agent's calls by hour of day and by
// length.
#include "ReportBuilders.h"

#include "CallVolumeSeries.h"
#include "CountedCalls.h"

#include "Histogram.h"
#include "ReportBuild.h"
#include "ReportCalls.h"
#include "ReportConverters.h"
#include "ReportKinds.h"
#include "ReportModel.h"
#include "ReportStyles.h"
#include "ReportTime.h"
#include "ScoredFileListEntry.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <unordered_set>

namespace {

// The data keys of the two whole-page charts; they are the same numbers used by the hour and
// length charts in CallVolumeCharts.cpp.
const int kByHourKey = 2005;
const int kByLengthKey = 2006;

// The first page holds four small charts in two rows of two: a pie fills its
// rectangle, bars leave room at the left for their labels.
enum ESmallChartType { kSmallBars = 0, kSmallPie = 2 };
struct SSmallChart {
    int key;
    const char* title;
    CRect rect;
    ESmallChartType type;
};
// The charts form two rows of two: the left column runs from x 0 to 340 and the right from 374 to
// 714; the top row runs from y 34 to 294 and the bottom from 311 to 571.
const SSmallChart kSmallCharts[] = {
    {kSummaryCallVolumeKey, "Call Volume", CRect(0, 34, 340, 294), kSmallPie},
    {kSummaryDiskUsageKey, "Disk Usage", CRect(374, 34, 714, 294), kSmallPie},
    {kSummaryUniqueCallersKey, "Call Volume by Unique Caller ID", CRect(0, 311, 340, 571),
     kSmallBars},
    {kSummaryAverageLengthKey, "Average Call Length", CRect(374, 311, 714, 571), kSmallBars},
};
// The pie plot is the full 340 by 260 chart size; the bar plot starts at x 110, which leaves room
// at the left for the labels.
const CRect kSmallPiePlotArea(0, 34, 340, 294);
const CRect kSmallBarPlotArea(110, 34, 330, 234);

// The agent's calls by length: bars over a whole page, their plot longer than
// the call volume charts'.
const CRect kByLengthPlotArea(200, 50, 650, 800);

// A zero or negative duration counts as 0, so it can neither lower the totals nor lower the
// averages.
int64_t LengthOf(const CScoredFileListEntry& entry) {
    return entry.GetDuration() > 0 ? entry.GetDuration() : 0;
}

// The agent's user ID with its first blank made a line break, so that a long
// name does not push its count off a small chart.
std::string AgentLabel(const std::string& userId) {
    // Only the first blank changes: "sales desk 1" becomes "sales\ndesk 1", and an ID with no
    // blank stays as it is.
    std::string label = userId;
    const size_t blank = label.find(' ');
    if (blank != std::string::npos)
        label[blank] = '\n';
    return label;
}

// Formats into a 512-byte buffer, so vsnprintf cuts longer text at 511 characters; the attribute
// lets the compiler check the arguments against the format.
__attribute__((format(printf, 1, 2))) std::string Label(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

CHistogram* NewChart(int key, const std::string& title, const CRect& rect, const CRect& plot) {
    auto* chart = new CHistogram;
    chart->SetDataKey(key);
    chart->SetTitle(title);
    chart->SetRect(rect);
    chart->SetPlotArea(plot);
    AddChartConverters(*chart);
    return chart;
}

void AddAgentSummaryCharts(CReportBuild& build) {
    for (const SSmallChart& summary : kSmallCharts) {
        const bool pie = summary.type == kSmallPie;
        CHistogram* chart = NewChart(summary.key, summary.title, summary.rect,
                                     pie ? kSmallPiePlotArea : kSmallBarPlotArea);
        chart->SetType(summary.type);
        // Pies are not swapped; bars are swapped so that they run horizontally.
        chart->SetSwapXY(pie ? 0 : 1);
        chart->Set3D(1, 0.0);
        // All four small charts go into section 1, in table order.
        build.Report().AddComponent(1, chart);
    }
}

void FillAgentSummaryCharts(CReportBuild& build) {
    const CReportCalls* pList = build.GetCalls();
    const CScoredFileListEntry* pSelected = build.GetSelectedEntry();
    // Without a list or a selected call, none of the four series is set.
    if (pList == nullptr || pSelected == nullptr)
        return;
    const std::string agent = pSelected->GetUserId();

    int calls = 0, agentCalls = 0;
    double agentKB = 0.0, othersKB = 0.0;
    int64_t seconds = 0, agentSeconds = 0;
    // The agent's unique Caller IDs are those among the agent's own calls,
    // whoever else called them too.
    std::unordered_set<std::string> callerIds, agentCallerIds;
    for (int i = 0; i < pList->GetRecordingCount(); ++i) {
        // A stop from the user returns before any series is set, so the small charts get no data
        // from this build.
        if (!build.ContinueBuild())
            return;
        // Entries that CountedCall rejects are left out of every total.
        const CScoredFileListEntry* pEntry = CountedCall(*pList, i);
        if (pEntry == nullptr)
            continue;
        const double kb = build.CallFileKB(i, *pEntry);
        ++calls;
        seconds += LengthOf(*pEntry);
        callerIds.insert(pEntry->GetCallerId());
        // User IDs are compared as exact strings, so case and spacing must match.
        if (agent == pEntry->GetUserId()) {
            ++agentCalls;
            agentKB += kb;
            agentSeconds += LengthOf(*pEntry);
            agentCallerIds.insert(pEntry->GetCallerId());
        } else {
            othersKB += kb;
        }
    }

    // The label is kept as a local string because name points into it for the rest of the
    // function.
    const std::string label = AgentLabel(agent);
    const char* name = label.c_str();
    const int others = calls - agentCalls;
    const int unique = static_cast<int>(callerIds.size());
    const int agentUnique = static_cast<int>(agentCallerIds.size());
    // Integer division guarded against zero calls: an agent with 3 calls totalling 200 s averages
    // 66 s, and an agent with no counted calls averages 0.
    const int64_t average = agentSeconds / (agentCalls > 0 ? agentCalls : 1);
    const int64_t listAverage = seconds / (calls > 0 ? calls : 1);
    CReportDataStore& store = build.Content();
    store.SetSeries(kSummaryCallVolumeKey, {{double(agentCalls), Label("%s: %d", name, agentCalls)},
                                            {double(others), Label("All Others:\n %d", others)}});
    store.SetSeries(kSummaryDiskUsageKey, {{agentKB, Label("%s: %.0f KB", name, agentKB)},
                                           {othersKB, Label("All Others:\n %.0f KB", othersKB)}});
    // The second bar counts every Caller ID in the list, the agent's included, so the agent's bar
    // can never be longer.
    store.SetSeries(kSummaryUniqueCallersKey,
                    {{double(agentUnique), Label("%s: %d", name, agentUnique)},
                     {double(unique), Label("Recordings\n List: %d", unique)}});
    store.SetSeries(kSummaryAverageLengthKey,
                    {{double(average), Label("%s: %s", name, FormatReportSpan(average).c_str())},
                     {double(listAverage),
                      Label("Recordings List:\n %s", FormatReportSpan(listAverage).c_str())}});
}

void AddCallVolumeByHourChart(CReportBuild& build) {
    const CScoredFileListEntry* pSelected = build.GetSelectedEntry();
    if (pSelected == nullptr)
        return;
    CHistogram* chart =
        NewChart(kByHourKey,
                 Label("%s - Call Volume by Hour - %s to %s", pSelected->GetUserId(),
                       build.GetFirstDate().c_str(), build.GetLastDate().c_str()),
                 kPageChartRect, kLinePlotArea);
    chart->SetAxisTitles("Time Distribution", "Call Count");
    chart->SetSwapXY(0);
    chart->SetType(1);
    chart->Set3D(1, 10.0);
    chart->SetLabelAngle(45.0);
    build.Report().AddComponent(2, chart);
}

void FillCallVolumeByHour(CReportBuild& build) {
    const CReportCalls* pList = build.GetCalls();
    const CScoredFileListEntry* pSelected = build.GetSelectedEntry();
    if (pList == nullptr || pSelected == nullptr)
        return;
    const std::string agent = pSelected->GetUserId();
    // Only the agent's calls are binned, by start time.
    CHourDistribution hours;
    for (int i = 0; i < pList->GetRecordingCount(); ++i) {
        if (!build.ContinueBuild())
            return;
        const CScoredFileListEntry* pEntry = CountedCall(*pList, i);
        if (pEntry != nullptr && agent == pEntry->GetUserId())
            hours.Add(pEntry->GetStartTime());
    }
    build.Content().SetSeries(kByHourKey, hours.Series());
}

void FillCallVolumeByLength(CReportBuild& build) {
    const CReportCalls* pList = build.GetCalls();
    const CScoredFileListEntry* pSelected = build.GetSelectedEntry();
    if (pList == nullptr || pSelected == nullptr)
        return;
    const std::string agent = pSelected->GetUserId();
    CLengthDistribution lengths;
    for (int i = 0; i < pList->GetRecordingCount(); ++i) {
        if (!build.ContinueBuild())
            return;
        const CScoredFileListEntry* pEntry = CountedCall(*pList, i);
        if (pEntry != nullptr && agent == pEntry->GetUserId())
            lengths.Add(LengthOf(*pEntry));
    }
    build.Content().SetSeries(kByLengthKey, lengths.Series());
}

void AddCallVolumeByLengthChart(CReportBuild& build) {
    const CScoredFileListEntry* pSelected = build.GetSelectedEntry();
    if (pSelected == nullptr)
        return;
    CHistogram* chart =
        NewChart(kByLengthKey,
                 Label("%s - Call Volume by Length - %s to %s", pSelected->GetUserId(),
                       build.GetFirstDate().c_str(), build.GetLastDate().c_str()),
                 kPageChartRect, kByLengthPlotArea);
    chart->SetAxisTitles("", "Call Count");
    chart->SetSwapXY(1);
    // This chart is added after its series is filled, unlike the others; it goes into section 6.
    build.Report().AddComponent(6, chart);
}

} // namespace

// The charts fill sections 1, 2 and 6; the answer is 1 however much data was found.
int BuildAgentSummaryReport(CReportBuild& build) {
    build.Report().SetLandscape(0);
    AddAgentSummaryCharts(build);
    FillAgentSummaryCharts(build);
    AddCallVolumeByHourChart(build);
    FillCallVolumeByHour(build);
    FillCallVolumeByLength(build);
    AddCallVolumeByLengthChart(build);
    return 1;
}
