// ArchiveWizardPageDefineJob.cpp: the archive wizard's job definition.
#include "ArchiveWizardPageDefineJob.h"

#include "ArchivePathCheck.h"
#include "ArchiveRes.h"
#include "ArchiveTypeWindows.h"
#include "ArchiveTypes.h"
#include "DirDialog.h"
#include "ScoredFileListEntry.h"

#include "Common/SaveFolders.h"

#include "framework/CommonDialogs.h"
#include "framework/Edit.h"

namespace {

// Index i of each pair of tables is the value kept in the wizard state: kStructureIds[i] is the
// radio button for structure i and kStructureTexts[i] its status text. OnStructure, ShowState and
// SetStructure all map through that position, so both tables must keep the same order and four
// entries.
const UINT kStructureIds[] = {IDC_ARCH_RADIO1, IDC_ARCH_RADIO2, IDC_ARCH_RADIO3, IDC_ARCH_RADIO4};
const char* const kStructureTexts[] = {"Unstructured", "By User ID", "By Month", "By Directory"};
// By MediaProcessing: keep, delete, strip.
const UINT kModificationIds[] = {IDC_ARCH_KEEP, IDC_ARCH_DELETE, IDC_ARCH_STRIP};
// The same pairing for the treatment of the originals, indexes 0 to 2, read by OnModification,
// ShowState and SetModification.
const char* const kModificationTexts[] = {"Don't modify", "Delete calls", "Remove Audio"};

// True only for a path that exists and is not a folder; a missing path or a failed attribute read
// gives false.
bool IsFile(const CString& path) {
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

} // namespace

// The radio buttons reach their handlers by ID range, so each range covers every ID numerically
// between its ends, and the handlers turn the ID back into an index through the tables.
BEGIN_MESSAGE_MAP(CArchivePageDefineJob, CArchivePanelDlg)
ON_COMMAND_RANGE(IDC_ARCH_RADIO1, IDC_ARCH_RADIO4, &CArchivePageDefineJob::OnStructure)
ON_COMMAND_RANGE(IDC_ARCH_KEEP, IDC_ARCH_DELETE, &CArchivePageDefineJob::OnModification)
ON_BN_CLICKED(IDC_ARCH_BROWSE, &CArchivePageDefineJob::OnBrowse)
END_MESSAGE_MAP()

CArchivePageDefineJob::CArchivePageDefineJob(CArchiveWizardPageDefineJob* pPage)
    : CArchivePanelDlg(IDD_ARCH_DEFINE_JOB), m_pPage(pPage) {}

// Looks the clicked ID up in the table and passes its index; an ID that is not in the table
// changes nothing.
void CArchivePageDefineJob::OnStructure(UINT nID) {
    for (int structure = 0; structure < 4; ++structure)
        if (kStructureIds[structure] == nID)
            m_pPage->SetStructure(structure);
}

// Same lookup for the treatment buttons, so SetModification only ever gets 0, 1 or 2.
void CArchivePageDefineJob::OnModification(UINT nID) {
    for (int processing = 0; processing < 3; ++processing)
        if (kModificationIds[processing] == nID)
            m_pPage->SetModification(processing);
}

void CArchivePageDefineJob::OnBrowse() {
    m_pPage->Browse();
}

CArchiveWizardPageDefineJob::CArchiveWizardPageDefineJob(const IArchiveCalls* pCalls)
    : CArchiveWizardBase(pCalls), m_panel(this) {}

// The controls exist only after Create, so ShowState runs after it, and going back to this page
// shows what was chosen before. Null comes back when the panel cannot be created.
CDialog* CArchiveWizardPageDefineJob::CreatePanel() {
    if (!m_panel.Create(IDD_ARCH_DEFINE_JOB, this))
        return nullptr;
    ShowState();
    return &m_panel;
}

// An out-of-range value such as the -1 that Reset sets leaves that group unchecked, and its status
// text stays "Pending" for OnKillActive to catch.
void CArchiveWizardPageDefineJob::ShowState() {
    const SArchiveWizardState& state = ArchiveWizardState();
    m_panel.SetDlgItemText(IDC_ARCH_PATH, state.archivePath);
    if (state.structureType >= 0 && state.structureType < 4)
        m_panel.CheckRadioButton(IDC_ARCH_RADIO1, IDC_ARCH_RADIO4,
                                 kStructureIds[state.structureType]);
    if (state.mediaProcessing >= 0 && state.mediaProcessing < 3)
        m_panel.CheckRadioButton(IDC_ARCH_KEEP, IDC_ARCH_DELETE,
                                 kModificationIds[state.mediaProcessing]);
}

BOOL CArchiveWizardPageDefineJob::OnSetActive() {
    CArchiveWizardBase::OnSetActive();
    m_status.SetSteps(1, 2, 0, 0, 0);
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return TRUE;
}

void CArchiveWizardPageDefineJob::SetStructure(int structure) {
    SArchiveWizardState& state = ArchiveWizardState();
    state.structureType = structure;
    // The index has already been checked by OnStructure, so the table read stays in range;
    // UpdateTexts shows the new text in the status.
    state.texts[kWizardTextStructure] = kStructureTexts[structure];
    m_status.UpdateTexts();
}

void CArchiveWizardPageDefineJob::SetModification(int processing) {
    SArchiveWizardState& state = ArchiveWizardState();
    state.mediaProcessing = processing;
    state.texts[kWizardTextModify] = kModificationTexts[processing];
    m_status.UpdateTexts();
}

// Trimmed, so a box holding only blanks counts as empty when the page is left.
CString CArchiveWizardPageDefineJob::GetPathText() const {
    CString path;
    m_panel.GetDlgItemText(IDC_ARCH_PATH, path);
    path.Trim();
    return path;
}

// Types with no info, or that are not one-file, get a folder browser; one-file types get a save
// dialog with the default name "Archive.<suffix>". The chosen path goes into both the box and the
// state; a cancel changes neither.
void CArchiveWizardPageDefineJob::Browse() {
    SArchiveWizardState& state = ArchiveWizardState();
    CString chosen;
    bool replaces = false;
    const SArchiveTypeInfo* info = FindArchiveType(state.archiveType);
    const SArchiveTypeWindows* windows = FindArchiveTypeWindows(state.archiveType);
    // A type without window info falls back to the disk kind for the remembered folder.
    const ESaveKind kind = windows != nullptr ? windows->saveKind : SAVE_KIND_DISK;
    if (info == nullptr || !info->oneFile) {
        CDirDialog dialog;
        dialog.m_strTitle = "Please select the directory to Archivation.";
        dialog.m_strInitDir = GetPathText();
        // An empty box opens the browser at the last folder saved for this kind.
        if (dialog.m_strInitDir.IsEmpty())
            dialog.m_strInitDir = GetSaveFolder(kind);
        if (!dialog.DoBrowse())
            return;
        chosen = dialog.m_strSelDir;
        RememberSaveFolder(kind, chosen);
    } else {
        CString name;
        name.Format("Archive.%s", info->suffix);
        CString filter;
        filter.Format("ZEL %s Archive (*.%s)|*.%s||", info->name, info->suffix, info->suffix);
        CFileDialog dialog(FALSE, info->suffix, name, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
                           filter, this);
        if (RunSaveDialog(dialog, kind) != IDOK)
            return;
        chosen = dialog.GetPathName();
        // The dialog asked before it took an existing file.
        replaces = IsFile(chosen);
    }
    m_panel.SetDlgItemText(IDC_ARCH_PATH, chosen);
    state.archivePath = chosen;
    // Only a path picked after the overwrite prompt is remembered as confirmed; any other browse
    // clears it, so a file that later turns up at the path is asked about again.
    m_confirmedReplace = replaces ? chosen : CString();
}

std::vector<CKWString> CArchiveWizardPageDefineJob::ChosenPaths() const {
    std::vector<CKWString> paths;
    for (const CScoredFileListEntry* pEntry : GetChosenCalls())
        paths.push_back(pEntry->GetPath());
    return paths;
}

// Checks run in order: the path, then the three choices, then the replace question. The first one
// that fails shows its message and returns FALSE, which keeps the user on the page.
BOOL CArchiveWizardPageDefineJob::OnKillActive() {
    SArchiveWizardState& state = ArchiveWizardState();
    const CString path = GetPathText();
    // A ZIP or ISO run into a folder, or a disk run into a file, would write
    // nothing and could not say why.
    CString problem = path.IsEmpty() ? CString("Archive path must be specified.")
                                     : ArchivePathProblem(state.archiveType, path);
    // Only folder runs are checked against the folders of the chosen recordings.
    if (problem.IsEmpty() && !IsOneFileArchive(state.archiveType))
        problem = ArchiveTargetSourceProblem(path, ChosenPaths());
    if (!problem.IsEmpty()) {
        AfxMessageBox(problem, MB_OK);
        if (CWnd* pBox = m_panel.GetDlgItem(IDC_ARCH_PATH)) {
            pBox->SetFocus();
            // Selecting the whole text lets the user type over the path at once.
            pBox->SendMessage(EM_SETSEL, 0, -1);
        }
        return FALSE;
    }
    const char* missing = nullptr;
    // "Pending" is the text Reset sets and a radio click replaces; for example, a valid path with
    // no structure chosen stops on the structure message.
    if (state.texts[kWizardTextMethod] == "Pending")
        missing = "Write method must be specified.";
    else if (state.texts[kWizardTextModify] == "Pending")
        missing = "Calls modification must be specified.";
    else if (state.texts[kWizardTextStructure] == "Pending")
        missing = "Archive structure must be specified.";
    if (missing != nullptr) {
        AfxMessageBox(missing, MB_OK);
        return FALSE;
    }
    // A run adds to an existing archive unless the user chose to replace it;
    // a typed path to an existing file is asked about as the save dialog asks.
    bool replace = path.CompareNoCase(m_confirmedReplace) == 0;
    // The match with the confirmed path ignores case, so "C:\A.zip" confirmed in the save dialog
    // and "c:\a.zip" typed afterwards bring no second question.
    if (!replace && IsOneFileArchive(state.archiveType) && IsFile(path)) {
        CString question;
        question.Format("%s already exists.\nDo you want to replace it?", path.GetString());
        if (AfxMessageBox(question, MB_YESNO | MB_ICONWARNING) != IDYES)
            return FALSE;
        replace = true;
        // Remembered so that leaving the page again with the same path does not ask twice.
        m_confirmedReplace = path;
    }
    // The trimmed box text, not the browsed path, is what the run uses; replaceTarget false means
    // the run adds to an archive that is already there.
    state.archivePath = path;
    state.replaceTarget = replace;
    return CArchiveWizardBase::OnKillActive();
}
