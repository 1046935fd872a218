// ArchiveFolderMark.cpp: the mark of a folder archive, read and added to.
#include "ArchiveFolderMark.h"

#include "ArchiveLogger.h"

#include "Common/MarkupText.h"
#include "Common/OXParser.h"
#include "Common/SharedFile.h"
#include "Common/TraceLog.h"
#include "Common/WholeFile.h"
#include "Common/WidePath.h"
#include "Common/XmlStoreFile.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <tuple>

// Joined to the archive folder's path by ReadMarkBytes and by MarkArchiveFolder.
const char kArchiveFolderMarkName[] = "QuarritArchive.xml";

namespace {

const char kRootName[] = "ArchiveFolder";
const char kCopyName[] = "copy";
const char kLineEnd[] = "\r\n";
// What a reader who opens the file learns of it.
const char kExplanation[] =
    "<!-- The recordings that Quarrit archived into this folder. No archive run takes recordings "
    "from a folder that holds this file. -->";

// What tells a copy from another in the mark.
using CopyKey = std::tuple<std::string, LONG, unsigned long long, unsigned long long>;

// The FILETIME as one 64-bit count, as the "written" attribute holds it.
ULONGLONG Ticks(const FILETIME& time) {
    return static_cast<ULONGLONG>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

// The path is folded to upper case, so two spellings that differ only in case count as one copy.
// An unknown state adds zeros, so it never equals a known state of the same path and call.
CopyKey KeyOf(const SMarkedCopy& copy) {
    std::string folded = copy.path;
    if (!folded.empty())
        ::CharUpperBuffA(&folded[0], static_cast<DWORD>(folded.size()));
    return CopyKey(folded, copy.callId, copy.state.known ? copy.state.size : 0,
                   copy.state.known ? Ticks(copy.state.writeTime) : 0);
}

// False when the attribute is missing or its text is not wholly a decimal number (for example ""
// or "12x"); number may be written even then.
bool ReadNumber(const COXParserElement* element, const char* name, ULONGLONG& number) {
    const COXAttribute* attribute = element->FindAttribute(name, 0);
    if (!attribute)
        return false;
    const char* text = attribute->GetValueText();
    char* end = nullptr;
    number = strtoull(text, &end, 10);
    return end != text && *end == '\0';
}

// The bytes of the mark in folder; false when there is none. A mark that
// cannot be read is there all the same, with nothing in bytes.
bool ReadMarkBytes(const std::u16string& folder, std::string& bytes) {
    bytes.clear();
    const std::u16string path =
        Win32WidePath(folder + u"\\" + WideFromBytes(kArchiveFolderMarkName, CP_ACP));
    const HANDLE file = ::CreateFileW(WidePtr(path), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Other failures, such as a sharing or access error, still count as a mark when a file is
    // there; bytes then stay empty and the mark reads as naming no copies.
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
            error == ERROR_INVALID_NAME)
            return false;
        // A folder of that name is no mark.
        const DWORD attributes = ::GetFileAttributesW(WidePtr(path));
        return attributes != INVALID_FILE_ATTRIBUTES &&
               (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    }
    char buffer[65536];
    DWORD got = 0;
    // Stops at end of file or at a read error; the bytes read so far are kept, and the mark still
    // counts as there.
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    ::CloseHandle(file);
    return true;
}

// The copies that the mark's bytes name; none when they do not read.
std::vector<SMarkedCopy> ParseMark(const std::string& bytes) {
    std::vector<SMarkedCopy> copies;
    COXParser parser;
    if (ClassifyXml(bytes, parser) != ESharedRead::Read)
        return copies;
    const COXParserElement* root = XmlStoreFile::FindChild(parser.GetRoot(), kRootName);
    // Only direct children of the root named "copy" (in any case) and holding text are taken. A
    // missing call_id leaves 0, and the number is cut to LONG.
    for (int i = 0; root && i < root->GetObjectCount(); ++i) {
        const COXParserObject* object = root->GetObject(i);
        if (object->GetType() != COXParserObject::TYPE_ELEMENT)
            continue;
        const auto* element = static_cast<const COXParserElement*>(object);
        SMarkedCopy copy;
        ULONGLONG call = 0;
        if (lstrcmpiA(element->GetName(), kCopyName) != 0 ||
            !XmlStoreFile::ElementText(element, copy.path))
            continue;
        if (ReadNumber(element, "call_id", call))
            copy.callId = static_cast<LONG>(call);
        copy.state = ReadCopyState(element);
        copies.push_back(copy);
    }
    return copies;
}

// Writes the whole mark anew from the list, with each path escaped so that it can sit between the
// tags.
std::string MarkText(const std::vector<SMarkedCopy>& copies) {
    std::string out = std::string("<?xml version=\"1.0\" ?>") + kLineEnd + kExplanation + kLineEnd;
    out += std::string("<") + kRootName + ">" + kLineEnd;
    for (const SMarkedCopy& copy : copies) {
        out += XmlStoreFile::Format("   <%s call_id=\"%ld\"", kCopyName,
                                    static_cast<long>(copy.callId)) +
               CopyStateAttributes(copy.state);
        out += ">" + EscapeMarkup(copy.path.c_str(), EMarkupQuotes::Escaped) + "</" + kCopyName +
               ">" + kLineEnd;
    }
    out += std::string("</") + kRootName + ">" + kLineEnd;
    return out;
}

} // namespace

// Both attributes appear only for a known state, and ReadCopyState calls a state known only when
// both read.
std::string CopyStateAttributes(const SCopyState& state) {
    if (!state.known)
        return std::string();
    return XmlStoreFile::Format(" size=\"%llu\" written=\"%llu\"",
                                static_cast<unsigned long long>(state.size),
                                static_cast<unsigned long long>(Ticks(state.writeTime)));
}

SCopyState ReadCopyState(const COXParserElement* element) {
    SCopyState state;
    ULONGLONG written = 0;
    state.known =
        ReadNumber(element, "size", state.size) && ReadNumber(element, "written", written);
    state.writeTime.dwLowDateTime = static_cast<DWORD>(written);
    state.writeTime.dwHighDateTime = static_cast<DWORD>(written >> 32);
    return state;
}

// Trailing separators are dropped, so "D:\A\" and "D:\A" name one mark. Copies already marked keep
// their order, and new ones, including repeats within copies, are added once each at the end.
bool MarkArchiveFolder(const char* folder, const std::vector<SMarkedCopy>& copies) {
    std::string root(folder ? folder : "");
    while (!root.empty() && (root.back() == '\\' || root.back() == '/'))
        root.pop_back();
    std::string bytes;
    std::vector<SMarkedCopy> marked;
    if (ReadMarkBytes(WideFromBytes(root, CP_ACP), bytes))
        marked = ParseMark(bytes);
    std::set<CopyKey> known;
    for (const SMarkedCopy& copy : marked)
        known.insert(KeyOf(copy));
    for (const SMarkedCopy& copy : copies) {
        if (known.insert(KeyOf(copy)).second)
            marked.push_back(copy);
    }
    const std::string path = root + "\\" + kArchiveFolderMarkName;
    const std::string text = MarkText(marked);
    // When nothing new was added, the file is left untouched, so it is not rewritten on every run.
    if (text == bytes)
        return true;
    DWORD error = 0;
    if (ReplaceWholeFile(path.c_str(), text, &error))
        return true;
    KWTRACE_ERROR(("Archiver: the mark %s of the archive cannot be written, error %u", path.c_str(),
                   static_cast<unsigned>(error)));
    return false;
}

bool ReadArchiveFolderMark(const std::u16string& folder, std::vector<SLoggedCopy>& copies) {
    copies.clear();
    std::string bytes;
    if (!ReadMarkBytes(folder, bytes))
        return false;
    // Each path is reduced to its final name and upper-cased, so "sub\Call.zel" becomes
    // "CALL.ZEL", the form IsCopy looks up by a found file's name.
    for (const SMarkedCopy& copy : ParseMark(bytes)) {
        const size_t separator = copy.path.find_last_of("\\/");
        std::string name =
            separator == std::string::npos ? copy.path : copy.path.substr(separator + 1);
        if (!name.empty())
            ::CharUpperBuffA(&name[0], static_cast<DWORD>(name.size()));
        copies.push_back({name, copy.callId, copy.state});
    }
    return true;
}
