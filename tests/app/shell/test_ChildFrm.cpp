// Tests of CChildFrame, the window of one recording list: made by the
// document template, it opens maximised in the MDI client with the
// document's title, and a second one opens maximised over the first.
#include "native/gtest.h"

#include "ChildFrm.h"

#include "tests/support/AnsweringApp.h"
#include "tests/support/Canvas.h"
#include "tests/support/MdiScaffold.h"
#include "tests/support/UiScript.h"

#include "framework/Document.h"
#include "framework/View.h"

#include <string>

namespace {

// One application object for the test program, under which the MDI frame, the template and the
// lists below are made.
CAnsweringApp theApp;

// Resource ids handed to the scaffold: one for the main MDI frame, one for the template of the
// recording lists.
const UINT kMainResource = 610;
const UINT kDocResource = 600;

// A bare document and view, declared dynamically creatable so that the template can make them from
// their RUNTIME_CLASS.
class CListDoc : public CDocument {
    DECLARE_DYNCREATE(CListDoc)
};
IMPLEMENT_DYNCREATE(CListDoc, CDocument)

class CListView : public CView {
    DECLARE_DYNCREATE(CListView)
public:
    // Draws nothing; the tests look only at the frame around the view.
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CListView, CView)

std::string WindowText(HWND hWnd) {
    // Titles longer than 255 characters come back cut short.
    char szText[256] = "";
    ::GetWindowTextA(hWnd, szText, sizeof szText);
    return szText;
}

class ChildFrmTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pFrame = new CMDIFrameWnd;
        // The scaffold joins the document, child frame and view classes in one template under an
        // 800 by 600 main frame; a failed set-up stops the test before any list opens.
        ASSERT_TRUE(m_mdi.SetUp(new CDocManager, kDocResource, RUNTIME_CLASS(CListDoc),
                                RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CListView), m_pFrame,
                                kMainResource, CSize(800, 600)));
    }
    void TearDown() override {
        m_mdi.TearDown();
        // Runs what the teardown posted, so that none of it reaches the next test.
        PumpPending();
    }

    // A new list and the child window it got.
    CChildFrame* OpenList() {
        // A null path makes a new untitled document, with its own child frame and view.
        CDocument* pDoc = m_mdi.m_pTemplate->OpenDocumentFile(nullptr);
        EXPECT_NE(pDoc, nullptr);
        if (pDoc == nullptr)
            return nullptr;
        POSITION pos = pDoc->GetFirstViewPosition();
        CView* pView = pDoc->GetNextView(pos);
        // Null when the view's frame is not a CChildFrame.
        return pView != nullptr ? dynamic_cast<CChildFrame*>(pView->GetParentFrame()) : nullptr;
    }

    CMDIFrameWnd* m_pFrame = nullptr;
    CMdiScaffold m_mdi;
};

TEST_F(ChildFrmTest, ScreenEveryListOpensMaximised) {
    CChildFrame* pFirst = OpenList();
    ASSERT_NE(pFirst, nullptr);
    // Runs the messages posted while the frame was made before its state is read.
    PumpPending();
    EXPECT_TRUE(pFirst->IsZoomed());
    const DWORD dwStyle = pFirst->GetStyle();
    // Every bit of WS_OVERLAPPEDWINDOW must be set, on a window that is also a child of the MDI
    // client.
    EXPECT_EQ(dwStyle & WS_OVERLAPPEDWINDOW, static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
    EXPECT_TRUE(dwStyle & WS_CHILD);
    EXPECT_TRUE(dwStyle & WS_VISIBLE);
    EXPECT_EQ(WindowText(pFirst->m_hWnd),
              static_cast<const char*>(pFirst->GetActiveDocument()->GetTitle()));

    CChildFrame* pSecond = OpenList();
    ASSERT_NE(pSecond, nullptr);
    ASSERT_NE(pSecond, pFirst);
    PumpPending();
    // MDIGetActive sets this to whether the active child is maximised.
    BOOL bMaximized = FALSE;
    EXPECT_EQ(m_pFrame->MDIGetActive(&bMaximized), pSecond);
    EXPECT_TRUE(bMaximized);
    EXPECT_TRUE(pSecond->IsZoomed());
    // The first list stays open beneath the second.
    EXPECT_TRUE(::IsWindow(pFirst->m_hWnd));

    Settle();
    CRect rect;
    m_pFrame->GetWindowRect(&rect);
    EXPECT_TRUE(SaveScreenPng(rect, "ChildFrm.png"));
}

} // namespace
