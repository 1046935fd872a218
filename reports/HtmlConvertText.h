// HtmlConvertText.h: CConvertText2Html, which lays the report's texts (title
// lines, notes, the report summary's labels and values) out in the fixed text
// frames of the HTML page.
#pragma once

#include "Converter.h"

class CConvertText2Html : public CConverter {
public:
    int Convert(CComponent* component, CConvertDescriptor* descriptor,
                const SConvertContext& context) override;
};
