// ScoreReportData.h: what the assessments of one person
// (kReportAssessmentsByUser and kReportAssessmentsByCaller) and of a group
// (kReportTeam) work out of the scored calls and write into the report's
// content: the question-by-question table of a form, the daily average total
// score of a form, and the trend table of averages per day or per month.
//
// The stored answers are read from the calls' score files through copies of
// the listed entries: neither a listed entry's scores (which may hold an
// unsaved score) nor the shared forms' answers change.
#pragma once

#include "ReportDataStore.h"
#include "ScoredFileListEntry.h"

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CScoreFormEntry;
class CReportCalls;

// Whether a call belongs to the person or group a report assesses.
typedef std::function<bool(const CScoredFileListEntry&)> FScoreCallFilter;
// Asked once an entry of every walk over the list; false stops the walk.
typedef std::function<bool()> FContinueWalk;

// The score files of the calls one build assesses, each read once into a copy
// of its listed entry: the tables of every form take their answers from the
// same copies. A team report reads thousands, so the reads of a batch are
// spread over helper threads.
class CStoredScores {
public:
    // Reads the score files of the calls at these list indexes that are not
    // read yet.
    void Read(const CReportCalls& list, const std::vector<int>& indexes);
    // The answer value the call's score file holds for each question position
    // of the form: a stored answer goes to the first question of its ID; a
    // question the file holds no answer for stays unanswered (-2). A call not
    // read yet is read now.
    std::vector<LONG> Answers(const CReportCalls& list, int index, const CScoreFormEntry& form);
    // Forgets every copy, for the next build.
    void Clear() { m_copies.clear(); }

private:
    std::map<int, std::unique_ptr<CScoredFileListEntry>> m_copies;
};

// Registers the assessment table with its columns 1027 to 1030.
void RegisterAssessmentTable(CReportDataStore& store, int tableId);
// Registers the trend table 106 with its columns for the number of forms.
void RegisterTrendTable(CReportDataStore& store, int formCount);

// The rows of an assessment table (columns 1027 to 1030) over the calls of the
// filter that have a score on the form, with a totals row; none when no such
// call exists or the form has no questions. The table and its columns must be
// registered.
void AddAssessmentRows(CReportDataStore& store, int tableId, const CScoreFormEntry& form,
                       const CReportCalls& list, const FScoreCallFilter& belongs,
                       const FContinueWalk& next, CStoredScores& stored);

// The form's mean total score per calendar day over the filter's dated calls
// scored on it, days ascending, labelled "%02d.%02d.%04d".
CSeries DailyScoreSeries(const CScoreFormEntry& form, const CReportCalls& list,
                         const FScoreCallFilter& belongs, const FContinueWalk& next);

// The rows of the trend table 106 (columns 1013, 1031 and 10000 + i) over the
// filter's dated calls: a row a day when all of them lie in one calendar
// month, else a row a month. The table and its columns must be registered.
void AddTrendRows(CReportDataStore& store, const std::vector<const CScoreFormEntry*>& forms,
                  const CReportCalls& list, const FScoreCallFilter& belongs,
                  const FContinueWalk& next);
