// HtmlConvertDescriptor.h: CHtmlConvertDescriptor, the HTML page of one export
// run: the report's kind, which gives the tables their layouts and the charts
// their places, the open page file, the state the HTML converters share
// within a run, the tag writers they assemble the page from, the fixed frames
// of the texts (HtmlTextFrames.cpp), the fixed style sheets and the
// navigation script that opens linked recordings (HtmlStyleSheets.cpp).
#pragma once

#include "ExportFile.h"
#include "ReportKind.h"

#include <set>
#include <string>
#include <vector>

// Where the text converter is in the page's fixed text frames within a run.
struct SHtmlTextState {
    int textIndex = 0;
    bool headerMode = true;
    bool afterNotesHeading = false;
    bool afterNotesText = false;
    bool summaryMode = false;
    int summaryIndex = 0;
    // Which of the frames' tables are open, so that ending them closes those.
    bool frameOpen = false;
    bool summaryFrameOpen = false;
    // The row that the frame's first title line starts, until its second line.
    bool titleRowOpen = false;
};

class CHtmlConvertDescriptor {
public:
    // Keeps a copy of the kind; without one every table takes the plain
    // layout and every chart stands on its own.
    explicit CHtmlConvertDescriptor(const SReportKind& kind = SReportKind());
    virtual ~CHtmlConvertDescriptor();
    CHtmlConvertDescriptor(const CHtmlConvertDescriptor&) = delete;
    CHtmlConvertDescriptor& operator=(const CHtmlConvertDescriptor&) = delete;

    const SReportKind& GetKind() const { return m_kind; }

    // Folder of the page: the chosen file's folder when saving, the temporary
    // folder when mailing; the chart images are written below it.
    void SetFolder(const std::string& folder) { m_folder = folder; }
    // The folder set, or the open page's own folder when none was set.
    std::string GetFolder() const;
    std::string GetName() const { return m_name; }

    // 1 while exporting for mail, 0 while saving; set before Open.
    void SetMailMode(int mail) { m_mailMode = mail; }
    int GetMailMode() const { return m_mailMode; }
    // Chart images written for mail; the mail command attaches and empties it.
    std::vector<std::string>& GetAttachments() { return m_attachments; }

    // Creates the page at path and writes its head; name is the page's base
    // name (the chart images of a saved page go into a folder of that name).
    // Starts a new run: every state of an earlier run is forgotten. False with
    // the error text kept when the file cannot be created.
    bool Open(const std::string& path, const std::string& name);
    // Ends the page and gives the file its name; nothing when no page is open.
    // A page that cannot be kept (a failure reported, a write that failed)
    // takes the chart images of its run, and the folder the run made for
    // them, with it. The headers written once per run are forgotten either way.
    void Close();
    bool IsOpen() const { return m_file.IsOpen(); }
    void Flush() { m_file.Flush(); }
    // Ends a run that no converter ended; the run's result.
    bool FinishRun();
    // A paragraph of the page, in a run that nothing else wrote into.
    void WriteNotice(const std::string& text);
    // Ends the run without its page, as Close does after a failure.
    void AbandonRun();
    std::string GetError() const { return m_error; }
    // A part of the export that could not be written (a chart image): the page
    // is then not kept, and the run reports the reason.
    void ReportFailure(const std::string& error);

    // Shared state of the converters within a run.
    int GetTextRowLimit() const { return m_textRowLimit; }
    void SetTextRowLimit(int limit) { m_textRowLimit = limit; }
    bool GetNotesSeen() const { return m_notesSeen; }
    void SetNotesSeen(bool seen) { m_notesSeen = seen; }
    bool GetShadeRows() const { return m_shadeRows; }
    void SetShadeRows(bool shade) { m_shadeRows = shade; }
    int GetShadeCountdown() const { return m_shadeCountdown; }
    void SetShadeCountdown(int rows) { m_shadeCountdown = rows; }
    SHtmlTextState& GetTextState() { return m_textState; }
    // The frame the texts stand in, and the summary's frame within it.
    void StartTextFrame();
    void StartSummaryFrame();
    // Ends the open text frame, if any, before other content follows it or
    // the page ends; the next text starts a new frame.
    void EndTextFrame();
    bool trendHeaderDone = false;
    void ClearHeaderFlags();

    // Cell classes of the statistics rows and of the shaded and plain lines of
    // the calls list; empty past the end of a list.
    std::string GetStatisticsClass(size_t index) const;
    std::string GetShadedClass(size_t index) const;
    std::string GetPlainClass(size_t index) const;

    // A file name for a chart image of this run: the title reduced to
    // characters that are safe in a file name and a URL, numbered when the
    // run already used it, with ".jpeg".
    std::string MakeImageName(const std::string& title);
    // A chart image the run wrote, and the image folder the run made.
    void NoteRunImage(const std::string& path) { m_runImages.push_back(path); }
    void NoteRunFolder(const std::string& folder) { m_runFolder = folder; }

    // A report text as page content: UTF-8, with the characters that are
    // markup written as character references.
    static std::string Escape(const std::string& ansiText);
    // A relative file name (ANSI, backslashes between folders) as a URL path.
    static std::string UrlFromRelativePath(const std::string& ansiPath);

    // Markup as it is; "\n" reaches the file as a line end.
    void Write(const std::string& markup);
    void WriteLine(const std::string& markup);
    // A report text, escaped; "&nbsp;" for an empty text when asked.
    void WriteText(const std::string& ansiText, bool blankWhenEmpty);

    // Tag writers; -1 or an empty text leaves the attribute out.
    void WriteTable(int height, int width, int border, int spacing, int padding,
                    const std::string& cls);
    void WriteRow(const std::string& valign, int height);
    // A link path makes the cell open that file when clicked.
    void WriteCell(int span, const std::string& align, const std::string& valign, int width,
                   const std::string& cls, const std::string& linkPath);
    void WriteSpacerCell(int height);
    void WriteSpanCell(int span);
    void WriteImage(const std::string& source, int width, int height);
    void EndCell();
    void EndRow();
    void EndTable();
    void WriteGapRow(int height);
    void WriteSideGap(int width);
    void WriteImageTableStart(int width);

    // The style sheets: A texts, B calls table, C statistics table, D score
    // results tables, E other tables, F charts.
    void WriteTextStyles();
    void WriteCallsStyles();
    void WriteStatisticsStyles();
    void WriteScoreStyles();
    void WriteOtherTableStyles();
    void WriteChartStyles();
    void WriteNavigationScript();

private:
    void ResetRunState();
    void DeleteRunFiles();

    SReportKind m_kind;
    std::vector<std::string> m_attachments;
    int m_mailMode = 0;
    int m_textRowLimit = 20;
    bool m_notesSeen = false;
    CExportFile m_file;
    std::string m_folder;
    std::string m_pageFolder;
    std::string m_name;
    bool m_shadeRows = false;
    int m_shadeCountdown = 2;
    std::vector<std::string> m_statisticsClasses;
    std::vector<std::string> m_shadedClasses;
    std::vector<std::string> m_plainClasses;

    enum ERunState { kNoRun, kRunning, kEnded };
    ERunState m_run = kNoRun;
    bool m_result = false;
    std::string m_error;
    std::set<std::string> m_imageNames;
    std::vector<std::string> m_runImages;
    std::string m_runFolder;
    SHtmlTextState m_textState;
};
