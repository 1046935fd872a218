/*
 * Tests the framework's OLE layer: data sources and the data objects they hand out, the clipboard,
 * AfxOleInit's per-thread rule, drop targets driven through their IDropTarget, and real drags
 * through DoDragDrop. Helpers build CF_HDROP blocks and read them back. CTestWindow records
 * WM_DROPFILES into its SDroppedFiles through GWLP_USERDATA. CRecordingTarget logs each handler
 * call as a line of text, and tests compare that log with an expected list. Each OleTest case
 * starts OLE in SetUp and ends it in TearDown; OleDropTargetTest adds a fresh window and releases
 * the IDropTarget reference taken at registration.
 */
#include "native/gtest.h"

#include "framework/Ole.h"
#include "framework/Wnd.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Helpers

// A CF_HDROP block as the application's lists build it: the 20-byte header, each
// ANSI path with its NUL, one more NUL, zero padding to a multiple of 32.
HGLOBAL MakeDropBlock(const std::vector<std::string>& paths) {
    // The extra byte is the list's closing NUL. For kFiles each path has 16 characters, so nSize
    // is 20 + 1 + 17 + 17 = 55 before rounding.
    SIZE_T nSize = sizeof(DROPFILES) + 1;
    for (const std::string& path : paths)
        nSize += path.size() + 1;
    // Rounds up to the next multiple of 32 and always adds at least one byte: 55 becomes 64, and
    // an exact 64 would become 96. An empty list gives 21, which becomes 32.
    nSize = (nSize / 32 + 1) * 32;
    // GMEM_ZEROINIT supplies the closing NUL and the padding. It also zeroes every header field
    // except pFiles, so fWide stays zero and the names are read as ANSI.
    HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, nSize);
    BYTE* pBlock = static_cast<BYTE*>(GlobalLock(hBlock));
    // pFiles is the offset of the first name from the block's start, here directly after the
    // header.
    reinterpret_cast<DROPFILES*>(pBlock)->pFiles = sizeof(DROPFILES);
    SIZE_T nPos = sizeof(DROPFILES);
    for (const std::string& path : paths) {
        // Copies each name with its NUL, so the next name starts right after it.
        memcpy(pBlock + nPos, path.c_str(), path.size() + 1);
        nPos += path.size() + 1;
    }
    GlobalUnlock(hBlock);
    return hBlock;
}

// Copies the bytes into a movable block of exactly their size and adds no terminator. A caller
// that wants a C string must include the NUL in bytes, as the "hello" test does with its 6-byte
// string.
HGLOBAL MakeGlobal(const std::string& bytes) {
    HGLOBAL hGlobal = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    memcpy(GlobalLock(hGlobal), bytes.data(), bytes.size());
    GlobalUnlock(hGlobal);
    return hGlobal;
}

// Reads the whole block by GlobalSize, so embedded and trailing NULs survive in the returned
// string.
std::string GlobalBytes(HGLOBAL hGlobal) {
    const char* p = static_cast<const char*>(GlobalLock(hGlobal));
    std::string bytes(p, GlobalSize(hGlobal));
    GlobalUnlock(hGlobal);
    return bytes;
}

// Index 0xFFFFFFFF asks DragQueryFileA for the number of names instead of a name.
std::vector<std::string> DropFileNames(HDROP hDrop) {
    std::vector<std::string> names;
    const UINT nFiles = DragQueryFileA(hDrop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < nFiles; ++i) {
        // Each name goes into a zeroed MAX_PATH buffer, so a name that does not fit is cut to the
        // buffer.
        char name[MAX_PATH] = {};
        DragQueryFileA(hDrop, i, name, MAX_PATH);
        names.push_back(name);
    }
    return names;
}

// Whether the ANSI file list of a DROPFILES block starts and ends inside it:
// DragQueryFile reads on past the block's end otherwise, and a malformed list
// once led the test program's main thread into a fault that ended it silently.
bool DropListInsideBlock(HGLOBAL hDrop) {
    const std::string bytes = GlobalBytes(hDrop);
    // A block shorter than the header has no pFiles to read.
    if (bytes.size() < sizeof(DROPFILES))
        return false;
    const DWORD pFiles = reinterpret_cast<const DROPFILES*>(bytes.data())->pFiles;
    // The list must start at or after the header's end and before the block's end, and a double
    // NUL must follow that start. With pFiles 20 and the list "a.zel\0", the only NUL found ends
    // the name, so the block is refused. A list of just "\0\0" passes and gives zero names.
    return pFiles >= sizeof(DROPFILES) && pFiles < bytes.size() &&
           bytes.find(std::string(2, '\0'), pFiles) != std::string::npos;
}

// The names of the data's file list; none when the list is malformed.
std::vector<std::string> DataFileNames(COleDataObject* pData) {
    // The returned block belongs to the caller and is freed below on both paths.
    HGLOBAL hDrop = pData->GetGlobalData(CF_HDROP);
    if (hDrop == nullptr)
        return {};
    std::vector<std::string> names;
    // A malformed list leaves the vector empty, which Record logs as files=0.
    if (DropListInsideBlock(hDrop))
        names = DropFileNames(static_cast<HDROP>(hDrop));
    GlobalFree(hDrop);
    return names;
}

// Both paths have 16 characters, so MakeDropBlock lays them out in a 64-byte block.
const std::vector<std::string> kFiles = {"C:\\Calls\\one.zel", "C:\\Calls\\two.zel"};

// A data source offering kFiles as CF_HDROP.
LPDATAOBJECT MakeFileData(COleDataSource& source, const std::vector<std::string>& files = kFiles) {
    // EXPECT instead of ASSERT because this helper returns a value. If caching fails, the data
    // object is still returned and simply offers no file list.
    EXPECT_TRUE(source.CacheGlobalData(CF_HDROP, MakeDropBlock(files)));
    // The caller gets a reference to release. DataOutlivesItsSource shows that the object stays
    // usable after its source is deleted.
    return source.GetDataObject();
}

// What a window saw of WM_DROPFILES.
struct SDroppedFiles {
    // Counts deliveries, so a test can check that a refused drop sent none.
    int nMessages = 0;
    std::vector<std::string> names;
    // Starts at -1,-1 so that a drop without a recorded point is not mistaken for a drop at the
    // client origin.
    POINT point = {-1, -1};
};

// The window procedure shared by every CTestWindow. WM_DROPFILES is recorded into the
// SDroppedFiles whose address the window keeps in GWLP_USERDATA; every other message goes to
// DefWindowProcA.
LRESULT CALLBACK TestWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DROPFILES) {
        auto* pDropped = reinterpret_cast<SDroppedFiles*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        HDROP hDrop = reinterpret_cast<HDROP>(wParam);
        // The pointer is still null for messages that arrive before the constructor stores it.
        if (pDropped != nullptr) {
            ++pDropped->nMessages;
            pDropped->names = DropFileNames(hDrop);
            // DragQueryPoint gives client coordinates. For these borderless windows they are
            // offsets from the window's top-left corner.
            DragQueryPoint(hDrop, &pDropped->point);
        }
        // The drop handle is freed whether or not it was recorded, so it never outlives the
        // message.
        DragFinish(hDrop);
        return 0;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

// A borderless top-level window (client origin = window origin), hidden unless
// shown for a drag under the real cursor (then on top of other windows), or a
// visible child.
class CTestWindow {
public:
    CTestWindow(DWORD dwExStyle, POINT origin, HWND hParent = nullptr, bool bShown = false) {
        // The class is registered once per process. If registration fails, s_atom stays zero and
        // the next window tries again.
        static ATOM s_atom = 0;
        if (s_atom == 0) {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = TestWndProc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "ZmOleTestWindow";
            s_atom = RegisterClassA(&wc);
        }
        const bool bChild = hParent != nullptr;
        // Children are always visible. Top-level windows are visible only when bShown, and then
        // also WS_EX_TOPMOST, so that OLE and WindowFromPoint find them above other programs'
        // windows during real drags.
        const DWORD dwStyle = (bChild ? WS_CHILD : WS_POPUP) | (bChild || bShown ? WS_VISIBLE : 0);
        // Every window is 160 by 120 pixels. For a child, origin is relative to the parent's
        // client area.
        m_hWnd = CreateWindowExA(dwExStyle | (bShown ? WS_EX_TOPMOST : 0), "ZmOleTestWindow", "",
                                 dwStyle, origin.x, origin.y, 160, 120, hParent, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        // Links the window to m_dropped for TestWndProc. A copy would leave the window pointing at
        // the original object, which is why copying is deleted below.
        SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&m_dropped));
    }
    ~CTestWindow() {
        // IsWindow covers tests that destroy the window themselves before this object goes away.
        if (IsWindow(m_hWnd))
            DestroyWindow(m_hWnd);
    }
    CTestWindow(const CTestWindow&) = delete;
    CTestWindow& operator=(const CTestWindow&) = delete;

    HWND Handle() const { return m_hWnd; }
    // Wraps the handle in a framework window object for Register and SubclassWindow.
    CWnd* Wnd() const { return CWnd::FromHandle(m_hWnd); }
    // A screen point at (x, y) of the client area.
    POINT Screen(int x, int y) const {
        POINT pt = {x, y};
        // For example, client (10, 20) of a window at (920, 760) becomes screen (930, 780).
        ClientToScreen(m_hWnd, &pt);
        return pt;
    }

    SDroppedFiles m_dropped;

private:
    HWND m_hWnd = nullptr;
};

// Where this process puts its windows: apart from other test programs that run
// at the same time on the same display.
POINT WindowOrigin() {
    // Forty slots form a 5 by 8 grid. Process id 1234 gives slot 34, which is column 4 and row 6,
    // so the origin is (920, 760). Columns are 220 pixels apart for windows 160 wide; rows are 120
    // apart, the window height.
    const int nSlot = static_cast<int>(GetCurrentProcessId() % 40);
    return POINT{40 + (nSlot % 5) * 220, 40 + (nSlot / 5) * 120};
}

// A target that records each call as text and answers m_answer.
class CRecordingTarget : public COleDropTarget {
public:
    // What OnDragEnter and OnDragOver return; EffectIsCutToWhatTheSourceAllows shows the answer
    // may still be narrowed to what the source allows.
    DROPEFFECT m_answer = DROPEFFECT_COPY;
    bool m_bOwnDrop = true; // false: the framework's OnDrop decides
    // When set, Record throws before logging anything, to test how the IDropTarget bridge handles
    // handler exceptions.
    bool m_bThrow = false;
    // One line per handler call, in call order. Tests compare the whole list or only its last
    // entry.
    std::vector<std::string> m_events;

    // The data object the target holds. Tests expect it to be set after DragEnter and null again
    // after Drop.
    LPDATAOBJECT CurrentData() const { return m_lpDataObject; }

    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pData, DWORD dwKeyState,
                           CPoint point) override {
        Record("enter", pWnd, pData, dwKeyState, point);
        return m_answer;
    }
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pData, DWORD dwKeyState,
                          CPoint point) override {
        Record("over", pWnd, pData, dwKeyState, point);
        return m_answer;
    }
    void OnDragLeave(CWnd*) override { m_events.push_back("leave"); }
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pData, DROPEFFECT dropEffect, CPoint point) override {
        // OnDrop receives no key state, so it logs keys=0. The effect is logged as a number: 1 for
        // copy, 4 for link.
        Record(("drop " + std::to_string(dropEffect)).c_str(), pWnd, pData, 0, point);
        // With m_bOwnDrop false the base OnDrop runs; DefaultDropHandsTheFilesToTheWindow expects
        // it to deliver the files as WM_DROPFILES.
        return m_bOwnDrop ? TRUE : COleDropTarget::OnDrop(pWnd, pData, dropEffect, point);
    }

private:
    void Record(const char* what, CWnd* pWnd, COleDataObject* pData, DWORD dwKeyState,
                CPoint point) {
        if (m_bThrow)
            throw std::runtime_error("handler failed");
        // Reads the file list afresh in every handler, which shows the data is reachable from each
        // one; a malformed list counts as zero files.
        const std::vector<std::string> names = DataFileNames(pData);
        char text[300];
        // Example: OnDragOver at client (30, 40) with MK_LBUTTON | MK_CONTROL logs "over 30,40
        // keys=9 files=2". " wrong window" is added when the handler's window differs from the
        // target's m_hWnd.
        snprintf(text, sizeof(text), "%s %d,%d keys=%u files=%d%s", what, static_cast<int>(point.x),
                 static_cast<int>(point.y), static_cast<unsigned>(dwKeyState),
                 static_cast<int>(names.size()),
                 pWnd->GetSafeHwnd() == m_hWnd ? "" : " wrong window");
        m_events.push_back(text);
    }
};

class OleTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, and gtest still runs TearDown.
    void SetUp() override { ASSERT_TRUE(AfxOleInit()); }
    void TearDown() override { AfxOleTerm(); }
};

// Runs fn on a new thread that has not initialised OLE.
template <class Fn> void RunOnPlainThread(Fn fn) {
    // Adapts the callable to the thread start signature by passing its address as the thread
    // parameter.
    struct SCall {
        static DWORD WINAPI Proc(LPVOID pParam) {
            (*static_cast<Fn*>(pParam))();
            return 0;
        }
    };
    // fn lives in this stack frame. Waiting for the thread to end before returning keeps that
    // pointer valid while the thread uses it.
    HANDLE hThread = CreateThread(nullptr, 0, &SCall::Proc, &fn, 0, nullptr);
    // In this void helper the ASSERT returns only from the helper. The caller's checks on values
    // the thread should have set then fail instead.
    ASSERT_NE(hThread, nullptr);
    WaitForSingleObject(hThread, INFINITE);
    CloseHandle(hThread);
}

// ---------------------------------------------------------------------------
// Data source and data object

TEST_F(OleTest, GlobalDataRoundTripsAsCopies) {
    // The same name always yields the same registered format id.
    const CLIPFORMAT cfItem = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Zm test item"));
    // An 8-byte payload with embedded NULs, which shows the data is copied by size and not as a
    // string.
    const std::string item("\x01\x00\x02\x00item", 8);
    COleDataSource source;
    // The 6-byte string includes the NUL of "hello", so the read below can treat the block as a C
    // string.
    ASSERT_TRUE(source.CacheGlobalData(CF_TEXT, MakeGlobal(std::string("hello", 6))));
    ASSERT_TRUE(source.CacheGlobalData(cfItem, MakeGlobal(item)));

    COleDataObject data;
    data.Attach(source.GetDataObject());
    EXPECT_TRUE(data.IsDataAvailable(CF_TEXT));
    EXPECT_TRUE(data.IsDataAvailable(cfItem));
    // Only cached formats are offered.
    EXPECT_FALSE(data.IsDataAvailable(CF_HDROP));

    HGLOBAL hFirst = data.GetGlobalData(cfItem);
    ASSERT_NE(hFirst, nullptr);
    EXPECT_EQ(GlobalBytes(hFirst), item);
    // The receiver owns a copy: changing it leaves the source's data alone.
    static_cast<char*>(GlobalLock(hFirst))[0] = 'X';
    GlobalUnlock(hFirst);
    HGLOBAL hSecond = data.GetGlobalData(cfItem);
    ASSERT_NE(hSecond, nullptr);
    // Each GetGlobalData call gives a new handle holding the source's original bytes, so the 'X'
    // written into the first copy does not appear.
    EXPECT_NE(hSecond, hFirst);
    EXPECT_EQ(GlobalBytes(hSecond), item);
    // GlobalFree returns null on success, so both handles must be separate blocks that can be
    // freed.
    EXPECT_EQ(GlobalFree(hFirst), nullptr);
    EXPECT_EQ(GlobalFree(hSecond), nullptr);

    STGMEDIUM medium;
    // The filled STGMEDIUM belongs to the caller and is freed with ReleaseStgMedium.
    ASSERT_TRUE(data.GetData(CF_TEXT, &medium));
    EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(medium.hGlobal)), "hello");
    GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(&medium);
}

TEST_F(OleTest, FileListRoundTripsThroughAnOleDataObject) {
    COleDataSource source;
    COleDataObject data;
    // data is declared after source, so it is destroyed first and releases its reference while the
    // source still exists.
    data.Attach(MakeFileData(source));

    STGMEDIUM medium;
    ASSERT_TRUE(data.GetData(CF_HDROP, &medium));
    ASSERT_EQ(medium.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
    EXPECT_EQ(DropFileNames(static_cast<HDROP>(medium.hGlobal)), kFiles);
    ReleaseStgMedium(&medium);
}

TEST_F(OleTest, CachingAFormatAgainReplacesItAndEmptyDropsAll) {
    COleDataSource source;
    ASSERT_TRUE(source.CacheGlobalData(CF_TEXT, MakeGlobal("old")));
    // Caching the same format again replaces the earlier entry instead of adding a second one.
    ASSERT_TRUE(source.CacheGlobalData(CF_TEXT, MakeGlobal("new")));
    COleDataObject data;
    data.Attach(source.GetDataObject());
    HGLOBAL hText = data.GetGlobalData(CF_TEXT);
    ASSERT_NE(hText, nullptr);
    EXPECT_EQ(GlobalBytes(hText), "new");
    GlobalFree(hText);

    // The test expects the data object that was already handed out to see the emptied cache.
    source.Empty();
    EXPECT_FALSE(data.IsDataAvailable(CF_TEXT));
    EXPECT_EQ(data.GetGlobalData(CF_TEXT), nullptr);
}

TEST_F(OleTest, CachingWithoutAMediumFails) {
    COleDataSource source;
    // A null handle, a zeroed STGMEDIUM (TYMED_NULL) and a null pointer are each refused, and
    // nothing gets cached.
    EXPECT_FALSE(source.CacheGlobalData(CF_TEXT, nullptr));
    STGMEDIUM empty = {};
    EXPECT_FALSE(source.CacheData(CF_TEXT, &empty));
    EXPECT_FALSE(source.CacheData(CF_TEXT, nullptr));
    COleDataObject data;
    data.Attach(source.GetDataObject());
    EXPECT_FALSE(data.IsDataAvailable(CF_TEXT));
}

TEST_F(OleTest, DataOutlivesItsSource) {
    // Allocated on the heap so it can be deleted while its data object is still referenced.
    auto* pSource = new COleDataSource;
    LPDATAOBJECT lpData = MakeFileData(*pSource);
    delete pSource;
    COleDataObject data;
    data.Attach(lpData);
    // The file list is expected to stay readable through the reference MakeFileData returned.
    EXPECT_EQ(DataFileNames(&data), kFiles);
}

TEST_F(OleTest, EnumeratesTheCachedFormatsInOrder) {
    COleDataSource source;
    ASSERT_TRUE(source.CacheGlobalData(CF_HDROP, MakeDropBlock(kFiles)));
    ASSERT_TRUE(source.CacheGlobalData(CF_TEXT, MakeGlobal("a")));
    LPDATAOBJECT lpData = source.GetDataObject();

    IEnumFORMATETC* pEnum = nullptr;
    // DATADIR_GET lists what GetData serves, in the order the formats were cached.
    ASSERT_EQ(lpData->EnumFormatEtc(DATADIR_GET, &pEnum), S_OK);
    FORMATETC formats[3] = {};
    ULONG nFetched = 0;
    // Asking for three entries with only two cached gives S_FALSE, with the real count in
    // nFetched.
    EXPECT_EQ(pEnum->Next(3, formats, &nFetched), S_FALSE);
    ASSERT_EQ(nFetched, 2u);
    EXPECT_EQ(formats[0].cfFormat, CF_HDROP);
    EXPECT_EQ(formats[1].cfFormat, CF_TEXT);
    EXPECT_EQ(formats[1].tymed, static_cast<DWORD>(TYMED_HGLOBAL));

    EXPECT_EQ(pEnum->Reset(), S_OK);
    // Reset goes back to CF_HDROP and Skip(1) passes it, so the clone starts at CF_TEXT.
    EXPECT_EQ(pEnum->Skip(1), S_OK);
    IEnumFORMATETC* pClone = nullptr;
    ASSERT_EQ(pEnum->Clone(&pClone), S_OK);
    EXPECT_EQ(pClone->Next(1, formats, nullptr), S_OK);
    EXPECT_EQ(formats[0].cfFormat, CF_TEXT);
    // After one Next the clone is at the end, so skipping 5 cannot be done in full and gives
    // S_FALSE.
    EXPECT_EQ(pClone->Skip(5), S_FALSE);
    pClone->Release();
    pEnum->Release();

    // The object serves data but accepts none, so the set direction is not enumerated.
    EXPECT_EQ(lpData->EnumFormatEtc(DATADIR_SET, &pEnum), E_NOTIMPL);
    lpData->Release();
}

TEST_F(OleTest, DataObjectRefusesWhatItCannotServe) {
    COleDataSource source;
    LPDATAOBJECT lpData = MakeFileData(source);
    struct SCase {
        const char* what;
        CLIPFORMAT cfFormat;
        DWORD dwAspect;
        DWORD tymed;
        HRESULT expected;
    } cases[] = {
        {"offered", CF_HDROP, DVASPECT_CONTENT, TYMED_HGLOBAL, S_OK},
        {"any medium", CF_HDROP, DVASPECT_CONTENT, TYMED_HGLOBAL | TYMED_ISTREAM, S_OK},
        {"other medium", CF_HDROP, DVASPECT_CONTENT, TYMED_ISTREAM, DV_E_TYMED},
        {"other format", CF_TEXT, DVASPECT_CONTENT, TYMED_HGLOBAL, DV_E_FORMATETC},
        {"other aspect", CF_HDROP, DVASPECT_ICON, TYMED_HGLOBAL, DV_E_DVASPECT},
    };
    for (const SCase& c : cases) {
        // lindex -1 asks for all of the data. tymed is a bit mask, so HGLOBAL | ISTREAM still
        // matches the cached HGLOBAL, while ISTREAM alone does not.
        FORMATETC format = {c.cfFormat, nullptr, c.dwAspect, -1, c.tymed};
        EXPECT_EQ(lpData->QueryGetData(&format), c.expected) << c.what;
        // The medium starts zeroed as TYMED_NULL, and a failed GetData must leave it that way.
        STGMEDIUM medium = {};
        const HRESULT hr = lpData->GetData(&format, &medium);
        EXPECT_EQ(hr, c.expected) << c.what;
        if (hr == S_OK)
            ReleaseStgMedium(&medium);
        else
            EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_NULL)) << c.what;
    }
    FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    // Null arguments are rejected before anything is read.
    EXPECT_EQ(lpData->GetData(nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(lpData->QueryGetData(nullptr), E_INVALIDARG);
    STGMEDIUM medium = {};
    // The object only serves data; setting data is not supported.
    EXPECT_EQ(lpData->SetData(&format, &medium, FALSE), E_NOTIMPL);
    lpData->Release();
}

TEST_F(OleTest, DataObjectReleasesOnlyWhatItOwns) {
    COleDataSource source;
    LPDATAOBJECT lpData = source.GetDataObject(); // references: the source's and ours
    {
        COleDataObject borrowed;
        // FALSE lends the object without ownership, so destroying borrowed leaves the count at
        // two.
        borrowed.Attach(lpData, FALSE);
    }
    lpData->AddRef();
    {
        COleDataObject owning;
        owning.Attach(lpData, TRUE); // releases the added reference
    }
    lpData->AddRef();
    {
        COleDataObject owning;
        owning.Attach(lpData, TRUE);
        EXPECT_EQ(owning.Detach(), lpData); // detached: the reference stays with us
    }
    // The count is 2 at the start, 3 after each AddRef, back to 2 when an owning object releases,
    // and kept at 3 after Detach. These two releases therefore return 2 and then 1.
    EXPECT_EQ(lpData->Release(), 2u);
    EXPECT_EQ(lpData->Release(), 1u); // only the source's reference is left
}

TEST_F(OleTest, UnattachedDataObjectOffersNothing) {
    COleDataObject data;
    // medium is uninitialised here; the unattached object is still expected to set its tymed to
    // TYMED_NULL.
    STGMEDIUM medium;
    EXPECT_FALSE(data.IsDataAvailable(CF_HDROP));
    EXPECT_FALSE(data.GetData(CF_HDROP, &medium));
    EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_NULL));
    EXPECT_EQ(data.GetGlobalData(CF_HDROP), nullptr);
    EXPECT_EQ(data.GetIDataObject(TRUE), nullptr);
}

// ---------------------------------------------------------------------------
// Clipboard

// Puts kFiles on the clipboard as the application's lists do. The clipboard is
// shared with every program on the display, so a busy clipboard is waited for.
bool PutFilesOnClipboard(HWND hOwner) {
    // Up to 100 tries 10 ms apart, about a second in total.
    for (int nTry = 0; nTry < 100; ++nTry) {
        if (!OpenClipboard(hOwner)) {
            Sleep(10);
            continue;
        }
        // EmptyClipboard makes hOwner the clipboard owner, which SetClipboardData needs.
        EmptyClipboard();
        const bool bSet = SetClipboardData(CF_HDROP, MakeDropBlock(kFiles)) != nullptr;
        CloseClipboard();
        // The clipboard is closed before returning whether or not the data was set, so other
        // programs are not locked out.
        return bSet;
    }
    return false;
}

TEST_F(OleTest, FileListPutOnTheClipboardIsReadBack) {
    CTestWindow owner(0, WindowOrigin());
    // Another program may replace the clipboard between our write and our read.
    std::vector<std::string> names;
    // Up to 10 rounds, stopping once the read matches. names changes only after a complete read,
    // so the final check sees the last full read or an empty list.
    for (int nTry = 0; nTry < 10 && names != kFiles; ++nTry) {
        ASSERT_TRUE(PutFilesOnClipboard(owner.Handle()));
        COleDataObject data;
        // AttachClipboard takes whatever is on the clipboard at that moment, which may already be
        // another program's data.
        ASSERT_TRUE(data.AttachClipboard());
        if (!data.IsDataAvailable(CF_HDROP))
            continue;
        EXPECT_FALSE(
            data.IsDataAvailable(static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Zm none"))));
        STGMEDIUM medium;
        if (!data.GetData(CF_HDROP, &medium))
            continue;
        EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
        names = DropFileNames(static_cast<HDROP>(medium.hGlobal));
        ReleaseStgMedium(&medium);
    }
    EXPECT_EQ(names, kFiles);
}

// ---------------------------------------------------------------------------
// AfxOleInit

TEST_F(OleTest, OleBelongsToTheThreadThatInitialisedIt) {
    // A second call on the thread that already initialised OLE is expected to succeed.
    EXPECT_TRUE(AfxOleInit()); // again on the same thread
    // Both start as TRUE, so the checks below fail if the thread never ran.
    BOOL bOtherInit = TRUE;
    BOOL bOtherRegister = TRUE;
    RunOnPlainThread([&] {
        bOtherInit = AfxOleInit();
        AfxOleTerm(); // not this thread's: does nothing
        CTestWindow window(0, WindowOrigin());
        COleDropTarget target;
        // Registration is expected to fail on a thread that has not initialised OLE.
        bOtherRegister = target.Register(window.Wnd());
    });
    EXPECT_FALSE(bOtherInit);
    EXPECT_FALSE(bOtherRegister);
    // The other thread's AfxOleTerm left OLE running here.
    CTestWindow window(0, WindowOrigin());
    COleDropTarget target;
    EXPECT_TRUE(target.Register(window.Wnd()));
}

// ---------------------------------------------------------------------------
// Drop target, driven through its IDropTarget

class OleDropTargetTest : public OleTest {
protected:
    // Each drop target test gets a fresh hidden window in this process's slot.
    void SetUp() override {
        OleTest::SetUp();
        m_pWindow = new CTestWindow(0, WindowOrigin());
    }
    // Releases the test's interface reference before the window and OLE go away.
    void TearDown() override {
        if (m_pTarget != nullptr)
            m_pTarget->Release();
        delete m_pWindow;
        OleTest::TearDown();
    }
    // Registers target for the window (recreated with dwExStyle when given).
    void Register(COleDropTarget& target, DWORD dwExStyle = 0) {
        // Only a nonzero style replaces the window; the old one is destroyed by its object's
        // destructor.
        if (dwExStyle != 0) {
            delete m_pWindow;
            m_pWindow = new CTestWindow(dwExStyle, WindowOrigin());
        }
        ASSERT_TRUE(target.Register(m_pWindow->Wnd()));
        // m_pTarget keeps this reference for Enter, Over and Drop, and TearDown releases it.
        m_pTarget = target.GetDropTargetInterface();
        ASSERT_NE(m_pTarget, nullptr);
    }
    DWORD Enter(LPDATAOBJECT lpData, DWORD dwKeys, int x, int y, DWORD allowed) {
        // Takes client coordinates of the test window and passes them as screen points, as OLE
        // does.
        const POINT pt = m_pWindow->Screen(x, y);
        // On input the effects the source allows; on return the target's answer.
        DWORD dwEffect = allowed;
        EXPECT_EQ(m_pTarget->DragEnter(lpData, dwKeys, POINTL{pt.x, pt.y}, &dwEffect), S_OK);
        return dwEffect;
    }
    DWORD Over(DWORD dwKeys, int x, int y, DWORD allowed) {
        const POINT pt = m_pWindow->Screen(x, y);
        DWORD dwEffect = allowed;
        EXPECT_EQ(m_pTarget->DragOver(dwKeys, POINTL{pt.x, pt.y}, &dwEffect), S_OK);
        return dwEffect;
    }
    DWORD Drop(LPDATAOBJECT lpData, int x, int y, DWORD allowed) {
        const POINT pt = m_pWindow->Screen(x, y);
        DWORD dwEffect = allowed;
        // Drop passes no key state, matching what a drop reports after the button is released.
        EXPECT_EQ(m_pTarget->Drop(lpData, 0, POINTL{pt.x, pt.y}, &dwEffect), S_OK);
        return dwEffect;
    }

    CTestWindow* m_pWindow = nullptr;
    IDropTarget* m_pTarget = nullptr; // one reference
};

const DWORD kCopyMove = DROPEFFECT_COPY | DROPEFFECT_MOVE;

TEST_F(OleDropTargetTest, EnterOverAndDropReachTheHandlersWithTheData) {
    CRecordingTarget target;
    Register(target);
    COleDataSource source;
    LPDATAOBJECT lpData = MakeFileData(source);

    // Enter and Over take client (10, 20) and (30, 40); the log below shows the handlers receive
    // the same client points back.
    EXPECT_EQ(Enter(lpData, MK_LBUTTON, 10, 20, kCopyMove), DROPEFFECT_COPY);
    EXPECT_EQ(target.CurrentData(), lpData);
    EXPECT_EQ(Over(MK_LBUTTON | MK_CONTROL, 30, 40, kCopyMove), DROPEFFECT_COPY);
    EXPECT_EQ(Drop(lpData, 50, 60, kCopyMove), DROPEFFECT_COPY);
    // The held data object is cleared once the drop is over.
    EXPECT_EQ(target.CurrentData(), nullptr);

    const std::vector<std::string> expected = {
        "enter 10,20 keys=1 files=2",
        "over 30,40 keys=9 files=2",
        "over 50,60 keys=0 files=2", // asked once more at the drop point
        "drop 1 50,60 keys=0 files=2",
    };
    EXPECT_EQ(target.m_events, expected);
    lpData->Release();
}

TEST_F(OleDropTargetTest, EffectIsCutToWhatTheSourceAllows) {
    CRecordingTarget target;
    Register(target);
    COleDataSource source;
    LPDATAOBJECT lpData = MakeFileData(source);
    struct SCase {
        DROPEFFECT answer;
        DWORD allowed;
        DWORD expected;
    } cases[] = {
        {DROPEFFECT_COPY, kCopyMove, DROPEFFECT_COPY},
        {DROPEFFECT_MOVE, kCopyMove, DROPEFFECT_MOVE},
        {DROPEFFECT_MOVE, DROPEFFECT_COPY, DROPEFFECT_COPY},
        {DROPEFFECT_LINK, kCopyMove, DROPEFFECT_COPY},
        {DROPEFFECT_LINK, DROPEFFECT_LINK, DROPEFFECT_LINK},
        {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_NONE}, // never widened to a move
        {DROPEFFECT_NONE, kCopyMove, DROPEFFECT_NONE},
    };
    for (const SCase& c : cases) {
        target.m_answer = c.answer;
        EXPECT_EQ(Enter(lpData, MK_LBUTTON, 5, 5, c.allowed), c.expected)
            << "answer " << c.answer << " allowed " << c.allowed;
        EXPECT_EQ(Over(MK_LBUTTON, 6, 6, c.allowed), c.expected)
            << "answer " << c.answer << " allowed " << c.allowed;
        // DragLeave ends each case, so the next Enter starts a fresh drag.
        m_pTarget->DragLeave();
    }
    lpData->Release();
}

TEST_F(OleDropTargetTest, RefusedDropLeavesWithoutDropping) {
    CRecordingTarget target;
    target.m_answer = DROPEFFECT_NONE;
    Register(target); // the window does not accept dropped files
    COleDataSource source;
    LPDATAOBJECT lpData = MakeFileData(source);

    EXPECT_EQ(Enter(lpData, MK_LBUTTON, 1, 2, kCopyMove), DROPEFFECT_NONE);
    EXPECT_EQ(Drop(lpData, 3, 4, kCopyMove), DROPEFFECT_NONE);
    const std::vector<std::string> expected = {"enter 1,2 keys=1 files=2",
                                               "over 3,4 keys=0 files=2", "leave"};
    EXPECT_EQ(target.m_events, expected);
    EXPECT_EQ(m_pWindow->m_dropped.nMessages, 0);
    lpData->Release();
}

TEST_F(OleDropTargetTest, RefusedFileDragBecomesAFileDropOnAWindowThatAcceptsFiles) {
    CRecordingTarget target;
    target.m_answer = DROPEFFECT_NONE;
    Register(target, WS_EX_ACCEPTFILES);
    COleDataSource source;
    LPDATAOBJECT lpData = MakeFileData(source);

    // The target answers NONE, but with WS_EX_ACCEPTFILES on the window and a file list in the
    // data, the bridge is expected to answer COPY.
    EXPECT_EQ(Enter(lpData, MK_LBUTTON, 7, 8, kCopyMove), DROPEFFECT_COPY);
    EXPECT_EQ(Over(MK_LBUTTON, 9, 10, kCopyMove), DROPEFFECT_COPY);
    EXPECT_EQ(Drop(lpData, 11, 12, kCopyMove), DROPEFFECT_COPY);
    const std::vector<std::string> expected = {"enter 7,8 keys=1 files=2",
                                               "over 9,10 keys=1 files=2",
                                               "over 11,12 keys=0 files=2", "leave"};
    EXPECT_EQ(target.m_events, expected);
    // Checked straight after Drop without pumping messages, so WM_DROPFILES has reached
    // TestWndProc by the time Drop returns. Its point (11, 12) is the drop position in client
    // coordinates.
    EXPECT_EQ(m_pWindow->m_dropped.nMessages, 1);
    EXPECT_EQ(m_pWindow->m_dropped.names, kFiles);
    EXPECT_EQ(m_pWindow->m_dropped.point.x, 11);
    EXPECT_EQ(m_pWindow->m_dropped.point.y, 12);
    lpData->Release();

    // Data without a file list stays refused.
    COleDataSource text;
    ASSERT_TRUE(text.CacheGlobalData(CF_TEXT, MakeGlobal("x")));
    LPDATAOBJECT lpText = text.GetDataObject();
    // Without CF_HDROP the file fallback does not apply, so the target's NONE stands.
    EXPECT_EQ(Enter(lpText, MK_LBUTTON, 1, 1, kCopyMove), DROPEFFECT_NONE);
    EXPECT_EQ(Drop(lpText, 1, 1, kCopyMove), DROPEFFECT_NONE);
    EXPECT_EQ(m_pWindow->m_dropped.nMessages, 1);
    lpText->Release();
}

TEST_F(OleDropTargetTest, DefaultDropHandsTheFilesToTheWindow) {
    CRecordingTarget target;
    target.m_answer = DROPEFFECT_LINK;
    target.m_bOwnDrop = false;
    Register(target, WS_EX_ACCEPTFILES);
    COleDataSource source;
    LPDATAOBJECT lpData = MakeFileData(source, {"C:\\Calls\\only.zel"});

    const DWORD allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    EXPECT_EQ(Enter(lpData, MK_LBUTTON, 20, 30, allowed), DROPEFFECT_LINK);
    EXPECT_EQ(Drop(lpData, 21, 31, allowed), DROPEFFECT_LINK);
    // The base OnDrop receives the link effect the target answered, logged as 4.
    EXPECT_EQ(target.m_events.back(), "drop 4 21,31 keys=0 files=1");
    EXPECT_EQ(m_pWindow->m_dropped.nMessages, 1);
    EXPECT_EQ(m_pWindow->m_dropped.names, std::vector<std::string>{"C:\\Calls\\only.zel"});
    lpData->Release();

    // Without the window's consent the default drop takes nothing.
    DragAcceptFiles(m_pWindow->Handle(), FALSE);
    // Caches kFiles in the same source, replacing the single file. The reference from the first
    // MakeFileData was already released.
    lpData = MakeFileData(source);
    EXPECT_EQ(Enter(lpData, MK_LBUTTON, 20, 30, allowed), DROPEFFECT_LINK);
    // Enter still answers LINK from the handlers, but the base OnDrop now has no window that takes
    // files and returns NONE.
    EXPECT_EQ(Drop(lpData, 21, 31, allowed), DROPEFFECT_NONE);
    EXPECT_EQ(m_pWindow->m_dropped.nMessages, 1);
    lpData->Release();
}

// A target in the way the application's player form has one: it only answers
// drag-over, admitting a single file by switching the window's acceptance of
// dropped files on for it; the drop itself is the window's WM_DROPFILES.
class COneFileTarget : public COleDropTarget {
public:
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pData, DWORD, CPoint) override {
        // Counts the names by reading the list afresh, so a malformed list also counts as none.
        const bool bOne = DataFileNames(pData).size() == 1;
        // Turns the window's acceptance on for exactly one file and off otherwise, so each
        // drag-over sets it for the next drop.
        DragAcceptFiles(pWnd->GetSafeHwnd(), bOne);
        return bOne ? DROPEFFECT_LINK : DROPEFFECT_NONE;
    }
};

TEST_F(OleDropTargetTest, TargetAnsweringOnlyDragOverGetsItsDropAsDroppedFiles) {
    COneFileTarget target;
    Register(target);
    const DWORD allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    COleDataSource one;
    LPDATAOBJECT lpOne = MakeFileData(one, {"C:\\Calls\\only.zel"});
    EXPECT_EQ(Enter(lpOne, MK_LBUTTON, 20, 30, allowed), DROPEFFECT_LINK); // enter asks over
    EXPECT_EQ(Drop(lpOne, 21, 31, allowed), DROPEFFECT_LINK);
    EXPECT_EQ(m_pWindow->m_dropped.nMessages, 1);
    EXPECT_EQ(m_pWindow->m_dropped.names, std::vector<std::string>{"C:\\Calls\\only.zel"});
    EXPECT_EQ(m_pWindow->m_dropped.point.x, 21);
    lpOne->Release();

    COleDataSource two;
    LPDATAOBJECT lpTwo = MakeFileData(two);
    // With two files, OnDragOver turns acceptance off and refuses, so no WM_DROPFILES follows.
    EXPECT_EQ(Enter(lpTwo, MK_LBUTTON, 20, 30, allowed), DROPEFFECT_NONE);
    EXPECT_EQ(Drop(lpTwo, 21, 31, allowed), DROPEFFECT_NONE);
    EXPECT_EQ(m_pWindow->m_dropped.nMessages, 1);
    lpTwo->Release();
}

TEST_F(OleDropTargetTest, MalformedFileListsAreNotDelivered) {
    CRecordingTarget target;
    target.m_answer = DROPEFFECT_NONE;
    Register(target, WS_EX_ACCEPTFILES);
    struct SCase {
        const char* what;
        DWORD pFiles;
        // Appended after a zeroed 20-byte header. The block is exactly header plus list, so the
        // list runs to the block's end.
        std::string list;
    } cases[] = {
        {"list beyond the block", 4096, std::string("a.zel\0\0", 7)},
        {"list inside the header", 4, std::string("a.zel\0\0", 7)},
        {"name not terminated", sizeof(DROPFILES), std::string("a.zel", 5)},
        {"list not terminated", sizeof(DROPFILES), std::string("a.zel\0", 6)},
        {"no names", sizeof(DROPFILES), std::string("\0", 1)},
    };
    for (const SCase& c : cases) {
        std::string block(sizeof(DROPFILES), '\0');
        // Only pFiles is set; fWide stays zero, so the names are read as ANSI.
        reinterpret_cast<DROPFILES*>(&block[0])->pFiles = c.pFiles;
        block += c.list;
        COleDataSource source;
        ASSERT_TRUE(source.CacheGlobalData(CF_HDROP, MakeGlobal(block)));
        LPDATAOBJECT lpData = source.GetDataObject();
        // Enter's answer is not checked; only that Drop delivers nothing.
        Enter(lpData, MK_LBUTTON, 1, 1, kCopyMove);
        EXPECT_EQ(Drop(lpData, 1, 1, kCopyMove), DROPEFFECT_NONE) << c.what;
        lpData->Release();
    }
    // Neither the recording target (answering NONE) nor the window's file fallback may deliver any
    // of these blocks.
    EXPECT_EQ(m_pWindow->m_dropped.nMessages, 0);

    // A header that is too short.
    COleDataSource source;
    // A three-byte block, shorter than the header, so there is no complete pFiles to read.
    ASSERT_TRUE(source.CacheGlobalData(CF_HDROP, MakeGlobal(std::string("\x14\0\0", 3))));
    LPDATAOBJECT lpData = source.GetDataObject();
    Enter(lpData, MK_LBUTTON, 1, 1, kCopyMove);
    EXPECT_EQ(Drop(lpData, 1, 1, kCopyMove), DROPEFFECT_NONE);
    EXPECT_EQ(m_pWindow->m_dropped.nMessages, 0);
    lpData->Release();
}

TEST_F(OleDropTargetTest, HandlerExceptionsStopAtTheBridge) {
    CRecordingTarget target;
    Register(target);
    COleDataSource source;
    LPDATAOBJECT lpData = MakeFileData(source);
    // From here every handler throws before logging anything.
    target.m_bThrow = true;
    EXPECT_EQ(Enter(lpData, MK_LBUTTON, 1, 1, kCopyMove), DROPEFFECT_NONE);
    EXPECT_EQ(Over(MK_LBUTTON, 1, 1, kCopyMove), DROPEFFECT_NONE);
    EXPECT_EQ(Drop(lpData, 1, 1, kCopyMove), DROPEFFECT_NONE);
    // The held data is still cleared after the exception.
    EXPECT_EQ(target.CurrentData(), nullptr);
    lpData->Release();
}

TEST_F(OleDropTargetTest, RegistrationEndsWithTheWindowOrTheTarget) {
    // On the heap so it can be deleted while m_pTarget still holds its interface.
    auto* pTarget = new CRecordingTarget;
    Register(*pTarget);
    // A target is expected to register only once.
    EXPECT_FALSE(pTarget->Register(m_pWindow->Wnd())); // once per target
    CRecordingTarget second;
    EXPECT_FALSE(second.Register(m_pWindow->Wnd())); // once per window

    // A target deleted while OLE (here: the test) still holds its bridge.
    delete pTarget;
    COleDataSource source;
    LPDATAOBJECT lpData = MakeFileData(source);
    // The bridge outlives its target and answers NONE once the target is gone.
    EXPECT_EQ(Enter(lpData, MK_LBUTTON, 1, 1, kCopyMove), DROPEFFECT_NONE);
    EXPECT_EQ(Drop(lpData, 1, 1, kCopyMove), DROPEFFECT_NONE);
    lpData->Release();
    // Deleting the first target freed the window for another registration.
    EXPECT_TRUE(second.Register(m_pWindow->Wnd()));

    // The window's destruction revokes the target, which can then register again.
    DestroyWindow(m_pWindow->Handle());
    LPDROPTARGET lpGone = second.GetDropTargetInterface();
    // Null is expected once the window is gone. The release only runs if that expectation fails,
    // so no reference leaks.
    EXPECT_EQ(lpGone, nullptr);
    if (lpGone != nullptr)
        lpGone->Release();
    CTestWindow other(0, WindowOrigin());
    EXPECT_TRUE(second.Register(other.Wnd()));

    COleDropTarget third;
    // Registering with no window fails.
    EXPECT_FALSE(third.Register(nullptr));
}

// A target's window keeps its character set: a Unicode control (the trees are
// comctl32's) still passes texts outside the ANSI code page whole, and the
// framework's ANSI windows stay ANSI.
TEST_F(OleDropTargetTest, TargetWindowsKeepTheirCharacterSet) {
    // Created with the W function, so the system edit control is a Unicode window.
    const HWND hEdit = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 80, 20, nullptr, nullptr,
                                       GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hEdit, nullptr);
    ASSERT_TRUE(IsWindowUnicode(hEdit));
    COleDropTarget target;
    ASSERT_TRUE(target.Register(CWnd::FromHandle(hEdit)));
    EXPECT_TRUE(IsWindowUnicode(hEdit));
    const WCHAR szText[] = {0x0411, 0x4E2D, 'z', 0}; // Cyrillic, Han, Latin
    SendMessageW(hEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(szText));
    WCHAR szRead[8] = {};
    // WM_GETTEXT returns 3 characters. The memcmp covers all four WCHARs including the NUL, so a
    // character lost in an ANSI conversion would show.
    EXPECT_EQ(SendMessageW(hEdit, WM_GETTEXT, 8, reinterpret_cast<LPARAM>(szRead)), 3);
    EXPECT_EQ(0, memcmp(szText, szRead, sizeof szText));
    DestroyWindow(hEdit);

    COleDropTarget second;
    ASSERT_TRUE(second.Register(m_pWindow->Wnd()));
    // The test window's class was registered with RegisterClassA, and registering a target is
    // expected to leave it ANSI.
    EXPECT_FALSE(IsWindowUnicode(m_pWindow->Handle()));
}

// A window object that takes drops from before its subclass is in place and
// gives them up as its window goes, as the application's call list does.
class CDropTakingWnd : public CWnd {
public:
    COleDropTarget m_target;
    bool m_bNcDestroyed = false;

protected:
    // Called from inside SubclassWindow, so the target registers for this object during
    // subclassing.
    void PreSubclassWindow() override { m_target.Register(this); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Revokes on WM_DESTROY before the base procedure handles the message.
        if (message == WM_DESTROY)
            m_target.Revoke();
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // Only records that the last message arrived; the object lives on the test's stack.
    void PostNcDestroy() override { m_bNcDestroyed = true; }
};

TEST_F(OleDropTargetTest, RevokingAtDestroyKeepsTheObjectsNcDestroy) {
    CDropTakingWnd wnd;
    const HWND hWnd = m_pWindow->Handle();
    ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    LPDROPTARGET lpTarget = wnd.m_target.GetDropTargetInterface();
    ASSERT_NE(lpTarget, nullptr);
    // Only checks that a target is registered; the reference is released at once.
    lpTarget->Release();

    DestroyWindow(hWnd);
    // Revoking inside WM_DESTROY must not stop the detach: PostNcDestroy runs, m_hWnd is cleared
    // and the handle is no longer mapped. m_pWindow's destructor later finds the handle gone
    // through IsWindow.
    EXPECT_TRUE(wnd.m_bNcDestroyed);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

// ---------------------------------------------------------------------------
// Real drags through OLE's DoDragDrop. The source keeps the cursor on its
// destination and drops only after the target under it answered, so the drag
// does not depend on how fast OLE polls.

class CScriptedSource : public COleDropSource {
public:
    // The screen point the cursor is held on during the drag.
    POINT m_ptDestination = {0, 0};
    CRecordingTarget* m_pWatched = nullptr; // when set, the drag must be over it
    HWND m_hWndDestination = nullptr;       // else, when set, the window under the cursor
    bool m_bCancel = false;
    // Counts QueryContinueDrag calls; tests reset it before reusing the source for another drag.
    int m_nQueries = 0;
    int m_nBegins = 0;
    // The window OnBeginDrag received, or null.
    HWND m_hWndBegin = nullptr;

    BOOL OnBeginDrag(CWnd* pWnd) override {
        ++m_nBegins;
        m_hWndBegin = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
        return COleDropSource::OnBeginDrag(pWnd);
    }
    // Other programs on the display may move the cursor too: it is put back on
    // every step, and the drag ends only while it is over its destination.
    SCODE QueryContinueDrag(BOOL, DWORD) override {
        ++m_nQueries;
        // The cursor is put back at every step, before any decision is made.
        SetCursorPos(m_ptDestination.x, m_ptDestination.y);
        // After 500 steps the drag is cancelled, so a destination that is never reached ends in
        // DROPEFFECT_NONE instead of hanging.
        if (m_nQueries > 500)
            return DRAGDROP_S_CANCEL;
        // Queries 1 and 2 always continue, giving OLE time to enter the target; the third is the
        // first that may end the drag.
        if (m_nQueries < 3 || !OverDestination())
            return S_OK;
        // m_bCancel chooses between drop and cancel at the same spot, so a cancelled drag has
        // still passed over the target.
        return m_bCancel ? DRAGDROP_S_CANCEL : DRAGDROP_S_DROP;
    }

private:
    bool OverDestination() const {
        // rfind with position 0 is a prefix test: the last logged call must be an OnDragOver,
        // meaning the target has answered at the cursor's position.
        if (m_pWatched != nullptr)
            return !m_pWatched->m_events.empty() &&
                   m_pWatched->m_events.back().rfind("over", 0) == 0;
        // With no destination at all, the drag ends on the third query wherever the cursor is.
        return m_hWndDestination == nullptr ||
               WindowFromPoint(m_ptDestination) == m_hWndDestination;
    }
};

TEST(OleDropSourceTest, DefaultSourceDropsOnReleaseAndCancelsOnEscOrAnotherButton) {
    COleDropSource source;
    // With no drag in progress, the test feeds key states directly to QueryContinueDrag.
    ASSERT_TRUE(source.OnBeginDrag(nullptr)); // no start rectangle: begins at once
    // No button is held in a test, so the left button is the one whose release drops.
    struct SCase {
        BOOL bEscape;
        DWORD dwKeys;
        SCODE expected;
    } cases[] = {
        {FALSE, MK_LBUTTON, S_OK},
        {FALSE, MK_LBUTTON | MK_CONTROL | MK_SHIFT, S_OK},
        {FALSE, 0, DRAGDROP_S_DROP},
        {FALSE, MK_CONTROL, DRAGDROP_S_DROP},
        {TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL},
        {FALSE, MK_LBUTTON | MK_RBUTTON, DRAGDROP_S_CANCEL},
        {FALSE, MK_MBUTTON, DRAGDROP_S_CANCEL},
    };
    // Escape, or a second button held with the left one, cancels. Releasing the left button drops
    // even while modifier keys are held.
    for (const SCase& c : cases)
        EXPECT_EQ(source.QueryContinueDrag(c.bEscape, c.dwKeys), c.expected)
            << "escape " << c.bEscape << " keys " << c.dwKeys;
    // The default source leaves the cursor to OLE.
    EXPECT_EQ(source.GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
}

// A source whose decision throws: the exception stops at the COM boundary and
// the drag is cancelled before it reaches any window.
class CThrowingSource : public COleDropSource {
public:
    int m_nQueries = 0;
    SCODE QueryContinueDrag(BOOL, DWORD) override {
        ++m_nQueries;
        // Throws on the very first query.
        throw std::runtime_error("source failed");
    }
};

TEST_F(OleTest, SourceExceptionsCancelTheDrag) {
    COleDataSource source;
    ASSERT_TRUE(source.CacheGlobalData(CF_HDROP, MakeDropBlock(kFiles)));
    CThrowingSource dropSource;
    EXPECT_EQ(source.DoDragDrop(kCopyMove, nullptr, &dropSource), DROPEFFECT_NONE);
    // The exception ended the drag at once, so there was no second query.
    EXPECT_EQ(dropSource.m_nQueries, 1);
}

// One test case for all drags under the real cursor, so that they never run in
// parallel processes that fight over the cursor.
TEST_F(OleTest, RealDragsEndWhereTheCursorIs) {
    COleDataSource source;
    // The same source serves every drag below.
    ASSERT_TRUE(source.CacheGlobalData(CF_HDROP, MakeDropBlock(kFiles)));
    {
        SCOPED_TRACE("onto a registered target");
        CTestWindow from(0, WindowOrigin(), nullptr, true);
        // to is placed 20 pixels right of and below from and overlaps it. The drop point
        // to.Screen(40, 50) lies inside both windows.
        CTestWindow to(0, POINT{WindowOrigin().x + 20, WindowOrigin().y + 20}, nullptr, true);
        CRecordingTarget target;
        ASSERT_TRUE(target.Register(to.Wnd()));
        SetCapture(from.Handle()); // as while a button is held on a list
        CScriptedSource dropSource;
        dropSource.m_ptDestination = to.Screen(40, 50);
        dropSource.m_pWatched = &target;
        EXPECT_EQ(source.DoDragDrop(kCopyMove, nullptr, &dropSource), DROPEFFECT_COPY);
        EXPECT_EQ(dropSource.m_nBegins, 1);
        // OnBeginDrag is expected to receive the window that holds the capture.
        EXPECT_EQ(dropSource.m_hWndBegin, from.Handle());
        ASSERT_GE(target.m_events.size(), 2u);
        // Only the prefix is fixed, because the key state on entry comes from the real mouse.
        EXPECT_EQ(target.m_events.front().rfind("enter 40,50", 0), 0u) << target.m_events.front();
        // The drop point arrives in to's client coordinates, with keys=0 as OnDrop logs.
        EXPECT_EQ(target.m_events.back(), "drop 1 40,50 keys=0 files=2");
        ReleaseCapture();

        // Cancelled: the target is left, nothing dropped.
        target.m_events.clear();
        // Resets the counter so the two forced continues and the 500-step limit apply again.
        dropSource.m_nQueries = 0;
        dropSource.m_bCancel = true;
        EXPECT_EQ(source.DoDragDrop(kCopyMove, nullptr, &dropSource), DROPEFFECT_NONE);
        ASSERT_FALSE(target.m_events.empty());
        EXPECT_EQ(target.m_events.back(), "leave");
    }
    {
        SCOPED_TRACE("onto a window without a target");
        CTestWindow parent(WS_EX_ACCEPTFILES, WindowOrigin(), nullptr, true);
        // The child sits at (10, 10) in the parent's client area and does not accept files itself.
        CTestWindow child(0, POINT{10, 10}, parent.Handle());
        CScriptedSource dropSource;
        // child.Screen(5, 6) is the parent's client (15, 16), the point the parent receives below.
        dropSource.m_ptDestination = child.Screen(5, 6);
        dropSource.m_hWndDestination = child.Handle();
        EXPECT_EQ(source.DoDragDrop(kCopyMove, nullptr, &dropSource), DROPEFFECT_COPY);
        EXPECT_EQ(child.m_dropped.nMessages, 0);
        EXPECT_EQ(parent.m_dropped.nMessages, 1); // the nearest window that accepts files
        EXPECT_EQ(parent.m_dropped.names, kFiles);
        EXPECT_EQ(parent.m_dropped.point.x, 15);
        EXPECT_EQ(parent.m_dropped.point.y, 16);

        // A source that allows only moves gets no file drop: the receiver only reads.
        dropSource.m_nQueries = 0;
        // Same destination as before, but this time only a move is allowed.
        EXPECT_EQ(source.DoDragDrop(DROPEFFECT_MOVE, nullptr, &dropSource), DROPEFFECT_NONE);
        EXPECT_EQ(parent.m_dropped.nMessages, 1);

        // What the drag lent the window went with the drag.
        COleDropTarget own;
        // A window takes only one target, so this registration succeeding shows the drag left no
        // registration on the parent.
        EXPECT_TRUE(own.Register(parent.Wnd()));
    }
    {
        SCOPED_TRACE("with a start rectangle");
        CTestWindow from(0, WindowOrigin(), nullptr, true);
        SetCapture(from.Handle());
        const POINT origin = from.Screen(0, 0);
        // Covers client 10 to 30 on both axes, given in screen coordinates.
        const RECT rcStart = {origin.x + 10, origin.y + 10, origin.x + 30, origin.y + 30};
        CScriptedSource dropSource;
        // With neither a watched target nor a window set, a running drag drops on its third query
        // at from's client (100, 100).
        dropSource.m_ptDestination = from.Screen(100, 100);

        // Released inside the rectangle: no drag at all.
        PostMessageA(from.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 20));
        PostMessageA(from.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
        EXPECT_EQ(source.DoDragDrop(kCopyMove, &rcStart, &dropSource), DROPEFFECT_NONE);
        // No query means the drag loop never started, and the capture set above has been released.
        EXPECT_EQ(dropSource.m_nQueries, 0);
        EXPECT_EQ(GetCapture(), nullptr);

        // Moved out of it: the drag runs.
        PostMessageA(from.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 20));
        // The effect depends on whatever lies under from's client (100, 100), so only the count of
        // queries is checked.
        source.DoDragDrop(kCopyMove, &rcStart, &dropSource);
        EXPECT_GT(dropSource.m_nQueries, 0);
    }
}

} // namespace
