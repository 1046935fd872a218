// SearchHold.cpp: the end-to-end tests' hold on a search (SearchHold.h); in a
// user's build this file compiles to nothing.
#include "SearchHold.h"

#ifdef ZM_AFX_DIAGNOSTICS

#include "KWThread.h"

#include <windows.h>

#include <string>

namespace {

// The hold polls for a stop this often: a stop waits no longer than that.
const DWORD kStopPollMs = 50;

std::string HoldPrefix() {
    char prefix[MAX_PATH] = "";
    const DWORD length = ::GetEnvironmentVariableA("ZM_SEARCH_HOLD", prefix, sizeof prefix);
    return length > 0 && length < sizeof prefix ? std::string(prefix, length) : std::string();
}

} // namespace

void HoldSearchForTests(const char* point, CKWThread* search) {
    const std::string prefix = HoldPrefix();
    if (prefix.empty())
        return;
    const std::string name = prefix + "." + point;
    const HANDLE held = ::OpenSemaphoreA(SEMAPHORE_MODIFY_STATE, FALSE, (name + ".held").c_str());
    const HANDLE go = ::OpenSemaphoreA(SYNCHRONIZE, FALSE, (name + ".go").c_str());
    if (held != nullptr && go != nullptr && ::ReleaseSemaphore(held, 1, nullptr)) {
        while (::WaitForSingleObject(go, kStopPollMs) == WAIT_TIMEOUT &&
               (search == nullptr || search->IsRunning())) {
        }
    }
    if (held != nullptr)
        ::CloseHandle(held);
    if (go != nullptr)
        ::CloseHandle(go);
}

#endif
