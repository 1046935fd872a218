// The start's read of an archive log that a crash left zeroed from its last
// path on: a log of 3 jobs of 20 calls each whose end is a run of NUL bytes,
// 64 KB, 256 KB and 1 MB long, loaded as the main frame loads it before its
// window shows (read, salvaged, set aside and written readable again). Beside
// it, in the same run, its anchor: the marking of the NUL bytes as the salvage
// did it before, which looked back from each NUL for the tag it lay in, so
// that its time grew with the square of the run (a megabyte takes minutes).
// Bytes per second are bytes of the run. Run through scripts/bench.sh, on an
// idle machine and on a busy one.
#include "native/benchmark.h"

#include "ArchiveLogger.h"
#include "ArchiveTypes.h"
#include "JobArchListEntry.h"
#include "tests/support/TempFolder.h"

#include "Common/KWFileListEntry.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

namespace {

const int kJobs = 3;
const int kCallsPerJob = 20;

// The log's text, its last path and all after it a run of NUL bytes.
std::string ZeroedLog(const CTempFolder& folder, size_t runBytes) {
    const std::string path = folder.File("whole.log");
    CArchiveLogger::DeleteInstance();
    CArchiveLogger* log = CArchiveLogger::GetInstance();
    log->SetFilePath(path.c_str());
    for (int job = 1; job <= kJobs; ++job) {
        CJobArchListEntry entry;
        entry.SetTime(1700000000 + job * 1000);
        entry.SetArchiveType(kArchiveZip);
        entry.SetTarget(("D:\\Archives\\job" + std::to_string(job) + ".zip").c_str());
        entry.SetCallCount(kCallsPerJob);
        for (int call = 1; call <= kCallsPerJob; ++call) {
            CKWFileListEntry recording;
            recording.SetPath(("C:\\Recordings\\AGENT" + std::to_string(job) + "-" +
                               std::to_string(1000 + call) + ".zel")
                                  .c_str());
            recording.m_startTime = 1700000000 + job * 1000 + call;
            entry.AddFile(recording);
        }
        log->AddJob(entry);
    }
    log->Save();
    CArchiveLogger::DeleteInstance();
    const std::string whole = ReadWholeFile(path);
    DeleteFileA(path.c_str());
    const size_t last = whole.rfind("<file>");
    if (last == std::string::npos)
        return std::string();
    return whole.substr(0, last + 6 + 10) + std::string(runBytes, '\0');
}

void DeleteSetAside(const CTempFolder& folder) {
    for (const std::string& name : FolderNames(folder.Path())) {
        if (name.rfind("archive.log.", 0) == 0)
            DeleteFileA(folder.File(name).c_str());
    }
}

void BM_LoadZeroedLog(benchmark::State& state) {
    const size_t runBytes = static_cast<size_t>(state.range(0));
    CTempFolder folder;
    const std::string damaged = ZeroedLog(folder, runBytes);
    const std::string path = folder.File("archive.log");
    for (auto _ : state) {
        state.PauseTiming();
        DeleteSetAside(folder);
        WriteWholeFile(path, damaged);
        CArchiveLogger::DeleteInstance();
        CArchiveLogger::GetInstance()->SetFilePath(path.c_str());
        state.ResumeTiming();
        CArchiveLogger::GetInstance()->Load(true);
    }
    // The cut job keeps the calls before its last path.
    if (CArchiveLogger::GetInstance()->GetJobCount() != kJobs)
        state.SkipWithError("the jobs around the run were not read");
    CArchiveLogger::DeleteInstance();
    DeleteSetAside(folder);
    DeleteFileA(path.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * runBytes));
}
BENCHMARK(BM_LoadZeroedLog)
    ->Arg(64 << 10)
    ->Arg(256 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);

// The anchor: the marking of the NUL bytes as the salvage did it before,
// kept here as it was.
bool OldIsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-' || c == '.' ||
           c == ':';
}

bool OldInPathText(const std::string& text, size_t at) {
    static const char* const kPathElements[] = {"file", "target"};
    const size_t open = text.rfind('<', at);
    if (open == std::string::npos)
        return false;
    const size_t close = text.find('>', open);
    if (close == std::string::npos || close > at)
        return false;
    size_t nameEnd = open + 1;
    while (nameEnd < close && OldIsNameChar(text[nameEnd]))
        ++nameEnd;
    const std::string name = text.substr(open + 1, nameEnd - open - 1);
    return std::any_of(std::begin(kPathElements), std::end(kPathElements),
                       [&](const char* path) { return lstrcmpiA(name.c_str(), path) == 0; });
}

void OldMarkLostLetters(std::string& text) {
    std::string marked;
    marked.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\0')
            marked += text[at];
        else if (OldInPathText(text, at))
            marked += '\x01';
    }
    text.swap(marked);
}

void BM_OldNulMarking(benchmark::State& state) {
    const size_t runBytes = static_cast<size_t>(state.range(0));
    CTempFolder folder;
    const std::string damaged = ZeroedLog(folder, runBytes);
    size_t marked = 0;
    for (auto _ : state) {
        std::string text = damaged;
        OldMarkLostLetters(text);
        marked = text.size();
    }
    // Every NUL lies in the text of the cut path, and leaves its place there.
    if (marked != damaged.size())
        state.SkipWithError("the run was not taken for the text of a path");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * runBytes));
}
BENCHMARK(BM_OldNulMarking)
    ->Arg(64 << 10)
    ->Arg(256 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);

} // namespace
