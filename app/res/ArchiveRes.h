// ArchiveRes.h: the resource ids of the archive dialogs: the wizard's pages and
// status panel, the settings and log pages, the comment editor, the countdown
// and the run-now progress.
#pragma once

// Dialogs
#define IDD_ARCH_STATUS 259
#define IDD_ARCH_SET_CALLS 260
#define IDD_ARCH_PAGE 261
#define IDD_ARCH_DEFINE_JOB 262
#define IDD_ARCH_PROGRESS 263
#define IDD_ARCH_COMPLETE 264
#define IDD_ARCH_DELETE_CONFIRM 265
#define IDD_ARCH_LOG_PAGE 266
#define IDD_ARCH_SETTINGS_PAGE 267
#define IDD_ARCH_COMMENT 268
#define IDD_ARCH_START 269
#define IDD_ARCH_RUN_PROGRESS 270

// Icons of the status buttons (the folder button uses IDI_MENU_OPEN, 180)
#define IDI_ARCH_STATE_DONE 282
#define IDI_ARCH_STATE_CURRENT 283
#define IDI_ARCH_STATE_PENDING 284

// Strings: the tab captions of the settings sheet
#define IDS_ARCH_LOG_TAB 2044
#define IDS_ARCH_SCHEDULE_TAB 2045

// Status panel
#define IDC_ARCH_STATE_CALLS 1180
#define IDC_ARCH_STATE_SETTINGS 1181
#define IDC_ARCH_STATE_ARCHIVE 1182
#define IDC_ARCH_STATE_CONFIRM 1183
#define IDC_ARCH_STATE_COMPLETE 1184
#define IDC_ARCH_INFO_TITLE 1185 // "Archive Job Info", bold
#define IDC_ARCH_CAPTION1 1186
#define IDC_ARCH_TEXT_CALLS 1187
#define IDC_ARCH_TEXT_SPACE 1188
#define IDC_ARCH_TEXT_METHOD 1189
#define IDC_ARCH_TEXT_MODIFY 1190
#define IDC_ARCH_TEXT_STRUCTURE 1191
#define IDC_ARCH_CAPTION2 1192
#define IDC_ARCH_CAPTION3 1193

// The common page: where the status panel and the page's child dialog go
#define IDC_ARCH_PANEL_PLACE 1197
#define IDC_ARCH_CHILD_PLACE 1198
#define IDC_ARCH_TITLE 1199

// Call selection; the same two ids for the define-job structure radios and the
// settings page's selection radios
#define IDC_ARCH_RADIO1 2024
#define IDC_ARCH_RADIO2 2025
#define IDC_ARCH_RADIO3 2026
#define IDC_ARCH_RADIO4 2031

// Define job
#define IDC_ARCH_BROWSE 1201
#define IDC_ARCH_PATH 1202
#define IDC_ARCH_KEEP 1205
#define IDC_ARCH_STRIP 1206
#define IDC_ARCH_DELETE 1207

// Progress
#define IDC_ARCH_PROGRESS 1209
#define IDC_ARCH_PROGRESS_TEXT 1210 // what the run archived, when it is fewer than asked

// Completion
#define IDC_ARCH_START_TIME 1211
#define IDC_ARCH_END_TIME 1212
#define IDC_ARCH_WRITE_DURATION 1213
#define IDC_ARCH_AVG_WRITE 1214
#define IDC_ARCH_JOB_DURATION 1215
#define IDC_ARCH_AVG_JOB 1216
#define IDC_ARCH_MODIFICATIONS 1217
#define IDC_ARCH_COMMENT_BUTTON 1082
#define IDC_ARCH_OPEN_FOLDER 1025

// Delete confirmation
#define IDC_ARCH_CONFIRM_CAPTION 1219
#define IDC_ARCH_CONFIRM_START 1220
#define IDC_ARCH_CONFIRM_CANCEL 1221

// Log page: 1218 edits the comment
#define IDC_ARCH_BUTTON1 1218 // log "Edit Comment...", settings "Add...", countdown "Snooze"
#define IDC_ARCH_JOB_LIST 1223
#define IDC_ARCH_VIEW_DETAIL 1224
#define IDC_ARCH_DELETE_JOB 1225

// Settings page
#define IDC_ARCH_ENABLED 1226
#define IDC_ARCH_SPACE 1227
#define IDC_ARCH_REMOVE 1219 // "&Remove"
#define IDC_ARCH_INTERVAL 1228
#define IDC_ARCH_TIME 1229
#define IDC_ARCH_MODIFY_LIST 1230
#define IDC_ARCH_PROMPT 1231
#define IDC_ARCH_STRUCTURE_LIST 1232
#define IDC_ARCH_ISO 1233
#define IDC_ARCH_DISK 1234
#define IDC_ARCH_ZIP 1235
#define IDC_ARCH_PATH_BROWSE 1236
#define IDC_ARCH_NAME 1237
#define IDC_ARCH_THRESHOLD_LABEL 1238
#define IDC_ARCH_ABORT 1239
#define IDC_ARCH_THRESHOLD 1240
#define IDC_ARCH_THRESHOLD_SPIN 1241
#define IDC_ARCH_MB 1243

#ifndef RC_INVOKED
// Every control of the settings page with an id but its method radios, which
// one click handler takes as a range of ids: that range may hold none of these
// (ArchiveTypeWindows.h checks it), or their clicks would go to it and the
// radios' reset would clear the Abort box.
inline constexpr unsigned kArchiveSettingsControls[] = {
    IDC_ARCH_ENABLED,     IDC_ARCH_SPACE,          IDC_ARCH_BUTTON1,
    IDC_ARCH_REMOVE,      IDC_ARCH_RADIO1,         IDC_ARCH_RADIO2,
    IDC_ARCH_INTERVAL,    IDC_ARCH_TIME,           IDC_ARCH_MODIFY_LIST,
    IDC_ARCH_PROMPT,      IDC_ARCH_STRUCTURE_LIST, IDC_ARCH_PATH,
    IDC_ARCH_PATH_BROWSE, IDC_ARCH_NAME,           IDC_ARCH_THRESHOLD_LABEL,
    IDC_ARCH_ABORT,       IDC_ARCH_THRESHOLD,      IDC_ARCH_THRESHOLD_SPIN,
    IDC_ARCH_MB,
};
#endif

// Comment editor
#define IDC_ARCH_COMMENT_EDIT 1242

// Countdown
#define IDC_ARCH_CAPTION_UNDERLINED 1244
#define IDC_ARCH_VIEW_LINK 1245
#define IDC_ARCH_SELECTION_TEXT 1246
#define IDC_ARCH_SCHEDULE_TEXT 1247
#define IDC_ARCH_COUNTDOWN 1248
#define IDC_ARCH_SNOOZE_LIST 1249
#define IDC_ARCH_START_NOW 1250
