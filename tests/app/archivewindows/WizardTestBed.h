// WizardTestBed.h: what the archive wizard's test programs share: a recording
// list of real recordings with the rows a test selects in it, the wizard run
// modally on it with a script of steps, and the steps themselves: waiting for
// a page, pressing the sheet's buttons, clicking and filling the controls of
// the page shown, reading the status panel, keeping a screenshot of the sheet.
//
// One test program includes this header once (ListViewTestBed.h defines the
// frame's map). Resources: ListViewTestBed.rc, included by the program's own
// script.
#pragma once

#include "ArchiveLogger.h"
#include "ArchiveManager.h"
#include "ArchiveRes.h"
#include "ArchiveWizard.h"
#include "ArchiveCalls.h"
#include "JobArchListEntry.h"
#include "ScoredFileListEntry.h"
#include "ZelDorvaneDoc.h"
#include "tests/app/ListViewTestBed.h"

#include "framework/PropertySheet.h"

#include "tests/support/Canvas.h"
#include "tests/support/UiScript.h"

#include <commctrl.h>
#include <prsht.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wizard {

using Step = CUiScript::Step;

// The wizard's pages in order.
enum { kPageCalls = 0, kPageJob, kPageProgress, kPageConfirm, kPageComplete };

// The visible top-level window of this thread with that title, or null.
inline HWND ThreadWindow(const char* title) {
    struct SFind {
        const char* title;
        HWND hFound;
    } find = {title, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL WINAPI {
            SFind* pFind = reinterpret_cast<SFind*>(lParam);
            char text[256] = "";
            ::GetWindowTextA(hWnd, text, sizeof(text));
            if (!::IsWindowVisible(hWnd) || strcmp(text, pFind->title) != 0)
                return TRUE;
            pFind->hFound = hWnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.hFound;
}
inline HWND Sheet() {
    return ThreadWindow("Quarrit Job Wizard");
}
inline HWND CurrentPage() {
    HWND hSheet = Sheet();
    return hSheet != nullptr
               ? reinterpret_cast<HWND>(::SendMessageA(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0))
               : nullptr;
}
inline int CurrentIndex() {
    HWND hPage = CurrentPage();
    return hPage != nullptr ? static_cast<int>(::SendMessageA(Sheet(), PSM_HWNDTOINDEX,
                                                              reinterpret_cast<WPARAM>(hPage), 0))
                            : -1;
}

// The control nID anywhere below hParent, depth first.
inline HWND FindBelow(HWND hParent, int nID) {
    for (HWND hChild = ::GetWindow(hParent, GW_CHILD); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(hChild) == nID)
            return hChild;
        if (HWND hFound = FindBelow(hChild, nID))
            return hFound;
    }
    return nullptr;
}
// The control nID anywhere inside the page shown (its panels included).
inline HWND Control(int nID) {
    HWND hPage = CurrentPage();
    return hPage != nullptr ? FindBelow(hPage, nID) : nullptr;
}
inline std::string Text(HWND hWnd) {
    char text[1024] = "";
    if (hWnd != nullptr)
        ::GetWindowTextA(hWnd, text, sizeof(text));
    return text;
}
inline std::string ControlText(int nID) {
    return Text(Control(nID));
}
// The sheet's own buttons (Back, Next, Finish, Cancel).
inline HWND SheetButton(int nID) {
    return ::GetDlgItem(Sheet(), nID);
}
inline bool SheetButtonEnabled(int nID) {
    HWND hButton = SheetButton(nID);
    return hButton != nullptr && ::IsWindowVisible(hButton) && ::IsWindowEnabled(hButton);
}

// Steps.
inline Step OnPage(int index) {
    return [index] { return CurrentIndex() == index; };
}
inline Step Until(std::function<bool()> pred) {
    return pred;
}
inline Step Do(std::function<void()> action) {
    return [action] {
        action();
        return true;
    };
}
inline Step Press(int button) {
    return [button] {
        if (Sheet() == nullptr)
            return false;
        ::SendMessageA(Sheet(), PSM_PRESSBUTTON, button, 0);
        return true;
    };
}
// A button of the page clicked as a program clicks it (its check and its
// notification).
inline Step Click(int nID) {
    return [nID] {
        HWND hButton = Control(nID);
        if (hButton == nullptr)
            return false;
        ::SendMessageA(hButton, BM_CLICK, 0, 0);
        return true;
    };
}
inline Step SetText(int nID, std::string text) {
    return [nID, text] {
        HWND hBox = Control(nID);
        if (hBox == nullptr)
            return false;
        ::SetWindowTextA(hBox, text.c_str());
        return true;
    };
}
// Keeps the window (the sheet by default) as it is on screen in the build
// folder.
inline void SaveWindowPng(HWND hWnd, const std::string& name) {
    Settle();
    RECT rect;
    ::GetWindowRect(hWnd, &rect);
    SaveScreenPng(rect, name.c_str());
}
inline Step Screenshot(std::string name) {
    return [name] {
        SaveWindowPng(Sheet(), name);
        return true;
    };
}

// The calls a test opens the wizard on: a recording list of its own and the
// rows it selects there, as a call list would hand them over.
class CChosenCalls : public IArchiveCalls {
public:
    CZelDorvaneDoc* GetDocument() const override { return m_pDoc.get(); }
    std::vector<int> GetSelectedRows() const override { return rows; }

    // A new list of the recordings of paths in that order; no row selected.
    void List(const std::vector<std::string>& paths) {
        m_pDoc.reset(new CZelDorvaneDoc);
        rows.clear();
        for (const std::string& path : paths) {
            CScoredFileListEntry* pEntry = new CScoredFileListEntry;
            pEntry->SetPath(path.c_str());
            pEntry->LoadHeader("");
            if (!m_pDoc->AddRecording(pEntry, TRUE))
                delete pEntry;
        }
    }

    std::vector<int> rows; // lowest first

private:
    std::unique_ptr<CZelDorvaneDoc> m_pDoc;
};

} // namespace wizard

// The fixture: recordings in the test's folder, listed with none selected,
// and an archive folder of the test's own; the wizard's engines are made
// afresh for each test.
class CArchiveWizardTest : public CListViewTest {
protected:
    CArchiveWizardTest(CAnsweringApp& app, const char* prefix) : CListViewTest(app, prefix) {}

    void SetUp() override {
        CListViewTest::SetUp();
        CArchiveLogger::GetInstance()->SetFilePath(LogPath().c_str());
    }
    void TearDown() override {
        CArchiveManager::DeleteInstance();
        CArchiveLogger::DeleteInstance();
        CListViewTest::TearDown();
    }

    // count recordings "agent<i>-<n>.zel" with distinct start times, listed
    // with none selected.
    wizard::CChosenCalls& ListOf(int count, int seconds = 2) {
        m_paths.clear();
        for (int i = 0; i < count; ++i) {
            SViewRecording rec;
            rec.name = "agent" + std::to_string(i % 2) + "-" + std::to_string(i) + ".zel";
            rec.userId = "agent" + std::to_string(i % 2);
            rec.startTime = 1000000000 + i * 600;
            rec.duration = seconds;
            m_paths.push_back(m_bed.Write(rec));
        }
        m_calls.List(m_paths);
        return m_calls;
    }

    // Runs the wizard of archiveType on calls with the steps; the sheet's
    // result. A script that stalls presses Cancel and fails the test.
    int Run(const IArchiveCalls& calls, ArchiveType archiveType, std::vector<wizard::Step> steps) {
        CUiScript script(
            [] {
                if (HWND hSheet = wizard::Sheet())
                    ::SendMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
            },
            std::move(steps));
        const int result = RunArchiveWizard(nullptr, calls, archiveType);
        EXPECT_TRUE(script.Finished()) << "the wizard's script stopped";
        EXPECT_FALSE(script.Stalled());
        return result;
    }

    // The test's own archive log: its file lies in the test's configuration
    // folder.
    static std::string LogPath() { return CStoreTestFolders::File("archive.log"); }
    // A new archive log read from that file.
    static CArchiveLogger* ReloadedLog() {
        CArchiveLogger::DeleteInstance();
        CArchiveLogger* pLogger = CArchiveLogger::GetInstance();
        pLogger->SetFilePath(LogPath().c_str());
        pLogger->Load(true);
        return pLogger;
    }

    std::string ArchiveFolder() const {
        return m_archive.Path().substr(0, m_archive.Path().size() - 1);
    }

    std::vector<std::string> m_paths;
    wizard::CChosenCalls m_calls;
    CTempFolder m_archive;
};
