// ReportReaders.h: the programs our users open exported reports with, run on
// the files a test wrote: PDF through poppler and qpdf, RTF and XLS through
// LibreOffice, HTML through tidy and a parser, CSV through Python's csv module.
// Paths are Windows paths, as the program writes them; texts that come back
// are in the ANSI code page, as the program's own texts are.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ReportReaders {

struct SReaderRun {
    bool ok = false;
    // What the reader printed or extracted.
    std::string output;
};

// pdfinfo, pdftotext (in layout order, each page ending in a form feed),
// pdffonts and qpdf --check.
SReaderRun PdfInfo(const std::string& pdf);
SReaderRun PdfToText(const std::string& pdf);
SReaderRun PdfFonts(const std::string& pdf);
SReaderRun QpdfCheck(const std::string& pdf);
// Number of pages pdfinfo reports, -1 when it cannot read the file.
int PdfPageCount(const std::string& pdf);
// Addresses of the URI actions of the link annotations a viewer shows (not
// hidden by the annotation's flags), in object order, as qpdf reads them.
std::vector<std::string> PdfLinks(const std::string& pdf);
// Renders one page (from 1) to a PNG file with pdftoppm.
bool RenderPdfPage(const std::string& pdf, int page, const std::string& png, int dpi = 60);

// Converts every file in one LibreOffice start into outFolder with the filter
// ("txt:Text (encoded):UTF8", "csv:Text - txt - csv (StarCalc):44,34,76",
// "pdf", ...). Returns the converted files' paths in the order of the inputs
// (outFolder + the input's name with the extension); an empty path where a file
// was not converted, and for inputs whose names without extension are the same
// (their outputs overwrite each other). Every call starts LibreOffice with a
// profile of its own,
// so tests running side by side never share one.
std::vector<std::string> LibreOfficeConvert(const std::vector<std::string>& files,
                                            const std::string& filter, const std::string& extension,
                                            const std::string& outFolder);
// A text file that a reader wrote, in the ANSI code page: a file that is valid
// UTF-8 (LibreOffice's encoded text and CSV, with or without a byte order mark)
// is converted, any other file is taken as ANSI bytes. Line ends stay as written.
std::string ReadTextAsAnsi(const std::string& path);
// The rows of cells of a CSV file, as Python's csv module reads them (a
// spreadsheet's cells come this way from LibreOffice's CSV conversion). The
// bytes are decoded as ReadTextAsAnsi does.
std::vector<std::vector<std::string>> ReadCsvFile(const std::string& csv, char separator = ',');

// tidy's warnings and errors; ok when tidy found no error.
SReaderRun TidyCheck(const std::string& html);

// What a browser would show of an HTML page: every text node in order (joined
// by line feeds, entities decoded), every image source and every link address
// (href or the file address of a navigation handler).
struct SHtmlFacts {
    bool ok = false;
    // Text nodes outside script and style, each with its runs of white space
    // made one blank and trimmed; nodes left empty are skipped.
    std::vector<std::string> texts;
    std::vector<std::string> images;
    std::vector<std::string> links;
    // As the page declares it (meta charset or http-equiv), lower case.
    std::string charset;
};
SHtmlFacts ReadHtml(const std::string& html);
// A text as ReadHtml gives its text node back (and as a browser shows it):
// every run of white space one blank, trimmed.
std::string Collapsed(const std::string& text);

// Width, height and chosen pixels of a JPEG, PNG or BMP file.
struct SImageFacts {
    bool ok = false;
    int width = 0;
    int height = 0;
};
SImageFacts ReadImage(const std::string& image);
// RGB of the pixel at (x, y) as 0xRRGGBB, -1 when it cannot be read.
long ImagePixel(const std::string& image, int x, int y);

// How often what stands in an exported text, overlapping places counted.
inline size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

} // namespace ReportReaders
