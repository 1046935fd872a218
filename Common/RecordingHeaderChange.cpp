// RecordingHeaderChange.cpp: the read and the locked read-change-write of a
// recording's header in its file.
#include "RecordingHeaderChange.h"

#include "FileRangeLock.h"
#include "TraceLog.h"

#include "framework/Exception.h"
#include "framework/File.h"

namespace {

// A file shorter than one header record is no recording (as CKWRecordFile
// opens it).
const ULONGLONG kMinFileLength = CKWRecordFileHdr::kRecordSize;
const DWORD kRetryStepMs = 20;

OVERLAPPED LockByte() {
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(kHeaderLockByte);
    at.OffsetHigh = static_cast<DWORD>(kHeaderLockByte >> 32);
    return at;
}

bool IsZelPath(const char* path) {
    const CString name(path);
    return name.GetLength() >= 3 && name.Right(3).CompareNoCase("ZEL") == 0;
}

bool Held(const CFileException& error) {
    return error.m_cause == CFileException::sharingViolation ||
           error.m_cause == CFileException::lockViolation;
}

// Why an open of path for a change (or a read) failed for good.
RecordingFault OpenFault(const char* path, const CFileException& error, bool forChange) {
    if (error.m_cause == CFileException::fileNotFound || error.m_cause == CFileException::badPath)
        return RecordingFault::kMissing;
    // A folder of its name has taken the recording's place.
    if (KindOfPath(path) == PathKind::kFolder)
        return RecordingFault::kMissing;
    if (forChange &&
        (error.m_cause == CFileException::accessDenied || error.m_lOsError == ERROR_WRITE_PROTECT))
        return RecordingFault::kReadOnly;
    return RecordingFault::kUnreadable;
}

// The recording's file opened, for a change with the byte-range lock taken on
// it; both are let go when the object goes.
class CHeldRecording {
public:
    ~CHeldRecording() { Release(); }

    // Opens path, trying again while another copy holds it, for at most
    // kHeldWaitMs; kNone when open (and locked, for a change).
    RecordingFault Open(const char* path, bool forChange) {
        const UINT flags =
            (forChange ? CFile::modeReadWrite : CFile::modeRead) | CFile::shareDenyWrite;
        const ULONGLONG start = ::GetTickCount64();
        for (;;) {
            CFileException error;
            if (m_file.Open(path, flags, &error)) {
                if (!forChange || Lock(path))
                    return RecordingFault::kNone;
                m_file.Abort();
            } else if (!Held(error)) {
                KWTRACE_ERROR(("CHeldRecording: cannot open \"%s\", error %ld\n", path,
                               static_cast<long>(error.m_lOsError)));
                return OpenFault(path, error, forChange);
            }
            if (::GetTickCount64() - start >= kHeldWaitMs) {
                KWTRACE_ERROR(("CHeldRecording: \"%s\" was held all the while\n", path));
                return RecordingFault::kInUse;
            }
            ::Sleep(kRetryStepMs);
        }
    }

    CFile& File() { return m_file; }

    // Closes the file; false when the system reported an error of a write.
    bool Close() {
        Unlock();
        try {
            m_file.Close();
            return true;
        } catch (CException* e) {
            e->Delete();
            return false;
        }
    }

private:
    // Takes the lock on a handle of its own, which shares everything: under
    // Wine a CFile's file is a Unix descriptor, whose handle takes no
    // byte-range lock. False while another copy holds the lock. A file system
    // without byte-range locks leaves the sharing alone to keep copies apart.
    bool Lock(const char* path) {
        m_lock = ::CreateFileA(path, GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        DWORD error = ::GetLastError();
        if (m_lock != INVALID_HANDLE_VALUE) {
            if (TryLockFileRange(m_lock, kHeaderLockByte, 1, &error))
                return true;
            Unlock();
        }
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_SHARING_VIOLATION)
            return false;
        KWTRACE_ERROR(("CHeldRecording: no byte-range lock on \"%s\" (error %lu)\n", path,
                       static_cast<unsigned long>(error)));
        return true;
    }
    // Before the close: a lock that a closed handle leaves is freed only when
    // the system comes to it.
    void Unlock() {
        if (m_lock == INVALID_HANDLE_VALUE)
            return;
        OVERLAPPED at = LockByte();
        ::UnlockFileEx(m_lock, 0, 1, 0, &at);
        ::CloseHandle(m_lock);
        m_lock = INVALID_HANDLE_VALUE;
    }
    void Release() {
        Unlock();
        m_file.Abort();
    }

    CFile m_file;
    HANDLE m_lock = INVALID_HANDLE_VALUE; // owns; holds the byte-range lock
};

// Reads the header of the open file into header; kNone when it reads whole,
// *shape then the file's.
RecordingFault ReadOpenHeader(CFile& file, const char* passphrase, CKWRecordFileHdr& header,
                              SRecordingShape* shape) {
    try {
        const ULONGLONG length = file.GetLength();
        if (length < kMinFileLength)
            return RecordingFault::kCutShort;
        const uint32_t offset = header.Read(file, passphrase);
        if (offset == 0) {
            if (!header.IsEncrypted())
                return RecordingFault::kDamaged;
            return length < CKWRecordFileHdr::kV5AudioOffset ? RecordingFault::kCutShort
                                                             : RecordingFault::kNotDecrypted;
        }
        // A header with no audio after it is a recording cut at its header.
        if (length <= offset)
            return RecordingFault::kCutShort;
        *shape = ShapeOf(header, offset, length);
        return RecordingFault::kNone;
    } catch (CException* e) {
        e->Delete();
        return RecordingFault::kUnreadable;
    }
}

// The header of the file held, when it is still the recording loaded (when
// given).
RecordingFault ReadHeldHeader(CHeldRecording& held, const char* path, const char* passphrase,
                              const SRecordingShape* loaded, CKWRecordFileHdr& header,
                              SRecordingShape* shape) {
    SRecordingShape now;
    const RecordingFault read = ReadOpenHeader(held.File(), passphrase, header, &now);
    if (read != RecordingFault::kNone) {
        KWTRACE_ERROR(("The header of \"%s\" does not read (%d)\n", path, static_cast<int>(read)));
        return read;
    }
    if (loaded != nullptr && now != *loaded) {
        KWTRACE_ERROR(("\"%s\" is no longer the recording that was loaded\n", path));
        return RecordingFault::kReplaced;
    }
    if (shape != nullptr)
        *shape = now;
    return RecordingFault::kNone;
}

} // namespace

SRecordingShape ShapeOf(const CKWRecordFileHdr& header, uint32_t audioOffset,
                        ULONGLONG fileLength) {
    SRecordingShape shape;
    shape.fileLength = fileLength;
    shape.audioOffset = audioOffset;
    shape.version = header.GetStoredVersion();
    shape.format = header.GetFormat();
    shape.startTime = header.GetStartTime();
    return shape;
}

RecordingFault ReadRecordingHeader(const char* path, const char* passphrase,
                                   const SRecordingShape* loaded, CKWRecordFileHdr* header,
                                   SRecordingShape* shape) {
    if (!IsZelPath(path))
        return RecordingFault::kNoHeader;
    CHeldRecording held;
    const RecordingFault opened = held.Open(path, false);
    if (opened != RecordingFault::kNone)
        return opened;
    CKWRecordFileHdr now;
    const RecordingFault read = ReadHeldHeader(held, path, passphrase, loaded, now, shape);
    if (read == RecordingFault::kNone)
        header->CopyFrom(now);
    return read;
}

RecordingFault ChangeRecordingHeader(const char* path, const char* passphrase,
                                     const SRecordingShape* loaded, const HeaderEdit& edit,
                                     CKWRecordFileHdr* written) {
    if (!IsZelPath(path))
        return RecordingFault::kNoHeader;
    CHeldRecording held;
    const RecordingFault opened = held.Open(path, true);
    if (opened != RecordingFault::kNone)
        return opened;
    CKWRecordFileHdr before, header;
    const RecordingFault read = ReadHeldHeader(held, path, passphrase, loaded, header, nullptr);
    if (read != RecordingFault::kNone)
        return read;
    before.CopyFrom(header);
    edit(header);
    // What the file holds already is not written again: its write time, by
    // which an archive run tells a recording changed, stays.
    if (!header.HasSameRecord(before)) {
        const bool wrote = header.Write(held.File());
        if (!held.Close() || !wrote) {
            KWTRACE_ERROR(("The header of \"%s\" was not written\n", path));
            return RecordingFault::kNotWritten;
        }
    }
    if (written != nullptr)
        written->CopyFrom(header);
    return RecordingFault::kNone;
}
