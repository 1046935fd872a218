// SearchHold.h: HoldSearchForTests, the points at which the end-to-end tests
// hold a search of the running program open for as long as they like, so that
// what they do meanwhile (recordings arriving, input) overlaps the search for
// certain instead of by the luck of a busy machine:
//   kSearchHoldWalk      the walk has judged every recording it counted, and
//                        the search still runs (search thread)
//   kSearchHoldHandOver  a window takes the results into its list, and the
//                        user-interface thread is busy with it
//
// Only the builds that the tests use have the hold, as they have the
// framework's assertions (ZM_AFX_DIAGNOSTICS); in a user's build it is an
// empty inline function. There a test names a prefix in the variable
// ZM_SEARCH_HOLD of the program's environment and makes, for each point it
// holds, the two semaphores "<prefix>.<point>.held" and "<prefix>.<point>.go": the program
// releases "held" once each time it reaches the point, and goes on when the
// test releases "go" (or when the search is stopped meanwhile). A point whose
// semaphores do not exist is passed at once.
#pragma once

class CKWThread;

inline constexpr char kSearchHoldWalk[] = "walk";
inline constexpr char kSearchHoldHandOver[] = "handover";

#ifdef ZM_AFX_DIAGNOSTICS
// Waits at the point while the test holds it; search, when given, ends the
// wait as soon as it is asked to stop.
void HoldSearchForTests(const char* point, CKWThread* search);
#else
inline void HoldSearchForTests(const char*, CKWThread*) {}
#endif
