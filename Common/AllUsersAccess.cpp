// AllUsersAccess.cpp: the users' access to the program's all-users folder.
#include "AllUsersAccess.h"

#include <aclapi.h>

PACL AllUsersAccessList(PACL existing) {
    alignas(8) BYTE users[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof users;
    if (!CreateWellKnownSid(WinBuiltinUsersSid, nullptr, users, &size))
        return nullptr;
    EXPLICIT_ACCESS_A access = {};
    access.grfAccessPermissions = kAllUsersAccess;
    access.grfAccessMode = GRANT_ACCESS;
    access.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    access.Trustee.ptstrName = reinterpret_cast<LPSTR>(users);
    PACL list = nullptr;
    if (SetEntriesInAclA(1, &access, existing, &list) != ERROR_SUCCESS)
        return nullptr;
    return list;
}

bool GrantAllUsersAccess(LPCSTR folder) {
    PACL existing = nullptr;
    PSECURITY_DESCRIPTOR security = nullptr;
    if (GetNamedSecurityInfoA(const_cast<LPSTR>(folder), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, &existing, nullptr, &security) != ERROR_SUCCESS)
        return false;
    PACL list = AllUsersAccessList(existing);
    // The entries the folder inherits are worked out again from its parent.
    const bool granted =
        list != nullptr &&
        SetNamedSecurityInfoA(const_cast<LPSTR>(folder), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, list, nullptr) == ERROR_SUCCESS;
    LocalFree(list);
    LocalFree(security);
    return granted;
}
