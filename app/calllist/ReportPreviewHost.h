// ReportPreviewHost.h: IReportPreview, the report preview that a call-list
// view opens over its list, and the factory that makes one for a view. The
// reports lie above the call list, so the program registers the factory at
// start-up; while none is registered the views offer no reports.
#pragma once

#include <memory>

class CWnd;

class IReportPreview {
public:
    virtual ~IReportPreview() = default;

    // Opens a report of the kind (0 to 8) over the view's list, in place of
    // the report open before; selectedCall is the list index of the first
    // selected row (-1 for none), which kinds 5 to 8 report on. The custom
    // report (kind 0) asks for its options first: a cancel there opens
    // nothing and leaves an open report as it is.
    virtual void Open(int kind, int selectedCall) = 0;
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
