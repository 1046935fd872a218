// ReportReaders.cpp: the host readers of exported reports (poppler, qpdf,
// LibreOffice, tidy, Python's csv and html.parser) run on Unix paths of the
// files, with their answers brought back into the ANSI code page.
#include "ReportReaders.h"

#include <windows.h>

#include "tests/support/HostCommand.h"
#include "tests/support/HostTools.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>

namespace ReportReaders {

namespace {

using HostTools::ShellQuote;

// A reader that never ends must not hold the test run: every command gets a limit.
const char kLimit[] = "timeout 120 ";
// LibreOffice starts slowly and converts several files at once, so it gets a longer limit than the
// other readers.
const char kOfficeLimit[] = "timeout 300 ";

std::string Quoted(const std::string& windowsPath) {
    return ShellQuote(HostPath(windowsPath));
}

// Runs a command and gives its exit status too (tidy answers by its status).
SReaderRun RunWithStatus(const std::string& command, int* status) {
    const char marker[] = "\n#status=";
    // The status is printed on its own line after the command, so `$?` is the last command's exit.
    // `rfind` takes the last marker even if the command's output held one.
    HostTools::SToolRun run = HostTools::RunHost(command + "\nprintf '" + "\\n#status=%d' $?");
    SReaderRun result;
    const size_t at = run.output.rfind(marker);
    // Without the marker the status is -1 and `ok` stays false, with the output kept whole.
    if (at == std::string::npos) {
        *status = -1;
        result.output = run.output;
        return result;
    }
    *status = std::atoi(run.output.c_str() + at + sizeof marker - 1);
    result.output = run.output.substr(0, at);
    result.ok = *status == 0;
    return result;
}

SReaderRun RunReader(const std::string& command) {
    int status = 0;
    // `ok` means exit status 0; the status itself is not passed on.
    SReaderRun run = RunWithStatus(kLimit + command, &status);
    run.output = HostTools::AnsiFromUtf8(run.output);
    return run;
}

bool IsUtf8(const std::string& bytes) {
    // `MB_ERR_INVALID_CHARS` makes a bad sequence give 0. Empty input counts as UTF-8, since a
    // zero-length call would give 0 as well.
    return bytes.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                                                int(bytes.size()), nullptr, 0) > 0;
}

std::string AnsiFromReaderBytes(const std::string& bytes, bool utf8) {
    // Bytes that are not UTF-8 are passed on unchanged.
    return utf8 ? HostTools::AnsiFromUtf8(bytes) : bytes;
}

// Python's answers come as one record a line: a kind, a blank, the bytes in hex.
struct SRecord {
    std::string kind;
    std::string bytes;
};

std::vector<SRecord> Records(const std::string& output) {
    std::vector<SRecord> records;
    for (const std::string& line : HostTools::Split(output, '\n')) {
        const size_t blank = line.find(' ');
        SRecord record;
        // The kind is the text before the first blank; a line without one gives a record with a
        // kind and no bytes.
        record.kind = line.substr(0, blank);
        if (blank != std::string::npos)
            record.bytes = HostTools::FromHex(line.substr(blank + 1));
        records.push_back(record);
    }
    return records;
}

// Reads the file as UTF-8 (dropping a BOM) or else as Latin-1, and reports which in an "E" record.
// Each row is an "R" record whose hex decodes to blank-separated cells. Each cell is "x" plus the
// hex of its bytes in that encoding, so an empty cell is still one word.
const char kCsvScript[] = R"(import csv, io, sys
data = open(sys.argv[1], 'rb').read()
try:
    text = data.decode('utf-8-sig')
    encoding = 'utf-8'
except UnicodeDecodeError:
    text = data.decode('latin-1')
    encoding = 'latin-1'
print('E ' + encoding.encode().hex())
for row in csv.reader(io.StringIO(text, newline=''), delimiter=sys.argv[2]):
    print('R ' + ' '.join('x' + cell.encode(encoding).hex() for cell in row).encode().hex())
)";

// The charset from a meta tag is read off the raw bytes and always reported as "C". If it is
// unknown or wrong, an "X" record follows and the page is read as UTF-8 with replacements. Image
// sources, hrefs and `xr_NavigateUrl` addresses in `on…` attributes become "I" and "L". Text
// outside script and style, with runs of blanks made one, becomes "T".
const char kHtmlScript[] = R"(import html.parser, re, sys
data = open(sys.argv[1], 'rb').read()
def out(kind, text):
    print(kind + ' ' + text.encode('utf-8').hex())
found = re.search(rb'<meta[^>]*charset\s*=\s*["\']?([A-Za-z0-9_-]+)', data, re.I)
charset = found.group(1).decode().lower() if found else ''
out('C', charset)
try:
    text = data.decode(charset or 'utf-8')
except (LookupError, UnicodeDecodeError):
    out('X', 'not in the declared character set')
    text = data.decode('utf-8', errors='replace')
class Reader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.hidden = 0
    def tag(self, tag, attrs):
        values = dict(attrs)
        if tag == 'img' and values.get('src') is not None:
            out('I', values['src'])
        if tag == 'a' and values.get('href') is not None:
            out('L', values['href'])
        for name, value in attrs:
            if name.startswith('on') and value:
                for url in re.findall(r"xr_NavigateUrl\(\s*'([^']*)'", value):
                    out('L', url)
    def handle_starttag(self, tag, attrs):
        self.tag(tag, attrs)
        if tag in ('script', 'style'):
            self.hidden += 1
    def handle_startendtag(self, tag, attrs):
        self.tag(tag, attrs)
    def handle_endtag(self, tag):
        if tag in ('script', 'style') and self.hidden:
            self.hidden -= 1
    def handle_data(self, data):
        if not self.hidden:
            shown = re.sub(r'[ \t\r\n\f]+', ' ', data).strip(' ')
            if shown:
                out('T', shown)
reader = Reader()
reader.feed(text)
reader.close()
)";

// Reads qpdf's JSON from stdin; `key[4:]` drops the "obj:" prefix so references like "5 0 R" look
// objects up directly. Annotations with flag bit 2 set are skipped, and only URI actions are
// printed; "u:" strings are text and "b:" strings hex bytes.
const char kPdfLinksScript[] = R"(import json, sys
document = json.load(sys.stdin)
objects = {}
for part in document['qpdf'][1:]:
    for key, entry in part.items():
        objects[key[4:]] = entry.get('value')
def resolve(value):
    return objects.get(value) if isinstance(value, str) and value.endswith(' R') else value
def text(value):
    value = resolve(value)
    if isinstance(value, str) and value.startswith('u:'):
        return value[2:].encode('utf-8')
    if isinstance(value, str) and value.startswith('b:'):
        return bytes.fromhex(value[2:])
    return b''
for value in objects.values():
    if not isinstance(value, dict) or value.get('/Subtype') != '/Link':
        continue
    flags = resolve(value.get('/F', 0))
    action = resolve(value.get('/A'))
    if isinstance(flags, int) and flags & 2:
        continue
    if isinstance(action, dict) and action.get('/S') == '/URI':
        print('L ' + text(action.get('/URI')).hex())
)";

// `arguments` must already be quoted for the shell.
HostTools::SToolRun RunPython(const char* script, const std::string& arguments) {
    return HostTools::RunHost(std::string(kLimit) + "/usr/bin/python3 -c " + ShellQuote(script) +
                              " " + arguments);
}

std::string WithBackslash(const std::string& folder) {
    // An empty folder stays empty rather than becoming a bare backslash.
    return !folder.empty() && folder.back() != '\\' ? folder + "\\" : folder;
}

// The input's name without folder and extension.
std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // A dot at position 0 is not taken as an extension: ".csv" stays whole, and "a\b.x.csv" gives
    // "b.x".
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

} // namespace

SReaderRun PdfInfo(const std::string& pdf) {
    return RunReader("pdfinfo " + Quoted(pdf));
}

SReaderRun PdfToText(const std::string& pdf) {
    // `-layout` keeps columns in place, and `-` sends the text to standard output.
    return RunReader("pdftotext -layout -enc UTF-8 " + Quoted(pdf) + " -");
}

SReaderRun PdfFonts(const std::string& pdf) {
    return RunReader("pdffonts " + Quoted(pdf));
}

SReaderRun QpdfCheck(const std::string& pdf) {
    return RunReader("qpdf --check " + Quoted(pdf));
}

int PdfPageCount(const std::string& pdf) {
    const SReaderRun info = PdfInfo(pdf);
    const size_t at = info.output.find("\nPages:");
    if (!info.ok || at == std::string::npos)
        return -1;
    // Adding 7 skips the newline and "Pages:"; `atoi` skips the blanks before the number. A failed
    // run or no such line gives -1.
    return std::atoi(info.output.c_str() + at + 7);
}

std::vector<std::string> PdfLinks(const std::string& pdf) {
    // qpdf's JSON is piped straight into the script, so no temporary file is needed.
    const HostTools::SToolRun run =
        HostTools::RunHost(std::string(kLimit) + "qpdf --json=2 --json-key=qpdf " + Quoted(pdf) +
                           " | /usr/bin/python3 -c " + ShellQuote(kPdfLinksScript));
    std::vector<std::string> links;
    if (run.ok)
        for (const SRecord& record : Records(run.output))
            if (record.kind == "L")
                links.push_back(HostTools::AnsiFromUtf8(record.bytes));
    return links;
}

bool RenderPdfPage(const std::string& pdf, int page, const std::string& png, int dpi) {
    const std::string target = HostPath(png);
    if (target.empty())
        return false;
    // pdftoppm appends ".png" to the name it is given.
    const bool named = target.size() > 4 && target.compare(target.size() - 4, 4, ".png") == 0;
    // For "page.png" pdftoppm gets "page" and writes "page.png". For "page.img" it writes
    // "page.img.png", which is then moved to "page.img".
    const std::string prefix = named ? target.substr(0, target.size() - 4) : target;
    const std::string pageNumber = std::to_string(page);
    std::string command = "pdftoppm -png -r " + std::to_string(dpi) + " -f " + pageNumber + " -l " +
                          pageNumber + " -singlefile " + Quoted(pdf) + " " + ShellQuote(prefix);
    if (!named)
        command += " && mv " + ShellQuote(prefix + ".png") + " " + ShellQuote(target);
    // Success needs both a zero exit and the file seen from Windows.
    return RunReader(command).ok && FileExists(png);
}

std::vector<std::string> LibreOfficeConvert(const std::vector<std::string>& files,
                                            const std::string& filter, const std::string& extension,
                                            const std::string& outFolder) {
    static LONG runs = 0;
    // Process id, a per-process counter and the tick count give each call its own profile folder.
    // Conversions running side by side then do not share one LibreOffice profile.
    const std::string profile = "/tmp/zm-office-" + std::to_string(GetCurrentProcessId()) + "-" +
                                std::to_string(InterlockedIncrement(&runs)) + "-" +
                                std::to_string(GetTickCount());
    std::string command = std::string(kOfficeLimit) + "soffice -env:UserInstallation=file://" +
                          profile + " --headless --norestore --nolockcheck --convert-to " +
                          ShellQuote(filter) + " --outdir " + Quoted(outFolder);
    for (const std::string& file : files)
        command += " " + Quoted(file);
    // On a line of its own, so the profile is removed whatever soffice returned.
    command += "\nrm -rf " + ShellQuote(profile);
    // The exit status is not used; each input counts as converted only if its output file exists.
    HostTools::RunHost(command);

    std::vector<std::string> converted;
    const std::string folder = WithBackslash(outFolder);
    for (const std::string& file : files) {
        // soffice names its output after the input's base name, so each input maps to one expected
        // path; an empty string marks one that is missing.
        const std::string path = folder + BaseName(file) + "." + extension;
        converted.push_back(FileExists(path) ? path : std::string());
    }
    // Inputs of one name overwrite each other's output: none of them counts.
    for (size_t i = 0; i < files.size(); ++i)
        for (size_t j = i + 1; j < files.size(); ++j)
            if (lstrcmpiA(BaseName(files[i]).c_str(), BaseName(files[j]).c_str()) == 0)
                converted[i] = converted[j] = std::string();
    return converted;
}

std::string ReadTextAsAnsi(const std::string& path) {
    std::string bytes = ReadWholeFile(path);
    // Bytes that are not UTF-8 are returned unchanged; a UTF-8 BOM is dropped before the
    // conversion.
    if (!IsUtf8(bytes))
        return bytes;
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        bytes.erase(0, 3);
    return HostTools::AnsiFromUtf8(bytes);
}

std::vector<std::vector<std::string>> ReadCsvFile(const std::string& csv, char separator) {
    const HostTools::SToolRun run =
        RunPython(kCsvScript, Quoted(csv) + " " + ShellQuote(std::string(1, separator)));
    std::vector<std::vector<std::string>> rows;
    if (!run.ok)
        return rows;
    bool utf8 = false;
    for (const SRecord& record : Records(run.output)) {
        if (record.kind == "E")
            utf8 = record.bytes == "utf-8";
        if (record.kind != "R")
            continue;
        std::vector<std::string> row;
        for (const std::string& cell : HostTools::Split(record.bytes, ' '))
            row.push_back(AnsiFromReaderBytes(HostTools::FromHex(cell.substr(1)), utf8));
        rows.push_back(row);
    }
    return rows;
}

SReaderRun TidyCheck(const std::string& html) {
    // tidy's status: 0 clean, 1 warnings, 2 errors.
    int status = 0;
    SReaderRun run = RunWithStatus(kLimit + std::string("tidy -q -e ") + Quoted(html), &status);
    // Warnings still pass; errors, or a missing status (-1), do not.
    run.ok = status == 0 || status == 1;
    run.output = HostTools::AnsiFromUtf8(run.output);
    return run;
}

SHtmlFacts ReadHtml(const std::string& html) {
    SHtmlFacts facts;
    const HostTools::SToolRun run = RunPython(kHtmlScript, Quoted(html));
    if (!run.ok)
        return facts;
    // The page counts as read unless the script reports an "X" record.
    facts.ok = true;
    for (const SRecord& record : Records(run.output)) {
        const std::string text = HostTools::AnsiFromUtf8(record.bytes);
        if (record.kind == "C")
            facts.charset = text;
        else if (record.kind == "X")
            facts.ok = false;
        else if (record.kind == "T")
            facts.texts.push_back(text);
        else if (record.kind == "I")
            facts.images.push_back(text);
        else if (record.kind == "L")
            facts.links.push_back(text);
    }
    return facts;
}

std::string Collapsed(const std::string& text) {
    std::string shown;
    for (char c : text) {
        // Runs of blanks become one space and blanks at either end go: " a \t b\n" gives "a b".
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
        if (!blank)
            shown += c;
        else if (!shown.empty() && shown.back() != ' ')
            shown += ' ';
    }
    while (!shown.empty() && shown.back() == ' ')
        shown.pop_back();
    return shown;
}

} // namespace ReportReaders
