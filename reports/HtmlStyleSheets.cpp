// HtmlStyleSheets.cpp: the fixed style sheets of the HTML page, one per kind of
// content, and the script by which a linked cell opens its recording.
#include "HtmlConvertDescriptor.h"

#include <initializer_list>

namespace {

// One row of the style table per CSS class. Text and background are hex colours without the '#',
// which ClassRule adds. Points are written with "pt", and weight is copied into font-weight as it
// stands.
struct SClassRule {
    const char* name;
    const char* text;
    const char* background;
    // Left, top, right, bottom: '-' no border, 'K' black, 'G' grey, 'L' light grey.
    const char* borders;
    const char* family;
    int points;
    const char* weight;
    bool underline;
};

// The class names are fixed identifiers of the page; several carry the same rule.
// clang-format off
const SClassRule kClassRules[] = {
    {"cs632123F1", "000000", "F5F5F5", "-KKK", "arial",            9, "normal", false},
    {"cs632123F3", "000000", "F5F5F5", "--KK", "arial",            9, "normal", false},
    {"cs632163F3", "000000", "F5F5F5", "--KK", "arial",            9, "bold",   false},
    {"cs632D23F1", "000000", "F5F5F5", "-KKK", "arial",            9, "normal", false},
    {"cs632D23F3", "000000", "F5F5F5", "--KK", "arial",            9, "normal", false},
    {"cs63A923F8", "000000", "F5F5F5", "KKK-", "arial",            9, "normal", false},
    {"cs63B123F2", "000000", "F5F5F5", "K-KK", "times new roman",  9, "normal", false},
    {"cs662466F3", "000000", "FFFFFF", "--KK", "arial",            9, "bold",   false},
    {"cs663466FF", "000000", "FFFFFF", "----", "times new roman",  9, "normal", false},
    {"cs6F20B935", "000000", "ADD8E6", "L--L", "arial",            9, "bold",   false},
    {"cs6F34B931", "000000", "ADD8E6", "L-LL", "arial",            9, "bold",   false},
    {"cs6F34B935", "000000", "ADD8E6", "L--L", "arial",            9, "bold",   false},
    {"cs78392298", "4169E1", "FFFFFF", "-KKK", "arial",            9, "normal", true},
    {"cs7A27F735", "000000", "87CEFA", "L--L", "arial",            9, "normal", false},
    {"cs7A33F735", "000000", "87CEFA", "L--L", "arial",            9, "normal", false},
    {"cs7A3FF735", "000000", "87CEFA", "L--L", "arial",            9, "normal", false},
    {"csC62775CA", "000000", "FFFFFF", "L--L", "arial",            9, "normal", false},
    {"csC62B75C3", "000000", "FFFFFF", "----", "arial",            9, "normal", false},
    {"csC62B75CA", "000000", "FFFFFF", "L--L", "arial",            9, "normal", false},
    {"csC63F75CA", "000000", "FFFFFF", "L--L", "arial",            9, "normal", false},
    {"csC63F75CE", "000000", "FFFFFF", "L-LL", "arial",            9, "normal", false},
    {"csD227270F", "FFFFFF", "696969", "KKKK", "arial",           12, "bold",   false},
    {"csD2936201", "FFFFFF", "696969", "K---", "arial",            9, "normal", false},
    {"csD2936204", "FFFFFF", "696969", "--K-", "arial",            9, "normal", false},
    {"csD2936209", "FFFFFF", "696969", "K--K", "arial",            9, "normal", false},
    {"csD293620C", "FFFFFF", "696969", "--KK", "arial",            9, "normal", false},
    {"csD29F620E", "FFFFFF", "696969", "-KKK", "arial",            9, "normal", false},
    {"csE624268C", "000000", "FFFFFF", "--KK", "arial",            9, "normal", false},
    {"csE624268E", "000000", "FFFFFF", "-KKK", "arial",            9, "normal", false},
    {"csE626248C", "000000", "FFFFFF", "-GGG", "arial",            9, "normal", false},
    {"csE628268C", "000000", "FFFFFF", "--KK", "arial",            9, "normal", false},
    {"csE628268E", "000000", "FFFFFF", "-KKK", "arial",            9, "normal", false},
    {"csE62A248D", "000000", "FFFFFF", "GGGG", "arial",            9, "normal", false},
    {"csE62B968F", "FFFFFF", "000080", "KKKK", "arial",            9, "normal", false},
    {"csE62BD689", "FFFFFF", "000080", "K--K", "arial",            9, "bold",   false},
    {"csE62BD68C", "FFFFFF", "000080", "--KK", "arial",            9, "bold",   false},
    {"csE62BD68D", "FFFFFF", "000080", "K-KK", "arial",            9, "bold",   false},
    {"csE6339689", "FFFFFF", "000080", "K--K", "arial",            9, "normal", false},
    {"csE633968F", "FFFFFF", "000080", "KKKK", "arial",            9, "normal", false},
    {"csE633D68F", "FFFFFF", "000080", "KKKK", "arial",            9, "bold",   false},
    {"csE6346680", "000000", "FFFFFF", "----", "times new roman",  9, "normal", false},
    {"csE63C2680", "000000", "FFFFFF", "----", "arial",            9, "normal", false},
    {"csE66BD48F", "FFFFFF", "000080", "KKKK", "arial",           11, "bold",   false},
    {"csE66D6480", "000000", "FFFFFF", "----", "arial",           11, "normal", true},
    {"csE687D38F", "FFFFFF", "000080", "KKKK", "arial",           12, "bold",   false},
    {"csE68BD38F", "FFFFFF", "000080", "KKKK", "arial",           12, "bold",   false},
    {"csE6B42687", "000000", "FFFFFF", "KKK-", "arial",            9, "normal", false},
    {"csE6B4268D", "000000", "FFFFFF", "K-KK", "times new roman",  9, "normal", false},
    {"csE6C56180", "000000", "FFFFFF", "----", "arial",           14, "normal", true},
    {"csE7283D80", "000000", "FFFFFF", "----", "arial",           18, "normal", false},
    {"csE72B8D8F", "FFFFFF", "000080", "KKKK", "arial",           18, "normal", false},
    {"csEE082F88", "808080", "FFFFFF", "----", "arial",            8, "normal", false},
    {"csEE1C2F88", "808080", "FFFFFF", "----", "arial",            8, "normal", false},
    {"csEE242E88", "808080", "FFFFFF", "----", "arial",            9, "normal", false},
    {"csEE302E88", "808080", "FFFFFF", "----", "arial",            9, "normal", false},
    {"csFD3C27E7", "4169E1", "F5F5F5", "-KKK", "arial",            9, "normal", true},
};
// clang-format on

const char* const kSides[4] = {"left", "top", "right", "bottom"};

// Maps a border code to its hex colour. ClassRule writes "none" for '-' before calling here, so
// only 'K', 'G' and 'L' from the table reach this switch. Any other code would yield an empty
// colour.
const char* BorderColour(char code) {
    switch (code) {
    case 'K':
        return "000000";
    case 'G':
        return "808080";
    case 'L':
        return "D4D0C8";
    default:
        return "";
    }
}

// Linear search by exact name over kClassRules, returning the first row with that name. A name not
// in the table gives nullptr.
const SClassRule* FindRule(const std::string& name) {
    for (const SClassRule& rule : kClassRules)
        if (name == rule.name)
            return &rule;
    return nullptr;
}

// The rule of one class; underlineTitle underlines the 18-point title class,
// which only the texts' sheet does.
std::string ClassRule(const std::string& name, bool underlineTitle) {
    // An unknown class yields an empty string, so the sheet lacks that class instead of failing.
    // StyleSheet still adds its separator, so a one-line sheet would show two blanks in a row
    // there.
    const SClassRule* rule = FindRule(name);
    if (rule == nullptr)
        return std::string();
    // The rule opens as ".name {" and each colour is written as "#" followed by the six digits
    // from the table.
    std::string css =
        "." + name + " {color:#" + rule->text + ";background-color:#" + rule->background + ";";
    // The four border codes are read in kSides order: left, top, right, bottom. For example,
    // "-KKK" gives "border-left-style: none;" and then "border-top:#000000 1px solid;" and the
    // same for right and bottom. Every row's borders string has four codes.
    for (int side = 0; side < 4; ++side) {
        if (rule->borders[side] == '-')
            css += std::string("border-") + kSides[side] + "-style: none;";
        else
            css += std::string("border-") + kSides[side] + ":#" +
                   BorderColour(rule->borders[side]) + " 1px solid;";
    }
    // The font-style is always normal. A row with 9 points and "bold" gives "font-size:9pt;
    // font-weight:bold".
    css += std::string("font-family:") + rule->family +
           "; font-size:" + std::to_string(rule->points) + "pt; font-weight:" + rule->weight +
           "; font-style:normal; ";
    // The underline is the rule's own, or, for the title class csE7283D80 only, the caller's
    // underlineTitle flag. It is the last declaration, so it closes directly with "}".
    if (rule->underline || (underlineTitle && name == "csE7283D80"))
        css += "text-decoration: underline";
    return css + "}";
}

// A sheet on one line has a blank between its rules: LibreOffice reads only
// the first rule of "}.name {", and browsers read both forms alike.
std::string StyleSheet(std::initializer_list<const char*> classes, bool underlineTitle,
                       bool lineEnds) {
    // With lineEnds, a newline follows the opening tag and each rule, so every rule stands on its
    // own line. Without it, the whole sheet is one line.
    std::string sheet = "<style type=\"text/css\">";
    if (lineEnds)
        sheet += "\n";
    // The first flag keeps the separating blank out before the first rule. With classes {a, b} on
    // one line, the result is "<style ...>.a {...} .b {...}</style>".
    bool first = true;
    for (const char* name : classes) {
        if (!first && !lineEnds)
            sheet += " ";
        // Rules appear in the order the caller lists the classes, not in table order.
        sheet += ClassRule(name, underlineTitle);
        if (lineEnds)
            sheet += "\n";
        first = false;
    }
    return sheet + "</style>";
}

} // namespace

// This is the only sheet that passes underlineTitle as true. The 18-point title class csE7283D80
// is underlined on the texts' page but not in the calls' sheet, which lists the same class. The
// sheet is written on one line.
void CHtmlConvertDescriptor::WriteTextStyles() {
    Write(StyleSheet({"cs632123F1", "cs632123F3", "cs632163F3", "cs632D23F3", "cs63A923F8",
                      "cs63B123F2", "cs662466F3", "cs663466FF", "cs78392298", "csE624268C",
                      "csE624268E", "csE628268C", "csE62BD689", "csE633D68F", "csE6346680",
                      "csE63C2680", "csE66D6480", "csE6B42687", "csE6B4268D", "csE6C56180",
                      "csE7283D80", "csEE082F88", "csEE1C2F88", "csEE242E88", "csEE302E88",
                      "csFD3C27E7"},
                     true, false));
}

// This is the only sheet written one rule per line and passed to WriteLine; the others go through
// Write on a single line. The title class is not underlined here.
void CHtmlConvertDescriptor::WriteCallsStyles() {
    WriteLine(StyleSheet({"cs78392298", "cs632123F1", "cs632123F3", "cs632163F3", "cs632D23F1",
                          "cs632D23F3", "cs63A923F8", "cs63B123F2", "cs662466F3", "csE624268C",
                          "csE624268E", "csE628268C", "csE628268E", "csE62BD689", "csE633D68F",
                          "csE6346680", "csE63C2680", "csE6B42687", "csE6B4268D", "csE6C56180",
                          "csE7283D80", "csEE082F88", "csEE1C2F88", "csEE242E88", "csEE302E88"},
                         false, true));
}

// The statistics sheet uses its own set of classes, with no text classes, on one line.
void CHtmlConvertDescriptor::WriteStatisticsStyles() {
    Write(StyleSheet({"csD227270F", "csD2936201", "csD2936204", "csD2936209", "csD293620C",
                      "csD29F620E", "csE626248C", "csE62A248D", "csE62BD68C", "csE62BD68D",
                      "csE66BD48F"},
                     false, false));
}

// The score sheet shares some classes with the other tables' sheet. The one-line form keeps the
// blank between rules that LibreOffice needs.
void CHtmlConvertDescriptor::WriteScoreStyles() {
    Write(StyleSheet({"cs7A27F735", "cs7A33F735", "cs7A3FF735", "csC62775CA", "csC62B75CA",
                      "csC63F75CA", "csE62B968F", "csE6339689", "csE633968F", "csE72B8D8F",
                      "csEE242E88", "csEE302E88", "csC62B75C3"},
                     false, false));
}

// The other tables' sheet is on one line. It lists csE6346680, the class the text frames use,
// among its table classes.
void CHtmlConvertDescriptor::WriteOtherTableStyles() {
    Write(StyleSheet({"cs6F20B935", "cs6F34B931", "cs6F34B935", "csC62775CA", "csC62B75CA",
                      "csC63F75CA", "csC63F75CE", "csE62B968F", "csE6339689", "csE633968F",
                      "csE6346680", "csE68BD38F", "csEE242E88", "csEE302E88", "csC62B75C3",
                      "csE687D38F"},
                     false, false));
}

// The chart sheet holds the single class csE6346680 and is preceded by a newline, so it starts on
// a line of its own.
void CHtmlConvertDescriptor::WriteChartStyles() {
    Write("\n" + StyleSheet({"csE6346680"}, false, false));
}

// Writes four script functions that a linked cell calls. xr_NavigateUrl ignores a null url. With
// no target or an empty one, it loads the url in the current window. Targets that xr_IsSpecial
// recognises go to xr_NavigateSpecialTarget. Any other name is looked up as a frame from
// top.frames, and if no frame has that name nothing happens.
void CHtmlConvertDescriptor::WriteNavigationScript() {
    // A link only ever navigates: nothing of a path is run as script.
    WriteLine("\n<script language=\"javascript\">");
    // The HTML comment markers around the script keep its text from showing in readers that do not
    // run scripts.
    WriteLine("<!--");
    WriteLine(
        "xr_NavigateUrl = function(url, target) { if (url == null) return; if (target != null && "
        "target != '') { if (xr_IsSpecial(target)) { xr_NavigateSpecialTarget(url, target); "
        "return; } "
        "var frame = xr_GetFrame(top.frames, target); if (frame != null) frame.location.href = "
        "url; "
        "return; } window.location.href = url; };");
    // Special target names are compared in lower case, so "_TOP" and "_top" are treated alike.
    WriteLine("xr_IsSpecial = function(target) { var t = target.toLowerCase(); return t == '_top' "
              "|| t == "
              "'_self' || t == '_search' || t == '_parent' || t == '_blank'; };");
    // "_search" and "_blank" both open the url in a new window named 'blank'. "_parent" navigates
    // only when window.parent exists; otherwise nothing happens.
    WriteLine(
        "xr_NavigateSpecialTarget = function(url, target) { var t = target.toLowerCase(); if (t == "
        "'_top') top.location.href = url; else if (t == '_self') window.location.href = url; else "
        "if (t "
        "== '_search' || t == '_blank') window.open(url, 'blank'); else if (t == '_parent' && "
        "window.parent != null) window.parent.location.href = url; };");
    // A depth-first search that checks each frame's name before descending into its child frames.
    // A matching frame inside frames[0] is therefore found before one at frames[1].
    WriteLine("xr_GetFrame = function(frames, name) { for (var i = 0; i < frames.length; i++) { if "
              "(frames[i].name == name) return frames[i]; var found = "
              "xr_GetFrame(frames[i].frames, name); if "
              "(found != null) return found; } return null; };");
    // A blank line separates the functions from the closing comment marker.
    WriteLine("\n");
    WriteLine("// -->");
    WriteLine("</script>");
}
