// AnnotateDlg.cpp: the dialog "Annotate the call".
#include "AnnotateDlg.h"

#include "resource.h"

#include "Common/AnsiText.h"
#include "Common/KWRecordFileHdr.h"
#include "Common/KWSysUtils.h"
#include "Common/PlaybackManager.h"
#include "Common/TraceLog.h"

#include "framework/DataExchange.h"
#include "framework/Exception.h"
#include "framework/File.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

const char kCommentsFileName[] = "Comments.txt";

// Listed at a time: a share takes Wine's list box some tens of milliseconds at
// the most, so the dialog answers the user between two.
const size_t kCommentsShare = 2000;
// Posted to the dialog itself for the next share.
const UINT WM_LIST_MORE_COMMENTS = WM_APP + 0x2101;

const char* const kBuiltInComments[] = {
    "Product Interest", "Verbal Quote",    "Very Interested", "** Sale **",
    "Callback Again",   "Promised To Pay", "Abusive Call!",   "Complaint",
    "Order Detail",     "Address Detail",  "Private Call",    "Follow Up",
    "Interview",        "Charge Client",   "Dictation",       "Great Sales Technique",
};

// The whole file as bytes; false when it cannot be opened or read.
bool ReadWholeFile(const CString& strPath, std::string& bytes) {
    CFile file;
    if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyNone))
        return false;
    try {
        bytes.resize(static_cast<size_t>(file.GetLength()));
        size_t done = 0;
        while (done < bytes.size()) {
            const UINT nRead = file.Read(
                &bytes[done], static_cast<UINT>(std::min<size_t>(bytes.size() - done, 1 << 20)));
            if (nRead == 0)
                break;
            done += nRead;
        }
        bytes.resize(done);
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    return true;
}

// The non-empty lines of the text, in order. A line ends at LF; the CRs just
// before it belong to the line end, however many an editor or a text-mode copy
// left there. A file that starts with the UTF-8 byte-order mark is UTF-8 text
// and comes into the ANSI code page, without the mark.
std::vector<std::string> CommentLines(std::string text) {
    static const char kUtf8Mark[] = "\xEF\xBB\xBF";
    if (text.compare(0, 3, kUtf8Mark) == 0)
        text = RecodeText(text.substr(3), CP_UTF8, CP_ACP);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        size_t last = end;
        while (last > start && text[last - 1] == '\r')
            --last;
        if (last > start)
            lines.emplace_back(text, start, last - start);
        start = end + 1;
    }
    return lines;
}

} // namespace

BEGIN_MESSAGE_MAP(CAnnotateDlg, CDialog)
ON_WM_CTLCOLOR()
ON_WM_DESTROY()
ON_CBN_SELCHANGE(IDC_PREDEFINED_COMMENTS, &CAnnotateDlg::OnSelChangePredefined)
ON_MESSAGE(WM_LIST_MORE_COMMENTS, &CAnnotateDlg::OnListMoreComments)
END_MESSAGE_MAP()

CAnnotateDlg::CAnnotateDlg() : COXShadowedWnd<CDialog>(IDD_ANNOTATE) {}

void CAnnotateDlg::DoDataExchange(CDataExchange* pDX) {
    COXShadowedWnd<CDialog>::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COMMENT, m_editComment);
    DDX_Control(pDX, IDC_PREDEFINED_COMMENTS, m_comboPredefined);
    DDX_Text(pDX, IDC_COMMENT, m_strComment);
}

BOOL CAnnotateDlg::OnInitDialog() {
    COXShadowedWnd<CDialog>::OnInitDialog();
    m_editComment.LimitText(kMaxCommentLength);
    LoadPredefinedComments();
    if (m_brushBackground.GetSafeHandle() == nullptr)
        m_brushBackground.CreateSolidBrush(RGB(255, 255, 255));
    return TRUE;
}

void CAnnotateDlg::LoadPredefinedComments() {
    const CString strPath =
        CString(CKWSysUtils::GetInstance()->GetConfigurationFolder(true)) + kCommentsFileName;
    std::string bytes;
    m_comments.clear();
    m_nListed = 0;
    if (::GetFileAttributesA(strPath) != INVALID_FILE_ATTRIBUTES && ReadWholeFile(strPath, bytes))
        m_comments = CommentLines(std::move(bytes));
    if (!m_comments.empty()) {
        ListCommentsShare();
        return;
    }
    for (const char* pszComment : kBuiltInComments)
        m_comboPredefined.AddString(pszComment);
}

void CAnnotateDlg::ListCommentsShare() {
    const size_t nEnd = std::min(m_comments.size(), m_nListed + kCommentsShare);
    m_comboPredefined.SetRedraw(FALSE);
    for (; m_nListed < nEnd; ++m_nListed)
        m_comboPredefined.AddString(m_comments[m_nListed].c_str());
    m_comboPredefined.SetRedraw(TRUE);
    if (m_nListed < m_comments.size())
        PostMessage(WM_LIST_MORE_COMMENTS);
    else
        std::vector<std::string>().swap(m_comments);
}

LRESULT CAnnotateDlg::OnListMoreComments(WPARAM, LPARAM) {
    if (m_nListed < m_comments.size())
        ListCommentsShare();
    return 0;
}

void CAnnotateDlg::OnSelChangePredefined() {
    const int nSel = m_comboPredefined.GetCurSel();
    if (nSel < 0)
        return;
    CString strSelected;
    m_comboPredefined.GetLBText(nSel, strSelected);

    CPlaybackManager* pEngine = CPlaybackManager::GetInstance();
    const CKWRecordFile* pRecording = pEngine->GetRecordFile();
    int nStart = 0, nEnd = 0;
    if (!pEngine->IsLoaded() || !pRecording->GetBookmark(&nStart, &nEnd)) {
        m_strComment = strSelected;
    } else {
        // The bookmark texts are put around the chosen text on a header of
        // our own; the loaded recording is only read.
        CKWRecordFileHdr scratch;
        scratch.SetComment(strSelected);
        if (scratch.SetBookmark(nStart, nEnd))
            m_strComment = scratch.GetComment();
        else
            m_strComment = pRecording->GetComment();
    }
    m_editComment.SetWindowText(m_strComment);
}

void CAnnotateDlg::OnOK() {
    m_editComment.GetWindowText(m_strComment);
    COXShadowedWnd<CDialog>::OnOK();
}

HBRUSH CAnnotateDlg::OnCtlColor(CDC*, CWnd*, UINT) {
    return static_cast<HBRUSH>(m_brushBackground.GetSafeHandle());
}

// The brush goes with the window, not before: the dialog still paints while
// it closes.
void CAnnotateDlg::OnDestroy() {
    COXShadowedWnd<CDialog>::OnDestroy();
    m_brushBackground.DeleteObject();
    std::vector<std::string>().swap(m_comments);
}
