// QuestionRepository.cpp: the predefined-question store and its file, and the
// merge of its saves with other copies' (see QuestionRepository.h).
#include "QuestionRepository.h"

#include "AppPaths.h"
#include "RecordMerge.h"

#include "Common/CrossProcessLock.h"
#include "Common/KWSemaphore.h"
#include "Common/MarkupText.h"
#include "Common/OXParser.h"
#include "Common/TraceLog.h"
#include "RecordIds.h"
#include "Common/XmlStoreFile.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

namespace {

const char kQuestionIndent[] = "      ";
typedef CQuestionRepository::QUESTION_ENTRY Node;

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
// (when one is given) holds is not added: an import brings in the nodes that
// are new. Every other node is, one whose ID is no number, or that of a node
// before it, with a free ID (RecordIds.h).
void ReadEntries(const CQuestionRepository* store, const COXParserElement* parent,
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
        if (store && node.hasId && ReadRecordId(node.id.c_str(), id) && store->Exists(id))
            continue;
        file.ids.Note(node.hasId ? node.id.c_str() : nullptr,
                      node.hasParent ? node.parent.c_str() : nullptr);
        file.nodes.push_back(std::move(node.entry));
    }
}

// The file's nodes in file order (those whose ID store holds skipped, when a
// store is given), with their IDs: one that the file gives no ID, or one that
// a node before it or held has, takes a free one, logged, and the nodes below
// it follow it. False when the file does not parse.
bool ReadFile(const CKWString& file, const CQuestionRepository* store, const std::vector<int>& held,
              std::vector<std::unique_ptr<Node>>& nodes) {
    COXParser parser;
    if (file.IsEmpty() || !parser.ParseFile(file)) {
        KWTRACE(("Question repository not read from %s", static_cast<const char*>(file)));
        return false;
    }
    FileNodes added;
    ReadEntries(store, parser.GetRoot(), added);
    const std::vector<CRecordIdsRead::RECORD> ids = added.ids.Assign(held);
    for (size_t i = 0; i < ids.size(); ++i) {
        Node& entry = *added.nodes[i];
        entry.ID = ids[i].ID;
        if (ids[i].ParentRead)
            entry.ParentID = ids[i].ParentID;
        if (ids[i].Renumbered)
            KWTRACE_ERROR(("%s: \"%s\", read with the ID \"%s\", takes the ID %d.",
                           static_cast<const char*>(file),
                           static_cast<const char*>(entry.GroupName), added.ids.IdText(i),
                           static_cast<int>(entry.ID)));
    }
    nodes = std::move(added.nodes);
    return true;
}

void WriteQuestion(std::string& out, const CQuestion& question) {
    using XmlStoreFile::AppendLine;
    using XmlStoreFile::Format;
    AppendLine(out, "   <Question>");
    AppendLine(out, Format("%s<ID>%d</ID>", kQuestionIndent, static_cast<int>(question.GetID())));
    AppendLine(out, kQuestionIndent +
                        ("<Prompt>" + EscapeMarkup(question.GetPrompt(), EMarkupQuotes::Kept)) +
                        "</Prompt>");
    AppendLine(out, Format("%s<EvenBias>%.2f</EvenBias>", kQuestionIndent, question.GetBias()));
    AppendLine(out, Format("%s<IsScaledType>%s</IsScaledType>", kQuestionIndent,
                           question.IsScaled() ? "TRUE" : "FALSE"));
    AppendLine(out, "   </Question>");
}

void WriteEntry(std::string& out, const Node& entry) {
    using XmlStoreFile::AppendLine;
    using XmlStoreFile::Format;
    AppendLine(out, "<Entry>");
    AppendLine(out, Format("   <ID>%d</ID>", static_cast<int>(entry.ID)));
    AppendLine(out, Format("   <ParentID>%d</ParentID>", static_cast<int>(entry.ParentID)));
    AppendLine(out, "   <GroupName>" + EscapeMarkup(entry.GroupName, EMarkupQuotes::Kept) +
                        "</GroupName>");
    AppendLine(out, Format("   <IsGroup>%s</IsGroup>", entry.IsGroup ? "TRUE" : "FALSE"));
    WriteQuestion(out, entry.Question);
    AppendLine(out, "</Entry>");
}

std::string Text(const std::vector<Node>& nodes) {
    std::string out = XmlStoreFile::kDeclaration;
    XmlStoreFile::AppendLine(out, "<QuestionRepositoryData>");
    for (const Node& entry : nodes)
        WriteEntry(out, entry);
    XmlStoreFile::AppendLine(out, "</QuestionRepositoryData>");
    return out;
}

// Nodes and questions compare as the file keeps them.
std::string NodeText(const Node& node) {
    std::string out;
    WriteEntry(out, node);
    return out;
}

std::string QuestionText(const CQuestion& question) {
    std::string out;
    WriteQuestion(out, question);
    return out;
}

bool SameNodes(const std::vector<Node>& a, const std::vector<Node>& b) {
    return SameRecords(a, b, NodeText);
}

long NodeId(const Node& node) {
    return node.ID;
}

// The node as the file holds it, with each field that this copy changed
// since base taken from ours.
Node MergedNode(const Node& base, const Node& ours, const Node& theirs) {
    Node merged = theirs;
    if (ours.ParentID != base.ParentID)
        merged.ParentID = ours.ParentID;
    if (ours.GroupName != base.GroupName)
        merged.GroupName = ours.GroupName;
    if (ours.IsGroup != base.IsGroup)
        merged.IsGroup = ours.IsGroup;
    if (QuestionText(ours.Question) != QuestionText(base.Question))
        merged.Question = ours.Question;
    return merged;
}

// A node below a parent that no longer is (another copy removed the group)
// moves to the top level: the tree shows only what it reaches from there.
void AdoptStrays(std::vector<Node>& nodes) {
    const std::unordered_set<long> ids = RecordIdSet(nodes, NodeId);
    for (Node& node : nodes) {
        if (node.ParentID != -1 && !ids.count(node.ParentID)) {
            KWTRACE_ERROR(("Question node \"%s\" moves to the top level: its group %d is gone.",
                           static_cast<const char*>(node.GroupName),
                           static_cast<int>(node.ParentID)));
            node.ParentID = -1;
        }
    }
}

} // namespace

CQuestionRepository::QUESTION_ENTRY::QUESTION_ENTRY()
    : ID(0), ParentID(-1), Question(-1), IsGroup(0) {}

// A repository that was never read, or was cleared since, writes nothing: the
// merge would take every node it holds for this copy's new one.
BOOL CQuestionRepository::SaveIfChanged() {
    if (!m_loaded || !IsChanged())
        return TRUE;
    return Save(nullptr);
}

bool CQuestionRepository::IsChanged() const {
    const CKWString file = GetQuestionsFilePath();
    return !SameNodes(Nodes(), file.CompareNoCase(m_storedPath) == 0 ? m_stored : NODES());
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

// A default path without a file to read holds no nodes this copy knows of.
BOOL CQuestionRepository::Load(const char* path) {
    m_loaded = true;
    const CKWString file = PathOrDefault(path);
    const bool isDefault = file.CompareNoCase(GetQuestionsFilePath()) == 0;
    std::vector<int> held;
    for (const auto& entry : m_entries)
        held.push_back(entry->ID);
    std::vector<std::unique_ptr<QUESTION_ENTRY>> added;
    if (!ReadFile(file, this, held, added)) {
        if (isDefault) {
            m_stored.clear();
            m_storedPath = file;
        }
        return FALSE;
    }
    m_cursor = -1;
    CKWSemaphoreGuard hold(m_lock, __FILE__, __LINE__);
    for (auto& entry : added)
        m_entries.push_back(std::move(entry));
    if (isDefault)
        NoteStored(file);
    return TRUE;
}

BOOL CQuestionRepository::Save(const char* path) {
    const CKWString file = PathOrDefault(path);
    if (file.CompareNoCase(GetQuestionsFilePath()) == 0)
        return SaveMerged(file);
    if (m_entries.empty())
        return FALSE;
    return XmlStoreFile::Replace(file, Text(Nodes())) ? TRUE : FALSE;
}

// Without a file to read (none, or one that does not parse, which the write
// then moves aside), no other copy changed anything this one knows of.
BOOL CQuestionRepository::SaveMerged(const CKWString& file) {
    CCrossProcessLock lock;
    if (!lock.AcquireBeside(file))
        return FALSE;
    const NODES base = file.CompareNoCase(m_storedPath) == 0 ? m_stored : NODES();
    const NODES ours = Nodes();
    std::vector<std::unique_ptr<QUESTION_ENTRY>> read;
    const bool readable = ReadFile(file, nullptr, std::vector<int>(), read);
    NODES theirs;
    for (const auto& node : read)
        theirs.push_back(*node);
    if (!readable)
        theirs = base;
    if (SameNodes(ours, base)) {
        // Nothing of this copy's to write: the file's nodes become its own.
        if (readable && !SameNodes(theirs, ours))
            TakeNodes(theirs);
        NoteStored(file);
        return TRUE;
    }
    const auto moved = TakeFreshIds(base, ours, theirs, NodeId, [](const std::vector<long>& taken) {
        const std::vector<int> free =
            FreeRecordIds(std::vector<int>(taken.begin(), taken.end()), 1);
        return free.empty() ? -1L : static_cast<long>(free.front());
    });
    // This copy's nodes that it put below a renumbered node (its new ones, or
    // those it moved there) follow it.
    const std::unordered_map<long, const QUESTION_ENTRY*> known = [&base] {
        std::unordered_map<long, const QUESTION_ENTRY*> index;
        for (const QUESTION_ENTRY& node : base)
            index.emplace(node.ID, &node);
        return index;
    }();
    NODES mine = ours;
    for (QUESTION_ENTRY& node : mine) {
        const auto parent = moved.find(node.ParentID);
        const auto before = known.find(node.ID);
        if (parent != moved.end() &&
            (before == known.end() || before->second->ParentID != node.ParentID))
            node.ParentID = parent->second;
    }
    for (QUESTION_ENTRY& node : mine) {
        const auto to = moved.find(node.ID);
        if (to != moved.end()) {
            KWTRACE_ERROR(("Question node \"%s\" takes the ID %ld: another copy saved a node "
                           "with its ID %d.",
                           static_cast<const char*>(node.GroupName), to->second,
                           static_cast<int>(node.ID)));
            node.ID = to->second;
        }
    }
    NODES merged = MergeRecords(base, mine, theirs, NodeId, MergedNode);
    AdoptStrays(merged);
    if ((!readable || !SameNodes(merged, theirs)) && !XmlStoreFile::Replace(file, Text(merged)))
        return FALSE;
    // The nodes keep their objects, a renumbered one too.
    for (const auto& node : m_entries) {
        const auto to = moved.find(node->ID);
        if (to != moved.end())
            node->ID = to->second;
    }
    TakeNodes(merged);
    NoteStored(file);
    return TRUE;
}

CQuestionRepository::NODES CQuestionRepository::Nodes() const {
    NODES nodes;
    for (const auto& entry : m_entries)
        nodes.push_back(*entry);
    return nodes;
}

void CQuestionRepository::TakeNodes(const NODES& nodes) {
    CKWSemaphoreGuard hold(m_lock, __FILE__, __LINE__);
    std::vector<std::unique_ptr<QUESTION_ENTRY>> taken;
    for (const QUESTION_ENTRY& node : nodes) {
        auto held = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&node](const auto& mine) { return mine && mine->ID == node.ID; });
        if (held == m_entries.end()) {
            taken.push_back(std::make_unique<QUESTION_ENTRY>(node));
            continue;
        }
        **held = node;
        taken.push_back(std::move(*held));
    }
    m_entries = std::move(taken);
    m_cursor = -1;
}

void CQuestionRepository::NoteStored(const CKWString& file) {
    m_stored = Nodes();
    m_storedPath = file;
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
