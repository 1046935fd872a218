// HotListDlg.cpp: the hot-list chooser.
#include "HotListDlg.h"

#include "HotLists.h"
#include "SlicedImageList.h"
#include "resource.h"

#include "framework/DataExchange.h"

#include <vector>

namespace {

// The same image serves as the normal and the selected image, so a group's icon stays the same
// when it is chosen.
const int kGroupImage = 1; // the orange folder of the tree bitmap

} // namespace

BEGIN_MESSAGE_MAP(CHotListDlg, CDialog)
ON_WM_CTLCOLOR()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
ON_NOTIFY(TVN_ITEMEXPANDING, IDC_HOTLIST_TREE, &CHotListDlg::OnItemExpanding)
END_MESSAGE_MAP()

CHotListDlg::CHotListDlg(CWnd* pParent) : COXShadowedWnd<CDialog>(IDD_HOTLIST), m_nSelectedID(-1) {
    m_pParentWnd = pParent;
}

void CHotListDlg::DoDataExchange(CDataExchange* pDX) {
    COXShadowedWnd<CDialog>::DoDataExchange(pDX);
    // Attaching the tree here is what gives m_tree a window once the base OnInitDialog has run.
    DDX_Control(pDX, IDC_HOTLIST_TREE, m_tree);
}

BOOL CHotListDlg::OnInitDialog() {
    COXShadowedWnd<CDialog>::OnInitDialog();
    if (m_brushWhite.GetSafeHandle() == nullptr)
        m_brushWhite.CreateSolidBrush(RGB(255, 255, 255));
    // This must follow the base OnInitDialog. Before it, m_tree has no window and InitTree returns
    // FALSE.
    InitTree();
    return TRUE;
}

void CHotListDlg::OnOK() {
    // With no caret item, m_nSelectedID keeps its old value: -1 from the constructor, or an
    // earlier OK's ID if the object is shown again.
    HTREEITEM hCaret = m_tree.GetSelectedItem();
    if (hCaret != nullptr)
        m_nSelectedID = static_cast<int>(m_tree.GetItemData(hCaret));
    COXShadowedWnd<CDialog>::OnOK();
}

BOOL CHotListDlg::InitTree() {
    if (m_tree.GetSafeHwnd() == nullptr)
        return FALSE;
    CreateSlicedImageList(m_images, IDB_TREE_IMAGES, 16, 17, 4);
    m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    m_tree.SelectItem(nullptr);
    m_tree.DeleteAllItems();
    // The parent ID -1 asks the store for the top-level groups.
    InsertGroupItems(TVI_ROOT, -1);
    HTREEITEM hFirst = m_tree.GetRootItem();
    if (hFirst != nullptr) {
        m_tree.SetFocus();
        m_tree.SelectItem(hFirst);
        // Each Expand call fills its group through OnItemExpanding, so opening the dialog inserts
        // the whole group tree.
        ExpandAll();
    }
    return TRUE;
}

void CHotListDlg::InsertGroupItems(HTREEITEM hParent, int nParentID) {
    CHotLists* pStore = CHotLists::GetInstance();
    // Copies first: the store's search cursor is shared, and the children's
    // own queries below must not run inside its walk.
    std::vector<CHotLists::HOTLISTENTRY> groups;
    // Only group records are kept; call links under the same parent are skipped.
    for (CHotLists::HOTLISTENTRY* pEntry = pStore->FindFirst(nParentID, CTreeStore::FIND_BY_PARENT);
         pEntry != nullptr; pEntry = pStore->FindNext(nParentID, CTreeStore::FIND_BY_PARENT))
        if (pEntry->IsGroup != 0)
            groups.push_back(*pEntry);
    for (const CHotLists::HOTLISTENTRY& group : groups) {
        TVINSERTSTRUCT insert = {};
        insert.hParent = hParent;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
        insert.item.pszText = const_cast<LPSTR>(group.Name.GetString());
        insert.item.iImage = kGroupImage;
        insert.item.iSelectedImage = kGroupImage;
        insert.item.lParam = group.ID;
        // A child count of 1 shows an expand button before any child exists. Without it, the item
        // could not be expanded and TVN_ITEMEXPANDING would never fill it.
        insert.item.cChildren = pStore->HasChildGroups(group.ID) ? 1 : 0;
        m_tree.InsertItem(&insert);
    }
}

void CHotListDlg::ExpandAll() {
    HTREEITEM hItem = m_tree.GetRootItem();
    while (hItem != nullptr) {
        // Expand raises TVN_ITEMEXPANDING before it returns, so the children exist when
        // GetChildItem looks for them.
        if (m_tree.ItemHasChildren(hItem))
            m_tree.Expand(hItem, TVE_EXPAND);
        // This walks the tree in preorder: first child, otherwise the next sibling of the nearest
        // item that has one. With A holding B (childless) and C after A, the order is A, B, then C
        // after climbing from B to A.
        HTREEITEM hNext = m_tree.GetChildItem(hItem);
        for (HTREEITEM hUp = hItem; hNext == nullptr && hUp != nullptr;
             hUp = m_tree.GetParentItem(hUp))
            hNext = m_tree.GetNextSiblingItem(hUp);
        hItem = hNext;
    }
}

void CHotListDlg::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult) {
    const NMTREEVIEW* pNMTreeView = reinterpret_cast<const NMTREEVIEW*>(pNMHDR);
    HTREEITEM hItem = pNMTreeView->itemNew.hItem;
    // Filling happens only on an item never expanded that has no children, so collapsing and
    // opening it again adds no duplicates.
    if ((m_tree.GetItemState(hItem, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE) == 0 &&
        m_tree.GetChildItem(hItem) == nullptr)
        InsertGroupItems(hItem, static_cast<int>(m_tree.GetItemData(hItem)));
    *pResult = 0;
}

HBRUSH CHotListDlg::OnCtlColor(CDC*, CWnd*, UINT) {
    return static_cast<HBRUSH>(m_brushWhite.GetSafeHandle());
}

BOOL CHotListDlg::OnEraseBkgnd(CDC* pDC) {
    CRect rcClient;
    // The whole client area is painted white, and returning TRUE tells Windows the background is
    // done.
    GetClientRect(&rcClient);
    ::FillRect(pDC->GetSafeHdc(), &rcClient, static_cast<HBRUSH>(m_brushWhite.GetSafeHandle()));
    return TRUE;
}

void CHotListDlg::OnDestroy() {
    COXShadowedWnd<CDialog>::OnDestroy();
    m_brushWhite.DeleteObject();
}
