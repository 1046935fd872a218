#include "OwnerOnlyFile.h"

#include "TraceLog.h"

#ifdef __WINE__
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <aclapi.h>
#endif

#ifdef __WINE__
namespace {

// Frees with HeapFree; null when the path has no Unix name.
char* UnixPath(LPCSTR path) {
    WCHAR wide[MAX_PATH];
    if (!MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH))
        return nullptr;
    return wine_get_unix_file_name(wide);
}

} // namespace

HANDLE CreateOwnerOnlyFile(LPCSTR path, DWORD flags) {
    // A new file rather than a truncated old one: an old file keeps its mode,
    // and whoever held it open could read what comes next.
    DeleteFileA(path);
    bool restricted = false;
    if (char* unixPath = UnixPath(path)) {
        int fd = open(unixPath, O_WRONLY | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
        if (fd >= 0)
            close(fd);
        // Also when the old file could not be deleted.
        restricted = chmod(unixPath, S_IRUSR | S_IWUSR) == 0;
        HeapFree(GetProcessHeap(), 0, unixPath);
    }
    if (!restricted)
        KWTRACE_ERROR(("CreateOwnerOnlyFile: cannot restrict <%s> to its owner\n", path));
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        KWTRACE_ERROR(("CreateOwnerOnlyFile: cannot create <%s>, error %lu\n", path,
                       static_cast<unsigned long>(GetLastError())));
    return file;
}

#else // Windows

COwnerOnlySecurity::COwnerOnlySecurity()
    : m_user(), m_acl(), m_descriptor(), m_attributes(), m_valid(false) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return;
    DWORD size = 0;
    const BOOL gotUser = GetTokenInformation(token, TokenUser, m_user, sizeof m_user, &size);
    CloseHandle(token);
    if (!gotUser)
        return;
    PSID user = reinterpret_cast<TOKEN_USER*>(m_user)->User.Sid;
    PACL acl = reinterpret_cast<PACL>(m_acl);
    m_valid = InitializeAcl(acl, sizeof m_acl, ACL_REVISION) &&
              AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, user) &&
              InitializeSecurityDescriptor(&m_descriptor, SECURITY_DESCRIPTOR_REVISION) &&
              SetSecurityDescriptorDacl(&m_descriptor, TRUE, acl, FALSE) &&
              SetSecurityDescriptorControl(&m_descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    m_attributes.nLength = sizeof m_attributes;
    m_attributes.lpSecurityDescriptor = &m_descriptor;
    m_attributes.bInheritHandle = FALSE;
}

bool COwnerOnlySecurity::Restrict(LPCSTR path) {
    return m_valid && SetNamedSecurityInfoA(
                          const_cast<LPSTR>(path), SE_FILE_OBJECT,
                          DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                          nullptr, reinterpret_cast<PACL>(m_acl), nullptr) == ERROR_SUCCESS;
}

HANDLE CreateOwnerOnlyFile(LPCSTR path, DWORD flags) {
    // A new file rather than a truncated old one: CreateFile keeps the access
    // list of a file it truncates, and whoever held it open could read what
    // comes next.
    DeleteFileA(path);
    COwnerOnlySecurity security;
    HANDLE file = INVALID_HANDLE_VALUE;
    bool restricted = false;
    if (SECURITY_ATTRIBUTES* attributes = security.Attributes()) {
        file = CreateFileA(path, GENERIC_WRITE, 0, attributes, CREATE_NEW, flags, nullptr);
        // Also when the old file could not be deleted.
        restricted = file != INVALID_HANDLE_VALUE || security.Restrict(path);
    }
    if (!restricted)
        KWTRACE_ERROR(("CreateOwnerOnlyFile: cannot restrict <%s> to its owner\n", path));
    if (file == INVALID_HANDLE_VALUE)
        file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        KWTRACE_ERROR(("CreateOwnerOnlyFile: cannot create <%s>, error %lu\n", path,
                       static_cast<unsigned long>(GetLastError())));
    return file;
}

#endif
