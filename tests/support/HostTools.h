// HostTools.h: the host's own commands run from a test (the real archivers and
// image readers our files are checked with), and the conversions of names that
// cross between those tools (UTF-8) and the program (the ANSI code page).
#pragma once

#include <string>
#include <vector>

namespace HostTools {

// What a host command printed (standard output and error) and whether it exited with 0.
struct SToolRun {
    bool ok = false;
    std::string output;
};

// The command of Debian's Python 3 that the set-up script installs (with the
// modules the readers use), not whatever a user's PATH finds first, in UTF-8.
extern const char kPython[];

// A text as one word of the host shell.
std::string ShellQuote(const std::string& text);
// A Windows path as the host's path, quoted as one word of the host shell.
std::string HostQuoted(const std::string& windowsPath);
SToolRun RunHost(const std::string& command);

// A symbolic link made on the host (ln -s) to a file or folder, as a user
// links a folder: removed when it goes, which a temporary folder's removal
// through Win32 cannot do (Wine shows a link to a folder as the folder).
class CHostLink {
public:
    CHostLink(const std::string& windowsTarget, const std::string& windowsLink);
    ~CHostLink();
    CHostLink(const CHostLink&) = delete;
    CHostLink& operator=(const CHostLink&) = delete;
    // Whether the link was made; Output() says why not.
    bool Made() const { return m_made.ok; }
    const std::string& Output() const { return m_made.output; }

private:
    std::string m_link;
    SToolRun m_made;
};

// A drive letter of the Wine prefix mapped onto a folder (a link in its
// "dosdevices"), as Windows maps a network share or substitutes a drive onto a
// folder: the first free one of M to Y, taken away when it goes.
class CMappedDrive {
public:
    explicit CMappedDrive(const std::string& windowsFolder);
    ~CMappedDrive();
    CMappedDrive(const CMappedDrive&) = delete;
    CMappedDrive& operator=(const CMappedDrive&) = delete;
    bool Made() const { return m_made.ok; }
    const std::string& Output() const { return m_made.output; }
    // "Q:\\".
    std::string Root() const { return std::string(1, m_letter) + ":\\"; }

private:
    std::string DevicePath() const;

    char m_letter = 0;
    SToolRun m_made;
};

// bsdtar -tf: the names of an archive's or an image's entries, as listed (an
// image's root as ".", its directories without a trailing '/').
bool BsdtarNames(const std::string& windowsPath, std::vector<std::string>* names);

std::string AnsiFromUtf8(const std::string& utf8);
std::string Utf8FromAnsi(const std::string& ansi);

// Reading what the tools print: bytes from hexadecimal digits, and the fields
// of a line (a separator at the end makes an empty last field).
std::string FromHex(const std::string& hex);
std::vector<std::string> Split(const std::string& line, char separator);

} // namespace HostTools
