// SideThread.cpp: CSideThread.
#include "SideThread.h"

#include <utility>

CSideThread::~CSideThread() {
    // Without a thread every task ran inline in Start, so there is nothing to end.
    if (!m_thread)
        return;
    ::AcquireSRWLockExclusive(&m_lock);
    // Loop exits only when no task is pending, so a task already handed over still runs to its end
    // before the wait below returns.
    m_ending = true;
    ::ReleaseSRWLockExclusive(&m_lock);
    ::WakeAllConditionVariable(&m_changed);
    ::WaitForSingleObject(m_thread, INFINITE);
    ::CloseHandle(m_thread);
}

void CSideThread::Start(std::function<void()> task) {
    // Blocks until the previous task is done and rethrows what it threw, before this task is
    // handed over.
    Wait();
    if (!m_thread)
        m_thread = ::CreateThread(nullptr, 0, &CSideThread::ThreadProc, this, 0, nullptr);
    if (!m_thread) {
        task();
        return;
    }
    ::AcquireSRWLockExclusive(&m_lock);
    m_task = std::move(task);
    ::ReleaseSRWLockExclusive(&m_lock);
    ::WakeAllConditionVariable(&m_changed);
}

void CSideThread::Wait() {
    ::AcquireSRWLockExclusive(&m_lock);
    while (m_task)
        ::SleepConditionVariableSRW(&m_changed, &m_lock, INFINITE, 0);
    std::exception_ptr thrown;
    // Swapping clears the stored exception, so each one is rethrown only once.
    thrown.swap(m_thrown);
    ::ReleaseSRWLockExclusive(&m_lock);
    if (thrown)
        std::rethrow_exception(thrown);
}

DWORD WINAPI CSideThread::ThreadProc(void* self) {
    static_cast<CSideThread*>(self)->Loop();
    return 0;
}

void CSideThread::Loop() {
    ::AcquireSRWLockExclusive(&m_lock);
    for (;;) {
        while (!m_task && !m_ending)
            ::SleepConditionVariableSRW(&m_changed, &m_lock, INFINITE, 0);
        if (!m_task)
            break;
        // Runs a copy outside the lock; m_task stays set meanwhile, which keeps Wait blocked until
        // the task has ended.
        const std::function<void()> task = m_task;
        ::ReleaseSRWLockExclusive(&m_lock);
        std::exception_ptr thrown;
        try {
            task();
        } catch (...) {
            thrown = std::current_exception();
        }
        ::AcquireSRWLockExclusive(&m_lock);
        m_thrown = thrown;
        m_task = nullptr;
        ::WakeAllConditionVariable(&m_changed);
    }
    ::ReleaseSRWLockExclusive(&m_lock);
}
