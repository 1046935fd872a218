// ScoreTestForms.h: score forms and scores for the tests of the score reports.
// A CScoreTestForms empties the score-form store, points the score folder and
// the score-form file at a folder of its own, makes forms with questions and
// gives listed calls scores with given answers, in memory and in their score
// files; it empties the store again and puts the locations back when it goes.
// A CScoredTestList is a recording list of such scored calls.
#pragma once

#include "ReportTestList.h"

#include "ScoreFormManager.h"
#include "ScoredFileListEntry.h"

#include "Common/Settings.h"

#include "tests/support/TempFolder.h"

#include <string>
#include <vector>

class CScoreTestForms {
public:
    CScoreTestForms() : m_pStore(CScoreFormManager::GetInstance()) {
        m_pStore->Clear();
        m_savedFolder = m_pStore->GetFolder();
        m_pStore->SetFolder(m_folder.Path().c_str());
        CSettings::GetInstance()->GetCallScoreFormLocation(m_savedLocation);
        LocationSetting location;
        location.Mode = LocationSetting::MODE_CUSTOM;
        location.Folder = m_folder.Path().c_str();
        CSettings::GetInstance()->SetCallScoreFormLocation(location);
    }
    ~CScoreTestForms() {
        m_pStore->Clear();
        m_pStore->SetFolder(m_savedFolder);
        CSettings::GetInstance()->SetCallScoreFormLocation(m_savedLocation);
    }
    CScoreTestForms(const CScoreTestForms&) = delete;
    CScoreTestForms& operator=(const CScoreTestForms&) = delete;

    // A form of the title with a question a prompt, question IDs 1, 2, ... in
    // order; its form ID. The store keeps its forms in the order they are made.
    LONG AddForm(const std::string& title, const std::vector<std::string>& prompts = {"Greeting"}) {
        CScoreFormEntry form(m_pStore->GetNextFormID());
        form.SetTitle(title.c_str());
        for (size_t q = 0; q < prompts.size(); ++q) {
            CQuestion question(static_cast<LONG>(q + 1));
            question.SetPrompt(prompts[q].c_str());
            form.AddQuestion(question);
        }
        m_pStore->AddForm(form);
        return form.GetID();
    }

    // Scores the call on the form with the total (percent) and one answer a
    // question position (missing ones unanswered), as the scoring dialog does:
    // through the stored form's answers into the entry and its score file.
    void Score(CScoredFileListEntry* pEntry, LONG formId, double total,
               const std::vector<LONG>& answers = {}, bool save = true) {
        CScoreFormEntry* pForm = m_pStore->FindForm(formId);
        for (int q = 0; pForm != nullptr && q < pForm->GetQuestionCount(); ++q)
            pForm->SetQuestionValue(q, q < static_cast<int>(answers.size())
                                           ? answers[q]
                                           : static_cast<LONG>(CQuestion::VALUE_UNANSWERED));
        pEntry->SetScore(formId, "tester", total);
        if (save)
            pEntry->SaveScores();
    }

    // Scores the call with the answers as given (question ID, value), which
    // need not match the form's questions.
    void ScoreWithPairs(CScoredFileListEntry* pEntry, LONG formId, double total,
                        const ScoreDataList& pairs) {
        pEntry->SetScore(formId, "tester", total);
        pEntry->FindScore(formId)->Answers = pairs;
        pEntry->SaveScores();
    }

    // The answers the stored forms hold now, form by form.
    std::vector<std::vector<LONG>> FormAnswers() const {
        std::vector<std::vector<LONG>> values;
        for (int f = 0; f < m_pStore->GetFormCount(); ++f) {
            const CScoreFormEntry* pForm = m_pStore->GetFormAt(f);
            values.emplace_back();
            for (int q = 0; q < pForm->GetQuestionCount(); ++q)
                values.back().push_back(pForm->GetQuestion(q)->GetValue());
        }
        return values;
    }

    CScoreFormManager& Store() { return *m_pStore; }
    const CTempFolder& Folder() const { return m_folder; }

private:
    CScoreFormManager* m_pStore;
    CTempFolder m_folder;
    CKWString m_savedFolder;
    LocationSetting m_savedLocation;
};

// A call of a scored test list: who took it and when, and either its answers
// to the first form's questions (scored with a total of 50) or its totals on
// the forms in store order (a negative total: no score on that form).
struct SScoreTestCall {
    std::string userId = "ann";
    std::string callerId = "555";
    int32_t startTime = 1000000000;
    std::vector<LONG> answers;
    std::vector<double> totals;
    bool scored = true;
};

inline SScoreTestCall AnsweredCall(const std::string& userId, const std::string& callerId,
                                   int32_t startTime, const std::vector<LONG>& answers) {
    SScoreTestCall call;
    call.userId = userId;
    call.callerId = callerId;
    call.startTime = startTime;
    call.answers = answers;
    return call;
}

inline SScoreTestCall TotalsCall(const std::string& userId, const std::string& callerId,
                                 int32_t startTime, const std::vector<double>& totals) {
    SScoreTestCall call = AnsweredCall(userId, callerId, startTime, {});
    call.totals = totals;
    return call;
}

inline SScoreTestCall UnscoredCall(const std::string& userId, const std::string& callerId,
                                   int32_t startTime) {
    SScoreTestCall call = AnsweredCall(userId, callerId, startTime, {});
    call.scored = false;
    return call;
}

class CScoredTestList {
public:
    // Forms of these titles, with one question each.
    explicit CScoredTestList(const std::vector<std::string>& formTitles = {}) {
        for (const std::string& title : formTitles)
            formIds.push_back(forms.AddForm(title));
    }

    // Lists the call with its scores; none when it could not be listed.
    CScoredFileListEntry* Add(const SScoreTestCall& call) {
        SReportCall recording;
        recording.userId = call.userId;
        recording.callerId = call.callerId;
        recording.startTime = call.startTime;
        CScoredFileListEntry* pEntry = list.Add(recording);
        if (pEntry == nullptr)
            return nullptr;
        entries.push_back(pEntry);
        if (!call.totals.empty()) {
            for (size_t f = 0; f < call.totals.size() && f < formIds.size(); ++f) {
                if (call.totals[f] >= 0)
                    forms.Score(pEntry, formIds[f], call.totals[f]);
            }
        } else if (call.scored && !formIds.empty()) {
            forms.Score(pEntry, formIds[0], 50, call.answers);
        }
        return pEntry;
    }

    CScoreTestForms forms;
    CReportTestList list;
    std::vector<LONG> formIds;
    std::vector<CScoredFileListEntry*> entries;
};
