// QuestionRepository.cpp: the predefined-question store and its file.
#include "QuestionRepository.h"

#include "AppPaths.h"
#include "Common/KWSemaphore.h"
#include "Common/MarkupText.h"
#include "Common/OXParser.h"
#include "Common/TraceLog.h"
#include "RecordIds.h"
#include "Common/XmlStoreFile.h"

#include <new>
#include <string>
#include <utility>

namespace {

const char kQuestionIndent[] = "      ";

CKWString PathOrDefault(const char* path) {
    return path ? CKWString(path) : GetQuestionsFilePath();
}

// A question of the repository stays scaled unless its file says otherwise.
void ReadQuestion(const COXParserElement* element, CQuestion& question) {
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

// A node as a file gives it, with the texts of its ID and of its parent.
struct FileNode {
    std::unique_ptr<CQuestionRepository::QUESTION_ENTRY> entry;
    bool hasId = false, hasParent = false;
    std::string id, parent;
};

// The nodes that a file adds, in file order, and what it said of their IDs.
struct FileNodes {
    std::vector<std::unique_ptr<CQuestionRepository::QUESTION_ENTRY>> nodes;
    CRecordIdsRead ids;
};

// False when the Entry is no node: it has no IsGroup text. The node's IDs are
// given once the whole file is read; without a parent it is at the top level.
bool ReadEntry(const COXParserElement* element, FileNode& node) {
    std::string text;
    if (!XmlStoreFile::ChildText(element, "IsGroup", text))
        return false;
    CQuestionRepository::QUESTION_ENTRY& entry = *node.entry;
    entry.IsGroup = lstrcmpiA(text.c_str(), "TRUE") == 0 ? 1 : 0;
    node.hasId = XmlStoreFile::ChildText(element, "ID", node.id);
    node.hasParent = XmlStoreFile::ChildText(element, "ParentID", node.parent);
    if (XmlStoreFile::ChildText(element, "GroupName", text))
        entry.GroupName = text.c_str();
    const COXParserElement* question = XmlStoreFile::FindChild(element, "Question");
    if (question && question->GetObjectCount() > 0)
        ReadQuestion(question, entry.Question);
    return true;
}

// An Entry may sit at any depth below the root. A node whose ID the store
// holds is not added: an import brings in the nodes that are new. Every other
// node is, one whose ID is no number, or that of a node before it, with a
// free ID (RecordIds.h).
void ReadEntries(const CQuestionRepository& store, const COXParserElement* parent,
                 FileNodes& file) {
    for (int i = 0; i < parent->GetObjectCount(); ++i) {
        const COXParserObject* object = parent->GetObject(i);
        if (object->GetType() != COXParserObject::TYPE_ELEMENT)
            continue;
        const auto* element = static_cast<const COXParserElement*>(object);
        if (lstrcmpiA(element->GetName(), "Entry") != 0) {
            ReadEntries(store, element, file);
            continue;
        }
        FileNode node;
        node.entry = std::make_unique<CQuestionRepository::QUESTION_ENTRY>();
        if (!ReadEntry(element, node))
            continue;
        int id = 0;
        if (node.hasId && ReadRecordId(node.id.c_str(), id) && store.Exists(id))
            continue;
        file.ids.Note(node.hasId ? node.id.c_str() : nullptr,
                      node.hasParent ? node.parent.c_str() : nullptr);
        file.nodes.push_back(std::move(node.entry));
    }
}

void WriteEntry(std::string& out, const CQuestionRepository::QUESTION_ENTRY& entry) {
    using XmlStoreFile::AppendLine;
    using XmlStoreFile::Format;
    const CQuestion& question = entry.Question;
    AppendLine(out, "<Entry>");
    AppendLine(out, Format("   <ID>%d</ID>", static_cast<int>(entry.ID)));
    AppendLine(out, Format("   <ParentID>%d</ParentID>", static_cast<int>(entry.ParentID)));
    AppendLine(out, "   <GroupName>" + EscapeMarkup(entry.GroupName, EMarkupQuotes::Kept) +
                        "</GroupName>");
    AppendLine(out, Format("   <IsGroup>%s</IsGroup>", entry.IsGroup ? "TRUE" : "FALSE"));
    AppendLine(out, "   <Question>");
    AppendLine(out, Format("%s<ID>%d</ID>", kQuestionIndent, static_cast<int>(question.GetID())));
    AppendLine(out, kQuestionIndent +
                        ("<Prompt>" + EscapeMarkup(question.GetPrompt(), EMarkupQuotes::Kept)) +
                        "</Prompt>");
    AppendLine(out, Format("%s<EvenBias>%.2f</EvenBias>", kQuestionIndent, question.GetBias()));
    AppendLine(out, Format("%s<IsScaledType>%s</IsScaledType>", kQuestionIndent,
                           question.IsScaled() ? "TRUE" : "FALSE"));
    AppendLine(out, "   </Question>");
    AppendLine(out, "</Entry>");
}

} // namespace

CQuestionRepository::QUESTION_ENTRY::QUESTION_ENTRY()
    : ID(0), ParentID(-1), Question(-1), IsGroup(0) {}

// A repository that was never read, or was cleared since, writes nothing: the
// file may hold questions this run never saw. Nor does one whose questions are
// as this copy last read or wrote them: other users of the machine share the
// file and may have saved theirs meanwhile.
void CQuestionRepository::DeleteInstance() {
    CQuestionRepository* repository = FindInstance();
    if (repository != nullptr && repository->m_loaded && !repository->m_entries.empty() &&
        repository->Text() != repository->m_storedText)
        repository->Save(nullptr);
    delete repository;
}

CQuestionRepository::CQuestionRepository()
    : m_lock(new (std::nothrow) CKWLoggedSemaphore("SCORE_FORM_MANAGER", false)), m_cursor(-1),
      m_loaded(false) {
    if (!m_lock)
        KWTRACE_ERROR(("Failed to allocate memory for file list semaphore."));
}

CQuestionRepository::~CQuestionRepository() {
    m_entries.clear();
    delete m_lock;
}

BOOL CQuestionRepository::Load(const char* path) {
    m_loaded = true;
    CKWString file = PathOrDefault(path);
    COXParser parser;
    if (file.IsEmpty() || !parser.ParseFile(file)) {
        KWTRACE(("Question repository not read from %s", static_cast<const char*>(file)));
        return FALSE;
    }
    m_cursor = -1;
    FileNodes added;
    ReadEntries(*this, parser.GetRoot(), added);
    std::vector<int> held;
    for (const auto& entry : m_entries)
        held.push_back(entry->ID);
    const std::vector<CRecordIdsRead::RECORD> ids = added.ids.Assign(held);
    for (size_t i = 0; i < ids.size(); ++i) {
        QUESTION_ENTRY& entry = *added.nodes[i];
        entry.ID = ids[i].ID;
        if (ids[i].ParentRead)
            entry.ParentID = ids[i].ParentID;
        if (ids[i].Renumbered)
            KWTRACE_ERROR(("%s: \"%s\", read with the ID \"%s\", takes the ID %d.",
                           static_cast<const char*>(file),
                           static_cast<const char*>(entry.GroupName), added.ids.IdText(i),
                           static_cast<int>(entry.ID)));
    }
    CKWSemaphoreGuard hold(m_lock, __FILE__, __LINE__);
    for (auto& entry : added.nodes)
        m_entries.push_back(std::move(entry));
    NoteStored(file);
    return TRUE;
}

BOOL CQuestionRepository::Save(const char* path) {
    if (m_entries.empty())
        return FALSE;
    const CKWString file = PathOrDefault(path);
    if (!XmlStoreFile::Replace(file, Text()))
        return FALSE;
    NoteStored(file);
    return TRUE;
}

std::string CQuestionRepository::Text() const {
    std::string out = XmlStoreFile::kDeclaration;
    XmlStoreFile::AppendLine(out, "<QuestionRepositoryData>");
    for (const auto& entry : m_entries)
        WriteEntry(out, *entry);
    XmlStoreFile::AppendLine(out, "</QuestionRepositoryData>");
    return out;
}

void CQuestionRepository::NoteStored(const CKWString& file) {
    if (file.CompareNoCase(GetQuestionsFilePath()) == 0)
        m_storedText = Text();
}

void CQuestionRepository::Clear() {
    CKWSemaphoreGuard hold(m_lock, __FILE__, __LINE__);
    m_entries.clear();
    m_cursor = -1;
    m_loaded = false;
}

LONG CQuestionRepository::GetNextID() const {
    std::vector<int> taken;
    for (const auto& entry : m_entries)
        taken.push_back(entry->ID);
    const std::vector<int> free = FreeRecordIds(std::move(taken), 1);
    return free.empty() ? -1 : free.front();
}

BOOL CQuestionRepository::Exists(LONG id) const {
    return Find(id) != nullptr;
}

BOOL CQuestionRepository::HasChildren(LONG id) const {
    for (const auto& entry : m_entries) {
        if (entry->ParentID == id)
            return TRUE;
    }
    return FALSE;
}

CQuestionRepository::QUESTION_ENTRY* CQuestionRepository::Find(LONG id) const {
    for (const auto& entry : m_entries) {
        if (entry->ID == id)
            return entry.get();
    }
    return nullptr;
}

BOOL CQuestionRepository::GetEntry(LONG id, QUESTION_ENTRY& out) const {
    CKWSemaphoreGuard hold(m_lock, __FILE__, __LINE__);
    const QUESTION_ENTRY* entry = Find(id);
    if (!entry)
        return FALSE;
    out = *entry;
    return TRUE;
}

BOOL CQuestionRepository::Add(const QUESTION_ENTRY& entry) {
    if (Exists(entry.ID))
        return FALSE;
    m_entries.push_back(std::make_unique<QUESTION_ENTRY>(entry));
    return TRUE;
}

BOOL CQuestionRepository::Remove(LONG id) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if ((*it)->ID == id) {
            m_entries.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

// The cursor moves to the match, or to -1 when none is left.
CQuestionRepository::QUESTION_ENTRY* CQuestionRepository::Scan(size_t start, LONG key, int kind) {
    m_cursor = -1;
    if (kind != FIND_BY_ID && kind != FIND_BY_PARENT)
        return nullptr;
    CKWSemaphoreGuard hold(m_lock, __FILE__, __LINE__);
    for (size_t i = start; i < m_entries.size(); ++i) {
        QUESTION_ENTRY* entry = m_entries[i].get();
        if ((kind == FIND_BY_ID ? entry->ID : entry->ParentID) == key) {
            m_cursor = static_cast<int>(i);
            return entry;
        }
    }
    return nullptr;
}

CQuestionRepository::QUESTION_ENTRY* CQuestionRepository::FindFirst(LONG key, int kind) {
    return Scan(0, key, kind);
}

CQuestionRepository::QUESTION_ENTRY* CQuestionRepository::FindNext(LONG key, int kind) {
    if (m_cursor < 0)
        return nullptr;
    return Scan(static_cast<size_t>(m_cursor) + 1, key, kind);
}
