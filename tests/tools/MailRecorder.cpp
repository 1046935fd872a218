// MailRecorder.cpp: a mail client for the tests that drive the program from
// outside. Registered as the system's mail client, it is the Simple MAPI
// provider to which Wine's MAPI32.DLL hands every MAPISendMail of the program.
// It sends nothing: it keeps each message in the folder that the environment
// variable ZM_MAIL_RECORD names, as "mailN.txt" (N counts from 1) with the
// subject, the flags, one line per attachment and the note text last, and a copy
// of each attachment as "mailN-K-<its file name>": the program deletes its
// exported files as soon as the mail client has taken them. The record is
// written whole under its final name, so a reader never sees half of it.
#include <windows.h>

#include <mapi.h>

#include <string>

namespace {

// The record folder with its trailing backslash; empty when none is named.
std::string RecordFolder() {
    char folder[MAX_PATH] = "";
    const DWORD length = ::GetEnvironmentVariableA("ZM_MAIL_RECORD", folder, sizeof folder);
    if (length == 0 || length >= sizeof folder)
        return std::string();
    std::string path(folder);
    if (path.back() != '\\')
        path += '\\';
    return path;
}

bool Exists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string TextOf(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteWhole(const std::string& path, const std::string& bytes) {
    const std::string part = path + ".part";
    HANDLE file = ::CreateFileA(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok =
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size();
    ::CloseHandle(file);
    return ok && ::MoveFileExA(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

} // namespace

// MAPI32.DLL unloads the mail client with itself, as after each mail of a
// program that loads it only to send one, and Wine cannot load a winelib
// library again into a process that has unloaded it: pinned at its first
// load, the recorder takes every mail of the process.
extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID /*reserved*/) {
    HMODULE hSelf = nullptr;
    if (reason == DLL_PROCESS_ATTACH)
        ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                             reinterpret_cast<LPCSTR>(hInstance), &hSelf);
    return TRUE;
}

extern "C" ULONG WINAPI MAPISendMail(LHANDLE /*session*/, ULONG_PTR /*uiParam*/,
                                     lpMapiMessage message, FLAGS flags, ULONG /*reserved*/) {
    const std::string folder = RecordFolder();
    if (folder.empty() || message == nullptr)
        return MAPI_E_FAILURE;
    int number = 1;
    while (Exists(folder + "mail" + std::to_string(number) + ".txt"))
        ++number;
    const std::string stem = folder + "mail" + std::to_string(number);
    std::string record = "Subject: " + TextOf(message->lpszSubject) + "\r\n";
    record += "Flags: " + std::to_string(flags) + "\r\n";
    record += "Recipients: " + std::to_string(message->nRecipCount) + "\r\n";
    for (ULONG i = 0; i < message->nFileCount; ++i) {
        const std::string path = TextOf(message->lpFiles[i].lpszPathName);
        const std::string copy = stem + "-" + std::to_string(i + 1) + "-" + FileNameOf(path);
        record += "Attachment: " + path + "\r\n";
        record +=
            "Copy: " + (::CopyFileA(path.c_str(), copy.c_str(), FALSE) ? copy : std::string()) +
            "\r\n";
    }
    record += "Note: " + TextOf(message->lpszNoteText);
    return WriteWhole(stem + ".txt", record) ? SUCCESS_SUCCESS : MAPI_E_FAILURE;
}
