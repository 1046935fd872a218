// WidePath.cpp: conversions between code pages and UTF-16, the long form of a
// path for the wide file functions, and opening a CFile by a UTF-16 path.
#include "WidePath.h"

#include "framework/Exception.h"

#include <windows.h>

#include <new>

namespace {

// Full paths from this length on are given the prefix: CreateDirectoryW
// refuses MAX_PATH - 12, other functions MAX_PATH.
const size_t kLongPathFrom = MAX_PATH - 12;

bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

bool StartsWith(const std::u16string& path, const char16_t* prefix) {
    return path.compare(0, std::char_traits<char16_t>::length(prefix), prefix) == 0;
}

// Whether Win32 takes every component of a "\\?\" path, which it reads as it
// stands: an empty one, "." and ".." (resolved in any other path) and one
// holding '/' (no separator there) it refuses as invalid names, and only when
// a call reaches them, after the folders before them were made. A trailing
// separator ends the path; it is no component.
bool TakesEveryComponent(const std::u16string& path) {
    size_t begin = 4;
    for (size_t i = begin; i <= path.size(); i++) {
        if (i < path.size() && path[i] != u'\\')
            continue;
        const std::u16string part = path.substr(begin, i - begin);
        if ((part.empty() && i < path.size()) || part == u"." || part == u".." ||
            part.find(u'/') != std::u16string::npos)
            return false;
        begin = i + 1;
    }
    return true;
}

// A full path with the prefix that lifts MAX_PATH.
std::u16string LongForm(const std::u16string& full) {
    if (StartsWith(full, u"\\\\?\\") || StartsWith(full, u"\\\\.\\"))
        return u"\\\\?\\" + full.substr(4);
    if (full.size() > 2 && IsSeparator(full[0]) && IsSeparator(full[1]))
        return u"\\\\?\\UNC\\" + full.substr(2);
    return u"\\\\?\\" + full;
}

// The Win32 access, sharing and creation of CFile's open flags.
void Win32OpenFlags(UINT flags, DWORD* access, DWORD* share, DWORD* disposition,
                    DWORD* attributes) {
    switch (flags & 3) {
    case CFile::modeWrite:
        *access = GENERIC_WRITE;
        break;
    case CFile::modeReadWrite:
        *access = GENERIC_READ | GENERIC_WRITE;
        break;
    default:
        *access = GENERIC_READ;
        break;
    }
    switch (flags & 0x70) {
    case CFile::shareDenyWrite:
        *share = FILE_SHARE_READ;
        break;
    case CFile::shareDenyRead:
        *share = FILE_SHARE_WRITE;
        break;
    case CFile::shareDenyNone:
        *share = FILE_SHARE_READ | FILE_SHARE_WRITE;
        break;
    default:
        *share = 0;
        break;
    }
    const bool create = (flags & CFile::modeCreate) != 0;
    *disposition = !create                                ? OPEN_EXISTING
                   : (flags & CFile::modeNoTruncate) != 0 ? OPEN_ALWAYS
                                                          : CREATE_ALWAYS;
    *attributes = FILE_ATTRIBUTE_NORMAL;
    if (flags & CFile::osWriteThrough)
        *attributes |= FILE_FLAG_WRITE_THROUGH;
    if (flags & CFile::osRandomAccess)
        *attributes |= FILE_FLAG_RANDOM_ACCESS;
    if (flags & CFile::osSequentialScan)
        *attributes |= FILE_FLAG_SEQUENTIAL_SCAN;
}

} // namespace

std::u16string FullWidePath(const std::u16string& path) {
    if (StartsWith(path, u"\\\\?\\"))
        return path;
    const DWORD length = ::GetFullPathNameW(WidePtr(path), 0, nullptr, nullptr);
    if (length == 0)
        return std::u16string();
    std::u16string full(length, u'\0');
    const DWORD written =
        ::GetFullPathNameW(WidePtr(path), length, reinterpret_cast<LPWSTR>(&full[0]), nullptr);
    if (written == 0 || written >= length)
        return std::u16string();
    full.resize(written);
    return full;
}

std::u16string WideFromBytes(const std::string& text, UINT codePage) {
    if (text.empty())
        return std::u16string();
    const int length = static_cast<int>(text.size());
    const int units = ::MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
    if (units <= 0)
        return std::u16string();
    std::u16string wide(static_cast<size_t>(units), u'\0');
    ::MultiByteToWideChar(codePage, 0, text.data(), length, reinterpret_cast<LPWSTR>(&wide[0]),
                          units);
    return wide;
}

std::string BytesFromWide(const std::u16string& text, UINT codePage, bool* pExact) {
    if (pExact)
        *pExact = true;
    if (text.empty())
        return std::string();
    // UTF-8 takes every character; other code pages say when they substitute
    // one, and only without look-alikes ("best fit") do they say it for all.
    const bool utf8 = codePage == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* pUsedDefault = utf8 || !pExact ? nullptr : &usedDefault;
    const LPCWSTR wide = WidePtr(text);
    const int length = static_cast<int>(text.size());
    const int bytes =
        ::WideCharToMultiByte(codePage, flags, wide, length, nullptr, 0, nullptr, pUsedDefault);
    if (bytes <= 0) {
        if (pExact)
            *pExact = false;
        return std::string();
    }
    std::string out(static_cast<size_t>(bytes), '\0');
    ::WideCharToMultiByte(codePage, flags, wide, length, &out[0], bytes, nullptr, pUsedDefault);
    if (pExact && usedDefault)
        *pExact = false;
    return out;
}

std::u16string Win32WidePath(const std::u16string& path, DWORD* pError) {
    DWORD error = ERROR_SUCCESS;
    std::u16string form;
    if (path.empty()) {
        error = ERROR_PATH_NOT_FOUND;
    } else if (StartsWith(path, u"\\\\?\\")) {
        if (!TakesEveryComponent(path))
            error = ERROR_INVALID_NAME;
        else
            form = path;
    } else {
        const std::u16string full = FullWidePath(path);
        if (full.empty())
            form = path.size() < kLongPathFrom ? path : std::u16string();
        else if (full.size() >= kLongPathFrom)
            form = LongForm(full);
        else
            form = path.size() < kLongPathFrom ? path : full;
    }
    if (form.size() > kLongestWidePath)
        form.clear();
    if (form.empty() && error == ERROR_SUCCESS)
        error = ERROR_FILENAME_EXCED_RANGE;
    if (pError)
        *pError = error;
    return form;
}

std::unique_ptr<CFile> OpenWideFile(const std::u16string& path, UINT nOpenFlags, DWORD* pError) {
    *pError = ERROR_SUCCESS;
    try {
        const std::u16string win32Path = Win32WidePath(path, pError);
        if (win32Path.empty())
            return nullptr;
        // The full form, which CFile opens anyway: a path spelled longer (with
        // "." and "..") may still resolve short of MAX_PATH.
        const std::u16string full = FullWidePath(path);
        bool exact = false;
        const std::string ansiFull = BytesFromWide(full, CP_ACP, &exact);
        auto file = std::make_unique<CFile>();
        if (exact && !ansiFull.empty() && full.size() < MAX_PATH) {
            CFileException error;
            if (file->Open(ansiFull.c_str(), nOpenFlags, &error))
                return file;
            *pError = static_cast<DWORD>(error.m_lOsError);
            return nullptr;
        }
        DWORD access, share, disposition, attributes;
        Win32OpenFlags(nOpenFlags, &access, &share, &disposition, &attributes);
        const HANDLE handle = ::CreateFileW(WidePtr(win32Path), access, share, nullptr, disposition,
                                            attributes, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            *pError = ::GetLastError();
            return nullptr;
        }
        // The CFile made for the handle closes it; the name is for messages.
        file.reset(new (std::nothrow) CFile(handle));
        if (!file) {
            ::CloseHandle(handle);
            *pError = ERROR_NOT_ENOUGH_MEMORY;
            return nullptr;
        }
        file->m_bCloseOnDelete = TRUE;
        file->m_strFileName = BytesFromWide(path, CP_ACP).c_str();
        return file;
    } catch (const std::bad_alloc&) {
        *pError = ERROR_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
}
