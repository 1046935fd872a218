// ArchiveJobSettings.cpp: the scheduled archive job's settings page.
#include "ArchiveJobSettings.h"
#include "SharedFileTold.h"

#include "ArchivePathCheck.h"
#include "ArchiveRes.h"
#include "ArchiveTimes.h"
#include "ArchiveTypeWindows.h"
#include "JobArchScheduler.h"
#include "UserGuides.h"

#include "DirDialog.h"

#include "framework/DataExchange.h"
#include "framework/WinApp.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The title the folder browser shows when a folder is added to the archive space in OnAddFolder.
const char kAddFolderTitle[] = "Please select the directory to add into Archive Space.\n The all "
                               "calls from this directory and sub-directories will be archived.";
const char kArchivePathTitle[] = "Please select the directory to store schedule archive.";

// The items are added in this order, so a list index is the value the schedule stores: 0 leaves
// the calls alone, 1 deletes them, 2 removes their audio. OnInitDialog clamps a stored value to
// 0..2, and ApplyShowRules shows the prompt box for any index above 0.
const char* const kModifications[] = {"Don't modify", "Delete Original Calls", "Remove Audio"};
// Likewise the structure list's index is the stored structure type, clamped to 0..3 when the page
// fills.
const char* const kStructures[] = {"Unstructured", "By User ID", "By Month", "By Directories"};

// The controls of the job, usable only while scheduling is enabled.
const int kJobControls[] = {IDC_ARCH_SPACE,       IDC_ARCH_BUTTON1,     IDC_ARCH_RADIO1,
                            IDC_ARCH_RADIO2,      IDC_ARCH_INTERVAL,    IDC_ARCH_TIME,
                            IDC_ARCH_MODIFY_LIST, IDC_ARCH_PROMPT,      IDC_ARCH_STRUCTURE_LIST,
                            IDC_ARCH_PATH,        IDC_ARCH_PATH_BROWSE, IDC_ARCH_NAME,
                            IDC_ARCH_ABORT,       IDC_ARCH_THRESHOLD,   IDC_ARCH_THRESHOLD_SPIN};

// The method radio of an archive type; a code the program does not know
// leaves ISO chosen.
int MethodButton(ArchiveType archiveType) {
    const SArchiveTypeWindows* row = FindArchiveTypeWindows(archiveType);
    return row != nullptr ? row->radio : IDC_ARCH_ISO;
}

// The archive type of a method radio.
ArchiveType MethodOfButton(int button) {
    // A radio that has no row in the table stores ISO.
    const SArchiveTypeWindows* row = FindArchiveRadio(button);
    return row != nullptr ? row->type : kArchiveIso;
}

// A whole number from the text, or false when the text holds anything else.
bool ParseWholeNumber(const CString& text, int& value) {
    CString trimmed = text;
    trimmed.Trim();
    // More than nine digits is refused, so atoi cannot overflow an int: 999999999 fits, but a
    // ten-digit number may not. For example, "  42 " trims to "42" and gives 42, while "-3" and
    // "4a" give false.
    if (trimmed.IsEmpty() || trimmed.GetLength() > 9)
        return false;
    for (int i = 0; i < trimmed.GetLength(); ++i)
        if (trimmed[i] < '0' || trimmed[i] > '9')
            return false;
    value = atoi(trimmed);
    return true;
}

} // namespace

// The interval list holds these values as text, so the chosen index i stands for kIntervals[i].
// Index 3, for example, is 14 days. A typed value may be any number in kMinInterval..kMaxInterval,
// which is 1..365.
const int CArchiveJobSettings::kIntervals[8] = {1, 5, 7, 14, 30, 60, 90, 180};

// clang-format off
BEGIN_MESSAGE_MAP(CArchiveJobSettings, CPropertyPage)
    ON_BN_CLICKED(IDC_ARCH_ENABLED, &CArchiveJobSettings::OnEnabled)
    ON_BN_CLICKED(IDC_ARCH_BUTTON1, &CArchiveJobSettings::OnAddFolder)
    ON_BN_CLICKED(IDC_ARCH_REMOVE, &CArchiveJobSettings::OnRemoveFolders)
    ON_LBN_SELCHANGE(IDC_ARCH_SPACE, &CArchiveJobSettings::OnSpaceSelChange)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_ARCH_RADIO1, IDC_ARCH_RADIO2, &CArchiveJobSettings::OnSelectionType)
    ON_CBN_SELCHANGE(IDC_ARCH_INTERVAL, &CArchiveJobSettings::OnIntervalChosen)
    ON_CBN_EDITCHANGE(IDC_ARCH_INTERVAL, &CArchiveJobSettings::OnIntervalTyped)
    ON_NOTIFY(DTN_DATETIMECHANGE, IDC_ARCH_TIME, &CArchiveJobSettings::OnTimeChanged)
    ON_CBN_SELCHANGE(IDC_ARCH_MODIFY_LIST, &CArchiveJobSettings::OnModificationChosen)
    ON_BN_CLICKED(IDC_ARCH_PROMPT, &CArchiveJobSettings::OnPromptChanged)
    ON_CBN_SELCHANGE(IDC_ARCH_STRUCTURE_LIST, &CArchiveJobSettings::OnStructureChosen)
    ON_CONTROL_RANGE(BN_CLICKED, kFirstArchiveRadio, kLastArchiveRadio, &CArchiveJobSettings::OnMethod)
    ON_BN_CLICKED(IDC_ARCH_PATH_BROWSE, &CArchiveJobSettings::OnBrowsePath)
    ON_EN_CHANGE(IDC_ARCH_PATH, &CArchiveJobSettings::OnPathTyped)
    ON_EN_CHANGE(IDC_ARCH_NAME, &CArchiveJobSettings::OnNameTyped)
    ON_BN_CLICKED(IDC_ARCH_ABORT, &CArchiveJobSettings::OnThresholdChanged)
    ON_EN_CHANGE(IDC_ARCH_THRESHOLD, &CArchiveJobSettings::OnThresholdChanged)
    ON_COMMAND(ID_HELP, &CArchiveJobSettings::OnHelp)
END_MESSAGE_MAP()
// clang-format on

CArchiveJobSettings::CArchiveJobSettings()
    : CPropertyPage(IDD_ARCH_SETTINGS_PAGE, IDS_ARCH_SCHEDULE_TAB) {}

CArchiveJobSettings::~CArchiveJobSettings() = default;

// Every handler reads and writes the process-wide scheduler, so a change takes effect in memory
// before Apply. The page keeps its own copy only of the two validated numbers.
CJobArchScheduler* CArchiveJobSettings::Schedule() const {
    return CJobArchScheduler::GetInstance();
}

bool CArchiveJobSettings::IsChecked(int nID) const {
    return ::IsDlgButtonChecked(m_hWnd, nID) == BST_CHECKED;
}

// Walks the table in its order and returns the type of the first radio it finds checked.
ArchiveType CArchiveJobSettings::CheckedMethod() const {
    for (const SArchiveTypeWindows& row : kArchiveTypeWindows)
        if (IsChecked(row.radio))
            return row.type;
    return kArchiveNone;
}

BOOL CArchiveJobSettings::OnInitDialog() {
    CJobArchScheduler* pSchedule = Schedule();
    // While the page fills, setting its controls raises change notices. Every handler that checks
    // m_bReady returns at once instead of writing the values back to the schedule and marking the
    // page changed.
    m_bReady = false;
    m_nInterval = pSchedule->GetDaysInterval();
    // Clamped so the box and the spin show a value that validation accepts: a stored 0, for
    // example, shows as 1. The interval is not clamped.
    m_nThreshold = std::clamp(pSchedule->GetThresholdSize(), kMinThreshold, kMaxThreshold);

    m_space.SubclassDlgItem(IDC_ARCH_SPACE, this);
    m_interval.SubclassDlgItem(IDC_ARCH_INTERVAL, this);
    m_time.SubclassDlgItem(IDC_ARCH_TIME, this);
    m_modification.SubclassDlgItem(IDC_ARCH_MODIFY_LIST, this);
    m_structure.SubclassDlgItem(IDC_ARCH_STRUCTURE_LIST, this);
    m_thresholdSpin.SubclassDlgItem(IDC_ARCH_THRESHOLD_SPIN, this);
    // The spin's range is the same as the DDV limits in DoDataExchange.
    m_thresholdSpin.SetRange32(kMinThreshold, kMaxThreshold);
    for (int days : kIntervals) {
        CString text;
        text.Format("%d", days);
        m_interval.AddString(text);
    }
    for (const char* text : kModifications)
        m_modification.AddString(text);
    for (const char* text : kStructures)
        m_structure.AddString(text);
    // The interval and the threshold boxes get their numbers here.
    CPropertyPage::OnInitDialog();

    // The Enabled box must be set before ShowEnabledText, which reads it to choose the caption.
    CheckDlgButton(IDC_ARCH_ENABLED, pSchedule->IsEnabled() ? BST_CHECKED : BST_UNCHECKED);
    ShowEnabledText();
    // The folders are listed in the schedule's order, so list row i is array element i.
    // OnRemoveFolders removes from both at the same index.
    CKWArray<CKWString>& space = pSchedule->GetArchiveSpace();
    for (int i = 0; i < space.GetSize(); ++i)
        m_space.AddString(space.GetAt(i));
    // Selection type 0 checks the first radio; any other value checks the second.
    CheckRadioButton(IDC_ARCH_RADIO1, IDC_ARCH_RADIO2,
                     pSchedule->GetSelectionType() != 0 ? IDC_ARCH_RADIO2 : IDC_ARCH_RADIO1);
    SYSTEMTIME at = {};
    if (pSchedule->GetScheduledTime() == 0 ||
        !ArchiveTimeToLocal(pSchedule->GetScheduledTime(), at)) {
        // No time yet: today at midnight, as the schedule's first run takes it.
        ::GetLocalTime(&at);
        // Only hours and minutes are shown ("HH:mm"), so the date part is today's.
        at.wHour = at.wMinute = at.wSecond = at.wMilliseconds = 0;
    }
    m_time.SetFormat("HH:mm");
    m_time.SetTime(&at);
    m_modification.SetCurSel(std::clamp(pSchedule->GetMediaProcessing(), 0, 2));
    CheckDlgButton(IDC_ARCH_PROMPT,
                   pSchedule->GetPromptBeforeChanges() ? BST_CHECKED : BST_UNCHECKED);
    m_structure.SetCurSel(std::clamp(pSchedule->GetStructureType(), 0, 3));
    // A type that has no radio checks ISO.
    CheckRadioButton(kFirstArchiveRadio, kLastArchiveRadio,
                     MethodButton(pSchedule->GetArchiveType()));
    SetDlgItemText(IDC_ARCH_PATH, pSchedule->GetArchivePath());
    SetDlgItemText(IDC_ARCH_NAME, pSchedule->GetArchiveName());
    CheckDlgButton(IDC_ARCH_ABORT, pSchedule->GetCancelJob() ? BST_CHECKED : BST_UNCHECKED);
    // The threshold box shows the clamped value, not the raw stored one.
    SetDlgItemInt(IDC_ARCH_THRESHOLD, m_nThreshold, FALSE);

    // Both rules read the controls just set, so they run only after every value is in.
    ApplyEnableRule();
    ApplyShowRules();
    // The page opens unmodified. m_bReady is set last, so from here on each change is stored and
    // marks the page.
    SetModified(FALSE);
    m_bReady = true;
    return TRUE;
}

void CArchiveJobSettings::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ARCH_INTERVAL, m_nInterval);
    // The interval is checked on every save. Text that does not parse, or a value outside 1..365,
    // fails the exchange.
    DDV_MinMaxInt(pDX, m_nInterval, kMinInterval, kMaxInterval);
    // A threshold counts only while the job is to be aborted by it.
    if (!pDX->m_bSaveAndValidate || IsChecked(IDC_ARCH_ABORT)) {
        DDX_Text(pDX, IDC_ARCH_THRESHOLD, m_nThreshold);
        DDV_MinMaxInt(pDX, m_nThreshold, kMinThreshold, kMaxThreshold);
    }
    // The scheduled job writes into this folder, whatever its method: a file
    // there would leave its runs nothing to write. Its folder archive is never
    // one of the folders it archives, nor one below them that holds recordings.
    if (pDX->m_bSaveAndValidate && IsChecked(IDC_ARCH_ENABLED)) {
        // Names the path box as the control that Fail gives the focus to.
        pDX->PrepareEditCtrl(IDC_ARCH_PATH);
        CString path;
        GetDlgItemText(IDC_ARCH_PATH, path);
        path.Trim();
        // The path is checked as a disk target whatever the method. Only when it passes and the
        // method is not one-file is the job's target folder also checked against the archive
        // space.
        CString problem = ArchivePathProblem(kArchiveDisk, path);
        if (problem.IsEmpty() && !IsOneFileArchive(CheckedMethod()))
            problem = ArchiveTargetSourceProblem(DiskTarget(path), SpaceFolders());
        if (!problem.IsEmpty()) {
            AfxMessageBox(problem, MB_OK | MB_ICONEXCLAMATION);
            pDX->Fail();
        }
    }
}

// Trailing backslashes are dropped down to a drive root, then the name is joined on. With
// "D:\Arch\" and "Job": "D:\Arch" becomes "D:\Arch\Job". With "C:\", which is three characters and
// keeps its backslash: "C:\Job". An empty name returns the folder alone.
CString CArchiveJobSettings::DiskTarget(const CString& path) const {
    CString name;
    GetDlgItemText(IDC_ARCH_NAME, name);
    CString folder = path;
    while (folder.GetLength() > 3 && folder[folder.GetLength() - 1] == '\\')
        folder = folder.Left(folder.GetLength() - 1);
    if (name.IsEmpty() || folder.IsEmpty())
        return folder;
    return folder[folder.GetLength() - 1] == '\\' ? folder + name : folder + "\\" + name;
}

// A copy of the schedule's archive space, in its order.
std::vector<CKWString> CArchiveJobSettings::SpaceFolders() {
    std::vector<CKWString> folders;
    CKWArray<CKWString>& space = Schedule()->GetArchiveSpace();
    for (int i = 0; i < space.GetSize(); ++i)
        folders.push_back(space.GetAt(i));
    return folders;
}

void CArchiveJobSettings::ShowEnabledText() {
    SetDlgItemText(IDC_ARCH_ENABLED, IsChecked(IDC_ARCH_ENABLED)
                                         ? "&Scheduled Call Archiving Enabled"
                                         : "&Scheduled Call Archiving Disabled");
}

// Each job control and each method radio follows the Enabled box, which itself stays usable.
// Remove also needs a selected folder row, so this runs again when the selection changes and after
// a removal.
void CArchiveJobSettings::ApplyEnableRule() {
    const BOOL bEnabled = IsChecked(IDC_ARCH_ENABLED);
    for (int nID : kJobControls)
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(bEnabled);
    for (const SArchiveTypeWindows& row : kArchiveTypeWindows)
        if (CWnd* pControl = GetDlgItem(row.radio))
            pControl->EnableWindow(bEnabled);
    if (CWnd* pRemove = GetDlgItem(IDC_ARCH_REMOVE))
        pRemove->EnableWindow(bEnabled && m_space.GetSelCount() > 0);
}

void CArchiveJobSettings::ApplyShowRules() {
    // The size threshold is offered for an archive that is one file.
    const bool bThreshold = IsOneFileArchive(CheckedMethod());
    // The box, its spin and its unit appear only for a one-file method with Abort checked. The
    // prompt box appears for any modification other than the first, "Don't modify".
    const bool bBox = bThreshold && IsChecked(IDC_ARCH_ABORT);
    const bool bPrompt = m_modification.GetCurSel() > 0;
    const std::pair<int, bool> rules[] = {{IDC_ARCH_THRESHOLD_LABEL, bThreshold},
                                          {IDC_ARCH_ABORT, bThreshold},
                                          {IDC_ARCH_THRESHOLD, bBox},
                                          {IDC_ARCH_THRESHOLD_SPIN, bBox},
                                          {IDC_ARCH_MB, bBox},
                                          {IDC_ARCH_PROMPT, bPrompt}};
    for (const auto& rule : rules)
        if (CWnd* pControl = GetDlgItem(rule.first))
            pControl->ShowWindow(rule.second ? SW_SHOW : SW_HIDE);
}

void CArchiveJobSettings::Changed() {
    // Marks the page as changed, so the sheet offers Apply and calls OnApply for it.
    SetModified(TRUE);
}

void CArchiveJobSettings::OnEnabled() {
    ShowEnabledText();
    ApplyEnableRule();
    // The Enabled state goes to the schedule at once, as 1 or 0.
    Schedule()->SetEnabled(IsChecked(IDC_ARCH_ENABLED) ? 1 : 0);
    Changed();
}

bool CArchiveJobSettings::PromptForFolder(const char* title, const CString& start,
                                          CString& folder) {
    CDirDialog dlg;
    dlg.m_strTitle = title;
    dlg.m_strInitDir = start;
    if (!dlg.DoBrowse())
        return false;
    folder = dlg.m_strSelDir;
    // An empty choice counts as no choice.
    return !folder.IsEmpty();
}

void CArchiveJobSettings::OnAddFolder() {
    CString folder;
    // The page is marked changed once the browser closes, whether or not a folder was added.
    if (PromptForFolder(kAddFolderTitle, CString(), folder)) {
        CKWArray<CKWString>& space = Schedule()->GetArchiveSpace();
        bool bHeld = false;
        for (int i = 0; i < space.GetSize() && !bHeld; ++i)
            bHeld = folder.CompareNoCase(space.GetAt(i)) == 0;
        if (!bHeld) {
            space.Add(CKWString(folder));
            m_space.AddString(folder);
        }
    }
    Changed();
}

void CArchiveJobSettings::OnRemoveFolders() {
    const int count = m_space.GetSelCount();
    if (count <= 0)
        return;
    std::vector<int> rows(count);
    m_space.GetSelItems(count, rows.data());
    // The rows are removed from the highest down, so each removal leaves the rows still to go in
    // their places. With rows 1 and 3 selected, for example, row 3 goes first and then row 1.
    std::sort(rows.rbegin(), rows.rend());
    CKWArray<CKWString>& space = Schedule()->GetArchiveSpace();
    for (int row : rows) {
        m_space.DeleteString(row);
        space.RemoveAt(row);
    }
    ApplyEnableRule();
    Changed();
}

void CArchiveJobSettings::OnSpaceSelChange() {
    // Only Remove's state depends on the selection.
    ApplyEnableRule();
}

void CArchiveJobSettings::OnSelectionType(UINT nID) {
    if (!m_bReady)
        return;
    // The second radio stores 1; the first stores 0.
    Schedule()->SetSelectionType(nID == IDC_ARCH_RADIO2 ? 1 : 0);
    Changed();
}

void CArchiveJobSettings::OnIntervalChosen() {
    if (!m_bReady)
        return;
    const int chosen = m_interval.GetCurSel();
    // With nothing chosen GetCurSel returns -1, and the schedule is left as it is.
    if (chosen < 0 || chosen >= static_cast<int>(std::size(kIntervals)))
        return;
    m_nInterval = kIntervals[chosen];
    Schedule()->SetDaysInterval(m_nInterval);
    Changed();
}

// The box sends a notice for each keystroke. Typing "400" stores 4, then 40. "400" is over 365, so
// the schedule keeps 40 while the box shows 400, and Apply's validation refuses it.
void CArchiveJobSettings::OnIntervalTyped() {
    if (!m_bReady)
        return;
    CString text;
    m_interval.GetWindowText(text);
    int days = 0;
    // A number out of range stays in the box for the page's validation to
    // refuse; the schedule keeps its interval meanwhile.
    if (ParseWholeNumber(text, days) && days >= kMinInterval && days <= kMaxInterval) {
        m_nInterval = days;
        Schedule()->SetDaysInterval(days);
    }
    Changed();
}

void CArchiveJobSettings::OnTimeChanged(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    if (!m_bReady)
        return;
    SYSTEMTIME at;
    if (m_time.GetTime(&at) != GDT_VALID)
        return;
    // Seconds and milliseconds are cleared so that the stored time falls on the minute that
    // "HH:mm" shows.
    at.wSecond = at.wMilliseconds = 0;
    const LONGLONG when = ArchiveLocalToTime(at);
    // A negative result is not stored, and the schedule keeps its former time.
    if (when < 0)
        return;
    Schedule()->SetScheduledTime(when);
    Changed();
}

void CArchiveJobSettings::OnModificationChosen() {
    if (!m_bReady)
        return;
    // A selection of -1 is stored as 0. The show rules run again because the prompt box depends on
    // the choice.
    Schedule()->SetMediaProcessing(std::max(m_modification.GetCurSel(), 0));
    ApplyShowRules();
    Changed();
}

void CArchiveJobSettings::OnPromptChanged() {
    if (!m_bReady)
        return;
    Schedule()->SetPromptBeforeChanges(IsChecked(IDC_ARCH_PROMPT) ? 1 : 0);
    Changed();
}

void CArchiveJobSettings::OnStructureChosen() {
    if (!m_bReady)
        return;
    // A selection of -1 is stored as 0, "Unstructured".
    Schedule()->SetStructureType(std::max(m_structure.GetCurSel(), 0));
    Changed();
}

void CArchiveJobSettings::OnMethod(UINT nID) {
    if (!m_bReady)
        return;
    // The threshold controls appear only for a one-file method, so the show rules run again when
    // the method changes.
    Schedule()->SetArchiveType(MethodOfButton(static_cast<int>(nID)));
    ApplyShowRules();
    Changed();
}

void CArchiveJobSettings::OnBrowsePath() {
    CString start;
    // The browser starts in the folder that the box holds now.
    GetDlgItemText(IDC_ARCH_PATH, start);
    CString folder;
    if (!PromptForFolder(kArchivePathTitle, start, folder))
        return;
    // The box's change notice stores it in the schedule.
    SetDlgItemText(IDC_ARCH_PATH, folder);
    Schedule()->SetArchivePath(folder);
    Changed();
}

void CArchiveJobSettings::OnPathTyped() {
    if (!m_bReady)
        return;
    // A typed path counts as much as a browsed one.
    CString path;
    GetDlgItemText(IDC_ARCH_PATH, path);
    // Trimmed before it is stored, just as DoDataExchange trims the path before it checks it.
    path.Trim();
    Schedule()->SetArchivePath(path);
    Changed();
}

void CArchiveJobSettings::OnNameTyped() {
    if (!m_bReady)
        return;
    CString name;
    GetDlgItemText(IDC_ARCH_NAME, name);
    Schedule()->SetArchiveName(name);
    Changed();
}

// Shared by the Abort box and the threshold text. The show rules run first, so the box appears or
// hides with the check.
void CArchiveJobSettings::OnThresholdChanged() {
    if (!m_bReady)
        return;
    ApplyShowRules();
    if (IsChecked(IDC_ARCH_ABORT)) {
        CString text;
        GetDlgItemText(IDC_ARCH_THRESHOLD, text);
        int size = 0;
        // Text that is not a number in 1..99999 is not stored, and the schedule keeps its former
        // threshold.
        if (ParseWholeNumber(text, size) && size >= kMinThreshold && size <= kMaxThreshold) {
            m_nThreshold = size;
            Schedule()->SetThreshold(size, 1);
        }
    } else {
        // Unchecking Abort stores a threshold of 0 with the abort flag off.
        Schedule()->SetThreshold(0, 0);
    }
    Changed();
}

BOOL CArchiveJobSettings::OnApply() {
    CJobArchScheduler* pSchedule = Schedule();
    const SSharedOutcome saved = pSchedule->SaveSchedule();
    // Only a failed save that carries a problem text is refused here. Any other outcome goes on to
    // TellSharedOutcome, and the page is marked unmodified.
    if (!saved.saved && !saved.problem.IsEmpty()) {
        // The settings stay on the page, and the sheet open: the user may
        // mend what stands in the way and apply them again, or cancel them.
        AfxMessageBox(saved.problem +
                          "\n\nThe settings stay as you set them here: Apply or OK saves them "
                          "again, Cancel goes back to those saved before.",
                      MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // A damaged file that the save set aside.
    TellSharedOutcome(saved);
    SetModified(FALSE);
    // The next run is counted afresh from the new settings.
    pSchedule->SetLastJobTime(0);
    // The callback is optional; nothing is called when none was set.
    if (m_onApplied)
        m_onApplied();
    return TRUE;
}

void CArchiveJobSettings::OnReset() {
    // Back to the settings saved before, then to what other copies saved
    // since: a file that cannot be read now (the save failed) keeps the
    // former.
    CJobArchScheduler* pSchedule = Schedule();
    pSchedule->DropChanges();
    pSchedule->LoadSchedule();
    // After a reload the page is marked unmodified.
    SetModified(FALSE);
}

void CArchiveJobSettings::OnHelp() {
    // Both pages open the same archiving guide.
    OpenUserGuide(m_hWnd, kArchivingGuide);
}
