// Component.h: CComponent, the base of the report's parts (text, table, line,
// chart), driven by the report's pages, and SReportDrawContext, the record by
// which a page draws a component part.
#pragma once

#include "Geometry.h"

#include <map>
#include <memory>
#include <string>

#include "Converter.h"

class CDC;
class CFont;
class CReportDataStore;

struct SReportDrawContext {
    // Area of the part on the page, and the area really painted; at the zoom.
    CRect clip{0, 0, 0, 0};
    CRect visible{0, 0, 0, 0};
    // What Measure returned for this part.
    CSize size{0, 0};
    int part = 0;
    // 0 for a component's first part, 1 for every later part.
    int continued = 0;
    double zoom = 1.0;
};

// Makes the font of a report text or table cell into the font object (which
// must hold none): the face at the height in device units, bold, italic and
// underlined as asked, of the Swiss family in the default character set.
void CreateReportFont(CFont& font, const std::string& face, int height, bool bold, bool italic,
                      bool underline);

// Where a component's search stands: its last hit (a table's header or body
// cell; row and column -1 for none), so that a search that finds nothing
// further can put it back.
struct SSearchMark {
    int inHeader = 1;
    int row = -1;
    int column = -1;
};

class CComponent {
public:
    CComponent() = default;
    virtual ~CComponent();
    CComponent(const CComponent&) = delete;
    CComponent& operator=(const CComponent&) = delete;

    // Paints one part; a null device context paints nothing.
    virtual void Draw(CDC* pDC, const SReportDrawContext& context) = 0;
    // Size of the part in the available rectangle (page units at zoom 1.0);
    // 2 when the component continues on a further part, otherwise 0.
    virtual int Measure(int part, const CRect& available, CSize& size) = 0;
    // The part number the next placement gets; texts and lines write nothing.
    virtual void GetCurrentPart(int& part) = 0;
    // Fetches what it shows from its report's content; once per pagination.
    virtual void Prepare() = 0;
    // Search: mode 0 resets, 1 finds next, 2 finds previous; 1 when found.
    virtual int Command(std::string text, int matchCase, int wholeWord, int mode,
                        const SReportDrawContext& placement);
    virtual SSearchMark GetSearchMark() const;
    virtual void SetSearchMark(const SSearchMark& mark);
    // Where the last hit lies in the part drawn with the context (at its
    // zoom, from the printable area's corner); false when it is not there.
    virtual bool GetHitRect(const SReportDrawContext& context, CRect& rect) const;
    // Exports one part through the converter attached for the format; 0 when
    // none is attached, otherwise the converter's result.
    virtual int Convert(int format, CConvertDescriptor* descriptor, const SConvertContext& context);
    virtual void OnMouseMove(UINT flags, int x, int y, const SReportDrawContext& context);
    virtual void OnClick(UINT flags, int x, int y, const SReportDrawContext& context);
    virtual void OnLButtonUp(UINT flags, int x, int y, const SReportDrawContext& context);

    // Takes the converter over for the format and returns true. A null converter,
    // or a format that already has one, is not taken over (false): the first
    // converter stays and the caller keeps the one it passed.
    bool AddConverter(int format, CConverter* converter);

    // The content of the report the component belongs to, which that report
    // (CReportModel) owns and hands it when it takes the component over; a
    // component of no report has none and shows nothing of a store.
    void SetContent(CReportDataStore* content) { m_content = content; }

protected:
    CReportDataStore* GetContent() const { return m_content; }

private:
    std::map<int, std::unique_ptr<CConverter>> m_converters;
    CReportDataStore* m_content = nullptr;
};
