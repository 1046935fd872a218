// test_ReportModel.cpp: a report without its window: the pages the
// pagination makes of the sections' components, the page geometry and
// drawing, and the export walk with the contexts its converters receive and
// the end of the run when the last placement has no converter; and each
// report's own content.
#include "native/gtest.h"

#include "reports/Line.h"
#include "reports/RPTTable.h"
#include "reports/RPTText.h"
#include "reports/ReportDataStore.h"
#include "reports/ReportModel.h"
#include "tests/support/Canvas.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// What the pagination and the walk did, in the order they did it.
using Log = std::vector<std::string>;

// A component whose parts are scripted: one size per part, the part number
// it reports before each, and a colour it paints its rectangle in.
class CScriptedComponent : public CComponent {
public:
    CScriptedComponent(std::string name, Log& log, std::vector<CSize> sizes,
                       std::vector<int> partNumbers = {})
        : m_name(std::move(name)), m_log(log), m_sizes(std::move(sizes)),
          m_partNumbers(std::move(partNumbers)) {}

    void Draw(CDC* pDC, const SReportDrawContext& context) override {
        m_draws.push_back(context);
        if (pDC != nullptr)
            pDC->FillSolidRect(int(m_origin.x * context.zoom), int(m_origin.y * context.zoom),
                               int(20 * context.zoom), int(10 * context.zoom), m_colour);
    }
    int Measure(int part, const CRect& available, CSize& size) override {
        m_log.push_back(m_name + " measure " + std::to_string(part) + " in " +
                        std::to_string(available.Width()) + "x" +
                        std::to_string(available.Height()));
        size = m_sizes[std::min(m_measured, m_sizes.size() - 1)];
        // A component stuck on one part keeps asking for more.
        return ++m_measured < m_sizes.size() || (m_sizes.size() == 1 && m_forever) ? 2 : 0;
    }
    void GetCurrentPart(int& part) override {
        if (m_measured < m_partNumbers.size())
            part = m_partNumbers[m_measured];
    }
    void Prepare() override { m_log.push_back(m_name + " prepare"); }

    void PaintAt(int x, int y, COLORREF colour) {
        m_origin = CPoint(x, y);
        m_colour = colour;
    }
    void AskForever() { m_forever = true; }
    const std::vector<SReportDrawContext>& Draws() const { return m_draws; }

private:
    std::string m_name;
    Log& m_log;
    std::vector<CSize> m_sizes;
    std::vector<int> m_partNumbers;
    size_t m_measured = 0;
    bool m_forever = false;
    CPoint m_origin{0, 0};
    COLORREF m_colour = 0;
    std::vector<SReportDrawContext> m_draws;
};

// Each page's placements as "cy:part:continued", one string per page.
std::vector<std::string> PageLayout(const CReportModel& model) {
    std::vector<std::string> pages;
    for (int i = 0; i < model.GetPageCount(); ++i) {
        std::string page;
        for (const SPagePlacement& placement : model.GetPage(i)->GetPlacements()) {
            page += (page.empty() ? "" : " ") + std::to_string(placement.size.cy) + ":" +
                    std::to_string(placement.part) + ":" + std::to_string(placement.continued);
        }
        pages.push_back(page);
    }
    return pages;
}

struct SPaginationCase {
    const char* what;
    // Per component: section and the number of parts it needs.
    std::vector<std::pair<int, int>> components;
    int landscape;
    // Per page: "id:part:continued" of each placement, the id being the
    // component's index + 1 (written as the placement's cy).
    std::vector<std::string> pages;
};

// A table of one column of its report's content, its body cell at the
// rectangle, under the header cell when one is given.
CRPTTable* OneColumnTable(int tableId, int columnId, const CRect& body,
                          const SCellFormat* header = nullptr) {
    auto* layout = new CTableLayout;
    if (header != nullptr)
        layout->AddCell(kTableHeader, *header);
    SCellFormat cell;
    cell.rect = body;
    cell.dataCell = 1;
    cell.columnId = columnId;
    layout->AddCell(kTableBody, cell);
    auto* table = new CRPTTable;
    table->SetLayout(layout);
    table->SetTableId(tableId);
    return table;
}

TEST(ReportModelTest, PaginationPlacesEveryPartOnThePageAfterItsPreviousPart) {
    const SPaginationCase cases[] = {
        {"every component fits: one page per section, sections in ascending order",
         {{2, 1}, {1, 1}, {2, 1}, {7, 1}},
         0,
         {"2:0:0", "1:0:0 3:0:0", "4:0:0"}},
        {"a chart, then a table of three parts, then a text and a two-part table",
         {{1, 1}, {1, 3}, {1, 1}, {1, 2}},
         0,
         {"1:0:0 2:0:0 3:0:0 4:0:0", "2:100:1 4:100:1", "2:200:1"}},
        {"a later section starts after the longest component of the one before",
         {{0, 3}, {5, 2}},
         1,
         {"1:0:0", "1:100:1", "1:200:1", "2:0:0", "2:100:1"}},
        {"no components: no pages", {}, 0, {}},
    };
    for (const SPaginationCase& c : cases) {
        SCOPED_TRACE(c.what);
        Log log;
        CReportModel model;
        model.SetLandscape(c.landscape);
        int id = 0;
        for (const auto& component : c.components) {
            ++id;
            std::vector<int> parts;
            for (int k = 0; k < component.second; ++k)
                parts.push_back(100 * k);
            model.AddComponent(component.first,
                               new CScriptedComponent(
                                   std::to_string(id), log,
                                   std::vector<CSize>(size_t(component.second), CSize(id * 10, id)),
                                   parts));
        }
        model.AddComponent(3, nullptr);
        model.Paginate();
        EXPECT_EQ(c.pages, PageLayout(model));
        for (int i = 0; i < model.GetPageCount(); ++i)
            EXPECT_EQ(c.landscape, model.GetPage(i)->IsLandscape());
        EXPECT_EQ(nullptr, model.GetPage(model.GetPageCount()));
        EXPECT_EQ(nullptr, model.GetPage(-1));

        // Each component is prepared once, before its first measure, and
        // measured in the printable area of the page at zoom 1.0.
        const std::string area = c.landscape ? " in 954x714" : " in 714x954";
        for (size_t i = 0; i < log.size(); ++i) {
            const std::string name = log[i].substr(0, log[i].find(' '));
            if (log[i] == name + " prepare")
                EXPECT_TRUE(i + 1 < log.size() && log[i + 1] == name + " measure 0" + area)
                    << log[i + 1];
            else
                EXPECT_EQ(area, log[i].substr(log[i].size() - area.size()));
        }

        // A second pagination would place parts the components no longer have.
        const size_t measured = log.size();
        model.Paginate();
        EXPECT_EQ(c.pages, PageLayout(model));
        EXPECT_EQ(measured, log.size());
    }
}

TEST(ReportModelTest, AComponentThatAsksForMoreWithoutMovingOnEndsItsPagination) {
    Log log;
    CReportModel model;
    // Reports part 0 every time and always wants another part: without the
    // check the pagination would append pages until memory ran out.
    auto* stuck = new CScriptedComponent("stuck", log, {CSize(700, 2000)}, {});
    stuck->AskForever();
    model.AddComponent(0, stuck);
    model.AddComponent(1, new CScriptedComponent("after", log, {CSize(10, 10)}));
    model.Paginate();
    EXPECT_EQ(3, model.GetPageCount()) << "two parts of the stuck component, then the next section";
    EXPECT_EQ(stuck, model.GetPage(1)->GetPlacements().at(0).component);
}

struct SGeometryCase {
    int landscape;
    double zoom;
    CSize page;
    CSize printable;
    int margin;
};

TEST(ReportModelTest, PageGeometryTruncatesEveryProductWithTheZoom) {
    const SGeometryCase cases[] = {
        {0, 1.0, {814, 1054}, {714, 954}, 50}, {1, 1.0, {1054, 814}, {954, 714}, 50},
        {0, 0.55, {447, 579}, {392, 524}, 27}, {1, 1.33, {1401, 1082}, {1268, 949}, 66},
        {0, 0.1, {81, 105}, {71, 95}, 5},
    };
    for (const SGeometryCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.landscape) + " at " + std::to_string(c.zoom));
        const CReportPage page(c.landscape);
        EXPECT_EQ(c.page, page.GetPageSize(c.zoom));
        EXPECT_EQ(c.printable, page.GetPrintableSize(c.zoom));
        EXPECT_EQ(CRect(c.margin, c.margin, c.margin, c.margin), page.GetMargins(c.zoom));
        EXPECT_EQ(CRect(50, 50, 50, 50), page.GetMarginsUnscaled());
    }
}

TEST(ReportModelTest, APageDrawsItsFrameBackgroundAndPartsInsideTheMargins) {
    Log log;
    CReportPage page;
    CScriptedComponent first("first", log, {CSize(20, 10)});
    CScriptedComponent second("second", log, {CSize(20, 10)});
    first.PaintAt(0, 0, RGB(255, 0, 0));
    // Reaches past the printable area's right edge: the margin must stay clear.
    second.PaintAt(700, 100, RGB(0, 0, 255));
    page.AddPlacement({7, &first, CSize(20, 10), 1});
    page.AddPlacement({0, &second, CSize(30, 40), 0});
    page.SetBackground(RGB(255, 255, 200));

    const double zoom = 0.5;
    for (int current = 0; current < 2; ++current) {
        SCOPED_TRACE(current ? "current page" : "other page");
        page.SetCurrent(current);
        CCanvas canvas(500, 600, RGB(1, 2, 3));
        page.Draw(&canvas.dc, zoom);
        // 407 x 527 page; margins of 25; printable 357 x 477.
        EXPECT_EQ(current ? COLORREF(0x77A4FF) : RGB(0, 0, 0), canvas.dc.GetPixel(0, 200));
        EXPECT_EQ(current ? COLORREF(0x77A4FF) : RGB(255, 255, 200), canvas.dc.GetPixel(1, 200));
        EXPECT_EQ(RGB(255, 255, 200), canvas.dc.GetPixel(10, 10)) << "the margin";
        EXPECT_EQ(RGB(255, 255, 200), canvas.dc.GetPixel(200, 300)) << "the printable area";
        EXPECT_EQ(RGB(1, 2, 3), canvas.dc.GetPixel(450, 300)) << "outside the page";
        EXPECT_EQ(RGB(255, 0, 0), canvas.dc.GetPixel(25, 25));
        EXPECT_EQ(RGB(255, 0, 0), canvas.dc.GetPixel(34, 29));
        EXPECT_EQ(RGB(255, 255, 200), canvas.dc.GetPixel(35, 30));
        EXPECT_EQ(RGB(0, 0, 255), canvas.dc.GetPixel(25 + 350, 25 + 50));
        EXPECT_EQ(RGB(0, 0, 255), canvas.dc.GetPixel(25 + 356, 25 + 54));
        EXPECT_EQ(RGB(255, 255, 200), canvas.dc.GetPixel(25 + 357, 25 + 54))
            << "a part is clipped to the printable area";
    }
    ASSERT_EQ(2u, first.Draws().size());
    const SReportDrawContext& drawn = first.Draws()[0];
    EXPECT_EQ(CRect(0, 0, 357, 477), drawn.clip);
    EXPECT_EQ(drawn.clip, drawn.visible);
    EXPECT_EQ(CSize(20, 10), drawn.size);
    EXPECT_EQ(7, drawn.part);
    EXPECT_EQ(1, drawn.continued);
    EXPECT_EQ(zoom, drawn.zoom);
    EXPECT_EQ(CSize(30, 40), second.Draws()[0].size);

    // A placement without a component ends the page's drawing.
    page.AddPlacement({0, nullptr, CSize(0, 0), 0});
    page.AddPlacement({0, &second, CSize(1, 1), 0});
    CCanvas canvas(500, 600);
    page.Draw(&canvas.dc, 1.0);
    EXPECT_EQ(3u, second.Draws().size());
    page.Draw(nullptr, 1.0);
    EXPECT_EQ(3u, second.Draws().size());
}

// A title, a rule and a table, paginated and drawn as the preview shows the
// first page: each where its page units put it inside the margins.
TEST(ReportModelTest, APageOfRealComponentsShowsEachAtItsPlace) {
    CReportModel model;
    CReportDataStore& store = model.GetContent();
    store.AddTable(77);
    store.AddColumn(77, 1);
    for (const char* value : {"first", "second", "third"}) {
        store.SetCell(77, 1, value);
        store.AddRow(77);
    }
    auto* title = new CRPTText;
    title->SetText("Report Title");
    title->SetRect(CRect(0, 0, 300, 30));
    title->SetFontHeight(23);
    title->SetBold(1);
    model.AddComponent(1, title);
    auto* rule = new CLine;
    rule->SetPoints(80, 300, 640, 300);
    rule->SetWidth(2);
    model.AddComponent(1, rule);
    SCellFormat header;
    header.rect = CRect(0, 400, 700, 418);
    header.text = "CALLS";
    header.backgroundColor = 0x800000;
    header.textColor = 0xFFFFFF;
    model.AddComponent(1, OneColumnTable(77, 1, CRect(0, 418, 700, 436), &header));
    model.Paginate();
    ASSERT_EQ(1, model.GetPageCount());

    // At 60 %: margins of 30 pixels, a page of 488 x 632.
    CCanvas canvas(500, 640, RGB(192, 128, 128));
    model.GetPage(0)->Draw(&canvas.dc, 0.6);
    EXPECT_TRUE(SaveCanvasPng(canvas, "ReportModel-page.png"));
    const COLORREF black = RGB(0, 0, 0);
    EXPECT_GT(canvas.Count(black, {30, 30, 210, 48}), 20) << "the title inside the margins";
    EXPECT_EQ(0, canvas.Count(black, {1, 1, 29, 200})) << "nothing in the left margin";
    EXPECT_GE(canvas.Count(black, {100, 208, 400, 213}), 300) << "the rule, across the window";
    EXPECT_EQ(RGB(0, 0, 0x80), canvas.dc.GetPixel(35, 30 + 241)) << "the header cell's background";
    EXPECT_EQ(RGB(255, 255, 255), canvas.dc.GetPixel(400, 30 + 320)) << "below the table";
}

// The export's side: a descriptor of its own format that records the end of
// the run, and converters that record every context they receive.
struct SFakeOutput {
    Log& log;
    bool result;
    bool FinishRun() {
        log.push_back("finish");
        return result;
    }
    void WriteNotice(const std::string& text) { log.push_back("notice: " + text); }
    void AbandonRun() { log.push_back("abandon"); }
    std::string GetError() const { return result ? std::string() : "The disk is full."; }
};

class CRecordingConverter : public CConverter {
public:
    CRecordingConverter(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}
    int Convert(CComponent*, CConvertDescriptor* descriptor, const SConvertContext& c) override {
        if (GetFormatDescriptor<SFakeOutput>(descriptor) == nullptr)
            return 0;
        m_log.push_back(m_name + " page " + std::to_string(c.pageNumber) + "/" +
                        std::to_string(c.pageCount) + " part " + std::to_string(c.part) + " " +
                        std::to_string(c.cx) + "x" + std::to_string(c.cy) + " cont " +
                        std::to_string(c.continued) + " last " + std::to_string(c.last) + " page " +
                        std::to_string(c.pageWidth) + "x" + std::to_string(c.pageHeight) + " bg " +
                        std::to_string(c.background) + " margins " + std::to_string(c.marginLeft) +
                        "," + std::to_string(c.marginTop) + "," + std::to_string(c.marginRight) +
                        "," + std::to_string(c.marginBottom));
        return 1;
    }

private:
    std::string m_name;
    Log& m_log;
};

CScriptedComponent* Converted(const std::string& name, Log& log, std::vector<CSize> sizes,
                              std::vector<int> parts = {}) {
    auto* component = new CScriptedComponent(name, log, std::move(sizes), std::move(parts));
    component->AddConverter(kExportCsv, new CRecordingConverter(name, log));
    return component;
}

TEST(ReportModelTest, TheExportWalkHandsEveryPartOverAndEndsTheRunAfterTheLastPage) {
    Log log;
    CReportModel model;
    model.SetLandscape(1);
    model.AddComponent(0, Converted("cover", log, {CSize(300, 20)}));
    model.AddComponent(1, Converted("table", log, {CSize(4, 30), CSize(4, 12)}, {0, 28}));
    model.AddComponent(1, Converted("note", log, {CSize(200, 15)}));
    auto* chart = new CScriptedComponent("chart", log, {CSize(500, 300), CSize(0, 0)}, {0, 1});
    model.AddComponent(1, chart); // no converter of the format
    model.Paginate();
    ASSERT_EQ(3, model.GetPageCount());
    model.GetPage(2)->SetBackground(RGB(0, 128, 255));

    EXPECT_EQ(0, model.Export(kExportCsv)) << "no descriptor registered";
    auto* output = new SFakeOutput{log, true};
    ASSERT_TRUE(model.SetConvertDescriptor(kExportCsv, new CSpecConvertDscr<SFakeOutput>(output)));
    CSpecConvertDscr<SFakeOutput> other(nullptr);
    EXPECT_FALSE(model.SetConvertDescriptor(kExportCsv, &other)) << "the first one stays";
    EXPECT_FALSE(model.SetConvertDescriptor(kExportPdf, nullptr));
    EXPECT_EQ(nullptr, model.GetConvertDescriptor(kExportPdf));

    log.clear();
    EXPECT_EQ(1, model.Export(kExportCsv));
    const std::string page = " page 1054x814 bg 16777215 margins 50,50,50,50";
    const std::string lastPage =
        " page 1054x814 bg " + std::to_string(RGB(0, 128, 255)) + " margins 50,50,50,50";
    const Log expected = {
        "cover page 1/3 part 0 300x20 cont 0 last 0" + page,
        "table page 2/3 part 0 4x30 cont 0 last 0" + page,
        "note page 2/3 part 0 200x15 cont 0 last 0" + page,
        // The last placement of the last page is the chart's, which has no
        // converter: the run is ended by the descriptor.
        "table page 3/3 part 28 4x12 cont 1 last 0" + lastPage,
        "finish",
    };
    EXPECT_EQ(expected, log);

    // With a converter of its own the chart's last part receives last = 1;
    // an end of the run that fails makes the whole export fail.
    chart->AddConverter(kExportCsv, new CRecordingConverter("chart", log));
    log.clear();
    output->result = false;
    EXPECT_EQ(0, model.Export(kExportCsv)) << "a failed run is never reported as done";
    ASSERT_EQ(7u, log.size());
    EXPECT_EQ("chart page 2/3 part 0 500x300 cont 0 last 0" + page, log[3]);
    EXPECT_EQ("chart page 3/3 part 1 0x0 cont 1 last 1" + lastPage, log[5]);
    EXPECT_EQ("finish", log[6]);
    EXPECT_EQ("The disk is full.", model.GetConvertDescriptor(kExportCsv)->GetError());

    // Another format's walk reaches no converter and still ends its run,
    // with a notice in place of the parts the format has no converter for.
    auto* pdf = new SFakeOutput{log, true};
    ASSERT_TRUE(model.SetConvertDescriptor(kExportPdf, new CSpecConvertDscr<SFakeOutput>(pdf)));
    log.clear();
    EXPECT_EQ(1, model.Export(kExportPdf));
    ASSERT_EQ(2u, log.size());
    EXPECT_EQ(0u, log[0].find("notice: ")) << log[0];
    EXPECT_EQ("finish", log[1]);
}

// A run in which no converter took a part says so in its output, never an
// empty file: a report without pages has nothing to show; one whose parts
// the format cannot hold points to the formats that can. A run in which a
// converter took a part gets no notice.
TEST(ReportModelTest, ARunThatNoConverterTookAPartOfWritesANotice) {
    struct Case {
        const char* name;
        std::vector<bool> converted; // a component a page, converted or not
        Log expected;
    } cases[] = {
        {"no page", {}, {"notice: This report has nothing to show.", "finish"}},
        {"parts the format has no converter for",
         {false, false},
         {"notice: This report has nothing that this format can show: its charts show when it "
          "is saved as PDF, HTML or RTF.",
          "finish"}},
        {"a part taken", {false, true}, {"taken", "finish"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        CReportModel model;
        for (size_t i = 0; i < c.converted.size(); ++i) {
            auto* part = new CScriptedComponent("part", log, {CSize(300, 20)});
            if (c.converted[i])
                part->AddConverter(kExportCsv, new CRecordingConverter("taken", log));
            model.AddComponent(static_cast<int>(i), part);
        }
        model.Paginate();
        ASSERT_EQ(static_cast<int>(c.converted.size()), model.GetPageCount());
        ASSERT_TRUE(model.SetConvertDescriptor(
            kExportCsv, new CSpecConvertDscr<SFakeOutput>(new SFakeOutput{log, true})));
        log.clear();
        EXPECT_EQ(1, model.Export(kExportCsv));
        for (std::string& line : log)
            line = line.substr(0, line.find(" page "));
        EXPECT_EQ(c.expected, log);
    }
}

// A converter that raises an error, as a writer does when memory runs out.
class CThrowingConverter : public CConverter {
public:
    int Convert(CComponent*, CConvertDescriptor*, const SConvertContext&) override {
        throw std::runtime_error("out of memory");
    }
};

TEST(ReportModelTest, AnErrorMidwayAbandonsTheRunAndGoesOnToTheCaller) {
    Log log;
    CReportModel model;
    model.AddComponent(0, Converted("cover", log, {CSize(300, 20)}));
    auto* failing = new CScriptedComponent("failing", log, {CSize(300, 20)});
    failing->AddConverter(kExportCsv, new CThrowingConverter);
    model.AddComponent(1, failing);
    model.AddComponent(2, Converted("after", log, {CSize(300, 20)}));
    model.Paginate();
    ASSERT_EQ(3, model.GetPageCount());
    ASSERT_TRUE(model.SetConvertDescriptor(
        kExportCsv, new CSpecConvertDscr<SFakeOutput>(new SFakeOutput{log, true})));
    log.clear();
    EXPECT_THROW(model.Export(kExportCsv), std::runtime_error);
    ASSERT_EQ(2u, log.size());
    EXPECT_EQ(0u, log[0].find("cover page 1/3")) << log[0];
    EXPECT_EQ("abandon", log[1]) << "never finished as if the report were whole";
}

TEST(ReportModelTest, APlacementWithoutAComponentEndsThePagesShareOfTheWalk) {
    Log log;
    CScriptedComponent shown("shown", log, {CSize(1, 1)});
    CScriptedComponent skipped("skipped", log, {CSize(1, 1)});
    shown.AddConverter(kExportCsv, new CRecordingConverter("shown", log));
    skipped.AddConverter(kExportCsv, new CRecordingConverter("skipped", log));
    CReportPage page;
    page.AddPlacement({0, &shown, CSize(5, 6), 0});
    page.AddPlacement({0, nullptr, CSize(0, 0), 0});
    page.AddPlacement({0, &skipped, CSize(5, 6), 0});
    CSpecConvertDscr<SFakeOutput> descriptor(new SFakeOutput{log, true});
    SConvertContext context;
    context.last = 1;
    page.Export(kExportCsv, &descriptor, context);
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ(0u, log[0].find("shown page 1/1 part 0 5x6 cont 0 last 0")) << log[0];
}

// Two reports built with the same text id and table id, each into its own
// content, laid out in steps in turn: each shows its own title and rows, and
// one that goes while the other is still laying out takes nothing of the
// other's with it.
TEST(ReportModelTest, EachReportReadsItsOwnContentWhateverTheOtherDoes) {
    auto build = [](CReportModel& model, const std::string& name, int rows) {
        CReportDataStore& content = model.GetContent();
        content.SetText(3001, name);
        content.AddTable(100);
        content.AddColumn(100, 1004);
        for (int i = 0; i < rows; ++i) {
            content.SetCell(100, 1004, name + " row " + std::to_string(i));
            content.AddRow(100);
        }
        auto* title = new CRPTText;
        title->SetTextId(3001);
        model.AddComponent(1, title);
        CRPTTable* table = OneColumnTable(100, 1004, CRect(0, 0, 700, 100));
        model.AddComponent(2, table);
        return std::make_pair(title, table);
    };
    // Nine rows a page.
    CReportModel first;
    auto other = std::make_unique<CReportModel>();
    const auto firstParts = build(first, "first", 60);
    const auto otherParts = build(*other, "other", 5);
    EXPECT_FALSE(first.PaginateTo(2));
    EXPECT_TRUE(other->PaginateTo(2));
    EXPECT_EQ("first", firstParts.first->GetText());
    EXPECT_EQ("other", otherParts.first->GetText());
    EXPECT_EQ(5, otherParts.second->GetBodyRowCount());
    other.reset();

    first.Paginate();
    const CRPTTable& table = *firstParts.second;
    ASSERT_EQ(60, table.GetBodyRowCount());
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ("first row " + std::to_string(i), table.GetRow(kTableBody, i).cells.at(0).text);
}

} // namespace
