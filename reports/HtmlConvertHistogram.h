// HtmlConvertHistogram.h: ConvertHistogram2Html, which writes each chart of a
// report as a JPEG image beside the HTML page, named by the chart's title, and
// places it on the page where the report kind's grid puts the chart's data key
// (a chart outside the grid has a row of its own).
#pragma once

#include "Converter.h"

class ConvertHistogram2Html : public CConverter {
public:
    int Convert(CComponent* component, CConvertDescriptor* descriptor,
                const SConvertContext& context) override;
};
