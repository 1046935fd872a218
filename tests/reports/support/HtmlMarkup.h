// HtmlMarkup.h: what the HTML tests read in an exported page's markup: the
// class of the cell that holds a text, and whether two things stand in one
// table row.
#pragma once

#include <algorithm>
#include <regex>
#include <string>

namespace HtmlMarkup {

// The class of the cell whose text is exactly the given one.
inline std::string ClassOfCell(const std::string& page, const std::string& text) {
    std::string quoted;
    for (char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            quoted += '\\';
        quoted += c;
    }
    const std::regex cell("class=\"(\\w+)\"[^>\\n]*>(\\r\\n)?" + quoted + "</td>");
    std::smatch match;
    return std::regex_search(page, match, cell) ? match[1].str() : std::string("<none>");
}

// Whether `first` and `second` stand in one table row: no row starts or ends
// between them at the level of that row's table. A text stands in a small
// table of its own inside its cell (level -1 from the text); an image stands
// in its cell directly (level 0).
inline bool InOneRow(const std::string& page, const std::string& first, const std::string& second,
                     int level = -1) {
    const size_t a = page.find(first);
    const size_t b = page.find(second, a == std::string::npos ? 0 : a);
    if (a == std::string::npos || b == std::string::npos)
        return false;
    const std::string between = page.substr(a, b - a);
    const std::regex tag("<(/?)(table|tr)\\b");
    int depth = 0;
    int lowest = 0;
    for (std::sregex_iterator it(between.begin(), between.end(), tag), end; it != end; ++it) {
        if ((*it)[2] == "table")
            depth += (*it)[1].length() != 0 ? -1 : 1;
        else if (depth == level)
            return false;
        lowest = std::min(lowest, depth);
    }
    return lowest <= level;
}

} // namespace HtmlMarkup
