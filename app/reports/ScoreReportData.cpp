// ScoreReportData.cpp: the assessment table, the daily score series and the
// trend table of the assessments, worked out of the scored calls.
#include "ScoreReportData.h"

#include "CountedCalls.h"
#include "RecordingReads.h"

#include "ReportCalls.h"
#include "ReportTime.h"
#include "ScoreFormEntry.h"
#include "ScoreReportParts.h"
#include "ScoredFileListEntry.h"

#include <cstdio>
#include <map>
#include <string>

namespace {

// One question position of a form over the assessed calls.
struct SQuestionResult {
    std::string prompt;
    double scoreSum = 0.0; // 10 x each answer 0 to 10
    int answered = 0;
    int notApplicable = 0;
};

// One row of the trend table: the calls of a day or a month.
struct STrendPeriod {
    SReportTime start; // of the period's first call
    int records = 0;
    std::vector<double> sums; // of the totals, a form each
    std::vector<int> scored;  // calls scored, a form each
};

std::string Number(const char* format, int value) {
    char text[64];
    snprintf(text, sizeof text, format, value);
    return text;
}

// Only a call that has a start time has a day: a header without one would
// put its call on 1 January 1970.
bool CallDay(const CScoredFileListEntry& entry, SReportTime& local) {
    return entry.GetStartTime() != 0 && ReportLocalTime(entry.GetStartTime(), local);
}

void AddQuestionRows(CReportDataStore& store, int tableId,
                     const std::vector<SQuestionResult>& results, int scoredCalls) {
    double scoreTotal = 0.0, ratioTotal = 0.0;
    int withValue = 0, notApplicableTotal = 0;
    for (const SQuestionResult& result : results) {
        store.SetCell(tableId, 1027, result.prompt);
        // A question that no call answered has neither a score nor a ratio:
        // 0 % would read as a question every call failed.
        if (result.answered > 0) {
            const double score = result.scoreSum / result.answered;
            const double ratio = result.notApplicable * 100.0 / result.answered;
            store.SetCell(tableId, 1028, PercentText("%d %%", score));
            store.SetCell(tableId, 1030, PercentText("%d %%", ratio));
            scoreTotal += score;
            ratioTotal += ratio;
            ++withValue;
        } else {
            store.SetCell(tableId, 1028, "-");
            store.SetCell(tableId, 1030, "-");
        }
        store.SetCell(tableId, 1029, Number("%d", result.notApplicable));
        notApplicableTotal += result.notApplicable;
        store.AddRow(tableId);
    }
    store.SetCell(tableId, 1027, Number("Recordings Scored: %d", scoredCalls));
    store.SetCell(tableId, 1028,
                  withValue > 0 ? PercentText("Avg: %d %%", scoreTotal / withValue) : "Avg: -");
    store.SetCell(tableId, 1029, Number("Total: %d", notApplicableTotal));
    store.SetCell(tableId, 1030,
                  withValue > 0 ? PercentText("Avg: %d %%", ratioTotal / withValue) : "Avg: -");
    store.AddRow(tableId);
}

} // namespace

void RegisterAssessmentTable(CReportDataStore& store, int tableId) {
    store.AddTable(tableId);
    for (int column = 1027; column <= 1030; ++column)
        store.AddColumn(tableId, column);
}

void RegisterTrendTable(CReportDataStore& store, int formCount) {
    store.AddTable(106);
    store.AddColumn(106, 1013);
    store.AddColumn(106, 1031);
    for (int f = 0; f < formCount; ++f)
        store.AddColumn(106, 10000 + f);
}

void CStoredScores::Read(const CReportCalls& list, const std::vector<int>& indexes) {
    std::vector<int> unread;
    for (int index : indexes) {
        if (m_copies.count(index) == 0 && list.GetRecording(index) != nullptr)
            unread.push_back(index);
    }
    // A copy of the recording's base part starts without scores and reads the
    // score file's, whatever the listed entry holds in memory.
    std::vector<std::unique_ptr<CScoredFileListEntry>> copies(unread.size());
    for (size_t i = 0; i < unread.size(); ++i)
        copies[i] = std::make_unique<CScoredFileListEntry>(
            static_cast<const CKWFileListEntry&>(*list.GetRecording(unread[i])));
    CRecordingReads::ForEachIndex(
        copies.size(), [] { return true; }, [&copies](size_t i) { copies[i]->LoadScores(TRUE); });
    for (size_t i = 0; i < unread.size(); ++i)
        m_copies[unread[i]] = std::move(copies[i]);
}

std::vector<LONG> CStoredScores::Answers(const CReportCalls& list, int index,
                                         const CScoreFormEntry& form) {
    const int count = form.GetQuestionCount();
    std::vector<LONG> answers(count, CQuestion::VALUE_UNANSWERED);
    Read(list, {index});
    const auto found = m_copies.find(index);
    if (found == m_copies.end())
        return answers;
    for (const ScoreData& answer : found->second->GetScoreData(form.GetID())) {
        for (int t = 0; t < count; ++t) {
            if (form.GetQuestion(t)->GetID() == answer.QuestionID) {
                answers[t] = answer.Value;
                break;
            }
        }
    }
    return answers;
}

void AddAssessmentRows(CReportDataStore& store, int tableId, const CScoreFormEntry& form,
                       const CReportCalls& list, const FScoreCallFilter& belongs,
                       const FContinueWalk& next, CStoredScores& stored) {
    const int questions = form.GetQuestionCount();
    std::vector<SQuestionResult> results(questions);
    for (int t = 0; t < questions; ++t)
        results[t].prompt = static_cast<const char*>(form.GetQuestion(t)->GetPrompt());
    std::vector<int> scored;
    for (int i = 0; i < list.GetRecordingCount(); ++i) {
        if (!next())
            return;
        const CScoredFileListEntry* pEntry = CountedCall(list, i);
        if (pEntry != nullptr && belongs(*pEntry) && pEntry->FindScore(form.GetID()) != nullptr)
            scored.push_back(i);
    }
    if (scored.empty() || questions == 0)
        return;
    stored.Read(list, scored);
    for (int index : scored) {
        const std::vector<LONG> answers = stored.Answers(list, index, form);
        for (int t = 0; t < questions; ++t) {
            // Not applicable is counted apart; an unanswered question, or one
            // the file holds no answer for, counts neither way.
            if (answers[t] >= 0 && answers[t] <= 10) {
                results[t].scoreSum += 10.0 * answers[t];
                ++results[t].answered;
            } else if (answers[t] == CQuestion::VALUE_NOT_APPLICABLE) {
                ++results[t].notApplicable;
            }
        }
    }
    AddQuestionRows(store, tableId, results, static_cast<int>(scored.size()));
}

CSeries DailyScoreSeries(const CScoreFormEntry& form, const CReportCalls& list,
                         const FScoreCallFilter& belongs, const FContinueWalk& next) {
    struct SDay {
        SReportTime date;
        double sum = 0.0;
        int count = 0;
    };
    std::map<int, SDay> days;
    for (int i = 0; i < list.GetRecordingCount(); ++i) {
        if (!next())
            break;
        const CScoredFileListEntry* pEntry = CountedCall(list, i);
        if (pEntry == nullptr || !belongs(*pEntry))
            continue;
        const CScoredFileListEntry::SCallScoreEntry* pScore = pEntry->FindScore(form.GetID());
        SReportTime local;
        if (pScore == nullptr || !CallDay(*pEntry, local))
            continue;
        SDay& day = days[local.DayKey()];
        day.date = local;
        day.sum += pScore->Value;
        ++day.count;
    }
    CSeries series;
    for (const auto& day : days) {
        SSeriesPoint point;
        point.value = day.second.sum / day.second.count;
        point.label = FormatReportDate(day.second.date);
        series.push_back(point);
    }
    return series;
}

void AddTrendRows(CReportDataStore& store, const std::vector<const CScoreFormEntry*>& forms,
                  const CReportCalls& list, const FScoreCallFilter& belongs,
                  const FContinueWalk& next) {
    std::vector<std::pair<const CScoredFileListEntry*, SReportTime>> calls;
    bool oneMonth = true;
    for (int i = 0; i < list.GetRecordingCount(); ++i) {
        if (!next())
            return;
        const CScoredFileListEntry* pEntry = CountedCall(list, i);
        SReportTime local;
        if (pEntry == nullptr || !belongs(*pEntry) || !CallDay(*pEntry, local))
            continue;
        // The same month of another year is another month.
        if (!calls.empty() && calls.front().second.MonthKey() != local.MonthKey())
            oneMonth = false;
        calls.emplace_back(pEntry, local);
    }

    const size_t formCount = forms.size();
    std::map<int, STrendPeriod> periods;
    for (const auto& call : calls) {
        const SReportTime& local = call.second;
        STrendPeriod& period = periods[oneMonth ? local.DayKey() : local.MonthKey()];
        if (period.records++ == 0) {
            period.start = local;
            period.sums.assign(formCount, 0.0);
            period.scored.assign(formCount, 0);
        }
        // A call without a score on a form counts in the period's records
        // only: it has no total to lower the form's average with.
        for (size_t f = 0; f < formCount; ++f) {
            if (const auto* pScore = call.first->FindScore(forms[f]->GetID())) {
                period.sums[f] += pScore->Value;
                ++period.scored[f];
            }
        }
    }

    for (const auto& entry : periods) {
        const STrendPeriod& period = entry.second;
        store.SetCell(106, 1013, Number("%d", period.records));
        store.SetCell(106, 1031,
                      oneMonth ? FormatReportDate(period.start) : FormatReportMonth(period.start));
        for (size_t f = 0; f < formCount; ++f) {
            store.SetCell(106, 10000 + static_cast<int>(f),
                          period.scored[f] > 0
                              ? PercentText("%d %%", period.sums[f] / period.scored[f])
                              : "-");
        }
        store.AddRow(106);
    }
}
