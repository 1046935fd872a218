// MainFrm.h: CMainFrame, the application's main MDI frame: the menu bar and
// bitmap menus, the Access Panel on the left, the Player Panel at the bottom,
// tabs over the list windows. It runs searches under a progress window, takes
// the private messages by which the other windows report changes, and hands
// finished wave-out buffers to the playback engine.
// MainFrm.cpp: creation, timers, searches, messages; MainFrmCommands.cpp: the
// frame's commands and their states.
#pragma once

#include "CallListHost.h"
#include "MDIFrameWnd.h"
#include "OXBitmapMenuOrganizer.h"
#include "OXMenuBarFrame.h"
#include "OXSizeDockBar.h"
#include "OXTabClientWnd.h"
#include "OutlookBar.h"
#include "PlayerBar.h"
#include "SearchCriteria.h"

#include <functional>
#include <vector>

class CPlayerForm;
class CProgressWnd;
class CZelDorvaneDoc;
class CZelDorvaneView;

class CMainFrame : public COXMenuBarFrame<CMDIFrameWnd, COXSizeDockBar>, public ICallListHost {
    DECLARE_DYNAMIC(CMainFrame)
public:
    // Scheduled archiving comes with the archiving itself, which sets these
    // once at start-up; until then nothing is scheduled and the frame's
    // archiving commands stay disabled. Every member may be null.
    struct SArchiveHooks {
        // Reads the schedule and the archive log, at the frame's creation.
        void (*load)(CMainFrame* pFrame);
        // True with the next run's time (seconds since 1970) while the
        // scheduler is enabled.
        bool (*nextRun)(LONG& when);
        // Run Scheduled Now, also when timer 3 comes due.
        void (*runScheduled)(CMainFrame* pFrame);
        // Frees the archiving engines, at the frame's destruction.
        void (*release)();
    };
    static void SetArchiveHooks(const SArchiveHooks& hooks);
    // Sets the hooks to the archiving's schedule, log, countdown and progress
    // (MainFrmArchiving.cpp).
    static void InstallArchiving();
    // Timer 3's period for a run due at next, seen at now: the time left, or a
    // minute when the run is due already; never more than kMaxTimerStepMs,
    // after which the timer is simply armed again.
    static UINT ArchiveTimerDelay(LONG now, LONG next);
    static const UINT kMaxTimerStepMs = 24u * 24 * 3600 * 1000;
    static const UINT kArchiveTimerId = 3;
    bool IsArchiveTimerSet() const { return m_archiveTimer != 0; }

    CMainFrame();
    ~CMainFrame() override;

    CZelDorvaneView* GetActiveListView();
    CZelDorvaneDoc* GetActiveListDocument();
    // The Player Panel's form, as it registered with the player session.
    CPlayerForm* GetPlayerForm() const;
    COutlookBar& GetAccessPanel() { return m_wndAccessPanel; }
    CPlayerBar& GetPlayerPanel() { return m_wndPlayerPanel; }
    void FitPlayerPanel();
    // Start-up's steps between the frame shown and its first paint: the
    // play history built unseen when bShowHistory, and the tabs brought in
    // line, so that the first paint is the last.
    void PrepareFirstPaint(bool bShowHistory);
    void ScheduleArchiveTimer();
    // Run Scheduled Now: the question when the schedule is off, else the
    // countdown, then a snooze, the run under its progress dialog with the
    // final message, or the skip of this run.
    void RunScheduledArchive();
    // Tells the user, now or once the frame shows, what the loads and saves
    // of the shared files met (a damaged file set aside, one that cannot be
    // read): the problems a blank line apart; nothing when empty.
    void TellFileProblems(const CString& problems);
    // The sheet "Quarrit Settings and Logs" on its settings (0) or log (1)
    // page; the sheet's result.
    INT_PTR OpenArchiveSettings(int page);
    // Repaints every open call list, whose archive column may have changed.
    void RepaintListViews();
    // Starts a search under the progress window. bNewWindow opens an empty list
    // window first; a target document receives the results when it is still
    // open (a rescan), else the usual rules choose the window. False when the
    // search could not start (another one runs, or nothing was found).
    bool StartSearch(const SearchCriteria& criteria, bool bNewWindow, CZelDorvaneDoc* pTarget);
    bool IsSearching() const { return m_searchTimer != 0; }
    void OnSearchFinished();
    // Calls fn for the active view of every list window, the active one first.
    void ForEachListView(const std::function<void(CZelDorvaneView*)>& fn);
    // True while pDoc is the document of an open list window.
    bool IsOpenDocument(CZelDorvaneDoc* pDoc);
    // The progress window of the running search, null when none runs.
    CProgressWnd* GetSearchProgress() const { return m_pProgress; }

    // ICallListHost
    void OpenRecordingList(const CKWArray<CKWString>& paths) override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The keys that edit text (Delete, copy and paste) stay with an edit box
    // that has the focus instead of acting on the list through the frame's
    // accelerators.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void RecalcLayout(BOOL bNotify = TRUE) override;

    // The text of the refusal while a search runs.
    static const char kSearchRunningText[];

protected:
    // The open-file dialog of Append and of the phone-book import: TRUE with
    // the chosen path. A test puts its own choice here.
    virtual BOOL PromptForOpenFile(LPCTSTR lpszDefExt, LPCTSTR lpszFilter, CString& strPath);

private:
    // (members and handlers: added by the family's owner, in this order first)
    COXBitmapMenuOrganizer m_menuOrganizer;
    COXTabClientWnd m_mdiTabs;
    COutlookBar m_wndAccessPanel;
    CPlayerBar m_wndPlayerPanel;
    UINT_PTR m_searchTimer = 0;
    int m_showHistoryAtStart = 0;
    CProgressWnd* m_pProgress = nullptr;
    UINT_PTR m_archiveTimer = 0;
    // The run timer 3 was last armed for: reached, the run starts without
    // asking the schedule again, which by then has moved on to the next one.
    LONG m_archiveDue = 0;
    // The scheduled run that time is for (a snooze puts off the time, not
    // the run), and whether the run now asked for is the timer's: another
    // copy of the program may have run that one already.
    LONG m_archiveOccurrence = 0;
    bool m_bArchiveTimerRun = false;
    // The document a running search fills (a rescan's, or the window opened
    // for it); only while m_bSearchHasTarget. Checked with IsOpenDocument
    // before use: the user may close that window meanwhile.
    CZelDorvaneDoc* m_pSearchTarget = nullptr;
    bool m_bSearchHasTarget = false;
    bool m_bInSearchTimer = false; // the timer pumps messages, and so may meet itself
    // The menu icons, loaded once; the organizer draws them but does not own them.
    std::vector<HICON> m_menuIcons;
    bool m_bMenuIconsLoaded = false; // at the first popup (LoadMenuIcons)
    // Until the frame first shows, its layout waits (RecalcLayout).
    bool m_bShownOnce = false;
    bool m_bLayoutPending = false;
    // The outcome of a scheduled archive run that ended while the frame was
    // hidden or minimised: shown, and emptied, when the frame shows again.
    CString m_pendingArchiveOutcome;
    UINT m_pendingArchiveIcon = 0;

    static SArchiveHooks s_archiveHooks;

    // MainFrm.cpp
    int OnCreate(LPCREATESTRUCT lpcs);
    void LoadMenuIcons();
    // The report kinds' commands' icons, as the kinds' rows give them.
    void AddMenuImages();
    void SetMenuIcon(UINT nCommand, UINT nIcon);
    // Ends the running search: timer, progress window and, with bStop, the
    // walk; with bTakeResults its results go to a list (OnSearchFinished)
    // before the frame gives the search manager up.
    void EndSearch(bool bStop, bool bTakeResults = false);
    void OnSearchTimer();
    CZelDorvaneView* ViewOf(CZelDorvaneDoc* pDoc);
    // The framework's File New: a new, empty list window.
    CZelDorvaneView* NewListWindow();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnClose();
    afx_msg LRESULT OnCreateRecordingList(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRecordingChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnBookmarkChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReloadHotLists(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReloadShortcuts(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReloadCallScores(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCallScored(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnScoreFormDeleted(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRescanFolders(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGuideNotOpened(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnWaveOutDone(WPARAM wParam, LPARAM lParam);

    // MainFrmCommands.cpp
    // Tells the user and answers true while a search runs.
    bool RefuseWhileSearching();
    afx_msg void OnCreateList();
    afx_msg void OnFileNew();
    afx_msg void OnEditCopy();
    afx_msg void OnEditPaste();
    afx_msg void OnEditRemove();
    afx_msg void OnEditTrim();
    afx_msg void OnPlay();
    // Custom Report with no list open: the item stays offered and does nothing;
    // an open list view takes the command first.
    afx_msg void OnCustomReport();
    afx_msg void OnEncryption();
    afx_msg void OnAppend();
    afx_msg void OnShowPlayHistory();
    afx_msg void OnPlayHistoryAtStart();
    afx_msg void OnViewAccessPanel();
    afx_msg void OnViewPlayerPanel();
    afx_msg void OnHelpGuide();
    afx_msg void OnHelpArchiving();
    afx_msg void OnHelpReports();
    afx_msg void OnAppAbout();
    afx_msg void OnImportPhoneBook();
    afx_msg void OnRunScheduledNow();
    afx_msg void OnFormsManager();
    afx_msg void OnUpdateNeedsSelection(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePaste(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePlayHistoryAtStart(CCmdUI* pCmdUI);
    afx_msg void OnUpdateRunScheduledNow(CCmdUI* pCmdUI);
    afx_msg void OnUpdateViewAccessPanel(CCmdUI* pCmdUI);
    afx_msg void OnUpdateViewPlayerPanel(CCmdUI* pCmdUI);

    // MainFrmArchiving.cpp
    // The scheduled run's job on the archive manager, under its progress
    // dialog, whose modal loop runs on a thread of its own; that dialog's
    // result (IDOK when the run ended by itself, IDCANCEL when it did not
    // start). occurrence: the scheduled run time it is for, 0 for a run the
    // user asked for.
    // loaded: what the countdown's read of the schedule met, told with the
    // run's outcome.
    INT_PTR RunArchiveWithProgress(LONG occurrence, const CString& loaded);
    // The outcome's message box now, or when the frame shows again.
    void ShowArchiveOutcome(const CString& text, UINT icon);
    afx_msg LRESULT OnShowArchiveOutcome(WPARAM wParam, LPARAM lParam);
    afx_msg void OnArchiveSettings();
    afx_msg void OnArchiveLogs();
    afx_msg void OnArchiveWrite(UINT nID);

    DECLARE_MESSAGE_MAP()
};
