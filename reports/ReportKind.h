// ReportKind.h: SReportKind, what a report kind tells the report engine: how
// the RTF document lays out the kind's texts, tables and charts, how the HTML
// page lays out its tables, what each text of its cover is, which of its
// charts stand in the grid of small charts that every format keeps together,
// and whether the preview hands it the selected call. It is all the engine
// knows of a kind: the RTF, HTML, PDF and CSV outputs are made with the kind
// of their report, and their converters take every layout from it, never from
// a kind's number, a text's wording or a table's or chart's title. A kind
// lays out its exports by what it says here, and the engine needs no change
// for a new one.
#pragma once

#include "RtfTemplates.h"

#include <map>

// How the RTF document takes the report's texts.
enum ERtfTextLayout {
    // Taken, nothing written: a text ends a row that a chart left open.
    kRtfTextsLeftOut,
    // Declined (the converter answers 0): the document goes on as if the
    // texts were not there.
    kRtfTextsDeclined,
    // A cover page: each text in the place of what the kind's cover says it
    // is (SReportKind::coverTexts); a text it does not name is left out.
    kRtfCoverTexts,
};

// What a text of a report's cover is, as the kind names it by its text id.
// Every format takes a text's place from it, never from its wording, so a
// caption the builder changes changes in every format alike.
enum ECoverText {
    // A text the kind does not name: left out of the RTF cover, written as
    // a title line in HTML and as a plain line in CSV.
    kCoverOther,
    // The report's title, and its date beside it; an empty line follows the
    // date in CSV.
    kCoverTitle,
    kCoverDate,
    // The caption over the report's notes, and the notes.
    kCoverNotesCaption,
    kCoverNotes,
    // The heading over the summary, and each of the summary's lines: a
    // caption and its value beside it. In RTF the summary closes with two
    // empty rows after its last value.
    kCoverSummaryHeading,
    kCoverCaption,
    kCoverValue,
};

// How the RTF document lays out a table.
enum ERtfTableLayout {
    // Taken, nothing written.
    kRtfTableLeftOut,
    // The calls list: its title and column titles once, two rows a call, the
    // file name a link to the recording when the report's options ask for it.
    kRtfCallsList,
    // The statistics columns, with the header rows and the whole footer
    // around every part.
    kRtfStatisticsTable,
    // A row for each line of cells, each cell at its place in the table's
    // geometry; the header rows once.
    kRtfScoreRows,
    // A form's title and date range over the question columns, with every
    // part.
    kRtfAssessmentTable,
    // The same, each part followed by a tall empty row.
    kRtfSpacedAssessmentTable,
    // Rows from the table's geometry at fixed heights; the header's top cells
    // and the cells below them in two rows, with every part.
    kRtfTrendTable,
    // The group's agents under a caption, the notes beside them when the
    // table's header has a second cell; the caption with every part.
    kRtfAgentList,
};

// How the RTF document shows a chart: each of its pictures alone in a table
// row, centred.
struct SRtfChartLayout {
    enum EPicture {
        kNoPicture,       // taken, nothing written
        kPagePicture,     // each bitmap page of the chart as a JPEG
        kRenderedPicture, // the chart drawn again as a PNG
    };
    EPicture picture = kNoPicture;
    // A row of 7.5 inches in a cell 10 inches wide; otherwise a row of 10
    // inches in a cell of 7.5.
    bool landscape = false;
    // The cell's colour and font: indexes into the tables of the document's
    // header.
    int colour = 0;
    int font = 0;
    // The picture's hexadecimal lines counted in blocks of 57,344 bytes, as
    // the reader of the custom and team reports counts them.
    bool hexInBlocks = false;
    // The charts in the kind's grid stand two to a row in rows of their own,
    // and the report's last chart is followed by a closing row.
    bool grid = false;
};

// How the HTML page lays out a table.
enum EHtmlTableLayout {
    // A title row over a row of column titles, and plain rows.
    kHtmlPlainTable,
    // The calls list: two lines a call, shaded two calls grey and two white,
    // the file name opening the recording through the page's script.
    kHtmlCallsList,
    // The statistics header of three rows, the rows, and the footer's first
    // three lines.
    kHtmlStatisticsTable,
    // The score results header of two rows, and the rows.
    kHtmlScoreResults,
    // The trend header of two rows, once a page (a later trend table takes
    // the plain layout), and the rows.
    kHtmlTrendTable,
    // The group's caption alone, each cell of a member row beside the other.
    kHtmlGroupMembers,
};

// A layout for each table of the kind: the one the kind gives the table's id,
// else that of the kind's other tables.
template <class Layout> struct SKindTableLayouts {
    Layout others{};
    std::map<int, Layout> byTableId;

    Layout Of(int tableId) const {
        const auto found = byTableId.find(tableId);
        return found != byTableId.end() ? found->second : others;
    }
};

// A chart's place in the grid of four small charts, two rows of two, which
// each format keeps together: PDF on one page, HTML in one table, RTF in rows
// of two pictures (SRtfChartLayout::grid).
struct SChartGridPlace {
    bool inGrid = false; // false: the chart stands on its own
    int row = 0;         // 0 or 1
    int column = 0;      // 0 or 1

    bool IsFirst() const { return inGrid && row == 0 && column == 0; }
    bool IsLast() const { return inGrid && row == 1 && column == 1; }
};

struct SReportKind {
    // ---- RTF
    // The document's header, and the one of a document that a table opens
    // (the custom report's calls list without a cover).
    ERtfHeader rtfHeader = kRtfAssessmentHeader;
    ERtfHeader rtfTableFirstHeader = kRtfAssessmentHeader;
    ERtfTextLayout rtfTexts = kRtfTextsLeftOut;
    SKindTableLayouts<ERtfTableLayout> rtfTables;
    SRtfChartLayout rtfCharts;

    // ---- HTML
    SKindTableLayouts<EHtmlTableLayout> htmlTables;

    // ---- Every format: the charts of the grid, by the data key of their
    // series.
    std::map<int, SChartGridPlace> gridCharts;

    // ---- RTF, HTML and CSV: what the cover's texts are, by text id.
    std::map<int, ECoverText> coverTexts;

    // ---- The preview: whether it hands the kind the selected call.
    bool takesSelectedCall = false;

    ECoverText CoverTextOf(int textId) const {
        const auto found = coverTexts.find(textId);
        return found != coverTexts.end() ? found->second : kCoverOther;
    }

    // A chart's place; a chart the kind does not name stands on its own.
    SChartGridPlace GridPlaceOf(int dataKey) const {
        const auto found = gridCharts.find(dataKey);
        return found != gridCharts.end() ? found->second : SChartGridPlace();
    }
};
