// ListViewArchiveCalls.h: CListViewArchiveCalls, a call-list view's recording
// list and selection as the archive wizard reads them.
#pragma once

#include "ArchiveCalls.h"

class CZelDorvaneView;

class CListViewArchiveCalls : public IArchiveCalls {
public:
    // pView may be null: no list, nothing selected.
    explicit CListViewArchiveCalls(CZelDorvaneView* pView) : m_pView(pView) {}

    CZelDorvaneDoc* GetDocument() const override;
    std::vector<int> GetSelectedRows() const override;

private:
    CZelDorvaneView* m_pView;
};
