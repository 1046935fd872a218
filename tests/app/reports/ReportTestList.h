// ReportTestList.h: what the tests of the report builders share: a recording
// list of real recording files whose headers carry the values a report reads,
// and a build over that list into a report of its own, without windows.
#pragma once

#include "ReportBuild.h"
#include "ReportBuilders.h"
#include "ReportModel.h"
#include "ScoredFileListEntry.h"
#include "ZelDorvaneDoc.h"

#include "tests/support/RecordingFixtures.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <string>
#include <vector>

// One call as a report sees it.
struct SReportCall {
    std::string userId = "agent";
    std::string callerId = "0123";
    int32_t startTime = 1000000000;
    int duration = 60; // the header's length in seconds
    std::string comment;
    int important = 0;
    // Bytes after the header: the file's size is 1440 plus these, whatever
    // length the header claims.
    size_t audioBytes = 0;
};

class CReportTestList {
public:
    CReportTestList() { m_doc.SetTitle("Report Test List"); }

    // Writes the call's recording into the folder and lists it: the entry, or
    // none when the file could not be written or listed.
    CScoredFileListEntry* Add(const SReportCall& call) {
        RecordingFields fields;
        fields.format = 7; // mu-law
        fields.userId = call.userId;
        fields.callerId = call.callerId;
        fields.startTime = call.startTime;
        fields.duration = call.duration;
        fields.comment = call.comment;
        fields.important = call.important;
        const std::string path = m_folder.File("call" + std::to_string(++m_count) + ".zel");
        if (!WriteWholeFile(path, MakeHeaderV2to4(4, 1440, fields) +
                                      std::string(call.audioBytes, '\x7f')))
            return nullptr;
        auto* pEntry = new CScoredFileListEntry;
        pEntry->SetPath(path.c_str());
        pEntry->LoadHeader(nullptr);
        if (!m_doc.AddRecording(pEntry, TRUE)) {
            delete pEntry;
            return nullptr;
        }
        return pEntry;
    }

    // Lists a call whose header does not open, as the list reads it: an
    // encrypted recording of the call without its passphrase ("Decryption
    // error!"), or a header of a version no recorder writes ("File error!").
    // The entry, or none.
    CScoredFileListEntry* AddUnreadable(const SReportCall& call, bool encrypted = true) {
        RecordingFields fields;
        fields.userId = call.userId;
        fields.callerId = call.callerId;
        fields.startTime = call.startTime;
        fields.duration = call.duration;
        const std::string path = m_folder.File("call" + std::to_string(++m_count) + ".zel");
        const std::string header = encrypted
                                       ? MakeHeaderV5(fields, LowercaseCheckString("secret"), 2)
                                       : MakeHeaderOfUnknownVersion(6, fields);
        if (!WriteWholeFile(path, header + std::string(320, 'a')))
            return nullptr;
        auto* pEntry = new CScoredFileListEntry;
        pEntry->SetPath(path.c_str());
        if (pEntry->LoadHeader(nullptr) || !m_doc.AddRecording(pEntry, TRUE)) {
            delete pEntry;
            return nullptr;
        }
        return pEntry;
    }

    CZelDorvaneDoc& Doc() { return m_doc; }
    const CTempFolder& Folder() const { return m_folder; }

private:
    CTempFolder m_folder;
    CZelDorvaneDoc m_doc;
    int m_count = 0;
};

// The report a test builds, made before the build that fills it.
struct STestReportModel {
    CReportModel model;
};

// A build over a list of the test's into a report of its own, without
// windows: the guard's message and the group dialog are counted and answered
// here.
class CTestReport : private STestReportModel, public IReportQuestions, public CReportBuild {
public:
    explicit CTestReport(const CZelDorvaneDoc* pList) : CReportBuild(model, pList, *this) {}

    // Runs the build as the preview runs it, with no window for its progress.
    int BuildReport() { return Run(nullptr); }

    // What the group dialog answers: IDOK with these agents and notes, or IDCANCEL.
    void AnswerGroupDialog(INT_PTR answer, std::vector<std::string> agents = {},
                           std::string notes = {}) {
        m_groupAnswer = answer;
        m_groupAgents = std::move(agents);
        m_groupNotes = std::move(notes);
    }

    int guardMessages = 0;
    // The agents the group dialog was offered.
    std::vector<std::string> offeredAgents;

protected:
    void ShowScoreMoreCallsMessage() override { ++guardMessages; }
    INT_PTR RunGroupReportDialog(std::vector<std::string>& agents, std::string& notes) override {
        offeredAgents = agents;
        if (m_groupAnswer == IDOK) {
            agents = m_groupAgents;
            notes = m_groupNotes;
        }
        return m_groupAnswer;
    }

private:
    INT_PTR m_groupAnswer = IDCANCEL;
    std::vector<std::string> m_groupAgents;
    std::string m_groupNotes;
};

// The rows of a table of the report's content, each the cells of the given
// columns.
inline std::vector<std::vector<std::string>> StoredRows(CReportDataStore& store, int tableId,
                                                        const std::vector<int>& columns) {
    std::vector<std::vector<std::string>> rows;
    for (CReportDataStore::Position at = store.MoveFirst(tableId); !store.IsEOF(tableId, at);
         at = store.MoveNext(tableId)) {
        std::vector<std::string> row;
        for (int column : columns) {
            std::string text;
            store.GetCell(tableId, column, text);
            row.push_back(text);
        }
        rows.push_back(row);
    }
    return rows;
}
