// ScoreResultsReport.cpp: kReportScoresByUser and kReportScoresByCaller, the
// total scores of the list's calls on each score form, grouped by user ID (a
// bar chart a form and a table) or by Caller ID (the table alone).
#include "ReportBuilders.h"

#include "CountedCalls.h"

#include "Histogram.h"
#include "ReportBuild.h"
#include "ReportCalls.h"
#include "ReportModel.h"
#include "ReportKinds.h"
#include "ReportStyles.h"
#include "ReportTime.h"
#include "ScoreFormEntry.h"
#include "ScoreReportData.h"
#include "ScoreReportParts.h"
#include "ScoredFileListEntry.h"

#include <cstdio>
#include <map>

namespace {

// The chart of the form at index i is drawn from series kFirstChartKey + i. AddFormScoreChart and
// FillFormScoreChart must be given the same key.
const int kFirstChartKey = 2011;

// A form's chart: bars of its users' scores across a landscape page.
const CRect kFormChartRect(0, 0, 900, 695);
const CRect kFormChartPlotArea(100, 50, 800, 450);

// The table: the report's title and the date range, the captions of the
// record count, the group and its average over all forms, then a column a
// form sharing what is left of the width.
const CRect kResultsTitleRect(0, 0, 600, 40);
// The title (0–600) and the date range (600–950) span the 950 width of the landscape table; the
// form columns cover 330 + 620 = 950 as well.
const CRect kResultsRangeRect(600, 0, 950, 40);
const CRect kRecordCountCaptionRect(0, 40, 70, 60);
const CRect kGroupCaptionRect(70, 40, 270, 60);
const CRect kTotalAverageCaptionRect(270, 40, 330, 60);
const CRect kRecordCountRect(0, 60, 70, 80);
const CRect kGroupRect(70, 60, 270, 80);
const CRect kTotalAverageRect(270, 60, 330, 80);
const int kFormColumnsLeft = 330;
const int kFormColumnsWidth = 620;
const int kCaptionTop = 40;
const int kValueTop = 60;
const int kRowHeight = 20;

// What tells the table by user ID from the table by Caller ID.
struct SScoreTableKind {
    int tableId;
    const char* title;
    // The caption shown over the group column.
    const char* keyHeader;
    // The store column that holds the group's key in each row.
    int keyColumn;
    // Filled with the number of groups in the totals row.
    const char* groupCountFormat;
    // When true, groups are keyed by the call's user ID; otherwise by its Caller ID.
    bool byUser;
};

const SScoreTableKind kByAgent = {kScoresByAgentTableId, "Call Score Results by Agent",
                                  "Agent Name",          1022,
                                  "Agent Count: %d",     true};
const SScoreTableKind kByCaller = {kScoresByCallerTableId,
                                   "Call Score Results by Caller ID",
                                   "Caller ID",
                                   1008,
                                   "Caller ID Count: %d",
                                   false};

// The scored calls of one user ID or Caller ID.
struct SScoreGroup {
    std::string key;
    int records = 0;
    // Both vectors are sized to the form count when a group is created, so index f always refers
    // to forms[f].
    std::vector<double> sums; // of the totals, a form each
    std::vector<int> scored;  // calls scored, a form each
};

// Text longer than 255 characters is cut off.
std::string Text(const char* format, int value) {
    char text[256];
    snprintf(text, sizeof text, format, value);
    return text;
}

// The body column ids used here (1013, the key column, 1026 and 10000 + i) must be the same ones
// that FillScoreResults adds to the store. Four forms give a width of 155 and columns 330–485 up
// to 795–950.
CTableLayout* ScoreResultsLayout(const SScoreTableKind& kind,
                                 const std::vector<std::string>& formTitles,
                                 const std::string& dateRange) {
    auto* pLayout = new CTableLayout;
    pLayout->AddCell(kTableHeader, TextCell(kind.title, kResultsTitleRect, kTitleCaptionStyle));
    pLayout->AddCell(kTableHeader, TextCell(dateRange, kResultsRangeRect));
    pLayout->AddCell(kTableHeader, TextCell("Rec Count", kRecordCountCaptionRect));
    pLayout->AddCell(kTableHeader, TextCell(kind.keyHeader, kGroupCaptionRect));
    pLayout->AddCell(kTableHeader, TextCell("Total Avg", kTotalAverageCaptionRect));
    const int count = static_cast<int>(formTitles.size());
    const int width = SharedColumnWidth(kFormColumnsWidth, count);
    for (int i = 0, x = kFormColumnsLeft; i < count; ++i, x += width)
        pLayout->AddCell(kTableHeader, TextCell(formTitles[i], CRect(x, kCaptionTop, x + width,
                                                                     kCaptionTop + kRowHeight)));
    pLayout->AddCell(kTableBody, ColumnCell(1013, kRecordCountRect));
    pLayout->AddCell(kTableBody, ColumnCell(kind.keyColumn, kGroupRect));
    pLayout->AddCell(kTableBody, ColumnCell(1026, kTotalAverageRect));
    for (int i = 0, x = kFormColumnsLeft; i < count; ++i, x += width)
        pLayout->AddCell(kTableBody, ColumnCell(10000 + i, CRect(x, kValueTop, x + width,
                                                                 kValueTop + kRowHeight)));
    return pLayout;
}

// The scored calls of the list by group, in order of first appearance.
std::vector<SScoreGroup> GroupScoredCalls(const SScoreTableKind& kind, const CReportCalls& list,
                                          const std::vector<const CScoreFormEntry*>& forms,
                                          const FContinueWalk& next) {
    std::vector<SScoreGroup> groups;
    std::map<std::string, size_t> groupOfKey;
    const size_t formCount = forms.size();
    // The score of every form is rewritten for each call, so no pointer carries over from an
    // earlier call.
    std::vector<const CScoredFileListEntry::SCallScoreEntry*> scores(formCount);
    for (int i = 0; i < list.GetRecordingCount(); ++i) {
        // When the walk is stopped, the groups gathered so far are returned, and the table then
        // shows only those.
        if (!next())
            break;
        const CScoredFileListEntry* pEntry = CountedCall(list, i);
        if (pEntry == nullptr)
            continue;
        bool anyScore = false;
        for (size_t f = 0; f < formCount; ++f) {
            scores[f] = pEntry->FindScore(forms[f]->GetID());
            anyScore = anyScore || scores[f] != nullptr;
        }
        // A call scored on none of the forms joins no group and adds to no record count.
        if (!anyScore)
            continue;
        const std::string key = kind.byUser ? pEntry->GetUserId() : pEntry->GetCallerId();
        auto found = groupOfKey.find(key);
        if (found == groupOfKey.end()) {
            // The map stores an index into groups, so the groups keep the order in which their
            // keys first appear, not the map's sorted order.
            found = groupOfKey.emplace(key, groups.size()).first;
            groups.emplace_back();
            groups.back().key = key;
            groups.back().sums.assign(formCount, 0.0);
            groups.back().scored.assign(formCount, 0);
        }
        SScoreGroup& group = groups[found->second];
        // Counts every call with at least one score, even when some forms are unscored for it.
        ++group.records;
        for (size_t f = 0; f < formCount; ++f) {
            if (scores[f] != nullptr) {
                group.sums[f] += scores[f]->Value;
                ++group.scored[f];
            }
        }
    }
    return groups;
}

// A form column of a group without a score on the form shows "-", and the
// group's "Total Avg" is the mean over the forms it was scored on: an unscored
// form is no score of 0. The totals row means the groups' values alike.
void FillScoreResults(CReportDataStore& store, const SScoreTableKind& kind,
                      const CReportCalls* pList, const FContinueWalk& next) {
    const int id = kind.tableId;
    const std::vector<const CScoreFormEntry*> forms = ScoreReportForms();
    const int formCount = static_cast<int>(forms.size());
    // The columns are added before the list is checked, so a missing list still gives a table that
    // has its columns but no rows, not even the totals row.
    store.AddTable(id);
    store.AddColumn(id, 1013);
    store.AddColumn(id, kind.keyColumn);
    store.AddColumn(id, 1026);
    for (int f = 0; f < formCount; ++f)
        store.AddColumn(id, 10000 + f);
    if (pList == nullptr)
        return;

    const std::vector<SScoreGroup> groups = GroupScoredCalls(kind, *pList, forms, next);
    std::vector<double> columnTotals(formCount, 0.0);
    std::vector<int> columnGroups(formCount, 0);
    double grandTotal = 0.0;
    int records = 0;
    for (const SScoreGroup& group : groups) {
        double averageSum = 0.0;
        int averaged = 0;
        for (int f = 0; f < formCount; ++f) {
            if (group.scored[f] == 0) {
                store.SetCell(id, 10000 + f, "-");
                continue;
            }
            // For example, sums of 170 over 2 scored calls give a form average of 85. A form the
            // group was never scored on shows "-" and stays out of the group's mean.
            const double average = group.sums[f] / group.scored[f];
            store.SetCell(id, 10000 + f, PercentText("%d%%", average));
            averageSum += average;
            ++averaged;
            // The totals row averages the groups' averages, not the calls. Group A with one call
            // at 100 and group B with three calls averaging 60 give 80 in the totals, not 70.
            columnTotals[f] += average;
            ++columnGroups[f];
        }
        // Every group has a score on some form, or it would not be one.
        const double mean = averageSum / (averaged > 0 ? averaged : 1);
        store.SetCell(id, 1013, Text("%d", group.records));
        store.SetCell(id, kind.keyColumn, group.key);
        store.SetCell(id, 1026, PercentText("%d%%", mean));
        // The cells of each row are set first and AddRow follows; the totals row below is built
        // the same way.
        store.AddRow(id);
        grandTotal += mean;
        records += group.records;
    }

    // The record count is that of the scored calls, so that the rows add up.
    const int groupCount = static_cast<int>(groups.size());
    store.SetCell(id, 1013, Text("%d", records));
    store.SetCell(id, kind.keyColumn, Text(kind.groupCountFormat, groupCount));
    // With no groups, the average falls back to "-" so that nothing is divided by zero.
    store.SetCell(id, 1026, groupCount > 0 ? PercentText("%d%%", grandTotal / groupCount) : "-");
    for (int f = 0; f < formCount; ++f) {
        store.SetCell(id, 10000 + f,
                      columnGroups[f] > 0 ? PercentText("%d%%", columnTotals[f] / columnGroups[f])
                                          : "-");
    }
    store.AddRow(id);
}

// The titles come from a fresh call to ScoreReportForms, in the same store order that
// FillScoreResults uses to number columns 10000 + i.
std::vector<std::string> FormTitles() {
    std::vector<std::string> titles;
    for (const CScoreFormEntry* pForm : ScoreReportForms())
        titles.push_back(pForm->GetTitle());
    return titles;
}

void AddFormScoreChart(CReportBuild& build, const std::string& formTitle, int dataKey,
                       int section) {
    // For example: the form title + " Call Score - " + first date + " to " + last date.
    const std::string title =
        formTitle + " Call Score - " + build.GetFirstDate() + " to " + build.GetLastDate();
    CHistogram* pChart = MakeScoreChart(dataKey, title, kFormChartRect, kFormChartPlotArea);
    pChart->SetAxisTitles("", formTitle + " Call Score Results %");
    build.Report().AddComponent(section, pChart);
}

void FillFormScoreChart(CReportBuild& build, int dataKey, const CScoreFormEntry* form) {
    const CReportCalls* pList = build.GetCalls();
    // With no form or no list, no series is set for the key.
    if (form == nullptr || pList == nullptr)
        return;
    struct SUserScores {
        std::string userId;
        int count = 0;
        double sum = 0.0;
    };
    std::vector<SUserScores> users;
    std::map<std::string, size_t> userOfId;
    for (int i = 0; i < pList->GetRecordingCount(); ++i) {
        if (!build.ContinueBuild())
            break;
        const CScoredFileListEntry* pEntry = CountedCall(*pList, i);
        const CScoredFileListEntry::SCallScoreEntry* pScore =
            pEntry != nullptr ? pEntry->FindScore(form->GetID()) : nullptr;
        // Only calls scored on this form add to a user's bar, so a user may have a bar on one
        // form's chart and none on another's.
        if (pScore == nullptr)
            continue;
        auto found = userOfId.find(pEntry->GetUserId());
        if (found == userOfId.end()) {
            found = userOfId.emplace(pEntry->GetUserId(), users.size()).first;
            users.emplace_back();
            users.back().userId = pEntry->GetUserId();
        }
        ++users[found->second].count;
        users[found->second].sum += pScore->Value;
    }
    CSeries series;
    for (const SUserScores& user : users) {
        // The bar and its label show the one rounding the tables use.
        const int percent = RoundReportPercent(user.sum / user.count);
        SSeriesPoint point;
        point.value = percent;
        point.label = user.userId + " - (" + std::to_string(percent) + " %)";
        series.push_back(point);
    }
    // The series is set even when it is empty or the build was stopped partway through.
    build.Content().SetSeries(dataKey, series);
}

void AddScoresByAgentTable(CReportBuild& build, const std::vector<std::string>& titles,
                           int section) {
    CTableLayout* pLayout = ScoreResultsLayout(
        kByAgent, titles, DateRangeText(build.GetFirstDate(), build.GetLastDate()));
    build.Report().AddComponent(section, MakeScoreTable(pLayout, kByAgent.tableId));
}

void FillScoresByAgentTable(CReportBuild& build) {
    FillScoreResults(build.Content(), kByAgent, build.GetCalls(),
                     [&build] { return build.ContinueBuild(); });
}

void AddScoresByCallerTable(CReportBuild& build, const std::vector<std::string>& titles) {
    CTableLayout* pLayout = ScoreResultsLayout(
        kByCaller, titles, DateRangeText(build.GetFirstDate(), build.GetLastDate()));
    // The Caller ID report has no charts, so its table always goes into section 1.
    build.Report().AddComponent(1, MakeScoreTable(pLayout, kByCaller.tableId));
}

void FillScoresByCallerTable(CReportBuild& build) {
    FillScoreResults(build.Content(), kByCaller, build.GetCalls(),
                     [&build] { return build.ContinueBuild(); });
}

} // namespace

// Each form gets section i + 1 with its own chart, which is added and then filled. The table goes
// into section formCount + 1, after every chart. The function returns 1 in every case.
int BuildScoresByUserReport(CReportBuild& build) {
    build.Report().SetLandscape(1);
    const std::vector<const CScoreFormEntry*> forms = ScoreReportForms();
    const int formCount = static_cast<int>(forms.size());
    std::vector<std::string> titles;
    for (int i = 0; i < formCount; ++i) {
        titles.push_back(forms[i]->GetTitle());
        AddFormScoreChart(build, titles.back(), kFirstChartKey + i, i + 1);
        FillFormScoreChart(build, kFirstChartKey + i, forms[i]);
    }
    AddScoresByAgentTable(build, titles, formCount + 1);
    FillScoresByAgentTable(build);
    return 1;
}

int BuildScoresByCallerReport(CReportBuild& build) {
    build.Report().SetLandscape(1);
    AddScoresByCallerTable(build, FormTitles());
    FillScoresByCallerTable(build);
    return 1;
}
