// Tests of the lock that copies of the program share through a file: one
// that another holder keeps is waited for, one that no wait would get (a
// folder of its name, a folder that is not there) fails
// at once and says what stands in the way, and the waits of a start or an
// exit share one bound.
#include "native/gtest.h"

#include "Common/CrossProcessLock.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <string>

namespace {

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
