// FirstRunProfile.h: the profile with which the program first shows the sample
// recordings, shared by the start script's samples (MakeSampleRecordings.cpp)
// and the guides' screenshots (GuideShots.cpp): the play history lists them
// and opens at start-up, and "My Shortcuts" holds their folder.
#pragma once

#include "CallHistory.h"
#include "ShortCuts.h"
#include "resource.h"

#include "tests/support/SampleRecordings.h"

#include "Common/KWString.h"
#include "Common/KWSysUtils.h"
#include "Common/Settings.h"

#include <windows.h>

#include <string>
#include <vector>

// The program's company and product names, under which its folders lie.
inline void UseProgramFolderNames() {
    CString company, product;
    company.LoadString(IDS_COMPANY);
    product.LoadString(IDS_PRODUCT);
    CKWSysUtils::GetInstance()->SetNames(CKWString(company), CKWString(product));
}

// Whether the program has run for this user: its settings or history exist.
inline bool HasRunBefore() {
    auto exists = [](const char* path) {
        return ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
    };
    return exists(CSettings::GetConfigFilePath(0, "config.xml")) ||
           exists(CCallHistory::GetInstance()->GetFilePath());
}

// Writes the profile for the samples in folder (with its trailing backslash).
inline void PrepareFirstRunProfile(const std::string& folder,
                                   const std::vector<SSampleRecording>& made) {
    CSettings* settings = CSettings::GetInstance();
    settings->Load();
    settings->SetShowHistory(TRUE);
    settings->Save();
    for (const auto& sample : made)
        CCallHistory::GetInstance()->Add(sample.path.c_str());
    CCallHistory::GetInstance()->Save();

    CShortCuts* shortcuts = CShortCuts::GetInstance();
    shortcuts->Load();
    CShortCuts::SHORTCUTENTRY entry;
    entry.ID = shortcuts->GetNextID();
    entry.ParentID = 0; // the root group of the default tree
    entry.Name = "Sample recordings";
    entry.Target = folder.substr(0, folder.size() - 1).c_str();
    entry.IsGroup = 0;
    if (shortcuts->Contains(0))
        shortcuts->AddEntry(entry);
    shortcuts->Save();
}
