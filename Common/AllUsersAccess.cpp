// AllUsersAccess.cpp: the users' access to the program's all-users folder.
#include "AllUsersAccess.h"

#include "TraceLog.h"

#include <aclapi.h>

#include <vector>

namespace {

// What a file's rights mean: the file object's generic mapping.
GENERIC_MAPPING FileMapping() {
    return GENERIC_MAPPING{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                           FILE_ALL_ACCESS};
}

// The allowing and denying entries of the folder's list that a file made in
// it inherits, in their order: CREATOR OWNER's (CREATOR GROUP's) for the
// owner (the group) given, with generic rights mapped, as the system makes
// them. Entries of other kinds (object, callback, audit) are left out. The
// list is built in list, whose bytes it lives in; null when it cannot be.
PACL InheritedFileList(PACL folderList, PSID owner, PSID group, std::vector<BYTE>& list) {
    alignas(8) BYTE creatorOwner[SECURITY_MAX_SID_SIZE];
    alignas(8) BYTE creatorGroup[SECURITY_MAX_SID_SIZE];
    DWORD ownerSize = sizeof creatorOwner;
    DWORD groupSize = sizeof creatorGroup;
    if (!CreateWellKnownSid(WinCreatorOwnerSid, nullptr, creatorOwner, &ownerSize) ||
        !CreateWellKnownSid(WinCreatorGroupSid, nullptr, creatorGroup, &groupSize))
        return nullptr;
    struct SEntry {
        BYTE type;
        ACCESS_MASK mask;
        PSID sid;
    };
    std::vector<SEntry> entries;
    DWORD size = sizeof(ACL);
    GENERIC_MAPPING mapping = FileMapping();
    for (DWORD i = 0; i < folderList->AceCount; ++i) {
        ACE_HEADER* header = nullptr;
        if (!GetAce(folderList, i, reinterpret_cast<LPVOID*>(&header)))
            return nullptr;
        if ((header->AceType != ACCESS_ALLOWED_ACE_TYPE &&
             header->AceType != ACCESS_DENIED_ACE_TYPE) ||
            (header->AceFlags & OBJECT_INHERIT_ACE) == 0)
            continue;
        // Allowing and denying entries lay out alike: the mask, then the SID.
        ACCESS_ALLOWED_ACE* entry = reinterpret_cast<ACCESS_ALLOWED_ACE*>(header);
        PSID sid = &entry->SidStart;
        if (EqualSid(sid, creatorOwner))
            sid = owner;
        else if (EqualSid(sid, creatorGroup))
            sid = group;
        ACCESS_MASK mask = entry->Mask;
        MapGenericMask(&mask, &mapping);
        entries.push_back({header->AceType, mask, sid});
        size += sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + GetLengthSid(sid);
    }
    list.assign(size, 0);
    PACL fileList = reinterpret_cast<PACL>(list.data());
    if (!InitializeAcl(fileList, size, ACL_REVISION))
        return nullptr;
    for (const SEntry& entry : entries) {
        const BOOL added =
            entry.type == ACCESS_ALLOWED_ACE_TYPE
                ? AddAccessAllowedAceEx(fileList, ACL_REVISION, 0, entry.mask, entry.sid)
                : AddAccessDeniedAceEx(fileList, ACL_REVISION, 0, entry.mask, entry.sid);
        if (!added)
            return nullptr;
    }
    return fileList;
}

} // namespace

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

bool MayReplaceFilesIn(PSECURITY_DESCRIPTOR folder, HANDLE token) {
    PSID owner = nullptr;
    PSID group = nullptr;
    BOOL defaulted = FALSE;
    BOOL present = FALSE;
    PACL folderList = nullptr;
    if (!GetSecurityDescriptorOwner(folder, &owner, &defaulted) || owner == nullptr ||
        !GetSecurityDescriptorGroup(folder, &group, &defaulted) ||
        !GetSecurityDescriptorDacl(folder, &present, &folderList, &defaulted)) {
        KWTRACE_ERROR(("MayReplaceFilesIn: the folder's owner or list is not there\n"));
        return true;
    }
    if (!present || folderList == nullptr)
        return true;
    // Access checks want a group too: the owner's stands in for one not read.
    if (group == nullptr)
        group = owner;
    std::vector<BYTE> listBytes;
    PACL fileList = InheritedFileList(folderList, owner, group, listBytes);
    SECURITY_DESCRIPTOR file;
    GENERIC_MAPPING mapping = FileMapping();
    PRIVILEGE_SET privileges;
    DWORD privilegesSize = sizeof privileges;
    DWORD granted = 0;
    BOOL allowed = FALSE;
    if (fileList == nullptr || !InitializeSecurityDescriptor(&file, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorOwner(&file, owner, FALSE) ||
        !SetSecurityDescriptorGroup(&file, group, FALSE) ||
        !SetSecurityDescriptorDacl(&file, TRUE, fileList, FALSE) ||
        !AccessCheck(&file, token, kSharedFileAccess, &mapping, &privileges, &privilegesSize,
                     &granted, &allowed)) {
        KWTRACE_ERROR(("MayReplaceFilesIn: the access could not be checked, error %u\n",
                       static_cast<unsigned>(GetLastError())));
        return true;
    }
    return allowed != FALSE;
}

bool MayReplaceSharedFiles(LPCSTR folder) {
    PSECURITY_DESCRIPTOR security = nullptr;
    if (GetNamedSecurityInfoA(const_cast<LPSTR>(folder), SE_FILE_OBJECT,
                              OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION |
                                  DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, nullptr, nullptr, &security) != ERROR_SUCCESS)
        return true;
    // The user this thread runs as: a thread's own token while it has one.
    HANDLE token = nullptr;
    HANDLE check = nullptr;
    const DWORD rights = TOKEN_QUERY | TOKEN_DUPLICATE;
    bool may = true;
    if ((OpenThreadToken(GetCurrentThread(), rights, TRUE, &token) ||
         OpenProcessToken(GetCurrentProcess(), rights, &token)) &&
        DuplicateToken(token, SecurityIdentification, &check))
        may = MayReplaceFilesIn(security, check);
    if (check != nullptr)
        CloseHandle(check);
    if (token != nullptr)
        CloseHandle(token);
    LocalFree(security);
    return may;
}
