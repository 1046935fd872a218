// The program's first screen as a bare Win32 program: the same windows, of the
// same classes, sizes and visibility, made in the same order (the frame,
// maximised and unseen, shown before the play history's window is built with
// the MDI client's redraw off), but painted by the platform alone. No skin,
// icon, setting, store or data is loaded, and owner-drawn buttons are a fill
// and an edge. bench_StartUp times it beside notepad and the program: what Wine
// charges for these windows is the floor under the program's own start-up.
//
// The tree it copies, as the program shows it on a 1280x1024 screen:
//   frame: menu bar dock (toolbar), player panel dock (bar, frame, form of 24
//   controls, 3 hidden), access panel dock (bar, shortcut bar with a tree and
//   4 hidden controls), an empty dock, the tab control, the MDI client;
//   MDI child (maximised): form of 2 statics, 15 owner-drawn buttons, a 13-column
//   report list, 7 status statics and 6 hidden legend statics.
#include <windows.h>

#include <commctrl.h>

namespace {

const char kTitle[] = "Start-up floor";
const char kPlainClass[] = "StartUpFloorPlain";
const char kFrameClass[] = "StartUpFloorFrame";
const char kChildClass[] = "StartUpFloorChild";
// These sizes fix the frame's fixed strips: kMenuHeight on top, kPlayerHeight at the bottom and
// kAccessWidth on the left, while LayOut gives the rest to the tab control and the MDI client;
// kTabHeight is the strip left under the MDI client for the tabs.
const int kMenuHeight = 22;
const int kPlayerHeight = 226;
const int kAccessWidth = 205;
const int kTabHeight = 24;

// Set once in WinMain; g_hMdiClient stays null until the MDI client exists, and FrameProc uses
// that to tell whether the frame's windows are there to lay out.
HINSTANCE g_hInstance;
HFONT g_hFont;
HWND g_hFrame, g_hMdiClient, g_hMenuDock, g_hPlayerDock, g_hAccessDock, g_hTabs;

// Window procedure of the docks, bars and forms. WM_DRAWITEM goes to an owner-drawn button's
// parent, which is always one of these windows, so each such button is painted here as a
// button-face fill with a raised edge; returning TRUE reports it as drawn.
LRESULT CALLBACK PlainProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DRAWITEM) {
        auto* pItem = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        FillRect(pItem->hDC, &pItem->rcItem, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(pItem->hDC, &pItem->rcItem, EDGE_RAISED, BF_RECT);
        return TRUE;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

// Where a child goes in its parent: position and size.
struct SPlace {
    // Left and top in the parent's client coordinates, then width and height.
    int x, y, cx, cy;
};

// A child with the dialog font, as a dialog template's controls get it.
HWND MakeChild(const char* pszClass, const char* pszText, DWORD dwStyle, SPlace place, HWND hParent,
               int nId = 0, DWORD dwExStyle = 0) {
    // WS_CHILD is always added. A child window takes its control ID through the menu parameter, so
    // nId is cast to HMENU; 0 leaves the child without an ID.
    HWND hWnd = CreateWindowExA(
        dwExStyle, pszClass, pszText, dwStyle | WS_CHILD, place.x, place.y, place.cx, place.cy,
        hParent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(nId)), g_hInstance, nullptr);
    // FALSE: the font is set without redrawing the control at once.
    SendMessageA(hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(g_hFont), FALSE);
    return hWnd;
}

// Places the frame's windows from its client size. With a client of 1280x1000, cyMiddle is
// 1000-22-226 = 752: the access dock is 205x752 at y 22, the tabs are 1075x752 at x 205, and the
// MDI client is 1075x728, leaving the 24-pixel tab strip visible below it.
void LayOut() {
    RECT client;
    GetClientRect(g_hFrame, &client);
    const int cx = client.right, cy = client.bottom;
    const int cyMiddle = cy - kMenuHeight - kPlayerHeight;
    MoveWindow(g_hMenuDock, 0, 0, cx, kMenuHeight, TRUE);
    MoveWindow(g_hPlayerDock, 0, cy - kPlayerHeight, cx, kPlayerHeight, TRUE);
    MoveWindow(g_hAccessDock, 0, kMenuHeight, kAccessWidth, cyMiddle, TRUE);
    MoveWindow(g_hTabs, kAccessWidth, kMenuHeight, cx - kAccessWidth, cyMiddle, TRUE);
    MoveWindow(g_hMdiClient, kAccessWidth, kMenuHeight, cx - kAccessWidth, cyMiddle - kTabHeight,
               TRUE);
}

LRESULT CALLBACK FrameProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_SIZE already comes while CreateWindowExA makes the maximised frame, before any dock
    // exists, so it is skipped until the MDI client is made. Returning 0 keeps DefFrameProcA from
    // resizing the MDI client over the whole client area.
    if (message == WM_SIZE && g_hMdiClient != nullptr) {
        LayOut();
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    // Until the MDI client exists, its handle here is null.
    return DefFrameProcA(hWnd, g_hMdiClient, message, wParam, lParam);
}

// The form is the MDI child's first child window and is kept at the child's client size (LOWORD
// and HIWORD of lParam). WM_SIZE still goes on to DefMDIChildProcA, which needs it for the MDI
// child's own handling.
LRESULT CALLBACK ChildProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE) {
        if (HWND hForm = GetWindow(hWnd, GW_CHILD))
            MoveWindow(hForm, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    }
    return DefMDIChildProcA(hWnd, message, wParam, lParam);
}

// A flat toolbar of text-only buttons stands in for the menu bar. TB_BUTTONSTRUCTSIZE has to be
// sent before any button is added, and a bitmap size of 0x0 keeps the buttons from reserving room
// for images.
void MakeMenuBar() {
    g_hMenuDock = MakeChild(kPlainClass, "Menu", WS_VISIBLE | WS_CLIPCHILDREN,
                            SPlace{0, 0, 1280, kMenuHeight}, g_hFrame);
    HWND hBar = MakeChild(TOOLBARCLASSNAMEA, "Menu",
                          WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | CCS_NODIVIDER | CCS_NORESIZE,
                          SPlace{0, 0, 1284, 24}, g_hMenuDock);
    SendMessageA(hBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageA(hBar, TB_SETBITMAPSIZE, 0, MAKELONG(0, 0));
    const char* menus[] = {"File", "Edit", "View", "Tools", "Window", "Help"};
    for (int i = 0; i < 6; ++i) {
        // Command IDs run 400 to 405; iString points at the button's text, and BTNS_AUTOSIZE sizes
        // each button to that text.
        TBBUTTON button = {I_IMAGENONE,
                           400 + i,
                           TBSTATE_ENABLED,
                           BTNS_AUTOSIZE | BTNS_SHOWTEXT,
                           {},
                           0,
                           reinterpret_cast<INT_PTR>(menus[i])};
        SendMessageA(hBar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button));
    }
}

// A dock of the frame and the control bar in it, both with the bar's title;
// returns the bar and sets hDock.
HWND MakeDockedBar(const char* pszTitle, SPlace dock, SPlace bar, HWND& hDock) {
    // The dock is the frame's child and the bar is the dock's child; both use the plain class.
    hDock = MakeChild(kPlainClass, pszTitle, WS_VISIBLE | WS_CLIPCHILDREN, dock, g_hFrame);
    return MakeChild(kPlainClass, pszTitle, WS_VISIBLE | WS_CLIPCHILDREN, bar, hDock);
}

void MakePlayerPanel() {
    HWND hBar = MakeDockedBar("Player Panel", SPlace{0, 0, 1280, 226}, SPlace{0, 0, 1282, 220},
                              g_hPlayerDock);
    HWND hFrame =
        MakeChild(kPlainClass, "", WS_VISIBLE | WS_CLIPCHILDREN, SPlace{16, 6, 1248, 210}, hBar);
    HWND hForm = MakeChild(kPlainClass, "", WS_VISIBLE | WS_CLIPCHILDREN, SPlace{0, 0, 1248, 210},
                           hFrame, 0, WS_EX_CONTROLPARENT);
    MakeChild("Static", "", WS_VISIBLE, SPlace{8, 8, 617, 13}, hForm);
    MakeChild("Button", "Play", WS_VISIBLE, SPlace{8, 24, 66, 23}, hForm, 300);
    MakeChild("Static", "", WS_VISIBLE | SS_ETCHEDVERT, SPlace{80, 24, 2, 25}, hForm);
    MakeChild("Button", "Bookmark", WS_VISIBLE, SPlace{90, 24, 150, 23}, hForm, 301);
    MakeChild("Static", "", WS_VISIBLE | SS_ETCHEDVERT, SPlace{250, 24, 2, 25}, hForm);
    MakeChild("Button", "Score", WS_VISIBLE, SPlace{260, 24, 93, 23}, hForm, 302);
    MakeChild("Static", "", WS_VISIBLE | SS_ETCHEDFRAME, SPlace{8, 52, 1204, 54}, hForm);
    for (int i = 0; i < 4; ++i)
        MakeChild("Static", "", WS_VISIBLE | SS_ICON, SPlace{16 + i * 20, 60, 16, 16}, hForm);
    MakeChild("Static", "Date and Time:", WS_VISIBLE, SPlace{100, 60, 90, 13}, hForm);
    MakeChild("Static", "", WS_VISIBLE, SPlace{200, 60, 126, 13}, hForm);
    MakeChild("Static", "", WS_VISIBLE, SPlace{330, 60, 60, 13}, hForm);
    MakeChild("Static", "Duration:", WS_VISIBLE, SPlace{400, 60, 54, 13}, hForm);
    MakeChild("Static", "", WS_VISIBLE, SPlace{460, 60, 60, 13}, hForm);
    // Ten owner-drawn buttons spaced 40 pixels apart, so button i is at x = 8+40i (button 9 is at
    // 368). Buttons 3, 8 and 9 are made without WS_VISIBLE, and buttons 5 to 9 are disabled.
    for (int i = 0; i < 10; ++i) {
        const bool bHidden = i == 3 || i >= 8;
        MakeChild("Button", "",
                  (bHidden ? 0 : WS_VISIBLE) | BS_OWNERDRAW | (i > 4 ? WS_DISABLED : 0),
                  SPlace{8 + i * 40, 120, 38, 41}, hForm, 310 + i);
    }
}

void MakeAccessPanel() {
    HWND hBar = MakeDockedBar("Access Panel", SPlace{0, 0, 205, 757}, SPlace{0, 0, 200, 759},
                              g_hAccessDock);
    HWND hShortcuts =
        MakeChild(kPlainClass, "", WS_VISIBLE | WS_CLIPCHILDREN, SPlace{5, 20, 190, 725}, hBar);
    // This edit control and the three statics below have no size and no WS_VISIBLE, so they exist
    // but never show.
    MakeChild("Edit", "", 0, SPlace{0, 0, 0, 0}, hShortcuts);
    HWND hTree =
        MakeChild(WC_TREEVIEWA, "", WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                  SPlace{5, 30, 180, 562}, hShortcuts);
    for (int i = 0; i < 4; ++i) {
        // Zeroed so that only the text is set; each of the four root items is added after the last
        // one.
        TVINSERTSTRUCTA insert = {};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT;
        insert.item.pszText = const_cast<char*>("Group");
        SendMessageA(hTree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert));
    }
    for (int i = 0; i < 3; ++i)
        MakeChild("Static", "", 0, SPlace{0, 0, 0, 0}, hShortcuts);
}

// Made at 1071x729, and ChildProc sizes it to the maximised child's client.
void MakeHistoryForm(HWND hChild) {
    HWND hForm = MakeChild(kPlainClass, "", WS_VISIBLE | WS_CLIPCHILDREN, SPlace{0, 0, 1071, 729},
                           hChild, 0, WS_EX_CONTROLPARENT);
    MakeChild("Static", "", WS_VISIBLE | SS_ICON, SPlace{8, 8, 16, 16}, hForm);
    MakeChild("Static", "Play History", WS_VISIBLE, SPlace{30, 8, 705, 18}, hForm);
    // Fifteen buttons 32 pixels apart with IDs 100 to 114; only the first three are enabled.
    for (int i = 0; i < 15; ++i)
        MakeChild("Button", "", WS_VISIBLE | BS_OWNERDRAW | (i > 2 ? WS_DISABLED : 0),
                  SPlace{8 + i * 32, 30, 30, 29}, hForm, 100 + i);
    HWND hList = MakeChild(WC_LISTVIEWA, "", WS_VISIBLE | LVS_REPORT | WS_BORDER,
                           SPlace{8, 62, 1047, 638}, hForm, 200);
    SendMessageA(hList, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    // Each column is inserted at index i, so the thirteen 80-pixel columns stay in order.
    for (int i = 0; i < 13; ++i) {
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = 80;
        column.pszText = const_cast<char*>("Column");
        SendMessageA(hList, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
    const char* status[] = {"Calls: 0",           "", "Important: 0",   "",
                            "Duration: 00:00:00", "", "Scored Calls: 0"};
    for (int i = 0; i < 7; ++i) {
        // An empty text becomes a 2-pixel etched vertical separator; the others are 100 wide.
        // Every entry starts 110 pixels after the one before it, so the last text begins at x =
        // 8+6*110 = 668.
        const bool bSeparator = status[i][0] == '\0';
        MakeChild("Static", status[i], WS_VISIBLE | (bSeparator ? SS_ETCHEDVERT : 0),
                  SPlace{8 + i * 110, 705, bSeparator ? 2 : 100, 15}, hForm);
    }
    // Six hidden legend statics: the even ones read "Incoming" and the odd ones are empty.
    for (int i = 0; i < 6; ++i)
        MakeChild("Static", i % 2 ? "" : "Incoming", 0, SPlace{800 + i * 40, 705, 40, 15}, hForm);
}

// One WNDCLASSA is reused, with only the procedure and the name changing, so all three classes
// share the arrow cursor and the button-face background (a system colour index plus one).
void RegisterClasses() {
    WNDCLASSA windowClass = {};
    windowClass.hInstance = g_hInstance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpfnWndProc = FrameProc;
    windowClass.lpszClassName = kFrameClass;
    RegisterClassA(&windowClass);
    windowClass.lpfnWndProc = PlainProc;
    windowClass.lpszClassName = kPlainClass;
    RegisterClassA(&windowClass);
    windowClass.lpfnWndProc = ChildProc;
    windowClass.lpszClassName = kChildClass;
    RegisterClassA(&windowClass);
}

} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    g_hInstance = hInstance;
    INITCOMMONCONTROLSEX controls = {sizeof(controls), 0xFF};
    InitCommonControlsEx(&controls);
    // The stock GUI font is shared by every child through MakeChild, so it has to be set before
    // any child is made.
    g_hFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    RegisterClasses();
    // Made maximised while unseen: its windows are laid out once, at their size.
    g_hFrame =
        CreateWindowExA(0, kFrameClass, kTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_MAXIMIZE,
                        CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, nullptr, nullptr, hInstance, nullptr);
    if (g_hFrame == nullptr)
        return 1;
    MakeMenuBar();
    MakePlayerPanel();
    MakeAccessPanel();
    // The empty dock: no width, with the height of the other middle windows.
    MakeChild(kPlainClass, "", WS_VISIBLE, SPlace{0, 0, 0, 757}, g_hFrame);
    // WS_CLIPSIBLINGS stops the tab control from painting over the MDI client, which overlaps it.
    g_hTabs = MakeChild(WC_TABCONTROLA, "", WS_VISIBLE | WS_CLIPSIBLINGS | TCS_BOTTOM,
                        SPlace{205, 22, 1075, 757}, g_hFrame);
    TCITEMA tab = {};
    tab.mask = TCIF_TEXT;
    tab.pszText = const_cast<char*>("Play History");
    SendMessageA(g_hTabs, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&tab));
    // No window menu for the MDI child list; the second field is the ID given to the first MDI
    // child.
    CLIENTCREATESTRUCT client = {nullptr, 0xFF00};
    g_hMdiClient = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", "",
                                   WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                                   100, 100, g_hFrame, nullptr, hInstance, &client);
    // Made after the tabs, the MDI client is raised to the top of the Z order so that it covers
    // the tab control everywhere but the bottom strip.
    SetWindowPos(g_hMdiClient, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Needed here because the frame's WM_SIZE came while g_hMdiClient was still null.
    LayOut();
    ShowWindow(g_hFrame, SW_SHOWMAXIMIZED);

    // The class, the title and the instance, then position 0,0, the default size, WS_MAXIMIZE and
    // no extra data.
    MDICREATESTRUCTA child = {kChildClass,   "Play History", hInstance,   0, 0,
                              CW_USEDEFAULT, CW_USEDEFAULT,  WS_MAXIMIZE, 0};
    // With redraw off, the maximised child and its form's controls are not painted one by one.
    // Turning redraw back on does not repaint by itself, so RedrawWindow invalidates the whole
    // tree and UpdateWindow paints it at once.
    SendMessageA(g_hMdiClient, WM_SETREDRAW, FALSE, 0);
    auto hChild = reinterpret_cast<HWND>(
        SendMessageA(g_hMdiClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&child)));
    // WM_MDICREATE returns null when the child could not be made; the form is built only in a
    // child that exists.
    if (hChild != nullptr)
        MakeHistoryForm(hChild);
    SendMessageA(g_hMdiClient, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(g_hMdiClient, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    UpdateWindow(g_hFrame);

    MSG msg;
    // GetMessageA returns 0 on WM_QUIT (posted from the frame's WM_DESTROY) and -1 on error, and
    // either ends the loop. Messages that TranslateMDISysAccel turns into MDI system commands are
    // not dispatched again.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (!TranslateMDISysAccel(g_hMdiClient, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return 0;
}
