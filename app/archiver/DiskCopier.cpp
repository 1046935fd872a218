// DiskCopier.cpp: CDiskCopier.
#include "DiskCopier.h"

#include "ArchiveChecksum.h"
#include "ArchivePaths.h"
#include "SourceState.h"

#include "Common/TraceLog.h"
#include "Common/WidePath.h"

#include "framework/File.h"
#include "framework/FileTimes.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Large blocks: one read and one write call per MiB keeps a copy near the
// speed of the file system.
const DWORD kBlockSize = 1 << 20;
const char kPartSuffix[] = ".part~";
const int kPartSuffixLength = sizeof(kPartSuffix) - 1;
// The longest folder path that CreateDirectoryA takes: room is left for a
// name of 8.3 form.
const int kMaxFolderPath = MAX_PATH - 12;

class CFileHandle {
public:
    CFileHandle() = default;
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

    void Reset(HANDLE handle) {
        Close();
        m_handle = handle;
    }

    HANDLE Release() {
        const HANDLE handle = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        return handle;
    }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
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

// Where the entry's copy goes.
CKWString DestinationFolderOf(const CDiskArchiver::SEntry& entry) {
    const CKWString root = WithoutTrailingSeparators(entry.target);
    return entry.subfolder.IsEmpty() ? root : root + "\\" + entry.subfolder;
}

// The program names files by ANSI paths, which end at MAX_PATH: a copy
// beyond it could be neither written under its temporary name nor found by
// its path afterwards.
bool FitsPathLimit(const CKWString& folder, const CKWString& file) {
    return folder.GetLength() < kMaxFolderPath && file.GetLength() + kPartSuffixLength < MAX_PATH;
}

} // namespace

// A recording's source opened, and its state taken, on the opening thread
// while the recording before it is copied: the open's two round trips to the
// Wine server, slow while the side thread's renames keep the server busy,
// are then not waited for by the copy.
struct CDiskCopier::SOpened {
    const CDiskArchiver::SEntry* entry = nullptr;
    CFileHandle file;
    SSourceState state;
    DWORD error = 0; // why file is not open
};

// A recording on its way: written under its temporary name, both files still
// open, until it is settled.
struct CDiskCopier::SCopy {
    explicit SCopy(const CDiskArchiver::SEntry& copied) : entry(copied) {}

    const CDiskArchiver::SEntry& entry;
    CFileHandle source;
    DWORD sourceError = 0; // why source is not open
    CFileHandle copy;
    SSourceState state;
    // What was read, checksummed as it went out: the read-back compares the
    // copy with it instead of reading the source again.
    CArchiveChecksum written;
    CKWString part;
    CKWString destination;
    ArchiveLeftOut why = ArchiveLeftOut::kNotWritten; // when it is not confirmed
};

CDiskCopier::CDiskCopier(const std::atomic<int>& stopped, bool flush, Report report)
    : m_stopped(stopped), m_flush(flush), m_report(std::move(report)),
      m_bufferA(new char[kBlockSize + 1]), m_bufferB(new char[kBlockSize + 1]),
      m_settleA(new char[kBlockSize + 1]), m_settleB(new char[kBlockSize + 1]),
      m_ahead(new SOpened) {}

CDiskCopier::~CDiskCopier() = default;

void CDiskCopier::Copy(const CDiskArchiver::SEntry& entry, const CDiskArchiver::SEntry* next) {
    auto copy = std::make_unique<SCopy>(entry);
    TakeSource(*copy);
    if (next != nullptr)
        m_opener.Start([this, next] { Open(*next, *m_ahead); });
    DiskCopyResult result = DiskCopyResult::kFailed;
    bool written = false;
    const CKWString place = DestinationFolderOf(entry);
    if (!FitsPathLimit(place, place + "\\" + FileNameOf(entry.source))) {
        KWTRACE_ERROR(("Archiver: the copy of %s in %s would have a path too long, not archived",
                       static_cast<const char*>(entry.source), static_cast<const char*>(place)));
        result = DiskCopyResult::kSkipped;
        copy->why = ArchiveLeftOut::kPathTooLong;
    } else {
        const CKWString folder = MakeDestinationFolder(entry);
        written = !folder.IsEmpty() && Write(*copy, folder, result);
    }
    // The copy before is reported first.
    Finish();
    if (written && (!m_goingOn || m_stopped)) {
        copy->copy.Close();
        ::DeleteFileA(copy->part);
        return;
    }
    if (!m_goingOn)
        return;
    if (!written) {
        // Nothing was written: the recording is skipped, or found archived.
        m_goingOn = m_report(entry, result, copy->why, copy->destination, 0);
        return;
    }
    m_settling = std::move(copy);
    SCopy* settling = m_settling.get();
    m_side.Start([this, settling] { m_settled = Settle(*settling); });
}

void CDiskCopier::Finish() {
    if (!m_settling)
        return;
    const std::unique_ptr<SCopy> copy = std::move(m_settling);
    m_side.Wait();
    m_goingOn = m_report(copy->entry, m_settled, copy->why, copy->destination,
                         m_settled == DiskCopyResult::kConfirmed ? copy->state.size : 0);
}

void CDiskCopier::Open(const CDiskArchiver::SEntry& entry, SOpened& opened) {
    opened.entry = &entry;
    opened.file.Reset(OpenForReading(entry.source));
    opened.error = 0;
    if (!opened.file.IsOpen() || !TakeSourceState(opened.file.Get(), &opened.state)) {
        opened.error = ::GetLastError();
        opened.file.Close();
    }
}

void CDiskCopier::TakeSource(SCopy& copy) {
    m_opener.Wait();
    if (m_ahead->entry != &copy.entry)
        Open(copy.entry, *m_ahead);
    copy.source.Reset(m_ahead->file.Release());
    copy.state = m_ahead->state;
    copy.sourceError = m_ahead->error;
    m_ahead->entry = nullptr;
}

CKWString CDiskCopier::MakeDestinationFolder(const CDiskArchiver::SEntry& entry) {
    const CKWString root = WithoutTrailingSeparators(entry.target);
    const CKWString folder = DestinationFolderOf(entry);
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

bool CDiskCopier::Write(SCopy& copy, const char* folder, DiskCopyResult& result) {
    const CDiskArchiver::SEntry& entry = copy.entry;
    result = DiskCopyResult::kSkipped;
    if (!copy.source.IsOpen()) {
        KWTRACE_ERROR(("Archiver: cannot read %s, error %u, not archived",
                       static_cast<const char*>(entry.source),
                       static_cast<unsigned>(copy.sourceError)));
        copy.why =
            copy.sourceError == ERROR_FILE_NOT_FOUND || copy.sourceError == ERROR_PATH_NOT_FOUND
                ? ArchiveLeftOut::kGone
                : ArchiveLeftOut::kUnreadable;
        return false;
    }
    const HANDLE source = copy.source.Get();
    const ULONGLONG size = copy.state.size;

    // A name taken by another file is never written over; an identical copy
    // already in place is the archived recording, but never the recording
    // itself (by its identity: a link or another spelling of its path is the
    // same file).
    bool inPlace = false;
    bool itself = false;
    SFileIdentity sourceIdentity;
    bool sourceKnown = false;
    const CKWString wanted = CKWString(folder) + "\\" + FileNameOf(entry.source);
    copy.destination = UniqueArchiveName(wanted, [&](const char* candidate) {
        // The copy before may be about to take this name.
        if (m_settling && ::lstrcmpiA(candidate, m_settling->destination) == 0)
            Finish();
        CFileHandle existing(OpenForReading(candidate));
        inPlace = false;
        if (!existing.IsOpen()) {
            // Anything there that cannot be read (a folder, a locked file) takes the name.
            const DWORD error = ::GetLastError();
            return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
        }
        SFileIdentity there;
        if (!sourceKnown)
            sourceKnown = IdentityOfPath(entry.source, &sourceIdentity);
        // Whether it is another file cannot be told: it only takes the name.
        if (!sourceKnown || !IdentityOfPath(candidate, &there))
            return true;
        if (there == sourceIdentity) {
            itself = true;
            return false;
        }
        SSourceState existingState;
        inPlace = TakeSourceState(existing.Get(), &existingState) && existingState.size == size &&
                  SameBytes(source, existing.Get(), size, m_bufferA.get(), m_bufferB.get());
        return !inPlace;
    });
    if (itself) {
        KWTRACE_ERROR(("Archiver: %s lies where its copy would go (%s), not archived",
                       static_cast<const char*>(entry.source),
                       static_cast<const char*>(copy.destination)));
        copy.destination.Empty();
        copy.why = ArchiveLeftOut::kItself;
        return false;
    }
    if (copy.destination.IsEmpty()) {
        KWTRACE_ERROR(("Archiver: no free name for %s in %s, not archived",
                       static_cast<const char*>(entry.source), folder));
        return false;
    }
    if (!inPlace && !FitsPathLimit(folder, copy.destination)) {
        KWTRACE_ERROR(("Archiver: the copy %s would have a path too long, not archived",
                       static_cast<const char*>(copy.destination)));
        copy.why = ArchiveLeftOut::kPathTooLong;
        return false;
    }
    if (inPlace) {
        KWTRACE(("Archiver: %s is already archived as %s", static_cast<const char*>(entry.source),
                 static_cast<const char*>(copy.destination)));
        result = DiskCopyResult::kConfirmed;
        return false;
    }

    KWTRACE(("Archiver: CopyFile %s -> %s", static_cast<const char*>(entry.source),
             static_cast<const char*>(copy.destination)));
    copy.part = copy.destination + kPartSuffix;
    copy.copy.Reset(CreatePart(copy.part));
    if (!copy.copy.IsOpen()) {
        KWTRACE_ERROR(("Archiver: cannot create %s, error %u", static_cast<const char*>(copy.part),
                       static_cast<unsigned>(::GetLastError())));
        result = DiskCopyResult::kFailed;
        return false;
    }
    if (CopyBytes(copy, result))
        return true;
    copy.copy.Close();
    ::DeleteFileA(copy.part);
    return false;
}

bool CDiskCopier::CopyBytes(SCopy& copy, DiskCopyResult& result) {
    const ULONGLONG size = copy.state.size;
    result = DiskCopyResult::kSkipped;
    if (!Rewind(copy.source.Get()))
        return false;
    while (copy.written.Length() < size) {
        // A stop leaves the file in hand: it is not archived, and a large
        // recording does not hold up the cancel.
        if (m_stopped)
            return false;
        DWORD got = 0;
        if (!ReadBlock(copy.source.Get(), m_bufferA.get(), BlockFor(size - copy.written.Length()),
                       got)) {
            KWTRACE_ERROR(("Archiver: cannot read %s, error %u, not archived",
                           static_cast<const char*>(copy.entry.source),
                           static_cast<unsigned>(::GetLastError())));
            copy.why = ArchiveLeftOut::kUnreadable;
            return false;
        }
        if (got == 0)
            break; // shorter than it was: refused when settled
        copy.written.Add(m_bufferA.get(), got);
        DWORD put = 0;
        if (!::WriteFile(copy.copy.Get(), m_bufferA.get(), got, &put, nullptr) || put != got) {
            KWTRACE_ERROR(("Archiver: cannot write %s, error %u",
                           static_cast<const char*>(copy.part),
                           static_cast<unsigned>(::GetLastError())));
            result = DiskCopyResult::kFailed;
            return false;
        }
    }
    return true;
}

DiskCopyResult CDiskCopier::Settle(SCopy& copy) {
    const DiskCopyResult result = SettleOpen(copy);
    copy.source.Close();
    if (result != DiskCopyResult::kConfirmed) {
        copy.copy.Close();
        ::DeleteFileA(copy.part);
    }
    return result;
}

DiskCopyResult CDiskCopier::SettleOpen(SCopy& copy) {
    const char* part = copy.part;
    const char* destination = copy.destination;
    const ULONGLONG size = copy.state.size;
    // Read back: the copy must hold exactly what was read, and the source must
    // still be the file it was read from.
    if (copy.written.Length() != size ||
        !FileHoldsChecksummed(copy.copy.Get(), copy.written, m_settleB.get(), kBlockSize) ||
        !StillTheSource(copy.source.Get(), copy.state, copy.copy.Get(), size, m_settleA.get(),
                        m_settleB.get())) {
        KWTRACE_ERROR(("Archiver: the copy %s differs from %s, not archived", part,
                       static_cast<const char*>(copy.entry.source)));
        copy.why = ArchiveLeftOut::kChanged;
        return DiskCopyResult::kSkipped;
    }
    const FILETIME creation = FileTimeFromSeconds(copy.entry.fileTime);
    const FILETIME lastWrite = FileTimeFromTicks(copy.state.writeTime);
    if (!::SetFileTime(copy.copy.Get(), copy.entry.fileTime != 0 ? &creation : nullptr, nullptr,
                       &lastWrite))
        KWTRACE(("Archiver: cannot set the times of %s, error %u", part,
                 static_cast<unsigned>(::GetLastError())));
    if (m_flush && !::FlushFileBuffers(copy.copy.Get())) {
        KWTRACE_ERROR(
            ("Archiver: cannot flush %s, error %u", part, static_cast<unsigned>(::GetLastError())));
        return DiskCopyResult::kFailed;
    }
    // Never over another file: a name taken since it was chosen fails the rename.
    if (!RenameOpenFile(copy.copy.Get(), destination)) {
        KWTRACE_ERROR(("Archiver: cannot rename %s to %s, error %u, not archived", part,
                       destination, static_cast<unsigned>(::GetLastError())));
        return DiskCopyResult::kSkipped;
    }
    if (!copy.copy.Close()) {
        KWTRACE_ERROR(("Archiver: cannot close %s, error %u", destination,
                       static_cast<unsigned>(::GetLastError())));
        ::DeleteFileA(destination);
        return DiskCopyResult::kFailed;
    }
    return DiskCopyResult::kConfirmed;
}
