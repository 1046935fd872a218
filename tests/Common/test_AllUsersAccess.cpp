// Tests of AllUsersAccessList, the access list that the program's all-users
// folder is given: an entry that lets the users of the PC modify, inherited by
// files and folders, beside the entries the folder had; and of
// MayReplaceFilesIn, whether a user may replace the files that its owner
// saved in a folder that exists already: on lists the tests build, for users
// that tokens of the test's own stand for, and on folders as they lie on disk.
#include "native/gtest.h"

#include "Common/AllUsersAccess.h"
#include "tests/support/HostTools.h"
#include "tests/support/OwnerOnlyCheck.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <sddl.h>

#include <string>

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

// The SID of this process's user, as SDDL writes it.
std::string CurrentUserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return std::string();
    alignas(8) BYTE buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD size = 0;
    std::string text;
    char* sid = nullptr;
    if (GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size) &&
        ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &sid)) {
        text = sid;
        LocalFree(sid);
    }
    CloseHandle(token);
    return text;
}

// A token to check access with, of this process's user as a standard user of
// the PC: Administrators only denies, so that it holds this user's SID and
// the groups that every user of the PC holds (Users, Everyone, ...); with
// another, this user's SID only denies too, as it stands for another
// standard user (on Windows: Wine takes no user's SID away from a token).
class CUserToken {
public:
    explicit CUserToken(bool another = false) {
        HANDLE process = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &process))
            return;
        alignas(8) BYTE user[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
        alignas(8) BYTE administrators[SECURITY_MAX_SID_SIZE];
        DWORD size = sizeof administrators;
        SID_AND_ATTRIBUTES disabled[2] = {};
        DWORD count = 0;
        if (CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size))
            disabled[count++].Sid = administrators;
        if (another && GetTokenInformation(process, TokenUser, user, sizeof user, &size))
            disabled[count++].Sid = reinterpret_cast<TOKEN_USER*>(user)->User.Sid;
        HANDLE restricted = nullptr;
        if (CreateRestrictedToken(process, 0, count, disabled, 0, nullptr, 0, nullptr,
                                  &restricted)) {
            DuplicateToken(restricted, SecurityImpersonation, &m_token);
            CloseHandle(restricted);
        }
        CloseHandle(process);
    }
    ~CUserToken() {
        if (m_token != nullptr)
            CloseHandle(m_token);
    }
    CUserToken(const CUserToken&) = delete;
    CUserToken& operator=(const CUserToken&) = delete;
    HANDLE Get() const { return m_token; }

    // MayReplaceSharedFiles as the user of this token.
    bool MayReplace(const std::string& folder) const {
        if (!SetThreadToken(nullptr, m_token))
            return true;
        const bool may = MayReplaceSharedFiles(folder.c_str());
        RevertToSelf();
        return may;
    }

private:
    HANDLE m_token = nullptr;
};

// A folder's security descriptor written in SDDL; freed with LocalFree.
PSECURITY_DESCRIPTOR Descriptor(const std::string& sddl) {
    PSECURITY_DESCRIPTOR security = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1,
                                                              &security, nullptr))
        return nullptr;
    return security;
}

// The list that a folder made by a user below C:\ProgramData inherits:
// SYSTEM and Administrators full control, its creator full control of what
// it holds (CREATOR OWNER, as generic rights), the users of the PC reading
// everything and creating files and folders in it, but no more.
const char kProgramDataList[] =
    "(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICIIO;GA;;;CO)(A;OICI;0x1200a9;;;BU)(A;CI;0x6;;;BU)";
// Users' modify, as the program and the README's icacls grant it.
const char kUsersModify[] = "(A;OICI;0x1301bf;;;BU)";
const char kAnotherUser[] = "S-1-5-21-1004336348-1177238915-682003330-1001";

// The files of a folder that exists without the Users grant can be replaced
// by the user who made it (and by an administrator), not by another standard
// user; with the grant, by every user of the PC. Only entries that files
// inherit count, and a denying entry stands before the allowing ones.
TEST(AllUsersAccess, TheUsersWhoMayReplaceTheFilesOfAFolderAreThoseItsListLets) {
    const std::string me = CurrentUserSid();
    ASSERT_FALSE(me.empty());
    const CUserToken standard;
    ASSERT_NE(nullptr, standard.Get());
    const struct {
        const char* what;
        std::string owner; // the folder's, whose files they are
        std::string list;  // SDDL; empty: the folder has no list at all
        bool mayReplace;
    } cases[] = {
        {"made by another user, no Users grant", kAnotherUser,
         std::string("D:P") + kProgramDataList, false},
        {"made by this user, no Users grant", me, std::string("D:P") + kProgramDataList, true},
        {"made by another user, Users may modify", kAnotherUser,
         std::string("D:P") + kProgramDataList + kUsersModify, true},
        {"Users may modify the folder alone, not its files", kAnotherUser,
         std::string("D:P") + kProgramDataList + "(A;;0x1301bf;;;BU)", false},
        {"Users may modify, but are denied writing first", kAnotherUser,
         std::string("D:P(D;OICI;FW;;;BU)") + kProgramDataList + kUsersModify, false},
        {"no list", kAnotherUser, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PSECURITY_DESCRIPTOR folder = Descriptor("O:" + c.owner + "G:" + c.owner + c.list);
        ASSERT_NE(nullptr, folder);
        EXPECT_EQ(c.mayReplace, MayReplaceFilesIn(folder, standard.Get()));
        LocalFree(folder);
    }
}

// The folder as it lies on disk, for the user this thread runs as: its maker
// may replace its files; another standard user may not until the users of
// the PC are granted modify. Wine keeps no access list: there a folder that
// another Unix user owns stands for one that another user made; Windows
// keeps lists: there a token that denies this user's SID stands for another
// user, and the grant is kept.
TEST(AllUsersAccess, AFolderOnDiskIsCheckedForTheUserTheThreadRunsAs) {
    CTempFolder temp;
    const std::string folder = temp.File("Zel Moxel");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const CUserToken standard;
    ASSERT_NE(nullptr, standard.Get());
    EXPECT_TRUE(standard.MayReplace(folder)) << "the folder's maker";
    EXPECT_TRUE(standard.MayReplace(temp.File("no such folder")))
        << "nothing to tell of a folder whose access cannot be read";
    if (AccessListsAreKept()) {
        const CUserToken another(true);
        ASSERT_NE(nullptr, another.Get());
        EXPECT_FALSE(another.MayReplace(folder)) << "another standard user";
        ASSERT_TRUE(GrantAllUsersAccess(folder.c_str()));
        EXPECT_TRUE(another.MayReplace(folder)) << "another standard user, once Users may modify";
        return;
    }
    const HostTools::SToolRun given =
        HostTools::RunHost("chown 65534 " + HostTools::HostQuoted(folder));
    if (!given.ok)
        GTEST_SKIP() << "the folder cannot be given to another user here: " << given.output;
    const bool mayReplace = standard.MayReplace(folder);
    HostTools::RunHost("chown --reference=" + HostTools::HostQuoted(temp.Path()) + " " +
                       HostTools::HostQuoted(folder));
    EXPECT_FALSE(mayReplace) << "a folder that another user made";
}

} // namespace
