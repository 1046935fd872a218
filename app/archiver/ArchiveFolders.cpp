// ArchiveFolders.cpp: CArchiveFolders.
#include "ArchiveFolders.h"

#include "ArchiveLogger.h"
#include "ArchivePaths.h"

#include <windows.h>

CArchiveFolders CArchiveFolders::Logged() {
    CArchiveFolders folders;
    CArchiveLogger* log = CArchiveLogger::GetInstance();
    // The jobs of one schedule write one folder: its path is looked up once.
    std::map<std::string, std::pair<bool, SFileIdentity>> atPath;
    for (const SLoggedFolderArchive& archive : log->GetFolderArchives()) {
        const std::string target(archive.target);
        auto now = atPath.find(target);
        if (now == atPath.end()) {
            SFileIdentity identity;
            const bool there = IdentityOfPath(target.c_str(), &identity);
            now = atPath.emplace(target, std::make_pair(there, identity)).first;
        }
        for (int which = 0; which < 2; ++which) {
            const bool known = which == 0 ? archive.identified : now->second.first;
            if (!known)
                continue;
            std::set<std::string>& names =
                folders.m_archives[KeyOf(which == 0 ? archive.identity : now->second.second)];
            names.insert(archive.names.begin(), archive.names.end());
        }
    }
    for (const SFileIdentity& former : log->GetFormerFolderArchives())
        folders.m_former.insert(KeyOf(former));
    return folders;
}

void CArchiveFolders::Add(const char* path) {
    SFileIdentity identity;
    if (IdentityOfPath(path, &identity))
        m_archives[KeyOf(identity)];
}

bool CArchiveFolders::Holds(const SFileIdentity& identity) const {
    return m_archives.count(KeyOf(identity)) != 0;
}

bool CArchiveFolders::Holds(LPCWSTR path, SFileIdentity* identity) const {
    SFileIdentity found;
    if (m_archives.empty() || !IdentityOfPath(path, &found) || !Holds(found))
        return false;
    if (identity)
        *identity = found;
    return true;
}

bool CArchiveFolders::HoldsCopyNamed(const SFileIdentity& archive, const char* name) const {
    const auto found = m_archives.find(KeyOf(archive));
    if (found == m_archives.end() || !name)
        return false;
    for (const CKWString& candidate : {CKWString(name), NameBeforeNumber(name)}) {
        std::string folded(static_cast<const char*>(candidate));
        if (!folded.empty())
            ::CharUpperBuffA(&folded[0], static_cast<DWORD>(folded.size()));
        if (found->second.count(folded) != 0)
            return true;
    }
    return false;
}

bool CArchiveFolders::WasArchive(const SFileIdentity& identity) const {
    return m_former.count(KeyOf(identity)) != 0;
}
