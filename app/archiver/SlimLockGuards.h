// SlimLockGuards.h: CSharedGuard and CExclusiveGuard, which hold a slim
// reader/writer lock (SRWLOCK) for their scope, shared or alone.
#pragma once

#include <windows.h>

class CSharedGuard {
public:
    explicit CSharedGuard(SRWLOCK* lock) : m_lock(lock) { AcquireSRWLockShared(m_lock); }
    ~CSharedGuard() { ReleaseSRWLockShared(m_lock); }
    CSharedGuard(const CSharedGuard&) = delete;
    CSharedGuard& operator=(const CSharedGuard&) = delete;

private:
    SRWLOCK* m_lock;
};

class CExclusiveGuard {
public:
    explicit CExclusiveGuard(SRWLOCK* lock) : m_lock(lock) { AcquireSRWLockExclusive(m_lock); }
    ~CExclusiveGuard() { ReleaseSRWLockExclusive(m_lock); }
    CExclusiveGuard(const CExclusiveGuard&) = delete;
    CExclusiveGuard& operator=(const CExclusiveGuard&) = delete;

private:
    SRWLOCK* m_lock;
};
