// CommandRanges.h: the numbers of the program's commands, window by window,
// and the checks that keep apart the commands that one routing reaches.
//
// A command of a menu, an accelerator or a toolbar goes to the window that
// shows it; one numbered from 0x8000 that the window leaves goes on up its
// owners, to the main frame, which hands it to its active list, then takes it
// itself, then gives it to the application. (A button of a dialog whose id is
// 0x8000 or more travels the same way when it is clicked.) Two commands with
// one number in windows that one routing passes would run one another's
// handler, so each id header's commands take their numbers from ranges of
// their own, listed here:
//
//   routing of                                   ranges it reaches
//   the frame's menus, the list windows          Frame
//   the Player Panel                             Player, Frame
//   the Access Panel: its trees and their        AccessPanel, CallScoreTree,
//     toolbars, keys and menus, the bar's menu     ShortcutBar, TreeEdit, Frame
//   the score forms manager, predefined          ScoreForms, QuestionTree,
//     questions                                    TreeEdit, Frame
//   the report preview                           Preview, Frame
//   the report builder                           ReportBuilder, Frame
//
// The ranges of one routing do not overlap (the checks at the end); each id
// header checks that its commands lie in its ranges and differ from one
// another. Ranges of windows that no routing passes together may overlap: the
// Access Panel's bar and the preview both number from 33014. The archive
// windows have no commands of their own beyond the framework's Help; the
// schedule page's method radios, which one handler takes as a range, are
// checked against the page's other controls (ArchiveTypeWindows.h).
//
// Most windows have several ranges: their numbers grew up interleaved, and
// numbers that collide with nothing keep their values. A new command takes a
// free number of its window's ranges. Numbers from 0xE000 on are the framework's
// (File New, Copy, Help, ...) and mean the same in every window; the program's
// ranges stay below them. Commands below 0x8000 stay with their window: only
// the call-score tree's and the question tree's are numbered so.
//
// Resource scripts include the id headers too; the checks are C++ only.
#pragma once

#ifndef RC_INVOKED

#include <cstddef>

namespace CommandRanges {

struct SRange {
    unsigned first;
    unsigned last; // inclusive
};

// The main frame, its list windows and the application, which every routing
// reaches: the frame's menus and keys, the list's context, export, e-mail and
// archive menus, and the report kinds.
inline constexpr SRange kFrame[] = {
    {32768, 32837}, // File, Edit, View and Tools; the list's context menu
    {32849, 32853}, // the archive's settings, logs and run; the forms manager
    {32856, 32856}, // Play
    {32865, 32868}, // the list's Write menu; Call Score Play Mode
    {32873, 32884}, // Custom Report
    {33048, 33058}, // the report kinds
    {33064, 33069}, // the report kinds
    {33072, 33072}, // Longest Calls Rec List
    {33076, 33083}, // the list's export and e-mail menu
    {33085, 33094}, // Encryption, the Help menu's guides, the phone-book import
};

// The Player Panel's File menu and keys. Its four bookmark items borrow the
// list's export and e-mail commands; the player takes them first.
inline constexpr SRange kPlayer[] = {
    {32838, 32848},
    {32889, 32899},
};

// Rename and Delete, which every tree of the Access Panel and of the score
// forms handles itself.
inline constexpr SRange kTreeEdit[] = {
    {32854, 32855},
};

// The Access Panel's trees: their toolbars' own buttons and the context menus
// of the shortcut, shell folder and hot-lists trees.
inline constexpr SRange kAccessPanel[] = {
    {32857, 32859}, // the trees' toolbars
    {32869, 32872}, // the shell folder tree's menu
    {32900, 33007}, // the shortcut tree's menu
    {33096, 33127}, // the hot-lists tree's menu
};

// The call-score tree's toolbar, keys and menu, window-local numbers.
inline constexpr SRange kCallScoreTree[] = {
    {3741, 3749},
};

// The menus of the Access Panel's bar and of its lists (the toolkit's).
inline constexpr SRange kShortcutBar[] = {
    {33014, 33020},
};

// The score forms manager's toolbars and the question commands it shares
// with the question tree.
inline constexpr SRange kScoreForms[] = {
    {32860, 32864},
    {32885, 32888},
    {33095, 33095},
};

// The question tree's own toolbar buttons, window-local numbers.
inline constexpr SRange kQuestionTree[] = {
    {3750, 3752},
};

// The report preview's toolbar, its zoom and format menus and its report
// window.
inline constexpr SRange kPreview[] = {
    {33008, 33018}, // zoom in and out, print, the page buttons, the report window
    {33028, 33047}, // zoom, the zoom menu, save, mail, CSV and HTML
    {33059, 33063}, // the mouse tools, page colour, close, pages
    {33070, 33071}, // PDF and XLS
    {33073, 33075}, // find
    {33084, 33084}, // RTF
};

// The report builder's check boxes and fields, numbered from 0x8000.
inline constexpr SRange kReportBuilder[] = {
    {33019, 33027},
};

// Whether every number lies in one of the ranges.
template <std::size_t N, std::size_t M>
constexpr bool AllIn(const unsigned (&ids)[N], const SRange (&ranges)[M]) {
    for (unsigned id : ids) {
        bool in = false;
        for (const SRange& range : ranges)
            in = in || (range.first <= id && id <= range.last);
        if (!in)
            return false;
    }
    return true;
}

// Whether first to last lies within one of the ranges, as a message map's
// range of handlers must.
template <std::size_t M>
constexpr bool SpanInOneRange(unsigned first, unsigned last, const SRange (&ranges)[M]) {
    for (const SRange& range : ranges) {
        if (range.first <= first && first <= last && last <= range.last)
            return true;
    }
    return false;
}

// Whether none of the numbers lies within first to last: a message map's
// range of handlers over some controls of a window must reach none of its
// others.
template <std::size_t N>
constexpr bool NoneWithin(unsigned first, unsigned last, const unsigned (&ids)[N]) {
    for (unsigned id : ids) {
        if (first <= id && id <= last)
            return false;
    }
    return true;
}

// Whether no two entries of all the lists meet, as meet(one, other) tells.
template <typename T, std::size_t... N>
constexpr bool NoTwoMeet(bool (*meet)(const T&, const T&), const T (&... lists)[N]) {
    const T* starts[] = {lists...};
    const std::size_t sizes[] = {N...};
    for (std::size_t a = 0; a < sizeof...(N); ++a) {
        for (std::size_t i = 0; i < sizes[a]; ++i) {
            for (std::size_t b = a; b < sizeof...(N); ++b) {
                for (std::size_t j = a == b ? i + 1 : 0; j < sizes[b]; ++j) {
                    if (meet(starts[a][i], starts[b][j]))
                        return false;
                }
            }
        }
    }
    return true;
}

constexpr bool Same(const unsigned& one, const unsigned& other) {
    return one == other;
}

constexpr bool Overlap(const SRange& one, const SRange& other) {
    return one.first <= other.last && other.first <= one.last;
}

// Whether the numbers of all the lists differ from one another.
template <std::size_t... N> constexpr bool AllDistinct(const unsigned (&... lists)[N]) {
    return NoTwoMeet(Same, lists...);
}

// Whether each range ends after it starts and below the framework's numbers.
template <std::size_t N> constexpr bool WellFormed(const SRange (&ranges)[N]) {
    for (const SRange& range : ranges) {
        if (range.first > range.last || range.last >= 0xE000)
            return false;
    }
    return true;
}

// Whether the ranges are well formed and apart from one another.
template <std::size_t... N> constexpr bool Disjoint(const SRange (&... lists)[N]) {
    return (WellFormed(lists) && ...) && NoTwoMeet(Overlap, lists...);
}

static_assert(Disjoint(kFrame), "the main frame's command ranges overlap");
static_assert(Disjoint(kPlayer, kFrame), "the Player Panel's routing reaches overlapping ranges");
static_assert(Disjoint(kAccessPanel, kCallScoreTree, kShortcutBar, kTreeEdit, kFrame),
              "the Access Panel's routing reaches overlapping ranges");
static_assert(Disjoint(kScoreForms, kQuestionTree, kTreeEdit, kFrame),
              "the score forms' routing reaches overlapping ranges");
static_assert(Disjoint(kPreview, kFrame),
              "the report preview's routing reaches overlapping ranges");
static_assert(Disjoint(kReportBuilder, kFrame),
              "the report builder's routing reaches overlapping ranges");

} // namespace CommandRanges

#endif // RC_INVOKED
