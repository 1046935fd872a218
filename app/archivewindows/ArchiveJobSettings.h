// ArchiveJobSettings.h: CArchiveJobSettings, the "Schedule" page of the sheet
// "Quarrit Settings and Logs": the scheduled archive job's settings. Every
// change goes to the schedule at once; Apply saves it and Cancel goes back to
// the settings saved before and reads the file back. A save that fails is
// told, with why, and keeps the sheet open.
#pragma once

#include "ArchiveCodes.h"

#include "Common/KWString.h"

#include "framework/ComboBox.h"
#include "framework/DateTimeCtrl.h"
#include "framework/ListBox.h"
#include "framework/PropertySheet.h"
#include "framework/SpinButtonCtrl.h"

#include <functional>
#include <vector>

class CJobArchScheduler;

class CArchiveJobSettings : public CPropertyPage {
public:
    CArchiveJobSettings();
    ~CArchiveJobSettings() override;

    // Called after Apply has saved the schedule (the frame sets its timer
    // for the new next run).
    void SetOnApplied(std::function<void()> onApplied) { m_onApplied = std::move(onApplied); }

    // The days the interval list offers, in order.
    static const int kIntervals[8];
    static const int kMinInterval = 1;
    static const int kMaxInterval = 365;
    static const int kMinThreshold = 1;
    static const int kMaxThreshold = 99999;

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void OnReset() override;

protected:
    // The shell's folder browser; true with the chosen folder. A test puts
    // its own choice here.
    virtual bool PromptForFolder(const char* title, const CString& start, CString& folder);

    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnEnabled();
    afx_msg void OnAddFolder();
    afx_msg void OnRemoveFolders();
    afx_msg void OnSpaceSelChange();
    afx_msg void OnSelectionType(UINT nID);
    afx_msg void OnIntervalChosen();
    afx_msg void OnIntervalTyped();
    afx_msg void OnTimeChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnModificationChosen();
    afx_msg void OnPromptChanged();
    afx_msg void OnStructureChosen();
    afx_msg void OnMethod(UINT nID);
    afx_msg void OnBrowsePath();
    afx_msg void OnPathTyped();
    afx_msg void OnNameTyped();
    afx_msg void OnThresholdChanged();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    CJobArchScheduler* Schedule() const;
    void ShowEnabledText();
    void ApplyEnableRule();
    void ApplyShowRules();
    void Changed();
    bool IsChecked(int nID) const;
    // The archive type of the checked method radio; 0 when none is.
    ArchiveType CheckedMethod() const;
    // The folder a disk run writes into (GetJobTarget), for the path typed.
    CString DiskTarget(const CString& path) const;
    // The folders of the archive space.
    std::vector<CKWString> SpaceFolders();

    CListBox m_space;
    CComboBox m_interval;
    CDateTimeCtrl m_time;
    CComboBox m_modification;
    CComboBox m_structure;
    CSpinButtonCtrl m_thresholdSpin;
    // The validated numbers of the interval and the threshold boxes.
    int m_nInterval = 1;
    int m_nThreshold = 700;
    bool m_bReady = false;
    std::function<void()> m_onApplied;
};
