// ReportPreviewRes.h: resource ids of the report preview: its dialog, the
// zoom and format menus of its toolbar's drop-down buttons, the toolbar's
// icons and commands, and the ids of its child windows.
#pragma once

#define IDD_REPORT_PREVIEW 252
#define IDR_PREVIEW_ZOOM_MENU 279
#define IDR_PREVIEW_FORMAT_MENU 280

// The toolbar's icons, in the order of its images.
#define IDI_PREVIEW_FIND 295
#define IDI_PREVIEW_HAND_TOOL 274
#define IDI_PREVIEW_ZOOM_TOOL 269
#define IDI_PREVIEW_ZOOM_IN 253
#define IDI_PREVIEW_ZOOM_OUT 254
#define IDI_PREVIEW_ZOOM 276
#define IDI_PREVIEW_PRINT 255
#define IDI_PREVIEW_PRINT_DIRECT 256
#define IDI_PREVIEW_FIRST_PAGE 250
#define IDI_PREVIEW_PREV_PAGE 252
#define IDI_PREVIEW_NEXT_PAGE 262
#define IDI_PREVIEW_LAST_PAGE 264
#define IDI_PREVIEW_PAGES 281
#define IDI_PREVIEW_PAGE_COLOUR 279
#define IDI_PREVIEW_SAVE 277
#define IDI_PREVIEW_MAIL 278
#define IDI_PREVIEW_CLOSE 280

// Toolbar buttons.
#define ID_PREVIEW_FIND 33075
#define ID_PREVIEW_HAND_TOOL 33060
#define ID_PREVIEW_ZOOM_TOOL 33059
#define ID_PREVIEW_ZOOM_IN 33008
#define ID_PREVIEW_ZOOM_OUT 33009
#define ID_PREVIEW_ZOOM 33030
#define ID_PREVIEW_PRINT 33010
#define ID_PREVIEW_PRINT_DIRECT 33011
#define ID_PREVIEW_FIRST_PAGE 33014
#define ID_PREVIEW_PREV_PAGE 33015
#define ID_PREVIEW_NEXT_PAGE 33016
#define ID_PREVIEW_LAST_PAGE 33017
#define ID_PREVIEW_PAGES 33063
#define ID_PREVIEW_PAGE_COLOUR 33061
#define ID_PREVIEW_SAVE 33042
#define ID_PREVIEW_MAIL 33043
#define ID_PREVIEW_CLOSE 33062

// The zoom menu's entries.
#define ID_PREVIEW_ZOOM_300 33031
#define ID_PREVIEW_ZOOM_200 33032
#define ID_PREVIEW_ZOOM_100 33033
#define ID_PREVIEW_ZOOM_140 33034
#define ID_PREVIEW_ZOOM_60 33035
#define ID_PREVIEW_ZOOM_40 33037
#define ID_PREVIEW_ZOOM_20 33038
#define ID_PREVIEW_ZOOM_10 33039
#define ID_PREVIEW_PAGE_WIDTH 33040
#define ID_PREVIEW_TEXT_WIDTH 33041

// The format menu's entries.
#define ID_PREVIEW_CSV 33046
#define ID_PREVIEW_PDF 33070
#define ID_PREVIEW_HTML 33047
#define ID_PREVIEW_XLS 33071
#define ID_PREVIEW_RTF 33084

// Child windows of the dialog.
#define IDC_PREVIEW_TOOLBAR 59392
#define IDC_PREVIEW_REPORT 33018

#ifndef RC_INVOKED
#include "CommandRanges.h"

// The toolbar's, the menus' and the report window's numbers; the toolbar's
// window has the framework's number of a dialog's bar.
namespace CommandIds {
inline constexpr unsigned kPreview[] = {
    ID_PREVIEW_FIND,       ID_PREVIEW_HAND_TOOL,   ID_PREVIEW_ZOOM_TOOL,  ID_PREVIEW_ZOOM_IN,
    ID_PREVIEW_ZOOM_OUT,   ID_PREVIEW_ZOOM,        ID_PREVIEW_PRINT,      ID_PREVIEW_PRINT_DIRECT,
    ID_PREVIEW_FIRST_PAGE, ID_PREVIEW_PREV_PAGE,   ID_PREVIEW_NEXT_PAGE,  ID_PREVIEW_LAST_PAGE,
    ID_PREVIEW_PAGES,      ID_PREVIEW_PAGE_COLOUR, ID_PREVIEW_SAVE,       ID_PREVIEW_MAIL,
    ID_PREVIEW_CLOSE,      ID_PREVIEW_ZOOM_300,    ID_PREVIEW_ZOOM_200,   ID_PREVIEW_ZOOM_100,
    ID_PREVIEW_ZOOM_140,   ID_PREVIEW_ZOOM_60,     ID_PREVIEW_ZOOM_40,    ID_PREVIEW_ZOOM_20,
    ID_PREVIEW_ZOOM_10,    ID_PREVIEW_PAGE_WIDTH,  ID_PREVIEW_TEXT_WIDTH, ID_PREVIEW_CSV,
    ID_PREVIEW_PDF,        ID_PREVIEW_HTML,        ID_PREVIEW_XLS,        ID_PREVIEW_RTF,
    IDC_PREVIEW_REPORT,
};
} // namespace CommandIds

static_assert(CommandRanges::AllIn(CommandIds::kPreview, CommandRanges::kPreview),
              "a command of the report preview lies outside its ranges");
static_assert(CommandRanges::AllDistinct(CommandIds::kPreview),
              "two commands of the report preview share a number");
#endif // RC_INVOKED
