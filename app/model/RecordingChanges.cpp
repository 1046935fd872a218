// RecordingChanges.cpp: the post of a recording change and its fan-out to
// the open lists.
#include "RecordingChanges.h"

#include "AppMessages.h"

#include "Common/KWString.h"

#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/FrameWnd.h"
#include "framework/View.h"
#include "framework/WinApp.h"

#include <vector>

namespace {

// The window that holds the list windows (the MDI client), found through the
// first open list: the lists do not depend on which window is the main one.
HWND FindListWindowsParent() {
    CDocManager* pManager = AfxGetDocManager();
    POSITION posTemplate = pManager->GetFirstDocTemplatePosition();
    while (posTemplate != nullptr) {
        CDocTemplate* pTemplate = pManager->GetNextDocTemplate(posTemplate);
        POSITION posDoc = pTemplate->GetFirstDocPosition();
        while (posDoc != nullptr) {
            CDocument* pDoc = pTemplate->GetNextDoc(posDoc);
            POSITION posView = pDoc->GetFirstViewPosition();
            while (posView != nullptr) {
                CView* pView = pDoc->GetNextView(posView);
                if (dynamic_cast<IRecordingList*>(pView) == nullptr)
                    continue;
                CFrameWnd* pFrame = pView->GetParentFrame();
                if (pFrame != nullptr && pFrame->GetSafeHwnd() != nullptr)
                    return ::GetParent(pFrame->GetSafeHwnd());
            }
        }
    }
    return nullptr;
}

// The list a list window shows; null for any other window.
IRecordingList* ListOfWindow(HWND hWindow) {
    auto* pFrame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(hWindow));
    return pFrame != nullptr ? dynamic_cast<IRecordingList*>(pFrame->GetActiveView()) : nullptr;
}

HWND ActiveListWindow(HWND hParent) {
    return reinterpret_cast<HWND>(::SendMessageA(hParent, WM_MDIGETACTIVE, 0, 0));
}

} // namespace

void PostRecordingChange(RecordingChange change, const char* path) {
    CWnd* pMain = AfxGetMainWnd();
    if (pMain == nullptr || pMain->GetSafeHwnd() == nullptr)
        return;
    auto* pText = new CKWString(path);
    if (!::PostMessageA(pMain->GetSafeHwnd(), WM_RECORDING_CHANGED, change,
                        reinterpret_cast<LPARAM>(pText)))
        delete pText; // nobody else will
}

void FanOutRecordingChange(RecordingChange change, const char* path) {
    ForEachOpenList([&](IRecordingList& list) {
        switch (change) {
        case kRecordingMarked:
            list.OnRecordingMarked(path, 1);
            break;
        case kRecordingUnmarked:
            list.OnRecordingMarked(path, 0);
            break;
        case kRecordingDeleted:
            list.OnRecordingDeleted(path);
            break;
        case kRecordingPlayed: // nothing in a list changes
            break;
        }
    });
}

void ForEachOpenList(const std::function<void(IRecordingList&)>& fn) {
    const HWND hParent = FindListWindowsParent();
    if (hParent == nullptr)
        return;
    // The windows are collected first: a handler may close its own.
    std::vector<HWND> windows;
    const HWND hActive = ActiveListWindow(hParent);
    if (hActive != nullptr)
        windows.push_back(hActive);
    for (HWND hChild = ::GetWindow(hParent, GW_CHILD); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if (hChild != hActive)
            windows.push_back(hChild);
    }
    for (HWND hWindow : windows) {
        if (!::IsWindow(hWindow))
            continue;
        if (IRecordingList* pList = ListOfWindow(hWindow))
            fn(*pList);
    }
}

IRecordingList* GetActiveOpenList() {
    const HWND hParent = FindListWindowsParent();
    const HWND hActive = hParent != nullptr ? ActiveListWindow(hParent) : nullptr;
    return hActive != nullptr ? ListOfWindow(hActive) : nullptr;
}
