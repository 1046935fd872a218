// ScoreFormManager.cpp: the score-form store and its file.
#include "ScoreFormManager.h"

#include "AppPaths.h"
#include "Common/KWSemaphore.h"
#include "Common/MarkupText.h"
#include "Common/OXParser.h"
#include "Common/TraceLog.h"
#include "RecordIds.h"
#include "Common/XmlStoreFile.h"
#include "framework/Sync.h"

#include <algorithm>
#include <limits>
#include <new>

namespace {

const char kQuestionIndent[] = "      ";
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

void WriteForm(std::string& out, const CScoreFormEntry& form) {
    using XmlStoreFile::AppendLine;
    using XmlStoreFile::Format;
    AppendLine(out, "<Entry>");
    AppendLine(out, Format("   <ID>%d</ID>", static_cast<int>(form.GetID())));
    AppendLine(out, "   <Title>" + EscapeMarkup(form.GetTitle(), EMarkupQuotes::Kept) + "</Title>");
    AppendLine(out, "   <Owner>" + EscapeMarkup(form.GetOwner(), EMarkupQuotes::Kept) + "</Owner>");
    AppendLine(out, Format("   <Time>%d</Time>", static_cast<int>(form.GetTime())));
    AppendLine(out, Format("   <LastTotal>%.2f</LastTotal>", form.GetLastTotal()));
    AppendLine(out, "   <QuestionData>");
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
    AppendLine(out, "   </QuestionData>");
    AppendLine(out, "</Entry>");
}

} // namespace

// A store that was never loaded, or whose forms are all gone, writes nothing
// at exit: the file may hold forms this run never read. Nor does one whose
// forms are as this copy last read or wrote them: other copies of the program
// (other users of the machine) may have saved theirs meanwhile.
void CScoreFormManager::DeleteInstance() {
    CScoreFormManager* manager = FindInstance();
    if (manager != nullptr && manager->m_loaded && !manager->m_forms.empty()) {
        bool changed = false;
        {
            CKWSemaphoreGuard hold(manager->m_lock, __FILE__, __LINE__);
            changed = manager->Text() != manager->m_storedText;
        }
        if (changed)
            manager->Save(nullptr);
    }
    delete manager;
}

CScoreFormManager::CScoreFormManager()
    : m_globalId(0), m_lock(new (std::nothrow) CKWLoggedSemaphore("SCORE_FORM_MANAGER", false)),
      m_cursor(0), m_loaded(false) {
    if (!m_lock)
        KWTRACE_ERROR(("Failed to allocate memory for file list semaphore."));
    InitializeSRWLock(&m_folderGuard);
}

CScoreFormManager::~CScoreFormManager() {
    m_forms.clear();
    delete m_lock;
}

BOOL CScoreFormManager::Load(const char* path) {
    m_loaded = true;
    CKWString file = PathOrDefault(path);
    COXParser parser;
    if (file.IsEmpty() || !parser.ParseFile(file)) {
        KWTRACE(("Score forms not read from %s", static_cast<const char*>(file)));
        return FALSE;
    }
    FormList read;
    ReadForms(parser.GetRoot(), static_cast<const char*>(file), read);
    // Forms without an ID of their own, or with one held already (a second
    // copy in the file, an import of a form this store has), get fresh IDs
    // once every ID of the file is known.
    std::vector<int> taken = HeldIDs();
    for (const auto& form : read) {
        KeepAbove(form.form->GetID());
        taken.push_back(form.form->GetID());
    }
    CKWSemaphoreGuard hold(m_lock, __FILE__, __LINE__);
    for (auto& form : read) {
        if (form.form->GetID() < 0 || HoldsID(form.form->GetID())) {
            const LONG id = TakeNextID(taken);
            KWTRACE_ERROR(("Score form \"%s\" of %s, read with the ID \"%s\", takes the ID %d",
                           static_cast<const char*>(form.form->GetTitle()),
                           static_cast<const char*>(file), form.idText.c_str(),
                           static_cast<int>(id)));
            form.form->SetID(id);
            taken.push_back(id);
        }
        m_forms.push_back(std::move(form.form));
    }
    NoteStored(file);
    return TRUE;
}

// The GlobalID attribute only ever raises the next ID: a lower one (an older
// file) would hand out IDs that forms held or scored before. One that is no
// number (quoted, or not a plain number an int holds, which the parser keeps
// as text) leaves it above every form ID held, a free one.
void CScoreFormManager::ReadForms(const COXParserElement* element, const char* file,
                                  FormList& read) {
    for (int i = 0; i < element->GetObjectCount(); ++i) {
        const COXParserObject* object = element->GetObject(i);
        if (object->GetType() != COXParserObject::TYPE_ELEMENT)
            continue;
        const auto* child = static_cast<const COXParserElement*>(object);
        if (lstrcmpiA(child->GetName(), "Entry") == 0) {
            std::string idText;
            if (auto form = ReadForm(child, idText))
                read.push_back(FORMREAD{std::move(form), idText});
            continue;
        }
        if (const COXAttribute* id = child->FindAttribute("GlobalID", 0)) {
            if (id->GetValueType() == COXAttribute::VALUE_INTEGER)
                RaiseNextID(id->GetIntValue());
            else
                KWTRACE_ERROR(("%s: GlobalID \"%s\" is no number; the next form ID stays "
                               "above every form ID held",
                               file, id->GetValueText()));
        }
        ReadForms(child, file, read);
    }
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

void CScoreFormManager::RaiseNextID(LONG next) {
    if (next > m_globalId)
        m_globalId = next;
}

void CScoreFormManager::KeepAbove(LONG id) {
    if (id < kMaxId)
        RaiseNextID(id + 1);
}

BOOL CScoreFormManager::Save(const char* path) {
    CKWString file = PathOrDefault(path);
    CKWSemaphoreGuard hold(m_lock, __FILE__, __LINE__);
    if (!XmlStoreFile::Replace(file, Text()))
        return FALSE;
    NoteStored(file);
    return TRUE;
}

std::string CScoreFormManager::Text() const {
    std::string out = XmlStoreFile::kDeclaration;
    XmlStoreFile::AppendLine(
        out, XmlStoreFile::Format("<FormData GlobalID=%d>", static_cast<int>(m_globalId)));
    for (const auto& form : m_forms)
        WriteForm(out, *form);
    XmlStoreFile::AppendLine(out, "</FormData>");
    return out;
}

void CScoreFormManager::NoteStored(const CKWString& file) {
    if (file.CompareNoCase(GetScoreFormsFilePath()) == 0)
        m_storedText = Text();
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
    KeepAbove(form.GetID());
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
    return TakeNextID(HeldIDs());
}

// A removed form's ID is not handed out again while the IDs above every ID
// held last: recordings may still hold scores for it. Once a form holds the
// highest ID a LONG has, only a free one below it is left.
LONG CScoreFormManager::TakeNextID(const std::vector<int>& taken) {
    auto held = [&taken](LONG id) {
        return std::find(taken.begin(), taken.end(), id) != taken.end();
    };
    if (m_globalId < 0)
        m_globalId = 0;
    while (held(m_globalId) && m_globalId < kMaxId)
        ++m_globalId;
    if (!held(m_globalId))
        return m_globalId < kMaxId ? m_globalId++ : m_globalId;
    const std::vector<int> free = FreeRecordIds(taken, 1);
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
