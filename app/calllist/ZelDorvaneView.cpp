// ZelDorvaneView.cpp: the call-list view's form, columns and cells, how a list
// is shown, the buttons and counters, the selection and activation, and the
// message map of the whole view (the commands and the watcher live in
// ZelDorvaneViewCommands.cpp and ZelDorvaneViewWatch.cpp).
#include "ZelDorvaneView.h"
#include "SharedFileTold.h"

#include "AppPaths.h"
#include "ArchiveLookup.h"
#include "ArchiveTypeWindows.h"
#include "CallHistory.h"
#include "CallListRes.h"
#include "IconPixels.h"
#include "PlayerSession.h"
#include "ScoredFileListEntry.h"
#include "ScoreFormManager.h"
#include "TextFit.h"
#include "ZelDorvaneDoc.h"
#include "resource.h"

#include "Common/KWRecordTexts.h"
#include "Common/Settings.h"
#include "Common/TraceLog.h"

#include "framework/DataExchange.h"
#include "framework/WinApp.h"

#include <algorithm>
#include <array>

namespace {

// Buttons by their place in m_buttons (the order of kButtonIds).
enum {
    kPlayButton,
    kRefreshButton,
    kSearchButton,
    kEmailWavButton,
    kEmailZelButton,
    kExportWavButton,
    kExportZelButton,
    kMarkButton,
    kUnmarkButton,
    kAnnotateButton,
    kDeleteButton,
    kReportsButton,
    kScoreFormsButton,
    kArchiveButton,
    kWatcherButton
};

// Each button's icon; its tooltip string has the same number.
const UINT kButtonIcons[CZelDorvaneView::kButtonCount] = {
    IDI_CALLLIST_PLAY,        IDI_CALLLIST_REFRESH,   IDI_CALLLIST_SEARCH,
    IDI_CALLLIST_EMAIL_WAV,   IDI_CALLLIST_EMAIL_ZEL, IDI_CALLLIST_EXPORT_WAV,
    IDI_CALLLIST_EXPORT_ZEL,  IDI_CALLLIST_MARK,      IDI_CALLLIST_UNMARK,
    IDI_CALLLIST_ANNOTATE,    IDI_CALLLIST_DELETE,    IDI_CALLLIST_REPORTS,
    IDI_CALLLIST_SCORE_FORMS, IDI_CALLLIST_ARCHIVE,   IDI_CALLLIST_WATCHER};

// The columns by index.
enum {
    kEncryptedColumn,
    kImportantColumn,
    kUserIdColumn,
    kCallerIdColumn,
    kArchivedColumn,
    kDateTimeColumn,
    kDurationColumn,
    kBookmarkColumn,
    kCommentColumn,
    kFirstScoreColumn
};

// The columns whose cells show an image and no text.
bool IsImageColumn(int column) {
    return column == kEncryptedColumn || column == kImportantColumn || column == kArchivedColumn ||
           column == kBookmarkColumn;
}

// The cell images by index in the view's image list: the archive types'
// icons, in the order of their table, lie between the bookmark and the lock.
enum {
    kPlainImage,
    kImportantImage,
    kBookmarkImage,
    kFirstArchiveImage,
    kEncryptedImage = kFirstArchiveImage + kArchiveTypeWindowsCount,
    kImageCount
};
constexpr std::array<UINT, kImageCount> CellIcons() {
    std::array<UINT, kImageCount> icons = {IDI_CELL_PLAIN, IDI_CELL_IMPORTANT, IDI_CELL_BOOKMARK};
    for (size_t i = 0; i < kArchiveTypeWindowsCount; ++i)
        icons[kFirstArchiveImage + i] = kArchiveTypeWindows[i].icon;
    icons[kEncryptedImage] = IDI_CELL_ENCRYPTED;
    return icons;
}
constexpr std::array<UINT, kImageCount> kCellIcons = CellIcons();

// The columns the view inserts before it fits the score columns to the forms.
struct ColumnSpec {
    UINT title; // string id; 0 for "!"
    int format;
    int extraWidth; // added to the stored width
};
const ColumnSpec kColumns[] = {
    {IDS_COL_ENC, LVCFMT_LEFT, 0},      {0, LVCFMT_CENTER, 0},
    {IDS_COL_USER_ID, LVCFMT_LEFT, 1},  {IDS_COL_CALLER_ID, LVCFMT_LEFT, 1},
    {IDS_COL_ARCHIVED, LVCFMT_LEFT, 0}, {IDS_COL_DATE_TIME, LVCFMT_LEFT, 0},
    {IDS_COL_DURATION, LVCFMT_LEFT, 0}, {IDS_COL_BM, LVCFMT_CENTER, 0},
    {IDS_COL_COMMENT, LVCFMT_LEFT, 0},  {IDS_COL_SCORE1, LVCFMT_LEFT, 0},
    {IDS_COL_SCORE2, LVCFMT_LEFT, 0}};
const int kInsertedColumns = sizeof(kColumns) / sizeof(kColumns[0]);
// Score columns past the stored ones take the width of the first.
const int kScoreWidthIndex = 9;

// The score forms, read first if need be: a score column each.
int LoadedScoreFormCount() {
    CScoreFormManager* pForms = CScoreFormManager::GetInstance();
    TellSharedOutcome(pForms->LoadIfNeeded());
    return pForms->GetFormCount();
}

// What a list cell takes beside its text: the margins on both sides.
const int kCellPadding = 12;

const int kCallerIdMaxLength = 100;
const int kScoreMaxLength = 58;
const int kIconSize = 16;

const int kTitleMax = 20;
const int kTitleCut = 17;

const UINT kLegendIds[] = {IDC_LEGEND1, IDC_LEGEND2, IDC_LEGEND3,
                           IDC_LEGEND4, IDC_LEGEND5, IDC_LEGEND6};
const UINT kBelowListIds[] = {
    IDC_COUNT_CALLS, IDC_COUNT_IMPORTANT, IDC_COUNT_DURATION, IDC_COUNT_SCORED, IDC_SEPARATOR1,
    IDC_SEPARATOR2,  IDC_SEPARATOR3,      IDC_LEGEND1,        IDC_LEGEND2,      IDC_LEGEND3,
    IDC_LEGEND4,     IDC_LEGEND5,         IDC_LEGEND6};

CString LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

CString DateTimeText(const SYSTEMTIME& time) {
    char szDate[80] = "";
    char szTime[80] = "";
    ::GetDateFormatA(LOCALE_USER_DEFAULT, 0, &time, nullptr, szDate, sizeof(szDate));
    ::GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &time, nullptr, szTime, sizeof(szTime));
    return CString(szDate) + " " + szTime;
}

CString NowText() {
    SYSTEMTIME now = {};
    ::GetLocalTime(&now);
    return DateTimeText(now);
}

// The creation time of a file as local time, or false.
bool FileCreationText(const CString& path, CString& text) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    FILETIME local = {};
    SYSTEMTIME time = {};
    if (!::GetFileAttributesExA(path, GetFileExInfoStandard, &data) ||
        !::FileTimeToLocalFileTime(&data.ftCreationTime, &local) ||
        !::FileTimeToSystemTime(&local, &time))
        return false;
    text = DateTimeText(time);
    return true;
}

// The last component of a path without its extension: "Team" of
// "D:\Calls\Team.North".
CString NamePart(CString path) {
    path.TrimRight("\\/");
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    CString name = path.Mid(slash + 1);
    const int dot = name.ReverseFind('.');
    if (dot > 0)
        name = name.Left(dot);
    return name;
}

bool IsExistingFile(const CString& path) {
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

} // namespace

const UINT CZelDorvaneView::kButtonIds[kButtonCount] = {
    IDC_PLAY,         IDC_LIST_REFRESH, IDC_LIST_SEARCH,    IDC_EMAIL_WAV,        IDC_EMAIL_ZEL,
    IDC_EXPORT_WAV,   IDC_EXPORT_ZEL,   IDC_MARK_IMPORTANT, IDC_UNMARK_IMPORTANT, IDC_ANNOTATE,
    IDC_DELETE_CALLS, IDC_REPORTS,      IDC_SCORE_FORMS,    IDC_ARCHIVE_MENU,     IDC_WATCHER};

IMPLEMENT_DYNCREATE(CZelDorvaneView, CFormView)

// clang-format off
BEGIN_MESSAGE_MAP(CZelDorvaneView, CFormView)
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
    ON_WM_CONTEXTMENU()
    ON_WM_TIMER()
    ON_MESSAGE(WM_LIST_SORT, &CZelDorvaneView::OnSortColumn)
    ON_MESSAGE(WM_LIST_RESORT, &CZelDorvaneView::OnResort)
    ON_MESSAGE(WM_LIST_ADD_RECORDING, &CZelDorvaneView::OnAddRecording)
    ON_MESSAGE(WM_LIST_BEGIN_DRAG, &CZelDorvaneView::OnBeginDrag)
    ON_MESSAGE(WM_LIST_CELL_EDITED, &CZelDorvaneView::OnCellEdited)
    ON_MESSAGE(WM_LIST_SEARCH_FOLDERS, &CZelDorvaneView::OnSearchFolders)
    ON_MESSAGE(WM_LIST_WATCHER_CHANGE, &CZelDorvaneView::OnWatcherChanged)

    ON_NOTIFY(LVN_GETDISPINFOA, IDC_CALL_LIST, &CZelDorvaneView::OnGetDispInfo)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_CALL_LIST, &CZelDorvaneView::OnItemChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_CALL_LIST, &CZelDorvaneView::OnDblClick)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_CALL_LIST, &CZelDorvaneView::OnCustomDraw)

    ON_BN_CLICKED(IDC_PLAY, &CZelDorvaneView::OnPlayButton)
    ON_BN_CLICKED(IDC_LIST_REFRESH, &CZelDorvaneView::OnRefresh)
    ON_BN_CLICKED(IDC_LIST_SEARCH, &CZelDorvaneView::OnSearchInList)
    ON_BN_CLICKED(IDC_EMAIL_WAV, &CZelDorvaneView::OnEmailWav)
    ON_BN_CLICKED(IDC_EMAIL_ZEL, &CZelDorvaneView::OnEmailZel)
    ON_BN_CLICKED(IDC_EXPORT_WAV, &CZelDorvaneView::OnExportWav)
    ON_BN_CLICKED(IDC_EXPORT_ZEL, &CZelDorvaneView::OnExportZel)
    ON_BN_CLICKED(IDC_MARK_IMPORTANT, &CZelDorvaneView::OnMark)
    ON_BN_CLICKED(IDC_UNMARK_IMPORTANT, &CZelDorvaneView::OnUnmark)
    ON_BN_CLICKED(IDC_ANNOTATE, &CZelDorvaneView::OnAnnotate)
    ON_BN_CLICKED(IDC_DELETE_CALLS, &CZelDorvaneView::OnDeleteRecordings)
    ON_BN_CLICKED(IDC_ARCHIVE_MENU, &CZelDorvaneView::OnArchiveMenu)
    ON_BN_CLICKED(IDC_REPORTS, &CZelDorvaneView::OnCustomReport)
    ON_BN_CLICKED(IDC_SCORE_FORMS, &CZelDorvaneView::OnScoreForms)
    ON_BN_CLICKED(IDC_WATCHER, &CZelDorvaneView::OnWatcherButton)

    ON_COMMAND(ID_LIST_PLAY, &CZelDorvaneView::OnPlayButton)
    ON_COMMAND(ID_LIST_COPY, &CZelDorvaneView::OnCopy)
    ON_COMMAND(ID_LIST_PASTE, &CZelDorvaneView::OnPaste)
    ON_COMMAND(ID_LIST_REMOVE, &CZelDorvaneView::OnRemove)
    ON_COMMAND(ID_LIST_TRIM, &CZelDorvaneView::OnTrim)
    ON_COMMAND(ID_LIST_SELECT_ALL, &CZelDorvaneView::OnSelectAll)
    ON_COMMAND(ID_LIST_MARK, &CZelDorvaneView::OnMark)
    ON_COMMAND(ID_LIST_UNMARK, &CZelDorvaneView::OnUnmark)
    ON_COMMAND(ID_LIST_DELETE, &CZelDorvaneView::OnDeleteRecordings)
    ON_COMMAND_EX_RANGE(ID_ARCHIVE_SETTINGS, ID_RUN_SCHEDULED_NOW,
                        &CZelDorvaneView::OnForwardToFrame)
    ON_COMMAND_EX_RANGE(kFirstArchiveCommand, kLastArchiveCommand, &CZelDorvaneView::OnForwardToFrame)
    ON_COMMAND_RANGE(ID_EXPORT_WAV_FULL, ID_EMAIL_ZEL_BOOKMARK,
                     &CZelDorvaneView::OnExportMenuCommand)
    ON_COMMAND(ID_REPORT_LONGEST_CALLS, &CZelDorvaneView::OnLongestCalls)
    ON_COMMAND(ID_SCORE, &CZelDorvaneView::OnScoreCommand)
    ON_COMMAND(ID_SCORE_PLAY_MODE, &CZelDorvaneView::OnScorePlayMode)

    ON_UPDATE_COMMAND_UI(ID_REPORT_LONGEST_CALLS, &CZelDorvaneView::OnUpdateNeedsList)
    ON_UPDATE_COMMAND_UI(ID_SCORE_PLAY_MODE, &CZelDorvaneView::OnUpdateScorePlayMode)
END_MESSAGE_MAP()
// clang-format on

// The preview's commands pass the frame and this view on their way up: a range
// of handlers above must not take in another window's numbers, as one from the
// first report kind to the last would take the preview's mouse tools. (The
// report kinds' commands are taken one by one, in OnCmdMsg.)
static_assert(CommandRanges::SpanInOneRange(ID_ARCHIVE_SETTINGS, ID_RUN_SCHEDULED_NOW,
                                            CommandRanges::kFrame) &&
                  CommandRanges::SpanInOneRange(kFirstArchiveCommand, kLastArchiveCommand,
                                                CommandRanges::kFrame) &&
                  CommandRanges::SpanInOneRange(ID_EXPORT_WAV_FULL, ID_EMAIL_ZEL_BOOKMARK,
                                                CommandRanges::kFrame),
              "a range of the list's command handlers leaves the main frame's ranges");

CZelDorvaneView::CZelDorvaneView()
    : CFormView(IDD_CALLLIST_FORM), m_sortColumn(5), m_sortDescending(1), m_exportBusy(0),
      m_pProgress(nullptr), m_searchTimer(0), m_watcherThread(nullptr), m_watcherStop(nullptr),
      m_watcherResume(nullptr), m_forwarding(0), m_closing(0),
      m_searchFinished(::CreateEventA(nullptr, TRUE, TRUE, nullptr)), m_busy(0),
      m_watcherPending(false) {}

CZelDorvaneView::~CZelDorvaneView() {
    if (m_searchFinished != nullptr)
        ::CloseHandle(m_searchFinished);
}

CZelDorvaneDoc* CZelDorvaneView::GetDocument() const {
    return static_cast<CZelDorvaneDoc*>(m_pDocument);
}

void CZelDorvaneView::DoDataExchange(CDataExchange* pDX) {
    CFormView::DoDataExchange(pDX);
    for (int i = 0; i < kButtonCount; ++i)
        DDX_Control(pDX, static_cast<int>(kButtonIds[i]), m_buttons[i]);
    DDX_Control(pDX, IDC_CALL_LIST, m_list);
    DDX_Control(pDX, IDC_LIST_KIND_ICON, m_kindIcon);
}

// ---------------------------------------------------------------------------
// Set-up and teardown

void CZelDorvaneView::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
    if (m_whiteBrush.GetSafeHandle() == nullptr)
        m_whiteBrush.CreateSolidBrush(RGB(255, 255, 255));

    for (int i = 0; i < kButtonCount; ++i) {
        m_buttons[i].SetIcon(static_cast<int>(kButtonIcons[i]), 0);
        m_buttons[i].SetTooltipText(static_cast<int>(kButtonIcons[i]));
    }

    CZelDorvaneDoc* pDoc = GetDocument();
    CSettings* pSettings = CSettings::GetInstance();
    m_buttons[kWatcherButton].EnableWindow(pDoc != nullptr && !pDoc->GetSource().IsEmpty());
    const BOOL bExport = !pSettings->IsExportBlocked();
    for (int button : {kEmailWavButton, kEmailZelButton, kExportWavButton, kExportZelButton})
        m_buttons[button].EnableWindow(bExport);
    if (pSettings->IsDeleteDisabled())
        m_buttons[kDeleteButton].ShowWindow(SW_HIDE);
    else
        m_buttons[kDeleteButton].EnableWindow(TRUE);
    for (UINT id : kLegendIds) {
        CWnd* pLegend = GetDlgItem(static_cast<int>(id));
        if (pLegend != nullptr)
            pLegend->ShowWindow(SW_HIDE);
    }

    m_list.SetToolTipSource(
        [this](int row, int column, CString& tip) { return CellToolTip(row, column, tip); });
    m_list.SetReadOnlyRule([this](int row, int column) { return IsReadOnlyCell(row, column); });
    // While the list redraws, each column added moves its header six times
    // over, a Wine server call each: some fifty calls at start-up.
    m_list.SetRedraw(FALSE);
    InsertColumns();
    m_list.SetRedraw(TRUE);

    m_layout.Attach(this);
    m_layout.SetConstraint(IDC_CALL_LIST, OX_LMS_LEFT, OX_LMT_SAME, 10);
    m_layout.SetConstraint(IDC_CALL_LIST, OX_LMS_RIGHT, OX_LMT_SAME, -10);
    m_layout.SetConstraint(IDC_CALL_LIST, OX_LMS_TOP, OX_LMT_OPPOSITE, 5, IDC_PLAY);
    m_layout.SetConstraint(IDC_CALL_LIST, OX_LMS_BOTTOM, OX_LMT_SAME, -20);
    for (UINT id : kBelowListIds)
        m_layout.SetConstraint(id, OX_LMS_TOP, OX_LMT_OPPOSITE, 3, IDC_CALL_LIST);
    m_layout.RedrawLayout();

    if (m_captionFont.GetSafeHandle() == nullptr)
        m_captionFont.CreateFont(16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 VARIABLE_PITCH | FF_SWISS, "Verdana");
    CWnd* pCaption = GetDlgItem(IDC_LIST_CAPTION);
    if (pCaption != nullptr)
        pCaption->SetFont(&m_captionFont);

    UpdateButtons();
    // The refresh shows the list. Whatever it holds now was read a moment
    // ago (a list opened from its file): reading every header again would
    // double the wait for a long list.
    Refresh(false);
}

void CZelDorvaneView::InsertColumns() {
    CSettings* pSettings = CSettings::GetInstance();
    // No score column that the forms would take away again at once: taking a
    // column from a list on screen costs as many Wine server calls as adding
    // one, a hundred and more.
    const int columns = std::min(kInsertedColumns, kFirstScoreColumn + LoadedScoreFormCount());
    for (int i = 0; i < columns; ++i) {
        const ColumnSpec& spec = kColumns[i];
        const CString title = spec.title != 0 ? LoadText(spec.title) : CString("!");
        int width = pSettings->GetColumnWidth(i);
        if (width >= 0)
            width += spec.extraWidth;
        m_list.InsertColumn(i, title, spec.format, width);
    }
    m_list.EnableToolTips(TRUE);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES |
                            LVS_EX_FULLROWSELECT);
    // The date and time of a call are read whole, in whatever face the system
    // draws the list's font; a cell of the list keeps room for an image
    // before its text.
    const int dateWidth = DateTimeTextWidthIn(m_list.m_hWnd) + kIconSize + kCellPadding;
    if (m_list.GetColumnWidth(kDateTimeColumn) < dateWidth)
        m_list.SetColumnWidth(kDateTimeColumn, dateWidth);

    // The icons are read from their resources and added at once where they
    // can be: added one by one they cost some fifty Wine server calls each.
    if (m_cellImages.GetSafeHandle() == nullptr &&
        m_cellImages.Create(kIconSize, kIconSize, ILC_COLOR24 | ILC_MASK, 3, 3) &&
        !AddIconResources(static_cast<HIMAGELIST>(m_cellImages.GetSafeHandle()),
                          AfxGetResourceHandle(), kCellIcons.data(),
                          static_cast<int>(kImageCount))) {
        for (UINT id : kCellIcons) {
            HICON hIcon = static_cast<HICON>(::LoadImageA(
                AfxGetResourceHandle(), MAKEINTRESOURCEA(id), IMAGE_ICON, kIconSize, kIconSize, 0));
            m_cellImages.Add(hIcon);
            if (hIcon != nullptr)
                ::DestroyIcon(hIcon);
        }
    }
    // Wine's image list makes a bitmap of the screen's kind for every image
    // it draws, a quarter of a millisecond each and nine to a row.
    if (m_slotImages.GetSafeHandle() == nullptr)
        m_slotImages.Create(kIconSize, kIconSize, ILC_COLOR24 | ILC_MASK, 0, 1);
    const HIMAGELIST cellImages = static_cast<HIMAGELIST>(m_cellImages.GetSafeHandle());
    const COLORREF background = m_list.GetBkColor();
    m_cellIcons.Create(cellImages, ILD_NORMAL, background);
    m_selectedCellIcons.Create(cellImages, ILD_SELECTED, background);
    m_list.SetImageList(&m_slotImages, LVSIL_SMALL);
    m_list.SetSortArrow(m_sortColumn, m_sortDescending);

    UpdateCallScoreColumns();

    FileDropFilter filter;
    filter.flags =
        FileDropFilter::kFiles | FileDropFilter::kFolders | FileDropFilter::kMatchExtension;
    filter.extension = ".zel";
    m_list.SetDropFilter(filter);
}

// The list's columns by index, in the order they are shown.
std::vector<int> CZelDorvaneView::ShownColumnOrder() const {
    std::vector<int> order(static_cast<size_t>(m_list.GetColumnCount()));
    if (!order.empty())
        ::SendMessage(m_list.m_hWnd, LVM_GETCOLUMNORDERARRAY, static_cast<WPARAM>(order.size()),
                      reinterpret_cast<LPARAM>(order.data()));
    return order;
}

void CZelDorvaneView::UpdateCallScoreColumns() {
    if (!::IsWindow(m_list.m_hWnd))
        return;
    const std::vector<int> shownBefore = ShownColumnOrder();
    CScoreFormManager* pForms = CScoreFormManager::GetInstance();
    const int forms = LoadedScoreFormCount();
    const int wanted = kFirstScoreColumn + forms;
    while (m_list.GetColumnCount() > wanted)
        m_list.DeleteColumn(m_list.GetColumnCount() - 1);
    while (m_list.GetColumnCount() < wanted)
        m_list.InsertColumn(m_list.GetColumnCount(), "Call Score", LVCFMT_LEFT,
                            CSettings::GetInstance()->GetColumnWidth(kScoreWidthIndex));

    std::vector<int> order(static_cast<size_t>(wanted));
    for (int i = 0; i < wanted; ++i)
        order[static_cast<size_t>(i)] = i;
    ::SendMessage(m_list.m_hWnd, LVM_SETCOLUMNORDERARRAY, static_cast<WPARAM>(wanted),
                  reinterpret_cast<LPARAM>(order.data()));
    for (int j = 0; j < forms; ++j) {
        CString title;
        title.Format("Call Score <%s>", static_cast<const char*>(pForms->GetFormTitle(j)));
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT;
        column.pszText = const_cast<LPSTR>(title.GetString());
        m_list.SetColumn(kFirstScoreColumn + j, &column);
    }

    // Shown: the four identifying columns, the scores, then the rest.
    order.clear();
    for (int i = 0; i <= kCallerIdColumn; ++i)
        order.push_back(i);
    for (int j = 0; j < forms; ++j)
        order.push_back(kFirstScoreColumn + j);
    for (int i = kArchivedColumn; i <= kCommentColumn; ++i)
        order.push_back(i);
    ::SendMessage(m_list.m_hWnd, LVM_SETCOLUMNORDERARRAY, static_cast<WPARAM>(wanted),
                  reinterpret_cast<LPARAM>(order.data()));

    // The list moves its header's items to the columns' new places but leaves
    // its rows as they were painted: a row not painted again would show each
    // cell under the header of the column that stood there before, and a
    // score column given to another form the scores of the one before.
    std::vector<LONG> formIds;
    for (int j = 0; j < forms; ++j)
        formIds.push_back(pForms->GetFormId(j));
    if (order != shownBefore || formIds != m_scoreColumnForms)
        m_list.Invalidate();
    // A call whose only score is of a form deleted since is scored no more;
    // one of a form read in since the list was filled is.
    if (formIds != m_scoreColumnForms) {
        if (CZelDorvaneDoc* pDoc = GetDocument()) {
            pDoc->RecountScored();
            UpdateCounters();
        }
    }
    m_scoreColumnForms = formIds;
}

void CZelDorvaneView::OnDestroy() {
    m_closing = 1;
    // The preview is a window of its own, owned by the main frame: it goes
    // with the list it reports on.
    CloseReport();
    m_reportPreview.reset();
    CSettings* pSettings = CSettings::GetInstance();
    if (::IsWindow(m_list.m_hWnd)) {
        // The User ID and Caller ID columns show their stored width plus one:
        // storing what they show would widen them by a pixel at every start.
        const int columns = m_list.GetColumnCount();
        for (int i = 0; i < columns; ++i) {
            const int extra = i < kInsertedColumns ? kColumns[i].extraWidth : 0;
            pSettings->SetColumnWidth(i, m_list.GetColumnWidth(i) - extra);
        }
    }
    StopWatcher();
    m_list.SetToolTipSource(nullptr);
    m_list.SetReadOnlyRule(nullptr);
    if (::IsWindow(m_list.m_hWnd))
        m_list.DeleteAllItems();
    m_cellImages.DeleteImageList();
    m_slotImages.DeleteImageList();
    m_cellIcons.Destroy();
    m_selectedCellIcons.Destroy();
    m_layout.Detach();
    CFormView::OnDestroy();
}

// ---------------------------------------------------------------------------
// Showing the list

void CZelDorvaneView::ShowList(int kind, const CKWString& source) {
    CZelDorvaneDoc* pDoc = GetDocument();
    if (pDoc == nullptr || !::IsWindow(m_list.m_hWnd))
        return;
    // The count first: the buttons follow the rows the list now has.
    m_list.SetItemCount(pDoc->GetRecordingCount());
    UpdateButtons();
    if (pDoc->GetRecordingCount() > 0) {
        // The rows now hold other recordings: a selection kept by row number
        // would name whatever moved there. Clearing all rows at once walks
        // every row (60 ms at 100,000), so only a list that has a selection
        // pays for it.
        if (m_list.GetSelectedCount() > 0)
            m_list.SetItemState(-1, 0, LVIS_SELECTED);
        const int focused = m_list.GetNextItem(-1, LVNI_FOCUSED);
        if (focused >= 0)
            m_list.SetItemState(focused, 0, LVIS_FOCUSED);
        m_list.SetFocus();
        m_list.SetSelectionMark(0);
        m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    UpdateCounters();

    // Only a folder is a list's source: a single recording file makes a
    // custom list, which no watcher could follow.
    CKWString listSource = source;
    if (IsExistingFile(CString(static_cast<const char*>(listSource))))
        listSource.Empty();
    if (kind == CZelDorvaneDoc::kFolderList && listSource.IsEmpty())
        kind = CZelDorvaneDoc::kCustomList;
    pDoc->SetListKind(kind);
    pDoc->SetSource(listSource);
    if (!listSource.IsEmpty())
        m_buttons[kWatcherButton].EnableWindow(TRUE);

    const CString now = NowText();
    UINT icon = IDI_CELL_PLAIN;
    CString caption;
    switch (kind) {
    case CZelDorvaneDoc::kFolderList: {
        icon = IDI_LISTKIND_FOLDER;
        const CString name = NamePart(CString(static_cast<const char*>(listSource)));
        caption.Format("%s - %s", name.GetString(), now.GetString());
        pDoc->SetTitle(name.GetLength() > kTitleMax ? name.Left(kTitleCut) + "..." : name);
        pDoc->SetReusable(TRUE);
        break;
    }
    case CZelDorvaneDoc::kCustomList: {
        icon = IDI_LISTKIND_CUSTOM;
        CString when = now;
        const CString path = pDoc->GetPathName();
        if (!path.IsEmpty())
            FileCreationText(path, when);
        caption.Format("Custom Recordings - %s", when.GetString());
        if (path.IsEmpty())
            pDoc->SetTitle("Custom");
        pDoc->SetReusable(TRUE);
        break;
    }
    case CZelDorvaneDoc::kPlayHistory:
        icon = IDI_LISTKIND_HISTORY;
        caption.Format("Play History - %s", now.GetString());
        pDoc->SetTitle("Play History");
        pDoc->SetReusable(FALSE);
        break;
    case CZelDorvaneDoc::kLongestCalls: {
        icon = IDI_LISTKIND_LONGEST;
        const CString title = LoadText(IDS_LONGEST_CALLS);
        caption.Format("%s - %s - %s", title.GetString(), m_description.GetString(),
                       now.GetString());
        pDoc->SetTitle(title);
        pDoc->SetReusable(FALSE);
        break;
    }
    default:
        break;
    }
    if (::IsWindow(m_kindIcon.m_hWnd))
        m_kindIcon.SetIcon(
            static_cast<HICON>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(icon),
                                            IMAGE_ICON, kIconSize, kIconSize, LR_SHARED)));
    pDoc->SetModifiedFlag(pDoc->IsModified());
    SetDlgItemText(IDC_LIST_CAPTION, caption);
}

void CZelDorvaneView::UpdateButtons() {
    if (!::IsWindow(m_list.m_hWnd) || m_list.GetItemCount() == 0) {
        DisableAllButtons();
        return;
    }
    CSettings* pSettings = CSettings::GetInstance();
    const BOOL bExport = !pSettings->IsExportBlocked();
    const BOOL bSingle = GetSelectedCount() == 1;
    CZelDorvaneDoc* pDoc = GetDocument();
    BOOL enable[kButtonCount] = {};
    enable[kPlayButton] = TRUE;
    enable[kRefreshButton] = TRUE;
    enable[kSearchButton] = TRUE;
    enable[kEmailWavButton] = bExport && bSingle;
    enable[kEmailZelButton] = bExport;
    enable[kExportWavButton] = bExport;
    enable[kExportZelButton] = bExport;
    enable[kMarkButton] = TRUE;
    enable[kUnmarkButton] = TRUE;
    enable[kAnnotateButton] = bSingle;
    enable[kDeleteButton] = !pSettings->IsDeleteDisabled();
    // The reports come with the program's preview; without one there are none.
    enable[kReportsButton] = IReportPreview::HasFactory();
    enable[kScoreFormsButton] = TRUE;
    enable[kArchiveButton] = TRUE;
    enable[kWatcherButton] = pDoc != nullptr && !pDoc->GetSource().IsEmpty();
    for (int i = 0; i < kButtonCount; ++i)
        if (::IsWindow(m_buttons[i].m_hWnd))
            m_buttons[i].EnableWindow(enable[i]);
}

void CZelDorvaneView::DisableAllButtons() {
    for (CButtonST& button : m_buttons)
        if (::IsWindow(button.m_hWnd))
            button.EnableWindow(FALSE);
}

void CZelDorvaneView::UpdateCounters() {
    CZelDorvaneDoc* pDoc = GetDocument();
    if (pDoc == nullptr)
        return;
    CString text;
    text.Format("Calls: %d", pDoc->GetRecordingCount());
    SetDlgItemText(IDC_COUNT_CALLS, text);
    text.Format("Important: %d", pDoc->GetImportantCount());
    SetDlgItemText(IDC_COUNT_IMPORTANT, text);
    const int total = pDoc->GetTotalDuration();
    if (total >= 3600)
        text.Format("Duration: %02d:%02d:%02d", total / 3600, total / 60 % 60, total % 60);
    else
        text.Format("Duration: 00:%02d:%02d", total / 60, total % 60);
    SetDlgItemText(IDC_COUNT_DURATION, text);
    text.Format("Scored Calls: %d", pDoc->GetScoredCount());
    SetDlgItemText(IDC_COUNT_SCORED, text);
}

// ---------------------------------------------------------------------------
// Cells

// The list asks for a cell's text and image each time it paints the cell: the
// answer comes from the entry alone and leaves nothing behind. The tooltip and
// whether the cell may be edited are asked for only when they are needed
// (CellToolTip, IsReadOnlyCell), so that scrolling through a long list stores
// nothing per row.
void CZelDorvaneView::OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    LVITEMA& item = reinterpret_cast<NMLVDISPINFOA*>(pNMHDR)->item;
    CZelDorvaneDoc* pDoc = GetDocument();
    const CScoredFileListEntry* pEntry = pDoc != nullptr ? pDoc->GetRecording(item.iItem) : nullptr;
    if (pEntry == nullptr)
        return;
    CellContent cell;
    if (!DescribeCell(*pEntry, item.iSubItem, false, cell)) {
        *pResult = -1;
        return;
    }
    if (item.iSubItem == kCallerIdColumn)
        m_list.SetEditMaxLength(kCallerIdMaxLength);
    else if (item.iSubItem >= kFirstScoreColumn)
        m_list.SetEditMaxLength(kScoreMaxLength);
    if ((item.mask & LVIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0)
        lstrcpynA(item.pszText, cell.text, item.cchTextMax);
    if ((item.mask & LVIF_IMAGE) != 0 && cell.image >= 0)
        item.iImage = cell.image;
}

bool CZelDorvaneView::CellToolTip(int row, int column, CString& tip) const {
    CZelDorvaneDoc* pDoc = GetDocument();
    const CScoredFileListEntry* pEntry = pDoc != nullptr ? pDoc->GetRecording(row) : nullptr;
    CellContent cell;
    if (pEntry == nullptr || !DescribeCell(*pEntry, column, true, cell))
        return false;
    tip = cell.tip;
    return true;
}

// Every cell but the Caller ID is read-only, score cells included; a column
// without a form is no cell at all.
bool CZelDorvaneView::IsReadOnlyCell(int row, int column) const {
    CZelDorvaneDoc* pDoc = GetDocument();
    if (pDoc == nullptr || pDoc->GetRecording(row) == nullptr || column == kCallerIdColumn)
        return false;
    return column >= 0 &&
           column < kFirstScoreColumn + CScoreFormManager::GetInstance()->GetFormCount();
}

bool CZelDorvaneView::DescribeCell(const CScoredFileListEntry& entry, int column, bool withTip,
                                   CellContent& cell) const {
    switch (column) {
    case kEncryptedColumn:
        cell.image = entry.IsEncrypted() ? kEncryptedImage : kPlainImage;
        if (withTip && entry.IsEncrypted())
            cell.tip = LoadText(IDS_TIP_ENCRYPTED);
        break;
    case kImportantColumn:
        cell.image = entry.IsImportant() ? kImportantImage : kPlainImage;
        if (withTip && entry.IsImportant())
            cell.tip = LoadText(IDS_TIP_IMPORTANT);
        break;
    case kUserIdColumn:
        cell.text = entry.GetUserId();
        break;
    case kCallerIdColumn:
        cell.text = entry.GetCallerId();
        break;
    case kArchivedColumn: {
        ArchiveJobInfo job;
        if (LookUpArchiveJob(entry, job)) {
            const int row = ArchiveTypeRow(job.type);
            cell.image = row < 0 ? kPlainImage : kFirstArchiveImage + row;
            for (const CKWString& line : job.reportLines)
                if (withTip)
                    cell.tip += CString(static_cast<const char*>(line)) + "\n";
        } else {
            cell.image = kPlainImage;
            if (withTip)
                cell.tip = "Not archived yet";
        }
        return true;
    }
    case kDateTimeColumn:
        cell.text = entry.GetDateTimeText();
        break;
    case kDurationColumn:
        cell.text = entry.GetDurationText();
        break;
    case kBookmarkColumn:
        cell.image = entry.HasBookmark() ? kBookmarkImage : kPlainImage;
        if (withTip && entry.HasBookmark())
            cell.tip = LoadText(IDS_TIP_BOOKMARK);
        break;
    case kCommentColumn:
        cell.text = ListedComment(entry.GetComment());
        if (withTip) {
            cell.tip = entry.GetComment();
            cell.tip.Trim();
        }
        return true;
    default: {
        CScoreFormManager* pForms = CScoreFormManager::GetInstance();
        const int form = column - kFirstScoreColumn;
        if (form < 0 || form >= pForms->GetFormCount())
            return false;
        const CScoredFileListEntry::SCallScoreEntry* pScore =
            entry.FindScore(pForms->GetFormId(form));
        if (pScore != nullptr)
            cell.text.Format("%.02f", pScore->Value);
        break;
    }
    }
    // The text cells show their text as their tip.
    if (withTip && cell.tip.IsEmpty())
        cell.tip = cell.text;
    return true;
}

void CZelDorvaneView::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult) {
    const NMLVCUSTOMDRAW* pDraw = reinterpret_cast<const NMLVCUSTOMDRAW*>(pNMHDR);
    switch (pDraw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        *pResult = CDRF_NOTIFYITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT:
        *pResult = CDRF_NOTIFYSUBITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        *pResult = IsImageColumn(pDraw->iSubItem) ? CDRF_NOTIFYPOSTPAINT : CDRF_DODEFAULT;
        break;
    case CDDS_ITEMPOSTPAINT | CDDS_SUBITEM:
        DrawCellImage(*pDraw);
        *pResult = CDRF_DODEFAULT;
        break;
    default:
        *pResult = CDRF_DODEFAULT;
        break;
    }
}

// The list has drawn the cell around the empty place of its image, which
// shows the list's background.
void CZelDorvaneView::DrawCellImage(const NMLVCUSTOMDRAW& draw) {
    CZelDorvaneDoc* pDoc = GetDocument();
    const int row = static_cast<int>(draw.nmcd.dwItemSpec);
    const CScoredFileListEntry* pEntry = pDoc != nullptr ? pDoc->GetRecording(row) : nullptr;
    CellContent cell;
    // The plain image has no pixels to draw.
    if (pEntry == nullptr || !DescribeCell(*pEntry, draw.iSubItem, false, cell) ||
        cell.image <= kPlainImage)
        return;
    CRect rect;
    if (!m_list.GetSubItemRect(row, draw.iSubItem, LVIR_ICON, rect))
        return;
    const bool selected =
        m_list.GetItemState(row, LVIS_SELECTED) != 0 && ::GetFocus() == m_list.m_hWnd;
    (selected ? m_selectedCellIcons : m_cellIcons)
        .Draw(draw.nmcd.hdc, cell.image, rect.left, rect.top);
}

HBRUSH CZelDorvaneView::OnCtlColor(CDC* pDC, CWnd*, UINT) {
    ::SetBkColor(pDC->m_hDC, RGB(255, 255, 255));
    return static_cast<HBRUSH>(m_whiteBrush.GetSafeHandle());
}

// ---------------------------------------------------------------------------
// Selection

int CZelDorvaneView::GetSelectedCount() const {
    return ::IsWindow(m_list.m_hWnd) ? static_cast<int>(m_list.GetSelectedCount()) : 0;
}

int CZelDorvaneView::IsItemSelected(int row) const {
    return ::IsWindow(m_list.m_hWnd) && m_list.GetItemState(row, LVIS_SELECTED) != 0 ? 1 : 0;
}

int CZelDorvaneView::GetFirstSelected() const {
    if (!::IsWindow(m_list.m_hWnd))
        return -1;
    POSITION pos = m_list.GetFirstSelectedItemPosition();
    const int row = pos != nullptr ? m_list.GetNextSelectedItem(pos) : -1;
    KWTRACE(("Item %d was selected!\n", row));
    return row;
}

void CZelDorvaneView::SelectOnly(int row) {
    if (!::IsWindow(m_list.m_hWnd))
        return;
    POSITION pos = m_list.GetFirstSelectedItemPosition();
    while (pos != nullptr)
        m_list.SetItemState(m_list.GetNextSelectedItem(pos), 0, LVIS_SELECTED);
    if (row >= 0)
        m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

std::vector<CKWString> CZelDorvaneView::GetSelectedPaths() const {
    std::vector<CKWString> paths;
    CZelDorvaneDoc* pDoc = GetDocument();
    if (pDoc == nullptr || !::IsWindow(m_list.m_hWnd))
        return paths;
    POSITION pos = m_list.GetFirstSelectedItemPosition();
    while (pos != nullptr) {
        const CScoredFileListEntry* pEntry = pDoc->GetRecording(m_list.GetNextSelectedItem(pos));
        if (pEntry != nullptr)
            paths.push_back(CKWString(pEntry->GetPath()));
    }
    return paths;
}

void CZelDorvaneView::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const NMLISTVIEW* pInfo = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    if (pInfo == nullptr) {
        DisableAllButtons();
        return;
    }
    // A change of every row at once (select all, clear all) names no row of
    // its own: only the buttons follow it.
    const UINT newState = pInfo->uNewState;
    if (pInfo->iItem < 0 || ((newState & LVIS_FOCUSED) == 0 && newState != LVIS_SELECTED)) {
        UpdateButtons();
        return;
    }
    CZelDorvaneDoc* pDoc = GetDocument();
    if (pDoc == nullptr || pDoc->GetRecording(pInfo->iItem) == nullptr) {
        DisableAllButtons();
        return;
    }
    CPlayerSession& session = CPlayerSession::GetInstance();
    // The clicks of a double click report the row again after its Play: the
    // recording the engine already holds for this selection stays playing.
    const CScoredFileListEntry* pHeld =
        GetSelectedCount() == 1 ? pDoc->GetRecording(GetFirstSelected()) : nullptr;
    if (pHeld != nullptr && session.Holds(pHeld->GetPath())) {
        UpdateButtons();
        return;
    }
    session.Eject();
    UpdateButtons();

    const int selected = GetSelectedCount();
    if (selected == 1) {
        // The engine holds the selected recording, which the commands act on:
        // the row reported may be one that only took the focus.
        const CScoredFileListEntry* pEntry = pDoc->GetRecording(GetFirstSelected());
        if (pEntry == nullptr || !session.ShowRecording(pEntry->GetPath())) {
            for (int button : {kSearchButton, kEmailWavButton, kEmailZelButton, kExportWavButton,
                               kExportZelButton, kMarkButton, kUnmarkButton, kAnnotateButton})
                m_buttons[button].EnableWindow(FALSE);
            m_buttons[kRefreshButton].EnableWindow(TRUE);
            m_buttons[kDeleteButton].EnableWindow(!CSettings::GetInstance()->IsDeleteDisabled());
        }
        SetFocus();
    } else if (selected <= 3) {
        SetFocus();
    }
}

void CZelDorvaneView::OnDblClick(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    OnPlay();
}

void CZelDorvaneView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
    CFormView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    if (!bActivate || pActivateView != this)
        return;
    CZelDorvaneDoc* pDoc = GetDocument();
    if (pDoc == nullptr)
        return;
    // The player follows the list that comes to the front: its one selected
    // recording, or nothing.
    CPlayerSession& session = CPlayerSession::GetInstance();
    const CScoredFileListEntry* pEntry =
        GetSelectedCount() == 1 ? pDoc->GetRecording(GetFirstSelected()) : nullptr;
    if (pEntry != nullptr)
        session.ShowRecording(pEntry->GetPath());
    else
        session.Eject();

    if (pDoc->GetListKind() == CZelDorvaneDoc::kPlayHistory) {
        CCallHistory::GetInstance()->FillDocument(pDoc);
        m_list.SetItemCount(pDoc->GetRecordingCount());
        UpdateButtons();
        UpdateCounters();
    }
    UpdateCallScoreColumns();
}

// ---------------------------------------------------------------------------
// Changes reported by the main frame

void CZelDorvaneView::OnRecordingMarked(const char* path, int flag) {
    CZelDorvaneDoc* pDoc = GetDocument();
    const int row = pDoc != nullptr && path != nullptr ? pDoc->FindRecording(path) : -1;
    if (row < 0)
        return;
    pDoc->SetRecordingImportant(row, flag);
    m_list.RedrawItems(row, row);
    UpdateCounters();
}

void CZelDorvaneView::OnRecordingDeleted(const char* path) {
    CZelDorvaneDoc* pDoc = GetDocument();
    const int row = pDoc != nullptr && path != nullptr ? pDoc->FindRecording(path) : -1;
    if (row < 0)
        return;
    pDoc->RemoveAt(row);
    m_list.SetItemState(row, 0, LVIS_SELECTED);
    ShowRowsRemoved();
}

void CZelDorvaneView::ShowRowsRemoved() {
    CZelDorvaneDoc* pDoc = GetDocument();
    if (pDoc->GetRecordingCount() == 0) {
        CPlayerSession::GetInstance().Eject();
    } else {
        m_list.SetFocus();
        m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    m_list.SetItemCount(pDoc->GetRecordingCount());
    UpdateButtons();
    UpdateCounters();
}

void CZelDorvaneView::OnBookmarkChanged(const char* path, int start, int end) {
    CZelDorvaneDoc* pDoc = GetDocument();
    const int row = pDoc != nullptr && path != nullptr ? pDoc->FindRecording(path) : -1;
    if (row < 0)
        return;
    const CString passphrase = CSettings::GetInstance()->GetPassphrase();
    CKWFileListEntry fresh;
    fresh.SetPath(path);
    fresh.LoadHeader(passphrase);
    CString comment(fresh.GetComment());
    comment.Trim();
    CScoredFileListEntry* pEntry = pDoc->GetRecording(row);
    pEntry->SetBookmark(start, end, passphrase);
    pEntry->SetComment(comment.Left(CKWFileListEntry::kCommentSize - 1));
    m_list.RedrawItems(row, row);
}

// ---------------------------------------------------------------------------
// Sorting

LRESULT CZelDorvaneView::OnSortColumn(WPARAM wParam, LPARAM lParam) {
    CZelDorvaneDoc* pDoc = GetDocument();
    if (pDoc == nullptr)
        return 0;
    CWaitCursor wait;
    m_list.SetItemCount(0);
    m_sortColumn = static_cast<int>(wParam);
    m_sortDescending = lParam != 0 ? 1 : 0;
    pDoc->SortRecordings(m_sortColumn, m_sortDescending);
    ShowList(pDoc->GetListKind(), pDoc->GetSource());
    return 0;
}

LRESULT CZelDorvaneView::OnResort(WPARAM, LPARAM) {
    CZelDorvaneDoc* pDoc = GetDocument();
    if (pDoc == nullptr)
        return 1;
    CWaitCursor wait;
    m_list.SetItemCount(0);
    pDoc->SortRecordings(m_sortColumn, m_sortDescending);
    ShowList(pDoc->GetListKind(), pDoc->GetSource());
    return 1;
}
