// Tests of the sheet "Quarrit Settings and Logs" without real input: the
// settings page shows the schedule and writes each change to it at once (the
// threshold's show rule by method, the abort box, the interval list and its
// validation, a typed archive path, also one that a link or a mapped drive
// leads into the space by, and one a deleted job's archive wrote, the folders
// of the archive space, the enable rule, the method radios' range of ids),
// Apply and Cancel; the log page's rows, its buttons, comment
// edits, deletes and the report that "View Detail" writes. The sheet is
// modeless here, driven by messages as the controls send them.
#include "native/gtest.h"
#include "tests/support/ToldProblems.h"

#include "ArchiveJobSettings.h"
#include "ArchiveJobsCallsLog.h"
#include "ArchiveLogger.h"
#include "ArchiveRes.h"
#include "ArchiveTimes.h"
#include "ArchiveTypeWindows.h"
#include "JobArchListEntry.h"
#include "JobArchScheduler.h"

#include "tests/app/SmallDialogsTestKit.h"
#include "tests/app/StoreTestFolders.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/Canvas.h"
#include "tests/support/HostTools.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiScript.h"

#include "framework/Ole.h"
#include "framework/PropertySheet.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

CAnsweringApp theApp;

using smalldlg::WindowText;

// The settings page with the folder browser answered by the test.
class CTestSettingsPage : public CArchiveJobSettings {
public:
    std::vector<std::string> m_folders; // the answers, in order; empty: cancelled
    std::vector<std::string> m_titles;

protected:
    bool PromptForFolder(const char* title, const CString&, CString& folder) override {
        m_titles.push_back(title);
        if (m_folders.empty())
            return false;
        folder = m_folders.front().c_str();
        m_folders.erase(m_folders.begin());
        return true;
    }
};

// The log page with the comment editor and the shell answered by the test.
class CTestLogPage : public CArchiveJobsCallsLog {
public:
    std::vector<std::string> m_comments; // the editor's answers; empty: cancelled
    std::vector<std::string> m_edited;   // the comments the editor was given
    std::vector<std::string> m_opened;   // the reports handed to the shell
    bool m_bOpens = true;

protected:
    bool EditComment(CString& comment) override {
        m_edited.push_back(comment.GetString());
        if (m_comments.empty())
            return false;
        comment = m_comments.front().c_str();
        m_comments.erase(m_comments.begin());
        return true;
    }
    bool OpenReport(const CString& path) override {
        m_opened.push_back(path.GetString());
        return m_bOpens;
    }
};

// A method, archive path and job name typed on the page, and the message
// that keeps the user there (empty: the page is left).
struct STargetCase {
    int method;
    std::string path;
    const char* name;
    std::string message;
};

class ArchiveSettingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(AfxOleInit()); }
    void SetUp() override {
        theApp.m_answers.clear();
        theApp.m_prompts.clear();
        theApp.m_icons.clear();
        m_pFolders = std::make_unique<CStoreTestFolders>("ArchSettings");
        // The log of the test's own, since tests run side by side.
        CArchiveLogger::GetInstance()->SetFilePath(m_temp.File("archive.log").c_str());
        Tell(Schedule()->LoadSchedule());
    }
    void TearDown() override {
        if (m_pSheet != nullptr && ::IsWindow(m_pSheet->m_hWnd))
            m_pSheet->DestroyWindow();
        m_pSheet.reset();
        CJobArchScheduler::DeleteInstance();
        CArchiveLogger::DeleteInstance();
        m_pFolders.reset();
    }

    static CJobArchScheduler* Schedule() { return CJobArchScheduler::GetInstance(); }

    // Opens the sheet modeless on page (0 settings, 1 log).
    void Open(int page) {
        m_pSheet = std::make_unique<CPropertySheet>("Quarrit Settings and Logs", nullptr, page);
        m_pSheet->AddPage(&m_settings);
        m_pSheet->AddPage(&m_log);
        ASSERT_TRUE(m_pSheet->Create());
        smalldlg::PumpTranslated(100);
        m_hPage = page == 0 ? m_settings.m_hWnd : m_log.m_hWnd;
        ASSERT_NE(m_hPage, nullptr);
    }

    HWND Item(int nID) const { return ::GetDlgItem(m_hPage, nID); }
    bool Visible(int nID) const { return ::IsWindowVisible(Item(nID)) != FALSE; }
    bool Enabled(int nID) const { return ::IsWindowEnabled(Item(nID)) != FALSE; }
    bool Checked(int nID) const { return ::IsDlgButtonChecked(m_hPage, nID) == BST_CHECKED; }
    void Click(int nID) { ::SendMessageA(Item(nID), BM_CLICK, 0, 0); }
    // Types text into an edit box: the box tells its page of the change.
    void Type(int nID, const char* text) { ::SetWindowTextA(Item(nID), text); }
    // Types the case's target and leaves the page: taken, or refused with
    // its message alone.
    void ExpectTarget(const STargetCase& c) {
        SCOPED_TRACE(c.path + " / " + c.name);
        Click(c.method);
        Type(IDC_ARCH_PATH, c.path.c_str());
        Type(IDC_ARCH_NAME, c.name);
        theApp.m_prompts.clear();
        EXPECT_EQ(c.message.empty(), m_settings.OnKillActive() != FALSE);
        EXPECT_EQ(c.message.empty() ? std::vector<std::string>{}
                                    : std::vector<std::string>{c.message},
                  theApp.m_prompts);
    }
    // Chooses a row of a drop-down list as the user's click does.
    void Choose(int nID, int row) {
        ::SendMessageA(Item(nID), CB_SETCURSEL, static_cast<WPARAM>(row), 0);
        ::SendMessageA(m_hPage, WM_COMMAND, MAKEWPARAM(nID, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(Item(nID)));
    }
    // Types into the edit box of a drop-down with one.
    void TypeInCombo(int nID, const char* text) {
        ::SetWindowTextA(Item(nID), text);
        ::SendMessageA(m_hPage, WM_COMMAND, MAKEWPARAM(nID, CBN_EDITCHANGE),
                       reinterpret_cast<LPARAM>(Item(nID)));
    }
    void SelectRows(int nID, const std::vector<int>& rows) {
        ::SendMessageA(Item(nID), LB_SETSEL, FALSE, -1);
        for (int row : rows)
            ::SendMessageA(Item(nID), LB_SETSEL, TRUE, row);
        ::SendMessageA(m_hPage, WM_COMMAND, MAKEWPARAM(nID, LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(Item(nID)));
    }
    std::vector<std::string> Rows(int nID) const {
        std::vector<std::string> rows;
        const int count = static_cast<int>(::SendMessageA(Item(nID), LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[2048] = "";
            ::SendMessageA(Item(nID), LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            rows.push_back(text);
        }
        return rows;
    }
    // Leaving the settings page: whether it lets the user go, and the text of
    // the validation's message box (closed with OK) when one shows.
    bool LeaveSettings(std::string& message) {
        message.clear();
        CUiScript script({[&] {
            HWND hBox = FindThreadDialog(m_pSheet->m_hWnd, true);
            if (hBox == nullptr)
                return false;
            message = WindowText(::GetDlgItem(hBox, 0xFFFF));
            ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
            return true;
        }});
        return m_settings.OnKillActive() != FALSE;
    }
    std::vector<std::string> Space() const {
        std::vector<std::string> folders;
        CKWArray<CKWString>& space = Schedule()->GetArchiveSpace();
        for (int i = 0; i < space.GetSize(); ++i)
            folders.push_back(static_cast<const char*>(space.GetAt(i)));
        return folders;
    }
    void SaveSheetPng(const char* name) {
        smalldlg::PumpTranslated(300);
        CRect rect;
        m_pSheet->GetWindowRect(&rect);
        SaveScreenPng(rect, name);
    }

    // A logged job of the given type, count and comment at a fixed date text.
    static void AddLoggedJob(ArchiveType type, int count, const char* comment, const char* when) {
        // The page reads the log when it was never read: a log that was is
        // only saved, and keeps these.
        if (!CArchiveLogger::GetInstance()->IsLoaded())
            Tell(CArchiveLogger::GetInstance()->Load(true));
        CJobArchListEntry job;
        job.SetTime(1765000000 + count);
        job.SetDateTimeText(when);
        job.SetArchiveType(type);
        job.SetCallCount(count);
        job.SetComment(comment);
        job.SetTarget("D:\\Archive\\calls.zip");
        CArchiveLogger::GetInstance()->AddJob(job);
    }

    CTempFolder m_temp;
    std::unique_ptr<CStoreTestFolders> m_pFolders;
    CTestSettingsPage m_settings;
    CTestLogPage m_log;
    std::unique_ptr<CPropertySheet> m_pSheet;
    HWND m_hPage = nullptr;
};

// ---------------------------------------------------------------------------
// The settings page

TEST_F(ArchiveSettingsTest, TheSettingsPageShowsTheScheduleScreen) {
    CJobArchScheduler* pSchedule = Schedule();
    pSchedule->SetEnabled(1);
    pSchedule->GetArchiveSpace().Add(CKWString("C:\\Calls\\North"));
    pSchedule->GetArchiveSpace().Add(CKWString("C:\\Calls\\South"));
    pSchedule->SetSelectionType(1);
    pSchedule->SetDaysInterval(7);
    SYSTEMTIME at = {2026, 12, 0, 9, 2, 30, 0, 0};
    pSchedule->SetScheduledTime(ArchiveLocalToTime(at));
    pSchedule->SetMediaProcessing(2);
    pSchedule->SetStructureType(3);
    pSchedule->SetArchiveType(kArchiveZip);
    pSchedule->SetArchivePath("D:\\Archives");
    pSchedule->SetArchiveName("Weekly & more");
    pSchedule->SetThreshold(650, 1);
    Open(0);
    SaveSheetPng("ArchiveSettings_page.png");

    EXPECT_EQ(WindowText(m_pSheet->m_hWnd), "Quarrit Settings and Logs");
    EXPECT_EQ(WindowText(Item(IDC_ARCH_ENABLED)), "&Scheduled Call Archiving Enabled");
    EXPECT_TRUE(Checked(IDC_ARCH_ENABLED));
    EXPECT_EQ(Rows(IDC_ARCH_SPACE), Space());
    EXPECT_TRUE(Checked(IDC_ARCH_RADIO2));
    EXPECT_FALSE(Checked(IDC_ARCH_RADIO1));
    EXPECT_EQ(WindowText(Item(IDC_ARCH_INTERVAL)), "7");
    SYSTEMTIME shown = {};
    ::SendMessageA(Item(IDC_ARCH_TIME), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown));
    EXPECT_EQ(shown.wHour, 2);
    EXPECT_EQ(shown.wMinute, 30);
    EXPECT_EQ(::SendMessageA(Item(IDC_ARCH_MODIFY_LIST), CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(::SendMessageA(Item(IDC_ARCH_STRUCTURE_LIST), CB_GETCURSEL, 0, 0), 3);
    EXPECT_TRUE(Checked(IDC_ARCH_ZIP));
    EXPECT_FALSE(Checked(IDC_ARCH_ISO) || Checked(IDC_ARCH_DISK));
    EXPECT_EQ(WindowText(Item(IDC_ARCH_PATH)), "D:\\Archives");
    EXPECT_EQ(WindowText(Item(IDC_ARCH_NAME)), "Weekly & more");
    EXPECT_TRUE(Checked(IDC_ARCH_ABORT));
    EXPECT_EQ(WindowText(Item(IDC_ARCH_THRESHOLD)), "650");
    int lower = 0, upper = 0;
    ::SendMessageA(Item(IDC_ARCH_THRESHOLD_SPIN), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
                   reinterpret_cast<LPARAM>(&upper));
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 99999);
    EXPECT_TRUE(Visible(IDC_ARCH_PROMPT));
    EXPECT_TRUE(Visible(IDC_ARCH_THRESHOLD));
    // Opening is no change.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(m_pSheet->m_hWnd, 0x3021))); // Apply
}

// The method radios are the rows of the archive types' windows' table: the
// stored type checks its row's radio alone, a click on a row's radio stores
// its type, and the radios are usable with the rest of the job.
TEST_F(ArchiveSettingsTest, EachTypesRadioShowsAndChoosesThatType) {
    Schedule()->SetEnabled(1);
    for (const SArchiveTypeWindows& stored : kArchiveTypeWindows) {
        SCOPED_TRACE(GetArchiveTypeName(stored.type));
        Schedule()->SetArchiveType(stored.type);
        Open(0);
        for (const SArchiveTypeWindows& row : kArchiveTypeWindows) {
            EXPECT_EQ(Checked(row.radio), &row == &stored) << row.radio;
            EXPECT_TRUE(Enabled(row.radio)) << row.radio;
        }
        for (const SArchiveTypeWindows& row : kArchiveTypeWindows) {
            Click(row.radio);
            EXPECT_EQ(Schedule()->GetArchiveType(), row.type) << row.radio;
        }
        m_pSheet->DestroyWindow();
    }
}

TEST_F(ArchiveSettingsTest, TheSizeThresholdShowsForIsoAndZipOnly) {
    Schedule()->SetEnabled(1);
    Schedule()->SetArchiveType(kArchiveZip);
    Schedule()->SetThreshold(700, 1);
    Open(0);
    struct Case {
        int button;
        int type;
        bool threshold;
    } const cases[] = {{IDC_ARCH_DISK, 1, false},
                       {IDC_ARCH_ZIP, 2, true},
                       {IDC_ARCH_DISK, 1, false},
                       {IDC_ARCH_ISO, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Click(c.button);
        EXPECT_EQ(Schedule()->GetArchiveType(), c.type);
        for (int nID : {IDC_ARCH_THRESHOLD_LABEL, IDC_ARCH_ABORT, IDC_ARCH_THRESHOLD,
                        IDC_ARCH_THRESHOLD_SPIN, IDC_ARCH_MB})
            EXPECT_EQ(Visible(nID), c.threshold) << nID;
    }
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(m_pSheet->m_hWnd, 0x3021)));
}

TEST_F(ArchiveSettingsTest, TheAbortBoxStoresTheThresholdOrNone) {
    Schedule()->SetEnabled(1);
    Schedule()->SetArchiveType(kArchiveIso);
    Schedule()->SetThreshold(700, 1);
    Open(0);
    Click(IDC_ARCH_ABORT);
    EXPECT_EQ(Schedule()->GetThresholdSize(), 0);
    EXPECT_EQ(Schedule()->GetCancelJob(), 0);
    EXPECT_FALSE(Visible(IDC_ARCH_THRESHOLD));
    EXPECT_FALSE(Visible(IDC_ARCH_MB));
    Click(IDC_ARCH_ABORT);
    EXPECT_EQ(Schedule()->GetThresholdSize(), 700);
    EXPECT_EQ(Schedule()->GetCancelJob(), 1);
    EXPECT_TRUE(Visible(IDC_ARCH_THRESHOLD));
    // A size typed in the box; one out of range is not taken.
    Type(IDC_ARCH_THRESHOLD, "4500");
    EXPECT_EQ(Schedule()->GetThresholdSize(), 4500);
    Type(IDC_ARCH_THRESHOLD, "100000");
    EXPECT_EQ(Schedule()->GetThresholdSize(), 4500);
    std::string message;
    EXPECT_FALSE(LeaveSettings(message));
    EXPECT_EQ(message, "Please enter an integer between 1 and 99999.");
    Type(IDC_ARCH_THRESHOLD, "99999");
    EXPECT_TRUE(LeaveSettings(message));
    EXPECT_EQ(message, "");
    EXPECT_EQ(Schedule()->GetThresholdSize(), 99999);
}

TEST_F(ArchiveSettingsTest, TheIntervalTakesAnEntryOrAValidTypedNumber) {
    Schedule()->SetEnabled(1);
    Open(0);
    Choose(IDC_ARCH_INTERVAL, 3); // "14"
    EXPECT_EQ(Schedule()->GetDaysInterval(), 14);
    Choose(IDC_ARCH_INTERVAL, 7); // "180"
    EXPECT_EQ(Schedule()->GetDaysInterval(), 180);
    struct Case {
        const char* typed;
        int stored;
    } const cases[] = {{"365", 365}, {"3", 3}, {"400", 3}, {"0", 3}, {"1x", 3}, {"", 3}};
    for (const Case& c : cases) {
        TypeInCombo(IDC_ARCH_INTERVAL, c.typed);
        EXPECT_EQ(Schedule()->GetDaysInterval(), c.stored) << c.typed;
    }
    // Leaving the page with 400 in the box is refused, and says why.
    TypeInCombo(IDC_ARCH_INTERVAL, "400");
    std::string message;
    EXPECT_FALSE(LeaveSettings(message));
    EXPECT_EQ(message, "Please enter an integer between 1 and 365.");
    EXPECT_EQ(Schedule()->GetDaysInterval(), 3);
    TypeInCombo(IDC_ARCH_INTERVAL, "30");
    EXPECT_TRUE(LeaveSettings(message));
    EXPECT_EQ(message, "");
    EXPECT_EQ(Schedule()->GetDaysInterval(), 30);
}

TEST_F(ArchiveSettingsTest, EachControlWritesTheScheduleAtOnce) {
    Schedule()->SetEnabled(1);
    Schedule()->SetArchiveType(kArchiveDisk);
    Open(0);
    Click(IDC_ARCH_RADIO2);
    EXPECT_EQ(Schedule()->GetSelectionType(), 1);
    Click(IDC_ARCH_RADIO1);
    EXPECT_EQ(Schedule()->GetSelectionType(), 0);

    // The prompt box shows while the originals are changed.
    struct Modification {
        int row;
        bool prompt;
    } const modifications[] = {{1, true}, {0, false}, {2, true}};
    for (const Modification& m : modifications) {
        Choose(IDC_ARCH_MODIFY_LIST, m.row);
        EXPECT_EQ(Schedule()->GetMediaProcessing(), m.row);
        EXPECT_EQ(Visible(IDC_ARCH_PROMPT), m.prompt) << m.row;
    }
    Click(IDC_ARCH_PROMPT);
    EXPECT_EQ(Schedule()->GetPromptBeforeChanges(), 1);
    for (int row = 3; row >= 0; --row) {
        Choose(IDC_ARCH_STRUCTURE_LIST, row);
        EXPECT_EQ(Schedule()->GetStructureType(), row);
    }

    // A typed path counts as much as a browsed one.
    Type(IDC_ARCH_PATH, "E:\\Typed Archive");
    EXPECT_EQ(std::string(Schedule()->GetArchivePath()), "E:\\Typed Archive");
    m_settings.m_folders = {"F:\\Browsed"};
    Click(IDC_ARCH_PATH_BROWSE);
    EXPECT_EQ(std::string(Schedule()->GetArchivePath()), "F:\\Browsed");
    EXPECT_EQ(WindowText(Item(IDC_ARCH_PATH)), "F:\\Browsed");
    EXPECT_EQ(m_settings.m_titles.back(), "Please select the directory to store schedule archive.");
    Click(IDC_ARCH_PATH_BROWSE); // cancelled: nothing changes
    EXPECT_EQ(std::string(Schedule()->GetArchivePath()), "F:\\Browsed");
    Type(IDC_ARCH_NAME, "Night <job>");
    EXPECT_EQ(std::string(Schedule()->GetArchiveName()), "Night <job>");

    // The time picker: the picker's date and time, to the minute.
    SYSTEMTIME at = {2027, 3, 0, 28, 23, 45, 17, 0};
    ::SendMessageA(Item(IDC_ARCH_TIME), DTM_SETSYSTEMTIME, GDT_VALID,
                   reinterpret_cast<LPARAM>(&at));
    NMDATETIMECHANGE change = {};
    change.nmhdr.hwndFrom = Item(IDC_ARCH_TIME);
    change.nmhdr.idFrom = IDC_ARCH_TIME;
    change.nmhdr.code = DTN_DATETIMECHANGE;
    change.st = at;
    ::SendMessageA(m_hPage, WM_NOTIFY, IDC_ARCH_TIME, reinterpret_cast<LPARAM>(&change));
    at.wSecond = 0;
    EXPECT_EQ(Schedule()->GetScheduledTime(), ArchiveLocalToTime(at));
}

// The scheduled job writes its archives into the folder typed as its archive
// path: an existing file typed there keeps the user on the page, saying why;
// a folder, or one still to be made, is taken.
TEST_F(ArchiveSettingsTest, AFileTypedAsTheArchiveFolderKeepsTheUserOnThePage) {
    Schedule()->SetEnabled(1);
    Open(0);
    const std::string file = m_temp.File("calls.zip");
    ASSERT_TRUE(WriteWholeFile(file, "an archive"));
    const struct {
        std::string path;
        std::string message; // empty: taken
    } cases[] = {
        {file, file + " is a file, not a folder.\nPlease enter the folder for the archive."},
        {m_temp.Path(), ""},
        {m_temp.File("new folder"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        theApp.m_prompts.clear();
        Type(IDC_ARCH_PATH, c.path.c_str());
        // The log's tab.
        ::SendMessageA(m_pSheet->m_hWnd, PSM_SETCURSEL, 1, 0);
        smalldlg::PumpTranslated(100);
        const HWND hShown =
            reinterpret_cast<HWND>(::SendMessageA(m_pSheet->m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0));
        EXPECT_EQ(c.message.empty() ? m_log.m_hWnd : m_settings.m_hWnd, hShown);
        EXPECT_EQ(c.message.empty() ? std::vector<std::string>{}
                                    : std::vector<std::string>{c.message},
                  theApp.m_prompts);
        ::SendMessageA(m_pSheet->m_hWnd, PSM_SETCURSEL, 0, 0);
        smalldlg::PumpTranslated(100);
    }
    // With the schedule off the path is not used, and not checked.
    Type(IDC_ARCH_PATH, file.c_str());
    Click(IDC_ARCH_ENABLED);
    theApp.m_prompts.clear();
    EXPECT_TRUE(m_settings.OnKillActive());
    EXPECT_TRUE(theApp.m_prompts.empty());
}

// The folder a disk run writes into (the archive path and the job's name)
// may not be a folder of the archive space itself, however it is spelt: the
// user stays on the page and is told why. A folder inside the space is a
// layout of its own, and a ZIP or ISO job writes a file there: both are taken.
TEST_F(ArchiveSettingsTest, AnArchiveFolderThatIsASpaceFolderKeepsTheUserOnThePage) {
    const std::string calls = m_temp.File("Calls");
    ASSERT_TRUE(::CreateDirectoryA(calls.c_str(), nullptr));
    Schedule()->AddSpaceFolder(calls.c_str());
    Schedule()->SetEnabled(1);
    Open(0);
    const STargetCase cases[] = {
        {IDC_ARCH_DISK, m_temp.Path(), "Calls",
         m_temp.File("Calls") + " is the folder of the recordings to archive (" + calls +
             ").\nPlease enter a folder of its own for the archive."},
        {IDC_ARCH_DISK, m_temp.File("CALLS\\."), "",
         m_temp.File("CALLS\\.") + " is the folder of the recordings to archive (" + calls +
             ").\nPlease enter a folder of its own for the archive."},
        {IDC_ARCH_DISK, calls, "Quarrit Job", ""},
        {IDC_ARCH_ZIP, m_temp.Path(), "Calls", ""},
    };
    for (const STargetCase& c : cases)
        ExpectTarget(c);
}

// A disk run's folder inside the archive space that holds recordings (there or
// further down) is refused too: the run leaves its own folder out of the walk,
// so those would never be archived. The copies of a folder archive that the
// log names are no recordings of the space: a folder that holds only those,
// or that is such an archive, is taken. Apply saves nothing while the page
// refuses the folder.
TEST_F(ArchiveSettingsTest, AnArchiveFolderInsideTheSpaceThatHoldsRecordingsKeepsTheUserOnThePage) {
    const std::string calls = m_temp.File("Calls");
    for (const char* recording :
         {"Calls\\versions\\2101-a.zel", "Calls\\old\\versions\\x\\2101-b.zel",
          "Calls\\kept\\Job1\\2101-c.zel", "outside\\2101-d.zel"}) {
        const std::string path = m_temp.File(recording);
        for (size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
            ::CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
        ASSERT_TRUE(WriteWholeFile(path, "a recording")) << path;
    }
    ASSERT_TRUE(::CreateDirectoryA(m_temp.File("Calls\\empty").c_str(), nullptr));
    Tell(CArchiveLogger::GetInstance()->Load(true));
    CJobArchListEntry archived;
    archived.SetArchiveType(kArchiveDisk);
    archived.SetTarget((m_temp.File("Calls\\kept\\Job1") + "\\").c_str());
    // The recording whose copy the archive holds.
    CKWFileListEntry original;
    original.SetPath(m_temp.File("Calls\\2101-c.zel").c_str());
    archived.AddFile(original);
    archived.SetCallCount(1);
    CArchiveLogger::GetInstance()->AddJob(archived);
    Schedule()->AddSpaceFolder(calls.c_str());
    Schedule()->SetEnabled(1);
    int applied = 0;
    m_settings.SetOnApplied([&] { ++applied; });
    Open(0);
    const std::string refused =
        ") and holds recordings, which the archive would leave out.\nPlease "
        "enter a folder of its own for the archive.";
    const STargetCase cases[] = {
        {IDC_ARCH_DISK, calls, "versions",
         m_temp.File("Calls\\versions") + " lies in the folder of the recordings to archive (" +
             calls + refused},
        {IDC_ARCH_DISK, m_temp.File("Calls\\old"), "versions",
         m_temp.File("Calls\\old\\versions") +
             " lies in the folder of the recordings to archive (" + calls + refused},
        {IDC_ARCH_DISK, calls, "kept", ""},
        {IDC_ARCH_DISK, m_temp.File("Calls\\kept"), "Job1", ""},
        {IDC_ARCH_DISK, calls, "empty", ""},
        {IDC_ARCH_DISK, m_temp.Path(), "outside", ""},
        {IDC_ARCH_ZIP, calls, "versions", ""},
    };
    for (const STargetCase& c : cases)
        ExpectTarget(c);
    Click(IDC_ARCH_DISK);
    Type(IDC_ARCH_PATH, calls.c_str());
    Type(IDC_ARCH_NAME, "versions");
    theApp.m_prompts.clear();
    m_pSheet->PressButton(PSBTN_APPLYNOW);
    smalldlg::PumpTranslated(100);
    EXPECT_EQ(0, applied);
    EXPECT_EQ(1u, theApp.m_prompts.size());
}

// A path that leads into a folder of the space through a link, or a drive
// mapped onto such a folder, lies in the space however it is spelt: when that
// folder holds recordings it is refused as a plain path is. A folder that a
// folder archive wrote whose job was deleted from the log holds that
// archive's copies: it is refused, saying so.
TEST_F(ArchiveSettingsTest, AnArchiveFolderLinkedIntoTheSpaceOrLeftByADeletedJobIsNamed) {
    const std::string calls = m_temp.File("Calls");
    const std::string versions = m_temp.File("Calls\\versions");
    for (const char* recording : {"Calls\\versions\\2101-a.zel", "Calls\\kept\\Job1\\2101-c.zel"}) {
        const std::string path = m_temp.File(recording);
        for (size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
            ::CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
        ASSERT_TRUE(WriteWholeFile(path, "a recording")) << path;
    }
    const HostTools::CHostLink linked(versions, m_temp.File("linked"));
    ASSERT_TRUE(linked.Made()) << linked.Output();
    CArchiveLogger* pLog = CArchiveLogger::GetInstance();
    Tell(pLog->Load(true));
    CJobArchListEntry archived;
    archived.SetTime(1765000000);
    archived.SetArchiveType(kArchiveDisk);
    archived.SetTarget((m_temp.File("Calls\\kept\\Job1") + "\\").c_str());
    pLog->RemoveJob(pLog->GetJob(pLog->AddJob(archived)));
    Schedule()->AddSpaceFolder(calls.c_str());
    Schedule()->SetEnabled(1);
    Open(0);
    const std::string inside = " lies in the folder of the recordings to archive (" + calls + ")";
    const std::string own = ".\nPlease enter a folder of its own for the archive.";
    const std::string recordings = " and holds recordings, which the archive would leave out";
    std::vector<STargetCase> cases = {
        {IDC_ARCH_DISK, m_temp.File("linked"), "",
         m_temp.File("linked") + inside + recordings + own},
        {IDC_ARCH_DISK, m_temp.File("Calls\\kept"), "Job1",
         m_temp.File("Calls\\kept\\Job1") + inside +
             " and holds the copies of a folder archive whose job was deleted from the archive "
             "log, which the archive would take for recordings and leave out" +
             own},
        {IDC_ARCH_DISK, m_temp.File("linked"), "Job", ""},
    };
#ifdef __WINE__
    // A Windows program under Wine sees a folder that a drive letter leads to
    // only through that letter, not below the folders above it (Windows names
    // a substituted or network drive's folder by its volume or share).
    const HostTools::CMappedDrive drive(versions);
    ASSERT_TRUE(drive.Made()) << drive.Output();
    cases.push_back({IDC_ARCH_DISK, drive.Root(), "", drive.Root() + inside + recordings + own});
#endif
    for (const STargetCase& c : cases)
        ExpectTarget(c);
}

// The page's click handler and its reset take the method radios as one range
// of ids, which the build checks against the page's other controls: the list
// it checks holds every control of the page's template but the radios, and a
// fourth radio at the first free id would take in the Browse button and the
// Abort box.
TEST_F(ArchiveSettingsTest, TheMethodRadiosRangeHoldsRadiosAlone) {
    Open(0);
    const std::vector<unsigned> listed(std::begin(kArchiveSettingsControls),
                                       std::end(kArchiveSettingsControls));
    int radios = 0;
    for (HWND hChild = ::GetWindow(m_hPage, GW_CHILD); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        // Labels and frames have no id of their own (-1).
        const int id = ::GetDlgCtrlID(hChild);
        if (id == -1 || id == 0xFFFF)
            continue;
        if (FindArchiveRadio(id) != nullptr) {
            ++radios;
            continue;
        }
        SCOPED_TRACE(id);
        EXPECT_NE(listed.end(), std::find(listed.begin(), listed.end(), static_cast<unsigned>(id)));
        EXPECT_FALSE(id >= kFirstArchiveRadio && id <= kLastArchiveRadio);
    }
    EXPECT_EQ(static_cast<int>(kArchiveTypeWindowsCount), radios);
    EXPECT_FALSE(CommandRanges::NoneWithin(kFirstArchiveRadio, 1251, kArchiveSettingsControls));
}

TEST_F(ArchiveSettingsTest, TheSwitchEnablesTheJobAndRemoveNeedsARow) {
    Schedule()->GetArchiveSpace().Add(CKWString("C:\\Calls"));
    Open(0);
    const int job[] = {
        IDC_ARCH_SPACE,         IDC_ARCH_BUTTON1, IDC_ARCH_RADIO1,      IDC_ARCH_RADIO2,
        IDC_ARCH_INTERVAL,      IDC_ARCH_TIME,    IDC_ARCH_MODIFY_LIST, IDC_ARCH_STRUCTURE_LIST,
        IDC_ARCH_ISO,           IDC_ARCH_DISK,    IDC_ARCH_ZIP,         IDC_ARCH_PATH,
        IDC_ARCH_PATH_BROWSE,   IDC_ARCH_NAME,    IDC_ARCH_ABORT,       IDC_ARCH_THRESHOLD,
        IDC_ARCH_THRESHOLD_SPIN};
    EXPECT_EQ(WindowText(Item(IDC_ARCH_ENABLED)), "&Scheduled Call Archiving Disabled");
    for (int nID : job)
        EXPECT_FALSE(Enabled(nID)) << nID;
    EXPECT_FALSE(Enabled(IDC_ARCH_REMOVE));

    Click(IDC_ARCH_ENABLED);
    EXPECT_EQ(Schedule()->IsEnabled(), 1);
    EXPECT_EQ(WindowText(Item(IDC_ARCH_ENABLED)), "&Scheduled Call Archiving Enabled");
    for (int nID : job)
        EXPECT_TRUE(Enabled(nID)) << nID;
    EXPECT_FALSE(Enabled(IDC_ARCH_REMOVE));
    SelectRows(IDC_ARCH_SPACE, {0});
    EXPECT_TRUE(Enabled(IDC_ARCH_REMOVE));

    Click(IDC_ARCH_ENABLED);
    EXPECT_EQ(Schedule()->IsEnabled(), 0);
    EXPECT_FALSE(Enabled(IDC_ARCH_REMOVE));
    EXPECT_FALSE(Enabled(IDC_ARCH_SPACE));
}

TEST_F(ArchiveSettingsTest, FoldersJoinAndLeaveTheArchiveSpaceOnce) {
    Schedule()->SetEnabled(1);
    Open(0);
    m_settings.m_folders = {"C:\\Calls\\A", "C:\\Calls\\B", "c:\\calls\\a", "C:\\Calls\\C"};
    for (int i = 0; i < 4; ++i)
        Click(IDC_ARCH_BUTTON1);
    const std::vector<std::string> added = {"C:\\Calls\\A", "C:\\Calls\\B", "C:\\Calls\\C"};
    EXPECT_EQ(Space(), added);
    EXPECT_EQ(Rows(IDC_ARCH_SPACE), added);
    EXPECT_EQ(m_settings.m_titles.front(),
              "Please select the directory to add into Archive Space.\n The all calls from this "
              "directory and sub-directories will be archived.");
    Click(IDC_ARCH_BUTTON1); // cancelled
    EXPECT_EQ(Space(), added);

    SelectRows(IDC_ARCH_SPACE, {0, 2});
    Click(IDC_ARCH_REMOVE);
    EXPECT_EQ(Space(), std::vector<std::string>{"C:\\Calls\\B"});
    EXPECT_EQ(Rows(IDC_ARCH_SPACE), std::vector<std::string>{"C:\\Calls\\B"});
    EXPECT_FALSE(Enabled(IDC_ARCH_REMOVE));
}

TEST_F(ArchiveSettingsTest, ApplySavesAndRearmsAndCancelReadsTheFileBack) {
    Schedule()->SetEnabled(1);
    Schedule()->GetArchiveSpace().Add(CKWString("C:\\Calls\\Kept"));
    Schedule()->SetDaysInterval(5);
    Tell(Schedule()->SaveSchedule());
    Schedule()->SetLastJobTime(1765000000);
    int applied = 0;
    m_settings.SetOnApplied([&] { ++applied; });
    Open(0);

    Choose(IDC_ARCH_INTERVAL, 3); // 14
    m_pSheet->PressButton(PSBTN_APPLYNOW);
    smalldlg::PumpTranslated(100);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(Schedule()->GetLastJobTime(), 0);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(m_pSheet->m_hWnd, 0x3021)));
    CJobArchScheduler::DeleteInstance();
    Tell(Schedule()->LoadSchedule());
    EXPECT_EQ(Schedule()->GetDaysInterval(), 14);

    // Cancel: what was added and removed since Apply goes back to the file.
    m_settings.m_folders = {"C:\\Calls\\Added"};
    Click(IDC_ARCH_BUTTON1);
    SelectRows(IDC_ARCH_SPACE, {0});
    Click(IDC_ARCH_REMOVE);
    Choose(IDC_ARCH_INTERVAL, 0);
    EXPECT_EQ(Space(), std::vector<std::string>{"C:\\Calls\\Added"});
    m_pSheet->PressButton(PSBTN_CANCEL);
    smalldlg::PumpTranslated(100);
    EXPECT_EQ(Space(), std::vector<std::string>{"C:\\Calls\\Kept"});
    EXPECT_EQ(Schedule()->GetDaysInterval(), 14);
    EXPECT_EQ(applied, 1);
}

// A save that fails (the schedule's file read-only) is told once for each
// Apply or OK, with why, and keeps the sheet open with the settings as the
// user set them, Apply still enabled: the next Apply, once the file can be
// written, saves them.
TEST_F(ArchiveSettingsTest, AFailedSaveIsToldAndKeepsTheSheetOpen) {
    Schedule()->SetDaysInterval(5);
    ASSERT_TRUE(Tell(Schedule()->SaveSchedule()).saved);
    const std::string file(Schedule()->GetFilePath());
    ASSERT_TRUE(::SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
    int applied = 0;
    m_settings.SetOnApplied([&] { ++applied; });
    Open(0);
    const HWND hApply = ::GetDlgItem(m_pSheet->m_hWnd, 0x3021);

    Choose(IDC_ARCH_INTERVAL, 3); // 14
    const std::string told = "Your archive schedule could not be saved to\n" + file +
                             "\n\nThe file is read-only.\n\nThis session keeps its changes, and "
                             "its next save tries the file again.\n\nThe settings stay as you "
                             "set them here: Apply or OK saves them again, Cancel goes back to "
                             "those saved before.";
    for (const int button : {PSBTN_APPLYNOW, PSBTN_OK}) {
        SCOPED_TRACE(button == PSBTN_OK ? "OK" : "Apply");
        theApp.m_prompts.clear();
        m_pSheet->PressButton(button);
        smalldlg::PumpTranslated(100);
        EXPECT_EQ(std::vector<std::string>{told}, theApp.m_prompts);
        EXPECT_EQ(0, applied);
        EXPECT_NE(0, ::SendMessageA(m_pSheet->m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0))
            << "the sheet closed";
        EXPECT_TRUE(::IsWindowEnabled(hApply));
        EXPECT_EQ(14, Schedule()->GetDaysInterval());
    }

    ASSERT_TRUE(::SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL));
    theApp.m_prompts.clear();
    m_pSheet->PressButton(PSBTN_APPLYNOW);
    smalldlg::PumpTranslated(100);
    EXPECT_TRUE(theApp.m_prompts.empty()) << theApp.m_prompts.front();
    EXPECT_EQ(1, applied);
    EXPECT_FALSE(::IsWindowEnabled(hApply));
    CJobArchScheduler::DeleteInstance();
    Tell(Schedule()->LoadSchedule());
    EXPECT_EQ(14, Schedule()->GetDaysInterval());
}

// Cancel after a save that failed goes back to the settings saved before,
// whatever stands where the file was: a folder in its place, or its folder
// gone, with a file in the way of making it again, which leaves nothing to
// read back.
struct SUnsavableCase {
    const char* name;
    bool folderGone; // else a folder stands where the file was
};

class CancelAfterAFailedSave : public ArchiveSettingsTest,
                               public ::testing::WithParamInterface<SUnsavableCase> {};

TEST_P(CancelAfterAFailedSave, GoesBackToTheSettingsSavedBefore) {
    const SUnsavableCase& c = GetParam();
    Schedule()->SetEnabled(1);
    Schedule()->GetArchiveSpace().Add(CKWString("C:\\Calls\\Kept"));
    Schedule()->SetDaysInterval(5);
    Schedule()->SetArchiveType(kArchiveZip);
    Schedule()->SetArchivePath(m_temp.Path().c_str());
    Schedule()->SetArchiveName("Saved");
    Schedule()->SetMediaProcessing(kMediaKeep);
    ASSERT_TRUE(Tell(Schedule()->SaveSchedule()).saved);
    Open(0);

    m_settings.m_folders = {"C:\\Calls\\Added"};
    Click(IDC_ARCH_BUTTON1);
    SelectRows(IDC_ARCH_SPACE, {0});
    Click(IDC_ARCH_REMOVE);
    Choose(IDC_ARCH_INTERVAL, 3); // 14
    Click(IDC_ARCH_DISK);
    Type(IDC_ARCH_NAME, "Cancelled");
    Choose(IDC_ARCH_MODIFY_LIST, kMediaDelete);
    ASSERT_EQ(Space(), std::vector<std::string>{"C:\\Calls\\Added"});
    ASSERT_EQ(14, Schedule()->GetDaysInterval());

    const std::string file(Schedule()->GetFilePath());
    const std::string folder = file.substr(0, file.rfind('\\'));
    ASSERT_TRUE(::DeleteFileA(file.c_str()));
    if (c.folderGone) {
        RemoveFolderTree(folder);
        ASSERT_TRUE(WriteWholeFile(folder, "in the way"));
    } else {
        ASSERT_TRUE(::CreateDirectoryA(file.c_str(), nullptr));
    }
    theApp.m_prompts.clear();
    m_pSheet->PressButton(PSBTN_APPLYNOW);
    smalldlg::PumpTranslated(100);
    ASSERT_EQ(1u, theApp.m_prompts.size());
    EXPECT_EQ(0u, theApp.m_prompts[0].find("Your archive schedule could not be saved to\n"))
        << theApp.m_prompts[0];

    m_pSheet->PressButton(PSBTN_CANCEL);
    smalldlg::PumpTranslated(100);
    EXPECT_EQ(5, Schedule()->GetDaysInterval());
    EXPECT_EQ(kArchiveZip, Schedule()->GetArchiveType());
    EXPECT_STREQ("Saved", Schedule()->GetArchiveName());
    EXPECT_EQ(kMediaKeep, Schedule()->GetMediaProcessing());
    EXPECT_EQ(1, Schedule()->IsEnabled());
    const std::vector<std::string> space = Space();
    EXPECT_EQ(space.end(), std::find(space.begin(), space.end(), "C:\\Calls\\Added"));
    // With nothing to read back, the space is what a read of nothing leaves.
    if (!c.folderGone) {
        EXPECT_EQ(space, std::vector<std::string>{"C:\\Calls\\Kept"});
    }
    if (c.folderGone)
        ::DeleteFileA(folder.c_str());
    else
        ::RemoveDirectoryA(file.c_str());
}

const SUnsavableCase kUnsavableCases[] = {{"AFolderWhereTheFileWas", false},
                                          {"ItsFolderGone", true}};

INSTANTIATE_TEST_SUITE_P(Cases, CancelAfterAFailedSave, ::testing::ValuesIn(kUnsavableCases),
                         [](const ::testing::TestParamInfo<SUnsavableCase>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------
// The log page

TEST_F(ArchiveSettingsTest, ALogRowReadsDateTypeCallsAndComment) {
    struct Case {
        int type;
        const char* row;
    } const cases[] = {
        {2, "12/09/2026 02:00 - ZIP - 25 (calls) - weekly calls"},
        {1, "12/09/2026 02:00 - Disk - 25 (calls) - weekly calls"},
        {3, "12/09/2026 02:00 - ISO - 25 (calls) - weekly calls"},
        {0, "12/09/2026 02:00 - UNKNOWN - 25 (calls) - weekly calls"},
        {4, "12/09/2026 02:00 - UNKNOWN - 25 (calls) - weekly calls"},
    };
    for (const Case& c : cases) {
        CJobArchListEntry job;
        job.SetDateTimeText("12/09/2026 02:00");
        job.SetArchiveType(static_cast<ArchiveType>(c.type));
        job.SetCallCount(25);
        job.SetComment("weekly calls");
        EXPECT_EQ(std::string(CArchiveJobsCallsLog::RowText(job)), c.row);
    }
}

TEST_F(ArchiveSettingsTest, TheLogPageListsTheJobsAndItsButtonsFollowTheSelection) {
    AddLoggedJob(kArchiveZip, 25, "weekly calls", "12/09/2026 02:00");
    AddLoggedJob(kArchiveDisk, 3, "", "12/10/2026 02:00");
    AddLoggedJob(kArchiveIso, 7, "disc", "12/11/2026 02:00");
    Open(1);
    SaveSheetPng("ArchiveSettings_log.png");
    EXPECT_EQ(Rows(IDC_ARCH_JOB_LIST),
              (std::vector<std::string>{"12/09/2026 02:00 - ZIP - 25 (calls) - weekly calls",
                                        "12/10/2026 02:00 - Disk - 3 (calls) - ",
                                        "12/11/2026 02:00 - ISO - 7 (calls) - disc"}));
    struct Case {
        std::vector<int> rows;
        bool comment, detail;
    } const cases[] = {{{}, false, false}, {{1}, true, true}, {{0, 2}, false, true}};
    for (const Case& c : cases) {
        SelectRows(IDC_ARCH_JOB_LIST, c.rows);
        EXPECT_EQ(Enabled(IDC_ARCH_BUTTON1), c.comment) << c.rows.size();
        EXPECT_EQ(Enabled(IDC_ARCH_VIEW_DETAIL), c.detail) << c.rows.size();
        EXPECT_EQ(Enabled(IDC_ARCH_DELETE_JOB), c.detail) << c.rows.size();
    }
}

TEST_F(ArchiveSettingsTest, ACommentEditReplacesTheRowInPlace) {
    AddLoggedJob(kArchiveZip, 25, "weekly calls", "12/09/2026 02:00");
    AddLoggedJob(kArchiveDisk, 3, "old", "12/10/2026 02:00");
    AddLoggedJob(kArchiveIso, 7, "disc", "12/11/2026 02:00");
    Open(1);
    SelectRows(IDC_ARCH_JOB_LIST, {1});
    Click(IDC_ARCH_BUTTON1); // cancelled: nothing changes
    EXPECT_EQ(Rows(IDC_ARCH_JOB_LIST)[1], "12/10/2026 02:00 - Disk - 3 (calls) - old");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(m_pSheet->m_hWnd, 0x3021)));

    m_log.m_comments = {"new & <better>"};
    Click(IDC_ARCH_BUTTON1);
    EXPECT_EQ(m_log.m_edited, (std::vector<std::string>{"old", "old"}));
    EXPECT_EQ(Rows(IDC_ARCH_JOB_LIST)[1], "12/10/2026 02:00 - Disk - 3 (calls) - new & <better>");
    EXPECT_EQ(Rows(IDC_ARCH_JOB_LIST).size(), 3u);
    EXPECT_EQ(::SendMessageA(Item(IDC_ARCH_JOB_LIST), LB_GETSEL, 1, 0), TRUE);
    EXPECT_EQ(std::string(CArchiveLogger::GetInstance()->GetJob(1)->GetComment()),
              "new & <better>");
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(m_pSheet->m_hWnd, 0x3021)));
}

TEST_F(ArchiveSettingsTest, DeleteTakesTheSelectedJobsOutOfTheLog) {
    AddLoggedJob(kArchiveZip, 25, "first", "12/09/2026 02:00");
    AddLoggedJob(kArchiveDisk, 3, "second", "12/10/2026 02:00");
    AddLoggedJob(kArchiveIso, 7, "third", "12/11/2026 02:00");
    Open(1);
    SelectRows(IDC_ARCH_JOB_LIST, {0, 2});
    Click(IDC_ARCH_DELETE_JOB);
    EXPECT_EQ(Rows(IDC_ARCH_JOB_LIST),
              std::vector<std::string>{"12/10/2026 02:00 - Disk - 3 (calls) - second"});
    ASSERT_EQ(CArchiveLogger::GetInstance()->GetJobCount(), 1);
    EXPECT_EQ(std::string(CArchiveLogger::GetInstance()->GetJob(0)->GetComment()), "second");
    EXPECT_FALSE(Enabled(IDC_ARCH_DELETE_JOB));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(m_pSheet->m_hWnd, 0x3021)));
}

// A save of the log that fails (its file read-only) is told once for each
// Apply or OK, with why, and keeps the sheet open with the jobs as the user
// left them, Apply still enabled: the next Apply, once the file can be
// written, saves them.
TEST_F(ArchiveSettingsTest, AFailedSaveOfTheLogIsToldAndKeepsTheSheetOpen) {
    AddLoggedJob(kArchiveZip, 25, "first", "12/09/2026 02:00");
    AddLoggedJob(kArchiveDisk, 3, "second", "12/10/2026 02:00");
    ASSERT_TRUE(Tell(CArchiveLogger::GetInstance()->Save()).saved);
    const std::string file = m_temp.File("archive.log");
    ASSERT_TRUE(::SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
    Open(1);
    const HWND hApply = ::GetDlgItem(m_pSheet->m_hWnd, 0x3021);
    SelectRows(IDC_ARCH_JOB_LIST, {0});
    Click(IDC_ARCH_DELETE_JOB);

    const std::string told = "Your archive log could not be saved to\n" + file +
                             "\n\nThe file is read-only.\n\nThis session keeps its changes, and "
                             "its next save tries the file again.\n\nThe changes made here stay "
                             "as they are: Apply or OK saves them again, Cancel goes back to the "
                             "log as its file holds it.";
    for (const int button : {PSBTN_APPLYNOW, PSBTN_OK}) {
        SCOPED_TRACE(button == PSBTN_OK ? "OK" : "Apply");
        theApp.m_prompts.clear();
        m_pSheet->PressButton(button);
        smalldlg::PumpTranslated(100);
        EXPECT_EQ(std::vector<std::string>{told}, theApp.m_prompts);
        EXPECT_NE(0, ::SendMessageA(m_pSheet->m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0))
            << "the sheet closed";
        EXPECT_TRUE(::IsWindowEnabled(hApply));
        EXPECT_EQ(Rows(IDC_ARCH_JOB_LIST),
                  std::vector<std::string>{"12/10/2026 02:00 - Disk - 3 (calls) - second"});
    }

    ASSERT_TRUE(::SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL));
    theApp.m_prompts.clear();
    m_pSheet->PressButton(PSBTN_APPLYNOW);
    smalldlg::PumpTranslated(100);
    EXPECT_TRUE(theApp.m_prompts.empty()) << theApp.m_prompts.front();
    EXPECT_FALSE(::IsWindowEnabled(hApply));
    CArchiveLogger::DeleteInstance();
    CArchiveLogger::GetInstance()->SetFilePath(file.c_str());
    ASSERT_TRUE(ReadWhole(Tell(CArchiveLogger::GetInstance()->Load(true))));
    ASSERT_EQ(1, CArchiveLogger::GetInstance()->GetJobCount());
    EXPECT_EQ(std::string("second"), CArchiveLogger::GetInstance()->GetJob(0)->GetComment());
}

TEST_F(ArchiveSettingsTest, ViewDetailWritesOneReportOfTheSelectedJobs) {
    AddLoggedJob(kArchiveZip, 25, "first", "12/09/2026 02:00");
    AddLoggedJob(kArchiveDisk, 3, "second", "12/10/2026 02:00");
    AddLoggedJob(kArchiveIso, 7, "third", "12/11/2026 02:00");
    Open(1);
    SelectRows(IDC_ARCH_JOB_LIST, {0, 2});
    Click(IDC_ARCH_VIEW_DETAIL);
    ASSERT_EQ(m_log.m_opened.size(), 1u);
    const std::string path = m_log.m_opened[0];
    char temp[MAX_PATH] = "";
    ::GetTempPathA(sizeof(temp), temp);
    EXPECT_EQ(path.rfind(temp, 0), 0u) << path;
    const std::string name = path.substr(path.rfind('\\') + 1);
    EXPECT_EQ(name.rfind("Quarrit Report ", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".txt");
    EXPECT_EQ(name.find_first_of("/:", 0), std::string::npos) << name;

    CArchiveLogger* pLog = CArchiveLogger::GetInstance();
    std::string expected;
    for (int index : {0, 2}) {
        for (const CKWString& line : pLog->GetJob(index)->GetReportLines())
            expected += std::string(line) + "\r\n";
        expected += "\r\n\r\n";
    }
    EXPECT_EQ(ReadWholeFile(path), expected);
    EXPECT_NE(expected.find("first"), std::string::npos);
    EXPECT_NE(expected.find("third"), std::string::npos);
    EXPECT_EQ(expected.find("second"), std::string::npos);
    EXPECT_TRUE(theApp.m_prompts.empty());

    // A report the shell cannot open is named in the message.
    m_log.m_bOpens = false;
    SelectRows(IDC_ARCH_JOB_LIST, {1});
    Click(IDC_ARCH_VIEW_DETAIL);
    ASSERT_EQ(m_log.m_opened.size(), 2u);
    ASSERT_EQ(theApp.m_prompts.size(), 1u);
    EXPECT_EQ(theApp.m_prompts[0], "Failed to open Archive Details File: " + m_log.m_opened[1]);
    EXPECT_EQ(theApp.m_icons[0], static_cast<UINT>(MB_ICONEXCLAMATION));
    ::DeleteFileA(m_log.m_opened[0].c_str());
    ::DeleteFileA(m_log.m_opened[1].c_str());
}

} // namespace
