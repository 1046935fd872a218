// Tests of COXShellNamespaceNavigator over Wine's own shell: identifier lists,
// paths and folders, the enumeration of a temporary folder tree (hidden
// folders, attributes, icons), the shell's order in a real tree control,
// renames, context menus and the default command, and objects whose names are
// not ASCII or that vanish while their records live.
#include "native/gtest.h"

#include "toolkit/OXShellNamespaceNavigator.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Exercises COXShellNamespaceNavigator against the live shell, with each check written as a gtest
// case. The free helpers build raw identifier lists byte by byte, read them back, and convert
// between ANSI and UTF-16 text. The fixture starts COM for every test and makes files in a
// temporary folder. Its Enumerate helper drives the required call order: InitObjectsEnumerator,
// then GetNextEnumeratedObject until it reports the end, then ReleaseObjectsEnumerator. Every
// record it returns goes into m_records, and TearDown frees them all before COM is shut down.
// CTraceCapture lets tests check the navigator's trace messages for failures that return no error
// detail.
const DWORD ENUM_ALL = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN; // 0xE0

// An identifier list of made-up items: one item per payload size, each filled
// with its own index, then the terminator.
std::vector<BYTE> MakeList(const std::vector<int>& payloads) {
    // Each item is a little-endian USHORT size followed by its payload. For example, MakeList({3,
    // 5}) gives 05 00 01 01 01 07 00 02 02 02 02 02 00 00, which is 14 bytes.
    std::vector<BYTE> bytes;
    for (size_t i = 0; i < payloads.size(); ++i) {
        // The size counts its own two bytes, so a payload of 3 gives cb 5.
        const USHORT cb = static_cast<USHORT>(sizeof(USHORT) + payloads[i]);
        bytes.push_back(static_cast<BYTE>(cb & 0xFF));
        bytes.push_back(static_cast<BYTE>(cb >> 8));
        // The fill byte is i + 1, so no payload byte is zero and the items differ from one
        // another.
        bytes.insert(bytes.end(), payloads[i], static_cast<BYTE>(i + 1));
    }
    // A zero cb marks the end, so MakeList({}) is just these two bytes.
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// Points into the vector's storage, so the list is valid only while that vector lives unchanged.
LPCITEMIDLIST AsList(const std::vector<BYTE>& bytes) {
    return reinterpret_cast<LPCITEMIDLIST>(bytes.data());
}

// Copies GetPIDLSize bytes, terminator included, so comparisons cover the whole list.
std::vector<BYTE> BytesOf(const COXShellNamespaceNavigator& nav, LPCITEMIDLIST pidl) {
    const BYTE* p = reinterpret_cast<const BYTE*>(pidl);
    return std::vector<BYTE>(p, p + nav.GetPIDLSize(pidl));
}

std::string PathOf(LPCITEMIDLIST pidl) {
    char szPath[MAX_PATH] = "";
    // An empty string stands for any list that SHGetPathFromIDListA cannot turn into a path.
    return SHGetPathFromIDListA(pidl, szPath) ? std::string(szPath) : std::string();
}

// UTF-16 text for the wide Win32 calls. std::wstring would reach the C
// library's 4-byte wide-string functions, which our 2-byte wchar_t must not.
using WideText = std::u16string;

LPCWSTR AsWide(const WideText& text) {
    return reinterpret_cast<LPCWSTR>(text.c_str());
}

WideText Wide(const std::string& text) {
    // Passing -1 converts the terminator too; if the conversion fails, the zeroed buffer yields an
    // empty result.
    WCHAR wsz[MAX_PATH * 2] = L"";
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wsz, MAX_PATH * 2);
    // Relies on WCHAR and char16_t both being 2-byte units.
    return WideText(reinterpret_cast<const char16_t*>(wsz));
}

std::string Ansi(const WideText& text) {
    char sz[MAX_PATH * 2] = "";
    // With no default character given, characters missing from the ANSI code page become the
    // system's replacement character.
    WideCharToMultiByte(CP_ACP, 0, AsWide(text), -1, sz, sizeof sz, nullptr, nullptr);
    return sz;
}

// The desktop's own list is empty; every other folder has items.
bool IsDesktop(IShellFolder* pFolder) {
    IPersistFolder2* pPersist = nullptr;
    // A folder without IPersistFolder2 is counted as not the desktop.
    if (FAILED(pFolder->QueryInterface(IID_IPersistFolder2, reinterpret_cast<void**>(&pPersist))))
        return false;
    LPITEMIDLIST pidl = nullptr;
    const bool bDesktop =
        SUCCEEDED(pPersist->GetCurFolder(&pidl)) && pidl != nullptr && pidl->mkid.cb == 0;
    CoTaskMemFree(pidl);
    pPersist->Release();
    return bDesktop;
}

std::string FolderPathOf(IShellFolder* pFolder) {
    IPersistFolder2* pPersist = nullptr;
    // Gives an empty path when the folder cannot report its list or the list has no file-system
    // path.
    if (FAILED(pFolder->QueryInterface(IID_IPersistFolder2, reinterpret_cast<void**>(&pPersist))))
        return std::string();
    LPITEMIDLIST pidl = nullptr;
    std::string path;
    if (SUCCEEDED(pPersist->GetCurFolder(&pidl)))
        path = PathOf(pidl);
    CoTaskMemFree(pidl);
    pPersist->Release();
    return path;
}

TEST(OXShellNamespaceNavigatorLists, ListOperationsWalkCountCopyAndJoin) {
    COXShellNamespaceNavigator nav;
    // parent is 14 bytes (items of cb 5 and 7), relative is 8, and terminator is 2.
    const std::vector<BYTE> parent = MakeList({3, 5});
    const std::vector<BYTE> relative = MakeList({4});
    const std::vector<BYTE> terminator = MakeList({});

    EXPECT_EQ(0u, nav.GetPIDLSize(nullptr));
    EXPECT_EQ(2u, nav.GetPIDLSize(AsList(terminator)));
    // Expects the terminator plus both items: 2 + 5 + 7 = 14.
    EXPECT_EQ(2u + 5 + 7, nav.GetPIDLSize(AsList(parent)));

    // From the first item, the next one is the cb-7 item.
    LPITEMIDLIST pidlSecond = nav.GetNextItemID(AsList(parent));
    ASSERT_NE(nullptr, pidlSecond);
    EXPECT_EQ(7, pidlSecond->mkid.cb);
    EXPECT_EQ(nullptr, nav.GetNextItemID(pidlSecond)); // the next one is the terminator
    // Neither a bare terminator nor null has a next item.
    EXPECT_EQ(nullptr, nav.GetNextItemID(AsList(terminator)));
    EXPECT_EQ(nullptr, nav.GetNextItemID(nullptr));

    LPITEMIDLIST pidlJoined = nav.ConcatenatePIDLs(AsList(parent), AsList(relative));
    ASSERT_NE(nullptr, pidlJoined);
    // The parent's terminator is dropped when joining, so the size is 14 + 8 - 2 = 20.
    EXPECT_EQ(nav.GetPIDLSize(AsList(parent)) + nav.GetPIDLSize(AsList(relative)) - 2,
              nav.GetPIDLSize(pidlJoined));
    // Starts at 1 for the first item and adds one per further item, giving cb 5, 7 and 4 + 2 = 3
    // items.
    int nItems = 1;
    for (LPITEMIDLIST p = pidlJoined; (p = nav.GetNextItemID(p)) != nullptr;)
        ++nItems;
    EXPECT_EQ(3, nItems);
    // The expected bytes are the parent without its two terminator bytes, followed by the whole
    // relative list.
    std::vector<BYTE> expected(parent.begin(), parent.end() - 2);
    expected.insert(expected.end(), relative.begin(), relative.end());
    EXPECT_EQ(expected, BytesOf(nav, pidlJoined));
    nav.FreeShellMemory(pidlJoined);

    // With one side missing the result is a copy of the other; with both, none.
    EXPECT_EQ(nullptr, nav.ConcatenatePIDLs(nullptr, nullptr));
    EXPECT_EQ(nullptr, nav.CopyPIDL(nullptr));
    // Each of the three results must be a fresh block, not the input pointer, with the input's
    // bytes.
    for (LPITEMIDLIST pidl :
         {nav.ConcatenatePIDLs(nullptr, AsList(relative)),
          nav.ConcatenatePIDLs(AsList(relative), nullptr), nav.CopyPIDL(AsList(relative))}) {
        ASSERT_NE(nullptr, pidl);
        EXPECT_NE(AsList(relative), pidl);
        EXPECT_EQ(relative, BytesOf(nav, pidl));
        nav.FreeShellMemory(pidl);
    }
    // FreeShellMemory must accept null.
    nav.FreeShellMemory(nullptr);
}

// COM for the thread, as the application's user-interface thread has it. The
// records made by a test are freed before COM goes.
class OXShellNamespaceNavigatorTest : public ::testing::Test {
protected:
    // Each test gets its own COM initialisation.
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
    void TearDown() override {
        // Records are freed before CoUninitialize because each one holds a folder reference that
        // must be released while COM is up.
        for (SHELLOBJECTINFO* pInfo : m_records)
            m_nav.FreeShellObjectInfo(pInfo);
        m_records.clear();
        CoUninitialize();
    }

    std::string Root() const {
        // Path() ends with a separator, as base + name and root + name below rely on; Root drops
        // it to give a bare folder path.
        std::string path = m_tmp.Path();
        path.pop_back();
        return path;
    }
    void MakeFolder(const std::string& name, DWORD dwAttributes = 0) {
        // A fatal assertion here ends only this helper, not the calling test.
        ASSERT_TRUE(CreateDirectoryA(m_tmp.File(name).c_str(), nullptr)) << name;
        if (dwAttributes != 0) {
            // Attributes such as hidden are set after creation, and only when asked for.
            ASSERT_TRUE(SetFileAttributesA(m_tmp.File(name).c_str(), dwAttributes));
        }
    }
    // Every file holds a single byte.
    void MakeFile(const std::string& name) { ASSERT_TRUE(WriteWholeFile(m_tmp.File(name), "x")); }

    // The records of a folder's objects in the shell's enumeration order; they
    // live until the end of the test.
    std::vector<SHELLOBJECTINFO*> Enumerate(const std::string& path, DWORD dwFlags) {
        std::vector<SHELLOBJECTINFO*> records;
        // A path that cannot be bound yields the desktop folder, so pFolder is not null here.
        IShellFolder* pFolder = m_nav.GetShellFolderFromPath(path.c_str());
        LPITEMIDLIST pidl = nullptr;
        EXPECT_TRUE(m_nav.GetPIDLFromPath(path.c_str(), &pidl));
        EXPECT_TRUE(m_nav.InitObjectsEnumerator(pFolder, pidl, dwFlags));
        // Null records are skipped; only bEnd ends the loop.
        for (BOOL bEnd = FALSE; !bEnd;) {
            SHELLOBJECTINFO* pInfo = m_nav.GetNextEnumeratedObject(bEnd);
            if (pInfo != nullptr)
                records.push_back(pInfo);
        }
        EXPECT_TRUE(m_nav.ReleaseObjectsEnumerator());
        m_nav.FreeShellMemory(pidl);
        // The records keep the folder alive after this release.
        pFolder->Release(); // each record holds its own reference
        // Callers must not free these records; TearDown frees them all.
        m_records.insert(m_records.end(), records.begin(), records.end());
        return records;
    }
    static std::vector<std::string> SortedNames(const std::vector<SHELLOBJECTINFO*>& records) {
        std::vector<std::string> names;
        for (const SHELLOBJECTINFO* pInfo : records)
            names.push_back(pInfo->szDisplayName);
        // std::sort orders bytes, so capitals come first: "Alpha", "Hidden", "a.txt", "beta",
        // "c.dat".
        std::sort(names.begin(), names.end());
        return names;
    }
    static SHELLOBJECTINFO* Find(const std::vector<SHELLOBJECTINFO*>& records,
                                 const std::string& name) {
        // Returns the first record with that display name, or null if none has it.
        for (SHELLOBJECTINFO* pInfo : records)
            if (name == pInfo->szDisplayName)
                return pInfo;
        return nullptr;
    }

    CTempFolder m_tmp;
    COXShellNamespaceNavigator m_nav;
    // Every record made through Enumerate is kept here and freed in TearDown.
    std::vector<SHELLOBJECTINFO*> m_records;
};

TEST_F(OXShellNamespaceNavigatorTest, PathsBecomeListsAndFoldersWithTheDesktopAsFallback) {
    MakeFolder("Calls");
    MakeFile("note.txt");
    const std::string folder = m_tmp.File("Calls");

    // The non-null sentinel lets the test see that an empty path clears the out value while still
    // returning TRUE.
    LPITEMIDLIST pidl = reinterpret_cast<LPITEMIDLIST>(1);
    EXPECT_TRUE(m_nav.GetPIDLFromPath("", &pidl));
    EXPECT_EQ(nullptr, pidl);
    ASSERT_TRUE(m_nav.GetPIDLFromPath(folder.c_str(), &pidl));
    EXPECT_EQ(folder, PathOf(pidl));
    m_nav.FreeShellMemory(pidl);
    // A missing path both fails and clears the out value.
    EXPECT_FALSE(m_nav.GetPIDLFromPath(m_tmp.File("Missing\\Deeper").c_str(), &pidl));
    EXPECT_EQ(nullptr, pidl);

    struct Case {
        std::string path;
        bool bDesktop;
    };
    // An empty, missing or file path falls back to the desktop; only a real folder binds to
    // itself.
    const Case cases[] = {
        {"", true},
        {m_tmp.File("Missing"), true},
        {m_tmp.File("note.txt"), true}, // a file is no folder
        {folder, false},
    };
    for (const Case& c : cases) {
        IShellFolder* pFolder = m_nav.GetShellFolderFromPath(c.path.c_str());
        ASSERT_NE(nullptr, pFolder) << c.path;
        EXPECT_EQ(c.bDesktop, IsDesktop(pFolder)) << c.path;
        // Only a bound folder has a path to compare.
        if (!c.bDesktop) {
            EXPECT_EQ(c.path, FolderPathOf(pFolder));
        }
        pFolder->Release();
    }
    CTraceCapture trace;
    // Released at once; the call cannot return null, because the same path was asserted non-null
    // above.
    m_nav.GetShellFolderFromPath(m_tmp.File("Missing").c_str())->Release();
    EXPECT_TRUE(trace.Holds("cannot be bound; the desktop folder is returned"));
    // Both values of the flag must give an image list.
    EXPECT_NE(nullptr, m_nav.GetSystemImageList(TRUE));
    EXPECT_NE(nullptr, m_nav.GetSystemImageList(FALSE));
}

// A path longer than the shell's 260 units is refused whole: cut to fit it
// would name the file that its first 259 characters spell.
TEST_F(OXShellNamespaceNavigatorTest, APathTooLongForTheShellIsRefusedNotCut) {
    const std::string base = m_tmp.Path();
    // If base has b characters, b + (259 - b) = 259 characters, which leaves exactly one unit for
    // the terminator within 260.
    const std::string file = base + std::string(MAX_PATH - 1 - base.size(), 'f');
    ASSERT_EQ(size_t(MAX_PATH - 1), file.size());
    ASSERT_TRUE(WriteWholeFile(file, "x"));
    LPITEMIDLIST pidl = nullptr;
    ASSERT_TRUE(m_nav.GetPIDLFromPath(file.c_str(), &pidl)); // it fits exactly
    m_nav.FreeShellMemory(pidl);

    // Adding "\\x" makes 261 characters, one past the limit.
    const std::string longer = file + "\\x";
    CTraceCapture trace;
    EXPECT_FALSE(m_nav.GetPIDLFromPath(longer.c_str(), &pidl));
    EXPECT_EQ(nullptr, pidl);
    // The same too-long text sends the folder lookup to the desktop fallback.
    IShellFolder* pFolder = m_nav.GetShellFolderFromPath(longer.c_str());
    ASSERT_NE(nullptr, pFolder);
    EXPECT_TRUE(IsDesktop(pFolder));
    pFolder->Release();
    EXPECT_TRUE(trace.Holds("the text does not fit 260 UTF-16 units"));
}

TEST_F(OXShellNamespaceNavigatorTest, EnumerationFollowsTheFlagsAndTakesHiddenFolders) {
    MakeFolder("Alpha");
    MakeFolder("Alpha\\Inner");
    MakeFolder("beta");
    // Hidden becomes visible only with SHCONTF_INCLUDEHIDDEN.
    MakeFolder("Hidden", FILE_ATTRIBUTE_HIDDEN);
    MakeFile("a.txt");
    MakeFile("c.dat");

    struct Case {
        DWORD dwFlags;
        std::vector<std::string> names; // sorted
    };
    // Names are in byte order to match SortedNames; Alpha\Inner never appears because enumeration
    // stays on one level.
    const Case cases[] = {
        {ENUM_ALL, {"Alpha", "Hidden", "a.txt", "beta", "c.dat"}},
        {SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, {"Alpha", "a.txt", "beta", "c.dat"}},
        {SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN, {"Alpha", "Hidden", "beta"}},
        {SHCONTF_FOLDERS, {"Alpha", "beta"}},
        {SHCONTF_NONFOLDERS, {"a.txt", "c.dat"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.names, SortedNames(Enumerate(Root(), c.dwFlags))) << std::hex << c.dwFlags;

    // Each record stands on its own: its folder, both lists, attributes and icons.
    IShellFolder* pFolder = m_nav.GetShellFolderFromPath(Root().c_str());
    LPITEMIDLIST pidlFolder = nullptr;
    ASSERT_TRUE(m_nav.GetPIDLFromPath(Root().c_str(), &pidlFolder));
    // Icon indexes are checked against this image list's count.
    const int nIcons = ImageList_GetImageCount(m_nav.GetSystemImageList(TRUE));
    for (SHELLOBJECTINFO* pInfo : Enumerate(Root(), ENUM_ALL)) {
        const std::string name = pInfo->szDisplayName;
        EXPECT_EQ(m_tmp.File(name), PathOf(pInfo->pidlFull));
        // The folder's own identifier holds its times, which a listing can move
        // between two reads of it: the joined identifier names the same item
        // and is as long, and the relative one is the full one's last item.
        LPITEMIDLIST pidlJoined = m_nav.ConcatenatePIDLs(pidlFolder, pInfo->pidlRelative);
        EXPECT_EQ(m_tmp.File(name), PathOf(pidlJoined));
        const std::vector<BYTE> full = BytesOf(m_nav, pInfo->pidlFull);
        const std::vector<BYTE> relative = BytesOf(m_nav, pInfo->pidlRelative);
        // Only sizes are compared, because the times inside the bytes can differ between reads.
        EXPECT_EQ(full.size(), BytesOf(m_nav, pidlJoined).size()) << name;
        ASSERT_LE(relative.size(), full.size()) << name;
        // The relative list's bytes, terminator included, must equal the tail of the full list.
        EXPECT_TRUE(std::equal(relative.begin(), relative.end(), full.end() - relative.size()))
            << name;
        m_nav.FreeShellMemory(pidlJoined);
        EXPECT_EQ(name,
                  std::string(m_nav.GetDisplayName(pInfo->pParentFolder, pInfo->pidlRelative)));
        // In this tree, only the folders have no dot: Alpha, Hidden and beta.
        const bool bFolder = name.find('.') == std::string::npos;
        EXPECT_EQ(bFolder, (pInfo->dwAttributes & SFGAO_FOLDER) != 0) << name;
        EXPECT_NE(0u, pInfo->dwAttributes & SFGAO_FILESYSTEM) << name;
        EXPECT_NE(0u, pInfo->dwAttributes & SFGAO_CANRENAME) << name;
        // All four icon indexes must lie within the image list.
        for (int nIcon :
             {pInfo->nLargeIcon, pInfo->nLargeOpenIcon, pInfo->nSmallIcon, pInfo->nSmallOpenIcon}) {
            EXPECT_GE(nIcon, 0) << name;
            EXPECT_LT(nIcon, nIcons) << name;
        }
    }
    // Find returns Alpha's first record in m_records; Alpha holds Inner, so the flag must be set.
    EXPECT_NE(0u, Find(m_records, "Alpha")->dwAttributes & SFGAO_HASSUBFOLDER);
    m_nav.FreeShellMemory(pidlFolder);
    pFolder->Release();
}

TEST_F(OXShellNamespaceNavigatorTest, OneEnumerationRunsAtATime) {
    MakeFolder("One");
    MakeFile("two.txt");
    IShellFolder* pFolder = m_nav.GetShellFolderFromPath(Root().c_str());
    LPITEMIDLIST pidl = nullptr;
    ASSERT_TRUE(m_nav.GetPIDLFromPath(Root().c_str(), &pidl));

    CTraceCapture trace;
    // Releasing before any InitObjectsEnumerator fails and is traced.
    EXPECT_FALSE(m_nav.ReleaseObjectsEnumerator());
    EXPECT_TRUE(trace.Holds("COXShellNamespaceNavigator::ReleaseObjectsEnumerator: there is "
                            "nothing to release."));
    BOOL bEnd = FALSE;
    // With no enumerator, GetNextEnumeratedObject returns null and sets bEnd.
    EXPECT_EQ(nullptr, m_nav.GetNextEnumeratedObject(bEnd));
    EXPECT_TRUE(bEnd);

    ASSERT_TRUE(m_nav.InitObjectsEnumerator(pFolder, pidl, ENUM_ALL));
    SHELLOBJECTINFO* pFirst = m_nav.GetNextEnumeratedObject(bEnd);
    ASSERT_NE(nullptr, pFirst);
    // Kept in m_records so TearDown frees it.
    m_records.push_back(pFirst);
    // A second start, even with other flags, is refused while the first is running.
    EXPECT_FALSE(m_nav.InitObjectsEnumerator(pFolder, pidl, SHCONTF_FOLDERS));
    EXPECT_TRUE(trace.Holds("COXShellNamespaceNavigator::InitObjectsEnumerator: folder items "
                            "enumerator has already been initialized."));
    EXPECT_TRUE(trace.Holds("call COXShellNamespaceNavigator::ReleaseObjectsEnumerator() before."));
    // The first enumeration goes on with its own flags: the file is still to come.
    std::vector<std::string> names = {pFirst->szDisplayName};
    // Had the refused start replaced the flags with SHCONTF_FOLDERS, two.txt would be missing
    // here.
    while (!bEnd) {
        SHELLOBJECTINFO* pInfo = m_nav.GetNextEnumeratedObject(bEnd);
        if (pInfo != nullptr) {
            m_records.push_back(pInfo);
            names.push_back(pInfo->szDisplayName);
        }
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"One", "two.txt"}), names);
    EXPECT_TRUE(m_nav.ReleaseObjectsEnumerator());
    EXPECT_TRUE(m_nav.InitObjectsEnumerator(pFolder, pidl, ENUM_ALL)); // idle again
    EXPECT_TRUE(m_nav.ReleaseObjectsEnumerator());
    m_nav.FreeShellMemory(pidl);
    pFolder->Release();
}

TEST_F(OXShellNamespaceNavigatorTest, AnEmptyFolderEndsAtOnce) {
    MakeFolder("Empty");
    IShellFolder* pFolder = m_nav.GetShellFolderFromPath(m_tmp.File("Empty").c_str());
    LPITEMIDLIST pidl = nullptr;
    ASSERT_TRUE(m_nav.GetPIDLFromPath(m_tmp.File("Empty").c_str(), &pidl));
    ASSERT_TRUE(m_nav.InitObjectsEnumerator(pFolder, pidl, ENUM_ALL));
    BOOL bEnd = FALSE;
    EXPECT_EQ(nullptr, m_nav.GetNextEnumeratedObject(bEnd));
    EXPECT_TRUE(bEnd);
    // Asking again after the end stays at the end.
    EXPECT_EQ(nullptr, m_nav.GetNextEnumeratedObject(bEnd));
    EXPECT_TRUE(bEnd);
    // Release still succeeds after the enumeration has ended.
    EXPECT_TRUE(m_nav.ReleaseObjectsEnumerator());
    m_nav.FreeShellMemory(pidl);
    pFolder->Release();
}

// A tree control sorted with the callback shows the shell's own order:
// folders first, then files, each by name without regard to case.
TEST_F(OXShellNamespaceNavigatorTest, TreeSortGivesTheShellsOrder) {
    for (const char* folder : {"b", "Hidden", "A", "C"})
        MakeFolder(folder, std::string(folder) == "Hidden" ? FILE_ATTRIBUTE_HIDDEN : 0);
    for (const char* file : {"c.txt", "a.txt", "B.dat"})
        MakeFile(file);
    std::vector<SHELLOBJECTINFO*> records = Enumerate(Root(), ENUM_ALL);
    ASSERT_EQ(7u, records.size());

    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TREEVIEW_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&icc));
    // An unparented popup that is never shown is enough for sorting.
    HWND hTree = CreateWindowExA(0, WC_TREEVIEWA, "", WS_POPUP, 0, 0, 200, 300, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(nullptr, hTree);
    // Items go in in enumeration order; lParam carries the record so the sort callback receives
    // records.
    for (SHELLOBJECTINFO* pInfo : records) {
        TVINSERTSTRUCTA tvis = {};
        tvis.hParent = TVI_ROOT;
        tvis.hInsertAfter = TVI_LAST;
        tvis.item.mask = TVIF_TEXT | TVIF_PARAM;
        tvis.item.pszText = pInfo->szDisplayName;
        tvis.item.lParam = reinterpret_cast<LPARAM>(pInfo);
        ASSERT_NE(0, SendMessageA(hTree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&tvis)));
    }
    // The last field, 0, reaches CompareObjectsProc as its third argument.
    TVSORTCB sort = {TVI_ROOT, &COXShellNamespaceNavigator::CompareObjectsProc, 0};
    ASSERT_TRUE(SendMessageA(hTree, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort)));
    std::vector<std::string> order;
    for (HTREEITEM hItem = TreeView_GetRoot(hTree); hItem != nullptr;
         hItem = TreeView_GetNextSibling(hTree, hItem)) {
        char szText[MAX_PATH] = "";
        TVITEMA item = {};
        item.mask = TVIF_TEXT;
        item.hItem = hItem;
        item.pszText = szText;
        item.cchTextMax = MAX_PATH;
        SendMessageA(hTree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        order.push_back(szText);
    }
    DestroyWindow(hTree);
    // Folders come first (A, b, C, Hidden), then files (a.txt, B.dat, c.txt), each group
    // case-insensitive.
    EXPECT_EQ((std::vector<std::string>{"A", "b", "C", "Hidden", "a.txt", "B.dat", "c.txt"}),
              order);

    // Checks all 49 ordered pairs: zero only for a record with itself, and swapped arguments give
    // opposite signs.
    for (SHELLOBJECTINFO* p1 : records)
        for (SHELLOBJECTINFO* p2 : records) {
            const int n12 =
                COXShellNamespaceNavigator::CompareObjectsProc(LPARAM(p1), LPARAM(p2), 0);
            const int n21 =
                COXShellNamespaceNavigator::CompareObjectsProc(LPARAM(p2), LPARAM(p1), 0);
            EXPECT_EQ(p1 == p2, n12 == 0) << p1->szDisplayName << " " << p2->szDisplayName;
            EXPECT_EQ(n12<0, n21> 0) << p1->szDisplayName << " " << p2->szDisplayName;
        }
    // A null first record compares as 0.
    EXPECT_EQ(0, COXShellNamespaceNavigator::CompareObjectsProc(0, LPARAM(records[0]), 0));
}

TEST_F(OXShellNamespaceNavigatorTest, RenameGivesTheNewListAndRenamesOnDisk) {
    // The ANSI form of "Café", used to rename a folder to a non-ASCII name.
    const std::string cafe = Ansi(u"Caf\u00e9");
    struct Case {
        std::string oldName;
        std::string newName;
        bool bFolder;
    };
    const Case cases[] = {
        {"Old", "New", true},
        {"old.txt", "renamed.txt", false},
        {"plain", cafe, true},
    };
    for (const Case& c : cases)
        c.bFolder ? MakeFolder(c.oldName) : MakeFile(c.oldName);
    std::vector<SHELLOBJECTINFO*> records = Enumerate(Root(), ENUM_ALL);
    for (const Case& c : cases) {
        SHELLOBJECTINFO* pInfo = Find(records, c.oldName);
        ASSERT_NE(nullptr, pInfo) << c.oldName;
        LPITEMIDLIST pidlNew = nullptr;
        // On success, pidlNew receives the renamed object's relative list in the same parent.
        ASSERT_TRUE(m_nav.RenameShellObject(pInfo->pParentFolder, pInfo->pidlRelative, &pidlNew,
                                            c.newName.c_str()))
            << c.newName;
        ASSERT_NE(nullptr, pidlNew);
        EXPECT_EQ(c.newName, std::string(m_nav.GetDisplayName(pInfo->pParentFolder, pidlNew)));
        // Wide calls check the disk under the exact name, including the non-ASCII one.
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(AsWide(Wide(m_tmp.File(c.oldName)))));
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(AsWide(Wide(m_tmp.File(c.newName)))));
        m_nav.FreeShellMemory(pidlNew);
    }
}

TEST_F(OXShellNamespaceNavigatorTest, RenameRefusesBadNamesAndChangesNothing) {
    MakeFolder("Keep");
    MakeFolder("Other");
    SHELLOBJECTINFO* pInfo = Find(Enumerate(Root(), ENUM_ALL), "Keep");
    ASSERT_NE(nullptr, pInfo);
    // 270 characters, beyond the shell's limit.
    const std::string tooLong(MAX_PATH + 10, 'n');
    // A null name, an empty name, an existing sibling, a name with a separator and an overlong
    // name must all fail.
    const char* names[] = {nullptr, "", "Other", "Other\\Inside", tooLong.c_str()};
    for (const char* name : names) {
        CTraceCapture trace;
        // The sentinel shows that a failed rename also clears the out value.
        LPITEMIDLIST pidlNew = reinterpret_cast<LPITEMIDLIST>(1);
        EXPECT_FALSE(
            m_nav.RenameShellObject(pInfo->pParentFolder, pInfo->pidlRelative, &pidlNew, name));
        EXPECT_EQ(nullptr, pidlNew);
        EXPECT_TRUE(trace.Holds("COXShellNamespaceNavigator::RenameShellObject: failed to set new "
                                "name for the specified object"));
    }
    // Keep is still there and nothing was created inside Other.
    EXPECT_TRUE(FileExists(m_tmp.File("Keep")));
    EXPECT_FALSE(FileExists(m_tmp.File("Other\\Inside")));
    EXPECT_EQ((std::vector<std::string>{"Keep", "Other"}),
              SortedNames(Enumerate(Root(), ENUM_ALL)));
}

// Names outside the ANSI code page come back with replacement characters, but
// the records still lead to the right objects.
TEST_F(OXShellNamespaceNavigatorTest, NonAsciiNamesEnumerateAndLeadToTheirObjects) {
    // Created with wide calls so the names reach the disk exactly.
    const WideText names[] = {u"Caf\u00e9", u"\u010caj", u"\u65e5\u672c.txt"};
    const WideText root = Wide(m_tmp.Path());
    ASSERT_TRUE(CreateDirectoryW(AsWide(root + names[0]), nullptr));
    ASSERT_TRUE(CreateDirectoryW(AsWide(root + names[1]), nullptr));
    HANDLE hFile =
        CreateFileW(AsWide(root + names[2]), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
    CloseHandle(hFile);

    std::vector<SHELLOBJECTINFO*> records = Enumerate(Root(), ENUM_ALL);
    ASSERT_EQ(3u, records.size());
    for (const WideText& name : names) {
        // Looked up by the same ANSI conversion, replacement characters included, that the
        // record's name went through.
        SHELLOBJECTINFO* pInfo = Find(records, Ansi(name));
        ASSERT_NE(nullptr, pInfo) << Ansi(name);
        WCHAR wszPath[MAX_PATH] = L"";
        ASSERT_TRUE(SHGetPathFromIDListW(pInfo->pidlFull, wszPath));
        // The full list must still lead to the exact UTF-16 path.
        EXPECT_TRUE(root + name == reinterpret_cast<const char16_t*>(wszPath)) << Ansi(name);
    }
}

// The records of a folder that is deleted behind the navigator's back stay
// safe to use: nothing is enumerated in it and nothing can be renamed.
TEST_F(OXShellNamespaceNavigatorTest, AFolderRemovedWhileShownIsHandledSafely) {
    MakeFolder("Gone");
    // Gone has contents, so the whole tree must be removed.
    MakeFolder("Gone\\Inner");
    MakeFile("Gone\\inner.txt");
    MakeFolder("Stays");
    std::vector<SHELLOBJECTINFO*> records = Enumerate(Root(), ENUM_ALL);
    SHELLOBJECTINFO* pGone = Find(records, "Gone");
    ASSERT_NE(nullptr, pGone);
    // A folder bound before the removal, to use afterwards.
    IShellFolder* pBound = m_nav.GetShellFolder(pGone->pParentFolder, pGone->pidlRelative);
    ASSERT_NE(nullptr, pBound);

    RemoveFolderTree(m_tmp.File("Gone"));
    ASSERT_FALSE(FileExists(m_tmp.File("Gone")));

    // Starting may fail on a removed folder; if it starts, it must end at once with nothing.
    if (m_nav.InitObjectsEnumerator(pBound, pGone->pidlFull, ENUM_ALL)) {
        BOOL bEnd = FALSE;
        EXPECT_EQ(nullptr, m_nav.GetNextEnumeratedObject(bEnd));
        EXPECT_TRUE(bEnd);
        EXPECT_TRUE(m_nav.ReleaseObjectsEnumerator());
    }
    pBound->Release();
    // Binding again may or may not succeed; either outcome is accepted.
    IShellFolder* pAgain = m_nav.GetShellFolder(pGone->pParentFolder, pGone->pidlRelative);
    if (pAgain != nullptr)
        pAgain->Release();

    LPITEMIDLIST pidlNew = nullptr;
    EXPECT_FALSE(
        m_nav.RenameShellObject(pGone->pParentFolder, pGone->pidlRelative, &pidlNew, "Back"));
    EXPECT_FALSE(FileExists(m_tmp.File("Back")));
    EXPECT_EQ(0, COXShellNamespaceNavigator::CompareObjectsProc(LPARAM(pGone), LPARAM(pGone), 0));
    // A menu may or may not be built; either outcome is accepted.
    HMENU hMenu = m_nav.GetObjectContextMenu(pGone->pParentFolder, pGone->pidlRelative, CMF_NORMAL);
    if (hMenu != nullptr)
        DestroyMenu(hMenu);
    // The removed path now falls back to the desktop.
    IShellFolder* pFolder = m_nav.GetShellFolderFromPath(m_tmp.File("Gone").c_str());
    ASSERT_NE(nullptr, pFolder);
    EXPECT_TRUE(IsDesktop(pFolder));
    pFolder->Release();
    // A fresh enumeration lists only what is left.
    EXPECT_EQ((std::vector<std::string>{"Stays"}), SortedNames(Enumerate(Root(), ENUM_ALL)));
}

// Wine's folders add nothing to a default-only menu; the default command is
// then taken from the full menu. Wine's "Open" of a file has no effect of its
// own, so the test runs it on a file and checks the run is reported done.
TEST_F(OXShellNamespaceNavigatorTest, DefaultCommandRunsFromTheFullMenu) {
    MakeFile("doc.txt");
    SHELLOBJECTINFO* pInfo = Find(Enumerate(Root(), ENUM_ALL), "doc.txt");
    ASSERT_NE(nullptr, pInfo);

    HMENU hMenu = m_nav.GetObjectContextMenu(pInfo->pParentFolder, pInfo->pidlRelative, CMF_NORMAL);
    ASSERT_NE(nullptr, hMenu);
    // GMDI_GOINTOPOPUPS also searches submenus for the default item.
    const UINT nDefault = GetMenuDefaultItem(hMenu, FALSE, GMDI_GOINTOPOPUPS);
    // A default must exist with an id in 1..0x7FFF; the "no default" value of -1, read as a UINT,
    // fails the upper bound.
    EXPECT_GE(nDefault, 1u);
    EXPECT_LE(nDefault, 0x7FFFu);
    DestroyMenu(hMenu);

    CTraceCapture trace;
    EXPECT_TRUE(m_nav.InvokeDefaultCommand(pInfo->pParentFolder, pInfo->pidlRelative));
    // Success must come without any trace from InvokeDefaultCommand.
    EXPECT_FALSE(trace.Holds("COXShellNamespaceNavigator::InvokeDefaultCommand"));
    EXPECT_TRUE(FileExists(m_tmp.File("doc.txt")));
}

TEST_F(OXShellNamespaceNavigatorTest, CommandsWithoutAnObjectOrOutsideTheMenuFail) {
    MakeFile("doc.txt");
    SHELLOBJECTINFO* pInfo = Find(Enumerate(Root(), ENUM_ALL), "doc.txt");
    ASSERT_NE(nullptr, pInfo);
    CTraceCapture trace;
    // A null folder or a null list gives no menu.
    EXPECT_EQ(nullptr, m_nav.GetObjectContextMenu(nullptr, pInfo->pidlRelative, CMF_NORMAL));
    EXPECT_EQ(nullptr, m_nav.GetObjectContextMenu(pInfo->pParentFolder, nullptr, CMF_NORMAL));
    EXPECT_FALSE(m_nav.InvokeDefaultCommand(pInfo->pParentFolder, nullptr));
    EXPECT_TRUE(trace.Holds("COXShellNamespaceNavigator::InvokeDefaultCommand: "
                            "GetObjectContextMenu() failed"));
    // 0 and 0x8000 lie outside the 1..0x7FFF range a menu command can have.
    for (UINT nCmdID : {0u, 0x8000u})
        EXPECT_FALSE(
            m_nav.InvokeCommand(pInfo->pParentFolder, pInfo->pidlRelative, nCmdID, CMF_NORMAL));
    EXPECT_TRUE(trace.Holds("is not one of a context menu"));
    // A null folder makes the command fail.
    EXPECT_FALSE(m_nav.InvokeCommand(nullptr, pInfo->pidlRelative, 1, CMF_NORMAL));
}

} // namespace
