// RtfConverters.h: the converters that write texts, tables and charts into the
// RTF document of a report (format index 4), and the frame of their calls.
#pragma once

#include "Converter.h"
#include "RtfTemplates.h"

#include <functional>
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
};

// Charts, as pictures inside table cells.
class CConvertHistogram2Rtf : public CConverter {
public:
    int Convert(CComponent* component, CConvertDescriptor* descriptor,
                const SConvertContext& context) override;
};

// Runs one converter call that was accepted: starts the document when the
// descriptor's run has not (with the header right after "{\rtf1"), completes
// a row left open unless the call continues it, writes what the writer
// produces (it is told whether the document had been started), and ends the
// run at the report's last placement. Always 1.
int RunRtfCall(CRtfConvertDescriptor& descriptor, ERtfHeader header, const SConvertContext& context,
               bool continuesRow, const std::function<std::string(bool started)>& writer);
