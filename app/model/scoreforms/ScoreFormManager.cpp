// ScoreFormManager.cpp: the score-form store and its file, and the merge of
// its saves with other copies' (see ScoreFormManager.h).
#include "ScoreFormManager.h"

#include "AppPaths.h"
#include "ScoredFileListEntry.h"

#include "Common/KWSemaphore.h"
#include "Common/MarkupText.h"
#include "Common/OXParser.h"
#include "Common/TraceLog.h"
#include "Common/XmlStoreFile.h"
#include "RecordIds.h"
#include "framework/Sync.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>
#include <new>
#include <unordered_set>

namespace {

const char kQuestionIndent[] = "      ";
const char kRootName[] = "FormData";
constexpr LONG kMaxId = std::numeric_limits<LONG>::max();

// The destructor's save and callers without a path of their own use the
// score-forms file of the current score-form location.
CKWString PathOrDefault(const char* path) {
    return path ? CKWString(path) : GetScoreFormsFilePath();
}

void ReadQuestion(const COXParserElement* element, CQuestion& question) {
    question.Reset();
    std::string text;
    if (XmlStoreFile::ChildText(element, "ID", text))
        question.SetID(XmlStoreFile::ToInteger(text));
    if (XmlStoreFile::ChildText(element, "Prompt", text))
        question.SetPrompt(text.c_str());
    if (XmlStoreFile::ChildText(element, "EvenBias", text))
        question.SetBias(XmlStoreFile::ToReal(text));
    if (XmlStoreFile::ChildText(element, "IsScaledType", text))
        question.SetType(lstrcmpiA(text.c_str(), "TRUE") == 0 ? CQuestion::TYPE_SCALE
                                                              : CQuestion::TYPE_YESNO);
}

// A Question may sit at any depth below QuestionData.
void ReadQuestions(const COXParserElement* parent, CScoreFormEntry& form) {
    for (int i = 0; i < parent->GetObjectCount(); ++i) {
        const COXParserObject* object = parent->GetObject(i);
        if (object->GetType() != COXParserObject::TYPE_ELEMENT)
            continue;
        const auto* element = static_cast<const COXParserElement*>(object);
        if (lstrcmpiA(element->GetName(), "Question") == 0) {
            CQuestion question;
            ReadQuestion(element, question);
            form.AddQuestion(question);
        } else {
            ReadQuestions(element, form);
        }
    }
}

// Null when the Entry has no questions to read. idText is the ID's text as
// the file gives it, for the log.
std::unique_ptr<CScoreFormEntry> ReadForm(const COXParserElement* entry, std::string& idText) {
    const COXParserElement* questions = XmlStoreFile::FindChild(entry, "QuestionData");
    if (!questions || questions->GetObjectCount() == 0)
        return nullptr;
    std::string text;
    // No ID, or one that is no plain number a LONG holds, is -1: a fresh one.
    int id = -1;
    idText = "(none)";
    if (XmlStoreFile::ChildText(entry, "ID", idText))
        ReadRecordId(idText.c_str(), id);
    auto form = std::make_unique<CScoreFormEntry>(id);
    if (XmlStoreFile::ChildText(entry, "Title", text))
        form->SetTitle(text.c_str());
    if (XmlStoreFile::ChildText(entry, "Owner", text))
        form->SetOwner(text.c_str());
    if (XmlStoreFile::ChildText(entry, "Time", text))
        form->SetTime(XmlStoreFile::ToInteger(text));
    if (XmlStoreFile::ChildText(entry, "LastTotal", text))
        form->SetLastTotal(XmlStoreFile::ToReal(text));
    ReadQuestions(questions, *form);
    return form;
}

std::string LastTotalText(const CScoreFormEntry& form) {
    return XmlStoreFile::Format("%.2f", form.GetLastTotal());
}

void WriteQuestions(std::string& out, const CScoreFormEntry& form) {
    using XmlStoreFile::AppendLine;
    using XmlStoreFile::Format;
    for (int i = 0; i < form.GetQuestionCount(); ++i) {
        const CQuestion* question = form.GetQuestion(i);
        AppendLine(out, "   <Question>");
        AppendLine(out,
                   Format("%s<ID>%d</ID>", kQuestionIndent, static_cast<int>(question->GetID())));
        AppendLine(out,
                   kQuestionIndent +
                       ("<Prompt>" + EscapeMarkup(question->GetPrompt(), EMarkupQuotes::Kept)) +
                       "</Prompt>");
        AppendLine(out,
                   Format("%s<EvenBias>%.2f</EvenBias>", kQuestionIndent, question->GetBias()));
        AppendLine(out, Format("%s<IsScaledType>%s</IsScaledType>", kQuestionIndent,
                               question->IsScaled() ? "TRUE" : "FALSE"));
        AppendLine(out, "   </Question>");
    }
}

std::string QuestionsText(const CScoreFormEntry& form) {
    std::string out;
    WriteQuestions(out, form);
    return out;
}

void WriteForm(std::string& out, const CScoreFormEntry& form) {
    using XmlStoreFile::AppendLine;
    using XmlStoreFile::Format;
    AppendLine(out, "<Entry>");
    AppendLine(out, Format("   <ID>%d</ID>", static_cast<int>(form.GetID())));
    AppendLine(out, "   <Title>" + EscapeMarkup(form.GetTitle(), EMarkupQuotes::Kept) + "</Title>");
    AppendLine(out, "   <Owner>" + EscapeMarkup(form.GetOwner(), EMarkupQuotes::Kept) + "</Owner>");
    AppendLine(out, Format("   <Time>%d</Time>", static_cast<int>(form.GetTime())));
    AppendLine(out, "   <LastTotal>" + LastTotalText(form) + "</LastTotal>");
    AppendLine(out, "   <QuestionData>");
    WriteQuestions(out, form);
    AppendLine(out, "   </QuestionData>");
    AppendLine(out, "</Entry>");
}

// Forms compare as the file keeps them: answers and shares are not stored,
// and a total as its two decimals.
std::string FormText(const CScoreFormEntry& form) {
    std::string out;
    WriteForm(out, form);
    return out;
}

// A form read from a file, with its ID as the file gives it.
struct FORMREAD {
    std::unique_ptr<CScoreFormEntry> form;
    std::string idText; // "(none)" when the file gives none
    std::string born;   // its "Born"; "" for none
};

// The file's text for the forms, mark as its GlobalID, with the lineage and
// each form's "Born" ("" for none; RecordIdentity.h).
std::string Text(const std::vector<CScoreFormEntry>& forms, int mark,
                 const SFileLineage& lineage = SFileLineage(),
                 const std::vector<std::string>& born = std::vector<std::string>()) {
    std::string out = XmlStoreFile::kDeclaration;
    const std::string root = XmlStoreFile::Format("<FormData GlobalID=%d", mark);
    XmlStoreFile::AppendLine(out, root + LineageAttributes(lineage) + ">");
    for (size_t i = 0; i < forms.size(); ++i)
        out += WithBorn(FormText(forms[i]), "<Entry>", i < born.size() ? born[i] : std::string());
    XmlStoreFile::AppendLine(out, "</FormData>");
    return out;
}

// The GlobalID attribute says the lowest form ID the file has not used. One
// that is no number (quoted, or not a plain number an int holds, which the
// parser keeps as text) says nothing.
void ReadForms(const COXParserElement* element, const char* file, std::vector<FORMREAD>& read,
               int& mark, SFileLineage& lineage) {
    for (int i = 0; i < element->GetObjectCount(); ++i) {
        const COXParserObject* object = element->GetObject(i);
        if (object->GetType() != COXParserObject::TYPE_ELEMENT)
            continue;
        const auto* child = static_cast<const COXParserElement*>(object);
        if (lstrcmpiA(child->GetName(), "Entry") == 0) {
            std::string idText;
            if (auto form = ReadForm(child, idText)) {
                const COXAttribute* born = child->FindAttribute("Born", 0);
                read.push_back(FORMREAD{std::move(form), idText, born ? born->GetValueText() : ""});
            }
            continue;
        }
        if (lstrcmpiA(child->GetName(), "FormData") == 0)
            lineage = ReadLineage(child);
        if (const COXAttribute* id = child->FindAttribute("GlobalID", 0)) {
            if (id->GetValueType() == COXAttribute::VALUE_INTEGER)
                mark = std::max(mark, id->GetIntValue());
            else
                KWTRACE_ERROR(("%s: GlobalID \"%s\" is no number; the next form ID stays "
                               "above every form ID held",
                               file, id->GetValueText()));
        }
        ReadForms(child, file, read, mark, lineage);
    }
}

} // namespace

std::string CScoreFormManager::TextOf(const CScoreFormEntry& form) const {
    return FormText(form);
}

// The questions are one field (ScoreFormManager.h).
CScoreFormEntry CScoreFormManager::MergeOne(const CScoreFormEntry& base,
                                            const CScoreFormEntry& ours,
                                            const CScoreFormEntry& theirs) const {
    CScoreFormEntry merged = theirs;
    if (strcmp(ours.GetTitle(), base.GetTitle()) != 0)
        merged.SetTitle(ours.GetTitle());
    if (strcmp(ours.GetOwner(), base.GetOwner()) != 0)
        merged.SetOwner(ours.GetOwner());
    if (ours.GetTime() != base.GetTime())
        merged.SetTime(ours.GetTime());
    if (LastTotalText(ours) != LastTotalText(base))
        merged.SetLastTotal(ours.GetLastTotal());
    if (QuestionsText(ours) != QuestionsText(base)) {
        merged.RemoveAllQuestions();
        for (int i = 0; i < ours.GetQuestionCount(); ++i)
            merged.AddQuestion(*ours.GetQuestion(i));
    }
    return merged;
}

// A store that was never loaded writes nothing: its forms were not read from
// the file, so the merge would take every one for this copy's new form.
SSharedOutcome CScoreFormManager::LoadIfNeeded() {
    return m_loaded ? SSharedOutcome() : Load(GetScoreFormsFilePath());
}

SSharedOutcome CScoreFormManager::SaveIfChanged() {
    if (!m_loaded || !IsChanged()) {
        SSharedOutcome nothing;
        nothing.saved = true;
        return nothing;
    }
    return Save(nullptr);
}

bool CScoreFormManager::IsChanged() const {
    const CKWString file = GetScoreFormsFilePath();
    return !SameRecords(Forms(), BaseOf(CString(file)));
}

CScoreFormManager::CScoreFormManager()
    : CSharedRecordFile<CScoreFormEntry>("score forms"),
      m_lock(new (std::nothrow) CKWLoggedSemaphore("SCORE_FORM_MANAGER", false)), m_cursor(0),
      m_loaded(false) {
    if (!m_lock)
        KWTRACE_ERROR(("Failed to allocate memory for file list semaphore."));
    InitializeSRWLock(&m_folderGuard);
}

CScoreFormManager::~CScoreFormManager() {
    m_forms.clear();
    delete m_lock;
}

// The default path is read under its lock, its unreadable file set aside; a
// default path without a file to read holds no forms this copy knows of.
SSharedOutcome CScoreFormManager::Load(const char* path) {
    m_loaded = true;
    const CKWString file = PathOrDefault(path);
    READ read;
    SSharedOutcome outcome;
    if (file.CompareNoCase(GetScoreFormsFilePath()) == 0) {
        read = LoadShared(CString(file), FORMS(), outcome);
    } else {
        read = ReadFile(file);
        RaiseMark(read.mark);
        outcome.read = read.result;
    }
    if (read.result != ESharedRead::Read)
        return outcome;
    // Forms whose IDs the store holds (an import of a form it has) take fresh
    // ones once every ID of the file and of the score files is known.
    std::vector<int> taken = HeldIDs();
    const std::unordered_set<int> held(taken.begin(), taken.end());
    bool collides = false;
    for (const CScoreFormEntry& form : read.records) {
        NoteUsed(form.GetID());
        taken.push_back(form.GetID());
        collides = collides || held.count(form.GetID());
    }
    if (collides)
        RaiseAboveScores();
    CKWSemaphoreGuard hold(m_lock, __FILE__, __LINE__);
    for (CScoreFormEntry& form : read.records) {
        if (held.count(form.GetID())) {
            const LONG id = TakeNextID(taken);
            KWTRACE_ERROR(("Score form \"%s\" of %s, held already with the ID %d, takes the ID %d",
                           form.GetTitle(), static_cast<const char*>(file),
                           static_cast<int>(form.GetID()), static_cast<int>(id)));
            form.SetID(id);
            taken.push_back(id);
        }
        m_forms.push_back(std::make_unique<CScoreFormEntry>(form));
    }
    return outcome;
}

// Forms without an ID of their own, or with one a form before them in the
// file has, get fresh IDs once every ID of the file is known.
CScoreFormManager::READ CScoreFormManager::ReadFile(const CKWString& file) {
    COXParser parser;
    const ESharedRead read = XmlStoreFile::Parse(file, parser);
    return ReadParsed(read, parser, file);
}

CScoreFormManager::READ CScoreFormManager::ReadParsed(ESharedRead parsed, COXParser& parser,
                                                      const char* file) {
    READ result;
    result.result = parsed;
    // A file of another root (another program's, a page saved under its
    // name) holds no forms: it is no file whose every form was deleted.
    if (result.result == ESharedRead::Read && !HasRoot(parser, kRootName))
        result.result = ESharedRead::Damaged;
    if (result.result != ESharedRead::Read) {
        KWTRACE(("Score forms not read from %s", file));
        return result;
    }
    std::vector<FORMREAD> read;
    ReadForms(parser.GetRoot(), file, read, result.mark, result.lineage);
    std::vector<int> taken;
    std::unordered_set<int> held;
    int floor = result.mark;
    for (const auto& form : read) {
        const int id = static_cast<int>(form.form->GetID());
        taken.push_back(id);
        floor = std::max(floor, id < INT_MAX ? id + 1 : INT_MAX);
    }
    for (auto& form : read) {
        if (form.form->GetID() < 0 || held.count(form.form->GetID())) {
            const std::vector<int> free = FreeRecordIds(taken, 1, floor);
            const int id = free.empty() ? -1 : free.front();
            KWTRACE_ERROR(("Score form \"%s\" of %s, read with the ID \"%s\", takes the ID %d",
                           static_cast<const char*>(form.form->GetTitle()), file,
                           form.idText.c_str(), id));
            form.form->SetID(id);
            taken.push_back(id);
            floor = std::max(floor, id < INT_MAX ? id + 1 : INT_MAX);
        }
        held.insert(form.form->GetID());
        result.records.push_back(*form.form);
        result.born.push_back(form.born);
    }
    return result;
}

CScoreFormManager::READ CScoreFormManager::ReadShared(const std::string&, COXParser& parsed) {
    return ReadParsed(ESharedRead::Read, parsed, static_cast<const char*>(GetScoreFormsFilePath()));
}

std::string CScoreFormManager::TextShared(const FORMS& forms, int mark, const SFileLineage& lineage,
                                          const std::vector<std::string>& born) const {
    return Text(forms, mark, lineage, born);
}

bool CScoreFormManager::HoldsID(LONG id) const {
    return FindForm(id) != nullptr;
}

std::vector<int> CScoreFormManager::HeldIDs() const {
    std::vector<int> held;
    for (const auto& form : m_forms)
        held.push_back(form->GetID());
    return held;
}

SSharedOutcome CScoreFormManager::Save(const char* path) {
    const CKWString file = PathOrDefault(path);
    if (file.CompareNoCase(GetScoreFormsFilePath()) != 0) {
        CKWSemaphoreGuard hold(m_lock, __FILE__, __LINE__);
        const FORMS forms = Forms();
        SSharedOutcome exported;
        exported.saved =
            XmlStoreFile::Replace(file, Text(forms, std::max(Mark(), MarkAbove(forms))));
        return exported;
    }
    const SAVE save = SaveShared(CString(file), Forms());
    if (save.saved) {
        FollowMoves(m_forms, save);
        TakeForms(save.records);
    }
    return save.outcome;
}

CScoreFormManager::FORMS CScoreFormManager::Forms() const {
    FORMS forms;
    for (const auto& form : m_forms)
        forms.push_back(*form);
    return forms;
}

void CScoreFormManager::TakeForms(const FORMS& forms) {
    CKWSemaphoreGuard hold(m_lock, __FILE__, __LINE__);
    std::vector<std::unique_ptr<CScoreFormEntry>> taken;
    for (const CScoreFormEntry& form : forms) {
        NoteUsed(form.GetID());
        auto held = std::find_if(m_forms.begin(), m_forms.end(), [&form](const auto& mine) {
            return mine && mine->GetID() == form.GetID();
        });
        if (held == m_forms.end()) {
            taken.push_back(std::make_unique<CScoreFormEntry>(form));
            continue;
        }
        // An unchanged form keeps the answers its questions hold.
        if (FormText(**held) != FormText(form))
            **held = form;
        taken.push_back(std::move(*held));
    }
    m_forms = std::move(taken);
    m_cursor = 0;
}

void CScoreFormManager::Clear() {
    CKWSemaphoreGuard hold(m_lock, __FILE__, __LINE__);
    m_forms.clear();
    m_loaded = false;
}

CScoreFormEntry* CScoreFormManager::GetFirstForm() {
    m_cursor = 0;
    return m_forms.empty() ? nullptr : m_forms[0].get();
}

// Past the end the cursor stays past the end.
CScoreFormEntry* CScoreFormManager::GetNextForm() {
    if (m_cursor < GetFormCount())
        ++m_cursor;
    return m_cursor < GetFormCount() ? m_forms[m_cursor].get() : nullptr;
}

CScoreFormEntry* CScoreFormManager::GetFormAt(int index) {
    if (index < 0 || index >= GetFormCount())
        return nullptr;
    m_cursor = index;
    return m_forms[index].get();
}

CKWString CScoreFormManager::GetFormTitle(int index) const {
    if (index < 0 || index >= GetFormCount())
        return CKWString();
    return m_forms[index]->GetTitle();
}

LONG CScoreFormManager::GetFormId(int index) const {
    if (index < 0 || index >= GetFormCount())
        return -1;
    return m_forms[index]->GetID();
}

CScoreFormEntry* CScoreFormManager::FindForm(LONG id) const {
    for (const auto& form : m_forms) {
        if (form->GetID() == id)
            return form.get();
    }
    return nullptr;
}

BOOL CScoreFormManager::AddForm(const CScoreFormEntry& form) {
    if (form.GetID() < 0 || HoldsID(form.GetID()))
        return FALSE;
    CKWSemaphoreGuard hold(m_lock, __FILE__, __LINE__);
    m_forms.push_back(std::make_unique<CScoreFormEntry>(form));
    NoteUsed(form.GetID());
    return TRUE;
}

void CScoreFormManager::RemoveForm(LONG id) {
    CKWSemaphoreGuard hold(m_lock, __FILE__, __LINE__);
    for (auto it = m_forms.begin(); it != m_forms.end(); ++it) {
        if ((*it)->GetID() == id) {
            m_forms.erase(it);
            return;
        }
    }
}

LONG CScoreFormManager::GetNextFormID() {
    RaiseAboveScores();
    return TakeNextID(HeldIDs());
}

// The file's mark tells the IDs of its own history only: one put back from a
// backup, emptied or without its GlobalID says nothing of the forms that
// copies made since, under which calls may be scored. The score files tell.
void CScoreFormManager::RaiseAboveScores() {
    RaiseMark(CScoredFileListEntry::FormIdsAbove());
}

// A removed form's ID is not handed out again while the IDs above every ID
// held last: recordings may still hold scores for it. Once a form holds the
// highest ID a LONG has, only a free one below it is left, one that no score
// file names.
LONG CScoreFormManager::TakeNextID(const std::vector<int>& taken) {
    auto held = [&taken](LONG id) {
        return std::find(taken.begin(), taken.end(), id) != taken.end();
    };
    LONG next = std::max(Mark(), 0);
    while (held(next) && next < kMaxId)
        ++next;
    if (!held(next)) {
        NoteUsed(next);
        return next;
    }
    // No ID above is left: the new form takes one that no form holds and no
    // score file names, so that no call's scores show under it.
    std::vector<int> named = CScoredFileListEntry::FormIdsNamed();
    named.insert(named.end(), taken.begin(), taken.end());
    const std::vector<int> free = FreeRecordIds(named, 1);
    return free.empty() ? -1 : free.front();
}

void CScoreFormManager::SetFolder(const CKWString& folder) {
    CExclusiveGuard guard(&m_folderGuard);
    m_folder = folder;
}

CKWString CScoreFormManager::GetFolder() const {
    CSharedGuard guard(&m_folderGuard);
    return m_folder;
}
