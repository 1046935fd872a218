// PdfConverters.cpp: texts, tables, lines and charts drawn into the PDF
// document of the export, each kind deciding when it starts a PDF page; the
// converter of the report's last placement ends the run.
#include "PdfConverters.h"

#include "PdfLoader.h"
#include "Histogram.h"
#include "Line.h"
#include "PdfConvertDescriptor.h"
#include "RPTTable.h"
#include "RPTText.h"
#include "ScratchFile.h"

#include "framework/Exception.h"

#include <algorithm>
#include <cstdlib>

namespace {

CRect Margins(const SConvertContext& context) {
    return CRect(context.marginLeft, context.marginTop, context.marginRight, context.marginBottom);
}

// Draws through the document of the run, turning every failure of the PDF
// library, of a file or of ours into the run's error instead of an exception
// out of the export; a run that failed draws nothing more. The report's last
// placement ends the run.
template <class Draw>
void DrawAndEnd(CPdfConvertDescriptor& pdf, const SConvertContext& context, Draw draw) {
    if (!pdf.HasFailed()) {
        try {
            draw(*pdf.GetDocument());
        } catch (const PoDoFo::PdfError& error) {
            pdf.Fail(std::string("The PDF library failed: ") + PdfLibraryErrorText(error));
        } catch (const std::exception& error) {
            pdf.Fail(error.what());
        } catch (CException* error) {
            char text[512] = "";
            error->GetErrorMessage(text, sizeof(text));
            error->Delete();
            pdf.Fail(text);
        }
    }
    if (context.last == 1)
        pdf.Close();
}

CPdfConvertDescriptor* OpenPdf(CConvertDescriptor* descriptor) {
    CPdfConvertDescriptor* pdf = GetFormatDescriptor<CPdfConvertDescriptor>(descriptor);
    return pdf != nullptr && pdf->GetDocument() != nullptr ? pdf : nullptr;
}

} // namespace

int CConvertText2Pdf::Convert(CComponent* component, CConvertDescriptor* descriptor,
                              const SConvertContext& context) {
    CPdfConvertDescriptor* pdf = OpenPdf(descriptor);
    auto* text = dynamic_cast<CRPTText*>(component);
    if (pdf == nullptr || text == nullptr)
        return 0;
    const bool newPage = context.pageNumber != pdf->GetLastTextPage();
    DrawAndEnd(*pdf, context, [&](CPdfLoader& document) {
        document.AddText(text->GetText(), text->GetFontFace(),
                         static_cast<unsigned>(std::abs(text->GetFontHeight())), text->GetRect(),
                         newPage, Margins(context));
        pdf->SetLastTextPage(context.pageNumber);
    });
    return 1;
}

int CConvertLine2Pdf::Convert(CComponent* component, CConvertDescriptor* descriptor,
                              const SConvertContext& context) {
    CPdfConvertDescriptor* pdf = OpenPdf(descriptor);
    auto* line = dynamic_cast<CLine*>(component);
    if (pdf == nullptr || line == nullptr)
        return 0;
    const bool newPage = context.pageNumber != pdf->GetLastTextPage();
    DrawAndEnd(*pdf, context, [&](CPdfLoader& document) {
        document.AddLine(line->GetWidth(), line->GetColor(), line->GetPoints(), newPage,
                         Margins(context));
        pdf->SetLastTextPage(context.pageNumber);
    });
    return 1;
}

int CConvertHistogram2Pdf::Convert(CComponent* component, CConvertDescriptor* descriptor,
                                   const SConvertContext& context) {
    CPdfConvertDescriptor* pdf = OpenPdf(descriptor);
    auto* chart = dynamic_cast<CHistogram*>(component);
    if (pdf == nullptr || chart == nullptr)
        return 0;
    const bool newPage = context.pageNumber != pdf->GetLastChartPage();
    bool drawn = false;
    DrawAndEnd(*pdf, context, [&](CPdfLoader& document) {
        // A chart without that bitmap page (no data) has nothing to show; the
        // run still ends when it is the report's last placement.
        if (context.part < 0 || context.part >= chart->GetPageCount())
            return;
        const CScratchFile image(pdf->GetImageFolder());
        const std::string& imagePath = image.GetPath();
        std::string jpeg;
        const bool saved = !imagePath.empty() && chart->SaveChartImage(imagePath, context.part) &&
                           CPdfLoader::ReadInputFile(imagePath, jpeg);
        if (!saved)
            throw CPdfExportError("The image of the chart \"" + chart->GetTitle() +
                                  "\" could not be written in " +
                                  (!imagePath.empty()              ? imagePath
                                   : pdf->GetImageFolder().empty() ? "the temporary folder"
                                                                   : pdf->GetImageFolder()) +
                                  ".");
        // The grid's charts share one page, which the last of them finishes.
        const SChartGridPlace place = pdf->GetKind().GridPlaceOf(chart->GetDataKey());
        document.AddChartImage(jpeg, newPage, chart->GetRect(), Margins(context), context.pageWidth,
                               place.inGrid && !place.IsLast(), place.inGrid);
        pdf->SetLastChartPage(context.pageNumber);
        drawn = true;
    });
    return drawn ? 1 : 0;
}

int CConverTable2Pdf::Convert(CComponent* component, CConvertDescriptor* descriptor,
                              const SConvertContext& context) {
    CPdfConvertDescriptor* pdf = OpenPdf(descriptor);
    auto* table = dynamic_cast<CRPTTable*>(component);
    if (pdf == nullptr || table == nullptr)
        return 0;
    bool firstCall = pdf->StartsTable(table);
    DrawAndEnd(*pdf, context, [&](CPdfLoader& document) {
        const CRect margins = Margins(context);
        bool samePage = false;
        int offset = 0;
        auto drawRow = [&](const STableRow& row, bool links) {
            for (size_t column = 0; column < row.cells.size(); ++column) {
                const SCellFormat& cell = row.cells[column];
                document.AddTableCell(row.rect.top, offset, cell, samePage, firstCall, margins,
                                      context.pageWidth, context.pageHeight,
                                      links && column == 1 && cell.link != 0);
                // Every cell after the first of the part goes on its page, in a
                // table with or without header rows.
                firstCall = false;
                samePage = true;
            }
            offset += row.rect.Height();
        };
        auto drawRows = [&](int kind, int rowCount, int first, int count, bool links) {
            const int end = std::min(first + std::max(count, 0), rowCount);
            for (int index = std::max(first, 0); index < end; ++index)
                drawRow(table->GetRow(kind, index), links);
        };
        const STablePartRows part = table->GetPartRows(context.part, context.cy);
        const int headerCount = static_cast<int>(table->GetHeaderRows().size());
        const int footerCount = static_cast<int>(table->GetFooterRows().size());
        drawRows(kTableHeader, headerCount, 0, headerCount, false);
        drawRows(kTableBody, table->GetBodyRowCount(), part.firstBody, part.bodyCount, true);
        drawRows(kTableFooter, footerCount, part.firstFooter, part.footerCount, true);
        document.FinishPage();
    });
    return 1;
}
