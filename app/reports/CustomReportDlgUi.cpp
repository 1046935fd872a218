// CustomReportDlgUi.cpp: the preview's window: the report window between the
// toolbar and the status bar, the build of the report when the window is made,
// the toolbar's commands and drop-down menus, the mouse tools, the page
// colour, the pages picker, the status texts, the layout on resizing, and the
// close that throws the report away. Saving and mailing lie in
// CustomReportExport.cpp.
#include "CustomReportDlg.h"

#include "RPTReportWnd.h"
#include "UserGuides.h"

#include "CommonDialogs.h"
#include "Menu.h"
#include "WinApp.h"

#include <algorithm>
#include <iterator>

namespace {

// The toolbar takes the top 28 units of the client area; OnInitDialog and OnSize place the report
// window directly below it.
const int kToolBarHeight = 28;
// The report window leaves this much below it for the status bar.
const int kStatusBarHeight = 20;
// The pages laid out before the preview shows.
const int kFirstPages = 20;

// The toolbar's images, in order.
const UINT kToolBarIcons[] = {
    IDI_PREVIEW_FIND,      IDI_PREVIEW_HAND_TOOL,    IDI_PREVIEW_ZOOM_TOOL,
    IDI_PREVIEW_ZOOM_IN,   IDI_PREVIEW_ZOOM_OUT,     IDI_PREVIEW_ZOOM,
    IDI_PREVIEW_PRINT,     IDI_PREVIEW_PRINT_DIRECT, IDI_PREVIEW_FIRST_PAGE,
    IDI_PREVIEW_PREV_PAGE, IDI_PREVIEW_NEXT_PAGE,    IDI_PREVIEW_LAST_PAGE,
    IDI_PREVIEW_PAGES,     IDI_PREVIEW_PAGE_COLOUR,  IDI_PREVIEW_SAVE,
    IDI_PREVIEW_MAIL,      IDI_PREVIEW_CLOSE};

// The buttons from left to right; a separator has no image and no command.
struct SToolButton {
    int image;
    BYTE style;
    int command;
};
// Image indexes 0 to 16 follow kToolBarIcons one to one. The drop-down buttons (zoom, save, mail)
// send TBN_DROPDOWN from their arrows and their command from the button body.
const SToolButton kToolButtons[] = {
    {0, BTNS_BUTTON, ID_PREVIEW_FIND},
    {1, BTNS_CHECK, ID_PREVIEW_HAND_TOOL},
    {0, BTNS_SEP, 0},
    {2, BTNS_CHECK, ID_PREVIEW_ZOOM_TOOL},
    {3, BTNS_BUTTON, ID_PREVIEW_ZOOM_IN},
    {4, BTNS_BUTTON, ID_PREVIEW_ZOOM_OUT},
    {5, BTNS_DROPDOWN, ID_PREVIEW_ZOOM},
    {0, BTNS_SEP, 0},
    {6, BTNS_BUTTON, ID_PREVIEW_PRINT},
    {7, BTNS_BUTTON, ID_PREVIEW_PRINT_DIRECT},
    {0, BTNS_SEP, 0},
    {8, BTNS_BUTTON, ID_PREVIEW_FIRST_PAGE},
    {9, BTNS_BUTTON, ID_PREVIEW_PREV_PAGE},
    {10, BTNS_BUTTON, ID_PREVIEW_NEXT_PAGE},
    {11, BTNS_BUTTON, ID_PREVIEW_LAST_PAGE},
    {0, BTNS_SEP, 0},
    {12, BTNS_BUTTON, ID_PREVIEW_PAGES},
    {13, BTNS_BUTTON, ID_PREVIEW_PAGE_COLOUR},
    {0, BTNS_SEP, 0},
    {14, BTNS_DROPDOWN, ID_PREVIEW_SAVE},
    {15, BTNS_DROPDOWN, ID_PREVIEW_MAIL},
    {0, BTNS_SEP, 0},
    {16, BTNS_BUTTON, ID_PREVIEW_CLOSE},
};

// The zoom entries that name a percentage.
struct SZoomEntry {
    int command;
    double percent;
};
// ApplyZoom looks the entries up by command, so their order does not matter; a zoom command
// missing from this table falls back to 100 percent.
const SZoomEntry kZoomEntries[] = {
    {ID_PREVIEW_ZOOM_300, 300}, {ID_PREVIEW_ZOOM_200, 200}, {ID_PREVIEW_ZOOM_100, 100},
    {ID_PREVIEW_ZOOM_140, 140}, {ID_PREVIEW_ZOOM_60, 60},   {ID_PREVIEW_ZOOM_40, 40},
    {ID_PREVIEW_ZOOM_20, 20},   {ID_PREVIEW_ZOOM_10, 10},
};

} // namespace

// ON_COMMAND_RANGE sends every id between its bounds to the handler. The zoom entries must
// therefore lie between ID_PREVIEW_ZOOM_300 and ID_PREVIEW_TEXT_WIDTH, and the page commands
// between first and last page. The format entries come in three ranges, all handled by
// OnFormatEntry.
BEGIN_MESSAGE_MAP(CCustomReportDlg, CDialog)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_MESSAGE(WM_HELP, &CCustomReportDlg::OnHelpInfo)
ON_NOTIFY(TBN_DROPDOWN, IDC_PREVIEW_TOOLBAR, &CCustomReportDlg::OnToolbarDropDown)
ON_NOTIFY(kReportPageChanged, IDC_PREVIEW_REPORT, &CCustomReportDlg::OnReportPageChanged)
ON_COMMAND(ID_PREVIEW_FIND, &CCustomReportDlg::OnFind)
ON_COMMAND(ID_PREVIEW_HAND_TOOL, &CCustomReportDlg::OnHandTool)
ON_COMMAND(ID_PREVIEW_ZOOM_TOOL, &CCustomReportDlg::OnZoomTool)
ON_COMMAND(ID_PREVIEW_ZOOM_IN, &CCustomReportDlg::OnZoomIn)
ON_COMMAND(ID_PREVIEW_ZOOM_OUT, &CCustomReportDlg::OnZoomOut)
ON_COMMAND(ID_PREVIEW_ZOOM, &CCustomReportDlg::OnZoom)
ON_COMMAND_RANGE(ID_PREVIEW_ZOOM_300, ID_PREVIEW_TEXT_WIDTH, &CCustomReportDlg::OnZoomEntry)
ON_COMMAND(ID_PREVIEW_PRINT, &CCustomReportDlg::OnPrint)
ON_COMMAND(ID_PREVIEW_PRINT_DIRECT, &CCustomReportDlg::OnPrintDirect)
ON_COMMAND_RANGE(ID_PREVIEW_FIRST_PAGE, ID_PREVIEW_LAST_PAGE, &CCustomReportDlg::OnPageCommand)
ON_COMMAND(ID_PREVIEW_PAGES, &CCustomReportDlg::OnPagesPicker)
ON_COMMAND(ID_PREVIEW_PAGE_COLOUR, &CCustomReportDlg::OnPageColour)
ON_COMMAND(ID_PREVIEW_SAVE, &CCustomReportDlg::OnSaveReport)
ON_COMMAND(ID_PREVIEW_MAIL, &CCustomReportDlg::OnMailReport)
ON_COMMAND_RANGE(ID_PREVIEW_CSV, ID_PREVIEW_HTML, &CCustomReportDlg::OnFormatEntry)
ON_COMMAND_RANGE(ID_PREVIEW_PDF, ID_PREVIEW_XLS, &CCustomReportDlg::OnFormatEntry)
ON_COMMAND_RANGE(ID_PREVIEW_RTF, ID_PREVIEW_RTF, &CCustomReportDlg::OnFormatEntry)
ON_COMMAND(ID_PREVIEW_CLOSE, &CCustomReportDlg::OnCloseButton)
END_MESSAGE_MAP()

// ---------------------------------------------------------------------------
// Building the preview

BOOL CCustomReportDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CRect client;
    GetClientRect(&client);
    const int width = client.Width();
    const int height = client.Height();

    // The report window object is made before the toolbar and status bar, so every handler's null
    // check of m_pReportWnd passes from here until ReleaseReport resets it.
    m_pReportWnd = std::make_unique<CRPTReportWnd>();
    // A new window starts with both mouse tools off.
    m_handTool = 0;
    m_zoomTool = 0;
    if (!CreateToolBar(width) || !CreateStatusBar(width, height))
        return FALSE;
    m_pReportWnd->Create(WS_CHILD | WS_VISIBLE,
                         CRect(0, kToolBarHeight, width, height - kStatusBarHeight), this,
                         IDC_PREVIEW_REPORT);

    // The build gives the report its exports, of the kind and the options it
    // was built with.
    int built = 0;
    {
        // The hold lasts only for the build; the end of the block releases it before pagination.
        CMainWindowHold hold;
        built = RunReportBuild();
    }
    // ClosePreview destroys the window, and OnDestroy then releases the report, so nothing of a
    // failed build stays behind.
    if (!built) {
        ClosePreview();
        return FALSE;
    }
    // The rest of a long report is laid out while the user reads the first pages.
    m_pReportWnd->PaginateInSteps(kFirstPages);
    UpdateStatusBar();
    return TRUE;
}

bool CCustomReportDlg::CreateToolBar(int width) {
    if (!m_toolBar.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TBSTYLE_FLAT,
                          CRect(0, 0, width, kToolBarHeight), this, IDC_PREVIEW_TOOLBAR))
        return false;
    // Dropping any earlier list lets the toolbar be made again without stacking a second set of
    // images.
    m_imageList.DeleteImageList();
    m_imageList.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0,
                       static_cast<int>(std::size(kToolBarIcons)));
    // The image list copies each icon, so the loaded icon is destroyed right after Add. The list
    // keeps the icons in table order, which the image indexes of kToolButtons rely on.
    for (UINT id : kToolBarIcons) {
        HICON icon = static_cast<HICON>(
            ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id), IMAGE_ICON, 16, 16, 0));
        m_imageList.Add(icon);
        if (icon != nullptr)
            ::DestroyIcon(icon);
    }
    m_toolBar.SetImageList(&m_imageList);
    // This style draws separate arrows on BTNS_DROPDOWN buttons, so a click on the arrow sends
    // TBN_DROPDOWN and a click on the body sends the button's command.
    m_toolBar.SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
    TBBUTTON buttons[std::size(kToolButtons)] = {};
    for (size_t i = 0; i < std::size(kToolButtons); ++i) {
        buttons[i].iBitmap = kToolButtons[i].image;
        buttons[i].idCommand = kToolButtons[i].command;
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].fsStyle = kToolButtons[i].style;
        buttons[i].iString = -1;
    }
    m_toolBar.AddButtons(static_cast<int>(std::size(buttons)), buttons);
    return true;
}

bool CCustomReportDlg::CreateStatusBar(int width, int height) {
    // CCS_BOTTOM keeps the bar at the bottom edge at its own height, whatever rectangle is passed.
    if (!m_statusBar.Create(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP | CCS_BOTTOM,
                            CRect(0, 0, width, height), this, 0))
        return false;
    // The three panes are equal, with the rounding left to the first: a width of 700 gives edges
    // 234 and 467, and -1 runs the last pane to the right edge.
    int edges[3] = {width - 2 * (width / 3), width - width / 3, -1};
    m_statusBar.SetParts(3, edges);
    UpdateStatusBar();
    return true;
}

void CCustomReportDlg::UpdateStatusBar() {
    // This does nothing before the status bar exists or after the report is released, so window
    // creation and every handler can call it.
    if (m_statusBar.GetSafeHwnd() == nullptr || !m_pReportWnd)
        return;
    CString text;
    text.Format("Current Page No: %d", m_pReportWnd->GetCurrentPage());
    m_statusBar.SetText(text, 0, 0);
    text.Format("Total Page No: %d", m_pReportWnd->GetPageCount());
    m_statusBar.SetText(text, 1, 0);
    text.Format("Zoom Factor: %d %%", m_pReportWnd->GetZoomPercent());
    m_statusBar.SetText(text, 2, 0);
}

// ---------------------------------------------------------------------------
// Closing

void CCustomReportDlg::ClosePreview() {
    // This does nothing once the window is gone. The preview ignores Return and Escape, so this is
    // how it closes; OnDestroy then releases the report.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

void CCustomReportDlg::ReleaseReport() {
    // The image list goes with the report. After the reset, every handler that checks m_pReportWnd
    // does nothing.
    m_imageList.DeleteImageList();
    // The report, its content with it.
    m_pReportWnd.reset();
}

void CCustomReportDlg::OnClose() {
    ClosePreview();
}

void CCustomReportDlg::OnCloseButton() {
    if (m_pReportWnd)
        ClosePreview();
}

void CCustomReportDlg::OnDestroy() {
    // The report is released before the base handler finishes the destruction.
    ReleaseReport();
    CDialog::OnDestroy();
}

// F1 anywhere in the preview: its controls hand the help request up to here.
LRESULT CCustomReportDlg::OnHelpInfo(WPARAM, LPARAM) {
    OpenReportsGuide(m_hWnd);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Layout

void CCustomReportDlg::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    // A minimized window has no client area to lay out, so the children keep their places until it
    // is restored.
    if (type == SIZE_MINIMIZED)
        return;
    CRect client;
    GetClientRect(&client);
    const int width = client.Width();
    const int height = client.Height();
    // max keeps the height from going negative when the dialog is shorter than both bars: a client
    // height of 40 gives 40 - 28 - 20 = -8, so 0.
    if (m_pReportWnd && m_pReportWnd->GetSafeHwnd() != nullptr)
        m_pReportWnd->MoveWindow(0, kToolBarHeight, width,
                                 std::max(0, height - kToolBarHeight - kStatusBarHeight));
    if (m_toolBar.GetSafeHwnd() != nullptr)
        m_toolBar.MoveWindow(0, 0, width, kToolBarHeight);
    // The status bar keeps its own height at the bottom.
    if (m_statusBar.GetSafeHwnd() != nullptr)
        m_statusBar.MoveWindow(0, 0, width, height);
}

BOOL CCustomReportDlg::OnEraseBkgnd(CDC* pDC) {
    // The report window and the status bar cover the client area below the
    // toolbar. The flat toolbar is transparent: its strip is painted here.
    CRect client;
    GetClientRect(&client);
    ::FillRect(pDC->GetSafeHdc(), CRect(0, 0, client.Width(), kToolBarHeight),
               ::GetSysColorBrush(COLOR_BTNFACE));
    // Returning TRUE reports the background as erased, so only the toolbar strip is painted here.
    return TRUE;
}

// ---------------------------------------------------------------------------
// The report window's notifications and the pages picker

void CCustomReportDlg::OnReportPageChanged(NMHDR* /*pNMHDR*/, LRESULT* pResult) {
    // The message map routes the report window's kReportPageChanged here, which keeps the current
    // page pane in step.
    UpdateStatusBar();
    *pResult = 0;
}

LRESULT CCustomReportDlg::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // kPagesPicked has no message map entry, so it is caught here. For example, 2 columns and 3
    // rows arrive as wParam 0x00030002, and ZoomToColumns gets 2 and 3.
    if (message == kPagesPicked) {
        if (m_pReportWnd) {
            m_pReportWnd->ZoomToColumns(LOWORD(wParam), HIWORD(wParam));
            UpdateStatusBar();
        }
        return 1;
    }
    return CDialog::DefWindowProc(message, wParam, lParam);
}

void CCustomReportDlg::OnPagesPicker() {
    if (!m_pReportWnd)
        return;
    CRect button;
    // The picker opens under the button's lower left corner, converted to screen coordinates.
    m_toolBar.GetRect(ID_PREVIEW_PAGES, &button);
    m_toolBar.ClientToScreen(&button);
    m_pagesPicker.Show(this, CPoint(button.left, button.bottom));
}

// ---------------------------------------------------------------------------
// Drop-down menus

void CCustomReportDlg::OnToolbarDropDown(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = TBDDRET_DEFAULT;
    // The default return is set before this check, so the toolbar gets an answer even when no
    // report is left.
    if (!m_pReportWnd)
        return;
    switch (reinterpret_cast<const NMTOOLBARA*>(pNMHDR)->iItem) {
    case ID_PREVIEW_ZOOM:
        ShowDropDownMenu(ID_PREVIEW_ZOOM, IDR_PREVIEW_ZOOM_MENU, m_zoomCommand);
        break;
    case ID_PREVIEW_SAVE:
        // m_action records which button opened the format menu, so OnFormatEntry runs a save (0)
        // or a mail (1) once a format is chosen.
        m_action = 0;
        ShowDropDownMenu(ID_PREVIEW_SAVE, IDR_PREVIEW_FORMAT_MENU, m_formatCommand);
        break;
    case ID_PREVIEW_MAIL:
        m_action = 1;
        ShowDropDownMenu(ID_PREVIEW_MAIL, IDR_PREVIEW_FORMAT_MENU, m_formatCommand);
        break;
    default:
        break;
    }
}

void CCustomReportDlg::ShowDropDownMenu(UINT buttonId, UINT menuId, UINT checkedId) {
    CMenu menu;
    // The menu is loaded afresh on each drop-down, so only the current choice carries the check
    // mark.
    if (!menu.LoadMenu(menuId))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr)
        return;
    popup->CheckMenuItem(checkedId, MF_BYCOMMAND | MF_CHECKED);
    CRect button;
    m_toolBar.GetRect(static_cast<int>(buttonId), &button);
    m_toolBar.ClientToScreen(&button);
    // The choice comes back to the preview as a command and reaches OnZoomEntry or OnFormatEntry
    // through the message map.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_VERTICAL, button.left, button.bottom, this);
}

void CCustomReportDlg::OnFormatEntry(UINT nID) {
    if (!m_pReportWnd)
        return;
    // The format is kept, so later clicks on the save or mail button body run with the last format
    // chosen.
    m_formatCommand = static_cast<int>(nID);
    if (m_action == 0)
        OnSaveReport();
    else
        OnMailReport();
}

// ---------------------------------------------------------------------------
// Zoom and pages

void CCustomReportDlg::ApplyZoom() {
    if (!m_pReportWnd)
        return;
    // Page width and text width fit the page to the window; every other entry names a percentage
    // looked up in kZoomEntries.
    switch (m_zoomCommand) {
    case ID_PREVIEW_PAGE_WIDTH:
        m_pReportWnd->ZoomPageWidth();
        break;
    case ID_PREVIEW_TEXT_WIDTH:
        m_pReportWnd->ZoomTextWidth();
        break;
    default: {
        double percent = 100;
        for (const SZoomEntry& entry : kZoomEntries)
            if (entry.command == m_zoomCommand)
                percent = entry.percent;
        m_pReportWnd->SetZoomPercent(percent);
        break;
    }
    }
    UpdateStatusBar();
}

void CCustomReportDlg::OnZoom() {
    // The button body reapplies the last entry chosen, for example returning to 100 percent after
    // zoom in or zoom out changed it.
    ApplyZoom();
}

void CCustomReportDlg::OnZoomEntry(UINT nID) {
    if (!m_pReportWnd)
        return;
    m_zoomCommand = static_cast<int>(nID);
    ApplyZoom();
}

void CCustomReportDlg::OnZoomIn() {
    if (!m_pReportWnd)
        return;
    m_pReportWnd->ZoomIn();
    UpdateStatusBar();
}

void CCustomReportDlg::OnZoomOut() {
    if (!m_pReportWnd)
        return;
    m_pReportWnd->ZoomOut();
    UpdateStatusBar();
}

void CCustomReportDlg::OnPageCommand(UINT nID) {
    if (!m_pReportWnd)
        return;
    // Any id in the range other than first, previous and next page goes to LastPage.
    switch (nID) {
    case ID_PREVIEW_FIRST_PAGE:
        m_pReportWnd->FirstPage();
        break;
    case ID_PREVIEW_PREV_PAGE:
        m_pReportWnd->PrevPage();
        break;
    case ID_PREVIEW_NEXT_PAGE:
        m_pReportWnd->NextPage();
        break;
    default:
        m_pReportWnd->LastPage();
        break;
    }
    UpdateStatusBar();
}

// ---------------------------------------------------------------------------
// Mouse tools: the hand and the magnifier exclude each other. The toolbar
// checks a pressed button itself; setting the state again keeps it in step
// with the flag when the command came another way.

void CCustomReportDlg::OnHandTool() {
    if (!m_pReportWnd)
        return;
    // Turning the hand on turns the magnifier off first, so the two are never checked together;
    // pressing the hand again turns it off and changes nothing else.
    if (m_zoomTool) {
        m_zoomTool = 0;
        m_toolBar.CheckButton(ID_PREVIEW_ZOOM_TOOL, FALSE);
        m_pReportWnd->SetZoomTool(0);
    }
    m_handTool = !m_handTool;
    m_toolBar.CheckButton(ID_PREVIEW_HAND_TOOL, m_handTool);
    m_pReportWnd->SetHandTool(m_handTool);
}

void CCustomReportDlg::OnZoomTool() {
    if (!m_pReportWnd)
        return;
    if (m_handTool) {
        m_handTool = 0;
        m_toolBar.CheckButton(ID_PREVIEW_HAND_TOOL, FALSE);
        m_pReportWnd->SetHandTool(0);
    }
    m_zoomTool = !m_zoomTool;
    m_toolBar.CheckButton(ID_PREVIEW_ZOOM_TOOL, m_zoomTool);
    m_pReportWnd->SetZoomTool(m_zoomTool);
}

// ---------------------------------------------------------------------------
// Find, page colour and printing

void CCustomReportDlg::OnFind() {
    if (!m_pReportWnd)
        return;
    // ShowFindDialog hands back the report window's find dialog. An existing dialog is brought
    // forward instead of being created a second time.
    CFindReplaceDialog* dialog = m_pReportWnd->ShowFindDialog();
    if (dialog == nullptr)
        return;
    if (dialog->GetSafeHwnd() != nullptr) {
        dialog->SetActiveWindow();
        return;
    }
    // The dialog is Find only and starts with an empty text, searching down. The report window is
    // its parent, so the dialog's find messages go to it.
    dialog->Create(TRUE, "", nullptr, FR_DOWN, m_pReportWnd.get());
}

void CCustomReportDlg::OnPageColour() {
    if (!m_pReportWnd)
        return;
    // Owned by the preview, which it disables while it runs.
    CColorDialog dialog(0, 0, this);
    CMainWindowHold hold;
    const INT_PTR answer = dialog.DoModal();
    // The report is checked again after the modal loop. Focus returns to the report window whether
    // or not a colour was chosen.
    if (!m_pReportWnd)
        return;
    m_pReportWnd->SetFocus();
    if (answer == IDOK)
        m_pReportWnd->SetPageColour(dialog.GetColor());
}

void CCustomReportDlg::OnPrint() {
    PrintReport(FALSE);
}

void CCustomReportDlg::OnPrintDirect() {
    PrintReport(TRUE);
}

void CCustomReportDlg::PrintReport(BOOL direct) {
    if (!m_pReportWnd)
        return;
    // The hold lasts through the print dialog and the printing; a false return from Print shows
    // the message.
    CMainWindowHold hold;
    if (!m_pReportWnd->Print(direct))
        AfxMessageBox("The report could not be printed: no printer is installed, or the printer "
                      "cannot be reached.",
                      MB_OK | MB_ICONEXCLAMATION);
}
