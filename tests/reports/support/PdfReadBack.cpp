// PdfReadBack.cpp: poppler's pdftotext and qpdf's JSON view, with a little
// Python to bring the answers back one item a line.
#include "PdfReadBack.h"

#include <windows.h>

#include "ReportReaders.h"
#include "tests/support/HostCommand.h"
#include "tests/support/HostTools.h"
#include "tests/support/TempFolder.h"

#include <cstdio>
#include <cstdlib>

namespace PdfReadBack {

namespace {

using HostTools::ShellQuote;

// Turns a Win32 path into the host's path and quotes it as one shell word, so paths with blanks or
// quotes reach the tool whole.
std::string Quoted(const std::string& windowsPath) {
    return ShellQuote(HostPath(windowsPath));
}

// Runs python3 on the PDF's path; its lines, UTF-8, come back in ANSI.
std::vector<std::string> PythonLines(const std::string& script, const std::string& pdf) {
    // The script goes in as one quoted `-c` argument and the PDF becomes its `sys.argv[1]`;
    // `timeout 120` ends a tool that hangs.
    const HostTools::SToolRun run = HostTools::RunHost("timeout 120 /usr/bin/python3 -c " +
                                                       ShellQuote(script) + " " + Quoted(pdf));
    std::vector<std::string> lines;
    // On failure the caller gets one line holding the error and output. `Words` parses that line
    // as page 0, with no coordinates and empty text, because `strtol` finds no digits and the next
    // character is not a blank.
    if (!run.ok)
        return {"python failed: " + run.output};
    // Blank lines are dropped, so a trailing newline from `print` never becomes an item.
    for (const std::string& line : HostTools::Split(HostTools::AnsiFromUtf8(run.output), '\n'))
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

} // namespace

// Each line from the script is "page xmin ymin xmax ymax text", in the order pdftotext writes the
// words.
std::vector<SWord> Words(const std::string& pdf) {
    // pdftotext -bbox writes XHTML: one <page> per page, one <word> per word.
    const char script[] = R"(
import subprocess, sys, html.parser
class P(html.parser.HTMLParser):
    page = 0
    word = None
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == 'page':
            self.page += 1
        elif tag == 'word':
            self.word = [a['xmin'], a['ymin'], a['xmax'], a['ymax'], '']
    def handle_data(self, data):
        if self.word is not None:
            self.word[4] += data
    def handle_endtag(self, tag):
        if tag == 'word' and self.word is not None:
            print(self.page, *self.word[:4], self.word[4])
            self.word = None
out = subprocess.run(['pdftotext', '-bbox', sys.argv[1], '-'], capture_output=True, check=True)
P().feed(out.stdout.decode('utf-8'))
)";
    std::vector<SWord> words;
    for (const std::string& line : PythonLines(script, pdf)) {
        SWord word;
        char* end = nullptr;
        // `end` moves past each number in turn, so each `strtod` starts where the last one
        // stopped; the text is whatever follows the next blank, inner blanks included.
        word.page = static_cast<int>(std::strtol(line.c_str(), &end, 10));
        word.xMin = std::strtod(end, &end);
        word.yMin = std::strtod(end, &end);
        word.xMax = std::strtod(end, &end);
        word.yMax = std::strtod(end, &end);
        // A word with no data still prints its trailing blank from `print`'s separator, so its
        // text comes out empty rather than being skipped.
        if (*end == ' ')
            word.text = end + 1;
        words.push_back(word);
    }
    return words;
}

// qpdf's `destpageposfrom1` is the destination page counted from 1, and `kids` holds the items one
// level down.
std::vector<std::string> Outline(const std::string& pdf) {
    const char script[] = R"(
import json, subprocess, sys
out = subprocess.run(['qpdf', '--json', '--json-key=outlines', sys.argv[1]], capture_output=True, check=True)
def walk(items, depth):
    for item in items:
        print('  ' * depth + item['title'] + ' @' + str(item['destpageposfrom1']))
        walk(item['kids'], depth + 1)
walk(json.loads(out.stdout)['outlines'], 0)
)";
    return PythonLines(script, pdf);
}

// Indirect references ("n g R") are looked up in qpdf's object table. Only `/Link` annotations are
// printed, with their `/F` flags (0 when absent) and the URI with qpdf's "u:" text prefix taken
// off. Unlike `ReportReaders::PdfLinks`, hidden links are kept.
std::vector<std::string> Links(const std::string& pdf) {
    const char script[] = R"(
import json, subprocess, sys
out = subprocess.run(['qpdf', '--json', '--json-key=pages', '--json-key=qpdf', sys.argv[1]], capture_output=True, check=True)
data = json.loads(out.stdout)
objects = data['qpdf'][1]
def get(ref):
    if isinstance(ref, str) and ref.endswith(' R'):
        return objects['obj:' + ref]['value']
    return ref
for number, page in enumerate(data['pages'], 1):
    for ref in get(get(page['object']).get('/Annots', [])):
        annotation = get(ref)
        if annotation.get('/Subtype') != '/Link':
            continue
        action = get(annotation.get('/A', {}))
        uri = get(action.get('/URI', ''))
        print(number, annotation.get('/F', 0), uri[2:] if uri.startswith('u:') else uri)
)";
    return PythonLines(script, pdf);
}

// pdftotext ends every page with a form feed, so each piece before a feed is one page. Text after
// the last feed is not kept, and a failed run gives no pages.
std::vector<std::string> PageTexts(const std::string& pdf) {
    const ReportReaders::SReaderRun run = ReportReaders::PdfToText(pdf);
    std::vector<std::string> pages;
    if (!run.ok)
        return pages;
    size_t start = 0;
    for (size_t feed = run.output.find('\f'); feed != std::string::npos;
         feed = run.output.find('\f', start)) {
        pages.push_back(run.output.substr(start, feed - start));
        start = feed + 1;
    }
    return pages;
}

// `-singlefile` makes pdftoppm write "region.ppm" with no page suffix, in the default PPM format,
// into a temporary folder.
SPixels RenderRegion(const std::string& pdf, int page, int dpi, int x, int y, int w, int h) {
    SPixels pixels;
    const CTempFolder folder;
    const std::string prefix = HostPath(folder.File("region"));
    // With no host path for the folder, the tool cannot be told where to write, so the result
    // stays empty.
    if (prefix.empty())
        return pixels;
    const std::string number = std::to_string(page);
    const HostTools::SToolRun run =
        HostTools::RunHost("timeout 120 pdftoppm -singlefile -f " + number + " -l " + number +
                           " -r " + std::to_string(dpi) + " -x " + std::to_string(x) + " -y " +
                           std::to_string(y) + " -W " + std::to_string(w) + " -H " +
                           std::to_string(h) + " " + Quoted(pdf) + " " + ShellQuote(prefix));
    const std::string ppm = ReadWholeFile(folder.File("region.ppm"));
    // "P6 width height 255" and one blank, then three bytes a pixel.
    int width = 0, height = 0, maximum = 0, header = 0;
    // `%n` stores how many bytes the header took up to the maximum value; one whitespace byte
    // follows it. For w=2, h=3 the file must hold at least header+1+18 bytes. Only a maximum of
    // 255, one byte a channel, is read.
    if (!run.ok ||
        std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maximum, &header) != 3 ||
        maximum != 255 || ppm.size() < size_t(header) + 1 + size_t(width) * size_t(height) * 3)
        return pixels;
    pixels.width = width;
    pixels.height = height;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(ppm.data()) + header + 1;
    // Three bytes 0x12, 0x34, 0x56 pack to 0x123456.
    for (int i = 0; i < width * height; ++i, bytes += 3)
        pixels.rgb.push_back((long(bytes[0]) << 16) | (long(bytes[1]) << 8) | long(bytes[2]));
    return pixels;
}

} // namespace PdfReadBack
