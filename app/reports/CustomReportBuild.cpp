// CustomReportBuild.cpp: what the preview works out before a report is built:
// the list's period and summary, the files' sizes and the guard of the score
// reports.
#include "CustomReportDlg.h"

#include "CountedCalls.h"
#include "ListFileSizes.h"
#include "RPTReportWnd.h"
#include "ReportTime.h"
#include "ScoreFormManager.h"
#include "ScoredFileListEntry.h"
#include "ZelDorvaneDoc.h"

#include <cstdio>
#include <set>
#include <string>

namespace {

// The earliest and latest start times of the list's dated calls. A start time
// of 0 is a header without one: it would put 1970 into every date of the report.
bool ListPeriod(const CZelDorvaneDoc& list, int32_t& first, int32_t& last) {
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

} // namespace

double CCustomReportDlg::GetFileSizeKB(const char* path) {
    return CListFileSizes::KilobytesOf(path);
}

void CCustomReportDlg::ComputeListPeriod() {
    CZelDorvaneDoc* pList = GetActiveList();
    if (pList == nullptr)
        return;
    int32_t first = 0, last = 0;
    if (ListPeriod(*pList, first, last)) {
        m_firstDate = DateOf(first);
        m_lastDate = DateOf(last);
    } else {
        m_firstDate.clear();
        m_lastDate.clear();
    }
}

void CCustomReportDlg::ComputeListSummary() {
    CZelDorvaneDoc* pList = GetActiveList();
    if (pList == nullptr)
        return;
    std::set<std::string> userIds;
    int64_t totalSeconds = 0;
    double totalKB = 0.0;
    int calls = 0;
    for (int i = 0; i < pList->GetRecordingCount(); ++i) {
        const CScoredFileListEntry* pEntry = CountedCall(*pList, i);
        ContinueBuild();
        if (pEntry == nullptr)
            continue;
        userIds.insert(pEntry->GetUserId());
        totalSeconds += pEntry->GetDuration();
        totalKB += CallFileKB(i, *pEntry);
        ++calls;
    }
    // The "*" that marks an unsaved list in its title is no part of its name.
    m_source = static_cast<const char*>(pList->GetTitle());
    while (!m_source.empty() && m_source.back() == '*')
        m_source.pop_back();
    int32_t first = 0, last = 0;
    m_dateRange = ListPeriod(*pList, first, last) ? DateOf(first) + " - " + DateOf(last) : "";
    m_userIdCount = static_cast<int>(userIds.size());
    m_callCount = calls;
    m_unreadableCount = UnreadableCallCount(*pList);
    m_totalLength = FormatReportSpan(totalSeconds);
    m_averageLength = FormatReportSpan(m_callCount > 0 ? totalSeconds / m_callCount : 0);
    m_totalSize = Megabytes(totalKB);
    m_averageSize = Megabytes(totalKB / (m_userIdCount > 0 ? m_userIdCount : 1));
}

BOOL CCustomReportDlg::HasScoredCalls(int byUserId, int allCalls) const {
    CZelDorvaneDoc* pList = GetActiveList();
    if (pList == nullptr)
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
    for (int i = 0; i < pList->GetRecordingCount(); ++i) {
        const CScoredFileListEntry* pEntry = CountedCall(*pList, i);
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
