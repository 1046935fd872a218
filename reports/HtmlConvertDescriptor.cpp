// HtmlConvertDescriptor.cpp: the HTML page of an export run, its run state and
// the tag writers (the texts' frames are in HtmlTextFrames.cpp, the style sheets
// and the script in HtmlStyleSheets.cpp).
#include "HtmlConvertDescriptor.h"

#include <windows.h>

#include "FileUrl.h"
#include "Common/AnsiText.h"
#include "Common/MarkupText.h"

namespace {

// Longest title part of an image file name, in bytes.
const size_t kImageNameLength = 80;

// Characters kept from a chart title in its image's file name; the rest become
// '_' so that no title can name another folder or an invalid file.
bool IsFileNameSafe(unsigned char c) {
    // The tests take ASCII letters and digits only, so every byte of 0x80 or above in an ANSI
    // title also becomes '_'.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '-' || c == '_' || c == '(' || c == ')' || c == ',';
}

// File names differ on Windows only when they differ beyond case; image names
// hold ASCII alone.
std::string UpperCase(std::string name) {
    // Only ASCII letters change, which is enough because image names hold nothing else. The
    // results serve as the keys of m_imageNames.
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return name;
}

bool IsDeviceName(const std::string& upperName) {
    for (const char* device : {"CON", "PRN", "AUX", "NUL"})
        if (upperName == device)
            return true;
    // COM and LPT count as device names only with a single digit from 1 to 9: "COM3" matches,
    // while "COM10" and "COM0" do not.
    return upperName.size() == 4 &&
           (upperName.compare(0, 3, "COM") == 0 || upperName.compare(0, 3, "LPT") == 0) &&
           upperName[3] >= '1' && upperName[3] <= '9';
}

std::string Quoted(const char* attribute, int value) {
    return std::string(" ") + attribute + "=\"" + std::to_string(value) + "\"";
}

// The value is written into the attribute exactly as given, with no escaping.
std::string Quoted(const char* attribute, const std::string& value) {
    return std::string(" ") + attribute + "=\"" + value + "\"";
}

} // namespace

CHtmlConvertDescriptor::CHtmlConvertDescriptor(const SReportKind& kind) : m_kind(kind) {
    // These tables are indexed by GetStatisticsClass, GetShadedClass and GetPlainClass: 12
    // statistics entries (one, then eleven alike), and 10 shaded and 10 plain. An index past the
    // end gives an empty name, which WriteTable and WriteCell leave out.
    m_statisticsClasses.push_back("csE62A248D");
    m_statisticsClasses.insert(m_statisticsClasses.end(), 11, "csE626248C");
    m_shadedClasses = {"cs63A923F8", "cs632D23F1", "cs632123F1", "cs632123F1", "cs632123F1",
                       "cs632123F1", "cs63B123F2", "cs632D23F3", "cs632123F3", "cs632163F3"};
    m_plainClasses = {"csE6B42687", "csE628268E", "csE624268E", "csE624268E", "csE624268E",
                      "csE624268E", "csE6B4268D", "csE628268C", "csE624268C", "cs662466F3"};
}

CHtmlConvertDescriptor::~CHtmlConvertDescriptor() {
    // A run still open when the descriptor goes is abandoned, so its page and images are deleted.
    AbandonRun();
}

// Everything one export run gathers is cleared, so that a second Open starts afresh.
void CHtmlConvertDescriptor::ResetRunState() {
    m_textRowLimit = 20;
    m_notesSeen = false;
    m_shadeRows = false;
    m_shadeCountdown = 2;
    ClearHeaderFlags();
    m_imageNames.clear();
    m_runImages.clear();
    m_runFolder.clear();
    m_result = false;
    m_error.clear();
    m_textState = SHtmlTextState();
}

bool CHtmlConvertDescriptor::Open(const std::string& path, const std::string& name) {
    // A run still open is abandoned first, so its page and images are discarded rather than left
    // behind.
    AbandonRun();
    ResetRunState();
    m_name = name;
    const size_t slash = path.find_last_of("\\/");
    // The folder keeps its trailing separator: "C:\out\r.html" gives "C:\out\", and a bare file
    // name gives an empty folder.
    m_pageFolder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    if (!m_file.Open(path, CExportFile::kText)) {
        m_error = m_file.GetError();
        // A page that cannot be opened ends the run with the file's error, so FinishRun returns
        // false with that error instead of saying the page was never opened.
        m_run = kEnded;
        return false;
    }
    m_run = kRunning;
    WriteLine("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
    WriteLine("<html>");
    WriteLine("<head>");
    WriteLine("<title>");
    WriteText(path, false);
    Write("\n");
    WriteLine("</title>");
    // WriteText converts ANSI text to UTF-8 before escaping it, which is why the page declares
    // UTF-8.
    Write("<meta HTTP-EQUIV='Content-Type' CONTENT='text/html; charset=utf-8'>");
    WriteLine("</head>");
    WriteLine("<body leftMargin=10 topMargin=10 rightMargin=10 bottomMargin=10 bgcolor=#FFFFFF>");
    return true;
}

std::string CHtmlConvertDescriptor::GetFolder() const {
    // An explicitly set folder wins over the page's own folder.
    return m_folder.empty() ? m_pageFolder : m_folder;
}

void CHtmlConvertDescriptor::Close() {
    ClearHeaderFlags();
    if (m_run != kRunning)
        return;
    // An open text frame is closed before the body ends.
    EndTextFrame();
    m_run = kEnded;
    WriteLine("</body>");
    WriteLine("</html>");
    // An error reported during the run discards the page and its images even though all the
    // writing succeeded.
    if (!m_error.empty()) {
        m_file.Abandon();
        m_result = false;
        DeleteRunFiles();
        return;
    }
    m_result = m_file.Commit();
    if (!m_result) {
        m_error = m_file.GetError();
        DeleteRunFiles();
    }
    // The images of a page that was kept are the page's.
    m_runImages.clear();
    m_runFolder.clear();
}

void CHtmlConvertDescriptor::AbandonRun() {
    ClearHeaderFlags();
    if (m_run != kRunning)
        return;
    m_run = kEnded;
    m_file.Abandon();
    m_result = false;
    DeleteRunFiles();
}

// The folder goes only when nothing else lies in it.
void CHtmlConvertDescriptor::DeleteRunFiles() {
    for (const std::string& image : m_runImages)
        DeleteFileA(image.c_str());
    if (!m_runFolder.empty())
        RemoveDirectoryA(m_runFolder.c_str());
    m_runImages.clear();
    m_runFolder.clear();
}

void CHtmlConvertDescriptor::WriteNotice(const std::string& text) {
    // Outside a running export this writes nothing.
    if (m_run != kRunning)
        return;
    Write("<p>");
    WriteText(text, false);
    WriteLine("</p>");
}

bool CHtmlConvertDescriptor::FinishRun() {
    // kNoRun holds only until the first Open; a failed Open leaves kEnded with the file's error.
    if (m_run == kNoRun) {
        m_error = "The HTML page was not opened.";
        return false;
    }
    Close();
    return m_result;
}

void CHtmlConvertDescriptor::ReportFailure(const std::string& error) {
    // The first error is kept, and later ones do not replace it.
    if (m_error.empty())
        m_error = error;
}

void CHtmlConvertDescriptor::ClearHeaderFlags() {
    trendHeaderDone = false;
}

std::string CHtmlConvertDescriptor::GetStatisticsClass(size_t index) const {
    return index < m_statisticsClasses.size() ? m_statisticsClasses[index] : std::string();
}

std::string CHtmlConvertDescriptor::GetShadedClass(size_t index) const {
    return index < m_shadedClasses.size() ? m_shadedClasses[index] : std::string();
}

std::string CHtmlConvertDescriptor::GetPlainClass(size_t index) const {
    return index < m_plainClasses.size() ? m_plainClasses[index] : std::string();
}

// Two titles "Calls / day" give "Calls _ day.jpeg" and then "Calls _ day (2).jpeg". "con" gives
// "con_.jpeg". Names are compared without case, so "Chart" followed by "CHART" gives "CHART
// (2).jpeg". Truncation to 80 bytes comes before the trailing blanks are removed.
std::string CHtmlConvertDescriptor::MakeImageName(const std::string& title) {
    std::string base;
    for (unsigned char c : title)
        base += IsFileNameSafe(c) ? char(c) : '_';
    if (base.size() > kImageNameLength)
        base.resize(kImageNameLength);
    // Windows drops trailing blanks from a name, which would merge two names.
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    if (base.empty())
        base = "chart";
    // "CON.jpeg", "LPT1.jpeg" and the like name devices, not files.
    if (IsDeviceName(UpperCase(base)))
        base += "_";
    std::string name = base + ".jpeg";
    for (int serial = 2; m_imageNames.count(UpperCase(name)) != 0; ++serial)
        name = base + " (" + std::to_string(serial) + ").jpeg";
    m_imageNames.insert(UpperCase(name));
    return name;
}

std::string CHtmlConvertDescriptor::Escape(const std::string& ansiText) {
    // Quotes are escaped too, so the result can stand inside an attribute as well as in text.
    return EscapeMarkup(Utf8FromAnsi(ansiText).c_str(), EMarkupQuotes::Escaped);
}

std::string CHtmlConvertDescriptor::UrlFromRelativePath(const std::string& ansiPath) {
    return UrlPathFromPath(ansiPath, false);
}

void CHtmlConvertDescriptor::Write(const std::string& markup) {
    m_file.Write(markup);
}

void CHtmlConvertDescriptor::WriteLine(const std::string& markup) {
    m_file.Write(markup);
    m_file.Write("\n", 1);
}

void CHtmlConvertDescriptor::WriteText(const std::string& ansiText, bool blankWhenEmpty) {
    // With blankWhenEmpty set, an empty text writes a non-breaking space instead of nothing.
    Write(ansiText.empty() && blankWhenEmpty ? std::string("&nbsp;") : Escape(ansiText));
}

void CHtmlConvertDescriptor::WriteTable(int height, int width, int border, int spacing, int padding,
                                        const std::string& cls) {
    std::string tag = "<table" + Quoted("border", border) + Quoted("cellspacing", spacing) +
                      Quoted("cellpadding", padding);
    // A height or width of -1 and an empty class leave that attribute out.
    if (height != -1)
        tag += Quoted("height", height);
    if (width != -1)
        tag += Quoted("width", width);
    if (!cls.empty())
        tag += Quoted("class", cls);
    WriteLine(tag + ">");
}

// An empty valign or a height of -1 leaves that attribute out.
void CHtmlConvertDescriptor::WriteRow(const std::string& valign, int height) {
    std::string tag = "<tr ";
    if (!valign.empty())
        tag += "valign=\"" + valign + "\"";
    if (height != -1)
        tag += "height=\"" + std::to_string(height) + "\"";
    WriteLine(tag + ">");
}

void CHtmlConvertDescriptor::WriteCell(int span, const std::string& align,
                                       const std::string& valign, int width, const std::string& cls,
                                       const std::string& linkPath) {
    std::string tag = "<td ";
    if (width != -1)
        tag += Quoted("width", width);
    if (!cls.empty())
        tag += Quoted("class", cls);
    if (!align.empty())
        tag += Quoted("align", align);
    if (!valign.empty())
        tag += Quoted("valign", valign);
    if (span != -1)
        tag += Quoted("colspan", span);
    if (!linkPath.empty()) {
        // The address is percent-encoded, so no quote or apostrophe of the
        // path can end the script's string or the attribute.
        tag += " style=\"cursor:hand;\" onmousedown=\"xr_NavigateUrl('" +
               FileUrlFromPath(linkPath) + "', '')\"";
    }
    WriteLine(tag + " >");
}

void CHtmlConvertDescriptor::WriteSpacerCell(int height) {
    // A height is written only when it is positive.
    std::string tag = "<td width=\"0\"";
    if (height > 0)
        tag += Quoted("height", height);
    Write(tag + "></td>");
}

void CHtmlConvertDescriptor::WriteSpanCell(int span) {
    WriteLine("<td colspan=\"" + std::to_string(span) + "\">");
}

void CHtmlConvertDescriptor::WriteImage(const std::string& source, int width, int height) {
    // The source goes into the attribute unchanged, without escaping or URL encoding.
    Write("<img src=\"" + source + "\"" + Quoted("width", width) + Quoted("height", height) +
          " />");
}

void CHtmlConvertDescriptor::EndCell() {
    WriteLine("</td>");
}

void CHtmlConvertDescriptor::EndRow() {
    WriteLine("</tr>");
}

void CHtmlConvertDescriptor::EndTable() {
    WriteLine("</table>");
}

void CHtmlConvertDescriptor::WriteGapRow(int height) {
    // This writes a row holding a nested table whose single empty cell has the given height.
    Write("<tr><table><tr><td height=\"" + std::to_string(height) + "\"></td></tr></table></tr>");
}

void CHtmlConvertDescriptor::WriteSideGap(int width) {
    Write("<td height=\"1\" width=\"30\"><table width=\"" + std::to_string(width) +
          "\"><tr><td></td></tr></table></td>");
}

// The table's first row is a zero-sized cell next to a cell of the full width, so the width is set
// before any image row.
void CHtmlConvertDescriptor::WriteImageTableStart(int width) {
    const std::string w = std::to_string(width);
    Write("\n<table width=\"" + w +
          "\" height=\"\" cellpadding=\"0\"  cellspacing=\"0\" border=\"0\"><tr><td width=\"0\" "
          "height=\"0\"></td><td height=\"0\" width=\"" +
          w + "\"></td></tr>");
}
