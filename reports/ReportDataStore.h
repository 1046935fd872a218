// ReportDataStore.h: CReportDataStore, the content of one report: texts by
// text id, chart series by data key and tables by table id, filled by the
// report's builder and read by the report's components when they are
// paginated. Each report (CReportModel) owns one, so that no other report's
// build, layout, export or close ever reads or changes it.
#pragma once

#include <list>
#include <map>
#include <string>
#include <vector>

struct SSeriesPoint {
    double value = 0.0;
    std::string label;
};

typedef std::vector<SSeriesPoint> CSeries;

// One table: rows in the order they were appended, a read cursor, and the
// current value of each column, through which the table is both written and read.
class CReportDataTable {
public:
    typedef std::list<std::vector<std::string>> RowList;
    typedef RowList::iterator Cursor;

    CReportDataTable();

    // Copies the row under the cursor into the current values; nothing at the
    // end or when the row's cell count differs from the number of columns.
    void LoadCurrentRow();

    RowList m_rows;
    Cursor m_cursor;
    std::map<int, std::string> m_columns;
};

class CReportDataStore {
public:
    // A cursor of a table, or none (a missing table).
    typedef const CReportDataTable::Cursor* Position;

    CReportDataStore() = default;
    CReportDataStore(const CReportDataStore&) = delete;
    CReportDataStore& operator=(const CReportDataStore&) = delete;

    int SetText(int id, const std::string& text);
    int GetText(int id, std::string& text) const;

    void SetSeries(int key, const CSeries& series);
    void GetSeries(int key, CSeries& series) const;

    int AddTable(int tableId);
    int AddColumn(int tableId, int columnId);
    void SetCell(int tableId, int columnId, const std::string& text);
    void AddRow(int tableId);
    Position MoveFirst(int tableId);
    Position MoveNext(int tableId);
    bool IsEOF(int tableId, Position cursor) const;
    void GetCell(int tableId, int columnId, std::string& text) const;

private:
    std::map<int, std::string> m_texts;
    std::map<int, CSeries> m_series;
    std::map<int, CReportDataTable> m_tables;
};
