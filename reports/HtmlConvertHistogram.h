// HtmlConvertHistogram.h: ConvertHistogram2Html, which writes each chart of a
// report as a JPEG image beside the HTML page and places it on the page by the
// chart's title (the four charts of an agent summary form a two-by-two grid).
#pragma once

#include "Converter.h"

class ConvertHistogram2Html : public CConverter {
public:
    int Convert(CComponent* component, CConvertDescriptor* descriptor,
                const SConvertContext& context) override;
};
