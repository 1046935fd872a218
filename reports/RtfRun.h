// RtfRun.h: CRtfRun, the state of one RTF export run that its three
// converters share from one call to the next: whether the document has been
// started, the row that one call leaves open for a later one, and the tables
// whose header rows have gone out. The run's descriptor keeps it, so that two
// runs at once, of two descriptors, never see each other's.
#pragma once

#include <set>
#include <string>

class CComponent;

// A row that one call opens and a later call completes (the cover's title and
// caption rows, the summary charts' rows of two pictures), or the rows that
// close the cover's summary once no more of its lines follow.
enum ERtfOpenRow {
    kRtfNoOpenRow,
    kRtfTitleRowOpen,
    kRtfCaptionRowOpen,
    kRtfSummaryOpen,
    kRtfChartRowOpen,
};

class CRtfRun {
public:
    // "{\rtf1" has been written in this run.
    bool IsStarted() const { return m_started; }
    void SetStarted() { m_started = true; }

    ERtfOpenRow OpenRow() const { return m_openRow; }
    // end: what completes the row.
    void SetOpenRow(ERtfOpenRow row, const std::string& end);
    // The text that completes the open row (empty when none is open); the row
    // is no longer open afterwards.
    std::string CloseOpenRow();

    // Whether the table's header rows have gone out in this run (in the
    // layouts that write them once).
    bool HasTableHeader(const CComponent* table) const { return m_tableHeaders.count(table) != 0; }
    void SetTableHeader(const CComponent* table) { m_tableHeaders.insert(table); }

    // Forgets the run: the next call starts a new document.
    void Reset() { *this = CRtfRun(); }

private:
    bool m_started = false;
    ERtfOpenRow m_openRow = kRtfNoOpenRow;
    std::string m_openRowEnd;
    // Not owned; only compared.
    std::set<const CComponent*> m_tableHeaders;
};

inline void CRtfRun::SetOpenRow(ERtfOpenRow row, const std::string& end) {
    m_openRow = row;
    m_openRowEnd = row == kRtfNoOpenRow ? std::string() : end;
}

inline std::string CRtfRun::CloseOpenRow() {
    std::string end;
    end.swap(m_openRowEnd);
    m_openRow = kRtfNoOpenRow;
    return end;
}
