// HtmlConvertTable.h: CConvertTable2Html, which writes the part of a report
// table that one report page holds into the HTML page, in the fixed header
// and body layout that the report's kind gives the table (EHtmlTableLayout,
// ReportKind.h).
#pragma once

#include "Converter.h"

class CConvertTable2Html : public CConverter {
public:
    int Convert(CComponent* component, CConvertDescriptor* descriptor,
                const SConvertContext& context) override;
};
