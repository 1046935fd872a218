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
const char kDeclaration[] = "<?xml version=\"1.0\" standalone=\"yes\" ?>\r\r\n";

namespace {

bool IsSpace(char c) {
    return COXCharClass::IsSpace(static_cast<unsigned char>(c));
}

bool HoldsOnlyBlanks(const char* buffer, DWORD size) {
    for (DWORD i = 0; i < size; ++i) {
        if (!IsSpace(buffer[i]))
            return false;
    }
    return true;
}

// What a parsed document holds: an element, or else text that is no markup
// (unreadable), or else nothing but declarations and comments.
EFileRead Content(COXParser& parser) {
    COXParserElement* root = parser.GetRoot();
    EFileRead content = EFileRead::Nothing;
    for (int i = 0; i < root->GetObjectCount(); ++i) {
        const COXParserObject* object = root->GetObject(i);
        if (object->GetType() == COXParserObject::TYPE_ELEMENT)
            return EFileRead::Done;
        if ((object->GetType() == COXParserObject::TYPE_TEXT ||
             object->GetType() == COXParserObject::TYPE_CDATA) &&
            *object->GetText())
            content = EFileRead::Unreadable;
    }
    return content;
}

// What the buffer holds as the parser reads it; a NUL inside the file makes
// it unreadable, as ParseFile would find.
EFileRead Parsed(COXParser& parser, const char* buffer, DWORD size) {
    if (HoldsOnlyBlanks(buffer, size))
        return EFileRead::Nothing;
    if (memchr(buffer, 0, size) || !parser.Parse(buffer))
        return EFileRead::Unreadable;
    return Content(parser);
}

// Keeps whatever is at the path from being overwritten by the save: false when
// it must stay where it is. A read-only file is the user's to keep, as on
// Windows; Wine's rename would replace it.
bool ClearTheWay(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        KWTRACE_ERROR(("%s is read-only; it is not saved over.", path));
        return false;
    }
    if (!HoldsSomething(path))
        return true;
    COXParser parser;
    DWORD size = 0;
    char* buffer = parser.LoadFileBuffer(path, &size);
    if (!buffer) {
        KWTRACE_ERROR(("%s cannot be read; it is not saved over.", path));
        return false;
    }
    const bool readable = Parsed(parser, buffer, size) != EFileRead::Unreadable;
    GlobalFree(buffer);
    if (readable)
        return true;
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
    const char* end = text + strlen(text);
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
    long long value = strtoll(text.c_str(), nullptr, 10);
    if (value > std::numeric_limits<LONG>::max())
        return std::numeric_limits<LONG>::max();
    if (value < std::numeric_limits<LONG>::min())
        return std::numeric_limits<LONG>::min();
    return static_cast<LONG>(value);
}

double ToReal(const std::string& text) {
    double value = strtod(text.c_str(), nullptr);
    return std::isfinite(value) ? value : 0.0;
}

EFileRead Parse(const char* path, COXParser& parser) {
    if (!HoldsSomething(path))
        return EFileRead::Nothing;
    DWORD size = 0;
    char* buffer = parser.LoadFileBuffer(path, &size);
    if (!buffer)
        return EFileRead::Unreadable;
    const EFileRead read = Parsed(parser, buffer, size);
    GlobalFree(buffer);
    return read;
}

bool Replace(const char* path, const std::string& content, DWORD* error) {
    if (error)
        *error = 0;
    if (!path || !*path || !ClearTheWay(path))
        return false;
    return ReplaceWholeFile(path, content, error);
}

} // namespace XmlStoreFile
