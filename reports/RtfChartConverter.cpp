// RtfChartConverter.cpp: charts in the RTF document, each a picture in a table
// cell: a JPEG of the chart's bitmap page, or the chart rendered again as PNG.
#include "ChartGrid.h"
#include "Exception.h"
#include "File.h"
#include "Histogram.h"
#include "RtfConvertDescriptor.h"
#include "RtfConverters.h"
#include "RtfRun.h"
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
std::string PictureRow(const std::string& image, int rowHeight, int cellRight, const char* cellFont,
                       size_t hexBlock) {
    const std::string picture = RtfPictureStart(image, cellRight - 240, rowHeight - 240);
    if (picture.empty())
        return std::string();
    return RtfRowStart(rowHeight, {SRtfCell{cellRight}}) + cellFont + picture +
           RtfPictureHex(image, hexBlock) + "}\\cell}" + kRtfRowEnd;
}

// The agent summary's four small charts stand two in a row; the first of a
// pair opens the row and the second completes it.
std::string SummaryChart(const CHistogram& chart, const std::string& image,
                         const SConvertContext& context) {
    std::string text;
    const SChartGridPlace place = ChartGridPlace(chart.GetTitle());
    if (place.inGrid) {
        const bool second = place.column == 1;
        if (!second || OpenRtfRow() != kRtfChartRowOpen) {
            text += CloseOpenRtfRow() + "\\trowd\\cellx10810\\pard\\intbl\\f0\\fs22";
        }
        const std::string picture = RtfPictureStart(image, 5300, 0);
        if (!picture.empty())
            text += "\\cf0\\f0\\fs22{" + picture + RtfPictureHex(image, 0) + "}}\\cf1\\f1\\fs20 ";
        if (second)
            text += "\\cell\\row\n\n";
        else
            SetOpenRtfRow(kRtfChartRowOpen, "\\cell\\row\n\n");
    } else {
        text += CloseOpenRtfRow() + PictureRow(image, 14400, 10800, "{\\cf0 \\f1\\fs20 \\qc ", 0);
    }
    if (context.last == 1) {
        // The end row of the charts.
        text += CloseOpenRtfRow() + RtfEmptyRow(90, {4710, 7110, 7125, 9555, 9570, 10800});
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
    const int kind = rtf->GetReportKind();
    if (kind < kRtfCustom || kind > kRtfTeam)
        return 0;
    const bool grid = (kind == kRtfScoresByCaller || kind == kRtfAgentSummary) &&
                      ChartGridPlace(chart->GetTitle()).inGrid;
    return RunRtfCall(*rtf, RtfHeaderOfKind(kind, false), context, grid, [&](bool) {
        switch (kind) {
        case kRtfCustom:
            return PictureRow(JpegOfPart(*chart, *rtf, context.part), 14400, 10800,
                              "{\\cf0 \\f1\\fs20 \\qc ", kJpegReadBlock);
        case kRtfCharts:
            return PictureRow(JpegOfPart(*chart, *rtf, context.part), 14400, 10800,
                              "{\\cf0 \\f0\\fs20 \\qc ", 0);
        case kRtfScoresByUser:
            return PictureRow(PngOfChart(*chart), 10800, 14400, "{\\cf0 \\f0\\fs20 \\qc ", 0);
        case kRtfScoresByCaller:
        case kRtfAgentSummary:
            return SummaryChart(*chart, JpegOfPart(*chart, *rtf, context.part), context);
        case kRtfAssessmentsByUser:
            return PictureRow(PngOfChart(*chart), 14400, 10800, "{\\cf4 \\f1\\fs20 \\qc ", 0);
        case kRtfTeam:
            return PictureRow(JpegOfPart(*chart, *rtf, context.part), 14400, 10800,
                              "{\\cf4 \\f1\\fs20 \\qc ", kJpegReadBlock);
        default:
            return std::string();
        }
    });
}
