// OutlookBar.cpp: the Access Panel's groups and its answers to the frame.
#include "OutlookBar.h"

#include "SlicedImageList.h"
#include "resource.h"

#include "Common/TraceLog.h"
#include "framework/WinApp.h"

#include <commctrl.h>

namespace {

const DWORD kShortcutBarStyle = SHBS_BUTTONHEADERS | SHBS_ANIMATEEXPAND | SHBS_DRAWITEMDRAGIMAGE |
                                SHBS_DRAWHEADERDRAGIMAGE | SHBS_DISABLEDRAGHEADER |
                                SHBS_SHOWACTIVEALWAYS | SHBS_BOLDEXPANDEDGROUP | SHBS_EDITITEMS |
                                SHBS_DISABLEDRAGDROP | SHBS_DISABLEDRAGITEM;
const DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;
const int kGroupImageWidth = 25;
const int kGroupImageHeight = 22;

// The bar's own menus route as the panel's trees do (CommandRanges.h).
constexpr unsigned kShortcutBarCommands[] = {
    SHB_IDMLARGEICON,   SHB_IDMSMALLICON,  SHB_IDMADDGROUP,  SHB_IDMREMOVEGROUP,
    SHB_IDMRENAMEGROUP, SHB_IDMREMOVEITEM, SHB_IDMRENAMEITEM};
static_assert(CommandRanges::AllIn(kShortcutBarCommands, CommandRanges::kShortcutBar),
              "a command of the shortcut bar's menus lies outside its range");

} // namespace

BEGIN_MESSAGE_MAP(COutlookBar, COXSizeControlBar)
ON_WM_CREATE()
ON_WM_SIZE()
ON_NOTIFY(SHBN_CONTEXTMENU, COutlookBar::IDC_SHORTCUTBAR, &COutlookBar::OnShortcutBarContextMenu)
ON_NOTIFY(SHBN_GROUPEXPANDING, COutlookBar::IDC_SHORTCUTBAR, &COutlookBar::OnShortcutBarExpanding)
END_MESSAGE_MAP()

COutlookBar::COutlookBar() : COXSizeControlBar(SCBS_CONTEXTMENU) {}

COutlookBar::~COutlookBar() = default;

int COutlookBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (COXSizeControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    CreateGroups();
    return 0;
}

CSize COutlookBar::CalcDynamicLayout(int nLength, DWORD nMode) {
    CSize size = COXSizeControlBar::CalcDynamicLayout(nLength, nMode);
    size.cx = std::max<LONG>(size.cx, MIN_WIDTH);
    size.cy = std::max<LONG>(size.cy, MIN_HEIGHT);
    return size;
}

void COutlookBar::OnSize(UINT nType, int cx, int cy) {
    COXSizeControlBar::OnSize(nType, cx, cy);
    if (m_wndShortcutBar.GetSafeHwnd() == nullptr)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    m_wndShortcutBar.MoveWindow(&rcClient, TRUE);
}

// The shortcut bar would offer views, renaming and group commands that make
// no sense for groups that hold trees: it shows no menu of its own.
void COutlookBar::OnShortcutBarContextMenu(NMHDR*, LRESULT* pResult) {
    *pResult = 1;
}

// A closed group's window is made just before the group opens for the first
// time, and the shell folder tree reads the shell namespace then too: listing
// the desktop's folders with their icons made every start half a second
// slower, and making the three closed groups' windows, with their toolbars and
// trees, cost some 500 Wine server calls before the program's window showed.
void COutlookBar::OnShortcutBarExpanding(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const auto* pNotify = reinterpret_cast<const NMSHORTCUTBAR*>(pNMHDR);
    if (pNotify->hGroup == nullptr)
        return;
    for (int group = 0; group < CLOSED_GROUPS; ++group)
        if (pNotify->hGroup == m_hClosedGroups[group])
            MakeGroupWindow(static_cast<ClosedGroup>(group));
    if (m_bShellTreeFilled ||
        m_wndShortcutBar.GetGroupChildWndHandle(pNotify->hGroup) != m_wndShellTree.GetSafeHwnd())
        return;
    m_bShellTreeFilled = m_wndShellTree.Initialize("") != FALSE;
}

CHotListsTreeWithToolbar& COutlookBar::GetHotListsWnd() {
    MakeGroupWindow(GROUP_HOTLISTS);
    return m_wndHotLists;
}

CShellFolderTree& COutlookBar::GetShellFolderTree() {
    MakeGroupWindow(GROUP_SHELLFOLDERS);
    return m_wndShellTree;
}

CCallScoreTreeWithToolbar& COutlookBar::GetCallScoreWnd() {
    MakeGroupWindow(GROUP_CALLSCORES);
    return m_wndCallScores;
}

void COutlookBar::ReloadShortcuts() {
    m_wndShortCutTree.ReloadTree();
}

// A hot-lists tree not made yet reads the store when it is.
void COutlookBar::ReloadHotLists() {
    if (m_wndHotLists.GetSafeHwnd() != nullptr)
        m_wndHotLists.GetHotListsTree().ReloadTree();
}

// So does a call-score tree: its items carry record IDs, which a merging save
// may have given other records.
void COutlookBar::ReloadCallScores() {
    if (m_wndCallScores.GetSafeHwnd() != nullptr)
        m_wndCallScores.GetCallScoreTree().ReloadTree();
}

// The tree files the call in the store as well, so it is made for the call.
void COutlookBar::AddScoredCall(CScoredFileListEntry* pEntry) {
    if (pEntry != nullptr)
        GetCallScoreWnd().GetCallScoreTree().AddScoredCall(pEntry);
}

void COutlookBar::RemoveScoreForm(LPCTSTR lpszTitle) {
    if (lpszTitle != nullptr)
        GetCallScoreWnd().GetCallScoreTree().RemoveFormGroup(lpszTitle);
}

void COutlookBar::CreateGroups() {
    EnableClientFrame(TRUE);
    CRect rcClient;
    GetClientRect(&rcClient);
    m_wndShortcutBar.Create(this, rcClient, kShortcutBarStyle, IDC_SHORTCUTBAR);

    m_wndShortCutTree.Create(kTreeStyle, CRect(0, 0, 0, 0), &m_wndShortcutBar, IDC_SHORTCUTS);
    m_wndShortCutTree.InitTree();
    m_wndShortCutTree.ExpandAll();
    // A group's window must be a child of the bar; a bare static costs a tenth
    // of the window it stands in for.
    for (HWND& hStandIn : m_hStandIns)
        hStandIn =
            ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 0, 0, m_wndShortcutBar.GetSafeHwnd(),
                              nullptr, AfxGetInstanceHandle(), nullptr);

    CreateSlicedImageList(m_groupImages, IDB_GROUP_IMAGES, kGroupImageWidth, kGroupImageHeight, 4);
    m_wndShortcutBar.SetGroupImageList(&m_groupImages);

    m_wndShortcutBar.ExpandGroup(InsertGroup("My Shortcuts", m_wndShortCutTree.GetSafeHwnd(), 0));
    const char* const closedTexts[CLOSED_GROUPS] = {"My Calls for Review", "My Explorer",
                                                    "My Call Score"};
    for (int group = 0; group < CLOSED_GROUPS; ++group)
        m_hClosedGroups[group] = InsertGroup(closedTexts[group], m_hStandIns[group], group + 1);
    // Inserting places no windows and paints nothing: the bar shows the
    // expanded group's tree only once it is laid out again.
    m_wndShortcutBar.UpdateBar();
}

HSHBGROUP COutlookBar::InsertGroup(LPCTSTR lpszText, HWND hWndChild, int nImage) {
    CString text(lpszText);
    SHB_GROUPINFO info;
    info.nMask = SHBIF_TEXT | SHBIF_CHILDWND;
    info.pszText = text.GetBuffer(0);
    info.nTextMax = text.GetLength();
    info.hwndChild = hWndChild;
    const HSHBGROUP hGroup = m_wndShortcutBar.InsertGroup(&info);
    text.ReleaseBuffer();
    m_wndShortcutBar.SetGroupImage(hGroup, nImage);
    return hGroup;
}

CWnd& COutlookBar::GroupWindow(ClosedGroup group) {
    switch (group) {
    case GROUP_HOTLISTS:
        return m_wndHotLists;
    case GROUP_SHELLFOLDERS:
        return m_wndShellTree;
    default:
        return m_wndCallScores;
    }
}

void COutlookBar::MakeGroupWindow(ClosedGroup group) {
    // Nothing to do once made, or before the bar has its groups.
    if (GroupWindow(group).GetSafeHwnd() != nullptr || m_hClosedGroups[group] == nullptr)
        return;
    // Made hidden: the bar shows a group's window when the group opens.
    const DWORD dwStyle = kTreeStyle & ~WS_VISIBLE;
    const CRect rcEmpty(0, 0, 0, 0);
    const DWORD dwDropFlags = CShellFolderTree::DROP_FILES | CShellFolderTree::DROP_MATCH_EXTENSION;
    const char* const pszExtension = ".zel";
    switch (group) {
    case GROUP_HOTLISTS: {
        if (!m_wndHotLists.Create(dwStyle, rcEmpty, &m_wndShortcutBar, IDC_HOTLISTS))
            break;
        CHotListsTree& hotLists = m_wndHotLists.GetHotListsTree();
        hotLists.InitTree();
        hotLists.ExpandAll();
        hotLists.SetDropFilter(dwDropFlags, pszExtension);
        break;
    }
    case GROUP_SHELLFOLDERS: {
        if (!m_wndShellTree.Create(dwStyle | TVS_EDITLABELS | TVS_SHOWSELALWAYS, rcEmpty,
                                   &m_wndShortcutBar, IDC_SHELLFOLDERS))
            break;
        // Filled when its group first opens.
        CShellFolderTree::DROPFILTER recordingsOnly;
        recordingsOnly.dwFlags = dwDropFlags;
        recordingsOnly.strExtension = pszExtension;
        m_wndShellTree.SetDropFilter(recordingsOnly);
        break;
    }
    default: {
        if (!m_wndCallScores.Create(dwStyle, rcEmpty, &m_wndShortcutBar, IDC_CALLSCORES))
            break;
        CCallScoreTree& callScores = m_wndCallScores.GetCallScoreTree();
        callScores.InitTree();
        callScores.ExpandAll();
        break;
    }
    }
    const HWND hWnd = GroupWindow(group).GetSafeHwnd();
    if (hWnd == nullptr) {
        KWTRACE_ERROR(("COutlookBar::MakeGroupWindow: group %d has no window of its own, error "
                       "%lu.\n",
                       group, static_cast<unsigned long>(::GetLastError())));
        return;
    }
    SHB_GROUPINFO info;
    info.nMask = SHBIF_CHILDWND;
    info.hwndChild = hWnd;
    // The stand-in goes only once the group holds the new window.
    if (!m_wndShortcutBar.SetGroupInfo(m_hClosedGroups[group], &info)) {
        KWTRACE_ERROR(("COutlookBar::MakeGroupWindow: group %d keeps its stand-in.\n", group));
        return;
    }
    ::DestroyWindow(m_hStandIns[group]);
    m_hStandIns[group] = nullptr;
}
