// ReportParams.h: SReportParams, the options of a custom report as the
// custom report builder dialog hands them to the preview; the RTF export reads
// the add-path-and-link flag of its calls list from them.
#pragma once

#include <string>

struct SReportParams {
    // The calls table shows each file's full path as a link.
    int addPathAndLink = 0;
    int coverPage = 0;
    // The cover page carries the report summary (and the notes).
    int statistics = 0;
    int charts = 0;
    // The cover page carries "Notes:" and the notes text (with statistics only).
    int reportNotes = 0;
    int callList = 0;
    std::string notesText;
};
