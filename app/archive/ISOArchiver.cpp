// ISOArchiver.cpp: CISOArchiver. Files go into the image's tree at once (only
// their paths and sizes; the bytes are read when the image is written), each
// under a name of its own in its directory; Archive writes the image, reads it
// back and confirms the files whose bytes it holds.
#include "ISOArchiver.h"

#include "ArchivePaths.h"
#include "ISOImageReader.h"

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

// ISO-9660 names with Rock Ridge in the primary tree and a Joliet tree.
constexpr int kFormatFlags = kIsoFormat9660 | kIsoFormatRockRidge | kIsoFormatJoliet;
constexpr double kBytesPerMB = 1048576.0;
// Writing the image is the first half of the percent, reading it back the second.
constexpr double kWriteShare = 50.0;

// The image writer's progress callback carries no context of ours: the percent
// callback of the archiver made last is kept here for it.
ArchivePercentFn g_isoPercent = nullptr;

void WriteProgress(IsoVolume*, double percent) {
    if (g_isoPercent)
        g_isoPercent(percent * kWriteShare / 100.0);
}

void ReportVerified(size_t done, size_t total) {
    if (g_isoPercent && total > 0)
        g_isoPercent(kWriteShare + (100.0 - kWriteShare) * static_cast<double>(done) /
                                       static_cast<double>(total));
}

void ShowWriterError(int code) {
    AfxMessageBox(IsoErrorText(code), MB_OK | MB_ICONINFORMATION);
}

// Whether two UTF-8 names are the same name to Windows (case ignored).
bool SameNameNoCase(const std::string& a, const std::string& b) {
    const std::u16string wideA = WideFromBytes(a, CP_UTF8), wideB = WideFromBytes(b, CP_UTF8);
    return CompareStringOrdinal(WidePtr(wideA), static_cast<int>(wideA.size()), WidePtr(wideB),
                                static_cast<int>(wideB.size()), TRUE) == CSTR_EQUAL;
}

// The child of the directory whose name (ANSI) matches without regard to case.
IsoNode* FindChildNoCase(const IsoDirectory* directory, const char* ansiName) {
    const std::string name = Utf8FromAnsi(ansiName);
    for (IsoNode* child = directory->firstChild; child != nullptr; child = child->next) {
        if (SameNameNoCase(child->name, name))
            return child;
    }
    return nullptr;
}

// The name of an item that the program spells in the ANSI code page.
CKWString AnsiName(const std::string& utf8) {
    return BytesFromWide(WideFromBytes(utf8, CP_UTF8), CP_ACP).c_str();
}

} // namespace

CISOArchiver::CISOArchiver(ArchivePercentFn percent) : m_volume(std::make_unique<IsoVolume>()) {
    g_isoPercent = percent;
    Reset();
}

CISOArchiver::~CISOArchiver() = default;

void CISOArchiver::NewVolume() {
    m_added.clear();
    m_path.Empty();
    m_stop = false;
    const int result = IsoInitVolume(m_volume.get(), false);
    if (result < 1) {
        KWTRACE_ERROR(("Archiver: no ISO image volume: %s", IsoErrorText(result)));
        ShowWriterError(result);
    }
}

void CISOArchiver::Reset() {
    IArchiver::Reset();
    NewVolume();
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

int CISOArchiver::MakeDirectories(const CKWString& subfolder, CKWString* name,
                                  std::string* imagePath) {
    *name = "/";
    *imagePath = "/";
    IsoDirectory* current = &m_volume->root;
    const char* rest = subfolder;
    while (*rest != '\0') {
        const char* end = std::strchr(rest, '\\');
        const size_t length = end ? static_cast<size_t>(end - rest) : std::strlen(rest);
        const CKWString piece = CKWString(rest).Left(static_cast<unsigned>(length));
        rest += end ? length + 1 : length;
        if (piece.IsEmpty())
            continue;
        IsoNode* existing = FindChildNoCase(current, piece);
        CKWString directoryName = piece;
        if (existing != nullptr && existing->IsDirectory()) {
            directoryName = AnsiName(existing->name);
        } else {
            // A file of that name is there already: the folder gets a name of its own.
            if (existing != nullptr)
                directoryName = UniqueArchiveName(piece, [current](const char* candidate) {
                    return FindChildNoCase(current, candidate) != nullptr;
                });
            if (directoryName.IsEmpty())
                return kIsoErrTooManyCollisions;
            const int made = IsoCreateDirectory(m_volume.get(), *name, directoryName);
            if (made < 1)
                return made;
            const std::string made8 = Utf8FromAnsi(static_cast<const char*>(directoryName));
            existing = IsoChildDirectory(current, made8.data(), made8.size());
            if (existing == nullptr)
                return kIsoErrInternal;
        }
        current = static_cast<IsoDirectory*>(existing);
        *name += directoryName + "/";
        *imagePath += current->name + "/";
    }
    return kIsoOk;
}

int CISOArchiver::AddFile(const char* target, const char* source, const char* subfolder,
                          LONG /*fileTime*/) {
    m_path = target;
    if (m_stop || IsOverLimit())
        return -1;
    const CKWString sourcePath = source;
    const int slash = std::max(sourcePath.ReverseFind('\\'), sourcePath.ReverseFind('/'));
    const CKWString fileName = sourcePath.Mid(slash + 1);

    CKWString directory;
    std::string imageDirectory;
    int result = MakeDirectories(CleanArchiveSubfolder(subfolder), &directory, &imageDirectory);
    CKWString name;
    if (result >= 1) {
        IsoDirectory* folder = nullptr;
        result = IsoFindDirectory(m_volume.get(), directory, &folder);
        if (result >= 1) {
            name = UniqueArchiveName(fileName, [folder](const char* candidate) {
                return FindChildNoCase(folder, candidate) != nullptr;
            });
            result = name.IsEmpty()
                         ? kIsoErrTooManyCollisions
                         : IsoAddFromDiskAs(m_volume.get(), source, directory, name, nullptr);
        }
    }
    if (result < 1) {
        KWTRACE_ERROR(
            ("Archiver: %s not added to the ISO image: %s", source, IsoErrorText(result)));
        if (!m_stop)
            ShowWriterError(result);
        return -1;
    }
    m_added.push_back({sourcePath, directory + name,
                       imageDirectory + Utf8FromAnsi(static_cast<const char*>(name))});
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
        const int written = IsoWriteImage(
            m_path, m_volume.get(), std::time(nullptr), kFormatFlags, WriteProgress,
            m_replaceTarget ? IsoTargetMode::kReplaceExisting : IsoTargetMode::kRefuseExisting);
        if (written >= 1) {
            result = Verify();
        } else {
            KWTRACE_ERROR(("Archiver: ISO image %s not written: %s",
                           static_cast<const char*>(m_path), IsoErrorText(written)));
            if (!m_stop)
                ShowWriterError(written);
            result = -1;
        }
    }
    NewVolume();
    return result;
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
        same[index] = reader.SameAsFile(*item, m_added[index].source);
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
