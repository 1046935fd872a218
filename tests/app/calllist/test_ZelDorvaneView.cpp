// Tests of CZelDorvaneView, the call-list view, on the program's own document
// and child frame: the columns with and without score forms, what each cell
// shows (text, image, tooltip), the caption and title of the four list kinds,
// the counters, the button states, the recording the selection and the
// activation load, sorting by header clicks, the frame's reports of marked,
// deleted and bookmarked recordings, the column widths kept at closing, and
// with real input the Caller-ID edit written once to the row's file.
// Screenshot: call-list.png.
#include "native/gtest.h"
#include "tests/support/ToldProblems.h"

#include "ArchiveLookup.h"
#include "CallHistory.h"
#include "CallListRes.h"
#include "InPlaceEdit.h"
#include "ScoreFormManager.h"
#include "resource.h"
#include "tests/app/ListViewTestBed.h"
#include "tests/app/SmallDialogsTestKit.h"

#include "Common/Settings.h"

#include "tests/support/AnsweringApp.h"
#include "tests/support/Canvas.h"
#include "tests/support/RecordFileHelpers.h"
#include "tests/support/SampleRecordings.h"
#include "tests/support/SyntheticInput.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// The test program's one application object, which the frames, documents and views of these tests
// run under.
CAnsweringApp theApp;

using smalldlg::PumpTranslated;
using smalldlg::PumpTranslatedUntil;

// Column index 3, the fourth column by index, which is the only one the cell test expects
// IsCellReadOnly to report as editable.
const int kCallerIdColumn = 3;

// Button ids in the order the view keeps them.
const UINT kButtons[CZelDorvaneView::kButtonCount] = {
    IDC_PLAY,         IDC_LIST_REFRESH, IDC_LIST_SEARCH,    IDC_EMAIL_WAV,        IDC_EMAIL_ZEL,
    IDC_EXPORT_WAV,   IDC_EXPORT_ZEL,   IDC_MARK_IMPORTANT, IDC_UNMARK_IMPORTANT, IDC_ANNOTATE,
    IDC_DELETE_CALLS, IDC_REPORTS,      IDC_SCORE_FORMS,    IDC_ARCHIVE_MENU,     IDC_WATCHER};

// A mu-law recording with a second of audio, whatever duration its header
// gives (the list reads the header only).
std::string ZelBytes(RecordingFields fields) {
    // Replaces whatever format the caller set, so every file written by these tests has the same
    // header form. MakeTestSignal(8000) supplies the one second of audio.
    fields.format = 7;
    return MakeHeaderV2to4(4, 1440, fields) + EncodeMuLaw(MakeTestSignal(8000));
}

// Archive jobs by path, for the archive hook.
std::map<std::string, ArchiveJobInfo>& ArchiveJobs() {
    // A function-local static, so the plain function given to SetArchiveLookup can reach the jobs
    // without any other state. TearDown empties it after each test.
    static std::map<std::string, ArchiveJobInfo> jobs;
    return jobs;
}
// Has the signature the archive hook takes. A path with no registered job returns false, which the
// cell test expects the view to show as "Not archived yet".
bool LookUpTestJob(const CKWFileListEntry& entry, ArchiveJobInfo& info) {
    const auto it = ArchiveJobs().find(entry.GetPath());
    if (it == ArchiveJobs().end())
        return false;
    info = it->second;
    return true;
}

// The current time as a UTC FILETIME, taken around ShowList to bracket the caption's time.
FILETIME Now() {
    FILETIME now = {};
    ::GetSystemTimeAsFileTime(&now);
    return now;
}

// The local times, as the list's caption shows them, of every second from one
// moment to another: a loaded machine may take more than a second between.
std::vector<std::string> TimeTextsBetween(const FILETIME& from, const FILETIME& to) {
    // A FILETIME counts 100-nanosecond units, so one second is 10,000,000 of them.
    const ULONGLONG kSecond = 10000000;
    ULARGE_INTEGER first = {{from.dwLowDateTime, from.dwHighDateTime}};
    ULARGE_INTEGER last = {{to.dwLowDateTime, to.dwHighDateTime}};
    std::vector<std::string> texts;
    // Starts at the whole second at or before from and runs inclusively to to. For example, 12.7 s
    // to 14.2 s yields the texts of 12, 13 and 14 s.
    for (ULONGLONG t = first.QuadPart / kSecond * kSecond; t <= last.QuadPart; t += kSecond) {
        ULARGE_INTEGER at = {};
        at.QuadPart = t;
        const FILETIME utc = {at.LowPart, at.HighPart};
        SYSTEMTIME universal = {}, local = {};
        ::FileTimeToSystemTime(&utc, &universal);
        ::SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local);
        char szDate[80] = "";
        char szTime[80] = "";
        ::GetDateFormatA(LOCALE_USER_DEFAULT, 0, &local, nullptr, szDate, sizeof(szDate));
        ::GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &local, nullptr, szTime, sizeof(szTime));
        // Date and time are joined by one space, the form the caption is expected to end with.
        texts.push_back(std::string(szDate) + " " + szTime);
    }
    return texts;
}

class ZelDorvaneViewTest : public ::testing::Test {
protected:
    ZelDorvaneViewTest() : m_bed("ViewTest") {}

    // Clears what theApp kept in m_prompts and m_answers from earlier tests. It also empties the
    // score forms before the bed is set up, so the first view is built without score columns.
    void SetUp() override {
        theApp.m_prompts.clear();
        theApp.m_answers.clear();
        SetForms({});
        ASSERT_TRUE(m_bed.SetUp());
    }
    // After the bed is torn down, the archive hook is removed, its jobs forgotten and the form
    // store emptied, so no later test inherits archive state or score forms.
    void TearDown() override {
        m_bed.TearDown();
        SetArchiveLookup(nullptr);
        ArchiveJobs().clear();
        CScoreFormManager::GetInstance()->Clear();
    }

    // The score forms of the store, by title; their IDs. The store counts as
    // loaded, so the view takes these instead of a file.
    std::vector<LONG> SetForms(const std::vector<std::string>& titles) {
        CScoreFormManager* pForms = CScoreFormManager::GetInstance();
        // Clear followed by Load empties the store first, so forms of an earlier call never remain
        // next to the new titles.
        pForms->Clear();
        Tell(pForms->Load((m_bed.Folder() + "no-forms.xml").c_str()));
        std::vector<LONG> ids;
        for (const std::string& title : titles) {
            // Each form takes its ID from GetNextFormID before AddForm. IDs are returned in the
            // order of the titles, so forms[i] belongs to titles[i].
            CScoreFormEntry form(pForms->GetNextFormID());
            form.SetTitle(title.c_str());
            EXPECT_TRUE(pForms->AddForm(form));
            ids.push_back(form.GetID());
        }
        return ids;
    }

    std::string Write(const std::string& name, const RecordingFields& fields) {
        const std::string path = m_bed.Folder() + name;
        EXPECT_TRUE(WriteWholeFile(path, ZelBytes(fields)));
        return path;
    }
    std::string MakeFolder(const std::string& name) {
        const std::string path = m_bed.Folder() + name;
        EXPECT_TRUE(::CreateDirectoryA(path.c_str(), nullptr));
        return path;
    }

    // A new list of these entries (already made), shown as a custom list.
    CZelDorvaneView* OpenEntries(const std::vector<CScoredFileListEntry*>& entries) {
        // The document keeps each entry AddRecording accepts; one it refuses is deleted here, so
        // every entry passed in is either owned by the document or freed.
        CZelDorvaneView* pView = m_bed.NewList();
        EXPECT_NE(pView, nullptr);
        for (CScoredFileListEntry* pEntry : entries)
            if (!pView->GetDocument()->AddRecording(pEntry, TRUE))
                delete pEntry;
        // Shows the list as a custom list with an empty source, the kind the cell and counter
        // tests read their rows from.
        pView->ShowList(CZelDorvaneDoc::kCustomList, CKWString());
        return pView;
    }
    // Reads only the header of the file at path. The caller owns the new entry until OpenEntries
    // hands it on.
    static CScoredFileListEntry* Entry(const std::string& path) {
        CScoredFileListEntry* pEntry = new CScoredFileListEntry;
        pEntry->SetPath(path.c_str());
        pEntry->LoadHeader("");
        return pEntry;
    }

    // Reads at most 255 characters of a control's text, enough for the captions and counters
    // compared here.
    static std::string ItemText(CZelDorvaneView* pView, int id) {
        char text[256] = "";
        ::GetDlgItemTextA(pView->m_hWnd, id, text, sizeof(text));
        return text;
    }
    // Yields one character per kButtons entry, in that order: '1' for an enabled button, '0' for a
    // disabled one. For example, "000000000000000" means all fifteen are disabled.
    static std::string Enabled(CZelDorvaneView* pView) {
        std::string states;
        for (UINT id : kButtons)
            states +=
                ::IsWindowEnabled(::GetDlgItem(pView->m_hWnd, static_cast<int>(id))) ? '1' : '0';
        return states;
    }
    // Collects the texts of one column from the top row down, in the order the list currently
    // shows.
    static std::vector<std::string> Column(CZelDorvaneView* pView, int column) {
        std::vector<std::string> texts;
        for (int row = 0; row < pView->GetList().GetItemCount(); ++row)
            texts.push_back(std::string(pView->GetList().GetItemText(row, column)));
        return texts;
    }
    // The list's header click, as the list control reports it.
    static void ClickHeader(CZelDorvaneView* pView, int column) {
        NMLISTVIEW info = {};
        info.hdr.hwndFrom = pView->GetList().m_hWnd;
        info.hdr.idFrom = IDC_CALL_LIST;
        info.hdr.code = LVN_COLUMNCLICK;
        info.iItem = -1;
        info.iSubItem = column;
        pView->SendMessage(WM_NOTIFY, IDC_CALL_LIST, reinterpret_cast<LPARAM>(&info));
    }
    // Empty when the playback engine holds nothing, otherwise the path of the recording it has
    // loaded.
    static std::string LoadedPath() {
        CPlaybackManager* pEngine = CPlaybackManager::GetInstance();
        return pEngine->IsLoaded() ? std::string(pEngine->GetRecordFile()->GetPath()) : "";
    }

    CListViewTestBed m_bed;
};

// ---------------------------------------------------------------------------
// Columns and cells

// Without score forms the list has the nine columns of a recording; with
// three, a column per form follows Caller ID on the screen, titled after it.
TEST_F(ZelDorvaneViewTest, ScoreColumnsFollowTheForms) {
    // order is the header's column order array: entry i is the column index drawn at screen
    // position i. With three forms, columns 9 to 11 are drawn right after column 3.
    struct Case {
        std::vector<std::string> forms;
        std::vector<std::string> scoreTitles;
        std::vector<int> order;
    } const cases[] = {
        {{}, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {{"Quality", "Tone", "Close"},
         {"Call Score <Quality>", "Call Score <Tone>", "Call Score <Close>"},
         {0, 1, 2, 3, 9, 10, 11, 4, 5, 6, 7, 8}},
        {{"Only"}, {"Call Score <Only>"}, {0, 1, 2, 3, 9, 4, 5, 6, 7, 8}},
    };
    // The titles of the nine fixed columns, by column index. Columns from 9 on take a form's title
    // inside "Call Score <...>".
    const char* const fixed[] = {"ENC",         "!",        "User ID", "Caller ID", "Archived",
                                 "Date + Time", "Duration", "BM",      "Comment"};
    CZelDorvaneView* pView = m_bed.NewList();
    ASSERT_NE(pView, nullptr);
    CCallDetailsCtrl& list = pView->GetList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forms.size());
        SetForms(c.forms);
        // The same view is rebuilt for every case, so the cases also check that the score columns
        // shrink from three forms to one and that no stale column stays behind.
        pView->UpdateCallScoreColumns();
        const int count = list.GetColumnCount();
        ASSERT_EQ(count, static_cast<int>(c.order.size()));
        for (int i = 0; i < count; ++i) {
            char title[80] = "";
            LVCOLUMNA column = {};
            column.mask = LVCF_TEXT;
            column.pszText = title;
            column.cchTextMax = sizeof(title);
            ASSERT_TRUE(list.GetColumn(i, &column));
            EXPECT_EQ(std::string(title),
                      i < 9 ? fixed[i] : c.scoreTitles[static_cast<size_t>(i - 9)]);
        }
        std::vector<int> order(static_cast<size_t>(count));
        ::SendMessage(list.m_hWnd, LVM_GETCOLUMNORDERARRAY, static_cast<WPARAM>(count),
                      reinterpret_cast<LPARAM>(order.data()));
        EXPECT_EQ(order, c.order);
    }
    // The stored widths, User ID and Caller ID one pixel wider.
    CSettings* pSettings = CSettings::GetInstance();
    // Columns 5, 6 and 7 are not compared. Columns 2 and 3 show one pixel more than stored, the
    // rule the closing test explains.
    for (int i : {0, 1, 4, 8})
        EXPECT_EQ(list.GetColumnWidth(i), pSettings->GetColumnWidth(i)) << i;
    for (int i : {2, 3})
        EXPECT_EQ(list.GetColumnWidth(i), pSettings->GetColumnWidth(i) + 1) << i;
}

TEST_F(ZelDorvaneViewTest, EachCellShowsItsTextImageAndTip) {
    // Creates three forms. Their IDs, forms[0] to forms[2], head columns 9, 10 and 11.
    const std::vector<LONG> forms = SetForms({"Quality", "Tone", "Close"});
    RecordingFields a;
    a.userId = "alice";
    a.callerId = ">0123 456";
    a.important = 1;
    a.duration = 65;
    a.startTime = 1000000000;
    a.comment = BookmarkComment(1, 2, "hello there");
    RecordingFields c;
    c.userId = "carol";
    c.comment = "first line\r\nsecond line";
    RecordingFields d;
    d.userId = "dave";
    d.comment = BookmarkComment(1, 2, "");
    RecordingFields e;
    e.userId = "erin";
    // A hand-written comment padded with spaces that mentions a bookmark. Its cell is expected to
    // show nothing, while its tip shows the trimmed text.
    e.comment = "  see Bookmark at: 1  ";
    const std::string pathA = Write("alice-1.zel", a);
    const std::string pathB = m_bed.Folder() + "bob-2.zel";
    // bob's file has a version 5 header and is expected to load as encrypted, which the assertion
    // on row 1 checks before any cell is read.
    ASSERT_TRUE(
        WriteWholeFile(pathB, MakeHeaderV5(RecordingFields(), LowercaseCheckString("not ours"), 2) +
                                  std::string(320, 'a')));
    const std::string pathC = Write("carol-3.zel", c);
    const std::string pathD = Write("dave-4.zel", d);
    const std::string pathE = Write("erin-5.zel", e);
    // Gives an archive job to every recording except carol's. alice's job is a zip with two lines
    // of description, bob's a type given only as a number, dave's an ISO and erin's a disk folder.
    // The tip shows each line followed by a newline.
    ArchiveJobs()[pathA] = ArchiveJobInfo{kArchiveZip, 1000, {"Job 7", "To calls.zip"}};
    ArchiveJobs()[pathB] = ArchiveJobInfo{static_cast<ArchiveType>(9), 1000, {}};
    ArchiveJobs()[pathD] = ArchiveJobInfo{kArchiveIso, 1000, {"ISO"}};
    ArchiveJobs()[pathE] = ArchiveJobInfo{kArchiveDisk, 1000, {"Folder"}};
    // Installed before the entries are opened, so every archive cell is drawn with the hook in
    // place.
    SetArchiveLookup(&LookUpTestJob);

    CScoredFileListEntry* pA = Entry(pathA);
    // Scores alice on the second and third forms only. Column 9 of her row stays empty, and the
    // scores show with two decimals, as "7.50" and "10.00".
    pA->SetScore(forms[1], "scorer", 7.5);
    pA->SetScore(forms[2], "scorer", 10);
    CZelDorvaneView* pView =
        OpenEntries({pA, Entry(pathB), Entry(pathC), Entry(pathD), Entry(pathE)});
    ASSERT_NE(pView, nullptr);
    CZelDorvaneDoc* pDoc = pView->GetDocument();
    // A custom list keeps the rows in the order the entries were given, which the row numbers of
    // the cell table rely on.
    ASSERT_EQ(CListViewTestBed::Paths(pDoc),
              (std::vector<std::string>{pathA, pathB, pathC, pathD, pathE}));
    ASSERT_TRUE(pDoc->GetRecording(1)->IsEncrypted());
    const CScoredFileListEntry* pEntryA = pDoc->GetRecording(0);

    struct Cell {
        int row;
        int column;
        std::string text;
        int image; // -1: the cell has no image
        std::string tip;
    };
    // alice's comment cell shows only the bookmark's note, but its tip is the whole stored
    // comment, trimmed.
    const std::string comment = CString(pEntryA->GetComment()).Trim().GetString();
    const Cell cells[] = {
        {0, 0, "", 0, ""},
        {1, 0, "", 6, "Call Encrypted"},
        {0, 1, "", 1, "Important"},
        {2, 1, "", 0, ""},
        {0, 2, "alice", -1, "alice"},
        {0, 3, ">0123 456", -1, ">0123 456"},
        {0, 4, "", 5, "Job 7\nTo calls.zip\n"},
        {1, 4, "", 0, ""},
        {2, 4, "", 0, "Not archived yet"},
        {3, 4, "", 3, "ISO\n"},
        {4, 4, "", 4, "Folder\n"},
        {0, 5, pEntryA->GetDateTimeText(), -1, pEntryA->GetDateTimeText()},
        {0, 6, pEntryA->GetDurationText(), -1, pEntryA->GetDurationText()},
        {0, 7, "", 2, "Bookmark the call"},
        {2, 7, "", 0, ""},
        {0, 8, "hello there", -1, comment},
        {2, 8, "first line", -1, "first line\r\nsecond line"},
        {3, 8, "", -1, CString(d.comment.c_str()).Trim().GetString()},
        {4, 8, "", -1, "see Bookmark at: 1"},
        {0, 9, "", -1, ""},
        {0, 10, "7.50", -1, "7.50"},
        {0, 11, "10.00", -1, "10.00"},
        {2, 10, "", -1, ""},
    };
    CCallDetailsCtrl& list = pView->GetList();
    for (const Cell& cell : cells) {
        SCOPED_TRACE(std::to_string(cell.row) + "," + std::to_string(cell.column));
        // Reads each cell's text, its image when the table gives one, and its tooltip. Image -7 is
        // set first, so a cell whose image is never filled in cannot pass by accident.
        EXPECT_EQ(std::string(list.GetItemText(cell.row, cell.column)), cell.text);
        if (cell.image >= 0) {
            LVITEMA item = {};
            item.mask = LVIF_IMAGE;
            item.iItem = cell.row;
            item.iSubItem = cell.column;
            item.iImage = -7;
            ASSERT_TRUE(list.GetItem(&item));
            EXPECT_EQ(item.iImage, cell.image);
        }
        EXPECT_EQ(std::string(list.GetItemToolTipText(cell.row, cell.column)), cell.tip);
        // Only the Caller ID may be edited.
        EXPECT_EQ(list.IsCellReadOnly(cell.row, cell.column), cell.column == 3 ? 0 : 1);
    }

    // A score column without its form: the request is answered with -1 and
    // nothing of the cell is set.
    char buffer[32] = "untouched";
    // Asks for row 0's text in column 12. With three forms the columns run 0 to 11, so no form
    // backs column 12.
    NMLVDISPINFOA info = {};
    info.hdr.hwndFrom = list.m_hWnd;
    info.hdr.idFrom = IDC_CALL_LIST;
    info.hdr.code = LVN_GETDISPINFOA;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = 0;
    info.item.iSubItem = 12;
    info.item.pszText = buffer;
    info.item.cchTextMax = sizeof(buffer);
    // The view is expected to answer -1 and leave the buffer as it was. IsCellReadOnly also
    // reports 0 for this column.
    EXPECT_EQ(pView->SendMessage(WM_NOTIFY, IDC_CALL_LIST, reinterpret_cast<LPARAM>(&info)), -1);
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_EQ(list.IsCellReadOnly(0, 12), 0);
}

// ---------------------------------------------------------------------------
// Showing a list

TEST_F(ZelDorvaneViewTest, EachListKindHasItsCaptionAndTitle) {
    const std::string north = MakeFolder("Team.North");
    // 25 letters. The title keeps the first 17 and adds "...", 20 characters in all, while the
    // caption keeps the whole name.
    const std::string longName = MakeFolder("ABCDEFGHIJKLMNOPQRSTUVWXY");
    const std::string plain = MakeFolder("North");
    const std::string file = Write("alice-1.zel", RecordingFields());
    // kind is passed to ShowList and shownKind is the kind the document reports after it. In the
    // table, kind 0 is a folder list, 1 a custom list, 2 the play history and 3 the longest calls.
    struct Case {
        const char* name;
        int kind;
        std::string source;
        bool modified;
        const char* description;
        int shownKind;
        std::string shownSource;
        std::string title;
        std::string captionStart;
        BOOL reusable;
    } const cases[] = {
        {"a folder with a dot", 0, north, false, "", 0, north, "Team", "Team - ", TRUE},
        {"a name of 25 characters", 0, longName, false, "", 0, longName, "ABCDEFGHIJKLMNOPQ...",
         "ABCDEFGHIJKLMNOPQRSTUVWXY - ", TRUE},
        {"a modified folder list", 0, plain, true, "", 0, plain, "North*", "North - ", TRUE},
        {"a folder list without source", 0, "", false, "", 1, "", "Custom", "Custom Recordings - ",
         TRUE},
        {"a recording as source", 0, file, false, "", 1, "", "Custom", "Custom Recordings - ",
         TRUE},
        {"a custom list", 1, "", false, "", 1, "", "Custom", "Custom Recordings - ", TRUE},
        {"the play history", 2, "", true, "", 2, "", "Play History", "Play History - ", FALSE},
        {"the longest calls", 3, "", false, "alice", 3, "", "20 Longest Calls",
         "20 Longest Calls - alice - ", FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZelDorvaneView* pView = m_bed.NewList();
        ASSERT_NE(pView, nullptr);
        CZelDorvaneDoc* pDoc = pView->GetDocument();
        pView->SetDescription(c.description);
        pDoc->SetModifiedFlag(c.modified);
        // The clock may pass a second boundary while ShowList runs. The caption must match one of
        // the seconds between before and after, not one fixed second.
        const FILETIME before = Now();
        pView->ShowList(c.kind, CKWString(c.source.c_str()));
        const FILETIME after = Now();
        EXPECT_EQ(pDoc->GetListKind(), c.shownKind);
        EXPECT_EQ(std::string(static_cast<const char*>(pDoc->GetSource())), c.shownSource);
        EXPECT_EQ(std::string(pDoc->GetTitle()), c.title);
        EXPECT_EQ(pDoc->IsReusable(), c.reusable);
        const std::string caption = ItemText(pView, IDC_LIST_CAPTION);
        const std::vector<std::string> times = TimeTextsBetween(before, after);
        EXPECT_TRUE(std::any_of(times.begin(), times.end(), [&](const std::string& time) {
            return caption == c.captionStart + time;
        })) << caption;
        // Only a folder can be watched.
        EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(pView->m_hWnd, IDC_WATCHER)) != 0,
                  !c.shownSource.empty());
        pDoc->SetModifiedFlag(FALSE);
    }
}

// A custom list read from a file is captioned with the file's creation time
// and keeps the file's name as its title.
TEST_F(ZelDorvaneViewTest, ACustomListFromAFileShowsWhenTheFileWasMade) {
    const std::string path = m_bed.Folder() + "mine.reclist";
    // An empty file is enough; the test needs only its creation time.
    ASSERT_TRUE(WriteWholeFile(path, ""));
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    ASSERT_TRUE(::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data));
    FILETIME local = {};
    SYSTEMTIME created = {};
    ::FileTimeToLocalFileTime(&data.ftCreationTime, &local);
    ::FileTimeToSystemTime(&local, &created);
    char szDate[80] = "";
    char szTime[80] = "";
    ::GetDateFormatA(LOCALE_USER_DEFAULT, 0, &created, nullptr, szDate, sizeof(szDate));
    ::GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &created, nullptr, szTime, sizeof(szTime));

    CZelDorvaneView* pView = m_bed.NewList();
    ASSERT_NE(pView, nullptr);
    // With bAddToMRU FALSE the path is not added to the recent-files list. The title taken from
    // the path must survive ShowList instead of becoming "Custom".
    pView->GetDocument()->SetPathName(path.c_str(), FALSE);
    const std::string title(pView->GetDocument()->GetTitle());
    pView->ShowList(CZelDorvaneDoc::kCustomList, CKWString());
    EXPECT_EQ(ItemText(pView, IDC_LIST_CAPTION),
              std::string("Custom Recordings - ") + szDate + " " + szTime);
    EXPECT_EQ(std::string(pView->GetDocument()->GetTitle()), title);
    EXPECT_NE(title, "Custom");
}

TEST_F(ZelDorvaneViewTest, TheCountersSumTheList) {
    const std::vector<LONG> forms = SetForms({"Quality"});
    // Each Rec makes one recording of that duration and important flag, scored on the single form
    // when scored is true.
    struct Rec {
        int duration;
        int important;
        bool scored;
    };
    struct Case {
        const char* name;
        std::vector<Rec> recs;
        const char* calls;
        const char* important;
        const char* duration;
        const char* scored;
    } const cases[] = {
        {"empty", {}, "Calls: 0", "Important: 0", "Duration: 00:00:00", "Scored Calls: 0"},
        {"one second short of an hour",
         {{3599, 1, true}},
         "Calls: 1",
         "Important: 1",
         "Duration: 00:59:59",
         "Scored Calls: 1"},
        {"an hour",
         {{3000, 0, false}, {599, 1, true}, {1, 1, false}},
         "Calls: 3",
         "Important: 2",
         "Duration: 01:00:00",
         "Scored Calls: 1"},
        {"ten hours and a minute and a second",
         {{36061, 0, false}},
         "Calls: 1",
         "Important: 0",
         "Duration: 10:01:01",
         "Scored Calls: 0"},
    };
    // Counts across all cases, so every file name is new: agent-1.zel to agent-5.zel.
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CScoredFileListEntry*> entries;
        for (const Rec& rec : c.recs) {
            RecordingFields fields;
            fields.duration = rec.duration;
            fields.important = rec.important;
            CScoredFileListEntry* pEntry =
                Entry(Write("agent-" + std::to_string(++file) + ".zel", fields));
            if (rec.scored)
                pEntry->SetScore(forms[0], "scorer", 5);
            entries.push_back(pEntry);
        }
        CZelDorvaneView* pView = OpenEntries(entries);
        ASSERT_NE(pView, nullptr);
        EXPECT_EQ(ItemText(pView, IDC_COUNT_CALLS), c.calls);
        EXPECT_EQ(ItemText(pView, IDC_COUNT_IMPORTANT), c.important);
        EXPECT_EQ(ItemText(pView, IDC_COUNT_DURATION), c.duration);
        EXPECT_EQ(ItemText(pView, IDC_COUNT_SCORED), c.scored);
    }
}

// ---------------------------------------------------------------------------
// Buttons and selection

// Buttons, in order: play, refresh, search, e-mail WAV, e-mail ZEL, export
// WAV, export ZEL, mark, un-mark, annotate, delete, reports, score forms,
// archiving, watcher. The last three but one come with later issues.
TEST_F(ZelDorvaneViewTest, TheButtonsFollowTheListAndTheSettings) {
    const std::string a = Write("alice-1.zel", RecordingFields());
    const std::string b = Write("bob-2.zel", RecordingFields());
    const std::string c = Write("carol-3.zel", RecordingFields());
    const std::string broken = m_bed.Folder() + "dave-4.zel";
    ASSERT_TRUE(WriteWholeFile(broken, "not a recording"));
    const std::string folder = m_bed.Folder();
    struct Case {
        const char* name;
        const char* shared; // shared settings, or null
        std::vector<std::string> rows;
        int kind;
        std::vector<int> selected; // {-1}: every row, by Ctrl+A in the list
        const char* enabled;
        bool deleteShown;
    } const cases[] = {
        {"an empty list", nullptr, {}, 1, {}, "000000000000000", true},
        {"one row selected", nullptr, {a, b, c}, 1, {1}, "111111111110110", true},
        {"two rows selected", nullptr, {a, b, c}, 1, {0, 2}, "111011111010110", true},
        {"no row selected", nullptr, {a, b, c}, 1, {}, "111011111010110", true},
        {"every row by Ctrl+A", nullptr, {a, b, c}, 1, {-1}, "111011111010110", true},
        {"a folder list", nullptr, {a, b}, 0, {0}, "111111111110111", true},
        {"a recording that cannot be opened",
         nullptr,
         {a, broken},
         1,
         {1},
         "110000000010110",
         true},
        {"export blocked", "<BlockExport>1</BlockExport>", {a, b}, 1, {0}, "111000011110110", true},
        {"delete disabled",
         "<DisableDelete>1</DisableDelete>",
         {a, b},
         1,
         {0},
         "111111111100110",
         false},
    };
    // The shared settings file is deleted before every case and written only when the case gives
    // shared settings. The settings singleton is then discarded and loaded anew, so the view reads
    // just this case's file.
    const std::string sharedFile =
        CSettings::GetSharedConfigFilePath(FALSE, "config.xml").GetString();
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        ::DeleteFileA(sharedFile.c_str());
        if (t.shared != nullptr) {
            // Wraps the case's one setting in the settings section of a profile document, the form
            // the loaded settings file takes here.
            ASSERT_TRUE(WriteWholeFile(
                sharedFile, std::string("<?xml version=\"1.0\"?>\r\n<profile version=\"1\">"
                                        "<section name=\"settings\">") +
                                t.shared + "</section></profile>\r\n"));
        }
        CSettings::DeleteInstance();
        CSettings::GetInstance()->Load();
        CZelDorvaneView* pView =
            m_bed.OpenList(t.rows, t.kind, t.kind == 0 ? folder : std::string());
        ASSERT_NE(pView, nullptr);
        if (t.selected == std::vector<int>{-1})
            pView->GetList().SendMessage(WM_CHAR, 1, 0);
        else
            CListViewTestBed::Select(pView, t.selected);
        EXPECT_EQ(Enabled(pView), t.enabled);
        EXPECT_EQ(::IsWindowVisible(::GetDlgItem(pView->m_hWnd, IDC_DELETE_CALLS)) != 0,
                  t.deleteShown);
        // None of the six legends is expected to be visible in any case.
        for (UINT legend :
             {IDC_LEGEND1, IDC_LEGEND2, IDC_LEGEND3, IDC_LEGEND4, IDC_LEGEND5, IDC_LEGEND6})
            EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(pView->m_hWnd, static_cast<int>(legend))));
    }
    ::DeleteFileA(sharedFile.c_str());
    CSettings::DeleteInstance();
}

// The engine holds the recording of the last single selection and nothing
// once several rows are selected; a row that only takes the focus as it is
// deselected does not replace the one selected.
TEST_F(ZelDorvaneViewTest, ASingleSelectionLoadsItsRecording) {
    const std::string a = Write("alice-1.zel", RecordingFields());
    const std::string b = Write("bob-2.zel", RecordingFields());
    const std::string c = Write("carol-3.zel", RecordingFields());
    CZelDorvaneView* pView = m_bed.OpenList({a, b, c});
    ASSERT_NE(pView, nullptr);
    // Showing the list selects its first row.
    EXPECT_EQ(pView->GetFirstSelected(), 0);
    EXPECT_EQ(LoadedPath(), a);

    CCallDetailsCtrl& list = pView->GetList();
    struct Step {
        const char* name;
        std::vector<int> selected;
        std::string loaded;
    } const steps[] = {
        {"the second row", {1}, b}, {"two rows", {1, 2}, ""},
        {"the third row", {2}, c},  {"none, keeping the last single one", {}, c},
        {"the first row", {0}, a},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        CListViewTestBed::Select(pView, step.selected);
        EXPECT_EQ(pView->GetSelectedCount(), static_cast<int>(step.selected.size()));
        // Checks every row's selected state against the step, not just the count.
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(pView->IsItemSelected(row),
                      std::count(step.selected.begin(), step.selected.end(), row) != 0 ? 1 : 0);
        EXPECT_EQ(LoadedPath(), step.loaded);
    }

    CListViewTestBed::Select(pView, {0, 2});
    // The mask covers both flags while the state sets only the focus, so row 2 loses its selection
    // and gains the focus in one change. Row 0 remains the single selection.
    list.SetItemState(2, LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(pView->GetSelectedCount(), 1);
    EXPECT_EQ(LoadedPath(), a);
    std::vector<CKWString> paths;
    // Rows are selected in the order 2, then 0, yet GetSelectedPaths is expected to give them top
    // to bottom: a before c.
    CListViewTestBed::Select(pView, {2, 0});
    paths = pView->GetSelectedPaths();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(std::string(paths[0]), a);
    EXPECT_EQ(std::string(paths[1]), c);
}

// Showing the list again, as after a sort or a refresh, leaves the first row
// alone selected and focused, whatever was selected and focused before.
TEST_F(ZelDorvaneViewTest, ShowingTheListAgainSelectsAndFocusesOnlyTheFirstRow) {
    const std::string a = Write("alice-1.zel", RecordingFields());
    const std::string b = Write("bob-2.zel", RecordingFields());
    const std::string c = Write("carol-3.zel", RecordingFields());
    CZelDorvaneView* pView = m_bed.OpenList({a, b, c});
    ASSERT_NE(pView, nullptr);
    CCallDetailsCtrl& list = pView->GetList();
    struct Before {
        const char* name;
        std::vector<int> selected;
        int focused;
    } const befores[] = {
        {"two rows, the focus on a third", {1, 2}, 0},
        {"one row, the focus on another", {2}, 1},
        {"nothing selected, the focus kept", {}, 2},
    };
    for (const Before& before : befores) {
        SCOPED_TRACE(before.name);
        CListViewTestBed::Select(pView, before.selected);
        // The mask covers only the focus flag, so this moves the focus without touching the
        // selection just made.
        list.SetItemState(before.focused, LVIS_FOCUSED, LVIS_FOCUSED);
        pView->ShowList(CZelDorvaneDoc::kCustomList, "");
        EXPECT_EQ(pView->GetSelectedCount(), 1);
        EXPECT_EQ(pView->GetFirstSelected(), 0);
        // The first focused row from the top is row 0, and none follows it, so exactly one row has
        // the focus.
        EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 0);
        EXPECT_EQ(list.GetNextItem(0, LVNI_FOCUSED), -1);
    }
}

// Activating a list loads its selected recording again; a play history takes
// in the plays made since it was shown.
TEST_F(ZelDorvaneViewTest, ActivationLoadsTheListsSelectionAndRefillsTheHistory) {
    const std::string a = Write("alice-1.zel", RecordingFields());
    const std::string b = Write("bob-2.zel", RecordingFields());
    CZelDorvaneView* pFirst = m_bed.OpenList({a, b});
    ASSERT_NE(pFirst, nullptr);
    CListViewTestBed::Select(pFirst, {1});
    // Opening the empty play history makes it the active list and leaves nothing loaded.
    CZelDorvaneView* pHistory = m_bed.OpenList({}, CZelDorvaneDoc::kPlayHistory);
    ASSERT_NE(pHistory, nullptr);
    EXPECT_EQ(LoadedPath(), "");

    CCallHistory* pPlays = CCallHistory::GetInstance();
    // Cleared first, so only the two plays added here appear in the history.
    pPlays->Clear();
    pPlays->Add(a.c_str());
    pPlays->Add(b.c_str());
    m_bed.m_pFrame->MDIActivate(pFirst->GetParentFrame());
    // PumpPending lets the activation's queued messages run before the loaded recording is read.
    PumpPending();
    EXPECT_EQ(LoadedPath(), b);

    m_bed.m_pFrame->MDIActivate(pHistory->GetParentFrame());
    PumpPending();
    EXPECT_EQ(pHistory->GetList().GetItemCount(), 2);
    EXPECT_EQ(ItemText(pHistory, IDC_COUNT_CALLS), "Calls: 2");
    // The history now holds two rows, yet activating it is expected to leave nothing loaded.
    EXPECT_EQ(LoadedPath(), "");
    // Empties the shared play history for later tests.
    pPlays->Clear();
}

// ---------------------------------------------------------------------------
// Sorting

// The first click on "Date + Time" keeps newest first, the next reverses;
// another column starts with the flag clear, which for a text is Z to A. The
// first row is then the selection.
TEST_F(ZelDorvaneViewTest, HeaderClicksSortTheList) {
    struct Rec {
        const char* user;
        int start;
    } const recs[] = {{"carol", 1000000300}, {"alice", 1000000100}, {"bob", 1000000200}};
    std::vector<std::string> paths;
    for (const Rec& rec : recs) {
        RecordingFields fields;
        fields.userId = rec.user;
        fields.startTime = rec.start;
        paths.push_back(Write(std::string(rec.user) + "-1.zel", fields));
    }
    CZelDorvaneView* pView = m_bed.OpenList(paths);
    ASSERT_NE(pView, nullptr);
    struct Click {
        int column;
        std::vector<std::string> users;
    } const clicks[] = {
        {5, {"carol", "bob", "alice"}}, {5, {"alice", "bob", "carol"}},
        {2, {"carol", "bob", "alice"}}, {2, {"alice", "bob", "carol"}},
        {5, {"alice", "bob", "carol"}},
    };
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.column);
        ClickHeader(pView, click.column);
        EXPECT_EQ(Column(pView, 2), click.users);
        EXPECT_EQ(pView->GetSelectedCount(), 1);
        EXPECT_EQ(pView->GetFirstSelected(), 0);
        // The loaded recording is the document's first, so the document's order follows the sort
        // along with the rows.
        EXPECT_EQ(LoadedPath(), std::string(pView->GetDocument()->GetRecording(0)->GetPath()));
    }
}

// ---------------------------------------------------------------------------
// The frame's reports

TEST_F(ZelDorvaneViewTest, MarksDeletionsAndBookmarksReachTheirRows) {
    RecordingFields fields;
    fields.duration = 1;
    const std::string a = Write("alice-1.zel", fields);
    const std::string b = Write("bob-2.zel", fields);
    const std::string c = Write("carol-3.zel", fields);
    CZelDorvaneView* pView = m_bed.OpenList({a, b, c});
    ASSERT_NE(pView, nullptr);
    CZelDorvaneDoc* pDoc = pView->GetDocument();

    // bob is row 1. Marking it sets the entry's flag and updates the counter at once.
    pView->OnRecordingMarked(b.c_str(), 1);
    EXPECT_TRUE(pDoc->GetRecording(1)->IsImportant());
    EXPECT_EQ(ItemText(pView, IDC_COUNT_IMPORTANT), "Important: 1");
    // A path not in the list is ignored. Marking bob again is expected to leave the count at 1,
    // not 2.
    pView->OnRecordingMarked((m_bed.Folder() + "other.zel").c_str(), 1);
    pView->OnRecordingMarked(b.c_str(), 1);
    EXPECT_EQ(ItemText(pView, IDC_COUNT_IMPORTANT), "Important: 1");
    pView->OnRecordingMarked(b.c_str(), 0);
    EXPECT_FALSE(pDoc->GetRecording(1)->IsImportant());
    EXPECT_EQ(ItemText(pView, IDC_COUNT_IMPORTANT), "Important: 0");

    // The player wrote the area into the file; the row reads its comment anew.
    RecordingFields marked = fields;
    marked.comment = BookmarkComment(0, 1, "note");
    // The file is rewritten first, because OnBookmarkChanged makes the row read its comment from
    // the file again.
    ASSERT_TRUE(WriteWholeFile(c, ZelBytes(marked)));
    pView->OnBookmarkChanged(c.c_str(), 0, 1);
    EXPECT_TRUE(pDoc->GetRecording(2)->HasBookmark());
    EXPECT_EQ(std::string(pView->GetList().GetItemText(2, 8)), "note");

    // Removing row 0 moves the others up. The selection lands on the new first row.
    pView->OnRecordingDeleted(a.c_str());
    EXPECT_EQ(CListViewTestBed::Paths(pDoc), (std::vector<std::string>{b, c}));
    EXPECT_EQ(pView->GetList().GetItemCount(), 2);
    EXPECT_EQ(ItemText(pView, IDC_COUNT_CALLS), "Calls: 2");
    EXPECT_EQ(pView->GetFirstSelected(), 0);
    pView->OnRecordingDeleted(b.c_str());
    pView->OnRecordingDeleted(c.c_str());
    EXPECT_EQ(pView->GetList().GetItemCount(), 0);
    // With the list empty, every button is expected to be disabled and the engine to hold nothing.
    EXPECT_EQ(Enabled(pView), "000000000000000");
    EXPECT_EQ(LoadedPath(), "");
}

TEST_F(ZelDorvaneViewTest, ClosingKeepsTheColumnWidths) {
    CZelDorvaneView* pView = m_bed.NewList();
    ASSERT_NE(pView, nullptr);
    pView->GetList().SetColumnWidth(6, 77);
    pView->GetList().SetColumnWidth(2, 140);
    // Read before closing, so the reopened list can be checked against it without assuming the
    // default width.
    const int callerIdWidth = pView->GetList().GetColumnWidth(3);
    pView->GetDocument()->OnCloseDocument();
    // Lets the messages of the closing run before the stored widths are read.
    PumpPending();
    EXPECT_EQ(CSettings::GetInstance()->GetColumnWidth(6), 77);
    // User ID and Caller ID show one pixel more than they store, so that a
    // list opened again shows them as wide as they were, not a pixel wider
    // at every start.
    EXPECT_EQ(CSettings::GetInstance()->GetColumnWidth(2), 139);
    pView = m_bed.NewList();
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->GetList().GetColumnWidth(6), 77);
    EXPECT_EQ(pView->GetList().GetColumnWidth(2), 140);
    EXPECT_EQ(pView->GetList().GetColumnWidth(3), callerIdWidth);
}

// ---------------------------------------------------------------------------
// Screen and real input

TEST_F(ZelDorvaneViewTest, TheCallListOfSampleRecordingsScreen) {
    const std::vector<LONG> forms = SetForms({"Quality", "Courtesy"});
    const std::string folder = MakeFolder("Samples") + "\\";
    const std::vector<SSampleRecording> samples = MakeSampleRecordings(folder);
    ASSERT_FALSE(samples.empty());
    std::vector<std::string> paths;
    for (const SSampleRecording& sample : samples)
        paths.push_back(sample.path);
    CZelDorvaneView* pView =
        m_bed.OpenList(paths, CZelDorvaneDoc::kFolderList, folder.substr(0, folder.size() - 1));
    ASSERT_NE(pView, nullptr);
    CZelDorvaneDoc* pDoc = pView->GetDocument();
    // Scores are set after the list is open, on rows 1 and 2, one per form.
    pDoc->GetRecording(1)->SetScore(forms[0], "scorer", 8.25);
    pDoc->GetRecording(2)->SetScore(forms[1], "scorer", 6);
    m_bed.m_pFrame->SetForegroundWindow();
    // Gives the frame 600 ms to come forward and paint before the screen is saved.
    Settle(600);
    CRect rect;
    m_bed.m_pFrame->GetWindowRect(&rect);
    EXPECT_TRUE(SaveScreenPng(rect, "call-list.png"));
    EXPECT_EQ(pView->GetList().GetItemCount(), static_cast<int>(samples.size()));
    EXPECT_EQ(ItemText(pView, IDC_LIST_CAPTION).substr(0, 10), "Samples - ");
}

// The latest times of the latest days, before and after noon, are the widest
// texts of the column: each shows whole, as it does in a column 100 pixels
// wider, whatever face draws the list's font.
TEST_F(ZelDorvaneViewTest, TheWidestDateAndTimeShowWholeInTheirColumnScreen) {
    // No tooltip of a cell under the pointer may come up between two pictures.
    ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    std::vector<CScoredFileListEntry*> entries;
    for (int hour : {10, 22}) {
        RecordingFields fields;
        // The two hours give one time before noon and one after, with the same minutes and
        // seconds.
        fields.startTime = StartTimeAtLocal(2028, 12, 28, hour, 58, 58);
        entries.push_back(Entry(Write("late-" + std::to_string(hour) + ".zel", fields)));
    }
    CZelDorvaneView* pView = OpenEntries(entries);
    ASSERT_NE(pView, nullptr);
    CCallDetailsCtrl& list = pView->GetList();
    const int dateColumn = 5;
    // Clears selection and focus on every row, so both pictures show the cells without highlight.
    list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_bed.m_pFrame->SetForegroundWindow();
    Settle(300);
    const int width = list.GetColumnWidth(dateColumn);
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(list.GetItemText(row, dateColumn).GetString());
        CRect cell;
        ASSERT_TRUE(list.GetSubItemRect(row, dateColumn, LVIR_BOUNDS, cell));
        list.ClientToScreen(&cell);
        cell.right = cell.left + width - 1; // without the grid line
        cell.DeflateRect(0, 1);
        CCanvas shown(cell.Width(), cell.Height());
        CaptureScreen(shown, cell);
        EXPECT_TRUE(SaveScreenPng(cell, ("date-cell-" + std::to_string(row) + ".png").c_str()));
        // If the text were cut short, a column 100 pixels wider would draw more of it inside the
        // same rectangle. Equal pictures mean the text already showed whole.
        list.SetColumnWidth(dateColumn, width + 100);
        Settle(200);
        CCanvas wide(cell.Width(), cell.Height());
        CaptureScreen(wide, cell);
        // Restores the width before the next row, so both rows are measured at the list's own
        // width.
        list.SetColumnWidth(dateColumn, width);
        Settle(200);
        EXPECT_EQ(0, CountDifferentPixels(shown, wide));
    }
}

// Score columns come and go on an open list as forms are made, replaced and
// removed, and a row is scored as the user scores it: the list shows every
// row's cells under their own headers at once, as it does painted anew.
TEST_F(ZelDorvaneViewTest, AnOpenListsRowsFollowItsScoreColumnsScreen) {
    // No tooltip of a cell under the pointer may come up between two pictures.
    ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    std::vector<CScoredFileListEntry*> entries;
    // Four rows whose fields all differ: durations 61 to 64 seconds and start times one day, 86400
    // seconds, apart.
    for (int i = 0; i < 4; ++i) {
        RecordingFields fields;
        fields.userId = "user" + std::to_string(i);
        fields.callerId = "caller" + std::to_string(i);
        fields.duration = 61 + i;
        fields.startTime = 1000000000 + 86400 * i;
        fields.comment = "comment " + std::to_string(i);
        entries.push_back(Entry(Write("agent" + std::to_string(i) + "-1.zel", fields)));
    }
    CZelDorvaneView* pView = OpenEntries(entries);
    ASSERT_NE(pView, nullptr);
    CCallDetailsCtrl& list = pView->GetList();
    m_bed.m_pFrame->SetForegroundWindow();
    Settle(300);
    CRect shown;
    // The list's client area in screen coordinates, captured at every step.
    list.GetClientRect(&shown);
    list.ClientToScreen(&shown);

    const struct {
        const char* what;
        std::vector<std::string> forms;
    } steps[] = {
        {"the first form", {"Quality"}},
        {"a second form", {"Quality", "Tone"}},
        {"the first form removed", {"Tone"}},
        {"the form replaced by another", {"Close"}},
        {"no form left", {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const std::vector<LONG> forms = SetForms(step.forms);
        pView->UpdateCallScoreColumns();
        Settle(200);
        // Nine fixed columns plus one per form in the store.
        ASSERT_EQ(list.GetColumnCount(), 9 + static_cast<int>(forms.size()));
        CCanvas now(shown.Width(), shown.Height());
        CaptureScreen(now, shown);
        // Forces a full repaint. Any pixel that differs from the picture taken before it is a cell
        // still drawn for the old columns or scores.
        list.Invalidate();
        list.UpdateWindow();
        Settle(200);
        CCanvas anew(shown.Width(), shown.Height());
        CaptureScreen(anew, shown);
        const int stale = CountDifferentPixels(now, anew);
        EXPECT_EQ(0, stale);
        if (stale != 0)
            SaveCanvasPng(now, "call-list-columns-stale.png");
        // The second row scored on the first form, its row drawn again.
        if (!forms.empty()) {
            pView->GetDocument()->GetRecording(1)->SetScore(forms[0], "scorer", 7.5);
            list.RedrawItems(1, 1);
            Settle(200);
        }
    }
    EXPECT_TRUE(SaveScreenPng(shown, "call-list-columns.png"));
}

class ZelDorvaneViewInputTest : public ZelDorvaneViewTest {
protected:
    CPoint CellPoint(CZelDorvaneView* pView, int row, int column) {
        CRect rect;
        EXPECT_TRUE(pView->GetList().GetSubItemRect(row, column, LVIR_BOUNDS, rect));
        // A point 20 pixels in from the cell's left edge and at its vertical middle, turned into
        // screen coordinates for the synthetic mouse.
        CPoint point(rect.left + 20, rect.CenterPoint().y);
        pView->GetList().ClientToScreen(&point);
        return point;
    }
    static void Tap(WORD key) {
        // Pumps 60 ms after each key, so it is handled before the next one is sent.
        SendKeyTap(key);
        PumpTranslated(60);
    }
};

// The row's own file gets the new Caller ID once, when Enter ends the edit;
// an edit ended with Esc leaves the file and the list as they were.
TEST_F(ZelDorvaneViewInputTest, TheCallerIdEditWritesTheRowsFileOnceInput) {
    RecordingFields fields;
    fields.callerId = "100";
    const std::string a = Write("alice-1.zel", fields);
    const std::string b = Write("bob-2.zel", fields);
    CZelDorvaneView* pView = m_bed.OpenList({a, b});
    ASSERT_NE(pView, nullptr);
    CZelDorvaneDoc* pDoc = pView->GetDocument();
    m_bed.m_pFrame->SetForegroundWindow();
    CListViewTestBed::Select(pView, {1});
    // Row 1 is already selected and focused, so the click lands on the current row rather than
    // changing the selection. The modified flag is cleared so that only the edit can set it.
    pView->GetList().SetItemState(1, LVIS_FOCUSED, LVIS_FOCUSED);
    pDoc->SetModifiedFlag(FALSE);
    Settle();

    struct Case {
        const char* name;
        const char* typed;
        WORD endKey;
        std::string callerId; // in the file and the list afterwards
        bool modified;
    } const cases[] = {
        {"Esc", "77", VK_ESCAPE, "100", false},
        {"Enter", "42", VK_RETURN, "42", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file's bytes before the edit, for the Esc case to compare against.
        const std::string before = ReadWholeFile(b);
        // Waits past the double-click time, so this click cannot pair with the previous case's
        // click.
        PumpTranslated(::GetDoubleClickTime() + 50);
        SendMouseMove(CellPoint(pView, 1, kCallerIdColumn));
        PumpTranslated(60);
        SendLeftClick();
        // Typing starts only once the in-place editor exists and has the keyboard focus.
        ASSERT_TRUE(PumpTranslatedUntil([] {
            CInPlaceEdit* pEditor = CInPlaceEdit::GetInstance();
            return ::IsWindow(pEditor->m_hWnd) && ::GetFocus() == pEditor->m_hWnd;
        }));
        TypeLetters(c.typed, &Tap);
        Tap(c.endKey);
        // Waits until the editor's window is gone, that is, until the edit has ended.
        PumpTranslatedUntil([] { return !::IsWindow(CInPlaceEdit::GetInstance()->m_hWnd); });
        // ReadEntry reads the file anew, so the file and the list's entry are each checked to hold
        // the expected Caller ID.
        EXPECT_EQ(std::string(ReadEntry(b).GetCallerId()), c.callerId);
        EXPECT_EQ(std::string(pDoc->GetRecording(1)->GetCallerId()), c.callerId);
        EXPECT_EQ(pDoc->IsModified() != 0, c.modified);
        if (!c.modified) {
            // After Esc the file must be byte for byte as it was, not merely hold the same Caller
            // ID.
            EXPECT_EQ(ReadWholeFile(b), before);
        }
        // Row 0's file is expected to keep its Caller ID in both cases.
        EXPECT_EQ(std::string(ReadEntry(a).GetCallerId()), "100");
    }
}

} // namespace
