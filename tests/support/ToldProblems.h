// ToldProblems.h: Told(), what the shared files told the command layer to show
// (SharedFileProblems, SharedFile.h), gathered for the tests of the layers
// below it, which show nothing themselves.
#pragma once

#include "Common/SharedFile.h"

#include <string>
#include <vector>

// Every problem told since the last clear(), oldest first: each call takes in
// those told since the one before.
inline std::vector<std::string>& Told() {
    static std::vector<std::string> told;
    for (const CString& problem : SharedFileProblems::Take())
        told.push_back(problem.GetString());
    return told;
}
