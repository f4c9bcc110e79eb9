// Small LPs, one per reduction of the LP presolve, each solved with and
// without the presolve: same objective, an optimal basis of the original
// model, and the reduction visible in the reduced sizes. Then the outcomes
// of the presolve itself: infeasible and all-fixed verdicts, level 0, the
// keep-going mode, progress items and stops, the postsolve replayed twice,
// and the original model left as it was.
#include <gtest/gtest.h>

#include <cstring>

#include "model/prep/prep_model.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "presolve/post/genpre_postsolve.h"
#include "presolve_lp.h"

namespace {

using pretest::Lp;

// An LP from dense rows: sense, costs, rows "a x (type) b", bounds.
Lp dense(int sense, std::vector<double> cost, std::vector<std::vector<double>> rows,
         std::string types, std::vector<double> rhs, std::vector<double> lb,
         std::vector<double> ub) {
  Lp lp;
  lp.sense = sense;
  lp.cost = std::move(cost);
  lp.rtype = std::move(types);
  lp.rhs = std::move(rhs);
  lp.lb = std::move(lb);
  lp.ub = std::move(ub);
  lp.cols.assign(lp.cost.size(), {});
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = 0; j < rows[i].size(); ++j)
      if (rows[i][j] != 0.0) lp.cols[j].emplace_back(static_cast<int>(i), rows[i][j]);
  return lp;
}

constexpr double kInf = 1e30;

struct Case {
  const char* name;
  Lp lp;
  int level;
};

class PresolveReductions : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    int rc = 0;
    env_ = PMcreateEnv(&rc, nullptr);
    ASSERT_NE(env_, nullptr);
  }
  void TearDown() override { PMdeleteEnv(&env_); }
  pPMenv env_ = nullptr;
};

std::vector<Case> reduction_cases() {
  return {
      // x + y <= 0 with x, y >= 0 forces both to 0; the cost wants them up,
      // so the row's dual is not zero.
      {"forcing row", dense(1, {-1, -2, 1}, {{1, 1, 0}, {0, 1, 1}}, "LG", {0, 1},
                            {0, 0, 0}, {4, 4, 5}), 254},
      // 2x = 4 fixes x = 2 through the row, whose dual carries x's cost.
      {"singleton equation", dense(1, {3, 1}, {{2, 0}, {1, 1}}, "EG", {4, 3}, {0, 0},
                                   {3, 10}), 254},
      // z is free and alone in its equation: substituted out through it.
      {"free column singleton", dense(1, {1, 2, -1}, {{1, 1, 1}, {1, -1, 0}}, "EG", {5, -2},
                                      {0, 0, -kInf}, {10, 10, kInf}), 254},
      // z in [0, 100] is implied free by x + y + z = 5 with x, y in [0, 3].
      {"implied free singleton", dense(-1, {1, 2, 3}, {{1, 1, 1}, {1, -1, 0}}, "EG", {5, 1},
                                       {0, 0, 0}, {3, 3, 100}), 254},
      // x + y <= 10 can never bind with x, y in [0, 2]: its slack is free.
      {"redundant inequality", dense(1, {-1, -1}, {{1, 1}, {1, -1}}, "LE", {10, 0}, {0, 0},
                                     {2, 2}), 254},
      // Column 1 is twice column 0, cost too: merged and split again.
      {"duplicate columns", dense(1, {1, 2, 1}, {{1, 2, 1}, {-1, -2, 1}}, "GG", {3, -1},
                                  {0, 0, 0}, {1, 5, 10}), 254},
      // Column 1 is minus column 0 with minus its cost.
      {"duplicate columns, negative factor",
       dense(-1, {2, -2, 1}, {{1, -1, 1}, {3, -3, 0}}, "LL", {4, 6}, {0, 0, 0}, {5, 1, 1}), 254},
      // An empty column goes to the bound its cost wants; an empty row goes.
      {"empty column and row", dense(1, {1, -3, 1}, {{1, 0, 1}, {0, 0, 0}}, "GL", {2, 1},
                                     {0, -1, 0}, {5, 2, 5}), 254},
      // Everything fixed: the presolve solves the model alone.
      {"every column fixed", dense(1, {1, 1}, {{1, 0}, {0, 1}}, "EE", {1, 2}, {0, 0}, {5, 5}),
       254},
      // x's cost wants it down and it only uses up the slack of <= rows:
      // fixed at its lower bound (the level keeps the other passes off).
      {"dual fixing", dense(1, {2, -1, -1}, {{1, 1, 0}, {1, 0, 1}}, "LL", {4, 3}, {0, 0, 0},
                            {5, 3, 2}), 0x8},
      // Maximisation through a forcing row at its upper end.
      {"forcing row at the maximum", dense(-1, {1, 1, 1}, {{1, 1, 0}, {0, 1, 1}}, "GL", {6, 7},
                                           {0, 0, 0}, {3, 3, 9}), 254},
  };
}

TEST_P(PresolveReductions, SameOptimumAndAnOptimalBasis) {
  const Case c = reduction_cases()[static_cast<size_t>(GetParam())];
  const pretest::Solved off = pretest::solve(env_, c.lp, 0, 0);
  ASSERT_EQ(off.rc, 0) << c.name;
  ASSERT_EQ(off.status, 2) << c.name;
  for (int method : {1, 2}) {
    const pretest::Solved on = pretest::solve(env_, c.lp, c.level, method);
    const std::string what = std::string(c.name) + " method " + std::to_string(method);
    EXPECT_EQ(on.rc, 0) << what;
    EXPECT_EQ(on.status, 2) << what;
    EXPECT_NEAR(on.obj, off.obj, 1e-9 * std::max(1.0, std::fabs(off.obj))) << what;
    EXPECT_TRUE(on.reduced_rows < c.lp.m() || on.reduced_cols < c.lp.n())
        << what << ": nothing was reduced (" << on.reduced_rows << " x " << on.reduced_cols
        << ")";
    pretest::expect_optimal_basis(c.lp, on, what, 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PresolveReductions,
                         ::testing::Range(0, static_cast<int>(reduction_cases().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                           std::string name = reduction_cases()[static_cast<size_t>(info.param)].name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// The presolve called directly on a loaded model.
class PresolveDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    int rc = 0;
    env_ = PMcreateEnv(&rc, nullptr);
    ASSERT_NE(env_, nullptr);
  }
  void TearDown() override {
    if (reduced_) PMdeleteModel(&reduced_);
    pm::deallocate_poststack(&stack_);
    if (model_) PMdeleteModel(&model_);
    PMdeleteEnv(&env_);
  }
  void load(const Lp& lp) {
    model_ = pretest::load(env_, lp);
    ASSERT_NE(model_, nullptr);
  }
  int run(int level, int keep_going = 0, double time_limit = -1.0) {
    return pm::gen_pre(model_, &reduced_, &stack_, level, 1000, 1, &outcome_, 2, time_limit, 1,
                       1, keep_going, 1);
  }
  pPMenv env_ = nullptr;
  pPMmodel model_ = nullptr;
  ModelRecord* reduced_ = nullptr;
  post_stack stack_{};
  int outcome_ = 99;
};

TEST_F(PresolveDriver, SingletonEquationOutsideTheBoundsIsInfeasible) {
  // 2x = 4 with x in [0, 1], beside a row that keeps the model non-trivial.
  load(dense(1, {1, 1}, {{2, 0}, {1, 1}}, "EG", {4, 1}, {0, 0}, {1, 5}));
  EXPECT_EQ(run(254), 0);
  EXPECT_EQ(outcome_, -1);
  EXPECT_EQ(reduced_, nullptr);
  int status = 0;
  EXPECT_EQ(PMoptimize(model_, 0, &status), 0);
  EXPECT_EQ(status, 3);
}

TEST_F(PresolveDriver, InfeasibleRowsBesideAFreeEmptyColumnAreReportedInfeasible) {
  // The empty free column with a negative cost would make a feasible model
  // unbounded; the rows are infeasible, so the answer is infeasible.
  load(dense(1, {0, 0, -1}, {{1, 1, 0}, {1, 1, 0}}, "LG", {1, 3}, {0, 0, -kInf},
             {5, 5, kInf}));
  int status = 0;
  EXPECT_EQ(PMoptimize(model_, 0, &status), 0);
  EXPECT_EQ(status, 3);
}

TEST_F(PresolveDriver, EveryColumnFixedGivesAConsistentBasis) {
  const Lp lp = dense(1, {1, -1}, {{1, 0}, {1, 1}}, "EL", {1, 4}, {0, 0}, {5, 3});
  load(lp);
  EXPECT_EQ(run(254), 0);
  EXPECT_EQ(outcome_, 2);
  EXPECT_EQ(reduced_, nullptr);
  ASSERT_EQ(pm::genpre_postsolv_prob(nullptr, model_, &stack_, 0), 0);
  EXPECT_EQ(model_->sol->model_status, 2);
  EXPECT_EQ(model_->sol->basis_status, 2);
  const pretest::Solved s = pretest::read_result(model_, 0, lp);
  EXPECT_NEAR(s.obj, 1 - 3, 1e-12);
  pretest::expect_optimal_basis(lp, s, "all fixed", 1e-12);
}

TEST_F(PresolveDriver, LevelZeroChangesNothing) {
  load(dense(1, {1, 1}, {{2, 0}, {1, 1}}, "EG", {4, 1}, {0, 0}, {3, 5}));
  EXPECT_EQ(run(0), 0);
  EXPECT_EQ(outcome_, 0);
  EXPECT_EQ(reduced_, nullptr);
  EXPECT_EQ(stack_.itop, 0);
  EXPECT_EQ(stack_.rtop, 0);
}

TEST_F(PresolveDriver, KeepGoingHandsBackTheReducedModelOfAnInfeasibleModel) {
  // The singleton row fixes x first; the third row is then violated.
  load(dense(1, {1, 1, 1}, {{1, 0, 0}, {0, 1, 1}, {1, 0, 0}, {1, 1, 1}}, "EGEL",
             {1, 1, 2, 10}, {0, 0, 0}, {5, 5, 5}));
  EXPECT_EQ(run(254, 1), 0);
  EXPECT_EQ(outcome_, 1);
  EXPECT_NE(reduced_, nullptr);
  EXPECT_EQ(stack_.status_word, -1);
}

TEST_F(PresolveDriver, TimeLimitAndCallbackStop) {
  const Lp lp = dense(1, {1, 1}, {{2, 0}, {1, 1}}, "EG", {4, 1}, {0, 0}, {3, 5});
  load(lp);
  EXPECT_EQ(run(254, 0, 0.0), PMERR_TIME_LIMIT);
  EXPECT_EQ(model_->progress_marks.presolve_mode, 0);
  if (reduced_) PMdeleteModel(&reduced_);
  pm::deallocate_poststack(&stack_);
  PMsetCallback(model_, [](pPMmodel, int, void*) { return 1; }, nullptr);
  EXPECT_EQ(run(254), PMERR_USER_INTERRUPT);
}

// The presolve items answer at location 12 while the presolve runs and not
// after it.
TEST_F(PresolveDriver, ProgressItemsDuringThePresolveOnly) {
  load(dense(1, {1, 1, 2}, {{2, 0, 0}, {1, 1, 1}}, "EG", {4, 1}, {0, 0, 0}, {3, 5, 5}));
  struct Seen {
    int calls = 0, answered = 0;
    int rows = -1, cols = -1;
  } seen;
  PMsetCallback(model_, [](pPMmodel m, int location, void* data) {
    auto* s = static_cast<Seen*>(data);
    if (location != 12) return 0;
    ++s->calls;
    int v = 0;
    bool all = true;
    for (int key = 11900; key <= 11905; ++key) all = all && PMgetCallbackInfo(m, 12, key, &v) == 0;
    s->answered += all;
    PMgetCallbackInfo(m, 12, 11902, &s->rows);
    PMgetCallbackInfo(m, 12, 11903, &s->cols);
    return 0;
  }, &seen);
  EXPECT_EQ(run(254), 0);
  EXPECT_GT(seen.calls, 0);
  EXPECT_EQ(seen.answered, seen.calls);
  EXPECT_GE(seen.rows, 0);
  int v = 0;
  EXPECT_EQ(PMgetCallbackInfo(model_, 12, 11902, &v), PMERR_INFO_NOT_AVAILABLE);
}

TEST_F(PresolveDriver, PostsolveReplayedTwiceGivesTheSameArraysAndTheModelStaysAsItWas) {
  const Lp lp = dense(1, {-1, -2, 1, 3}, {{1, 1, 0, 0}, {0, 1, 1, 0}, {2, 0, 0, 1}},
                      "LGE", {0, 1, 4}, {0, 0, 0, -kInf}, {4, 4, 5, kInf});
  load(lp);
  const std::vector<double> values(model_->values, model_->values + model_->nonzero_count);
  const std::vector<double> rhs(model_->rhs, model_->rhs + lp.m());
  const std::vector<double> lower(model_->lower_bounds, model_->lower_bounds + lp.n());
  const std::vector<double> cost(model_->objective, model_->objective + lp.n());
  const std::string senses(model_->row_senses, static_cast<size_t>(lp.m()));
  ASSERT_EQ(run(254), 0);
  ASSERT_TRUE(outcome_ == 1 || outcome_ == 2);
  EXPECT_EQ(std::vector<double>(model_->values, model_->values + model_->nonzero_count), values);
  EXPECT_EQ(std::vector<double>(model_->rhs, model_->rhs + lp.m()), rhs);
  EXPECT_EQ(std::vector<double>(model_->lower_bounds, model_->lower_bounds + lp.n()), lower);
  EXPECT_EQ(std::vector<double>(model_->objective, model_->objective + lp.n()), cost);
  EXPECT_EQ(std::string(model_->row_senses, static_cast<size_t>(lp.m())), senses);
  int status = 0;
  if (reduced_) ASSERT_EQ(PMoptimize(reduced_, 0, &status), 0);
  ASSERT_EQ(pm::genpre_postsolv_prob(reduced_, model_, &stack_, 0), 0);
  const pretest::Solved first = pretest::read_result(model_, 0, lp);
  ASSERT_EQ(pm::genpre_postsolv_prob(reduced_, model_, &stack_, 0), 0);
  const pretest::Solved second = pretest::read_result(model_, 0, lp);
  EXPECT_EQ(first.x, second.x);
  EXPECT_EQ(first.y, second.y);
  EXPECT_EQ(first.dj, second.dj);
  EXPECT_EQ(first.cstat, second.cstat);
  EXPECT_EQ(first.rstat, second.rstat);
  pretest::expect_optimal_basis(lp, first, "replayed");
}

TEST_F(PresolveDriver, UnknownRecordStopsThePostsolveWith2015) {
  load(dense(1, {1, 1, 2}, {{2, 0, 0}, {1, 1, 1}}, "EG", {4, 5}, {0, 0, 0}, {3, 5, 5}));
  ASSERT_EQ(run(254), 0);
  ASSERT_EQ(outcome_, 1);
  int* junk = pm::get_post_stack_ispace(&stack_, 1);
  ASSERT_NE(junk, nullptr);
  *junk = 77;
  int status = 0;
  ASSERT_EQ(PMoptimize(reduced_, 0, &status), 0);
  EXPECT_EQ(pm::genpre_postsolv_prob(reduced_, model_, &stack_, 0), PMERR_INTERNAL_ERROR);
}

// A reduced solve that stopped on a limit before it had any solution is
// reported with its code, and the original model stays unsolved.
TEST_F(PresolveDriver, ReducedSolveWithoutSolutionReportsItsStop) {
  load(dense(1, {1, 1, 2}, {{2, 0, 0}, {1, 1, 1}}, "EG", {4, 5}, {0, 0, 0}, {3, 5, 5}));
  ASSERT_EQ(run(254), 0);
  ASSERT_EQ(outcome_, 1);
  ASSERT_EQ(reduced_->sol, nullptr);
  for (int stop : {PMERR_ITERATION_LIMIT, PMERR_TIME_LIMIT, PMERR_STEP_TOO_SMALL}) {
    reduced_->last_optim_error = stop;
    EXPECT_EQ(pm::genpre_postsolv_prob(reduced_, model_, &stack_, 0), stop);
    EXPECT_EQ(model_->sol->model_status, 14);
  }
}

TEST_F(PresolveDriver, LogShowsTheTableHeaderAndPassLines) {
  load(dense(1, {1, 1, 2}, {{2, 0, 0}, {1, 1, 1}}, "EG", {4, 1}, {0, 0, 0}, {3, 5, 5}));
  pretest::captured_log().clear();
  ASSERT_EQ(run(254), 0);
  const std::string& log = pretest::captured_log();
  EXPECT_NE(log.find("\n\ntpre       ncons      nvars         nnzA      time"), std::string::npos);
  EXPECT_NE(log.find("\n ini      "), std::string::npos);
  EXPECT_NE(log.find("\n sp1      "), std::string::npos);
}

}  // namespace

namespace {

// A start point loaded after a presolved solve is carried into the kept
// reduced model: at the mapped optimum the reduced objective is the
// original optimum (costs moved by eliminations and merges included).
TEST(PresolveStartPoint, MappedIntoTheKeptReducedModel) {
  int rc = 0;
  pPMenv env = PMcreateEnv(&rc, nullptr);
  ASSERT_NE(env, nullptr);
  const Lp lp = dense(1, {1, 2, 1, -1, 3}, {{1, 2, 1, 0, 0}, {-1, -2, 1, 1, 0}, {0, 0, 0, 1, 2}},
                      "GGL", {3, -1, 8}, {0, 0, 0, 0, 0}, {1, 5, 10, 6, kInf});
  pPMmodel model = pretest::load(env, lp);
  ASSERT_NE(model, nullptr);
  PMsetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, 254);
  int status = 0;
  ASSERT_EQ(PMoptimize(model, 0, &status), 0);
  ASSERT_EQ(status, 2);
  ModelRecord* reduced = model->presolved_model;
  ASSERT_NE(reduced, nullptr);
  double optimum = 0.0;
  PMgetInfo(model, PM_DINFO_POBJ, &optimum);
  std::vector<double> x(static_cast<size_t>(lp.n()));
  PMgetPrimalSolution(model, x.data());
  ASSERT_EQ(PMloadVarStartPoint(model, x.data()), 0);
  ASSERT_EQ(model->presolved_model, reduced) << "the presolve was dropped";
  ASSERT_NE(reduced->primal_start, nullptr);
  double value = reduced->objective_constant;
  for (int k = 0; k < reduced->n_vars; ++k) value += reduced->objective[k] * reduced->primal_start[k];
  EXPECT_NEAR(value, optimum, 1e-9 * std::max(1.0, std::fabs(optimum)));
  PMdeleteModel(&model);
  PMdeleteEnv(&env);
}

// The exported presolved copy of a linear model is the general presolve's
// reduced model.
TEST(PresolvePrepModel, LinearModelGetsTheReducedCopy) {
  int rc = 0;
  pPMenv env = PMcreateEnv(&rc, nullptr);
  ASSERT_NE(env, nullptr);
  const Lp lp = dense(1, {1, 1, 2}, {{2, 0, 0}, {1, 1, 1}}, "EG", {4, 5}, {0, 0, 0}, {3, 5, 5});
  pPMmodel model = pretest::load(env, lp);
  ASSERT_NE(model, nullptr);
  PMsetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, 254);
  int error = -1;
  pPMmodel copy = PMcreatePrepModel(model, &error);
  EXPECT_EQ(error, 0);
  ASSERT_NE(copy, nullptr);
  int rows = -1, cols = -1;
  PMgetInfo(copy, PM_IINFO_NUM_CONS, &rows);
  PMgetInfo(copy, PM_IINFO_NUM_VARS, &cols);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(cols, 2);
  PMdeleteModel(&model);  // the copy is the model's presolved model
  PMdeleteEnv(&env);
}

}  // namespace
