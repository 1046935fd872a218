/*
 * Runs Run on a thread of its own. Start sets the running flag, then creates the thread;
 * RequestStop clears the flag for Run to see through IsRunning. Wait joins the thread and closes
 * its handle.
 */
#include "KWThread.h"

#include "TraceLog.h"

CKWThread::CKWThread() : m_threadId(0), m_thread(nullptr), m_signal(0), m_running(0) {}

CKWThread::~CKWThread() {
    if (m_thread)
        CloseHandle(m_thread);
}

// The read and the reset are one step, so a signal set between them is not lost.
bool CKWThread::TestAndClearSignal() {
    return m_signal.exchange(0) != 0;
}

bool CKWThread::IsRunning() {
    return m_running != 0;
}

void CKWThread::RequestStop() {
    m_running = 0;
}

HANDLE CKWThread::Start() {
    // The earlier thread is joined first, so its handle is closed before it is replaced.
    if (m_thread)
        Wait();
    m_running = 1;
    m_thread = CreateThread(nullptr, 0, ThreadProc, this, 0, &m_threadId);
    if (!m_thread)
        KWTRACE_ERROR(("CKWThread::Start: cannot create the thread, error %lu",
                       static_cast<unsigned long>(GetLastError())));
    return m_thread;
}

void CKWThread::Wait() {
    KWTRACE(("Waiting for 0x%lX\n", static_cast<unsigned long>(m_threadId)));
    if (m_thread) {
        WaitForSingleObject(m_thread, INFINITE);
        if (!CloseHandle(m_thread))
            KWTRACE(("Close handle %d failed", (int)(INT_PTR)m_thread));
        m_thread = nullptr;
    }
    KWTRACE(("Wait done"));
}

DWORD WINAPI CKWThread::ThreadProc(void* param) {
    return static_cast<CKWThread*>(param)->Run();
}
