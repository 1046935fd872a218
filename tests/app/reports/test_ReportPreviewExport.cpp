// Tests of saving and mailing the preview's report: each format through the
// real save dialog (its filter, its overwrite question), read back with the
// programs users open it with; a folder that went before the file was
// written, and errors the writers raise, told in a message that names the
// file; mails in PDF, HTML and XLS as the mail client receives them, with the
// exported files gone from the temporary folder afterwards.
#include "PreviewFixture.h"

#include "tests/reports/support/ReportReaders.h"
#include "tests/support/RecordFileHelpers.h"
#include "tests/support/TempFolder.h"

#include "Common/KWRecordTexts.h"

#include "Exception.h"

#include "native/podofo.h"

using namespace PreviewFixture;

namespace {

CAnsweringApp theApp;

// The position of each format's entry in the format menu.
enum { kCsvEntry, kPdfEntry, kHtmlEntry, kXlsEntry, kRtfEntry };

const int kFileNameBox = 0x47C; // cmb13 of the Explorer-style dialog
const int kFileNameEdit = 0x480;
const int kFilterBox = 0x470;

HWND FileDialog(HWND hPreview) {
    HWND hDlg = FindThreadDialog(hPreview);
    return hDlg != nullptr && ::GetDlgItem(hDlg, IDOK) != nullptr ? hDlg : nullptr;
}

std::string WindowText(HWND hWnd) {
    char text[512] = "";
    ::GetWindowTextA(hWnd, text, sizeof text);
    return text;
}

void SetFileName(HWND hDlg, const std::string& path) {
    HWND hName = ::GetDlgItem(hDlg, kFileNameBox);
    if (hName == nullptr)
        hName = ::GetDlgItem(hDlg, kFileNameEdit);
    ::SetWindowTextA(hName, path.c_str());
}

void Press(HWND hDlg, int button) {
    ::PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, button)));
}

// A converter that fails as the writers fail: by throwing.
class CThrowingConverter : public CConverter {
public:
    explicit CThrowingConverter(bool pdfError) : m_pdfError(pdfError) {}
    int Convert(CComponent*, CConvertDescriptor*, const SConvertContext&) override {
        if (m_pdfError)
            PODOFO_RAISE_ERROR(PoDoFo::ePdfError_InvalidHandle);
        AfxThrowFileException(CFileException::diskFull, -1, "report.csv");
        return 0;
    }

private:
    bool m_pdfError;
};

char CsvSeparator() {
    char point[8] = "";
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SMONDECIMALSEP, point, sizeof point);
    return CsvSeparatorForDecimalPoint(point)[0];
}

class ReportPreviewExportTest : public CPreviewTest {
protected:
    ReportPreviewExportTest() : CPreviewTest(theApp) {}

    // The test report as a custom report: the RTF export writes the texts of
    // that kind alone.
    bool Open() { return CPreviewTest::Open(100, kReportCustom); }

    // Chooses the format's entry under the save or mail button's arrow (as
    // DropDown does); the steps then answer the windows the choice opens.
    bool Choose(UINT button, int entry, std::vector<CUiScript::Step> then = {}) {
        std::vector<CUiScript::Step> steps;
        steps.push_back([this, entry] {
            HWND hMenuWnd = OwnMenuWindow();
            if (hMenuWnd == nullptr)
                return false;
            HMENU hMenu = reinterpret_cast<HMENU>(::SendMessageA(hMenuWnd, MN_GETHMENU, 0, 0));
            m_dialog->PostMessage(WM_COMMAND, MAKEWPARAM(::GetMenuItemID(hMenu, entry), 0), 0);
            ::EndMenu();
            return true;
        });
        steps.insert(steps.end(), then.begin(), then.end());
        CUiScript script(
            [this] {
                ::EndMenu();
                if (HWND hDlg = FileDialog(m_dialog->m_hWnd))
                    Press(hDlg, IDCANCEL);
            },
            steps);
        NMTOOLBARA notify = {};
        notify.hdr.hwndFrom = m_dialog->GetToolBar().m_hWnd;
        notify.hdr.idFrom = IDC_PREVIEW_TOOLBAR;
        notify.hdr.code = TBN_DROPDOWN;
        notify.iItem = static_cast<int>(button);
        char folder[MAX_PATH] = "";
        ::GetCurrentDirectoryA(MAX_PATH, folder);
        m_dialog->SendMessage(WM_NOTIFY, IDC_PREVIEW_TOOLBAR, reinterpret_cast<LPARAM>(&notify));
        // The entry's command waits in the queue; what it opens runs the
        // further steps.
        PumpPending();
        PumpUntil([&] { return script.Finished() || script.Stalled(); });
        // The save dialog makes the chosen folder current; the pictures this
        // program keeps go where it started.
        ::SetCurrentDirectoryA(folder);
        return script.Finished() && !script.Stalled();
    }

    // The save dialog's step: keeps the filter it shows, names the file and
    // presses Save.
    CUiScript::Step NameTheFile(const std::string& path, std::string* filter = nullptr) {
        return [this, path, filter] {
            HWND hDlg = FileDialog(m_dialog->m_hWnd);
            if (hDlg == nullptr)
                return false;
            if (filter != nullptr)
                *filter = WindowText(::GetDlgItem(hDlg, kFilterBox));
            SetFileName(hDlg, path);
            Press(hDlg, IDOK);
            return true;
        };
    }

    // Saves in the format's entry at path; false when the dialog did not run.
    bool Save(int entry, const std::string& path, std::string* filter = nullptr) {
        return Choose(ID_PREVIEW_SAVE, entry, {NameTheFile(path, filter)});
    }

    // A preview of its own of the kind's own build with the options, for a
    // list whose first call is selected.
    void OpenOwnBuild(EReportKind kind, const SReportParams& params) {
        if (m_dialog && m_dialog->GetSafeHwnd() != nullptr)
            m_dialog->DestroyWindow();
        m_dialog = std::make_unique<CPreviewTestDlg>(&m_list.Doc(), 0);
        m_dialog->SetReportParams(params);
        m_dialog->SetReportKind(kind);
        m_dialog->SetSelectedCall(0);
        ASSERT_TRUE(m_dialog->Create(IDD_REPORT_PREVIEW, nullptr));
        m_dialog->ShowWindow(SW_SHOW);
        PumpPending();
    }

    // Saves the report as name.csv, .pdf, .html, .xls and .rtf.
    bool SaveEveryFormat(const std::string& name) {
        for (const auto& entry :
             {std::make_pair(kCsvEntry, ".csv"), std::make_pair(kPdfEntry, ".pdf"),
              std::make_pair(kHtmlEntry, ".html"), std::make_pair(kXlsEntry, ".xls"),
              std::make_pair(kRtfEntry, ".rtf")})
            if (!Save(entry.first, m_out.File(name + entry.second)) ||
                !FileExists(m_out.File(name + entry.second)))
                return false;
        return true;
    }

    // The texts of the files SaveEveryFormat saved as their readers give them
    // back, by format: CSV's cells and the page's texts each ended by "|", the
    // text of the PDF, and the XLS and RTF files' as LibreOffice converts them.
    std::vector<std::pair<std::string, std::string>> ReadBack(const std::string& name) {
        using namespace ReportReaders;
        std::vector<std::pair<std::string, std::string>> read;
        std::string csv;
        for (const auto& row : ReadCsvFile(m_out.File(name + ".csv"), CsvSeparator()))
            for (const std::string& cell : row)
                csv += cell + "|";
        read.emplace_back("csv", csv);
        read.emplace_back("pdf", PdfToText(m_out.File(name + ".pdf")).output);
        std::string htmlText;
        for (const std::string& text : ReadHtml(m_out.File(name + ".html")).texts)
            htmlText += text + "|";
        read.emplace_back("html", htmlText);
        const std::vector<std::string> xls = LibreOfficeConvert(
            {m_out.File(name + ".xls")}, "csv:Text - txt - csv (StarCalc):44,34,76", "csv",
            m_out.File("lo\\"));
        read.emplace_back("xls", xls[0].empty() ? std::string() : ReadTextAsAnsi(xls[0]));
        const std::vector<std::string> rtf = LibreOfficeConvert(
            {m_out.File(name + ".rtf")}, "txt:Text (encoded):UTF8", "txt", m_out.File("lo\\"));
        read.emplace_back("rtf", rtf[0].empty() ? std::string() : ReadTextAsAnsi(rtf[0]));
        return read;
    }

    CTempFolder m_out;
};

std::string TempFolder() {
    char folder[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, folder);
    return folder;
}

bool HasRow(const std::vector<std::vector<std::string>>& rows,
            const std::vector<std::string>& row) {
    for (const std::vector<std::string>& r : rows) {
        if (r.size() >= row.size() && std::equal(row.begin(), row.end(), r.begin()))
            return true;
    }
    return false;
}

// The texts of the body cells of every table of the report, as the preview
// draws them.
std::vector<std::string> TableCellTexts(const CReportModel& model) {
    std::vector<std::string> texts;
    for (int page = 0; page < model.GetPageCount(); ++page)
        for (const SPagePlacement& placement : model.GetPage(page)->GetPlacements())
            if (const auto* table = dynamic_cast<const CRPTTable*>(placement.component))
                for (const STableRow& row : table->GetBodyRows())
                    for (const SCellFormat& cell : row.cells)
                        texts.push_back(cell.text);
    return texts;
}

// Points TMP at a folder of the test's while it lives.
class CTemporaryFolderSwap {
public:
    explicit CTemporaryFolderSwap(const std::string& folder) {
        const DWORD length = ::GetEnvironmentVariableA("TMP", m_old, MAX_PATH);
        m_had = length > 0 && length < MAX_PATH;
        ::SetEnvironmentVariableA("TMP", folder.c_str());
    }
    ~CTemporaryFolderSwap() { ::SetEnvironmentVariableA("TMP", m_had ? m_old : nullptr); }

private:
    char m_old[MAX_PATH] = "";
    bool m_had = false;
};

} // namespace

TEST_F(ReportPreviewExportTest, EachFormatIsSavedThroughTheSaveDialogAndReadsBack) {
    ASSERT_TRUE(Open());
    struct Case {
        int entry;
        const char* name; // typed without its extension, the dialog adds it
        const char* filter;
        const char* saved;
    };
    const Case cases[] = {
        {kCsvEntry, "calls", "CSV (*.csv)", "calls.csv"},
        {kPdfEntry, "calls", "PDF (*.pdf)", "calls.pdf"},
        {kHtmlEntry, "Report.2009.html", "HTML (*.html)", "Report.2009.html"},
        {kXlsEntry, "calls", "Excel (*.xls)", "calls.xls"},
        {kRtfEntry, "calls", "RTF (*.rtf)", "calls.rtf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        std::string filter;
        ASSERT_TRUE(Save(c.entry, m_out.File(c.name), &filter));
        EXPECT_EQ(c.filter, filter);
        EXPECT_TRUE(FileExists(m_out.File(c.saved)));
    }
    EXPECT_TRUE(theApp.m_prompts.empty());
    using namespace ReportReaders;
    const std::vector<std::string> row50 = CallCells(50);

    const std::vector<std::vector<std::string>> csv =
        ReadCsvFile(m_out.File("calls.csv"), CsvSeparator());
    EXPECT_TRUE(HasRow(csv, {kTitle}));
    EXPECT_TRUE(HasRow(csv, {"#", "File Name", "User ID", "Caller ID"}));
    EXPECT_TRUE(HasRow(csv, row50));
    EXPECT_TRUE(HasRow(csv, CallCells(100)));

    const std::string pdf = m_out.File("calls.pdf");
    EXPECT_TRUE(QpdfCheck(pdf).ok) << QpdfCheck(pdf).output;
    const std::string pdfText = PdfToText(pdf).output;
    EXPECT_EQ(1u, Count(pdfText, kTitle));
    EXPECT_EQ(1u, Count(pdfText, "call100.zel"));
    EXPECT_GE(PdfPageCount(pdf), 4);
    EXPECT_TRUE(RenderPdfPage(pdf, 2, "report-preview-saved-page2.png"));

    // The page is named before its first dot: its charts lie in "Report".
    const SHtmlFacts html = ReadHtml(m_out.File("Report.2009.html"));
    ASSERT_TRUE(html.ok);
    EXPECT_EQ(1, std::count(html.texts.begin(), html.texts.end(), kTitle));
    EXPECT_EQ(1, std::count(html.texts.begin(), html.texts.end(), "call50.zel"));
    ASSERT_EQ(1u, html.images.size());
    EXPECT_EQ(0u, html.images[0].find("Report/"));
    WIN32_FIND_DATAA found;
    HANDLE hFind = ::FindFirstFileA(m_out.File("Report\\*.jpeg").c_str(), &found);
    EXPECT_NE(INVALID_HANDLE_VALUE, hFind);
    if (hFind != INVALID_HANDLE_VALUE)
        ::FindClose(hFind);

    const std::vector<std::string> xls =
        LibreOfficeConvert({m_out.File("calls.xls")}, "csv:Text - txt - csv (StarCalc):44,34,76",
                           "csv", m_out.File("lo\\"));
    ASSERT_FALSE(xls[0].empty());
    const std::vector<std::vector<std::string>> sheet = ReadCsvFile(xls[0]);
    EXPECT_TRUE(HasRow(sheet, row50));

    const std::vector<std::string> rtf = LibreOfficeConvert(
        {m_out.File("calls.rtf")}, "txt:Text (encoded):UTF8", "txt", m_out.File("lo\\"));
    ASSERT_FALSE(rtf[0].empty());
    const std::string rtfText = ReadTextAsAnsi(rtf[0]);
    EXPECT_EQ(1u, Count(rtfText, kTitle));
    EXPECT_EQ(1u, Count(rtfText, "call100.zel"));
}

// The save dialog proposes the list's name as the file's, with the chosen
// format's extension.
TEST_F(ReportPreviewExportTest, TheSaveDialogProposesTheListsName) {
    struct Case {
        const char* title;
        int entry;
        const char* proposed;
    };
    const Case cases[] = {
        {"Sales North", kCsvEntry, "Sales North.csv"},
        {"Sales North", kPdfEntry, "Sales North.pdf"},
        {"Sales North", kHtmlEntry, "Sales North.html"},
        {"Sales North", kXlsEntry, "Sales North.xls"},
        {"Sales North", kRtfEntry, "Sales North.rtf"},
        // A saved list that has changed since: its file's name, unmarked.
        {"weekly.reclist*", kPdfEntry, "weekly.pdf"},
        {"Calls: 1/2 <new>?", kRtfEntry, "Calls_ 1_2 _new__.rtf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        m_list.Doc().SetTitle(c.title);
        // The kind's own build, which names the report's source.
        ASSERT_TRUE(CPreviewTest::Open(0));
        std::string proposed;
        ASSERT_TRUE(Choose(ID_PREVIEW_SAVE, c.entry, {[&] {
                               HWND hDlg = FileDialog(m_dialog->m_hWnd);
                               if (hDlg == nullptr)
                                   return false;
                               HWND hName = ::GetDlgItem(hDlg, kFileNameBox);
                               if (hName == nullptr)
                                   hName = ::GetDlgItem(hDlg, kFileNameEdit);
                               proposed = WindowText(hName);
                               Press(hDlg, IDCANCEL);
                               return true;
                           }}));
        EXPECT_EQ(c.proposed, proposed);
        m_dialog->DestroyWindow();
        m_dialog.reset();
    }
    EXPECT_TRUE(theApp.m_prompts.empty());
}

TEST_F(ReportPreviewExportTest, SavingTwiceWritesTwoWholeFiles) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Save(kCsvEntry, m_out.File("first.csv")));
    // The save button itself saves in the format chosen last.
    CUiScript script({NameTheFile(m_out.File("second.csv"))});
    Command(*m_dialog, ID_PREVIEW_SAVE);
    ASSERT_TRUE(script.Finished());
    const std::string first = ReadWholeFile(m_out.File("first.csv"));
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, ReadWholeFile(m_out.File("second.csv")));
}

TEST_F(ReportPreviewExportTest, AnExistingFileIsReplacedOnlyAfterTheUserSaysSo) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Save(kCsvEntry, m_out.File("fresh.csv")));
    const std::string report = ReadWholeFile(m_out.File("fresh.csv"));
    ASSERT_FALSE(report.empty());
    const std::string path = m_out.File("kept.csv");
    ASSERT_TRUE(WriteWholeFile(path, "the user's own file"));
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        bool asked = false;
        std::vector<CUiScript::Step> steps = {NameTheFile(path), [&] {
                                                  HWND hBox = FindThreadDialog(nullptr, true);
                                                  if (hBox == nullptr)
                                                      return false;
                                                  asked = true;
                                                  Press(hBox, answer);
                                                  return true;
                                              }};
        // No: the save dialog stays for another name, and is cancelled here.
        if (answer == IDNO) {
            steps.push_back([this] {
                HWND hDlg = FileDialog(m_dialog->m_hWnd);
                if (hDlg == nullptr || FindThreadDialog(nullptr, true) != nullptr)
                    return false;
                Press(hDlg, IDCANCEL);
                return true;
            });
        }
        ASSERT_TRUE(Choose(ID_PREVIEW_SAVE, kCsvEntry, steps));
        EXPECT_TRUE(asked);
        EXPECT_EQ(answer == IDNO ? std::string("the user's own file") : report,
                  ReadWholeFile(path));
    }
    EXPECT_TRUE(theApp.m_prompts.empty());
}

TEST_F(ReportPreviewExportTest, AFileThatCannotBeWrittenIsToldWithItsName) {
    ASSERT_TRUE(Open());
    const std::string folder = m_out.File("gone");
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    const std::string path = folder + "\\report.csv";
    // The folder goes between the user's choice and the export.
    CUiScript script({[&] {
        HWND hDlg = FileDialog(m_dialog->m_hWnd);
        if (hDlg == nullptr)
            return false;
        SetFileName(hDlg, path);
        ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, IDOK)));
        std::string output;
        EXPECT_TRUE(RunNativeCommand("rmdir '" + HostPath(folder) + "'", &output));
        return true;
    }});
    Command(*m_dialog, ID_PREVIEW_SAVE);
    ASSERT_TRUE(script.Finished());
    EXPECT_FALSE(FileExists(path));
    ASSERT_EQ(1u, theApp.m_prompts.size());
    EXPECT_EQ(0u, theApp.m_prompts[0].find("The report could not be saved as " + path + ".\n\n"))
        << theApp.m_prompts[0];
    EXPECT_GT(theApp.m_prompts[0].size(), path.size() + 40);
    EXPECT_TRUE(::IsWindow(m_dialog->m_hWnd));
}

// A save whose file cannot be made is told in one message that names the
// file once and says what is in the way: a folder under the name that the
// file is written by first is named as such, not as a refused access.
TEST_F(ReportPreviewExportTest, ASaveThatCannotMakeItsFileNamesItOnceAndWhatIsInTheWay) {
    ASSERT_TRUE(Open());
    const struct {
        int entry;
        const char* file;
        const char* folder; // made in the output folder first; null: none
        const char* reason;
    } cases[] = {
        {kCsvEntry, "twice.csv", "twice.csv.partial",
         "The file cannot be created: a folder named \"twice.csv.partial\" is in the way, the "
         "name under which the file is written until it is complete."},
        {kPdfEntry, "twice.pdf", "twice.pdf.partial",
         "The file cannot be created: a folder named \"twice.pdf.partial\" is in the way, the "
         "name under which the file is written until it is complete."},
        {kCsvEntry, "no such folder\\report.csv", nullptr,
         "The file cannot be created: the folder does not exist."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        theApp.m_prompts.clear();
        if (c.folder != nullptr) {
            ASSERT_TRUE(::CreateDirectoryA(m_out.File(c.folder).c_str(), nullptr));
        }
        const std::string path = m_out.File(c.file);
        ASSERT_TRUE(Save(c.entry, path));
        EXPECT_EQ(theApp.m_prompts, std::vector<std::string>{"The report could not be saved as " +
                                                             path + ".\n\n" + c.reason});
        EXPECT_FALSE(FileExists(path));
        EXPECT_TRUE(::IsWindow(m_dialog->m_hWnd));
    }
}

TEST_F(ReportPreviewExportTest, ErrorsTheWritersRaiseAreToldAndThePreviewStays) {
    struct Case {
        int entry;
        bool pdfError;
        const char* file;
        const char* reason;
    };
    const Case cases[] = {{kPdfEntry, true, "raised.pdf", "The PDF library failed: "},
                          {kCsvEntry, false, "raised.csv", "report.csv"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        theApp.m_prompts.clear();
        m_dialog = std::make_unique<CPreviewTestDlg>(&m_list.Doc());
        m_dialog->m_addMore = [&c](CRPTReportWnd& report) {
            auto* text = new CRPTText;
            text->SetText("throws");
            text->SetRect(CRect(0, 100, 200, 120));
            text->AddConverter(c.pdfError ? kExportPdf : kExportCsv,
                               new CThrowingConverter(c.pdfError));
            report.AddComponent(1, text);
        };
        ASSERT_TRUE(m_dialog->Create(IDD_REPORT_PREVIEW, nullptr));
        const std::string path = m_out.File(c.file);
        ASSERT_TRUE(Save(c.entry, path));
        ASSERT_EQ(1u, theApp.m_prompts.size());
        EXPECT_EQ(0u,
                  theApp.m_prompts[0].find("The report could not be saved as " + path + ".\n\n"))
            << theApp.m_prompts[0];
        EXPECT_NE(std::string::npos, theApp.m_prompts[0].find(c.reason)) << theApp.m_prompts[0];
        EXPECT_EQ(1u, ReportReaders::Count(theApp.m_prompts[0], path))
            << "the file named once: " << theApp.m_prompts[0];
        EXPECT_FALSE(FileExists(path));
        EXPECT_TRUE(::IsWindow(m_dialog->m_hWnd));
        m_dialog->DestroyWindow();
    }
}

// A PDF whose chart image cannot pass through the temporary folder (gone
// since the program started) is not saved, and the message names the file
// once and says which chart failed.
TEST_F(ReportPreviewExportTest, APdfWhoseChartCannotBeDrawnIsToldNamingTheFileOnce) {
    ASSERT_TRUE(Open());
    char oldTmp[MAX_PATH] = "";
    ::GetEnvironmentVariableA("TMP", oldTmp, MAX_PATH);
    ::SetEnvironmentVariableA("TMP", m_out.File("gone").c_str());
    const std::string path = m_out.File("charts.pdf");
    const bool saved = Save(kPdfEntry, path);
    ::SetEnvironmentVariableA("TMP", oldTmp[0] ? oldTmp : nullptr);
    ASSERT_TRUE(saved);
    ASSERT_EQ(1u, theApp.m_prompts.size());
    EXPECT_EQ(0u, theApp.m_prompts[0].find("The report could not be saved as " + path +
                                           ".\n\nThe image of the chart \"Calls by Agent\" "
                                           "could not be written in the temporary folder."))
        << theApp.m_prompts[0];
    EXPECT_EQ(1u, ReportReaders::Count(theApp.m_prompts[0], path)) << theApp.m_prompts[0];
    EXPECT_FALSE(FileExists(path));
}

// A report of more rows than an XLS worksheet holds is refused in one message
// that names the file once and says why; nothing is written.
TEST_F(ReportPreviewExportTest, TheXlsRefusalOfTooManyRowsSaysWhyAndNamesTheFileOnce) {
    m_dialog = std::make_unique<CPreviewTestDlg>(&m_list.Doc(), 65600);
    ASSERT_TRUE(m_dialog->Create(IDD_REPORT_PREVIEW, nullptr));
    const std::string path = m_out.File("calls.xls");
    ASSERT_TRUE(Save(kXlsEntry, path));
    ASSERT_EQ(1u, theApp.m_prompts.size());
    EXPECT_EQ("The report could not be saved as " + path +
                  ".\n\nIt has more rows than an XLS worksheet holds (65,536). A CSV file holds "
                  "them all.",
              theApp.m_prompts[0]);
    EXPECT_FALSE(FileExists(path));
    EXPECT_TRUE(::IsWindow(m_dialog->m_hWnd));
}

TEST_F(ReportPreviewExportTest, MailsCarryTheExportAndLeaveNothingInTheTemporaryFolder) {
    ASSERT_TRUE(Open());
    const std::string temp = TempFolder();
    CMailCapture mails;
    struct Case {
        UINT how; // the mail button's arrow, or the button itself
        int entry;
        const char* file;
        const char* subject;
        const char* starts; // what the file starts with
    };
    const Case cases[] = {
        {ID_PREVIEW_MAIL, kPdfEntry, "PDFExportFile.pdf", "pdf converter", "%PDF"},
        // A later click on the mail button mails in the format chosen last.
        {0, kPdfEntry, "PDFExportFile.pdf", "pdf converter", "%PDF"},
        {ID_PREVIEW_MAIL, kXlsEntry, "XLSExportFile.xls", "xls converter", "\x09\x08"},
        {ID_PREVIEW_MAIL, kCsvEntry, "CSVExportFile.csv", "csv converter", ""},
        {ID_PREVIEW_MAIL, kRtfEntry, "RTFExportFile.rtf", "rtf converter", "{\\rtf1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        mails.mails.clear();
        if (c.how == 0)
            Command(*m_dialog, ID_PREVIEW_MAIL);
        else
            ASSERT_TRUE(Choose(c.how, c.entry));
        ASSERT_EQ(1u, mails.mails.size());
        const SCapturedMail& mail = mails.mails[0];
        EXPECT_EQ(c.subject, mail.subject);
        EXPECT_EQ(0u, mail.note.find("Please find the attached report."));
        EXPECT_TRUE(mail.flags & MAPI_DIALOG);
        ASSERT_EQ(std::vector<std::string>{temp + c.file}, mail.attachments);
        EXPECT_EQ(0u, mail.attachmentBytes[0].find(c.starts));
        // The whole report went: its last row too (a PDF's texts are compressed).
        std::string text = mail.attachmentBytes[0];
        if (c.starts == std::string("%PDF")) {
            ASSERT_TRUE(WriteWholeFile(m_out.File("mailed.pdf"), text));
            text = ReportReaders::PdfToText(m_out.File("mailed.pdf")).output;
        }
        EXPECT_NE(std::string::npos, text.find("call100.zel"));
        EXPECT_FALSE(FileExists(temp + c.file));
    }
    EXPECT_TRUE(theApp.m_prompts.empty());
}

TEST_F(ReportPreviewExportTest, AnHtmlMailAttachesThePageAndItsChartImagesThenRemovesThem) {
    ASSERT_TRUE(Open());
    const std::string temp = TempFolder();
    CMailCapture mails;
    ASSERT_TRUE(Choose(ID_PREVIEW_MAIL, kHtmlEntry));
    ASSERT_EQ(1u, mails.mails.size());
    const SCapturedMail& mail = mails.mails[0];
    EXPECT_EQ("html converter", mail.subject);
    ASSERT_EQ(2u, mail.attachments.size());
    EXPECT_EQ(temp + "HTMLExportFile.html", mail.attachments[0]);
    EXPECT_NE(std::string::npos, mail.attachmentBytes[0].find(kTitle));
    // The chart's image, written beside the page and named in it.
    EXPECT_EQ(0u, mail.attachments[1].find(temp));
    EXPECT_EQ(0u, mail.attachmentBytes[1].find("\xFF\xD8\xFF"));
    ASSERT_TRUE(WriteWholeFile(temp + "mailed.html", mail.attachmentBytes[0]));
    const ReportReaders::SHtmlFacts page = ReportReaders::ReadHtml(temp + "mailed.html");
    ::DeleteFileA((temp + "mailed.html").c_str());
    ASSERT_EQ(1u, page.images.size());
    EXPECT_EQ(CHtmlConvertDescriptor::UrlFromRelativePath(mail.attachments[1].substr(temp.size())),
              page.images[0]);
    for (const std::string& file : mail.attachments)
        EXPECT_FALSE(FileExists(file)) << file;
}

TEST_F(ReportPreviewExportTest, AMailWhoseFileCannotBeWrittenIsNotSent) {
    ASSERT_TRUE(Open());
    // A temporary folder whose path leaves no room for the file's name.
    const std::string folder = m_out.Path() + std::string(245 - m_out.Path().size(), 't');
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    char oldTmp[MAX_PATH] = "";
    ::GetEnvironmentVariableA("TMP", oldTmp, MAX_PATH);
    ::SetEnvironmentVariableA("TMP", folder.c_str());
    CMailCapture mails;
    const bool chosen = Choose(ID_PREVIEW_MAIL, kPdfEntry);
    ::SetEnvironmentVariableA("TMP", oldTmp[0] ? oldTmp : nullptr);
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(mails.mails.empty());
    ASSERT_EQ(1u, theApp.m_prompts.size());
    const std::string path = folder + "\\PDFExportFile.pdf";
    EXPECT_EQ(0u, theApp.m_prompts[0].find("The report could not be written to " + path +
                                           " to be mailed.\n\n"))
        << theApp.m_prompts[0];
}

// A call with a bookmark and a comment of two lines, in the custom report's call
// list: the preview's table and every format show the comment as the call list
// does (its first line), never the bookmark's line or its hidden block.
TEST_F(ReportPreviewExportTest, ACommentShowsAsTheCallListShowsItOnScreenAndInEveryFormat) {
    CString comment = "Call back Friday\r\nask for Ann";
    ASSERT_TRUE(InsertBookmarkText(comment, 30, 45, 1023));
    ASSERT_NE(-1, comment.Find("### System information do no edit! ###"));
    SReportCall call;
    call.userId = "bookmarked";
    call.comment = comment.GetString();
    ASSERT_NE(nullptr, m_list.Add(call));
    ASSERT_EQ("Call back Friday", std::string(ListedComment(comment)));

    SReportParams params;
    params.callList = 1;
    m_dialog = std::make_unique<CPreviewTestDlg>(&m_list.Doc(), 0);
    m_dialog->SetReportParams(params);
    m_dialog->SetReportKind(kReportCustom);
    ASSERT_TRUE(m_dialog->Create(IDD_REPORT_PREVIEW, nullptr));
    m_dialog->ShowWindow(SW_SHOW);
    PumpPending();

    const std::vector<std::string> cells = TableCellTexts(Report().GetModel());
    EXPECT_EQ(1, std::count(cells.begin(), cells.end(), "Call back Friday"));
    for (const std::string& cell : cells) {
        EXPECT_EQ(std::string::npos, cell.find("Bookmark at")) << cell;
        EXPECT_EQ(std::string::npos, cell.find("System information")) << cell;
        EXPECT_EQ(std::string::npos, cell.find_first_of("\r\n")) << cell;
    }

    const struct {
        int entry;
        const char* file;
    } saves[] = {{kCsvEntry, "calls.csv"},
                 {kPdfEntry, "calls.pdf"},
                 {kHtmlEntry, "calls.html"},
                 {kXlsEntry, "calls.xls"},
                 {kRtfEntry, "calls.rtf"}};
    for (const auto& save : saves)
        ASSERT_TRUE(Save(save.entry, m_out.File(save.file))) << save.file;
    EXPECT_TRUE(theApp.m_prompts.empty());

    using namespace ReportReaders;
    std::vector<std::pair<std::string, std::string>> read; // format, its text as read back
    std::string csv;
    for (const auto& row : ReadCsvFile(m_out.File("calls.csv"), CsvSeparator()))
        for (const std::string& cell : row)
            csv += cell + "|";
    read.emplace_back("csv", csv);
    read.emplace_back("pdf", PdfToText(m_out.File("calls.pdf")).output);
    EXPECT_TRUE(RenderPdfPage(m_out.File("calls.pdf"), 1, "report-comment-page1.png"));
    const SHtmlFacts html = ReadHtml(m_out.File("calls.html"));
    ASSERT_TRUE(html.ok);
    std::string htmlText;
    for (const std::string& text : html.texts)
        htmlText += text + "|";
    read.emplace_back("html", htmlText);
    const std::vector<std::string> xls =
        LibreOfficeConvert({m_out.File("calls.xls")}, "csv:Text - txt - csv (StarCalc):44,34,76",
                           "csv", m_out.File("lo\\"));
    ASSERT_FALSE(xls[0].empty());
    read.emplace_back("xls", ReadTextAsAnsi(xls[0]));
    const std::vector<std::string> rtf = LibreOfficeConvert(
        {m_out.File("calls.rtf")}, "txt:Text (encoded):UTF8", "txt", m_out.File("lo\\"));
    ASSERT_FALSE(rtf[0].empty());
    read.emplace_back("rtf", ReadTextAsAnsi(rtf[0]));
    for (const auto& format : read) {
        SCOPED_TRACE(format.first);
        EXPECT_EQ(1u, Count(format.second, "Call back Friday")) << format.second;
        EXPECT_EQ(0u, Count(format.second, "ask for Ann"));
        EXPECT_EQ(0u, Count(format.second, "Bookmark at"));
        EXPECT_EQ(0u, Count(format.second, "System information"));
        EXPECT_EQ(0u, Count(format.second, "bstart"));
    }
}

// The custom report over the fixture's three calls and two whose headers did
// not open: the line under the cover's summary that counts them shows in
// every format, its count beside its caption.
TEST_F(ReportPreviewExportTest, TheCoverCountsTheCallsThatDidNotOpenInEveryFormat) {
    SReportCall unreadable;
    ASSERT_NE(nullptr, m_list.AddUnreadable(unreadable));
    ASSERT_NE(nullptr, m_list.AddUnreadable(unreadable, false));
    SReportParams params;
    params.coverPage = 1;
    params.statistics = 1;
    OpenOwnBuild(kReportCustom, params);
    ASSERT_TRUE(SaveEveryFormat("cover"));
    EXPECT_TRUE(theApp.m_prompts.empty());

    for (const auto& format : ReadBack("cover")) {
        SCOPED_TRACE(format.first);
        const size_t caption = format.second.find("Not Readable Calls:");
        ASSERT_NE(std::string::npos, caption) << format.second;
        const std::string after = format.second.substr(caption + 19);
        const size_t value = after.find_first_not_of(" \t\r\n|,;\"");
        ASSERT_NE(std::string::npos, value) << format.second;
        EXPECT_EQ("2", after.substr(value, after.find_first_of(" \t\r\n|,;\"", value) - value))
            << format.second;
    }
}

// A report with nothing to show, saved in every format: every file opens in
// its reader and says so; the PDF has a page.
TEST_F(ReportPreviewExportTest, AnEmptyReportSavesFilesThatSayItHasNothingToShow) {
    OpenOwnBuild(kReportCustom, SReportParams());
    ASSERT_EQ(0, Report().GetPageCount());
    ASSERT_TRUE(SaveEveryFormat("empty"));
    EXPECT_TRUE(theApp.m_prompts.empty());

    using namespace ReportReaders;
    const std::string pdf = m_out.File("empty.pdf");
    EXPECT_EQ(1, PdfPageCount(pdf));
    EXPECT_TRUE(QpdfCheck(pdf).ok) << QpdfCheck(pdf).output;
    EXPECT_TRUE(TidyCheck(m_out.File("empty.html")).ok);
    const std::vector<std::pair<std::string, std::string>> read = ReadBack("empty");
    ASSERT_EQ(5u, read.size());
    for (const auto& format : read)
        EXPECT_EQ(1u, Count(format.second, "This report has nothing to show."))
            << format.first << format.second;
}

// The kinds of charts alone (charts, agent summary): PDF, HTML and RTF hold
// their charts; a CSV or XLS file, which cannot, says where they are instead
// of being empty.
class ChartsAloneExportTest : public ReportPreviewExportTest,
                              public ::testing::WithParamInterface<EReportKind> {};

TEST_P(ChartsAloneExportTest, SaysSoInTheFormatsWithoutCharts) {
    const char kElsewhere[] = "its charts show when it is saved as PDF, HTML or RTF.";
    const std::string name = "charts" + std::to_string(GetParam());
    OpenOwnBuild(GetParam(), SReportParams());
    ASSERT_GT(Report().GetPageCount(), 0);
    ASSERT_TRUE(SaveEveryFormat(name));
    EXPECT_TRUE(theApp.m_prompts.empty());

    using namespace ReportReaders;
    const std::string pdf = m_out.File(name + ".pdf");
    EXPECT_GE(PdfPageCount(pdf), 1);
    EXPECT_TRUE(QpdfCheck(pdf).ok) << QpdfCheck(pdf).output;
    EXPECT_TRUE(TidyCheck(m_out.File(name + ".html")).ok);
    EXPECT_FALSE(ReadHtml(m_out.File(name + ".html")).images.empty());
    for (const auto& format : ReadBack(name)) {
        const bool holdsCharts =
            format.first == "pdf" || format.first == "html" || format.first == "rtf";
        EXPECT_EQ(holdsCharts ? 0u : 1u, Count(format.second, kElsewhere))
            << format.first << format.second;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChartsAloneExportTest,
                         ::testing::Values(kReportCharts, kReportAgentSummary));

// Saving the custom or the team report in any format leaves the saved file
// alone in its folder (an HTML page with its images' folder) and nothing in
// the temporary folder; a save that fails midway leaves nothing at all.
TEST_F(ReportPreviewExportTest, ASaveLeavesTheSavedFileAloneAndAFailedOneNothing) {
    CTempFolder temp;
    const CTemporaryFolderSwap swap(temp.Path());
    const struct {
        int entry;
        const char* file;
        std::vector<std::string> left;
    } saves[] = {{kCsvEntry, "report.csv", {"report.csv"}},
                 {kPdfEntry, "report.pdf", {"report.pdf"}},
                 {kHtmlEntry, "report.html", {"report", "report.html"}},
                 {kXlsEntry, "report.xls", {"report.xls"}},
                 {kRtfEntry, "report.rtf", {"report.rtf"}}};
    int saved = 0;
    for (EReportKind kind : {kReportCustom, kReportTeam}) {
        for (bool fails : {false, true}) {
            theApp.m_prompts.clear();
            if (m_dialog && m_dialog->GetSafeHwnd() != nullptr)
                m_dialog->DestroyWindow();
            m_dialog = std::make_unique<CPreviewTestDlg>(&m_list.Doc());
            m_dialog->SetReportKind(kind);
            // A part after the chart and the table whose converters throw, as
            // a writer does when the disk fails.
            if (fails)
                m_dialog->m_addMore = [](CRPTReportWnd& report) {
                    auto* text = new CRPTText;
                    text->SetText("throws");
                    text->SetRect(CRect(0, 0, 200, 20));
                    for (int format : {kExportCsv, kExportPdf, kExportHtml, kExportXls, kExportRtf})
                        text->AddConverter(format, new CThrowingConverter(false));
                    report.AddComponent(4, text);
                };
            ASSERT_TRUE(m_dialog->Create(IDD_REPORT_PREVIEW, nullptr));
            for (const auto& save : saves) {
                SCOPED_TRACE(std::string(save.file) + (fails ? " failing" : "") + " kind " +
                             std::to_string(kind));
                // A fresh folder of the test's own, not in the temporary one.
                const std::string out = m_out.File(std::to_string(++saved) + "\\");
                ASSERT_TRUE(::CreateDirectoryA(out.c_str(), nullptr));
                ASSERT_TRUE(Save(save.entry, out + save.file));
                EXPECT_EQ(fails ? std::vector<std::string>() : save.left, FolderNames(out));
                EXPECT_EQ(std::vector<std::string>(), FolderNames(temp.Path()));
            }
            EXPECT_EQ(fails ? 5u : 0u, theApp.m_prompts.size());
        }
    }
}
