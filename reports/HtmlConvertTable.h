// HtmlConvertTable.h: CConvertTable2Html, which writes the part of a report
// table that one report page holds into the HTML page, in the fixed header
// and body layout of the table's kind (calls list, statistics, score results,
// trend, group members, or the general layout of every other table).
#pragma once

#include "Converter.h"

class CConvertTable2Html : public CConverter {
public:
    int Convert(CComponent* component, CConvertDescriptor* descriptor,
                const SConvertContext& context) override;
};
