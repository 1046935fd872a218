// ArchiveFolders.cpp: CArchiveFolders.
#include "ArchiveFolders.h"

#include "ArchiveLogger.h"

CArchiveFolders CArchiveFolders::Logged() {
    CArchiveFolders folders;
    for (const CKWString& target : CArchiveLogger::GetInstance()->GetFolderArchiveTargets())
        folders.Add(target);
    return folders;
}

void CArchiveFolders::Add(const char* path) {
    SFileIdentity identity;
    if (IdentityOfPath(path, &identity))
        m_identities.emplace(identity.volume, identity.index);
}

bool CArchiveFolders::Holds(const SFileIdentity& identity) const {
    return m_identities.count({identity.volume, identity.index}) != 0;
}

bool CArchiveFolders::Holds(LPCWSTR path) const {
    SFileIdentity identity;
    return !m_identities.empty() && IdentityOfPath(path, &identity) && Holds(identity);
}
