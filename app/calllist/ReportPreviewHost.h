// ReportPreviewHost.h: IReportPreview, the report preview that a call-list
// view opens over its list, and the factory that makes one for a view. The
// reports lie above the call list, so the program registers the factory at
// start-up; while none is registered the views offer no reports.
#pragma once

#include <memory>

class CWnd;

// The report kinds, in the order of the preview's kind numbers.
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
};

class IReportPreview {
public:
    virtual ~IReportPreview() = default;

    // Opens a report of the kind over the view's list, in place of the report
    // open before; selectedCall is the list index of the first selected row
    // (-1 for none), which the agent summary, the assessments and the team
    // report look at. The custom report asks for its options first: a cancel
    // there opens nothing and leaves an open report as it is.
    virtual void Open(EReportKind kind, int selectedCall) = 0;
    // Closes the report when one is open.
    virtual void Close() = 0;

    // Makes the preview of the view; the view owns it.
    using Factory = std::unique_ptr<IReportPreview> (*)(CWnd* pView);
    static void RegisterFactory(Factory factory) { s_factory = factory; }
    static bool HasFactory() { return s_factory != nullptr; }
    // None while no factory is registered.
    static std::unique_ptr<IReportPreview> Make(CWnd* pView) {
        return s_factory != nullptr ? s_factory(pView) : nullptr;
    }

private:
    inline static Factory s_factory = nullptr;
};
