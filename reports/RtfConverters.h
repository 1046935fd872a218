// RtfConverters.h: the converters that write texts, tables and charts into the
// RTF document of a report (format index 4), and the RTF run they share.
#pragma once

#include "Converter.h"

#include <string>

class CRtfConvertDescriptor;

// Texts: the cover page of the custom report.
class CConvertText2Rtf : public CConverter {
public:
    int Convert(CComponent* component, CConvertDescriptor* descriptor,
                const SConvertContext& context) override;
};

// Tables, in the layout the report's kind gives each.
class CConvertTable2Rtf : public CConverter {
public:
    int Convert(CComponent* component, CConvertDescriptor* descriptor,
                const SConvertContext& context) override;

private:
    // Set: the table's header rows go out with the next part (in the layouts
    // that write them once).
    bool m_firstPart = true;
    // The run in which m_firstPart was last changed; a new run starts set.
    unsigned m_run = 0;
};

// Charts, as pictures inside table cells.
class CConvertHistogram2Rtf : public CConverter {
public:
    int Convert(CComponent* component, CConvertDescriptor* descriptor,
                const SConvertContext& context) override;
};

// Forgets the document of a run that did not end (called when a run opens).
void ResetRtfRun();
// A paragraph of the text, the document started when the run has not.
void WriteRtfNotice(CRtfConvertDescriptor& descriptor, const std::string& text);
// Ends the current run: completes the document (a run that wrote nothing gets
// an empty document of its kind) and closes the descriptor's file.
void EndRtfRun(CRtfConvertDescriptor& descriptor);
