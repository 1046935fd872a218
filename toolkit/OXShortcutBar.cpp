// OXShortcutBar.cpp: COXShortcutBar's creation, its group table and records,
// the checks, the notifications to the owner, the message map and teardown.
#include "OXShortcutBar.h"

#include "OXSHBListCtrl.h"
#include "OXShortcutBarHeaderDrag.h"
#include "OXShortcutBarSkin.h"
#include "OXSkinnedApp.h"

#include "Common/TraceLog.h"
#include "framework/ImageList.h"
#include "framework/WinApp.h"
#include "framework/WinThread.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

// Window class name that Create registers for the bar; Create asks for its class info first, so
// the class is registered only once per module instance.
const char kClassName[] = "OXShortcutBar";

// The bar style a window attached to an existing control gets: editing on,
// every kind of dragging off.
const DWORD kAttachedBarStyle = SHBS_DISABLEDRAGITEM | SHBS_DISABLEDRAGDROP | SHBS_EDITHEADERS |
                                SHBS_EDITITEMS | SHBS_DISABLEDRAGHEADER;

// LVS_NOSCROLL | LVS_SHAREIMAGELISTS | LVS_SINGLESEL: the bar's list scrolls
// with its own buttons and shares the application's image lists.
const DWORD kListStyle = 0x2044;

// Header height a group gets when its descriptor sets none and the skin type is not OX_SKIN_2003.
const int kHeaderHeight = 18;
// Header height used instead of kHeaderHeight when the bar's skin type is OX_SKIN_2003.
const int kHeaderHeight2003 = 32;

// The bytes of a record's text that count: up to its terminator, and no more
// than nTextMax when that is given. A caller's nTextMax is a bound, never a
// promise that so many bytes are there.
int TextLength(LPCTSTR pszText, int nTextMax) {
    // A null text counts as empty, so copying or comparing it never dereferences the pointer.
    if (pszText == nullptr)
        return 0;
    // A positive nTextMax bounds the count; zero or negative means no bound. For example, "Mail"
    // gives 2 with nTextMax 2, 4 with nTextMax 10 (strnlen stops at the terminator), and 4 with
    // nTextMax 0.
    const size_t nLength = nTextMax > 0 ? strnlen(pszText, (size_t)nTextMax) : strlen(pszText);
    return (int)nLength;
}

// The group's descriptor when it sets the field nField (SHBDM_*), else null:
// the group then takes that field's default.
const SHB_DESCRIPTOR* DescriptorSetting(const SHB_GROUPINFO* pInfo, UINT nField) {
    // All three conditions must hold: the record says it has a descriptor, the pointer is set, and
    // (next line) the descriptor's own mask names the field.
    if (pInfo == nullptr || !(pInfo->nMask & SHBIF_DESCRIPTOR) || pInfo->pDescriptor == nullptr)
        return nullptr;
    // The group's and the descriptor's masks are separate: a group can carry a descriptor that
    // sets only some of its fields, and the rest take defaults.
    return (pInfo->pDescriptor->nMask & nField) ? pInfo->pDescriptor : nullptr;
}

// A group's setting: the descriptor's field when it sets it, else the default
// that makeDefault gives; notFound for an unknown group.
template <class T, class TMakeDefault>
T DescriptorValue(const SHB_GROUPINFO* pInfo, UINT nField, T SHB_DESCRIPTOR::*pField, T notFound,
                  TMakeDefault makeDefault) {
    // An unknown group yields notFound, a value the caller can tell apart from any real default.
    if (pInfo == nullptr)
        return notFound;
    // The field is read through the member pointer, so one template serves every descriptor field
    // of the matching type.
    if (const SHB_DESCRIPTOR* pDescriptor = DescriptorSetting(pInfo, nField))
        return pDescriptor->*pField;
    // makeDefault runs only when it is needed, so a skin lookup or system colour call happens only
    // for groups without their own setting.
    return makeDefault();
}

// Returns -1, 0 or 1 by subtracting the two comparisons. For example, 5 gives 1 - 0 = 1, -3 gives
// 0 - 1 = -1, and 0 gives 0.
int Sign(int n) {
    return (n > 0) - (n < 0);
}

} // namespace

// Lets the framework create a COXShortcutBar at run time from its class information, with CWnd as
// its base.
IMPLEMENT_DYNCREATE(COXShortcutBar, CWnd)

// clang-format off
BEGIN_MESSAGE_MAP(COXShortcutBar, CWnd)
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_NCHITTEST()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(SHBDTM_DRAGOVER, &COXShortcutBar::OnDropTargetDragOver)
    ON_MESSAGE(SHBDTM_DRAGLEAVE, &COXShortcutBar::OnDropTargetDragLeave)
    ON_COMMAND(SHB_IDMLARGEICON, &COXShortcutBar::OnLargeIcon)
    ON_COMMAND(SHB_IDMSMALLICON, &COXShortcutBar::OnSmallIcon)
    ON_COMMAND(SHB_IDMADDGROUP, &COXShortcutBar::OnAddGroup)
    ON_COMMAND(SHB_IDMREMOVEGROUP, &COXShortcutBar::OnRemoveGroup)
    ON_COMMAND(SHB_IDMRENAMEGROUP, &COXShortcutBar::OnRenameGroup)
    ON_COMMAND(SHB_IDMREMOVEITEM, &COXShortcutBar::OnRemoveItem)
    ON_COMMAND(SHB_IDMRENAMEITEM, &COXShortcutBar::OnRenameItem)
    ON_UPDATE_COMMAND_UI(SHB_IDMLARGEICON, &COXShortcutBar::OnUpdateLargeIcon)
    ON_UPDATE_COMMAND_UI(SHB_IDMSMALLICON, &COXShortcutBar::OnUpdateSmallIcon)
    ON_NOTIFY(SHBEN_FINISHEDIT, SHB_IDCEDIT, &COXShortcutBar::OnFinishEdit)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, &COXShortcutBar::OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &COXShortcutBar::OnToolTipText)
END_MESSAGE_MAP()
// clang-format on

COXShortcutBar::COXShortcutBar()
    : m_pImageList(nullptr), m_hExpandedGroup(nullptr), m_hEditGroup(nullptr),
      m_hContextMenuGroup(nullptr), m_hDragGroup(nullptr), m_hDropTargetGroup(nullptr),
      m_hPressedGroup(nullptr), m_hHotGroup(nullptr), m_nSortDirection(0), m_dwBarStyle(0),
      m_rectChild(0, 0, 0, 0), m_rectMargins(5, 5, 5, 5), m_sizeScrollButton(16, 16),
      m_nScrollingDelay(200), m_nAutoScrollingDelay(400), m_nAutoExpandDelay(800),
      m_bDrawingDragImage(FALSE), m_nHandleCounter(0), m_ptDragOffset(0, 0), m_nPressTimer(0),
      m_nAutoExpandTimer(0), m_nHotCheckTimer(0), m_hPendingPressGroup(nullptr),
      m_hPendingExpandGroup(nullptr), m_pOwnSkin(nullptr) {
    // A negative height asks GDI for a font whose character height is 11 logical units. Failure
    // throws, so a constructed bar always has m_font, which GetGroupHeaderTextFont falls back on.
    if (!m_font.CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif")) {
        // The error is traced before the throw so the cause shows in the log.
        KWTRACE_ERROR(("COXShortcutBar::COXShortcutBar: failed to create default font\n"));
        AfxThrowMemoryException();
    }
}

// The order of teardown matters: the owner is notified through DeleteAllGroups, then the tables
// are freed, then the window is destroyed, and the owned skin goes last.
COXShortcutBar::~COXShortcutBar() {
    // The owner hears of every group while it can still be told.
    if (::IsWindow(m_hWnd))
        DeleteAllGroups();
    // The groups the owner refused to let go are freed before the bar's own
    // window goes, a list with its window, as the bar always freed them.
    m_descriptors.clear();
    // The records go after the descriptors; the records only hold pointers to descriptors, and
    // clearing the records does not use those pointers.
    m_groups.clear();
    // Each list object is freed here together with its window, before the bar's own window is
    // destroyed.
    m_lists.clear();
    // The header-drag helper is released while the bar's window still exists.
    m_pHeaderDrag.reset();
    // The window is destroyed only after every table is empty, so anything its destruction sets
    // off finds no groups.
    if (::IsWindow(m_hWnd))
        DestroyWindow();
    // Only the skin the bar made for itself is deleted. The image list set through
    // SetGroupImageList is never freed here.
    delete m_pOwnSkin;
    m_pOwnSkin = nullptr;
}

// ---------------------------------------------------------------------------
// Creation and set-up

BOOL COXShortcutBar::Create(CWnd* pParentWnd, const RECT& rect, DWORD dwBarStyle, UINT nID,
                            DWORD dwStyle, DWORD dwExStyle) {
    // The class is looked up and registered in this module's instance, the same instance CreateEx
    // uses below.
    const HINSTANCE hInstance = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    // Registration happens only when the lookup fails, so creating a second bar reuses the class.
    if (!::GetClassInfoA(hInstance, kClassName, &wc)) {
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = AfxWndProc;
        wc.hInstance = hInstance;
        wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        // System colour brushes are given to a window class as the colour index plus one.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kClassName;
        // ERROR_CLASS_ALREADY_EXISTS counts as success, because the class is then usable all the
        // same.
        if (!::RegisterClassA(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
            KWTRACE_ERROR(("COXShortcutBar::Create: failed to register shortcut bar window class"));
            return FALSE;
        }
    }
    // The style is checked before the window exists, so a refused one leaves
    // no window behind.
    if (!VerifyBarStyle(dwBarStyle))
        return FALSE;
    // WS_CHILD is always added, whatever dwStyle the caller passes, so the bar is always a child
    // of pParentWnd.
    if (!CreateEx(dwExStyle, kClassName, "", dwStyle | WS_CHILD, rect, pParentWnd, nID)) {
        KWTRACE_ERROR(("COXShortcutBar::Create: failed to create the shortcut bar control\n"));
        return FALSE;
    }
    // The style is set only after the window exists, so SetBarStyle also sends
    // SHBM_SHBSTYLECHANGED to the bar's descendants; VerifyBarStyle already accepted the style
    // above.
    SetBarStyle(dwBarStyle);
    // A bar that cannot finish its set-up is destroyed at once, so Create never returns FALSE and
    // leaves a window behind.
    if (!InitShortcutBar()) {
        KWTRACE_ERROR(("COXShortcutBar::Create: failed to initialize the shortcut bar"));
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

// Shared by Create and PreSubclassWindow. Only a failure to make the edit control fails the
// set-up; a drop target that cannot be registered is traced and the bar works without drag and
// drop.
BOOL COXShortcutBar::InitShortcutBar() {
    // The edit control is used to rename headers and items (its notifications come back as
    // SHBEN_FINISHEDIT from SHB_IDCEDIT), so it must exist before the bar is usable.
    if (!CreateEditControl()) {
        KWTRACE_ERROR(("COXShortcutBar::InitShortcutBar: failed to create edit control"));
        return FALSE;
    }
    EnableToolTips(TRUE);
    // The timer identifier is stored so that OnDestroy can kill it. The timer fires every 500
    // milliseconds.
    m_nHotCheckTimer = SetTimer(SHB_IDTHOTCHECK, 500, nullptr);
    COleDropTarget* pDropTarget = GetDropTarget();
    // Handles both a missing drop target and a failed registration.
    if (pDropTarget == nullptr || !pDropTarget->Register(this)) {
        KWTRACE_ERROR(("COXShortcutBar::InitShortcutBar: failed to register the shortcut bar with "
                       "COleDropTarget\n"));
        KWTRACE_ERROR(("COXShortcutBar: you've probably forgot to initialize OLE libraries using "
                       "AfxOleInit function\n"));
    }
    // Returns TRUE even when registration failed, as the trace messages above explain.
    return TRUE;
}

// Runs both during CreateEx and when an existing control is subclassed. It tells the two cases
// apart by whether the thread is creating this very window.
void COXShortcutBar::PreSubclassWindow() {
    // During Create the caller's style and InitShortcutBar follow; an attached
    // control gets neither otherwise.
    if (AfxGetThreadState()->m_pWndInit != this) {
        // An attached control gets the fixed style kAttachedBarStyle: editing on, all dragging
        // off.
        SetBarStyle(kAttachedBarStyle);
        // Failure is only traced here; the attached window stays subclassed either way.
        if (!InitShortcutBar())
            KWTRACE_ERROR(
                ("COXShortcutBar::PreSubclassWindow: failed to initialize shortcut bar\n"));
    }
    // Called after the bar's own set-up so the base class still sees the subclassing.
    CWnd::PreSubclassWindow();
}

// A refused style leaves m_dwBarStyle unchanged and returns FALSE.
BOOL COXShortcutBar::SetBarStyle(DWORD dwBarStyle) {
    if (!VerifyBarStyle(dwBarStyle))
        return FALSE;
    // The style is stored even before the window exists, as Create relies on.
    m_dwBarStyle = dwBarStyle;
    // Only a live window can notify its descendants; before Create the new style is just stored.
    if (::IsWindow(m_hWnd))
        SendMessageToDescendants(SHBM_SHBSTYLECHANGED, 0, 0x20);
    return TRUE;
}

// The bar only keeps the pointer and never frees the list. The caller owns both the old and the
// new list, and the old one is returned to it. VerifyImage checks indexes against this list.
CImageList* COXShortcutBar::SetGroupImageList(CImageList* pImageList) {
    CImageList* pOldImageList = m_pImageList;
    m_pImageList = pImageList;
    return pOldImageList;
}

// Does nothing if the edit already exists, so a second InitShortcutBar (for example after
// re-attaching) reuses it.
BOOL COXShortcutBar::CreateEditControl() {
    if (!::IsWindow(m_edit.m_hWnd))
        m_edit.Create(WS_BORDER, CRect(0, 0, 0, 0), this, SHB_IDCEDIT);
    // Success is judged by whether the window exists, not by Create's return value.
    return ::IsWindow(m_edit.m_hWnd);
}

// Uses nothrow new, so an allocation failure returns null; every caller checks for it.
COXSHBListCtrl* COXShortcutBar::NewListControl() {
    return new (std::nothrow) COXSHBListCtrl;
}

// Doing nothing when the group has no list makes it safe to call for groups that show a caller's
// window.
void COXShortcutBar::RemoveListControl(HSHBGROUP hGroup) {
    auto it = m_lists.find(hGroup);
    if (it == m_lists.end())
        return;
    // Out of the table before its window goes, so that nothing the window's
    // end sets off finds it there.
    const std::unique_ptr<COXSHBListCtrl> pList = std::move(it->second);
    // The entry is erased first; the list object is freed when pList leaves scope, after its
    // window is destroyed.
    m_lists.erase(it);
    // The window may never have been created, for example when CreateListControl failed.
    if (::IsWindow(pList->m_hWnd))
        pList->DestroyWindow();
}

// Needs both a group record and a list object already in m_lists: InsertGroup and SetGroupInfo put
// the object there before calling.
BOOL COXShortcutBar::CreateListControl(HSHBGROUP hGroup) {
    if (GetGroupInfo(hGroup) == nullptr)
        return FALSE;
    // Any old window of the list is destroyed first, so the list is recreated rather than
    // duplicated.
    COXSHBListCtrl* pList = GetGroupListCtrl(hGroup);
    if (pList == nullptr)
        return FALSE;
    if (::IsWindow(pList->m_hWnd))
        pList->DestroyWindow();
    // The group handle is the list's control identifier, so the list's own
    // notifications name their group.
    if (!pList->Create(kListStyle | WS_CHILD, CRect(0, 0, 0, 0), this, (UINT)(UINT_PTR)hGroup))
        return FALSE;
    // The list is told its group only after its window exists, since the message goes to that
    // window.
    pList->SendMessage(SHBM_SETSHBGROUP, 0, reinterpret_cast<LPARAM>(hGroup));
    return TRUE;
}

// Pre-increments, so the first handle is 1 and a fresh bar never hands out null. Handles of
// deleted groups are not handed out again while the counter grows.
HSHBGROUP COXShortcutBar::GetUniqueGroupHandle() {
    return reinterpret_cast<HSHBGROUP>(++m_nHandleCounter);
}

// Passes m_pOwnSkin by reference, so the bar's own skin is used or kept there and later freed by
// the destructor.
COXShortcutBarSkin* COXShortcutBar::GetShortcutBarSkin() {
    return OXGetElementSkin<COXShortcutBarSkinClassic, COXShortcutBarSkin>(
        &COXSkin::GetShortcutBarSkin, m_pOwnSkin);
}

// ---------------------------------------------------------------------------
// Notifications

LRESULT COXShortcutBar::SendSHBNotification(LPNMSHORTCUTBAR pNMSHB) const {
    // With no window or no live owner it returns 0, which the callers read as consent. So without
    // an owner every insert and delete goes ahead.
    if (pNMSHB == nullptr || !::IsWindow(m_hWnd))
        return 0;
    CWnd* pOwner = GetOwner();
    if (pOwner == nullptr || !::IsWindow(pOwner->m_hWnd))
        return 0;
    // The bar's control identifier goes both into the header and into WM_NOTIFY's wParam, as
    // WM_NOTIFY expects.
    const UINT nID = (UINT)GetDlgCtrlID();
    pNMSHB->hdr.hwndFrom = m_hWnd;
    pNMSHB->hdr.idFrom = nID;
    // The send is synchronous, so the owner can change the bar before it returns; DeleteGroup
    // looks its group up again for this reason.
    return pOwner->SendMessage(WM_NOTIFY, nID, reinterpret_cast<LPARAM>(pNMSHB));
}

// Builds the record on the stack; the overload above fills in hwndFrom and idFrom.
LRESULT COXShortcutBar::SendSHBNotification(UINT nCode, HSHBGROUP hGroup, int nItem,
                                            LPARAM lParam) const {
    NMSHORTCUTBAR nmshb;
    nmshb.hdr.code = nCode;
    nmshb.hGroup = hGroup;
    nmshb.nItem = nItem;
    nmshb.lParam = lParam;
    return SendSHBNotification(&nmshb);
}

// ---------------------------------------------------------------------------
// Checks

BOOL COXShortcutBar::VerifyMask(UINT nMask) const {
    // Any bit outside SHBIF_ALL refuses the whole mask.
    if ((nMask & ~(UINT)SHBIF_ALL) != 0) {
        KWTRACE_ERROR(("COXShortcutBar::VerifyMask: unknown mask specified"));
        return FALSE;
    }
    return TRUE;
}

// A content window must exist, have WS_CHILD and be a direct child of this bar. Before the bar has
// a window (m_hWnd null), every content window is refused.
BOOL COXShortcutBar::VerifyChildWnd(HWND hWnd) const {
    if (hWnd == nullptr || !::IsWindow(hWnd)) {
        KWTRACE_ERROR(("COXShortcutBar::VerifyChildWnd: window wasn't created\n"));
        return FALSE;
    }
    if ((::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) == 0) {
        KWTRACE_ERROR(("COXShortcutBar::VerifyChildWnd: WS_CHILD style must be specified\n"));
        return FALSE;
    }
    if (m_hWnd == nullptr || ::GetParent(hWnd) != m_hWnd) {
        KWTRACE_ERROR(
            ("COXShortcutBar::VerifyChildWnd: child window parent window is not <this>\n"));
        return FALSE;
    }
    return TRUE;
}

// The range runs from SHBI_SORT up to the count minus one. For example, with 3 groups the order 2
// passes and 3 fails, so adding a group at the end needs SHBI_LAST or no order at all. The
// insert-only orders pass here; SetGroupInfo refuses negative orders itself.
BOOL COXShortcutBar::VerifyOrder(int nOrder) const {
    const int nCount = GetGroupCount();
    if (nOrder < SHBI_SORT || nOrder >= nCount) {
        KWTRACE_ERROR(("COXShortcutBar::VerifyOrder: order number %d is out of range: 0 ... %d\n",
                       nOrder, nCount));
        return FALSE;
    }
    return TRUE;
}

BOOL COXShortcutBar::VerifyView(int nView) const {
    // The unsigned cast turns a negative view into a huge number, so one comparison refuses both
    // ends: -1 becomes 0xFFFFFFFF, which is above 3. Views 0 to 3 pass.
    if ((UINT)nView > 3) {
        KWTRACE_ERROR(("COXShortcutBar::VerifyView: unknown view specified"));
        return FALSE;
    }
    return TRUE;
}

BOOL COXShortcutBar::VerifyBarStyle(DWORD dwBarStyle) const {
    // Only the low 16 bits may be set.
    if (dwBarStyle >= 0x10000) {
        KWTRACE_ERROR(
            ("COXShortcutBar::VerifyBarStyle: unspecified Shortcut Bar style was used\n"));
        return FALSE;
    }
    return TRUE;
}

BOOL COXShortcutBar::VerifyImage(int nImage) const {
    // Without an image list that has a handle, every image index is refused, so images can be
    // given only after SetGroupImageList.
    if (m_pImageList == nullptr || m_pImageList->GetSafeHandle() == nullptr) {
        KWTRACE_ERROR(("COXShortcutBar::VerifyImage: image list wasn't set"));
        return FALSE;
    }
    const int nCount = m_pImageList->GetImageCount();
    // Valid indexes run from 0 to the image count minus one.
    if (nImage < 0 || nImage >= nCount) {
        KWTRACE_ERROR(("COXShortcutBar::VerifyImage: image number %d is out of range: 0 ... %d\n",
                       nImage, nCount));
        return FALSE;
    }
    return TRUE;
}

// Checks every field that the record's mask names, so the whole record is judged before
// CopyGroupInfo changes anything.
BOOL COXShortcutBar::VerifyGroupInfo(const SHB_GROUPINFO* pInfo) const {
    if (pInfo == nullptr) {
        KWTRACE_ERROR(("COXShortcutBar::VerifyGroupInfo: no group record\n"));
        return FALSE;
    }
    const UINT nMask = pInfo->nMask;
    if (!VerifyMask(nMask))
        return FALSE;
    // A negative image means none and a null window means a list of the bar's
    // own: the copy accepts both, so the check does too.
    if ((nMask & SHBIF_IMAGE) && pInfo->nImage >= 0 && !VerifyImage(pInfo->nImage))
        return FALSE;
    if ((nMask & SHBIF_IMAGEEXPANDED) && pInfo->nImageExpanded >= 0 &&
        !VerifyImage(pInfo->nImageExpanded))
        return FALSE;
    // The order is checked against the current count; the same range applies when inserting and
    // when setting.
    if ((nMask & SHBIF_ORDER) && !VerifyOrder(pInfo->nOrder))
        return FALSE;
    if ((nMask & SHBIF_VIEW) && !VerifyView(pInfo->nView))
        return FALSE;
    if ((nMask & SHBIF_CHILDWND) && pInfo->hwndChild != nullptr &&
        !VerifyChildWnd(pInfo->hwndChild))
        return FALSE;
    return TRUE;
}

// ---------------------------------------------------------------------------
// Records

const SHB_GROUPINFO* COXShortcutBar::GetGroupInfo(HSHBGROUP hGroup) const {
    // Returns null for an unknown or deleted handle, and nearly every method relies on that to
    // refuse such groups.
    auto it = m_groups.find(hGroup);
    return it != m_groups.end() ? it->second.get() : nullptr;
}

// The vector owns each descriptor. The returned pointer stays valid as the vector grows, because
// only the unique_ptr moves and not the descriptor it points to.
SHB_DESCRIPTOR* COXShortcutBar::AddDescriptor() {
    std::unique_ptr<SHB_DESCRIPTOR> pDescriptor(new (std::nothrow) SHB_DESCRIPTOR);
    if (pDescriptor == nullptr) {
        KWTRACE_ERROR(("COXShortcutBar::AddDescriptor: failed to allocate memory for "
                       "SHB_DESCRIPTOR"));
        return nullptr;
    }
    m_descriptors.push_back(std::move(pDescriptor));
    return m_descriptors.back().get();
}

// Copies field by field under a mask; unlike CopyGroupInfo it never fails on a value.
BOOL COXShortcutBar::CopyDescriptor(SHB_DESCRIPTOR* pDest, const SHB_DESCRIPTOR* pSource,
                                    UINT nFlags) const {
    if (pDest == nullptr || pSource == nullptr)
        return FALSE;
    if (pDest == pSource)
        return TRUE;
    // With SHB_CPYINFO_CLEAR or SHB_CPYINFO_COPYSOURCEMASK, the source's mask decides which fields
    // are copied; otherwise only fields the destination already has are refreshed. For example, a
    // destination with SHBDM_CLRTEXT and no flags gets only clrText from a source that sets both
    // colours.
    const UINT nMask =
        (nFlags & (SHB_CPYINFO_CLEAR | SHB_CPYINFO_COPYSOURCEMASK)) ? pSource->nMask : pDest->nMask;
    // Clearing resets the destination to a default-constructed descriptor, mask included, before
    // the copy.
    if (nFlags & SHB_CPYINFO_CLEAR)
        *pDest = SHB_DESCRIPTOR();
    if (nMask & SHBDM_CLRBACK)
        pDest->clrBackground = pSource->clrBackground;
    if (nMask & SHBDM_CLRTEXT)
        pDest->clrText = pSource->clrText;
    if (nMask & SHBDM_CLRHEADERBACK)
        pDest->clrHeaderBackground = pSource->clrHeaderBackground;
    if (nMask & SHBDM_CLRHEADERTEXT)
        pDest->clrHeaderText = pSource->clrHeaderText;
    if (nMask & SHBDM_HEADERTEXTFMT)
        pDest->nHeaderTextFormat = pSource->nHeaderTextFormat;
    // The face name is copied as a string, so a caller's unterminated name
    // never runs past the record.
    if (nMask & SHBDM_TEXTFONT) {
        // The whole LOGFONT is copied first, then the face name again with a bounded, terminated
        // copy.
        pDest->lfText = pSource->lfText;
        lstrcpynA(pDest->lfText.lfFaceName, pSource->lfText.lfFaceName, LF_FACESIZE);
    }
    if (nMask & SHBDM_HEADERTEXTFONT) {
        pDest->lfHeader = pSource->lfHeader;
        lstrcpynA(pDest->lfHeader.lfFaceName, pSource->lfHeader.lfFaceName, LF_FACESIZE);
    }
    if (nMask & SHBDM_HEADERHEIGHT)
        pDest->nHeaderHeight = pSource->nHeaderHeight;
    // Only the low byte of the copied mask is added, and bits the destination already had stay
    // set.
    pDest->nMask |= nMask & 0xFF;
    return TRUE;
}

// Copies the fields that the mask chosen from nFlags names, checking each one. It can stop partway
// with FALSE, leaving the fields copied so far in place, which SetGroupInfo deals with.
BOOL COXShortcutBar::CopyGroupInfo(SHB_GROUPINFO* pDest, const SHB_GROUPINFO* pSource,
                                   UINT nFlags) {
    if (pDest == nullptr || pSource == nullptr)
        return FALSE;
    // A record copied onto itself is already what it would become (and
    // clearing it first would lose the source).
    if (pDest == pSource)
        return TRUE;
    // The same rule for choosing the mask as in CopyDescriptor.
    const UINT nMask =
        (nFlags & (SHB_CPYINFO_CLEAR | SHB_CPYINFO_COPYSOURCEMASK)) ? pSource->nMask : pDest->nMask;

    // Clearing frees the old text and zeroes every field and the mask. An old descriptor is only
    // unlinked here, not freed.
    if (nFlags & SHB_CPYINFO_CLEAR) {
        pDest->FreeText();
        pDest->nImage = 0;
        pDest->nImageExpanded = 0;
        pDest->lParam = 0;
        pDest->nOrder = 0;
        pDest->nView = 0;
        pDest->pDescriptor = nullptr;
        pDest->hwndChild = nullptr;
        pDest->nMask = 0;
    }

    // The text field is taken even when the source text is null or empty, which clears the group's
    // text.
    if (nMask & SHBIF_TEXT) {
        // The new text is made before the old one goes: the source may be the
        // destination's own text.
        const int nLength = TextLength(pSource->pszText, pSource->nTextMax);
        // For an empty text, pText stays null and the group holds no text buffer, only a length of
        // 0.
        std::unique_ptr<char[]> pText;
        if (nLength > 0) {
            pText.reset(new (std::nothrow) char[nLength + 1]);
            if (pText == nullptr) {
                KWTRACE_ERROR(
                    ("COXShortcutBar::CopyGroupInfo: failed to allocate memory for text"));
            } else {
                // The text is copied with memcpy up to the measured length and then terminated, so
                // a source bounded by nTextMax needs no terminator of its own.
                memcpy(pText.get(), pSource->pszText, (size_t)nLength);
                pText[nLength] = '\0';
            }
        }
        // The result is read before pText is moved away.
        const BOOL bMade = pText != nullptr;
        // On an allocation failure the destination ends up with no text but still marked
        // SHBIF_TEXT, and the copy stops with FALSE just after.
        pDest->TakeText(std::move(pText), nLength);
        pDest->nMask |= SHBIF_TEXT;
        if (nLength > 0 && !bMade)
            return FALSE;
    }

    // A negative image means none: it is stored as -1 and the bit is cleared, so GetGroupImage
    // also reports -1.
    if (nMask & SHBIF_IMAGE) {
        if (pSource->nImage >= 0) {
            if (!VerifyImage(pSource->nImage))
                return FALSE;
            pDest->nImage = pSource->nImage;
            pDest->nMask |= SHBIF_IMAGE;
        } else {
            pDest->nImage = -1;
            pDest->nMask &= ~SHBIF_IMAGE;
        }
    }
    // Same rule as the image above; with no expanded image, GetGroupImageExpanded falls back to
    // the normal image.
    if (nMask & SHBIF_IMAGEEXPANDED) {
        if (pSource->nImageExpanded >= 0) {
            if (!VerifyImage(pSource->nImageExpanded))
                return FALSE;
            pDest->nImageExpanded = pSource->nImageExpanded;
            pDest->nMask |= SHBIF_IMAGEEXPANDED;
        } else {
            pDest->nImageExpanded = -1;
            pDest->nMask &= ~SHBIF_IMAGEEXPANDED;
        }
    }

    // The caller's lParam is copied as a value, with no check.
    if (nMask & SHBIF_PARAM) {
        pDest->lParam = pSource->lParam;
        pDest->nMask |= SHBIF_PARAM;
    }

    // An order that fails VerifyOrder stops the copy here; the fields copied above stay changed.
    if (nMask & SHBIF_ORDER) {
        if (!VerifyOrder(pSource->nOrder))
            return FALSE;
        pDest->nOrder = pSource->nOrder;
        pDest->nMask |= SHBIF_ORDER;
    }

    if (nMask & SHBIF_VIEW) {
        if (!VerifyView(pSource->nView))
            return FALSE;
        pDest->nView = pSource->nView;
        pDest->nMask |= SHBIF_VIEW;
    }

    // The handle is stored even when it is null, so a null window drops a caller's window, and the
    // group then shows the bar's own list.
    if (nMask & SHBIF_CHILDWND) {
        if (pSource->hwndChild != nullptr) {
            if (!VerifyChildWnd(pSource->hwndChild))
                return FALSE;
            pDest->nMask |= SHBIF_CHILDWND;
        } else {
            pDest->nMask &= ~SHBIF_CHILDWND;
        }
        pDest->hwndChild = pSource->hwndChild;
    }

    // The caller's descriptor is never kept; its fields go into a descriptor that the bar owns, so
    // the caller's copy may go out of scope.
    if (nMask & SHBIF_DESCRIPTOR) {
        if (pSource->pDescriptor != nullptr) {
            // CLEAR is stripped so an existing descriptor is merged into, not reset. For example,
            // SetGroupBkColor followed by SetGroupTextColor leaves one descriptor that sets both
            // colours.
            UINT nDescriptorFlags = nFlags & ~(UINT)SHB_CPYINFO_CLEAR;
            if (pDest->pDescriptor == nullptr) {
                // A group without a descriptor gets a fresh one, filled from a cleared state.
                pDest->pDescriptor = AddDescriptor();
                if (pDest->pDescriptor == nullptr) {
                    pDest->nMask &= ~SHBIF_DESCRIPTOR;
                    return FALSE;
                }
                nDescriptorFlags |= SHB_CPYINFO_CLEAR;
            }
            // CopyDescriptor cannot fail here, since both pointers are non-null.
            CopyDescriptor(pDest->pDescriptor, pSource->pDescriptor, nDescriptorFlags);
            pDest->nMask |= SHBIF_DESCRIPTOR;
        } else {
            // The descriptor itself stays in the bar's set until the bar goes.
            pDest->pDescriptor = nullptr;
            pDest->nMask &= ~SHBIF_DESCRIPTOR;
        }
    }
    return TRUE;
}

// Adds nDelta to every order in the range nFrom to nTo, where nTo -1 means up to the last order.
// For example, with orders 0 to 3, ShiftGroupOrders(2, -1, -1) turns 2 and 3 into 1 and 2, closing
// the gap left by a deleted order 1.
void COXShortcutBar::ShiftGroupOrders(int nFrom, int nTo, int nDelta) {
    if (nTo == -1)
        nTo = GetGroupCount() - 1;
    // Groups without SHBIF_ORDER are left alone.
    for (auto& group : m_groups) {
        SHB_GROUPINFO& info = *group.second;
        if ((info.nMask & SHBIF_ORDER) && info.nOrder >= nFrom && info.nOrder <= nTo)
            info.nOrder += nDelta;
    }
}

// Swaps positions: the first other group at the moved group's new order takes its old one. For
// example, with A0, B1 and C2, moving A to 2 gives C0, B1 and A2, so this is an exchange, not a
// shift.
void COXShortcutBar::ExchangeOrder(const SHB_GROUPINFO* pMoved, int nOldOrder) {
    for (auto& group : m_groups) {
        SHB_GROUPINFO& other = *group.second;
        if (&other != pMoved && (other.nMask & SHBIF_ORDER) && other.nOrder == pMoved->nOrder) {
            other.nOrder = nOldOrder;
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// The group table

HSHBGROUP COXShortcutBar::InsertGroup(const SHB_GROUPINFO* pInfo) {
    // The owner sees the caller's record before any check, and any nonzero reply refuses the
    // insert.
    if (SendSHBNotification(SHBN_INSERTGROUP, nullptr, -1, reinterpret_cast<LPARAM>(pInfo)) != 0)
        return nullptr;
    // The record is checked before a handle is taken, so a refused record uses up no handle.
    if (!VerifyGroupInfo(pInfo))
        return nullptr;
    const HSHBGROUP hGroup = GetUniqueGroupHandle();
    if (hGroup == nullptr)
        return nullptr;

    std::unique_ptr<SHB_GROUPINFO> pNewInfo(new (std::nothrow) SHB_GROUPINFO);
    if (pNewInfo == nullptr) {
        KWTRACE_ERROR(("COXShortcutBar::InsertGroup: failed to allocate memory for SHB_GROUPINFO"));
        return nullptr;
    }
    // The copy starts from a cleared record, so only fields the caller's mask names are set.
    if (!CopyGroupInfo(pNewInfo.get(), pInfo, SHB_CPYINFO_CLEAR))
        return nullptr;

    // The count is taken before the new group is in the table, so it is the order just past the
    // last group.
    const int nCount = GetGroupCount();
    BOOL bSort = FALSE;
    // With no order the group goes last and gets an order, so every group in the table has one.
    if (!(pNewInfo->nMask & SHBIF_ORDER)) {
        pNewInfo->nMask |= SHBIF_ORDER;
        pNewInfo->nOrder = nCount;
    } else if (pNewInfo->nOrder == SHBI_LAST) {
        pNewInfo->nOrder = nCount;
    } else if (pNewInfo->nOrder == SHBI_SORT) {
        pNewInfo->nOrder = nCount;
        bSort = TRUE;
    } else if (pNewInfo->nOrder == SHBI_FIRST) {
        // SHBI_FIRST moves every existing group down one place.
        ShiftGroupOrders(0, -1, 1);
        pNewInfo->nOrder = 0;
    } else {
        // An explicit order n shifts the groups at n and after down one place. For example,
        // inserting at 1 among 0, 1 and 2 moves the old 1 and 2 to 2 and 3.
        ShiftGroupOrders(pNewInfo->nOrder, -1, 1);
    }
    // A reference to the stored record is kept; sorting may change its order, and Remove reads the
    // order only when it runs.
    const SHB_GROUPINFO& placed = *(m_groups[hGroup] = std::move(pNewInfo));
    // Direction 1 sorts the whole table ascending by text, case-insensitive, not just the new
    // group.
    if (bSort)
        SortGroupsByText(1);

    // A group that cannot get its content is taken out again at once, without
    // asking the owner: it never was a group the owner could keep.
    auto Remove = [this, hGroup, &placed]() {
        // The list comes out first, then the positions after this group close up, then the record
        // and header rectangle go.
        RemoveListControl(hGroup);
        ShiftGroupOrders(placed.nOrder + 1, -1, -1);
        m_groups.erase(hGroup);
        m_headerRects.erase(hGroup);
    };

    // A group without a content window of its own gets a list owned by the bar.
    if (!(placed.nMask & SHBIF_CHILDWND)) {
        std::unique_ptr<COXSHBListCtrl> pList(NewListControl());
        if (pList == nullptr) {
            KWTRACE_ERROR(
                ("COXShortcutBar::InsertGroup: failed to allocate memory for COXSHBListCtrl"));
            Remove();
            return nullptr;
        }
        // The object goes into m_lists before CreateListControl, which looks it up there.
        m_lists[hGroup] = std::move(pList);
        if (!CreateListControl(hGroup)) {
            Remove();
            return nullptr;
        }
    } else {
        ::SendMessageA(placed.hwndChild, SHBM_SETSHBGROUP, 0, reinterpret_cast<LPARAM>(hGroup));
    }

    // The header rectangles and content area are recomputed to include the new group.
    CalculateBoundRects();
    return hGroup;
}

// Refuses unknown groups before asking the owner, so the owner is asked only about real groups.
BOOL COXShortcutBar::DeleteGroup(HSHBGROUP hGroup) {
    if (GetGroupInfo(hGroup) == nullptr)
        return FALSE;
    // Any nonzero reply from the owner keeps the group.
    if (SendSHBNotification(SHBN_DELETINGGROUP, hGroup, -1, 0) != 0)
        return FALSE;
    // The owner may have changed the table while it was asked.
    auto it = m_groups.find(hGroup);
    if (it == m_groups.end())
        return FALSE;

    // An edit of its header ends as cancelled while the group still has its
    // text to report.
    if (m_hEditGroup == hGroup && ::IsWindow(m_edit.m_hWnd))
        m_edit.FinishEdit(FALSE);

    // The order is read before the shift that closes the gap.
    const int nOrder = GetGroupOrder(hGroup);
    // The groups after this one move up a place, while this record still exists.
    ShiftGroupOrders(nOrder + 1, -1, -1);

    // The content is hidden and told it lost its group before the record goes; a caller's window
    // is only notified, never destroyed.
    HideChildWnd(hGroup);
    const HWND hWndChild = GetGroupChildWndHandle(hGroup);
    if (hWndChild != nullptr && ::IsWindow(hWndChild))
        ::SendMessageA(hWndChild, SHBM_DELETESHBGROUP, 0, 0);

    // The iterator found again after the owner's reply is used, not one from before it.
    m_groups.erase(it);
    m_headerRects.erase(hGroup);

    // No state of the bar keeps naming a group that is gone.
    for (HSHBGROUP* phState :
         {&m_hEditGroup, &m_hContextMenuGroup, &m_hDropTargetGroup, &m_hPressedGroup, &m_hHotGroup,
          &m_hPendingPressGroup, &m_hPendingExpandGroup})
        if (*phState == hGroup)
            *phState = nullptr;

    // The window's existence is read once, because DeleteAllGroups from the destructor may run
    // with or without a window.
    const BOOL bWindow = ::IsWindow(m_hWnd);
    if (m_hExpandedGroup == hGroup) {
        // Cleared first: when the owner refuses the neighbour, no group is
        // expanded rather than a deleted one.
        m_hExpandedGroup = nullptr;
        // The count is now after the erase. The neighbour is the group that moved into the freed
        // order, or the first one when the last was deleted. For example, deleting expanded order
        // 3 of 4 leaves 3 groups and expands order 0, while deleting order 1 expands the former
        // order 2.
        const int nCount = GetGroupCount();
        HSHBGROUP hNext = nullptr;
        if (nCount > 0)
            hNext = FindGroupByOrder(nOrder < nCount ? nOrder : 0);
        // ExpandGroup may leave no group expanded, which the check below handles.
        if (hNext != nullptr)
            ExpandGroup(hNext);
        // Only when no group took over does this method recompute and repaint the whole bar
        // itself.
        if (m_hExpandedGroup == nullptr) {
            CalculateBoundRects();
            if (bWindow)
                RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
    } else {
        // Deleting a group that is not expanded needs only a recompute and a bar update.
        CalculateBoundRects();
        if (bWindow)
            UpdateBar();
    }

    // The list is destroyed last, after the neighbour is expanded and the bar is repainted.
    RemoveListControl(hGroup);
    return TRUE;
}

// The handles are collected first because DeleteGroup erases from the table being walked.
BOOL COXShortcutBar::DeleteAllGroups() {
    // The expanded group goes last, so no neighbour is expanded on the way.
    std::vector<HSHBGROUP> groups;
    for (auto& group : m_groups)
        if (group.first != m_hExpandedGroup)
            groups.push_back(group.first);
    // The expanded group is appended only if it still exists.
    if (m_hExpandedGroup != nullptr && GetGroupInfo(m_hExpandedGroup) != nullptr)
        groups.push_back(m_hExpandedGroup);
    BOOL bResult = TRUE;
    // Keeps going past refusals, so every group the owner allows goes; FALSE means at least one
    // stayed.
    for (HSHBGROUP hGroup : groups)
        if (!DeleteGroup(hGroup))
            bResult = FALSE;
    return bResult;
}

// Changes an existing group under the fields of pInfo's mask. With bReplace, the fields the mask
// leaves out are cleared, except the group's position.
BOOL COXShortcutBar::SetGroupInfo(HSHBGROUP hGroup, const SHB_GROUPINFO* pInfo, BOOL bReplace) {
    auto it = m_groups.find(hGroup);
    if (it == m_groups.end()) {
        KWTRACE_ERROR(("COXShortcutBar::SetGroupInfo: group wasn't created"));
        return FALSE;
    }
    // The whole record is checked before anything is copied, so a refused
    // value leaves the group as it was.
    if (!VerifyGroupInfo(pInfo))
        return FALSE;
    // The insert-only orders name no position an existing group could take.
    if ((pInfo->nMask & SHBIF_ORDER) && pInfo->nOrder < 0) {
        KWTRACE_ERROR(("COXShortcutBar::SetGroupInfo: order %d is only valid for a new group\n",
                       pInfo->nOrder));
        return FALSE;
    }
    // Three things are saved before the copy: the old content handle, whether the group had a
    // content window, and its old order.
    SHB_GROUPINFO* pStored = it->second.get();
    // Saved so the window the group stops showing can be hidden afterwards.
    const HWND hWndOldContent = GetGroupChildWndHandle(hGroup);
    const BOOL bHadChildWnd = (pStored->nMask & SHBIF_CHILDWND) != 0;
    const BOOL bHadOrder = (pStored->nMask & SHBIF_ORDER) != 0;
    const int nOldOrder = pStored->nOrder;
    // SHB_CPYINFO_COPYSOURCEMASK makes pInfo's mask decide what is copied; bReplace adds a clear
    // first.
    const BOOL bCopied = CopyGroupInfo(
        pStored, pInfo, SHB_CPYINFO_COPYSOURCEMASK | (bReplace ? SHB_CPYINFO_CLEAR : 0));
    // A group's position belongs to the table, not to its description: a
    // replacing record that names none keeps it, and a new one is exchanged
    // with the group that held it, so no two groups ever share a position
    // (even when the copy stopped at a later field).
    if (bHadOrder && bReplace && !(pInfo->nMask & SHBIF_ORDER)) {
        // A clearing copy zeroed the order, so the old one is put back.
        pStored->nOrder = nOldOrder;
        pStored->nMask |= SHBIF_ORDER;
    }
    // Runs even when the copy failed later on, so two groups never share an order. For example,
    // SetGroupOrder(A, 2) with A0, B1 and C2 gives C0, B1 and A2.
    if (bHadOrder && (pStored->nMask & SHBIF_ORDER) && pStored->nOrder != nOldOrder)
        ExchangeOrder(pStored, nOldOrder);
    // A failed copy returns only after the order is made consistent again.
    if (!bCopied)
        return FALSE;

    const UINT nMask = pInfo->nMask;
    // Positions or descriptors change the layout, so the rectangles are recomputed.
    if (nMask & SHBIF_ORDER)
        CalculateBoundRects();
    if (nMask & SHBIF_DESCRIPTOR)
        CalculateBoundRects();

    // A replacing record without a content window leaves the group with the
    // bar's own list, as a new group without one gets.
    const BOOL bChildChanged =
        (nMask & SHBIF_CHILDWND) || (bReplace && bHadChildWnd && !(nMask & SHBIF_CHILDWND));
    if (bChildChanged) {
        // A caller's window is told its group; the bar's list, if any, stays in m_lists.
        if (pStored->hwndChild != nullptr) {
            ::SendMessageA(pStored->hwndChild, SHBM_SETSHBGROUP, 0,
                           reinterpret_cast<LPARAM>(hGroup));
        } else if (m_lists.find(hGroup) == m_lists.end()) {
            // A new list is made only when the group has none yet.
            std::unique_ptr<COXSHBListCtrl> pList(NewListControl());
            if (pList == nullptr) {
                KWTRACE_ERROR(("COXShortcutBar::SetGroupInfo: failed to allocate memory for "
                               "COXSHBListCtrl"));
                return FALSE;
            }
            m_lists[hGroup] = std::move(pList);
            // A list whose window failed is taken out again, and SetGroupInfo returns FALSE.
            if (!CreateListControl(hGroup)) {
                RemoveListControl(hGroup);
                return FALSE;
            }
        }
        // The window the group no longer shows is put away; the caller shows
        // the new one when it repaints.
        const HWND hWndNewContent = GetGroupChildWndHandle(hGroup);
        // Only a still-live old window that differs from the new one is hidden.
        if (hWndOldContent != nullptr && hWndOldContent != hWndNewContent &&
            ::IsWindow(hWndOldContent))
            ::ShowWindow(hWndOldContent, SW_HIDE);
    }

    // Whatever now shows the group hears which fields changed, as the mask from pInfo.
    const HWND hWndContent = GetGroupChildWndHandle(hGroup);
    if (hWndContent != nullptr)
        ::SendMessageA(hWndContent, SHBM_SHBINFOCHANGED, 0, (LPARAM)nMask);
    return TRUE;
}

// nTextMax is the text's length, so it serves as a bound. A null text gives 0 and clears the
// group's text.
BOOL COXShortcutBar::SetGroupText(HSHBGROUP hGroup, LPCTSTR pszText) {
    SHB_GROUPINFO info;
    info.nMask = SHBIF_TEXT;
    info.pszText = const_cast<LPTSTR>(pszText);
    info.nTextMax = pszText != nullptr ? (int)strlen(pszText) : 0;
    return SetGroupInfo(hGroup, &info);
}

// A negative image clears the group's image, as CopyGroupInfo handles it.
BOOL COXShortcutBar::SetGroupImage(HSHBGROUP hGroup, int nImage) {
    SHB_GROUPINFO info;
    info.nMask = SHBIF_IMAGE;
    info.nImage = nImage;
    return SetGroupInfo(hGroup, &info);
}

BOOL COXShortcutBar::SetGroupImageExpanded(HSHBGROUP hGroup, int nImage) {
    SHB_GROUPINFO info;
    info.nMask = SHBIF_IMAGEEXPANDED;
    info.nImageExpanded = nImage;
    return SetGroupInfo(hGroup, &info);
}

// Exchanges places with the group at nOrder rather than shifting the others; a negative order is
// refused.
BOOL COXShortcutBar::SetGroupOrder(HSHBGROUP hGroup, int nOrder) {
    SHB_GROUPINFO info;
    info.nMask = SHBIF_ORDER;
    info.nOrder = nOrder;
    return SetGroupInfo(hGroup, &info);
}

// A null group applies the view to every group.
BOOL COXShortcutBar::SetGroupView(HSHBGROUP hGroup, int nView) {
    SHB_GROUPINFO info;
    info.nMask = SHBIF_VIEW;
    info.nView = nView;
    if (hGroup != nullptr)
        return SetGroupInfo(hGroup, &info);
    // The view is checked once before any group changes.
    if (!VerifyView(nView))
        return FALSE;
    std::vector<HSHBGROUP> groups;
    for (auto& group : m_groups)
        groups.push_back(group.first);
    // Stops at the first failure; groups already changed stay changed.
    for (HSHBGROUP hEach : groups)
        if (!SetGroupInfo(hEach, &info))
            return FALSE;
    return TRUE;
}

// A null group applies the descriptor to every group, merged into each group's own descriptor.
BOOL COXShortcutBar::SetGroupDescriptor(HSHBGROUP hGroup, const SHB_DESCRIPTOR* pDescriptor) {
    SHB_GROUPINFO info;
    info.nMask = SHBIF_DESCRIPTOR;
    info.pDescriptor = const_cast<LPSHB_DESCRIPTOR>(pDescriptor);
    if (hGroup != nullptr)
        return SetGroupInfo(hGroup, &info);
    std::vector<HSHBGROUP> groups;
    for (auto& group : m_groups)
        groups.push_back(group.first);
    for (HSHBGROUP hEach : groups)
        if (!SetGroupInfo(hEach, &info))
            return FALSE;
    return TRUE;
}

// Only SHBDM_CLRBACK is set, so the group's other descriptor fields are kept by the merge in
// CopyGroupInfo.
BOOL COXShortcutBar::SetGroupBkColor(HSHBGROUP hGroup, COLORREF clr) {
    SHB_DESCRIPTOR descriptor;
    descriptor.nMask = SHBDM_CLRBACK;
    descriptor.clrBackground = clr;
    return SetGroupDescriptor(hGroup, &descriptor);
}

BOOL COXShortcutBar::SetGroupTextColor(HSHBGROUP hGroup, COLORREF clr) {
    SHB_DESCRIPTOR descriptor;
    descriptor.nMask = SHBDM_CLRTEXT;
    descriptor.clrText = clr;
    return SetGroupDescriptor(hGroup, &descriptor);
}

// ---------------------------------------------------------------------------
// Getters

CString COXShortcutBar::GetGroupText(HSHBGROUP hGroup) const {
    // A group without text, or an unknown group, gives an empty string.
    const SHB_GROUPINFO* pInfo = GetGroupInfo(hGroup);
    if (pInfo == nullptr || !(pInfo->nMask & SHBIF_TEXT) || pInfo->pszText == nullptr)
        return CString();
    return CString(pInfo->pszText);
}

// -1 means no image, or an unknown group.
int COXShortcutBar::GetGroupImage(HSHBGROUP hGroup) const {
    const SHB_GROUPINFO* pInfo = GetGroupInfo(hGroup);
    return pInfo != nullptr && (pInfo->nMask & SHBIF_IMAGE) ? pInfo->nImage : -1;
}

int COXShortcutBar::GetGroupImageExpanded(HSHBGROUP hGroup) const {
    const SHB_GROUPINFO* pInfo = GetGroupInfo(hGroup);
    if (pInfo == nullptr)
        return -1;
    // With no expanded image of its own, the group uses its normal image.
    return (pInfo->nMask & SHBIF_IMAGEEXPANDED) ? pInfo->nImageExpanded : GetGroupImage(hGroup);
}

// -1 for an unknown group or one without an order.
int COXShortcutBar::GetGroupOrder(HSHBGROUP hGroup) const {
    const SHB_GROUPINFO* pInfo = GetGroupInfo(hGroup);
    return pInfo != nullptr && (pInfo->nMask & SHBIF_ORDER) ? pInfo->nOrder : -1;
}

int COXShortcutBar::GetGroupView(HSHBGROUP hGroup) const {
    const SHB_GROUPINFO* pInfo = GetGroupInfo(hGroup);
    if (pInfo == nullptr)
        return -1;
    // A group that sets no view shows SHB_LARGEICON.
    return (pInfo->nMask & SHBIF_VIEW) ? pInfo->nView : SHB_LARGEICON;
}

LPARAM COXShortcutBar::GetGroupData(HSHBGROUP hGroup) const {
    const SHB_GROUPINFO* pInfo = GetGroupInfo(hGroup);
    // An unknown group and a group without data both give 0.
    return pInfo != nullptr && (pInfo->nMask & SHBIF_PARAM) ? pInfo->lParam : 0;
}

HWND COXShortcutBar::GetGroupChildWnd(HSHBGROUP hGroup) const {
    const SHB_GROUPINFO* pInfo = GetGroupInfo(hGroup);
    return pInfo != nullptr && (pInfo->nMask & SHBIF_CHILDWND) ? pInfo->hwndChild : nullptr;
}

COXSHBListCtrl* COXShortcutBar::GetGroupListCtrl(HSHBGROUP hGroup) const {
    auto it = m_lists.find(hGroup);
    return it != m_lists.end() ? it->second.get() : nullptr;
}

// Returns the caller's window if there is one, otherwise the bar's own list; null for an unknown
// group.
HWND COXShortcutBar::GetGroupChildWndHandle(HSHBGROUP hGroup) const {
    if (HWND hWndChild = GetGroupChildWnd(hGroup))
        return hWndChild;
    const COXSHBListCtrl* pList = GetGroupListCtrl(hGroup);
    return pList != nullptr ? pList->m_hWnd : nullptr;
}

COLORREF COXShortcutBar::GetGroupBkColor(HSHBGROUP hGroup) const {
    // The skin lookup is not const, hence the cast; the lambda runs only when the descriptor sets
    // no background.
    COXShortcutBar* pThis = const_cast<COXShortcutBar*>(this);
    return DescriptorValue(
        GetGroupInfo(hGroup), SHBDM_CLRBACK, &SHB_DESCRIPTOR::clrBackground, (COLORREF)-1,
        [pThis] { return pThis->GetShortcutBarSkin()->GetBackgroundColor(pThis); });
}

COLORREF COXShortcutBar::GetGroupTextColor(HSHBGROUP hGroup) const {
    COXShortcutBar* pThis = const_cast<COXShortcutBar*>(this);
    return DescriptorValue(GetGroupInfo(hGroup), SHBDM_CLRTEXT, &SHB_DESCRIPTOR::clrText,
                           (COLORREF)-1,
                           [pThis] { return pThis->GetShortcutBarSkin()->GetTextColor(pThis); });
}

// Header colours default to the system button face and button text colours.
COLORREF COXShortcutBar::GetGroupHeaderBkColor(HSHBGROUP hGroup) const {
    return DescriptorValue(GetGroupInfo(hGroup), SHBDM_CLRHEADERBACK,
                           &SHB_DESCRIPTOR::clrHeaderBackground, (COLORREF)-1,
                           [] { return ::GetSysColor(COLOR_BTNFACE); });
}

COLORREF COXShortcutBar::GetGroupHeaderTextColor(HSHBGROUP hGroup) const {
    return DescriptorValue(GetGroupInfo(hGroup), SHBDM_CLRHEADERTEXT,
                           &SHB_DESCRIPTOR::clrHeaderText, (COLORREF)-1,
                           [] { return ::GetSysColor(COLOR_BTNTEXT); });
}

UINT COXShortcutBar::GetGroupHeaderTextFormat(HSHBGROUP hGroup) const {
    return DescriptorValue(GetGroupInfo(hGroup), SHBDM_HEADERTEXTFMT,
                           &SHB_DESCRIPTOR::nHeaderTextFormat, 0u,
                           [] { return (UINT)SHB_DEFAULTHEADERTEXTFMT; });
}

// The default height depends on the skin type, so it can change when the skin changes.
int COXShortcutBar::GetGroupHeaderHeight(HSHBGROUP hGroup) const {
    COXShortcutBar* pThis = const_cast<COXShortcutBar*>(this);
    return DescriptorValue(
        GetGroupInfo(hGroup), SHBDM_HEADERHEIGHT, &SHB_DESCRIPTOR::nHeaderHeight, -1, [pThis] {
            return pThis->GetShortcutBarSkin()->GetSkinType() == OX_SKIN_2003 ? kHeaderHeight2003
                                                                              : kHeaderHeight;
        });
}

// TRUE only when the group's descriptor sets a background, not when the skin supplies the default.
BOOL COXShortcutBar::HasGroupBkColor(HSHBGROUP hGroup) const {
    return DescriptorSetting(GetGroupInfo(hGroup), SHBDM_CLRBACK) != nullptr;
}

// The font is chosen in order: the descriptor's font, then the content window's WM_GETFONT, then
// the bar's own WM_GETFONT; it fails if none gives a font.
BOOL COXShortcutBar::GetGroupTextFont(HSHBGROUP hGroup, LOGFONT* pLogFont) const {
    const SHB_GROUPINFO* pInfo = GetGroupInfo(hGroup);
    if (pInfo == nullptr || pLogFont == nullptr)
        return FALSE;
    if (const SHB_DESCRIPTOR* pDescriptor = DescriptorSetting(pInfo, SHBDM_TEXTFONT)) {
        *pLogFont = pDescriptor->lfText;
        return TRUE;
    }
    HFONT hFont = nullptr;
    const HWND hWndContent = GetGroupChildWndHandle(hGroup);
    if (hWndContent != nullptr && ::IsWindow(hWndContent))
        hFont = reinterpret_cast<HFONT>(::SendMessageA(hWndContent, WM_GETFONT, 0, 0));
    if (hFont == nullptr && ::IsWindow(m_hWnd))
        hFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    if (hFont == nullptr)
        return FALSE;
    // GetObjectA returns the bytes it wrote, so only a full LOGFONT counts as success.
    return ::GetObjectA(hFont, sizeof(LOGFONT), pLogFont) == sizeof(LOGFONT);
}

BOOL COXShortcutBar::GetGroupHeaderTextFont(HSHBGROUP hGroup, LOGFONT* pLogFont) const {
    const SHB_GROUPINFO* pInfo = GetGroupInfo(hGroup);
    if (pInfo == nullptr || pLogFont == nullptr)
        return FALSE;
    if (const SHB_DESCRIPTOR* pDescriptor = DescriptorSetting(pInfo, SHBDM_HEADERTEXTFONT)) {
        *pLogFont = pDescriptor->lfHeader;
        return TRUE;
    }
    // Falls back to the font made in the constructor; the cast is needed because GetLogFont is not
    // const.
    return const_cast<CFont&>(m_font).GetLogFont(pLogFont) != 0;
}

// ---------------------------------------------------------------------------
// Finding, hit testing and sorting

BOOL COXShortcutBar::CompareGroups(const SHB_GROUPINFO* pPattern,
                                   const SHB_GROUPINFO* pInfo) const {
    // Both records go through VerifyGroupInfo, so a pattern naming an image fails when no image
    // list is set.
    if (!VerifyGroupInfo(pPattern) || !VerifyGroupInfo(pInfo))
        return FALSE;
    const UINT nMask = pPattern->nMask;
    // Every field the pattern names must also be present in the group.
    if ((nMask & ~pInfo->nMask) != 0)
        return FALSE;
    if (nMask & SHBIF_TEXT) {
        // The pattern's text is a prefix of the group's, byte for byte (the
        // text is multi-byte; equal bytes are equal characters).
        const int nLength = TextLength(pPattern->pszText, pPattern->nTextMax);
        // A group without text compares as the empty string.
        const char* pszGroup = pInfo->pszText != nullptr ? pInfo->pszText : "";
        // An empty pattern text matches any group. For example, "Ma" matches "Mail" but not "Map".
        if (nLength > 0 && strncmp(pPattern->pszText, pszGroup, (size_t)nLength) != 0)
            return FALSE;
    }
    if ((nMask & SHBIF_IMAGE) && pPattern->nImage != pInfo->nImage)
        return FALSE;
    if ((nMask & SHBIF_IMAGEEXPANDED) && pPattern->nImageExpanded != pInfo->nImageExpanded)
        return FALSE;
    if ((nMask & SHBIF_PARAM) && pPattern->lParam != pInfo->lParam)
        return FALSE;
    if ((nMask & SHBIF_ORDER) && pPattern->nOrder != pInfo->nOrder)
        return FALSE;
    if ((nMask & SHBIF_VIEW) && pPattern->nView != pInfo->nView)
        return FALSE;
    if ((nMask & SHBIF_DESCRIPTOR) && pPattern->pDescriptor != pInfo->pDescriptor)
        return FALSE;
    if ((nMask & SHBIF_CHILDWND) && pPattern->hwndChild != pInfo->hwndChild)
        return FALSE;
    return TRUE;
}

// Returns the first match in the table's own iteration order, not in display order.
HSHBGROUP COXShortcutBar::FindGroup(const SHB_GROUPINFO* pPattern) const {
    for (auto& group : m_groups)
        if (CompareGroups(pPattern, group.second.get()))
            return group.first;
    return nullptr;
}

// Does a full search per call; a group without an order never matches.
HSHBGROUP COXShortcutBar::FindGroupByOrder(int nOrder) const {
    SHB_GROUPINFO pattern;
    pattern.nMask = SHBIF_ORDER;
    pattern.nOrder = nOrder;
    return FindGroup(&pattern);
}

// pRect may be null to test only whether the group has a header rectangle.
BOOL COXShortcutBar::GetGroupHeaderRect(HSHBGROUP hGroup, LPRECT pRect) const {
    auto it = m_headerRects.find(hGroup);
    if (it == m_headerRects.end()) {
        KWTRACE_ERROR(("COXShortcutBar::GetGroupHeaderRect: bound rect not found"));
        return FALSE;
    }
    if (pRect != nullptr)
        *pRect = it->second;
    return TRUE;
}

// Header rectangles are tested first, and the content area only while a group is expanded.
HSHBGROUP COXShortcutBar::HitTest(CPoint point, UINT* pnFlags) const {
    for (auto& header : m_headerRects) {
        if (header.second.PtInRect(point)) {
            if (pnFlags != nullptr)
                *pnFlags = SHB_ONHEADER;
            return header.first;
        }
    }
    if (m_hExpandedGroup != nullptr && m_rectChild.PtInRect(point)) {
        if (pnFlags != nullptr)
            *pnFlags = SHB_ONCHILD;
        return m_hExpandedGroup;
    }
    if (pnFlags != nullptr)
        *pnFlags = SHB_NOWHERE;
    return nullptr;
}

int CALLBACK COXShortcutBar::CompareGroupText(HSHBGROUP hGroup1, HSHBGROUP hGroup2,
                                              LPARAM lParamSort) {
    // lParamSort carries the bar, as SortGroupsByText passes it.
    const COXShortcutBar* pBar = reinterpret_cast<const COXShortcutBar*>(lParamSort);
    // The comparison ignores case.
    return lstrcmpiA(pBar->GetGroupText(hGroup1), pBar->GetGroupText(hGroup2));
}

// Repeats passes over neighbouring orders, swapping through SetGroupOrder, until a pass makes no
// swap. For example, with direction 1 and texts "b" and "a" at 0 and 1, the comparison is
// positive, so the two exchange places.
BOOL COXShortcutBar::SortGroups(PFNSHBCOMPARE pfnCompare, LPARAM lParamSort, int nDirection) {
    // The direction is stored even when there is nothing to sort.
    m_nSortDirection = nDirection;
    const int nCount = GetGroupCount();
    if (nCount < 2 || nDirection == 0 || pfnCompare == nullptr)
        return TRUE;
    BOOL bExchanged = TRUE;
    while (bExchanged) {
        bExchanged = FALSE;
        for (int i = 0; i < nCount - 1; i++) {
            const HSHBGROUP hGroupA = FindGroupByOrder(i);
            const HSHBGROUP hGroupB = FindGroupByOrder(i + 1);
            // A missing order in between is skipped rather than ending the pass.
            if (hGroupA == nullptr || hGroupB == nullptr)
                continue;
            // Signs only: a direction or a comparison of any size cannot overflow.
            if (Sign(nDirection) * Sign(pfnCompare(hGroupA, hGroupB, lParamSort)) > 0 &&
                SetGroupOrder(hGroupA, i + 1))
                bExchanged = TRUE;
        }
    }
    // Always TRUE; a swap that SetGroupOrder refused is just not counted.
    return TRUE;
}

BOOL COXShortcutBar::SortGroupsByText(int nDirection) {
    // Passes the bar itself as the comparison's parameter.
    return SortGroups(&COXShortcutBar::CompareGroupText, reinterpret_cast<LPARAM>(this),
                      nDirection);
}

// ---------------------------------------------------------------------------
// Messages

void COXShortcutBar::OnDestroy() {
    // A zero identifier means the timer is not running. Each one that is running is killed and
    // zeroed, so a second destroy kills nothing.
    for (UINT_PTR* pnTimer : {&m_nPressTimer, &m_nAutoExpandTimer, &m_nHotCheckTimer}) {
        if (*pnTimer != 0) {
            // The timers are killed while the window still exists, before the base class handles
            // the destroy.
            KillTimer(*pnTimer);
            *pnTimer = 0;
        }
    }
    // The base class handling comes last.
    CWnd::OnDestroy();
}
