// test_ReportGuard.cpp: which report kinds a list with scores lets through.
// The score results and team reports look at the whole list and need no
// selected call; the assessments look at the selected call's person.
#include "native/gtest.h"

#include "ScoreTestForms.h"

namespace {

struct SGuardCase {
    const char* name;
    EReportKind kind;
    int selectedCall; // index in the list below, -1 for none
    bool built;
};

// ann's call 0 is scored; bob's call 1 is not; carl's call 2 shares ann's Caller ID.
class ReportGuardTest : public ::testing::TestWithParam<SGuardCase> {
protected:
    ReportGuardTest() : m_list({"Form"}) {
        m_list.Add(AnsweredCall("ann", "555", 1000000000, {5}));
        m_list.Add(UnscoredCall("bob", "777", 1000000100));
        m_list.Add(UnscoredCall("carl", "555", 1000000200));
    }
    CScoredTestList m_list;
};

TEST_P(ReportGuardTest, LetsThroughOnlyScoredScopes) {
    const SGuardCase& c = GetParam();
    CTestReport build(&m_list.list.Doc());
    build.SetReportKind(c.kind);
    build.SetSelectedCall(c.selectedCall);
    build.AnswerGroupDialog(IDOK, {"ann"});
    EXPECT_EQ(build.BuildReport(), c.built ? 1 : 0);
    EXPECT_EQ(build.guardMessages, c.built ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReportGuardTest,
    ::testing::Values(
        // A report asked for with no row selected still sees the list's scores.
        SGuardCase{"ScoresByUserWithoutSelection", kReportScoresByUser, -1, true},
        SGuardCase{"ScoresByCallerOnAnUnscoredCall", kReportScoresByCaller, 1, true},
        SGuardCase{"TeamWithoutSelection", kReportTeam, -1, true},
        SGuardCase{"AssessUserScored", kReportAssessmentsByUser, 0, true},
        SGuardCase{"AssessUserUnscored", kReportAssessmentsByUser, 1, false},
        SGuardCase{"AssessUserNoSelection", kReportAssessmentsByUser, -1, false},
        SGuardCase{"AssessUserSelectionPastTheEnd", kReportAssessmentsByUser, 3, false},
        // carl's own calls are unscored, but his Caller ID was scored on ann's.
        SGuardCase{"AssessCallerSharedWithAScoredCall", kReportAssessmentsByCaller, 2, true},
        SGuardCase{"AssessCallerUnscored", kReportAssessmentsByCaller, 1, false}),
    [](const ::testing::TestParamInfo<SGuardCase>& info) { return info.param.name; });

TEST(ReportGuard, AListWithoutScoresStopsEveryScoreKind) {
    CScoredTestList list({"Form"});
    list.Add(UnscoredCall("ann", "555", 1000000000));
    for (EReportKind kind : {kReportScoresByUser, kReportScoresByCaller, kReportAssessmentsByUser,
                             kReportAssessmentsByCaller, kReportTeam}) {
        CTestReport build(&list.list.Doc());
        build.SetReportKind(kind);
        build.SetSelectedCall(0);
        EXPECT_EQ(build.BuildReport(), 0) << kind;
        EXPECT_EQ(build.guardMessages, 1) << kind;
        EXPECT_EQ(build.Report().GetPageCount(), 0) << kind;
    }
}

TEST(ReportGuard, AKindOutsideTheNineBuildsNothing) {
    CReportTestList list;
    list.Add(SReportCall());
    CTestReport build(&list.Doc());
    build.SetReportKind(kReportKindCount);
    EXPECT_EQ(build.BuildReport(), 0);
    EXPECT_EQ(build.guardMessages, 0);
}

} // namespace
