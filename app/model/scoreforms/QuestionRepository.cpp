// QuestionRepository.cpp: the predefined-question store and its file, and the
// merge of its saves with other copies' (see QuestionRepository.h).
#include "QuestionRepository.h"

#include "AppPaths.h"

#include "Common/KWSemaphore.h"
#include "Common/MarkupText.h"
#include "Common/OXParser.h"
#include "Common/TraceLog.h"
#include "Common/XmlStoreFile.h"
#include "RecordIds.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <utility>

namespace {

const char kQuestionIndent[] = "      ";
const char kRootName[] = "QuestionRepositoryData";
// The root's attribute that gives the lowest node ID the file has never used.
const char kMarkAttribute[] = "NextID";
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
    std::vector<std::string> born; // each node's "Born"; "" for none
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
        const COXAttribute* born = element->FindAttribute("Born", 0);
        file.born.push_back(born ? born->GetValueText() : "");
    }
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

// The file's text for the nodes, with the lineage and each node's "Born" (""
// for none; RecordIdentity.h).
std::string Text(const std::vector<Node>& nodes, int mark,
                 const SFileLineage& lineage = SFileLineage(),
                 const std::vector<std::string>& born = std::vector<std::string>()) {
    std::string out = XmlStoreFile::kDeclaration;
    const std::string root = XmlStoreFile::Format("<%s %s=\"%d\"", kRootName, kMarkAttribute, mark);
    XmlStoreFile::AppendLine(out, root + LineageAttributes(lineage) + ">");
    for (size_t i = 0; i < nodes.size(); ++i) {
        std::string entry;
        WriteEntry(entry, nodes[i]);
        out += WithBorn(entry, "<Entry>", i < born.size() ? born[i] : std::string());
    }
    XmlStoreFile::AppendLine(out, XmlStoreFile::Format("</%s>", kRootName));
    return out;
}

std::string QuestionText(const CQuestion& question) {
    std::string out;
    WriteQuestion(out, question);
    return out;
}

} // namespace

SQuestionNode::SQuestionNode() : ID(0), ParentID(-1), Question(-1), IsGroup(0) {}

// Nodes compare as the file keeps them.
std::string CQuestionRepository::TextOf(const Node& node) const {
    std::string out;
    WriteEntry(out, node);
    return out;
}

Node CQuestionRepository::MergeOne(const Node& base, const Node& ours, const Node& theirs) const {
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
void CQuestionRepository::AdoptStrays(NODES& nodes) const {
    std::unordered_set<long> ids;
    for (const Node& node : nodes)
        ids.insert(node.ID);
    for (Node& node : nodes) {
        if (node.ParentID != -1 && !ids.count(node.ParentID)) {
            KWTRACE_ERROR(("Question node \"%s\" moves to the top level: its group %d is gone.",
                           static_cast<const char*>(node.GroupName),
                           static_cast<int>(node.ParentID)));
            node.ParentID = -1;
        }
    }
}

// The file's nodes in file order, with their IDs: one that the file gives no
// ID, or one that a node before it or held has, takes a free one above the
// file's NextID, logged, and the nodes below it follow it.
CQuestionRepository::READ CQuestionRepository::ReadFile(const CKWString& file,
                                                        bool skipHeld) const {
    COXParser parser;
    const ESharedRead parsed = XmlStoreFile::Parse(file, parser);
    return ReadParsed(parsed, parser, file, skipHeld);
}

CQuestionRepository::READ CQuestionRepository::ReadShared(const std::string&, COXParser& parsed) {
    return ReadParsed(ESharedRead::Read, parsed, GetQuestionsFilePath(), false);
}

std::string CQuestionRepository::TextShared(const NODES& nodes, int mark,
                                            const SFileLineage& lineage,
                                            const std::vector<std::string>& born) const {
    return Text(nodes, mark, lineage, born);
}

CQuestionRepository::READ CQuestionRepository::ReadParsed(ESharedRead parsed, COXParser& parser,
                                                          const CKWString& file,
                                                          bool skipHeld) const {
    READ read;
    read.result = parsed;
    // A file of another root (another program's, a page saved under its
    // name) holds no nodes: it is no file whose every node was deleted.
    if (read.result == ESharedRead::Read && !HasRoot(parser, kRootName))
        read.result = ESharedRead::Damaged;
    if (read.result != ESharedRead::Read) {
        KWTRACE(("Question repository not read from %s", static_cast<const char*>(file)));
        return read;
    }
    const COXParserElement* root = DocumentElement(parser);
    const COXAttribute* next = root ? root->FindAttribute(kMarkAttribute, 0) : nullptr;
    if (next)
        ReadRecordId(next->GetValueText(), read.mark);
    read.lineage = ReadLineage(root);
    FileNodes added;
    ReadEntries(skipHeld ? this : nullptr, parser.GetRoot(), added);
    std::vector<int> held;
    if (skipHeld) {
        for (const auto& entry : m_entries)
            held.push_back(entry->ID);
    }
    const std::vector<CRecordIdsRead::RECORD> ids = added.ids.Assign(held, read.mark);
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
        read.records.push_back(entry);
        read.born.push_back(added.born[i]);
    }
    return read;
}

// A repository that was never read, or was cleared since, writes nothing: the
// merge would take every node it holds for this copy's new one.
SSharedOutcome CQuestionRepository::SaveIfChanged() {
    if (!m_loaded || !IsChanged()) {
        SSharedOutcome nothing;
        nothing.saved = true;
        return nothing;
    }
    return Save(nullptr);
}

bool CQuestionRepository::IsChanged() const {
    const CKWString file = GetQuestionsFilePath();
    return !SameRecords(Nodes(), BaseOf(CString(file)));
}

CQuestionRepository::CQuestionRepository()
    : CSharedRecordFile<SQuestionNode>("predefined questions"),
      m_lock(new (std::nothrow) CKWLoggedSemaphore("SCORE_FORM_MANAGER", false)), m_cursor(-1),
      m_loaded(false) {
    if (!m_lock)
        KWTRACE_ERROR(("Failed to allocate memory for file list semaphore."));
}

CQuestionRepository::~CQuestionRepository() {
    m_entries.clear();
    delete m_lock;
}

// The default path is read under its lock, its unreadable file set aside; a
// default path without a file to read holds no nodes this copy knows of.
SSharedOutcome CQuestionRepository::Load(const char* path) {
    m_loaded = true;
    const CKWString file = PathOrDefault(path);
    READ read;
    SSharedOutcome outcome;
    if (file.CompareNoCase(GetQuestionsFilePath()) == 0) {
        read = LoadShared(CString(file), NODES(), outcome);
    } else {
        read = ReadFile(file, true);
        outcome.read = read.result;
    }
    if (read.result != ESharedRead::Read)
        return outcome;
    m_cursor = -1;
    CKWSemaphoreGuard hold(m_lock, __FILE__, __LINE__);
    for (const QUESTION_ENTRY& node : read.records) {
        NoteUsed(node.ID);
        // An import brings in the nodes that are new.
        if (!Find(node.ID))
            m_entries.push_back(std::make_unique<QUESTION_ENTRY>(node));
    }
    return outcome;
}

SSharedOutcome CQuestionRepository::Save(const char* path) {
    const CKWString file = PathOrDefault(path);
    if (file.CompareNoCase(GetQuestionsFilePath()) != 0) {
        SSharedOutcome exported;
        const NODES nodes = Nodes();
        exported.saved =
            !nodes.empty() &&
            XmlStoreFile::Replace(file, Text(nodes, std::max(Mark(), MarkAbove(nodes))));
        return exported;
    }
    const SAVE save = SaveShared(CString(file), Nodes());
    if (save.saved) {
        FollowMoves(m_entries, save);
        TakeNodes(save.records);
    }
    return save.outcome;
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

void CQuestionRepository::Clear() {
    CKWSemaphoreGuard hold(m_lock, __FILE__, __LINE__);
    m_entries.clear();
    m_cursor = -1;
    m_loaded = false;
}

LONG CQuestionRepository::GetNextID() const {
    std::vector<int> held;
    for (const auto& entry : m_entries)
        held.push_back(entry->ID);
    return NextId(held);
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
    NoteUsed(entry.ID);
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
