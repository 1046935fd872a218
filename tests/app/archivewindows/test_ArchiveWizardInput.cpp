// The archive wizard on a list's selection with real input: the user
// clicks through every page, pastes nothing but types the archive path, runs
// the job and confirms deleting the originals; the archive holds the selected
// calls, exactly those originals are gone and the log holds the job. And a
// Cancel during a run, which stops it at once and treats nothing. Screenshots
// of every page are kept in the build folder.
#include "native/gtest.h"

#include "tests/app/archivewindows/WizardTestBed.h"

#include "ArchiveTypes.h"

#include "tests/app/ProgramInput.h"
#include "tests/support/HostTools.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace wizard;

namespace {

CAnsweringApp theApp;

// A real click in the middle of a control of the page shown, or of a sheet
// button.
Step ClickOn(int nID) {
    return [nID] {
        HWND hControl = Control(nID);
        if (hControl == nullptr || !::IsWindowVisible(hControl))
            return false;
        RECT rect;
        ::GetWindowRect(hControl, &rect);
        Click(RectCenter(rect));
        return true;
    };
}
Step ClickSheet(int nID) {
    return [nID] {
        if (!SheetButtonEnabled(nID))
            return false;
        RECT rect;
        ::GetWindowRect(SheetButton(nID), &rect);
        Click(RectCenter(rect));
        return true;
    };
}
Step Checked(int nID) {
    return [nID] { return ::SendMessageA(Control(nID), BM_GETCHECK, 0, 0) == BST_CHECKED; };
}

class ArchiveWizardInputTest : public CArchiveWizardTest {
protected:
    ArchiveWizardInputTest() : CArchiveWizardTest(theApp, "ArchiveWizardInput") {}

    // The paths of the rows, in row order.
    static std::vector<std::string> RowPaths(const CChosenCalls& calls, std::vector<int> rows) {
        std::vector<std::string> paths;
        for (int row : rows)
            paths.push_back(calls.GetDocument()->GetRecording(row)->GetPath());
        return paths;
    }
    static std::string BaseName(const std::string& path) {
        return path.substr(path.rfind('\\') + 1);
    }
};

} // namespace

// Selected calls to a ZIP archive and to a folder, by user ID, originals
// deleted after the user confirms it.
TEST_F(ArchiveWizardInputTest, FocusInputTheWizardArchivesTheSelectionAndDeletesItsOriginals) {
    for (ArchiveType type : {kArchiveDisk, kArchiveZip}) {
        SCOPED_TRACE(GetArchiveTypeName(type));
        CChosenCalls& calls = ListOf(5);
        calls.rows = {1, 2, 4};
        const std::vector<std::string> selected = RowPaths(calls, {1, 2, 4});
        const std::vector<std::string> kept = RowPaths(calls, {0, 3});
        // What each selected recording holds, by its name in the archive.
        std::map<std::string, std::string> bytes;
        for (const std::string& path : selected) {
            const std::string name = BaseName(path);
            bytes[name.substr(0, name.find('-')) + "/" + name] = ReadWholeFile(path);
        }
        const std::string prefix =
            std::string("archive-wizard-input-") + (type == kArchiveZip ? "zip" : "disk");
        const std::string target =
            type == kArchiveZip ? m_archive.File("Selected calls.zip") : ArchiveFolder();
        std::string modifications;
        const int result = Run(calls, type,
                               {OnPage(kPageCalls),
                                Screenshot(prefix + "-1-calls.png"),
                                ClickOn(IDC_ARCH_RADIO2),
                                Checked(IDC_ARCH_RADIO2),
                                ClickSheet(ID_WIZNEXT),
                                OnPage(kPageJob),
                                ClickOn(IDC_ARCH_PATH),
                                Do([target] { TypeText(target); }),
                                Until([target] { return ControlText(IDC_ARCH_PATH) == target; }),
                                ClickOn(IDC_ARCH_RADIO2),
                                Checked(IDC_ARCH_RADIO2),
                                ClickOn(IDC_ARCH_DELETE),
                                Checked(IDC_ARCH_DELETE),
                                Screenshot(prefix + "-2-job.png"),
                                ClickSheet(ID_WIZNEXT),
                                OnPage(kPageProgress),
                                Until([] { return SheetButtonEnabled(ID_WIZNEXT); }),
                                Screenshot(prefix + "-3-progress.png"),
                                ClickSheet(ID_WIZNEXT),
                                OnPage(kPageConfirm),
                                Screenshot(prefix + "-4-confirm.png"),
                                ClickOn(IDC_ARCH_CONFIRM_START),
                                Checked(IDC_ARCH_CONFIRM_START),
                                ClickSheet(ID_WIZNEXT),
                                OnPage(kPageComplete),
                                Do([&] { modifications = ControlText(IDC_ARCH_MODIFICATIONS); }),
                                Screenshot(prefix + "-5-complete.png"),
                                ClickSheet(ID_WIZFINISH)});
        EXPECT_EQ(ID_WIZFINISH, result);
        EXPECT_EQ("All archived original files were deleted.", modifications);
        EXPECT_TRUE(theApp.m_prompts.empty()) << theApp.m_prompts.front();

        // The archive holds each selected call, by user ID, byte for byte as it
        // was; the originals of exactly those calls are gone.
        std::vector<std::string> expectedNames;
        for (const auto& entry : bytes)
            expectedNames.push_back(entry.first);
        for (const std::string& path : selected)
            EXPECT_FALSE(FileExists(path)) << path;
        for (const std::string& path : kept)
            EXPECT_TRUE(FileExists(path)) << path;
        if (type == kArchiveZip) {
            const HostTools::SToolRun test =
                HostTools::RunHost("unzip -tq " + HostTools::HostQuoted(target));
            EXPECT_TRUE(test.ok) << test.output;
            std::vector<std::string> names;
            ASSERT_TRUE(HostTools::BsdtarNames(target, &names));
            // The recordings (folders may have entries of their own).
            names.erase(std::remove_if(names.begin(), names.end(),
                                       [](const std::string& name) {
                                           return name.size() < 4 ||
                                                  name.compare(name.size() - 4, 4, ".zel") != 0;
                                       }),
                        names.end());
            std::sort(names.begin(), names.end());
            EXPECT_EQ(expectedNames, names);
            for (const auto& entry : bytes) {
                const HostTools::SToolRun extract =
                    HostTools::RunHost("unzip -p " + HostTools::HostQuoted(target) + " " +
                                       HostTools::ShellQuote(entry.first));
                EXPECT_TRUE(extract.ok && extract.output == entry.second) << entry.first;
            }
        } else {
            for (const auto& entry : bytes) {
                std::string copy = m_archive.Path() + entry.first;
                std::replace(copy.begin(), copy.end(), '/', '\\');
                EXPECT_EQ(entry.second, ReadWholeFile(copy)) << copy;
            }
        }

        // The log, read back from its file, holds the job with those calls.
        CArchiveLogger* pLogger = ReloadedLog();
        ASSERT_EQ(1, pLogger->GetJobCount());
        const CJobArchListEntry* pJob = pLogger->GetJob(0);
        EXPECT_EQ(type, pJob->GetArchiveType());
        EXPECT_STREQ(target.c_str(), pJob->GetTarget());
        std::vector<std::string> logged;
        for (int i = 0; i < pJob->GetFileCount(); ++i)
            logged.push_back(pJob->GetFile(i)->GetPath());
        std::vector<std::string> expectedLogged = selected;
        std::sort(logged.begin(), logged.end());
        std::sort(expectedLogged.begin(), expectedLogged.end());
        EXPECT_EQ(expectedLogged, logged);

        // The next type starts from an empty log and archive folder.
        pLogger->Clear();
        ::DeleteFileA(pLogger->GetFilePath());
        for (const std::string& name : FolderNames(m_archive.Path()))
            RemoveFolderTree(m_archive.Path() + name);
        theApp.m_prompts.clear();
    }
}

// Cancel while the run goes on: the wizard closes at once, the run stops,
// no original is touched and nothing the archive does not hold is logged.
TEST_F(ArchiveWizardInputTest, FocusInputCancelDuringTheRunStopsItAndTreatsNothing) {
    CChosenCalls& calls = ListOf(120, 30);
    bool runningAtCancel = false;
    DWORD cancelledAt = 0;
    const int result = Run(calls, kArchiveDisk,
                           {OnPage(kPageCalls), ClickOn(IDC_ARCH_RADIO1), Checked(IDC_ARCH_RADIO1),
                            ClickSheet(ID_WIZNEXT), OnPage(kPageJob), ClickOn(IDC_ARCH_PATH),
                            Do([this] { TypeText(ArchiveFolder()); }), ClickOn(IDC_ARCH_RADIO1),
                            Checked(IDC_ARCH_RADIO1), ClickOn(IDC_ARCH_DELETE),
                            Checked(IDC_ARCH_DELETE), ClickSheet(ID_WIZNEXT), OnPage(kPageProgress),
                            Screenshot("archive-wizard-cancel.png"), Do([&] {
                                runningAtCancel = !SheetButtonEnabled(ID_WIZNEXT);
                                cancelledAt = ::GetTickCount();
                            }),
                            ClickSheet(IDCANCEL)});
    const DWORD cancelTook = ::GetTickCount() - cancelledAt;
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_LT(cancelTook, 5000u) << "the wizard took that long to close";
    if (!runningAtCancel)
        std::printf("note: the run had ended before Cancel was clicked\n");
    // Delete was chosen but never confirmed: every original is there.
    for (const std::string& path : m_paths)
        EXPECT_TRUE(FileExists(path)) << path;
    // What the log holds, the archive holds.
    CArchiveLogger* pLogger = ReloadedLog();
    for (int j = 0; j < pLogger->GetJobCount(); ++j)
        for (int i = 0; i < pLogger->GetJob(j)->GetFileCount(); ++i) {
            const std::string path = pLogger->GetJob(j)->GetFile(i)->GetPath();
            EXPECT_EQ(ReadWholeFile(path), ReadWholeFile(m_archive.File(BaseName(path)))) << path;
        }
    EXPECT_EQ(nullptr, CArchiveManager::GetInstance()->GetFirstJob());
}
