/*
 * Checks that a file can be opened by its owner alone: a winelib build reads the Unix mode, and a
 * Windows build reads the file's access list, which must be protected and hold one allow entry
 * that gives the current user full file access. FileAccessIsKept and AccessListsAreKept tell a
 * test whether the system keeps such settings at all. A Windows program under Wine answers false,
 * detected through ntdll's wine_get_version export. FindAllowedEntry, shared by both builds, finds
 * the allow entry of a well-known SID in an access list.
 */
#include "OwnerOnlyCheck.h"

#ifdef __WINE__
#include "framework/UnixPath.h"

#include <sys/stat.h>
#else
#include <aclapi.h>
#endif

#ifdef __WINE__

::testing::AssertionResult OnlyTheOwnerMayOpen(const std::string& path) {
    std::string unixPath;
    struct stat info;
    if (!UnixPathFromWindows(path.c_str(), unixPath) || stat(unixPath.c_str(), &info) != 0)
        return ::testing::AssertionFailure() << path << " cannot be seen";
    // Only the permission bits count, not the file type: 0600 passes, and 0644 fails and is
    // reported as "0644".
    const unsigned mode = info.st_mode & 0777u;
    if (mode != 0600u)
        return ::testing::AssertionFailure() << path << " has the mode 0" << std::oct << mode;
    return ::testing::AssertionSuccess();
}

bool FileAccessIsKept() {
    return true;
}

bool AccessListsAreKept() {
    return false;
}

#else // Windows

namespace {

// The current user's SID, in buffer.
PSID CurrentUser(BYTE (&buffer)[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE]) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return nullptr;
    DWORD size = 0;
    // The buffer has room for TOKEN_USER and the largest SID, so one call is enough. The returned
    // SID points into buffer and is valid only while it lives.
    const BOOL got = GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size);
    CloseHandle(token);
    return got ? reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid : nullptr;
}

} // namespace

::testing::AssertionResult OnlyTheOwnerMayOpen(PSECURITY_DESCRIPTOR security) {
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    // Without SE_DACL_PROTECTED, entries of the parent folder would also apply to the file.
    if (!GetSecurityDescriptorControl(security, &control, &revision) ||
        !(control & SE_DACL_PROTECTED))
        return ::testing::AssertionFailure() << "the access list is inherited";
    BOOL present = FALSE, defaulted = FALSE;
    PACL acl = nullptr;
    // A missing or null access list grants everyone every access.
    if (!GetSecurityDescriptorDacl(security, &present, &acl, &defaulted) || !present || !acl)
        return ::testing::AssertionFailure() << "no access list: open to all";
    if (acl->AceCount != 1)
        return ::testing::AssertionFailure()
               << "the access list has " << acl->AceCount << " entries";
    void* entry = nullptr;
    if (!GetAce(acl, 0, &entry))
        return ::testing::AssertionFailure() << "the entry cannot be read";
    const ACCESS_ALLOWED_ACE* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
    if (allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE)
        return ::testing::AssertionFailure()
               << "the entry is of type " << int(allowed->Header.AceType);
    // Aligned so that the buffer can be read as TOKEN_USER.
    alignas(8) BYTE user[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    PSID owner = CurrentUser(user);
    // The entry's SID is stored in the entry itself, starting at SidStart.
    if (owner == nullptr || !EqualSid(owner, const_cast<DWORD*>(&allowed->SidStart)))
        return ::testing::AssertionFailure() << "the entry is not the current user's";
    // Only the FILE_ALL_ACCESS bits are required; further bits in the mask do not fail the check.
    if ((allowed->Mask & FILE_ALL_ACCESS) != FILE_ALL_ACCESS)
        return ::testing::AssertionFailure()
               << "the user's access is 0x" << std::hex << allowed->Mask;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult OnlyTheOwnerMayOpen(const std::string& path) {
    PSECURITY_DESCRIPTOR security = nullptr;
    const DWORD error =
        GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, nullptr, nullptr, &security);
    if (error != ERROR_SUCCESS)
        return ::testing::AssertionFailure()
               << path << ": its access cannot be read, error " << error;
    ::testing::AssertionResult result = OnlyTheOwnerMayOpen(security);
    // The descriptor from GetNamedSecurityInfoA is freed with LocalFree, and only then is the path
    // appended to a failure.
    LocalFree(security);
    if (!result)
        result << " (" << path << ")";
    return result;
}

bool FileAccessIsKept() {
    return AccessListsAreKept();
}

bool AccessListsAreKept() {
    // Only Wine's ntdll exports wine_get_version, so a null address means the program runs on
    // Windows.
    return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") == nullptr;
}

#endif

bool FindAllowedEntry(PACL list, WELL_KNOWN_SID_TYPE who, DWORD* mask, BYTE* flags) {
    alignas(8) BYTE sid[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof sid;
    // No domain SID is passed, so only well-known SIDs that need none can be created.
    if (list == nullptr || !CreateWellKnownSid(who, nullptr, sid, &size))
        return false;
    for (DWORD i = 0; i < list->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(list, i, &entry))
            return false;
        const ACCESS_ALLOWED_ACE* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        // Entries of any other type, deny entries included, are skipped, and the first allow entry
        // for the SID wins.
        if (allowed->Header.AceType == ACCESS_ALLOWED_ACE_TYPE &&
            EqualSid(sid, const_cast<DWORD*>(&allowed->SidStart))) {
            *mask = allowed->Mask;
            *flags = allowed->Header.AceFlags;
            return true;
        }
    }
    return false;
}
