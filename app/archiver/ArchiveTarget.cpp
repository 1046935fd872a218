// ArchiveTarget.cpp: the folders of a job's sources, and the target among them.
#include "ArchiveTarget.h"

#include "Common/WidePath.h"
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

int LastSeparator(const CKWString& path) {
    return std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
}

// The folders the sources name: a folder named as a source, and the folder a
// recording named as a source lies in; each once (by its path, case ignored).
// A source that is not there names none. walked tells which were named.
std::vector<CKWString> SourceFolders(const std::vector<CKWString>& sources,
                                     std::vector<CKWString>& walked) {
    std::vector<CKWString> folders;
    std::set<std::string> seen;
    for (const CKWString& source : sources) {
        const DWORD attributes = ::GetFileAttributesA(source);
        if (attributes == INVALID_FILE_ATTRIBUTES)
            continue;
        CKWString folder = source;
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            const int separator = LastSeparator(source);
            if (separator < 0)
                continue;
            // A recording in a drive's root: the root with its separator.
            folder = source.Left(static_cast<unsigned>(separator > 2 ? separator : separator + 1));
        } else {
            walked.push_back(source);
        }
        if (seen.insert(Folded(folder)).second)
            folders.push_back(folder);
    }
    return folders;
}

// The first of folders whose identity is identity; empty when none.
CKWString FindFolder(const SFileIdentity& identity, const std::vector<CKWString>& folders) {
    for (const CKWString& folder : folders) {
        SFileIdentity other;
        if (IdentityOfPath(folder, &other) && other == identity)
            return folder;
    }
    return CKWString();
}

// The first of folders that a folder above what path names is, going up from
// where every link on the way leads: a link or a mapped drive leads into the
// folders of its target, which the path's own text never names.
CKWString FindFolderAbove(const char* path, const std::vector<CKWString>& folders) {
    std::vector<SFileIdentity> above;
    if (folders.empty() || !IdentitiesAbovePath(path, above))
        return CKWString();
    for (const SFileIdentity& identity : above) {
        const CKWString folder = FindFolder(identity, folders);
        if (!folder.IsEmpty())
            return folder;
    }
    return CKWString();
}

bool IsRecordingName(const std::u16string& name) {
    static const char16_t kExtension[] = u".zel";
    if (name.size() < 4)
        return false;
    for (size_t i = 0; i < 4; ++i) {
        char16_t c = name[name.size() - 4 + i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != kExtension[i])
            return false;
    }
    return true;
}

// Whether folder (without its trailing separator) holds a recording, there or
// further down, outside archives. Links are not followed, as the walk does not.
bool HoldsRecordings(const std::u16string& folder, const CArchiveFolders& archives) {
    if (archives.Holds(WidePtr(Win32WidePath(folder))))
        return false;
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW(WidePtr(Win32WidePath(folder + u"\\*")), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    bool holds = false;
    do {
        const std::u16string name(reinterpret_cast<const char16_t*>(found.cFileName));
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            holds = IsRecordingName(name);
        else if (name != u"." && name != u".." &&
                 (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
            holds = HoldsRecordings(folder + u"\\" + name, archives);
    } while (!holds && ::FindNextFileW(search, &found));
    ::FindClose(search);
    return holds;
}

} // namespace

bool FindTargetClash(const char* target, const std::vector<CKWString>& sources,
                     const CArchiveFolders& archives, STargetClash& clash) {
    SFileIdentity targetIdentity;
    if (sources.empty() || !IdentityOfPath(target, &targetIdentity))
        return false;
    std::vector<CKWString> walked;
    const std::vector<CKWString> folders = SourceFolders(sources, walked);
    clash.folder = FindFolder(targetIdentity, folders);
    clash.inside = false;
    clash.formerArchive = false;
    if (!clash.folder.IsEmpty())
        return true;
    clash.folder = FindFolderAbove(target, walked);
    if (clash.folder.IsEmpty())
        return false;
    std::u16string folder = WideFromBytes(target, CP_ACP);
    while (folder.size() > 3 && (folder.back() == u'\\' || folder.back() == u'/'))
        folder.pop_back();
    clash.inside = true;
    clash.formerArchive = archives.WasArchive(targetIdentity);
    return HoldsRecordings(folder, archives);
}
