// ReportDialogsRes.h: ids of the report dialogs' resources and controls: the
// custom report builder and the group report with its notes.
#pragma once

// "Custom Report Builder".
#define IDD_REPORT_BUILDER 275
#define IDC_BUILDER_PATH_LINK 33019      // "Add path and link to file name"
#define IDC_BUILDER_COVER_PAGE 33020     // "Include cover page"
#define IDC_BUILDER_STATISTIC 33021      // "Add Statistic"
#define IDC_BUILDER_CHARTS 33022         // "Add Charts"
#define IDC_BUILDER_REPORT_NOTES 33023   // "Add Report Notes"
#define IDC_BUILDER_NOTES 33024          // the notes edit
#define IDC_BUILDER_INFO 33025           // the information icon with the link tip
#define IDC_BUILDER_BASIC_GROUP 33026    // "Basic Report Options"
#define IDC_BUILDER_DETAILED_GROUP 33027 // "Detailed Report Options"
#define IDC_BUILDER_CALL_LIST 1263       // "Add Call List"
#define IDI_REPORT_INFO 149              // the information icon
#define IDS_REPORT_LINK_TIP 161          // the icon's tip

// "Group Report" and "Group Report Notes".
#define IDD_GROUP_REPORT 285
#define IDC_GROUP_AGENTS 1227       // the check list of agents
#define IDC_GROUP_SELECT_ALL 1218   // "Select All"
#define IDC_GROUP_DESELECT_ALL 1251 // "Deselect All"
#define IDC_GROUP_ADD_NOTES 1252    // "Add Notes..."
#define IDC_GROUP_COUNT 1254        // "Agents: %d | Selected: %d"
#define IDD_GROUP_REPORT_NOTES 286
#define IDC_GROUP_NOTES 1253 // the notes edit

#ifndef RC_INVOKED
#include "CommandRanges.h"

// The builder's controls numbered from 0x8000, whose clicks go up the owners
// as commands do when the builder leaves them.
namespace CommandIds {
inline constexpr unsigned kReportBuilder[] = {
    IDC_BUILDER_PATH_LINK, IDC_BUILDER_COVER_PAGE,   IDC_BUILDER_STATISTIC,
    IDC_BUILDER_CHARTS,    IDC_BUILDER_REPORT_NOTES, IDC_BUILDER_NOTES,
    IDC_BUILDER_INFO,      IDC_BUILDER_BASIC_GROUP,  IDC_BUILDER_DETAILED_GROUP,
};
} // namespace CommandIds

static_assert(CommandRanges::AllIn(CommandIds::kReportBuilder, CommandRanges::kReportBuilder),
              "a control of the report builder lies outside its range");
static_assert(CommandRanges::AllDistinct(CommandIds::kReportBuilder),
              "two controls of the report builder share a number");
#endif // RC_INVOKED
