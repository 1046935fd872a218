// ZIPArchiver.cpp: CZIPArchiver and its progress callback.
#include "ZIPArchiver.h"

#include "ArchivePaths.h"
#include "ArchiveTypes.h"
#include "Common/TraceLog.h"
#include "ZipArchive/ZipArchive.h"
#include "ZipArchive/ZipException.h"
#include "framework/Exception.h"
#include "framework/File.h"

#include <algorithm>
#include <new>

namespace {

// Where a run writes the new archive: beside the target, so that the final
// rename stays on one volume. A run killed midway leaves it behind; the next
// job into that archive removes it.
const char kPartialSuffix[] = ".partial~";

// Large reads keep the number of calls into Wine low on big recordings.
const DWORD kReadBlock = 1 << 20;

CKWString DescribeException(CException* e) {
    char text[512] = "";
    e->GetErrorMessage(text, sizeof text);
    return text;
}

bool ReadFileSize(const char* path, ULONGLONG& size) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(path, GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    size = (ULONGLONG(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return true;
}

// Whether the source can be opened for reading as the ZIP classes open it:
// when it cannot, a failed add was the source's fault, not the archive's.
bool SourceReadable(const char* path) {
    CFile file;
    return file.Open(path, CFile::modeRead | CFile::shareDenyNone) != FALSE;
}

// Why a source that the archive did not take was left out.
ArchiveLeftOut WhyNotTaken(const char* path) {
    if (::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        return ArchiveLeftOut::kGone;
    return SourceReadable(path) ? ArchiveLeftOut::kNotWritten : ArchiveLeftOut::kUnreadable;
}

// Closes an archive that failed; a second failure while closing changes nothing.
void CloseAfterFailure(CZipArchive& zip) {
    try {
        zip.CloseArchive(CZipArchive::afAfterException);
    } catch (CException* e) {
        e->Delete();
    }
}

// Puts the archive's bytes on the disk before it takes the old archive's place.
bool FlushToDisk(const char* path) {
    HANDLE hFile = ::CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    const BOOL flushed = ::FlushFileBuffers(hFile);
    ::CloseHandle(hFile);
    return flushed != FALSE;
}

// Adds the source under name; false when it was left out and the archive is
// as it was: refused before anything was written (it would need Zip64, or the
// archive holds all the entries it can), or the source could not be read.
// Throws when the archive itself failed.
bool AddFromDisk(CZipArchive& zip, const CKWString& source, const CKWString& name) {
    try {
        if (zip.AddFileFromDisk(source, name, -1, zipsmSafeSmart, kReadBlock))
            return true;
        KWTRACE_ERROR(
            ("Archiver: %s left out: the archive holds all it can", source.operator const char*()));
    } catch (CZipException* e) {
        if (e->m_iCause != CZipException::tooBigSize && SourceReadable(source))
            throw;
        KWTRACE_ERROR(("Archiver: %s left out: %s", source.operator const char*(),
                       DescribeException(e).operator const char*()));
        e->Delete();
    } catch (CFileException* e) {
        if (SourceReadable(source))
            throw;
        KWTRACE_ERROR(("Archiver: %s left out: %s", source.operator const char*(),
                       DescribeException(e).operator const char*()));
        e->Delete();
    }
    return false;
}

} // namespace

void CZIPArchiver::CProgressCallback::StartRun(size_t queued) {
    m_queued = queued;
    m_done = 0;
    Report(0);
}

void CZIPArchiver::CProgressCallback::FileDone() {
    ++m_done;
    Report(double(m_done));
}

bool CZIPArchiver::CProgressCallback::Callback(DWORD) {
    double part = 0;
    if (m_uTotalToProcess > 0)
        part = std::min(1.0, double(m_uProcessed) / double(m_uTotalToProcess));
    Report(double(m_done) + part);
    // A stop waits for the entry in hand: cutting it off would only lose it.
    return true;
}

void CZIPArchiver::CProgressCallback::Report(double filesDone) const {
    if (!m_percent)
        return;
    m_percent(m_queued == 0 ? 100.0 : std::min(100.0, 100.0 * filesDone / double(m_queued)));
}

// The percent measures the run's own queue, so the holder's divisor is not needed.
CZIPArchiver::CZIPArchiver(ArchivePercentFn percent, DWORD) : m_progress(percent) {
    Reset();
}

CZIPArchiver::~CZIPArchiver() = default;

int CZIPArchiver::AddFile(const char* target, const char* source, const char* subfolder, LONG) {
    if (!target || !*target || !source || !*source)
        return kArchiveFailed;
    m_queue.push_back({target, source, subfolder});
    return 0;
}

void CZIPArchiver::RemoveLeftovers(const char* target) {
    if (target && *target)
        RemoveLeftoverFile(CKWString(target) + kPartialSuffix);
}

int CZIPArchiver::Stop() {
    m_stopRequested = true;
    return 0;
}

LONGLONG CZIPArchiver::GetSizeMB() const {
    return LONGLONG(m_size / 1048576);
}

void CZIPArchiver::Reset() {
    IArchiver::Reset();
    // Files of a job that never reached Archive must not go into the next one.
    m_queue.clear();
    m_stopRequested = false;
}

int CZIPArchiver::Archive() {
    m_size = 0;
    m_count = 0;
    m_confirmed.clear();
    m_confirmedNames.clear();
    std::vector<SEntry> queue;
    queue.swap(m_queue);
    m_progress.StartRun(queue.size());

    // The manager gives one target per job; entries for another go to theirs.
    std::vector<CKWString> targets;
    for (const SEntry& entry : queue)
        if (std::none_of(targets.begin(), targets.end(), [&](const CKWString& target) {
                return target.CompareNoCase(entry.target) == 0;
            }))
            targets.push_back(entry.target);

    int result = 0;
    for (const CKWString& target : targets) {
        if (m_stopRequested)
            break;
        std::vector<const SEntry*> entries;
        for (const SEntry& entry : queue)
            if (target.CompareNoCase(entry.target) == 0)
                entries.push_back(&entry);
        if (ArchiveTarget(target, entries) != 0) {
            result = kArchiveFailed;
            break;
        }
    }
    m_count = int(m_confirmed.size());
    m_stopRequested = false;
    return result;
}

int CZIPArchiver::ArchiveTarget(const CKWString& target,
                                const std::vector<const SEntry*>& entries) {
    const DWORD attributes = ::GetFileAttributesA(target);
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        KWTRACE_ERROR(
            ("Archiver: %s is a folder, not a ZIP archive", target.operator const char*()));
        return kArchiveFailed;
    }
    const CKWString partial = target + kPartialSuffix;
    const bool addToOld = exists && !m_replaceTarget;
    if (addToOld && !::CopyFileA(target, partial, FALSE)) {
        KWTRACE_ERROR(("Archiver: cannot copy %s to %s (error %u)", target.operator const char*(),
                       partial.operator const char*(), static_cast<unsigned>(::GetLastError())));
        ::DeleteFileA(partial);
        return kArchiveFailed;
    }

    std::vector<SAdded> added;
    std::vector<const SAdded*> verified;
    bool ok = false;
    try {
        CZipArchive zip;
        zip.SetActionCallback(&m_progress, CZipActionCallback::cbAdd |
                                               CZipActionCallback::cbAddTmp |
                                               CZipActionCallback::cbAddStore);
        try {
            zip.OpenArchive(partial, addToOld ? CZipArchive::zipOpen : CZipArchive::zipCreate);
            AddEntries(zip, entries, added);
            zip.CloseArchive();
        } catch (...) {
            CloseAfterFailure(zip);
            throw;
        }
        if (m_stopRequested) {
            // A cancel takes effect at once: reading back what was added could
            // take as long as the run so far, so the new archive is dropped and
            // the old one stays as it was.
            KWTRACE(("Archiver: cancelled, %s stays as it was", target.operator const char*()));
            added.clear();
        }
        ok = added.empty() || (FlushToDisk(partial) && Verify(partial, added, verified));
    } catch (CException* e) {
        KWTRACE_ERROR(("Archiver: writing %s failed: %s", target.operator const char*(),
                       DescribeException(e).operator const char*()));
        e->Delete();
    } catch (const std::bad_alloc&) {
        KWTRACE_ERROR(("Archiver: out of memory writing %s", target.operator const char*()));
    }

    if (!ok || added.empty()) {
        // Nothing new, or nothing sound: the old archive stays as it was.
        ::DeleteFileA(partial);
        return ok ? 0 : kArchiveFailed;
    }
    if (!::MoveFileExA(partial, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        KWTRACE_ERROR(("Archiver: cannot replace %s (error %u)", target.operator const char*(),
                       static_cast<unsigned>(::GetLastError())));
        ::DeleteFileA(partial);
        return kArchiveFailed;
    }
    for (const SAdded* entry : verified)
        Confirm(entry->source, entry->name);
    return 0;
}

void CZIPArchiver::AddEntries(CZipArchive& zip, const std::vector<const SEntry*>& entries,
                              std::vector<SAdded>& added) {
    for (const SEntry* entry : entries) {
        if (m_stopRequested)
            break;
        const CKWString folder = CleanArchiveSubfolder(entry->subfolder);
        const CKWString fileName = FindFileBaseName(entry->source);
        const CKWString wanted = folder.IsEmpty() ? fileName : folder + "\\" + fileName;
        const CKWString name = UniqueArchiveName(wanted, [&zip](const char* candidate) {
            return zip.FindEntry(candidate, CZipArchive::ffNoCaseSens) != 0xFFFF;
        });

        bool taken = false;
        if (name.IsEmpty()) {
            KWTRACE_ERROR(("Archiver: %s left out: every numbered name is taken",
                           entry->source.operator const char*()));
            LeaveOut(entry->source, ArchiveLeftOut::kNotWritten);
        } else {
            taken = AddFromDisk(zip, entry->source, name);
            if (!taken)
                LeaveOut(entry->source, WhyNotTaken(entry->source));
        }
        if (taken) {
            m_size = zip.GetArchiveLength();
            if (IsOverLimit()) {
                // The entry just added is the last one: by index, never by a
                // name that an older entry may share.
                zip.RemoveLastEntry(true);
                m_size = zip.GetArchiveLength();
                KWTRACE(("Archiver: %s left out: over the size limit",
                         entry->source.operator const char*()));
                LeaveOut(entry->source, ArchiveLeftOut::kSizeLimit);
            } else {
                added.push_back({entry->source, name, WORD(zip.GetCount() - 1)});
            }
        }
        m_progress.FileDone();
    }
}

bool CZIPArchiver::Verify(const char* path, const std::vector<SAdded>& added,
                          std::vector<const SAdded*>& verified) {
    CZipArchive zip;
    zip.OpenArchive(path, CZipArchive::zipOpenReadOnly);
    std::vector<char> buffer(kReadBlock);
    bool sound = true;
    try {
        for (const SAdded& entry : added) {
            CZipFileHeader* header = zip.GetEntryInfo(entry.index);
            if (!header || header->GetFileName().Compare(entry.name) != 0 ||
                !zip.OpenEntryForExtraction(entry.index)) {
                sound = false;
                break;
            }
            ULONGLONG read = 0;
            while (DWORD n = zip.ReadEntryData(buffer.data(), kReadBlock))
                read += n;
            // A bad CRC throws here.
            if (zip.CloseExtractedEntry() != CZipArchive::ceOk) {
                sound = false;
                break;
            }
            // A source that changed since it was read is not what the archive holds.
            ULONGLONG size = 0;
            if (ReadFileSize(entry.source, size) && size == read)
                verified.push_back(&entry);
            else {
                KWTRACE_ERROR(("Archiver: %s changed while it was archived",
                               entry.source.operator const char*()));
                LeaveOut(entry.source, ArchiveLeftOut::kChanged);
            }
        }
    } catch (...) {
        CloseAfterFailure(zip);
        throw;
    }
    zip.CloseArchive();
    return sound;
}
