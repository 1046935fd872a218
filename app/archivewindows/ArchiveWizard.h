// ArchiveWizard.h: the archive wizard, opened by the call list's archive
// commands through the main frame.
#pragma once

class CZelDorvaneView;

// Runs the "Quarrit Job Wizard" modally over pView's recording list with
// archiveType (1 folder, 2 ZIP, 3 ISO) and the selected calls preselected;
// the property sheet's result.
int RunArchiveWizard(CZelDorvaneView* pView, int archiveType);
