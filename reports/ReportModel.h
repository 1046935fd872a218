// ReportModel.h: CReportModel, a report without its window: its content (the
// texts, series and tables its builder fills), the components in sections,
// the pages the pagination makes of them, and the export descriptors by
// format. The report window shows one; tests and the export drive it alone.
#pragma once

#include "ReportDataStore.h"
#include "ReportPage.h"

#include <list>
#include <map>
#include <memory>
#include <vector>

class CReportModel {
public:
    CReportModel() = default;
    // Deletes every component, page and descriptor.
    ~CReportModel();
    CReportModel(const CReportModel&) = delete;
    CReportModel& operator=(const CReportModel&) = delete;

    // What the report shows: its builder fills it, its components read it.
    // It lives as long as the report, its layout and its exports, and no
    // other report's reaches it.
    CReportDataStore& GetContent() { return m_content; }
    const CReportDataStore& GetContent() const { return m_content; }

    // Appends the component to the section (owned from now on), which reads
    // the report's content from then on; null is ignored.
    void AddComponent(int section, CComponent* component);
    // Registers the descriptor (owned); null, or an index already present, is
    // ignored and the descriptor stays the caller's.
    bool SetConvertDescriptor(int format, CConvertDescriptor* descriptor);
    CConvertDescriptor* GetConvertDescriptor(int format) const;
    void SetLandscape(int landscape) { m_landscape = landscape; }
    int IsLandscape() const { return m_landscape; }

    // Every section starts a page; every part of a component goes to the page
    // after its previous part. Once per report: a later call changes nothing.
    // A component that asks for a further part without its part number having
    // moved on is not offered the same part again.
    void Paginate();
    // Paginates on from where the last call stopped until the report has at
    // least the pages asked for, or all of its pages; true once it has all.
    // The pages laid out stay as a whole pagination makes them, except that a
    // later component of a section still adds its parts to the section's pages.
    bool PaginateTo(int pages);
    bool IsPaginated() const { return m_paginated; }

    // The pages laid out so far.
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    // 0-based; none when out of range.
    CReportPage* GetPage(int index) const;

    // The export walk: every placement of every page goes to its component's
    // converter for the format, then the descriptor ends the run; a run in
    // which no converter took a part tells in the output that the report has
    // nothing to show, or nothing that the format holds. 1 when the
    // export reached its file; 0 when no descriptor is registered for the
    // format or when the descriptor reports a failure (GetError says why).
    int Export(int format);

private:
    // Before the components, which read it until they go.
    CReportDataStore m_content;
    std::map<int, std::list<std::unique_ptr<CComponent>>> m_sections;
    std::vector<std::unique_ptr<CReportPage>> m_pages;
    std::map<int, std::unique_ptr<CConvertDescriptor>> m_descriptors;
    int m_landscape = 0;

    // Where the pagination stands: the section and component being placed,
    // the section's first page, the component's next page (counted from
    // there) and its last part number. m_placing: the component was prepared.
    typedef std::map<int, std::list<std::unique_ptr<CComponent>>>::iterator SectionIt;
    typedef std::list<std::unique_ptr<CComponent>>::iterator ComponentIt;
    bool m_started = false;
    bool m_paginated = false;
    SectionIt m_section;
    ComponentIt m_component;
    bool m_placing = false;
    size_t m_firstPage = 0;
    size_t m_nextPage = 0;
    int m_previousPart = 0;
};
