// HostTools.cpp: host commands through the host shell, and name conversions.
#include "HostTools.h"

#include <windows.h>

#include "Common/AnsiText.h"
#include "tests/support/HostCommand.h"

#include <cstdlib>
#include <sstream>
#include <vector>

namespace HostTools {

// Debian's python3 run under the C.UTF-8 locale, so that it reads and prints UTF-8 whatever the
// host's locale is.
const char kPython[] = "LC_ALL=C.UTF-8 /usr/bin/python3";

// Each single quote becomes '\'', which closes the quoted word, adds an escaped quote and opens it
// again: it's becomes 'it'\''s', and an empty text becomes ''.
std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string HostQuoted(const std::string& windowsPath) {
    return ShellQuote(HostPath(windowsPath));
}

SToolRun RunHost(const std::string& command) {
    SToolRun run;
    // The braces group the whole command, so 2>&1 covers every part of it; the newline before }
    // ends a last command that has no semicolon or ends in a comment.
    run.ok = RunNativeCommand("{ " + command + "\n} 2>&1", &run.output);
    return run;
}

std::string AnsiFromUtf8(const std::string& utf8) {
    return RecodeText(utf8, CP_UTF8, CP_ACP);
}

std::string Utf8FromAnsi(const std::string& ansi) {
    return ::Utf8FromAnsi(ansi);
}

bool BsdtarNames(const std::string& windowsPath, std::vector<std::string>* names) {
    names->clear();
    std::string output;
    // bsdtar prints one entry name per line; its error messages are dropped, and a non-zero exit
    // makes this false.
    if (!RunNativeCommand("LC_ALL=C.UTF-8 bsdtar -tf " + HostQuoted(windowsPath) + " 2>/dev/null",
                          &output))
        return false;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
        names->push_back(line);
    return true;
}

CHostLink::CHostLink(const std::string& windowsTarget, const std::string& windowsLink)
    : m_link(windowsLink),
      m_made(RunHost("ln -s " + HostQuoted(windowsTarget) + " " + HostQuoted(windowsLink))) {}

CHostLink::~CHostLink() {
    if (m_made.ok)
        RunHost("rm -f " + HostQuoted(m_link));
}

CMappedDrive::CMappedDrive(const std::string& windowsFolder) {
    // The loop stops at the first letter with no root directory, because m_letter is then no
    // longer 0.
    for (char letter = 'M'; letter <= 'Y' && m_letter == 0; ++letter) {
        const std::string root = std::string(1, letter) + ":\\";
        if (::GetDriveTypeA(root.c_str()) == DRIVE_NO_ROOT_DIR)
            m_letter = letter;
    }
    if (m_letter == 0) {
        m_made.output = "no free drive letter";
        return;
    }
    // When ln fails, m_made.ok stays false and the destructor removes nothing.
    m_made = RunHost("ln -s " + HostQuoted(windowsFolder) + " " + DevicePath());
}

CMappedDrive::~CMappedDrive() {
    if (m_made.ok)
        RunHost("rm -f " + DevicePath());
}

// Wine names drive C by its link in the prefix's dosdevices, beside which the
// new drive's link goes.
std::string CMappedDrive::DevicePath() const {
    return "\"$(dirname " + HostQuoted("C:\\") + ")/" + static_cast<char>(m_letter - 'A' + 'a') +
           ":\"";
}

std::string FromHex(const std::string& hex) {
    std::string bytes;
    // Two digits make one byte ("4a" gives 0x4a); an odd last digit is dropped.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += char(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
    return bytes;
}

std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    // getline yields no field after a trailing separator, so it is added here: "a,b," gives "a",
    // "b" and "".
    if (!line.empty() && line.back() == separator)
        parts.push_back(std::string());
    return parts;
}

} // namespace HostTools
