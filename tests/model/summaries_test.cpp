// Solution summaries over a hand-made result: every figure comes from an
// information reader that answers from a table, so the tests fix exactly
// what a host would have read.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "model/record/model.h"
#include "model/info/summaries.h"
#include "model_fixture.h"
#include "pemlo.h"

namespace {

// The solved result: integer and double items; other keys are not available.
struct Result {
  std::map<int, int> ints;
  std::map<int, double> doubles;
};
Result g_result;

int read_table(ModelRecord*, int key, void* out) {
  if (auto it = g_result.ints.find(key); it != g_result.ints.end()) {
    *static_cast<int*>(out) = it->second;
    return 0;
  }
  if (auto it = g_result.doubles.find(key); it != g_result.doubles.end()) {
    *static_cast<double*>(out) = it->second;
    return 0;
  }
  return PMERR_INFO_NOT_AVAILABLE;
}

void capture(pPMmodel, const char* line, void* data) {
  static_cast<std::vector<std::string>*>(data)->push_back(line);
}

const char kErrorLine[] = "\nError in retrieving solution stats.\n";

class Summaries : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_EQ(PMsetModelLogfunc(model_, capture, &lines_), 0);
    ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_LP_PRINTLEVEL, 1), 0);
    ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_MIP_PRINTLEVEL, 0), 0);
    ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_NLP_PRINTLEVEL, 0), 0);
    g_result = {};
  }
  bool has(const std::string& line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
  }
  bool has_prefix(const std::string& prefix) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  }
  std::vector<std::string> lines_;
};

// A solved LP: method 1, 40 simplex iterations, primal 3.5 and dual 3.0.
Result solved_lp(int model_status) {
  Result r;
  r.ints = {{21502, 10}, {21500, 5}, {21501, 2}, {11212, 3},  {11210, 40}, {11209, 0},
            {11211, 0},  {11200, 1}, {11208, 1}, {11206, 1},  {11207, 1},  {11205, model_status}};
  r.doubles = {{11203, 0.0}, {11204, 1e-9}, {11201, 3.5}, {11202, 3.0}, {11245, 1.5}};
  return r;
}

TEST_F(Summaries, LpSummaryIsSilentAtBasePrintLevelZero) {
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_LP_PRINTLEVEL, 0), 0);
  g_result = solved_lp(1);
  EXPECT_EQ(pm::display_lp_summary(model_, read_table), 0);
  EXPECT_EQ(pm::PMI_DispSolStatsLP(model_), 0);
  EXPECT_TRUE(lines_.empty());
}

TEST_F(Summaries, LpSummaryShowsTheReadFigures) {
  g_result = solved_lp(2);
  EXPECT_EQ(pm::display_lp_summary(model_, read_table), 0);
  ASSERT_FALSE(lines_.empty());
  EXPECT_EQ(lines_.front(), "\n");
  EXPECT_TRUE(has("\nUsed Method        = 1 "));
  EXPECT_TRUE(has("\nUsed Time          = 3 "));
  EXPECT_TRUE(has("\nTime to Best       = 1.50 (49.98%)"));  // 100 * 1.5 / 3.001
  EXPECT_TRUE(has("\nRefactors (ok,stb) = 10 (50.00,20.00) "));
  EXPECT_TRUE(has("\nSimplex   Iters    = 40 "));
  EXPECT_TRUE(has("\nPrimal Objective   = 3.5 "));
  EXPECT_TRUE(has("\nDual   Objective   = 3 "));
  EXPECT_TRUE(has("\nDuality Gap        = 5.000000e-01 "));
  EXPECT_TRUE(has("\nDual   Infeas      = 1.000000e-09 "));
  EXPECT_EQ(lines_.back(), "\nBasic solution is optimal.\n");
}

TEST_F(Summaries, LpStatusSentences) {
  const std::pair<int, const char*> cases[] = {
      {1, "\nSolution is optimal.\n"},         {3, "\nModel is infeasible.\n"},
      {4, "\nModel is unbounded.\n"},           {5, "\nSolution is feasible.\n"},
      {6, "\nModel is infeasible or unbounded.\n"}, {7, "\nModel status is unknown (7).\n"},
      {8, "\nSolution is locally optimal.\n"},  {9, "\nModel is locally infeasible.\n"},
      {10, "\nStopped at cutoff objective.\n"}, {12, "\nModel status is unknown (12).\n"},
  };
  for (const auto& [status, sentence] : cases) {
    lines_.clear();
    g_result = solved_lp(status);
    pm::display_lp_summary(model_, read_table);
    ASSERT_FALSE(lines_.empty());
    EXPECT_EQ(lines_.back(), sentence) << status;
  }
}

TEST_F(Summaries, FailedReadsKeepDefaultsAndEndWithTheErrorLine) {
  g_result = solved_lp(1);
  g_result.doubles.erase(11201);  // primal objective
  g_result.ints.erase(21501);     // one LU count: both shares become 0
  g_result.doubles.erase(11245);  // no time to best: line omitted
  pm::display_lp_summary(model_, read_table);
  EXPECT_TRUE(has("\nPrimal Objective   = 12345600 "));
  EXPECT_TRUE(has("\nRefactors (ok,stb) = 10 (0.00,0.00) "));
  EXPECT_FALSE(has_prefix("\nTime to Best"));
  EXPECT_EQ(lines_.back(), kErrorLine);
  EXPECT_EQ(lines_[lines_.size() - 2], "\nSolution is optimal.\n");
}

TEST_F(Summaries, GopSentencesAndNumericalTrouble) {
  struct Case {
    int status;
    int last_error;
    const char* sentence;
  };
  const Case cases[] = {
      {1, 0, " Global optimum found\n"},        {8, 0, " Local optimum found\n"},
      {5, 0, " Feasible solution found\n"},     {4, 0, " Problem is unbounded\n"},
      {9, 0, " Problem is infeasible\n"},       {6, 2019, "Problem is numerically instable\n"},
      {6, 0, " Problem is not solved to completion\n"},
  };
  for (const Case& c : cases) {
    lines_.clear();
    model_->last_optim_error = c.last_error;
    g_result = {};
    g_result.ints = {{11605, c.status}, {21522, 8}, {21520, 2}, {21521, 1}};
    pm::display_gop_summary(model_, read_table);
    ASSERT_GE(lines_.size(), 3u);
    EXPECT_EQ(lines_[0], "\n\n");
    EXPECT_EQ(lines_[1], c.sentence) << c.status;
    EXPECT_TRUE(has(" Factors (ok,stb)             :                      8 (25.00,12.50)\n"));
    EXPECT_EQ(lines_.back(), kErrorLine);  // most items are missing here
  }
}

TEST_F(Summaries, GopWithoutStatusPrintsFiguresButNoSentence) {
  g_result.doubles = {{11600, 42.0}};
  pm::display_gop_summary(model_, read_table);
  ASSERT_GE(lines_.size(), 2u);
  EXPECT_EQ(lines_[1].rfind(" Objective value", 0), 0u);
  EXPECT_TRUE(has(" Objective value              :                     42\n"));
  EXPECT_TRUE(has(" Best Bound                   :                 -1e+30\n"));
}

TEST_F(Summaries, MipPerspectiveCutsAreListedButNotAdded) {
  model_->last_optim_error = 2019;
  g_result.ints = {{11300, 6}, {11373, 3}, {11312, 3}};
  g_result.doubles = {{11376, 1e30}, {11347, 10.0}};
  EXPECT_EQ(pm::display_mip_summary(model_, read_table), 0);
  ASSERT_GE(lines_.size(), 2u);
  EXPECT_EQ(lines_[0], "\n");
  EXPECT_EQ(lines_[1], "\nProblem is numerically unstable\n");
  EXPECT_TRUE(has("Cutting planes applied       :                      0 (3)\n"));
  EXPECT_TRUE(has("    + Perspective            :                      3\n"));
  EXPECT_FALSE(has_prefix("    + Gomory"));
  EXPECT_FALSE(has_prefix("Time to Best"));
  EXPECT_TRUE(has("Total Time (sec.)            :                     10\n"));
}

TEST_F(Summaries, MipCutTotalAndTimeToBest) {
  g_result.ints = {{11300, 1}, {11313, 2}, {11320, 5}, {11372, 1}, {11312, 8}};
  g_result.doubles = {{11376, 2.5}, {11347, 10.0}, {11301, 17.0}};
  pm::display_mip_summary(model_, read_table);
  EXPECT_EQ(lines_[1], "\nOptimum found\n");
  EXPECT_TRUE(has("Cutting planes applied       :                      8 (8)\n"));
  EXPECT_TRUE(has("    + GUB Covers             :                      2\n"));
  EXPECT_TRUE(has("    + Gomory                 :                      5\n"));
  EXPECT_TRUE(has("    + LP Rounding            :                      1\n"));
  EXPECT_TRUE(has("Time to Best (sec.)          :                    2.5 (25.00%)\n"));
  EXPECT_TRUE(has("Objective Value              :                     17\n"));
}

TEST_F(Summaries, MipInfeasibleSkipsObjectiveReads) {
  g_result.ints = {{11300, 3}};
  g_result.doubles = {{11301, 99.0}};
  pm::display_mip_summary(model_, read_table);
  EXPECT_EQ(lines_[1], "\nProblem is infeasible\n");
  EXPECT_TRUE(has("Objective Value              :                  1e+30\n"));
}

TEST_F(Summaries, NothingWithoutALogFunction) {
  ASSERT_EQ(PMsetModelLogfunc(model_, nullptr, nullptr), 0);
  g_result = solved_lp(1);
  pm::display_lp_summary(model_, read_table);
  pm::display_gop_summary(model_, read_table);
  pm::display_mip_summary(model_, read_table);
  EXPECT_TRUE(lines_.empty());
}

TEST_F(Summaries, CutTableShowsEnabledFamilies) {
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_MIP_CUTLEVEL_TOP, 6), 0);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_MIP_CUTLEVEL_TREE, 2), 0);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_MIP_PRINTLEVEL, 4), 0);
  EXPECT_EQ(pm::PMI_DisplayEnabledCutTypes(model_), 0);
  EXPECT_TRUE(lines_.empty());

  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_MIP_PRINTLEVEL, 5), 0);
  pm::PMI_DisplayEnabledCutTypes(model_);
  ASSERT_EQ(lines_.size(), 19u);  // title, 16 families, setting, blank
  EXPECT_EQ(lines_[0], "\nCUT TYPE                       ROOT     TREE  BITMASK");
  EXPECT_EQ(lines_[1], "\nPM_MIP_GUB_COVER_CUTS       Enabled  Enabled        2");
  EXPECT_EQ(lines_[2], "\nPM_MIP_FLOW_COVER_CUTS      Enabled Disabled        4");
  for (int k = 3; k <= 16; ++k)
    EXPECT_NE(lines_[k].find("Disabled Disabled"), std::string::npos) << lines_[k];
  EXPECT_EQ(lines_[17], "\nCURRENT SETTING                   6        2         ");
  EXPECT_EQ(lines_[18], "\n");
}

}  // namespace
