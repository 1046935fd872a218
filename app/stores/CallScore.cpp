// CallScore.cpp: the call-score store's file format and default tree.
#include "CallScore.h"

#include "Common/MarkupText.h"
#include "Common/OXParser.h"
#include "Common/TraceLog.h"
#include "Common/XmlStoreFile.h"

#include <string>

namespace {

// The root of the call-score tree and two groups to start from.
const CTreeStore::DEFAULTENTRY kDefaultGroups[] = {
    {0, -1, "Links to Scored Recordings..."},
    {1, 0, "Sample Sales Calls"},
    {2, 0, "Sample Customer Service"},
};

const char kRootName[] = "CallScoreData";
// The root's attribute that gives the lowest ID the file has never used.
const char kMarkAttribute[] = "NextID";
const char kLineageAttribute[] = "Lineage";
const char kKnownAttribute[] = "Known";
const char kBornAttribute[] = "Born";

const CTreeStore::LAYOUT kCallScoreLayout = {
    "CallScore",       // the lock's label
    "CallScore.xml",   // in the all-users configuration folder
    "CallScore",       // one record
    "call score tree", // as the user is told of an unreadable file
    kDefaultGroups,    // the content without a readable file
    sizeof(kDefaultGroups) / sizeof(kDefaultGroups[0]),
};

} // namespace

CCallScore::CCallScore() : CTreeStore(kCallScoreLayout) {}

// A file of another root is another program's: it holds no node of ours.
ESharedRead CCallScore::ReadRecords(const std::string&, COXParser& parser) {
    if (!HasRoot(parser, kRootName))
        return ESharedRead::Damaged;
    int mark = 0;
    SFileLineage lineage;
    if (const COXParserElement* root = DocumentElement(parser)) {
        const COXAttribute* next = root->FindAttribute(kMarkAttribute, 0);
        if (next)
            ReadRecordId(next->GetValueText(), mark);
        if (const COXAttribute* name = root->FindAttribute(kLineageAttribute, 0)) {
            lineage.named = true;
            lineage.lineage = name->GetValueText();
        }
        if (const COXAttribute* known = root->FindAttribute(kKnownAttribute, 0))
            lineage.known = ReadKnown(known->GetValueText());
    }
    NoteFileMark(mark, lineage);
    bool holdsContent = false;
    ReadNodes(parser.GetRoot(), holdsContent);
    if (m_entries.GetSize())
        return ESharedRead::Read;
    // Without a single node the tree would lack its root, where the scored
    // calls go, so the defaults come in; but a file with texts or nodes that
    // gave no record is the user's, not to be saved over.
    return holdsContent ? ESharedRead::Damaged : ESharedRead::Nothing;
}

// A CallScore element may sit at any depth below the root. holdsContent is
// set by any text and any CallScore element, read or not.
void CCallScore::ReadNodes(const COXParserElement* parent, bool& holdsContent) {
    for (int i = 0; i < parent->GetObjectCount(); ++i) {
        const COXParserObject* object = parent->GetObject(i);
        if (object->GetType() == COXParserObject::TYPE_TEXT ||
            object->GetType() == COXParserObject::TYPE_CDATA) {
            if (*object->GetText())
                holdsContent = true;
            continue;
        }
        if (object->GetType() != COXParserObject::TYPE_ELEMENT)
            continue;
        const auto* element = static_cast<const COXParserElement*>(object);
        if (lstrcmpiA(element->GetName(), "CallScore") != 0) {
            ReadNodes(element, holdsContent);
            continue;
        }
        holdsContent = true;
        std::string text;
        // A node without IsGroup is no node.
        if (!XmlStoreFile::ChildText(element, "IsGroup", text))
            continue;
        CALLSCOREENTRY entry{-1, -1, CString(), CString(), 0};
        entry.IsGroup = lstrcmpiA(text.c_str(), "TRUE") == 0 ? 1 : 0;
        std::string id, parent;
        const bool hasId = XmlStoreFile::ChildText(element, "ID", id);
        const bool hasParent = XmlStoreFile::ChildText(element, "ParentID", parent);
        if (XmlStoreFile::ChildText(element, "Name", text))
            entry.Name = text.c_str();
        if (XmlStoreFile::ChildText(element, "Target", text))
            entry.Target = text.c_str();
        const COXAttribute* born = element->FindAttribute(kBornAttribute, 0);
        AppendRead(entry, hasId ? id.c_str() : nullptr, hasParent ? parent.c_str() : nullptr,
                   born ? born->GetValueText() : nullptr);
    }
}

// Every group, a group made below a scorer (2) included, is written as TRUE.
std::string CCallScore::RecordsText(const RECORDS& records, int mark, const SFileLineage& lineage,
                                    const std::vector<std::string>& born) const {
    using XmlStoreFile::AppendLine;
    using XmlStoreFile::Format;
    std::string out = XmlStoreFile::kDeclaration;
    std::string root = Format("<%s %s=\"%d\"", kRootName, kMarkAttribute, mark);
    if (lineage.named)
        root += Format(" %s=\"%s\"", kLineageAttribute,
                       EscapeMarkup(lineage.lineage.c_str(), EMarkupQuotes::Escaped).c_str());
    if (!lineage.known.empty())
        root +=
            Format(" %s=\"%s\"", kKnownAttribute,
                   EscapeMarkup(KnownText(lineage.known).c_str(), EMarkupQuotes::Escaped).c_str());
    AppendLine(out, root + ">");
    for (size_t i = 0; i < records.size(); ++i) {
        const CALLSCOREENTRY& entry = records[i];
        if (i < born.size() && !born[i].empty())
            AppendLine(out, Format("<CallScore %s=\"%s\">", kBornAttribute,
                                   EscapeMarkup(born[i].c_str(), EMarkupQuotes::Escaped).c_str()));
        else
            AppendLine(out, "<CallScore>");
        AppendLine(out, Format("   <ID>%d</ID>", entry.ID));
        AppendLine(out, Format("   <ParentID>%d</ParentID>", entry.ParentID));
        AppendLine(out, "   <Name>" + EscapeMarkup(entry.Name, EMarkupQuotes::Kept) + "</Name>");
        AppendLine(out,
                   "   <Target>" + EscapeMarkup(entry.Target, EMarkupQuotes::Kept) + "</Target>");
        AppendLine(out, Format("   <IsGroup>%s</IsGroup>", entry.IsGroup ? "TRUE" : "FALSE"));
        AppendLine(out, "</CallScore>");
    }
    AppendLine(out, Format("</%s>", kRootName));
    return out;
}

// A form's group and a scorer's by name, a call link by its recording.
bool CCallScore::IsSameNew(const CALLSCOREENTRY& ours, const CALLSCOREENTRY& theirs) const {
    if ((ours.IsGroup != 0) != (theirs.IsGroup != 0))
        return false;
    return ours.IsGroup ? ours.Name == theirs.Name : ours.Target.CompareNoCase(theirs.Target) == 0;
}
