// RPTTable.cpp: CTableLayout, and how CRPTTable builds its rows from the
// report data store (wrapping the texts, growing the cells to fit) and splits
// them over page parts.
#include "RPTTable.h"

#include "RPTTableFonts.h"
#include "ReportDataStore.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// Layout

void CTableLayout::AddCell(int kind, const SCellFormat& format) {
    if (kind >= kTableHeader && kind <= kTableFooter)
        m_cells[kind].push_back(format);
}

const SCellFormat* CTableLayout::GetCell(int kind, int index) const {
    if (kind < kTableHeader || kind > kTableFooter || index < 0 ||
        index >= static_cast<int>(m_cells[kind].size()))
        return nullptr;
    return &m_cells[kind][index];
}

int CTableLayout::GetCount(int kind) const {
    if (kind < kTableHeader || kind > kTableFooter)
        return 0;
    return static_cast<int>(m_cells[kind].size());
}

CPoint CTableLayout::GetOrigin(int kind) const {
    if (GetCount(kind) == 0)
        return CPoint(0, 0);
    CPoint origin(m_cells[kind].front().rect.left, m_cells[kind].front().rect.top);
    for (const SCellFormat& cell : m_cells[kind]) {
        origin.x = std::min<int>(origin.x, cell.rect.left);
        origin.y = std::min<int>(origin.y, cell.rect.top);
    }
    return origin;
}

// ---------------------------------------------------------------------------
// Fonts

CTableFonts::~CTableFonts() {
    if (m_selected)
        m_dc.SelectObject(m_oldFont);
}

void CRPTTable::MakeFont(CFont& font, const SCellFormat& cell, double zoom, bool forceBold,
                         bool forceUnderline) {
    font.DeleteObject();
    CreateReportFont(font, cell.fontFace, static_cast<int>(cell.fontHeight * zoom),
                     forceBold || cell.bold, cell.italic != 0, forceUnderline || cell.underline);
}

const TEXTMETRIC& CTableFonts::Select(const SCellFormat& cell, double zoom, bool forceBold,
                                      bool forceUnderline) {
    const int height = static_cast<int>(cell.fontHeight * zoom);
    const int weight = (forceBold || cell.bold) ? FW_BOLD : FW_NORMAL;
    const int underline = (forceUnderline || cell.underline) ? 1 : 0;
    const int italic = cell.italic ? 1 : 0;
    std::unique_ptr<SEntry>& entry = m_fonts[Key(cell.fontFace, height, weight, italic, underline)];
    if (!entry) {
        entry.reset(new SEntry);
        CRPTTable::MakeFont(entry->font, cell, zoom, forceBold, forceUnderline);
        if (entry->font.GetSafeHandle() != nullptr) {
            CFont* previous = m_dc.SelectObject(&entry->font);
            m_dc.GetTextMetrics(&entry->metrics);
            m_dc.SelectObject(previous);
        } else {
            m_dc.GetTextMetrics(&entry->metrics);
        }
    }
    if (entry->font.GetSafeHandle() != nullptr) {
        CFont* previous = m_dc.SelectObject(&entry->font);
        if (!m_selected) {
            m_oldFont = previous;
            m_selected = true;
        }
    }
    return entry->metrics;
}

// ---------------------------------------------------------------------------
// Building the rows

// One cell while its row is built: where it ends up, and what it shows.
struct SMeasuredCell {
    CRect rect;
    // Borrowed from the table's layout.
    const SCellFormat* format = nullptr;
    std::string text;
    std::vector<unsigned short> lineLengths;
    int lineStep = 0;
};

// Grows the rows of cells that were wrapped below their format: the cells
// under a grown cell move down with it, then every cell that shares its
// format bottom reaches as low, so that a layout line keeps one height.
void CRPTTable::EqualiseRows(std::vector<SMeasuredCell>& cells) {
    for (const SMeasuredCell& grown : cells) {
        if (grown.rect.bottom <= grown.format->rect.bottom)
            continue;
        for (SMeasuredCell& below : cells) {
            // A cell of no height in the layout would otherwise push itself.
            if (&below != &grown && below.format->rect.top == grown.format->rect.bottom &&
                below.rect.top < grown.rect.bottom) {
                const int shift = grown.rect.bottom - below.rect.top;
                below.rect.top += shift;
                below.rect.bottom += shift;
            }
        }
    }
    for (const SMeasuredCell& grown : cells) {
        if (grown.rect.bottom <= grown.format->rect.bottom)
            continue;
        for (SMeasuredCell& beside : cells) {
            if (beside.format->rect.bottom == grown.format->rect.bottom)
                beside.rect.bottom = std::max(beside.rect.bottom, grown.rect.bottom);
        }
    }
}

namespace {

bool IsLineBreakAfter(char c) {
    return c == ' ' || c == '\\' || c == '/';
}

} // namespace

int CRPTTable::WrapText(CDC& dc, const std::string& text, const CSize& cell,
                        std::vector<unsigned short>& lineLengths) {
    lineLengths.clear();
    if (text.empty())
        return cell.cy;
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    const int leading = metrics.tmInternalLeading;
    const int innerWidth = cell.cx - 2 * leading;
    const int count = static_cast<int>(text.size());
    std::vector<int> extents(count, 0);
    SIZE total{};
    ::GetTextExtentExPointA(dc.m_hAttribDC, text.c_str(), count, 0, nullptr, extents.data(),
                            &total);
    int breaks = 0;
    int lineStart = 0;
    int breakExtent = 0;
    for (int i = 1; i < count; ++i) {
        // A line never breaks before its own first character, so a character
        // wider than the cell still makes a line; a line also never holds
        // more characters than its count can say.
        if (extents[i] - breakExtent > innerWidth || i - lineStart == 0xFFFF) {
            // The line ends after its last blank or folder separator, so that
            // words and the parts of a path stay whole; a line without one
            // breaks where it is full.
            int next = i;
            for (int j = i - 1; j > lineStart; --j) {
                if (IsLineBreakAfter(text[j])) {
                    next = j + 1;
                    break;
                }
            }
            lineLengths.push_back(static_cast<unsigned short>(next - lineStart));
            lineStart = next;
            // The new line is measured from the left edge of its first character.
            breakExtent = extents[next - 1];
            ++breaks;
            i = next;
        }
    }
    lineLengths.push_back(static_cast<unsigned short>(count - lineStart));
    return cell.cy + leading + breaks * (metrics.tmHeight + leading);
}

void CRPTTable::BuildRow(int kind, CDC& dc, CTableFonts& fonts, std::vector<STableRow>& rows) {
    CReportDataStore& store = GetReportDataStore();
    const int count = m_layout->GetCount(kind);
    std::vector<SMeasuredCell> cells(count);
    for (int i = 0; i < count; ++i) {
        SMeasuredCell& measured = cells[i];
        measured.format = m_layout->GetCell(kind, i);
        const CRect& formatRect = measured.format->rect;
        const TEXTMETRIC& metrics = fonts.Select(*measured.format, 1.0, true, false);
        measured.lineStep = metrics.tmHeight + metrics.tmInternalLeading;
        if (measured.format->dataCell)
            store.GetCell(m_tableId, measured.format->columnId, measured.text);
        else
            measured.text = measured.format->text;
        const int height = WrapText(dc, measured.text, formatRect.Size(), measured.lineLengths);
        measured.rect = CRect(formatRect.left, formatRect.top, formatRect.right,
                              formatRect.top + std::max<int>(formatRect.Height(), height));
    }
    EqualiseRows(cells);

    STableRow row;
    row.cells.reserve(count);
    for (SMeasuredCell& measured : cells) {
        SCellFormat cell = *measured.format;
        cell.rect = measured.rect;
        cell.text = std::move(measured.text);
        cell.lineLengths = std::move(measured.lineLengths);
        cell.lineStep = measured.lineStep;
        if (row.cells.empty()) {
            row.rect = cell.rect;
        } else {
            row.rect.left = std::min(row.rect.left, cell.rect.left);
            row.rect.top = std::min(row.rect.top, cell.rect.top);
            row.rect.right = std::max(row.rect.right, cell.rect.right);
            row.rect.bottom = std::max(row.rect.bottom, cell.rect.bottom);
        }
        row.cells.push_back(std::move(cell));
    }
    rows.push_back(std::move(row));
}

CRPTTable::~CRPTTable() = default;

void CRPTTable::SetLayout(CTableLayout* layout) {
    m_layout.reset(layout);
}

void CRPTTable::Prepare() {
    m_headerRows.clear();
    m_bodyRows.clear();
    m_footerRows.clear();
    // A new pagination places the table from its first row again.
    m_nextBodyRow = 0;
    SetSearchPlace(1, -1, -1);
    if (!m_layout)
        return;
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr))
        return;
    CTableFonts fonts(dc);
    CReportDataStore& store = GetReportDataStore();
    CReportDataStore::Position cursor = store.MoveFirst(m_tableId);
    if (m_layout->GetCount(kTableHeader) > 0)
        BuildRow(kTableHeader, dc, fonts, m_headerRows);
    if (m_layout->GetCount(kTableBody) > 0) {
        do {
            BuildRow(kTableBody, dc, fonts, m_bodyRows);
            cursor = store.MoveNext(m_tableId);
        } while (!store.IsEOF(m_tableId, cursor));
        if (m_layout->GetCount(kTableFooter) > 0)
            BuildRow(kTableFooter, dc, fonts, m_footerRows);
    }
    store.MoveFirst(m_tableId);
}

// ---------------------------------------------------------------------------
// Parts

int CRPTTable::GetFirstPartTop() const {
    if (!m_layout)
        return 0;
    if (m_layout->GetCount(kTableHeader) > 0)
        return m_layout->GetOrigin(kTableHeader).y;
    return m_layout->GetOrigin(kTableBody).y;
}

void CRPTTable::GetCurrentPart(int& part) {
    part = m_nextBodyRow;
}

int CRPTTable::Measure(int part, const CRect& available, CSize& size) {
    size = CSize(0, 0);
    const int bodyCount = static_cast<int>(m_bodyRows.size());
    const int footerCount = static_cast<int>(m_footerRows.size());
    if (bodyCount == 0 || part < 0 || part >= bodyCount + footerCount)
        return 0;
    size.cx = std::max(m_layout->GetCount(kTableHeader), m_layout->GetCount(kTableBody));

    // The first part starts where the layout puts the table; later parts at
    // the top of their page.
    int room = available.Height();
    if (part == 0)
        room -= GetFirstPartTop();
    int used = 0;
    for (const STableRow& row : m_headerRows) {
        used += row.rect.Height();
        ++size.cy;
    }
    // Rows after the header, in order: the body rows from the part on, then
    // the footer rows; a part number past the body rows names a footer row.
    int placed = 0;
    for (int index = part; index < bodyCount + footerCount; ++index) {
        const STableRow& row =
            index < bodyCount ? m_bodyRows[index] : m_footerRows[index - bodyCount];
        // The part's first row is placed whatever its height (a row taller
        // than the page is clipped), so every part moves the table on.
        if (placed > 0 && used + row.rect.Height() > room) {
            m_nextBodyRow = part + placed;
            return 2;
        }
        used += row.rect.Height();
        ++size.cy;
        ++placed;
    }
    m_nextBodyRow = part + placed;
    return 0;
}

STablePartRows CRPTTable::GetPartRows(int part, int rowCount) const {
    STablePartRows rows;
    const int bodyCount = static_cast<int>(m_bodyRows.size());
    const int footerCount = static_cast<int>(m_footerRows.size());
    int room = rowCount - static_cast<int>(m_headerRows.size());
    if (part < 0 || room <= 0 || bodyCount == 0 || part >= bodyCount + footerCount) {
        rows.firstBody = std::min(std::max(part, 0), bodyCount);
        return rows;
    }
    if (part < bodyCount) {
        rows.firstBody = part;
        rows.bodyCount = std::min(room, bodyCount - part);
        room -= rows.bodyCount;
        rows.firstFooter = 0;
    } else {
        rows.firstBody = bodyCount;
        rows.firstFooter = part - bodyCount;
    }
    if (rows.firstBody + rows.bodyCount == bodyCount)
        rows.footerCount = std::min(room, footerCount - rows.firstFooter);
    return rows;
}
