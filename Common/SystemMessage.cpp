// SystemMessage.cpp: the system's words for a Win32 error.
#include "SystemMessage.h"

#include <cstring>
#include <string>

// FormatMessageA returns 0 when the system has no text for the code, which gives the numeric
// fallback.
CKWString SystemMessage(DWORD error) {
    char text[512] = "";
    if (!::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                          error, 0, text, sizeof text, nullptr)) {
        CKWString code;
        code.Format("system error %u", static_cast<unsigned>(error));
        return code;
    }
    std::string message(text);
    // Strips trailing blanks, full stops and line ends, so "Access is denied.\r\n" becomes "Access
    // is denied".
    while (!message.empty() && strchr(" .\r\n", message.back()))
        message.pop_back();
    return CKWString(message.c_str());
}
