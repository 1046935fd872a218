// MarkupText.cpp: escaping a text for XML and HTML (MarkupText.h).
#include "MarkupText.h"

std::string EscapeMarkup(const char* text, EMarkupQuotes quotes) {
    std::string out;
    for (; text != nullptr && *text != '\0'; ++text) {
        switch (*text) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += quotes == EMarkupQuotes::Escaped ? "&quot;" : "\"";
            break;
        case '\r':
            out += "&#13;";
            break;
        case '\n':
            out += "&#10;";
            break;
        default:
            out += *text;
        }
    }
    return out;
}
