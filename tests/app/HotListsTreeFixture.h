// HotListsTreeFixture.h: what the tests of the hot-lists tree, its drops and
// the hot-list dialog share: a hot-list store of the test's own with real
// recording files behind its call links, the test program's main window
// standing in for the main frame (it keeps what the tree asks it to play and
// open), and outlines of the tree and the store to compare.
//
// The sample store, in store order (groups marked *; each link's Target is a
// file of the test's "calls" folder, named as its label):
//   0 *Links to Recordings...        top level, the root item
//   1   *Important Calls
//   2     a.zel
//   3     b.zel
//   4   *Won Sales
//   5     *Region
//   6       c.zel
//   7   *Lost Sales
//   8   *Personal
#pragma once

#include "TreeOutline.h"
#include "CallListHost.h"
#include "HotLists.h"
#include "HotListsTree.h"

#include "tests/app/DropBlock.h"
#include "tests/app/ClipboardTestKit.h"
#include "tests/app/StoreTestFolders.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/RecordingFixtures.h"
#include "tests/support/TempFolder.h"

#include "Common/DropFileList.h"
#include "Common/PlaybackManager.h"

#include "framework/WinApp.h"
#include "framework/Wnd.h"

#include <shellapi.h>

#include <cstring>
#include <string>
#include <vector>

inline void AddHotListRecord(int nID, int nParentID, const char* pszName,
                             const std::string& target) {
    CTreeStore::ENTRY entry{};
    entry.ID = nID;
    entry.ParentID = nParentID;
    entry.Name = pszName;
    entry.Target = target.c_str();
    entry.IsGroup = target.empty() ? 1 : 0;
    CHotLists::GetInstance()->AddEntry(entry);
}

// A recording the playback engine can load: a version 4 header and one
// second of mu-law silence.
inline std::string RecordingBytes() {
    RecordingFields fields;
    fields.format = 7; // mu-law
    fields.duration = 1;
    return MakeHeaderV2to4(4, 1440, fields) + std::string(8000, '\xFF');
}

// The test's folders and files: configuration folders of its own, and a
// "calls" folder of recordings.
class CHotListsTestFiles {
public:
    CHotListsTestFiles() : m_config("hotlists") {
        m_calls = m_temp.File("calls\\");
        ::CreateDirectoryA(m_calls.c_str(), nullptr);
    }
    ~CHotListsTestFiles() { delete CHotLists::GetInstance(); }

    // A path in the calls folder; with bCreate the recording file is made.
    std::string Call(const char* pszName, bool bCreate = true) const {
        const std::string path = m_calls + pszName;
        if (bCreate)
            WriteWholeFile(path, RecordingBytes());
        return path;
    }
    const std::string& CallsFolder() const { return m_calls; }
    std::string File(const char* pszName) const { return m_temp.File(pszName); }

    void FillSampleStore() const {
        AddHotListRecord(0, -1, "Links to Recordings...", "");
        AddHotListRecord(1, 0, "Important Calls", "");
        AddHotListRecord(2, 1, "a.zel", Call("a.zel"));
        AddHotListRecord(3, 1, "b.zel", Call("b.zel"));
        AddHotListRecord(4, 0, "Won Sales", "");
        AddHotListRecord(5, 4, "Region", "");
        AddHotListRecord(6, 5, "c.zel", Call("c.zel"));
        AddHotListRecord(7, 0, "Lost Sales", "");
        AddHotListRecord(8, 0, "Personal", "");
    }

private:
    CStoreTestFolders m_config;
    CTempFolder m_temp;
    std::string m_calls;
};

// The records below nParentID, in store order (TreeOutline.h).
inline std::string StoreOutline(int nParentID = -1) {
    return StoreOutlineOf(*CHotLists::GetInstance(), nParentID);
}

// The paths of a file-drop list.
inline std::vector<std::string> DropPaths(HDROP hDrop) {
    std::vector<std::string> paths;
    const UINT nFiles = ::DragQueryFileA(hDrop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < nFiles; ++i) {
        char szPath[MAX_PATH] = {};
        ::DragQueryFileA(hDrop, i, szPath, MAX_PATH);
        paths.push_back(szPath);
    }
    return paths;
}

// The context menu's play command nCmd on the item loads and plays the
// recording at loaded; the engine is unloaded after.
template <class TTree>
void ExpectPlayCommandPlays(TTree& tree, UINT nCmd, const char* pszItem,
                            const std::string& loaded) {
    CPlaybackManager* pEngine = CPlaybackManager::GetInstance();
    tree.RunContextCommand(nCmd, FindItem(tree, pszItem));
    EXPECT_TRUE(pEngine->IsLoaded()) << pszItem;
    EXPECT_EQ(std::string(pEngine->GetRecordFile()->GetPath()), loaded) << pszItem;
    EXPECT_TRUE(pEngine->IsPlaying()) << pszItem;
    pEngine->Unload();
}

// Playing the item only says text.
inline void ExpectPlaySays(CCallLinkTreeCtrl& tree, CAnsweringApp& app, const char* pszItem,
                           const std::string& text) {
    app.m_prompts.clear();
    tree.PlayItem(FindItem(tree, pszItem));
    EXPECT_EQ(app.m_prompts, (std::vector<std::string>{text})) << pszItem;
}

// Playing the item only says that there is nothing to play.
inline void ExpectNothingToPlay(CCallLinkTreeCtrl& tree, CAnsweringApp& app, const char* pszItem) {
    ExpectPlaySays(tree, app, pszItem, "No files have been selected to play.");
}

// What playing a call whose file has gone says: the file, by its path.
inline std::string GoneFileText(const std::string& path) {
    return "The recording could not be played:\n\n" + path + "\n\nThe recording is missing.";
}

// The test program's main window, standing in for the main frame.
class CHostWnd : public CWnd, public ICallListHost {
public:
    BOOL Make(const CRect& rect) {
        if (!CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, ::GetSysColorBrush(COLOR_WINDOW)),
                      "hot lists test", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, rect.left,
                      rect.top, rect.Width(), rect.Height(), nullptr, nullptr))
            return FALSE;
        AfxGetApp()->m_pMainWnd = this;
        ICallListHost::Register(this);
        return TRUE;
    }
    ~CHostWnd() override { ICallListHost::Unregister(this); }
    // The main window's end would quit the test program's thread.
    void Unmake() {
        if (AfxGetApp()->m_pMainWnd == this)
            AfxGetApp()->m_pMainWnd = nullptr;
        ICallListHost::Unregister(this);
        if (m_hWnd != nullptr)
            DestroyWindow();
    }

    void OpenRecordingList(const CKWArray<CKWString>& paths) override {
        std::vector<std::string> list;
        for (int i = 0; i < paths.GetSize(); ++i)
            list.push_back(static_cast<const char*>(paths.GetAt(i)));
        m_lists.push_back(list);
    }

    std::vector<std::vector<std::string>> m_lists;
};
