// ArchivePaths.cpp: the archive path rules.
#include "ArchivePaths.h"

#include "Common/TraceLog.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

bool IsSeparator(char ch) {
    return ch == '\\' || ch == '/';
}

// A character is invalid when it is a control character below 0x20 or one of the reserved name
// characters.
bool IsInvalidNameChar(char ch) {
    return static_cast<unsigned char>(ch) < 0x20 || std::strchr("<>:\"/|?*", ch) != nullptr;
}

// Names that Windows (and Wine) take for a device in any folder, with or
// without an extension: a copy to "CON.zel" would write to no file at all.
bool IsDeviceName(const std::string& piece) {
    // Only the part before the first dot counts, and trailing blanks are trimmed, so "con.tar.zel"
    // and "NUL " are both still taken as devices.
    std::string base = piece.substr(0, piece.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    // Upper-cases ASCII letters only, which is all the device names use.
    for (char& ch : base)
        ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* device : kDevices) {
        if (base == device)
            return true;
    }
    // Only COM1 to COM9 and LPT1 to LPT9 match here; "COM0" and "COM10" are left as they are.
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
           base[3] >= '1' && base[3] <= '9';
}

std::string CleanPiece(const std::string& raw) {
    // A piece made only of dots and blanks, such as "." or " . ", would climb a level or vanish
    // once trimmed, so it is replaced whole.
    if (raw.find_first_not_of(". ") == std::string::npos)
        return "_";
    std::string piece = raw;
    for (char& ch : piece) {
        if (IsInvalidNameChar(ch))
            ch = '_';
    }
    // At least one character that is neither a dot nor a blank survives the check above, and
    // replaced characters become "_", so this loop never empties the piece and back() stays valid.
    while (piece.back() == ' ' || piece.back() == '.')
        piece.pop_back();
    // Tested after trimming, so "con." becomes "con" and then "_con".
    if (IsDeviceName(piece))
        piece.insert(0, "_");
    return piece;
}

// The non-empty pieces between separators of both kinds.
std::vector<std::string> SplitPath(const char* path) {
    std::vector<std::string> pieces;
    std::string piece;
    // Runs of separators, and leading or trailing ones, give no empty piece: "\\a//b\\" splits
    // into "a" and "b".
    for (const char* p = path; *p != '\0'; ++p) {
        if (IsSeparator(*p)) {
            if (!piece.empty())
                pieces.push_back(piece);
            piece.clear();
        } else {
            piece += *p;
        }
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

// Only a letter followed by a colon is dropped; a path starting with two backslashes keeps its
// server name as the first piece.
const char* SkipDrive(const char* path) {
    const char first = path[0];
    if (((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')) && path[1] == ':')
        return path + 2;
    return path;
}

} // namespace

CKWString CleanArchiveSubfolder(const char* subfolder) {
    std::string clean;
    std::string piece;
    // Only the backslash separates: a slash is a character a name cannot hold.
    for (const char* p = subfolder ? subfolder : "";; ++p) {
        // The terminator is handled in the same branch, so the last piece is flushed; doubled
        // backslashes give empty pieces that are dropped. For example, "a\\\\..\\CON" becomes
        // "a\\_\\_CON".
        if (*p == '\\' || *p == '\0') {
            if (!piece.empty()) {
                if (!clean.empty())
                    clean += '\\';
                clean += CleanPiece(piece);
            }
            piece.clear();
            if (*p == '\0')
                break;
        } else {
            piece += *p;
        }
    }
    return CKWString(clean.c_str());
}

CKWString UniqueArchiveName(const char* name, const std::function<bool(const char* name)>& exists) {
    const std::string whole = name ? name : "";
    if (!exists(whole.c_str()))
        return CKWString(whole.c_str());
    // start is where the last piece begins. A dot counts as the extension only after start, so for
    // "x.d\\a" the number goes at the end, giving "x.d\\a (2)".
    size_t start = whole.find_last_of("\\/");
    start = start == std::string::npos ? 0 : start + 1;
    size_t dot = whole.rfind('.');
    // A leading dot starts a name, not an extension.
    if (dot == std::string::npos || dot <= start)
        dot = whole.size();
    for (int number = 2; number <= kMaxUniqueNumber; ++number) {
        const std::string candidate =
            whole.substr(0, dot) + " (" + std::to_string(number) + ")" + whole.substr(dot);
        if (!exists(candidate.c_str()))
            return CKWString(candidate.c_str());
    }
    // Every number from 2 to kMaxUniqueNumber was taken.
    return CKWString();
}

CKWString NameBeforeNumber(const char* name) {
    const std::string whole = name ? name : "";
    size_t start = whole.find_last_of("\\/");
    start = start == std::string::npos ? 0 : start + 1;
    size_t dot = whole.rfind('.');
    if (dot == std::string::npos || dot <= start)
        dot = whole.size();
    // " (N)" right before the extension, N from 2 on without leading zeros.
    if (dot < start + 4 || whole[dot - 1] != ')')
        return CKWString(whole.c_str());
    const size_t open = whole.rfind(" (", dot - 1);
    if (open == std::string::npos || open < start)
        return CKWString(whole.c_str());
    // Traced for "a (2).zel": dot is 5, open is 1, and number is "2", so the result is "a" +
    // ".zel".
    const std::string number = whole.substr(open + 2, dot - 1 - (open + 2));
    // A leading zero, more than four digits or "1" never comes from UniqueArchiveName, so such
    // names are returned unchanged.
    if (number.empty() || number[0] == '0' || number.size() > 4 ||
        number.find_first_not_of("0123456789") != std::string::npos || number == "1")
        return CKWString(whole.c_str());
    return CKWString((whole.substr(0, open) + whole.substr(dot)).c_str());
}

CKWString StripBasePrefix(const char* subfolder, const char* prefix) {
    const char* folder = subfolder ? subfolder : "";
    const std::vector<std::string> base = SplitPath(SkipDrive(prefix ? prefix : ""));
    const std::vector<std::string> pieces = SplitPath(SkipDrive(folder));
    // A prefix naming nothing but a drive, or longer than the subfolder, strips nothing; the
    // subfolder comes back in its original text.
    if (base.empty() || base.size() > pieces.size())
        return CKWString(folder);
    for (size_t i = 0; i < base.size(); ++i) {
        if (::lstrcmpiA(base[i].c_str(), pieces[i].c_str()) != 0)
            return CKWString(folder);
    }
    std::string rest;
    // The rest is rejoined with single backslashes, so "d:/data/x" with the prefix "C:\\Data"
    // gives "x".
    for (size_t i = base.size(); i < pieces.size(); ++i) {
        if (!rest.empty())
            rest += '\\';
        rest += pieces[i];
    }
    return CKWString(rest.c_str());
}

bool RemoveLeftoverFile(const char* path) {
    const DWORD attributes = ::GetFileAttributesA(path);
    // A missing path or a folder returns false without a trace; only a failed delete is logged.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    if (!::DeleteFileA(path)) {
        KWTRACE_ERROR(("Archiver: %s, left by an earlier run, cannot be removed, error %u", path,
                       static_cast<unsigned>(::GetLastError())));
        return false;
    }
    KWTRACE(("Archiver: removed %s, left by an earlier run", path));
    return true;
}
