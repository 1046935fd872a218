// RPTTable.h: CRPTTable, the report component that shows a table of its
// report's content, laid out from a CTableLayout of cell formats, wrapped,
// grown to fit and split over page parts with its header repeated; and the
// records it is made of.
#pragma once

#include "Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CFont;
class CTextMeasure;
struct SMeasuredCell;

// One cell: a layout entry, and also a built cell (a copy of its format with the
// cell's own rectangle, text and line lengths).
struct SCellFormat {
    CRect rect{0, 0, 10, 10};
    // Pen widths in device pixels: left, top, right, bottom.
    unsigned short borderWidths[4] = {1, 1, 1, 1};
    COLORREF borderColor = 0;
    COLORREF backgroundColor = 0xFFFFFF;
    std::string fontFace = "Arial";
    COLORREF textColor = 0;
    int fontHeight = 14;
    int italic = 0;
    int bold = 0;
    int underline = 0;
    // 1: the text comes from the store column columnId.
    int dataCell = 0;
    std::string text;
    int columnId = 0;
    // An ECellAlignment; other values left.
    int alignment = 1;
    // Characters per wrapped line of the text.
    std::vector<unsigned short> lineLengths;
    // Units from one wrapped line to the next, by which the row grew for each
    // line after the first: the measuring font's height and internal leading.
    // Set in a built cell; 0 in a layout entry.
    int lineStep = 0;
    // 1: the text is a file path, shown as a link and opened on click.
    int link = 0;
};

enum ECellAlignment { kAlignRight = 0, kAlignLeft = 1, kAlignCentre = 2 };

enum ETableCellKind { kTableHeader = 0, kTableBody = 1, kTableFooter = 2 };

class CTableLayout {
public:
    void AddCell(int kind, const SCellFormat& format);
    const SCellFormat* GetCell(int kind, int index) const;
    int GetCount(int kind) const;
    // Smallest left and smallest top of the kind's cells; (0, 0) when it has none.
    CPoint GetOrigin(int kind) const;

private:
    std::vector<SCellFormat> m_cells[3];
};

// The rows one part of a table holds, from the part number and the row count
// (header rows included) that Measure gave the part: body rows firstBody to
// firstBody + bodyCount - 1 and footer rows firstFooter to firstFooter +
// footerCount - 1. A part number at or past the body row count continues the
// footer rows that an earlier part had no room for (footer row part - body rows).
struct STablePartRows {
    int firstBody = 0;
    int bodyCount = 0;
    int firstFooter = 0;
    int footerCount = 0;
};

struct STableRow {
    std::vector<SCellFormat> cells;
    // Smallest left and top, largest right and bottom of the cells.
    CRect rect{0, 0, 0, 0};
};

class CRPTTable : public CComponent {
public:
    CRPTTable();
    ~CRPTTable() override;

    // Takes the layout over, deleting the one held before.
    void SetLayout(CTableLayout* layout);
    void SetTableId(int id) { m_tableId = id; }
    int GetTableId() const { return m_tableId; }

    const std::vector<STableRow>& GetHeaderRows() const { return m_headerRows; }
    // Every body row, each built whole and all of them kept from then on: for
    // a look at the whole table. The rows a pagination has not reached yet are
    // laid out first. Drawing and the converters build the rows they need one
    // at a time (GetRow).
    const std::vector<STableRow>& GetBodyRows() const;
    // The footer rows, once the rows a pagination has not reached yet are laid out.
    const std::vector<STableRow>& GetFooterRows() const;
    // The body rows laid out so far; all of them once the pagination is done.
    int GetBodyRowCount() const { return static_cast<int>(m_bodyHeights.size()); }
    // The row of the kind (kTableHeader, kTableBody, kTableFooter) with its
    // cells' texts, rectangles and lines; an empty row for an index out of range.
    STableRow GetRow(int kind, int index) const;
    // Which body and footer rows the part holds, laying them out when a
    // pagination has not reached them yet; every converter and Draw use it.
    STablePartRows GetPartRows(int part, int rowCount) const;

    void Draw(CDC* pDC, const SReportDrawContext& context) override;
    // The size's cy counts the part's rows, header rows included; cx is the
    // larger of the layout's header and body cell counts. The first part
    // starts at the table's layout top, later ones at the top of the page.
    int Measure(int part, const CRect& available, CSize& size) override;
    void GetCurrentPart(int& part) override;
    void Prepare() override;
    int Command(std::string text, int matchCase, int wholeWord, int mode,
                const SReportDrawContext& placement) override;
    SSearchMark GetSearchMark() const override;
    void SetSearchMark(const SSearchMark& mark) override;
    bool GetHitRect(const SReportDrawContext& context, CRect& rect) const override;
    void OnMouseMove(UINT flags, int x, int y, const SReportDrawContext& context) override;
    void OnClick(UINT flags, int x, int y, const SReportDrawContext& context) override;

    // 1 when the search text occurs in the cell text (the first occurrence
    // only, as a whole word when asked).
    static int MatchText(std::string search, std::string text, int matchCase, int wholeWord);

    // Wraps the text into the cell size with the font selected in the device
    // context, after the last blank or slash that fits on a line, else after
    // the last hyphen or underscore, else after the last dot, else where the
    // line is full: the characters per line go to lineLengths (every
    // character counted, a blank at a line's end too), and the result is the
    // height the lines need (the cell height for an empty text).
    static int WrapText(CDC& dc, const std::string& text, const CSize& cell,
                        std::vector<unsigned short>& lineLengths);
    // The same with the font's measure; extents is scratch space.
    static int WrapText(const CTextMeasure& measure, const std::string& text, const CSize& cell,
                        std::vector<unsigned short>& lineLengths, std::vector<int>& extents);

    // Makes the cell's font at the zoom into the font object: bold when the
    // cell is bold or forceBold, underlined when it is underlined or
    // forceUnderline.
    static void MakeFont(CFont& font, const SCellFormat& cell, double zoom, bool forceBold,
                         bool forceUnderline);

private:
    // A drawn cell: where it lies on the device, where it comes from (kind,
    // row index within the kind, cell index within the row).
    typedef std::function<void(const SCellFormat& cell, const CRect& rect, int kind, int row,
                               int index)>
        CellVisitor;

    // Wraps the texts of a row of the kind (texts[i] for cell i) into its
    // cells and grows them to fit; the row's rectangle is the result.
    CRect MeasureRow(int kind, const std::vector<const std::string*>& texts,
                     std::vector<SMeasuredCell>& cells) const;
    static STableRow MakeRow(std::vector<SMeasuredCell>& cells,
                             const std::vector<const std::string*>& texts);
    // One measure a font of the layout's cells.
    void MakeMeasures();
    // Builds a header or footer row from the store's current values.
    void BuildRow(int kind, std::vector<STableRow>& rows);
    // Lays the next body row out from the store (the footer rows after the
    // last); false when every body row is laid out.
    bool LayOutBodyRow();
    // Lays body rows out from the store until there are more than the count
    // or the store holds no more. The layout is the table's content, not its
    // state: the const accessors that show the content lay out what they need.
    void LayOutThrough(int count) const;
    // Lays body rows out until the row (a body row, or a footer row counted
    // on from the body rows) is there; its height, or -1 past the last row.
    int RowHeight(int index);
    // The texts of the kind's cells: the layout's own, or the data cells' from
    // the store's current values into values.
    void GetStoreTexts(int kind, std::vector<std::string>& values,
                       std::vector<const std::string*>& texts) const;
    static void EqualiseRows(std::vector<SMeasuredCell>& cells);
    static void DrawCell(CDC& dc, const SCellFormat& cell, const CRect& rect, bool highlighted,
                         const TEXTMETRIC& metrics);
    // Top of the table on its first part: the layout top of its header cells,
    // or of its body cells when it has no header.
    int GetFirstPartTop() const;
    // Walks the cells of one part as Draw lays them out.
    void VisitPartCells(const SReportDrawContext& context, const CellVisitor& visit) const;
    // The cell under the point (a copy), false when there is none.
    bool HitTest(const CPoint& point, const SReportDrawContext& context, SCellFormat& cell) const;
    int Find(const std::string& text, int matchCase, int wholeWord,
             const SReportDrawContext& placement);
    // Where the search stands: in the header rows or the body rows, and the
    // cell found last (row and cell index -1: none yet).
    void SetSearchPlace(int inHeader, int row, int column);
    // Whether the cell (kind, row, cell index) is the last hit.
    bool IsHit(int kind, int row, int index) const;
    // Opens the file a link cell names, or the Open With dialog for it.
    static void OpenLink(const std::string& path);

private:
    std::unique_ptr<CTableLayout> m_layout;
    // The measure of each layout cell's font, by kind; cells of one font share one.
    std::vector<std::shared_ptr<const CTextMeasure>> m_measures[3];
    std::vector<STableRow> m_headerRows;
    std::vector<STableRow> m_footerRows;
    // A body row is kept as its height and its data cells' texts, one after
    // another in m_bodyTexts, ending at m_bodyTextEnds[row * cells + cell]:
    // its cells take their formats from the layout and are wrapped again when
    // the row is built.
    std::vector<int> m_bodyHeights;
    std::string m_bodyTexts;
    std::vector<std::uint32_t> m_bodyTextEnds;
    // True while the store holds body rows not laid out yet.
    bool m_bodyPending = false;
    // GetBodyRows' rows.
    mutable std::vector<STableRow> m_builtBodyRows;
    // Scratch space of the row measuring and the body rows' layout.
    mutable std::vector<int> m_extents;
    std::vector<std::string> m_values;
    std::vector<const std::string*> m_texts;
    std::vector<SMeasuredCell> m_cells;
    int m_nextBodyRow = 0;
    int m_tableId = 0;
    int m_searchInHeader = 1;
    int m_foundRow = -1;
    int m_foundColumn = -1;
};
