// ScoreFileSave.cpp: the save of a recording's score file, whose owner for
// the shared-file sequence (SharedFile.h) is CScoredFileListEntry::CFileSave.
#include "ScoredFileListEntry.h"

#include "Common/MarkupText.h"
#include "Common/XmlStoreFile.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

const char kScoreFileRoot[] = "QuestionsScoringData";

namespace {

typedef CScoredFileListEntry::SCallScoreEntry SCallScoreEntry;
typedef std::vector<SCallScoreEntry> SCORES;

void WriteScore(std::string& out, const SCallScoreEntry& score) {
    using XmlStoreFile::AppendLine;
    using XmlStoreFile::Format;
    AppendLine(out, "<Entry>");
    if (score.UnreadFormID)
        AppendLine(out, "   <ID>" + EscapeMarkup(score.UnreadFormID->c_str(), EMarkupQuotes::Kept) +
                            "</ID>");
    else
        AppendLine(out, Format("   <ID>%d</ID>", static_cast<int>(score.FormID)));
    AppendLine(out,
               "   <UserName>" + EscapeMarkup(score.UserName, EMarkupQuotes::Kept) + "</UserName>");
    AppendLine(out, Format("   <Value>%.2f</Value>", score.Value));
    AppendLine(out, Format("   <Time>%d</Time>", static_cast<int>(score.Time)));
    AppendLine(out, "   <ScoredValues>");
    for (const ScoreData& answer : score.Answers) {
        AppendLine(out, "      <Entry>");
        AppendLine(out, Format("         <ID>%d</ID>", static_cast<int>(answer.QuestionID)));
        AppendLine(out, Format("         <Value>%d</Value>", static_cast<int>(answer.Value)));
        AppendLine(out, "      </Entry>");
    }
    AppendLine(out, "   </ScoredValues>");
    AppendLine(out, "</Entry>");
}

std::string ScoreFileText(const SCORES& scores) {
    std::string out = XmlStoreFile::kDeclaration;
    XmlStoreFile::AppendLine(out, std::string("<") + kScoreFileRoot + ">");
    for (const SCallScoreEntry& score : scores)
        WriteScore(out, score);
    XmlStoreFile::AppendLine(out, std::string("</") + kScoreFileRoot + ">");
    return out;
}

// Scores of one form (IsOfForm): two whose form IDs could not be read may
// give the same text, and are of none.
bool SameForm(const SCallScoreEntry& a, const SCallScoreEntry& b) {
    return !b.UnreadFormID && a.IsOfForm(b.FormID);
}

bool SameScore(const SCallScoreEntry& a, const SCallScoreEntry& b) {
    auto sameAnswer = [](const ScoreData& x, const ScoreData& y) {
        return x.QuestionID == y.QuestionID && x.Value == y.Value;
    };
    return SameForm(a, b) && std::strcmp(a.UserName, b.UserName) == 0 && a.Value == b.Value &&
           a.Time == b.Time &&
           std::equal(a.Answers.begin(), a.Answers.end(), b.Answers.begin(), b.Answers.end(),
                      sameAnswer);
}

template <class Scores> auto FindForm(Scores& scores, const SCallScoreEntry& score) {
    return std::find_if(scores.begin(), scores.end(),
                        [&score](const SCallScoreEntry& s) { return SameForm(s, score); });
}

} // namespace

// The file's scores are the content: the scores that the entry changed since
// it last read or wrote the file go on top of them, each in place of the
// file's score of its form, so that another reviewer's score of another form
// stays, and of the same form, the later save's.
class CScoredFileListEntry::CFileSave : public CSharedFileOwner<SCORES> {
public:
    CFileSave(const CScoredFileListEntry& entry, SCORES known)
        : CSharedFileOwner<SCORES>("scores of the call"), m_entry(entry),
          m_known(std::move(known)) {}

private:
    // Another program's file (another root) is damaged, never a file of no
    // scores.
    ESharedRead Parse(const std::string&, COXParser& parsed, SCORES& scores) override {
        const COXParserElement* root = DocumentElement(parsed);
        if (root == nullptr || (lstrcmpiA(root->GetName(), kScoreFileRoot) != 0 &&
                                lstrcmpiA(root->GetName(), "Entry") != 0))
            return ESharedRead::Damaged;
        ReadScores(parsed.GetRoot(), scores, m_entry.GetScoreFilePath());
        return scores.empty() ? ESharedRead::Nothing : ESharedRead::Read;
    }
    void Unread(SCORES& scores) override { scores = m_known; }
    bool Merge(SCORES& scores, std::string& text) override {
        for (const auto& ours : m_entry.m_scores) {
            // Read, never made here: the file keeps its own.
            if (ours->UnreadFormID)
                continue;
            const auto known = FindForm(m_known, *ours);
            if (known != m_known.end() && SameScore(*known, *ours))
                continue;
            const auto theirs = FindForm(scores, *ours);
            if (theirs != scores.end())
                *theirs = *ours;
            else
                scores.push_back(*ours);
        }
        text = ScoreFileText(scores);
        return true;
    }
    // The user asked for the save: the file may lack any of the scores.
    bool HasChanges() const override { return true; }
    // The scoring dialog stays open with them, for the next Save to try again.
    bool UnsavedText(std::string&) const override { return false; }
    // No later save of its own writes them: the dialog's next Save does, or
    // its Cancel drops them.
    CString KeptText() const override {
        return "The scores are still in the scoring dialog: press Save to try again, or Cancel "
               "to drop them.";
    }

    const CScoredFileListEntry& m_entry;
    const SCORES m_known;
};

SSharedOutcome CScoredFileListEntry::SaveScores() {
    SSharedOutcome outcome;
    if (m_scores.empty())
        return outcome;
    const CKWString path = GetScoreFilePath();
    if (path.IsEmpty()) {
        outcome.problem.Format("The scores of\n%s\ncould not be saved: its score file's path "
                               "would be too long.",
                               GetPath());
        return outcome;
    }
    // Scores known of another file (the score folder moved) say nothing of
    // this one: every score held goes on top of it.
    CFileSave save(*this, path.CompareNoCase(m_filePath) == 0 ? m_fileScores : SCORES());
    SCORES merged;
    outcome = CSharedFile::Save(CString(path), save, merged);
    if (outcome.saved) {
        TakeScores(merged);
        m_fileScores = std::move(merged);
        m_filePath = path;
    }
    return outcome;
}

void CScoredFileListEntry::TakeScores(const SCORES& scores) {
    m_scores.clear();
    for (const SCallScoreEntry& score : scores)
        m_scores.push_back(std::make_unique<SCallScoreEntry>(score));
    m_cursor = 0;
}
