// ReportModel.cpp: CReportModel, the pagination of a report's components into
// pages and the export walk that hands every placed part to its converters.
#include "ReportModel.h"

#include <limits>

namespace {

const char kEmptyReportNotice[] = "This report has nothing to show.";
// Charts are the parts that some formats (CSV, XLS) cannot hold.
const char kNothingInFormatNotice[] =
    "This report has nothing that this format can show: its charts show when it is saved as "
    "PDF, HTML or RTF.";

} // namespace

CReportModel::~CReportModel() = default;

void CReportModel::AddComponent(int section, CComponent* component) {
    if (component == nullptr)
        return;
    component->SetContent(&m_content);
    m_sections[section].emplace_back(component);
}

bool CReportModel::SetConvertDescriptor(int format, CConvertDescriptor* descriptor) {
    if (descriptor == nullptr || m_descriptors.count(format) != 0)
        return false;
    m_descriptors[format].reset(descriptor);
    return true;
}

CConvertDescriptor* CReportModel::GetConvertDescriptor(int format) const {
    const auto found = m_descriptors.find(format);
    return found != m_descriptors.end() ? found->second.get() : nullptr;
}

CReportPage* CReportModel::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? m_pages[size_t(index)].get() : nullptr;
}

void CReportModel::Paginate() {
    PaginateTo(std::numeric_limits<int>::max());
}

bool CReportModel::PaginateTo(int pages) {
    // The components' part counters run on and are never reset, so a second
    // pagination would place parts that no longer exist.
    if (m_paginated)
        return true;
    if (!m_started) {
        m_started = true;
        m_section = m_sections.begin();
        if (m_section != m_sections.end())
            m_component = m_section->second.begin();
        m_firstPage = 0;
    }
    auto full = [&] { return GetPageCount() >= pages; };
    for (; m_section != m_sections.end();) {
        if (m_component == m_section->second.begin() && !m_placing) {
            if (full())
                return false;
            m_firstPage = m_pages.size();
            m_pages.push_back(std::make_unique<CReportPage>(m_landscape));
        }
        for (; m_component != m_section->second.end(); ++m_component) {
            CComponent& component = **m_component;
            if (!m_placing) {
                component.Prepare();
                m_placing = true;
                m_nextPage = 0;
                m_previousPart = 0;
            }
            for (;; ++m_nextPage) {
                if (m_firstPage + m_nextPage == m_pages.size()) {
                    if (full())
                        return false;
                    m_pages.push_back(std::make_unique<CReportPage>(m_landscape));
                }
                CReportPage& page = *m_pages[m_firstPage + m_nextPage];
                SPagePlacement placement;
                placement.component = &component;
                placement.continued = m_nextPage > 0 ? 1 : 0;
                component.GetCurrentPart(placement.part);
                const CSize printable = page.GetPrintableSize(1.0);
                const int more = component.Measure(
                    placement.part, CRect(0, 0, printable.cx, printable.cy), placement.size);
                page.AddPlacement(placement);
                // A component that asks for another part without having moved
                // on would be offered the same part on page after page forever.
                const bool stuck = m_nextPage > 0 && placement.part == m_previousPart;
                m_previousPart = placement.part;
                if (more != 2 || stuck)
                    break;
            }
            m_placing = false;
        }
        if (++m_section != m_sections.end())
            m_component = m_section->second.begin();
    }
    m_paginated = true;
    return true;
}

int CReportModel::Export(int format) {
    CConvertDescriptor* descriptor = GetConvertDescriptor(format);
    if (descriptor == nullptr)
        return 0;
    const int count = GetPageCount();
    try {
        bool taken = false;
        for (int i = 0; i < count; ++i) {
            SConvertContext context;
            context.pageNumber = i + 1;
            context.pageCount = count;
            context.last = i + 1 == count ? 1 : 0;
            taken = m_pages[size_t(i)]->Export(format, descriptor, context) || taken;
        }
        if (!taken)
            descriptor->WriteNotice(count == 0 ? kEmptyReportNotice : kNothingInFormatNotice);
    } catch (...) {
        // The error goes on to the caller; the half-written output goes.
        descriptor->AbandonRun();
        throw;
    }
    // The last placement may have had no converter of this format (a chart in
    // CSV, an empty last page): the descriptor then still owes its trailer.
    return descriptor->FinishRun() ? 1 : 0;
}
