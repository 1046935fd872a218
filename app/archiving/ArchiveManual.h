// ArchiveManual.h: the archive pages' help, the user manual "Quarrit.pdf" in
// the program's folder.
#pragma once

class CWnd;

// Opens the manual with the shell; when that fails, asks whether to open the
// help file instead.
void OpenArchiveManual(CWnd* pOwner);
