// ArchivePathCheck.cpp: the check of a typed archive path.
#include "ArchivePathCheck.h"

#include "ArchiveTarget.h"
#include "ArchiveTypes.h"

#include <windows.h>

// An empty message also when the attributes cannot be read, as for a path that does not exist yet,
// so a path the run will create passes; otherwise the kind found is compared with the kind the
// archive type needs.
CString ArchivePathProblem(ArchiveType archiveType, const char* path) {
    const DWORD attributes = ::GetFileAttributesA(path);
    CString problem;
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return problem;
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const bool oneFile = IsOneFileArchive(archiveType);
    // Two mismatches are refused: a folder archive over an existing file, and a one-file archive
    // over an existing folder; matching kinds leave problem empty.
    if (!oneFile && !folder)
        problem.Format("%s is a file, not a folder.\nPlease enter the folder for the archive.",
                       path);
    else if (oneFile && folder)
        problem.Format("%s is a folder, not a file.\nPlease enter the name of the archive file.",
                       path);
    return problem;
}

// Empty when FindTargetClash finds no clash between the target, the sources and the folder
// archives the log names; otherwise the clash's flags pick one of three messages.
CString ArchiveTargetSourceProblem(const char* target, const std::vector<CKWString>& sources) {
    CString problem;
    STargetClash clash;
    if (!FindTargetClash(target, sources, CArchiveFolders::Logged(), clash))
        return problem;
    // inside with formerArchive: the target lies within a source folder and holds copies of a
    // folder archive no longer in the log; inside alone: it holds recordings; neither: the target
    // is the source folder itself.
    if (clash.inside && clash.formerArchive)
        problem.Format("%s lies in the folder of the recordings to archive (%s) and holds the "
                       "copies of a folder archive whose job was deleted from the archive log, "
                       "which the archive would take for recordings and leave out.\nPlease enter "
                       "a folder of its own for the archive.",
                       target, static_cast<const char*>(clash.folder));
    else if (clash.inside)
        problem.Format("%s lies in the folder of the recordings to archive (%s) and holds "
                       "recordings, which the archive would leave out.\nPlease enter a folder of "
                       "its own for the archive.",
                       target, static_cast<const char*>(clash.folder));
    else
        problem.Format("%s is the folder of the recordings to archive (%s).\nPlease enter a "
                       "folder of its own for the archive.",
                       target, static_cast<const char*>(clash.folder));
    return problem;
}
