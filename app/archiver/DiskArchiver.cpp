// DiskArchiver.cpp: CDiskArchiver.
#include "DiskArchiver.h"

#include "ArchiveChecksum.h"
#include "ArchivePaths.h"
#include "ArchiveTypes.h"
#include "SourceState.h"

#include "Common/TraceLog.h"
#include "Common/WidePath.h"

#include "framework/FileTimes.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Large blocks: one read and one write call per MiB keeps a copy near the
// speed of the file system.
const DWORD kBlockSize = 1 << 20;
const char kPartSuffix[] = ".part~";

enum class CopyResult { kConfirmed, kSkipped, kFailed };

class CFileHandle {
public:
    explicit CFileHandle(HANDLE handle) : m_handle(handle) {}
    ~CFileHandle() { Close(); }
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }
    bool Close() {
        const bool closed = !IsOpen() || ::CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE m_handle;
};

HANDLE OpenForReading(const char* path) {
    // No write sharing: a recording still being written is not archived.
    return ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

bool ReadBlock(HANDLE file, char* buffer, DWORD wanted, DWORD& got) {
    got = 0;
    while (got < wanted) {
        DWORD read = 0;
        if (!::ReadFile(file, buffer + got, wanted - got, &read, nullptr))
            return false;
        if (read == 0)
            break;
        got += read;
    }
    return true;
}

HANDLE CreateNewFile(const char* path) {
    // DELETE lets the finished copy be renamed through this handle.
    return ::CreateFileA(path, GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

// A new file, never an old one cut to nothing: ext4 takes a file truncated to
// nothing for one being replaced and starts writing it to the disk when it is
// closed, which made every copy wait for its writes. A part left by a run
// that was cut off is removed first.
HANDLE CreatePart(const char* part) {
    const HANDLE file = CreateNewFile(part);
    if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS ||
        !RemoveLeftoverFile(part))
        return file;
    return CreateNewFile(part);
}

// Renames the open file to path, never over another file: one call, where
// MoveFileEx would open the file by its name again.
bool RenameOpenFile(HANDLE file, const char* path) {
    const std::u16string name = Win32WidePath(WideFromBytes(path, CP_ACP));
    if (name.empty())
        return false;
    // FILE_RENAME_INFO ends in the first character of the name.
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(char16_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = FALSE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(name.size() * sizeof(char16_t));
    std::memcpy(info->FileName, name.c_str(), (name.size() + 1) * sizeof(char16_t));
    return ::SetFileInformationByHandle(file, FileRenameInfo, info,
                                        static_cast<DWORD>(buffer.size())) != FALSE;
}

bool Rewind(HANDLE file) {
    LARGE_INTEGER zero = {};
    return ::SetFilePointerEx(file, zero, nullptr, FILE_BEGIN) != 0;
}

DWORD BlockFor(ULONGLONG left) {
    return left < kBlockSize ? static_cast<DWORD>(left) : kBlockSize;
}

// Both files from their start hold the same size bytes and nothing more.
bool SameBytes(HANDLE a, HANDLE b, ULONGLONG size, char* bufferA, char* bufferB) {
    if (!Rewind(a) || !Rewind(b))
        return false;
    ULONGLONG left = size;
    for (;;) {
        const DWORD wanted = left < kBlockSize ? static_cast<DWORD>(left) + 1 : kBlockSize;
        DWORD gotA = 0, gotB = 0;
        if (!ReadBlock(a, bufferA, wanted, gotA) || !ReadBlock(b, bufferB, wanted, gotB) ||
            gotA != gotB || std::memcmp(bufferA, bufferB, gotA) != 0)
            return false;
        if (gotA < wanted)
            return left == gotA;
        if (gotA > left)
            return false;
        left -= gotA;
    }
}

// The open source is still the file that was read, whose size bytes the copy
// holds.
bool StillTheSource(HANDLE source, const SSourceState& state, HANDLE copy, ULONGLONG size,
                    char* bufferA, char* bufferB) {
    switch (CheckSource(source, state)) {
    case SourceCheck::kSame:
        return true;
    case SourceCheck::kCompareBytes:
        return SameBytes(source, copy, size, bufferA, bufferB);
    case SourceCheck::kChanged:
        break;
    }
    return false;
}

bool IsFolder(const char* path) {
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Makes the folder unless it is there; false when there is no folder at path
// afterwards.
bool MakeFolder(const char* path) {
    return ::CreateDirectoryA(path, nullptr) || IsFolder(path);
}

// Makes the folder and any missing folders above it.
bool MakeFolderTree(const CKWString& path) {
    if (MakeFolder(path))
        return true;
    const int separator = path.ReverseFind('\\');
    if (separator <= 0 || !MakeFolderTree(path.Left(static_cast<unsigned>(separator))))
        return false;
    return MakeFolder(path);
}

const char* FileNameOf(const char* path) {
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/')
            name = p + 1;
    }
    return name;
}

CKWString WithoutTrailingSeparators(const char* path) {
    CKWString folder(path);
    int length = folder.GetLength();
    while (length > 0 && (folder.GetAt(length - 1) == '\\' || folder.GetAt(length - 1) == '/'))
        --length;
    return folder.Left(static_cast<unsigned>(length));
}

// One copy with the buffers it shares with the others of the run.
class CCopier {
public:
    CCopier(const std::atomic<int>& stopped, bool flush)
        : m_stopped(stopped), m_flush(flush), m_bufferA(new char[kBlockSize + 1]),
          m_bufferB(new char[kBlockSize + 1]) {}

    // The folder the entry goes to, made where missing; empty when it cannot be.
    CKWString MakeDestinationFolder(const CDiskArchiver::SEntry& entry);
    // source copied to a free name in folder (or found there already), read
    // back and confirmed: destination then names the copy.
    CopyResult Copy(const CDiskArchiver::SEntry& entry, const char* folder, CKWString& destination,
                    ULONGLONG& copiedBytes);

private:
    // Writes the copy under the part name, reads it back and renames it to
    // destination.
    CopyResult CopyVia(HANDLE source, const SSourceState& state, const CDiskArchiver::SEntry& entry,
                       const char* part, const char* destination);

    const std::atomic<int>& m_stopped;
    const bool m_flush; // each copy reaches the disk before it is confirmed
    std::unique_ptr<char[]> m_bufferA;
    std::unique_ptr<char[]> m_bufferB;
    CKWString m_lastFolder; // made, or found, by the last call
};

CKWString CCopier::MakeDestinationFolder(const CDiskArchiver::SEntry& entry) {
    const CKWString root = WithoutTrailingSeparators(entry.target);
    const CKWString folder = entry.subfolder.IsEmpty() ? root : root + "\\" + entry.subfolder;
    // Most files of a job go where the one before went.
    if (!m_lastFolder.IsEmpty() && m_lastFolder.Compare(folder) == 0)
        return folder;
    m_lastFolder.Empty();
    if (root.IsEmpty() || !MakeFolderTree(root)) {
        KWTRACE_ERROR(("Archiver: cannot make the target folder %s, error %u",
                       static_cast<const char*>(entry.target),
                       static_cast<unsigned>(::GetLastError())));
        return CKWString();
    }
    // The subfolder is clean: single backslashes, no empty or dot pieces.
    const char* subfolder = entry.subfolder;
    for (const char* p = subfolder; *subfolder != '\0'; ++p) {
        if (*p != '\\' && *p != '\0')
            continue;
        const CKWString level =
            root + "\\" + CKWString(subfolder).Left(static_cast<unsigned>(p - subfolder));
        if (!MakeFolder(level)) {
            KWTRACE_ERROR(("Archiver: cannot make the folder %s, error %u",
                           static_cast<const char*>(level),
                           static_cast<unsigned>(::GetLastError())));
            return CKWString();
        }
        if (*p == '\0')
            break;
    }
    m_lastFolder = folder;
    return folder;
}

CopyResult CCopier::Copy(const CDiskArchiver::SEntry& entry, const char* folder,
                         CKWString& destination, ULONGLONG& copiedBytes) {
    copiedBytes = 0;
    CFileHandle source(OpenForReading(entry.source));
    SSourceState state;
    if (!source.IsOpen() || !TakeSourceState(source.Get(), &state)) {
        KWTRACE_ERROR(("Archiver: cannot read %s, error %u, not archived",
                       static_cast<const char*>(entry.source),
                       static_cast<unsigned>(::GetLastError())));
        return CopyResult::kSkipped;
    }
    const ULONGLONG size = state.size;

    // A name taken by another file is never written over; an identical copy
    // already in place is the archived recording.
    bool inPlace = false;
    const CKWString wanted = CKWString(folder) + "\\" + FileNameOf(entry.source);
    destination = UniqueArchiveName(wanted, [&](const char* candidate) {
        CFileHandle existing(OpenForReading(candidate));
        inPlace = false;
        if (!existing.IsOpen()) {
            // Anything there that cannot be read (a folder, a locked file) takes the name.
            const DWORD error = ::GetLastError();
            return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
        }
        SSourceState existingState;
        inPlace = TakeSourceState(existing.Get(), &existingState) && existingState.size == size &&
                  SameBytes(source.Get(), existing.Get(), size, m_bufferA.get(), m_bufferB.get());
        return !inPlace;
    });
    if (destination.IsEmpty()) {
        KWTRACE_ERROR(("Archiver: no free name for %s in %s, not archived",
                       static_cast<const char*>(entry.source), folder));
        return CopyResult::kSkipped;
    }
    if (inPlace) {
        KWTRACE(("Archiver: %s is already archived as %s", static_cast<const char*>(entry.source),
                 static_cast<const char*>(destination)));
        return CopyResult::kConfirmed;
    }

    KWTRACE(("Archiver: CopyFile %s -> %s", static_cast<const char*>(entry.source),
             static_cast<const char*>(destination)));
    const CKWString part = destination + kPartSuffix;
    const CopyResult result = CopyVia(source.Get(), state, entry, part, destination);
    if (result != CopyResult::kConfirmed) {
        ::DeleteFileA(part);
        return result;
    }
    copiedBytes = size;
    return CopyResult::kConfirmed;
}

CopyResult CCopier::CopyVia(HANDLE source, const SSourceState& state,
                            const CDiskArchiver::SEntry& entry, const char* part,
                            const char* destination) {
    CFileHandle copy(CreatePart(part));
    if (!copy.IsOpen()) {
        KWTRACE_ERROR(("Archiver: cannot create %s, error %u", part,
                       static_cast<unsigned>(::GetLastError())));
        return CopyResult::kFailed;
    }
    const ULONGLONG size = state.size;
    if (!Rewind(source))
        return CopyResult::kSkipped;
    // What was read, checksummed as it goes out: the read-back compares the
    // copy with it instead of reading the source again.
    CArchiveChecksum written;
    while (written.Length() < size) {
        // A stop leaves the file in hand: it is not archived, and a large
        // recording does not hold up the cancel.
        if (m_stopped)
            return CopyResult::kSkipped;
        DWORD got = 0;
        if (!ReadBlock(source, m_bufferA.get(), BlockFor(size - written.Length()), got)) {
            KWTRACE_ERROR(("Archiver: cannot read %s, error %u, not archived",
                           static_cast<const char*>(entry.source),
                           static_cast<unsigned>(::GetLastError())));
            return CopyResult::kSkipped;
        }
        if (got == 0)
            break; // shorter than it was: refused below
        written.Add(m_bufferA.get(), got);
        DWORD put = 0;
        if (!::WriteFile(copy.Get(), m_bufferA.get(), got, &put, nullptr) || put != got) {
            KWTRACE_ERROR(("Archiver: cannot write %s, error %u", part,
                           static_cast<unsigned>(::GetLastError())));
            return CopyResult::kFailed;
        }
    }
    // Read back: the copy must hold exactly what was read, and the source must
    // still be the file it was read from.
    if (written.Length() != size ||
        !FileHoldsChecksummed(copy.Get(), written, m_bufferB.get(), kBlockSize) ||
        !StillTheSource(source, state, copy.Get(), size, m_bufferA.get(), m_bufferB.get())) {
        KWTRACE_ERROR(("Archiver: the copy %s differs from %s, not archived", part,
                       static_cast<const char*>(entry.source)));
        return CopyResult::kSkipped;
    }
    const FILETIME creation = FileTimeFromSeconds(entry.fileTime);
    const FILETIME lastWrite = FileTimeFromTicks(state.writeTime);
    if (!::SetFileTime(copy.Get(), entry.fileTime != 0 ? &creation : nullptr, nullptr, &lastWrite))
        KWTRACE(("Archiver: cannot set the times of %s, error %u", part,
                 static_cast<unsigned>(::GetLastError())));
    if (m_flush && !::FlushFileBuffers(copy.Get())) {
        KWTRACE_ERROR(
            ("Archiver: cannot flush %s, error %u", part, static_cast<unsigned>(::GetLastError())));
        return CopyResult::kFailed;
    }
    // Never over another file: a name taken since it was chosen fails the rename.
    if (!RenameOpenFile(copy.Get(), destination)) {
        KWTRACE_ERROR(("Archiver: cannot rename %s to %s, error %u, not archived", part,
                       destination, static_cast<unsigned>(::GetLastError())));
        return CopyResult::kSkipped;
    }
    if (!copy.Close()) {
        KWTRACE_ERROR(("Archiver: cannot close %s, error %u", destination,
                       static_cast<unsigned>(::GetLastError())));
        ::DeleteFileA(destination);
        return CopyResult::kFailed;
    }
    return CopyResult::kConfirmed;
}

} // namespace

CDiskArchiver::CDiskArchiver(ArchivePercentFn percent) : m_percent(percent) {
    Reset();
}

int CDiskArchiver::AddFile(const char* target, const char* source, const char* subfolder,
                           LONG fileTime) {
    m_queue.push_back(SEntry{target, source, CleanArchiveSubfolder(subfolder), fileTime});
    return 0;
}

int CDiskArchiver::Archive() {
    std::vector<SEntry> queue;
    queue.swap(m_queue);
    CCopier copier(m_stopped, m_flushToDisk);
    int result = 0;
    size_t done = 0;
    for (const SEntry& entry : queue) {
        if (m_stopped || IsOverLimit())
            break;
        const CKWString folder = copier.MakeDestinationFolder(entry);
        CKWString destination;
        ULONGLONG copied = 0;
        const CopyResult copy = folder.IsEmpty() ? CopyResult::kFailed
                                                 : copier.Copy(entry, folder, destination, copied);
        if (copy == CopyResult::kFailed) {
            result = kArchiveFailed;
            break;
        }
        if (copy == CopyResult::kConfirmed) {
            Confirm(entry.source, destination);
            ++m_count;
            m_totalSize += copied;
            m_size = m_totalSize;
        }
        ++done;
        if (m_percent)
            m_percent(100.0 * static_cast<double>(done) / static_cast<double>(queue.size()));
    }
    return result;
}

int CDiskArchiver::Stop() {
    m_stopped = 1;
    return 0;
}

LONGLONG CDiskArchiver::GetSizeMB() const {
    return static_cast<LONGLONG>(m_totalSize / 1048576);
}

void CDiskArchiver::Reset() {
    // A job that never reached Archive (cancelled during its walk) leaves its
    // files here; the next job must not copy them.
    m_queue.clear();
    m_totalSize = 0;
    m_stopped = 0;
    IArchiver::Reset();
}
