// XmlStoreFile.cpp: line ends, escaping, element texts and file replacement of
// the program's XML store files.
#include "XmlStoreFile.h"

#include "OXCharClass.h"
#include "OXParser.h"
#include "SetAsideFile.h"
#include "TraceLog.h"
#include "WholeFile.h"

#include <limits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace XmlStoreFile {

const char kLineEnd[] = "\r\r\n";
// Ends with the same CR CR LF as kLineEnd, so a file's first line ends like every line that
// AppendLine adds.
const char kDeclaration[] = "<?xml version=\"1.0\" standalone=\"yes\" ?>\r\r\n";

namespace {

// The cast keeps bytes from 128 up at 128 to 255 rather than negative values when they reach the
// class test.
bool IsSpace(char c) {
    return COXCharClass::IsSpace(static_cast<unsigned char>(c));
}

// Keeps whatever is at the path from being overwritten by the save: false when
// it must stay where it is. A read-only file is the user's to keep, as on
// Windows; Wine's rename would replace it.
bool ClearTheWay(const char* path) {
    // INVALID_FILE_ATTRIBUTES, as for a file that is not there, passes on to the read below, which
    // decides.
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        KWTRACE_ERROR(("%s is read-only; it is not saved over.", path));
        return false;
    }
    COXParser parser;
    // Every result but CannotOpen and Damaged lets the save go ahead over the file.
    const ESharedRead read = ReadXmlFile(path, parser);
    if (read == ESharedRead::CannotOpen) {
        KWTRACE_ERROR(("%s cannot be read; it is not saved over.", path));
        return false;
    }
    if (read != ESharedRead::Damaged)
        return true;
    // Receives the name MoveAside gave the file, for the trace.
    CString backup;
    if (!MoveAside(path, backup)) {
        KWTRACE_ERROR(("%s cannot be read and not be renamed; it is not saved over.", path));
        return false;
    }
    KWTRACE_ERROR(("%s could not be read; kept as %s.", path, backup.GetString()));
    return true;
}

} // namespace

CKWString Trimmed(const char* text) {
    if (!text)
        return CKWString();
    // For "  ab \r\n", text stops at 'a' and end backs up to just after 'b', giving "ab"; an
    // all-blank text gives length 0 and an empty string.
    const char* end = text + strlen(text);
    while (*text && IsSpace(*text))
        ++text;
    while (end > text && IsSpace(end[-1]))
        --end;
    CKWString result;
    int length = static_cast<int>(end - text);
    // The bytes are copied without a terminator; ReleaseBuffer(length) sets the string's length.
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

bool ElementText(const COXParserElement* element, std::string& text) {
    std::string joined;
    bool found = false;
    // The element must not be null, since it is read unchecked; ChildText checks first.
    for (int i = 0; i < element->GetObjectCount(); ++i) {
        const COXParserObject* piece = element->GetObject(i);
        if (piece->GetType() == COXParserObject::TYPE_TEXT ||
            piece->GetType() == COXParserObject::TYPE_CDATA) {
            joined += piece->GetText();
            found = true;
        }
    }
    // Pieces of other types are skipped, so in "a<b/>c" the two texts still join as "ac".
    if (found)
        text = joined;
    return found;
}

bool ChildText(const COXParserElement* parent, const char* name, std::string& text) {
    const COXParserElement* child = FindChild(parent, name);
    return child && ElementText(child, text);
}

LONG ToInteger(const std::string& text) {
    // "  42abc" gives 42; "5000000000" passes LONG's 32-bit maximum and reads as 2147483647.
    long long value = strtoll(text.c_str(), nullptr, 10);
    if (value > std::numeric_limits<LONG>::max())
        return std::numeric_limits<LONG>::max();
    if (value < std::numeric_limits<LONG>::min())
        return std::numeric_limits<LONG>::min();
    return static_cast<LONG>(value);
}

double ToReal(const std::string& text) {
    double value = strtod(text.c_str(), nullptr);
    // Text such as "1e999", "inf" or "nan" yields a value that is not finite, which becomes 0.0.
    return std::isfinite(value) ? value : 0.0;
}

ESharedRead Parse(const char* path, COXParser& parser) {
    return ReadXmlFile(path, parser);
}

bool Replace(const char* path, const std::string& content, DWORD* error) {
    // Cleared first, so a refusal by ClearTheWay reports 0.
    if (error)
        *error = 0;
    // A null or empty path fails before any file is looked at.
    if (!path || !*path || !ClearTheWay(path))
        return false;
    return ReplaceWholeFile(path, content, error);
}

} // namespace XmlStoreFile
