// The lexicographic loop over pooled objectives after a top-level LP solve,
// and the solve-state marks that callback queries read during a solve.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mip/cuts/cutpool.h"
#include "model/record/model.h"
#include "solve_fixture.h"

namespace {

using solve_test::DenseLp;
using solve_test::SolveTest;

// x + y + z <= 4, x + y >= 1, 0 <= x, y, z <= 10, objective constant 5.
// Lexicographically: the model's objective x + y first (optimum 1), then
// rank 1 "maximise z" with x + y held at 1 (z = 3), then rank 2 "minimise
// x" with z held at 3 as well (x = 0, y = 1). The same problem is posed
// once for a minimising and once for a maximising model.
struct LexCase {
  const char* name;
  int sense;                      // the model's sense
  std::vector<double> c;          // the model's own objective
  double own_value;               // its optimum without the constant
  double rank1_value, rank2_value;  // achieved values in the model's sense
};

class ObjectiveLoopTest : public SolveTest, public ::testing::WithParamInterface<LexCase> {
 protected:
  DenseLp Lp(int sense, std::vector<double> c) const {
    return DenseLp{"lex", sense, {{1, 1, 1}, {1, 1, 0}}, {'L', 'G'}, {4, 1}, std::move(c),
                   {0, 0, 0}, {10, 10, 10}, 2, 0.0, 5.0};
  }
};

TEST_P(ObjectiveLoopTest, ThreeObjectivesInRankOrder) {
  const LexCase& lc = GetParam();
  ASSERT_EQ(Lp(lc.sense, lc.c).load(model_), 0);
  const double min_x[3] = {1, 0, 0}, max_z[3] = {0, 0, 1};
  ASSERT_EQ(PMaddObjPool(model_, min_x, 1, 2, 1e-9), 0);   // rank 2
  ASSERT_EQ(PMaddObjPool(model_, max_z, -1, 1, 1e-9), 0);  // rank 1
  int status = 0;
  ASSERT_EQ(PMoptimize(model_, 0, &status), 0);

  // One stored solution per objective; the pool now lists them by rank.
  const int ranks[3] = {-1, 1, 2};
  const double values[3] = {lc.own_value, lc.rank1_value, lc.rank2_value};
  for (int i = 0; i < 3; ++i) {
    int count = -1;
    double rank = 0, value = 0;
    ASSERT_EQ(PMgetObjPoolNumSol(model_, i, &count), 0);
    EXPECT_EQ(count, 1) << i;
    ASSERT_EQ(PMgetObjPoolParam(model_, i, 11073, &rank), 0);
    EXPECT_EQ(rank, ranks[i]);
    ASSERT_EQ(PMgetObjPoolParam(model_, i, 11201, &value), 0);
    EXPECT_NEAR(value, values[i], 1e-6) << i;
  }

  // The model is as it was: objective, constant, sense, rows and pool.
  EXPECT_EQ(std::vector<double>(model_->objective, model_->objective + 3), lc.c);
  EXPECT_EQ(model_->objective_constant, 5.0);
  EXPECT_EQ(model_->pars.objsense, lc.sense);
  EXPECT_EQ(model_->n_cons, 2);
  EXPECT_EQ(model_->nonzero_count, 5);
  EXPECT_EQ(model_->cut_mark, 0);
  ASSERT_NE(model_->cut_pool, nullptr);
  EXPECT_EQ(model_->cut_pool->ncuts, 0);

  // The model's solution is the first objective's, with its constant.
  double pobj = 0;
  ASSERT_EQ(PMgetInfo(model_, PM_DINFO_POBJ, &pobj), 0);
  EXPECT_NEAR(pobj, lc.own_value + 5.0, 1e-6);
  std::vector<double> x(3);
  ASSERT_EQ(PMgetPrimalSolution(model_, x.data()), 0);
  EXPECT_NEAR(x[0] + x[1], 1.0, 1e-6);

  // The last level's point is the lexicographic optimum.
  ASSERT_EQ(PMloadSolutionAt(model_, 2, 0), 0);
  ASSERT_EQ(PMgetPrimalSolution(model_, x.data()), 0);
  EXPECT_NEAR(x[0], 0.0, 1e-6);
  EXPECT_NEAR(x[1], 1.0, 1e-6);
  EXPECT_NEAR(x[2], 3.0, 1e-6);
  ASSERT_EQ(PMloadSolutionAt(model_, 1, 0), 0);
  ASSERT_EQ(PMgetPrimalSolution(model_, x.data()), 0);
  EXPECT_NEAR(x[2], 3.0, 1e-6);
  EXPECT_NEAR(x[0] + x[1], 1.0, 1e-6);

  // A second solve starts over: the bound rows of the first run are gone.
  ASSERT_EQ(PMoptimize(model_, 0, &status), 0);
  ASSERT_EQ(PMloadSolutionAt(model_, 2, 0), 0);
  ASSERT_EQ(PMgetPrimalSolution(model_, x.data()), 0);
  EXPECT_NEAR(x[2], 3.0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Senses, ObjectiveLoopTest,
    ::testing::Values(LexCase{"Minimise", 1, {1, 1, 0}, 1.0, -3.0, 0.0},
                      LexCase{"Maximise", -1, {-1, -1, 0}, -1.0, 3.0, 0.0}),
    [](const ::testing::TestParamInfo<LexCase>& info) { return std::string(info.param.name); });

TEST_F(SolveTest, ObjectiveLoopRefusals) {
  const double c[2] = {1, 1};
  struct Case {
    const char* name;
    DenseLp lp;
    int removals;  // pooled objectives removed again before the solve
    int want;
  };
  const Case cases[] = {
      {"InfeasibleFirstSolve",
       DenseLp{"inf", 1, {{1, 1}, {1, 1}}, {'L', 'G'}, {1, 2}, {1, 0}, {0, 0}, {10, 10}, 3, 0.0},
       0, PMERR_INFO_NOT_AVAILABLE},
      {"EmptyPool",
       DenseLp{"ok", 1, {{1, 1}}, {'G'}, {1}, {1, 2}, {0, 0}, {10, 10}, 2, 1.0}, 2,
       PMERR_SOLPOOL_EMPTY},
  };
  for (const Case& k : cases) {
    pPMmodel m = Extra();
    ASSERT_EQ(k.lp.load(m), 0) << k.name;
    ASSERT_EQ(PMaddObjPool(m, c, 1, 1, 1e-9), 0);
    for (int r = 0; r < k.removals; ++r) ASSERT_EQ(PMremObjPool(m, 0), 0);
    int status = 0;
    EXPECT_EQ(PMoptimize(m, 0, &status), k.want) << k.name;
    int count = -1;
    if (k.want == PMERR_INFO_NOT_AVAILABLE) {
      // Nothing was solved beyond the first objective.
      ASSERT_EQ(PMgetObjPoolNumSol(m, 1, &count), 0);
      EXPECT_EQ(count, 0) << k.name;
    }
    EXPECT_EQ(m->n_cons, k.lp.rows()) << k.name;
  }
}

// ---------------------------------------------------------------------------
// Solve-state marks seen from the host's callback.

struct CallbackSeen {
  int location;
  int lp_running;
  int dual_running;
  int final_result;
  int query_rc;
  double pobj;
};

int Record(pPMmodel model, int location, void* data) {
  auto* seen = static_cast<std::vector<CallbackSeen>*>(data);
  CallbackSeen s{location, model->progress_marks.lp_solve_running,
                 model->progress_marks.dual_solve_running, model->progress_marks.final_result, 0,
                 0.0};
  s.query_rc = PMgetCallbackInfo(model, location, PM_DINFO_POBJ, &s.pobj);
  seen->push_back(s);
  return 0;
}

TEST_F(SolveTest, CallbacksSeeTheMarksOfTheRunningPath) {
  // min -x - y, x + 2y <= 4, 3x + y <= 6: optimum -2.8.
  const DenseLp lp{"marks", 1, {{1, 2}, {3, 1}}, {'L', 'L'}, {4, 6}, {-1, -1}, {0, 0}, {10, 10},
                   2, -2.8};
  for (int prob_to_solve : {0, 2}) {
    pPMmodel m = Extra();
    ASSERT_EQ(lp.load(m), 0);
    ASSERT_EQ(PMsetModelIntParameter(m, PM_IPARAM_PROB_TO_SOLVE, prob_to_solve), 0);
    std::vector<CallbackSeen> seen;
    ASSERT_EQ(PMsetCallback(m, Record, &seen), 0);
    int status = 0;
    ASSERT_EQ(PMoptimize(m, 0, &status), 0);
    ASSERT_EQ(status, 2);
    ASSERT_FALSE(seen.empty());
    // The closing call of the simplex run answers from the solution record
    // while the LP solve is marked running.
    bool closing_seen = false;
    for (const CallbackSeen& s : seen) {
      if ((s.location == 0 || s.location == 1) && s.final_result == 1 && s.lp_running == 1) {
        closing_seen = true;
        EXPECT_EQ(s.query_rc, 0);
        if (prob_to_solve == 0) EXPECT_NEAR(s.pobj, -2.8, 1e-9);
      }
    }
    std::string calls;
    for (const CallbackSeen& s : seen)
      calls += " (" + std::to_string(s.location) + " lp " + std::to_string(s.lp_running) +
               " dual " + std::to_string(s.dual_running) + " final " +
               std::to_string(s.final_result) + ")";
    // The explicit dual's inner solves are sub-solves whose closing calls
    // the callback frequency may skip; its own closing call is checked below.
    if (prob_to_solve == 0) EXPECT_TRUE(closing_seen) << calls;
    // The final call of PMoptimize: no LP running, answers from the record.
    const CallbackSeen& last = seen.back();
    EXPECT_EQ(last.location, 11);
    EXPECT_EQ(last.final_result, 1);
    EXPECT_EQ(last.lp_running, 0);
    EXPECT_EQ(last.dual_running, 0);
    EXPECT_EQ(last.query_rc, 0);
    EXPECT_NEAR(last.pobj, -2.8, 1e-9);
    if (prob_to_solve == 2) {
      // Calls during the explicit-dual solve see its mark; its closing call
      // comes after the mark is cleared and answers from the record.
      bool dual_seen = false;
      for (const CallbackSeen& s : seen) dual_seen = dual_seen || s.dual_running == 1;
      EXPECT_TRUE(dual_seen) << calls;
      ASSERT_GE(seen.size(), 2u);
      const CallbackSeen& closing = seen[seen.size() - 2];
      EXPECT_EQ(closing.final_result, 1) << calls;
      EXPECT_EQ(closing.dual_running, 0) << calls;
      EXPECT_NEAR(closing.pobj, -2.8, 1e-9);
    }
    // Nothing runs afterwards.
    EXPECT_EQ(m->progress_marks.lp_solve_running, 0);
    EXPECT_EQ(m->progress_marks.dual_solve_running, 0);
    EXPECT_EQ(m->progress_marks.final_result, 0);
  }
}

}  // namespace
