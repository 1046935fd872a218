// HtmlConvertText.h: CConvertText2Html, which lays the report's texts (title
// lines, notes, the report summary's labels and values) out in the fixed text
// frames of the HTML page, and the operations on its run state that the rest
// of the HTML export needs.
#pragma once

#include "Converter.h"

class CHtmlConvertDescriptor;

class CConvertText2Html : public CConverter {
public:
    int Convert(CComponent* component, CConvertDescriptor* descriptor,
                const SConvertContext& context) override;
};

// Ends the open text frame, if any, before other content follows it or the
// page ends; the next text starts a new frame.
void EndHtmlTextFrame(CHtmlConvertDescriptor& page);
