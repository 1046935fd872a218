// ScoringRes.h: the ids of the call-scoring resources that more than one
// window uses. Each scoring window keeps the ids only it uses in a header of
// its own.
#pragma once

// Dialog templates.
#define IDD_SCORE_CALL 3720 // "Score Call - Call file name"
#define IDD_MANAGE_CALL_SCORE_FORMS 3721
#define IDD_QUESTION_EDIT 3722        // "Edit question"
#define IDD_PREDEFINED_QUESTIONS 3723 // "Edit Predefined Questions"
#define IDD_CALL_SCORE_SETTINGS 3724  // "Call Score Forms Settings"

// Icons (16 x 16) shown beside the scorer, the bias and the total.
#define IDI_SCORE_USER 230
#define IDI_SCORE_BIAS 231
#define IDI_SCORE_TOTAL 232

// Toolbars.
#define IDR_CALLSCORE_TOOLBAR 228
#define IDR_QUESTIONS_TOOLBAR 243
#define IDR_FORMS_TOOLBAR 247
#define IDR_FORM_QUESTIONS_TOOLBAR 248

// The forms manager's commands; the question tree's toolbar shares the
// question commands.
#define ID_NEW_SCORE_FORM 32860
#define ID_NEW_QUESTION 32861
#define ID_EDIT_QUESTION 32862
#define ID_ADD_PREDEFINED_QUESTION 32863
#define ID_DELETE_QUESTION 32864
#define ID_EXPORT_FORMS 32885
#define ID_IMPORT_FORMS 32886
#define ID_SET_SCORE_LOCATION 33095

#ifndef RC_INVOKED
#include "CommandRanges.h"

namespace CommandIds {
inline constexpr unsigned kScoreForms[] = {
    ID_NEW_SCORE_FORM,  ID_NEW_QUESTION, ID_EDIT_QUESTION, ID_ADD_PREDEFINED_QUESTION,
    ID_DELETE_QUESTION, ID_EXPORT_FORMS, ID_IMPORT_FORMS,  ID_SET_SCORE_LOCATION,
};
} // namespace CommandIds

static_assert(CommandRanges::AllIn(CommandIds::kScoreForms, CommandRanges::kScoreForms),
              "a command of the score forms lies outside their ranges");
static_assert(CommandRanges::AllDistinct(CommandIds::kScoreForms),
              "two commands of the score forms share a number");
#endif // RC_INVOKED
