// ReportBuild.h: CReportBuild, one build of a report kind over the calls of a
// recording list into a report (CReportModel: its own content, its
// components, its exports and, later, its pages). It takes its own copy of the
// list's calls as it starts (ReportCalls.h): whatever happens to the list
// while the build lets messages run, the report is of the list as it was. It
// works out the period and summary, runs the kind's guard and builder (the
// kind's row, ReportKinds.cpp), gives the built report the exports of that
// kind and its options, and keeps what the builders share while they run: the
// progress of a long build, each file's size and each score file as this build
// first read them.
// The builders are functions of their own, one kind family a file
// (ReportBuilders.h); they fill the report they are given and no other.
//
// IReportQuestions is what a build asks the user: the preview answers with
// its message box and group dialog, a test with answers of its own.
#pragma once

#include "ReportParams.h"
#include "ReportPreviewHost.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class CListFileSizes;
class CReportCalls;
class CReportDataStore;
class CReportModel;
class CReportProgress;
class CScoredFileListEntry;
class CStoredScores;
class CWnd;
class CZelDorvaneDoc;
struct SReportKind;

// Gives the report its exports, CSV, PDF, HTML, XLS and RTF, laid out as the
// kind describes and the RTF document as the options choose: what a built
// report is saved and mailed through.
void RegisterReportExports(CReportModel& report, const SReportKind& kind,
                           const SReportParams& params);

class IReportQuestions {
public:
    virtual ~IReportQuestions() = default;
    // "Please score more calls before running statistics."
    virtual void ShowScoreMoreCallsMessage() = 0;
    // Runs the group report dialog over the agents; on IDOK the agents hold the
    // checked ones and notes the group's notes.
    virtual INT_PTR RunGroupReportDialog(std::vector<std::string>& agents, std::string& notes) = 0;
};

class CReportBuild {
public:
    // A build over the list's calls (none: a list of no calls) into the
    // report, asking the user through the questions.
    CReportBuild(CReportModel& report, const CZelDorvaneDoc* pList, IReportQuestions& questions);
    ~CReportBuild();
    CReportBuild(const CReportBuild&) = delete;
    CReportBuild& operator=(const CReportBuild&) = delete;

    void SetReportKind(EReportKind kind) { m_kind = kind; }
    EReportKind GetReportKind() const { return m_kind; }
    void SetReportParams(const SReportParams& params) { m_params = params; }
    const SReportParams& GetReportParams() const { return m_params; }
    // List index of the selected call; -1 when no row is selected.
    void SetSelectedCall(int index) { m_selectedCall = index; }
    int GetSelectedCall() const { return m_selectedCall; }

    // Computes the list period and summary and runs the kind's guard and
    // builder; a report built gets the exports of the kind and the options.
    // 1 when the report was built; 0 when the guard failed (the user was
    // told), the team dialog was cancelled, or the user cancelled a long
    // build. The progress window of a long build stands over the parent (none:
    // over no window).
    int Run(CWnd* pParent);

    // ---- What the builders share
    // The report the build fills, and its content.
    CReportModel& Report() { return m_report; }
    CReportDataStore& Content();
    // The build's own copy of the list's calls, taken at its first look at
    // them (Run's, as it starts) and read for the whole build; none for a
    // build without a list.
    const CReportCalls* GetCalls() const;
    IReportQuestions& Questions() { return m_questions; }
    // The selected call of the list, or none; a call whose header could not
    // be read names no person to report on and counts as none.
    const CScoredFileListEntry* GetSelectedEntry() const;
    // True when some call of the scope has a score on some form: by user ID (1)
    // or Caller ID (0), over the whole list (allCalls 1) or the calls of the
    // selected call's person.
    BOOL HasScoredCalls(int byUserId, int allCalls) const;
    // For the builders' loops over the list, once an entry: false once the user
    // has cancelled the build. A long build shows a progress window and keeps
    // the program answering.
    bool ContinueBuild();
    // The file's length / 1024 rounded down; 0 when it cannot be read.
    static double GetFileSizeKB(const char* path);
    // GetFileSizeKB of the file of the list's call at the index, as this build
    // first found it: each file is looked up once a build.
    double CallFileKB(int index, const CScoredFileListEntry& entry);
    // The score files the assessments of this build have read.
    CStoredScores& StoredScores() { return *m_storedScores; }

    // ---- The list summary, as the builders and the status texts read it
    void ComputeListPeriod();
    void ComputeListSummary();
    const std::string& GetFirstDate() const { return m_firstDate; }
    const std::string& GetLastDate() const { return m_lastDate; }
    const std::string& GetSourceText() const { return m_source; }
    const std::string& GetDateRange() const { return m_dateRange; }
    int GetUserIdCount() const { return m_userIdCount; }
    // The calls counted, and apart from them those whose headers could not
    // be read (CountedCalls.h): the lengths and sizes are the counted calls'.
    int GetCallCount() const { return m_callCount; }
    int GetUnreadableCount() const { return m_unreadableCount; }
    const std::string& GetTotalLength() const { return m_totalLength; }
    const std::string& GetAverageLength() const { return m_averageLength; }
    const std::string& GetTotalSize() const { return m_totalSize; }
    const std::string& GetAverageSize() const { return m_averageSize; }

private:
    CReportModel& m_report;
    const CZelDorvaneDoc* m_pList; // read once, into m_calls
    mutable std::unique_ptr<const CReportCalls> m_calls;
    IReportQuestions& m_questions;
    EReportKind m_kind = kReportCustom;
    SReportParams m_params;
    int m_selectedCall = 0;

    std::unique_ptr<CReportProgress> m_progress;
    std::unique_ptr<CStoredScores> m_storedScores;
    std::unique_ptr<CListFileSizes> m_fileSizes;

    std::string m_firstDate;
    std::string m_lastDate;
    std::string m_source;
    std::string m_dateRange;
    int m_userIdCount = 0;
    int m_callCount = 0;
    int m_unreadableCount = 0;
    std::string m_totalLength;
    std::string m_averageLength;
    std::string m_totalSize;
    std::string m_averageSize;
};
