// XCrashReportMain.cpp: the report sender that the crash handler starts from
// the program's folder once its report is on disk. It sends nothing: it tells
// the user that the program stopped and where the report lies, and opens that
// folder on request.
#include "CrashSenderArguments.h"

#include "Common/KWSysUtils.h"

#include <windows.h>

#include <shellapi.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const SCrashSenderArguments arguments = ParseCrashSenderArguments(::GetCommandLineA());
    std::string logFolder;
    // The handler wrote into the log folder of the program's company and
    // product, the user's own, and the sender runs as that user; without the
    // names that folder cannot be told.
    if (!arguments.company.empty()) {
        CKWSysUtils* pUtils = CKWSysUtils::GetInstance();
        pUtils->SetNames(CKWString(arguments.company.c_str()),
                         CKWString(arguments.product.c_str()));
        logFolder = static_cast<const char*>(pUtils->GetLogFolder());
    }
    const std::string caption =
        (arguments.product.empty() ? std::string("Program") : arguments.product) + " Error Report";
    const std::string message = CrashSenderMessage(arguments, logFolder);
    const UINT buttons = logFolder.empty() ? MB_OK : MB_YESNO;
    const int answer = ::MessageBoxA(nullptr, message.c_str(), caption.c_str(),
                                     buttons | MB_ICONERROR | MB_SETFOREGROUND);
    if (answer != IDYES)
        return 0;
    HINSTANCE hResult =
        ::ShellExecuteA(nullptr, "open", logFolder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    if (reinterpret_cast<INT_PTR>(hResult) > 32)
        return 0;
    ::MessageBoxA(nullptr, ("The folder could not be opened:\n\n" + logFolder).c_str(),
                  caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return 1;
}
