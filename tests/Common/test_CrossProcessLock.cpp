// Tests of the lock that copies of the program share through a file: one
// that another holder keeps is waited for, in this Wine prefix and in
// another one (another Wine server, as a copy of another user or machine on
// a shared folder), and two copies in two prefixes taking it round after
// round never hold it at once; one that no wait would get (a folder of its
// name, a folder that is not there) fails at once and says what stands in
// the way, and the waits of a start or an exit share one bound.
#include "native/gtest.h"

#include "Common/CrossProcessLock.h"
#include "Common/FileRangeLock.h"
#include "framework/File.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HostTools.h"
#include "tests/support/PeerPrefix.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Takes the lock rounds times, each time making a file "inside" in folder
// while it holds it, as the one holder may; the rounds in which that file
// was there already (another copy held the lock too).
int TakeRoundAfterRound(const std::string& lock, const std::string& folder, int rounds) {
    const std::string inside = folder + "inside";
    int together = 0;
    for (int round = 0; round < rounds; ++round) {
        CCrossProcessLock held;
        if (!held.Acquire(lock.c_str(), 10000)) {
            ADD_FAILURE() << "round " << round << ": " << held.Why();
            break;
        }
        const HANDLE mark =
            CreateFileA(inside.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        if (mark == INVALID_HANDLE_VALUE) {
            ++together;
            continue;
        }
        CloseHandle(mark);
        Sleep(round % 2); // held for a moment or for a slice of the processor
        DeleteFileA(inside.c_str());
    }
    return together;
}

// The other copy of the tests below, in the peer prefix: ZM_LOCK names the
// lock, ZM_LOCK_FOLDER the folder of the files by which it meets the test.
TEST(CrossProcessLockPeer, DISABLED_HoldsTheLockUntilTold) {
    const std::string folder = FromEnvironment("ZM_LOCK_FOLDER");
    CCrossProcessLock lock;
    ASSERT_TRUE(lock.Acquire(FromEnvironment("ZM_LOCK").c_str(), 0)) << lock.Why();
    ASSERT_TRUE(WriteWholeFile(folder + "held", ""));
    EXPECT_TRUE(WaitForFile(folder + "go", kChildTimeoutMs));
}

TEST(CrossProcessLockPeer, DISABLED_TakesTheLockRoundAfterRound) {
    const std::string folder = FromEnvironment("ZM_LOCK_FOLDER");
    ASSERT_TRUE(WriteWholeFile(folder + "ready", ""));
    ASSERT_TRUE(WaitForFile(folder + "start", kChildTimeoutMs));
    EXPECT_EQ(0, TakeRoundAfterRound(FromEnvironment("ZM_LOCK"), folder,
                                     atoi(FromEnvironment("ZM_LOCK_ROUNDS").c_str())));
}

class CrossProcessLockTest : public ::testing::Test {
protected:
    std::string Lock() const { return m_folder.File("store.xml.lock"); }

    CTempFolder m_folder;
};

TEST_F(CrossProcessLockTest, AFreeLockIsTakenAndGoesWithItsHandle) {
    CCrossProcessLock lock;
    ASSERT_TRUE(lock.Acquire(Lock().c_str(), 0));
    EXPECT_TRUE(lock.IsHeld());
    EXPECT_TRUE(lock.Why().IsEmpty());
    CCrossProcessLock other;
    EXPECT_FALSE(other.Acquire(Lock().c_str(), 0));
    EXPECT_FALSE(other.IsBlocked());
    EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), other.GetError());
    lock.Release();
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(Lock().c_str()));
    EXPECT_TRUE(other.Acquire(Lock().c_str(), 0));
}

// A folder of the lock's name was waited on like a held lock for the whole
// wait, 10 s a store at every load and save. (A file that this user may not
// open, the other such lock on Windows, cannot be made under Wine, whose
// tests run as the machine's administrator.) A folder that is not there (a
// share gone) was told as "... .lock cannot be made (system error 3)": the
// folder is named instead.
TEST_F(CrossProcessLockTest, ALockThatNoWaitWouldGetFailsAtOnceAndSaysWhy) {
    struct Case {
        const char* name;
        std::string path; // the lock's
        bool makeFolder;  // a folder at the lock's path
        std::string said; // Why() holds it
    };
    const std::string gone = m_folder.File("gone");
    const Case cases[] = {
        {"a folder of its name", Lock(), true,
         "A folder stands where the program keeps the file\n" + Lock() + "\n"},
        {"a folder that is not there", gone + "\\store.xml.lock", false,
         "The folder\n" + gone + "\nis not there"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.makeFolder) {
            ASSERT_TRUE(CreateDirectoryA(c.path.c_str(), nullptr));
        }
        CCrossProcessLock lock;
        const ULONGLONG start = GetTickCount64();
        EXPECT_FALSE(lock.AcquireBeside(c.path.substr(0, c.path.size() - 5).c_str()));
        EXPECT_LT(GetTickCount64() - start, 5000u);
        EXPECT_TRUE(lock.IsBlocked());
        const std::string why(lock.Why());
        EXPECT_NE(std::string::npos, why.find(c.said)) << why;
        RemoveDirectoryA(c.path.c_str());
    }
}

// The peer of the next test: round after round, once the test holds the lock,
// it opens the lock file and tries its range until it gets it; the rounds in
// which that file was still the one at the path then.
TEST(CrossProcessLockPeer, DISABLED_LocksTheFileItOpenedWhileHeld) {
    const std::string folder = FromEnvironment("ZM_LOCK_FOLDER");
    const std::string lock = FromEnvironment("ZM_LOCK");
    const int rounds = atoi(FromEnvironment("ZM_LOCK_ROUNDS").c_str());
    std::vector<int> stillThere;
    for (int round = 0; round < rounds; ++round) {
        const std::string step = folder + std::to_string(round);
        ASSERT_TRUE(WaitForFile(step + ".held", kChildTimeoutMs));
        const HANDLE file = CreateFileA(lock.c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file) << "round " << round;
        ASSERT_TRUE(WriteWholeFile(step + ".opened", ""));
        DWORD error = 0;
        while (!TryLockFileRange(file, 0, 1, &error))
            ASSERT_EQ(static_cast<DWORD>(ERROR_LOCK_VIOLATION), error);
        SFileIdentity locked, named;
        ASSERT_TRUE(IdentityOfOpenFile(file, &locked));
        if (IdentityOfPath(lock.c_str(), &named) && named == locked)
            stillThere.push_back(round);
        CloseHandle(file);
        ASSERT_TRUE(WriteWholeFile(step + ".done", ""));
    }
    EXPECT_EQ(std::vector<int>{}, stillThere);
}

// A holder lets go of the range only once its file is deleted: a copy of
// another prefix that opened the file while it was held and locks it the
// moment it comes free finds it deleted. (Closed the other way round, the
// range came free while the holder's deleting handle kept the file at its
// path: such a copy took it for the lock while the holder took a new one.)
TEST_F(CrossProcessLockTest, AHolderLetsGoOfTheRangeOnlyWithItsFileDeleted) {
    const int kRounds = 60;
    const std::string folder = PathBothReach(m_folder.Path());
    const std::string lock = folder + "store.xml.lock";
    CPeerRun peer;
    ASSERT_TRUE(peer.Start("CrossProcessLockPeer.DISABLED_LocksTheFileItOpenedWhileHeld",
                           "ZM_LOCK=" + HostTools::ShellQuote(lock) +
                               " ZM_LOCK_FOLDER=" + HostTools::ShellQuote(folder) +
                               " ZM_LOCK_ROUNDS=" + std::to_string(kRounds)));
    for (int round = 0; round < kRounds; ++round) {
        const std::string step = folder + std::to_string(round);
        CCrossProcessLock held;
        ASSERT_TRUE(held.Acquire(lock.c_str(), 0)) << held.Why();
        ASSERT_TRUE(WriteWholeFile(step + ".held", ""));
        ASSERT_TRUE(WaitForFile(step + ".opened", kChildTimeoutMs)) << peer.Wait(0);
        held.Release();
        ASSERT_TRUE(WaitForFile(step + ".done", kChildTimeoutMs)) << peer.Wait(0);
    }
    EXPECT_TRUE(peer.Wait(kChildTimeoutMs));
}

// Wine keeps share modes for each Wine server, so that a copy of the program
// in another prefix opened the lock file its holder had opened with no
// sharing, and both saved at once. It now waits, as a copy in this prefix
// does, until the holder lets go.
TEST_F(CrossProcessLockTest, ALockHeldInAnotherWinePrefixIsWaitedFor) {
    const std::string folder = PathBothReach(m_folder.Path());
    const std::string lock = folder + "store.xml.lock";
    CPeerRun peer;
    ASSERT_TRUE(peer.Start("CrossProcessLockPeer.DISABLED_HoldsTheLockUntilTold",
                           "ZM_LOCK=" + HostTools::ShellQuote(lock) +
                               " ZM_LOCK_FOLDER=" + HostTools::ShellQuote(folder)));
    ASSERT_TRUE(WaitForFile(folder + "held", kChildTimeoutMs)) << peer.Wait(0);
    CCrossProcessLock waiter;
    EXPECT_FALSE(waiter.Acquire(lock.c_str(), 300));
    EXPECT_FALSE(waiter.IsBlocked());
    EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), waiter.GetError());
    EXPECT_NE(std::string::npos, std::string(waiter.Why()).find("in use")) << waiter.Why();
    ASSERT_TRUE(WriteWholeFile(folder + "go", ""));
    EXPECT_TRUE(waiter.Acquire(lock.c_str(), 10000)) << waiter.Why();
    EXPECT_TRUE(peer.Wait(kChildTimeoutMs));
    waiter.Release();
    EXPECT_FALSE(FileExists(lock)) << "the lock file goes with its last holder";
}

// Two copies in two prefixes take one lock again and again, each as soon as
// it let it go: never both at once. A copy of one prefix may open the lock
// file while a copy of the other holds it, and lock it once its holder let go
// and deleted it, while the holder takes the lock again in a new file: that
// copy must find its file gone and try again.
TEST_F(CrossProcessLockTest, CopiesInTwoWinePrefixesNeverHoldItAtOnce) {
    const int kRounds = 150;
    const std::string folder = PathBothReach(m_folder.Path());
    const std::string lock = folder + "store.xml.lock";
    CPeerRun peer;
    ASSERT_TRUE(peer.Start("CrossProcessLockPeer.DISABLED_TakesTheLockRoundAfterRound",
                           "ZM_LOCK=" + HostTools::ShellQuote(lock) +
                               " ZM_LOCK_FOLDER=" + HostTools::ShellQuote(folder) +
                               " ZM_LOCK_ROUNDS=" + std::to_string(kRounds)));
    ASSERT_TRUE(WaitForFile(folder + "ready", kChildTimeoutMs)) << peer.Wait(0);
    ASSERT_TRUE(WriteWholeFile(folder + "start", ""));
    EXPECT_EQ(0, TakeRoundAfterRound(lock, folder, kRounds));
    EXPECT_TRUE(peer.Wait(kChildTimeoutMs));
    EXPECT_FALSE(FileExists(lock));
}

// A budget bounds the waits of several locks together: each later one gets
// what the earlier ones left.
TEST_F(CrossProcessLockTest, ABudgetBoundsTheWaitsTogether) {
    EXPECT_EQ(10000u, CLockWaitBudget::Left(10000));
    CCrossProcessLock holder;
    ASSERT_TRUE(holder.Acquire(Lock().c_str(), 0));
    {
        CLockWaitBudget budget(300);
        EXPECT_LE(CLockWaitBudget::Left(10000), 300u);
        const ULONGLONG start = GetTickCount64();
        for (int i = 0; i < 4; ++i) {
            CCrossProcessLock lock;
            EXPECT_FALSE(lock.AcquireBeside(m_folder.File("store.xml").c_str()));
            EXPECT_FALSE(lock.IsBlocked());
            EXPECT_NE(std::string::npos, std::string(lock.Why()).find("in use")) << lock.Why();
        }
        // Four waits of up to 10 s each took the one budget.
        EXPECT_LT(GetTickCount64() - start, 3000u);
        EXPECT_EQ(0u, CLockWaitBudget::Left(10000));
    }
    EXPECT_EQ(10000u, CLockWaitBudget::Left(10000));
}

} // namespace
