// ArchiveWizardState.h: SArchiveWizardState, what the pages of the archive
// wizard share: the choices made so far and the texts of the status panel. One
// process-wide state; the wizard resets it when it closes.
#pragma once

#include "ArchiveTypes.h"

#include "Common/KWString.h"

#include <windows.h>

class CJobArchListEntry;

// The texts of the status panel, in the order of their controls.
enum ArchiveWizardText {
    kWizardTextCalls = 0,
    kWizardTextSpace,
    kWizardTextMethod,
    kWizardTextModify,
    kWizardTextStructure,
    kWizardTextCount
};

// Which calls of the list the wizard archives.
enum ArchiveWizardSelection {
    kWizardSelectNone = -1,
    kWizardSelectAll = 0,
    kWizardSelectSelected = 1,
};

struct SArchiveWizardState {
    ArchiveType archiveType{}; // none until the wizard starts
    int selectionMode = kWizardSelectNone;
    int structureType = -1;   // none chosen, or an ArchStructureType
    int mediaProcessing = -1; // none chosen, or a MediaProcessing
    int callCount = 0;
    CKWString archivePath;
    // The user confirmed replacing the archive file at archivePath.
    bool replaceTarget = false;
    // The run's job in the archive log (the log's own), null until it is
    // logged: a save may move it among the log's jobs, so the wizard keeps
    // the job, not its index, and only compares it.
    const CJobArchListEntry* loggedJob = nullptr;
    // A save of the log that failed has been told (the confirmed delete's).
    bool logSaveTold = false;
    CKWString texts[kWizardTextCount];
    bool resetDone = false;

    SArchiveWizardState() { Reset(); }
    // Back to the values of a wizard that has not begun.
    void Reset();
};

SArchiveWizardState& ArchiveWizardState();

// The space that size bytes take, as the status panel shows it: "%.2f MB"
// above 2 MB, "%.2f KB" above 2 KB, else "%llu B".
CKWString FormatArchiveSpace(ULONGLONG size);
