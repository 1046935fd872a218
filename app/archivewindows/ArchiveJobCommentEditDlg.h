// ArchiveJobCommentEditDlg.h: CArchiveJobCommentEditDlg, the modal dialog
// "Archive Job Comments" in which the user edits the comment of an archive job.
// It changes nothing itself: after OK the caller stores GetComment.
#pragma once

#include "BaseDialog.h"

class CArchiveJobCommentEditDlg : public CBaseDialog {
public:
    // A job's comment holds at most this many characters.
    static const int kMaxComment = 1024;

    explicit CArchiveJobCommentEditDlg(const char* comment, CWnd* pParent = nullptr);

    // After OK: the edited comment.
    CString GetComment() const { return m_strComment; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    CString m_strComment;
};
