// RecordingMailClient.h: CRecordingMailClient, the mail client of the tests
// that drive the running program: the recording mail client of tests/tools
// (MailRecorder.cpp) registered as the system's mail client, and the messages
// it kept, read back.
#pragma once

#include "tests/app/RunningProgram.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <string>
#include <vector>

// The lines of a record, without their ends.
inline std::vector<std::string> RecordLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// A message the program mailed, as the recording mail client kept it.
struct SRecordedMail {
    bool received = false;
    std::string subject;
    std::string flags;
    std::string note;
    std::vector<std::string> attachments;
    // The copies the mail client kept, one an attachment (empty when the
    // attachment could not be read).
    std::vector<std::string> copies;
};

// The recording mail client (tests/tools/MailRecorder.cpp) registered as the
// system's mail client for the object's lifetime: Wine's MAPI32.DLL hands every
// MAPISendMail of the program to it. Programs started meanwhile find the
// record folder in their environment.
class CRecordingMailClient {
public:
    CRecordingMailClient() {
        ::SetEnvironmentVariableA("ZM_MAIL_RECORD", m_folder.Path().c_str());
        const std::string library = Library();
        m_hadClient = ReadDefault(m_savedClient);
        ::RegSetKeyValueA(HKEY_LOCAL_MACHINE, (std::string(kClients) + "\\" + kName).c_str(),
                          "DLLPath", REG_SZ, library.c_str(),
                          static_cast<DWORD>(library.size() + 1));
        WriteDefault(kName);
    }
    ~CRecordingMailClient() {
        if (m_hadClient)
            WriteDefault(m_savedClient);
        else
            ::RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kClients, nullptr);
        ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, (std::string(kClients) + "\\" + kName).c_str());
        ::SetEnvironmentVariableA("ZM_MAIL_RECORD", nullptr);
    }
    CRecordingMailClient(const CRecordingMailClient&) = delete;
    CRecordingMailClient& operator=(const CRecordingMailClient&) = delete;

    // The number-th message (from 1), waited for. The record appears whole
    // under its name, but the mail client's rename still holds it open for a
    // moment, and a reader that does not share deletion cannot open it then:
    // the record is read until its last field, the note, is there.
    SRecordedMail Mail(int number, DWORD nMs = 10000) const {
        SRecordedMail mail;
        const std::string record = m_folder.File("mail" + std::to_string(number) + ".txt");
        std::string text;
        if (!WaitFor(
                [&] {
                    text = ReadWholeFile(record);
                    return text.find("Note: ") != std::string::npos;
                },
                nMs))
            return mail;
        mail.received = true;
        const size_t note = text.find("Note: ");
        mail.note = text.substr(note + 6);
        for (const std::string& line : RecordLines(text.substr(0, note))) {
            const size_t colon = line.find(": ");
            const std::string key = line.substr(0, colon);
            const std::string value = colon == std::string::npos ? "" : line.substr(colon + 2);
            if (key == "Subject")
                mail.subject = value;
            else if (key == "Flags")
                mail.flags = value;
            else if (key == "Attachment")
                mail.attachments.push_back(value);
            else if (key == "Copy")
                mail.copies.push_back(value);
        }
        return mail;
    }
    // The number of messages received so far.
    int Count() const {
        int count = 0;
        while (FileExists(m_folder.File("mail" + std::to_string(count + 1) + ".txt")))
            ++count;
        return count;
    }

private:
    static constexpr const char* kClients = "Software\\Clients\\Mail";
    static constexpr const char* kName = "Zel Moxel Test Mail";

    // The Wine build names the client's library mail_recorder.dll.so, the
    // Windows build mail_recorder.dll.
    static std::string Library() {
        const std::string library = BuildFolder() + "\\tests\\tools\\mail_recorder.dll";
        if (::GetFileAttributesA(library.c_str()) != INVALID_FILE_ATTRIBUTES)
            return library;
        return library + ".so";
    }
    static bool ReadDefault(std::string& value) {
        char text[MAX_PATH] = "";
        DWORD size = sizeof(text);
        if (::RegGetValueA(HKEY_LOCAL_MACHINE, kClients, nullptr, RRF_RT_REG_SZ, nullptr, text,
                           &size) != ERROR_SUCCESS)
            return false;
        value = text;
        return true;
    }
    static void WriteDefault(const std::string& value) {
        ::RegSetKeyValueA(HKEY_LOCAL_MACHINE, kClients, nullptr, REG_SZ, value.c_str(),
                          static_cast<DWORD>(value.size() + 1));
    }

    CTempFolder m_folder;
    bool m_hadClient = false;
    std::string m_savedClient;
};
