// ScoreReportParts.h: what the score reports (scores by user ID and Caller ID,
// assessments, the team report) build their pages of: the score forms in store
// order, the tables and charts with their converters, and the texts of their
// percentages. Their cell styles are those of ReportStyles.h.
#pragma once

#include "RPTTable.h"

#include <string>
#include <vector>

class CHistogram;
class CScoreFormEntry;

// The forms of the score-form store in store order, read by index so that no
// walk moves the store's shared cursor under another.
std::vector<const CScoreFormEntry*> ScoreReportForms();
// Reads the forms file into the store when it has not been read yet.
void LoadScoreFormsIfNeeded();

// The width of each of count columns that share a width; 0 without columns.
int SharedColumnWidth(int width, int count);

// A table of the store's table id with the layout and the five table converters.
CRPTTable* MakeScoreTable(CTableLayout* layout, int tableId);
// A chart of the store's series with the three chart converters, placed at
// the rectangle with its plot area.
CHistogram* MakeScoreChart(int dataKey, const std::string& title, const CRect& rect,
                           const CRect& plotArea);

// The percentage rounded half up into the format's one "%d".
std::string PercentText(const char* format, double percent);
// "Date Range: %s - %s".
std::string DateRangeText(const std::string& firstDate, const std::string& lastDate);

// The layouts that the assessments of one person and of a group share.
// The question-by-question table of one form under the title.
CRPTTable* MakeAssessmentTable(const std::string& title, const std::string& dateRange, int tableId);
// The line chart of the daily average total score.
CHistogram* MakeTrendChart(const std::string& title, const std::string& yTitle, int dataKey);
// The trend table (106): record count, period and one column a form.
CRPTTable* MakeTrendTable(const std::vector<std::string>& formTitles, const std::string& dateRange);
