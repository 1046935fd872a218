// PdfConverters.h: the converters that draw report components into the PDF
// export: texts, tables, lines and charts.
#pragma once

#include "Converter.h"

class CConvertText2Pdf : public CConverter {
public:
    int Convert(CComponent* component, CConvertDescriptor* descriptor,
                const SConvertContext& context) override;
};

class CConverTable2Pdf : public CConverter {
public:
    int Convert(CComponent* component, CConvertDescriptor* descriptor,
                const SConvertContext& context) override;
};

class CConvertLine2Pdf : public CConverter {
public:
    int Convert(CComponent* component, CConvertDescriptor* descriptor,
                const SConvertContext& context) override;
};

class CConvertHistogram2Pdf : public CConverter {
public:
    // 0 also when the chart has no image for the part (no data) or its image
    // could not be made; as the report's last placement it still ends the run.
    int Convert(CComponent* component, CConvertDescriptor* descriptor,
                const SConvertContext& context) override;
};
