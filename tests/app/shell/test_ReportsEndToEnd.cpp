// The reports in the program itself, ZelDorvane.exe, started and driven from
// outside with real mouse and keyboard input as a user works:
// - a recording list of generated calls (four user IDs over three months,
//   some scored on two score forms, one agent, Caller ID and comment full of
//   quotes, ampersands, angle brackets, braces and accents) opened with File >
//   Open;
// - each of the nine report kinds chosen from the Tools menu by the keyboard,
//   the custom report through its builder dialog and the team report through
//   its group dialog, each shown in the preview and mailed (as CSV, the kinds
//   made of charts alone as HTML) to check that it is the kind's report of
//   the list;
// - the preview's zoom menu, pages picker, page buttons and find dialog, with
//   the status texts they change;
// - every export format saved through the save button's menu and the save
//   dialog and read back with the programs users open them with, a save into
//   a folder that does not exist, and mails in PDF and HTML as the mail client
//   receives them (MailRecorder.cpp, registered as the system's mail client);
// - pages 2 to 3 printed through the print dialog on the test run's CUPS-PDF
//   printer;
// - two more lists opened beside it, a custom report open over each, and a
//   list's reports button clicked while another list's window is the active
//   one: the report is of the button's list.
// Each run has a private configuration (RunningProgram.h); the controls of the
// program are read through its own memory (RemoteControls.h). Screenshots of
// every report's first page and of the dialogs are kept in the test's working
// folder.
#include "native/gtest.h"
#include "tests/support/ToldProblems.h"

#include "ReportDialogsRes.h"
#include "ReportPreviewHost.h"
#include "ReportPreviewRes.h"
#include "resource.h"
#include "AppPaths.h"
#include "ScoredFileListEntry.h"
#include "Question.h"
#include "ScoreFormEntry.h"
#include "ScoreFormManager.h"
#include "ZelDorvaneDoc.h"

#include "tests/app/ProgramInput.h"
#include "tests/app/RecordingMailClient.h"
#include "tests/app/RemoteControls.h"
#include "tests/app/RunningProgram.h"
#include "tests/reports/support/PdfReadBack.h"
#include "tests/reports/support/PrintOut.h"
#include "tests/reports/support/ReportReaders.h"
#include "tests/support/RecordingFixtures.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <commctrl.h>
#include <mapi.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace ReportReaders;

namespace {

// The agent whose texts a file format must escape.
const char kOddAgent[] = "O'Neil \"Jo\" & <Zo\xeb> {1}";
const char kOddCaller[] = "<555> & \"0\" {\xe9}";
const char kOddComment[] = "Said \"call me\" & {never} <b>\xe0 bient\xf4t</b>";
// The notes typed into the custom report builder.
const char kNotes[] = "Q1 review: \"tone\" & <pace> {all} caf\xe9";

// A portrait report page at 100 % and the gap beside each page, in pixels.
const int kPageWidth = 814;
const int kPageGap = 20;

// A zoom as the status bar shows it.
int ZoomPercent(double zoom) {
    return static_cast<int>(zoom * 100 + 0.5);
}

// The call list's columns.
const int kUserIdColumn = 2;
const int kCallerIdColumn = 3;
const int kDateColumn = 5;

const int kFindTextEdit = 0x480; // the find dialog's text
// The print dialog's page range.
const int kFromPageEdit = 0x480;
const int kToPageEdit = 0x481;

const char kFormA[] = "Greeting & \"Close\"";
const char kFormB[] = "Sales <Quality>";

// One generated call of 2025; scores on form A (answers to its two
// questions) and form B (its one answer), -1 for none.
struct SCall {
    const char* userId;
    const char* callerId;
    int month;
    int day;
    int hour;
    int duration;
    int important;
    int greets;  // form A, 0 to 10
    int thanks;  // form A, 10 yes, 0 no
    int upgrade; // form B, 10 yes, 0 no
};

const SCall kCalls[] = {
    {kOddAgent, kOddCaller, 1, 14, 9, 95, 1, 8, 10, 10},
    {"Ann Lee", "0161 496 0001", 1, 7, 10, 120, 0, 9, 10, 0},
    {"Bo Ortiz", "0161 496 0002", 1, 8, 11, 45, 0, 6, 0, -1},
    {"Cy Park", "0161 496 0003", 1, 9, 14, 300, 0, 7, 10, -1},
    {"Ann Lee", kOddCaller, 1, 21, 15, 25, 1, 5, 0, 10},
    {kOddAgent, "0161 496 0004", 1, 28, 16, 600, 0, -1, -1, -1},
    {"Bo Ortiz", "0161 496 0001", 2, 3, 9, 80, 0, 8, 10, -1},
    {"Ann Lee", "0161 496 0005", 2, 4, 10, 150, 0, 10, 10, -1},
    {"Cy Park", "0161 496 0002", 2, 11, 11, 35, 0, -1, -1, -1},
    {kOddAgent, kOddCaller, 2, 12, 12, 210, 0, 6, 10, -1},
    {"Bo Ortiz", "0161 496 0006", 2, 18, 13, 65, 1, -1, -1, -1},
    {"Ann Lee", "0161 496 0001", 2, 18, 14, 95, 0, -1, -1, -1},
    {"Cy Park", "0161 496 0007", 2, 25, 15, 130, 0, 4, 0, -1},
    {"Bo Ortiz", "0161 496 0003", 3, 3, 9, 55, 0, 7, 10, -1},
    {kOddAgent, "0161 496 0008", 3, 4, 10, 40, 0, 9, 0, -1},
    {"Ann Lee", "0161 496 0009", 3, 4, 11, 180, 0, 8, 10, 10},
    {"Cy Park", "0161 496 0001", 3, 10, 12, 20, 0, -1, -1, -1},
    {"Bo Ortiz", kOddCaller, 3, 11, 13, 240, 0, -1, -1, -1},
    {"Ann Lee", "0161 496 0002", 3, 18, 14, 75, 0, -1, -1, -1},
    {kOddAgent, "0161 496 0003", 3, 19, 15, 110, 0, -1, -1, -1},
    {"Cy Park", "0161 496 0004", 3, 24, 16, 90, 0, -1, -1, -1},
    {"Bo Ortiz", "0161 496 0005", 3, 25, 9, 160, 0, -1, -1, -1},
    {"Ann Lee", "0161 496 0006", 3, 26, 10, 35, 0, -1, -1, -1},
    {"Ann Lee", "0161 496 0007", 3, 31, 17, 500, 0, -1, -1, -1},
};
const int kCallCount = sizeof(kCalls) / sizeof(kCalls[0]);
const int kAgentCount = 4;

// The menu entries of the report kinds, as the keys reach them in Tools >
// Analysis Reports, and what the kind's report shows of the list: cells of its
// CSV export, or, for the kinds made of charts alone, the chart titles that
// name the images of its HTML export.
struct SReportEntry {
    EReportKind kind;
    int group;  // in "Analysis Reports": 0 "Collective", 1 "Selected Agent", 2 "Team"
    int entry;  // in the group's submenu
    int format; // the mail menu's entry: 0 CSV, 2 HTML
    std::vector<std::string> texts;
};

// The title of an assessment table of form A.
std::string OnFormA(const std::string& whose) {
    return whose + " - " + kFormA;
}

// The agent summary, the assessments and the team report look at the
// selected call, the odd agent's first: its agent has three calls scored on
// form A (8, 6 and 9 of 10 for the greeting), its Caller ID three more of
// other agents.
const SReportEntry kReportEntries[] = {
    {kReportStatistics, 0, 0, 0, {"STATISTICS", kOddAgent, kOddCaller, "Total:"}},
    {kReportCharts,
     0,
     1,
     2,
     {"Call Volume Timeline", "Call Volume by Hour", "Call Volume by Length"}},
    {kReportScoresByUser, 0, 2, 0, {"Call Score Results by Agent", kOddAgent}},
    {kReportScoresByCaller,
     0,
     3,
     0,
     {"Call Score Results by Caller ID", kOddCaller, "Caller ID Count: 8"}},
    {kReportAgentSummary,
     1,
     1,
     2,
     {"Call Volume by Unique Caller ID", "Average Call Length", "Disk Usage"}},
    {kReportAssessmentsByUser, 1, 2, 0, {"Recordings Scored: 3", "77 %", OnFormA(kOddAgent)}},
    {kReportAssessmentsByCaller, 1, 3, 0, {"Recordings Scored: 3", "63 %", OnFormA(kOddCaller)}},
    {kReportTeam,
     2,
     0,
     0,
     {"Recordings Scored: 12", "73 %", OnFormA("Group Report for 4 Agent(s)")}},
};

// The minute of the call's start, which tells calls of one hour apart.
int CallMinute(int index) {
    return 5 * index % 60;
}

// The call's start as the calls table shows it, in local time.
std::string CallTimeText(int index) {
    char text[32] = "";
    snprintf(text, sizeof text, "%02d.%02d.2025 %02d:%02d", kCalls[index].day, kCalls[index].month,
             kCalls[index].hour, CallMinute(index));
    return text;
}

// The file name of a call, as a recorder names it after the user and the
// start; characters a file name cannot hold become blanks.
std::string CallFileName(const SCall& call, int index) {
    std::string user = call.userId;
    for (char& c : user)
        if (std::string("\"<>|?*:/\\").find(c) != std::string::npos)
            c = ' ';
    char stamp[32] = "";
    snprintf(stamp, sizeof stamp, "-2025%02d%02d-%02d%02d.zel", call.month, call.day, call.hour,
             index);
    return user + stamp;
}

std::string AllUsersConfig(const char* file) {
    return std::string(CSettings::GetConfigFilePath(TRUE, file));
}

// A relative address of an HTML page as the path below its folder.
std::string PathFromUrl(const std::string& url) {
    std::string path;
    for (size_t i = 0; i < url.size(); ++i) {
        if (url[i] == '%' && i + 2 < url.size()) {
            path += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += url[i] == '/' ? '\\' : url[i];
        }
    }
    return path;
}

// The calls' local start times that a text of the calls table shows
// ("dd.mm.yyyy hh:mm"), in order.
std::vector<std::string> CallTimesOn(const std::string& text) {
    std::vector<std::string> times;
    const std::regex pattern("[0-9]{2}\\.[0-9]{2}\\.[0-9]{4} [0-9]{2}:[0-9]{2}");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
         it != std::sregex_iterator(); ++it)
        times.push_back(it->str());
    return times;
}

std::string WithoutBlanks(const std::string& text) {
    std::string kept;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            kept += c;
    return kept;
}

// What a page of the calls table shows in its File Name column: the words
// between the row numbers and the User IDs, in reading order, joined without
// blanks. The column is found on the page's first row, whose number, path
// and User ID start its line.
std::string FileNameColumnText(std::vector<PdfReadBack::SWord> words, int page) {
    words.erase(std::remove_if(words.begin(), words.end(),
                               [&](const PdfReadBack::SWord& word) { return word.page != page; }),
                words.end());
    std::sort(words.begin(), words.end(),
              [](const PdfReadBack::SWord& a, const PdfReadBack::SWord& b) {
                  return std::fabs(a.yMin - b.yMin) < 2 ? a.xMin < b.xMin : a.yMin < b.yMin;
              });
    const std::regex number("[0-9]+");
    auto first = std::find_if(words.begin(), words.end(), [&](const PdfReadBack::SWord& word) {
        return std::regex_match(word.text, number);
    });
    if (first == words.end() || words.end() - first < 3 ||
        std::fabs((first + 2)->yMin - first->yMin) >= 2)
        return std::string();
    const double left = first->xMax, right = (first + 2)->xMin;
    std::string text;
    for (const PdfReadBack::SWord& word : words)
        if (word.yMin >= first->yMin - 2 && word.xMin > left && word.xMin < right - 1)
            text += word.text;
    return text;
}

bool HasCell(const std::vector<std::vector<std::string>>& rows, const std::string& text) {
    for (const std::vector<std::string>& row : rows)
        if (std::find(row.begin(), row.end(), text) != row.end())
            return true;
    return false;
}

char CsvSeparator() {
    char point[8] = "";
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SMONDECIMALSEP, point, sizeof point);
    return std::string(point) == "," ? ';' : ',';
}

std::string TemporaryFolder() {
    char folder[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, folder);
    return folder;
}

class ReportsEndToEnd : public ::testing::Test {
protected:
    // Every test runs the program over the list, with a configuration of its
    // own and the recording mail client.
    void SetUp() override {
        // Under Wine's PE loader the longest of these took 46 s on a quiet
        // machine and 89 s on one busy with the rest of the suite.
        MayTake(240);
        // The stores of the program find their folders through its names.
        UseProgramNames();
        MakeList();
        if (HasFatalFailure())
            return;
        StartWithList();
    }
    void TearDown() override {
        CScoreFormManager::GetInstance()->Clear();
        CScoreFormManager::DeleteInstance();
    }

    // The calls' recordings, their score forms and scores in the private
    // configuration, and the list file that names them.
    void MakeList() {
        const std::string folder = m_temp.File("Calls & {2025}");
        ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
        CZelDorvaneDoc list;
        for (int i = 0; i < kCallCount; ++i) {
            const SCall& call = kCalls[i];
            RecordingFields fields;
            fields.format = 7; // mu-law
            fields.userId = call.userId;
            fields.callerId = call.callerId;
            fields.comment = i == 0 ? kOddComment : "";
            fields.startTime =
                StartTimeAtLocal(2025, call.month, call.day, call.hour, CallMinute(i), 0);
            fields.duration = call.duration;
            fields.important = call.important;
            const std::string path = folder + "\\" + CallFileName(call, i);
            ASSERT_TRUE(WriteWholeFile(path, MakeHeaderV2to4(4, 1440, fields) +
                                                 std::string(size_t(call.duration) * 400, '\x7f')))
                << path;
            auto* pEntry = new CScoredFileListEntry;
            pEntry->SetPath(path.c_str());
            ASSERT_TRUE(pEntry->LoadHeader(nullptr)) << path;
            ASSERT_TRUE(list.AddRecording(pEntry, TRUE)) << path;
            m_paths.push_back(path);
        }
        m_listPath = m_temp.File("Team calls.reclist");
        ASSERT_TRUE(WriteWholeFile(m_listPath, list.FormatListFile()));
        ScoreCalls();
    }

    // Two forms, and the calls' answers on them, as the scoring dialog saves
    // them.
    void ScoreCalls() {
        CScoreFormManager* pStore = CScoreFormManager::GetInstance();
        pStore->Clear();
        const CKWString scores = GetCallScoresFolder();
        ASSERT_FALSE(scores.IsEmpty());
        pStore->SetFolder(scores);
        CScoreFormEntry formA(1);
        formA.SetTitle(kFormA);
        formA.SetOwner("Mira Okafor");
        formA.SetTime(1735000000);
        CQuestion greets(10000);
        greets.SetPrompt("Greets the caller by name");
        greets.SetType(CQuestion::TYPE_SCALE);
        greets.SetBias(60);
        CQuestion thanks(10001);
        thanks.SetPrompt("Closes with \"thanks\" & a <summary>");
        thanks.SetType(CQuestion::TYPE_YESNO);
        thanks.SetBias(40);
        formA.AddQuestion(greets);
        formA.AddQuestion(thanks);
        ASSERT_TRUE(pStore->AddForm(formA));
        CScoreFormEntry formB(2);
        formB.SetTitle(kFormB);
        formB.SetOwner("Mira Okafor");
        formB.SetTime(1735000000);
        CQuestion upgrade(10002);
        upgrade.SetPrompt("Offers the upgrade");
        upgrade.SetType(CQuestion::TYPE_YESNO);
        upgrade.SetBias(100);
        formB.AddQuestion(upgrade);
        ASSERT_TRUE(pStore->AddForm(formB));
        ASSERT_TRUE(Tell(pStore->Save(AllUsersConfig("scoreforms.xml").c_str())).saved);
        for (int i = 0; i < kCallCount; ++i) {
            const SCall& call = kCalls[i];
            CScoredFileListEntry entry;
            entry.SetPath(m_paths[size_t(i)].c_str());
            const LONG time = StartTimeAtLocal(2025, call.month, call.day, 18, 0, 0);
            if (call.greets >= 0) {
                CScoreFormEntry* pForm = pStore->FindForm(1);
                pForm->SetQuestionValue(0, call.greets);
                pForm->SetQuestionValue(1, call.thanks);
                entry.SetScore(1, "Mira Okafor", call.greets * 6.0 + call.thanks * 4.0, time);
            }
            if (call.upgrade >= 0) {
                pStore->FindForm(2)->SetQuestionValue(0, call.upgrade);
                entry.SetScore(2, "Mira Okafor", call.upgrade * 10.0, time);
            }
            if (entry.GetScoreCount() > 0) {
                ASSERT_TRUE(entry.SaveScores().saved) << m_paths[size_t(i)];
            }
        }
    }

    // Starts the program and opens the list with File > Open.
    void StartWithList() {
        ASSERT_TRUE(m_program.Start());
        m_hMain = m_program.WaitForWindow("Zel Moxel");
        ASSERT_NE(nullptr, m_hMain);
        ::Sleep(700);
        m_hList = OpenListFile(m_listPath, kCallCount);
    }

    // Opens the list file of count calls with File > Open in a window of its
    // own; the window's call list, or none.
    HWND OpenListFile(const std::string& path, int count) {
        Foreground(m_hMain);
        PressWith(VK_CONTROL, 'O');
        HWND hDialog = WaitForWindowWith(m_program, kFileNameCombo);
        EXPECT_NE(nullptr, hDialog) << "Ctrl+O opens the file dialog";
        if (hDialog == nullptr)
            return nullptr;
        ::Sleep(300);
        HWND hName = ChildWithId(hDialog, kFileNameCombo);
        EXPECT_TRUE(TypeInto(hName, path)) << ControlText(hName);
        PressKey(VK_RETURN);
        EXPECT_TRUE(WaitFor([&] { return !::IsWindow(hDialog); }, kDialogTimeoutMs));
        HWND hList = nullptr;
        EXPECT_TRUE(WaitFor([&] {
            return (hList = VisibleListWithCount(m_hMain, count)) != nullptr;
        })) << "the list opens with every call: "
            << path;
        ::Sleep(700); // the new list takes its first selection before the user's
        Foreground(m_hMain);
        return hList;
    }

    // Selects the list's row of the call (an index of kCalls) with a click;
    // the row is found by its user ID, Caller ID and date.
    void SelectCall(const CProgram& program, int call) {
        const SCall& wanted = kCalls[call];
        const std::string date =
            std::to_string(wanted.month) + "/" + std::to_string(wanted.day) + "/2025 ";
        int row = -1;
        for (int i = 0; i < kCallCount && row < 0; ++i)
            if (ListCellText(program.Process(), m_hList, i, kUserIdColumn) == wanted.userId &&
                ListCellText(program.Process(), m_hList, i, kCallerIdColumn) == wanted.callerId &&
                ListCellText(program.Process(), m_hList, i, kDateColumn).find(date) == 0)
                row = i;
        ASSERT_GE(row, 0) << date;
        Foreground(m_hMain);
        Click(ListRowPoint(m_hList, row));
        ASSERT_TRUE(WaitFor(
            [&] { return ::SendMessageA(m_hList, LVM_GETNEXTITEM, -1, LVNI_SELECTED) == row; },
            5000))
            << "row " << row;
    }

    // Tools > Custom Report, or the report kind's entry under Tools >
    // Analysis Reports, from the keyboard; a picture of the open menus is kept.
    void ChooseFromToolsMenu(const CProgram& program, const SReportEntry* pEntry,
                             const std::string& shot) {
        Foreground(m_hMain);
        PressWith(VK_MENU, 'T');
        ASSERT_TRUE(WaitFor([&] { return !OpenMenus(program).empty(); }, 5000))
            << "Alt+T opens the Tools menu";
        // The menu opens with no entry chosen: the first key chooses "Custom
        // Report".
        PressKey(VK_DOWN);
        if (pEntry != nullptr) {
            PressKey(VK_DOWN); // "Analysis Reports"
            PressKey(VK_RIGHT);

            for (int i = 0; i < pEntry->group; ++i)
                PressKey(VK_DOWN);
            PressKey(VK_RIGHT);
            for (int i = 0; i < pEntry->entry; ++i)
                PressKey(VK_DOWN);
            ASSERT_TRUE(WaitFor([&] { return OpenMenus(program).size() == 3; }, 5000))
                << "the Tools menu, Analysis Reports and the group's menu are open";
        }
        ::Sleep(300);
        EXPECT_TRUE(SaveScreenPng(MenusRect(program), shot.c_str())) << shot;
        PressKey(VK_RETURN);
        EXPECT_TRUE(WaitFor([&] { return OpenMenus(program).empty(); }, 5000));
    }

    // The preview other than hOld, once it shows its report.
    HWND WaitForPreview(const CProgram& program, HWND hOld = nullptr) {
        HWND hPreview = nullptr;
        WaitFor(
            [&] {
                hPreview = program.FindWindowTitled("Preview", hOld);
                return hPreview != nullptr &&
                       ChildWithId(hPreview, IDC_PREVIEW_REPORT) != nullptr &&
                       StatusTexts(program, hPreview)[1] != "Total Page No: 0";
            },
            30000);
        return hPreview;
    }

    static HWND StatusBarOf(HWND hPreview) {
        HWND hBar = ::FindWindowExA(hPreview, nullptr, STATUSCLASSNAMEA, nullptr);
        return hBar;
    }

    static std::vector<std::string> StatusTexts(const CProgram& program, HWND hPreview) {
        std::vector<std::string> texts;
        HWND hBar = StatusBarOf(hPreview);
        for (int pane = 0; pane < 3; ++pane)
            texts.push_back(hBar != nullptr ? StatusBarText(program.Process(), hBar, pane) : "");
        return texts;
    }

    static int PageCount(const CProgram& program, HWND hPreview) {
        const std::string text = StatusTexts(program, hPreview)[1];
        return text.rfind("Total Page No: ", 0) == 0 ? atoi(text.c_str() + 15) : -1;
    }

    // Waits until the status panes read so; false when they never do.
    static bool WaitForStatus(const CProgram& program, HWND hPreview, int page, int pages,
                              int zoom) {
        const std::vector<std::string> expected = {"Current Page No: " + std::to_string(page),
                                                   "Total Page No: " + std::to_string(pages),
                                                   "Zoom Factor: " + std::to_string(zoom) + " %"};
        return WaitFor([&] { return StatusTexts(program, hPreview) == expected; }, 5000);
    }

    // The preview's toolbar button of the command, its screen rectangle.
    static RECT ButtonRect(const CProgram& program, HWND hPreview, int nCommand) {
        HWND hBar = ToolbarWithCommand(hPreview, nCommand);
        return hBar != nullptr ? ToolbarButtonRect(program.Process(), hBar, nCommand)
                               : RECT{0, 0, 0, 0};
    }

    // The arrow of a drop-down button opens its menu; the keys choose the
    // entry (its place from the top).
    static void ChooseFromArrow(const CProgram& program, HWND hPreview, int nButton, int entry,
                                const char* shot = nullptr) {
        const RECT button = ButtonRect(program, hPreview, nButton);
        ASSERT_LT(button.left, button.right) << "button " << nButton;
        Click({button.right - 4, (button.top + button.bottom) / 2});
        ASSERT_TRUE(WaitFor([&] { return !OpenMenus(program).empty(); }, 5000))
            << "the arrow of " << nButton << " opens its menu";
        ::Sleep(200);
        for (int i = 0; i <= entry; ++i)
            PressKey(VK_DOWN);
        if (shot != nullptr) {
            RECT shown = MenusRect(program);
            ::UnionRect(&shown, &shown, &button);
            EXPECT_TRUE(SaveScreenPng(shown, shot)) << shot;
        }
        PressKey(VK_RETURN);
        EXPECT_TRUE(WaitFor([&] { return OpenMenus(program).empty(); }, 5000));
    }

    // The custom report's builder (opened by the caller): every option
    // ticked (the charts too, unless told otherwise), the notes typed, Create.
    void BuildCustomReport(const CProgram& program, const char* shot, bool charts = true) {
        HWND hBuilder = program.WaitForWindow("Custom Report Builder", kDialogTimeoutMs);
        ASSERT_NE(nullptr, hBuilder) << "the custom report builder";
        ::Sleep(300);
        for (int nID : {IDC_BUILDER_PATH_LINK, IDC_BUILDER_COVER_PAGE, IDC_BUILDER_STATISTIC,
                        IDC_BUILDER_REPORT_NOTES, IDC_BUILDER_CHARTS, IDC_BUILDER_CALL_LIST}) {
            if (nID == IDC_BUILDER_CHARTS && !charts)
                continue;
            HWND hBox = ::GetDlgItem(hBuilder, nID);
            ASSERT_TRUE(WaitFor([&] { return ::IsWindowEnabled(hBox) != FALSE; }, 3000))
                << "option " << nID << " is enabled";
            Click(Center(hBox));
            EXPECT_TRUE(WaitFor([&] { return IsChecked(hBox); }, 3000)) << "option " << nID;
        }
        HWND hNotes = ::GetDlgItem(hBuilder, IDC_BUILDER_NOTES);
        ASSERT_TRUE(WaitFor([&] { return ::IsWindowEnabled(hNotes) != FALSE; }, 3000));
        EXPECT_TRUE(TypeInto(hNotes, kNotes)) << ControlText(hNotes);
        SaveWindowPng(hBuilder, shot);
        Click(Center(::GetDlgItem(hBuilder, IDOK)));
        ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hBuilder); }, kDialogTimeoutMs))
            << "Create closes the builder";
    }

    // The custom report of every option (but the charts, unless told)
    // through the call list's reports button; its preview.
    HWND OpenCustomReport(const CProgram& program, bool charts = true) {
        HWND hButton = ::GetDlgItem(::GetParent(m_hList), IDC_REPORTS);
        EXPECT_TRUE(IsShown(hButton)) << "the call list's reports button";
        if (!IsShown(hButton))
            return nullptr;
        Foreground(m_hMain);
        Click(Center(hButton));
        BuildCustomReport(program, "e2e_report_builder.png", charts);
        HWND hPreview = WaitForPreview(program);
        EXPECT_NE(nullptr, hPreview) << "Create opens the preview";
        if (hPreview != nullptr) {
            Foreground(hPreview);
            ::Sleep(300);
        }
        return hPreview;
    }

    // Save in the format's entry of the save button's menu, the path typed
    // into the save dialog.
    void SaveAs(const CProgram& program, HWND hPreview, int entry, const std::string& path) {
        ChooseFromArrow(program, hPreview, ID_PREVIEW_SAVE, entry);
        HWND hDialog = WaitForWindowWith(program, kFileNameCombo);
        ASSERT_NE(nullptr, hDialog) << "a save dialog";
        ::Sleep(300);
        HWND hName = ChildWithId(hDialog, kFileNameCombo);
        ASSERT_TRUE(TypeInto(hName, path)) << ControlText(hName);
        PressKey(VK_RETURN);
        ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hDialog); }, kDialogTimeoutMs))
            << "Enter takes the file name";
    }

    void Exit() { ExitProgram(m_program, m_hMain, m_configuration); }

    CTempFolder m_temp;
    CPrivateConfiguration m_configuration;
    CRecordingMailClient m_mailClient;
    CProgram m_program;
    std::vector<std::string> m_paths;
    std::string m_listPath;
    HWND m_hMain = nullptr;
    HWND m_hList = nullptr;
};

} // namespace

TEST_F(ReportsEndToEnd, EachKindOpensFromTheToolsMenuInputScreen) {
    // The odd agent's first call, scored on both forms: the agent summary,
    // the assessments and the team report look at its agent and Caller ID.
    SelectCall(m_program, 0);
    if (HasFatalFailure())
        return;

    // The reports button of the list opens the custom report's builder; its
    // Cancel opens nothing.
    HWND hButton = ::GetDlgItem(::GetParent(m_hList), IDC_REPORTS);
    ASSERT_TRUE(IsShown(hButton));
    Foreground(m_hMain);
    EXPECT_TRUE(::IsWindowEnabled(hButton)) << "the reports button is enabled";
    SaveWindowPng(m_hMain, "e2e_main_list.png");
    Click(Center(hButton));
    HWND hBuilder = m_program.WaitForWindow("Custom Report Builder", kDialogTimeoutMs);
    ASSERT_NE(nullptr, hBuilder) << "the list's reports button";
    ::Sleep(300);
    Click(Center(::GetDlgItem(hBuilder, IDCANCEL)));
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hBuilder); }, kDialogTimeoutMs));
    ::Sleep(500);
    EXPECT_EQ(nullptr, m_program.FindWindowTitled("Preview")) << "Cancel opens no report";

    // The custom report: Tools > Custom Report, its builder, Create.
    ChooseFromToolsMenu(m_program, nullptr, "e2e_menu_custom_report.png");
    BuildCustomReport(m_program, "e2e_builder_ticked.png");
    HWND hPreview = WaitForPreview(m_program);
    ASSERT_NE(nullptr, hPreview) << "the custom report's preview";
    int pages = PageCount(m_program, hPreview);
    EXPECT_GE(pages, 4) << "cover, charts and the calls table";
    EXPECT_TRUE(WaitForStatus(m_program, hPreview, 1, pages, 100));
    ::Sleep(500);
    SaveWindowPng(hPreview, "e2e_report_kind0.png");
    // Mailed in the preview's first format, CSV: the recording mail client
    // keeps the report's table.
    int mails = 0;
    ClickToolbarCommand(m_program, hPreview, ID_PREVIEW_MAIL);
    SRecordedMail mail = m_mailClient.Mail(++mails);
    ASSERT_TRUE(mail.received);
    ASSERT_EQ(1u, mail.copies.size());
    const std::vector<std::vector<std::string>> custom =
        ReadCsvFile(mail.copies[0], CsvSeparator());
    EXPECT_TRUE(HasCell(custom, "ZEL Moxel Calls Report"));
    EXPECT_TRUE(HasCell(custom, kOddAgent));
    EXPECT_TRUE(HasCell(custom, kOddCaller));
    EXPECT_TRUE(HasCell(custom, kNotes));

    // The builder again from the menu: its Cancel leaves the open report as
    // it is.
    ChooseFromToolsMenu(m_program, nullptr, "e2e_menu_custom_report_again.png");
    hBuilder = m_program.WaitForWindow("Custom Report Builder", kDialogTimeoutMs);
    ASSERT_NE(nullptr, hBuilder) << "Tools > Custom Report";
    ::Sleep(300);
    Click(Center(::GetDlgItem(hBuilder, IDCANCEL)));
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hBuilder); }, kDialogTimeoutMs));
    EXPECT_TRUE(IsShown(hPreview)) << "Cancel keeps the open report";

    for (const SReportEntry& entry : kReportEntries) {
        SCOPED_TRACE("kind " + std::to_string(entry.kind));
        const std::string kind = std::to_string(entry.kind);
        HWND hOld = hPreview;
        ChooseFromToolsMenu(m_program, &entry, "e2e_menu_kind" + kind + ".png");
        if (entry.kind == kReportTeam) {
            HWND hGroup = m_program.WaitForWindow("Group Report", kDialogTimeoutMs);
            ASSERT_NE(nullptr, hGroup) << "the team report's group dialog";
            ::Sleep(300);
            EXPECT_EQ("Agents: " + std::to_string(kAgentCount) + " | Selected: 0",
                      ItemText(hGroup, IDC_GROUP_COUNT));
            Click(Center(::GetDlgItem(hGroup, IDC_GROUP_SELECT_ALL)));
            EXPECT_TRUE(WaitFor(
                [&] {
                    return ItemText(hGroup, IDC_GROUP_COUNT) ==
                           "Agents: " + std::to_string(kAgentCount) +
                               " | Selected: " + std::to_string(kAgentCount);
                },
                3000))
                << ItemText(hGroup, IDC_GROUP_COUNT);
            SaveWindowPng(hGroup, "e2e_group_dialog.png");
            Click(Center(::GetDlgItem(hGroup, IDOK)));
            ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hGroup); }, kDialogTimeoutMs));
        }
        EXPECT_TRUE(WaitFor([&] { return !::IsWindow(hOld); }, kDialogTimeoutMs))
            << "the report open before closes";
        hPreview = WaitForPreview(m_program, hOld);
        ASSERT_NE(nullptr, hPreview) << "the preview of kind " << kind;
        EXPECT_EQ(hPreview, m_program.FindWindowTitled("Preview", nullptr)) << "one preview";
        pages = PageCount(m_program, hPreview);
        EXPECT_GE(pages, 1);
        EXPECT_TRUE(WaitForStatus(m_program, hPreview, 1, pages, 100))
            << StatusTexts(m_program, hPreview)[0];
        ::Sleep(500);
        SaveWindowPng(hPreview, ("e2e_report_kind" + kind + ".png").c_str());

        ChooseFromArrow(m_program, hPreview, ID_PREVIEW_MAIL, entry.format);
        mail = m_mailClient.Mail(++mails);
        ASSERT_TRUE(mail.received);
        ASSERT_FALSE(mail.copies.empty());
        if (entry.format == 0) {
            const std::vector<std::vector<std::string>> cells =
                ReadCsvFile(mail.copies[0], CsvSeparator());
            for (const std::string& text : entry.texts)
                EXPECT_TRUE(HasCell(cells, text)) << text << "\n" << ReadTextAsAnsi(mail.copies[0]);
        } else {
            std::string names;
            for (size_t i = 1; i < mail.copies.size(); ++i) {
                EXPECT_TRUE(ReadImage(mail.copies[i]).ok) << mail.copies[i];
                names += mail.attachments[i] + "\n";
            }
            EXPECT_GE(mail.copies.size(), 7u) << "the page and six charts\n" << names;
            for (const std::string& title : entry.texts)
                EXPECT_NE(std::string::npos, names.find(title)) << title << "\n" << names;
        }
    }

    // The close button closes the preview.
    ClickToolbarCommand(m_program, hPreview, ID_PREVIEW_CLOSE);
    EXPECT_TRUE(WaitFor([&] { return !::IsWindow(hPreview); }, kDialogTimeoutMs));
    Exit();
}

TEST_F(ReportsEndToEnd, ThePreviewZoomsTurnsPagesAndFindsInputScreen) {
    HWND hPreview = OpenCustomReport(m_program);
    ASSERT_NE(nullptr, hPreview);
    HWND hReport = ChildWithId(hPreview, IDC_PREVIEW_REPORT);
    ASSERT_NE(nullptr, hReport);
    const int pages = PageCount(m_program, hPreview);
    ASSERT_GE(pages, 4);
    EXPECT_TRUE(WaitForStatus(m_program, hPreview, 1, pages, 100));

    // A step in, then "100%", the fourth entry of the zoom menu.
    ClickToolbarCommand(m_program, hPreview, ID_PREVIEW_ZOOM_IN);
    EXPECT_TRUE(WaitForStatus(m_program, hPreview, 1, pages, 110))
        << StatusTexts(m_program, hPreview)[2];
    ChooseFromArrow(m_program, hPreview, ID_PREVIEW_ZOOM, 3, "e2e_preview_zoom_menu.png");
    EXPECT_TRUE(WaitForStatus(m_program, hPreview, 1, pages, 100))
        << StatusTexts(m_program, hPreview)[2];

    // "Page Width", the ninth: a page and the gap beside it fill the width.
    ChooseFromArrow(m_program, hPreview, ID_PREVIEW_ZOOM, 8);
    RECT client;
    ::GetClientRect(hReport, &client);
    const int pageWidth = ZoomPercent(double(client.right) / (kPageWidth + kPageGap));
    EXPECT_TRUE(WaitForStatus(m_program, hPreview, 1, pages, pageWidth))
        << StatusTexts(m_program, hPreview)[2] << ", not " << pageWidth;
    ::Sleep(500);
    SaveWindowPng(hPreview, "e2e_preview_page_width.png");

    // The pages picker: three columns of one row, picked with the mouse.
    ClickToolbarCommand(m_program, hPreview, ID_PREVIEW_PAGES);
    HWND hPicker = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            hPicker = ::FindWindowA("SIZE_CLASS", nullptr);
            return IsShown(hPicker);
        },
        5000))
        << "the pages button opens the picker";
    RECT picker;
    ::GetWindowRect(hPicker, &picker);
    const RECT pagesButton = ButtonRect(m_program, hPreview, ID_PREVIEW_PAGES);
    EXPECT_EQ(pagesButton.left, picker.left);
    EXPECT_EQ(pagesButton.bottom, picker.top);
    MoveOnto({picker.left + 2 + 22 * 2 + 11, picker.top + 2 + 11});
    ::Sleep(200);
    EXPECT_EQ("  3 x 1 ", ControlText(::GetWindow(hPicker, GW_CHILD)));
    SaveWindowPng(hPicker, "e2e_preview_pages_picker.png");
    SendLeftClick();
    EXPECT_TRUE(WaitFor([&] { return !::IsWindow(hPicker); }, 5000));
    ::GetClientRect(hReport, &client);
    const int threePages =
        ZoomPercent(double(client.right) / (3 * (kPageWidth + kPageGap) + kPageWidth));
    EXPECT_TRUE(WaitForStatus(m_program, hPreview, 1, pages, threePages))
        << StatusTexts(m_program, hPreview)[2] << ", not " << threePages;
    ::Sleep(500);
    SaveWindowPng(hPreview, "e2e_preview_three_pages.png");

    // The page buttons.
    const int zoom = threePages;
    ClickToolbarCommand(m_program, hPreview, ID_PREVIEW_NEXT_PAGE);
    EXPECT_TRUE(WaitForStatus(m_program, hPreview, 2, pages, zoom))
        << StatusTexts(m_program, hPreview)[0];
    ClickToolbarCommand(m_program, hPreview, ID_PREVIEW_LAST_PAGE);
    EXPECT_TRUE(WaitForStatus(m_program, hPreview, pages, pages, zoom))
        << StatusTexts(m_program, hPreview)[0];
    ClickToolbarCommand(m_program, hPreview, ID_PREVIEW_PREV_PAGE);
    EXPECT_TRUE(WaitForStatus(m_program, hPreview, pages - 1, pages, zoom))
        << StatusTexts(m_program, hPreview)[0];
    ClickToolbarCommand(m_program, hPreview, ID_PREVIEW_FIRST_PAGE);
    EXPECT_TRUE(WaitForStatus(m_program, hPreview, 1, pages, zoom))
        << StatusTexts(m_program, hPreview)[0];

    // Find: the last call's file name stands in the last row of the calls
    // table, on the last page, which the search makes current.
    ClickToolbarCommand(m_program, hPreview, ID_PREVIEW_FIND);
    HWND hFind = m_program.WaitForWindow("Find", kDialogTimeoutMs);
    ASSERT_NE(nullptr, hFind) << "the find button opens the find dialog";
    ::Sleep(300);
    const std::string last = CallFileName(kCalls[kCallCount - 1], kCallCount - 1);
    EXPECT_TRUE(TypeInto(::GetDlgItem(hFind, kFindTextEdit), last));
    SaveWindowPng(hFind, "e2e_preview_find.png");
    Click(Center(::GetDlgItem(hFind, IDOK)));
    EXPECT_TRUE(WaitForStatus(m_program, hPreview, pages, pages, zoom))
        << StatusTexts(m_program, hPreview)[0];
    ::Sleep(500);
    SaveWindowPng(hPreview, "e2e_preview_found.png");
    Click(Center(::GetDlgItem(hFind, IDCANCEL)));
    EXPECT_TRUE(WaitFor([&] { return !::IsWindow(hFind); }, kDialogTimeoutMs));
    EXPECT_TRUE(IsShown(hPreview));
    Exit();
}

TEST_F(ReportsEndToEnd, SavesEveryFormatAndMailsPdfAndHtmlInputScreen) {
    HWND hPreview = OpenCustomReport(m_program);
    ASSERT_NE(nullptr, hPreview);
    const int pages = PageCount(m_program, hPreview);

    // Into a folder whose name a file URL and an RTF field must escape.
    const std::string out = m_temp.File("Saved & {reports} caf\xe9") + "\\";
    ASSERT_TRUE(::CreateDirectoryA(out.c_str(), nullptr));
    struct Case {
        int entry;
        const char* typed; // the dialog adds the extension
        const char* saved;
    };
    const Case cases[] = {{0, "calls", "calls.csv"},
                          {1, "calls", "calls.pdf"},
                          {2, "Team.2025.html", "Team.2025.html"},
                          {3, "calls", "calls.xls"},
                          {4, "calls", "calls.rtf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        SaveAs(m_program, hPreview, c.entry, out + c.typed);
        EXPECT_TRUE(WaitFor([&] { return FileExists(out + c.saved); }, kDialogTimeoutMs));
        EXPECT_EQ(nullptr, m_program.FindWindowTitled("Zel Moxel", m_hMain)) << "no message";
    }
    const std::string title = "ZEL Moxel Calls Report";

    const std::vector<std::vector<std::string>> csv =
        ReadCsvFile(out + "calls.csv", CsvSeparator());
    EXPECT_TRUE(HasCell(csv, title));
    EXPECT_TRUE(HasCell(csv, kOddAgent));
    EXPECT_TRUE(HasCell(csv, kOddCaller));
    EXPECT_TRUE(HasCell(csv, kNotes));

    const std::string pdf = out + "calls.pdf";
    EXPECT_TRUE(QpdfCheck(pdf).ok) << QpdfCheck(pdf).output;
    EXPECT_EQ(pages, PdfPageCount(pdf));
    const std::string pdfText = PdfToText(pdf).output;
    EXPECT_EQ(1u, Count(pdfText, title)) << pdfText;
    EXPECT_LE(1u, Count(pdfText, kOddAgent)) << pdfText;
    // Each call's file is linked by its path.
    const std::vector<std::string> links = PdfLinks(pdf);
    EXPECT_EQ(size_t(kCallCount), links.size());
    EXPECT_TRUE(std::any_of(links.begin(), links.end(), [](const std::string& link) {
        return link.rfind("file:///", 0) == 0 &&
               link.find("/Calls%20%26%20%7B2025%7D/") != std::string::npos &&
               link.find("-20250114-0900.zel") == link.size() - 18;
    })) << (links.empty() ? "no links" : links[0]);
    EXPECT_TRUE(RenderPdfPage(pdf, 1, "e2e_saved_pdf_page1.png"));
    EXPECT_TRUE(RenderPdfPage(pdf, pages - 2, "e2e_saved_pdf_calls_page.png", 90));
    EXPECT_TRUE(RenderPdfPage(pdf, pages, "e2e_saved_pdf_last_page.png"));

    // The HTML page is named before its first dot: its charts lie in "Team".
    EXPECT_TRUE(TidyCheck(out + "Team.2025.html").ok) << TidyCheck(out + "Team.2025.html").output;
    const SHtmlFacts html = ReadHtml(out + "Team.2025.html");
    ASSERT_TRUE(html.ok);
    auto shows = [&](const std::string& text) {
        return std::find(html.texts.begin(), html.texts.end(), text) != html.texts.end();
    };
    EXPECT_TRUE(shows(title));
    EXPECT_TRUE(shows(kOddAgent));
    EXPECT_TRUE(shows(Collapsed(kNotes)));
    EXPECT_GE(html.images.size(), 6u) << "the six call volume charts";
    for (const std::string& image : html.images) {
        EXPECT_EQ(0u, image.find("Team/")) << image;
        std::string path = out + PathFromUrl(image);
        EXPECT_TRUE(ReadImage(path).ok) << path;
    }
    bool linked = false;
    for (const std::string& link : html.links)
        linked = linked || (link.rfind("file:///", 0) == 0 &&
                            link.find("Calls%20%26%20%7B2025%7D/O%27Neil") != std::string::npos);
    EXPECT_TRUE(linked) << "the first call's file is linked by its path";

    const std::vector<std::string> sheets =
        LibreOfficeConvert({out + "calls.xls"}, "csv:Text - txt - csv (StarCalc):44,34,76", "csv",
                           m_temp.File("lo-xls\\"));
    ASSERT_FALSE(sheets[0].empty());
    const std::vector<std::vector<std::string>> sheet = ReadCsvFile(sheets[0]);
    EXPECT_TRUE(HasCell(sheet, kOddAgent));
    EXPECT_TRUE(HasCell(sheet, kOddCaller));
    const std::vector<std::string> texts = LibreOfficeConvert(
        {out + "calls.rtf"}, "txt:Text (encoded):UTF8", "txt", m_temp.File("lo-rtf\\"));
    ASSERT_FALSE(texts[0].empty());
    const std::string rtfText = ReadTextAsAnsi(texts[0]);
    EXPECT_EQ(1u, Count(rtfText, title)) << rtfText;
    EXPECT_LE(1u, Count(rtfText, kOddAgent)) << rtfText;
    EXPECT_LE(1u, Count(rtfText, kNotes)) << rtfText;

    // A folder that does not exist: the user is told, nothing is written, the
    // program and its preview stay.
    const std::string missing = m_temp.File("No such folder\\team.csv");
    ChooseFromArrow(m_program, hPreview, ID_PREVIEW_SAVE, 0);
    HWND hDialog = WaitForWindowWith(m_program, kFileNameCombo);
    ASSERT_NE(nullptr, hDialog) << "a save dialog";
    ::Sleep(300);
    ASSERT_TRUE(TypeInto(ChildWithId(hDialog, kFileNameCombo), missing));
    PressKey(VK_RETURN);
    std::string message;
    HWND hMessage = WaitForMessageBox(m_program, m_hMain, message);
    ASSERT_NE(nullptr, hMessage) << "a message about the folder";
    ::Sleep(300);
    SaveWindowPng(hMessage, "e2e_save_missing_folder.png");
    EXPECT_NE(std::string::npos, message.find(missing)) << message;
    Click(Center(::GetDlgItem(hMessage, IDOK)));
    EXPECT_TRUE(WaitFor([&] { return !::IsWindow(hMessage); }, kDialogTimeoutMs));
    if (::IsWindow(hDialog)) {
        Click(Center(::GetDlgItem(hDialog, IDCANCEL)));
        EXPECT_TRUE(WaitFor([&] { return !::IsWindow(hDialog); }, kDialogTimeoutMs));
    }
    EXPECT_FALSE(FileExists(missing));
    EXPECT_TRUE(m_program.IsRunning());
    EXPECT_TRUE(IsShown(hPreview));

    // Mailed as PDF: the file of the temporary folder, the subject of the
    // format, the body with a blank where the mail client puts the attachment;
    // the file goes once the mail client has it.
    const std::string temp = TemporaryFolder();
    ChooseFromArrow(m_program, hPreview, ID_PREVIEW_MAIL, 1, "e2e_preview_mail_menu.png");
    const SRecordedMail pdfMail = m_mailClient.Mail(1);
    ASSERT_TRUE(pdfMail.received);
    EXPECT_EQ("pdf converter", pdfMail.subject);
    EXPECT_EQ("Please find the attached report. ", pdfMail.note);
    EXPECT_EQ(std::to_string(MAPI_DIALOG | MAPI_LOGON_UI), pdfMail.flags);
    EXPECT_EQ(std::vector<std::string>{temp + "PDFExportFile.pdf"}, pdfMail.attachments);
    ASSERT_EQ(1u, pdfMail.copies.size());
    ASSERT_FALSE(pdfMail.copies[0].empty()) << "the mail client could read the attachment";
    EXPECT_EQ(pages, PdfPageCount(pdfMail.copies[0]));
    EXPECT_EQ(1u, Count(PdfToText(pdfMail.copies[0]).output, title));
    EXPECT_TRUE(WaitFor([&] { return !FileExists(temp + "PDFExportFile.pdf"); }, 5000));

    // As HTML: the page, then the chart images it shows.
    ChooseFromArrow(m_program, hPreview, ID_PREVIEW_MAIL, 2);
    const SRecordedMail htmlMail = m_mailClient.Mail(2);
    ASSERT_TRUE(htmlMail.received);
    EXPECT_EQ("html converter", htmlMail.subject);
    ASSERT_GE(htmlMail.attachments.size(), 7u) << "the page and six charts";
    EXPECT_EQ(temp + "HTMLExportFile.html", htmlMail.attachments[0]);
    EXPECT_EQ("Please find the attached report." + std::string(htmlMail.attachments.size(), ' '),
              htmlMail.note);
    const SHtmlFacts mailed = ReadHtml(htmlMail.copies[0]);
    ASSERT_TRUE(mailed.ok);
    EXPECT_NE(mailed.texts.end(), std::find(mailed.texts.begin(), mailed.texts.end(), title));
    EXPECT_EQ(htmlMail.attachments.size() - 1, mailed.images.size());
    for (size_t i = 1; i < htmlMail.copies.size(); ++i)
        EXPECT_TRUE(ReadImage(htmlMail.copies[i]).ok) << htmlMail.attachments[i];
    EXPECT_TRUE(WaitFor([&] { return !FileExists(temp + "HTMLExportFile.html"); }, 5000));
    EXPECT_EQ(2, m_mailClient.Count());
    Exit();
}

TEST_F(ReportsEndToEnd, PrintsPagesTwoToThreeOnThePrinterInputScreen) {
    const std::string out = PrintOut::Folder();
    ASSERT_FALSE(out.empty()) << "ZM_PRINT_OUT names no folder: run through scripts/test.sh";
    const std::set<std::string> before = PrintOut::PdfFiles(out);
    // Without the charts: the cover, then the calls table over three pages,
    // whose calls tell the pages apart.
    HWND hPreview = OpenCustomReport(m_program, false);
    ASSERT_NE(nullptr, hPreview);
    const int pages = PageCount(m_program, hPreview);
    ASSERT_GE(pages, 4);
    // The report's pages as the PDF export writes them, to compare with the
    // printer's.
    ChooseFromArrow(m_program, hPreview, ID_PREVIEW_MAIL, 1);
    const SRecordedMail mail = m_mailClient.Mail(1);
    ASSERT_TRUE(mail.received);
    ASSERT_EQ(1u, mail.copies.size());
    const std::vector<std::string> exported = PdfReadBack::PageTexts(mail.copies[0]);
    ASSERT_EQ(size_t(pages), exported.size());

    ClickToolbarCommand(m_program, hPreview, ID_PREVIEW_PRINT);
    HWND hPrint = WaitForWindowWith(m_program, kToPageEdit);
    ASSERT_NE(nullptr, hPrint) << "the print button opens the print dialog";
    ::Sleep(500);
    HWND hFrom = ::GetDlgItem(hPrint, kFromPageEdit);
    HWND hTo = ::GetDlgItem(hPrint, kToPageEdit);
    EXPECT_EQ("1", ControlText(hFrom));
    EXPECT_EQ(std::to_string(pages), ControlText(hTo));
    EXPECT_TRUE(TypeInto(hFrom, "2")) << ControlText(hFrom);
    EXPECT_TRUE(TypeInto(hTo, "3")) << ControlText(hTo);
    SaveWindowPng(hPrint, "e2e_print_dialog.png");
    Click(Center(::GetDlgItem(hPrint, IDOK)));
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hPrint); }, kDialogTimeoutMs));

    // The job's file, once poppler reads it whole; no second job comes.
    const std::vector<std::string> printed = PrintOut::WaitForNewPdfs(out, before, 1);
    ASSERT_EQ(1u, printed.size()) << "the printer wrote the job";
    EXPECT_EQ(2, PdfPageCount(printed[0]));
    const std::vector<std::string> texts = PdfReadBack::PageTexts(printed[0]);
    ASSERT_EQ(2u, texts.size());
    // The printer's pages show the calls of the report's pages 2 and 3.
    for (size_t i = 0; i < 2; ++i) {
        const std::vector<std::string> calls = CallTimesOn(texts[i]);
        EXPECT_FALSE(calls.empty()) << texts[i];
        EXPECT_EQ(CallTimesOn(exported[i + 1]), calls) << "printed page " << i + 1;
    }
    EXPECT_EQ(std::string::npos, (texts[0] + texts[1]).find("ZEL Moxel Calls Report"));
    // Each call's path prints whole in its cell. (Stretched to the printable
    // area's proportions, the page's texts came out wider than the cells
    // they were measured for, and were cut off at their right edge.)
    const std::vector<PdfReadBack::SWord> printedWords = PdfReadBack::Words(printed[0]);
    const std::vector<PdfReadBack::SWord> exportedWords = PdfReadBack::Words(mail.copies[0]);
    for (int page = 1; page <= 2; ++page) {
        const std::string printedPaths = FileNameColumnText(printedWords, page);
        const std::string exportedPaths = FileNameColumnText(exportedWords, page + 1);
        int shown = 0;
        for (int i = 0; i < kCallCount; ++i) {
            if (texts[size_t(page - 1)].find(CallTimeText(i)) == std::string::npos)
                continue;
            ++shown;
            const std::string path = WithoutBlanks(m_paths[size_t(i)]);
            EXPECT_NE(std::string::npos, exportedPaths.find(path)) << path << "\n" << exportedPaths;
            EXPECT_NE(std::string::npos, printedPaths.find(path)) << path << "\n" << printedPaths;
        }
        EXPECT_GT(shown, 5) << "printed page " << page;
    }
    EXPECT_TRUE(RenderPdfPage(printed[0], 1, "e2e_printed_page1.png"));
    EXPECT_TRUE(RenderPdfPage(printed[0], 2, "e2e_printed_page2.png"));
    Exit();
}

namespace {

BOOL CALLBACK MatchMdiClient(HWND hWnd, LPARAM lParam) {
    char name[32] = "";
    ::GetClassNameA(hWnd, name, sizeof name);
    if (::lstrcmpiA(name, "MDIClient") != 0)
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

// The list window the main window takes for the active one.
HWND ActiveListWindow(HWND hMain) {
    HWND hClient = nullptr;
    ::EnumChildWindows(hMain, &MatchMdiClient, reinterpret_cast<LPARAM>(&hClient));
    return hClient != nullptr
               ? reinterpret_cast<HWND>(::SendMessageA(hClient, WM_MDIGETACTIVE, 0, 0))
               : nullptr;
}

// The list window of a call list, and its reports button.
HWND ListWindowOf(HWND hList) {
    return ::GetParent(::GetParent(hList));
}
HWND ReportsButtonOf(HWND hList) {
    return ::GetDlgItem(::GetParent(hList), IDC_REPORTS);
}

// The program's shown previews that are not minimised, other than those known.
struct SPreviewSearch {
    DWORD pid;
    const std::vector<HWND>* known;
    std::vector<HWND> found;
};

BOOL CALLBACK MatchNewPreview(HWND hWnd, LPARAM lParam) {
    auto* pSearch = reinterpret_cast<SPreviewSearch*>(lParam);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    if (pid == pSearch->pid && ::IsWindowVisible(hWnd) && !::IsIconic(hWnd) &&
        WindowText(hWnd) == "Preview" &&
        std::find(pSearch->known->begin(), pSearch->known->end(), hWnd) == pSearch->known->end())
        pSearch->found.push_back(hWnd);
    return TRUE;
}

std::vector<HWND> NewPreviews(const CProgram& program, const std::vector<HWND>& known) {
    SPreviewSearch search = {::GetProcessId(program.Process()), &known, {}};
    ::EnumWindows(&MatchNewPreview, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The preview other than those known that opens, once it shows its report;
// none when none does.
HWND OpenedPreview(const CProgram& program, const std::vector<HWND>& known) {
    HWND hPreview = nullptr;
    WaitFor(
        [&] {
            const std::vector<HWND> found = NewPreviews(program, known);
            hPreview = found.size() == 1 ? found[0] : nullptr;
            HWND hBar = hPreview != nullptr
                            ? ::FindWindowExA(hPreview, nullptr, STATUSCLASSNAMEA, nullptr)
                            : nullptr;
            return hBar != nullptr &&
                   StatusBarText(program.Process(), hBar, 1) != "Total Page No: 0";
        },
        30000);
    return hPreview;
}

// Whether the whole of the control shows in its list window.
bool ShowsWhole(HWND hControl, HWND hWindow) {
    RECT control, window, both;
    ::GetWindowRect(hControl, &control);
    ::GetWindowRect(hWindow, &window);
    return IsShown(hControl) && ::IntersectRect(&both, &control, &window) &&
           ::EqualRect(&both, &control);
}

} // namespace

// Three list windows side by side, each with its custom report open (and the
// preview minimised to show the lists again); the queue's window is made the
// active one with a click on its title bar, then the front desk's reports
// button is clicked: the report is of the front desk's four calls, none of
// the queue's six or the team's.
TEST_F(ReportsEndToEnd, AListsReportsButtonReportsOnItsListWhileAnotherIsActiveInputScreen) {
    struct SList {
        const char* name;
        const char* agent;
        int count;
        HWND hList;
        std::vector<std::string> files;
    };
    SList queue = {"queue", "Queue Desk", 6, nullptr, {}};
    SList desk = {"front desk", "Front Desk", 4, nullptr, {}};
    for (SList* pList : {&queue, &desk}) {
        const std::string folder = m_temp.File(pList->name);
        ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
        CZelDorvaneDoc list;
        for (int i = 0; i < pList->count; ++i) {
            RecordingFields fields;
            fields.format = 7; // mu-law
            fields.userId = pList->agent;
            fields.callerId = "0161 496 010" + std::to_string(i);
            fields.startTime = StartTimeAtLocal(2025, 4, 1 + i, 9, 0, 0);
            fields.duration = 20 + i;
            pList->files.push_back(std::string(pList->name) + " " + std::to_string(i) + ".zel");
            const std::string path = folder + "\\" + pList->files.back();
            ASSERT_TRUE(
                WriteWholeFile(path, MakeHeaderV2to4(4, 1440, fields) +
                                         std::string(size_t(fields.duration) * 400, '\x7f')));
            auto* pEntry = new CScoredFileListEntry;
            pEntry->SetPath(path.c_str());
            ASSERT_TRUE(pEntry->LoadHeader(nullptr)) << path;
            ASSERT_TRUE(list.AddRecording(pEntry, TRUE)) << path;
        }
        const std::string listPath = m_temp.File(std::string(pList->name) + ".reclist");
        ASSERT_TRUE(WriteWholeFile(listPath, list.FormatListFile()));
        pList->hList = OpenListFile(listPath, pList->count);
        ASSERT_NE(nullptr, pList->hList);
    }

    // View > Access Panel hides the panel, Window > Tile Horizontal lays the
    // list windows side by side: each shows its reports button.
    Foreground(m_hMain);
    PressWith(VK_MENU, 'V');
    ASSERT_TRUE(WaitFor([&] { return !OpenMenus(m_program).empty(); }, 5000));
    PressKey('A');
    ASSERT_TRUE(WaitFor([&] { return OpenMenus(m_program).empty(); }, 5000));
    PressWith(VK_MENU, 'W');
    ASSERT_TRUE(WaitFor([&] { return !OpenMenus(m_program).empty(); }, 5000));
    PressKey('H');
    ASSERT_TRUE(WaitFor([&] { return OpenMenus(m_program).empty(); }, 5000));
    ::Sleep(700);
    for (HWND hList : {m_hList, queue.hList, desk.hList})
        ASSERT_TRUE(ShowsWhole(ReportsButtonOf(hList), ListWindowOf(hList)))
            << WindowText(ListWindowOf(hList));

    // A custom report of each list through its reports button; each preview
    // is minimised (Alt+Space, Minimize) to get at the lists again.
    std::vector<HWND> previews;
    for (HWND hList : {m_hList, queue.hList, desk.hList}) {
        SCOPED_TRACE(WindowText(ListWindowOf(hList)));
        Foreground(m_hMain);
        Click(Center(ReportsButtonOf(hList)));
        BuildCustomReport(m_program, "e2e_lists_builder.png", false);
        HWND hPreview = OpenedPreview(m_program, previews);
        ASSERT_NE(nullptr, hPreview) << "Create opens the list's preview";
        previews.push_back(hPreview);
        Foreground(hPreview);
        PressWith(VK_MENU, VK_SPACE);
        ASSERT_TRUE(WaitFor([&] { return !OpenMenus(m_program).empty(); }, 5000))
            << "Alt+Space opens the preview's window menu";
        PressKey('N');
        ASSERT_TRUE(WaitFor([&] { return ::IsIconic(hPreview) != FALSE; }, 5000)) << "Minimize";
    }

    // The queue's window made the active one with a click on its title bar.
    HWND hQueueWindow = ListWindowOf(queue.hList);
    RECT title;
    ::GetWindowRect(hQueueWindow, &title);
    Foreground(m_hMain);
    Click({title.left + 60, title.top + ::GetSystemMetrics(SM_CYCAPTION) / 2 + 2});
    ASSERT_TRUE(WaitFor([&] { return ActiveListWindow(m_hMain) == hQueueWindow; }, 5000))
        << "the queue's window is the active one, not " << WindowText(ActiveListWindow(m_hMain));
    SaveWindowPng(m_hMain, "e2e_lists_queue_active.png");

    // The front desk's reports button: Create, then the report saved as CSV.
    HWND hDeskWindow = ListWindowOf(desk.hList);
    Click(Center(ReportsButtonOf(desk.hList)));
    BuildCustomReport(m_program, "e2e_lists_desk_builder.png", false);
    HWND hPreview = OpenedPreview(m_program, previews);
    ASSERT_NE(nullptr, hPreview) << "Create opens the front desk's preview";
    EXPECT_FALSE(::IsWindow(previews[2])) << "the report replaces the front desk's open one";
    ::Sleep(500);
    SaveWindowPng(hPreview, "e2e_lists_desk_report.png");
    const std::string csv = m_temp.File("front desk report");
    SaveAs(m_program, hPreview, 0, csv);
    ASSERT_TRUE(WaitFor([&] { return FileExists(csv + ".csv"); }, kDialogTimeoutMs));
    const std::string text = ReadTextAsAnsi(csv + ".csv");

    // What the report says of its list, beside what it says of the front desk's.
    std::string source, total;
    for (const std::vector<std::string>& row : ReadCsvFile(csv + ".csv", CsvSeparator()))
        for (size_t i = 0; i + 1 < row.size(); ++i) {
            if (row[i] == "Call Source:")
                source = row[i + 1];
            if (row[i] == "Total Calls:")
                total = row[i + 1];
        }
    std::vector<std::string> said = {"Call Source: " + source, "Total Calls: " + total};
    std::vector<std::string> expected = {"Call Source: " + WindowText(hDeskWindow),
                                         "Total Calls: 4"};
    for (const std::string& file : desk.files) {
        said.push_back(text.find(file) != std::string::npos ? file : "no " + file);
        expected.push_back(file);
    }
    for (const char* other : {queue.agent, "Ann Lee"}) {
        said.push_back(text.find(other) != std::string::npos ? std::string("calls of ") + other
                                                             : "none of another list");
        expected.push_back("none of another list");
    }
    EXPECT_EQ(expected, said) << text;
    EXPECT_EQ(nullptr, m_program.FindWindowTitled("Zel Moxel", m_hMain)) << "no message";
    Exit();
}
