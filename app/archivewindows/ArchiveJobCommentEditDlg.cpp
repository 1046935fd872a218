// ArchiveJobCommentEditDlg.cpp: the archive job's comment editor.
#include "ArchiveJobCommentEditDlg.h"

#include "ArchiveRes.h"

#include "framework/DataExchange.h"

// A null comment opens the editor with an empty box.
CArchiveJobCommentEditDlg::CArchiveJobCommentEditDlg(const char* comment, CWnd* pParent)
    : CBaseDialog(IDD_ARCH_COMMENT, pParent), m_strComment(comment != nullptr ? comment : "") {}

void CArchiveJobCommentEditDlg::DoDataExchange(CDataExchange* pDX) {
    CBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ARCH_COMMENT_EDIT, m_strComment);
    // When the dialog loads, this limits the box to kMaxComment characters. On OK it refuses a
    // longer text and keeps the dialog open, so GetComment never holds more than 1024.
    DDV_MaxChars(pDX, m_strComment, kMaxComment);
}
