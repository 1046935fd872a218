// ScoreFile.cpp: line ends, escaping, element texts and file replacement of
// the score stores' files.
#include "ScoreFile.h"

#include "Common/OXCharClass.h"
#include "Common/OXParser.h"
#include "Common/SetAsideFile.h"
#include "Common/TraceLog.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ScoreFile {

const char kLineEnd[] = "\r\r\n";
const char kDeclaration[] = "<?xml version=\"1.0\" standalone=\"yes\" ?>\r\r\n";

namespace {

bool IsSpace(char c) {
    // The cast hands the class test each byte as a value from 0 to 255, so a byte above 127 never
    // reaches it as a negative number.
    return COXCharClass::IsSpace(static_cast<unsigned char>(c));
}

// Whether the buffer is a document the parser reads; a NUL inside the file
// makes it unreadable, as ParseFile would find.
bool Parses(const char* buffer, DWORD size) {
    // Parse gets the buffer without its size, so it would see only the text before a NUL inside
    // it; checking all size bytes first turns such a file away.
    if (memchr(buffer, 0, size))
        return false;
    COXParser parser;
    return parser.Parse(buffer) != FALSE;
}

// The folder part of the path, with its separator; "." when it has none.
std::string FolderOf(const char* path) {
    const char* slash = strrchr(path, '\\');
    const char* other = strrchr(path, '/');
    // The later separator of either kind wins: "C:\x/y.xml" gives "C:\x/", and "forms.xml" gives
    // ".".
    if (!slash || (other && other > slash))
        slash = other;
    return slash ? std::string(path, slash - path + 1) : std::string(".");
}

// Keeps whatever is at the path from being overwritten by the save: false when
// it must stay where it is. A read-only file is the user's to keep, as on
// Windows; Wine's rename would replace it.
bool ClearTheWay(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    // This check comes first, so even a readable read-only file is refused.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        KWTRACE_ERROR(("%s is read-only; it is not saved over.", path));
        return false;
    }
    if (!HoldsSomething(path))
        return true;
    COXParser reader;
    DWORD size = 0;
    char* buffer = reader.LoadFileBuffer(path, &size);
    // A file that exists but cannot be loaded stays untouched, and the save fails.
    if (!buffer) {
        KWTRACE_ERROR(("%s cannot be read; it is not saved over.", path));
        return false;
    }
    bool readable = Parses(buffer, size);
    // The buffer is freed before the outcome is chosen, whichever way it goes.
    GlobalFree(buffer);
    if (readable)
        return true;
    CString backup;
    // An unreadable file is renamed out of the way so that the new file does not destroy it; if it
    // cannot be renamed, the save is refused.
    if (!MoveAside(path, backup)) {
        KWTRACE_ERROR(("%s cannot be read and not be renamed; it is not saved over.", path));
        return false;
    }
    KWTRACE_ERROR(("%s could not be read; kept as %s.", path, backup.GetString()));
    return true;
}

bool WriteAll(HANDLE file, const std::string& content) {
    size_t done = 0;
    while (done < content.size()) {
        // Each call writes at most 1 << 20 bytes, so the size always fits a DWORD; 2.5 MiB goes
        // out as 1, 1 and 0.5 MiB, and a short write resumes at done.
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(content.size() - done, 1 << 20));
        DWORD written = 0;
        // A call that succeeds but writes nothing counts as a failure; otherwise the loop would
        // never end.
        if (!WriteFile(file, content.data() + done, chunk, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    // The data is on disk before the rename puts it in place; a failed flush fails the write.
    return FlushFileBuffers(file) != FALSE;
}

} // namespace

CKWString Trimmed(const char* text) {
    if (!text)
        return CKWString();
    const char* end = text + strlen(text);
    // For example, " ab \r\n" keeps "ab"; text made only of blanks gives an empty string.
    while (*text && IsSpace(*text))
        ++text;
    while (end > text && IsSpace(end[-1]))
        --end;
    CKWString result;
    int length = static_cast<int>(end - text);
    memcpy(result.GetBufferSetLength(length), text, length);
    result.ReleaseBuffer(length);
    return result;
}

void AppendLine(std::string& out, const std::string& line) {
    out += line;
    out += kLineEnd;
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    CKWString text;
    text.FormatV(format, args);
    va_end(args);
    return std::string(text);
}

COXParserElement* FindChild(const COXParserElement* parent, const char* name) {
    return parent ? parent->FindElement(name, 0) : nullptr;
}

// Only text and CDATA pieces are joined, in order, and child elements are skipped:
// "a<![CDATA[b]]>c" gives "abc". With no such piece, text keeps its earlier value.
bool ElementText(const COXParserElement* element, std::string& text) {
    std::string joined;
    bool found = false;
    for (int i = 0; i < element->GetObjectCount(); ++i) {
        const COXParserObject* piece = element->GetObject(i);
        if (piece->GetType() == COXParserObject::TYPE_TEXT ||
            piece->GetType() == COXParserObject::TYPE_CDATA) {
            joined += piece->GetText();
            found = true;
        }
    }
    if (found)
        text = joined;
    return found;
}

bool ChildText(const COXParserElement* parent, const char* name, std::string& text) {
    const COXParserElement* child = FindChild(parent, name);
    return child && ElementText(child, text);
}

LONG ToInteger(const std::string& text) {
    // Text that is no number gives 0; a value outside LONG's range is clamped, so "99999999999"
    // gives LONG's maximum.
    long long value = strtoll(text.c_str(), nullptr, 10);
    if (value > std::numeric_limits<LONG>::max())
        return std::numeric_limits<LONG>::max();
    if (value < std::numeric_limits<LONG>::min())
        return std::numeric_limits<LONG>::min();
    return static_cast<LONG>(value);
}

double ToReal(const std::string& text) {
    double value = strtod(text.c_str(), nullptr);
    // "inf", "nan" and an overflow read as 0.0.
    return std::isfinite(value) ? value : 0.0;
}

bool Replace(const char* path, const std::string& content, DWORD* error) {
    if (error)
        *error = 0;
    // A refusal by ClearTheWay or an empty path leaves *error at 0.
    if (!path || !*path || !ClearTheWay(path))
        return false;
    char temporary[MAX_PATH];
    // GetTempFileNameA with 0 creates the file. Making it beside path keeps the rename on one
    // volume, which MoveFileExA without MOVEFILE_COPY_ALLOWED needs, and readers never see a
    // half-written file.
    if (!GetTempFileNameA(FolderOf(path).c_str(), "zms", 0, temporary)) {
        const DWORD failure = GetLastError();
        KWTRACE_ERROR(("Cannot make a temporary file beside %s, error %lu", path,
                       static_cast<unsigned long>(failure)));
        if (error)
            *error = failure;
        return false;
    }
    HANDLE file = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    bool written = file != INVALID_HANDLE_VALUE && WriteAll(file, content);
    // The error is taken before CloseHandle, which could change it.
    DWORD failure = GetLastError();
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    if (written &&
        !MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        failure = GetLastError();
        written = false;
    }
    if (!written) {
        KWTRACE_ERROR(("Cannot write %s, error %lu", path, static_cast<unsigned long>(failure)));
        // The temporary file is removed after a failed write or a failed rename.
        DeleteFileA(temporary);
        if (error)
            *error = failure;
    }
    return written;
}

} // namespace ScoreFile
