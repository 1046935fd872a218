// ScoreFileFormIds.cpp: the form IDs of a folder's score files, kept between
// listings.
#include "ScoreFileFormIds.h"

#include "Common/TraceLog.h"
#include "framework/File.h"
#include "framework/FileTimes.h"
#include "framework/Sync.h"

#include <algorithm>
#include <utility>

namespace {

const char kScoreFileSuffix[] = "_score.xml";

// Longer than the coarsest step of the write times of the file systems that
// score folders lie on (FAT's two seconds).
constexpr ULONGLONG kRecentTicks = 3 * kFileTimeTicksPerSecond;

// The time before which a write time has settled: kRecentTicks before now.
// A write time ahead of this clock (another machine's) is as unsure.
ULONGLONG SettledBefore() {
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    const ULONGLONG ticks = FileTimeTicks(now);
    return ticks > kRecentTicks ? ticks - kRecentTicks : 0;
}

} // namespace

CScoreFileFormIds::CScoreFileFormIds(READ read) : m_read(std::move(read)) {
    InitializeSRWLock(&m_lock);
}

CScoreFileFormIds::~CScoreFileFormIds() = default;

std::vector<int> CScoreFileFormIds::Named(const CKWString& folder) {
    std::vector<int> named;
    if (folder.IsEmpty())
        return named;
    CExclusiveGuard guard(&m_lock);
    for (const auto& id : Refresh(folder).naming)
        named.push_back(id.first);
    return named;
}

int CScoreFileFormIds::FilesNaming(const CKWString& folder, int formId) {
    if (folder.IsEmpty())
        return 0;
    CExclusiveGuard guard(&m_lock);
    const std::map<int, int>& naming = Refresh(folder).naming;
    const auto files = naming.find(formId);
    return files == naming.end() ? 0 : files->second;
}

// A file is read when it is new, listed with another size or write time, or
// marked to be read again; one that does not read keeps what it named before.
// The files that a listing no longer shows go.
const CScoreFileFormIds::SFolder& CScoreFileFormIds::Refresh(const CKWString& folder) {
    SFolder& known = m_folders[static_cast<const char*>(folder)];
    std::vector<SListedFile> listed;
    if (!ListFolderFiles(folder, kScoreFileSuffix, listed)) {
        KWTRACE_ERROR(("Score folder %s not listed: its form IDs as it showed them last",
                       static_cast<const char*>(folder)));
        return known;
    }
    const ULONGLONG settled = SettledBefore();
    const unsigned listing = ++known.listings;
    for (SListedFile& item : listed) {
        const auto entry = known.files.try_emplace(std::move(item.name));
        SFile& file = entry.first->second;
        file.listing = listing;
        if (!entry.second && !file.readAgain && file.size == item.size &&
            file.lastWrite == item.lastWrite)
            continue;
        std::vector<int> ids;
        const bool read =
            m_read(static_cast<const char*>(folder + entry.first->first.c_str()), ids);
        if (!read && entry.second) {
            known.files.erase(entry.first); // nothing known of it: new at the next listing
            continue;
        }
        if (read)
            TakeIds(known, file, std::move(ids));
        file.size = item.size;
        file.lastWrite = item.lastWrite;
        file.readAgain = !read || item.lastWrite >= settled;
    }
    for (auto it = known.files.begin(); it != known.files.end();) {
        if (it->second.listing == listing) {
            ++it;
            continue;
        }
        TakeIds(known, it->second, {});
        it = known.files.erase(it);
    }
    return known;
}

void CScoreFileFormIds::TakeIds(SFolder& folder, SFile& file, std::vector<int> ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (int id : file.ids) {
        const auto named = folder.naming.find(id);
        if (named != folder.naming.end() && --named->second == 0)
            folder.naming.erase(named);
    }
    for (int id : ids)
        ++folder.naming[id];
    file.ids = std::move(ids);
}
