// Tests of AllUsersAccessList, the access list that the program's all-users
// folder is given: an entry that lets the users of the PC modify, inherited by
// files and folders, beside the entries the folder had.
#include "native/gtest.h"

#include "Common/AllUsersAccess.h"
#include "tests/support/OwnerOnlyCheck.h"

#include <windows.h>

namespace {

// A list with one entry, which grants Everyone reading.
class CReadableByEveryone {
public:
    CReadableByEveryone() {
        DWORD size = sizeof m_everyone;
        m_made = CreateWellKnownSid(WinWorldSid, nullptr, m_everyone, &size) &&
                 InitializeAcl(List(), sizeof m_list, ACL_REVISION) &&
                 AddAccessAllowedAce(List(), ACL_REVISION, FILE_GENERIC_READ, m_everyone);
    }
    PACL List() { return reinterpret_cast<PACL>(m_list); }
    bool m_made;

private:
    alignas(8) BYTE m_everyone[SECURITY_MAX_SID_SIZE];
    alignas(8) BYTE m_list[sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + SECURITY_MAX_SID_SIZE];
};

TEST(AllUsersAccess, TheListLetsTheUsersModifyInheritedAndKeepsWhatItHad) {
    CReadableByEveryone readable;
    ASSERT_TRUE(readable.m_made);
    struct {
        const char* what;
        PACL existing;
        DWORD entries;
    } const cases[] = {{"no list before", nullptr, 1}, {"Everyone reading", readable.List(), 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PACL list = AllUsersAccessList(c.existing);
        ASSERT_NE(nullptr, list);
        EXPECT_EQ(c.entries, list->AceCount);
        DWORD mask = 0;
        BYTE flags = 0;
        ASSERT_TRUE(FindAllowedEntry(list, WinBuiltinUsersSid, &mask, &flags));
        EXPECT_EQ(kAllUsersAccess, mask);
        EXPECT_EQ(OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, flags);
        // Modify: nothing of changing the access, the owner or deleting what
        // lies in a folder beside the files the rights reach anyway.
        EXPECT_EQ(0u, mask & (WRITE_DAC | WRITE_OWNER | FILE_DELETE_CHILD));
        EXPECT_EQ(DWORD(FILE_GENERIC_READ | FILE_GENERIC_WRITE | FILE_GENERIC_EXECUTE | DELETE),
                  mask);
        if (c.existing != nullptr) {
            EXPECT_TRUE(FindAllowedEntry(list, WinWorldSid, &mask, &flags));
            EXPECT_EQ(DWORD(FILE_GENERIC_READ), mask);
        }
        LocalFree(list);
    }
}

} // namespace
