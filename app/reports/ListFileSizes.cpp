// ListFileSizes.cpp: a build's file sizes, each looked up once.
#include "ListFileSizes.h"

#include "File.h"

CListFileSizes::CListFileSizes() = default;

CListFileSizes::~CListFileSizes() = default;

double CListFileSizes::KilobytesOf(const char* path, CHeldFolders* folders) {
    ULONGLONG length = 0;
    if (path == nullptr)
        return 0.0;
    const bool found =
        folders != nullptr ? LengthOfFile(path, &length, *folders) : LengthOfFile(path, &length);
    // Integer division drops the remainder before the conversion: 2047 bytes give 1, 1023 give 0.
    return found ? static_cast<double>(length / 1024) : 0.0;
}

double CListFileSizes::Kilobytes(int index, const char* path) {
    if (static_cast<size_t>(index) >= m_kilobytes.size())
        m_kilobytes.resize(static_cast<size_t>(index) + 1, -1.0);
    double& kilobytes = m_kilobytes[static_cast<size_t>(index)];
    // An unreadable file stores 0, which is not negative, so it is not looked up again in this
    // build.
    if (kilobytes < 0.0) {
        if (!m_folders)
            m_folders = std::make_unique<CHeldFolders>();
        kilobytes = KilobytesOf(path, m_folders.get());
    }
    return kilobytes;
}

void CListFileSizes::Clear() {
    m_kilobytes = std::vector<double>();
    m_folders.reset();
}
