#include "ThreadStack.h"

namespace {

using StackLimitsFn = void(WINAPI*)(PULONG_PTR lowLimit, PULONG_PTR highLimit);

} // namespace

ULONG_PTR ThreadBlockStackBase() {
    // StackBase is the second pointer of the block that GS points to. Read by
    // hand: mingw's GCC takes NtCurrentTeb's read of a fixed GS address for a
    // null-pointer access.
    ULONG_PTR base = 0;
    __asm__ volatile("movq %%gs:0x08, %0" : "=r"(base));
    return base;
}

ULONG_PTR CurrentThreadStackBase() {
    // Looked up on each call rather than imported, so that the program still
    // loads where kernel32 lacks it; a crash report asks once.
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    const auto limits = kernel == nullptr
                            ? nullptr
                            : reinterpret_cast<StackLimitsFn>(reinterpret_cast<void*>(
                                  GetProcAddress(kernel, "GetCurrentThreadStackLimits")));
    if (limits == nullptr)
        return ThreadBlockStackBase();
    ULONG_PTR low = 0, high = 0;
    limits(&low, &high);
    return high;
}
