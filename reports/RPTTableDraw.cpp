// RPTTableDraw.cpp: how CRPTTable paints one part, finds the cell under the
// mouse, searches its cells for the report window and opens linked files.
#include "RPTTable.h"

#include "RPTTableFonts.h"

#include <shellapi.h>

#include <algorithm>

namespace {

// The fill and the text colour that replace a cell's own colours while it is the search's last
// hit.
const COLORREF kHighlightFill = 0xC8FFFF;
const COLORREF kHighlightText = 0x0000FF;
// The text colour of link cells; DrawCell checks it before the hit colour, so a found link keeps
// it.
const COLORREF kLinkText = 0xFF0000;

// Draws one border side with a pen of its own; when the pen cannot be made, that side is not
// drawn.
void DrawBorder(CDC& dc, int width, COLORREF color, int x1, int y1, int x2, int y2) {
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, width, color))
        return;
    CScopedSelect selectPen(dc, &pen);
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

// Characters that may bound a whole-word match in MatchText; a match that touches the text's start
// or end needs none.
bool IsWordDelimiter(char c) {
    return c == ' ' || c == ',' || c == '.' || c == ':' || c == ';' || c == '\n' || c == '\t';
}

// The empty check keeps &text[0] from being taken on an empty string; the lowering is done in
// place.
void LowerCase(std::string& text) {
    if (!text.empty())
        ::CharLowerBuffA(&text[0], static_cast<DWORD>(text.size()));
}

} // namespace

// Paints one cell at its device rectangle: the fill, the four borders, then the text, one wrapped
// line at a time. The cell's font must already be selected, and metrics must be that font's.
void CRPTTable::DrawCell(CDC& dc, const SCellFormat& cell, const CRect& rect, bool highlighted,
                         const TEXTMETRIC& metrics) {
    const COLORREF fill = highlighted ? kHighlightFill : cell.backgroundColor;
    dc.FillSolidRect(&rect, fill);
    // Each side takes its own width, in the order left, top, right, bottom, as device pixels that
    // the zoom does not scale.
    DrawBorder(dc, cell.borderWidths[0], cell.borderColor, rect.left, rect.bottom, rect.left,
               rect.top);
    DrawBorder(dc, cell.borderWidths[1], cell.borderColor, rect.left, rect.top, rect.right,
               rect.top);
    DrawBorder(dc, cell.borderWidths[2], cell.borderColor, rect.right, rect.top, rect.right,
               rect.bottom);
    DrawBorder(dc, cell.borderWidths[3], cell.borderColor, rect.right, rect.bottom, rect.left,
               rect.bottom);

    // A link colour wins over the hit colour, and the hit colour wins over the cell's own.
    dc.SetTextColor(cell.link ? kLinkText : highlighted ? kHighlightText : cell.textColor);
    dc.SetBkColor(fill);
    dc.SetBkMode(OPAQUE);
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    // 0 maps to right, 2 to centre, and any other value to left, as in ECellAlignment.
    format |= cell.alignment == 0 ? DT_RIGHT : cell.alignment == 2 ? DT_CENTER : DT_LEFT;
    const int leading = metrics.tmInternalLeading;
    // The first line's box is inset by the internal leading on the left, top and right, and is one
    // font height tall.
    CRect line(rect.left + leading, rect.top + leading, rect.right - leading,
               rect.top + leading + metrics.tmHeight);
    size_t start = 0;
    // Each entry is a character count from WrapText, and DrawText draws each slice as a single
    // line. For example, "ab cd" with {3, 2} draws "ab " and then "cd".
    for (unsigned short length : cell.lineLengths) {
        if (start >= cell.text.size())
            break;
        // The count is clamped to what is left of the text, and the loop stops once the text is
        // used up, so surplus lengths draw nothing.
        const int count = static_cast<int>(std::min<size_t>(length, cell.text.size() - start));
        dc.DrawText(cell.text.c_str() + start, count, &line, format);
        start += count;
        line.top = line.bottom;
        line.bottom = line.top + metrics.tmHeight + leading;
    }
}

// Gives every cell drawn on the part its device rectangle at the zoom: header rows, then body
// rows, then footer rows. Draw, HitTest and GetHitRect all walk the cells through it, so hits land
// where the cells were painted.
void CRPTTable::VisitPartCells(const SReportDrawContext& context, const CellVisitor& visit) const {
    const STablePartRows part = GetPartRows(context.part, context.size.cy);
    // A part with no body or footer rows shows nothing, not even the header.
    if (part.bodyCount == 0 && part.footerCount == 0)
        return;
    const double zoom = context.zoom;
    double y = 0;
    // On the table's first part the rows start at its layout top times the zoom; when that top
    // lies outside the clip or below the visible area, no cell is visited. Later parts start at 0.
    if (context.continued == 0) {
        y = GetFirstPartTop() * zoom;
        if (y < context.clip.top || y >= context.clip.bottom || y > context.visible.bottom)
            return;
    }
    bool firstAfterHeader = true;
    auto visitRow = [&](const STableRow& row, int kind, int rowIndex) {
        const double height = row.rect.Height() * zoom;
        // Header rows are never checked against the page bottom.
        if (kind != kTableHeader) {
            // The part's first row is drawn even when it is taller than the
            // page: Measure placed it alone, and the page clips it.
            if (!firstAfterHeader && y + height > context.visible.bottom)
                return false;
            firstAfterHeader = false;
        }
        for (size_t i = 0; i < row.cells.size(); ++i) {
            const SCellFormat& cell = row.cells[i];
            // Across, the cell is scaled from its layout place; down, it sits at the running top
            // plus its offset in the row. With zoom 2, y 50, a row top of 100 and a cell spanning
            // 100 to 130, the rectangle spans 50 to 110.
            const CRect rect(static_cast<int>(cell.rect.left * zoom),
                             static_cast<int>(y + (cell.rect.top - row.rect.top) * zoom),
                             static_cast<int>(cell.rect.right * zoom),
                             static_cast<int>(y + (cell.rect.bottom - row.rect.top) * zoom));
            visit(cell, rect, kind, rowIndex, static_cast<int>(i));
        }
        y += height;
        return true;
    };
    // The header rows are repeated on every part.
    for (size_t r = 0; r < m_headerRows.size(); ++r)
        visitRow(m_headerRows[r], kTableHeader, static_cast<int>(r));
    // Body rows are built one at a time. The first one that would pass the visible bottom ends the
    // walk, and the footer rows with it.
    for (int r = part.firstBody; r < part.firstBody + part.bodyCount; ++r)
        if (!visitRow(GetRow(kTableBody, r), kTableBody, r))
            return;
    for (int r = part.firstFooter; r < part.firstFooter + part.footerCount; ++r)
        if (!visitRow(m_footerRows[r], kTableFooter, r))
            return;
}

void CRPTTable::Draw(CDC* pDC, const SReportDrawContext& context) {
    if (pDC == nullptr)
        return;
    const int saved = pDC->SaveDC();
    {
        // The fonts live in an inner block, so they are gone before RestoreDC puts the saved state
        // back.
        CTableFonts fonts(*pDC);
        VisitPartCells(
            context, [&](const SCellFormat& cell, const CRect& rect, int kind, int row, int index) {
                const bool hit = IsHit(kind, row, index);
                // A link cell is drawn underlined. The returned metrics place its lines.
                const TEXTMETRIC& metrics = fonts.Select(cell, context.zoom, false, cell.link != 0);
                DrawCell(*pDC, cell, rect, hit, metrics);
            });
    }
    pDC->RestoreDC(saved);
}

// The first cell in visit order whose rectangle holds the point wins.
bool CRPTTable::HitTest(const CPoint& point, const SReportDrawContext& context,
                        SCellFormat& found) const {
    bool hit = false;
    VisitPartCells(context, [&](const SCellFormat& cell, const CRect& rect, int, int, int) {
        if (!hit && rect.PtInRect(point)) {
            found = cell;
            hit = true;
        }
    });
    return hit;
}

// ---------------------------------------------------------------------------
// Search

int CRPTTable::MatchText(std::string search, std::string text, int matchCase, int wholeWord) {
    if (search.empty())
        return 0;
    // The strings are copies, so lowering them leaves the caller's text unchanged.
    if (!matchCase) {
        LowerCase(search);
        LowerCase(text);
    }
    // Only the first occurrence is checked. Searching "cat" as a whole word in "concat cat" finds
    // it at 3, inside a word, and returns 0.
    const size_t at = text.find(search);
    if (at == std::string::npos)
        return 0;
    if (!wholeWord)
        return 1;
    const size_t end = at + search.size();
    const bool startsWord = at == 0 || IsWordDelimiter(text[at - 1]);
    const bool endsWord = end == text.size() || IsWordDelimiter(text[end]);
    return startsWord && endsWord ? 1 : 0;
}

int CRPTTable::Command(std::string text, int matchCase, int wholeWord, int mode,
                       const SReportDrawContext& placement) {
    // Mode 0 resets the search to before the first header cell. Mode 1 finds the next match, and
    // any other mode does nothing.
    if (mode == 0) {
        SetSearchPlace(1, -1, -1);
        return 0;
    }
    if (mode != 1)
        return 0;
    return Find(text, matchCase, wholeWord, placement);
}

int CRPTTable::Find(const std::string& text, int matchCase, int wholeWord,
                    const SReportDrawContext& placement) {
    // A part that holds no body row (the footer continued on a part of its
    // own, or a part past the rows) has nothing to search.
    const STablePartRows part = GetPartRows(placement.part, placement.size.cy);
    if (part.bodyCount == 0) {
        SetSearchPlace(1, -1, -1);
        return 0;
    }
    // The part's cells in reading order: the header rows (until the search
    // has once run past them), then the part's body rows.
    struct SPlace {
        int kind;
        int row;
        int index;
        std::string text;
    };
    std::vector<SPlace> places;
    auto addRow = [&places](const STableRow& row, int kind, int r) {
        for (size_t i = 0; i < row.cells.size(); ++i)
            places.push_back({kind, r, static_cast<int>(i), row.cells[i].text});
    };
    // Header cells are searched only while the search still stands in the header.
    if (m_searchInHeader)
        for (size_t r = 0; r < m_headerRows.size(); ++r)
            addRow(m_headerRows[r], kTableHeader, static_cast<int>(r));
    for (int r = part.firstBody; r < part.firstBody + part.bodyCount; ++r)
        addRow(GetRow(kTableBody, r), kTableBody, r);

    // The search resumes after the last hit. When that hit is not among this part's cells, it
    // starts from the first cell.
    size_t start = 0;
    if (m_foundRow >= 0) {
        const int hitKind = m_searchInHeader ? kTableHeader : kTableBody;
        for (size_t p = 0; p < places.size(); ++p)
            if (places[p].kind == hitKind && places[p].row == m_foundRow &&
                places[p].index == m_foundColumn) {
                start = p + 1;
                break;
            }
    }
    for (size_t p = start; p < places.size(); ++p) {
        const SPlace& place = places[p];
        if (MatchText(text, place.text, matchCase, wholeWord)) {
            // The flag records whether the hit is a header cell, so a later Find knows which kind
            // to resume in.
            SetSearchPlace(place.kind == kTableHeader ? 1 : 0, place.row, place.index);
            return 1;
        }
    }
    // With nothing more found, the next Find starts again at the part's first body row and skips
    // the header.
    SetSearchPlace(0, -1, -1);
    return 0;
}

void CRPTTable::SetSearchPlace(int inHeader, int row, int column) {
    m_searchInHeader = inHeader;
    m_foundRow = row;
    m_foundColumn = column;
}

bool CRPTTable::IsHit(int kind, int row, int index) const {
    // Footer cells are never hits, and the kind must agree with the header flag.
    return kind != kTableFooter && (kind == kTableHeader) == (m_searchInHeader != 0) &&
           row == m_foundRow && index == m_foundColumn;
}

SSearchMark CRPTTable::GetSearchMark() const {
    SSearchMark mark;
    mark.inHeader = m_searchInHeader;
    mark.row = m_foundRow;
    mark.column = m_foundColumn;
    return mark;
}

void CRPTTable::SetSearchMark(const SSearchMark& mark) {
    SetSearchPlace(mark.inHeader, mark.row, mark.column);
}

bool CRPTTable::GetHitRect(const SReportDrawContext& context, CRect& rect) const {
    bool found = false;
    // Without a hit, the result is false and rect is left unchanged.
    if (m_foundRow < 0)
        return found;
    VisitPartCells(context,
                   [&](const SCellFormat&, const CRect& cell, int kind, int row, int index) {
                       if (!found && IsHit(kind, row, index)) {
                           rect = cell;
                           found = true;
                       }
                   });
    return found;
}

// ---------------------------------------------------------------------------
// Links

void CRPTTable::OnMouseMove(UINT /*flags*/, int x, int y, const SReportDrawContext& context) {
    SCellFormat cell;
    // The hand cursor is set only over link cells; elsewhere the cursor is left as it is.
    if (HitTest(CPoint(x, y), context, cell) && cell.link)
        ::SetCursor(::LoadCursorA(nullptr, IDC_HAND));
}

void CRPTTable::OnClick(UINT /*flags*/, int x, int y, const SReportDrawContext& context) {
    SCellFormat cell;
    if (!HitTest(CPoint(x, y), context, cell) || !cell.link)
        return;
    ::SetCursor(::LoadCursorA(nullptr, IDC_HAND));
    OpenLink(cell.text);
}

void CRPTTable::OpenLink(const std::string& path) {
    // Quotes keep a path with blanks in one piece.
    const std::string quoted = "\"" + path + "\"";
    ::SetLastError(0);
    // The error is cleared first, so a value left by an earlier call is not read as this call's.
    const HINSTANCE result =
        ::ShellExecuteA(nullptr, "OPEN", quoted.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // Some shells say "no program" only by the result, others only by the
    // last error.
    if (reinterpret_cast<INT_PTR>(result) == SE_ERR_NOASSOC ||
        ::GetLastError() == ERROR_NO_ASSOCIATION) {
        // When no program is associated with the file, the Open With dialog is shown for it.
        const std::string command = "rundll32.exe Shell32.dll, OpenAs_RunDLL " + quoted;
        ::WinExec(command.c_str(), SW_SHOWNORMAL);
    }
}
