// HtmlConvertHistogram.cpp: the HTML chart converter.
#include "HtmlConvertHistogram.h"

#include <windows.h>

#include "Histogram.h"
#include "HtmlConvertDescriptor.h"

namespace {

// Appends name with a backslash unless the folder is empty or already ends in a separator; for
// example "C:\out" and "a.jpeg" give "C:\out\a.jpeg", while "" and "a.jpeg" give "a.jpeg".
std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/')
        return folder + name;
    return folder + "\\" + name;
}

// Opens four elements: an outer row, a cell, an inner table and its row. The spacer cell carries
// the image's height, and WriteImageRowEnd closes these four in reverse order.
void WriteImageRowStart(CHtmlConvertDescriptor& page, int height) {
    page.WriteRow("top", -1);
    page.WriteSpacerCell(height);
    page.WriteCell(-1, "", "", -1, "", "");
    page.WriteTable(height, -1, 0, 0, 0, "");
    page.WriteRow("top", -1);
}

void WriteImageCell(CHtmlConvertDescriptor& page, const std::string& source, int width,
                    int height) {
    page.WriteCell(-1, "Center", "Middle", -1, "csE6346680", "");
    page.WriteImage(source, width, height);
    page.EndCell();
}

void WriteImageRowEnd(CHtmlConvertDescriptor& page) {
    page.EndRow();
    page.EndTable();
    page.EndCell();
    page.EndRow();
}

// Only the run's last part closes the page; earlier parts leave it open for the next converter of
// the run.
void EndRun(CHtmlConvertDescriptor& page, const SConvertContext& context) {
    if (context.last)
        page.Close();
}

} // namespace

// Returns 1 once an image is written and placed, and 0 otherwise; apart from the first check, the
// 0 paths still close the page on the run's last part.
int ConvertHistogram2Html::Convert(CComponent* component, CConvertDescriptor* descriptor,
                                   const SConvertContext& context) {
    CHtmlConvertDescriptor* page = GetFormatDescriptor<CHtmlConvertDescriptor>(descriptor);
    auto* chart = dynamic_cast<CHistogram*>(component);
    if (page == nullptr || !page->IsOpen() || chart == nullptr)
        return 0;
    // A chart without this image page (an empty series) has nothing to show.
    if (context.part < 0 || context.part >= chart->GetPageCount()) {
        EndRun(*page, context);
        return 0;
    }
    page->EndTextFrame();

    const std::string title = chart->GetTitle();
    const std::string imageName = page->MakeImageName(title);
    std::string imagePath;
    std::string source;
    // A page without a name (saved as ".html") has no image folder of its
    // own; its images go beside it, as they do for mail.
    if (page->GetMailMode() || page->GetName().empty()) {
        imagePath = JoinPath(page->GetFolder(), imageName);
        source = CHtmlConvertDescriptor::UrlFromRelativePath(imageName);
    } else {
        const std::string imageFolder = JoinPath(page->GetFolder(), page->GetName());
        // An existing folder is fine; any other failure shows in the write.
        if (CreateDirectoryA(imageFolder.c_str(), nullptr))
            page->NoteRunFolder(imageFolder);
        imagePath = JoinPath(imageFolder, imageName);
        source = CHtmlConvertDescriptor::UrlFromRelativePath(page->GetName() + "\\" + imageName);
    }
    // ReportFailure keeps the page from being kept, so the markup below is never written for a
    // missing image.
    if (chart->SaveChartImage(imagePath, context.part) == 0) {
        page->ReportFailure("Cannot write the chart image " + imagePath + ".");
        EndRun(*page, context);
        return 0;
    }
    // Noted so that Close can delete it when the page is discarded.
    page->NoteRunImage(imagePath);
    if (page->GetMailMode())
        page->GetAttachments().push_back(imagePath);

    const CRect rect = chart->GetRect();
    const int width = rect.Width();
    const int height = rect.Height();
    // In a 2x2 grid, (0,0) writes a gap row, the styles and the image table, then leaves its row
    // open; (0,1) adds a side gap, closes the row and writes a 15-high gap; (1,0) opens a row;
    // (1,1) closes it.
    const SChartGridPlace place = page->GetKind().GridPlaceOf(chart->GetDataKey());
    if (!place.inGrid || place.IsFirst())
        page->WriteGapRow(30);
    if (place.IsFirst()) {
        page->WriteChartStyles();
        page->WriteImageTableStart(width);
    }
    if (place.inGrid && place.column == 0) {
        // The row stays open for the chart beside it.
        WriteImageRowStart(*page, height);
        WriteImageCell(*page, source, width, height);
    } else if (place.inGrid) {
        page->WriteSideGap(30);
        WriteImageCell(*page, source, width, height);
        WriteImageRowEnd(*page);
        if (place.row == 0)
            page->WriteGapRow(15);
    } else {
        page->WriteChartStyles();
        page->WriteImageTableStart(width);
        WriteImageRowStart(*page, height);
        WriteImageCell(*page, source, width, height);
        WriteImageRowEnd(*page);
    }
    EndRun(*page, context);
    return 1;
}
