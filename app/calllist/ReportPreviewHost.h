// ReportPreviewHost.h: IReportPreview, the report preview that a call-list
// view opens over its list, the factory that makes one for a view, and the
// menu commands of the report kinds. The reports lie above the call list, so
// the program registers the factory and the kinds' commands at start-up;
// while no factory is registered the views offer no reports, and while no
// commands are, they take none.
#pragma once

#include <memory>

class CWnd;
class CZelDorvaneDoc;

// The report kinds, in the order of the preview's kind numbers. A number from
// the count on is none of the application's.
enum EReportKind {
    kReportCustom = 0,
    kReportStatistics = 1,
    kReportCharts = 2,
    kReportScoresByUser = 3,
    kReportScoresByCaller = 4,
    kReportAgentSummary = 5,
    kReportAssessmentsByUser = 6,
    kReportAssessmentsByCaller = 7,
    kReportTeam = 8,
    kReportKindCount
};

class IReportPreview {
public:
    virtual ~IReportPreview() = default;

    // Opens a report of the kind over the list the preview was made for, in
    // place of the report open before; selectedCall is the list index of the
    // first selected row (-1 for none), which the agent summary, the
    // assessments and the team report look at. The custom report asks for its
    // options first: a cancel there opens nothing and leaves an open report as
    // it is.
    virtual void Open(EReportKind kind, int selectedCall) = 0;
    // Closes the report when one is open.
    virtual void Close() = 0;

    // Makes the preview of the view, whose reports are all built over the
    // view's list, whichever window is active when one is asked for; the view
    // owns it and the list outlives it.
    using Factory = std::unique_ptr<IReportPreview> (*)(CWnd* pView, const CZelDorvaneDoc& list);
    static void RegisterFactory(Factory factory) { s_factory = factory; }
    static bool HasFactory() { return s_factory != nullptr; }
    // None while no factory is registered.
    static std::unique_ptr<IReportPreview> Make(CWnd* pView, const CZelDorvaneDoc& list) {
        return s_factory != nullptr ? s_factory(pView, list) : nullptr;
    }

    // Finds the kind whose menu command the number is; false for a number
    // that is no kind's command.
    using KindOfCommand = bool (*)(unsigned command, EReportKind& kind);
    static void RegisterCommands(KindOfCommand kindOf) { s_kindOf = kindOf; }
    // False while no commands are registered.
    static bool FindKindOfCommand(unsigned command, EReportKind& kind) {
        return s_kindOf != nullptr && s_kindOf(command, kind);
    }

private:
    inline static Factory s_factory = nullptr;
    inline static KindOfCommand s_kindOf = nullptr;
};
