// OwnerOnlyFile.h: CreateOwnerOnlyFile, which makes a file anew that only its
// owner may read.
//
// The crash report carries the user's screen, environment and memory into the
// user's folder of the all-users Log folder (KWSysUtils.h), where the report
// sender expects it and other users could read it. The file is born readable by its owner alone, so
// nobody else can open it even for a moment: under Wine with the Unix mode 0600 (Wine does not
// enforce Windows access lists), on Windows with an access list that grants the current user alone
// full access (COwnerOnlySecurity).
#pragma once

#include <windows.h>

// Replaces any old file at path with an empty one open for writing, not
// shared; flags are CreateFile's flags and attributes. INVALID_HANDLE_VALUE
// when the file cannot be created; a file whose access cannot be restricted is
// still returned, with the failure traced, since losing the report is worse.
HANDLE CreateOwnerOnlyFile(LPCSTR path, DWORD flags);

#ifndef __WINE__
// The security of a file that the current user alone may open: a protected
// access list (none of the folder's entries inherited) with one entry, which
// grants that user full access. Given to CreateFile, it is the new file's from
// its first moment. It needs no memory of the heap, for the crash handler.
class COwnerOnlySecurity {
public:
    COwnerOnlySecurity();
    COwnerOnlySecurity(const COwnerOnlySecurity&) = delete;
    COwnerOnlySecurity& operator=(const COwnerOnlySecurity&) = delete;

    // For CreateFile's creation of a new file; null when the current user or
    // the access list could not be had.
    SECURITY_ATTRIBUTES* Attributes() { return m_valid ? &m_attributes : nullptr; }
    // Gives an existing file the same access list; false when it cannot.
    bool Restrict(LPCSTR path);

private:
    alignas(8) BYTE m_user[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    alignas(8) BYTE m_acl[sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + SECURITY_MAX_SID_SIZE];
    SECURITY_DESCRIPTOR m_descriptor;
    SECURITY_ATTRIBUTES m_attributes;
    bool m_valid;
};
#endif
