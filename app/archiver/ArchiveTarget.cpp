// ArchiveTarget.cpp: the folders of a job's sources, and the target among them.
#include "ArchiveTarget.h"

#include "framework/File.h"

#include <windows.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

std::string Folded(const CKWString& path) {
    std::string folded(static_cast<const char*>(path));
    if (!folded.empty())
        ::CharLowerBuffA(&folded[0], static_cast<DWORD>(folded.size()));
    return folded;
}

} // namespace

std::vector<CKWString> ArchiveSourceFolders(const std::vector<CKWString>& sources) {
    std::vector<CKWString> folders;
    std::set<std::string> seen;
    for (const CKWString& source : sources) {
        const DWORD attributes = ::GetFileAttributesA(source);
        if (attributes == INVALID_FILE_ATTRIBUTES)
            continue;
        CKWString folder = source;
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            const int separator = std::max(source.ReverseFind('\\'), source.ReverseFind('/'));
            if (separator < 0)
                continue;
            // A recording in a drive's root: the root with its separator.
            folder = source.Left(static_cast<unsigned>(separator > 2 ? separator : separator + 1));
        }
        if (seen.insert(Folded(folder)).second)
            folders.push_back(folder);
    }
    return folders;
}

CKWString FindTargetAmongFolders(const char* target, const std::vector<CKWString>& folders) {
    SFileIdentity targetIdentity;
    if (folders.empty() || !IdentityOfPath(target, &targetIdentity))
        return CKWString();
    for (const CKWString& folder : folders) {
        SFileIdentity identity;
        if (IdentityOfPath(folder, &identity) && identity == targetIdentity)
            return folder;
    }
    return CKWString();
}
