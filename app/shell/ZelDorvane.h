// ZelDorvane.h: CZelDorvaneApp, the application object. Its InitInstance does
// the whole start-up (skin, the single-instance check, resource library, folder
// names, settings and stores, the list template, the main frame) and its
// ExitInstance saves and frees the stores, at the program's end or at the end
// of the session (CWinApp::EndInstance), after which the system ends the
// process. In between, the settings and each store are written soon after
// they change (OnIdle), since a crash or a power cut ends the process without
// the exit. The program's one instance lives in the program's own source
// (main/), so that test programs make their own.
#pragma once

#include "OXSkinnedApp.h"

class CZelDorvaneApp : public COXSkinnedApp {
public:
    CZelDorvaneApp();
    ~CZelDorvaneApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    // Once the messages of the user's action are handled (the first call of an
    // idle time), writes the settings and the stores that changed since they
    // were last written: a store only marks itself changed, so the check costs
    // nothing, and a burst of changes is written once.
    BOOL OnIdle(LONG lCount) override;

    // The names a resource library may have: a file name alone, no folder,
    // drive or parent reference.
    static bool IsPlainFileName(const char* name);

protected:
    // File > Exit: the framework has no handler of its own for it.
    afx_msg void OnAppExit();

private:
    // Reads "ResourceFile" from the branding and loads that library from the
    // program's folder as the source of every resource. False, after telling
    // the user, when one is named but cannot be used.
    bool LoadResourceLibrary();
    // Saves the settings and the stores that this copy read, in the exit's
    // order; with bChangedOnly those that changed since they were last written.
    // Then shows what the stores' saves had to tell (a file set aside, a save
    // that failed and where its changes went), each problem once.
    void SaveStores(bool bChangedOnly);

    HINSTANCE m_hResourceLibrary = nullptr; // never freed: every resource comes from it
    bool m_bSettingsLoaded = false;         // the exit saves only what was read
    bool m_bStoresLoaded = false;

    DECLARE_MESSAGE_MAP()
};
