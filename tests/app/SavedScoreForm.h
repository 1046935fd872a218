// SavedScoreForm.h: a score form put into the profile as the forms manager
// saves it, for the tests and tools that start the program with a form to
// score against.
#pragma once

#include "native/gtest.h"

#include "Question.h"
#include "ScoreFormEntry.h"
#include "ScoreFormManager.h"

#include "Common/Settings.h"

#include <windows.h>

#include <vector>

struct SSavedQuestion {
    const char* prompt;
    LONG type; // CQuestion::TYPE_SCALE or TYPE_YESNO
    double bias;
};

// Saves a form of the questions, numbered from 10000, into the all-users
// store (the forms manager's place at first), and lets go of the store.
inline void SaveScoreForm(const char* title, const char* owner, LONG time,
                          const std::vector<SSavedQuestion>& questions) {
    CScoreFormEntry form(0);
    form.SetTitle(title);
    form.SetOwner(owner);
    form.SetTime(time);
    LONG id = 10000;
    for (const SSavedQuestion& spec : questions) {
        CQuestion question(id++);
        question.SetPrompt(spec.prompt);
        question.SetType(spec.type);
        question.SetBias(spec.bias);
        form.AddQuestion(question);
    }
    CScoreFormManager* pStore = CScoreFormManager::GetInstance();
    EXPECT_TRUE(pStore->AddForm(form));
    EXPECT_TRUE(pStore->Save(CSettings::GetConfigFilePath(TRUE, "scoreforms.xml")).saved);
    pStore->Clear();
    CScoreFormManager::DeleteInstance();
}
