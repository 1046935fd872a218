// RtfChartConverter.cpp: charts in the RTF document, each a picture in a table
// cell: a JPEG of the chart's bitmap page, or the chart rendered again as PNG.
#include "Exception.h"
#include "File.h"
#include "Histogram.h"
#include "RtfConvertDescriptor.h"
#include "RtfConverters.h"
#include "ScratchFile.h"
#include "chart/Chart.h"

#include <windows.h>

namespace {

// The JPEG reader of the custom and team reports counts the positions of
// the hexadecimal lines within blocks of this size.
const size_t kJpegReadBlock = 57344;

// The whole file, or nothing when it cannot be read.
std::string ReadImageFile(const std::string& path) {
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite))
        return std::string();
    std::string bytes;
    try {
        char block[16384];
        for (UINT read; (read = file.Read(block, sizeof block)) > 0;)
            bytes.append(block, read);
    } catch (CFileException* e) {
        e->Delete();
        return std::string();
    }
    return bytes;
}

// The chart's bitmap page as JPEG bytes, through an image file of its own
// that is gone again when they have been read.
std::string JpegOfPart(const CHistogram& chart, const CRtfConvertDescriptor& rtf, int part) {
    const CScratchFile image(rtf.GetFolder());
    if (image.GetPath().empty() || !chart.SaveChartImage(image.GetPath(), part))
        return std::string();
    return ReadImageFile(image.GetPath());
}

std::string PngOfChart(const CHistogram& chart) {
    chart::XYChart* xy = chart.GetChartObject();
    return xy != nullptr ? xy->makeChart(chart::kPng) : std::string();
}

// One picture in one table cell of the given width and row height; the
// picture is shown at its own size, reduced to fit the cell. Nothing for a
// chart that gave no image.
std::string PictureRow(const std::string& image, int rowHeight, int cellRight,
                       const std::string& cellFont, size_t hexBlock) {
    const std::string picture = RtfPictureStart(image, cellRight - 240, rowHeight - 240);
    if (picture.empty())
        return std::string();
    return RtfRowStart(rowHeight, {SRtfCell{cellRight}}) + cellFont + picture +
           RtfPictureHex(image, hexBlock) + "}\\cell}" + kRtfRowEnd;
}

// The picture in a row of its own, in the layout's size, colour and font.
std::string AlonePicture(const std::string& image, const SRtfChartLayout& layout) {
    const std::string cellFont = "{\\cf" + std::to_string(layout.colour) + " \\f" +
                                 std::to_string(layout.font) + "\\fs20 \\qc ";
    return PictureRow(image, layout.landscape ? 10800 : 14400, layout.landscape ? 14400 : 10800,
                      cellFont, layout.hexInBlocks ? kJpegReadBlock : 0);
}

// The picture of the chart's part that the layout asks for.
std::string PictureOf(const CHistogram& chart, const CRtfConvertDescriptor& rtf,
                      const SRtfChartLayout& layout, int part) {
    return layout.picture == SRtfChartLayout::kRenderedPicture ? PngOfChart(chart)
                                                               : JpegOfPart(chart, rtf, part);
}

// The charts of the grid stand two in a row; the first of a pair opens the
// row and the second completes it. Every other chart stands alone, and the
// report's last chart is followed by the charts' closing row.
std::string GridChart(CRtfRun& run, const SChartGridPlace& place, const std::string& image,
                      const SRtfChartLayout& layout, const SConvertContext& context) {
    std::string text;
    if (place.inGrid) {
        const bool second = place.column == 1;
        if (!second || run.OpenRow() != kRtfChartRowOpen) {
            text += run.CloseOpenRow() + "\\trowd\\cellx10810\\pard\\intbl\\f0\\fs22";
        }
        const std::string picture = RtfPictureStart(image, 5300, 0);
        if (!picture.empty())
            text += "\\cf0\\f0\\fs22{" + picture + RtfPictureHex(image, 0) + "}}\\cf1\\f1\\fs20 ";
        if (second)
            text += "\\cell\\row\n\n";
        else
            run.SetOpenRow(kRtfChartRowOpen, "\\cell\\row\n\n");
    } else {
        text += run.CloseOpenRow() + AlonePicture(image, layout);
    }
    if (context.last == 1) {
        // The end row of the charts.
        text += run.CloseOpenRow() + RtfEmptyRow(90, {4710, 7110, 7125, 9555, 9570, 10800});
    }
    return text;
}

} // namespace

int CConvertHistogram2Rtf::Convert(CComponent* component, CConvertDescriptor* descriptor,
                                   const SConvertContext& context) {
    auto* rtf = GetFormatDescriptor<CRtfConvertDescriptor>(descriptor);
    auto* chart = dynamic_cast<CHistogram*>(component);
    if (rtf == nullptr || !rtf->IsOpen() || chart == nullptr)
        return 0;
    const SRtfChartLayout& layout = rtf->GetKind().rtfCharts;
    const SChartGridPlace place = rtf->GetKind().GridPlaceOf(chart->GetDataKey());
    const bool grid = layout.grid && place.inGrid;
    return RunRtfCall(*rtf, rtf->GetKind().rtfHeader, context, grid, [&](bool) {
        if (layout.picture == SRtfChartLayout::kNoPicture)
            return std::string();
        const std::string image = PictureOf(*chart, *rtf, layout, context.part);
        return layout.grid ? GridChart(rtf->GetRun(), place, image, layout, context)
                           : AlonePicture(image, layout);
    });
}
