// Tests of CLazyInstance: one object made on first use, forgotten when it is
// deleted either way, also for a store whose CLazyInstance part does not
// start its object (a class with virtual functions, or a second base).
#include "native/gtest.h"

#include "Common/LazyInstance.h"

#include <string>

namespace {

int g_nAlive = 0;

// A store as the application's tree stores are: an own base first, with
// virtual functions, and CLazyInstance second.
class CStoreBase {
public:
    virtual ~CStoreBase() = default;
    virtual std::string Name() const { return "base"; }
    int m_nPadding = 7;
};

class CTestStore : public CStoreBase, public CLazyInstance<CTestStore> {
    friend class CLazyInstance<CTestStore>;

public:
    ~CTestStore() override { --g_nAlive; }
    std::string Name() const override { return "store"; }
    int m_nValue = 0;

private:
    CTestStore() { ++g_nAlive; }
};

// One with virtual functions and CLazyInstance as its only base.
class CTestBook : public CLazyInstance<CTestBook> {
    friend class CLazyInstance<CTestBook>;

public:
    virtual ~CTestBook() { --g_nAlive; }
    int m_nValue = 0;

private:
    CTestBook() { ++g_nAlive; }
};

template <class T> void ExpectOneObjectUntilDeleted(bool bByDelete) {
    T* pFirst = T::GetInstance();
    ASSERT_NE(pFirst, nullptr);
    pFirst->m_nValue = 42;
    EXPECT_EQ(T::GetInstance(), pFirst);
    EXPECT_EQ(T::GetInstance()->m_nValue, 42);
    EXPECT_EQ(g_nAlive, 1);
    if (bByDelete)
        delete pFirst;
    else
        T::DeleteInstance();
    EXPECT_EQ(g_nAlive, 0);
    // Forgotten: the next use makes a new object, in its first state.
    EXPECT_EQ(T::GetInstance()->m_nValue, 0);
    EXPECT_EQ(g_nAlive, 1);
    T::DeleteInstance();
    EXPECT_EQ(g_nAlive, 0);
    // Nothing to delete.
    T::DeleteInstance();
    EXPECT_EQ(g_nAlive, 0);
}

TEST(LazyInstance, OneObjectFromFirstUseUntilItIsDeletedEitherWay) {
    for (bool bByDelete : {false, true}) {
        SCOPED_TRACE(bByDelete ? "delete" : "DeleteInstance");
        ExpectOneObjectUntilDeleted<CTestStore>(bByDelete);
        ExpectOneObjectUntilDeleted<CTestBook>(bByDelete);
    }
}

TEST(LazyInstance, TheInstanceIsTheWholeObject) {
    CTestStore* pStore = CTestStore::GetInstance();
    const CStoreBase* pBase = pStore;
    EXPECT_EQ(pBase->Name(), "store");
    EXPECT_EQ(pBase->m_nPadding, 7);
    CTestStore::DeleteInstance();
    EXPECT_EQ(g_nAlive, 0);
}

} // namespace
