// ExportFile.cpp: the export's file, written under a temporary name.
#include "ExportFile.h"

#include "Exception.h"
#include "File.h"

namespace {

// Writes reach the file in blocks of this size.
const size_t kBufferSize = 64 * 1024;

// Turns an MFC file exception's cause into the tail of a sentence for the user; any cause not
// listed falls back to the operating system's error number.
std::string DescribeFileError(const CFileException& e) {
    switch (e.m_cause) {
    case CFileException::diskFull:
        return "the disk is full";
    case CFileException::accessDenied:
        return "access is denied";
    case CFileException::badPath:
        return "the folder does not exist";
    case CFileException::sharingViolation:
        return "the file is in use by another program";
    default:
        return "system error " + std::to_string(e.m_lOsError);
    }
}

// The name of the file or folder at path, without its folders.
std::string LeafName(const std::string& path) {
    // Both separators count, so "C:\out/r.csv" gives "r.csv"; a path with neither is its own leaf.
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A missing path yields INVALID_FILE_ATTRIBUTES and so counts as no folder.
bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

CExportFile::CExportFile() = default;

CExportFile::~CExportFile() {
    Abandon();
}

bool CExportFile::Open(const std::string& path, EMode mode) {
    // Drops an uncommitted earlier run's temporary file; the error must be cleared too, since a
    // kept error would make Failed() block every write of the new run.
    Abandon();
    m_error.clear();
    m_path = path;
    // "C:\r.csv" is written as "C:\r.csv.partial", in the same folder, so the final move stays on
    // one volume.
    m_partialPath = path + ".partial";
    m_mode = mode;
    m_buffer.clear();
    m_buffer.reserve(kBufferSize);
    auto file = std::make_unique<CFile>();
    CFileException e;
    if (!file->Open(m_partialPath.c_str(), CFile::modeCreate | CFile::modeWrite, &e)) {
        // A folder under the temporary name refuses the file as "access is
        // denied", which would send the user after rights that are there.
        if (IsFolder(m_partialPath))
            m_error = "The file cannot be created: a folder named \"" + LeafName(m_partialPath) +
                      "\" is in the way, the name under which the file is written until it is "
                      "complete.";
        else
            m_error = "The file cannot be created: " + DescribeFileError(e) + ".";
        // m_file stays empty, so Write and Flush do nothing and Commit reports no open file.
        return false;
    }
    m_file = std::move(file);
    return true;
}

void CExportFile::Write(const void* data, size_t size) {
    if (!m_file || Failed())
        return;
    const char* bytes = static_cast<const char*>(data);
    if (m_mode == kBinary) {
        m_buffer.append(bytes, size);
    } else {
        // In text mode "a\nb" is buffered as the four bytes "a\r\nb".
        for (size_t i = 0; i < size; ++i) {
            if (bytes[i] == '\n')
                m_buffer += '\r';
            m_buffer += bytes[i];
        }
    }
    // A single large write is flushed whole, so one CFile::Write may exceed the block size.
    if (m_buffer.size() >= kBufferSize)
        Flush();
}

void CExportFile::Flush() {
    if (!m_file || m_buffer.empty() || Failed())
        return;
    // CFile throws a heap-allocated CFileException pointer, which must be freed with Delete; the
    // failure is recorded instead of propagating.
    try {
        m_file->Write(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
    } catch (CFileException* e) {
        Fail("The file cannot be written: " + DescribeFileError(*e) + ".");
        e->Delete();
    }
    // Cleared even after a failure; Failed() then stops any further writes.
    m_buffer.clear();
}

void CExportFile::Fail(const std::string& why) {
    if (m_error.empty())
        m_error = why;
}

void CExportFile::CloseQuietly() {
    if (!m_file)
        return;
    try {
        // Closing may still fail while the system writes out its buffers; that counts as a write
        // failure, and the handle is dropped either way.
        m_file->Close();
    } catch (CFileException* e) {
        Fail("The file cannot be written: " + DescribeFileError(*e) + ".");
        e->Delete();
    }
    m_file.reset();
}

bool CExportFile::Commit() {
    if (!m_file) {
        if (m_error.empty())
            m_error = "The export has no open file.";
        return false;
    }
    // The buffer must reach the file and the handle be closed before MoveFileExA can move it.
    Flush();
    CloseQuietly();
    // Skipped after any earlier failure, so a cut file never replaces the target.
    if (!Failed() && !MoveFileExA(m_partialPath.c_str(), m_path.c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
        // Read at once, before IsFolder's system call can overwrite the last error.
        const DWORD error = GetLastError();
        if (IsFolder(m_path))
            Fail("A folder of that name is in the way.");
        else
            Fail("The file there cannot be replaced (system error " + std::to_string(error) + ").");
    }
    if (Failed()) {
        DeleteFileA(m_partialPath.c_str());
        return false;
    }
    return true;
}

void CExportFile::Abandon() {
    if (!m_file)
        return;
    // Buffered bytes are discarded, not flushed, and close errors are swallowed, since the file is
    // deleted anyway.
    m_buffer.clear();
    try {
        m_file->Close();
    } catch (CFileException* e) {
        e->Delete();
    }
    m_file.reset();
    DeleteFileA(m_partialPath.c_str());
}
