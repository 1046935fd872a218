// ReportWndRes.h: resource ids of the report window: the cursors of its
// magnifier and hand tools.
#pragma once

#define IDC_REPORT_ZOOM_OUT 270
#define IDC_REPORT_ZOOM_IN 271
#define IDC_REPORT_HAND_OPEN 275
#define IDC_REPORT_HAND_CLOSED 276
