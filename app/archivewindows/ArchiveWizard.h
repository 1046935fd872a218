// ArchiveWizard.h: the archive wizard, opened by the call list's archive
// commands through the main frame.
#pragma once

#include "ArchiveTypes.h"

class CWnd;
class IArchiveCalls;

// Runs the "Quarrit Job Wizard" modally over pParent, on the recording list of
// calls with archiveType and the selected calls preselected; the property
// sheet's result.
int RunArchiveWizard(CWnd* pParent, const IArchiveCalls& calls, ArchiveType archiveType);
