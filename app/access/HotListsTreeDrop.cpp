// HotListsTreeDrop.cpp: how call links enter and leave the hot-lists tree: the
// drop filter, the clipboard, the drag of the tree's items and the drops on
// the tree, with its OLE drop target.
#include "HotListsTree.h"

#include "HotLists.h"

#include "framework/WinApp.h"

#include <shellapi.h>

#include <cstring>
#include <algorithm>
#include <set>
#include <vector>

namespace {

// A copy of the list's block in new global memory for the clipboard or a
// drag; null when memory is short.
HGLOBAL CopyBlock(const CDropFileList& fileList) {
    // Moveable, shared memory, because the clipboard and the OLE data source each take over a
    // global handle; the callers build the list's block first, so its size and bytes are final
    // here.
    HGLOBAL hGlobal =
        ::GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, fileList.GetBlockSize());
    if (hGlobal == nullptr)
        return nullptr;
    void* pData = ::GlobalLock(hGlobal);
    // If the lock fails, the handle is freed here, since no caller would ever receive it.
    if (pData == nullptr) {
        ::GlobalFree(hGlobal);
        return nullptr;
    }
    memcpy(pData, fileList.GetBlock(), fileList.GetBlockSize());
    ::GlobalUnlock(hGlobal);
    return hGlobal;
}

// The paths of a drop, in order, each of up to MAX_PATH characters.
std::vector<CString> DroppedPaths(HDROP hDrop) {
    std::vector<CString> paths;
    // The index 0xFFFFFFFF asks DragQueryFile for the number of files rather than a path.
    const UINT nFiles = ::DragQueryFile(hDrop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < nFiles; ++i) {
        // The zeroed buffer always ends in a null, and a query that copies nothing adds no path,
        // so the result may hold fewer paths than nFiles.
        char szPath[MAX_PATH] = {};
        if (::DragQueryFile(hDrop, i, szPath, MAX_PATH) > 0)
            paths.push_back(szPath);
    }
    return paths;
}

} // namespace

// ---------------------------------------------------------------------------
// The drop filter

void CHotListsTree::SetDropFilter(DWORD dwFlags, LPCTSTR lpszExtension) {
    m_dwDropFlags = dwFlags;
    // A null extension is stored as an empty string, so MatchesDropFilter always compares against
    // a real string.
    m_strDropExtension = lpszExtension != nullptr ? lpszExtension : "";
}

// Checks a path against the drop flags. A path that cannot be read fails, a folder depends only on
// DROP_FOLDERS, a device always fails, and a file needs DROP_FILES and, if DROP_EXTENSION is set,
// the extension as well.
BOOL CHotListsTree::MatchesDropFilter(LPCTSTR lpszPath) const {
    const DWORD dwAttributes = ::GetFileAttributes(lpszPath);
    // A missing path, or one whose attributes cannot be read, is refused.
    if (dwAttributes == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    if (dwAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return (m_dwDropFlags & DROP_FOLDERS) != 0;
    if ((dwAttributes & FILE_ATTRIBUTE_DEVICE) || !(m_dwDropFlags & DROP_FILES))
        return FALSE;
    // Without DROP_EXTENSION, any file is accepted whatever its name.
    if (!(m_dwDropFlags & DROP_EXTENSION))
        return TRUE;
    const CString strPath(lpszPath);
    // The name starts after the last backslash or slash, so a dot in a folder name is not counted:
    // "C:\a.d\b" gives "b". With neither separator, -1 + 1 = 0 keeps the whole path.
    const CString strName =
        strPath.Mid(std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/')) + 1);
    const int nPoint = strName.ReverseFind('.');
    // The comparison starts at the last dot and includes it, so the stored extension needs its
    // dot: "x.b.zel" gives ".zel". A name with no dot never matches.
    return nPoint >= 0 && strName.Mid(nPoint).CompareNoCase(m_strDropExtension) == 0;
}

// ---------------------------------------------------------------------------
// The clipboard

void CHotListsTree::CollectSelectionFiles(CDropFileList& fileList, BOOL bFiltered,
                                          CKWArray<HOTLISTTREEITEM>* pDragItems) {
    // The selection is gathered from the root down. A group stands for every call that
    // CollectGroupCalls finds below it, and a call link stands for itself.
    CKWArray<HOTLISTTREEITEM> selected(0, 10);
    CollectSelected(selected, GetRootItem());
    CKWArray<HOTLISTTREEITEM> groupCalls(0, 10);
    for (int i = 0; i < selected.GetSize(); ++i) {
        const HOTLISTTREEITEM& item = selected.GetAt(i);
        CKWArray<HOTLISTTREEITEM> links(0, 10);
        if (item.IsGroup) {
            CollectGroupCalls(links, item.hItem);
            groupCalls.Append(links);
        } else {
            links.Add(item);
        }
        for (int j = 0; j < links.GetSize(); ++j) {
            const CString& strTarget = links.GetAt(j).Target;
            // The clipboard passes bFiltered TRUE and copies only targets that match the drop
            // filter; a drag passes FALSE and carries every target.
            if (!bFiltered || MatchesDropFilter(strTarget))
                fileList.Add(strTarget);
        }
    }
    // The drag items are the selected items followed by the calls inside selected groups.
    // MoveDragItems later skips those calls, because they move with their group.
    if (pDragItems != nullptr) {
        pDragItems->Copy(selected);
        pDragItems->Append(groupCalls);
    }
    // The block is built once, after the last Add, and CopyBlock copies it as it is.
    fileList.BuildBlock();
}

void CHotListsTree::CopyToClipboard() {
    // With nothing selected, the clipboard is left as it was.
    if (CountSelected() == 0)
        return;
    CDropFileList fileList;
    CollectSelectionFiles(fileList, TRUE, nullptr);
    // If another window holds the clipboard, the copy is dropped without notice.
    if (!::OpenClipboard(m_hWnd))
        return;
    CWaitCursor wait;
    ::EmptyClipboard();
    HGLOBAL hGlobal = CopyBlock(fileList);
    // On success the clipboard owns the memory, so it is freed here only when SetClipboardData
    // refuses it. If CopyBlock fails, the clipboard is left empty.
    if (hGlobal != nullptr && ::SetClipboardData(CF_HDROP, hGlobal) == nullptr)
        ::GlobalFree(hGlobal);
    ::CloseClipboard();
}

void CHotListsTree::PasteFromClipboard(HTREEITEM hItem) {
    COleDataObject data;
    if (data.AttachClipboard())
        PasteFromDataObject(&data, hItem);
}

BOOL CHotListsTree::PasteFromDataObject(COleDataObject* pDataObject, HTREEITEM hItem) {
    if (pDataObject == nullptr || !pDataObject->IsDataAvailable(CF_HDROP))
        return FALSE;
    // Only an HGLOBAL medium is asked for, because the handle is read as an HDROP.
    FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium = {};
    if (!pDataObject->GetData(CF_HDROP, &medium, &format))
        return FALSE;
    BOOL bTaken = FALSE;
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal != nullptr) {
        AddDroppedFiles(static_cast<HDROP>(medium.hGlobal), hItem);
        bTaken = TRUE;
    }
    ::ReleaseStgMedium(&medium);
    return bTaken;
}

BOOL CHotListsTree::AddDroppedFiles(HDROP hDrop, HTREEITEM hItem) {
    const std::vector<CString> paths = DroppedPaths(hDrop);
    if (paths.empty())
        return FALSE;
    // Links below a link would be out of every walk (collecting, copying,
    // validating enter groups only): a paste on a call link goes to its list.
    RECORD record;
    // An item without a record, such as a null handle, is kept as the target.
    if (GetItemRecord(hItem, record) && !record.IsGroup)
        hItem = GetParentItem(hItem);
    // Pasted paths are not checked against the drop filter, unlike files dropped from outside.
    for (const CString& strPath : paths)
        AddCallLink(hItem, strPath, MakeLinkName(strPath));
    return TRUE;
}

// ---------------------------------------------------------------------------
// Dragging the tree's items

BOOL CHotListsTree::BuildDropFileList(CDropFileList& fileList) {
    // Cleared first, so a drag that is refused leaves no items behind to turn a later drop into a
    // move.
    m_dragItems.RemoveAll();
    if (CountSelected() == 0)
        return FALSE;
    CollectSelectionFiles(fileList, FALSE, &m_dragItems);
    // Returns TRUE even when no target made it into fileList, for example a selection of empty
    // groups.
    return m_dragItems.GetSize() > 0;
}

void CHotListsTree::OnBeginDrag(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    CDropFileList fileList;
    if (!BuildDropFileList(fileList))
        return;
    HGLOBAL hGlobal = CopyBlock(fileList);
    COleDataSource source;
    // Once cached, the memory belongs to the data source. With no memory there is no drag at all.
    if (hGlobal != nullptr && source.CacheGlobalData(CF_HDROP, hGlobal))
        source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    else if (hGlobal != nullptr)
        ::GlobalFree(hGlobal);
    // Whatever became of the drag, a later drop from elsewhere must not be
    // taken for this one.
    m_dragItems.RemoveAll();
}

// ---------------------------------------------------------------------------
// Drops

void CHotListsTree::OnDropFiles(HDROP hDropInfo) {
    // Shell drops through WM_DROPFILES take the same path as OLE drops.
    DropFiles(hDropInfo);
}

void CHotListsTree::DropFiles(HDROP hDrop) {
    // The target is the selected item, which OnDragOver sets to the item under the cursor.
    HTREEITEM hTarget = GetSelectedItem();
    if (HasRecord(hTarget)) {
        // Drag items exist only while this tree's own drag is running, so they mark the drop as a
        // move within the tree.
        if (m_dragItems.GetSize() > 0)
            MoveDragItems(hTarget);
        else
            AddFilesFromOutside(hDrop, hTarget);
    }
    ::DragFinish(hDrop);
}

void CHotListsTree::AddFilesFromOutside(HDROP hDrop, HTREEITEM hTarget) {
    // Outside files go only into groups. A drop on a call link is ignored here, while a paste goes
    // to the link's parent.
    if (!IsGroupItem(hTarget))
        return;
    const std::vector<CString> paths = DroppedPaths(hDrop);
    for (const CString& strPath : paths) {
        if (MatchesDropFilter(strPath))
            AddCallLink(hTarget, strPath, MakeLinkName(strPath));
    }
}

void CHotListsTree::MoveDragItems(HTREEITEM hTarget) {
    RECORD target;
    if (!GetItemRecord(hTarget, target))
        return;
    const HTREEITEM hRoot = GetRootItem();
    // Items below a dragged group go with it; on their own they would be
    // moved out of it, or (for a group dropped on itself) re-added in place.
    std::set<HTREEITEM> draggedGroups;
    for (int i = 0; i < m_dragItems.GetSize(); ++i) {
        if (m_dragItems.GetAt(i).IsGroup)
            draggedGroups.insert(m_dragItems.GetAt(i).hItem);
    }
    auto insideDraggedGroup = [&](HTREEITEM hItem) {
        for (HTREEITEM h = GetParentItem(hItem); h != nullptr; h = GetParentItem(h)) {
            if (draggedGroups.count(h) != 0)
                return true;
        }
        return false;
    };
    // Every dragged item goes to the item it was dropped on.
    CKWArray<HOTLISTTREEITEM> items(m_dragItems);
    // The loop runs on a copy, and the drag is marked over before any item moves.
    m_dragItems.RemoveAll();
    for (int i = 0; i < items.GetSize(); ++i) {
        const HOTLISTTREEITEM& dragged = items.GetAt(i);
        RECORD record;
        // Earlier moves delete items and add new ones, so a handle taken when the drag began may
        // no longer exist.
        if (!ItemExists(dragged.hItem) || insideDraggedGroup(dragged.hItem) ||
            !GetItemRecord(dragged.hItem, record))
            continue;
        // Read before DeleteItem, so the old parent's expand button can be updated afterwards.
        HTREEITEM hOldParent = GetParentItem(dragged.hItem);
        if (record.IsGroup && target.IsGroup) {
            // A group dropped on itself or on one of its descendants is skipped, since moving it
            // there would make the group its own ancestor.
            if (dragged.hItem == hTarget || IsAncestorOf(dragged.hItem, hTarget))
                continue;
            // Filled before the record moves, or the fill would show it too.
            FillChildItems(hTarget);
            Store().RemoveEntry(record.ID);
            // The entry is removed and added again with the new parent, which is how a group
            // changes parent in the store.
            record.ParentID = target.ID;
            Store().AddEntry(record);
            DeleteItem(dragged.hItem);
            AddRecordItem(hTarget, record);
            Expand(hTarget, TVE_EXPAND);
        } else {
            // Here a call may land only on a group other than the root. A group dropped on a call
            // link also comes here and is skipped.
            if (!target.IsGroup || hTarget == hRoot)
                continue;
            Store().RemoveEntry(record.ID);
            DeleteItem(dragged.hItem);
            // The call is made again below the target, named after its displayed text.
            AddCallLink(hTarget, record.Target, dragged.Text);
        }
        // The item data holds the record ID. A parent with no entries left in the store loses its
        // expand button.
        if (hOldParent != nullptr &&
            !Store().HasChildren(static_cast<int>(GetItemData(hOldParent))))
            SetHasChildren(hOldParent, FALSE);
    }
}

// ---------------------------------------------------------------------------
// The drop target

DROPEFFECT CHotListsTreeDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD,
                                               CPoint point) {
    CHotListsTree* pTree = dynamic_cast<CHotListsTree*>(pWnd);
    if (pTree == nullptr)
        return DROPEFFECT_NONE;
    HTREEITEM hItem = pTree->HitTest(point);
    if (hItem != nullptr) {
        // Each hover selects the item under the cursor, and that selection is where DropFiles
        // drops.
        pTree->SetFocus();
        pTree->SelectItem(hItem);
    }
    if (pDataObject == nullptr || !pDataObject->IsDataAvailable(CF_HDROP))
        return DROPEFFECT_NONE;
    // The effect depends only on where the drag began: MOVE inside this tree, COPY from outside.
    // The key state is ignored.
    return pTree->GetDragItems().GetSize() > 0 ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

void CHotListsTreeDropTarget::OnDragLeave(CWnd* pWnd) {
    COleDropTarget::OnDragLeave(pWnd);
}

BOOL CHotListsTreeDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT, CPoint) {
    CHotListsTree* pTree = dynamic_cast<CHotListsTree*>(pWnd);
    if (pTree == nullptr || pDataObject == nullptr)
        return FALSE;
    // DropFiles calls DragFinish on this handle when it is done.
    HGLOBAL hGlobal = pDataObject->GetGlobalData(CF_HDROP);
    if (hGlobal == nullptr)
        return FALSE;
    pTree->DropFiles(static_cast<HDROP>(hGlobal));
    return TRUE;
}
