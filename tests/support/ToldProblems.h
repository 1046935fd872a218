// ToldProblems.h: Told(), what the loads and saves of the shared files that a
// test made gave back to tell the user (SSharedOutcome, SharedFile.h), for
// the tests of the layers below the windows, which show nothing themselves.
// A test hands each outcome it wants kept to Tell.
#pragma once

#include "Common/SharedFile.h"

#include <string>
#include <vector>

// Every problem told since the last clear(), oldest first.
inline std::vector<std::string>& Told() {
    static std::vector<std::string> told;
    return told;
}

// Keeps the outcome's problem, when it has one, and gives the outcome back.
inline SSharedOutcome Tell(const SSharedOutcome& outcome) {
    if (!outcome.problem.IsEmpty())
        Told().push_back(outcome.problem.GetString());
    return outcome;
}

// Keeps what the program's start or exit gave back to tell (LoadSharedStores,
// SaveSharedStores: every store's problems in one text), when anything.
inline CString Tell(const CString& told) {
    if (!told.IsEmpty())
        Told().push_back(told.GetString());
    return told;
}

// Whether a load read the file whole: a file that holds nothing is no
// failure.
inline bool ReadWhole(const SSharedOutcome& outcome) {
    return outcome.read == ESharedRead::Read || outcome.read == ESharedRead::Nothing;
}
