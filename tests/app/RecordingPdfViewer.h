// RecordingPdfViewer.h: CRecordingPdfViewer, the PDF viewer of the tests that
// drive the running program: a host command registered with the shell as the
// program that opens PDF documents, which writes down each document the shell
// hands it and shows nothing; and CPdfOpenCommand, which registers any command
// (or none) for PDF documents.
#pragma once

#include "tests/app/ProgramInput.h"
#include "tests/app/RecordingMailClient.h"
#include "tests/app/RunningProgram.h"
#include "tests/support/HostCommand.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <string>
#include <vector>

// The shell's file class of ".pdf" (the prefix's own, which every process
// reads) replaced for the object's lifetime by a class whose "open" command is
// the one given, or which has none: programs started meanwhile open PDFs with
// that command.
class CPdfOpenCommand {
public:
    explicit CPdfOpenCommand(const std::string& command) {
        m_hadClass = ReadDefault(".pdf", m_savedClass);
        ::RegDeleteTreeA(HKEY_CLASSES_ROOT, kClass);
        if (!command.empty())
            WriteDefault((std::string(kClass) + "\\shell\\open\\command").c_str(), command);
        else
            WriteDefault(kClass, "PDF Document");
        WriteDefault(".pdf", kClass);
    }
    ~CPdfOpenCommand() {
        if (m_hadClass)
            WriteDefault(".pdf", m_savedClass);
        else
            ::RegDeleteKeyValueA(HKEY_CLASSES_ROOT, ".pdf", nullptr);
        ::RegDeleteTreeA(HKEY_CLASSES_ROOT, kClass);
    }
    CPdfOpenCommand(const CPdfOpenCommand&) = delete;
    CPdfOpenCommand& operator=(const CPdfOpenCommand&) = delete;

private:
    static constexpr const char* kClass = "ZelMoxelTest.PdfViewer";

    static bool ReadDefault(const char* key, std::string& value) {
        char text[MAX_PATH] = "";
        DWORD size = sizeof(text);
        if (::RegGetValueA(HKEY_CLASSES_ROOT, key, nullptr, RRF_RT_REG_SZ, nullptr, text, &size) !=
            ERROR_SUCCESS)
            return false;
        value = text;
        return true;
    }
    static void WriteDefault(const char* key, const std::string& value) {
        ::RegSetKeyValueA(HKEY_CLASSES_ROOT, key, nullptr, REG_SZ, value.c_str(),
                          static_cast<DWORD>(value.size() + 1));
    }

    bool m_hadClass = false;
    std::string m_savedClass;
};

// Registered for the object's lifetime (CPdfOpenCommand): the "open" command
// appends the path that takes the place of %1 to a record, one line a
// document.
class CRecordingPdfViewer {
public:
    // Python rather than the shell's echo, which would read the backslashes of
    // a Windows path as escapes.
    CRecordingPdfViewer()
        : m_command(
              R"cmd(Z:\usr\bin\python3 -c "import sys; open(sys.argv[1], 'a').write(sys.argv[2] + '\n')" ")cmd" +
              HostPath(m_folder.File("opened.txt")) + R"cmd(" "%1")cmd") {}
    CRecordingPdfViewer(const CRecordingPdfViewer&) = delete;
    CRecordingPdfViewer& operator=(const CRecordingPdfViewer&) = delete;

    // The documents opened so far, in order, as the shell named them.
    std::vector<std::string> Opened() const {
        std::vector<std::string> lines = RecordLines(ReadWholeFile(m_folder.File("opened.txt")));
        if (!lines.empty() && lines.back().empty())
            lines.pop_back();
        return lines;
    }
    // Waits until count documents have been opened; the last of them, or
    // empty when fewer came.
    std::string WaitForOpened(size_t count, DWORD nMs = kDialogTimeoutMs) const {
        std::vector<std::string> opened;
        WaitFor([&] { return (opened = Opened()).size() >= count; }, nMs);
        return opened.size() >= count ? opened[count - 1] : std::string();
    }

private:
    CTempFolder m_folder;
    CPdfOpenCommand m_command;
};
