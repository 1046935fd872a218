#include "native/gtest.h"

#include "Common/ThreadStack.h"

#include <windows.h>

#include <type_traits>

#ifndef __WINE__
// What a call of a Windows function resolves to where the headers do not
// declare it: the real declaration, where there is one, is the better match.
namespace undeclared {
struct SUndeclared {};
SUndeclared GetCurrentThreadStackLimits(...);
SUndeclared CreateFile2(...);
SUndeclared GetDpiForWindow(...);
} // namespace undeclared
#endif

namespace {

struct SStackView {
    ULONG_PTR fromLimits = 0;
    ULONG_PTR fromBlock = 0;
    ULONG_PTR local = 0;
};

// Both readings of the base, and an address on the stack, of the calling thread.
SStackView ViewOwnStack() {
    volatile int onStack = 0;
    SStackView view;
    view.fromLimits = CurrentThreadStackBase();
    view.fromBlock = ThreadBlockStackBase();
    view.local = reinterpret_cast<ULONG_PTR>(&onStack);
    return view;
}

DWORD WINAPI ViewOnWorker(LPVOID param) {
    *static_cast<SStackView*>(param) = ViewOwnStack();
    return 0;
}

PVOID ReservationOf(ULONG_PTR address) {
    MEMORY_BASIC_INFORMATION info = {};
    if (VirtualQuery(reinterpret_cast<LPCVOID>(address), &info, sizeof info) != sizeof info)
        return nullptr;
    return info.State == MEM_FREE ? nullptr : info.AllocationBase;
}

// The base is the end of the reservation that holds the thread's stack: the
// byte below it belongs to the same reservation as a local, the byte at it not.
void ExpectBaseEndsTheStack(const SStackView& view) {
    ASSERT_NE(0u, view.fromLimits);
    EXPECT_EQ(view.fromLimits, view.fromBlock);
    EXPECT_LT(view.local, view.fromLimits);
    PVOID stack = ReservationOf(view.local);
    ASSERT_NE(nullptr, stack);
    EXPECT_EQ(stack, ReservationOf(view.fromLimits - 1));
    EXPECT_NE(stack, ReservationOf(view.fromLimits));
}

TEST(ThreadStack, BothReadingsGiveTheEndOfTheCallingThreadsStack) {
    const SStackView mainView = ViewOwnStack();
    ExpectBaseEndsTheStack(mainView);

    SStackView workerView;
    HANDLE worker = CreateThread(nullptr, 256 * 1024, ViewOnWorker, &workerView, 0, nullptr);
    ASSERT_NE(nullptr, worker);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(worker, 10000));
    CloseHandle(worker);
    ExpectBaseEndsTheStack(workerView);
    EXPECT_NE(mainView.fromLimits, workerView.fromLimits) << "each thread has a stack of its own";
}

#ifndef __WINE__
// The Windows build compiles for Windows 7, the oldest system it runs on: the
// headers leave out the functions they mark as later systems', so that a call
// of one does not compile rather than keep the program from starting there.
// They do not mark every such function; the smoke check's list of imports
// catches the rest.
TEST(ThreadStack, TheWindowsBuildsHeadersLeaveOutFunctionsNewerThanWindows7) {
    using namespace undeclared;
    ULONG_PTR low = 0, high = 0;
    EXPECT_TRUE((std::is_same_v<decltype(GetCurrentThreadStackLimits(&low, &high)), SUndeclared>))
        << "GetCurrentThreadStackLimits (Windows 8) is declared";
    EXPECT_TRUE((std::is_same_v<decltype(CreateFile2(L"", GENERIC_READ, 0, OPEN_EXISTING, nullptr)),
                                SUndeclared>))
        << "CreateFile2 (Windows 8) is declared";
    EXPECT_TRUE((std::is_same_v<decltype(GetDpiForWindow(HWND())), SUndeclared>))
        << "GetDpiForWindow (Windows 10) is declared";
}
#endif

} // namespace
