// Tests of HandleMap.h at a thread's end: the maps that a thread made go with
// it, and a program whose threads made maps still ends.
#include "native/gtest.h"
#include "tests/support/ChildProcess.h"

#include "framework/Gdi.h"
#include "framework/HandleMap.h"
#include "framework/Wnd.h"

#include <atomic>
#include <memory>

namespace {

// A mark that each thread sets in its own thread-local state.
thread_local int t_nMark = 0;

// A wrapper of the tests' own family, which counts its deletions and those
// that still saw their thread's mark, as a wrapper that reads its thread's
// state while it goes must.
class CProbe {
public:
    explicit CProbe(int nMark) : m_nMark(nMark) {}
    virtual ~CProbe() {
        ++s_nDeleted;
        if (t_nMark == m_nMark)
            ++s_nDeletedSeeingTheMark;
    }
    static std::atomic<int> s_nDeleted;
    static std::atomic<int> s_nDeletedSeeingTheMark;

private:
    int m_nMark;
};
std::atomic<int> CProbe::s_nDeleted{0};
std::atomic<int> CProbe::s_nDeletedSeeingTheMark{0};
using CProbeMap = CHandleMap<CProbe, int>;

// Threads that each make and destroy a window, as a progress dialog's thread
// does, and leave a temporary in maps of three families (the tests' own,
// windows and pens) when they end; one after the other, as a program's workers
// come and go.
const int kThreads = 6;

DWORD WINAPI LeaveTemporaries(LPVOID pMark) {
    t_nMark = static_cast<int>(reinterpret_cast<INT_PTR>(pMark));
    CProbeMap::ForThisThread()->AddTemporary(1, std::make_unique<CProbe>(t_nMark));
    CWnd::FromHandle(::GetDesktopWindow());
    CWnd wnd;
    if (wnd.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0))
        wnd.DestroyWindow();
    CPen::FromHandle(static_cast<HPEN>(::GetStockObject(BLACK_PEN)));
    return 0;
}

void RunThreadsOneAfterTheOther() {
    for (int i = 0; i < kThreads; ++i) {
        HANDLE hThread = ::CreateThread(nullptr, 0, &LeaveTemporaries,
                                        reinterpret_cast<LPVOID>(INT_PTR{i + 1}), 0, nullptr);
        ASSERT_NE(nullptr, hThread);
        EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(hThread, 10000));
        ::CloseHandle(hThread);
    }
}

} // namespace

// The temporaries go before the thread's thread-local state: a wrapper's
// destructor still reads its thread's state.
TEST(HandleMapThreadEnd, EachEndingThreadDeletesItsTemporariesWhileItsStateLasts) {
    const int nBefore = CProbe::s_nDeleted;
    const int nSeeingBefore = CProbe::s_nDeletedSeeingTheMark;
    RunThreadsOneAfterTheOther();
    EXPECT_EQ(nBefore + kThreads, CProbe::s_nDeleted);
    EXPECT_EQ(nSeeingBefore + kThreads, CProbe::s_nDeletedSeeingTheMark);
}

// The child of the next test: its threads end, then the program.
TEST(HandleMapThreadEnd, DISABLED_ThreadsThatMadeMapsEndChild) {
    const int nBefore = CProbe::s_nDeleted;
    RunThreadsOneAfterTheOther();
    EXPECT_EQ(nBefore + kThreads, CProbe::s_nDeleted);
}

TEST(HandleMapThreadEnd, AProgramWhoseThreadsMadeMapsEnds) {
    EXPECT_TRUE(
        RunTestInChildWithin("HandleMapThreadEnd.DISABLED_ThreadsThatMadeMapsEndChild", 30000));
}
