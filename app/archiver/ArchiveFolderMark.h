// ArchiveFolderMark.h: the file by which a folder archive of this program is
// known on the disk without the archive log ("QuarritArchive.xml" at the top
// of the archive's folder), and the copies it names.
//
// The log alone knew which folders hold archives, so a log emptied, damaged or
// kept on another machine let the next run walk into earlier archives and take
// their copies for recordings. Every run of a folder archive now adds the
// copies it confirmed to the mark of its folder: a folder that holds the mark
// is an archive whatever the log says, and a recording put into it since,
// which the mark does not name, is told apart from its copies
// (ArchiveFolders.h).
//
// Older versions walk only ".zel" files and pass over the mark; a reader who
// opens it finds a small XML file that says what it is. A mark that does not
// read still marks its folder, with no copies known.
#pragma once

#include "ArchiveFileListEntry.h"

#include <windows.h>

#include <string>
#include <vector>

class COXParserElement;
struct SLoggedCopy;

extern const char kArchiveFolderMarkName[];

// A copy that a run wrote into its folder archive: its path below the
// archive's folder, its call, its state then.
struct SMarkedCopy {
    std::string path;
    LONG callId = 0;
    SCopyState state;
};

// The state of a folder archive's copy in the attributes of the element that
// names it ("size", "written"), as the log and the mark write it: older
// readers pass over them. Empty for a state not known.
std::string CopyStateAttributes(const SCopyState& state);
// The state those attributes hold; not known without them.
SCopyState ReadCopyState(const COXParserElement* element);

// Adds the copies to the mark of the folder archive at folder (ANSI, with or
// without its trailing separator), making the mark when there is none; a copy
// the mark names already stays once. False (traced) when it could not be
// written.
bool MarkArchiveFolder(const char* folder, const std::vector<SMarkedCopy>& copies);

// Whether the folder (a wide path as Win32 takes it, without its trailing
// separator) holds a mark; copies then gets the copies it names, each by its
// file name folded to upper case, as the log's copies are.
bool ReadArchiveFolderMark(const std::u16string& folder, std::vector<SLoggedCopy>& copies);
