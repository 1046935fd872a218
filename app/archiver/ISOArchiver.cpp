// ISOArchiver.cpp: CISOArchiver. Files go into the image's tree at once (only
// their paths and sizes; the bytes are read when the image is written), each
// under a name of its own in its directory; Archive writes the image, reads it
// back and confirms the files whose bytes it holds.
#include "ISOArchiver.h"

#include "ArchivePaths.h"

#include "Common/AnsiText.h"
#include "Common/TraceLog.h"
#include "Common/WidePath.h"
#include "framework/WinApp.h"
#include "iso/IsoAdd.h"
#include "iso/IsoErrors.h"
#include "iso/IsoEstimate.h"
#include "iso/IsoWriter.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace {

// Puts the written image's bytes on the disk.
bool FlushImage(const char* path) {
    const HANDLE file = ::CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const BOOL flushed = ::FlushFileBuffers(file);
    ::CloseHandle(file);
    return flushed != FALSE;
}

// ISO-9660 names with Rock Ridge in the primary tree and a Joliet tree.
constexpr int kFormatFlags = kIsoFormat9660 | kIsoFormatRockRidge | kIsoFormatJoliet;
constexpr double kBytesPerMB = 1048576.0;
// What one more file or directory can add to the image besides a file's data
// rounded up to whole sectors: its records in both trees, a continuation area,
// a new sector of its directory in each tree, path table entries.
constexpr ULONGLONG kItemBound = 16 * 2048;
constexpr ULONGLONG kSectorBytes = 2048;
// Writing the image is the first half of the percent, reading it back the second.
constexpr double kWriteShare = 50.0;

void ShowWriterError(int code) {
    AfxMessageBox(IsoErrorText(code), MB_OK | MB_ICONINFORMATION);
}

// A name (ANSI) as Windows compares it: upper-cased.
std::u16string Folded(const char* ansiName) {
    std::u16string wide = WideFromBytes(ansiName, CP_ACP);
    if (!wide.empty())
        CharUpperBuffW(reinterpret_cast<LPWSTR>(&wide[0]), static_cast<DWORD>(wide.size()));
    return wide;
}

// The name of an item that the program spells in the ANSI code page.
CKWString AnsiName(const std::string& utf8) {
    return BytesFromWide(WideFromBytes(utf8, CP_UTF8), CP_ACP).c_str();
}

} // namespace

CISOArchiver::CISOArchiver(ArchivePercentFn percent)
    : m_volume(std::make_unique<IsoVolume>()), m_percent(percent) {
    Reset();
}

void CISOArchiver::WriteProgress(IsoVolume* volume, double percent) {
    // The volume's observer is the archiver that owns it (NewVolume), so two
    // archivers writing at once each hear only their own image.
    CISOArchiver* archiver = static_cast<CISOArchiver*>(volume->observer);
    if (archiver == nullptr)
        return;
    const double start = archiver->m_passStart;
    archiver->m_written = start + (kWriteShare - start) * percent / 100.0;
    if (archiver->m_percent)
        archiver->m_percent(archiver->m_written);
}

void CISOArchiver::ReportVerified(size_t done, size_t total) const {
    if (m_percent && total > 0)
        m_percent(kWriteShare +
                  (100.0 - kWriteShare) * static_cast<double>(done) / static_cast<double>(total));
}

CISOArchiver::~CISOArchiver() = default;

void CISOArchiver::NewVolume() {
    m_added.clear();
    m_names.clear();
    m_path.Empty();
    m_stop = false;
    m_addedNodes.clear();
    m_writing = nullptr;
    const int result = IsoInitVolume(m_volume.get(), false);
    if (result < 1) {
        KWTRACE_ERROR(("Archiver: no ISO image volume: %s", IsoErrorText(result)));
        ShowWriterError(result);
    }
    m_volume->observer = this;
    m_estimate = IsoEstimateImageSize(m_volume.get(), kFormatFlags);
    m_growth = 0;
}

void CISOArchiver::Reset() {
    IArchiver::Reset();
    NewVolume();
}

void CISOArchiver::RemoveLeftovers(const char* target) {
    if (!target || !*target)
        return;
    for (int attempt = 0; attempt < kIsoTemporaryNameTries; ++attempt)
        RemoveLeftoverFile(IsoTemporaryPath(target, attempt).c_str());
}

int CISOArchiver::Stop() {
    m_stop = true;
    m_volume->stop = true;
    return 0;
}

LONGLONG CISOArchiver::GetSizeMB() const {
    return static_cast<LONGLONG>(IsoEstimateImageSize(m_volume.get(), kFormatFlags) /
                                 static_cast<ULONGLONG>(kBytesPerMB));
}

bool CISOArchiver::LimitReached() {
    if (m_limitMB <= 0)
        return false;
    const ULONGLONG limit = static_cast<ULONGLONG>(m_limitMB) * static_cast<ULONGLONG>(kBytesPerMB);
    if (m_estimate + m_growth < limit)
        return false;
    m_estimate = IsoEstimateImageSize(m_volume.get(), kFormatFlags);
    m_growth = 0;
    return m_estimate >= limit;
}

int CISOArchiver::MakeDirectories(const CKWString& subfolder, IsoDirectory** directory,
                                  CKWString* name, std::string* imagePath, int* made) {
    *name = "/";
    *imagePath = "/";
    *made = 0;
    IsoDirectory* current = &m_volume->root;
    const char* rest = subfolder;
    while (*rest != '\0') {
        const char* end = std::strchr(rest, '\\');
        const size_t length = end ? static_cast<size_t>(end - rest) : std::strlen(rest);
        const CKWString piece = CKWString(rest).Left(static_cast<unsigned>(length));
        rest += end ? length + 1 : length;
        if (piece.IsEmpty())
            continue;
        auto& names = m_names[current];
        const auto existing = names.find(Folded(piece));
        CKWString directoryName = piece;
        if (existing != names.end() && existing->second != nullptr) {
            current = existing->second;
            directoryName = AnsiName(current->name);
        } else {
            // A file of that name is there already: the folder gets a name of its own.
            if (existing != names.end())
                directoryName = UniqueArchiveName(piece, [&names](const char* candidate) {
                    return names.count(Folded(candidate)) > 0;
                });
            if (directoryName.IsEmpty())
                return kIsoErrTooManyCollisions;
            const int result = IsoCreateDirectory(m_volume.get(), *name, directoryName);
            if (result < 1)
                return result;
            const std::string utf8 = Utf8FromAnsi(static_cast<const char*>(directoryName));
            IsoDirectory* child = IsoChildDirectory(current, utf8.data(), utf8.size());
            if (child == nullptr)
                return kIsoErrInternal;
            names[Folded(directoryName)] = child;
            ++*made;
            current = child;
        }
        *name += directoryName + "/";
        *imagePath += current->name + "/";
    }
    *directory = current;
    return kIsoOk;
}

int CISOArchiver::AddFile(const char* target, const char* source, const char* subfolder,
                          LONG /*fileTime*/) {
    m_path = target;
    if (m_stop)
        return -1;
    if (LimitReached()) {
        LeaveOut(source, ArchiveLeftOut::kSizeLimit);
        return -1;
    }
    const CKWString sourcePath = source;
    const int slash = std::max(sourcePath.ReverseFind('\\'), sourcePath.ReverseFind('/'));
    const CKWString fileName = sourcePath.Mid(slash + 1);

    IsoDirectory* folder = nullptr;
    CKWString directory, name;
    std::string imageDirectory;
    int made = 0;
    int result = MakeDirectories(CleanArchiveSubfolder(subfolder), &folder, &directory,
                                 &imageDirectory, &made);
    m_growth += kItemBound * static_cast<ULONGLONG>(made);
    if (result >= 1) {
        auto& names = m_names[folder];
        name = UniqueArchiveName(fileName, [&names](const char* candidate) {
            return names.count(Folded(candidate)) > 0;
        });
        result = name.IsEmpty()
                     ? kIsoErrTooManyCollisions
                     : IsoAddFromDiskAs(m_volume.get(), source, directory, name, nullptr);
    }
    if (result < 1) {
        KWTRACE_ERROR(
            ("Archiver: %s not added to the ISO image: %s", source, IsoErrorText(result)));
        if (!m_stop)
            ShowWriterError(result);
        return -1;
    }
    // The new item comes first in its directory.
    IsoNode* added = folder->firstChild;
    if (added->IsRegularFile()) {
        m_names[folder][Folded(name)] = nullptr;
        m_growth += static_cast<IsoFile*>(added)->size + kSectorBytes + kItemBound;
    } else {
        // A folder (with all it holds): no bound, the estimate is asked at once.
        m_names[folder][Folded(name)] = static_cast<IsoDirectory*>(added);
        m_estimate = IsoEstimateImageSize(m_volume.get(), kFormatFlags);
        m_growth = 0;
    }
    m_addedNodes[added] = m_added.size();
    m_added.emplace_back();
    SAdded& taken = m_added.back();
    taken.folder = folder;
    taken.item = added;
    taken.source = sourcePath;
    taken.name = directory + name;
    taken.imagePath = imageDirectory + Utf8FromAnsi(static_cast<const char*>(name));
    ++m_count;
    return 0;
}

int CISOArchiver::Archive() {
    m_confirmed.clear();
    m_confirmedNames.clear();
    int result = 0;
    if (m_added.empty()) {
        // Nothing of this job: an image written earlier stays as it is.
    } else if (m_stop) {
        KWTRACE(("Archiver: ISO image %s not written: stopped", static_cast<const char*>(m_path)));
        result = -1;
    } else {
        result = WriteAndVerify();
    }
    NewVolume();
    return result;
}

int CISOArchiver::WriteAndVerify() {
    m_passStart = 0.0;
    m_written = 0.0;
    int written = WriteImage();
    // Each pass takes at least one source out, so the passes end.
    while (written < 1 && !m_stop && LeaveOutFailedSources(written) > 0) {
        if (m_added.empty()) {
            KWTRACE_ERROR(("Archiver: ISO image %s not written: none of its sources can be read",
                           static_cast<const char*>(m_path)));
            return 0;
        }
        // The percent never goes back: the new pass fills what is left of the
        // write's half.
        m_passStart = m_written;
        written = WriteImage();
    }
    if (written >= 1 && m_flushToDisk && !FlushImage(m_path)) {
        KWTRACE_ERROR(("Archiver: ISO image %s could not be put on the disk, error %u",
                       static_cast<const char*>(m_path), static_cast<unsigned>(::GetLastError())));
        return -1;
    }
    if (written >= 1)
        return Verify();
    KWTRACE_ERROR(("Archiver: ISO image %s not written: %s", static_cast<const char*>(m_path),
                   IsoErrorText(written)));
    if (!m_stop)
        ShowWriterError(written);
    return -1;
}

int CISOArchiver::WriteImage() {
    m_writing = nullptr;
    return IsoWriteImage(m_path, m_volume.get(), std::time(nullptr), kFormatFlags, WriteProgress,
                         m_replaceTarget ? IsoTargetMode::kReplaceExisting
                                         : IsoTargetMode::kRefuseExisting);
}

size_t CISOArchiver::LeaveOutFailedSources(int result) {
    if (result != kIsoErrOpenForReading && result != kIsoErrShortRead)
        return 0;
    // The writer opens a source as it reaches it: one that went, or that
    // another program holds, stops it before its first byte; one cut short
    // while it was read stops it in its bytes.
    const SAdded* cutShort = result == kIsoErrShortRead ? m_writing : nullptr;
    std::vector<SAdded> kept;
    size_t left = 0;
    for (SAdded& added : m_added) {
        ArchiveLeftOut why = ArchiveLeftOut::kChanged;
        bool failed = &added == cutShort;
        if (!failed && added.item->IsRegularFile()) {
            const char* path = static_cast<const IsoFile*>(added.item)->sourcePath.c_str();
            IsoPathStatus status;
            IsoInputFile input;
            failed = !IsoStatPath(path, &status) || !input.Open(path);
            why = IsoPathExists(path) ? ArchiveLeftOut::kUnreadable : ArchiveLeftOut::kGone;
        }
        if (!failed || !IsoRemoveChild(m_volume.get(), added.folder, added.item)) {
            kept.push_back(std::move(added));
            continue;
        }
        KWTRACE_ERROR(("Archiver: %s left out of the ISO image %s: it cannot be read now",
                       static_cast<const char*>(added.source), static_cast<const char*>(m_path)));
        LeaveOut(added.source, why);
        ++left;
    }
    m_added.swap(kept);
    m_addedNodes.clear();
    for (size_t i = 0; i < m_added.size(); ++i)
        m_addedNodes[m_added[i].item] = i;
    return left;
}

int CISOArchiver::Verify() {
    CISOImageReader reader;
    if (!reader.Open(m_path)) {
        KWTRACE_ERROR(
            ("Archiver: ISO image %s cannot be read back", static_cast<const char*>(m_path)));
        return -1;
    }
    // Read in the order the data lies in the image.
    std::vector<std::pair<const CISOImageReader::SItem*, size_t>> found;
    for (size_t i = 0; i < m_added.size(); ++i) {
        const CISOImageReader::SItem* item = reader.Find(m_added[i].imagePath);
        if (item != nullptr)
            found.push_back({item, i});
        else
            KWTRACE_ERROR(("Archiver: %s is missing from the ISO image %s",
                           static_cast<const char*>(m_added[i].name),
                           static_cast<const char*>(m_path)));
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first->extent < b.first->extent; });
    std::vector<bool> same(m_added.size(), false);
    size_t done = 0;
    for (const auto& [item, index] : found) {
        if (m_stop) {
            KWTRACE(("Archiver: reading back the ISO image %s stopped",
                     static_cast<const char*>(m_path)));
            break;
        }
        same[index] = Holds(reader, *item, m_added[index]);
        if (!same[index])
            KWTRACE_ERROR(("Archiver: %s in the ISO image %s differs from %s",
                           static_cast<const char*>(m_added[index].name),
                           static_cast<const char*>(m_path),
                           static_cast<const char*>(m_added[index].source)));
        ReportVerified(++done, m_added.size());
    }
    bool all = true;
    for (size_t i = 0; i < m_added.size(); ++i) {
        if (same[i])
            Confirm(m_added[i].source, m_added[i].name);
        else
            all = false;
    }
    return all ? 0 : -1;
}

void CISOArchiver::FileStarts(const IsoFile* file, const IsoPathStatus& status) {
    const auto found = m_addedNodes.find(file);
    m_writing = found == m_addedNodes.end() ? nullptr : &m_added[found->second];
    if (m_writing == nullptr)
        return; // a file inside a folder that was added whole
    m_writing->written = true;
    m_writing->state = SourceStateNow(status.size, status.writeTime);
    m_writing->checksum = CArchiveChecksum();
}

void CISOArchiver::FileBytes(const unsigned char* data, size_t count) {
    if (m_writing)
        m_writing->checksum.Add(data, count);
}

bool CISOArchiver::Holds(CISOImageReader& reader, const CISOImageReader::SItem& item,
                         const SAdded& added) {
    if (!added.written) // not read while writing: compared with the source itself
        return reader.SameAsFile(item, added.source);
    CArchiveChecksum read;
    if (item.size != added.checksum.Length() || !reader.ChecksumOf(item, &read) ||
        read.Value() != added.checksum.Value())
        return false;
    switch (CheckSource(added.source, added.state)) {
    case SourceCheck::kSame:
        return true;
    case SourceCheck::kCompareBytes:
        return reader.SameAsFile(item, added.source);
    case SourceCheck::kChanged:
        break;
    }
    return false;
}
