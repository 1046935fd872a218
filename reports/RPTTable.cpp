// RPTTable.cpp: CTableLayout, and how CRPTTable builds its rows from its
// report's content (wrapping the texts, growing the cells to fit) and splits
// them over page parts.
#include "RPTTable.h"

#include "RPTTableFonts.h"
#include "RPTTableMeasure.h"
#include "ReportDataStore.h"

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>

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

// One cell while its row is built: where it ends up, and how its text wraps.
struct SMeasuredCell {
    CRect rect;
    // Borrowed from the table's layout.
    const SCellFormat* format = nullptr;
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

// How well a line ends after the character, best first: after a blank or a
// folder separator (between words and the parts of a path), after a hyphen or
// an underscore (between the parts of a name, "1004-20261211-061715.zel"),
// after a dot (before an extension); 0 inside a run of other characters.
int LineBreakRank(char c) {
    switch (c) {
    case ' ':
    case '\\':
    case '/':
        return 3;
    case '-':
    case '_':
        return 2;
    case '.':
        return 1;
    default:
        return 0;
    }
}

// Breaks the text into lines of the inner width from the extent of each of
// its characters; the lines' height beyond the first, as WrapText answers it.
int WrapExtents(const std::string& text, const std::vector<int>& extents, const CSize& cell,
                const TEXTMETRIC& metrics, std::vector<unsigned short>& lineLengths) {
    const int leading = metrics.tmInternalLeading;
    const int innerWidth = cell.cx - 2 * leading;
    const int count = static_cast<int>(text.size());
    int breaks = 0;
    int lineStart = 0;
    int breakExtent = 0;
    for (int i = 1; i < count; ++i) {
        // A line never breaks before its own first character, so a character
        // wider than the cell still makes a line; a line also never holds
        // more characters than its count can say.
        if (extents[i] - breakExtent > innerWidth || i - lineStart == 0xFFFF) {
            // The line ends after its last character of the best rank, so
            // that words, the parts of a path and of a file name stay whole;
            // a line without one breaks where it is full.
            int next = i;
            int bestRank = 0;
            for (int j = i - 1; j > lineStart && bestRank < 3; --j) {
                const int rank = LineBreakRank(text[j]);
                if (rank > bestRank) {
                    bestRank = rank;
                    next = j + 1;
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

} // namespace

int CRPTTable::WrapText(CDC& dc, const std::string& text, const CSize& cell,
                        std::vector<unsigned short>& lineLengths) {
    lineLengths.clear();
    if (text.empty())
        return cell.cy;
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    const int count = static_cast<int>(text.size());
    std::vector<int> extents(count, 0);
    SIZE total{};
    ::GetTextExtentExPointA(dc.m_hAttribDC, text.c_str(), count, 0, nullptr, extents.data(),
                            &total);
    return WrapExtents(text, extents, cell, metrics, lineLengths);
}

int CRPTTable::WrapText(const CTextMeasure& measure, const std::string& text, const CSize& cell,
                        std::vector<unsigned short>& lineLengths, std::vector<int>& extents) {
    lineLengths.clear();
    if (text.empty())
        return cell.cy;
    measure.GetExtents(text, extents);
    return WrapExtents(text, extents, cell, measure.GetMetrics(), lineLengths);
}

CRect CRPTTable::MeasureRow(int kind, const std::vector<const std::string*>& texts,
                            std::vector<SMeasuredCell>& cells) const {
    const int count = m_layout->GetCount(kind);
    cells.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        SMeasuredCell& measured = cells[static_cast<size_t>(i)];
        measured.format = m_layout->GetCell(kind, i);
        const CRect& formatRect = measured.format->rect;
        // Measured bold, so that a cell drawn bold or plain wraps alike.
        const CTextMeasure& measure = *m_measures[kind][static_cast<size_t>(i)];
        const TEXTMETRIC& metrics = measure.GetMetrics();
        measured.lineStep = metrics.tmHeight + metrics.tmInternalLeading;
        const int height = WrapText(measure, *texts[static_cast<size_t>(i)], formatRect.Size(),
                                    measured.lineLengths, m_extents);
        measured.rect = CRect(formatRect.left, formatRect.top, formatRect.right,
                              formatRect.top + std::max<int>(formatRect.Height(), height));
    }
    EqualiseRows(cells);
    CRect rect(0, 0, 0, 0);
    for (size_t i = 0; i < cells.size(); ++i) {
        const CRect& cell = cells[i].rect;
        if (i == 0) {
            rect = cell;
        } else {
            rect.left = std::min(rect.left, cell.left);
            rect.top = std::min(rect.top, cell.top);
            rect.right = std::max(rect.right, cell.right);
            rect.bottom = std::max(rect.bottom, cell.bottom);
        }
    }
    return rect;
}

STableRow CRPTTable::MakeRow(std::vector<SMeasuredCell>& cells,
                             const std::vector<const std::string*>& texts) {
    STableRow row;
    row.cells.reserve(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        SMeasuredCell& measured = cells[i];
        SCellFormat cell = *measured.format;
        cell.rect = measured.rect;
        cell.text = *texts[i];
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
    return row;
}

void CRPTTable::GetStoreTexts(int kind, std::vector<std::string>& values,
                              std::vector<const std::string*>& texts) const {
    const CReportDataStore* content = GetContent();
    const size_t count = static_cast<size_t>(m_layout->GetCount(kind));
    values.resize(count);
    texts.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const SCellFormat* format = m_layout->GetCell(kind, static_cast<int>(i));
        if (format->dataCell) {
            values[i].clear();
            if (content != nullptr)
                content->GetCell(m_tableId, format->columnId, values[i]);
            texts[i] = &values[i];
        } else {
            texts[i] = &format->text;
        }
    }
}

void CRPTTable::BuildRow(int kind, std::vector<STableRow>& rows) {
    std::vector<std::string> values;
    std::vector<const std::string*> texts;
    GetStoreTexts(kind, values, texts);
    std::vector<SMeasuredCell> cells;
    MeasureRow(kind, texts, cells);
    rows.push_back(MakeRow(cells, texts));
}

bool CRPTTable::LayOutBodyRow() {
    if (!m_bodyPending)
        return false;
    CReportDataStore* content = GetContent();
    GetStoreTexts(kTableBody, m_values, m_texts);
    m_bodyHeights.push_back(MeasureRow(kTableBody, m_texts, m_cells).Height());
    for (size_t i = 0; i < m_texts.size(); ++i) {
        if (m_texts[i] == &m_values[i])
            m_bodyTexts += m_values[i];
        m_bodyTextEnds.push_back(static_cast<std::uint32_t>(m_bodyTexts.size()));
    }
    // The first row is laid out even when the store holds none, from the
    // columns' current values.
    if (content == nullptr || content->IsEOF(m_tableId, content->MoveNext(m_tableId))) {
        m_bodyPending = false;
        if (m_layout->GetCount(kTableFooter) > 0)
            BuildRow(kTableFooter, m_footerRows);
        if (content != nullptr)
            content->MoveFirst(m_tableId);
        m_bodyTexts.shrink_to_fit();
        m_bodyTextEnds.shrink_to_fit();
        m_bodyHeights.shrink_to_fit();
    }
    return true;
}

int CRPTTable::RowHeight(int index) {
    LayOutThrough(index);
    const int bodyCount = GetBodyRowCount();
    if (index < 0)
        return -1;
    if (index < bodyCount)
        return m_bodyHeights[static_cast<size_t>(index)];
    const int footer = index - bodyCount;
    return footer < static_cast<int>(m_footerRows.size())
               ? m_footerRows[static_cast<size_t>(footer)].rect.Height()
               : -1;
}

STableRow CRPTTable::GetRow(int kind, int index) const {
    if (kind == kTableHeader || kind == kTableFooter) {
        const std::vector<STableRow>& rows = kind == kTableHeader ? m_headerRows : m_footerRows;
        return index >= 0 && index < static_cast<int>(rows.size())
                   ? rows[static_cast<size_t>(index)]
                   : STableRow();
    }
    if (kind != kTableBody || index < 0 || index >= GetBodyRowCount())
        return STableRow();
    const size_t count = static_cast<size_t>(m_layout->GetCount(kTableBody));
    std::vector<std::string> values(count);
    std::vector<const std::string*> texts(count);
    const size_t first = static_cast<size_t>(index) * count;
    size_t start = first == 0 ? 0 : m_bodyTextEnds[first - 1];
    for (size_t i = 0; i < count; ++i) {
        const SCellFormat* format = m_layout->GetCell(kTableBody, static_cast<int>(i));
        const size_t end = m_bodyTextEnds[first + i];
        if (format->dataCell) {
            values[i].assign(m_bodyTexts, start, end - start);
            texts[i] = &values[i];
        } else {
            texts[i] = &format->text;
        }
        start = end;
    }
    std::vector<SMeasuredCell> cells;
    MeasureRow(kTableBody, texts, cells);
    return MakeRow(cells, texts);
}

void CRPTTable::LayOutThrough(int count) const {
    CRPTTable& self = const_cast<CRPTTable&>(*this);
    while (GetBodyRowCount() <= count && self.LayOutBodyRow()) {
    }
}

const std::vector<STableRow>& CRPTTable::GetFooterRows() const {
    LayOutThrough(std::numeric_limits<int>::max());
    return m_footerRows;
}

const std::vector<STableRow>& CRPTTable::GetBodyRows() const {
    LayOutThrough(std::numeric_limits<int>::max());
    while (static_cast<int>(m_builtBodyRows.size()) < GetBodyRowCount())
        m_builtBodyRows.push_back(GetRow(kTableBody, static_cast<int>(m_builtBodyRows.size())));
    return m_builtBodyRows;
}

CRPTTable::CRPTTable() = default;
CRPTTable::~CRPTTable() = default;

void CRPTTable::SetLayout(CTableLayout* layout) {
    m_layout.reset(layout);
}

void CRPTTable::MakeMeasures() {
    typedef std::tuple<std::string, int, int, int> Key;
    std::map<Key, std::shared_ptr<const CTextMeasure>> fonts;
    for (int kind = kTableHeader; kind <= kTableFooter; ++kind) {
        m_measures[kind].clear();
        for (int i = 0; i < m_layout->GetCount(kind); ++i) {
            const SCellFormat& cell = *m_layout->GetCell(kind, i);
            std::shared_ptr<const CTextMeasure>& measure = fonts[Key(
                cell.fontFace, cell.fontHeight, cell.italic ? 1 : 0, cell.underline ? 1 : 0)];
            if (!measure)
                measure = std::make_shared<const CTextMeasure>(cell, true);
            m_measures[kind].push_back(measure);
        }
    }
}

void CRPTTable::Prepare() {
    m_headerRows.clear();
    m_footerRows.clear();
    m_bodyHeights.clear();
    m_bodyTexts.clear();
    m_bodyTextEnds.clear();
    m_builtBodyRows.clear();
    m_bodyPending = false;
    // A new pagination places the table from its first row again.
    m_nextBodyRow = 0;
    SetSearchPlace(1, -1, -1);
    if (!m_layout)
        return;
    MakeMeasures();
    CReportDataStore* content = GetContent();
    if (content != nullptr)
        content->MoveFirst(m_tableId);
    if (m_layout->GetCount(kTableHeader) > 0)
        BuildRow(kTableHeader, m_headerRows);
    // The body rows are laid out as the pagination reaches them.
    m_bodyPending = m_layout->GetCount(kTableBody) > 0;
    if (!m_bodyPending && content != nullptr)
        content->MoveFirst(m_tableId);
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
    // Lays the rows out as far as the part; none past the last row.
    if (RowHeight(part) < 0)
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
    for (int index = part;; ++index) {
        const int height = RowHeight(index);
        if (height < 0)
            break;
        // The part's first row is placed whatever its height (a row taller
        // than the page is clipped), so every part moves the table on.
        if (placed > 0 && used + height > room) {
            m_nextBodyRow = part + placed;
            return 2;
        }
        used += height;
        ++size.cy;
        ++placed;
    }
    m_nextBodyRow = part + placed;
    return 0;
}

STablePartRows CRPTTable::GetPartRows(int part, int rowCount) const {
    STablePartRows rows;
    int room = rowCount - static_cast<int>(m_headerRows.size());
    // One row past the part tells whether the footer follows within it.
    if (part >= 0 && room > 0)
        LayOutThrough(part > std::numeric_limits<int>::max() - room
                          ? std::numeric_limits<int>::max()
                          : part + room);
    const int bodyCount = GetBodyRowCount();
    const int footerCount = static_cast<int>(m_footerRows.size());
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
