// Whole archive runs over real recordings, for every archive type and every
// folder structure: the archive manager walks the sources, the archiver writes
// the archive, and the originals are deleted or stripped. Each archive is then
// read by the real tools (unzip, bsdtar), and every original that is gone or
// lost its audio must be found, byte for byte, among the extracted files.
#include "ArchiveFolderMark.h"
#include "ArchiveLogger.h"
#include "ArchiveManager.h"
#include "ArchiveTypes.h"
#include "JobArchListEntry.h"

#include "Common/WidePath.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/HostTools.h"
#include "tests/support/RecordingFixtures.h"
#include "tests/support/SampleRecordings.h"
#include "tests/support/TempFolder.h"
#include "native/gtest.h"
#include "tests/support/ToldProblems.h"

#include <windows.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

CAnsweringApp theApp;

namespace {

using HostTools::HostQuoted;
using HostTools::RunHost;

// The sink of a run that keeps what the worker told it.
class CRecordingSink : public IProgressBarSink {
public:
    void Step(int percent) override {
        lastPercent = percent;
        if (onStep)
            onStep(percent);
    }
    void Start() override { ++starts; }
    void Done(CJobArchListEntry*) override { ++dones; }
    int lastPercent = -1;
    int starts = 0;
    int dones = 0;
    std::function<void(int)> onStep; // on the worker
};

// Every file below folder (a Windows path with its trailing backslash), by
// path, with its bytes.
void ReadTree(const std::string& folder, std::map<std::string, std::string>& files) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ReadTree(folder + name + "\\", files);
        else
            files[folder + name] = ReadWholeFile(folder + name);
    } while (FindNextFileA(find, &data));
    FindClose(find);
}

// Writes a file by its UTF-16 path.
bool WriteWideFile(const std::u16string& path, const std::string& bytes) {
    HANDLE file = CreateFileW(WidePtr(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    CloseHandle(file);
    return ok;
}

// The bytes of a file by its UTF-16 path; "missing" when it cannot be opened.
std::string ReadWideFile(const std::u16string& path) {
    HANDLE file = CreateFileW(WidePtr(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "missing";
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

std::string BaseName(const std::string& path) {
    return path.substr(path.find_last_of('\\') + 1);
}

// The fixture: two folders of sample recordings with the same names (every
// coding, some encrypted), a configuration of its own for the archive log.
class ArchiveRuns : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateDirectoryA(Sources().c_str(), nullptr));
        for (const char* folder : {"north", "south"}) {
            const std::string path = Sources() + folder + "\\";
            ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
            ASSERT_FALSE(MakeSampleRecordings(path).empty());
        }
        // A folder whose name looks like a recording's.
        ASSERT_TRUE(CreateDirectoryA((Sources() + "north\\held.zel").c_str(), nullptr));
        ASSERT_TRUE(WriteWholeFile(Sources() + "north\\held.zel\\inner-1.zel",
                                   MakeHeaderV2to4(4, 1440, RecordingFields()) + "audio"));
        ReadTree(Sources(), m_before);
        CArchiveLogger::GetInstance()->SetFilePath(m_temp.File("archive.log").c_str());
        CArchiveLogger::GetInstance()->Clear();
    }
    void TearDown() override {
        CArchiveManager::DeleteInstance();
        CArchiveLogger::DeleteInstance();
    }

    std::string Sources() const { return m_temp.File("calls\\"); }

    // Runs one job over the sources; the progress record at its end.
    SArchiveProgress Run(ArchiveType type, int structure, int processing,
                         const std::string& target) {
        CJobArchListEntry job;
        CKWFileListEntry source;
        source.SetPath(Sources().substr(0, Sources().size() - 1).c_str());
        job.AddFile(source);
        job.SetCallCount(1);
        job.SetArchiveType(type);
        job.SetStructureType(structure);
        job.SetMediaProcessing(processing);
        job.SetTarget(target.c_str());
        CArchiveManager* manager = CArchiveManager::GetInstance();
        manager->AddJob(job, &m_sink);
        manager->Start(0);
        manager->Wait();
        // As the schedule and the wizard do: the job's files become the ones
        // the archive holds, then those are treated.
        CJobArchListEntry* done = manager->GetFirstJob();
        std::vector<CArchiveFileListEntry> archived;
        manager->GetArchivedFiles(archived, false);
        done->ClearFiles();
        for (const CArchiveFileListEntry& file : archived)
            done->AddFile(file);
        manager->ProcessOriginals(done);
        m_lastJob = *done;
        SArchiveProgress progress;
        manager->GetProgress(progress);
        manager->ClearJobs();
        return progress;
    }

    // Extracts the archive with the real tool into a new folder and reads it.
    // A folder archive is read as it is, with its mark, which must name each
    // of its copies, and only those.
    std::map<std::string, std::string> Extract(int type, const std::string& target) {
        std::map<std::string, std::string> files;
        if (type == kArchiveDisk) {
            ReadTree(target, files);
            EXPECT_EQ(1u, files.erase(target + kArchiveFolderMarkName)) << "the archive's mark";
            std::vector<SLoggedCopy> marked;
            EXPECT_TRUE(ReadArchiveFolderMark(
                WideFromBytes(target.substr(0, target.size() - 1), CP_ACP), marked));
            std::multiset<std::string> names, markedNames;
            for (const auto& file : files) {
                std::string name = BaseName(file.first);
                CharUpperBuffA(&name[0], DWORD(name.size()));
                names.insert(name);
            }
            for (const SLoggedCopy& copy : marked)
                markedNames.insert(copy.name);
            EXPECT_TRUE(names == markedNames);
            return files;
        }
        const std::string out = m_temp.File("extracted\\");
        RemoveFolderTree(out);
        EXPECT_TRUE(CreateDirectoryA(out.c_str(), nullptr));
        const HostTools::SToolRun run =
            type == kArchiveZip
                ? RunHost("unzip -q " + HostQuoted(target) + " -d " + HostQuoted(out))
                : RunHost("bsdtar -x -f " + HostQuoted(target) + " -C " + HostQuoted(out));
        EXPECT_TRUE(run.ok) << run.output;
        if (type == kArchiveZip) {
            EXPECT_TRUE(RunHost("unzip -tq " + HostQuoted(target)).ok);
        }
        ReadTree(out, files);
        return files;
    }

    // Every original that is gone, or shorter than before, has its old bytes in
    // the archive under its own name or its name with " (n)".
    void ExpectTreatedOriginalsArchived(const std::map<std::string, std::string>& archived,
                                        int* treated) {
        *treated = 0;
        for (const auto& original : m_before) {
            const std::string now = ReadWholeFile(original.first);
            const bool gone = !FileExists(original.first);
            if (!gone && now == original.second)
                continue;
            ++*treated;
            const std::string name = BaseName(original.first);
            const std::string stem = name.substr(0, name.rfind('.'));
            bool found = false;
            for (const auto& copy : archived) {
                const std::string copyName = BaseName(copy.first);
                if ((copyName == name || copyName.rfind(stem + " (", 0) == 0) &&
                    copy.second == original.second)
                    found = true;
            }
            EXPECT_TRUE(found) << original.first << " was treated but is not in the archive";
        }
    }

    CTempFolder m_temp;
    CRecordingSink m_sink;
    CJobArchListEntry m_lastJob; // as the last run left it
    std::map<std::string, std::string> m_before;
};

struct SRunCase {
    ArchiveType type;
    int structure;
    const char* target;
};

const SRunCase kRunCases[] = {
    {kArchiveDisk, kStructureNone, "out\\"},   {kArchiveDisk, kStructureUserId, "out\\"},
    {kArchiveDisk, kStructureMonth, "out\\"},  {kArchiveDisk, kStructureDirectory, "out\\"},
    {kArchiveZip, kStructureNone, "out.zip"},  {kArchiveZip, kStructureUserId, "out.zip"},
    {kArchiveZip, kStructureMonth, "out.zip"}, {kArchiveZip, kStructureDirectory, "out.zip"},
    {kArchiveIso, kStructureNone, "out.iso"},  {kArchiveIso, kStructureUserId, "out.iso"},
    {kArchiveIso, kStructureMonth, "out.iso"}, {kArchiveIso, kStructureDirectory, "out.iso"},
};

// Every type and structure with "Delete": everything is archived, every
// original is gone, and each one is in the archive; same names from the two
// folders are both kept.
TEST_F(ArchiveRuns, DeleteRemovesOnlyWhatTheArchiveHolds) {
    for (const SRunCase& c : kRunCases) {
        SCOPED_TRACE(std::string(GetArchiveTypeName(c.type)) + " structure " +
                     std::to_string(c.structure));
        const std::string target = m_temp.File(c.target);
        const SArchiveProgress progress = Run(c.type, c.structure, kMediaDelete, target);
        EXPECT_EQ(int(m_before.size()), progress.archived);
        EXPECT_EQ(int(m_before.size()), progress.handed);
        const std::map<std::string, std::string> archived = Extract(c.type, target);
        EXPECT_EQ(m_before.size(), archived.size());
        int treated = 0;
        ExpectTreatedOriginalsArchived(archived, &treated);
        EXPECT_EQ(int(m_before.size()), treated);
        // Put the originals back for the next case.
        for (const auto& original : m_before)
            ASSERT_TRUE(WriteWholeFile(original.first, original.second));
        RemoveFolderTree(target);
        DeleteFileA(target.c_str());
        CArchiveManager::GetInstance()->ClearArchivedFiles();
    }
}

// "Remove Audio" keeps a header-only original; the full recording is in the
// archive. Encrypted recordings, whose header cannot be read without the
// passphrase, are left whole.
TEST_F(ArchiveRuns, RemoveAudioLeavesHeadersAndArchivesTheAudio) {
    const std::string target = m_temp.File("audio.zip");
    const SArchiveProgress progress = Run(kArchiveZip, kStructureNone, kMediaRemoveAudio, target);
    EXPECT_EQ(int(m_before.size()), progress.archived);
    int treated = 0;
    ExpectTreatedOriginalsArchived(Extract(kArchiveZip, target), &treated);
    EXPECT_GT(treated, 0);
    for (const auto& original : m_before) {
        ASSERT_TRUE(FileExists(original.first)) << original.first;
        const std::string now = ReadWholeFile(original.first);
        EXPECT_LE(now.size(), original.second.size());
    }
}

// A second "Remove Audio" run into the same folder must not put the
// header-only originals over the full copies of the first.
TEST_F(ArchiveRuns, SecondRunNeverReplacesAnArchivedRecording) {
    const std::string target = m_temp.File("keep\\");
    Run(kArchiveDisk, kStructureUserId, kMediaRemoveAudio, target);
    CArchiveManager::GetInstance()->ClearArchivedFiles();
    Run(kArchiveDisk, kStructureUserId, kMediaRemoveAudio, target);
    std::map<std::string, std::string> copies;
    ReadTree(target, copies);
    for (const auto& original : m_before) {
        bool full = false;
        for (const auto& copy : copies)
            full = full || copy.second == original.second;
        EXPECT_TRUE(full) << original.first << " has no full copy left";
    }
}

// Recordings whose paths the ANSI code page cannot spell (a Greek letter in
// the name or in a folder's name on a Western system) cannot be archived by
// the program's paths: every type archives all the others, and the run names
// each one it left out, in its message and in the job's report (kept by the
// log), and leaves them as they are.
TEST_F(ArchiveRuns, RecordingsTheCodePageCannotNameAreNamedAsNotArchived) {
    const std::u16string north = WideFromBytes(Sources() + "north\\", CP_ACP);
    const std::u16string omega = north + u"\u03A9mega-1.zel";
    const std::u16string folder = north + u"\u0394\u03B5\u03BB\u03C4\u03B1";
    const std::u16string inner = folder + u"\\inner-2.zel";
    ASSERT_TRUE(CreateDirectoryW(WidePtr(folder), nullptr));
    RecordingFields fields;
    fields.startTime = 1700000000;
    const std::string bytes = MakeHeaderV2to4(4, 1440, fields) + "audio of the call";
    ASSERT_TRUE(WriteWideFile(omega, bytes));
    ASSERT_TRUE(WriteWideFile(inner, bytes));
    const std::string shownOmega = Sources() + "north\\?mega-1.zel";
    const std::string shownInner = Sources() + "north\\?????\\inner-2.zel";

    for (const SRunCase& c : {kRunCases[0], kRunCases[4], kRunCases[8]}) {
        SCOPED_TRACE(GetArchiveTypeName(c.type));
        theApp.m_prompts.clear();
        const std::string target = m_temp.File(c.target);
        const SArchiveProgress progress = Run(c.type, c.structure, kMediaDelete, target);
        EXPECT_EQ(int(m_before.size()), progress.archived);
        EXPECT_EQ(int(m_before.size()), progress.handed);
        const std::map<std::string, std::string> archived = Extract(c.type, target);
        EXPECT_EQ(m_before.size(), archived.size());
        int treated = 0;
        ExpectTreatedOriginalsArchived(archived, &treated);
        EXPECT_EQ(int(m_before.size()), treated);
        EXPECT_EQ(bytes, ReadWideFile(omega));
        EXPECT_EQ(bytes, ReadWideFile(inner));

        ASSERT_EQ(1u, theApp.m_prompts.size());
        const std::string& message = theApp.m_prompts[0];
        EXPECT_NE(std::string::npos, message.find("2 recording(s) not archived")) << message;
        EXPECT_NE(std::string::npos, message.find("\n" + shownOmega)) << message;
        EXPECT_NE(std::string::npos, message.find("\n" + shownInner)) << message;
        const std::vector<CKWString> skipped = m_lastJob.GetSkippedFiles();
        ASSERT_EQ(2u, skipped.size());
        const std::vector<CKWString> report = m_lastJob.GetReportLines();
        for (const std::string& shown : {shownOmega, shownInner})
            EXPECT_NE(report.end(), std::find_if(report.begin(), report.end(),
                                                 [&](const CKWString& line) {
                                                     return std::string(line) == "   " + shown;
                                                 }))
                << shown;

        // The log keeps what the job left out.
        CArchiveLogger* log = CArchiveLogger::GetInstance();
        log->Clear();
        log->AddJob(m_lastJob);
        ASSERT_TRUE(Tell(log->Save()).saved);
        ASSERT_TRUE(ReadWhole(Tell(log->Load(true))));
        ASSERT_EQ(1, log->GetJobCount());
        EXPECT_EQ(report, log->GetJob(0)->GetReportLines());

        for (const auto& original : m_before)
            ASSERT_TRUE(WriteWholeFile(original.first, original.second));
        RemoveFolderTree(target);
        DeleteFileA(target.c_str());
        CArchiveManager::GetInstance()->ClearArchivedFiles();
    }
}

// A recording that goes after the walk, before the writer reaches it, leaves
// only itself out of an ISO run: the image holds the rest, only those are
// deleted, and the run names the one it left out, with why, in its message
// and in the job's report.
TEST_F(ArchiveRuns, AnIsoSourceThatGoesMidRunLeavesOnlyItselfOut) {
    const std::string victim = std::prev(m_before.end())->first;
    theApp.m_prompts.clear();
    bool removed = false;
    // The first step comes once the source is walked.
    m_sink.onStep = [&](int) {
        if (!removed)
            removed = ::DeleteFileA(victim.c_str()) != FALSE;
    };
    const std::string target = m_temp.File("midrun.iso");
    const SArchiveProgress progress = Run(kArchiveIso, kStructureNone, kMediaDelete, target);
    m_sink.onStep = nullptr;
    ASSERT_TRUE(removed);

    EXPECT_EQ(int(m_before.size()), progress.handed);
    EXPECT_EQ(int(m_before.size()) - 1, progress.archived);
    const std::map<std::string, std::string> archived = Extract(kArchiveIso, target);
    EXPECT_EQ(m_before.size() - 1, archived.size());
    ASSERT_EQ(1u, theApp.m_prompts.size());
    const std::string& message = theApp.m_prompts[0];
    EXPECT_NE(std::string::npos, message.find("1 recording(s) not archived")) << message;
    EXPECT_NE(std::string::npos, message.find("\n" + victim + " - it was removed during the run"))
        << message;
    ASSERT_EQ(1u, m_lastJob.GetSkippedFiles().size());
    EXPECT_EQ(victim, std::string(m_lastJob.GetSkippedFiles()[0]));
    // Every other original went, and each is in the image.
    m_before.erase(victim);
    int treated = 0;
    ExpectTreatedOriginalsArchived(archived, &treated);
    EXPECT_EQ(int(m_before.size()), treated);
}

// A thousand recordings in one folder to each type: all of them archived,
// the count right, the archive readable by the real tools.
TEST_F(ArchiveRuns, AThousandRecordingsToEachType) {
    const std::string many = Sources() + "many\\";
    ASSERT_TRUE(CreateDirectoryA(many.c_str(), nullptr));
    for (int i = 0; i < 1000; ++i) {
        RecordingFields fields;
        fields.startTime = 1700000000 + i * 60;
        fields.userId = "AGENT" + std::to_string(i % 7);
        ASSERT_TRUE(WriteWholeFile(many + fields.userId + "-" + std::to_string(i) + ".zel",
                                   MakeHeaderV2to4(4, 1440, fields) + std::string(i, char(i))));
    }
    m_before.clear();
    ReadTree(Sources(), m_before);
    for (const SRunCase& c : {kRunCases[1], kRunCases[5], kRunCases[9]}) {
        SCOPED_TRACE(GetArchiveTypeName(c.type));
        const std::string target = m_temp.File(c.target);
        const SArchiveProgress progress = Run(c.type, c.structure, kMediaKeep, target);
        EXPECT_EQ(int(m_before.size()), progress.archived);
        EXPECT_EQ(m_before.size(), Extract(c.type, target).size());
        CArchiveManager::GetInstance()->ClearArchivedFiles();
    }
}

} // namespace
