// ArchiveJobsCallsLog.h: CArchiveJobsCallsLog, the "Write Logs" page of the
// sheet "Quarrit Settings and Logs": one row for each job of the archive log,
// whose comments the user edits, whose reports "View Detail" writes into one
// text file and opens, and which the user deletes. Changes stay in memory
// until Apply saves the log; a save that fails says why and keeps the sheet
// open; Cancel reads the file back.
#pragma once

#include "framework/ListBox.h"
#include "framework/PropertySheet.h"

#include <vector>

class CJobArchListEntry;

class CArchiveJobsCallsLog : public CPropertyPage {
public:
    CArchiveJobsCallsLog();
    ~CArchiveJobsCallsLog() override;

    // A row's text: date and time, archive type, call count and comment.
    static CString RowText(const CJobArchListEntry& job);
    // The report of the jobs in order, each followed by two empty lines.
    static CString ReportText(const std::vector<const CJobArchListEntry*>& jobs);
    // Where "View Detail" writes its report: a new "Quarrit Report %s.txt"
    // named by the current local time, in the temporary folder.
    static CString ReportPath();

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void OnReset() override;

protected:
    // The comment editor; true with the edited comment. A test puts its own
    // answer here.
    virtual bool EditComment(CString& comment);
    // Opens the written report with the shell; false when it could not.
    virtual bool OpenReport(const CString& path);

    afx_msg void OnSelChange();
    afx_msg void OnEditComment();
    afx_msg void OnViewDetail();
    afx_msg void OnDeleteJobs();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

    CListBox m_jobs;

private:
    void FillList();
    void ApplyButtonRule();
    std::vector<int> SelectedRows() const;
    CJobArchListEntry* JobOfRow(int row) const;
};
