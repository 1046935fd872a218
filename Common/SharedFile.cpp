// SharedFile.cpp: the steps of the shared files' sequence: the read, the
// set-aside, the write and the copy kept of a failed save, and the user's
// words for each.
#include "SharedFile.h"

#include "OXCharClass.h"
#include "OXParser.h"
#include "SetAsideFile.h"
#include "Settings.h"
#include "SystemMessage.h"
#include "TraceLog.h"
#include "WholeFile.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

const char kUtf8Bom[] = "\xEF\xBB\xBF";

// True also when size is 0, so an empty file and a file holding only a UTF-8 BOM both count as
// blanks. The cast to unsigned char keeps bytes of 0x80 and above from reaching IsSpace as
// negative values.
bool HoldsOnlyBlanks(const char* text, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        if (!COXCharClass::IsSpace(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

// What a parsed document holds: an element, or else text that is no markup
// (damaged), or else nothing but declarations and comments.
ESharedRead Content(COXParser& parser) {
    // Only the root's top-level objects are looked at. The first element ends the walk with Read,
    // so "junk<a/>" is Read, while "junk" alone is Damaged. Declarations, comments and empty text
    // leave Nothing standing.
    COXParserElement* root = parser.GetRoot();
    ESharedRead content = ESharedRead::Nothing;
    for (int i = 0; i < root->GetObjectCount(); ++i) {
        const COXParserObject* object = root->GetObject(i);
        if (object->GetType() == COXParserObject::TYPE_ELEMENT)
            return ESharedRead::Read;
        if ((object->GetType() == COXParserObject::TYPE_TEXT ||
             object->GetType() == COXParserObject::TYPE_CDATA) &&
            *object->GetText())
            content = ESharedRead::Damaged;
    }
    return content;
}

// The name of the file, without its folder.
CString FileNameOf(const CString& path) {
    // ReverseFind gives -1 when there is no separator, so Mid(0) returns the whole path. Either
    // separator counts: "a/b\c.xml" gives "c.xml".
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return path.Mid(slash + 1);
}

// A file renamed into place stays open in the renaming process for a moment
// (README, platform notes): an open then fails with a sharing violation.
HANDLE OpenForRead(const char* path) {
    // Only a sharing violation is retried: attempts 0 to 20 with 50 ms between them, about one
    // second in all. Any other failure returns at once. After the last attempt the invalid handle
    // is returned with the sharing violation still the last error. The share flags let other
    // copies write, delete or rename the file during the read.
    for (int attempt = 0;; ++attempt) {
        HANDLE file =
            CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION ||
            attempt == 20)
            return file;
        Sleep(50);
    }
}

} // namespace

ESharedRead ClassifyXml(const std::string& bytes, COXParser& parser) {
    size_t start = 0;
    // The three-byte compare also works on shorter input: "ab" just differs from the BOM and is
    // kept whole.
    if (bytes.compare(0, 3, kUtf8Bom) == 0)
        start = 3;
    // Blanks are tested before parsing, so a BOM followed by newlines is Nothing rather than a
    // parse failure.
    if (HoldsOnlyBlanks(bytes.data() + start, bytes.size() - start))
        return ESharedRead::Nothing;
    // The NUL search runs first and over the whole buffer, BOM included. A UTF-16 file, whose
    // ASCII characters carry zero bytes, is therefore Damaged. It also ensures that c_str hands
    // the parser the complete text, not a prefix cut at an embedded NUL.
    if (memchr(bytes.data(), 0, bytes.size()) || !parser.Parse(bytes.c_str() + start))
        return ESharedRead::Damaged;
    return Content(parser);
}

const COXParserElement* DocumentElement(COXParser& parser) {
    const COXParserElement* root = parser.GetRoot();
    // A null root and a root without elements both give null.
    for (int i = 0; root && i < root->GetObjectCount(); ++i) {
        const COXParserObject* object = root->GetObject(i);
        if (object->GetType() == COXParserObject::TYPE_ELEMENT)
            return static_cast<const COXParserElement*>(object);
    }
    return nullptr;
}

bool HasRoot(COXParser& parser, const char* name) {
    const COXParserElement* element = DocumentElement(parser);
    // A document without an element has no root name, so it is never the owner's.
    return element && lstrcmpiA(element->GetName(), name) == 0;
}

ESharedRead ReadXmlFile(const char* path, COXParser& parser) {
    // The empty description is never shown, since this path builds no user messages. No lock is
    // taken, and the bytes go when the object does; only the parser keeps the result.
    CSharedFile file(path, CString());
    return file.ReadXml(parser);
}

CSharedFile::CSharedFile(const CString& path, const CString& what) : m_path(path), m_what(what) {}

bool CSharedFile::Lock(DWORD waitMs) {
    if (m_lock.AcquireBeside(m_path, waitMs))
        return true;
    // The lock's reason is copied so that ToldLoadKept and ToldUnsaved can quote it.
    m_why = m_lock.Why();
    return false;
}

ESharedRead CSharedFile::ReadXml(COXParser& parser) {
    // Both are reset so that nothing from an earlier read survives an early return.
    m_bytes.clear();
    m_exists = false;
    const DWORD attributes = GetFileAttributesA(m_path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // Only "not found" errors mean no file. Any other attribute failure falls through as an
        // existing file, and the open below reports why it fails.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return ESharedRead::Nothing;
    }
    m_exists = true;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        KWTRACE_ERROR(("%s is a folder.", m_path.GetString()));
        m_why.Format("A folder stands where the file should be.");
        return ESharedRead::CannotOpen;
    }
    HANDLE file = OpenForRead(m_path);
    // The error is taken straight after the open, before later calls can change the last error.
    DWORD error = file == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    LARGE_INTEGER size = {};
    // A size under INT_MAX fits the DWORD counts below. The loop also stops on a read of 0 bytes,
    // which happens if the file shrank.
    if (file != INVALID_HANDLE_VALUE && GetFileSizeEx(file, &size) && size.QuadPart < INT_MAX) {
        m_bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD total = 0, got = 0;
        while (total < m_bytes.size() &&
               ReadFile(file, &m_bytes[total], static_cast<DWORD>(m_bytes.size()) - total, &got,
                        nullptr) &&
               got > 0)
            total += got;
        if (total < m_bytes.size())
            error = GetLastError() ? GetLastError() : ERROR_READ_FAULT;
    } else if (file != INVALID_HANDLE_VALUE) {
        error = GetLastError() ? GetLastError() : ERROR_FILE_TOO_LARGE;
    }
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    // A file that vanished between the attribute check and the open counts as no file, not as one
    // that cannot be opened.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
        m_exists = false;
        m_bytes.clear();
        return ESharedRead::Nothing;
    }
    if (error) {
        KWTRACE_ERROR(
            ("Cannot read %s, error %lu.", m_path.GetString(), static_cast<unsigned long>(error)));
        m_why.Format("The file cannot be opened: %s (system error %lu).",
                     static_cast<const char*>(SystemMessage(error)),
                     static_cast<unsigned long>(error));
        // m_exists stays true and the bytes are dropped. Save does not write over a CannotOpen
        // file.
        m_bytes.clear();
        return ESharedRead::CannotOpen;
    }
    return ClassifyXml(m_bytes, parser);
}

bool CSharedFile::SetAside(CString& kept) {
    if (!MoveAside(m_path, kept)) {
        KWTRACE_ERROR(
            ("%s cannot be read and not be renamed; not saved over.", m_path.GetString()));
        return false;
    }
    KWTRACE_ERROR(("%s cannot be read; kept as %s.", m_path.GetString(), kept.GetString()));
    // With m_exists false, the next Write cannot match the old bytes, so the merged content is
    // always written to the freed name.
    m_exists = false;
    m_bytes.clear();
    return true;
}

bool CSharedFile::Write(const std::string& text) {
    // m_exists is needed because a missing file and empty text would otherwise match empty
    // m_bytes. When the bytes match, the write is skipped and Write returns true.
    if (m_exists && text == m_bytes)
        return true;
    DWORD error = 0;
    if (ReplaceWholeFile(m_path, text, &error)) {
        // Recording the written bytes makes a repeat Write of the same text a no-op.
        m_bytes = text;
        m_exists = true;
        return true;
    }
    if (error)
        m_why.Format("The file could not be written: %s (system error %lu).",
                     static_cast<const char*>(SystemMessage(error)),
                     static_cast<unsigned long>(error));
    else
        m_why.Format("The file is read-only.");
    return false;
}

CString CSharedFile::OwnConfigPath(const CString& path) {
    // Only the file name is kept. FALSE selects the per-user configuration folder, so a shared
    // "hotlists.xml" maps to the user's own "hotlists.xml".
    return CSettings::GetConfigFilePath(FALSE, FileNameOf(path));
}

CString CSharedFile::UnsavedCopyBeside(const CString& own, int attempt) {
    const CString candidate = StampedPath(own, "unsaved", attempt);
    // Any failure of GetFileAttributesA, not only "not found", makes the name count as free.
    return GetFileAttributesA(candidate) == INVALID_FILE_ATTRIBUTES ? candidate : CString();
}

// One copy for as long as the saves fail: each failure after the first
// brings it up to date.
CString CSharedFile::KeepUnsaved(const CString& own, const CString& earlier,
                                 const std::string& text) {
    // The earlier copy is reused only while it still exists and can be rewritten. Otherwise a
    // fresh name is sought.
    if (!earlier.IsEmpty() && GetFileAttributesA(earlier) != INVALID_FILE_ATTRIBUTES &&
        ReplaceWholeFile(earlier, text))
        return earlier;
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const CString candidate = UnsavedCopyBeside(own, attempt);
        if (candidate.IsEmpty())
            continue;
        // The first free name is the only one tried: if writing it fails, no later name is
        // attempted. When all 100 names are taken, the result is empty.
        return ReplaceWholeFile(candidate, text) ? candidate : CString();
    }
    return CString();
}

CString CSharedFile::ToldLoadSetAside(const CString& kept, bool salvaged) const {
    CString told;
    told.Format("Your %s could not be read from\n%s\n\nThe file has been kept as\n%s\n\n%s",
                m_what.GetString(), m_path.GetString(), kept.GetString(),
                salvaged ? "What could be read of it is kept; the rest is in the file kept aside."
                         : "The program goes on without what it holds.");
    return told;
}

CString CSharedFile::ToldLoadKept(bool locked) const {
    CString told;
    // locked means the rename itself failed. Otherwise the load never tried it, and m_why holds
    // the lock's reason.
    if (locked)
        told.Format("Your %s could not be read from\n%s\n\nThe file cannot be renamed to keep it. "
                    "The program goes on without what it holds, and cannot save changes while "
                    "that file is there.",
                    m_what.GetString(), m_path.GetString());
    else
        told.Format("Your %s could not be read from\n%s\n\n%s\n\nThe file stays where it is "
                    "until a save can keep it aside. The program goes on without what it holds.",
                    m_what.GetString(), m_path.GetString(), static_cast<const char*>(m_why));
    return told;
}

CString CSharedFile::ToldCannotRead() const {
    CString told;
    told.Format("Your %s could not be read from\n%s\n\n%s\n\nThe program goes on without what it "
                "holds; the next save tries the file again.",
                m_what.GetString(), m_path.GetString(), static_cast<const char*>(m_why));
    return told;
}

CString CSharedFile::ToldSaveSetAside(const CString& kept, bool salvaged) const {
    CString told;
    told.Format("Your %s could not be read from\n%s\nwhen this session saved its changes: another "
                "program may have written it. The file has been kept as\n%s\n\n%s",
                m_what.GetString(), m_path.GetString(), kept.GetString(),
                salvaged ? "What this session holds has been saved in its place, with what could "
                           "be read of it."
                         : "What this session holds has been saved in its place; what the file "
                           "kept aside holds is not in it.");
    return told;
}

CString CSharedFile::ToldUnsaved(const CString& kept, const CString& copy) const {
    CString reason, told;
    // m_why comes from a failed lock, a write, or a damaged file that could not be renamed. When
    // it is empty, the reason paragraph is left out.
    if (!m_why.IsEmpty())
        reason.Format("\n\n%s", static_cast<const char*>(m_why));
    // A non-empty kept means the owner keeps the content itself, so its words replace any mention
    // of a copy.
    if (!kept.IsEmpty()) {
        KWTRACE_ERROR(("%s not saved; this copy keeps its content.", m_path.GetString()));
        told.Format("Your %s could not be saved to\n%s%s\n\n%s", m_what.GetString(),
                    m_path.GetString(), reason.GetString(), kept.GetString());
    } else if (!copy.IsEmpty()) {
        KWTRACE_ERROR(("%s not saved; this copy's content is kept in %s.", m_path.GetString(),
                       copy.GetString()));
        told.Format("Your %s could not be saved to\n%s%s\n\nThe changes of this session have "
                    "been kept in\n%s\n\nTo use them, put that file in place of the first while "
                    "the program is closed.",
                    m_what.GetString(), m_path.GetString(), reason.GetString(), copy.GetString());
    } else {
        KWTRACE_ERROR(("%s not saved, nor a copy of this copy's content.", m_path.GetString()));
        told.Format("Your %s could not be saved to\n%s%s\n\nThe changes of this session are "
                    "lost.",
                    m_what.GetString(), m_path.GetString(), reason.GetString());
    }
    return told;
}
