// Tests of the crash report sender's reading of the command line that the
// crash handler builds, and of the message it shows from it.
#include "native/gtest.h"

#include "CrashSenderArguments.h"

#include <string>

namespace {

// Each command line names the program file and the /MAN, /APP and /LOCALCONFIG switches, all
// quoted; only the sender's own path differs, once plain and once with blanks, dots and brackets.
TEST(CrashSenderArguments, ReadsTheHandlersCommandLineWhereverTheProgramLies) {
    struct Case {
        const char* commandLine;
        const char* why;
    } cases[] = {
        {R"("C:\Zel\XCrashReport.exe" "ZelDorvane.exe" "/MAN=Brennix" "/APP=Zel Moxel" )"
         R"("/LOCALCONFIG=C:\Users\ann\AppData\Roaming\Brennix\Zel Moxel\Configuration\\")",
         "a plain folder"},
        {R"("C:\Program Files\Zel v2.1 (x64)\XCrashReport.exe" "ZelDorvane.exe" "/MAN=Brennix" )"
         R"("/APP=Zel Moxel" "/LOCALCONFIG=C:\Users\ann\AppData\Roaming\Brennix\Zel Moxel\Configuration\\")",
         "a folder with blanks and dots"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const SCrashSenderArguments arguments = ParseCrashSenderArguments(c.commandLine);
        EXPECT_EQ("ZelDorvane.exe", arguments.programFile);
        EXPECT_EQ("Brennix", arguments.company);
        EXPECT_EQ("Zel Moxel", arguments.product);
        // The doubled backslash before the closing quote comes back as a single one.
        EXPECT_EQ(R"(C:\Users\ann\AppData\Roaming\Brennix\Zel Moxel\Configuration\)",
                  arguments.userConfig);
    }
}

TEST(CrashSenderArguments, TheMessageNamesTheProgramAndTheReportsFolder) {
    SCrashSenderArguments arguments;
    arguments.programFile = "ZelDorvane.exe";
    arguments.company = "Brennix";
    arguments.product = "Zel Moxel";
    const std::string folder = R"(C:\ProgramData\Brennix\Zel Moxel\Log\)";
    // The message is built from the parsed arguments and the folder where the reports lie.
    const std::string text = CrashSenderMessage(arguments, folder);
    EXPECT_EQ(0u, text.find("Zel Moxel stopped because of an unexpected error (ZelDorvane.exe)."))
        << text;
    // The folder stands on a line of its own.
    EXPECT_NE(std::string::npos, text.find("\n" + folder + "\n")) << text;
    // Each of the three files kept in that folder is named.
    for (const char* file : {"ERRORLOG.TXT", "CRASH.DMP", "XCRASHREPORT_Mon"})
        EXPECT_NE(std::string::npos, text.find(file)) << file;
    EXPECT_NE(std::string::npos, text.find("Open the folder now?"));

    // Without a company the folder cannot be told, and nothing is offered.
    const std::string unknown = CrashSenderMessage(SCrashSenderArguments(), "");
    EXPECT_EQ(0u, unknown.find("The program stopped")) << unknown;
    EXPECT_EQ(std::string::npos, unknown.find("Open the folder")) << unknown;
}

} // namespace
