// CustomReportExport.cpp: saving and mailing the preview's report. Both
// prepare the output of the chosen format through its descriptor and run the
// report window's export; a save writes where the user says, a mail writes
// into the temporary folder, hands the file to the mail client and deletes it.
// What goes wrong is told to the user with the file's name: an output that
// cannot be created, an export that did not reach its file, or an error the
// PDF library raised while drawing.
#include "CustomReportDlg.h"

#include "CsvExport.h"
#include "HtmlConvertDescriptor.h"
#include "PdfConvertDescriptor.h"
#include "RPTReportWnd.h"
#include "RtfConvertDescriptor.h"
#include "ScratchFile.h"
#include "XlsExport.h"

#include "Common/MapiMail.h"
#include "Common/SaveFolders.h"

#include "CommonDialogs.h"
#include "Exception.h"
#include "WinApp.h"

#include "native/podofo.h"

#include <shlwapi.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

struct SExportFormat {
    int command;
    int index;
    const char* extension;
    const char* filter;
    const char* mailFile;
    const char* mailSubject;
};

const SExportFormat kExportFormats[] = {
    {ID_PREVIEW_CSV, kExportCsv, "csv", "CSV (*.csv)|", "CSVExportFile.csv", "csv converter"},
    {ID_PREVIEW_PDF, kExportPdf, "pdf", "PDF (*.pdf)|", "PDFExportFile.pdf", "pdf converter"},
    {ID_PREVIEW_HTML, kExportHtml, "html", "HTML (*.html)|", "HTMLExportFile.html",
     "html converter"},
    {ID_PREVIEW_XLS, kExportXls, "xls", "Excel (*.xls)|", "XLSExportFile.xls", "xls converter"},
    {ID_PREVIEW_RTF, kExportRtf, "rtf", "RTF (*.rtf)|", "RTFExportFile.rtf", "rtf converter"},
};

const char kMailBody[] = "Please find the attached report.";

const SExportFormat* FindFormat(int command) {
    for (const SExportFormat& format : kExportFormats)
        if (format.command == command)
            return &format;
    return nullptr;
}

// The path without its last component, as the platform strips a file name.
std::string FolderOf(const std::string& path) {
    std::vector<char> folder(path.begin(), path.end());
    folder.push_back('\0');
    ::PathRemoveFileSpecA(folder.data());
    return std::string(folder.data());
}

// The HTML page's name: the file name without its folder, cut before its
// first dot.
std::string PageNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.substr(0, name.find('.'));
}

// The name the save dialog proposes: the list's name without the list file's
// extension, the characters that a file name cannot hold made underscores,
// with the format's extension; empty for a list without a name.
std::string ProposedFileName(std::string name, const char* extension) {
    const char kListExtension[] = ".reclist";
    const size_t listExtensionLength = sizeof kListExtension - 1;
    if (name.size() > listExtensionLength &&
        ::lstrcmpiA(name.c_str() + name.size() - listExtensionLength, kListExtension) == 0)
        name.erase(name.size() - listExtensionLength);
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < 32 || std::strchr("\\/:*?\"<>|", c) != nullptr)
            c = '_';
    }
    // The file system drops a name's trailing dots and blanks.
    while (!name.empty() && (name.back() == '.' || name.back() == ' '))
        name.pop_back();
    return name.empty() ? name : name + "." + extension;
}

bool FileExists(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Opens the format's output for one run; false when the descriptor is not of
// the format or the file cannot be created. The folder takes an HTML page's
// chart images, which belong to the page; the charts of a PDF or RTF document
// pass through the temporary folder, never beside the user's file.
bool OpenOutput(const SExportFormat& format, CConvertDescriptor* descriptor,
                const std::string& path, const std::string& folder, bool forMail) {
    switch (format.index) {
    case kExportCsv: {
        CCsvConvertDescriptor* csv = GetFormatDescriptor<CCsvConvertDescriptor>(descriptor);
        return csv != nullptr && csv->Open(path);
    }
    case kExportPdf: {
        CPdfConvertDescriptor* pdf = GetFormatDescriptor<CPdfConvertDescriptor>(descriptor);
        if (pdf == nullptr)
            return false;
        pdf->SetImageFolder(std::string());
        return pdf->Open(path);
    }
    case kExportHtml: {
        CHtmlConvertDescriptor* html = GetFormatDescriptor<CHtmlConvertDescriptor>(descriptor);
        if (html == nullptr)
            return false;
        html->SetMailMode(forMail ? 1 : 0);
        html->GetAttachments().clear();
        html->SetFolder(folder);
        return html->Open(path, forMail ? std::string(format.mailFile) : PageNameOf(path));
    }
    case kExportXls: {
        CXlsConvertDescriptor* xls = GetFormatDescriptor<CXlsConvertDescriptor>(descriptor);
        return xls != nullptr && xls->Open(path);
    }
    case kExportRtf: {
        CRtfConvertDescriptor* rtf = GetFormatDescriptor<CRtfConvertDescriptor>(descriptor);
        return rtf != nullptr && rtf->Open(path, std::string()) != 0;
    }
    default:
        return false;
    }
}

// The chart images an HTML export wrote for a mail, taken from its descriptor.
std::vector<std::string> TakeMailImages(CConvertDescriptor* descriptor) {
    std::vector<std::string> images;
    if (CHtmlConvertDescriptor* html = GetFormatDescriptor<CHtmlConvertDescriptor>(descriptor))
        images.swap(html->GetAttachments());
    return images;
}

} // namespace

bool CCustomReportDlg::ExportTo(int formatCommand, const std::string& path,
                                const std::string& folder, bool forMail) {
    const SExportFormat* format = FindFormat(formatCommand);
    CConvertDescriptor* descriptor = format != nullptr && m_pReportWnd
                                         ? m_pReportWnd->GetConvertDescriptor(format->index)
                                         : nullptr;
    if (descriptor == nullptr)
        return false;
    std::string error;
    try {
        if (!OpenOutput(*format, descriptor, path, folder, forMail) ||
            !m_pReportWnd->Export(format->index)) {
            error = descriptor->GetError();
            if (error.empty())
                error = "The export did not reach its file.";
        }
    } catch (const PoDoFo::PdfError& e) {
        error = std::string("The PDF library failed: ") + e.what();
    } catch (CException* e) {
        char message[512] = "";
        e->GetErrorMessage(message, sizeof message);
        e->Delete();
        error = message;
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (error.empty())
        return true;
    const std::string text =
        (forMail ? "The report could not be written to " + path + " to be mailed.\n\n"
                 : "The report could not be saved as " + path + ".\n\n") +
        error;
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void CCustomReportDlg::OnSaveReport() {
    const SExportFormat* format = FindFormat(m_formatCommand);
    if (!m_pReportWnd || format == nullptr ||
        m_pReportWnd->GetConvertDescriptor(format->index) == nullptr)
        return;
    // Owned by the preview, which it disables while it runs, and it asks
    // before a file is replaced.
    CMainWindowHold hold;
    const std::string proposed = ProposedFileName(m_source, format->extension);
    CFileDialog dialog(FALSE, format->extension, proposed.empty() ? nullptr : proposed.c_str(),
                       OFN_OVERWRITEPROMPT, format->filter, this);
    if (RunSaveDialog(dialog, SAVE_KIND_REPORT) != IDOK || !m_pReportWnd)
        return;
    const std::string path = dialog.GetPathName().GetString();
    ExportTo(m_formatCommand, path, FolderOf(path), false);
}

void CCustomReportDlg::OnMailReport() {
    const SExportFormat* format = FindFormat(m_formatCommand);
    if (!m_pReportWnd || format == nullptr)
        return;
    CConvertDescriptor* descriptor = m_pReportWnd->GetConvertDescriptor(format->index);
    if (descriptor == nullptr)
        return;
    CWaitCursor wait;
    CMainWindowHold hold;
    const std::string folder = TemporaryFolder();
    const std::string path = folder + format->mailFile;
    const bool written = ExportTo(m_formatCommand, path, folder, true);
    const std::vector<std::string> images = TakeMailImages(descriptor);
    if (written) {
        CMapiMail mail;
        mail.AddAttachment(path.c_str());
        for (const std::string& image : images)
            if (FileExists(image))
                mail.AddAttachment(image.c_str());
        mail.SetSubject(format->mailSubject);
        mail.SetBody(kMailBody);
        mail.Send(MAPI_DIALOG);
    }
    // The mail client has taken the files: nothing of the export stays in the
    // temporary folder.
    ::DeleteFileA(path.c_str());
    for (const std::string& image : images)
        ::DeleteFileA(image.c_str());
}
