// ListViewArchiveCalls.cpp: the archive wizard's view of a call list.
#include "ListViewArchiveCalls.h"

#include "ZelDorvaneDoc.h"
#include "ZelDorvaneView.h"

// The view's document, or null when the wizard was given no view.
CZelDorvaneDoc* CListViewArchiveCalls::GetDocument() const {
    return m_pView != nullptr ? m_pView->GetDocument() : nullptr;
}

std::vector<int> CListViewArchiveCalls::GetSelectedRows() const {
    std::vector<int> rows;
    CZelDorvaneDoc* pDoc = GetDocument();
    if (pDoc == nullptr)
        return rows;
    // Each row up to the document's recording count is asked of the view, so selected rows come
    // back in ascending order.
    for (int row = 0; row < pDoc->GetRecordingCount(); ++row)
        if (m_pView->IsItemSelected(row))
            rows.push_back(row);
    return rows;
}
