// A call's header changed by the program itself, ZelDorvane.exe, driven from
// outside with real mouse input, while another user's copy of the program (in
// this test's process) changes the same recording: the other copy writes a
// Caller ID and a comment after the program loaded the call, and the
// program's mark from the list's button goes on top of them. A mark that the
// file refuses (made read-only) is told as such, and is not written at the
// program's exit after the file became writable again. The message box's
// screenshot is kept in the test's working folder.
#include "native/gtest.h"

#include "ListCommandsRes.h"
#include "resource.h"

#include "tests/app/ProgramInput.h"
#include "tests/app/RunningProgram.h"
#include "tests/support/ReadOnlyFile.h"
#include "tests/support/SampleRecordings.h"
#include "tests/support/TempFolder.h"

#include "Common/KWRecordFileHdr.h"
#include "Common/RecordingHeaderChange.h"

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

const char kTheirCallerId[] = "<555 0100";
const char kTheirComment[] = "B: promised a call back";

// The recording's header as another reader finds it; its important flag is
// -1 when it does not read.
struct SStored {
    int important = -1;
    std::string callerId, comment;
};

SStored Stored(const std::string& path) {
    CKWRecordFileHdr header;
    SStored stored;
    if (header.LoadFromFile(path.c_str(), "") == 0)
        return stored;
    stored.important = header.GetImportant();
    stored.callerId = header.GetCallerId().GetString();
    stored.comment = header.GetComment().GetString();
    return stored;
}

class HeaderWritesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        for (const SSampleRecording& sample : PrepareSamples(m_temp.File("calls"))) {
            if (!sample.encrypted && !sample.important && m_calls.size() < 2)
                m_calls.push_back(sample.path);
        }
        ASSERT_EQ(2u, m_calls.size());
    }

    CTempFolder m_temp;
    std::vector<std::string> m_calls;
};

TEST_F(HeaderWritesEndToEnd,
       AnotherCopysChangeStaysUnderTheProgramsMarkAndARefusalIsNeverWrittenLaterInputScreen) {
    CPrivateConfiguration configuration;
    ASSERT_TRUE(SavePlayHistory(m_calls));
    CProgram program;
    ASSERT_TRUE(program.Start());
    const HWND hMain = program.WaitForWindow("Zel Moxel");
    ASSERT_NE(nullptr, hMain);
    HWND hList = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (hList = VisibleListWithCount(hMain, 2)) != nullptr; }))
        << "the play history opens at start-up";
    ::Sleep(700); // the new list takes its first selection before the user's
    Foreground(hMain);
    // The first call selected, which loads it into the player.
    Click(ListRowPoint(hList, 0));
    ASSERT_TRUE(WaitFor(
        [&] { return ::SendMessageA(hList, LVM_GETNEXTITEM, -1, LVNI_SELECTED) == 0; }, 5000));

    // The other user's copy writes into both calls now.
    for (const std::string& path : m_calls) {
        ASSERT_EQ(RecordingFault::kNone,
                  ChangeRecordingHeader(path.c_str(), "", nullptr, [](CKWRecordFileHdr& header) {
                      header.SetCallerId(kTheirCallerId);
                      header.SetComment(kTheirComment);
                  }));
    }

    Foreground(hMain);
    Click(Center(::GetDlgItem(::GetParent(hList), IDC_MARK_IMPORTANT)));
    std::string marked;
    EXPECT_TRUE(WaitFor(
        [&] {
            for (const std::string& path : m_calls)
                if (Stored(path).important == 1)
                    marked = path;
            return !marked.empty();
        },
        kDialogTimeoutMs))
        << "the mark reaches the selected call's file";
    for (const std::string& path : m_calls) {
        const SStored stored = Stored(path);
        EXPECT_EQ(path == marked ? 1 : 0, stored.important) << path;
        EXPECT_EQ(kTheirCallerId, stored.callerId) << path;
        EXPECT_EQ(kTheirComment, stored.comment) << path;
    }
    EXPECT_EQ(nullptr, program.FindWindowTitled("Zel Moxel", hMain)) << "a message came";
    if (marked.empty())
        return;

    ASSERT_TRUE(::SetFileAttributesA(marked.c_str(), FILE_ATTRIBUTE_READONLY));
    bool refused = true;
#ifndef __WINE__
    // The Windows build leaves the refusal to the system, which Wine does not
    // make for root.
    refused = !ReadOnlyFileOpensForWriting(marked);
#endif
    Foreground(hMain);
    Click(Center(::GetDlgItem(::GetParent(hList), IDC_UNMARK_IMPORTANT)));
    if (refused)
        EXPECT_EQ("Failed to write the call's details into " + marked +
                      "!\rThe recording is read-only, or this user may not change it.",
                  Acknowledge(program, hMain, "e2e_header_read_only.png"));
    else
        EXPECT_TRUE(WaitFor([&] { return Stored(marked).important == 0; }, kDialogTimeoutMs))
            << "the file that took writes took the un-mark";
    ASSERT_TRUE(::SetFileAttributesA(marked.c_str(), FILE_ATTRIBUTE_NORMAL));

    ExitProgram(program, hMain, configuration);
    const SStored stored = Stored(marked);
    EXPECT_EQ(refused ? 1 : 0, stored.important) << "the refused un-mark was written later";
    EXPECT_EQ(kTheirCallerId, stored.callerId);
    EXPECT_EQ(kTheirComment, stored.comment);
}

} // namespace
