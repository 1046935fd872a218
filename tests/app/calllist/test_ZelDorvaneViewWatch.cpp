// Tests of the call list's folder search (dropped folders) and its folder
// watcher: new recordings below the source appear through the list's own
// search, which the view runs itself, a paused watcher acts once when it runs
// again, a change that meets a bulk delete waits for it, a folder that cannot
// be watched turns the switch off, one search runs at a time, a list window
// with a running watcher closes at once, the recordings whose names the code
// page cannot spell are named as not listed once a search, and a list the user
// changed keeps its rows when its folder changes.
#include "native/gtest.h"

#include "CallDetailsCtrl.h"
#include "resource.h"
#include "tests/app/ListViewTestBed.h"
#include "tests/app/SearchTestCriteria.h"

#include "tests/support/AnsweringApp.h"

#include "Common/WidePath.h"

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

CAnsweringApp theApp;

const DWORD kWaitMs = 20000;

// Runs the thread's messages until pred holds or the time is up.
bool PumpFor(DWORD ms, const std::function<bool()>& pred) {
    const DWORD start = ::GetTickCount();
    while (!pred()) {
        if (::GetTickCount() - start > ms)
            return false;
        PumpPending();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

std::vector<std::string> Sorted(std::vector<std::string> paths) {
    std::sort(paths.begin(), paths.end());
    return paths;
}

class ViewWatchTest : public CListViewTest {
protected:
    ViewWatchTest() : CListViewTest(theApp, "ViewWatch") {}

    std::string Write(const std::string& name, int minutesAgo = 0) {
        SViewRecording rec;
        rec.name = name;
        rec.startTime = 1000000000 - minutesAgo * 60;
        return m_bed.Write(rec);
    }
    // A folder list of these recordings whose source is the test folder and
    // whose search is that folder's.
    CZelDorvaneView* OpenFolderList(const std::vector<std::string>& paths) {
        CZelDorvaneView* pView = m_bed.OpenList(paths, CZelDorvaneDoc::kFolderList, m_bed.Folder());
        if (pView != nullptr)
            pView->GetDocument()->SetSearchCriteria(MatchEverything({m_bed.Folder()}, 1));
        return pView;
    }
    static void SetWatcher(CZelDorvaneView* pView, bool on) {
        ::SendDlgItemMessageA(pView->m_hWnd, IDC_WATCHER, BM_SETCHECK,
                              on ? BST_CHECKED : BST_UNCHECKED, 0);
        CListViewTestBed::Command(pView, IDC_WATCHER);
    }
    static bool WatcherChecked(CZelDorvaneView* pView) {
        return ::SendDlgItemMessageA(pView->m_hWnd, IDC_WATCHER, BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    // Waits until the watcher thread has posted a change to the view, without
    // letting the view take it.
    static bool WaitForPostedChange(CZelDorvaneView* pView, DWORD ms) {
        const DWORD start = ::GetTickCount();
        MSG msg;
        while (!::PeekMessageA(&msg, pView->m_hWnd, WM_LIST_WATCHER_CHANGE, WM_LIST_WATCHER_CHANGE,
                               PM_NOREMOVE)) {
            if (::GetTickCount() - start > ms)
                return false;
            ::Sleep(20);
        }
        return true;
    }
    // Writes a recording into the watched folder once the watcher has been
    // switched on, and writes it again while its thread posts no change: on a
    // loaded machine the thread may not watch yet when the file first comes.
    // The path, or nothing when no change ever came.
    std::string WriteWhileWatching(CZelDorvaneView* pView, const std::string& name,
                                   int minutesAgo) {
        std::string path;
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (!path.empty())
                ::DeleteFileA(path.c_str());
            path = Write(name, minutesAgo);
            if (WaitForPostedChange(pView, 2000))
                return path;
        }
        return std::string();
    }
};

} // namespace

// ---------------------------------------------------------------------------
// The folder search of dropped folders

TEST_F(ViewWatchTest, ADroppedFolderAddsOnlyTheRecordingsNotListedYet) {
    const std::vector<std::string> inside = {Write("drop\\a.zel", 1), Write("drop\\sub\\b.zel", 2),
                                             Write("drop\\c.zel", 3)};
    const std::string other = Write("other.zel", 0);
    CZelDorvaneView* pView = m_bed.OpenList({other, inside[1]}, CZelDorvaneDoc::kFolderList,
                                            m_bed.Folder() + "elsewhere");
    ASSERT_NE(pView, nullptr);
    auto* pFolders = new CKWArray<CKWString>(0, 10);
    pFolders->Add(CKWString((m_bed.Folder() + "drop").c_str()));
    pView->SendMessage(WM_LIST_SEARCH_FOLDERS, IDC_CALL_LIST, reinterpret_cast<LPARAM>(pFolders));
    ASSERT_TRUE(PumpFor(kWaitMs, [&] { return pView->GetDocument()->GetRecordingCount() == 4; }));
    // Newest first, as the view sorts.
    EXPECT_EQ(CListViewTestBed::Paths(pView->GetDocument()),
              (std::vector<std::string>{other, inside[0], inside[1], inside[2]}));
    EXPECT_EQ(pView->GetDocument()->GetListKind(), CZelDorvaneDoc::kFolderList);
    EXPECT_STREQ(pView->GetDocument()->GetSource(), (m_bed.Folder() + "elsewhere").c_str());
    EXPECT_TRUE(theApp.m_prompts.empty());
}

TEST_F(ViewWatchTest, AFolderWithoutRecordingsIsToldAndChangesNothing) {
    const std::string listed = Write("listed.zel");
    ::CreateDirectoryA((m_bed.Folder() + "empty").c_str(), nullptr);
    for (const char* folder : {"missing", "empty"}) {
        theApp.m_prompts.clear();
        CZelDorvaneView* pView = m_bed.OpenList({listed});
        ASSERT_NE(pView, nullptr);
        auto* pFolders = new CKWArray<CKWString>(0, 10);
        pFolders->Add(CKWString((m_bed.Folder() + folder).c_str()));
        pView->SendMessage(WM_LIST_SEARCH_FOLDERS, IDC_CALL_LIST,
                           reinterpret_cast<LPARAM>(pFolders));
        EXPECT_EQ(
            theApp.m_prompts,
            std::vector<std::string>{"No recordings found which match your specified criteria."})
            << folder;
        EXPECT_EQ(CListViewTestBed::Paths(pView->GetDocument()), std::vector<std::string>{listed});
    }
}

// The process has one search: a second one is refused while the first runs.
TEST_F(ViewWatchTest, ASecondFolderSearchIsRefusedWhileOneRuns) {
    const std::string a = Write("a\\one.zel");
    const std::string b = Write("b\\two.zel");
    CZelDorvaneView* pView = m_bed.OpenList({});
    ASSERT_NE(pView, nullptr);
    for (const char* folder : {"a", "b"}) {
        auto* pFolders = new CKWArray<CKWString>(0, 10);
        pFolders->Add(CKWString((m_bed.Folder() + folder).c_str()));
        pView->SendMessage(WM_LIST_SEARCH_FOLDERS, IDC_CALL_LIST,
                           reinterpret_cast<LPARAM>(pFolders));
    }
    EXPECT_EQ(theApp.m_prompts,
              std::vector<std::string>{
                  "A search is already running. Wait for it to finish or cancel it first."});
    ASSERT_TRUE(PumpFor(kWaitMs, [&] { return pView->GetDocument()->GetRecordingCount() == 1; }));
    PumpFor(1500, [] { return false; }); // the refused search never comes
    EXPECT_EQ(CListViewTestBed::Paths(pView->GetDocument()), std::vector<std::string>{a});
    EXPECT_TRUE(Exists(b));
}

// Writes a recording by its UTF-16 name into the test folder.
bool WriteWideRecording(const std::string& folder, const std::u16string& name) {
    const std::u16string path = WideFromBytes(folder, CP_ACP) + name;
    HANDLE file = ::CreateFileW(WidePtr(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const std::string bytes = ReadWholeFile(folder + "model.zel");
    DWORD written = 0;
    const bool ok =
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size();
    ::CloseHandle(file);
    return ok;
}

// A recording whose name the code page cannot spell cannot be listed: the
// search that finds it names it, and the watcher's searches after each change
// name only the ones not named before.
TEST_F(ViewWatchTest, RecordingsTheCodePageCannotNameAreToldOnceASearch) {
    const std::string model = Write("model.zel", 5);
    ASSERT_TRUE(WriteWideRecording(m_bed.Folder(), u"\u03A9mega-1.zel"));
    CZelDorvaneView* pView = OpenFolderList({});
    ASSERT_NE(pView, nullptr);
    auto* pFolders = new CKWArray<CKWString>(0, 10);
    pFolders->Add(CKWString(m_bed.Folder().c_str()));
    pView->SendMessage(WM_LIST_SEARCH_FOLDERS, IDC_CALL_LIST, reinterpret_cast<LPARAM>(pFolders));
    ASSERT_TRUE(PumpFor(kWaitMs, [&] { return !theApp.m_prompts.empty(); }));
    EXPECT_EQ(CListViewTestBed::Paths(pView->GetDocument()), std::vector<std::string>{model});
    ASSERT_EQ(1u, theApp.m_prompts.size());
    EXPECT_EQ(0u, theApp.m_prompts[0].find("1 recording(s) found are not listed"))
        << theApp.m_prompts[0];
    EXPECT_NE(std::string::npos, theApp.m_prompts[0].find("\n" + m_bed.Folder() + "?mega-1.zel"))
        << theApp.m_prompts[0];

    // The watcher follows a list that a search of the folder filled, which
    // named the same recording: the list the drop changed is the user's own,
    // whose rows no search of the watcher replaces.
    CZelDorvaneView* pDropped = pView;
    pView = OpenFolderList({model});
    ASSERT_NE(pView, nullptr);
    pView->GetDocument()->SetLeftOutRecordings(pDropped->GetDocument()->GetLeftOutRecordings());
    SetWatcher(pView, true);
    const std::string added = WriteWhileWatching(pView, "added.zel", 0);
    ASSERT_FALSE(added.empty()) << "the watcher posted no change";
    ASSERT_TRUE(PumpFor(kWaitMs, [&] { return pView->GetDocument()->GetRecordingCount() == 2; }));
    PumpFor(1500, [] { return false; });
    EXPECT_EQ(1u, theApp.m_prompts.size()) << "the same recording is not named again";

    ASSERT_TRUE(WriteWideRecording(m_bed.Folder(), u"\u03A8si-2.zel"));
    ASSERT_TRUE(PumpFor(kWaitMs, [&] { return theApp.m_prompts.size() == 2; }));
    EXPECT_NE(std::string::npos, theApp.m_prompts[1].find("\n" + m_bed.Folder() + "?si-2.zel"))
        << theApp.m_prompts[1];
    EXPECT_EQ(std::string::npos, theApp.m_prompts[1].find("?mega-1.zel")) << theApp.m_prompts[1];
    SetWatcher(pView, false);
}

// ---------------------------------------------------------------------------
// The watcher

// A recording copied into a sub-folder of the source: the list repeats its
// own search itself, limits included (here a file-name mask that leaves out
// the notes beside the calls), and asks the frame for none: a search through
// the frame is a user's, which shows a box when it meets the watcher's next
// one and runs beside it.
TEST_F(ViewWatchTest, ARecordingCopiedIntoASubFolderAppearsInTheWatchedList) {
    const std::vector<std::string> paths = {Write("call-a.zel", 1), Write("sub\\call-b.zel", 2)};
    const std::string note = Write("note.zel", 3);
    CZelDorvaneView* pView = OpenFolderList(paths);
    ASSERT_NE(pView, nullptr);
    SearchCriteria own = MatchEverything({m_bed.Folder()}, 1);
    own.FileNameMask = "call";
    pView->GetDocument()->SetSearchCriteria(own);
    SetWatcher(pView, true);
    ASSERT_TRUE(WatcherChecked(pView));

    const std::string added = WriteWhileWatching(pView, "sub\\deeper\\call-c.zel", 0);
    ASSERT_FALSE(added.empty()) << "the watcher posted no change";
    ASSERT_TRUE(PumpFor(kWaitMs, [&] { return pView->GetDocument()->GetRecordingCount() == 3; }));
    PumpFor(1500, [] { return false; }); // a later search, had one begun, ends
    EXPECT_EQ(CListViewTestBed::Paths(pView->GetDocument()),
              (std::vector<std::string>{added, paths[0], paths[1]}));
    EXPECT_EQ(-1, pView->GetDocument()->FindRecording(note.c_str()));
    EXPECT_STREQ(pView->GetDocument()->GetSearchCriteria()->FileNameMask, "call");
    EXPECT_TRUE(m_bed.m_pFrame->m_rescans.empty());
    EXPECT_TRUE(theApp.m_prompts.empty());
    SetWatcher(pView, false);
}

// A searched list whose calls the user changed (a call pasted in, a row
// removed) is the user's own: a change in its folder never replaces its rows
// by a search's (the pasted call would go, the removed one come back), it
// rereads the headers of the rows it holds.
TEST_F(ViewWatchTest, AChangeInTheFolderOfAListTheUserChangedKeepsItsRows) {
    CTempFolder elsewhere;
    SViewRecording outside;
    outside.name = "pasted.zel";
    const std::string pasted = WriteViewRecording(elsewhere.Path(), outside);
    ASSERT_FALSE(pasted.empty());
    const struct {
        const char* what;
        std::function<bool(CZelDorvaneView*)> change;
        std::vector<int> kept; // of the listed rows a.zel, b.zel, c.zel
        bool holdsPasted;
    } cases[] = {
        {"a paste",
         [&](CZelDorvaneView* pView) {
             return WithinTenTries([&] {
                 if (!PutFilesOnClipboard(pView->m_hWnd, {pasted}))
                     return false;
                 CListViewTestBed::Command(pView, ID_LIST_PASTE);
                 return pView->GetDocument()->FindRecording(pasted.c_str()) >= 0;
             });
         },
         {0, 1, 2},
         true},
        {"a remove",
         [&](CZelDorvaneView* pView) {
             CListViewTestBed::Select(pView, {1});
             CListViewTestBed::Command(pView, ID_LIST_REMOVE);
             return pView->GetDocument()->GetRecordingCount() == 2;
         },
         {0, 2},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> paths = {Write("a.zel", 1), Write("b.zel", 2),
                                                Write("c.zel", 3)};
        CZelDorvaneView* pView = OpenFolderList(paths);
        ASSERT_NE(pView, nullptr);
        CZelDorvaneDoc* pDoc = pView->GetDocument();
        SetWatcher(pView, true);
        ASSERT_TRUE(c.change(pView));
        ASSERT_TRUE(pDoc->IsUsersOwn());
        std::vector<std::string> expected;
        for (int row : c.kept)
            expected.push_back(paths[static_cast<size_t>(row)]);
        if (c.holdsPasted)
            expected.push_back(pasted);
        ASSERT_EQ(Sorted(CListViewTestBed::Paths(pDoc)), Sorted(expected));
        EXPECT_EQ(0, pDoc->GetImportantCount());

        // a.zel is marked important on the disk, then a new call lands beside it.
        SViewRecording marked;
        marked.name = "a.zel";
        marked.startTime = 1000000000 - 60;
        marked.important = 1;
        ASSERT_EQ(paths[0], m_bed.Write(marked));
        const std::string added = WriteWhileWatching(pView, "new.zel", 0);
        ASSERT_FALSE(added.empty()) << "the watcher posted no change";
        ASSERT_TRUE(PumpFor(kWaitMs, [&] { return pDoc->GetImportantCount() == 1; }));
        PumpFor(1500, [] { return false; }); // a search, had one begun, ends
        EXPECT_EQ(Sorted(CListViewTestBed::Paths(pDoc)), Sorted(expected));
        EXPECT_EQ(-1, pDoc->FindRecording(added.c_str()));
        EXPECT_TRUE(m_bed.m_pFrame->m_rescans.empty());
        EXPECT_TRUE(theApp.m_prompts.empty());
        SetWatcher(pView, false);
        pDoc->SetModifiedFlag(FALSE);
        pView->GetParentFrame()->SendMessage(WM_CLOSE);
        for (const std::string& path : paths)
            ::DeleteFileA(path.c_str());
        ::DeleteFileA(added.c_str());
    }
}

// Changes made while the switch is off are acted upon once it is on again.
TEST_F(ViewWatchTest, APausedWatcherActsOnTheChangeWhenItRunsAgain) {
    const std::vector<std::string> paths = {Write("a.zel", 1)};
    CZelDorvaneView* pView = OpenFolderList(paths);
    ASSERT_NE(pView, nullptr);
    SetWatcher(pView, true);
    PumpFor(300, [] { return false; });
    SetWatcher(pView, false);

    const std::string added = Write("b.zel", 0);
    PumpFor(2000, [] { return false; });
    EXPECT_EQ(pView->GetDocument()->GetRecordingCount(), 1);

    SetWatcher(pView, true);
    ASSERT_TRUE(PumpFor(kWaitMs, [&] { return pView->GetDocument()->GetRecordingCount() == 2; }));
    EXPECT_EQ(CListViewTestBed::Paths(pView->GetDocument()),
              (std::vector<std::string>{added, paths[0]}));
}

// The watcher reports a change while a bulk delete works through its rows: the
// delete still deletes exactly the selected files, and the change is handled
// once it has ended.
TEST_F(ViewWatchTest, AWatcherChangeDuringABulkDeleteWaitsForIt) {
    std::vector<std::string> paths;
    for (int i = 0; i < 6; ++i)
        paths.push_back(Write("r" + std::to_string(i) + ".zel", i));
    CZelDorvaneView* pView = OpenFolderList(paths);
    ASSERT_NE(pView, nullptr);
    SetWatcher(pView, true);

    const std::string added = WriteWhileWatching(pView, "new.zel", 10);
    ASSERT_FALSE(added.empty()) << "the watcher posted no change";
    CListViewTestBed::Select(pView, {1, 3, 5});
    theApp.m_answers.push_back(IDYES);
    pView->OnDeleteRecordings(); // its first pump hands the change to the view
    // No search began meanwhile: it would hold the frame disabled under its
    // progress window.
    EXPECT_TRUE(::IsWindowEnabled(m_bed.m_pFrame->m_hWnd));

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Exists(paths[i]), i % 2 == 0) << i;
    EXPECT_TRUE(Exists(added));
    EXPECT_EQ(CListViewTestBed::Paths(pView->GetDocument()),
              (std::vector<std::string>{paths[0], paths[2], paths[4]}));
    // The held-back change then searches the folder again.
    ASSERT_TRUE(PumpFor(kWaitMs, [&] { return pView->GetDocument()->GetRecordingCount() == 4; }));
    EXPECT_EQ(Sorted(CListViewTestBed::Paths(pView->GetDocument())),
              Sorted({paths[0], paths[2], paths[4], added}));
    EXPECT_EQ(theApp.m_prompts.size(), 1u); // the question only
}

TEST_F(ViewWatchTest, AWatcherThatCannotWatchItsFolderTurnsItsSwitchOff) {
    const std::string listed = Write("a.zel");
    CZelDorvaneView* pView =
        m_bed.OpenList({listed}, CZelDorvaneDoc::kFolderList, m_bed.Folder() + "gone");
    ASSERT_NE(pView, nullptr);
    SetWatcher(pView, true);
    EXPECT_TRUE(PumpFor(kWaitMs, [&] { return !WatcherChecked(pView); }));
    EXPECT_EQ(CListViewTestBed::Paths(pView->GetDocument()), std::vector<std::string>{listed});
    EXPECT_TRUE(theApp.m_prompts.empty());
}

// The view joins its watcher when it goes, whether it watches or is paused.
TEST_F(ViewWatchTest, ClosingAListEndsItsWatcherAtOnce) {
    for (bool paused : {false, true}) {
        CZelDorvaneView* pView = OpenFolderList({Write("a.zel")});
        ASSERT_NE(pView, nullptr);
        SetWatcher(pView, true);
        PumpFor(300, [] { return false; });
        if (paused)
            SetWatcher(pView, false);
        CFrameWnd* pChild = pView->GetParentFrame();
        const HWND hChild = pChild->m_hWnd;
        pView->GetDocument()->SetModifiedFlag(FALSE);
        const DWORD start = ::GetTickCount();
        pChild->SendMessage(WM_CLOSE);
        EXPECT_FALSE(::IsWindow(hChild)) << paused;
        EXPECT_LT(::GetTickCount() - start, 5000u) << paused;
        // A change after the close reaches nobody.
        Write("late.zel");
        PumpFor(500, [] { return false; });
    }
}
