// ReportConverters.cpp: the converters of the builders' components.
#include "ReportConverters.h"

#include "Component.h"
#include "CsvExport.h"
#include "HtmlConvertHistogram.h"
#include "HtmlConvertTable.h"
#include "HtmlConvertText.h"
#include "PdfConverters.h"
#include "RtfConverters.h"
#include "XlsExport.h"

// One converter for each of the five formats, each added under its format's key, so a text has a
// form in every export the model can run.
void AddTextConverters(CComponent& text) {
    text.AddConverter(kExportPdf, new CConvertText2Pdf);
    text.AddConverter(kExportXls, new CConvertText2Xls);
    text.AddConverter(kExportHtml, new CConvertText2Html);
    text.AddConverter(kExportCsv, new CConvertText2Csv);
    text.AddConverter(kExportRtf, new CConvertText2Rtf);
}

// Tables take the same five formats as texts.
void AddTableConverters(CComponent& table) {
    table.AddConverter(kExportPdf, new CConverTable2Pdf);
    table.AddConverter(kExportXls, new CConvertTable2Xls);
    table.AddConverter(kExportHtml, new CConvertTable2Html);
    table.AddConverter(kExportCsv, new CConvertTable2Csv);
    table.AddConverter(kExportRtf, new CConvertTable2Rtf);
}

// With no XLS or CSV converter, a chart's placements add nothing to those exports, and a report of
// charts alone gets the model's notice that the format holds nothing.
void AddChartConverters(CComponent& chart) {
    chart.AddConverter(kExportPdf, new CConvertHistogram2Pdf);
    chart.AddConverter(kExportHtml, new ConvertHistogram2Html);
    chart.AddConverter(kExportRtf, new CConvertHistogram2Rtf);
}
