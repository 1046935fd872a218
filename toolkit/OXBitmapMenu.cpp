// OXBitmapMenu.cpp: COXBitmapMenu's records, extents, measuring and drawing, the
// popup-menu class, the command-UI update and the checker brush. The drop from a
// bar button and its placement are in OXBitmapMenuTrack.cpp.
#include "OXBitmapMenu.h"

#include "OXBitmapMenuOrganizer.h"
#include "OXMenuSkin.h"
#include "OXSkinnedApp.h"

#include "Common/TraceLog.h"
#include "framework/Dc.h"
#include "framework/FrameWnd.h"
#include "framework/Gdi.h"
#include "framework/WinApp.h"

#include <commctrl.h>

#include <algorithm>
#include <cstddef>

IMPLEMENT_DYNAMIC(COXBitmapMenu, CMenu)

WNDPROC COXBitmapMenu::s_pfnPopupMenuProc = nullptr;

namespace {

// SPI_GETNONCLIENTMETRICS is asked with the structure as it was before the
// padded border width was added, which every platform version answers.
const UINT kNonClientMetricsSize = 340;
// The build stops if, in the ANSI layout, the message font does not end exactly at the 340 bytes
// asked for; the menu font, which CalcExtents reads, lies before it and is therefore filled in.
static_assert(offsetof(NONCLIENTMETRICSA, lfMessageFont) + sizeof(LOGFONTA) ==
                  kNonClientMetricsSize,
              "the menu font must lie inside the part of the structure that is asked for");

// Text buffers hold one character more than this for the terminating zero; longer item text is cut
// short when it is read.
const int kMaxItemText = 300; // characters read of an item's text

// Both 0 and 0xFFFF count as separators when items are measured, drawn and checked for rarely used
// neighbours.
bool IsSeparatorID(UINT nID) {
    return nID == 0 || nID == 0xFFFF;
}

// The part of strText before the first tab, and the part after it.
void SplitAtTab(const CString& strText, CString& strItem, CString& strShortcut) {
    // Only the first tab splits the text: "Open\tCtrl+O" gives "Open" and "Ctrl+O", while "Open"
    // gives "Open" and an empty shortcut.
    int nTab = strText.Find('\t');
    if (nTab < 0) {
        strItem = strText;
        strShortcut.Empty();
    } else {
        strItem = strText.Left(nTab);
        strShortcut = strText.Mid(nTab + 1);
    }
}

int MeasureTextWidth(CDC& dc, const CString& strText) {
    // Empty text measures 0, so an item without a shortcut does not widen the shortcut column.
    if (strText.IsEmpty())
        return 0;
    CRect rect(0, 0, 0, 0);
    // DT_CALCRECT only sizes the text in the font selected into dc and draws nothing.
    dc.DrawText(strText, rect, DT_CALCRECT | DT_SINGLELINE);
    return rect.Width();
}

} // namespace

// ---------------------------------------------------------------------------
// Records

CSize COXImageInfo::GetImageSize() const {
    IMAGEINFO info;
    // A missing list, a list without a handle or an index the list does not hold all give a size
    // of 0 by 0.
    if (m_pImageList == nullptr || m_pImageList->GetSafeHandle() == nullptr ||
        !m_pImageList->GetImageInfo(m_nIndex, &info))
        return CSize(0, 0);
    return CSize(info.rcImage.right - info.rcImage.left, info.rcImage.bottom - info.rcImage.top);
}

OXPOPUPWND* COXPopupWndStack::Find(HWND hWnd) const {
    // A linear search from the head; the first record for hWnd wins, and nullptr means none.
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        OXPOPUPWND* pRecord = GetNext(pos);
        if (pRecord->hWnd == hWnd)
            return pRecord;
    }
    return nullptr;
}

BOOL COXPopupWndStack::RemoveWnd(HWND hWnd) {
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        // The position is kept before GetNext moves it on, because RemoveAt needs the position of
        // the matching record itself.
        POSITION posRecord = pos;
        OXPOPUPWND* pRecord = GetNext(pos);
        if (pRecord->hWnd == hWnd) {
            RemoveAt(posRecord);
            // The stack owns its records, so a removed record is deleted here.
            delete pRecord;
            return TRUE;
        }
    }
    return FALSE;
}

void COXPopupWndStack::DeleteAll() {
    while (!IsEmpty())
        delete RemoveHead();
}

// ---------------------------------------------------------------------------
// Construction and the skin

COXBitmapMenu::COXBitmapMenu()
    : m_nImageWidth(0), m_nTextHeight(0), m_nShortcutWidth(0), m_nTextWidth(0),
      m_bCustomizationActive(FALSE), m_hWndCustomizeNotify(nullptr), m_rectBarButton(0, 0, 0, 0) {
    // The bucket count is set before any mnemonic is added, as the map requires.
    m_mapMnemonics.InitHashTable(10);
    // Every constructor calls this, but only the first successful call changes the class.
    RegisterPopupMenuClass();
}

// The drop target revokes itself when it is destroyed; the shared Classic skin
// lives on (see GetMenuSkin).
COXBitmapMenu::~COXBitmapMenu() {
    m_mapMnemonics.RemoveAll();
    // The menu owns every record added through AddItemInfo and deletes each one here.
    while (!m_listItemInfos.IsEmpty())
        delete m_listItemInfos.RemoveHead();
    m_popupWndStack.DeleteAll();
}

// One Classic skin for every bitmap menu of the process, made on first use and
// destroyed at exit: deleting it with any one menu would pull it from under a
// popup of another menu that is still drawing through it.
COXMenuSkin* PASCAL COXBitmapMenu::GetMenuSkin() {
    // The current skin's menu skin comes first; the Classic skin is used only when there is no
    // skin or it has no menu skin.
    if (COXSkin* pSkin = OXGetCurrentSkin()) {
        if (COXMenuSkin* pMenuSkin = pSkin->GetMenuSkin())
            return pMenuSkin;
    }
    static COXMenuSkinClassic s_classicSkin;
    return &s_classicSkin;
}

void COXBitmapMenu::AddItemInfo(COXItemInfo* pItemInfo) {
    ASSERT(pItemInfo != nullptr);
    // Null and already-listed records are ignored, so the destructor deletes each record exactly
    // once.
    if (pItemInfo != nullptr && m_listItemInfos.Find(pItemInfo) == nullptr)
        m_listItemInfos.AddTail(pItemInfo);
}

COXItemInfo* COXBitmapMenu::FindItemInfo(ULONG_PTR nItemData) const {
    // Item data is treated as a record only when that pointer is in this menu's list; any other
    // value gives nullptr and is not dereferenced.
    COXItemInfo* pItemInfo = reinterpret_cast<COXItemInfo*>(nItemData);
    return pItemInfo != nullptr && m_listItemInfos.Find(pItemInfo) != nullptr ? pItemInfo : nullptr;
}

// ---------------------------------------------------------------------------
// Extents and measuring

void COXBitmapMenu::CalcExtents() {
    // The extents are reset so that they reflect only the items now in the menu; MeasureItem uses
    // them, so this must run before the menu is measured.
    m_nImageWidth = 0;
    m_nShortcutWidth = 0;
    m_nTextWidth = 0;

    NONCLIENTMETRICSA ncm = {};
    // cbSize and the size argument both give the shorter structure; the zero-initialised fields
    // beyond it stay 0.
    ncm.cbSize = kNonClientMetricsSize;
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &ncm, 0);
    // The default item is measured in bold, and every other item in the menu font.
    CFont fontMenu, fontBold;
    fontMenu.CreateFontIndirect(&ncm.lfMenuFont);
    LOGFONTA lfBold = ncm.lfMenuFont;
    lfBold.lfWeight = FW_BOLD;
    fontBold.CreateFontIndirect(&lfBold);

    CWnd* pMainWnd = AfxGetMainWnd();
    HWND hWndMeasure = pMainWnd != nullptr ? pMainWnd->GetSafeHwnd() : nullptr;
    // With no main window, GetDC(nullptr) measures on the screen.
    HDC hDC = ::GetDC(hWndMeasure);
    // On failure the widths stay 0 and m_nTextHeight keeps its earlier value.
    if (hDC == nullptr) {
        KWTRACE_ERROR(("COXBitmapMenu::CalcExtents: no device context (%lu)\n",
                       static_cast<unsigned long>(::GetLastError())));
        return;
    }
    CDCHandle dc(hDC);
    const int nMinImageWidth = GetMenuSkin()->GetMenuMetrics()->MinImageWidth;
    // With TRUE the default comes back as a position, matching i below; with no default it is
    // (UINT)-1, which matches no position, and GMDI_USEDISABLED lets a disabled default count too.
    const UINT nDefault = ::GetMenuDefaultItem(m_hMenu, TRUE, GMDI_USEDISABLED);
    HGDIOBJ hOldFont = nullptr;
    const int nCount = GetMenuItemCount();
    for (int i = 0; i < nCount; ++i) {
        HGDIOBJ hPrevious = ::SelectObject(
            hDC, static_cast<UINT>(i) == nDefault ? fontBold.m_hObject : fontMenu.m_hObject);
        // Only the font that was selected before the first item is kept, so it can be restored at
        // the end.
        if (hOldFont == nullptr)
            hOldFont = hPrevious;

        char szText[kMaxItemText + 1] = "";
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE | MIIM_SUBMENU | MIIM_DATA | MIIM_STRING;
        mii.dwTypeData = szText;
        mii.cch = kMaxItemText;
        // Items that cannot be read, and separators, add nothing to the extents.
        if (!::GetMenuItemInfoA(m_hMenu, i, TRUE, &mii) || (mii.fType & MFT_SEPARATOR))
            continue;
        CString strText = szText;
        // For a recorded item the record's text replaces the menu string, and its image widens the
        // image column to at least the skin's minimum.
        if (COXItemInfo* pItemInfo = FindItemInfo(mii.dwItemData)) {
            if (COXImageInfo* pImageInfo = pItemInfo->GetImageInfo())
                m_nImageWidth = std::max(
                    m_nImageWidth, std::max<int>(pImageInfo->GetImageSize().cx, nMinImageWidth));
            strText = pItemInfo->GetText();
        }
        CString strItem, strShortcut;
        SplitAtTab(strText, strItem, strShortcut);
        // Room for the submenu arrow.
        if (strText.Find('\t') < 0 && mii.hSubMenu != nullptr)
            strShortcut = "W";
        // Each extent is the largest over all items: if "Open\tCtrl+O" and "Recent files" are
        // present, the text column fits "Recent files" and the shortcut column fits "Ctrl+O".
        m_nTextWidth = std::max(m_nTextWidth, MeasureTextWidth(dc, strItem));
        m_nShortcutWidth = std::max(m_nShortcutWidth, MeasureTextWidth(dc, strShortcut));
    }
    // "A" in the font the last item was measured with (the menu font, or its
    // bold form after a default item); the context's own font without items.
    CRect rectA(0, 0, 0, 0);
    dc.DrawText("A", 1, rectA, DT_CALCRECT | DT_SINGLELINE);
    m_nTextHeight = rectA.Height();
    // The original font goes back before the context is released, so the local fonts, freed at the
    // end of the function, are not left selected.
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
    ::ReleaseDC(hWndMeasure, hDC);
}

// nID is looked up as a command ID, not a position; FindItemFromRect passes a submenu item's
// handle as its ID.
static BOOL IsSubmenuItem(HMENU hMenu, UINT nID) {
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_SUBMENU;
    return ::GetMenuItemInfoA(hMenu, nID, FALSE, &mii) && mii.hSubMenu != nullptr;
}

void COXBitmapMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    if (lpMeasureItemStruct == nullptr)
        return;
    COXMenuSkin* pSkin = GetMenuSkin();
    const OXMENUMETRICS* pMetrics = pSkin->GetMenuMetrics();
    // Items without data are not recorded: only submenu items among them get a height, and every
    // other field keeps what the caller set.
    if (lpMeasureItemStruct->itemData == 0) {
        if (IsSubmenuItem(m_hMenu, lpMeasureItemStruct->itemID))
            lpMeasureItemStruct->itemHeight = m_nTextHeight + pMetrics->TextPadding;
        return;
    }

    // All items get the same width from the menu-wide extents. With example metrics LeftMargin 2,
    // image 16, gap 4, text 80, shortcut gap 8, shortcut 40 and RightMargin 4, the width is 154;
    // with no shortcut the gap is left out too, giving 106.
    lpMeasureItemStruct->itemWidth = pMetrics->LeftMargin + m_nImageWidth + pMetrics->ImageTextGap +
                                     m_nTextWidth +
                                     (m_nShortcutWidth != 0 ? pMetrics->TextShortcutGap : 0) +
                                     m_nShortcutWidth + pMetrics->RightMargin;
    if (IsSeparatorID(lpMeasureItemStruct->itemID)) {
        lpMeasureItemStruct->itemHeight = pMetrics->SeparatorHeight;
        return;
    }

    COXItemInfo* pItemInfo = FindItemInfo(lpMeasureItemStruct->itemData);
    COXImageInfo* pImageInfo = pItemInfo != nullptr ? pItemInfo->GetImageInfo() : nullptr;
    // An item's height is the taller of its image part and its text part. For a 16-pixel image
    // with ImagePadding 4 the image part is 22; text 13 high with TextPadding 6 gives 19, so the
    // height is 22.
    const int nImageHeight = pImageInfo != nullptr
                                 ? pImageInfo->GetImageSize().cy + 2 + pMetrics->ImagePadding
                                 : pMetrics->ImagePadding;
    int nHeight = std::max(nImageHeight, m_nTextHeight + pMetrics->TextPadding);
    // The skin may change the height of the show-all item.
    if (lpMeasureItemStruct->itemID == ID_OX_SHOWALLITEMS)
        pSkin->MeasureShowAllItem(nHeight, this);
    lpMeasureItemStruct->itemHeight = nHeight;
}

// ---------------------------------------------------------------------------
// Drawing

void COXBitmapMenu::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (lpDrawItemStruct == nullptr || lpDrawItemStruct->hDC == nullptr)
        return;
    // Separators are drawn by the skin alone; other items get their rectangles from the platform's
    // state before the rarely used flags are added to it.
    CDCHandle dc(lpDrawItemStruct->hDC);
    const CRect rectItem(lpDrawItemStruct->rcItem);
    const UINT nID = lpDrawItemStruct->itemID;
    if (IsSeparatorID(nID)) {
        DrawItemSeparator(&dc, rectItem);
        return;
    }

    COXItemInfo* pItemInfo = FindItemInfo(lpDrawItemStruct->itemData);
    COXImageInfo* pImageInfo = pItemInfo != nullptr ? pItemInfo->GetImageInfo() : nullptr;
    const CString strText = pItemInfo != nullptr ? pItemInfo->GetText() : CString();
    UINT nState = lpDrawItemStruct->itemState;
    CRect rectButton, rectImage, rectText, rectShortcut;
    CalcItemRects(nState, pImageInfo, rectItem, rectButton, rectImage, rectText, rectShortcut);
    nState |= GetRarelyUsedState(rectItem);

    // Submenu items are drawn entirely by the skin's submenu drawing. Other items are drawn as
    // background, then image frame, then image, then text or the show-all mark, each painting over
    // the last.
    if (IsSubmenuItem(m_hMenu, nID)) {
        DrawSubmenuItem(&dc, nState, strText, pImageInfo, rectItem, rectButton, rectText,
                        rectShortcut);
        return;
    }
    DrawItemBackground(&dc, nState, pImageInfo, rectItem, rectButton);
    DrawImageFrame(&dc, nState, pImageInfo, rectButton);
    DrawItemImage(&dc, nState, pImageInfo, rectImage);
    if (nID == ID_OX_SHOWALLITEMS)
        DrawShowAllItem(&dc, rectItem, nState);
    else
        DrawItemText(&dc, nState, strText, rectText, rectShortcut);
}

int COXBitmapMenu::FindItemFromRect(const CRect& rectItem) {
    // The item's position is recovered by adding measured heights from a top of 0 until they pass
    // the rectangle's centre. For example, with heights 20, 5 and 20 and a centre at 30, the
    // running top is 20, 25 and then 45, which gives position 2; a centre below all items gives
    // -1.
    const int nCentre = rectItem.CenterPoint().y;
    int nTop = 0;
    const int nCount = GetMenuItemCount();
    for (int i = 0; i < nCount; ++i) {
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
        if (!::GetMenuItemInfoA(m_hMenu, i, TRUE, &mii))
            continue;
        MEASUREITEMSTRUCT mis = {};
        mis.CtlType = ODT_MENU;
        // A submenu item is measured with its handle as its ID, as IsSubmenuItem expects.
        mis.itemID = mii.hSubMenu != nullptr
                         ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(mii.hSubMenu))
                         : mii.wID;
        mis.itemData = mii.dwItemData;
        MeasureItem(&mis);
        nTop += static_cast<int>(mis.itemHeight);
        if (nCentre < nTop)
            return i;
    }
    return -1;
}

UINT COXBitmapMenu::GetRarelyUsedState(const CRect& rectItem) {
    CWnd* pMainWnd = AfxGetMainWnd();
    COXBitmapMenuOrganizer* pOrganizer =
        pMainWnd != nullptr ? COXBitmapMenuOrganizer::FindOrganizer(pMainWnd->GetSafeHwnd())
                            : nullptr;
    // Flags are added only when an organizer exists for the main window and it shortens menus.
    if (pOrganizer == nullptr || !pOrganizer->GetShortenedMenus())
        return 0;
    const int nPos = FindItemFromRect(rectItem);
    if (nPos < 0)
        return 0;
    auto isRarelyUsed = [&](int nItem) {
        // A submenu counts as rarely used when the organizer hides it; a command counts when the
        // organizer hides its ID, and a separator never counts.
        HMENU hSubmenu = ::GetSubMenu(m_hMenu, nItem);
        if (hSubmenu != nullptr)
            return pOrganizer->IsHiddenSubmenu(hSubmenu) != FALSE;
        UINT nItemID = ::GetMenuItemID(m_hMenu, nItem);
        return !IsSeparatorID(nItemID) && pOrganizer->IsHiddenCommand(nItemID) != FALSE;
    };
    if (!isRarelyUsed(nPos))
        return 0;
    // Runs of rarely used items are marked at their ends. With positions 3 to 5 hidden, 3 gets
    // HIDDEN|HIDDENFIRST, 4 only HIDDEN and 5 HIDDEN|HIDDENLAST; position 0 never gets
    // HIDDENFIRST.
    UINT nState = OXODS_HIDDEN;
    if (nPos > 0 && !isRarelyUsed(nPos - 1))
        nState |= OXODS_HIDDENFIRST;
    if (nPos + 1 < GetMenuItemCount() && !isRarelyUsed(nPos + 1))
        nState |= OXODS_HIDDENLAST;
    return nState;
}

void COXBitmapMenu::CalcItemRects(UINT nState, COXImageInfo* pImageInfo, const CRect& rectItem,
                                  CRect& rectButton, CRect& rectImage, CRect& rectText,
                                  CRect& rectShortcut) {
    // This and the drawing methods below hand the work to the current menu skin along with this
    // menu, so the look depends wholly on the skin.
    GetMenuSkin()->CalcItemRects(nState, pImageInfo, rectItem, rectButton, rectImage, rectText,
                                 rectShortcut, this);
}

void COXBitmapMenu::DrawItemBackground(CDC* pDC, UINT nState, COXImageInfo* pImageInfo,
                                       const CRect& rectItem, const CRect& rectButton) {
    GetMenuSkin()->DrawItemBackground(pDC, nState, pImageInfo, rectItem, rectButton, this);
}

void COXBitmapMenu::DrawImageFrame(CDC* pDC, UINT nState, COXImageInfo* pImageInfo,
                                   const CRect& rectButton) {
    GetMenuSkin()->DrawImageFrame(pDC, nState, pImageInfo, rectButton, this);
}

void COXBitmapMenu::DrawItemImage(CDC* pDC, UINT nState, COXImageInfo* pImageInfo,
                                  const CRect& rectImage) {
    GetMenuSkin()->DrawItemImage(pDC, nState, pImageInfo, rectImage, this);
}

void COXBitmapMenu::DrawItemText(CDC* pDC, UINT nState, const CString& strText,
                                 const CRect& rectText, const CRect& rectShortcut) {
    GetMenuSkin()->DrawItemText(pDC, nState, strText, rectText, rectShortcut, this);
}

void COXBitmapMenu::DrawItemSeparator(CDC* pDC, const CRect& rectItem) {
    GetMenuSkin()->DrawItemSeparator(pDC, rectItem, this);
}

void COXBitmapMenu::DrawSubmenuItem(CDC* pDC, UINT nState, const CString& strText,
                                    COXImageInfo* pImageInfo, const CRect& rectItem,
                                    const CRect& rectButton, const CRect& rectText,
                                    const CRect& rectShortcut) {
    GetMenuSkin()->DrawSubmenuItem(pDC, nState, strText, pImageInfo, rectItem, rectButton, rectText,
                                   rectShortcut, this);
}

void COXBitmapMenu::DrawShowAllItem(CDC* pDC, const CRect& rectItem, UINT nState) {
    GetMenuSkin()->DrawShowAllItem(pDC, rectItem, nState, this);
}

// ---------------------------------------------------------------------------
// The popup-menu class

void PASCAL COXBitmapMenu::RegisterPopupMenuClass() {
    // The saved procedure also marks that the class has been handled, so later menus return here
    // at once.
    if (s_pfnPopupMenuProc != nullptr)
        return;
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    // "#32768" is the platform's popup-menu class; its description is copied so that the new class
    // differs only in its procedure, instance and style.
    if (!::GetClassInfoExA(nullptr, "#32768", &wc) || wc.lpfnWndProc == nullptr) {
        KWTRACE_ERROR(("COXBitmapMenu::RegisterPopupMenuClass: no popup-menu class (%lu)\n",
                       static_cast<unsigned long>(::GetLastError())));
        return;
    }
    // Kept before the class exists: a popup may be created as soon as it does.
    // A failed registration leaves the platform's class in charge, so it is
    // not tried again.
    s_pfnPopupMenuProc = wc.lpfnWndProc;
    wc.lpfnWndProc = PopupMenuClassProc;
    wc.hInstance = AfxGetInstanceHandle();
    // The drop shadow is removed and the area under the popup is saved.
    wc.style = (wc.style & ~CS_DROPSHADOW) | CS_SAVEBITS;
    wc.lpszClassName = "#32768";
    if (!::RegisterClassExA(&wc))
        KWTRACE_ERROR(("COXBitmapMenu::RegisterPopupMenuClass: RegisterClassEx failed (%lu)\n",
                       static_cast<unsigned long>(::GetLastError())));
}

LRESULT CALLBACK COXBitmapMenu::PopupMenuClassProc(HWND hWnd, UINT nMsg, WPARAM wParam,
                                                   LPARAM lParam) {
    // The skin is fetched for each message, so a change of skin reaches popups that are already
    // open; the skin gets the platform procedure to pass messages on to.
    return GetMenuSkin()->PopupMenuProc(s_pfnPopupMenuProc, hWnd, nMsg, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Command-UI update

void PASCAL COXBitmapMenu::UpdateMenuCmdUI(CMenu* pPopupMenu, CWnd* pTarget, UINT /*nIndex*/,
                                           BOOL bSysMenu) {
    // System menus, and calls without a menu handle or target, are left untouched.
    if (bSysMenu || pPopupMenu == nullptr || pPopupMenu->m_hMenu == nullptr || pTarget == nullptr)
        return;
    CBitmapMenuCmdUI state;
    state.m_pMenu = pPopupMenu;
    // The menu that holds the popup: the popup itself while the framework tracks
    // it, else the top-level window menu of the target's frame that contains it.
    if (CMenu::GetTrackingMenu() == pPopupMenu->m_hMenu) {
        state.m_pParentMenu = pPopupMenu;
    } else {
        CWnd* pParent = pTarget->GetTopLevelParent();
        HMENU hParentMenu = pParent != nullptr ? ::GetMenu(pParent->GetSafeHwnd()) : nullptr;
        const int nParentCount = hParentMenu != nullptr ? ::GetMenuItemCount(hParentMenu) : 0;
        for (int i = 0; i < nParentCount; ++i) {
            if (::GetSubMenu(hParentMenu, i) == pPopupMenu->m_hMenu) {
                state.m_pParentMenu = CMenu::FromHandle(hParentMenu);
                break;
            }
        }
    }

    CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pTarget);
    // Automatic disabling of commands without a handler applies only to frames that ask for it,
    // and never to IDs of 0xF000 and above.
    const BOOL bAutoMenuEnable = pFrame != nullptr && pFrame->m_bAutoMenuEnable;
    state.m_nIndexMax = static_cast<UINT>(pPopupMenu->GetMenuItemCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = pPopupMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
        // GetMenuItemID gives 0 for a separator and -1 for an item that opens a submenu.
        if (state.m_nID == 0)
            continue; // separator
        if (state.m_nID == static_cast<UINT>(-1)) {
            // A submenu follows its first item, unless that is a separator or
            // another submenu; it is never disabled for want of a handler.
            state.m_pSubMenu = pPopupMenu->GetSubMenu(static_cast<int>(state.m_nIndex));
            if (state.m_pSubMenu == nullptr)
                continue;
            state.m_nID = state.m_pSubMenu->GetMenuItemID(0);
            if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1))
                continue;
            state.DoUpdate(pTarget, FALSE);
        } else {
            state.m_pSubMenu = nullptr;
            state.DoUpdate(pTarget, bAutoMenuEnable && state.m_nID < 0xF000);
        }
        // A handler that removed items: go on after the run of this command.
        const UINT nCount = static_cast<UINT>(pPopupMenu->GetMenuItemCount());
        if (nCount < state.m_nIndexMax) {
            // The index moves back by the number of removed items. For example, with 10 items and
            // 2 removed at index 4, it becomes 2 and then skips past any following items with this
            // command's ID; the loop's increment moves it on from there.
            state.m_nIndex -= state.m_nIndexMax - nCount;
            while (state.m_nIndex < nCount &&
                   pPopupMenu->GetMenuItemID(static_cast<int>(state.m_nIndex)) == state.m_nID)
                ++state.m_nIndex;
        }
        // The limit always follows the current count, so items added by a handler are updated as
        // well.
        state.m_nIndexMax = nCount;
    }
}

// The record's text changes and the item stays owner-drawn; any owner-drawn
// item counts, also one that shows a radio check (the platform's own text
// would turn it into a plain string item).
void CBitmapMenuCmdUI::SetText(LPCTSTR lpszText) {
    // Updates routed for a submenu's first item do not rename anything.
    if (m_pMenu == nullptr || m_pMenu->m_hMenu == nullptr || m_pSubMenu != nullptr)
        return;
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_SUBMENU;
    // m_nIndex is a position, so the item is read by position.
    if (!::GetMenuItemInfoA(m_pMenu->m_hMenu, m_nIndex, TRUE, &mii) || mii.hSubMenu != nullptr)
        return;
    COXBitmapMenu* pBitmapMenu = DYNAMIC_DOWNCAST(COXBitmapMenu, m_pMenu);
    if ((mii.fType & MFT_OWNERDRAW) && pBitmapMenu != nullptr) {
        if (COXItemInfo* pItemInfo = pBitmapMenu->FindItemInfo(mii.dwItemData)) {
            // Null text is stored as an empty string.
            pItemInfo->SetText(lpszText != nullptr ? lpszText : "");
            return;
        }
    }
    // Items without a record of this menu take the framework's own handling.
    CCmdUI::SetText(lpszText);
}

// ---------------------------------------------------------------------------
// The checker brush

HBRUSH PASCAL COXBitmapMenu::CreateCheckerBrush(COLORREF crColor1, COLORREF crColor2) {
    // An 8 by 8 one-bit DIB whose colour table holds crColor1 for bit 0 and crColor2 for bit 1, in
    // blue, green, red order.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
    } info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = 8;
    info.header.biHeight = 8;
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.header.biCompression = BI_RGB;
    info.colors[0] = {GetBValue(crColor1), GetGValue(crColor1), GetRValue(crColor1), 0};
    info.colors[1] = {GetBValue(crColor2), GetGValue(crColor2), GetRValue(crColor2), 0};
    // Rows are padded to 32 bits; each alternates the colours pixel by pixel.
    DWORD rows[8];
    for (int y = 0; y < 8; ++y)
        rows[y] = (y % 2 == 0) ? 0xAA : 0x55;

    HDC hScreen = ::GetDC(nullptr);
    // The screen context is used only to create the bitmap and is released at once; null is
    // returned if it or the bitmap cannot be made.
    if (hScreen == nullptr)
        return nullptr;
    HBITMAP hBitmap = ::CreateDIBitmap(hScreen, &info.header, CBM_INIT, rows,
                                       reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, hScreen);
    if (hBitmap == nullptr)
        return nullptr;
    // The caller receives the brush, or null; the bitmap itself is not kept.
    HBRUSH hBrush = ::CreatePatternBrush(hBitmap);
    ::DeleteObject(hBitmap);
    return hBrush;
}
