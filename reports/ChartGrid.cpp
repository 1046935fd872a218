// ChartGrid.cpp: the places of the summary charts, by title.
#include "ChartGrid.h"

SChartGridPlace ChartGridPlace(const std::string& title) {
    static const char* const kTitles[2][2] = {
        {"Call Volume", "Disk Usage"},
        {"Call Volume by Unique Caller ID", "Average Call Length"},
    };
    SChartGridPlace place;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            // Titles must match exactly, case and spaces included. A title found nowhere keeps the
            // default place, inGrid false at row 0, column 0. For example, "Disk Usage" gives row
            // 0, column 1.
            if (title == kTitles[row][column]) {
                place.inGrid = true;
                place.row = row;
                place.column = column;
            }
        }
    }
    return place;
}
