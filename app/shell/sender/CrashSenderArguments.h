// CrashSenderArguments.h: what the crash handler tells the report sender on
// its command line, and the message the sender shows the user from it.
#pragma once

#include <string>

struct SCrashSenderArguments {
    std::string programFile; // the crashed program's file name, without folder
    std::string company;     // "/MAN="
    std::string product;     // "/APP="
    std::string userConfig;  // "/LOCALCONFIG=", the per-user configuration folder
};

// Splits a command line as the crash handler builds it: the sender's own path,
// then texts between double quotes. Unknown arguments are passed over.
SCrashSenderArguments ParseCrashSenderArguments(const char* commandLine);

// The text of the sender's question, naming the program and the folder that
// holds the report.
std::string CrashSenderMessage(const SCrashSenderArguments& arguments,
                               const std::string& logFolder);
