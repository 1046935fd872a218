// StatisticsReport.cpp: kReportStatistics, one landscape table of every user ID
// of the list against the list as a whole: calls, disk usage, average length,
// Caller IDs, the most called Caller ID and the longest call.
#include "ReportBuilders.h"

#include "CountedCalls.h"
#include "RPTTable.h"
#include "ReportBuild.h"
#include "ReportCalls.h"
#include "ReportConverters.h"
#include "ReportKinds.h"
#include "ReportModel.h"
#include "ReportStyles.h"
#include "ReportTime.h"
#include "ScoredFileListEntry.h"

#include <cstdio>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

enum EStatisticsColumn {
    kColUserId = 1006,
    kColMostCalledId = 1008,
    kColAverageLength = 1009,
    kColCalls = 1013,
    kColCallsPercent = 1014,
    kColSize = 1015,
    kColSizePercent = 1016,
    kColAverageDifference = 1017,
    kColCallerIds = 1018,
    kColMostCalledCount = 1019,
    kColLongestCallerId = 1020,
    kColLongestLength = 1021,
};

const int kStatisticsColumns[] = {
    kColUserId,       kColCalls,           kColCallsPercent,      kColSize,
    kColSizePercent,  kColAverageLength,   kColAverageDifference, kColCallerIds,
    kColMostCalledId, kColMostCalledCount, kColLongestCallerId,   kColLongestLength};

// The calls of one user ID, or of the whole list: what a row of the table
// shows of them.
class CCallTally {
public:
    explicit CCallTally(std::string userId = {}) : m_userId(std::move(userId)) {}

    void Add(const std::string& callerId, int64_t seconds, double kilobytes) {
        ++m_calls;
        m_kilobytes += kilobytes;
        m_seconds += seconds;
        const auto found = m_callerIndex.find(callerId);
        if (found == m_callerIndex.end()) {
            m_callerIndex.emplace(callerId, m_callers.size());
            m_callers.push_back({callerId, 1});
        } else {
            ++m_callers[found->second].count;
        }
        // The first of two equally long calls keeps its Caller ID.
        if (m_calls == 1 || seconds > m_longest) {
            m_longest = seconds;
            m_longestCallerId = callerId;
        }
    }

    const std::string& UserId() const { return m_userId; }
    int Calls() const { return m_calls; }
    double Kilobytes() const { return m_kilobytes; }
    int64_t AverageSeconds() const { return m_calls > 0 ? m_seconds / m_calls : 0; }
    int CallerIdCount() const { return static_cast<int>(m_callers.size()); }
    int64_t Longest() const { return m_longest; }
    const std::string& LongestCallerId() const { return m_longestCallerId; }

    // The Caller ID called most often, the one called first on a tie; an
    // empty one with a count of 0 when there are no calls.
    void MostCalled(std::string& callerId, int& count) const {
        callerId.clear();
        count = 0;
        for (const SCallerCount& caller : m_callers) {
            if (caller.count > count) {
                callerId = caller.callerId;
                count = caller.count;
            }
        }
    }

private:
    struct SCallerCount {
        std::string callerId;
        int count = 0;
    };

    std::string m_userId;
    int m_calls = 0;
    double m_kilobytes = 0.0;
    int64_t m_seconds = 0;
    std::vector<SCallerCount> m_callers; // in order of first call
    std::unordered_map<std::string, size_t> m_callerIndex;
    int64_t m_longest = 0;
    std::string m_longestCallerId;
};

std::string Formatted(const char* format, int value) {
    char text[32];
    snprintf(text, sizeof text, format, value);
    return text;
}

std::string Megabytes(double kilobytes) {
    char text[64];
    snprintf(text, sizeof text, "%.2f MB", kilobytes / 1024.0);
    return text;
}

// The share of the part in the whole, in whole percent rounded down; 0 when
// the whole is nothing (a list whose files are all missing has no size).
int PercentOf(double part, double whole) {
    return whole > 0.0 ? static_cast<int>(part * 100.0 / whole) : 0;
}

// How far the average length lies above or below the list's, in percent.
std::string AverageDifference(int64_t average, int64_t listAverage) {
    const int percent =
        listAverage > 0 ? RoundReportPercent(double(average - listAverage) * 100.0 / listAverage)
                        : 0;
    return Formatted("%+d%%", percent);
}

// Sets the cells of one row of the table from the tally; the percents are
// given, as the totals row states its own.
void SetTallyCells(CReportDataStore& store, const CCallTally& tally, const std::string& label,
                   int callsPercent, int sizePercent, int64_t listAverage) {
    std::string mostCalled;
    int mostCalledCount = 0;
    tally.MostCalled(mostCalled, mostCalledCount);
    store.SetCell(kStatisticsTableId, kColUserId, label);
    store.SetCell(kStatisticsTableId, kColCalls, Formatted("%d", tally.Calls()));
    store.SetCell(kStatisticsTableId, kColCallsPercent, Formatted("%d", callsPercent));
    store.SetCell(kStatisticsTableId, kColSize, Megabytes(tally.Kilobytes()));
    store.SetCell(kStatisticsTableId, kColSizePercent, Formatted("%d", sizePercent));
    store.SetCell(kStatisticsTableId, kColAverageLength,
                  FormatReportSpan(tally.AverageSeconds(), '.'));
    store.SetCell(kStatisticsTableId, kColAverageDifference,
                  AverageDifference(tally.AverageSeconds(), listAverage));
    store.SetCell(kStatisticsTableId, kColCallerIds, Formatted("%d", tally.CallerIdCount()));
    store.SetCell(kStatisticsTableId, kColMostCalledId, mostCalled);
    store.SetCell(kStatisticsTableId, kColMostCalledCount, Formatted("%d", mostCalledCount));
    store.SetCell(kStatisticsTableId, kColLongestCallerId, tally.LongestCallerId());
    store.SetCell(kStatisticsTableId, kColLongestLength, FormatReportSpan(tally.Longest(), '.'));
    store.AddRow(kStatisticsTableId);
}

// The table spans a landscape page in rows of one height: the title, the two
// rows of column captions, then a row a user ID; the footer lines follow.
const int kTableWidth = 950;
const int kRowHeight = 20;
const int kTitleTop = 0;
const int kUpperCaptionTop = 20;
const int kLowerCaptionTop = 40;
const int kValueTop = 60;
const int kFooterTop = 80;

struct SCaption {
    const char* text;
    int left, right;
};
// Each upper caption stands over the lower ones of its columns.
const SCaption kUpperCaptions[] = {{"User ID", 0, 100},
                                   {"Call Volume", 100, 220},
                                   {"Disk Usage", 220, 340},
                                   {"Average Call Length", 340, 500},
                                   {"Caller ID", 500, 600},
                                   {"Caller ID Most Called", 600, 775},
                                   {"Caller ID Most Call Length", 775, 950}};
const SCaption kLowerCaptions[] = {
    {"User ID Count", 0, 100}, {"Count", 100, 160},     {"%", 160, 220},
    {"Volume (mb)", 220, 300}, {"%", 300, 340},         {"Length", 340, 440},
    {"% +/- Avg", 440, 500},   {"Count", 500, 600},     {"Caller ID", 600, 700},
    {"Count", 700, 775},       {"Caller ID", 775, 875}, {"Call Length", 875, 950}};
// The body's columns stand in the store's order, left to right, under the
// lower captions.
const int kColumnEdges[] = {0, 100, 160, 220, 300, 340, 440, 500, 600, 700, 775, 875, 950};

CRect RowRect(int left, int top, int right) {
    return CRect(left, top, right, top + kRowHeight);
}

// A footer line is a caption cell and a value cell beside it, so that the
// values stand in one column whatever the width of their captions.
const int kFooterValueLeft = 220;

void FillStatisticsTable(CReportBuild& build) {
    CReportDataStore& store = build.Content();
    store.AddTable(kStatisticsTableId);
    for (int column : kStatisticsColumns)
        store.AddColumn(kStatisticsTableId, column);
    const CReportCalls* pList = build.GetCalls();
    if (pList == nullptr)
        return;

    CCallTally list;
    std::vector<CCallTally> users; // in order of first call
    std::unordered_map<std::string, size_t> userIndex;
    int unreadable = 0;
    for (int i = 0; i < pList->GetRecordingCount(); ++i) {
        if (!build.ContinueBuild())
            return;
        const CScoredFileListEntry* pEntry = CountedCall(*pList, i);
        if (pEntry == nullptr) {
            unreadable += pList->GetRecording(i) != nullptr ? 1 : 0;
            continue;
        }
        const double kb = build.CallFileKB(i, *pEntry);
        const int64_t seconds = pEntry->GetDuration() > 0 ? pEntry->GetDuration() : 0;
        const std::string userId = pEntry->GetUserId();
        const auto found = userIndex.emplace(userId, users.size());
        if (found.second)
            users.emplace_back(userId);
        const std::string callerId = pEntry->GetCallerId();
        users[found.first->second].Add(callerId, seconds, kb);
        list.Add(callerId, seconds, kb);
    }

    const int64_t listAverage = list.AverageSeconds();
    for (const CCallTally& user : users) {
        SetTallyCells(store, user, user.UserId(), user.Calls() * 100 / list.Calls(),
                      PercentOf(user.Kilobytes(), list.Kilobytes()), listAverage);
    }
    // The totals row describes the list as a whole: sums of the users'
    // averages, percents or longest calls are no totals of anything, and a
    // Caller ID that several users called would count once for each.
    SetTallyCells(store, list, "Total:", list.Calls() > 0 ? 100 : 0,
                  list.Kilobytes() > 0.0 ? 100 : 0, listAverage);
    // The calls that belong to no user are counted apart, outside the total.
    if (unreadable > 0) {
        for (int column : kStatisticsColumns)
            store.SetCell(kStatisticsTableId, column, std::string());
        store.SetCell(kStatisticsTableId, kColUserId, "Not readable:");
        store.SetCell(kStatisticsTableId, kColCalls, Formatted("%d", unreadable));
        store.AddRow(kStatisticsTableId);
    }
}

} // namespace

int BuildStatisticsReport(CReportBuild& build) {
    build.Report().SetLandscape(1);
    AddStatisticsTable(build);
    return 1;
}

void AddStatisticsTable(CReportBuild& build) {
    auto* layout = new CTableLayout;
    layout->AddCell(kTableHeader, TextCell("STATISTICS", RowRect(0, kTitleTop, kTableWidth)));
    for (const SCaption& caption : kUpperCaptions)
        layout->AddCell(kTableHeader, TextCell(caption.text, RowRect(caption.left, kUpperCaptionTop,
                                                                     caption.right)));
    for (const SCaption& caption : kLowerCaptions)
        layout->AddCell(kTableHeader, TextCell(caption.text, RowRect(caption.left, kLowerCaptionTop,
                                                                     caption.right)));
    for (size_t i = 0; i < sizeof kStatisticsColumns / sizeof kStatisticsColumns[0]; ++i)
        layout->AddCell(kTableBody,
                        ColumnCell(kStatisticsColumns[i],
                                   RowRect(kColumnEdges[i], kValueTop, kColumnEdges[i + 1]),
                                   kLightValueStyle));

    const std::pair<const char*, std::string> footer[] = {
        {"Report Generated:", FormatReportLongDate(ReportNow())},
        {"Source:", build.GetSourceText()},
        {"Date Range:", build.GetDateRange()}};
    int top = kFooterTop;
    for (const auto& line : footer) {
        layout->AddCell(kTableFooter,
                        TextCell(line.first, RowRect(0, top, kFooterValueLeft), kFooterStyle));
        layout->AddCell(
            kTableFooter,
            TextCell(line.second, RowRect(kFooterValueLeft, top, kTableWidth), kFooterStyle));
        top += kRowHeight;
    }

    auto* table = new CRPTTable;
    table->SetLayout(layout);
    table->SetTableId(kStatisticsTableId);
    AddTableConverters(*table);
    build.Report().AddComponent(1, table);
    FillStatisticsTable(build);
}
