// ReportDataStore.cpp: CReportDataStore, a report's texts, chart series and
// tables, and its tables' read cursor.
#include "ReportDataStore.h"

// The end iterator of a std::list stays valid as rows are appended, so a new table reads as at its
// end until MoveFirst.
CReportDataTable::CReportDataTable() : m_cursor(m_rows.end()) {}

void CReportDataTable::LoadCurrentRow() {
    // Columns added after rows were appended make the counts differ, for example two-cell rows
    // against three columns; such a row is skipped and the current values stay as they were.
    if (m_cursor == m_rows.end() || m_cursor->size() != m_columns.size())
        return;
    auto cell = m_cursor->begin();
    // Cells pair with columns in ascending column id, the std::map order in which AddRow wrote
    // them.
    for (auto& column : m_columns)
        column.second = *cell++;
}

int CReportDataStore::SetText(int id, const std::string& text) {
    // 1 only for a new id; an id already present keeps its first text.
    return m_texts.emplace(id, text).second ? 1 : 0;
}

int CReportDataStore::GetText(int id, std::string& text) const {
    auto it = m_texts.find(id);
    if (it == m_texts.end())
        return 0;
    text = it->second;
    return 1;
}

void CReportDataStore::SetSeries(int key, const CSeries& series) {
    // A key already present keeps its first series.
    m_series.emplace(key, series);
}

void CReportDataStore::GetSeries(int key, CSeries& series) const {
    auto it = m_series.find(key);
    if (it != m_series.end())
        series = it->second;
}

int CReportDataStore::AddTable(int tableId) {
    // Constructed in place: the cursor must point at the end of its own rows.
    return m_tables.emplace(std::piecewise_construct, std::forward_as_tuple(tableId),
                            std::forward_as_tuple())
                   .second
               ? 1
               : 0;
}

int CReportDataStore::AddColumn(int tableId, int columnId) {
    auto it = m_tables.find(tableId);
    if (it == m_tables.end())
        return 0;
    // A duplicate column id answers 0 and keeps the column's current value.
    return it->second.m_columns.emplace(columnId, std::string()).second ? 1 : 0;
}

void CReportDataStore::SetCell(int tableId, int columnId, const std::string& text) {
    auto table = m_tables.find(tableId);
    if (table == m_tables.end())
        return;
    auto column = table->second.m_columns.find(columnId);
    if (column != table->second.m_columns.end())
        column->second = text;
}

void CReportDataStore::AddRow(int tableId) {
    auto it = m_tables.find(tableId);
    // A table with no columns takes no rows.
    if (it == m_tables.end() || it->second.m_columns.empty())
        return;
    std::vector<std::string> row;
    row.reserve(it->second.m_columns.size());
    for (const auto& column : it->second.m_columns)
        row.push_back(column.second);
    it->second.m_rows.push_back(std::move(row));
}

CReportDataStore::Position CReportDataStore::MoveFirst(int tableId) {
    auto it = m_tables.find(tableId);
    if (it == m_tables.end())
        return nullptr;
    CReportDataTable& table = it->second;
    // Every Position of a table is the address of this one member, so MoveNext moves what an
    // earlier Position points at.
    table.m_cursor = table.m_rows.begin();
    table.LoadCurrentRow();
    return &table.m_cursor;
}

CReportDataStore::Position CReportDataStore::MoveNext(int tableId) {
    auto it = m_tables.find(tableId);
    if (it == m_tables.end())
        return nullptr;
    CReportDataTable& table = it->second;
    // At the end the cursor stays put rather than stepping past end.
    if (table.m_cursor != table.m_rows.end()) {
        ++table.m_cursor;
        table.LoadCurrentRow();
    }
    return &table.m_cursor;
}

bool CReportDataStore::IsEOF(int tableId, Position cursor) const {
    auto it = m_tables.find(tableId);
    // A null Position or a missing table counts as at the end, so a read loop on a missing table
    // stops at once.
    if (it == m_tables.end() || cursor == nullptr)
        return true;
    return *cursor == it->second.m_rows.end();
}

void CReportDataStore::GetCell(int tableId, int columnId, std::string& text) const {
    // Cleared first, so a missing table or column reads as an empty string.
    text.clear();
    auto table = m_tables.find(tableId);
    if (table == m_tables.end())
        return;
    auto column = table->second.m_columns.find(columnId);
    if (column != table->second.m_columns.end())
        text = column->second;
}
