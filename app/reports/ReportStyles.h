// ReportStyles.h: the looks the report builders share, named once: the
// colours of their tables, the styles of their table cells, and the places of
// a chart of a whole page. Each builder keeps the placements of its own page
// beside its code, in tables of these.
#pragma once

#include "RPTTable.h"

#include <string>

// Colours as COLORREF, 0x00BBGGRR.
const COLORREF kBlack = 0x000000;
const COLORREF kWhite = 0xFFFFFF;
const COLORREF kNavy = 0x800000;
const COLORREF kSilver = 0xC0C0C0;
const COLORREF kGrey = 0x808080;

// How a table cell looks, apart from its place and what it shows.
struct SCellStyle {
    int bold;
    COLORREF backgroundColor;
    COLORREF textColor;
    int alignment; // an ECellAlignment
    COLORREF borderColor;
    int fontHeight;
};

// Column captions: bold white on navy, centred.
const SCellStyle kCaptionStyle = {1, kNavy, kWhite, kAlignCentre, kBlack, 14};
// A table's title in its caption row.
const SCellStyle kTitleCaptionStyle = {1, kNavy, kWhite, kAlignCentre, kBlack, 28};
// The store's values: black on white, left-aligned, ruled in black.
const SCellStyle kValueStyle = {0, kWhite, kBlack, kAlignLeft, kBlack, 14};
// The same ruled in silver, for tables of many lines.
const SCellStyle kLightValueStyle = {0, kWhite, kBlack, kAlignLeft, kSilver, 14};
// Footer lines: white on grey, ruled in silver.
const SCellStyle kFooterStyle = {0, kGrey, kWhite, kAlignLeft, kSilver, 16};

inline SCellFormat StyledCell(const SCellStyle& style, const CRect& rect) {
    SCellFormat cell;
    cell.rect = rect;
    cell.bold = style.bold;
    cell.backgroundColor = style.backgroundColor;
    cell.textColor = style.textColor;
    cell.alignment = style.alignment;
    cell.borderColor = style.borderColor;
    cell.fontHeight = style.fontHeight;
    return cell;
}

// A cell of fixed text.
inline SCellFormat TextCell(const std::string& text, const CRect& rect,
                            const SCellStyle& style = kCaptionStyle) {
    SCellFormat cell = StyledCell(style, rect);
    cell.text = text;
    return cell;
}

// A cell that shows the store column's value.
inline SCellFormat ColumnCell(int columnId, const CRect& rect,
                              const SCellStyle& style = kValueStyle) {
    SCellFormat cell = StyledCell(style, rect);
    cell.dataCell = 1;
    cell.columnId = columnId;
    return cell;
}

// A cell of a layout table: fixed text, or a store column, at its place.
struct STextPlace {
    const char* text;
    CRect rect;
};
struct SColumnPlace {
    int columnId;
    CRect rect;
};

// A chart of a whole portrait page, and the plot areas of its two shapes:
// horizontal bars with their labels at the left, and a line over the time of
// day or the calendar with its labels below.
const CRect kPageChartRect(0, 0, 695, 900);
const CRect kBarPlotArea(200, 50, 650, 730);
const CRect kLinePlotArea(90, 50, 610, 680);
