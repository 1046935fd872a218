// ChartGrid.h: the grid of four small charts that the summary reports show,
// two rows of two, in which each exported format lays out the charts of these
// titles, in this order:
//   "Call Volume"                       "Disk Usage"
//   "Call Volume by Unique Caller ID"   "Average Call Length"
// A chart of any other title stands on its own.
#pragma once

#include <string>

struct SChartGridPlace {
    bool inGrid = false; // false: the chart stands on its own
    int row = 0;         // 0 or 1
    int column = 0;      // 0 or 1

    bool IsFirst() const { return inGrid && row == 0 && column == 0; }
    bool IsLast() const { return inGrid && row == 1 && column == 1; }
};

// The place in the grid of a chart with this title.
SChartGridPlace ChartGridPlace(const std::string& title);
