// Tests of Sync.h: CCriticalSection, CMutex, CEvent, CSingleLock and the slim
// lock guards.
#include "native/gtest.h"

#include "framework/Exception.h"
#include "framework/Sync.h"

#include <windows.h>

#include <string>

namespace {

// Runs f on a Win32 thread and waits for it.
template <class F> void RunOnThread(F f) {
    // Box keeps a pointer to f in this function's frame. This is valid because the function waits
    // for the thread before returning.
    struct Box {
        F* f;
        static DWORD WINAPI Run(void* p) {
            (*static_cast<Box*>(p)->f)();
            return 0;
        }
    } box{&f};
    HANDLE thread = CreateThread(nullptr, 0, &Box::Run, &box, 0, nullptr);
    // On failure, ASSERT_NE returns from this function, skipping the wait and close on a null
    // handle.
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

// Starts f on a Win32 thread; the caller waits for the handle and closes it.
template <class F> HANDLE StartThread(F* f) {
    // The thread calls *f itself, so each test keeps its lambda alive by waiting on the handle
    // first.
    struct Run {
        static DWORD WINAPI Body(void* p) {
            (*static_cast<F*>(p))();
            return 0;
        }
    };
    return CreateThread(nullptr, 0, &Run::Body, f, 0, nullptr);
}

// A name of its own per process and call: parallel tests share one Wine prefix.
std::string UniqueName(const char* stem) {
    // Shared by all calls in the process: InterlockedIncrement gives concurrent callers distinct
    // numbers, and the process id separates processes.
    static LONG counter = 0;
    char name[96];
    // Process 0x1a2c making its first call with stem "mutex" gets "zmtest-mutex-1a2c-1".
    wsprintfA(name, "zmtest-%s-%lx-%ld", stem, GetCurrentProcessId(),
              InterlockedIncrement(&counter));
    return name;
}

// Returns the thrown CException for the caller to check and Delete, or null if f returns normally;
// other exception types pass through.
template <class F> CException* CatchAny(F f) {
    try {
        f();
    } catch (CException* e) {
        return e;
    }
    return nullptr;
}

} // namespace

TEST(Sync, RuntimeClasses) {
    CCriticalSection section;
    CMutex mutex;
    CEvent event;
    EXPECT_TRUE(section.IsKindOf(RUNTIME_CLASS(CSyncObject)));
    EXPECT_TRUE(mutex.IsKindOf(RUNTIME_CLASS(CSyncObject)));
    EXPECT_TRUE(event.IsKindOf(RUNTIME_CLASS(CSyncObject)));
    EXPECT_FALSE(event.IsKindOf(RUNTIME_CLASS(CMutex)));
    EXPECT_STREQ(mutex.GetRuntimeClass()->m_lpszClassName, "CMutex");
}

// ---------------------------------------------------------------------------
// CCriticalSection

TEST(CriticalSection, IsReentrantOnItsThreadAndExcludesOthers) {
    CCriticalSection section;
    EXPECT_EQ(section.m_hObject, nullptr);
    EXPECT_TRUE(section.Lock());
    // The second Lock on the same thread succeeds and raises the hold count to two, so two Unlocks
    // are needed before another thread can enter.
    EXPECT_TRUE(section.Lock());
    BOOL other = TRUE;
    RunOnThread([&] { other = section.Lock(30); });
    EXPECT_FALSE(other);
    EXPECT_TRUE(section.Unlock());
    RunOnThread([&] { other = section.Lock(0); });
    EXPECT_FALSE(other); // still held once
    EXPECT_TRUE(section.Unlock());
    RunOnThread([&] {
        // Unlocked again on that thread, so the section is not left held by a finished thread.
        other = section.Lock(0);
        if (other)
            section.Unlock();
    });
    EXPECT_TRUE(other);
}

TEST(CriticalSection, TimedLockWaitsForTheHolder) {
    CCriticalSection section;
    // Set by the holder only after it has locked, so the timed Lock below is sure to contend.
    HANDLE held = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    auto holder = [&] {
        section.Lock();
        SetEvent(held);
        Sleep(50);
        section.Unlock();
    };
    HANDLE thread = StartThread(&holder);
    WaitForSingleObject(held, INFINITE);
    DWORD start = GetTickCount();
    // The holder releases after about 50 ms; a wait under 4000 ms shows Lock returned on release,
    // not on its timeout.
    EXPECT_TRUE(section.Lock(5000));
    DWORD waited = GetTickCount() - start;
    EXPECT_LT(waited, 4000u);
    section.Unlock();
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    CloseHandle(held);
}

TEST(CriticalSection, KeepsACounterConsistentAcrossThreads) {
    CCriticalSection section;
    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            // Locked in the constructor and unlocked in the destructor on each pass, so the split
            // read and write below cannot lose increments.
            CSingleLock lock(&section, TRUE);
            long v = counter;
            counter = v + 1;
        }
    };
    HANDLE threads[4];
    for (HANDLE& t : threads)
        t = StartThread(&work);
    WaitForMultipleObjects(4, threads, TRUE, INFINITE);
    for (HANDLE t : threads)
        CloseHandle(t);
    // 4 threads times 20000 passes gives 80000.
    EXPECT_EQ(counter, 80000);
}

// ---------------------------------------------------------------------------
// CMutex

TEST(Mutex, UnnamedMutexExcludesOtherThreads) {
    CMutex mutex;
    ASSERT_NE(mutex.m_hObject, nullptr);
    EXPECT_TRUE(mutex.Lock());
    BOOL other = TRUE;
    RunOnThread([&] { other = mutex.Lock(20); });
    EXPECT_FALSE(other);
    // Only the owner releases it.
    BOOL released = TRUE;
    RunOnThread([&] { released = mutex.Unlock(); });
    EXPECT_FALSE(released);
    EXPECT_TRUE(mutex.Unlock());
    RunOnThread([&] {
        other = mutex.Lock(0);
        if (other)
            mutex.Unlock();
    });
    EXPECT_TRUE(other);
}

TEST(Mutex, InitiallyOwned) {
    CMutex mutex(TRUE);
    BOOL other = TRUE;
    RunOnThread([&] { other = mutex.Lock(0); });
    EXPECT_FALSE(other);
    EXPECT_TRUE(mutex.Unlock());
}

TEST(Mutex, NamedMutexesShareOneKernelObject) {
    std::string name = UniqueName("mutex");
    CMutex first(FALSE, name.c_str());
    CMutex second(FALSE, name.c_str());
    ASSERT_TRUE(first.Lock(0));
    BOOL other = TRUE;
    // Checked from another thread, because the owning thread would be let in again through either
    // handle.
    RunOnThread([&] { other = second.Lock(20); });
    EXPECT_FALSE(other);
    first.Unlock();
    RunOnThread([&] {
        other = second.Lock(0);
        if (other)
            second.Unlock();
    });
    EXPECT_TRUE(other);
}

TEST(Mutex, AnAbandonedMutexCountsAsAcquired) {
    CMutex mutex;
    RunOnThread([&] { mutex.Lock(); }); // the thread ends holding it
    CSingleLock lock(&mutex);
    // The wait on the abandoned mutex reports success, and the lock counts as held.
    EXPECT_TRUE(lock.Lock(1000));
    EXPECT_TRUE(lock.IsLocked());
}

TEST(Mutex, ANameTakenByAnotherKindOfObjectThrowsResourceException) {
    std::string name = UniqueName("taken");
    // The event takes the name first, so the mutex constructor throws.
    CEvent event(FALSE, FALSE, name.c_str());
    CException* e = CatchAny([&] { CMutex mutex(FALSE, name.c_str()); });
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CResourceException)));
    e->Delete();
}

// ---------------------------------------------------------------------------
// CEvent

TEST(Event, AutoResetLetsOneWaiterThrough) {
    // Starts unsignalled and resets itself when a wait succeeds, as the checks below show.
    CEvent event;
    EXPECT_FALSE(event.Lock(0));
    EXPECT_TRUE(event.SetEvent());
    EXPECT_TRUE(event.Lock(0));
    EXPECT_FALSE(event.Lock(0)); // reset itself
    EXPECT_TRUE(event.Unlock());
}

TEST(Event, ManualResetStaysSignalledUntilReset) {
    CEvent event(TRUE, TRUE); // signalled, manual-reset (the view's search-finished event)
    EXPECT_TRUE(event.Lock(0));
    EXPECT_TRUE(event.Lock(0));
    EXPECT_TRUE(event.ResetEvent());
    EXPECT_FALSE(event.Lock(0));
    BOOL got = FALSE;
    HANDLE waiting = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    auto waiter = [&] {
        // Signalled before Lock. The Sleep(20) below gives the waiter time to block, but the event
        // stays set until reset, so the waiter gets through even if SetEvent comes first.
        SetEvent(waiting);
        got = event.Lock(5000);
    };
    HANDLE thread = StartThread(&waiter);
    WaitForSingleObject(waiting, INFINITE);
    Sleep(20);
    event.SetEvent();
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    CloseHandle(waiting);
    EXPECT_TRUE(got);
    EXPECT_TRUE(event.Lock(0));
}

TEST(Event, PulseReleasesAWaiterAndLeavesTheEventReset) {
    CEvent event(FALSE, TRUE);
    LONG started = 0;
    BOOL got = FALSE;
    auto waiter = [&] {
        InterlockedExchange(&started, 1);
        got = event.Lock(5000);
    };
    HANDLE thread = StartThread(&waiter);
    // Reads started atomically: comparing 1 and exchanging 1 changes nothing.
    while (InterlockedCompareExchange(&started, 1, 1) == 0)
        Sleep(1);
    // Pulse until the waiter has been released (it may not be waiting yet).
    for (int i = 0; i < 200 && WaitForSingleObject(thread, 0) == WAIT_TIMEOUT; ++i) {
        // A pulse releases only threads already waiting and is otherwise lost, so it repeats every
        // 10 ms for up to about 2 s, until the thread ends.
        Sleep(10);
        event.PulseEvent();
    }
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_TRUE(got);
    EXPECT_FALSE(event.Lock(0));
}

TEST(Event, NamedEventsAreShared) {
    std::string name = UniqueName("event");
    CEvent first(FALSE, TRUE, name.c_str());
    CEvent second(TRUE, FALSE, name.c_str()); // opened as it is: not signalled, manual
    EXPECT_FALSE(second.Lock(0));
    first.SetEvent();
    // Manual reset, so two successive waits both succeed.
    EXPECT_TRUE(second.Lock(0));
    EXPECT_TRUE(second.Lock(0));
}

// ---------------------------------------------------------------------------
// CSingleLock

TEST(SingleLock, UnlocksAtTheEndOfItsScope) {
    CMutex mutex;
    {
        // TRUE locks in the constructor; the destructor releases the mutex at the closing brace.
        CSingleLock lock(&mutex, TRUE);
        EXPECT_TRUE(lock.IsLocked());
        BOOL other = TRUE;
        RunOnThread([&] { other = mutex.Lock(0); });
        EXPECT_FALSE(other);
    }
    BOOL other = FALSE;
    RunOnThread([&] {
        other = mutex.Lock(0);
        if (other)
            mutex.Unlock();
    });
    EXPECT_TRUE(other);
}

TEST(SingleLock, LockWithTimeOutUnlockAndRelock) {
    CEvent event;
    CSingleLock lock(&event);
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_FALSE(lock.Lock(10));
    EXPECT_FALSE(lock.IsLocked());
    event.SetEvent();
    // Succeeds and, since the event is auto-reset, uses up the signal.
    EXPECT_TRUE(lock.Lock(10));
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_TRUE(lock.Unlock());
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_TRUE(lock.Unlock()); // not held: nothing to do
}

TEST(SingleLock, LockingTwiceAcquiresOnce) {
    CCriticalSection section;
    CSingleLock lock(&section);
    EXPECT_TRUE(lock.Lock());
    // A lock already held does not lock again, so one Unlock frees the section fully, as the other
    // thread's Lock(0) shows.
    EXPECT_TRUE(lock.Lock());
    EXPECT_TRUE(lock.Unlock());
    BOOL other = FALSE;
    RunOnThread([&] {
        other = section.Lock(0);
        if (other)
            section.Unlock();
    });
    EXPECT_TRUE(other);
}

TEST(SingleLock, AFailedUnlockKeepsTheLockHeld) {
    CMutex mutex;
    CSingleLock lock(&mutex, TRUE);
    BOOL released = TRUE;
    RunOnThread([&] { released = lock.Unlock(); }); // not the owner
    EXPECT_FALSE(released);
    // The failed release leaves the lock marked held, so the owner's Unlock below still releases
    // it.
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_TRUE(lock.Unlock());
}

TEST(SingleLock, RefusesANullObject) {
    CException* e = CatchAny([] { CSingleLock lock(nullptr); });
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CInvalidArgException)));
    e->Delete();
}

// A shared guard lets other readers in and keeps writers out; an exclusive one
// keeps both out; each lets the lock go at the end of its scope, also when the
// scope is left by an exception.
TEST(SlimLockGuards, HoldTheLockForTheirScope) {
    SRWLOCK lock = SRWLOCK_INIT;
    {
        CSharedGuard guard(&lock);
        // A second shared hold succeeds under the shared guard and is released at once, while an
        // exclusive hold is refused.
        ASSERT_TRUE(TryAcquireSRWLockShared(&lock));
        ReleaseSRWLockShared(&lock);
        EXPECT_FALSE(TryAcquireSRWLockExclusive(&lock));
    }
    try {
        CExclusiveGuard guard(&lock);
        EXPECT_FALSE(TryAcquireSRWLockShared(&lock));
        EXPECT_FALSE(TryAcquireSRWLockExclusive(&lock));
        // Leaves the try by exception; the exclusive acquire after the catch shows the guard
        // released the lock during unwinding.
        throw std::string("left by an exception");
    } catch (const std::string&) {
    }
    ASSERT_TRUE(TryAcquireSRWLockExclusive(&lock));
    ReleaseSRWLockExclusive(&lock);
}
