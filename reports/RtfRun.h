// RtfRun.h: what the three RTF converters share within one export run: the
// frame of every call (document start, the writer of the kind's layout, the
// end of the run at the report's last placement) and the rows that one call
// leaves open for a later one.
#pragma once

#include "RtfTemplates.h"

#include <functional>
#include <string>

class CRtfConvertDescriptor;
struct SConvertContext;

// Runs one converter call that was accepted: starts the document when this
// run has not (with the header right after "{\rtf1"), completes a cover row
// left open unless the call continues it, writes what the writer produces (it
// is told whether the document had been started), and ends the run at the
// report's last placement. Always 1.
int RunRtfCall(CRtfConvertDescriptor& descriptor, ERtfHeader header, const SConvertContext& context,
               bool continuesRow, const std::function<std::string(bool started)>& writer);

// A row that one call opens and a later call completes (the cover's title and
// caption rows, the summary charts' rows of two pictures), or the rows that
// close the cover's summary once no more of its lines follow.
enum ERtfOpenRow {
    kRtfNoOpenRow,
    kRtfTitleRowOpen,
    kRtfCaptionRowOpen,
    kRtfSummaryOpen,
    kRtfChartRowOpen,
};
ERtfOpenRow OpenRtfRow();
void SetOpenRtfRow(ERtfOpenRow row, const std::string& end);
// The text that completes the open row (empty when none is open); the row is
// no longer open afterwards.
std::string CloseOpenRtfRow();

// Counts the runs of the process; changes when a document starts.
unsigned CurrentRtfRun();
