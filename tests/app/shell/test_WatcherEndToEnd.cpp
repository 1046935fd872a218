// The folder watcher in the program itself, ZelDorvane.exe, started and
// driven from outside as a call centre's reviewer leaves it: a list made by
// a search of the recorder's folder (its shortcut's Create Recording List),
// its watcher switched on, with and without a report preview open over it,
// and new recordings that land in the folder while the watcher's search
// runs. The program holds its searches at the test's word (SearchHold.h): in
// the walk, while recordings arrive, and while the list takes the results,
// as a long search and a slow hand-over of a large list do on a busy PC. No
// box comes, the list never shows empty, and every arrival is listed in the
// end. Screenshots of the main window during the held searches are kept in
// the test's working folder. Each run has a private configuration
// (RunningProgram.h).
#include "native/gtest.h"
#include "tests/support/ToldProblems.h"

#include "SearchHold.h"
#include "ShortCuts.h"
#include "resource.h"

#include "tests/app/ProgramInput.h"
#include "tests/app/RemoteControls.h"
#include "tests/app/RunningProgram.h"
#include "tests/support/SampleRecordings.h"
#include "tests/support/TempFolder.h"

#include "framework/Sync.h"

#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

const DWORD kSearchTimeoutMs = 30000;

// The two points of the program's searches that a test holds
// (SearchHold.h), each with its pair of semaphores; a point the test
// released as often as the program reached it lets the next one wait again.
class CSearchHold {
public:
    CSearchHold() {
        m_prefix = "zmtest-hold-" + std::to_string(::GetCurrentProcessId()) + "-" +
                   std::to_string(::GetTickCount());
        for (Point& point : m_points) {
            const std::string name = m_prefix + "." + point.name;
            point.held = ::CreateSemaphoreA(nullptr, 0, kMany, (name + ".held").c_str());
            point.go = ::CreateSemaphoreA(nullptr, 0, kMany, (name + ".go").c_str());
        }
        ::SetEnvironmentVariableA("ZM_SEARCH_HOLD", m_prefix.c_str());
    }
    ~CSearchHold() {
        LetAllGo();
        ::SetEnvironmentVariableA("ZM_SEARCH_HOLD", nullptr);
        for (Point& point : m_points) {
            ::CloseHandle(point.held);
            ::CloseHandle(point.go);
        }
    }
    CSearchHold(const CSearchHold&) = delete;
    CSearchHold& operator=(const CSearchHold&) = delete;

    bool IsReady() const {
        for (const Point& point : m_points)
            if (point.held == nullptr || point.go == nullptr)
                return false;
        return true;
    }
    // Whether a search waits at the point (reached within ms); each wait is
    // seen once.
    bool Reached(const char* point, DWORD ms = 0) {
        return ::WaitForSingleObject(Find(point).held, ms) == WAIT_OBJECT_0;
    }
    void Go(const char* point) { ::ReleaseSemaphore(Find(point).go, 1, nullptr); }
    // From now on no search waits (the end of the test).
    void LetAllGo() {
        for (Point& point : m_points)
            ::ReleaseSemaphore(point.go, kMany / 2, nullptr);
    }

private:
    static const LONG kMany = 100000;
    struct Point {
        const char* name;
        HANDLE held;
        HANDLE go;
    };
    Point& Find(const char* name) {
        return std::strcmp(name, m_points[0].name) == 0 ? m_points[0] : m_points[1];
    }

    std::string m_prefix;
    Point m_points[2] = {{kSearchHoldWalk, nullptr, nullptr},
                         {kSearchHoldHandOver, nullptr, nullptr}};
};

// The rows of the call list, -1 while the program does not answer (its
// user-interface thread is held in a hand-over).
int RowCount(HWND hList) {
    DWORD_PTR rows = 0;
    if (!::SendMessageTimeoutA(hList, LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, 200, &rows))
        return -1;
    return static_cast<int>(rows);
}

// The shown call list of the main window with so many rows, else null; asked
// without waiting on a program that does not answer.
HWND ListWithRows(HWND hMain, int rows) {
    for (HWND hList : ChildrenWithId(hMain, IDC_CALL_LIST))
        if (::IsWindowVisible(hList) && RowCount(hList) == rows)
            return hList;
    return nullptr;
}

// A picture of the window as the screen shows it, taken from the watching
// thread, where no test assertion may fail.
void KeepPicture(HWND hWnd, const char* name) {
    RECT rect;
    if (::GetWindowRect(hWnd, &rect))
        SaveScreenPng(rect, name);
}

// Watches the running program from a thread of its own while the test drives
// it: every message box it shows (answered with OK, so that the program goes
// on) and every time its call list shows no row.
class CListWatch {
public:
    CListWatch(const CProgram& program, HWND hMain, HWND hList)
        : m_program(program), m_hMain(hMain), m_hList(hList) {
        m_hThread = ::CreateThread(nullptr, 0, &CListWatch::Run, this, 0, nullptr);
    }
    ~CListWatch() { Stop(); }
    CListWatch(const CListWatch&) = delete;
    CListWatch& operator=(const CListWatch&) = delete;

    void Stop() {
        m_stop = true;
        if (m_hThread != nullptr) {
            ::WaitForSingleObject(m_hThread, INFINITE);
            ::CloseHandle(m_hThread);
            m_hThread = nullptr;
        }
    }
    std::vector<std::string> Boxes() {
        CSharedGuard guard(&m_boxesLock);
        return m_boxes;
    }
    int EmptySeen() const { return m_emptySeen; }

private:
    static DWORD WINAPI Run(void* pParam) {
        auto* pWatch = static_cast<CListWatch*>(pParam);
        while (!pWatch->m_stop) {
            pWatch->Look();
            ::Sleep(20);
        }
        return 0;
    }
    void Look() {
        if (RowCount(m_hList) == 0 && m_emptySeen++ == 0)
            KeepPicture(m_hMain, "watcher_list_empty.png");
        HWND hBox = m_program.FindWindowTitled("Zel Moxel", m_hMain);
        if (hBox == nullptr || ::GetDlgItem(hBox, kMessageText) == nullptr)
            return;
        char text[1024] = "";
        DWORD_PTR copied = 0;
        ::SendMessageTimeoutA(::GetDlgItem(hBox, kMessageText), WM_GETTEXT, sizeof text,
                              reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 1000, &copied);
        {
            CExclusiveGuard guard(&m_boxesLock);
            if (m_boxes.empty())
                KeepPicture(hBox, "watcher_box.png");
            m_boxes.push_back(text);
        }
        ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
        WaitFor([&] { return !::IsWindow(hBox); }, 5000);
    }

    const CProgram& m_program;
    HWND m_hMain;
    HWND m_hList;
    HANDLE m_hThread = nullptr;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_emptySeen{0};
    SRWLOCK m_boxesLock = SRWLOCK_INIT;
    std::vector<std::string> m_boxes; // under m_boxesLock
};

struct SWatcherCase {
    const char* name;
    bool preview; // a report preview stays open over the list
};

class WatcherEndToEnd : public ::testing::TestWithParam<SWatcherCase> {
protected:
    void SetUp() override {
        // Some 30 s on a quiet machine; a loaded one takes several times that.
        MayTake(240);
        ASSERT_TRUE(m_hold.IsReady());
        m_folder = m_temp.File("calls");
        m_samples = PrepareSamples(m_folder);
        ASSERT_FALSE(m_samples.empty());
        ::CreateDirectoryA(m_temp.File("incoming").c_str(), nullptr);
        // A shortcut to the recorder's folder in the Access Panel.
        CShortCuts* pShortcuts = CShortCuts::GetInstance();
        Tell(pShortcuts->Load());
        CShortCuts::SHORTCUTENTRY shortcut;
        shortcut.ID = pShortcuts->GetNextID();
        shortcut.ParentID = 0;
        shortcut.Name = "Recorder calls";
        shortcut.Target = m_folder.c_str();
        shortcut.IsGroup = 0;
        ASSERT_TRUE(pShortcuts->AddEntry(shortcut));
        ASSERT_TRUE(Tell(pShortcuts->Save()).saved);
        delete pShortcuts;
        ASSERT_TRUE(m_program.Start());
        m_hMain = m_program.WaitForWindow("Zel Moxel");
        ASSERT_NE(nullptr, m_hMain);
    }

    // Lets every search that waits at either point go on until pred holds;
    // the list is looked at while each walk waits, as the watcher's list
    // stands then. False when pred never held.
    bool RunSearchesUntil(const std::function<bool()>& pred, DWORD ms = kSearchTimeoutMs) {
        return WaitFor(
            [&] {
                if (m_hold.Reached(kSearchHoldWalk)) {
                    if (m_hList != nullptr) {
                        EXPECT_NE(0, RowCount(m_hList)) << "the list while a search walks";
                    }
                    m_hold.Go(kSearchHoldWalk);
                }
                if (m_hold.Reached(kSearchHoldHandOver))
                    m_hold.Go(kSearchHoldHandOver);
                return pred();
            },
            ms);
    }

    // The list of the folder's search through its shortcut, its window's
    // Create Recording List and Compile.
    void MakeList() {
        HWND hTree = ChildWithId(m_hMain, 3001);
        ASSERT_NE(nullptr, hTree);
        const int itemHeight = static_cast<int>(::SendMessageA(hTree, TVM_GETITEMHEIGHT, 0, 0));
        ASSERT_GT(itemHeight, 0);
        POINT shortcut = {70, itemHeight + itemHeight / 2};
        ::ClientToScreen(hTree, &shortcut);
        Foreground(m_hMain);
        DoubleClick(shortcut);
        HWND hCreate = m_program.WaitForWindow("Create Recording List", kDialogTimeoutMs);
        ASSERT_NE(nullptr, hCreate);
        ::Sleep(300);
        Click(Center(::GetDlgItem(hCreate, IDOK)));
        HWND hList = nullptr;
        ASSERT_TRUE(RunSearchesUntil([&] {
            hList = ListWithRows(m_hMain, Listed(0));
            return hList != nullptr && m_program.FindWindowTitled("Task in progress") == nullptr;
        })) << "the list of the folder's search";
        m_hList = hList;
        ::Sleep(700); // the new list takes its first selection before the user's
    }

    void SwitchWatcherOn() {
        HWND hWatcher = ::GetDlgItem(::GetParent(m_hList), IDC_WATCHER);
        ASSERT_TRUE(IsShown(hWatcher));
        ASSERT_TRUE(::IsWindowEnabled(hWatcher)) << "a list of a folder can watch it";
        Foreground(m_hMain);
        Click(Center(hWatcher));
        ASSERT_TRUE(WaitFor([&] { return IsChecked(hWatcher); }, 5000)) << "the watcher is on";
    }

    // Tools > Analysis Reports > Collective > Statistics from the keyboard;
    // the preview, once it shows its report.
    HWND OpenStatistics() {
        Foreground(m_hMain);
        PressWith(VK_MENU, 'T');
        EXPECT_TRUE(WaitFor([&] { return !OpenMenus(m_program).empty(); }, 5000));
        for (WORD key : {VK_DOWN, VK_DOWN, VK_RIGHT, VK_RIGHT})
            PressKey(key);
        EXPECT_TRUE(WaitFor([&] { return OpenMenus(m_program).size() == 3; }, 5000))
            << "Tools, Analysis Reports and Collective are open";
        PressKey(VK_RETURN);
        HWND hPreview = nullptr;
        WaitFor(
            [&] {
                hPreview = m_program.FindWindowTitled("Preview");
                HWND hBar = hPreview != nullptr
                                ? ::FindWindowExA(hPreview, nullptr, STATUSCLASSNAMEA, nullptr)
                                : nullptr;
                const std::string pages =
                    hBar != nullptr ? StatusBarText(m_program.Process(), hBar, 1) : "";
                return pages.rfind("Total Page No: ", 0) == 0 && pages != "Total Page No: 0";
            },
            kSearchTimeoutMs);
        return hPreview;
    }

    // A new recording lands in the folder as a recorder's copy does: made
    // beside it, then moved in whole.
    std::string Arrive(int number) {
        const std::string name = "Arrival " + std::to_string(number) + ".zel";
        const std::string made = m_temp.File("incoming\\" + name);
        const std::string path = m_folder + "\\" + name;
        if (!FileExists(made) && !WriteWholeFile(made, ReadWholeFile(m_samples[0].path)))
            return std::string();
        return ::MoveFileA(made.c_str(), path.c_str()) ? path : std::string();
    }
    void TakeBack(const std::string& path) {
        ::MoveFileA(path.c_str(),
                    m_temp.File("incoming\\" + path.substr(path.rfind('\\') + 1)).c_str());
    }

    // The rows the list has with the samples and arrivals recordings listed.
    int Listed(int arrivals) const { return static_cast<int>(m_samples.size()) + arrivals; }

    CSearchHold m_hold; // first: the program finds its semaphores at its start
    CPrivateConfiguration m_configuration;
    CTempFolder m_temp;
    std::string m_folder;
    std::vector<SSampleRecording> m_samples;
    CProgram m_program;
    HWND m_hMain = nullptr;
    HWND m_hList = nullptr;
};

} // namespace

// Five recordings arrive while the watcher's searches run: three while the
// first walks (the first of them started it), one while its results go into
// the list, and the last while the next one walks. Each is listed by a
// search that begins after it came; none brings a box, and the list keeps
// its rows until a search's results replace them.
TEST_P(WatcherEndToEnd, ArrivalsDuringTheWatchersSearchAreListedWithoutABoxInputScreen) {
    const SWatcherCase& c = GetParam();
    MakeList();
    ASSERT_NE(nullptr, m_hList);
    SwitchWatcherOn();
    HWND hPreview = nullptr;
    if (c.preview) {
        hPreview = OpenStatistics();
        ASSERT_NE(nullptr, hPreview) << "the statistics of the list";
    }
    CListWatch watch(m_program, m_hMain, m_hList);

    // The first arrival: the watcher's search begins, and waits in its walk.
    // The watcher thread may not watch yet when the file first comes.
    std::string first;
    for (int attempt = 0; attempt < 10 && first.empty(); ++attempt) {
        const std::string path = Arrive(1);
        ASSERT_FALSE(path.empty());
        if (m_hold.Reached(kSearchHoldWalk, 3000))
            first = path;
        else
            TakeBack(path);
    }
    ASSERT_FALSE(first.empty()) << "the watcher searched the folder";
    EXPECT_EQ(Listed(0), RowCount(m_hList)) << "the list while the watcher's search walks";
    SaveWindowPng(m_hMain, c.preview ? "watcher_walk_preview.png" : "watcher_walk.png");
    for (int number : {2, 3})
        ASSERT_FALSE(Arrive(number).empty());
    m_hold.Go(kSearchHoldWalk);

    // Its results go into the list, which holds the program's user-interface
    // thread while the fourth arrives; the hand-over of a large list on a
    // busy PC takes seconds, and a second of it lets every timer of the
    // program come due.
    ASSERT_TRUE(m_hold.Reached(kSearchHoldHandOver, kSearchTimeoutMs));
    ASSERT_FALSE(Arrive(4).empty());
    ::Sleep(2000);
    m_hold.Go(kSearchHoldHandOver);

    // The next search takes what arrived meanwhile; the last recording comes
    // while it walks.
    ASSERT_TRUE(m_hold.Reached(kSearchHoldWalk, kSearchTimeoutMs)) << "the next search";
    EXPECT_GE(RowCount(m_hList), Listed(1)) << "the list while the next search walks";
    SaveWindowPng(m_hMain, c.preview ? "watcher_next_walk_preview.png" : "watcher_next_walk.png");
    ASSERT_FALSE(Arrive(5).empty());
    m_hold.Go(kSearchHoldWalk);

    EXPECT_TRUE(RunSearchesUntil([&] {
        return RowCount(m_hList) == Listed(5) &&
               m_program.FindWindowTitled("Task in progress") == nullptr;
    })) << "every arrival is listed; the list has "
        << RowCount(m_hList) << " rows";
    watch.Stop();
    m_hold.LetAllGo();
    EXPECT_EQ(std::vector<std::string>(), watch.Boxes());
    EXPECT_EQ(0, watch.EmptySeen()) << "times the list showed no row";
    EXPECT_TRUE(IsChecked(::GetDlgItem(::GetParent(m_hList), IDC_WATCHER)));
    if (hPreview != nullptr) {
        EXPECT_TRUE(IsShown(hPreview)) << "the preview stays open";
    }
    SaveWindowPng(m_hMain, c.preview ? "watcher_end_preview.png" : "watcher_end.png");
    ExitProgram(m_program, m_hMain, m_configuration);
}

INSTANTIATE_TEST_SUITE_P(Cases, WatcherEndToEnd,
                         ::testing::Values(SWatcherCase{"WithoutAPreview", false},
                                           SWatcherCase{"WithAPreview", true}),
                         [](const ::testing::TestParamInfo<SWatcherCase>& info) {
                             return std::string(info.param.name);
                         });
