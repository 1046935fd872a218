// ScoredFileListEntry.cpp: a recording's scores and its score file.
#include "ScoredFileListEntry.h"

#include "Common/OXParser.h"
#include "Common/TraceLog.h"
#include "File.h"
#include "RecordIds.h"
#include "Common/XmlStoreFile.h"
#include "ScoreFileFormIds.h"
#include "ScoreFormManager.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>
#include <string>

namespace {

typedef CScoredFileListEntry::SCallScoreEntry SCallScoreEntry;

void CopyUserName(SCallScoreEntry& score, const char* name) {
    CKWString kept = XmlStoreFile::Trimmed(name);
    lstrcpynA(score.UserName, kept, SCallScoreEntry::USER_NAME_SIZE);
}

// An answer needs its question ID and its value; an answer to question 0 is
// one like any other.
void ReadAnswers(const COXParserElement* parent, ScoreDataList& answers) {
    for (int i = 0; i < parent->GetObjectCount(); ++i) {
        const COXParserObject* object = parent->GetObject(i);
        if (object->GetType() != COXParserObject::TYPE_ELEMENT)
            continue;
        const auto* element = static_cast<const COXParserElement*>(object);
        if (lstrcmpiA(element->GetName(), "Entry") != 0) {
            ReadAnswers(element, answers);
            continue;
        }
        std::string id, value;
        if (XmlStoreFile::ChildText(element, "ID", id) &&
            XmlStoreFile::ChildText(element, "Value", value))
            answers.push_back(
                ScoreData{XmlStoreFile::ToInteger(id), XmlStoreFile::ToInteger(value)});
    }
}

// The file name without folder and extension.
CKWString BaseName(const char* path) {
    const char* name = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '\\' || *p == '/')
            name = p + 1;
    }
    const char* dot = strrchr(name, '.');
    int length = dot ? static_cast<int>(dot - name) : static_cast<int>(strlen(name));
    return CKWString(name).Left(length);
}

} // namespace

CScoredFileListEntry::SCallScoreEntry::SCallScoreEntry(LONG formId)
    : Time(0), Value(0.0), FormID(formId) {
    memset(UserName, 0, sizeof UserName);
}

CScoredFileListEntry::CScoredFileListEntry() : m_cursor(0) {}

CScoredFileListEntry::CScoredFileListEntry(const CKWFileListEntry& entry)
    : CKWFileListEntry(entry), m_cursor(0) {}

CScoredFileListEntry::CScoredFileListEntry(const CScoredFileListEntry& other)
    : CKWFileListEntry(other), m_cursor(0) {
    *this = other;
}

CScoredFileListEntry& CScoredFileListEntry::operator=(const CScoredFileListEntry& other) {
    if (&other == this)
        return *this;
    CKWFileListEntry::operator=(other);
    m_scores.clear();
    for (const auto& score : other.m_scores)
        m_scores.push_back(std::make_unique<SCallScoreEntry>(*score));
    m_cursor = other.m_cursor;
    m_fileScores = other.m_fileScores;
    m_filePath = other.m_filePath;
    return *this;
}

CScoredFileListEntry::~CScoredFileListEntry() = default;

CScoredFileListEntry::SCallScoreEntry* CScoredFileListEntry::GetFirstScore() {
    m_cursor = 0;
    return m_scores.empty() ? nullptr : m_scores[0].get();
}

CScoredFileListEntry::SCallScoreEntry* CScoredFileListEntry::GetNextScore() {
    return GetScoreAt(m_cursor + 1);
}

CScoredFileListEntry::SCallScoreEntry* CScoredFileListEntry::GetScoreAt(int index) {
    if (index < 0 || index >= GetScoreCount())
        return nullptr;
    m_cursor = index;
    return m_scores[index].get();
}

double CScoredFileListEntry::GetCurrentScoreValue() const {
    if (m_cursor < 0 || m_cursor >= GetScoreCount())
        return 0.0;
    return m_scores[m_cursor]->Value;
}

CScoredFileListEntry::SCallScoreEntry* CScoredFileListEntry::FindScore(LONG formId) const {
    int index = FindScoreIndex(formId);
    return index >= 0 ? m_scores[index].get() : nullptr;
}

int CScoredFileListEntry::FindScoreIndex(LONG formId) const {
    for (int i = 0; i < GetScoreCount(); ++i) {
        if (m_scores[i]->IsOfForm(formId))
            return i;
    }
    return -1;
}

const ScoreDataList& CScoredFileListEntry::GetScoreData(LONG formId) const {
    const SCallScoreEntry* score = FindScore(formId);
    return score ? score->Answers : GetEmptyScoreData();
}

const ScoreDataList& CScoredFileListEntry::GetEmptyScoreData() {
    static const ScoreDataList empty;
    return empty;
}

void CScoredFileListEntry::ClearScores() {
    m_scores.clear();
    m_cursor = 0;
    m_fileScores.clear();
    m_filePath.Empty();
}

void CScoredFileListEntry::SetScore(LONG formId, const char* userName, double total, LONG time) {
    const CScoreFormEntry* form = CScoreFormManager::GetInstance()->FindForm(formId);
    if (!form)
        return;
    if (time == 0)
        time = static_cast<LONG>(::time(nullptr));
    int index = FindScoreIndex(formId);
    if (index < 0) {
        m_scores.push_back(std::make_unique<SCallScoreEntry>(formId));
        index = GetScoreCount() - 1;
    }
    m_cursor = index;
    SCallScoreEntry& score = *m_scores[index];
    CopyUserName(score, userName);
    score.Value = total;
    score.Time = time;
    score.Answers.clear();
    for (int i = 0; i < form->GetQuestionCount(); ++i) {
        const CQuestion* question = form->GetQuestion(i);
        score.Answers.push_back(ScoreData{question->GetID(), question->GetValue()});
    }
}

// The store's folder with its closing separator (a folder typed without it
// still holds the files), or the current folder; empty when neither is known.
CKWString CScoredFileListEntry::GetScoreFolder() {
    CKWString folder = CScoreFormManager::GetInstance()->GetFolder();
    if (folder.IsEmpty()) {
        char current[MAX_PATH];
        DWORD length = GetCurrentDirectoryA(MAX_PATH, current);
        if (length == 0 || length >= MAX_PATH)
            return CKWString();
        folder = current;
    }
    char last = folder.GetAt(folder.GetLength() - 1);
    if (last != '\\' && last != '/')
        folder += "\\";
    return folder;
}

// A path that does not fit is refused, never cut: cut short it would name
// another recording's file. The name is made from the path at each call, since
// the entry's path may be set again after a first use.
CKWString CScoredFileListEntry::GetScoreFilePath() const {
    if (!GetPath()[0])
        return CKWString();
    CKWString name;
    name.Format("%s_score.xml", static_cast<const char*>(BaseName(GetPath())));
    const CKWString folder = GetScoreFolder();
    if (folder.IsEmpty())
        return CKWString();
    CKWString path = folder + name;
    if (path.GetLength() >= MAX_PATH) {
        KWTRACE_ERROR(("Score file path too long: %s", static_cast<const char*>(path)));
        return CKWString();
    }
    return path;
}

namespace {

// How the read of a score file ended: its text; a file that holds no text of
// ours (a NUL in it, or too long for one); or no file read (none there, held
// by another program, a failed read), which a later read may change.
enum class ScoreText { kText, kNoText, kNotRead };

// The whole score file in one read through ReadFileHead: the score files of a
// folder are read on their Unix paths without the Wine server, which a report
// reading thousands of them waits for otherwise.
ScoreText ReadScoreText(const char* path, std::string& text) {
    char head[16384];
    UINT got = 0;
    ULONGLONG length = 0;
    if (ReadFileHead(path, head, sizeof head, &got, &length) != FileHeadRead::kRead)
        return ScoreText::kNotRead;
    if (length <= got) {
        text.assign(head, got);
    } else {
        if (length >= 0x7FFFFFFF)
            return ScoreText::kNoText;
        text.resize(static_cast<size_t>(length));
        if (ReadFileHead(path, &text[0], static_cast<UINT>(length), &got, &length) !=
            FileHeadRead::kRead)
            return ScoreText::kNotRead;
        text.resize(got);
    }
    return text.find('\0') == std::string::npos ? ScoreText::kText : ScoreText::kNoText;
}

// What the score files of the store's folders name, for the whole process.
CScoreFileFormIds& KnownFormIds() {
    static CScoreFileFormIds known(&CScoredFileListEntry::ReadScoreFileFormIds);
    return known;
}

} // namespace

bool CScoredFileListEntry::ReadScoreFileFormIds(const char* path, std::vector<int>& ids) {
    ids.clear();
    std::string text;
    COXParser parser;
    const ScoreText read = ReadScoreText(path, text);
    if (read == ScoreText::kNotRead)
        return false;
    if (read == ScoreText::kNoText || !parser.Parse(text.c_str()))
        return true;
    std::vector<SCallScoreEntry> scores;
    ReadScores(parser.GetRoot(), scores, path);
    for (const SCallScoreEntry& score : scores) {
        if (!score.UnreadFormID)
            ids.push_back(static_cast<int>(score.FormID));
    }
    return true;
}

int CScoredFileListEntry::CountScoreFilesOfForm(LONG formId) {
    return KnownFormIds().FilesNaming(GetScoreFolder(), static_cast<int>(formId));
}

int CScoredFileListEntry::FormIdsAbove() {
    const std::vector<int> named = FormIdsNamed();
    if (named.empty())
        return 0;
    return named.back() < INT_MAX ? named.back() + 1 : INT_MAX;
}

std::vector<int> CScoredFileListEntry::FormIdsNamed() {
    std::vector<int> named = KnownFormIds().Named(GetScoreFolder());
    named.erase(named.begin(), std::lower_bound(named.begin(), named.end(), 0));
    return named;
}

bool CScoredFileListEntry::HasScoreOfAForm() const {
    CScoreFormManager* forms = CScoreFormManager::GetInstance();
    for (const auto& score : m_scores) {
        if (forms->FindForm(score->FormID) != nullptr)
            return true;
    }
    return false;
}

void CScoredFileListEntry::LoadScores(BOOL force) {
    if (!force && !m_scores.empty())
        return;
    CKWString path = GetScoreFilePath();
    std::string text;
    COXParser parser;
    m_fileScores.clear();
    m_filePath.Empty();
    if (path.IsEmpty() || ReadScoreText(path, text) != ScoreText::kText ||
        !parser.Parse(text.c_str()))
        return;
    ReadScores(parser.GetRoot(), m_fileScores, path);
    m_filePath = path;
    for (const SCallScoreEntry& score : m_fileScores) {
        if (score.UnreadFormID || !HasScore(score.FormID))
            m_scores.push_back(std::make_unique<SCallScoreEntry>(score));
    }
}

// The first Entry of a form wins; an Entry without answers is no score. A
// form ID that cannot be read names no form: its score clashes with none.
void CScoredFileListEntry::ReadScores(const COXParserElement* parent,
                                      std::vector<SCallScoreEntry>& scores, const char* file) {
    for (int i = 0; i < parent->GetObjectCount(); ++i) {
        const COXParserObject* object = parent->GetObject(i);
        if (object->GetType() != COXParserObject::TYPE_ELEMENT)
            continue;
        const auto* element = static_cast<const COXParserElement*>(object);
        if (lstrcmpiA(element->GetName(), kScoreFileRoot) == 0) {
            ReadScores(element, scores, file);
            continue;
        }
        if (lstrcmpiA(element->GetName(), "Entry") != 0)
            continue;
        const COXParserElement* answers = XmlStoreFile::FindChild(element, "ScoredValues");
        std::string idText;
        int formId = -1;
        const bool known =
            XmlStoreFile::ChildText(element, "ID", idText) && ReadRecordId(idText.c_str(), formId);
        const auto held = [known, formId](const SCallScoreEntry& score) {
            return known && score.IsOfForm(formId);
        };
        if (!answers || answers->GetObjectCount() == 0 ||
            std::any_of(scores.begin(), scores.end(), held))
            continue;
        SCallScoreEntry* score = &scores.emplace_back(known ? formId : -1);
        if (!known) {
            score->UnreadFormID = idText;
            KWTRACE(("%s: a score of the form \"%s\", no form ID, is kept as it is", file,
                     idText.c_str()));
        }
        std::string text;
        if (XmlStoreFile::ChildText(element, "UserName", text))
            CopyUserName(*score, text.c_str());
        if (XmlStoreFile::ChildText(element, "Value", text))
            score->Value = XmlStoreFile::ToReal(text);
        if (XmlStoreFile::ChildText(element, "Time", text))
            score->Time = XmlStoreFile::ToInteger(text);
        ReadAnswers(answers, score->Answers);
    }
}
