// Information as seen from a progress callback: the location rules, the
// live simplex values, the running counts of a MIP solve, and the
// solver-neutral progress keys.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/info/callback_info.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "model_fixture.h"
#include "pemlo.h"
#include "simplex/record/glp.h"
#include "simplex/record/splex_pam.h"

namespace {

// min -x - y  s.t.  x + 2y <= 4,  3x + y <= 6,  x, y >= 0: objective -2.8.
int load_lp(pPMmodel model, int sense = 1) {
  const double c[2] = {-1, -1}, b[2] = {4, 6}, l[2] = {0, 0}, u[2] = {PM_INFINITY, PM_INFINITY};
  const int starts[3] = {0, 2, 4}, rows[4] = {0, 1, 0, 1};
  const double values[4] = {1, 3, 2, 1};
  const char senses[2] = {'L', 'L'};
  return PMloadLPData(model, 2, 2, sense, 0.0, c, b, senses, 4, starts, nullptr, values, rows, l, u);
}

class CallbackInfoTest : public ModelTest {
 protected:
  void solve() {
    ASSERT_EQ(load_lp(model_), 0);
    int status = 0;
    ASSERT_EQ(PMoptimize(model_, 2, &status), 0);
    ASSERT_EQ(status, 2);
  }
  double dou(int location, int key, int* rc) {
    double v = -99;
    *rc = PMgetCallbackInfo(model_, location, key, &v);
    return v;
  }
};

TEST_F(CallbackInfoTest, GlobalLocationAnswersLikeTheInformationQuery) {
  solve();
  const int keys[] = {PM_DINFO_POBJ, PM_DINFO_DOBJ, PM_IINFO_SIM_ITER, PM_IINFO_MODEL_STATUS,
                      PM_IINFO_NUM_VARS, PM_IINFO_MIP_STATUS, PM_DINFO_MIP_OBJ, 11601, 12952};
  for (int location : {10, 15, 26, 99}) {
    for (int key : keys) {
      unsigned char a[16] = {}, b[16] = {};
      const int ra = PMgetCallbackInfo(model_, location, key, a);
      const int rb = PMgetInfo(model_, key, b);
      EXPECT_EQ(ra, rb) << location << " " << key;
      EXPECT_EQ(std::memcmp(a, b, sizeof a), 0) << location << " " << key;
    }
  }
  EXPECT_EQ(PMgetCallbackInfo(nullptr, 10, PM_DINFO_POBJ, nullptr), PMERR_NULL_POINTER);
}

TEST_F(CallbackInfoTest, GenerationAndPresolveLocationsReadTheirCounters) {
  ASSERT_EQ(load_lp(model_), 0);
  ProgressMarks& marks = model_->progress_marks;
  marks.gen_percent = 42.5;
  marks.gen_counts[2] = 17;
  int rc = 0;
  EXPECT_EQ(dou(7, PM_DINFO_GEN_PERCENT, &rc), 42.5);
  EXPECT_EQ(rc, 0);
  int rows = 0;
  EXPECT_EQ(PMgetCallbackInfo(model_, 9, PM_IINFO_GEN_ROW_NL, &rows), 0);
  EXPECT_EQ(rows, 17);
  dou(8, PM_DINFO_POBJ, &rc);
  EXPECT_EQ(rc, PMERR_INFO_NOT_AVAILABLE);
  // MIP presolve: nothing unless its progress mode is 1
  marks.presolve_rows = 5;
  marks.presolve_changing_passes = 3;
  for (int key : {11900, 11902, 11905, PM_DINFO_POBJ}) {
    int v = 0;
    EXPECT_EQ(PMgetCallbackInfo(model_, 12, key, &v), PMERR_INFO_NOT_AVAILABLE) << key;
  }
  marks.presolve_mode = 1;
  int v = 0;
  EXPECT_EQ(PMgetCallbackInfo(model_, 12, 11902, &v), 0);
  EXPECT_EQ(v, 5);
  EXPECT_EQ(PMgetCallbackInfo(model_, 12, 11900, &v), 0);
  EXPECT_EQ(v, 3);
  EXPECT_EQ(PMgetCallbackInfo(model_, 12, 11906, &v), PMERR_INFO_NOT_AVAILABLE);
}

TEST_F(CallbackInfoTest, SimplexLocationsReadLiveValuesUntilTheFinalResult) {
  solve();
  ASSERT_NE(model_->glp, nullptr);
  model_->glp->pobj = -1.25;  // the running simplex's own figure
  int rc = 0;
  EXPECT_EQ(dou(0, PM_DINFO_POBJ, &rc), -1.25);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(dou(1, PM_DINFO_POBJ, &rc), -1.25);
  model_->progress_marks.final_result = 1;
  EXPECT_NEAR(dou(0, PM_DINFO_POBJ, &rc), -2.8, 1e-9);
  // at other locations the result record answers
  model_->progress_marks.final_result = 0;
  EXPECT_NEAR(dou(4, PM_DINFO_POBJ, &rc), -2.8, 1e-9);
}

TEST_F(CallbackInfoTest, MipModeAddsTheRunningNodeIterations) {
  solve();
  ASSERT_EQ(pm::PMmipallocateSolution(model_), 0);
  model_->mipsol->sim_iter = 100;
  model_->sol->sim_iter = 7;
  int v = 0;
  ASSERT_EQ(PMgetCallbackInfo(model_, 4, PM_IINFO_MIP_SIM_ITER, &v), 0);
  EXPECT_EQ(v, 100);  // not in MIP mode: the MIP record alone
  model_->splex_pam->mipmode = 1;
  ASSERT_EQ(PMgetCallbackInfo(model_, 4, PM_IINFO_MIP_SIM_ITER, &v), 0);
  EXPECT_EQ(v, 107);
  // at the simplex locations the running count is the live simplex's
  int live = -1;
  ASSERT_EQ(PMgetInfo(model_, 21001, &live), 0);
  double d = 0;
  ASSERT_EQ(PMgetCallbackInfo(model_, 0, 11362, &d), 0);
  EXPECT_EQ(d, 100.0 + live);
  // the MIP form answers only its listed keys
  ASSERT_EQ(PMgetMIPCallbackInfo(model_, PM_IINFO_MIP_SIM_ITER, &v), 0);
  EXPECT_EQ(v, 100);  // location 5 adds nothing to this key
  EXPECT_EQ(PMgetMIPCallbackInfo(model_, PM_DINFO_POBJ, &d), PMERR_INFO_NOT_AVAILABLE);
  model_->splex_pam->mipmode = 0;
}

TEST_F(CallbackInfoTest, ProgressKeysWithoutARunningSolveAreTheFinalOnes) {
  solve();
  for (int key = 11700; key <= 11713; ++key) {
    unsigned char a[16] = {}, b[16] = {};
    const int ra = PMgetQuickbackInfo(model_, 0, key, a);
    const int rb = pm::PMgetFinalInfo(model_, key, b);
    EXPECT_EQ(ra, rb) << key;
    EXPECT_EQ(std::memcmp(a, b, sizeof a), 0) << key;
  }
  double obj = 0;
  ASSERT_EQ(PMgetProgressInfo(model_, 0, PM_DINFO_CUR_OBJ, &obj), 0);
  EXPECT_NEAR(obj, -2.8, 1e-9);
  int iterations = -1, sim = -2;
  ASSERT_EQ(PMgetQuickbackInfo(model_, 0, PM_IINFO_CUR_ITER, &iterations), 0);
  ASSERT_EQ(PMgetInfo(model_, PM_IINFO_SIM_ITER, &sim), 0);
  EXPECT_EQ(iterations, sim);
  int status = 0;
  ASSERT_EQ(PMgetQuickbackInfo(model_, 0, PM_IINFO_CUR_STATUS, &status), 0);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(PMgetQuickbackInfo(model_, 0, PM_IINFO_CUR_CUT_COUNT, &status), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetQuickbackInfo(model_, 0, 11699, &status), PMERR_INFO_NOT_AVAILABLE);
}

TEST_F(CallbackInfoTest, ProgressKeysFollowTheRunningSolver) {
  solve();
  ASSERT_EQ(pm::PMmipallocateSolution(model_), 0);
  model_->mipsol->objective = -2.0;
  model_->mipsol->MIPstatus = 5;
  model_->mipsol->sim_iter = 30;
  model_->sol->sim_iter = 4;
  model_->splex_pam->mipmode = 1;
  double obj = 0;
  ASSERT_EQ(PMgetQuickbackInfo(model_, 5, PM_DINFO_CUR_OBJ, &obj), 0);
  EXPECT_EQ(obj, -2.0);  // the incumbent, not the node LP
  double iterations = 0;
  ASSERT_EQ(PMgetQuickbackInfo(model_, 4, PM_DINFO_CUR_ITER, &iterations), 0);
  EXPECT_EQ(iterations, 34.0);
  model_->splex_pam->mipmode = 0;
  // an LP path running: the LP form, objective from the live simplex
  model_->progress_marks.lp_path_tag = 1;
  model_->glp->pobj = -0.5;
  ASSERT_EQ(PMgetQuickbackInfo(model_, 0, PM_DINFO_CUR_OBJ, &obj), 0);
  EXPECT_EQ(obj, -0.5);
  int code = PMgetQuickbackInfo(model_, 0, PM_DINFO_CUR_BEST_BOUND, &obj);
  EXPECT_EQ(code, PMERR_INFO_NOT_AVAILABLE);
  model_->progress_marks.lp_path_tag = 0;
}

TEST_F(CallbackInfoTest, AllProgressFieldsOfAnUnsolvedMaximisation) {
  ASSERT_EQ(load_lp(model_, -1), 0);
  ProgressRecord r{};
  EXPECT_EQ(pm::PMgetQuickbackAllInfo(model_, 0, &r), 0);
  EXPECT_EQ(r.current_objective, -1e30);
  EXPECT_EQ(r.sub_objective, -1e30);
  EXPECT_EQ(r.best_bound, 1e30);
  EXPECT_EQ(r.sub_infeasibility, 1.0);  // no infeasibility to read: counted as 1
  EXPECT_EQ(r.result_codes[11702 - 11700], PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(r.lp_count, -PMERR_INFO_NOT_AVAILABLE);  // the negated code
  EXPECT_EQ(r.active_count, 1);                      // 0 is stored as 1
}

}  // namespace
