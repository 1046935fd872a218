// PlayerForm.cpp: the player form's creation, display, transport, timer, keys
// and the checked load of a recording (from a drop or another window).
#include "PlayerForm.h"

#include "AppMessages.h"
#include "CallHistory.h"
#include "KWFileListEntry.h"
#include "KWRecordTexts.h"
#include "OXSizeCtrlBar.h"
#include "PlaybackManager.h"
#include "PlayerRes.h"
#include "PlayerSession.h"
#include "RecordingChanges.h"
#include "Settings.h"
#include "TextFit.h"
#include "TraceLog.h"
#include "resource.h"

#include "framework/DataExchange.h"
#include "framework/WinApp.h"

#include <shellapi.h>
#include <shlwapi.h>

// Lets the framework make the form from its runtime class, as a frame does when its creation
// context names the form as the view to make.
IMPLEMENT_DYNCREATE(CPlayerForm, CFormView)

namespace {

// The brush made from it in OnInitialUpdate paints the form and, through OnCtlColor, every
// control's background.
const COLORREF kFormColour = RGB(255, 255, 255);
// Pixels between a text and the next one on its line.
const int kTextGap = 6;
// The longest position or duration the line keeps room for: 99:59:59.
const int kWidestDuration = 99 * 3600 + 59 * 60 + 59;

// Where the transport buttons' right sides stand, in hundredths of the form.
struct SharedRight {
    UINT nID;
    int nShare;
};
// Play and Pause share a place because only one of them shows at a time, and so do the three
// bookmark buttons; in a form 800 pixels wide, Stop's right side stands at 51 hundredths, 408
// pixels.
const SharedRight kTransportShares[] = {
    {IDC_BACK30, 21},       {IDC_BACK10, 31},         {IDC_PLAY, 41},      {IDC_PAUSE, 41},
    {IDC_STOP, 51},         {IDC_FORWARD10, 61},      {IDC_FORWARD30, 71}, {IDC_BOOKMARK_START, 81},
    {IDC_BOOKMARK_END, 81}, {IDC_BOOKMARK_CLEAR, 81},
};

// The base name of a path: no folder, no extension.
CString BaseName(const char* path) {
    // Only the file name part is searched for the last dot, so "D:\x.y\call.7.zel" gives "call.7",
    // and a name without a dot comes back whole.
    CString name = ::PathFindFileNameA(path);
    const int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CPlayerForm, CFormView)
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
    ON_WM_DROPFILES()
    ON_BN_CLICKED(IDC_BACK30, &CPlayerForm::OnBack30)
    ON_BN_CLICKED(IDC_BACK10, &CPlayerForm::OnBack10)
    ON_BN_CLICKED(IDC_PLAY, &CPlayerForm::OnPlay)
    ON_BN_CLICKED(IDC_PAUSE, &CPlayerForm::OnPause)
    ON_BN_CLICKED(IDC_STOP, &CPlayerForm::OnStop)
    ON_BN_CLICKED(IDC_FORWARD10, &CPlayerForm::OnForward10)
    ON_BN_CLICKED(IDC_FORWARD30, &CPlayerForm::OnForward30)
    ON_BN_CLICKED(IDC_BOOKMARK_START, &CPlayerForm::OnBookmarkStart)
    ON_BN_CLICKED(IDC_BOOKMARK_END, &CPlayerForm::OnBookmarkEnd)
    ON_BN_CLICKED(IDC_BOOKMARK_CLEAR, &CPlayerForm::OnBookmarkClear)
    ON_BN_CLICKED(IDC_FILE_MENU, &CPlayerForm::OnFileMenu)
    ON_BN_CLICKED(IDC_CALLS_FOR_REVIEW, &CPlayerForm::OnCallsForReview)
    ON_BN_CLICKED(IDC_HISTORY, &CPlayerForm::OnHistory)
    ON_COMMAND(ID_PLAYER_MARK, &CPlayerForm::OnMarkImportant)
    ON_COMMAND(ID_PLAYER_UNMARK, &CPlayerForm::OnUnmarkImportant)
    ON_COMMAND(ID_PLAYER_SEND_ZEL, &CPlayerForm::OnSendZel)
    ON_COMMAND(ID_PLAYER_SEND_WAV, &CPlayerForm::OnSendWav)
    ON_COMMAND(ID_EMAIL_ZEL_BOOKMARK, &CPlayerForm::OnSendBookmarkZel)
    ON_COMMAND(ID_EMAIL_WAV_BOOKMARK, &CPlayerForm::OnSendBookmarkWav)
    ON_COMMAND(ID_PLAYER_CONVERT_ZEL, &CPlayerForm::OnConvertZel)
    ON_COMMAND(ID_PLAYER_CONVERT_WAV, &CPlayerForm::OnConvertWav)
    ON_COMMAND(ID_EXPORT_ZEL_BOOKMARK, &CPlayerForm::OnConvertBookmarkZel)
    ON_COMMAND(ID_EXPORT_WAV_BOOKMARK, &CPlayerForm::OnConvertBookmarkWav)
    ON_COMMAND(ID_PLAYER_DELETE, &CPlayerForm::OnDeleteRecording)
    ON_COMMAND(ID_PLAYER_EJECT, &CPlayerForm::OnEject)
    ON_COMMAND(ID_PLAYER_PAUSE_RESUME, &CPlayerForm::OnPauseResume)
    ON_COMMAND(ID_PLAYER_BOOKMARK_STEP, &CPlayerForm::OnBookmarkStep)
END_MESSAGE_MAP()
// clang-format on

CPlayerForm::CPlayerForm()
    : CFormView(IDD_PLAYER_FORM), m_nBookmarkStart(-1), m_nBookmarkEnd(-1), m_played(0, 10),
      m_hAccel(nullptr) {}

CPlayerForm::~CPlayerForm() = default;

// Each DDX_Control attaches a member to the template's control of that ID at the first exchange,
// which is when the scope adds its notify style; the four texts flow from the string members into
// the controls whenever PushTexts calls UpdateData(FALSE).
void CPlayerForm::DoDataExchange(CDataExchange* pDX) {
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BACK30, m_btnBack30);
    DDX_Control(pDX, IDC_BACK10, m_btnBack10);
    DDX_Control(pDX, IDC_PLAY, m_btnPlay);
    DDX_Control(pDX, IDC_PAUSE, m_btnPause);
    DDX_Control(pDX, IDC_STOP, m_btnStop);
    DDX_Control(pDX, IDC_FORWARD10, m_btnForward10);
    DDX_Control(pDX, IDC_FORWARD30, m_btnForward30);
    DDX_Control(pDX, IDC_BOOKMARK_START, m_btnBookmarkStart);
    DDX_Control(pDX, IDC_BOOKMARK_END, m_btnBookmarkEnd);
    DDX_Control(pDX, IDC_BOOKMARK_CLEAR, m_btnBookmarkClear);
    DDX_Control(pDX, IDC_FILE_MENU, m_btnFile);
    DDX_Control(pDX, IDC_CALLS_FOR_REVIEW, m_btnCallsForReview);
    DDX_Control(pDX, IDC_HISTORY, m_btnHistory);
    DDX_Text(pDX, IDC_DATE, m_strDate);
    DDX_Text(pDX, IDC_POSITION, m_strPosition);
    DDX_Text(pDX, IDC_DURATION, m_strDuration);
    DDX_Text(pDX, IDC_TITLE, m_strTitle);
    DDX_Control(pDX, IDC_ICON_IMPORTANT, m_iconImportant);
    DDX_Control(pDX, IDC_ICON_BOOKMARK, m_iconBookmark);
    DDX_Control(pDX, IDC_ICON_COMMENT, m_iconComment);
    DDX_Control(pDX, IDC_ICON_ENCRYPTED, m_iconEncrypted);
    DDX_Control(pDX, IDC_SCOPE, m_scope);
}

// ---------------------------------------------------------------------------
// Creation.

void CPlayerForm::OnInitialUpdate() {
    // The base runs the first data exchange, so the member controls are attached before the icons,
    // tooltips and layout below touch them.
    CFormView::OnInitialUpdate();
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->RecalcLayout();
    // With TRUE the host frame only shrinks to the form's size, never grows.
    ResizeParentToFit(TRUE);

    m_brushWhite.CreateSolidBrush(kFormColour);

    struct ButtonPicture {
        CButtonST* pButton;
        int nIcon;
        int nTip; // 0: no tooltip
    };
    // A tip of 0 leaves the button without one; the three bookmark buttons share a single tip.
    const ButtonPicture buttons[] = {
        {&m_btnBack30, IDI_PLAYER_BACK30, IDS_PLAYER_TIP_BACK30},
        {&m_btnBack10, IDI_PLAYER_BACK10, IDS_PLAYER_TIP_BACK10},
        {&m_btnPlay, IDI_PLAYER_PLAY, IDS_PLAYER_TIP_PLAY},
        {&m_btnPause, IDI_PLAYER_PAUSE, IDS_PLAYER_TIP_PAUSE},
        {&m_btnStop, IDI_PLAYER_STOP, IDS_PLAYER_TIP_STOP},
        {&m_btnForward10, IDI_PLAYER_FORWARD10, IDS_PLAYER_TIP_FORWARD10},
        {&m_btnForward30, IDI_PLAYER_FORWARD30, IDS_PLAYER_TIP_FORWARD30},
        {&m_btnBookmarkStart, IDI_PLAYER_BOOKMARK_START, IDS_PLAYER_TIP_BOOKMARK},
        {&m_btnBookmarkEnd, IDI_PLAYER_BOOKMARK_END, IDS_PLAYER_TIP_BOOKMARK},
        {&m_btnBookmarkClear, IDI_PLAYER_BOOKMARK_CLEAR, IDS_PLAYER_TIP_BOOKMARK},
        {&m_btnFile, IDI_PLAYER_FILE, 0},
        {&m_btnCallsForReview, IDI_PLAYER_REVIEW, 0},
        {&m_btnHistory, IDI_PLAYER_HISTORY, 0},
    };
    for (const ButtonPicture& b : buttons) {
        b.pButton->SetIcon(b.nIcon, CButtonST::BTNST_AUTO_DARKER);
        if (b.nTip != 0)
            b.pButton->SetTooltipText(b.nTip, TRUE);
        b.pButton->DrawTransparent(FALSE);
    }
    // The form starts as a stopped player without a bookmark area, so Play and Start show;
    // ShowPlayState and UpdateButtons swap the pairs later.
    m_btnPause.ShowWindow(SW_HIDE);
    m_btnBookmarkEnd.ShowWindow(SW_HIDE);
    m_btnBookmarkClear.ShowWindow(SW_HIDE);

    m_layout.Attach(this);
    // The scope keeps 20 pixels from each side of the form and widens with it; the date and its
    // label hang right of the encrypted icon with free right sides, the duration ends 10 pixels
    // inside the scope's right edge with its label left of it, and the position's left side
    // follows Stop's, less 4.
    m_layout.SetConstraint(IDC_SCOPE, OX_LMS_LEFT, OX_LMT_SAME, 20, 0);
    m_layout.SetConstraint(IDC_SCOPE, OX_LMS_RIGHT, OX_LMT_SAME, -20, 0);
    m_layout.SetConstraint(IDC_DATE_LABEL, OX_LMS_LEFT, OX_LMT_OPPOSITE, 10, IDC_ICON_ENCRYPTED);
    m_layout.RemoveConstraint(IDC_DATE_LABEL, OX_LMS_RIGHT);
    m_layout.SetConstraint(IDC_DATE, OX_LMS_LEFT, OX_LMT_OPPOSITE, 5, IDC_DATE_LABEL);
    m_layout.RemoveConstraint(IDC_DATE, OX_LMS_RIGHT);
    m_layout.SetConstraint(IDC_POSITION, OX_LMS_LEFT, OX_LMT_SAME, -4, IDC_STOP);
    m_layout.SetConstraint(IDC_DURATION, OX_LMS_RIGHT, OX_LMT_SAME, -10, IDC_SCOPE);
    m_layout.RemoveConstraint(IDC_DURATION, OX_LMS_LEFT);
    m_layout.SetConstraint(IDC_DURATION_LABEL, OX_LMS_RIGHT, OX_LMT_OPPOSITE, -5, IDC_DURATION);
    m_layout.RemoveConstraint(IDC_DURATION_LABEL, OX_LMS_LEFT);
    // Each transport button's right side follows its share of the form's width and its left side
    // is freed, so the buttons keep their widths and only move.
    for (const SharedRight& share : kTransportShares) {
        m_layout.SetConstraint(share.nID, OX_LMS_RIGHT, OX_LMT_PROPORTIONAL, share.nShare, 0);
        m_layout.RemoveConstraint(share.nID, OX_LMS_LEFT);
    }
    // The order matters: the texts get their widths before the layout places them, the position
    // can only be checked against the date once both are placed, and the full repaint comes last.
    FitLineToItsTexts();
    m_layout.RedrawLayout();
    KeepPositionClearOfDate();
    RepaintAll();

    // Every button stays disabled until a recording is loaded; the timer then keeps the position
    // text and the scope current.
    ResetDisplay();
    SetTimer(kPositionTimer, kPositionTimerMs, nullptr);

    // From here the session can reach the form; OnDestroy takes it off again.
    CPlayerSession::GetInstance().SetPlayerForm(this);

    // A null table, left when loading fails, makes PreTranslateMessage skip the accelerator keys.
    m_hAccel = ::LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_PLAYER_ACCEL));

    // The drop target switches file drops on for the drags it admits.
    DragAcceptFiles(FALSE);
    if (!m_dropTarget.Register(this)) {
        KWTRACE_ERROR(("CPlayerForm::OnInitialUpdate: failed to register the control with "
                       "COleDropTarget\n"));
        KWTRACE_ERROR(
            ("you've probably forgot to initialize OLE libraries using AfxOleInit function\n"));
    }
}

void CPlayerForm::OnDestroy() {
    // The timer is killed first so no tick reaches a form whose controls are going; the layout
    // lets go of the form before the base destroys it.
    KillTimer(kPositionTimer);
    m_layout.Detach();
    // The session must not reach a form whose window is gone.
    CPlayerSession::GetInstance().RemovePlayerForm(this);
    CFormView::OnDestroy();
}

// The layout manager redraws each control it moves at once, before the form
// has erased its own background, which then paints over parts of them: the
// form and its controls are painted again in their proper order.
void CPlayerForm::RepaintAll() {
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CPlayerForm::OnSize(UINT nType, int cx, int cy) {
    // The base lets the layout move the controls; only after that can the position be checked
    // against the date.
    CFormView::OnSize(nType, cx, cy);
    KeepPositionClearOfDate();
    RepaintAll();
}

// The line under the scope: each text is as wide as it needs in its font,
// never narrower than the template. Their free sides in the layout follow
// the widths set here.
void CPlayerForm::FitLineToItsTexts() {
    struct Needed {
        UINT nID;
        CString strWidest; // empty: the control's own text
    };
    const Needed line[] = {
        {IDC_DATE_LABEL, CString()},
        {IDC_DATE, CString()},
        {IDC_POSITION, FormatDuration(kWidestDuration)},
        {IDC_DURATION_LABEL, CString()},
        {IDC_DURATION, FormatDuration(kWidestDuration)},
    };
    for (const Needed& needed : line) {
        CWnd* pText = GetDlgItem(static_cast<int>(needed.nID));
        if (pText == nullptr)
            continue;
        // Labels measure their own text, while the position and the duration measure the longest
        // duration, 99:59:59, so the line never has to widen while a recording plays.
        CString strWidest = needed.strWidest;
        if (strWidest.IsEmpty())
            pText->GetWindowText(strWidest);
        const int nWidth = needed.nID == IDC_DATE ? DateTimeTextWidthIn(pText->m_hWnd)
                                                  : TextWidthIn(pText->m_hWnd, strWidest);
        CRect rect;
        pText->GetWindowRect(&rect);
        // Only texts that are too narrow are widened, their left side staying put: a text 40
        // pixels wide that needs 50 becomes 56, and one already 60 wide is left as it is.
        if (rect.Width() < nWidth + kTextGap)
            pText->SetWindowPos(nullptr, 0, 0, nWidth + kTextGap, rect.Height(),
                                SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The layout keeps the position over the Stop button, which stands at a share
// of the form's width: in a narrow form that is inside the date.
void CPlayerForm::KeepPositionClearOfDate() {
    CWnd* pDate = GetDlgItem(IDC_DATE);
    CWnd* pPosition = GetDlgItem(IDC_POSITION);
    if (pDate == nullptr || pPosition == nullptr)
        return;
    CRect rectDate;
    CRect rectPosition;
    pDate->GetWindowRect(&rectDate);
    pPosition->GetWindowRect(&rectPosition);
    ScreenToClient(&rectDate);
    ScreenToClient(&rectPosition);
    // Both rectangles are in the form's client pixels: with the date ending at 300 and the
    // position starting at 290, the position moves to 306 and keeps its width.
    if (rectPosition.left >= rectDate.right + kTextGap)
        return;
    pPosition->SetWindowPos(nullptr, rectDate.right + kTextGap, rectPosition.top, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HBRUSH CPlayerForm::OnCtlColor(CDC*, CWnd*, UINT) {
    // The same white brush answers every control type, so statics, buttons and the form share one
    // background; the brush lives as long as the form.
    return static_cast<HBRUSH>(m_brushWhite.GetSafeHandle());
}

// ---------------------------------------------------------------------------
// The display.

void CPlayerForm::EnableAllButtons(BOOL bEnable) {
    // All buttons are included, hidden ones too, so a button shown later already has the right
    // state.
    CButtonST* const buttons[] = {
        &m_btnBack30,      &m_btnBack10,        &m_btnPlay,      &m_btnPause,
        &m_btnStop,        &m_btnForward10,     &m_btnForward30, &m_btnBookmarkStart,
        &m_btnBookmarkEnd, &m_btnBookmarkClear, &m_btnFile,      &m_btnCallsForReview,
        &m_btnHistory,
    };
    for (CButtonST* pButton : buttons)
        pButton->EnableWindow(bEnable);
}

void CPlayerForm::ResetDisplay() {
    // The scope is left as it is; only the texts, the four icons and the bookmark ends are
    // blanked, and PushTexts writes the empty texts into the controls.
    EnableAllButtons(FALSE);
    m_strDate.Empty();
    m_strPosition.Empty();
    m_strDuration.Empty();
    m_strTitle.Empty();
    ShowStatusIcon(m_iconImportant, FALSE, 0);
    ShowStatusIcon(m_iconBookmark, FALSE, 0);
    ShowStatusIcon(m_iconComment, FALSE, 0);
    ShowStatusIcon(m_iconEncrypted, FALSE, 0);
    m_nBookmarkStart = -1;
    m_nBookmarkEnd = -1;
    PushTexts();
}

void CPlayerForm::ShowStatusIcon(CStatic& icon, BOOL bOn, UINT nIconId) {
    // Shared icons belong to the module: nothing to free when they change.
    const UINT nShow = bOn ? nIconId : IDI_STATUS_OFF;
    // When the flag is off the icon ID is not used, which is why callers pass 0 for it.
    icon.SetIcon(static_cast<HICON>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nShow),
                                                 IMAGE_ICON, 16, 16, LR_SHARED)));
}

void CPlayerForm::ShowStoredMarks() {
    const CKWRecordFile* pRecord = CPlaybackManager::GetInstance()->GetRecordFile();
    int start = 0, end = 0;
    // These marks come from the engine's recording object, not from the file's header as in
    // UpdateFromPlayback; a comment of nothing but spaces counts as none.
    ShowStatusIcon(m_iconImportant, pRecord->GetImportant() != 0, IDI_STATUS_IMPORTANT);
    ShowStatusIcon(m_iconBookmark, pRecord->GetBookmark(&start, &end), IDI_STATUS_BOOKMARK);
    CString comment = pRecord->GetComment();
    comment.Trim(" ");
    ShowStatusIcon(m_iconComment, !comment.IsEmpty(), IDI_STATUS_COMMENT);
}

void CPlayerForm::PushTexts() {
    // A change to the string members shows only after this pushes them into their controls.
    UpdateData(FALSE);
}

void CPlayerForm::UpdateButtons() {
    CPlaybackManager* pEngine = CPlaybackManager::GetInstance();
    // With nothing loaded every command would act on the engine's recording
    // object, which still names the last file: Stop and the step buttons
    // leave an empty player as it is.
    if (!pEngine->IsLoaded()) {
        EnableAllButtons(FALSE);
        PushTexts();
        return;
    }
    EnableAllButtons(TRUE);
    // Stop has something to do only while the engine is playing or paused.
    m_btnStop.EnableWindow(pEngine->IsPlaying() || pEngine->IsPaused());
    int start = 0;
    int end = 0;
    // Exactly one bookmark button shows: Start while the recording stores no area and Clear while
    // it does; End is never shown here.
    const bool bHasArea = pEngine->GetRecordFile()->GetBookmark(&start, &end);
    m_btnBookmarkStart.ShowWindow(bHasArea ? SW_HIDE : SW_SHOW);
    m_btnBookmarkEnd.ShowWindow(SW_HIDE);
    m_btnBookmarkClear.ShowWindow(bHasArea ? SW_SHOW : SW_HIDE);
    PushTexts();
}

void CPlayerForm::ShowPlayState() {
    const bool bPlaying = CPlaybackManager::GetInstance()->IsPlaying() != FALSE;
    // Play and Pause stand in one place, and exactly one of them shows.
    m_btnPause.ShowWindow(bPlaying ? SW_SHOW : SW_HIDE);
    m_btnPlay.ShowWindow(bPlaying ? SW_HIDE : SW_SHOW);
}

CKWString CPlayerForm::GetEnginePath() const {
    // This is the path of the engine's recording object, which may still name the last file after
    // an eject.
    return CKWString(CPlaybackManager::GetInstance()->GetRecordFile()->GetPath());
}

bool CPlayerForm::IsRecordingLoaded() const {
    return CPlaybackManager::GetInstance()->IsLoaded() != FALSE;
}

bool CPlayerForm::LoadEngineEntry(CKWFileListEntry& entry) const {
    entry.SetPath(GetEnginePath());
    // The entry's flags and texts then come from the file's header, read with the passphrase from
    // the settings; the result is false when the header was not read.
    return entry.LoadHeader(CSettings::GetInstance()->GetPassphrase());
}

void CPlayerForm::UpdateFromPlayback() {
    CPlaybackManager* pEngine = CPlaybackManager::GetInstance();
    CKWRecordFile* pRecord = pEngine->GetRecordFile();
    const CKWString path = GetEnginePath();
    // The title always ends in .zel whatever the real extension: "D:\rec\call7.zel" shows as "File
    // - call7.zel".
    m_strTitle.Format("File - %s.zel", BaseName(path).GetString());

    CKWFileListEntry entry;
    LoadEngineEntry(entry);
    m_strDate = entry.GetDateTimeText();
    m_strDuration = entry.GetDurationText();
    // A sample position divided by the samples per second gives whole seconds, and the rest is
    // dropped.
    m_strPosition = FormatDuration(pEngine->GetPosition() / CPlaybackManager::kSamplesPerSecond);

    int start = 0;
    int end = 0;
    const bool bHasArea = pRecord->GetBookmark(&start, &end);
    // The recording stores its area in seconds while the scope counts samples, hence the multiply;
    // with no stored area, the scope's area is cleared.
    if (bHasArea)
        m_scope.SetSelection(start * CPlaybackManager::kSamplesPerSecond,
                             end * CPlaybackManager::kSamplesPerSecond);
    else
        m_scope.SetSelection(-1, -1);
    ShowStatusIcon(m_iconBookmark, bHasArea, IDI_STATUS_BOOKMARK);

    // The length is set before the position because SetPosition clamps to it, and after the
    // selection, so the Refresh inside SetPosition sees every new value at once.
    m_scope.SetLength(pRecord->GetSampleCount());
    m_scope.SetPosition(pEngine->GetPosition());

    // The important, comment and encrypted icons come from the header just read; the bookmark icon
    // comes from the recording object above.
    ShowStatusIcon(m_iconImportant, entry.IsImportant(), IDI_STATUS_IMPORTANT);
    CString comment = entry.GetComment();
    comment.Trim(" ");
    ShowStatusIcon(m_iconComment, !comment.IsEmpty(), IDI_STATUS_COMMENT);
    ShowStatusIcon(m_iconEncrypted, entry.IsEncrypted(), IDI_STATUS_ENCRYPTED);

    UpdateButtons();
    ShowPlayState();
    PushTexts();
}

void CPlayerForm::RefreshCommentFlag() {
    // Without a recording the icons stand blank: the engine's recording
    // object still names the last file, which the form no longer shows.
    if (!IsRecordingLoaded())
        return;
    // The header is read again rather than taken from the recording object, so the flag follows
    // what the file now holds.
    CKWFileListEntry entry;
    LoadEngineEntry(entry);
    CString comment = entry.GetComment();
    comment.Trim(" ");
    ShowStatusIcon(m_iconComment, !comment.IsEmpty(), IDI_STATUS_COMMENT);
}

void CPlayerForm::RefreshImportantFlag() {
    if (!IsRecordingLoaded())
        return;
    CKWFileListEntry entry;
    LoadEngineEntry(entry);
    ShowStatusIcon(m_iconImportant, entry.IsImportant(), IDI_STATUS_IMPORTANT);
}

void CPlayerForm::PostToMainWindow(UINT msg, WPARAM wParam, const char* path) {
    CWnd* pMain = AfxGetMainWnd();
    if (pMain == nullptr || pMain->GetSafeHwnd() == nullptr)
        return;
    // The receiver of the message owns the heap copy of the path, and a null path posts 0; when
    // the post fails the copy is freed here, and with no main window nothing is allocated.
    CKWString* pPath = path != nullptr ? new CKWString(path) : nullptr;
    if (!pMain->PostMessage(msg, wParam, reinterpret_cast<LPARAM>(pPath)))
        delete pPath; // nobody else will
}

int CPlayerForm::GetPlayedCount() const {
    // Play adds a path only when it is not yet in the list, so this counts the distinct recordings
    // played through this form.
    return m_played.GetSize();
}

// ---------------------------------------------------------------------------
// Loading.

bool CPlayerForm::LoadAndShow(const char* path, bool bPlay) {
    // Ejecting first stops and unloads whatever plays and blanks the display, so a failed load
    // leaves an empty player rather than the old call.
    Eject();
    CPlaybackManager* pEngine = CPlaybackManager::GetInstance();
    if (!pEngine->Load(path)) {
        CPlayerSession::ReportNotOpened(path);
        // The engine unloaded itself; the form must not show a stale call.
        Eject();
        return false;
    }
    UpdateFromPlayback();
    // After a good load with bPlay, the engine is started and Play sets the buttons and records
    // the play; the result is false only when the engine refused the path.
    if (bPlay) {
        pEngine->Start(TRUE, FALSE);
        Play();
    }
    return true;
}

void CPlayerForm::OnDropFiles(HDROP hDropInfo) {
    char path[MAX_PATH] = {};
    // Only the first file of a drop is taken, since the drop target admits one recording per drag;
    // DragFinish frees the drop's data, so the path is copied out first, and acceptance stays off
    // until the next admitted drag.
    const UINT nFiles = ::DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0);
    if (nFiles > 0)
        ::DragQueryFileA(hDropInfo, 0, path, MAX_PATH);
    ::DragFinish(hDropInfo);
    if (nFiles > 0)
        LoadAndShow(path, true);
    DragAcceptFiles(FALSE);
}

// ---------------------------------------------------------------------------
// Transport.

void CPlayerForm::Play() {
    // Without a recording the engine's object may still name the last file:
    // a press of Play must not record a play of it.
    if (!IsRecordingLoaded() || CPlayerSession::GetInstance().EjectIfGone())
        return;
    CPlaybackManager* pEngine = CPlaybackManager::GetInstance();
    // A paused engine resumes through its pause toggle, and any other engine that is ready is
    // started; an engine not ready to play is left alone, but the press still goes into the
    // history and the played list.
    if (pEngine->IsReadyToPlay()) {
        if (pEngine->IsPaused())
            pEngine->TogglePause();
        else
            pEngine->Start(TRUE, FALSE);
    }
    // Callers may have started the engine themselves: the buttons follow it.
    ShowPlayState();
    UpdateButtons();
    const CKWString path = GetEnginePath();
    CCallHistory::GetInstance()->Add(path);
    // The call history gets the path on every play, but the form's own list gets it only once.
    if (m_played.Find(path) < 0)
        m_played.Add(path);
    PostRecordingChange(kRecordingPlayed, path);
}

void CPlayerForm::OnPlay() {
    Play();
}

void CPlayerForm::OnPause() {
    // The toggle both pauses and resumes, so the same button undoes itself.
    CPlaybackManager::GetInstance()->TogglePause();
    ShowPlayState();
    UpdateButtons();
}

void CPlayerForm::Stop() {
    CPlaybackManager* pEngine = CPlaybackManager::GetInstance();
    // Only a loaded engine that is playing or paused is told to stop; the scope's cursor goes back
    // to 0 in every case.
    if (pEngine->IsLoaded() && (pEngine->IsPlaying() || pEngine->IsPaused()))
        pEngine->Start(FALSE, TRUE);
    m_scope.SetPosition(0);
    ShowPlayState();
    UpdateButtons();
}

void CPlayerForm::OnStop() {
    Stop();
}

void CPlayerForm::Step(int32_t nStep) {
    CPlaybackManager* pEngine = CPlaybackManager::GetInstance();
    const bool bWasPlaying = pEngine->IsPlaying() != FALSE;
    // Pausing first lets the engine take the seek, as the scope's click does; a step taken while
    // playing resumes through Play, which adds another play to the call history.
    if (bWasPlaying)
        OnPause();
    const int32_t target = pEngine->GetPosition() + nStep;
    // A step back from nearer the start than the step, or a step forward past the sample count,
    // stops the player instead of clamping.
    if ((nStep < 0 && target < 0) ||
        (nStep > 0 && target > pEngine->GetRecordFile()->GetSampleCount())) {
        Stop();
        return;
    }
    // The scope moves before the engine, and its SetPosition clamps the cursor to the scope's
    // length.
    m_scope.SetPosition(target);
    pEngine->SetPosition(target);
    if (bWasPlaying)
        Play();
}

void CPlayerForm::OnBack30() {
    Step(-kStepLong);
}

void CPlayerForm::OnBack10() {
    Step(-kStepShort);
}

void CPlayerForm::OnForward10() {
    Step(kStepShort);
}

void CPlayerForm::OnForward30() {
    Step(kStepLong);
}

void CPlayerForm::OnTimer(UINT_PTR nIDEvent) {
    // Timers other than the position timer go to the base.
    if (nIDEvent != kPositionTimer) {
        CFormView::OnTimer(nIDEvent);
        return;
    }
    CPlaybackManager* pEngine = CPlaybackManager::GetInstance();
    if (pEngine->IsLoaded()) {
        const int32_t position = pEngine->GetPosition();
        // While a recording is loaded, the text and the cursor follow the engine at every tick; an
        // empty player only gets the scope's refresh.
        m_strPosition = FormatDuration(position / CPlaybackManager::kSamplesPerSecond);
        m_scope.SetPosition(position);
        // The texts compare as "hh:mm:ss": the first tick at or past the
        // recording's duration ends the play.
        if (m_strPosition.Compare(m_strDuration) >= 0)
            Stop();
        PushTexts();
    }
    // The decoder adds samples in the background: their picture shows here.
    m_scope.Refresh();
}

void CPlayerForm::OnEject() {
    Eject();
}

void CPlayerForm::Eject() {
    // Stop runs while the recording is still loaded, since it only tells a loaded engine to stop;
    // the unload then empties the player.
    Stop();
    CPlaybackManager::GetInstance()->Unload();
    ResetDisplay();
    m_strTitle.Empty();
    m_nBookmarkStart = -1;
    m_nBookmarkEnd = -1;
    PushTexts();
}

// ---------------------------------------------------------------------------
// Keys.

BOOL CPlayerForm::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == VK_MENU) {
        // A floating panel has no menu: Alt belongs to the main window's.
        CWnd* pHost = GetParent();
        // The form's parent is the host frame, and that frame's parent is the panel bar as
        // CPlayerBar builds them; only a floating bar hands the focus to the main window.
        auto* pBar =
            pHost != nullptr ? dynamic_cast<COXSizeControlBar*>(pHost->GetParent()) : nullptr;
        if (pBar != nullptr && pBar->IsBarFloating())
            if (CWnd* pMain = AfxGetMainWnd())
                pMain->SetFocus();
    }
    // Accelerators are tried before the base's dialog keys, so a player key such as the one for
    // ID_PLAYER_PAUSE_RESUME reaches its command instead of a focused button.
    if (m_hAccel != nullptr && ::TranslateAcceleratorA(m_hWnd, m_hAccel, pMsg))
        return TRUE;
    return CFormView::PreTranslateMessage(pMsg);
}

void CPlayerForm::OnPauseResume() {
    // The key stands for the Play and Pause buttons, which have nothing to do
    // while no recording is loaded.
    if (!IsRecordingLoaded())
        return;
    // A paused player resumes through Play, which also records the play; otherwise the key acts as
    // the Pause button.
    if (CPlaybackManager::GetInstance()->IsPaused())
        Play();
    else
        OnPause();
}
