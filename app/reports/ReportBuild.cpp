// ReportBuild.cpp: CReportBuild, the run of a report kind over a list: what
// it works out before the kind is built (the list's period and summary, the
// files' sizes, the guard of the score reports), its guard, its builder and
// the exports as the kind's row gives them (ReportKinds.cpp), and the progress
// of a long build.
#include "ReportBuild.h"

#include "CountedCalls.h"
#include "CsvExport.h"
#include "HtmlConvertDescriptor.h"
#include "ListFileSizes.h"
#include "PdfConvertDescriptor.h"
#include "ReportCalls.h"
#include "ReportKinds.h"
#include "ReportModel.h"
#include "ReportProgress.h"
#include "ReportTime.h"
#include "RtfConvertDescriptor.h"
#include "ScoreFormManager.h"
#include "ScoreReportData.h"
#include "ScoredFileListEntry.h"
#include "XlsExport.h"

#include <cstdio>
#include <memory>
#include <set>

namespace {

// How often a build walks the list, for the progress bar.
const int kBuildPasses = 8;

// The earliest and latest start times of the list's dated calls. A start time
// of 0 is a header without one: it would put 1970 into every date of the report.
bool ListPeriod(const CReportCalls& list, int32_t& first, int32_t& last) {
    bool found = false;
    for (int i = 0; i < list.GetRecordingCount(); ++i) {
        const CScoredFileListEntry* pEntry = CountedCall(list, i);
        if (pEntry == nullptr || pEntry->GetStartTime() == 0)
            continue;
        const int32_t start = pEntry->GetStartTime();
        if (!found || start < first)
            first = start;
        if (!found || start > last)
            last = start;
        found = true;
    }
    return found;
}

std::string DateOf(int32_t startTime) {
    SReportTime local;
    return ReportLocalTime(startTime, local) ? FormatReportDate(local) : std::string();
}

std::string Megabytes(double kilobytes) {
    char text[64];
    snprintf(text, sizeof text, "%.2f MB", kilobytes / 1024.0);
    return text;
}

// The format's descriptor, owned by the report from here on.
template <class Descriptor>
void AddExport(CReportModel& report, int format, std::unique_ptr<Descriptor> descriptor) {
    auto wrapped = std::make_unique<CSpecConvertDscr<Descriptor>>(descriptor.release());
    if (report.SetConvertDescriptor(format, wrapped.get()))
        wrapped.release();
}

} // namespace

void RegisterReportExports(CReportModel& report, const SReportKind& kind,
                           const SReportParams& params) {
    AddExport(report, kExportCsv, std::make_unique<CCsvConvertDescriptor>(kind));
    AddExport(report, kExportPdf, std::make_unique<CPdfConvertDescriptor>(kind));
    AddExport(report, kExportHtml, std::make_unique<CHtmlConvertDescriptor>(kind));
    AddExport(report, kExportXls, std::make_unique<CXlsConvertDescriptor>());
    AddExport(report, kExportRtf, std::make_unique<CRtfConvertDescriptor>(kind, &params));
}

CReportBuild::CReportBuild(CReportModel& report, const CZelDorvaneDoc* pList,
                           IReportQuestions& questions)
    : m_report(report), m_pList(pList), m_questions(questions),
      m_storedScores(std::make_unique<CStoredScores>()),
      m_fileSizes(std::make_unique<CListFileSizes>()) {}

CReportBuild::~CReportBuild() = default;

CReportDataStore& CReportBuild::Content() {
    return m_report.GetContent();
}

const CReportCalls* CReportBuild::GetCalls() const {
    if (!m_calls && m_pList != nullptr)
        m_calls = std::make_unique<const CReportCalls>(*m_pList);
    return m_calls.get();
}

int CReportBuild::Run(CWnd* pParent) {
    const CReportCalls* pCalls = GetCalls();
    m_progress = std::make_unique<CReportProgress>(
        pParent, (pCalls != nullptr ? pCalls->GetRecordingCount() : 0) * kBuildPasses);
    ComputeListPeriod();
    ComputeListSummary();

    // A kind whose guard fails tells the user and builds nothing.
    const SReportKindRow* row = FindReportKind(m_kind);
    int built = 0;
    if (row != nullptr) {
        const SScoreGuard& guard = row->guard;
        if (!guard.needsScores || HasScoredCalls(guard.byUserId, guard.allCalls))
            built = row->build(*this);
        else
            m_questions.ShowScoreMoreCallsMessage();
    }
    if (m_progress->IsCancelled())
        built = 0;
    if (built)
        RegisterReportExports(m_report, row->description, m_params);
    m_progress.reset();
    // The folders held for the files' sizes go with the build.
    m_fileSizes->Clear();
    return built;
}

bool CReportBuild::ContinueBuild() {
    return !m_progress || m_progress->Step();
}

const CScoredFileListEntry* CReportBuild::GetSelectedEntry() const {
    const CReportCalls* pCalls = GetCalls();
    if (pCalls == nullptr || m_selectedCall < 0 || m_selectedCall >= pCalls->GetRecordingCount())
        return nullptr;
    return CountedCall(*pCalls, m_selectedCall);
}

double CReportBuild::GetFileSizeKB(const char* path) {
    return CListFileSizes::KilobytesOf(path);
}

double CReportBuild::CallFileKB(int index, const CScoredFileListEntry& entry) {
    return m_fileSizes->Kilobytes(index, entry.GetPath());
}

void CReportBuild::ComputeListPeriod() {
    const CReportCalls* pCalls = GetCalls();
    if (pCalls == nullptr)
        return;
    int32_t first = 0, last = 0;
    if (ListPeriod(*pCalls, first, last)) {
        m_firstDate = DateOf(first);
        m_lastDate = DateOf(last);
    } else {
        m_firstDate.clear();
        m_lastDate.clear();
    }
}

void CReportBuild::ComputeListSummary() {
    const CReportCalls* pCalls = GetCalls();
    if (pCalls == nullptr)
        return;
    std::set<std::string> userIds;
    int64_t totalSeconds = 0;
    double totalKB = 0.0;
    int calls = 0;
    for (int i = 0; i < pCalls->GetRecordingCount(); ++i) {
        const CScoredFileListEntry* pEntry = CountedCall(*pCalls, i);
        ContinueBuild();
        if (pEntry == nullptr)
            continue;
        userIds.insert(pEntry->GetUserId());
        totalSeconds += pEntry->GetDuration();
        totalKB += CallFileKB(i, *pEntry);
        ++calls;
    }
    // The "*" that marks an unsaved list in its title is no part of its name.
    m_source = pCalls->GetTitle();
    while (!m_source.empty() && m_source.back() == '*')
        m_source.pop_back();
    int32_t first = 0, last = 0;
    m_dateRange = ListPeriod(*pCalls, first, last) ? DateOf(first) + " - " + DateOf(last) : "";
    m_userIdCount = static_cast<int>(userIds.size());
    m_callCount = calls;
    m_unreadableCount = UnreadableCallCount(*pCalls);
    m_totalLength = FormatReportSpan(totalSeconds);
    m_averageLength = FormatReportSpan(m_callCount > 0 ? totalSeconds / m_callCount : 0);
    m_totalSize = Megabytes(totalKB);
    m_averageSize = Megabytes(totalKB / (m_userIdCount > 0 ? m_userIdCount : 1));
}

BOOL CReportBuild::HasScoredCalls(int byUserId, int allCalls) const {
    const CReportCalls* pCalls = GetCalls();
    if (pCalls == nullptr)
        return FALSE;
    // The whole list needs no reference call: the scores reports and the team
    // report are asked for without one.
    std::string key;
    if (!allCalls) {
        const CScoredFileListEntry* pReference = GetSelectedEntry();
        if (pReference == nullptr)
            return FALSE;
        key = byUserId ? pReference->GetUserId() : pReference->GetCallerId();
    }
    CScoreFormManager* pForms = CScoreFormManager::GetInstance();
    for (int i = 0; i < pCalls->GetRecordingCount(); ++i) {
        const CScoredFileListEntry* pEntry = CountedCall(*pCalls, i);
        if (pEntry == nullptr)
            continue;
        if (!allCalls && key != (byUserId ? pEntry->GetUserId() : pEntry->GetCallerId()))
            continue;
        for (int f = 0; f < pForms->GetFormCount(); ++f) {
            const CScoreFormEntry* pForm = pForms->GetFormAt(f);
            if (pForm != nullptr && pEntry->FindScore(pForm->GetID()) != nullptr)
                return TRUE;
        }
    }
    return FALSE;
}
