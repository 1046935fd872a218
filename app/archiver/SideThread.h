// SideThread.h: CSideThread, one thread of the caller's that runs one task at
// a time beside it: the folder archiver reads a copy back there while the
// next recording is copied.
//
// The thread starts with the first task and ends with the object. Handing a
// task over and waiting for it take no Wine server call (a slim lock and a
// condition variable).
#pragma once

#include <windows.h>

#include <exception>
#include <functional>

class CSideThread {
public:
    CSideThread() = default;
    // Waits for the task in hand, then ends the thread.
    ~CSideThread();
    CSideThread(const CSideThread&) = delete;
    CSideThread& operator=(const CSideThread&) = delete;

    // Runs task on the thread once the task before it has ended; here, at
    // once, when no thread can be started.
    void Start(std::function<void()> task);
    // Waits until the last task has ended; what it threw is thrown here.
    void Wait();

private:
    static DWORD WINAPI ThreadProc(void* self);
    void Loop();

    SRWLOCK m_lock = SRWLOCK_INIT;
    CONDITION_VARIABLE m_changed = CONDITION_VARIABLE_INIT;
    std::function<void()> m_task; // set from its start until it has ended
    std::exception_ptr m_thrown;
    bool m_ending = false;
    HANDLE m_thread = nullptr;
};
