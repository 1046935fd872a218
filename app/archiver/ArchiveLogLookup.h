// ArchiveLogLookup.h: answers the call list's and the search's question
// whether and when a recording was archived from the archive log.
#pragma once

// Sets the model's archive-lookup hook to the archive log; called once at
// start-up.
void InstallArchiveLookup();
