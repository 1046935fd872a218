// ArchiveWizardState.cpp: the archive wizard's shared state.
#include "ArchiveWizardState.h"

// Puts each field back to the start of a run: -1 marks structure and treatment as not chosen, and
// "Pending" is the text the job page tests for.
void SArchiveWizardState::Reset() {
    archiveType = ArchiveType{};
    selectionMode = kWizardSelectNone;
    structureType = -1;
    mediaProcessing = -1;
    callCount = 0;
    archivePath = "";
    replaceTarget = false;
    loggedJob = nullptr;
    logSaveTold = false;
    texts[kWizardTextCalls] = "";
    texts[kWizardTextSpace] = "";
    texts[kWizardTextMethod] = "Pending";
    texts[kWizardTextModify] = "Pending";
    texts[kWizardTextStructure] = "Pending";
    resetDone = false;
}

SArchiveWizardState& ArchiveWizardState() {
    // One state for the whole program, built on the first call.
    static SArchiveWizardState s_state;
    return s_state;
}

CKWString FormatArchiveSpace(ULONGLONG size) {
    CKWString text;
    // Each threshold is two of its units: 3000 bytes gives "2.93 KB", while 2048 bytes still gives
    // "2048 B".
    if (size > 2097152)
        text.Format("%.2f MB", static_cast<double>(size) / 1048576.0);
    else if (size > 2048)
        text.Format("%.2f KB", static_cast<double>(size) / 1024.0);
    else
        text.Format("%llu B", static_cast<unsigned long long>(size));
    return text;
}
